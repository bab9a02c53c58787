// The page scripts: the script section (library linked or inline, the auto-submit script, the
// load-page function), the submit-time block, the skip logic and the reporting of a script
// generator that stops part-way.
#include "PageTestSupport.h"

#include "answers/SurveyImage.h"
#include "appenv/ApplicationData.h"
#include "model/PageBreak.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "websettings/WebLabels.h"

#include <QRegularExpression>

namespace {

// Climbs four levels from the test data directory fixed at build time and then goes into data/.
// cleanPath folds the ".." steps away, so the result is a plain path to the real file.
QString sourceData(const char* file)
{
    return QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../../data/") + QLatin1String(file));
}

// Every page of this suite uses a template with bars between the script section, the body tag and
// the form. A test can therefore check what stands directly before or after a bar, for instance
// that the body tag follows the script section at once.
class PageScripts : public WebGenTest::PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        // An installation of the test's own, with the real script files.
        const QString install = TestEnv::freshDir(QStringLiteral("install"));
        // The relative names are kept in the copy, so the test installation has the same Reserved
        // and Styles folders as the source data.
        for (const char* file : { "Reserved/velmora6.js", "Reserved/vlmauto.js", "Styles/default.htm" })
            TestEnv::writeBytes(install + u'/' + QLatin1String(file), TestEnv::readBytes(sourceData(file)));
        // The folder is filled and named in the environment before Initialize runs, so the
        // application data is set up over these copies.
        mEnv.set("QUORVEX_DATA_DIR", install);
        appData().Initialize(prompter());
        // Office is the starting environment: it gives the /surveys/ prefix in the links and page
        // names expected below.
        bindTo(QStringLiteral("Office"));
        useTemplate("%SCRIPT%|%BODYTAG%|%FORM%");
    }
    // The text of page n of `count`, with indentation dropped.
    QString pageText(int n, int count, const QList<std::shared_ptr<IPageElement>>& elements = {}, bool preview = false,
        bool* whole = nullptr)
    {
        // Each call makes a new page over the given elements, writes it to the output folder and
        // reads the file back. Settings must therefore be changed before the call, and a question
        // passed again belongs to the newer page.
        auto p = page(n, elements);
        const bool ok = generate(*p, count, preview);
        if (whole)
            *whole = ok;
        // Only spaces straight after a line feed are dropped. Spaces inside a line stay, so
        // expected strings must still match them exactly.
        static const QRegularExpression indent(QStringLiteral("\\n +"));
        return textOf(*p).replace(indent, QStringLiteral("\n"));
    }
    // Adds the question to the questionnaire but to no page; the caller passes it to page() or
    // pageText() for that. An empty destination means the question has no jump.
    std::shared_ptr<ModelTest::StandInQuestion> question(const QString& heading, const QString& destination = {})
    {
        auto q = std::make_shared<ModelTest::StandInQuestion>(heading);
        q->Properties()->Destination = destination;
        doc().Questions()->Add(q);
        return q;
    }
    TestEnv::ScopedEnv mEnv;
};

TEST_F(PageScripts, ScriptSectionByHandlingEmbeddingAndPreview)
{
    // The preview row expects the URL of the test installation's own copy, so it is worked out at
    // run time and not written into the table.
    const QString local = SurveyImage_FileUrl(appData().ReservedFile(QStringLiteral("velmora6.js")));
    // clang-format off
    const struct { const char* name; int handling; bool embed; bool preview; const char* scriptPath; QString start; } cases[] = {
        { "published, linked", 1, false, false, "", "<script type=\"text/javascript\" src=\"/surveys/velmora6.js\"></script>\r\n" },
        { "preview, local file", 1, false, true, "", "<script type=\"text/javascript\" src=\"" + local + "\"></script>\r\n" },
        { "script path", 1, false, true, "http://cdn.example/v6.js", "<script type=\"text/javascript\" src=\"http://cdn.example/v6.js\"></script>\r\n" },
        { "forwarder, inline", 0, false, false, "",
          "<script type=\"text/javascript\" language=\"JavaScript1.3\"><!--\r\n// Survey page script library." },
        { "embedded, inline", 1, true, false, "",
          "<script type=\"text/javascript\" language=\"JavaScript1.3\"><!--\r\n// Survey page script library." },
        { "mailto, no prefix", 3, false, false, "", "<script type=\"text/javascript\" src=\"/velmora6.js\"></script>\r\n" },
    };
    // clang-format on
    for (const auto& c : cases) {
        // The rows share one questionnaire, so handling and script path are set again in each,
        // even where they are empty.
        SCOPED_TRACE(c.name);
        props().setResponseHandling(c.handling);
        props().ScriptPath = QString::fromLatin1(c.scriptPath);
        auto p = page(1);
        p->EmbedFiles = c.embed;
        generate(*p, 1, c.preview);
        const QString text = textOf(*p);
        // A prefix is compared because the inline rows give only the opening of the library, whose
        // full text follows it.
        EXPECT_TRUE(text.startsWith(c.start)) << text.left(300).toStdString();
        // The installation's library, whole, when inline.
        EXPECT_EQ(text.contains(QLatin1String("\r\nfunction SelectJump(box, list) {\r\n")),
            c.start.contains(QLatin1String("<!--")));
        // Nothing here needs work at load time, so the body tag keeps an empty onLoad in all rows,
        // linked or inline.
        EXPECT_TRUE(text.contains(QLatin1String("|<body onLoad=\"\">|"))) << textOf(*p).left(300).toStdString();
    }
}

