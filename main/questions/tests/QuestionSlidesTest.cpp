// Result slide markup of the four question classes, byte-exact: the automatic presentation's
// chart, table and text slides, banner slides and the banner definition series.
#include "QuestionsTestSupport.h"

#include "answers/tests/SlideTestSupport.h"
#include "appenv/tests/FakeWizardAnswers.h"
#include "host/CoreCollection.h"
#include "testsupport/TestHelpers.h"

#include <functional>

using namespace QuestionsTest;
using namespace SlideTest;
using namespace TestEnv;

namespace {

// Each test builds a question through one of these helpers, calls a slide or banner method on it
// and compares the resulting strings with hand-written markup. googletest creates a new fixture
// for each test, so a wizard answer or failure set in one test does not reach the next, but it
// does carry over between the cases looped inside one test.
class QuestionSlides : public QuestionsFixture {
protected:
    // Choose one: Yes (1), No (2) and, when asked for, Don't know (-1); No has a specify field.
    std::shared_ptr<IQuestion> smoke(bool withDontKnow)
    {
        // The expected markup for this question reads its field as Q5 although no heading is set
        // here. A test that wants another number must call setHeading, as the gender lambdas do
        // with 2.
        auto q = chooseOne({ "Yes", "No" });
        q->setBody(QStringLiteral("<p>Do you <b>smoke</b>?</p>"));
        // Items count from 1, so this is "No". The text field is what gives the question a third
        // slide, for field Q5Specified_2, when text slides are asked for.
        q->Choices()->Item(2)->TextField = std::make_shared<TextResponse>();
        if (withDontKnow) {
            q->ChoiceList()->AddChoice(QStringLiteral("Don't know"), 3);
            // The value must be set after AddChoice, since item 3 exists only from then on. A
            // choice with -1 gets no row in the chart or table, but its presence adds the
            // "Percentage Excluding DK, NA, RF" column.
            q->Choices()->Item(3)->setDbValue(-1);
        }
        return q;
    }
    // Choose many: Red, Green and None, whose value -1 changes nothing here.
    std::shared_ptr<IQuestion> colours()
    {
        auto q = chooseMany({ "Red", "Green", "None" });
        q->setBody(QStringLiteral("Colours?"));
        // In a choose-many question every choice has a field of its own, so None is still written
        // as Q5_3 with choice 1, and no pctexc column appears as it does for choose one.
        q->Choices()->Item(3)->setDbValue(-1);
        return q;
    }
    std::shared_ptr<IQuestion> essay()
    {
        // The essay is made directly instead of through a helper such as chooseOne, so the heading
        // is set by hand to arrive at the same field name, Q5.
        auto q = make<QEssay>(QStringLiteral("textarea"));
        q->setHeading(QStringLiteral("5"));
        q->setBody(QStringLiteral("Comments?"));
        return q;
    }
    std::shared_ptr<IQuestion> aboutYou()
    {
        // The italic tags around Age are there to be stripped: the expected titles and labels
        // contain plain "Age". The position in this list gives the field suffix, so Town is Q5_3.
        auto q = fillIn({ "Name", "<i>Age</i>", "Town" });
        q->setBody(QStringLiteral("About you"));
        return q;
    }

