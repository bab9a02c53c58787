// The slide generators: banner definitions, the template filler, the wizards' question lists,
// the gap slides of matrix questions and the padded hexadecimal text.
#include "ReportsTestSupport.h"
#include "SlideMarkupTestSupport.h"

#include "host/AppError.h"
#include "model/tests/ModelTestSupport.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "questions/QChooseOne.h"
#include "reports/ReportSlideGenerators.h"
#include "textlib/SlideText.h"

namespace {

// Checks the markup that the slide generators append to a list, either against whole literal texts
// or by searching for telling fragments. Tests load gap.que through loaded() or add questions to
// doc(), pass them to a generator and read the list back. A failure shows in two places: in what
// the list lacks and in the procedure's name in the diagnostics, so tests clear the diagnostics
// before the step they watch. The fixture holds mClasses between the base set-up and the base
// tear-down, so it exists for the whole of a test body.
class SlideGenerators : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes up first and mClasses second; TearDown undoes them in the
        // opposite order, so the registration never outlives the base fixture's set-up.
        QuestionsTest::QuestionsFixture::SetUp();
        mClasses.emplace();
    }
    void TearDown() override
    {
        // Being an optional, mClasses can be ended here, before the base tear-down, instead of
        // waiting for the fixture's destructor, which runs after TearDown.
        mClasses.reset();
        QuestionsTest::QuestionsFixture::TearDown();
    }

    std::shared_ptr<Questionnaire> loaded(const QString& name)
    {
        auto questionnaire = std::make_shared<Questionnaire>(ModelTest::testServices());
        // A failed load marks the test as failed but does not stop it: the caller still gets a
        // questionnaire, and its GetQuestion calls then work on whatever was read.
        EXPECT_TRUE(questionnaire->XmlLoad(prompter(), ReportsTest::dataFile(name)));
        return questionnaire;
    }

    static QStringList listed(const StrList& list)
    {
        QStringList items;
        // StrList counts its items from 1, so the loop includes count() itself; the QStringList it
        // fills counts from 0, as do the at() calls of the tests that use it.
        for (int32_t i = 1; i <= list.count(); ++i)
            items.append(list.at(i));
        return items;
    }

    // No presentation wizard has answered: every chart type and banner choice is the default.
    FakeWizardAnswers noWizard;

private:
    std::optional<StoreTest::StoreClassRegistration> mClasses;
};

TEST_F(SlideGenerators, BannerDefinitionsGiveTheirUsableColumns)
{
    // The two outcomes are kept apart: no collection at all, and a collection without items.
    // Whether a report was made is a third matter, since the empty text gives no collection and
    // yet no report.
    struct Case {
        const char* what;
        QString text;
        std::optional<QStringList> items; // nullopt: no collection
        bool reported;
    };
    // A definition has titles on its first line, fields on the second and answers from the third
    // on, with tabs between the columns. An item starts inside the filter attribute and runs on
    // into the header text, so Q9 with the answers 1 and 2 under Young becomes "Q9=1|2|">Young.
    // Empty answer cells are passed over, but a line must have its tab to count as having both
    // cells.
    const QList<Case> cases = {
        { "the men and women example", "Men\tWomen\r\nQ2\tQ2\r\n1\t2",
            QStringList { "\"Q2=1|\">Men", "\"Q2=2|\">Women" }, false },
        { "several answers make one column", "Young\tOld\r\nQ9\tQ9\r\n1\t3\r\n2\t\r\n\t4",
            QStringList { "\"Q9=1|2|\">Young", "\"Q9=3|4|\">Old" }, false },
        { "a column with an empty title is left out", "\tWomen\r\nQ2\tQ2\r\n1\t2", QStringList { "\"Q2=2|\">Women" },
            false },
        { "a column without answers is left out", "Men\tWomen\r\nQ2\tQ2\r\n\t2", QStringList { "\"Q2=2|\">Women" },
            false },
        { "a column with an empty field is left out", "Men\tWomen\r\n\tQ2\r\n1\t2", QStringList { "\"Q2=2|\">Women" },
            false },
        { "a second line without a tab gives no items", "Men\tWomen\r\nQ2\r\n1\t2", QStringList {}, false },
        { "titles and answers are encoded for the header cell", "Fish & Chips\tA<B\r\nQ3\tQ3\r\nsay \"hi\"\ta>b",
            QStringList { "\"Q3=say &quot;hi&quot;|\">Fish &amp; Chips", "\"Q3=a&gt;b|\">A&lt;B" }, false },
        { "caret codes are decoded", "Men ^qbig^q\tWomen\r\nQ2\tQ2\r\n1\t2",
            QStringList { "\"Q2=1|\">Men \"big\"", "\"Q2=2|\">Women" }, false },
        { "a final line break leaves an empty line, which fails", "Men\tWomen\r\nQ2\tQ2\r\n1\t2\r\n", std::nullopt,
            true },
        { "a line with fewer cells fails", "Men\tWomen\r\nQ2\tQ2\r\n1", std::nullopt, true },
        { "one line fails", "Men\tWomen", std::nullopt, true },
        { "an empty text gives no collection", "", std::nullopt, false },
    };
    for (const Case& c : cases) {
        // Without this, a report from an earlier case would still be counted for the later ones,
        // which expect none.
        TestEnv::clearDiagnostics();
        const std::optional<CoreCollection> banners = ResRpt_ParseBanners(c.text);
        // This must stop the test on a mismatch, because the comparison below dereferences c.items
        // whenever banners holds a value.
        ASSERT_EQ(banners.has_value(), c.items.has_value()) << c.what;
        if (banners) {
            EXPECT_EQ(banners->toStringList(), *c.items) << c.what;
        }
        EXPECT_EQ(ReportsTest::reportsOf(QStringLiteral("ResRpt_ParseBanners")) > 0, c.reported) << c.what;
    }
}

