// A whole page through GenerateHtml: the order of its body, the navigation fields, interviewer
// pages, the tag line, the panel-piping switch, the page file's character set, and when the
// page is reported as not whole.
#include "PageTestSupport.h"

#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "host/Prompter.h"
#include "host/ScriptedPrompter.h"
#include "model/Questionnaire.h"
#include "webgen/ConfirmationPages.h"
#include "webgen/QuestionnaireWebOutput.h"

#include <QStringDecoder>
#include <functional>

namespace {

using WebGenTest::HtmlElement;

class GenerateHtml : public WebGenTest::PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        bindTo(QStringLiteral("Office"));
    }
};

TEST_F(GenerateHtml, BodyInOrderWithTheNavigationFields)
{
    useTemplate("<title>%TITLE%</title>\r\n%BODYTAG%\r\n%FORM%</body>\r\n");
    props().SurveyTitle = QStringLiteral("Fish & Chips");
    props().ShowSurveyTitle = true;
    props().TagLineOption = 2;
    props().CustomTagLine = QStringLiteral("<i>ours</i>");
    // The element's markup is the program's own: what it escaped stays escaped (only an author's
    // text gets its typed tags repaired, by the element that writes it).
    auto first = element(QStringLiteral("1"), QStringLiteral("<p>one &lt;b&gt;bold&lt;/b&gt;</p>\r\n"));
    auto second = element(QStringLiteral("2"), QStringLiteral("<p>two</p>\r\n"));
    auto p1 = page(1, { first });
    auto p2 = page(2, { second });
    // Every element refers to its page.
    EXPECT_EQ(first->Page().get(), p1.get());
    EXPECT_EQ(second->Page().get(), p2.get());

    EXPECT_TRUE(generate(*p1, 2));
    EXPECT_EQ(formless(textOf(*p1)),
        QStringLiteral("<title>Fish &amp; Chips</title>\r\n<body onLoad=\"\">\r\n"
                       "<h1>Fish &amp; Chips</h1>\r\n"
                       "<p>one &lt;b&gt;bold&lt;/b&gt;</p>\r\n"
                       "<input type=\"hidden\" name=\"VlmNextPage\" value=\"/surveys/survey002.htm\" />\r\n"
                       "</form>\r\n<br />\r\n<i>ours</i>\r\n</body>\r\n"));
    EXPECT_TRUE(generate(*p2, 2));
    EXPECT_TRUE(textOf(*p2).contains(QLatin1String("<input type=\"hidden\" name=\"VlmNextPage\" value=\"\" />")));
    EXPECT_EQ(p2->SaveLocation(), mOut + QLatin1String("/survey002.htm"));
}

