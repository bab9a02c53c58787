// The slide show export: slides of every kind from evaluated markup, their titles fitted, long
// text continued, tables, native charts and the gap-analysis slides, and the package written.
#include "reports/PowerPointExport.h"
#include "files/ZipArchive.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "reports/PptxWriter.h"
#include "testsupport/OfficePackageCheck.h"
#include "testsupport/TestEnvironment.h"
#include "textlib/String_Transforms.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Puts each row in a "<tr>" and each cell in a "<td>" just as it stands, so a caller that wants
// "&" or "<" in a cell passes the entity. The result begins with the bare "<table>" of 7
// characters; callers that need a tag with attributes write their own and drop this one with
// mid(7).
QString tableHtml(const QList<QStringList>& rows)
{
    QString out = QStringLiteral("<table>");
    for (const QStringList& row : rows) {
        out += QStringLiteral("<tr>");
        for (const QString& cell : row)
            out += QStringLiteral("<td>") + cell + QStringLiteral("</td>");
        out += QStringLiteral("</tr>");
    }
    return out + QStringLiteral("</table>");
}

// Each bullet becomes one "<p>" with a bullet mark and CR LF. The export takes the mark away
// again: the bullet "one" is expected back as "one\r\n". An empty list gives a slide with a title
// and no paragraphs.
QString textSlide(const QString& title, const QStringList& bullets)
{
    QString out = QStringLiteral("<slide><text title=\"") + title + QStringLiteral("\">");
    for (const QString& bullet : bullets)
        out += QStringLiteral("<p>\u2022 ") + bullet + QStringLiteral("</p>\r\n");
    return out + QStringLiteral("</text></slide>");
}

// The title of a chart goes into the "top" attribute, not "title" as on the other slides. The
// two-argument arg() fills both places in one pass, so a "%2" inside the type is not replaced
// again, and the rows are appended afterwards, so percent signs in cells are left alone.
QString chartSlide(const QString& type, const QString& title, const QList<QStringList>& rows)
{
    return QStringLiteral("<slide><chart type=\"%1\" top=\"%2\">").arg(type, title) + tableHtml(rows)
        + QStringLiteral("</chart></slide>");
}

// Writes its own opening tag in place of the helper's, which mid(7) cuts off. Without a type the
// attribute is left out altogether; "gap" asks for the gap-analysis table.
QString tableSlide(const QString& title, const QList<QStringList>& rows, const QString& type = QString())
{
    return QStringLiteral("<slide><table title=\"%1\"%2>")
               .arg(title, type.isEmpty() ? QString() : QStringLiteral(" type=\"%1\"").arg(type))
        + tableHtml(rows).mid(7) + QStringLiteral("</slide>");
}

// Cell texts name their place counted from 1, so a test can tell which cell it got: rowsOf(14, 3)
// ends with "r14c3".
QList<QStringList> rowsOf(int count, int fields = 2)
{
    QList<QStringList> rows;
    for (int r = 0; r < count; ++r) {
        QStringList row;
        for (int c = 0; c < fields; ++c)
            row << QStringLiteral("r%1c%2").arg(r + 1).arg(c + 1);
        rows << row;
    }
    return rows;
}

// Importance less satisfaction gives one positive, one negative and one zero gap: 4.25 - 3.5 =
// 0.75, 3 - 3.5 = -0.5 and 2 - 2 = 0. The expected boxes, totals and averages in GapSlides are
// worked out from these rows, so a change here changes them too.
const QList<QStringList> kGapRows { { QStringLiteral("Topic"), QStringLiteral("Importance"),
                                        QStringLiteral("Satisfaction") },
    { QStringLiteral("Price"), QStringLiteral("4.25"), QStringLiteral("3.5") },
    { QStringLiteral("Service"), QStringLiteral("3"), QStringLiteral("3.5") },
    { QStringLiteral("Speed"), QStringLiteral("2"), QStringLiteral("2") } };

