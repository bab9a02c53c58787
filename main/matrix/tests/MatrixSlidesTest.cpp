// Result slide markup of the matrix question and its column groups, byte-exact: text slides per
// topic, chart and table slides with a row per topic, banner slides per topic.
#include "MatrixTestSupport.h"

#include "answers/tests/SlideTestSupport.h"
#include "appenv/tests/FakeWizardAnswers.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "textlib/StrList.h"
#include "textlib/TagMarkup.h"

#include <functional>

using namespace MatrixTest;
using namespace SlideTest;
using namespace TestEnv;

namespace {

// Fixture for the slide tests. Tests build a matrix with rated(), let it append slides to a
// CoreCollection and compare the markup as text. GoogleTest makes a new fixture per test, so
// wizard answers don't carry over from one test to the next, but they do persist between the cases
// and blocks inside a test.
class MatrixSlides : public MatrixFixture {
protected:
    // Matrix 5 "Rate these" with the topics and the groups, in column order.
    std::shared_ptr<QMatrix> rated(
        const QStringList& topics, std::initializer_list<std::shared_ptr<ITableElement>> columns)
    {
        // The order of the columns matters: the position of a group gives the letter in its field
        // names, so the first group writes Q5_A_n and the second Q5_B_n.
        auto m = matrix(QStringLiteral("5"), topics);
        // The markup in the body is deliberate: slides are expected to show the plain "Rate
        // these", in right= and, when the body is asked for, in the titles.
        m->setBody(QStringLiteral("<p>Rate <i>these</i></p>"));
        m->AddTables(groups(columns));
        return m;
    }
    static std::shared_ptr<ChoiceTable> goodBad(const QString& category)
    {
        // A single choice group with two choices. An empty category is allowed; the slide title
        // then ends in the column letter instead, as in "Question 5 - A".
        auto group = choiceGroup(QStringLiteral("single"), { "Good", "Bad" });
        group->setCategory(category);
        return group;
    }

