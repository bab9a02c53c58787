// The questionnaire's web output: pages cut at the page breaks, the piped questions, each page's
// fields of the earlier pages, and what a published or previewed survey folder holds.
#include "PageTestSupport.h"

#include "AnswerClassesGuard.h"
#include "answers/SurveyImage.h"
#include "model/PageBreak.h"
#include "webgen/OutputRunCache.h"
#include "webgen/QuestionnaireWebOutput.h"

#include <QDir>

using namespace WebGenTest;

namespace {

// Published folders are expected to hold the survey script, so the fixture makes sure the reserved
// folder has one before each test. It also supplies short ways to build a questionnaire and to
// read back its pages and folders.
class WebOutput : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        mScript = appData().ReservedDir + QLatin1String("velmora6.js");
        // Whether the script was already there is remembered, so that TearDown deletes only a file
        // written here and leaves an existing one alone.
        mHadScript = QFileInfo::exists(mScript);
        if (!mHadScript)
            TestEnv::writeBytes(mScript, "// survey script\n");
    }
    void TearDown() override
    {
        if (!mHadScript)
            QFile::remove(mScript);
        // Only the folder contents test writes these pictures. For the other tests the removal
        // finds nothing, and its result is ignored.
        for (const char* name : { "partnerlogo.gif", "partnerspacer.gif" })
            QFile::remove(appData().ReservedDir + QLatin1String(name));
        PageFixture::TearDown();
    }
    // Builds the page elements from a pattern: a letter is a question of that heading, "|" a
    // page break, blanks are ignored.
    void elements(const QString& pattern)
    {
        // Elements are appended to whatever the questionnaire already holds, so a test that wants
        // a fresh layout must clear it first. "A|B" adds question A with the body "<p>A</p>", a
        // page break, then question B.
        for (const QChar c : pattern) {
            if (c == QLatin1Char('|'))
                doc().AddPageBreak();
            else if (c != QLatin1Char(' '))
                doc().AddQuestion(element(QString(c), QStringLiteral("<p>") + c + QStringLiteral("</p>")));
        }
    }
    // Real essay questions around a page break (the questionnaire's text, which the piped-question
    // search of a multi-page output reads, needs real classes).
    void twoEssayPages()
    {
        for (const char* heading : { "1", "2" }) {
            // The break goes in just before the second question, which gives two pages of one
            // essay each.
            if (*heading == '2')
                doc().AddPageBreak();
            auto q = make<QEssay>(QStringLiteral("textarea"));
            q->setHeading(QString::fromLatin1(heading));
            doc().AddQuestion(q);
        }
    }
    // "A|B" style text of the page list: each page's question headings, pages joined by "|".
    static QString layout(const HtmlPageList& pages)
    {
        QStringList out;
        // A page without questions still adds an empty entry, so an empty first page before A
        // reads "|A" and is not lost in the join.
        for (const auto& p : pages) {
            QString s;
            // The cast result is used directly, so this works only for pages that hold nothing but
            // questions. Page breaks must therefore not turn up among a page's elements.
            for (const auto& e : p->PageElements->items())
                s += std::dynamic_pointer_cast<IQuestion>(e)->Heading();
            out.append(s);
        }
        return out.join(QLatin1Char('|'));
    }
    static QStringList folderFiles(const QString& folder)
    {
        QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
        return names;
    }

    QString mScript;
    bool mHadScript = false;
    // Built in place together with the fixture object, the guard is there before SetUp runs and
    // goes only after TearDown.
    std::optional<AnswerClassesGuard> mAnswerClasses { std::in_place };
};

