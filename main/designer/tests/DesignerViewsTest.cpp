// The designer's views: each tab produces its view from the questionnaire (the Web and XML views
// in a recording browser), the parse runs only after a change, the property pane's view follows
// the Normal and Web views; the Source view's colouring; going to a heading through the parse's
// record of where each question stands; the interviewer's preview; the language choice.
//
// The styled-text parser is the real one, counted.
#include "designer/tests/DesignerTestSupport.h"

#include "appenv/App_Spelling.h"
#include "designer/SourceColouring.h"
#include "handheld/ScannerPublishing.h"
#include "richtext/QuickStyle.h"
#include "richtext/RichTextPlainText.h"

using namespace DesignerTest;

namespace {

class DesignerViews : public DesignerFixture { };

// Each tab produces its view from the questionnaire, without a parse while the text is as it
// was; the pane's view follows only the Normal and Web views entered from another view.
TEST_F(DesignerViews, EachTabProducesItsView)
{
    ASSERT_TRUE(emailInstructions(true));
    QuestionnaireDesigner* w = openRich();
    const QString page = QFileInfo(w->views().htmlFile()).absolutePath() + QLatin1Char('/')
        + QFileInfo(w->views().htmlFile()).completeBaseName().toLower() + QLatin1String(".htm");
    struct Case {
        int tab;
        QStringList browser;
        QStringList pane;
    };
    const QString pageName = QFileInfo(page).fileName();
    const QString xmlName = QFileInfo(w->views().xmlFile()).fileName();
    const Case cases[] = {
        { DesignerViewSet::WebView, { "web navigate " + pageName }, { "SetView 1" } },
        { DesignerViewSet::EmailView, {}, {} },
        { DesignerViewSet::PaperView, {}, {} },
        { DesignerViewSet::SourceView, {}, {} },
        { DesignerViewSet::XmlView, { "xml navigate " + xmlName }, {} },
        { DesignerViewSet::NormalView, {}, { "SetView 0" } },
        { DesignerViewSet::SourceView, {}, {} },
        // The page is there already: the browser shows it again, past its cache.
        { DesignerViewSet::WebView, { "web reload" }, { "SetView 1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        browserLog.clear();
        pane.clear();
        QFile::remove(page);
        w->views().TabView()->setCurrentIndex(c.tab);
        EXPECT_EQ(browserLog, c.browser);
        EXPECT_EQ(pane, c.pane);
        EXPECT_EQ(parses, 0);
        if (c.tab == DesignerViewSet::WebView || c.tab == DesignerViewSet::SourceView) {
            // The page is written again on each switch, where the generator put it.
            EXPECT_TRUE(readAll(page).contains(QLatin1String("<form"))) << page.toStdString();
        }
        switch (c.tab) {
        case DesignerViewSet::EmailView:
            EXPECT_TRUE(w->views().TXEmail().Text().contains(QLatin1String("Do you agree?")))
                << w->views().TXEmail().Text().toStdString();
            EXPECT_EQ(w->views().TXEmail().FontName(), "Courier");
            break;
        case DesignerViewSet::PaperView:
            EXPECT_GT(w->views().TXPaper().TextLength(), 20);
            break;
        case DesignerViewSet::SourceView:
            EXPECT_TRUE(w->views().TXSource().Text().contains(QLatin1String("<form")))
                << w->views().TXSource().Text().toStdString();
            w->views().TXSource().setSelStart(0);
            w->views().TXSource().setSelLength(w->views().TXSource().TextLength());
            EXPECT_EQ(w->views().TXSource().FontName(), "Courier");
            w->views().TXSource().setSelLength(0);
            break;
        case DesignerViewSet::XmlView: {
            // The XML view's file is the questionnaire file as saving writes it.
            const QString saved = mDir.filePath(QStringLiteral("saved.que"));
            ASSERT_TRUE(w->questionnaire()->XmlSave(prompts(), saved, false));
            EXPECT_EQ(readAll(w->views().xmlFile()), readAll(saved));
            break;
        }
        default:
            break;
        }
        EXPECT_EQ(w->ActiveTX() == nullptr, c.tab == DesignerViewSet::WebView || c.tab == DesignerViewSet::XmlView);
        if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty()) {
            w->show();
            QCoreApplication::processEvents();
            w->grab().save(QDir(out).filePath(QStringLiteral("designer-view-%1.png").arg(c.tab)));
        }
    }
    // A browser page that finished loading makes print preview possible.
    EXPECT_TRUE(w->views().canPrintPreview());
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
}

// The views are produced from the text as it is: a switch after typing parses once and leaves
// the questionnaire dirty; a refresh of the Normal view parses only after a change.
TEST_F(DesignerViews, TheParseRunsOnlyAfterAChange)
{
    QuestionnaireDesigner* w = openRich();
    w->QD_Refresh();
    EXPECT_EQ(parses, 0);
    EXPECT_FALSE(w->questionnaire()->IsDirty);

    w->TXNormal().setSelStart(w->TXNormal().TextLength());
    w->TXNormal().setSelText(QStringLiteral("\nQ. Typed question\n\tm Yes\n\tm No"));
    ASSERT_TRUE(w->textChanged());
    w->QD_Refresh();
    EXPECT_EQ(parses, 1);
    EXPECT_FALSE(w->textChanged());
    EXPECT_TRUE(w->questionnaire()->IsDirty);
    EXPECT_TRUE(w->questionnaire()->Contains(QStringLiteral("Typedquestion")));
    w->QD_Refresh();
    EXPECT_EQ(parses, 1);

    w->TXNormal().setSelText(QStringLiteral("\n\tm Maybe"));
    w->questionnaire()->IsDirty = false;
    w->views().TabView()->setCurrentIndex(DesignerViewSet::PaperView);
    EXPECT_EQ(parses, 2);
    EXPECT_TRUE(w->questionnaire()->IsDirty);
    EXPECT_TRUE(w->views().TXPaper().Text().contains(QLatin1String("Maybe")));
    // Refreshing another view produces it again without a parse, the pane's view unchanged.
    pane.clear();
    w->QD_Refresh();
    EXPECT_EQ(parses, 2);
    EXPECT_TRUE(pane.isEmpty());
}

// Without its instruction file the E-mail view is empty (the generator says why).
TEST_F(DesignerViews, TheEmailViewIsEmptyWithoutItsInstructions)
{
    if (!emailInstructions(false))
        GTEST_SKIP() << "the e-mail instructions are installed where the test cannot remove them: "
                     << appData().SettingsFile(QStringLiteral("email instructions.xml")).toStdString();
    QuestionnaireDesigner* w = openRich();
    w->views().TXEmail().setText(QStringLiteral("left over"));
    w->views().TabView()->setCurrentIndex(DesignerViewSet::EmailView);
    EXPECT_EQ(w->views().TXEmail().Text(), "");
}

// In the scanner variant the XML view shows the scanner survey's XML.
TEST_F(DesignerViews, TheScannerVariantShowsTheScannersXml)
{
    appData().IsDOZedorid = true;
    useScanner(ScannerPublishingServices());
    QuestionnaireDesigner* w = openRich();
    w->views().TabView()->setCurrentIndex(DesignerViewSet::XmlView);
    const QString shown = QString::fromUtf8(TestEnv::readBytes(w->views().xmlFile()));
    EXPECT_TRUE(shown.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("<Tsrv s_nm=\""))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("<q id=\""))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("<trig tmech=\"Upc\"/>"))) << shown.toStdString();
    EXPECT_EQ(browserLog, QStringList { "xml navigate " + QFileInfo(w->views().xmlFile()).fileName() });
}