// Numbered words joined by single blanks, which gives text that can wrap at many places; only its
// measured height matters to the tests.
QString longText(int words)
{
    QStringList list;
    for (int i = 0; i < words; ++i)
        list << QStringLiteral("word%1").arg(i);
    return list.join(u' ');
}

// Uses EXPECT_TRUE because the ASSERT macros of GoogleTest can only stand in functions returning
// void. A failed export is therefore recorded and the presentation still returned as far as it
// got. The cancel test calls the export directly, since there false is the right answer.
Pptx::Presentation build(
    const QStringList& markups, int choice = 0, const std::optional<PowerPointOverview>& overview = std::nullopt)
{
    Pptx::Presentation presentation;
    EXPECT_TRUE(PowerPoint_CreatePresentation(presentation, markups, overview, choice));
    return presentation;
}

// Relies on the title being the first shape of every slide, the overview included; a slide without
// shapes would break the at(0).
QStringList titles(const Pptx::Presentation& presentation)
{
    QStringList out;
    for (const Pptx::Slide& slide : presentation.slides)
        out << slide.shapes.at(0).text;
    return out;
}

// Seven markups and the overview give seven slides, not eight: the overview comes first and the
// last markup, which holds neither text, table nor chart, is passed over without a report.
TEST(PowerPointExportTest, EveryKindOfSlideInOrderWithItsLayout)
{
    Debug_ReportCounter reports;
    // The gap chart is made from an empty chart slide whose "<table>" is swapped for a typed table
    // with its rows. The "</table>" of the empty one stays behind the stray "<x>", so the export
    // also has to cope with leftover tags there.
    const QStringList markups { textSlide(QStringLiteral("Comments"), { QStringLiteral("one") }),
        QStringLiteral("<slide><text title=\"T\"><p>Q1. Age</p><table>") + tableHtml(rowsOf(3)).mid(7)
            + QStringLiteral("<p>Sample Answering: <calc>25</calc> people</p></text></slide>"),
        tableSlide(QStringLiteral("Table"), rowsOf(3)),
        chartSlide(QStringLiteral("Pie"), QStringLiteral("Chart"), rowsOf(3)),
        chartSlide(QStringLiteral("COLUMNS"), QStringLiteral("Gap chart"), {})
            .replace(QLatin1String("<table>"),
                QLatin1String("<table type=\"gap\">") + tableHtml(kGapRows).mid(7) + QStringLiteral("<x>")),
        tableSlide(QStringLiteral("Gaps"), kGapRows, QStringLiteral("gap")), QStringLiteral("<slide>nothing</slide>") };
    const Pptx::Presentation presentation
        = build(markups, 0, PowerPointOverview { QStringLiteral("Results"), 42, QDate(2026, 3, 5) });
    ASSERT_EQ(presentation.slides.size(), 7);
    const QList<int> layouts { 2, 2, 8, 4, 8, 8, 8 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(presentation.slides.at(i).layout, layouts.at(i)) << i;
    EXPECT_EQ(titles(presentation),
        (QStringList { "Results", "Comments", "Q1. Age", "Table", "Chart", "Gap chart", "Gaps" }));
    // The body of the overview is made from the response count and the date: 42 and the 5th of
    // March 2026, the day without a leading zero.
    EXPECT_EQ(presentation.slides.at(0).shapes.at(1).text,
        QStringLiteral("Analyzing 42 responses.\r\nPresentation generated on March 5, 2026."));
    EXPECT_EQ(presentation.slides.at(1).shapes.at(1).text, QStringLiteral("one\r\n"));
    EXPECT_EQ(presentation.slides.at(1).shapes.at(1).fontSize, 14);
    // The text slide with a table: the table in the object area cut to 294 points, the caption.
    const Pptx::Slide& textTable = presentation.slides.at(2);
    ASSERT_EQ(textTable.shapes.size(), 3);
    EXPECT_EQ(textTable.shapes.at(1).kind, Pptx::Shape::TableShape);
    EXPECT_EQ(textTable.shapes.at(1).height, 294);
    EXPECT_EQ(textTable.shapes.at(1).table.rowCount(), 3);
    const Pptx::Shape& caption = textTable.shapes.at(2);
    EXPECT_EQ(caption.text, QStringLiteral("Sample Answering: 25 people"));
    EXPECT_EQ(QList<double>({ caption.left, caption.top, caption.width, caption.height }),
        QList<double>({ 54, 460, 612, 30 }));
    EXPECT_FALSE(reports.any());
}

// Leaving out tables drops the plain table but keeps the gap table, and leaving out charts drops
// only the chart. With choice 0 all four slides are made.
TEST(PowerPointExportTest, SlideChoiceLeavesOutTablesOrChartsOnly)
{
    const QStringList markups { tableSlide(QStringLiteral("Table"), rowsOf(2)),
        chartSlide(QStringLiteral("Pie"), QStringLiteral("Chart"), rowsOf(2)), textSlide(QStringLiteral("Text"), {}),
        tableSlide(QStringLiteral("Gaps"), kGapRows, QStringLiteral("gap")) };
    EXPECT_EQ(titles(build(markups, kSlideChoiceNoTables)), (QStringList { "Chart", "Text", "Gaps" }));
    EXPECT_EQ(titles(build(markups, kSlideChoiceNoCharts)), (QStringList { "Table", "Text", "Gaps" }));
    EXPECT_EQ(titles(build(markups, 0)).size(), 4);
}

TEST(PowerPointExportTest, EmptyCollectionAndCancel)
{
    EXPECT_TRUE(build({}).slides.isEmpty());
    // The overview is made from its own data, so it appears even with no markups and a count of 0.
    EXPECT_EQ(build({}, 0, PowerPointOverview { QStringLiteral("T"), 0, QDate(2026, 1, 1) }).slides.size(), 1);

    Pptx::Presentation presentation;
    int asked = 0;
    PowerPointProgress progress;
    // Answers false the first time and true from the second on. The export asks before each slide,
    // so "A" is finished, "B" is never begun, and the call returns false while the presentation
    // keeps what was made.
    progress.cancelled = [&] { return ++asked > 1; };
    EXPECT_FALSE(PowerPoint_CreatePresentation(presentation,
        { textSlide(QStringLiteral("A"), {}), textSlide(QStringLiteral("B"), {}) }, std::nullopt, 0, progress));
    EXPECT_EQ(titles(presentation), QStringList { "A" });
}

TEST(PowerPointExportTest, TitlesFitFrom44DownTo16)
{
    Pptx::Presentation presentation;
    Pptx::Shape& shape = presentation.addSlide(Pptx::LayoutText).shapes[0];
    PowerPointShape_SetTitle(shape, QStringLiteral("Short"));
    EXPECT_EQ(shape.fontSize, 44);
    const QString middle = longText(14);
    PowerPointShape_SetTitle(shape, middle);
    EXPECT_LT(shape.fontSize, 44);
    EXPECT_GT(shape.fontSize, 16);
    // The chosen size fits below 91 points and the next one up, 4 points larger, does not: the
    // title gets the largest size that fits, not just one that does.
    EXPECT_LT(Pptx::boundHeight(middle, shape.fontSize, shape.width), 91);
    EXPECT_GE(Pptx::boundHeight(middle, shape.fontSize + 4, shape.width), 91);
    const QString huge = longText(200);
    PowerPointShape_SetTitle(shape, huge);
    EXPECT_EQ(shape.fontSize, 16);
    // At 16 points this title is still too tall. The lower limit wins over the fit, and the text
    // is neither cut nor made smaller.
    EXPECT_GE(Pptx::boundHeight(huge, 16, shape.width), 91);
}

TEST(PowerPointExportTest, LongTextIsContinuedAndNeverContinuedTwice)
{
    QStringList bullets;
    // The blank after the number keeps the later counts exact: "item1 " is not found within
    // "item10 " or "item11 ".
    for (int i = 0; i < 12; ++i)
        bullets << QStringLiteral("item%1 ").arg(i) + longText(30);
    const Pptx::Presentation presentation = build({ textSlide(QStringLiteral("Why &amp; how"), bullets) });
    // At least three slides are needed, because only the third could show a title continued twice,
    // "(Continued) (Continued)".
    ASSERT_GE(presentation.slides.size(), 3);
    QString all;
    for (qsizetype i = 0; i < presentation.slides.size(); ++i) {
        const Pptx::Slide& slide = presentation.slides.at(i);
        EXPECT_EQ(
            slide.shapes.at(0).text, i == 0 ? QStringLiteral("Why & how") : QStringLiteral("Why & how (Continued)"));
        const QString body = slide.shapes.at(1).text;
        all += body;
        if (i + 1 < presentation.slides.size()) {
            // The bullet that made the body too tall stays on its slide.
            EXPECT_GT(Pptx::boundHeight(body, 14, 648), 280) << i;
            // Takes the last paragraph off the body. The closing CR LF goes first, or lastIndexOf
            // would find that one; the + 2 keeps the break before it. "a\r\nb\r\n" becomes
            // "a\r\nb" and then "a\r\n". What is left must still fit in 280, which shows that the
            // slide was ended at the first bullet that went over.
            QString before = body;
            before.chop(2);
            before = before.left(before.lastIndexOf(QLatin1String("\r\n")) + 2);
            EXPECT_LE(Pptx::boundHeight(before, 14, 648), 280) << i;
        }
    }
    // Over all slides together each bullet occurs once, so none is lost or repeated where the text
    // is divided.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(all.count(QStringLiteral("item%1 ").arg(i)), 1) << i;

    // A body that overflows with its last bullet is followed by an empty continuation slide.
    QStringList exact;
    // Adds bullets until the body, measured with the CR LF after each paragraph as the slide holds
    // it, first exceeds 280. The overflow then falls on the very last bullet. The bound of 40 only
    // ends the loop should the height never be reached.
    for (int n = 1; n < 40; ++n) {
        exact << QStringLiteral("item%1 ").arg(n) + longText(30);
        if (Pptx::boundHeight(exact.join(QLatin1String("\r\n")) + QLatin1String("\r\n"), 14, 648) > 280)
            break;
    }
    const Pptx::Presentation last = build({ textSlide(QStringLiteral("Last"), exact) });
    ASSERT_EQ(last.slides.size(), 2);
    EXPECT_EQ(last.slides.at(1).shapes.at(0).text, QStringLiteral("Last (Continued)"));
    EXPECT_TRUE(last.slides.at(1).shapes.at(1).text.isEmpty());
}

// A text slide keeps all its text as the window shows it, one paragraph a line: a question's
// heading, the list of its answers (each "<p>" a line), the words around a computed number, the
// entities decoded.
TEST(PowerPointExportTest, TextSlidesKeepEveryParagraph)
{
    Debug_ReportCounter reports;
    const QString frequency = QStringLiteral(
        "<slide><text title=\"Question Q5_1\">\r\n<b>Q.5_1 Pets - Name</b><p><lookup field=\"Q5_1\" "
        "type=\"frequency\">Question Q5_1 Frequency List <p> Hermes: 6 <p> Fish &amp; Chips: 2 <p> &lt;none>: 1 <p> "
        "</lookup><p><i>Sample Answering: <calc field=\"Q5_1\" stat=\"smpans\" format=\"0\">9</calc> "
        "responses</i></text></slide>");
    // Here "<br>" divides the answers instead of "<p>", and a "<br>" followed by two "<p>" still
    // gives a single line break.
    const QString verbatim = QStringLiteral("<slide><text title=\"Question Q3\">\r\n<b>Q.3 Comments</b><p><lookup "
                                            "field=\"Q3\">Too loud<br>Fine<br></lookup><p><p><i>Sample Answering: "
                                            "<calc field=\"Q3\">2</calc> responses</i></text></slide>\r\n");
    const Pptx::Presentation presentation = build({ frequency, verbatim });
    ASSERT_EQ(presentation.slides.size(), 2);
    EXPECT_EQ(titles(presentation), (QStringList { "Question Q5_1", "Question Q3" }));
    EXPECT_EQ(presentation.slides.at(0).shapes.at(1).text,
        QStringLiteral("Q.5_1 Pets - Name\r\nQuestion Q5_1 Frequency List\r\nHermes: 6\r\nFish & Chips: 2\r\n"
                       "<none>: 1\r\nSample Answering: 9 responses\r\n"));
    EXPECT_EQ(presentation.slides.at(1).shapes.at(1).text,
        QStringLiteral("Q.3 Comments\r\nToo loud\r\nFine\r\nSample Answering: 2 responses\r\n"));
    EXPECT_FALSE(reports.any());
}

TEST(PowerPointExportTest, TablesTakeTheirSizeFromTheRowCountAndShareTheWidth)
{
    struct Case {
        int rows;
        double size;
    };
    // The two cases stand on either side of the change of size: 14 rows are still set in 14
    // points, 15 rows in 12. Three columns share the 648 points as 216 each.
    for (const Case& c : { Case { 14, 14 }, Case { 15, 12 } }) {
        const Pptx::Presentation presentation = build({ tableSlide(QStringLiteral("T"), rowsOf(c.rows, 3)) });
        const Pptx::Table& table = presentation.slides.at(0).shapes.at(1).table;
        ASSERT_EQ(table.rowCount(), c.rows);
        EXPECT_EQ(table.rows.at(c.rows - 1).at(2).text, QStringLiteral("r%1c3").arg(c.rows));
        for (const auto& row : table.rows)
            for (const auto& cell : row)
                EXPECT_EQ(cell.fontSize, c.size);
        EXPECT_EQ(table.columnWidths, QList<double>(3, 216));
    }
    // Later rows with more fields add columns; all end equally wide.
    const Pptx::Presentation wider
        = build({ tableSlide(QStringLiteral("T"), { { "a" }, { "b", "c" }, { "d", "e", "f", "g", "h", "i", "j" } }) });
    const Pptx::Table& table = wider.slides.at(0).shapes.at(1).table;
    EXPECT_EQ(table.columnCount(), 7);
    EXPECT_EQ(table.rows.at(2).at(6).text, QStringLiteral("j"));
    EXPECT_EQ(table.columnWidths, QList<double>(7, 93)); // 648 / 7 rounded
}

// Names are matched whatever their case, and each gives both a type code and a kind to draw. The
// kind cannot be derived from the code: "Scatter (X vs. Y)" and "Cube" share -4169 but are drawn
// as a scatter and a 3-D column chart.
TEST(PowerPointExportTest, ChartTypesByName)
{
    using K = Pptx::ChartKind;
    struct Case {
        const char* name;
        int code;
        K kind;
    };
    const Case cases[] = { { "STACKED COLUMNS", 55, K::StackedColumn }, { "BARS", 60, K::Bar },
        { "Columns", 54, K::Column }, { "pie", -4102, K::Pie }, { "&Area", -4098, K::Area },
        { "Stacked Bars to 100%", 62, K::PercentBar }, { "Doughnut", -4120, K::Doughnut }, { "Line", -4101, K::Line },
        { "Polar", 82, K::Radar }, { "Scatter (X vs. Y)", -4169, K::Scatter }, { "Spline", 73, K::SmoothLine },
        { "Cube", -4169, K::Column3D }, { "Surface", -4103, K::Area }, { "-", -4100, K::Column3D } };
    for (const Case& c : cases) {
        Pptx::Chart chart;
        MSGraph_SetChartType(chart, QString::fromUtf8(c.name));
        EXPECT_EQ(chart.typeCode, c.code) << c.name;
        EXPECT_EQ(chart.kind, c.kind) << c.name;
    }
    Debug_ReportCounter reports;
    Pptx::Chart chart;
    // An unknown name is reported and gets 60, the code that "BARS" has above, so the chart still
    // has a type.
    MSGraph_SetChartType(chart, QStringLiteral("Sunburst"));
    EXPECT_EQ(chart.typeCode, 60);
    EXPECT_TRUE(reports.any());
}

TEST(PowerPointExportTest, DataSheetRowsAreSeriesAndLinesAreCategories)
{
    Pptx::Chart chart;
    MSGraphDataSheet sheet;
    // The first line names the series and each further line starts with its category. Values are
    // turned round, one list per series: "Men" gets 3 and -1, "Women" 4.5 and 0. A number is read
    // as far as it goes ("4.5x" is 4.5), a text without one counts as 0, and the blank line gives
    // no category.
    MSGraph_SetDataSheet(
        sheet, QStringLiteral("\tMen\tWomen\r\nYes\t3\t4.5x\r\n") + QString(45, u'L') + "\t-1\tn/a\r\n \r\n");
    MSGraph_Update(chart, sheet);
    EXPECT_EQ(chart.seriesNames, (QStringList { "Men", "Women" }));
    ASSERT_EQ(chart.categories.size(), 2);
    EXPECT_EQ(chart.categories.at(0), QStringLiteral("Yes"));
    EXPECT_EQ(chart.categories.at(1), String_ConstrainLen(QString(45, u'L'), 40));
    EXPECT_LE(chart.categories.at(1).size(), 40);
    EXPECT_EQ(chart.values, (QList<QList<double>> { { 3, -1 }, { 4.5, 0 } }));

    // A single row is header and data line at once.
    MSGraph_SetDataSheet(sheet, QStringLiteral("Only\t7\t8\r\n"));
    MSGraph_Update(chart, sheet);
    EXPECT_EQ(chart.categories, QStringList { "Only" });
    EXPECT_EQ(chart.values, (QList<QList<double>> { { 7 }, { 8 } }));

    // A short data line: the series names only, and a report.
    Debug_ReportCounter reports;
    // The line "y" lacks its second value. The complete line "x" is not kept either, and the
    // category "Only" left in the chart by the step before must be gone.
    MSGraph_SetDataSheet(sheet, QStringLiteral("\tA\tB\r\nx\t1\t2\r\ny\t3\r\n"));
    MSGraph_Update(chart, sheet);
    EXPECT_TRUE(reports.any());
    EXPECT_EQ(chart.seriesNames, (QStringList { "A", "B" }));
    EXPECT_TRUE(chart.categories.isEmpty());
}

TEST(PowerPointExportTest, ChartSlidesCarryTheLastChartTagsType)
{
    // Three tags compete for the type. The upper-case "CHART" counts as a chart tag and, coming
    // last, wins over "Pie"; "chartx" only begins like one and must not turn the chart into a
    // line.
    const QString markup
        = QStringLiteral("<slide><chart type=\"Pie\"></chart><CHART type=\"STACKED COLUMNS\" top=\"T\">")
        + tableHtml({ { "", "S1" }, { "a", "1" } }) + QStringLiteral("</CHART><chartx type=\"Line\"></slide>");
    const Pptx::Presentation presentation
        = build({ markup, chartSlide(QStringLiteral("-"), QStringLiteral("D"), { { "", "S" }, { "a", "1" } }) });
    ASSERT_EQ(presentation.slides.size(), 2);
    EXPECT_EQ(presentation.slides.at(0).shapes.at(1).chart.kind, Pptx::ChartKind::StackedColumn);
    EXPECT_EQ(presentation.slides.at(0).shapes.at(1).chart.values, (QList<QList<double>> { { 1 } }));
    EXPECT_EQ(presentation.slides.at(1).shapes.at(1).chart.typeCode, -4100);
}

TEST(PowerPointExportTest, GapSlides)
{
    const QString gapChart = QStringLiteral("<slide><chart type=\"COLUMNS\" top=\"Gap Q5\"><table type=\"gap\">")
        + tableHtml(kGapRows).mid(7) + QStringLiteral("</chart></slide>");
    const Pptx::Presentation presentation
        = build({ gapChart, tableSlide(QStringLiteral("Q5 gaps"), kGapRows, QStringLiteral("gap")) });
    ASSERT_EQ(presentation.slides.size(), 2);
    // From here to the end of the test this name hides the helper chartSlide.
    const Pptx::Slide& chartSlide = presentation.slides.at(0);
    // The title, the chart and one text box for each of the three data rows.
    ASSERT_EQ(chartSlide.shapes.size(), 5);
    const Pptx::Chart& chart = chartSlide.shapes.at(1).chart;
    // An ordinary "Columns" chart has the code 54; the gap chart gets 51 and no legend, though its
    // kind is the same.
    EXPECT_EQ(chart.typeCode, 51);
    EXPECT_EQ(chart.kind, Pptx::ChartKind::Column);
    EXPECT_FALSE(chart.hasLegend);
    EXPECT_EQ(chart.seriesNames, (QStringList { "Importance", "Satisfaction" }));
    const QStringList boxes { "Gap: 0.75", "Gap: -0.5", "Gap: 0" };
    for (int i = 0; i < 3; ++i) {
        const Pptx::Shape& box = chartSlide.shapes.at(2 + i);
        EXPECT_EQ(box.text, boxes.at(i));
        EXPECT_EQ(QList<double>({ box.left, box.top, box.width, box.height, box.fontSize }),
            QList<double>({ 75.0 * (i + 1), 150, 100, 30, 14 }));
    }

    const Pptx::Table& table = presentation.slides.at(1).shapes.at(1).table;
    // The header, three data rows, an empty row, the totals and the averages.
    ASSERT_EQ(table.rowCount(), 7);
    QList<QStringList> texts;
    for (const auto& row : table.rows) {
        QStringList line;
        for (const auto& cell : row)
            line << cell.text;
        texts << line;
    }
    // Given cells keep their text, computed ones have the form of PowerPoint_GapNumberText. The
    // totals are 4.25 + 3 + 2 = 9.25 and 3.5 + 3.5 + 2 = 9, their gap .25; divided by three rows
    // they give 3.08, 3 and .08.
    EXPECT_EQ(texts,
        (QList<QStringList> { { "Topic", "Importance", "Satisfaction", "Gap" }, { "Price", "4.25", "3.5", " .75" },
            { "Service", "3", "3.5", "-.5" }, { "Speed", "2", "2", " 0" }, { "", "", "", "" },
            { "Column Totals", " 9.25", " 9", " .25" }, { "Averages", " 3.08", " 3", " .08" } }));
    EXPECT_EQ(table.columnWidths, (QList<double> { 300, 104, 104, 104 }));
    EXPECT_EQ(table.rows.at(6).at(3).fontSize, 12);

    // A non-numeric average: reported, the slide keeps its title and an empty table.
    Debug_ReportCounter reports;
    const Pptx::Presentation bad = build(
        { tableSlide(QStringLiteral("Bad"), { { "T", "A", "B" }, { "x", "1", "many" } }, QStringLiteral("gap")) });
    EXPECT_TRUE(reports.any());
    const Pptx::Table& empty = bad.slides.at(0).shapes.at(1).table;
    // Two given rows and the three added ones: the table already has its full size when "many"
    // stops the work, but its first cell was not filled.
    EXPECT_EQ(empty.rowCount(), 5);
    EXPECT_TRUE(empty.rows.at(0).at(0).text.isEmpty());
}

// A blank stands where the minus sign would, the zero before the point is dropped and no zeros
// trail, so 0.75 is " .75" and 0 is " 0". At most two decimals are kept; 0.125 and -3.125, both
// exact in binary, end on the even digit 2.
TEST(PowerPointExportTest, GapNumberTexts)
{
    const QList<std::pair<double, const char*>> cases { { 0.75, " .75" }, { -0.5, "-.5" }, { 0, " 0" },
        { 12.5, " 12.5" }, { -3.125, "-3.12" }, { 0.125, " .12" }, { 1, " 1" } };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(PowerPoint_GapNumberText(value), QString::fromLatin1(text)) << value;
}

TEST(PowerPointExportTest, PackageIsSoundAndEscapesEveryText)
{
    // The entities are decoded when the markup is read and must be escaped again in the XML. The
    // character 1 is not allowed in XML 1.0 even as a reference, so it has to go, which leaves the
    // two blanks seen in the expected text. The blank after \x01 also ends the escape; without it
    // c, a and f would be read as further hex digits.
    const QString hostile = QStringLiteral("A &lt;b&gt; &amp; \"q\" \x01 caf\u00e9");
    const QStringList markups { textSlide(hostile, { hostile }), tableSlide(hostile, { { hostile, "1" } }),
        chartSlide(QStringLiteral("Bars"), hostile, { { "", hostile }, { hostile, "2" } }),
        chartSlide(QStringLiteral("Pie"), QStringLiteral("P"), rowsOf(2)),
        chartSlide(QStringLiteral("-"), QStringLiteral("D"), rowsOf(2)) };
    const Pptx::Presentation presentation = build(markups, 0, PowerPointOverview { hostile, 3, QDate(2026, 1, 1) });
    const QString folder = TestEnv::freshDir(QStringLiteral("pptx"));
    const QString path = folder + QStringLiteral("/show.pptx");
    Pptx::write(presentation, path);
    EXPECT_TRUE(TestEnv::officePackageFaults(path).isEmpty())
        << TestEnv::officePackageFaults(path).join(u'\n').toStdString();
    ZipArchive zip;
    zip.openRead(path);
    // The overview and five markups make six slides, so slide2.xml is the first text slide. The
    // charts are numbered apart from the slides, in their order: bars, pie and the 3-D columns of
    // "-".
    EXPECT_TRUE(zip.contains(QStringLiteral("ppt/slides/slide6.xml")));
    EXPECT_TRUE(zip.contains(QStringLiteral("ppt/charts/chart3.xml")));
    const QString slide = QString::fromUtf8(zip.read(QStringLiteral("ppt/slides/slide2.xml")));
    EXPECT_TRUE(slide.contains(QStringLiteral("A &lt;b&gt; &amp; &quot;q&quot;  caf\u00e9"))) << slide.toStdString();
    const QString chart = QString::fromUtf8(zip.read(QStringLiteral("ppt/charts/chart1.xml")));
    EXPECT_TRUE(chart.contains(QStringLiteral("<c:barDir val=\"bar\"/><c:grouping val=\"clustered\"/>")));
    EXPECT_TRUE(chart.contains(QStringLiteral("<c:v>A &lt;b&gt; &amp; &quot;q&quot;  caf\u00e9</c:v>")));
    EXPECT_TRUE(chart.contains(QStringLiteral("<c:v>2</c:v>")));
    EXPECT_TRUE(
        QString::fromUtf8(zip.read(QStringLiteral("ppt/charts/chart2.xml"))).contains(QStringLiteral("<c:pieChart>")));
    EXPECT_TRUE(QString::fromUtf8(zip.read(QStringLiteral("ppt/charts/chart3.xml")))
                    .contains(QStringLiteral("<c:bar3DChart>")));

    // An empty presentation is a sound package too.
    Pptx::write(Pptx::Presentation(), folder + QStringLiteral("/empty.pptx"));
    EXPECT_EQ(TestEnv::officePackageFaults(folder + QStringLiteral("/empty.pptx")), QStringList());

    // A target that cannot be written: an error, the old file whole.
    EXPECT_THROW(Pptx::write(presentation, path + QStringLiteral("/inside.pptx")), AppError);
    // On Unix this forbids new entries in the folder but not writing to the existing show.pptx.
    // The error expected below therefore depends on the writer creating a new file there before it
    // replaces the old one.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFile(folder + QStringLiteral("/probe")).open(QIODevice::WriteOnly)) {
        // The write permission is given back on this way out too, since nothing in the folder
        // could be deleted without it.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return; // the folder stays writable for root: only the case above applies
    }
    // The lambda closes the file again before the next write. That write is of an empty
    // presentation, so if it did reach the file the bytes would differ.
    const QByteArray before = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    EXPECT_THROW(Pptx::write(Pptx::Presentation(), path), AppError);
    // Restored before the next ASSERT, which would leave the test at once on failure and the
    // folder read-only.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

} // namespace