TEST_F(PageScripts, AutoSubmitOnlyWithoutPageBreaks)
{
    // clang-format off
    const struct { int option; bool multipage; bool script; const char* call; } cases[] = {
        { 0, false, false, nullptr },
        { 1, false, true, "AutoSubmit(false); " },
        { 2, false, true, "AutoSubmit(true); " },
        { 1, true, true, nullptr },
        { 2, true, true, nullptr },
    };
    // clang-format on
    for (const auto& c : cases) {
        // The trace number joins both inputs: 21 is option 2 with a page break, 10 is option 1
        // without one.
        SCOPED_TRACE(c.option * 10 + c.multipage);
        props().SubmissionOption = c.option;
        // Removes the page break an earlier row may have added; without this, the result would
        // depend on the order of the rows.
        doc().PageElements()->Clear();
        if (c.multipage)
            doc().PageElements()->Add(std::make_shared<PageBreak>());
        // The page count is 1 in the page-break rows too, so it is the break in the questionnaire,
        // and not the count, that must turn auto-submit off.
        const QString text = pageText(1, 1);
        EXPECT_EQ(text.contains(QLatin1String("function AutoSubmit(Reset) {")), c.script);
        if (c.call) {
            // The match runs from the function's opening to the body tag, so it also proves that
            // the call is the function's only content and that onLoad names the function.
            EXPECT_TRUE(text.contains(QLatin1String("function VlmLoadPage(){\r\n") + QLatin1String(c.call)
                + QLatin1String("\r\n}\r\n// --></script>\r\n|<body onLoad=\"VlmLoadPage();\">")));
        } else {
            EXPECT_FALSE(text.contains(QLatin1String("VlmLoadPage")));
        }
    }
}

TEST_F(PageScripts, LoadPageChecksTheCookieAndTakesThePanelId)
{
    // The message holds both kinds of quote. Each must reach the alert with a backslash before it,
    // or it could end the script's string early.
    props().PreventMultipleCompletes = true;
    labels().CompletedResponseMessage = QStringLiteral("You've \"already\" answered.");
    const QString text = pageText(1, 2);
    EXPECT_TRUE(text.contains(QLatin1String("var CurrentPage = GetCookieValue(CurrentPageCookieName());\r\n")));
    EXPECT_TRUE(text.contains(QLatin1String("alert(\"You\\'ve \\\"already\\\" answered.\");\r\nreturn;\r\n}\r\n")))
        << text.toStdString();
    // Not in the preview; and the last page's submit button records the completion.
    EXPECT_FALSE(pageText(1, 2, {}, true).contains(QLatin1String("GetCookieValue")));
    EXPECT_TRUE(pageText(2, 2).contains(QLatin1String(
        "onclick=\"document.VlmSurvey.VlmButtonPressed.value='submit'; SaveCurrentPage('submitted');\"")));

    // The cookie check is turned off again because the expected text has the panel line directly
    // after the function's opening.
    props().PreventMultipleCompletes = false;
    props().SurveyType = WebProperties::SurveyMasterPanel;
    EXPECT_TRUE(pageText(1, 2).contains(QLatin1String(
        "function VlmLoadPage(){\r\ndocument.VlmSurvey.VlmPanelId.value = VlmGetUrlParameter('id');\r\n")));
    // Only the first page reads the id from its URL; the second of two pages must not.
    EXPECT_FALSE(pageText(2, 2).contains(QLatin1String("VlmGetUrlParameter")));
}

