// The setters of the current slide's template code: blank templates, titles, chart type, chart
// titles and chart data, and the chart tag's attribute itself.
#include "PresentationTestSupport.h"

namespace {

using PresentationTest::Fixture;

using SlideMarkupSettersTest = Fixture;

constexpr SlideKind T = SlideKind::Table;
constexpr SlideKind C = SlideKind::Chart;
constexpr SlideKind X = SlideKind::Text;

// The code template kind 1 must leave, character for character: lines end in a carriage return
// alone, and the titles hold one blank rather than nothing. The tests below spell out this same
// code with their changes in it.
const QString kBlankChart = QStringLiteral(
    "<slide> \r<chart type=\"pie\" top=\" \" right=\" \" bottom=\" \" left=\" \">\r"
    "<table title=\" \" intro=\" \"> <tr><td>column1</td><td>column2</td></tr>\r</table>\r</chart>\r</slide>");

TEST_F(SlideMarkupSettersTest, BlankTemplatesOfTheThreeKinds)
{
    newPresentation();
    // Taken before the slide is added, yet the calls in the loop reach slide 1 through it.
    const PresentationContext p = context();
    addSlide(T, QStringLiteral("Table"));
    struct TemplateCase {
        int16_t kind;
        QString code;
    };
    // Kinds 0, 1 and 2 have a template. Kind 7 has none and must still leave a well-formed code,
    // the bare slide tag pair, and the diagnostic expected after the loop.
    const TemplateCase cases[] = {
        { 0, QStringLiteral("<slide> \r<table title=\"\" heading=\"\"> </table>\r</slide>") },
        { 1, kBlankChart },
        { 2, QStringLiteral("<slide> \r<text title=\" \"> </text>\r</slide>") },
        { 7, QStringLiteral("<slide> \r</slide>") },
    };
    // Each round works on the same slide, so a template has to replace the whole code; anything
    // left from the round before would fail the comparison.
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.kind);
        Preso_StoreXMLTemplate(p, c.kind);
        EXPECT_EQ(code(1), c.code);
    }
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("Unknown switch in Select Case statement (0)")));
}

TEST_F(SlideMarkupSettersTest, ChartAttributesAreSetOnTheChartTagItself)
{
    // Whatever quoting the old value had, the new one is written in double quotes, and a double
    // quote inside it becomes two apostrophes: Age "groups" is stored as Age ''groups''. A missing
    // attribute goes right behind the tag's name, before the others.
    struct AttributeCase {
        const char* name;
        const char* code;
        const char* attribute;
        const char* value;
        const char* expected;
    };
    // clang-format off
    const AttributeCase cases[] = {
        { "inserted after the tag's name although the word stands in the question text",
          "<slide><chart type=\"bar\"><table title=\"Q1\"><tr><td>Writes with the left hand</td><td>left=3</td></tr></table></chart></slide>",
          "left", "Respondents",
          "<slide><chart left=\"Respondents\" type=\"bar\"><table title=\"Q1\"><tr><td>Writes with the left hand</td><td>left=3</td></tr></table></chart></slide>" },
        { "replaced in double quotes",
          "<chart type=\"pie\" left=\"Old\">", "left", "New", "<chart type=\"pie\" left=\"New\">" },
        { "replaced in apostrophes",
          "<chart type='pie' top=' ' bottom=' '>", "type", "Bars", "<chart type=\"Bars\" top=' ' bottom=' '>" },
        { "replaced without quotes",
          "<chart top=Old type=pie>", "top", "Age \"groups\"", "<chart top=\"Age ''groups''\" type=pie>" },
        { "the first chart tag, in any case",
          "<CHART type=\"pie\"><chart type=\"line\">", "type", "Area", "<CHART type=\"Area\"><chart type=\"line\">" },
        { "a tag whose name only begins with chart is another tag",
          "<charts type=\"x\"><chart>", "type", "Bar", "<charts type=\"x\"><chart type=\"Bar\">" },
    };
    // clang-format on
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy for each case, because the setter edits the string it is given and returns only
        // whether it could set the attribute.
        QString code = QLatin1String(c.code);
        EXPECT_TRUE(Preso_SetChartAttributeInXML(code, QLatin1String(c.attribute), QLatin1String(c.value)));
        EXPECT_EQ(code, QLatin1String(c.expected));
    }

    // Without a chart tag there is no place for the attribute: the setter returns false, reports
    // it and leaves the code as it was.
    QString noChart = QStringLiteral("<slide><table title=\"x\"></table></slide>");
    EXPECT_FALSE(Preso_SetChartAttributeInXML(noChart, QStringLiteral("top"), QStringLiteral("y")));
    EXPECT_EQ(noChart, QStringLiteral("<slide><table title=\"x\"></table></slide>"));
    EXPECT_TRUE(ReportsTest::reported(QStringLiteral("Preso_SetChartAttributeInXML"), 0));
}