    // Holds the answers the slide methods read, such as the chart type and "Responses". Values
    // stay until overwritten, so the loops set them again before each call.
    FakeWizardAnswers mWizard;
};

// The chart rows of the choose-one question above (Don't know never has one), and its specify
// slide.
const char* const kSmokeChart = "<tr><th>Choice</th><th format=\"0%\" field=\"Q5\">Percent</th></tr>\n"
                                "<tr><td>Yes</td><td stat=pctexc choice=\"1\" field=\"Q5\">NA</td></tr>\n"
                                "<tr><td>No</td><td stat=pctexc choice=\"2\" field=\"Q5\">NA</td></tr>\n"
                                "</table></chart></slide>\n";

// The field name is put together from the heading and the choice number: heading 5 and choice 2
// give Q5Specified_2. The missing space before type= belongs to the expected text, because the
// comparison is exact. This title applies when titles come from the heading; with question text as
// the title it becomes "text - label".
const char* const kSmokeSpecify
    = "<slide><text title=\"Question 5Specified_2\">\n"
      "<b>Q.5Specified_2 Do you smoke? - No</b><p><lookup field=\"Q5Specified_2\"type=\"verbatim\">No answers</lookup>"
      "<p><p><i>Sample Answering: <calc field=\"Q5Specified_2\" stat=\"smpans\" format=\"0\">0</calc> responses</i>"
      "</text></slide>\n";

// The two slides of fill-in field n, labelled and titled as given.
QStringList fillInPair(const QString& title, const QString& label, int n)
{
    // The frequency slide has a space before type=, a single paragraph tag before the sample line
    // and no line break at its end. The verbatim slide below differs in all three points, so the
    // two templates cannot be merged.
    const QString freq
        = crlf("<slide><text title=\"%1\">\n"
               "<b>Q.5 %2</b><p><lookup field=\"Q5_%3\" type=\"frequency\">No answers</lookup><p><i>Sample Answering: "
               "<calc field=\"Q5_%3\" stat=\"smpans\" format=\"0\">0</calc> responses</i>\n"
               "</text></slide>");
    // Same placeholders as above: %1 is the title, %2 the label and %3 the field number, which
    // occurs twice.
    const QString verbatim
        = crlf("<slide><text title=\"%1\">\n"
               "<b>Q.5 %2</b><p><lookup field=\"Q5_%3\"type=\"verbatim\">No answers</lookup><p><p><i>Sample Answering: "
               "<calc field=\"Q5_%3\" stat=\"smpans\" format=\"0\">0</calc> responses</i></text></slide>\n");
    // The two-argument arg fills %1 and %2 in one pass, and the second call then fills both places
    // of %3. For "Question 5-2", "Age" and 2 this gives that title, the text "Q.5 Age" and the
    // field Q5_2. The order matters too: frequency comes before verbatim.
    return { freq.arg(title, label).arg(n), verbatim.arg(title, label).arg(n) };
}

// Runs AddSlide on all four question classes and compares whole slides, so a changed space, quote
// or line break fails the test just as a wrong field would.
TEST_F(QuestionSlides, AddSlideGoldenMarkup)
{
    struct Case {
        const char* name;
        // A factory instead of a finished question, so each case works on a newly built object.
        std::function<std::shared_ptr<IQuestion>()> question;
        // Chooses the slide titles: false gives "Question 5", true gives the question text. For
        // fill-in fields it decides between "Question 5-1" and "About you - Name".
        bool useBody;
        // Switches the text slides on. Essay and fill-in questions produce nothing without it, and
        // choose one adds its specify slides. The chart and table slides do not depend on it.
        bool include;
        // An empty answer leads to the chart type COLUMN; other text, such as "3D pie", is copied
        // into the type attribute.
        const char* chartAnswer; // ChooseOneCht and ChooseAllCht
        QStringList expected;
    };
    // The chart part is joined as a std::string and passed by c_str(). That pointer is valid
    // because the temporary lives until the end of the full expression, after crlf has returned;
    // storing the pointer in a variable first would leave it dangling. With no -1 choice the table
    // has four statistic columns, hence four cells per row, though the chart rows use pctexc in
    // either case.
    const QStringList smokePositive = crlf({
        (std::string("<slide><chart type=\"COLUMN\" top=\"Question 5\" right=\"Do you smoke?\">\n"
                     "<table title=\"Question 5\" heading=\"5\">\n")
            + kSmokeChart)
            .c_str(),
        "<slide><table title=\"Question 5\" heading=\"5\">\n"
        "<tr><th>Choice</th><th stat=cnt format=\"0\">Count</th>"
        "<th stat=pctans format=\"0.0%\">Percentage of Sample Answering</th>"
        "<th stat=pctsmp format=\"0.0%\">Percentage of Sample Asked</th>"
        "<th stat=pctall format=\"0.0%\">Percentage of Total Sample</th></tr>\n"
        "<tr><td>Yes</td><td choice=\"1\" field=\"Q5\">NA</td><td choice=\"1\" field=\"Q5\">NA</td>\n"
        "<td choice=\"1\" field=\"Q5\">NA</td>\n"
        "<td choice=\"1\" field=\"Q5\">NA</td></tr>\n"
        "<tr><td>No</td><td choice=\"2\" field=\"Q5\">NA</td><td choice=\"2\" field=\"Q5\">NA</td>\n"
        "<td choice=\"2\" field=\"Q5\">NA</td>\n"
        "<td choice=\"2\" field=\"Q5\">NA</td></tr>\n"
        "</table></slide>\n",
    });
    // Compared with the list above, the titles are the question text, the chart type is the given
    // one, and the pctexc column makes five cells per row. The rows are still just Yes and No.
    const QStringList smokeDontKnow = crlf({
        (std::string("<slide><chart type=\"3D pie\" top=\"Do you smoke?\" right=\"Do you smoke?\">\n"
                     "<table title=\"Do you smoke?\" heading=\"5\">\n")
            + kSmokeChart)
            .c_str(),
        "<slide><table title=\"Do you smoke?\" heading=\"5\">\n"
        "<tr><th>Choice</th><th stat=cnt format=\"0\">Count</th>"
        "<th stat=pctexc format=\"0.0%\">Percentage Excluding DK, NA, RF</th>"
        "<th stat=pctans format=\"0.0%\">Percentage of Sample Answering</th>"
        "<th stat=pctsmp format=\"0.0%\">Percentage of Sample Asked</th>"
        "<th stat=pctall format=\"0.0%\">Percentage of Total Sample</th></tr>\n"
        "<tr><td>Yes</td><td choice=\"1\" field=\"Q5\">NA</td><td choice=\"1\" field=\"Q5\">NA</td>\n"
        "<td choice=\"1\" field=\"Q5\">NA</td>\n"
        "<td choice=\"1\" field=\"Q5\">NA</td>\n"
        "<td choice=\"1\" field=\"Q5\">NA</td></tr>\n"
        "<tr><td>No</td><td choice=\"2\" field=\"Q5\">NA</td><td choice=\"2\" field=\"Q5\">NA</td>\n"
        "<td choice=\"2\" field=\"Q5\">NA</td>\n"
        "<td choice=\"2\" field=\"Q5\">NA</td>\n"
        "<td choice=\"2\" field=\"Q5\">NA</td></tr>\n"
        "</table></slide>\n",
    });
    // Each choice is a field of its own, so the rows vary in field (Q5_1, Q5_2, Q5_3) while choice
    // stays 1. The chart shows counts instead of percentages, its header has an unquoted field and
    // no text, and the table has three statistic columns, without pctans.
    const QStringList coloursSlides = crlf({
        "<slide><chart type=\"COLUMN\" top=\"Question 5\" right=\"Colours?\">\n"
        "<table title=\"Question 5\" heading=\"5\">\n"
        "<tr><th>Choices</th><th format=\"0\" field=Q5></th></tr>\n"
        "<tr><td>Red</td><td stat=cnt choice=\"1\" field=\"Q5_1\">NA</td></tr>\n"
        "<tr><td>Green</td><td stat=cnt choice=\"1\" field=\"Q5_2\">NA</td></tr>\n"
        "<tr><td>None</td><td stat=cnt choice=\"1\" field=\"Q5_3\">NA</td></tr>\n"
        "</table></chart></slide>\n",
        "<slide><table title=\"Question 5\" heading=\"5\">\n"
        "<tr><th>Choice</th><th stat=cnt format=\"0\">Count</th>"
        "<th stat=pctsmp format=\"0.0%\">Percent of Sample Asked</th>"
        "<th stat=pctall format=\"0.0%\">Percent of Total Sample</th></tr>\n"
        "<tr><td>Red</td><td choice=\"1\" field=\"Q5_1\">NA</td><td choice=\"1\" field=\"Q5_1\">NA</td>"
        "<td choice=\"1\" field=\"Q5_1\">NA</td></tr>\n"
        "<tr><td>Green</td><td choice=\"1\" field=\"Q5_2\">NA</td><td choice=\"1\" field=\"Q5_2\">NA</td>"
        "<td choice=\"1\" field=\"Q5_2\">NA</td></tr>\n"
        "<tr><td>None</td><td choice=\"1\" field=\"Q5_3\">NA</td><td choice=\"1\" field=\"Q5_3\">NA</td>"
        "<td choice=\"1\" field=\"Q5_3\">NA</td></tr>\n"
        "</table></slide>\n",
    });
    // An essay gives a single verbatim slide with no frequency slide before it, and its field is
    // plain Q5 without a suffix.
    const QString essaySlide = crlf(
        "<slide><text title=\"Question 5\">\n"
        "<b>Q.5 Comments?</b><p><lookup field=\"Q5\"type=\"verbatim\">No answers</lookup><p><p><i>Sample Answering: "
        "<calc field=\"Q5\" stat=\"smpans\" format=\"0\">0</calc> responses</i></text></slide>\n");
    // Three fields with two slides each make six, grouped by field: both slides of Name come
    // before those of Age.
    const QStringList aboutYouByHeading = fillInPair(QStringLiteral("Question 5-1"), QStringLiteral("Name"), 1)
        + fillInPair(QStringLiteral("Question 5-2"), QStringLiteral("Age"), 2)
        + fillInPair(QStringLiteral("Question 5-3"), QStringLiteral("Town"), 3);
    // The titles join question text and field label with " - ", while the bold text inside the
    // slide remains "Q.5 Name" as in the list above.
    const QStringList aboutYouByBody = fillInPair(QStringLiteral("About you - Name"), QStringLiteral("Name"), 1)
        + fillInPair(QStringLiteral("About you - Age"), QStringLiteral("Age"), 2)
        + fillInPair(QStringLiteral("About you - Town"), QStringLiteral("Town"), 3);
    // An empty choice list is no error: both slides are still written, with header rows only. The
    // right attribute is empty because these questions have no body set.
    const QStringList noChoicesOne = crlf({
        "<slide><chart type=\"COLUMN\" top=\"Question 5\" right=\"\">\n"
        "<table title=\"Question 5\" heading=\"5\">\n"
        "<tr><th>Choice</th><th format=\"0%\" field=\"Q5\">Percent</th></tr>\n"
        "</table></chart></slide>\n",
        "<slide><table title=\"Question 5\" heading=\"5\">\n"
        "<tr><th>Choice</th><th stat=cnt format=\"0\">Count</th>"
        "<th stat=pctans format=\"0.0%\">Percentage of Sample Answering</th>"
        "<th stat=pctsmp format=\"0.0%\">Percentage of Sample Asked</th>"
        "<th stat=pctall format=\"0.0%\">Percentage of Total Sample</th></tr>\n"
        "</table></slide>\n",
    });
    // The choose-many counterpart, again with headers only. It keeps its own header wording,
    // "Percent of" where choose one has "Percentage of".
    const QStringList noChoicesMany = crlf({
        "<slide><chart type=\"COLUMN\" top=\"Question 5\" right=\"\">\n"
        "<table title=\"Question 5\" heading=\"5\">\n"
        "<tr><th>Choices</th><th format=\"0\" field=Q5></th></tr>\n"
        "</table></chart></slide>\n",
        "<slide><table title=\"Question 5\" heading=\"5\">\n"
        "<tr><th>Choice</th><th stat=cnt format=\"0\">Count</th>"
        "<th stat=pctsmp format=\"0.0%\">Percent of Sample Asked</th>"
        "<th stat=pctall format=\"0.0%\">Percent of Total Sample</th></tr>\n"
        "</table></slide>\n",
    });

    // clang-format off
    const Case cases[] = {
        { "choose one, positive values",      [&] { return smoke(false); }, false, false, "", smokePositive },
        { "choose one, specify slide",        [&] { return smoke(false); }, false, true,  "", smokePositive + crlf({ kSmokeSpecify }) },
        // The chart type is written as the wizard gave it; the -1 choice leaves the chart and
        // the rows and adds the pctexc column.
        { "choose one, don't know",           [&] { return smoke(true); },  true,  false, "3D pie", smokeDontKnow },
        { "choose many",                      [&] { return colours(); },    false, true,  "", coloursSlides },
        { "essay, text slides off",           [&] { return essay(); },      false, false, "", {} },
        { "essay, text slides on",            [&] { return essay(); },      false, true,  "", { essaySlide } },
        { "fill-in, text slides off",         [&] { return aboutYou(); },   true,  false, "", {} },
        { "fill-in, by heading",              [&] { return aboutYou(); },   false, true,  "", aboutYouByHeading },
        { "fill-in, by question text",        [&] { return aboutYou(); },   true,  true,  "", aboutYouByBody },
        { "choose one without choices",       [&] { return std::shared_ptr<IQuestion>(chooseOne({})); },  false, true, "", noChoicesOne },
        { "choose many without choices",      [&] { return std::shared_ptr<IQuestion>(chooseMany({})); }, false, true, "", noChoicesMany },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both chart answers receive the same value, so the loop need not know which question
        // class the case builds.
        mWizard.set(QStringLiteral("ChooseOneCht"), QString::fromUtf8(c.chartAnswer));
        mWizard.set(QStringLiteral("ChooseAllCht"), QString::fromUtf8(c.chartAnswer));
        // Clearing before the call ties the check for empty diagnostics at the end of the loop to
        // this case.
        clearDiagnostics();
        CoreCollection collection;
        // An entry already in the collection shows that AddSlide appends. It must stay first, and
        // it must be the sole entry when a question adds nothing, as with the essay when text
        // slides are off.
        collection.Add(QStringLiteral("earlier"));
        c.question()->AddSlide(mWizard.answers(), collection, c.useBody, c.include);
        EXPECT_EQ(slides(collection), QStringList { QStringLiteral("earlier") } + c.expected);
        EXPECT_EQ(diagnostics(), QString());
    }
}

// Covers AddBannerSlide, which gives choose-one and choose-many questions one table with a column
// per filter, and gives essay and fill-in questions nothing.
TEST_F(QuestionSlides, BannerSlides)
{
    CoreCollection twoFilters;
    // A filter item is a ready piece of markup that completes a header cell: after filter= come
    // the quoted condition, the closing bracket and the column text. "Q9=1|" with Young therefore
    // ends up as filter="Q9=1|">Young followed by the closing cell tag.
    twoFilters.Add(QStringLiteral("\"Q9=1|\">Young"));
    twoFilters.Add(QStringLiteral("\"Q9=2|3|\">Old"));
    const CoreCollection noFilters;
    struct Case {
        const char* name;
        std::function<std::shared_ptr<IQuestion>()> question;
        // A reference, so the collections have to outlive the case table. They are locals declared
        // before it.
        const CoreCollection& filters;
        // Just the exact text "Yes" adds a Not Answered row, with choice 0, and this applies to
        // choose one; choose many ignores it in the case below.
        const char* responses;
        QStringList expected;
    };
    // Heading 2 instead of 5 shows that the banner title and the field names both follow the
    // heading: "Banner Q2" and Q2.
    const auto gender = [&] {
        auto q = chooseOne({ "Male", "Female" });
        q->setHeading(QStringLiteral("2"));
        return std::shared_ptr<IQuestion>(q);
    };
    // Stops before the closing table tag so that a case can insert the Not Answered row or close
    // the table at once. Each row has one cell per filter, two here; with no filters the rows hold
    // the label alone. The expected banner text ends at the closing table tag.
    const char* const genderHead = "<slide><table title=\"Banner Q2\" heading=\"2\" type=\"banner\">\n"
                                   "<tr><th>Choice</th><th stat=cnt format=\"0\" filter=\"Q9=1|\">Young</th>"
                                   "<th stat=cnt format=\"0\" filter=\"Q9=2|3|\">Old</th></tr>\n"
                                   "<tr><td>Male</td><td choice=\"1\" field=\"Q2\">NA</td>"
                                   "<td choice=\"1\" field=\"Q2\">NA</td></tr>\n"
                                   "<tr><td>Female</td><td choice=\"2\" field=\"Q2\">NA</td>"
                                   "<td choice=\"2\" field=\"Q2\">NA</td></tr>\n";
    // clang-format off
    const Case cases[] = {
        { "choose one, Not Answered", gender, twoFilters, "Yes", { crlf((std::string(genderHead)
            + "<tr><td>Not Answered</td><td choice=\"0\" field=\"Q2\">NA</td><td choice=\"0\" field=\"Q2\">NA</td></tr>\n"
              "</table>\n").c_str()) } },
        { "choose one, \"yes\" is not \"Yes\"", gender, twoFilters, "yes", { crlf((std::string(genderHead) + "</table>\n").c_str()) } },
        { "choose one, no banner columns", gender, noFilters, "Yes", { crlf(
            "<slide><table title=\"Banner Q2\" heading=\"2\" type=\"banner\">\n"
            "<tr><th>Choice</th></tr>\n"
            "<tr><td>Male</td></tr>\n"
            "<tr><td>Female</td></tr>\n"
            "<tr><td>Not Answered</td></tr>\n"
            "</table>\n") } },
        { "choose many", [&] { return colours(); }, twoFilters, "Yes", { crlf(
            "<slide><table title=\"Banner Q5\" heading=\"5\" type=\"banner\">\n"
            "<tr><th>Choice</th><th stat=cnt format=\"0\" filter=\"Q9=1|\">Young</th>"
            "<th stat=cnt format=\"0\" filter=\"Q9=2|3|\">Old</th></tr>\n"
            "<tr><td>Red</td><td choice=\"1\" field=\"Q5_1\">NA</td><td choice=\"1\" field=\"Q5_1\">NA</td></tr>\n"
            "<tr><td>Green</td><td choice=\"1\" field=\"Q5_2\">NA</td><td choice=\"1\" field=\"Q5_2\">NA</td></tr>\n"
            "<tr><td>None</td><td choice=\"1\" field=\"Q5_3\">NA</td><td choice=\"1\" field=\"Q5_3\">NA</td></tr>\n"
            "</table>\n") } },
        { "choose many, no banner columns", [&] { return colours(); }, noFilters, "Yes", { crlf(
            "<slide><table title=\"Banner Q5\" heading=\"5\" type=\"banner\">\n"
            "<tr><th>Choice</th></tr>\n"
            "<tr><td>Red</td></tr>\n"
            "<tr><td>Green</td></tr>\n"
            "<tr><td>None</td></tr>\n"
            "</table>\n") } },
        { "essay", [&] { return essay(); }, twoFilters, "Yes", {} },
        { "fill-in", [&] { return aboutYou(); }, twoFilters, "Yes", {} },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mWizard.set(QStringLiteral("Responses"), QString::fromUtf8(c.responses));
        CoreCollection collection;
        c.question()->AddBannerSlide(mWizard.answers(), collection, c.filters);
        // The collection starts empty, so an empty expected list means that the question added no
        // slide at all.
        EXPECT_EQ(slides(collection), c.expected);
    }
}

// Covers AddToBannerMatrix, which describes banner columns as three parallel strings. Each entry
// ends with a tab, the last one included, and the n-th entries of labels, fields and values belong
// together. Male and Female with "Yes" give three entries each, the last being Not Answered, Q2
// and 0.
TEST_F(QuestionSlides, BannerDefinitionSeries)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<IQuestion>()> question;
        const char* responses;
        const char* labels;
        // Choose one repeats the same field and varies the value (Q2 with 1 and 2). Choose many
        // varies the field and repeats the value 1.
        const char* fields;
        const char* values;
    };
    // The labels are a parameter here because the cases also need a quoted label and an empty
    // list. With no choices and "Yes", Not Answered is still written as the only entry.
    const auto gender = [&](const QStringList& labels) {
        auto q = chooseOne(labels);
        q->setHeading(QStringLiteral("2"));
        return std::shared_ptr<IQuestion>(q);
    };
    // clang-format off
    const Case cases[] = {
        { "choose one, Not Answered", [&] { return gender({ "Male", "Female" }); }, "Yes",
          "Male\tFemale\tNot Answered\t", "Q2\tQ2\tQ2\t", "1\t2\t0\t" },
        { "choose one, \"yes\"", [&] { return gender({ "Male", "Female" }); }, "yes",
          "Male\tFemale\t", "Q2\tQ2\t", "1\t2\t" },
        // The banner labels keep double quotes (they are no markup).
        { "choose one, quoted label", [&] { return gender({ "Say &quot;hi&quot;" }); }, "",
          "Say \"hi\"\t", "Q2\t", "1\t" },
        { "choose one without choices", [&] { return gender({}); }, "Yes", "Not Answered\t", "Q2\t", "0\t" },
        { "choose many", [&] { return colours(); }, "Yes", "Red\tGreen\tNone\t", "Q5_1\tQ5_2\tQ5_3\t", "1\t1\t1\t" },
        { "choose many without choices", [&] { return std::shared_ptr<IQuestion>(chooseMany({})); }, "Yes", "", "", "" },
        { "essay", [&] { return essay(); }, "Yes", "", "", "" },
        { "fill-in", [&] { return aboutYou(); }, "Yes", "", "", "" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mWizard.set(QStringLiteral("Responses"), QString::fromUtf8(c.responses));
        // The series extend what the questions picked before wrote.
        QString labels = QStringLiteral("Old\t");
        QString fields = QStringLiteral("Q1\t");
        QString values = QStringLiteral("2\t");
        c.question()->AddToBannerMatrix(mWizard.answers(), labels, fields, values);
        // Comparing with the old entry in front proves both that it was kept and that nothing but
        // the expected entries was added, also for the classes that add none.
        EXPECT_EQ(labels, QStringLiteral("Old\t") + QString::fromUtf8(c.labels));
        EXPECT_EQ(fields, QStringLiteral("Q1\t") + QString::fromUtf8(c.fields));
        EXPECT_EQ(values, QStringLiteral("2\t") + QString::fromUtf8(c.values));
    }
}