TEST_F(GenerateHtml, SinglePageOnCommandAndInterviewerPages)
{
    props().TagLineOption = 2;
    props().CustomTagLine = QStringLiteral("TAG");
    // clang-format off
    const struct { const char* name; const char* styleSheet; bool interviewer; int count; const char* expected; } cases[] = {
        { "single page: no next page", "", false, 1, "BODY</form>\r\n<br />\r\nTAG\r\n" },
        { "interviewer: a next field, no tag line", "", true, 1,
          "BODY<input type=\"hidden\" name=\"next\" value=\"\" />\r\n</form>\r\n" },
        { "on command", "OnCommand", false, 3,
          "<div style='position : absolute; top : 68px; left : 55px; width : 196px; z-index : 2; text-align : right; "
          "font : italic 13pt Verdana, Arial; color : #C0C0C0; visibility: visible;'>\r\nQuestion 2 of 3\r\n</div>\r\n"
          "BODY<input type=\"hidden\" name=\"QPreviousPage\" value=\"%QPreviousPage%\" />\r\n"
          "<input type=\"hidden\" name=\"VlmNextPage\" value=\"/surveys/survey003.htm\" />\r\n"
          "</form>\r\n<br />\r\nTAG\r\n" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        props().StyleSheet = QString::fromLatin1(c.styleSheet);
        auto p = page(c.count == 3 ? 2 : 1, { element(QStringLiteral("1"), QStringLiteral("BODY")) });
        EXPECT_TRUE(generate(*p, c.count, false, c.interviewer));
        EXPECT_EQ(formless(textOf(*p)), QString::fromLatin1(c.expected));
    }
}

TEST_F(GenerateHtml, TagLineByOption)
{
    props().AdminEmail = QStringLiteral("ann@example.com");
    appData().seedRandom(7);
    const QString makers = appData().GenerateTagLine(false, props().AdminEmail);
    appData().seedRandom(7);
    const QString affiliate = appData().GenerateTagLine(true, props().AdminEmail);
    ASSERT_FALSE(makers.isEmpty());
    // clang-format off
    const struct { int option; QString expected; } cases[] = {
        { 0, makers + QLatin1String("\r\n") },
        { 1, affiliate + QLatin1String("\r\n") },
        { 2, QStringLiteral("<b>custom</b>\r\n") },
        { 3, QString() },
        { -1, QString() },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        props().TagLineOption = c.option;
        props().CustomTagLine = QStringLiteral("<b>custom</b>");
        appData().seedRandom(7);
        CoreStringBuilder b;
        page(1)->GenerateTagLine(b);
        EXPECT_EQ(b.Text(), c.expected);
    }
}

TEST_F(GenerateHtml, PanelPipingSwitchOnlyForAPanelStoringToATable)
{
    // clang-format off
    const struct { const char* body; int type; bool table; bool expected; } cases[] = {
        { "Hello %MPT_FirstName%!", 1, true, true },
        { "Hello %mpt_firstname%!", 1, true, true },
        { "Hello %MPT_FirstName\r\n%", 1, true, false },
        { "Hello %MPT_FirstName%!", 1, false, false },
        { "Hello %MPT_FirstName%!", 0, true, false },
        { "Hello", 1, true, false },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        doc().PipesFromPanelTable = false;
        props().SurveyType = c.type;
        props().StoreToTable = c.table;
        auto p = page(1, { element(QStringLiteral("1"), QString::fromLatin1(c.body)) });
        generate(*p, 1);
        EXPECT_EQ(doc().PipesFromPanelTable, c.expected);
    }
    // Never cleared here.
    props().SurveyType = 1;
    props().StoreToTable = true;
    generate(*page(1, { element(QStringLiteral("1"), QStringLiteral("%MPT_X%")) }), 1);
    generate(*page(1, { element(QStringLiteral("1"), QStringLiteral("plain")) }), 1);
    EXPECT_TRUE(doc().PipesFromPanelTable);
}

TEST_F(GenerateHtml, WindowsPageCarriesCharacterReferencesAndUtf8PageIsUtf8)
{
    useTemplate("<meta charset=\"%CHARSET%\"><title>%TITLE%</title>%FORM%");
    props().SurveyTitle = QString::fromUtf8("Caf\u00e9 \u03a9");
    const QString body
        = QString::fromUtf8("\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u4e2d\u6587 \u20ac \U0001F600");

    labels().Charset = QStringLiteral("windows-1252");
    auto p = page(1, { element(QStringLiteral("1"), body) });
    EXPECT_TRUE(generate(*p, 1));
    EXPECT_EQ(formless(bytesOf(*p)),
        QByteArray("<meta charset=\"windows-1252\"><title>Caf\xe9 &#937;</title>"
                   "&#917;&#955;&#955;&#951;&#957;&#953;&#954;&#940; &#20013;&#25991; \x80 &#128512;"
                   "</form>\r\n<br />\r\n"));

    labels().Charset = QStringLiteral("UTF-8");
    p = page(1, { element(QStringLiteral("1"), body) });
    EXPECT_TRUE(generate(*p, 1));
    // The page writer adds no references to a UTF-8 page; the title, a plain text escaped by
    // EscapeHtml, carries its one character outside Windows-1252 as a reference all the same.
    const QByteArray bytes = bytesOf(*p);
    EXPECT_EQ(bytes.count("&#"), 1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    EXPECT_FALSE(utf8.hasError());
    EXPECT_EQ(formless(text),
        QLatin1String("<meta charset=\"UTF-8\"><title>") + QString::fromUtf8("Caf\u00e9 &#937;")
            + QLatin1String("</title>") + body + QLatin1String("</form>\r\n<br />\r\n"));
}

TEST_F(GenerateHtml, Utf8TemplateIsReadAsUtf8)
{
    TestEnv::writeBytes(mStyles + QLatin1String("/page.htm"), "<p>\xce\xa9 %CHARSET%</p>%FORM%");
    labels().Charset = QStringLiteral("utf-8");
    auto p = page(1, { element(QStringLiteral("1"), QStringLiteral("x")) });
    EXPECT_TRUE(generate(*p, 1));
    EXPECT_EQ(formless(bytesOf(*p)), QByteArray("<p>\xce\xa9 utf-8</p>x</form>\r\n<br />\r\n"));
}

TEST_F(GenerateHtml, FailuresMarkThePage)
{
    // A report while the page is built: the page is written with that piece short, and failed.
    auto reporting = element(QStringLiteral("1"), QStringLiteral("A"));
    reporting->report = true;
    auto p = page(1, { reporting, element(QStringLiteral("2"), QStringLiteral("B")) });
    EXPECT_FALSE(generate(*p, 1));
    EXPECT_EQ(formless(textOf(*p)), QStringLiteral("AB</form>\r\n<br />\r\n"));

    // A page file that cannot be written: reported by the file writer.
    p = page(1, { element(QStringLiteral("1"), QStringLiteral("A")) });
    p->SaveFolder = mOut + QLatin1String("/missing/folder");
    TestEnv::clearDiagnostics();
    EXPECT_FALSE(generate(*p, 1));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("'File_Output'")));

    // A failure of the page's own steps (no questionnaire to read): nothing is written.
    p = page(1, { element(QStringLiteral("1"), QStringLiteral("A")) });
    p->setQuestionnaire(nullptr);
    QFile::remove(p->SaveLocation());
    EXPECT_FALSE(generate(*p, 1));
    EXPECT_FALSE(QFileInfo::exists(p->SaveLocation()));
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("GenerateHtml"), 91)));

    // A whole page after all that.
    p = page(1, { element(QStringLiteral("1"), QStringLiteral("A")) });
    EXPECT_TRUE(generate(*p, 1));
}