TEST_F(SlideGenerators, BannerSlidesComeForEveryQuestionOrNotAtAll)
{
    // The fields Q2 of the banner and Q7 to Q10 of the slides are independent: the banner adds
    // filtered columns to the slides of the questions.
    const std::shared_ptr<Questionnaire> gap = loaded(QStringLiteral("gap.que"));
    CoreCollection slides;
    ResRpt_GenBannerSlides(noWizard.answers(), *gap, slides, QStringLiteral("Men\tWomen\r\nQ2\tQ2\r\n1\t2"));
    // One for every topic of every group of choose-one answers: Q7 and Q10 two groups of two
    // topics, Q8 and Q9 one group of one topic.
    EXPECT_EQ(slides.Count(), 10);
    for (const QString& slide : slides.toStringList())
        EXPECT_TRUE(slide.contains(
            QLatin1String("filter=\"Q2=1|\">Men</th><th stat=cnt format=\"0\" filter=\"Q2=2|\">Women</th>")));

    // An empty text is silent in ResRpt_ParseBanners but reported by ResRpt_GenBannerSlides. A
    // definition that parses to no items makes no slides either, and that is no error.
    const struct {
        const char* what;
        QString text;
        bool reported;
    } failures[] = { { "a final line break", "Men\tWomen\r\nQ2\tQ2\r\n1\t2\r\n", true }, { "an empty text", "", true },
        { "no usable column", "Men\tWomen\r\nQ2\r\n1\t2", false } };
    for (const auto& f : failures) {
        TestEnv::clearDiagnostics();
        CoreCollection none;
        ResRpt_GenBannerSlides(noWizard.answers(), *gap, none, f.text);
        EXPECT_EQ(none.Count(), 0) << f.what;
        EXPECT_EQ(ReportsTest::reportsOf(QStringLiteral("ResRpt_GenBannerSlides")) > 0, f.reported) << f.what;
        // The crosstab generator for a single question appends to the same list, so a count of 0
        // after it covers both generators. The reports are counted before this call and concern
        // the banner slides alone.
        ResRpt_GenCrosstabSlide(noWizard.answers(), *gap->GetQuestion(QStringLiteral("Q7")), none, f.text);
        EXPECT_EQ(none.Count(), 0) << f.what;
    }
}

// A question whose slides cannot be written.
class FailingQuestion : public ModelTest::BareQuestion {
public:
    void AddSlide(const LastWizardAnswers&, CoreCollection&, bool, bool) override
    {
        // The text of the error is looked for in the diagnostics later, which shows that the cause
        // is passed on and not just the fact that a question failed.
        throw AppError(5, QStringLiteral("No slides here."));
    }
    QString XMLType() const override { return QStringLiteral("broken"); }
};