// One stored text has three expected forms, depending on where it is written. The label below
// becomes Don't know &lt;> &amp; more in a table row, where double quotes are dropped; it keeps
// its quotes in bold specify text; and in a title attribute the quotes and both angle brackets are
// encoded. The apostrophe is plain in all three.
TEST_F(QuestionSlides, HostileTextsAreEncodedOnlyWhereTheirContextNeedsIt)
{
    // Question text as plain text: Rate "A" & B's <x>; choice label: Don't "know" <> & more. The
    // stored texts are decoded once.
    const QString body = QStringLiteral("Rate &quot;A&quot; &amp; B's &lt;x&gt;");
    const QString label = QStringLiteral("Don&#39;t &quot;know&quot; &lt;&gt; &amp; more");
    struct Case {
        const char* name;
        // Returns the slides to search. The choose-one cases cut out one slide with mid: 0 is the
        // chart, 1 the table and 2 the specify slide, so a fragment found in the wrong slide does
        // not count.
        std::function<QStringList()> produce;
        QStringList contains;
    };
    const auto one = [&] {
        auto q = chooseOne({ label });
        q->setBody(body);
        // Without a text field on the choice there would be no third slide for the specify case to
        // look at.
        q->Choices()->Item(1)->TextField = std::make_shared<TextResponse>();
        return q;
    };
    const auto many = [&] {
        auto q = chooseMany({ label });
        q->setBody(body);
        return q;
    };
    const auto addSlide = [this](std::shared_ptr<IQuestion> q) {
        CoreCollection c;
        // The first true puts the question text into the titles, which is how it reaches the
        // attributes; the second asks for the text slides.
        q->AddSlide(mWizard.answers(), c, true, true);
        return slides(c);
    };
    const auto banner = [this](std::shared_ptr<IQuestion> q) {
        CoreCollection c;
        CoreCollection filters;
        // Has a raw ampersand and tags on purpose, to show that column items pass through
        // unencoded. It does not trip the search for "& B" at the end of the loop, because the
        // ampersand is followed by a tag and the search is case-sensitive.
        filters.Add(QStringLiteral("\"Q9=1|\">Young & <b>\"old\"</b>"));
        q->AddBannerSlide(mWizard.answers(), c, filters);
        return slides(c);
    };
    // clang-format off
    const Case cases[] = {
        { "choose one, chart: title and question text as attributes, clean label as text",
          [&] { return addSlide(one()).mid(0, 1); },
          { "top=\"Rate &quot;A&quot; &amp; B's &lt;x&gt;\" right=\"Rate &quot;A&quot; &amp; B's &lt;x&gt;\">",
            "<table title=\"Rate &quot;A&quot; &amp; B's &lt;x&gt;\" heading=\"5\">",
            "<tr><td>Don't know &lt;> &amp; more</td><td stat=pctexc" } },
        { "choose one, table", [&] { return addSlide(one()).mid(1, 1); },
          { "<tr><td>Don't know &lt;> &amp; more</td><td choice=\"1\"" } },
        { "choose one, specify slide: title attribute and bold text",
          [&] { return addSlide(one()).mid(2, 1); },
          { "<text title=\"Rate &quot;A&quot; &amp; B's &lt;x&gt; - Don't &quot;know&quot; &lt;&gt; &amp; more\">",
            "<b>Q.5Specified_1 Rate \"A\" &amp; B's &lt;x> - Don't \"know\" &lt;> &amp; more</b>" } },
        { "choose many, chart and table", [&] { return addSlide(many()); },
          { "right=\"Rate &quot;A&quot; &amp; B's &lt;x&gt;\"", "<tr><td>Don't know &lt;> &amp; more</td><td stat=cnt",
            "<tr><td>Don't know &lt;> &amp; more</td><td choice=\"1\"" } },
        // The banner column items come made by the banner parser and are written unchanged.
        { "choose one, banner", [&] { return banner(one()); },
          { "filter=\"Q9=1|\">Young & <b>\"old\"</b></th>", "<tr><td>Don't know &lt;> &amp; more</td><td choice" } },
        { "choose many, banner", [&] { return banner(many()); }, { "<tr><td>Don't know &lt;> &amp; more</td><td choice" } },
        { "essay", [&] {
              auto q = make<QEssay>(QStringLiteral("textarea"));
              q->setHeading(QStringLiteral("5"));
              q->setBody(body);
              return addSlide(q); },
          { "<text title=\"Rate &quot;A&quot; &amp; B's &lt;x&gt;\">", "<b>Q.5 Rate \"A\" &amp; B's &lt;x></b>" } },
        { "fill-in: the body label drops double quotes, the title keeps them encoded", [&] {
              auto q = fillIn({ "&quot;Home&quot; town &amp; &lt;zip&gt;" });
              q->setBody(body);
              return addSlide(q); },
          { "<text title=\"Rate &quot;A&quot; &amp; B's &lt;x&gt; - &quot;Home&quot; town &amp; &lt;zip&gt;\">",
            "<b>Q.5 Home town &amp; &lt;zip></b><p><lookup field=\"Q5_1\" type=\"frequency\">",
            "<b>Q.5 Home town &amp; &lt;zip></b><p><lookup field=\"Q5_1\"type=\"verbatim\">" } },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Joining lets one search cover all slides of a case, so the fragments may come from
        // different slides, as in the choose-many case with its chart and table rows.
        const QString all = c.produce().join(QStringLiteral("|"));
        for (const QString& part : c.contains)
            EXPECT_TRUE(all.contains(part)) << part.toStdString() << "\nin\n" << all.toStdString();
        // No raw markup character of the texts survives anywhere.
        EXPECT_FALSE(all.contains(QLatin1String("<x>")));
        // A correctly encoded body contains "&amp; B", which does not match this. A match would
        // mean that the ampersand of the question text was written raw.
        EXPECT_FALSE(all.contains(QLatin1String("& B")));
        // Finds a label that was copied as stored, without the decoding step that turns this
        // entity into an apostrophe.
        EXPECT_FALSE(all.contains(QLatin1String("&#39;")));
    }
}