TEST_F(SlideMarkupSettersTest, TitlesGoIntoTheCodeOfTheirSlidesKind)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(T, QStringLiteral("Table"));
    addSlide(C, QStringLiteral("Chart"));
    addSlide(X, QStringLiteral("Text"));
    // A second context, taken once the slides exist. Slides 1 and 2 are titled through p and slide
    // 3 through q, and both reach the same presentation.
    const PresentationContext q = context();

    // A table slide: its title, a double quote as two apostrophes.
    Preso_DspSld(p, 1, true, false);
    // Storing the template gives the slide a known code first. The title then replaces the empty
    // title attribute, and heading stays empty.
    Preso_StoreXMLTemplate(p, 0);
    Preso_SetSlideTitleXML(p, QStringLiteral("He said \"yes\""));
    EXPECT_EQ(code(1), QStringLiteral("<slide> \r<table title=\"He said ''yes''\" heading=\"\"> </table>\r</slide>"));
    EXPECT_EQ(view.refreshes, 1);

    // A chart slide: its top title and the table's title.
    Preso_DspSld(p, 2, true, false);
    Preso_StoreXMLTemplate(p, 1);
    Preso_SetSlideTitleXML(p, QStringLiteral("Ages"));
    EXPECT_EQ(code(2),
        QStringLiteral("<slide> \r<chart type=\"pie\" top=\"Ages\" right=\" \" bottom=\" \" left=\" \">\r"
                       "<table title=\"Ages\" intro=\" \"> <tr><td>column1</td><td>column2</td></tr>\r</table>\r"
                       "</chart>\r</slide>"));

    // A text slide's code stays.
    Preso_DspSld(q, 3, true, false);
    Preso_StoreXMLTemplate(q, 2);
    // Read after the template is stored, so that a difference could only come from the title call.
    const QString textCode = code(3);
    Preso_SetSlideTitleXML(q, QStringLiteral("Notes"));
    EXPECT_EQ(code(3), textCode);
    EXPECT_EQ(view.refreshes, 3);
}

TEST_F(SlideMarkupSettersTest, ChartTitlesAndTypeOnlyOnAChartSlide)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(T, QStringLiteral("Table"));
    addSlide(C, QStringLiteral("Chart"));

    Preso_DspSld(p, 1, true, false);
    const QString tableCode = code(1);
    // Cleared so that the two counts of 1 below belong to the two refused calls alone.
    TestEnv::clearDiagnostics();
    Preso_SetChartTitlesXML(p, QStringLiteral("x"), 0, false);
    Preso_SetXMLChartType(p, QStringLiteral("Pie"));
    EXPECT_EQ(code(1), tableCode);
    EXPECT_EQ(ReportsTest::reportsOf(QStringLiteral("Preso_SetChartTitlesXML")), 1);
    EXPECT_EQ(ReportsTest::reportsOf(QStringLiteral("Preso_SetXMLChartType")), 1);

    Preso_DspSld(p, 2, true, false);
    Preso_StoreXMLTemplate(p, 1);
    // The calls above may already have refreshed or shown the view, so the checks at the end use
    // the difference from here.
    const int refreshes = view.refreshes;
    const int shown = int(view.shown.size());
    // The second argument picks the side, as the expected code shows: 0 left, 1 right, 2 top, 3
    // bottom. True as the last argument suppresses the redraw.
    Preso_SetChartTitlesXML(p, QStringLiteral("Respondents"), 0, false);
    Preso_SetChartTitlesXML(p, QStringLiteral("Share"), 1, true);
    Preso_SetChartTitlesXML(p, QStringLiteral("All regions"), 3, false);
    // The top title doubles as the slide's title, so "Regions" must appear in the chart's top and
    // in the table's title as well.
    Preso_SetChartTitlesXML(p, QStringLiteral("Regions"), 2, false);
    // The ampersand is dropped from the type, not escaped: "Stacked &Bars" is stored as "Stacked
    // Bars".
    Preso_SetXMLChartType(p, QStringLiteral("Stacked &Bars"));
    EXPECT_EQ(code(2),
        QStringLiteral("<slide> \r<chart type=\"Stacked Bars\" top=\"Regions\" right=\"Share\" bottom=\"All regions\" "
                       "left=\"Respondents\">\r<table title=\"Regions\" intro=\" \"> "
                       "<tr><td>column1</td><td>column2</td></tr>\r</table>\r</chart>\r</slide>"));
    // The left and bottom titles ask for a redraw, the right one was told not to; the top one
    // asks through the slide's title. Every title shows the presentation again.
    EXPECT_EQ(view.refreshes - refreshes, 3);
    // Four titles make four; setting the type, the fifth call, shows nothing again.
    EXPECT_EQ(int(view.shown.size()) - shown, 4);
}