TEST_F(SlideGenerators, AQuestionThatFailsIsReportedAndTheOthersGiveTheirSlides)
{
    // The failing question stands between two good ones, so the test sees both that earlier slides
    // are kept and that the loop goes on after the error.
    auto before = chooseOne({ QStringLiteral("Yes"), QStringLiteral("No") });
    before->setHeading(QStringLiteral("1"));
    doc().AddQuestion(before);
    auto failing = std::make_shared<FailingQuestion>();
    failing->setHeading(QStringLiteral("2"));
    doc().AddQuestion(failing);
    auto after = chooseMany({ QStringLiteral("Red") });
    after->setHeading(QStringLiteral("3"));
    doc().AddQuestion(after);

    TestEnv::clearDiagnostics();
    CoreCollection slides;
    ResRpt_GenXMLSlides(noWizard.answers(), slides, doc(), false, true);
    // A chart and a table slide of each question that can write them.
    const QStringList written = slides.toStringList();
    // Two slides for each of the two good questions: indexes 0 and 1 belong to heading 1, indexes
    // 2 and 3 to heading 3. The size is asserted first because at(3) on a shorter list would be
    // out of range.
    ASSERT_EQ(written.size(), 4);
    EXPECT_TRUE(written.at(1).contains(QLatin1String("heading=\"1\"")));
    EXPECT_TRUE(written.at(3).contains(QLatin1String("heading=\"3\"")));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("ResRpt_GenXMLSlides")));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("No slides here.")));
}

TEST_F(SlideGenerators, TheTemplateFillerPlacesEncodedTextsAndCutsTheSlides)
{
    // The names beginning with an underscore are the places the filler replaces. The title is used
    // twice, as the chart's top text and as the table's title, so both must receive the same
    // encoded text.
    const QString chart = QStringLiteral(
        "<slide><chart top=\"_QstTitle\" right=\"_QstTxt\"><table title=\"_QstTitle\" heading=\"_QstHdg\">"
        "</table></chart></slide>");
    StrList list;
    // The last argument, true, makes the question's own text the title. With false, further down,
    // the title is built from the heading instead: "Question 7".
    ResRpt_AddSlide(list, chart, QStringLiteral("7\"b"), QStringLiteral("Say \"hi\"\r\nto <all> & co"), true);
    ASSERT_EQ(list.count(), 1);
    const QString code = list.at(1);
    // The quote becomes an apostrophe and the line break two blanks, in the text and the title
    // alike, but not in the heading; and nothing of them becomes a tag.
    EXPECT_EQ(SlideText_Decode(XML_GetAtr(code, QStringLiteral("top"), QString())),
        QStringLiteral("Say 'hi'  to <all> & co"));
    EXPECT_EQ(SlideText_Decode(XML_GetAtr(code, QStringLiteral("heading"), QString())), QStringLiteral("7\"b"));
    EXPECT_EQ(SlideTest::tagCount(code, QStringLiteral("<all>")), 0);
    // The template has three opening and three closing tags, six "<" in all. A seventh would mean
    // that the "<all>" of the question's text had gone in unencoded.
    EXPECT_EQ(code.count(u'<'), 6);

    StrList titled;
    ResRpt_AddSlide(titled, chart, QStringLiteral("7"), QStringLiteral("Text"), false);
    EXPECT_EQ(XML_GetAtr(titled.at(1), QStringLiteral("title"), QString()), QStringLiteral("Question 7"));

    StrList two;
    // Cutting starts at the first slide tag, so "lost" disappears. The tag is found in any case
    // and written back as "<slide>", while the closing tag keeps its capitals. The line break
    // between two slides stays at the end of the first one.
    ResRpt_AddSlide(two, QStringLiteral("lost<slide>one _ChoTxt</slide>\r\n<SLIDE>two _QstHdg</SLIDE>"),
        QStringLiteral("7"), QString(), false, QStringLiteral("Red & blue"));
    EXPECT_EQ(listed(two), (QStringList { "<slide>one Red &amp; blue</slide>\r\n", "<slide>two 7</SLIDE>" }));
    StrList noChoice;
    // When no choice text is passed, _ChoTxt is left standing in the slide instead of being
    // replaced by nothing. The template also lacks a closing tag, and the slide simply runs to the
    // end of the text.
    ResRpt_AddSlide(noChoice, QStringLiteral("<slide>_ChoTxt"), QStringLiteral("7"), QString(), false);
    EXPECT_EQ(listed(noChoice), QStringList { "<slide>_ChoTxt" });

    TestEnv::clearDiagnostics();
    StrList none;
    ResRpt_AddSlide(none, QString(), QStringLiteral("7"), QStringLiteral("Text"), false);
    ResRpt_AddSlide(none, QStringLiteral("no slide here"), QStringLiteral("7"), QStringLiteral("Text"), false);
    EXPECT_EQ(none.count(), 0);
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("ResRpt_AddSlide")));
}