TEST_F(GenerateHtml, MissingTemplateWarnsAndWritesAnEmptyFailedPage)
{
    // An installation without the styles folder's default template.
    const QString data = TestEnv::freshDir(QStringLiteral("install"));
    TestEnv::ScopedEnv env("QUORVEX_DATA_DIR", data);
    appData().Initialize(prompter());
    props().setTemplatePath(mStyles + QLatin1String("/gone.htm"));
    const QString path = props().TemplatePath();
    auto p = page(1, { element(QStringLiteral("1"), QStringLiteral("A")) });
    EXPECT_FALSE(generate(*p, 1));
    // The page's own warning; the standard confirmation page that the thank-you field names is
    // built from the same missing template and warns as well.
    ASSERT_GE(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).text, QLatin1String("File Not Found\r\n") + path);
    EXPECT_EQ(bytesOf(*p), QByteArray());
    EXPECT_TRUE(QFileInfo::exists(p->SaveLocation()));
}

// The output tells a missing file to the prompter its caller handed in, even when the program
// has installed another one.
TEST_F(GenerateHtml, MissingFilesAreToldToThePrompterHandedIn)
{
    const QString data = TestEnv::freshDir(QStringLiteral("install"));
    TestEnv::ScopedEnv env("QUORVEX_DATA_DIR", data);
    appData().Initialize(prompter());
    props().setTemplatePath(mStyles + QLatin1String("/gone.htm"));
    const QString page = QLatin1String("File Not Found\r\n") + props().TemplatePath();
    const QString script = QLatin1String("File Not Found\r\n") + appData().ReservedFile(QStringLiteral("velmora6.js"));
    doc().AddQuestion(element(QStringLiteral("1"), QStringLiteral("A")));

    struct Case {
        const char* form;
        std::function<void(Prompter&)> run;
        QString told;
    };
    const QList<Case> cases = {
        { "multi-page output",
            [&](Prompter& p) { GenHtml_MultiPage(p, doc(), mOut + QLatin1String("/survey.htm"), true, false); }, page },
        { "single page",
            [&](Prompter& p) { GenHtml_SinglePage(p, doc(), mOut + QLatin1String("/one.htm"), true, false, false); },
            page },
        { "single page with the script written in",
            [&](Prompter& p) { GenHtml_SinglePage(p, doc(), mOut + QLatin1String("/one.htm"), false, false, true); },
            script },
        { "standard confirmation page", [&](Prompter& p) { StandardThankYouPage(p, doc(), mOut, true); }, page },
        { "results confirmation page", [&](Prompter& p) { ResultsThankYouPage(p, doc(), false); }, page },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        ScriptedPrompter handed;
        ScriptedPrompter installed; // made last: the one installed while the output runs
        c.run(handed);
        QStringList told;
        for (const PromptMessage& m : handed.messages())
            told << m.text;
        EXPECT_TRUE(told.contains(c.told)) << told.join(u'|').toStdString();
        EXPECT_TRUE(installed.messages().isEmpty());
    }
}

} // namespace