// A break at the start or a doubled break yields an empty page that keeps its number, but a break
// at the very end adds none: "A||B" gives pages 1, 2 and 3, while "AB|" gives page 1 alone. An
// empty questionnaire still gives one page.
TEST_F(WebOutput, PagesAreCutAtPageBreaks)
{
    struct Case {
        const char* pattern;
        const char* pages;
        QList<int> numbers;
    };
    // clang-format off
    const Case cases[] = {
        { "",      "",      { 1 } },
        { "AB",    "AB",    { 1 } },
        { "A|B",   "A|B",   { 1, 2 } },
        { "|A",    "|A",    { 1, 2 } },
        { "A||B",  "A||B",  { 1, 2, 3 } },
        { "AB|",   "AB",    { 1 } },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // All cases share one questionnaire, and its page elements and questions are separate
        // collections, so both are emptied before the next pattern is built.
        doc().PageElements()->Clear();
        doc().Questions()->Clear();
        elements(QString::fromLatin1(c.pattern));
        const auto pages = HtmlPages(prompts(), doc(), mOut, QStringLiteral("survey"));
        ASSERT_TRUE(pages);
        EXPECT_EQ(layout(*pages), QString::fromLatin1(c.pages));
        QList<int> numbers;
        for (const auto& p : *pages) {
            numbers.append(p->PageNumber());
            EXPECT_EQ(p->Fileroot, QStringLiteral("survey"));
            // Cutting must also point each element back to the very page object that now holds it.
            for (const auto& e : p->PageElements->items())
                EXPECT_EQ(e->Page(), p);
        }
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST_F(WebOutput, EachPageKnowsTheFieldsOfTheEarlierPages)
{
    elements(QStringLiteral("A|BC|D"));
    const auto pages = HtmlPages(prompts(), doc(), mOut, QStringLiteral("survey"));
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 3u);
    // Collects the field names in the catalogue's own order, so the comparisons below check the
    // order as well as the content.
    const auto keys = [](const HtmlPage& p) {
        QStringList out;
        for (const auto& entry : *p.PreviousFieldData)
            out.append(entry.key);
        return out;
    };
    EXPECT_EQ(keys(*pages->at(0)), QStringList());
    EXPECT_EQ(keys(*pages->at(1)), QStringList { QStringLiteral("QA") });
    // The third page lists QA from page one, then QB and QC from page two. Its own field QD is
    // left out, because a page carries only what was answered before it.
    EXPECT_EQ(keys(*pages->at(2)), (QStringList { QStringLiteral("QA"), QStringLiteral("QB"), QStringLiteral("QC") }));
}

// An output run makes the hidden-field lines of the earlier pages once and hands each page the
// part it needs: the same lines as made afresh, whatever order the catalogues come in.
TEST(OutputRunLines, PreviousFieldLinesAreTheSameWithinARunAsAlone)
{
    // The entries get no object, only a name, since the expected lines are built from names alone.
    const auto catalogue = [](const QStringList& names) {
        FieldCatalogue fields;
        for (const QString& name : names)
            fields.Add(nullptr, name);
        return fields;
    };
    // clang-format off
    const QList<QStringList> sequence = {
        { "Q1" },
        { "Q1", "Q2_1", "Q2_2" },                 // grows from the one before
        { "Q1", "Q2_1", "Q2_2", "Q3\"<b>&" },     // a name that needs escaping
        { "Q1", "Q2_1" },                         // shorter
        { "Q1", "Q9", "Q2_2" },                   // parts differ
        {},
        { "Q5", "Q1" },
    };
    // clang-format on
    QStringList alone;
    // No run object exists yet at this point, so these lines are made afresh for each list and
    // serve as the reference for the loop below.
    for (const QStringList& names : sequence)
        alone.append(OutputRunCache::previousFieldLines(catalogue(names)));
    // Each name becomes one hidden input whose value is the name between percent signs, and each
    // line ends with a carriage return and a line feed.
    EXPECT_EQ(alone.at(1),
        "<input type=\"hidden\" name=\"Q1\" value=\"%Q1%\" />\r\n"
        "<input type=\"hidden\" name=\"Q2_1\" value=\"%Q2_1%\" />\r\n"
        "<input type=\"hidden\" name=\"Q2_2\" value=\"%Q2_2%\" />\r\n");
    // The quote, angle brackets and ampersand are escaped in both places the name appears, the
    // attribute and the placeholder.
    EXPECT_TRUE(alone.at(2).endsWith("name=\"Q3&quot;&lt;b&gt;&amp;\" value=\"%Q3&quot;&lt;b&gt;&amp;%\" />\r\n"))
        << alone.at(2).toStdString();
    EXPECT_EQ(alone.at(5), QString());
    // The function is static and is not handed this object, so the run counts simply by being
    // alive during the loop. Going from three names to four, back to two and on to a list that
    // differs in the middle would expose lines kept wrongly from an earlier call.
    const OutputRunCache run;
    for (qsizetype i = 0; i < sequence.size(); ++i)
        EXPECT_EQ(OutputRunCache::previousFieldLines(catalogue(sequence.at(i))), alone.at(i)) << i;
}

// A reference is a capital Q, the heading and LBL between percent signs. "%Q5LBL%" and "%Q5LBL_2%"
// count as one question, "%Q6_2LBL%" is reduced to Q6, and a heading that no question has is
// dropped.
TEST_F(WebOutput, PipedQuestionsAreTheQuestionsWhoseLabelsTheTextUses)
{
    struct Case {
        const char* name;
        const char* text;
        bool onCommand;
        QStringList piped;
    };
    const Case cases[] = {
        { "both label forms name Q5 once", "%Q5LBL% and %Q5LBL_2% and %Q6LBL%", false, { "Q5", "Q6" } },
        { "a field name's question part", "%Q6_2LBL%", false, { "Q6" } },
        { "no such question", "%Q9LBL%", false, {} },
        { "lower-case q is no reference", "%q5LBL%", false, {} },
        { "on command: every choice question", "", true, { "Q5", "Q6" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc().PageElements()->Clear();
        doc().Questions()->Clear();
        // No heading is set here, unlike for the other two questions: the expected Q5 relies on
        // the one the helper gives.
        auto five = chooseOne({ QStringLiteral("a"), QStringLiteral("b") });
        auto six = chooseMany({ QStringLiteral("a"), QStringLiteral("b") });
        six->setHeading(QStringLiteral("6"));
        auto seven = make<QEssay>(QStringLiteral("textarea"));
        seven->setHeading(QStringLiteral("7"));
        seven->setBody(QString::fromLatin1(c.text));
        doc().AddQuestion(five);
        doc().AddQuestion(six);
        // The break makes this a questionnaire of several pages, the kind for which HtmlPages
        // looks for piped questions itself.
        doc().AddPageBreak();
        doc().AddQuestion(seven);
        // With this style sheet name both choice questions are expected although the text refers
        // to none, and the essay Q7 stays out. The empty name in the other cases undoes the
        // setting.
        props().StyleSheet = c.onCommand ? QStringLiteral("OnCommand") : QString();
        EXPECT_EQ(GetPipedQuestions(doc()), c.piped);
        const auto pages = HtmlPages(prompts(), doc(), mOut, QStringLiteral("survey"));
        ASSERT_TRUE(pages);
    }
}

TEST_F(WebOutput, WithoutPageBreaksNoPipedQuestionsAreLookedFor)
{
    // Stand-in questions cannot be written as the questionnaire's text, so a search for piped
    // questions would fail and be reported.
    elements(QStringLiteral("AB"));
    // Empty diagnostics are the proof that no search was made, as it would have left a report.
    EXPECT_TRUE(HtmlPages(prompts(), doc(), mOut, QStringLiteral("survey")));
    EXPECT_EQ(TestEnv::diagnostics(), QString());
    // This adds to the questions already there, so the questionnaire is now "AB|C" with two pages.
    // The search runs and its failure is reported, yet the pages are still returned.
    elements(QStringLiteral("|C"));
    EXPECT_TRUE(HtmlPages(prompts(), doc(), mOut, QStringLiteral("survey")));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("GetPipedQuestions")));
}

// The processor's folder gets everything: pages, configuration, style sheet, script, media and end
// page. The hosted server gets only pages and media, and a set script path keeps the style sheet
// but makes a script copy needless. A preview copies neither media nor style sheet, and a partner
// preview adds its two pictures.
TEST_F(WebOutput, FolderContentsFollowHandlingPreviewScriptPathAndBuild)
{
    struct Case {
        const char* name;
        const char* environment;
        bool preview;
        const char* scriptPath;
        bool partner;
        QStringList files;
    };
    // The survey has a picture and a video (and one picture that no longer exists), and a
    // style sheet "Ocean Blue.CSS".
    // clang-format off
    const Case cases[] = {
        { "processor",        "Office", false, "",  false,
          { "ocean_blue.css", "pic.gif", "survey.htm", "survey.vlm", "survey002.htm", "velmora6.js", "clip.avi", "end.htm" } },
        { "hosted server",    "Easy (Velmora Server)", false, "", false,
          { "clip.avi", "pic.gif", "survey.htm", "survey002.htm" } },
        { "script path set",  "Hosted", false, "http://x.example/s.js", false,
          { "clip.avi", "ocean_blue.css", "pic.gif", "survey.htm", "survey002.htm" } },
        { "preview",          "Office", true,  "",  false,
          { "survey.htm", "survey.vlm", "survey002.htm" } },
        { "partner preview",  "Hosted", true,  "",  true,
          { "partnerlogo.gif", "partnerspacer.gif", "survey.htm", "survey002.htm" } },
    };
    // clang-format on
    const QString media = TestEnv::freshDir(QStringLiteral("media"));
    TestEnv::writeBytes(media + QLatin1String("/pic.gif"), "GIF89a");
    TestEnv::writeBytes(media + QLatin1String("/clip.avi"), "RIFF");
    // The capitals and the space are deliberate: the copy must arrive as "ocean_blue.css".
    TestEnv::writeBytes(mStyles + QLatin1String("/Ocean Blue.CSS"), "body{}");
    // The pictures exist in every case, so their absence from the other folders shows that only
    // the partner preview copies them.
    for (const char* name : { "partnerlogo.gif", "partnerspacer.gif" })
        TestEnv::writeBytes(appData().ReservedDir + QLatin1String(name), "GIF89a");
    auto image = std::make_shared<SurveyImage>(media + QLatin1String("/pic.gif"));
    image->VideoPath = media + QLatin1String("/clip.avi");
    doc().Images()->Add(image);
    // This file is never created. The output must still count as complete in every case, so a
    // missing picture is passed over.
    doc().Images()->Add(std::make_shared<SurveyImage>(media + QLatin1String("/gone.gif")));
    twoEssayPages();
    props().StyleSheet = mStyles + QLatin1String("/Ocean Blue.CSS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps files of the previous one out of the listing.
        const QString out = TestEnv::freshDir(QStringLiteral("out-") + QString::fromLatin1(c.name));
        bindTo(QString::fromLatin1(c.environment));
        props().ScriptPath = QString::fromLatin1(c.scriptPath);
        if (c.partner)
            partnerBuild();
        else
            appBranding().CompanyNameShort = QStringLiteral("Velmora");
        const MultiPageOutput result
            = GenHtml_MultiPage(prompts(), doc(), out + QLatin1String("/Survey.htm"), c.preview, false);
        ASSERT_TRUE(result.Pages);
        EXPECT_EQ(result.Pages->size(), 2u);
        QStringList expected = c.files;
        // The expected names are written in no fixed order, while the folder is listed by name.
        expected.sort();
        EXPECT_EQ(folderFiles(out), expected);
        EXPECT_TRUE(result.Complete) << TestEnv::diagnostics().toStdString();
        // Cleared so that a later case's failure message shows only its own reports.
        TestEnv::clearDiagnostics();
    }
}

TEST_F(WebOutput, CopiesAreWritableAndReplaceOlderFiles)
{
    const QString media = TestEnv::freshDir(QStringLiteral("media"));
    TestEnv::writeBytes(mStyles + QLatin1String("/Blue.css"), "new");
    // The source is made read-only because a plain copy takes over the permissions of its source,
    // which would leave a published file that cannot be written again.
    QFile::setPermissions(mStyles + QLatin1String("/Blue.css"), QFile::ReadOwner);
    // An older file already sits under the lower-case name the copy will get, so the copy has to
    // replace it.
    TestEnv::writeBytes(mOut + QLatin1String("/blue.css"), "old");
    props().StyleSheet = mStyles + QLatin1String("/Blue.css");
    bindTo(QStringLiteral("Office"));
    EXPECT_TRUE(CopyForPublishing(doc(), mOut));
    EXPECT_EQ(TestEnv::readBytes(mOut + QLatin1String("/blue.css")), QByteArray("new"));
    EXPECT_TRUE(QFileInfo(mOut + QLatin1String("/blue.css")).isWritable());
    // Write permission is given back so that the file can be replaced or removed later.
    QFile::setPermissions(mStyles + QLatin1String("/Blue.css"), QFile::ReadOwner | QFile::WriteOwner);
}

// "logo.gif" and "Logo.gif" come from different folders but both publish as "logo.gif". The first
// one added keeps the name, the second is reported, and the output is marked incomplete although
// its pages are returned.
TEST_F(WebOutput, TwoPicturesOfOneNameAreReportedNotOverwritten)
{
    const QString first = TestEnv::freshDir(QStringLiteral("one"));
    const QString second = TestEnv::freshDir(QStringLiteral("two"));
    TestEnv::writeBytes(first + QLatin1String("/logo.gif"), "first");
    TestEnv::writeBytes(second + QLatin1String("/Logo.gif"), "second");
    doc().Images()->Add(std::make_shared<SurveyImage>(first + QLatin1String("/logo.gif")));
    doc().Images()->Add(std::make_shared<SurveyImage>(second + QLatin1String("/Logo.gif")));
    twoEssayPages();
    bindTo(QStringLiteral("Hosted"));
    const MultiPageOutput result
        = GenHtml_MultiPage(prompts(), doc(), mOut + QLatin1String("/survey.htm"), false, false);
    ASSERT_TRUE(result.Pages);
    EXPECT_FALSE(result.Complete);
    EXPECT_EQ(TestEnv::readBytes(mOut + QLatin1String("/logo.gif")), QByteArray("first"));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("CopyForPublishing")));
}