TEST_F(SlideGenerators, TheWizardsListTheQuestionsOfTheirTypes)
{
    QStringList labels;
    // With 31 choices the question lies just above the limit of 30 and exactly on the limit of 31,
    // which shows that the limit itself is still allowed.
    for (int i = 1; i <= 31; ++i)
        labels.append(QStringLiteral("Choice %1").arg(i));
    auto many = chooseOne(labels);
    many->setHeading(QStringLiteral("1"));
    many->setBody(QStringLiteral("Where do you live?"));
    doc().AddQuestion(many);
    auto few = chooseOne({ QStringLiteral("Yes"), QStringLiteral("No") });
    few->setHeading(QStringLiteral("2"));
    // In a list entry the line break becomes one blank, "Two lines", whereas the template filler
    // puts two blanks in its place.
    few->setBody(QStringLiteral("Two\r\nlines"));
    doc().AddQuestion(few);
    auto other = chooseMany({ QStringLiteral("Red") });
    other->setHeading(QStringLiteral("3"));
    other->setBody(QStringLiteral("Colours"));
    doc().AddQuestion(other);

    EXPECT_EQ(ResRpt_QuestionListForWizard(doc(), QStringLiteral("single"), 30).toStringList(),
        QStringList { "C:Q2: Two lines" });
    // A limit of 0 stands for no limit, so the question with 31 choices is listed again.
    EXPECT_EQ(ResRpt_QuestionListForWizard(doc(), QStringLiteral("single"), 0).toStringList(),
        (QStringList { "C:Q1: Where do you live?", "C:Q2: Two lines" }));
    // Several types are joined with "|". The entries follow the order of the questions in the
    // document, not that of the types: the "multiple" question is named first here but listed
    // last.
    EXPECT_EQ(ResRpt_QuestionListForWizard(doc(), QStringLiteral("multiple|single"), 31).toStringList(),
        (QStringList { "C:Q1: Where do you live?", "C:Q2: Two lines", "C:Q3: Colours" }));
    // Type names are compared with regard to case, so "Single" finds no question; the result is an
    // empty list.
    EXPECT_EQ(ResRpt_QuestionListForWizard(doc(), QStringLiteral("Single"), 0).Count(), 0);
}