// The Source view's colouring: every td tag coloured once (upper case too), attribute names bold,
// quoted values blue unless they hold an entity.
TEST(DesignerSource, ColoursTagsAttributesAndValues)
{
    const QString source = QStringLiteral("<table border=\"1\">\r\n<tr><td>a</td><TD>b</TD><td "
                                          "class=\"x\">c</td></tr>\r\n<a href=\"p?a=1&amp;b=2\">d</a>\r\n</table>");
    QList<double> steps;
    const QString html = HighlightedHtml(source, [&steps](double v) { steps << v; });
    const QString expected = QStringLiteral(
        "<html><body>"
        "&lt;<font color=\"purple\">table</font> <b>border</b>=&quot;<font color=\"blue\">1</font>&quot;&gt;<br>"
        "&lt;<font color=\"purple\">tr</font>&gt;"
        "&lt;<font color=\"purple\">td</font>&gt;a&lt;<font color=\"purple\">/td</font>&gt;"
        "&lt;<font color=\"purple\">TD</font>&gt;b&lt;<font color=\"purple\">/TD</font>&gt;"
        "&lt;<font color=\"purple\">td</font> <b>class</b>=&quot;<font color=\"blue\">x</font>&quot;&gt;c"
        "&lt;<font color=\"purple\">/td</font>&gt;&lt;<font color=\"purple\">/tr</font>&gt;<br>"
        "&lt;<font color=\"purple\">a</font> <b>href</b>=&quot;p?a=1&amp;amp;b=2&quot;&gt;d"
        "&lt;<font color=\"purple\">/a</font>&gt;<br>"
        "&lt;<font color=\"purple\">/table</font>&gt;"
        "</body></html>");
    EXPECT_EQ(html.toStdString(), expected.toStdString());
    EXPECT_EQ(steps, (QList<double> { 0.25, 0.375, 0.5, 0.625, 0.75, 0.875 }));
    // Every td tag is coloured exactly once.
    EXPECT_EQ(html.count(QLatin1String("<font color=\"purple\">td</font>")), 2);
    EXPECT_EQ(html.count(QLatin1String("<font color=\"purple\"><font")), 0);
}