// A failing slide method does not throw into the test: it reports under its class and method name
// and returns. Slides finished before the failure stay in the collection, while the one in
// progress is not added.
TEST_F(QuestionSlides, AFailureIsReportedUnderTheOperationAndDropsTheSlideBeingBuilt)
{
    // Fill-in: the second field is no text field; the first field's slides stay.
    {
        auto q = aboutYou();
        // Inserted at position 2, the string lies between Name and Age. Name is finished when the
        // loop meets it, and Age and Town are never reached, so just the first pair is expected.
        q->Topics()->Insert(QStringLiteral("not a field"), 2);
        clearDiagnostics();
        CoreCollection collection;
        q->AddSlide(mWizard.answers(), collection, false, true);
        EXPECT_EQ(slides(collection), fillInPair(QStringLiteral("Question 5-1"), QStringLiteral("Name"), 1));
        EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("QFillIn.AddSlide"), 9)));
    }
    // Choose one: a broken choice list; no half slide and no specify slide is added.
    {
        auto q = smoke(false);
        // The null entry follows two valid choices, so it is met after the rows for Yes and No
        // could be built. The empty collection shows that this partial chart is discarded, and
        // that the method ends before the specify slide of No.
        q->Choices()->Add(nullptr);
        clearDiagnostics();
        CoreCollection collection;
        q->AddSlide(mWizard.answers(), collection, false, true);
        EXPECT_EQ(collection.Count(), 0);
        EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("QChooseOne.AddSlide"), 91)));
    }
    struct Case {
        const char* name;
        std::function<void(CoreCollection&)> call;
        // Searched for as a plain name, without the second value that report takes above, so one
        // check serves cases that fail for different reasons.
        const char* procedure;
    };
    // clang-format off
    const Case cases[] = {
        { "QChooseOne.AddBannerSlide",  [&](CoreCollection& c) { smoke(false)->AddBannerSlide(mWizard.answers(), c, CoreCollection()); }, "QChooseOne.AddBannerSlide" },
        { "QChooseMany.AddSlide",       [&](CoreCollection& c) { auto q = colours(); q->Choices()->Add(nullptr); q->AddSlide(mWizard.answers(), c, false, true); }, "QChooseMany.AddSlide" },
        { "QChooseMany.AddBannerSlide", [&](CoreCollection& c) { auto q = colours(); q->Choices()->Add(nullptr); q->AddBannerSlide(mWizard.answers(), c, CoreCollection()); }, "QChooseMany.AddBannerSlide" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case has an intact choice list and depends on this failing answer. The two
        // choose-many cases bring their own cause, a null choice.
        mWizard.failOn(QStringLiteral("Responses"));
        clearDiagnostics();
        CoreCollection collection;
        c.call(collection);
        EXPECT_EQ(collection.Count(), 0);
        EXPECT_TRUE(diagnostics().contains(QString::fromLatin1(c.procedure))) << diagnostics().toStdString();
        // Ends the failure set at the top of the loop body before the next case runs.
        mWizard.failOn(QString());
    }
}