    // Stands in for the wizard's answers. A test that loops over cases has to set the answer it
    // depends on in every round, or the value of the previous case stays in force.
    FakeWizardAnswers mWizard;
};

// The text slides of topic n of group A ("Price", "Quality") under the title "Question 5".
QStringList textPair(const QString& caption, const QString& topic, int n)
{
    // %1 is the caption after "Q.", %2 the topic in the title and %3 the topic number in the field
    // name. Spacing and line breaks differ between the two slides and are part of the comparison:
    // this one breaks before the closing tags, the verbatim one after them.
    const QString freq
        = crlf("<slide><text title=\"Question 5 - %2\">\n"
               "<b>Q.%1</b><p><lookup field=\"Q5_A_%3\" type=\"frequency\">No answers</lookup><p><i>"
               "Sample Answering: <calc field=\"Q5_A_%3\" stat=\"smpans\" format=\"0\">0</calc> responses</i>\n"
               "</text></slide>");
    const QString verbatim
        = crlf("<slide><text title=\"Question 5 - %2\">\n"
               "<b>Q.%1</b><p><lookup field=\"Q5_A_%3\"type=\"verbatim\">No answers</lookup><p><p><i>"
               "Sample Answering: <calc field=\"Q5_A_%3\" stat=\"smpans\" format=\"0\">0</calc> "
               "responses</i></text></slide>\n");
    // The two-argument arg() fills %1 and %2 in one pass, so a percent sign in the caption can't
    // be taken for a marker. The following arg(n) then fills both places of %3.
    return { freq.arg(caption, topic).arg(n), verbatim.arg(caption, topic).arg(n) };
}

// Each case compares the complete list of slides, so a missing, extra or reordered slide fails as
// well as a changed byte.
TEST_F(MatrixSlides, AddSlideGoldenMarkup)
{
    // A single group has one field per topic, and the cells of a row differ in the choice they
    // count: Quality/Bad is choice 2 of Q5_B_2. The table has two columns more than the chart,
    // choice "0" for Not Answered and choice "" for Not Asked.
    const QStringList singleB = crlf({
        "<slide><chart type=\"STACKED COLUMN\" top=\"Question 5 - Rating\" right=\"Rate these\">\n"
        "<table title=\"Question 5 - Rating\" heading=\"5\">\n"
        "<tr><th>Topic</th><th stat=cnt format=\"0\">Good</th><th stat=cnt format=\"0\">Bad</th></tr>\n"
        "<tr><td>Price</td><td stat=cnt choice=\"1\" field=\"Q5_B_1\">NA</td>"
        "<td stat=cnt choice=\"2\" field=\"Q5_B_1\">NA</td></tr>\n"
        "<tr><td>Quality</td><td stat=cnt choice=\"1\" field=\"Q5_B_2\">NA</td>"
        "<td stat=cnt choice=\"2\" field=\"Q5_B_2\">NA</td></tr>\n"
        "</table></chart></slide>\n",
        "<slide><table title=\"Question 5 - Rating\" heading=\"5\">\n"
        "<tr><th>Topic</th><th stat=cnt format=\"0\">Good</th><th stat=cnt format=\"0\">Bad</th>"
        "<th stat=cnt format=\"0\">Not Answered</th><th stat=cnt format=\"0\">Not Asked</th></tr>\n"
        "<tr><td>Price</td><td stat=cnt choice=\"1\" field=\"Q5_B_1\">NA</td><td stat=cnt choice=\"2\" "
        "field=\"Q5_B_1\">NA</td>"
        "<td stat=cnt choice=\"0\" field=\"Q5_B_1\">NA</td><td stat=cnt choice=\"\"  field=\"Q5_B_1\">NA</td></tr>\n"
        "<tr><td>Quality</td><td stat=cnt choice=\"1\" field=\"Q5_B_2\">NA</td><td stat=cnt choice=\"2\" "
        "field=\"Q5_B_2\">NA</td>"
        "<td stat=cnt choice=\"0\" field=\"Q5_B_2\">NA</td><td stat=cnt choice=\"\"  field=\"Q5_B_2\">NA</td></tr>\n"
        "</table></slide>\n",
    });
    // The captions start with a space because a group without a heading of its own puts nothing
    // between "Q." and the topic, giving "Q. Price". With heading 7 the same place reads "Q.Q7
    // Price".
    const QStringList textA = textPair(QStringLiteral(" Price"), QStringLiteral("Price"), 1)
        + textPair(QStringLiteral(" Quality"), QStringLiteral("Quality"), 2);
    // Three choices: topic 2, choice 1 counts cell 4.
    const char* const multipleRows
        = "<tr><th>Topic</th><th stat=cnt format=\"0\">Red</th><th stat=cnt format=\"0\">Green</th>"
          "<th stat=cnt format=\"0\">Blue</th></tr>\n"
          "<tr><td>Car</td><td stat=cnt choice=\"1\" field=\"Q5_A_1\">NA</td>"
          "<td stat=cnt choice=\"1\" field=\"Q5_A_2\">NA</td>"
          "<td stat=cnt choice=\"1\" field=\"Q5_A_3\">NA</td></tr>\n"
          "<tr><td>Bike</td><td stat=cnt choice=\"1\" field=\"Q5_A_4\">NA</td>"
          "<td stat=cnt choice=\"1\" field=\"Q5_A_5\">NA</td>"
          "<td stat=cnt choice=\"1\" field=\"Q5_A_6\">NA</td></tr>\n";
    // Chart and table share their rows here, since a multiple group gets no Not Answered or Not
    // Asked columns. The joined std::string temporaries live until the end of the whole statement,
    // so the c_str() pointers are valid while crlf() reads them; don't move them out into separate
    // pointer variables.
    const QStringList multipleA = crlf({
        (std::string("<slide><chart type=\"BAR\" top=\"Rate these - Colours\" right=\"Rate these\">\n"
                     "<table title=\"Rate these - Colours\" heading=\"5\">\n")
            + multipleRows + "</table></chart></slide>\n")
            .c_str(),
        (std::string("<slide><table title=\"Rate these - Colours\" heading=\"5\">\n") + multipleRows
            + "</table></slide>\n")
            .c_str(),
    });
    // The topic is stored as "<b>Strong</b> taste" and has to lose its tags in the row label. The
    // group has no category and stands first, hence the A in the title.
    const QStringList boldTopic = crlf({
        "<slide><chart type=\"STACKED COLUMN\" top=\"Question 5 - A\" right=\"Rate these\">\n"
        "<table title=\"Question 5 - A\" heading=\"5\">\n"
        "<tr><th>Topic</th><th stat=cnt format=\"0\">Good</th><th stat=cnt format=\"0\">Bad</th></tr>\n"
        "<tr><td>Strong taste</td><td stat=cnt choice=\"1\" field=\"Q5_A_1\">NA</td>"
        "<td stat=cnt choice=\"2\" field=\"Q5_A_1\">NA</td></tr>\n"
        "</table></chart></slide>\n",
        "<slide><table title=\"Question 5 - A\" heading=\"5\">\n"
        "<tr><th>Topic</th><th stat=cnt format=\"0\">Good</th><th stat=cnt format=\"0\">Bad</th>"
        "<th stat=cnt format=\"0\">Not Answered</th><th stat=cnt format=\"0\">Not Asked</th></tr>\n"
        "<tr><td>Strong taste</td><td stat=cnt choice=\"1\" field=\"Q5_A_1\">NA</td><td stat=cnt choice=\"2\" "
        "field=\"Q5_A_1\">NA</td>"
        "<td stat=cnt choice=\"0\" field=\"Q5_A_1\">NA</td><td stat=cnt choice=\"\"  field=\"Q5_A_1\">NA</td></tr>\n"
        "</table></slide>\n",
    });
    // Without topics both slides are still written, with a header row and no data rows.
    // AddBannerSlide differs: it gives no slide at all for a matrix without topics.
    const QStringList noTopics = crlf({
        "<slide><chart type=\"STACKED COLUMN\" top=\"Question 5 - A\" right=\"Rate these\">\n"
        "<table title=\"Question 5 - A\" heading=\"5\">\n"
        "<tr><th>Topic</th><th stat=cnt format=\"0\">Good</th><th stat=cnt format=\"0\">Bad</th></tr>\n"
        "</table></chart></slide>\n",
        "<slide><table title=\"Question 5 - A\" heading=\"5\">\n"
        "<tr><th>Topic</th><th stat=cnt format=\"0\">Good</th><th stat=cnt format=\"0\">Bad</th>"
        "<th stat=cnt format=\"0\">Not Answered</th><th stat=cnt format=\"0\">Not Asked</th></tr>\n"
        "</table></slide>\n",
    });
    // Without choices the header shrinks to "Topic" and the row to its label. The group is a
    // multiple one, so this also shows that an empty chart answer gives STACKED COLUMN for that
    // kind.
    const QStringList noChoices = crlf({
        "<slide><chart type=\"STACKED COLUMN\" top=\"Question 5 - A\" right=\"Rate these\">\n"
        "<table title=\"Question 5 - A\" heading=\"5\">\n"
        "<tr><th>Topic</th></tr>\n"
        "<tr><td>Car</td></tr>\n"
        "</table></chart></slide>\n",
        "<slide><table title=\"Question 5 - A\" heading=\"5\">\n"
        "<tr><th>Topic</th></tr>\n"
        "<tr><td>Car</td></tr>\n"
        "</table></slide>\n",
    });

    // One call of AddSlide: the matrix to build, the two flags, the chart answer and the slides
    // that must follow the one already in the collection.
    struct Case {
        const char* name;
        // A factory rather than a finished matrix, so that the matrix is built inside the loop,
        // after the diagnostics are cleared. Anything reported while building it therefore fails
        // the case too.
        std::function<std::shared_ptr<QMatrix>()> question;
        // True starts the titles with the question text, "Rate these - Colours"; false starts them
        // with "Question 5".
        bool useBody;
        // Switches the slides of text groups on or off. Choice groups write theirs either way, as
        // the "text slides off" case shows.
        bool include;
        // Answer to RepeatedScaleCht. "BAR" is expected back as the chart's type, and an empty
        // answer gives STACKED COLUMN.
        const char* chartAnswer;
        QStringList expected;
    };
    // The category carries bold tags that must not reach the titles, which read "Rate these -
    // Colours".
    const auto colours = [&] {
        auto group = choiceGroup(QStringLiteral("multiple"), { "Red", "Green", "Blue" });
        group->setCategory(QStringLiteral("<b>Colours</b>"));
        return rated({ "Car", "Bike" }, { group });
    };
    // A heading set on the group replaces the matrix number in the caption and the field names, so
    // Q5_A_1 becomes Q7_A_1, while the slide title keeps "Question 5".
    const auto ownHeading = [&] {
        auto group = textGroup();
        group->setHeading(QStringLiteral("7"));
        return rated({ "Price" }, { group });
    };
    // clang-format off
    const Case cases[] = {
        { "text group, then single group", [&] { return rated({ "Price", "Quality" }, { textGroup(), goodBad(QStringLiteral("Rating")) }); },
          false, true, "", textA + singleB },
        { "text slides off", [&] { return rated({ "Price", "Quality" }, { textGroup(), goodBad(QStringLiteral("Rating")) }); },
          false, false, "", singleB },
        { "text group with its own heading", ownHeading, false, true, "", textPair(QStringLiteral("Q7 Price"), QStringLiteral("Price"), 1)
            .replaceInStrings(QStringLiteral("Q5_A_1"), QStringLiteral("Q7_A_1")) },
        { "multiple group", colours, true, false, "BAR", multipleA },
        // The chart row label is the topic as plain text, as the table has it.
        { "topic with bold markup", [&] { return rated({ "<b>Strong</b> taste" }, { goodBad(QString()) }); }, false, false, "", boldTopic },
        { "no topics", [&] { return rated({}, { goodBad(QString()) }); }, false, true, "", noTopics },
        { "group without choices", [&] { return rated({ "Car" }, { choiceGroup(QStringLiteral("multiple"), {}) }); }, false, true, "", noChoices },
        { "no groups", [&] { return rated({ "Car" }, {}); }, false, true, "", {} },
    };
    // clang-format on
    for (const Case& c : cases) {
        // Adds the case name to failure messages, as all cases share the same expectation lines.
        SCOPED_TRACE(c.name);
        // Set in every round, also when empty; otherwise the "BAR" of the multiple group would
        // change the charts of the cases after it.
        mWizard.set(QStringLiteral("RepeatedScaleCht"), QString::fromUtf8(c.chartAnswer));
        clearDiagnostics();
        CoreCollection collection;
        // An entry put in beforehand shows that AddSlide appends and leaves existing slides alone.
        // It also makes the "no groups" case meaningful: the collection must come back unchanged.
        collection.Add(QStringLiteral("earlier"));
        c.question()->AddSlide(mWizard.answers(), collection, c.useBody, c.include);
        EXPECT_EQ(slides(collection), QStringList { QStringLiteral("earlier") } + c.expected);
        EXPECT_EQ(diagnostics(), QString());
    }
}

// Guards the width of the cell counter: a signed 16-bit number ends at 32,767, well short of the
// last cell.
TEST_F(MatrixSlides, RunningCellNumbersGoBeyondSixteenBits)
{
    // 200 topics of 200 check boxes: the last cell is number 40,000.
    QStringList topics, labels;
    // Topics and labels count from 1 like the fields, so T200 and C200 meet in cell (200 - 1) *
    // 200 + 200 = 40,000.
    for (int n = 1; n <= 200; ++n) {
        topics.append(QStringLiteral("T%1").arg(n));
        labels.append(QStringLiteral("C%1").arg(n));
    }
    auto m = rated(topics, { choiceGroup(QStringLiteral("multiple"), labels) });
    clearDiagnostics();
    CoreCollection collection;
    // The one choice group adds its chart as item 1 and its table as item 2.
    m->AddSlide(mWizard.answers(), collection, false, false);
    CoreCollection filters;
    // A filter entry holds the quoted attribute value, the closing bracket of the tag and the
    // column label in one string. It completes a header cell that was opened up to filter=, which
    // is why it looks like a fragment.
    filters.Add(QStringLiteral("\"Q9=1|\">Young"));
    // Goes into the same collection, so the banner slide of topic n becomes item 2 + n.
    m->AddBannerSlide(mWizard.answers(), collection, filters);
    // ASSERT rather than EXPECT, because the lines below fetch items by fixed position.
    ASSERT_EQ(collection.Count(), 2 + 200);
    // The last cell of the table closes the last row, so the end of the slide is enough to see the
    // highest number.
    EXPECT_TRUE(collection.Item(2).toString().endsWith(
        QLatin1String("<td stat=cnt choice=\"1\" field=\"Q5_A_40000\">NA</td></tr>\r\n</table></slide>\r\n")));
    // Item 202 is the banner slide of T200. Its row for C200 must use the same field as the table,
    // as both slides number the cells alike.
    EXPECT_TRUE(collection.Item(202).toString().contains(
        QLatin1String("<tr><td>C200</td><td choice=\"1\" field=\"Q5_A_40000\">NA</td></tr>")));
    EXPECT_EQ(diagnostics(), QString());
}

TEST_F(MatrixSlides, AGroupWithoutCategoryIsNamedByItsColumnLetter)
{
    // The text group takes letter A although its slides are switched off below. The choice group
    // must therefore be called B, by its column and not by its rank among the groups that write
    // slides.
    auto m = rated({ "Price" }, { textGroup(), goodBad(QString()) });
    CoreCollection collection;
    m->AddSlide(mWizard.answers(), collection, false, false);
    // Chart and table of the choice group; the text group adds nothing with the last flag false.
    ASSERT_EQ(collection.Count(), 2);
    EXPECT_TRUE(collection.Item(1).toString().startsWith(
        QLatin1String("<slide><chart type=\"STACKED COLUMN\" top=\"Question 5 - B\" right=\"Rate these\">\r\n"
                      "<table title=\"Question 5 - B\" heading=\"5\">\r\n")));
    EXPECT_TRUE(collection.Item(2).toString().startsWith(
        QLatin1String("<slide><table title=\"Question 5 - B\" heading=\"5\">\r\n")));
}

// Banner slides turn the table round: one slide per topic, the choices as rows and the filters as
// columns.
TEST_F(MatrixSlides, BannerSlides)
{
    CoreCollection twoFilters;
    twoFilters.Add(QStringLiteral("\"Q9=1|\">Young"));
    twoFilters.Add(QStringLiteral("\"Q9=2|\">Old"));
    const CoreCollection noFilters;
    const auto fourTopics = [&] { return rated({ "Price", "Quality", "Speed", "Service" }, { goodBad(QString()) }); };
    // Builds the expected banner slide of topic n for a single group in column A with the two
    // filters. Both data cells of a row are identical, hence repeated(2): the filter stands in the
    // header cell alone. The last parameter is the complete Not Answered row, or "" where none is
    // due.
    const auto slideOf = [](const char* topic, int n, const char* notAnswered) {
        // Filled in two steps: the first arg() sets the choice, the second the topic number. For
        // Bad under Speed that is choice 2 of Q5_A_3.
        const QString cell = QStringLiteral("<td choice=\"%1\" field=\"Q5_A_%2\">NA</td>");
        return crlf("<slide><table title=\"Banner Q5-%1\" heading=\"5\" type=\"banner\">\n"
                    "<tr><th>Choice</th><th stat=cnt format=\"0\" filter=\"Q9=1|\">Young</th>"
                    "<th stat=cnt format=\"0\" filter=\"Q9=2|\">Old</th></tr>\n")
                   .arg(QString::fromUtf8(topic))
            + QStringLiteral("<tr><td>Good</td>") + cell.arg(1).arg(n).repeated(2) + QStringLiteral("</tr>\r\n")
            + QStringLiteral("<tr><td>Bad</td>") + cell.arg(2).arg(n).repeated(2) + QStringLiteral("</tr>\r\n")
            + QString::fromUtf8(notAnswered).arg(n) + QStringLiteral("</table>\r\n");
    };
    // Expected for a single group when Responses is exactly "Yes". Both places of %1 take the
    // topic number, one cell per filter.
    const char* const notAnswered = "<tr><td>Not Answered</td><td choice=\"0\" field=\"Q5_A_%1\">NA</td><td "
                                    "choice=\"0\" field=\"Q5_A_%1\">NA</td></tr>\r\n";
    struct Case {
        const char* name;
        std::function<std::shared_ptr<QMatrix>()> question;
        // A reference, so the collection has to outlive the table of cases; both that are used are
        // locals of this test declared above it.
        const CoreCollection& filters;
        // Answer to Responses, compared with regard to case: "yes" leaves the Not Answered row
        // out.
        const char* responses;
        QStringList expected;
    };
    // clang-format off
    const Case cases[] = {
        { "single group, four topics", fourTopics, twoFilters, "Yes",
          { slideOf("Price", 1, notAnswered), slideOf("Quality", 2, notAnswered), slideOf("Speed", 3, notAnswered),
            slideOf("Service", 4, notAnswered) } },
        { "\"yes\" is not \"Yes\"", [&] { return rated({ "Price" }, { goodBad(QString()) }); }, twoFilters, "yes",
          { slideOf("Price", 1, "") } },
        { "no banner columns", [&] { return rated({ "Price" }, { goodBad(QString()) }); }, noFilters, "Yes", { crlf(
            "<slide><table title=\"Banner Q5-Price\" heading=\"5\" type=\"banner\">\n"
            "<tr><th>Choice</th></tr>\n"
            "<tr><td>Good</td></tr>\n"
            "<tr><td>Bad</td></tr>\n"
            "<tr><td>Not Answered</td></tr>\n"
            "</table>\n") } },
        { "multiple group after a text group", [&] {
              // The text group adds no banner slide but still moves the choice group to column B.
              // The cells number on across the topics, so Bike/Green is (2 - 1) * 3 + 2 = 5, and
              // each asks for choice 1 of its own field. There is no Not Answered row for this
              // kind, even with "Yes".
              return rated({ "Car", "Bike" }, { textGroup(), choiceGroup(QStringLiteral("multiple"), { "Red", "Green", "Blue" }) }); },
          twoFilters, "Yes", crlf({
            "<slide><table title=\"Banner Q5-Car\" heading=\"5\" type=\"banner\">\n"
            "<tr><th>Choice</th><th stat=cnt format=\"0\" filter=\"Q9=1|\">Young</th><th stat=cnt format=\"0\" filter=\"Q9=2|\">Old</th></tr>\n"
            "<tr><td>Red</td><td choice=\"1\" field=\"Q5_B_1\">NA</td><td choice=\"1\" field=\"Q5_B_1\">NA</td></tr>\n"
            "<tr><td>Green</td><td choice=\"1\" field=\"Q5_B_2\">NA</td><td choice=\"1\" field=\"Q5_B_2\">NA</td></tr>\n"
            "<tr><td>Blue</td><td choice=\"1\" field=\"Q5_B_3\">NA</td><td choice=\"1\" field=\"Q5_B_3\">NA</td></tr>\n"
            "</table>\n",
            "<slide><table title=\"Banner Q5-Bike\" heading=\"5\" type=\"banner\">\n"
            "<tr><th>Choice</th><th stat=cnt format=\"0\" filter=\"Q9=1|\">Young</th><th stat=cnt format=\"0\" filter=\"Q9=2|\">Old</th></tr>\n"
            "<tr><td>Red</td><td choice=\"1\" field=\"Q5_B_4\">NA</td><td choice=\"1\" field=\"Q5_B_4\">NA</td></tr>\n"
            "<tr><td>Green</td><td choice=\"1\" field=\"Q5_B_5\">NA</td><td choice=\"1\" field=\"Q5_B_5\">NA</td></tr>\n"
            "<tr><td>Blue</td><td choice=\"1\" field=\"Q5_B_6\">NA</td><td choice=\"1\" field=\"Q5_B_6\">NA</td></tr>\n"
            "</table>\n" }) },
        { "no topics", [&] { return rated({}, { goodBad(QString()) }); }, twoFilters, "Yes", {} },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew per case, as the "yes" of the second case would otherwise last into the
        // following ones.
        mWizard.set(QStringLiteral("Responses"), QString::fromUtf8(c.responses));
        CoreCollection collection;
        c.question()->AddBannerSlide(mWizard.answers(), collection, c.filters);
        EXPECT_EQ(slides(collection), c.expected);
    }
}

TEST_F(MatrixSlides, AMatrixGivesNoBannerColumns)
{
    // The same answer that adds a row to the banner slides must make no difference here.
    mWizard.set(QStringLiteral("Responses"), QStringLiteral("Yes"));
    auto m = rated({ "Price" }, { goodBad(QString()) });
    // The strings start out filled, so the test notices text being cleared as well as text being
    // added.
    QString labels = QStringLiteral("Old\t"), fields = QStringLiteral("Q1\t"), values = QStringLiteral("2\t");
    m->AddToBannerMatrix(mWizard.answers(), labels, fields, values);
    EXPECT_EQ(labels, QStringLiteral("Old\t"));
    EXPECT_EQ(fields, QStringLiteral("Q1\t"));
    EXPECT_EQ(values, QStringLiteral("2\t"));
}

// Attribute values need &, <, > and both double quotes encoded, whereas text between tags is
// expected with just & and < encoded. The same topic thus appears in two spellings, one in title=
// and one in the caption or row label.
TEST_F(MatrixSlides, HostileTextsAreEncodedOnlyWhereTheirContextNeedsIt)
{
    // Stored as HTML: topic Size & "fit" <cm> it's; category Fit & feel "x"; choice Don't "care" <>.
    const QString topic = QStringLiteral("Size &amp; &quot;fit&quot; &lt;cm&gt; it's");
    // The text group comes first so that all five kinds of slide can be made from one matrix; the
    // category and the choice belong to the group under test.
    const auto make = [&](const QString& kind) {
        auto group = choiceGroup(kind, { "Don&#39;t &quot;care&quot; &lt;&gt;" });
        group->setCategory(QStringLiteral("Fit &amp; feel &quot;x&quot;"));
        return rated({ topic }, { textGroup(), group });
    };
    CoreCollection filters;
    filters.Add(QStringLiteral("\"Q9=1|\">Young"));
    // With one topic and one choice group the order is fixed: two text slides, chart, table,
    // banner. The slide numbers of the cases rely on AddSlide running before AddBannerSlide.
    const auto all = [&](const QString& kind) {
        CoreCollection c;
        auto m = make(kind);
        m->AddSlide(mWizard.answers(), c, false, true);
        m->AddBannerSlide(mWizard.answers(), c, filters);
        return slides(c);
    };
    struct Case {
        const char* name;
        const char* kind;
        int slide; // 1, 2: text slides; 3 chart; 4 table; 5 banner
        // Fragments that must all occur in the chosen slide. The banner cases expect the choice
        // label without its double quotes, unlike the header cells of chart and table.
        QStringList contains;
    };
    // clang-format off
    const Case cases[] = {
        { "text slide title and caption", "single", 1,
          { "<text title=\"Question 5 - Size &amp; &quot;fit&quot; &lt;cm&gt; it's\">", "<b>Q. Size &amp; \"fit\" &lt;cm> it's</b>" } },
        { "chart: title attribute, choice header; the row label as text", "single", 3,
          { "top=\"Question 5 - Fit &amp; feel &quot;x&quot;\"", "<th stat=cnt format=\"0\">Don't \"care\" &lt;></th>",
            "<tr><td>Size &amp; \"fit\" &lt;cm> it's</td>" } },
        { "single table: topic label as text", "single", 4,
          { "<table title=\"Question 5 - Fit &amp; feel &quot;x&quot;\"", "<tr><td>Size &amp; \"fit\" &lt;cm> it's</td>" } },
        { "single banner: title attribute and clean label", "single", 5,
          { "<slide><table title=\"Banner Q5-Size &amp; &quot;fit&quot; &lt;cm&gt; it's\"", "<tr><td>Don't care &lt;></td>" } },
        { "multiple chart: topic label as text", "multiple", 3,
          { "<th stat=cnt format=\"0\">Don't \"care\" &lt;></th>", "<tr><td>Size &amp; \"fit\" &lt;cm> it's</td>" } },
        { "multiple banner", "multiple", 5,
          { "<slide><table title=\"Banner Q5-Size &amp; &quot;fit&quot; &lt;cm&gt; it's\"", "<tr><td>Don't care &lt;></td>" } },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList produced = all(QString::fromLatin1(c.kind));
        // Stops before at() could go past the end, and before a shifted list makes a case look at
        // the wrong slide.
        ASSERT_EQ(produced.size(), 5);
        const QString text = produced.at(c.slide - 1);
        for (const QString& part : c.contains)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\nin\n" << text.toStdString();
        // The stored choice spells its apostrophe as a character reference. It has to be decoded
        // and must not come through in that form on any slide looked at.
        EXPECT_FALSE(text.contains(QLatin1String("&#39;")));
    }
}

// The question text reaches the slides in the chart's right= and, asked for, in every title. Each
// tag read back as the slide reader reads it (cut at its first ">") keeps all its attributes,
// and each value gives the plain text back once decoded.
TEST_F(MatrixSlides, AHostileQuestionTextStaysInsideItsAttributes)
{
    // Returns the first token that opens with the tag name and a space, so a longer name with the
    // same beginning doesn't match. A raw > inside an attribute would cut the token short there,
    // which the checks below then notice. Gives an empty string if there is no such tag.
    const auto tagOf = [](const QString& slide, const QString& name) {
        StrList tokens;
        XML_Parse(slide, tokens);
        for (const QString& token : tokens)
            if (token.startsWith(QLatin1Char('<') + name + QLatin1Char(' ')))
                return token;
        return QString();
    };
    // The fallback text equals none of the expected values, so a lost attribute shows up as a
    // mismatch.
    const auto value = [](const QString& tag, const QString& name) {
        return CoreStringUtil::HtmlDecode(XML_GetAtr(tag, name, QStringLiteral("(missing)")));
    };
    // Stored as HTML: Rate "A" & B's > C, then on a new line &lt;x&gt; typed as it stands.
    const QString body = QStringLiteral("<p>Rate &quot;A&quot; &amp; B's &gt; C<br>\r\n&amp;lt;x&amp;gt;</p>");
    const QString topic = QStringLiteral("Size &gt; fit");
    for (const char* kind : { "single", "multiple" }) {
        SCOPED_TRACE(kind);
        auto group = choiceGroup(QString::fromLatin1(kind), { "Yes" });
        group->setCategory(QStringLiteral("Fit &amp; feel"));
        auto m = rated({ topic }, { textGroup(), group });
        // Replaces the body set by rated(), before DisplayText() and AddSlide() read it.
        m->setBody(body);
        const QString question = m->DisplayText();
        // Makes sure that the plain text really contains the quotes, ampersand, bracket and line
        // break; without them the comparisons below would prove little.
        ASSERT_TRUE(question.startsWith(QStringLiteral("Rate \"A\" & B's > C\r\n"))) << question.toStdString();
        CoreCollection c;
        m->AddSlide(mWizard.answers(), c, true, true);
        const QStringList produced = slides(c);
        // Two text slides, chart and table; no banner slides are asked for here.
        ASSERT_EQ(produced.size(), 4);
        // The text group's slides: the question text, then the topic.
        for (int n : { 1, 2 }) {
            const QString tag = tagOf(produced.at(n - 1), QStringLiteral("text"));
            EXPECT_EQ(value(tag, QStringLiteral("title")), question + QStringLiteral(" - Size > fit"))
                << produced.at(n - 1).toStdString();
            // The topic has a > of its own just before "fit", so a tag ending in fit"> was not cut
            // at that character or at the one in the question.
            EXPECT_TRUE(tag.endsWith(QStringLiteral("fit\">"))) << tag.toStdString();
        }
        // The choice group's chart and table: the title made plain once more, then the category.
        const QString chart = tagOf(produced.at(2), QStringLiteral("chart"));
        EXPECT_EQ(value(chart, QStringLiteral("right")), question) << produced.at(2).toStdString();
        // Compared by its beginning and end, since a second pass to plain text may change the
        // &lt;x&gt; in the middle. The chart's right= above holds the question unchanged and is
        // compared whole.
        const QString title = value(chart, QStringLiteral("top"));
        EXPECT_TRUE(title.startsWith(QStringLiteral("Rate \"A\" & B's > C"))) << title.toStdString();
        EXPECT_TRUE(title.endsWith(QStringLiteral(" - Fit & feel"))) << title.toStdString();
        for (int n : { 3, 4 }) {
            const QString table = tagOf(produced.at(n - 1), QStringLiteral("table"));
            // Chart and table of a group must carry the same title, whatever the second pass made
            // of it.
            EXPECT_EQ(value(table, QStringLiteral("title")), title) << produced.at(n - 1).toStdString();
            // heading= follows title= in the tag, so reading it back shows that the title did not
            // end the tag early.
            EXPECT_EQ(value(table, QStringLiteral("heading")), QStringLiteral("5")) << table.toStdString();
        }
    }
}

TEST_F(MatrixSlides, FailuresAreReportedUnderTheGroupOperation)
{
    // Another kind of choice group adds nothing and is reported as an illegal case.
    {
        // Neither "single" nor "multiple", so no method for a particular kind takes it. The
        // reports below accordingly name the operation itself, AddSlide and AddBannerSlide.
        auto group = choiceGroup(QStringLiteral("ranking"), { "Good" });
        auto m = rated({ "Price" }, { group });
        clearDiagnostics();
        CoreCollection collection;
        m->AddSlide(mWizard.answers(), collection, false, true);
        m->AddBannerSlide(mWizard.answers(), collection, CoreCollection());
        EXPECT_EQ(collection.Count(), 0);
        EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("AddSlide"), 32766)));
        EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("AddBannerSlide"), 32766)));
    }
    // A choice group of no matrix has no parent heading: each operation reports and adds nothing.
    {
        // The procedure is the name expected in the report. Here it is the method for the kind,
        // because the failure happens after the kind has been chosen.
        struct Case {
            const char* kind;
            bool banner;
            const char* procedure;
        };
        // clang-format off
        const Case cases[] = {
            { "single",   false, "ChoiceTable.AddSingleChoiceSlide" },
            { "multiple", false, "ChoiceTable.AddMultipleChoiceSlide" },
            { "single",   true,  "ChoiceTable.AddSingleChoiceBannerSlide" },
            { "multiple", true,  "ChoiceTable.AddMultipleChoiceBannerSlide" },
        };
        // clang-format on
        CoreCollection topics;
        // Passed in directly, as there is no matrix to supply the topics.
        topics.Add(QStringLiteral("Price"));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.procedure);
            auto group = choiceGroup(QString::fromLatin1(c.kind), { "Good" });
            // All four cases report number 91, so without the reset the last one would find no
            // report.
            Debug_ResetRun(); // the channel drops a fourth report of the same number in a row
            clearDiagnostics();
            CoreCollection collection;
            if (c.banner)
                group->AddBannerSlide(mWizard.answers(), collection, CoreCollection(), topics);
            else
                group->AddSlide(mWizard.answers(), collection, topics, QStringLiteral("Question 5"), true);
            EXPECT_EQ(collection.Count(), 0);
            EXPECT_TRUE(diagnostics().contains(report(QString::fromLatin1(c.procedure), 91)));
        }
    }
    // A banner request that fails part-way keeps the slides of the topics before.
    {
        auto m = rated({ "Price", "Quality", "Speed" }, { goodBad(QString()) });
        // With 1 the slide for Price goes through and the request then fails at Quality. Speed
        // gets no slide either: the group stops at the first error.
        mWizard.failOn(QStringLiteral("Responses"), 1);
        clearDiagnostics();
        CoreCollection collection;
        m->AddBannerSlide(mWizard.answers(), collection, CoreCollection());
        ASSERT_EQ(collection.Count(), 1);
        EXPECT_TRUE(collection.Item(1).toString().startsWith(QLatin1String("<slide><table title=\"Banner Q5-Price\"")));
        // The error is reported by the group and not passed on, so the call above returns
        // normally.
        EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("ChoiceTable.AddSingleChoiceBannerSlide"), 5)));
        // The fake is shared by the blocks of this test, so the failure must not stay armed for
        // the next one.
        mWizard.failOn(QString());
    }
    // The matrix passes errors of its own to the caller; the groups before have added theirs.
    {
        auto m = rated({ "Price" }, { goodBad(QString()) });
        // The null entry comes after a working group, so that group has already written its slides
        // when the matrix reaches it.
        m->TableElements()->Add(nullptr);
        CoreCollection collection;
        EXPECT_EQ(errorOf([&] { m->AddSlide(mWizard.answers(), collection, false, false); }), 91);
        // The chart and table of the first group stay in the collection; the error doesn't take
        // them back.
        EXPECT_EQ(collection.Count(), 2);
    }
}

} // namespace