TEST_F(SlideMarkupSettersTest, ChartDataReplacesTheRowsAfterTheFirst)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(C, QStringLiteral("Chart"));
    Preso_StoreXMLTemplate(p, 1);
    // All that must survive an update, up to and including the first table row. The new rows
    // follow it directly, before the closing table tag.
    const QString head = QStringLiteral("<slide> \r<chart type=\"pie\" top=\" \" right=\" \" bottom=\" \" left=\" \">\r"
                                        "<table title=\" \" intro=\" \"> <tr><td>column1</td><td>column2</td></tr>\r");
    // Five characters over what a label may keep: the stored one has its first 37 characters and
    // three dots, 40 in all.
    const QString label45 = QStringLiteral("A label of forty-five characters, give or tak");
    ASSERT_EQ(label45.size(), 45);
    // False says that the first line is a legend, which is not stored as a row. Data cells keep
    // only their leading number, so 12abc gives 12 and x gives 0, while -3 keeps its sign. The
    // empty last line adds no row.
    Preso_UpdateChartDataXML(
        p, QStringLiteral("\tCount\tShare\r\n") + label45 + QStringLiteral("\t12abc\t0.5\r\nx\tx\t-3\r\n\r\n"), false);
    EXPECT_EQ(code(1),
        head
            + QStringLiteral("<tr><td>A label of forty-five characters, giv...</td><td>12</td><td>0.5</td></tr>"
                             "<tr><td>x</td><td>0</td><td>-3</td></tr>\r</table>\r</chart>\r</slide>"));

    // Without a legend line the first line is a data row.
    Preso_StoreXMLTemplate(p, 1);
    Preso_UpdateChartDataXML(p, QStringLiteral("Yes\t3\r\nNo\t4"), true);
    EXPECT_EQ(code(1),
        head
            + QStringLiteral("<tr><td>Yes</td><td>3</td></tr><tr><td>No</td><td>4</td></tr>"
                             "\r</table>\r</chart>\r</slide>"));

    // A line with fewer cells than the first stores nothing; so does a code without a table row.
    const QString before = code(1);
    // The first line has three cells, counting the empty corner, and "No" has only two. The update
    // is all or nothing: the complete "Yes" line is not stored either.
    Preso_UpdateChartDataXML(p, QStringLiteral("\tA\tB\r\nYes\t1\t2\r\nNo\t1"), false);
    EXPECT_EQ(code(1), before);
    EXPECT_EQ(ReportsTest::reportsOf(QStringLiteral("Preso_UpdateChartDataXML")), 1);
    // New rows go behind the first one, and this table has none to go behind.
    Preso_SetCurSldTemCde(p, QStringLiteral("<slide><chart><table></table></chart></slide>"));
    Preso_UpdateChartDataXML(p, QStringLiteral("\tA\r\nYes\t1"), false);
    EXPECT_EQ(code(1), QStringLiteral("<slide><chart><table></table></chart></slide>"));
}

} // namespace