// Whatever stops AddToBannerMatrix, the three series must hold the same number of entries, or
// later labels would be paired with the wrong fields and values.
TEST_F(QuestionSlides, BannerSeriesStayInStepAfterAFailure)
{
    auto q = chooseOne({ "Male", "Female" });
    // Makes the read of "Responses" fail. The entries for Male and Female are kept and only Not
    // Answered is left out, so each series has two entries.
    mWizard.failOn(QStringLiteral("Responses"));
    clearDiagnostics();
    QString labels, fields, values;
    q->AddToBannerMatrix(mWizard.answers(), labels, fields, values);
    EXPECT_EQ(labels, QStringLiteral("Male\tFemale\t"));
    EXPECT_EQ(fields, QStringLiteral("Q5\tQ5\t"));
    EXPECT_EQ(values, QStringLiteral("1\t2\t"));
    EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("QChooseOne.AddToBannerMatrix"), 5)));

    auto many = chooseMany({ "Red", "Green" });
    // The null lies between Red and Green: Red is already written to all three series, the null
    // adds to none of them, and Green is not reached.
    many->Choices()->Insert(nullptr, 2);
    clearDiagnostics();
    // The method appends, so the strings have to be emptied before they are used again. The
    // failure set for "Responses" is still active here, yet Red is written, so the result below
    // comes from the null choice.
    labels.clear(), fields.clear(), values.clear();
    many->AddToBannerMatrix(mWizard.answers(), labels, fields, values);
    EXPECT_EQ(labels, QStringLiteral("Red\t"));
    EXPECT_EQ(fields, QStringLiteral("Q5_1\t"));
    EXPECT_EQ(values, QStringLiteral("1\t"));
    EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("QChooseMany.AddToBannerMatrix"), 91)));
}

} // namespace