// Page 1 holds questions 1 and 2, page 2 question 3 and page 3 question 4. The jumps cover the
// three outcomes: to the end, forwards to a later page, and back to an earlier one.
TEST_F(PageScripts, SkipLogicEndsForwardsAndNeverJumpsBack)
{
    auto q1 = question(QStringLiteral("1"), QStringLiteral("End"));
    auto q2 = question(QStringLiteral("2"), QStringLiteral("4"));
    auto q3 = question(QStringLiteral("3"), QStringLiteral("1"));
    auto q4 = question(QStringLiteral("4"));
    // Pages 2 and 3 are made first and held for the whole test, so that the destination "4" can be
    // turned into a page while page 1 is written.
    auto p2 = page(2, { q3 });
    auto p3 = page(3, { q4 });
    bool whole = false;
    const QString text = pageText(1, 3, { q1, q2 }, false, &whole);
    EXPECT_TRUE(whole);
    EXPECT_TRUE(text.contains(QLatin1String("VlmNextPage();\r\n")));
    // The following page is set first as the default, then each jump overrides it and returns.
    // Question 2 goes to question 4, which is on page 3, hence survey003.htm; End clears the value
    // instead.
    EXPECT_TRUE(
        text.contains(QLatin1String("function VlmNextPage(){\r\n"
                                    "document.VlmSurvey.VlmNextPage.value =\"/surveys/survey002.htm\";\r\n\r\n"
                                    "// Question 1 goes to End\r\n"
                                    "document.VlmSurvey.next.name='';document.VlmSurvey.VlmNextPage.value='';"
                                    "return;\r\n"
                                    "// Question 2 goes to question 4.\r\n"
                                    "document.VlmSurvey.VlmNextPage.value =\"/surveys/survey003.htm\"; return;\r\n"
                                    "}\r\n")))
        << text.toStdString();
    // Page 2's question goes back to page 1: nothing is written for it.
    const QString second = pageText(2, 3, { q3 });
    EXPECT_FALSE(second.contains(QLatin1String("// Question 3")));
    // The last page has no skip-logic function and no call of it.
    const QString last = pageText(3, 3, { q4 });
    EXPECT_FALSE(last.contains(QLatin1String("VlmNextPage()")));
}

TEST_F(PageScripts, HeadingsInSkipCommentsCannotEndTheComment)
{
    // A heading read from a file may hold a line break or "</": in the comment above its jump it
    // must neither start a statement of its own nor close the script element.
    auto q1 = question(QStringLiteral("1\nalert(1)</script>"), QStringLiteral("End"));
    // The destination must equal question 4's heading, line break included, or the jump would name
    // no question and stop the generator.
    auto q2 = question(QStringLiteral("2\r\nx();"), QStringLiteral("4\nnope();"));
    auto q4 = question(QStringLiteral("4\nnope();"));
    auto p2 = page(2, { q4 });
    const QString text = pageText(1, 2, { q1, q2 });
    EXPECT_TRUE(text.contains(QLatin1String("// Question 1\\nalert(1)<\\/script> goes to End\r\n")))
        << text.toStdString();
    // The heading's carriage return and line feed come out as a single written \n, so the whole
    // comment stays on one line.
    EXPECT_TRUE(text.contains(QLatin1String("// Question 2\\nx(); goes to question 4\\nnope();.\r\n")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("\nalert(1)")));
    EXPECT_FALSE(text.contains(QLatin1String("\nx();")));
}

TEST_F(PageScripts, ScriptGeneratorThatStopsMarksThePageFailed)
{
    // A destination naming no question stops the skip-logic function part-way: the page is
    // still written, with the function left open, and reported as not whole.
    auto q1 = question(QStringLiteral("1"), QStringLiteral("99"));
    // Earlier reports are cleared so that the name found below can only come from this page.
    TestEnv::clearDiagnostics();
    // Starts as true, so the false expected below must have come from the generator.
    bool whole = true;
    const QString text = pageText(1, 2, { q1 }, false, &whole);
    EXPECT_FALSE(whole);
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("GenerateSkipLogic")));
    EXPECT_TRUE(text.contains(QLatin1String("function VlmNextPage(){")));
}

// A list and a combobox are shuffled, a radio question is not, and question 4 is left out because
// it is not on page 1. The expected function is matched from opening to closing brace, so a call
// for either of those would fail the test.
TEST_F(PageScripts, RandomisedDropDownsAreShuffledOnLoad)
{
    auto q1 = question(QStringLiteral("1"));
    q1->Properties()->Appearance = QStringLiteral("list");
    q1->Properties()->Randomize = true;
    auto q2 = question(QStringLiteral("2"));
    q2->Properties()->Appearance = QStringLiteral("combobox");
    q2->Properties()->Randomize = true;
    q2->Properties()->Preselection = QStringLiteral("Blue");
    auto q3 = question(QStringLiteral("3"));
    q3->Properties()->Appearance = QStringLiteral("radio");
    q3->Properties()->Randomize = true;
    auto elsewhere = question(QStringLiteral("4"));
    elsewhere->Properties()->Appearance = QStringLiteral("list");
    elsewhere->Properties()->Randomize = true;
    page(2, { elsewhere });
    const QString text = pageText(1, 2, { q1, q2, q3 });
    // Question 2 has a preselection and its call takes a second argument, 0; question 1 has none
    // and gets the name alone.
    EXPECT_TRUE(text.contains(QLatin1String("function VlmLoadPage(){\r\nRandomizeChoices('Q1'); \r\n"
                                            "RandomizeChoices('Q2',0); \r\n}\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("<body onLoad=\"VlmLoadPage();\">")));

    // An interview entry keeps the stored answer's placeholder instead of the preselection.
    auto p = page(1, { q1, q2, q3 });
    // The last argument turns on the interviewer mode, in which '%Q2%' takes the place of the 0.
    generate(*p, 2, false, true);
    EXPECT_TRUE(textOf(*p).contains(QLatin1String("RandomizeChoices('Q2','%Q2%'); ")));
}

} // namespace