TEST_F(WebOutput, AFailingPageMakesTheOutputIncomplete)
{
    elements(QStringLiteral("A|B"));
    // Only the element on the second page is set to fail, so one bad page is enough to make the
    // whole output incomplete, while the page list still comes back.
    std::dynamic_pointer_cast<HtmlElement>(doc().GetQuestion(QStringLiteral("B")))->report = true;
    bindTo(QStringLiteral("Hosted"));
    const MultiPageOutput result
        = GenHtml_MultiPage(prompts(), doc(), mOut + QLatin1String("/survey.htm"), false, false);
    ASSERT_TRUE(result.Pages);
    EXPECT_FALSE(result.Complete);
}

TEST_F(WebOutput, SinglePageWritesTheWholeQuestionnaireUnderTheLowerCaseRoot)
{
    elements(QStringLiteral("A|B"));
    // The page break does not split this output, so both bodies end up in one file. The given name
    // "My Survey.txt" becomes "my_survey.htm": lower case, an underscore for the space and a new
    // extension.
    auto page = GenHtml_SinglePage(prompts(), doc(), mOut + QLatin1String("/My Survey.txt"), true, false, false);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->SaveLocation(), mOut + QLatin1String("/my_survey.htm"));
    const QString text = textOf(*page);
    EXPECT_TRUE(text.contains(QStringLiteral("<p>A</p>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<p>B</p>")));
    // The page must be the only file, with no script, style sheet or configuration beside it.
    EXPECT_EQ(folderFiles(mOut), QStringList { QStringLiteral("my_survey.htm") });
}

} // namespace