// Going to a heading puts the caret at the start of the paragraph that made the question, for
// typed, renamed and numbered headings alike, position 0 included; in the Web view nothing moves.
TEST_F(DesignerViews, GoToHeadingFindsTheQuestionsParagraph)
{
    QuestionnaireDesigner* w = newDesigner();
    ASSERT_TRUE(w->Af_OpenFile(QString()));
    const QString text = QStringLiteral("Q. What is your age?\n\t____ years\n"
                                        "Q. \n\tm Red\n"
                                        "Q. Colour\n\tm Blue\n"
                                        "Q. Colour\n\tm Green\n"
                                        "12. Twelve\n\tm A\n"
                                        "2. Two\n\tm B");
    w->TXNormal().setSelText(text);
    const QString all = w->TXNormal().Text();
    struct Case {
        const char* heading;
        int position;
    };
    const Case cases[] = {
        { "Whatisyourage", 0 },
        { "Untitled1", int(all.indexOf(QLatin1String("Q. \n"))) },
        { "DuplicateHeading1", int(all.lastIndexOf(QLatin1String("Q. Colour"))) },
        { "2", int(all.indexOf(QLatin1String("2. Two"))) },
        { "12", int(all.indexOf(QLatin1String("12. Twelve"))) },
        { "Whatisyourage", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        // The caret starts elsewhere with a selection.
        w->TXNormal().setSelStart(5);
        w->TXNormal().setSelLength(3);
        w->GotoHeading(QString::fromLatin1(c.heading));
        EXPECT_EQ(w->TXNormal().SelStart(), c.position);
        EXPECT_EQ(w->TXNormal().SelLength(), 0);
    }
    EXPECT_EQ(parses, 1);
    // A heading that no question has leaves the selection as it was.
    w->TXNormal().setSelStart(5);
    w->TXNormal().setSelLength(3);
    w->GotoHeading(QStringLiteral("Nothing"));
    EXPECT_EQ(w->TXNormal().SelStart(), 5);
    EXPECT_EQ(w->TXNormal().SelLength(), 3);
    // In the Web view the caret does not move.
    w->views().TabView()->setCurrentIndex(DesignerViewSet::WebView);
    w->TXNormal().setSelStart(5);
    w->GotoHeading(QStringLiteral("12"));
    EXPECT_EQ(w->TXNormal().SelStart(), 5);
}

// The style at the caret is the style of its paragraph's first line, also from a soft-wrapped
// line of it; behind the last character the last line's; the selection stays as it was.
TEST_F(DesignerViews, TheStyleAtTheCaretIsItsParagraphs)
{
    QuestionnaireDesigner* w = newDesigner();
    ASSERT_TRUE(w->Af_OpenFile(QString()));
    RichText& tx = w->TXNormal();
    tx.setPageSize(3000, tx.PageHeight());
    tx.setSelText(
        QStringLiteral("Q. Colour\n\tm ") + QStringLiteral("word ").repeated(60) + QStringLiteral("\nQ. Final"));
    const int choice = int(tx.Text().indexOf(QLatin1String("\tm ")));
    const int line = tx.LineFromPosition(choice);
    ASSERT_GE(tx.LineFromPosition(int(tx.Text().indexOf(QLatin1String("Q. Final")))), line + 3)
        << "the choice's paragraph wraps over three lines at least";
    const int inThirdLine = tx.LineFirstPosition(line + 2) + 2;
    tx.setSelStart(inThirdLine);
    tx.setSelLength(1);
    EXPECT_EQ(w->QD_GetStyle(), int(QuickStyleNo::ChooseOne));
    EXPECT_EQ(tx.SelStart(), inThirdLine);
    EXPECT_EQ(tx.SelLength(), 1);
    tx.setSelStart(1);
    EXPECT_EQ(w->QD_GetStyle(), int(QuickStyleNo::QuestionHeading));
    tx.setSelStart(tx.TextLength());
    EXPECT_EQ(w->QD_GetStyle(), int(QuickStyleNo::QuestionHeading));
    tx.setSelStart(choice);
    EXPECT_EQ(w->QD_GetStyle(), int(QuickStyleNo::ChooseOne));
}

// A questionnaire opened from its file has not been parsed: going to a heading finds where its
// questions stand in the rendered text, and the window's questionnaire stays the same object.
TEST_F(DesignerViews, GoToHeadingInAnOpenedQuestionnaire)
{
    QuestionnaireDesigner* w = openRich();
    Questionnaire* before = w->questionnaire();
    w->TXNormal().setSelStart(w->TXNormal().TextLength());
    const QString second = w->questionnaire()->Questions()->Item(2)->Heading();
    w->GotoHeading(second);
    EXPECT_EQ(w->questionnaire(), before);
    EXPECT_FALSE(w->questionnaire()->IsDirty);
    const int at = w->TXNormal().SelStart();
    EXPECT_LT(at, w->TXNormal().TextLength());
    EXPECT_TRUE(at == 0 || RichTextPlainText::charAt(*w->TXNormal().document(), at - 1) == QChar::ParagraphSeparator
        || RichTextPlainText::charAt(*w->TXNormal().document(), at - 1) == QLatin1Char('\n'));
}

// The interviewer's preview shows a copy, a question a page, in the interview window; the
// window's questionnaire keeps its page breaks and publish location.
TEST_F(DesignerViews, TheInterviewersPreviewShowsACopy)
{
    QList<InterviewWindowRequest> requests;
    services().interviewWindow = [&requests](const InterviewWindowRequest& r) { requests << r; };
    QuestionnaireDesigner* w = openRich();
    // An environment of this questionnaire's own (the program's are shared by name).
    auto env = std::make_shared<WebEnvironment>(*w->questionnaire()->Properties()->Environment());
    env->Name = QStringLiteral("Preview test");
    env->PublishLocation = QStringLiteral("/srv/survey");
    w->questionnaire()->Properties()->setEnvironment(env);
    const int elements = int(w->questionnaire()->PageElements()->Count());
    w->QD_PreviewInteractively();
    ASSERT_EQ(requests.size(), 1);
    const InterviewWindowRequest& r = requests.at(0);
    EXPECT_EQ(r.caption, "Interviewer");
    EXPECT_FALSE(r.fullScreen);
    EXPECT_EQ(r.heightTwips, 6300);
    EXPECT_EQ(r.widthTwips, 8970);
    EXPECT_TRUE(QFileInfo::exists(r.firstPage)) << r.firstPage.toStdString();
    EXPECT_TRUE(r.firstPage.startsWith(appData().TempDir.isEmpty() ? QString() : QDir(appData().TempDir).path()));
    EXPECT_EQ(w->questionnaire()->PageElements()->Count(), elements);
    EXPECT_EQ(w->questionnaire()->Properties()->PublishLocation(), "/srv/survey");
    EXPECT_FALSE(w->questionnaire()->IsDirty);
}

// The language comes from the list of language files; Cancel changes nothing, a choice loads the
// language's texts and rebinds the pane, and a name never leads out of the language folder.
TEST_F(DesignerViews, TheLanguageIsChosenFromTheLanguageFiles)
{
    QuestionnaireDesigner* w = openRich();
    const QString language = w->questionnaire()->Properties()->Language;
    ASSERT_TRUE(QDir().mkpath(appData().LanguagesDir));
    const QString english
        = QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../model/tests/data/English (U.S.).xml"));
    // The test's settings may hold the installation's English file already.
    QFile::copy(english, QDir(appData().LanguagesDir).filePath(QStringLiteral("English (U.S.).xml")));
    ASSERT_TRUE(QFile::copy(english, QDir(appData().LanguagesDir).filePath(QStringLiteral("Deutsch.xml"))));

    pane.clear();
    prompts().queueChoice(0);
    w->QD_SetLanguage();
    EXPECT_EQ(w->questionnaire()->Properties()->Language, language);
    EXPECT_TRUE(pane.isEmpty());

    // Sorted: "Deutsch" first.
    prompts().queueChoice(1);
    w->QD_SetLanguage();
    EXPECT_EQ(w->questionnaire()->Properties()->Language, "Deutsch");
    EXPECT_EQ(pane, QStringList { "Connect" });
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();

    EXPECT_EQ(DesignerLanguageName(QStringLiteral("../x")), "x");
    EXPECT_EQ(DesignerLanguageName(QStringLiteral("..\\..\\x")), "x");
    EXPECT_EQ(DesignerLanguageName(QStringLiteral("..")), "");
    EXPECT_EQ(DesignerLanguageName(QStringLiteral("/etc/passwd")), "passwd");
    EXPECT_EQ(DesignerLanguageName(QStringLiteral("English (U.S.)")), "English (U.S.)");
}

} // namespace