TEST_F(SlideGenerators, GapSlidesOfTheMatricesWithTwoChooseOneGroups)
{
    const std::shared_ptr<Questionnaire> gap = loaded(QStringLiteral("gap.que"));
    // A field name is made of the question, the letter of the group and the number of the topic.
    // The row of the second topic therefore reads Q7_A_2 beside Q7_B_2, and the gap is the
    // distance between the two averages in a row.
    const QString rows = QStringLiteral(
        "<tr><th>Topic</th><th stat=avg format=\"0.00\">Importance Average</th><th stat=avg format=\"0.00\">Q7_B "
        "Average</th></tr>\r\n"
        "<tr><td>Speed</td><td stat=avg choice=\"\" field=\"Q7_A_1\">NA</td><td stat=avg choice=\"\" "
        "field=\"Q7_B_1\">NA</td></tr>\r\n"
        "<tr><td>Price</td><td stat=avg choice=\"\" field=\"Q7_A_2\">NA</td><td stat=avg choice=\"\" "
        "field=\"Q7_B_2\">NA</td></tr>\r\n");
    EXPECT_EQ(GapGenTable(*gap->GetQuestion(QStringLiteral("Q7"))), rows);

    const QString title = QStringLiteral("Question 7 Gap Analysis");
    const QString chartSlide = QStringLiteral("<slide>\r\n\t<chart type=\"COLUMNS\" top=\"") + title
        + QStringLiteral("\" right=\"") + title + QStringLiteral("\">\r\n\t<table title=\"") + title
        + QStringLiteral("\" heading=\"Gap Analysis\" type=\"gap\">\r\n\t") + rows
        + QStringLiteral("</table>\r\n</slide>");
    const QString tableSlide = QStringLiteral("<slide>\r\n\t<table title=\"") + title
        + QStringLiteral("\" heading=\"Gap Analysis\" type=\"gap\">\r\n\t") + rows
        + QStringLiteral("</table>\r\n</slide>");
    // Kind 1 gives the chart and the table, 2 the chart alone, 3 the table alone. In kind 1 the
    // chart slide ends with a line break, because the break before the next slide stays with the
    // slide it follows.
    const struct {
        int kind;
        QStringList q7;
    } kinds[]
        = { { 1, { chartSlide + QStringLiteral("\r\n"), tableSlide } }, { 2, { chartSlide } }, { 3, { tableSlide } } };
    for (const auto& k : kinds) {
        StrList slides;
        ResRpt_GenGapSlides(*gap, slides, k.kind);
        // Q8 (a text group second) and Q9 (one group) make none; Q10 makes as many as Q7.
        const QStringList all = listed(slides);
        // Twice the number for Q7, as Q10 adds the same number; this also shows that Q8 and Q9
        // added nothing. The slides of Q7 come first and are compared word for word.
        ASSERT_EQ(all.size(), k.q7.size() * 2) << k.kind;
        EXPECT_EQ(all.mid(0, k.q7.size()), k.q7) << k.kind;
    }

    TestEnv::clearDiagnostics();
    StrList none;
    // A kind outside 1 to 3 is not caught by the gap generator's own name: the report comes from
    // ResRpt_AddSlide, and the list stays empty.
    ResRpt_GenGapSlides(*gap, none, 4);
    EXPECT_EQ(none.count(), 0);
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("ResRpt_AddSlide")));
}

TEST_F(SlideGenerators, GapTablesEncodeTheAuthorsTexts)
{
    const std::shared_ptr<Questionnaire> gap = loaded(QStringLiteral("gap.que"));
    const QString rows = GapGenTable(*gap->GetQuestion(QStringLiteral("Q10")));
    EXPECT_TRUE(rows.startsWith(
        QLatin1String("<tr><th>Topic</th><th stat=avg format=\"0.00\">Taste &amp; smell Average</th><th stat=avg "
                      "format=\"0.00\">Price &lt; 5 Average</th></tr>\r\n<tr><td>Cod &amp; chips</td>")))
        << rows.toStdString();
    EXPECT_TRUE(rows.contains(QLatin1String("<tr><td>A &lt; B</td>")));

    TestEnv::clearDiagnostics();
    // Q9 has a single group. Asked directly for its table, GapGenTable reports and returns an
    // empty text, while ResRpt_GenGapSlides passes over such a question when it goes through the
    // questionnaire.
    EXPECT_EQ(GapGenTable(*gap->GetQuestion(QStringLiteral("Q9"))), QString());
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("GapGenTable")));
}

TEST_F(SlideGenerators, PaddedHexadecimal)
{
    // The width is a minimum and never cuts: 255 in width 1 is still "FF". Negative values show
    // their 32-bit two's complement form, so -1 fills eight digits even when four are asked for,
    // and 0 in width 0 still gives one digit.
    const struct {
        int32_t value;
        int16_t width;
        const char* text;
    } cases[] = { { 255, 4, "00FF" }, { 255, 1, "FF" }, { -1, 4, "FFFFFFFF" }, { 0, 0, "0" },
        { 0x7FFFFFFF, 10, "007FFFFFFF" }, { INT32_MIN, 2, "80000000" } };
    for (const auto& c : cases)
        EXPECT_EQ(ResRpt_PaddedHex(c.value, c.width), QString::fromLatin1(c.text)) << c.value << ' ' << c.width;
}

} // namespace
