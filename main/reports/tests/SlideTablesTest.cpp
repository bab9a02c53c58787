// The table slides' layouts: the banner table's counts, totals and percentages by base, counts
// that are no number and totals beyond 16 bits; the gap table's gaps, sums and averages with "NA"
// values and a single topic; the plain table; and how a table slide's code picks its layout.
#include "PresentationTestSupport.h"

#include "reports/SlideRecalculation.h"
#include "reports/SlideTables.h"

namespace {

using PresentationTest::Fixture;

QString tableCode(const QString& type, const QString& rows)
{
    return QStringLiteral("<slide><table title=\"Age\" heading=\"Q1\" type=\"") + type + QStringLiteral("\">") + rows
        + QStringLiteral("</table></slide>");
}

QString row(const QStringList& cells, bool header = false)
{
    const QString tag = header ? QStringLiteral("th") : QStringLiteral("td");
    QString out = QStringLiteral("<tr>");
    for (const QString& c : cells)
        out += u'<' + tag + u'>' + c + QStringLiteral("</") + tag + u'>';
    return out + QStringLiteral("</tr>");
}

// Two categories and two lines: Men 30 10 / Women 20 40 (grand total 100).
QString bannerCode(const QString& men1 = QStringLiteral("30"))
{
    return tableCode(QStringLiteral("banner"),
        row({ QStringLiteral("Age"), QStringLiteral("Yes"), QStringLiteral("No") }, true)
            + row({ QStringLiteral("Men"), men1, QStringLiteral("10") })
            + row({ QStringLiteral("Women"), QStringLiteral("20"), QStringLiteral("40") }));
}

TEST(SlideTables, BannerCellsByPercentageBase)
{
    // Grid places: rows 5, 6 the lines, row 8 the column totals; columns 2/3 "Yes", 4/5 "No",
    // 7/8 the row totals.
    struct Case {
        int16_t base;
        int row;
        int col;
        const char* text;
    };
    const Case cases[] = {
        { 1, 5, 3, "75.00%" }, // 30 of the row's 40
        { 2, 5, 3, "60.00%" }, // 30 of the column's 50
        { 3, 5, 3, "30.00%" }, // 30 of 100
        { 1, 5, 8, "100.00%" }, // a row total of its own row
        { 2, 5, 8, "40.00%" },
        { 3, 5, 8, "40.00%" },
        { 1, 8, 3, "50.00%" }, // a column total of the whole
        { 2, 8, 3, "100.00%" },
        { 3, 8, 5, "50.00%" },
        { 1, 8, 8, "100.00%" }, // the grand total
        { 2, 8, 8, "100.00%" },
        { 3, 8, 8, "100.00%" },
        { 1, 5, 7, "40" },
        { 1, 8, 2, "50" },
        { 1, 8, 7, "100" },
        { 1, 4, 3, "% Row" },
        { 2, 4, 8, "% Column" },
        { 3, 4, 5, "% Total" },
    };
    for (const Case& c : cases) {
        const TableLayout layout = Preso_BannerLayout(bannerCode(), c.base);
        EXPECT_EQ(layout.at(c.row, c.col), QLatin1String(c.text))
            << "base " << c.base << " row " << c.row << " col " << c.col;
    }

    const TableLayout layout = Preso_BannerLayout(bannerCode(), 1);
    EXPECT_EQ(layout.at(1, 1), QStringLiteral("Q1 - Age"));
    EXPECT_EQ(layout.at(3, 1), QStringLiteral("Age"));
    EXPECT_EQ(layout.at(3, 2), QStringLiteral("Yes"));
    EXPECT_EQ(layout.at(3, 4), QStringLiteral("No"));
    EXPECT_EQ(layout.at(3, 7), QStringLiteral("Row Totals"));
    EXPECT_EQ(layout.at(3, 6), QString()); // column 2c stays empty
    EXPECT_EQ(layout.at(4, 2), QStringLiteral("Count"));
    EXPECT_EQ(layout.at(6, 1), QStringLiteral("Women"));
    EXPECT_EQ(layout.at(7, 1), QString()); // the row before the totals stays empty
    EXPECT_EQ(layout.at(8, 1), QStringLiteral("Column Totals"));
    EXPECT_EQ(layout.minRows, 3 + 10);
    EXPECT_EQ(layout.minCols, 2 * 3 + 4);
    EXPECT_TRUE(layout.readOnly);
}

TEST(SlideTables, BannerZeroTotalsNoNumberCountsAndLargeCounts)
{
    // A line and a column without any count: every percentage of theirs is 0.00%.
    const QString zeros = tableCode(QStringLiteral("banner"),
        row({ QStringLiteral("Age"), QStringLiteral("Yes"), QStringLiteral("No") }, true)
            + row({ QStringLiteral("Men"), QStringLiteral("0"), QStringLiteral("5") })
            + row({ QStringLiteral("Women"), QStringLiteral("0"), QStringLiteral("0") }));
    for (int16_t base = 1; base <= 3; ++base) {
        const TableLayout layout = Preso_BannerLayout(zeros, base);
        EXPECT_EQ(layout.at(6, 3), QStringLiteral("0.00%")) << base;
        EXPECT_EQ(layout.at(6, 5), QStringLiteral("0.00%")) << base;
        EXPECT_EQ(layout.at(6, 8), QStringLiteral("0.00%")) << base;
        EXPECT_EQ(layout.at(8, 3), QStringLiteral("0.00%")) << base;
    }

    // "NA": shown with "NA" beside it, nothing added, the rest of the table drawn.
    const TableLayout na = Preso_BannerLayout(bannerCode(QStringLiteral("NA")), 1);
    EXPECT_EQ(na.at(5, 2), QStringLiteral("NA"));
    EXPECT_EQ(na.at(5, 3), QStringLiteral("NA"));
    EXPECT_EQ(na.at(5, 5), QStringLiteral("100.00%"));
    EXPECT_EQ(na.at(5, 7), QStringLiteral("10"));
    EXPECT_EQ(na.at(8, 2), QStringLiteral("20"));
    EXPECT_EQ(na.at(8, 7), QStringLiteral("70"));
    EXPECT_EQ(na.at(8, 8), QStringLiteral("100.00%"));

    // Totals beyond 32,767.
    const TableLayout large = Preso_BannerLayout(bannerCode(QStringLiteral("3000000000")), 3);
    EXPECT_EQ(large.at(5, 7), QStringLiteral("3000000010"));
    EXPECT_EQ(large.at(8, 2), QStringLiteral("3000000020"));
    EXPECT_EQ(large.at(8, 7), QStringLiteral("3000000070"));
    EXPECT_EQ(large.at(5, 3), QStringLiteral("100.00%"));

    EXPECT_EQ(Preso_CalculatePercentage(1, 2, 4, 8, 0), 0.0);
    EXPECT_EQ(Preso_CalculatePercentage(1, 2, 4, 8, 4), 0.0);
    EXPECT_EQ(Preso_BannerPercentLabel(0), QString());
}

QString gapCode(const QStringList& lines)
{
    QString rows = row({ QStringLiteral("Topic"), QStringLiteral("Importance"), QStringLiteral("Satisfaction") }, true);
    for (const QString& line : lines)
        rows += row(line.split(u'|'));
    return tableCode(QStringLiteral("gap"), rows);
}

TEST(SlideTables, GapTablesGapsSumsAndAverages)
{
    // Three topics, one "NA" counted as 0.00: lines at rows 3 to 6, N = 5.
    const TableLayout three = Preso_GapLayout(
        gapCode({ QStringLiteral("Price|4.25|3.5"), QStringLiteral("Service|NA|2"), QStringLiteral("Speed|3|1") }));
    EXPECT_EQ(three.at(1, 1), QStringLiteral("Q1 - Age"));
    EXPECT_EQ(three.at(3, 1), QStringLiteral("Topic"));
    EXPECT_EQ(three.at(3, 4), QStringLiteral("Gap"));
    EXPECT_EQ(three.at(4, 4), QStringLiteral("0.75"));
    EXPECT_EQ(three.at(5, 2), QStringLiteral("0.00"));
    EXPECT_EQ(three.at(5, 4), QStringLiteral("-2"));
    EXPECT_EQ(three.at(6, 4), QStringLiteral("2"));
    EXPECT_EQ(three.at(8, 1), QStringLiteral("Column Totals"));
    EXPECT_EQ(three.at(8, 2), QStringLiteral("7.25"));
    EXPECT_EQ(three.at(8, 3), QStringLiteral("6.5"));
    EXPECT_EQ(three.at(8, 4), QStringLiteral("0.75"));
    EXPECT_EQ(three.at(9, 1), QStringLiteral("Averages"));
    EXPECT_EQ(three.at(9, 2), QStringLiteral("2.42")); // 7.25 / 3
    EXPECT_EQ(three.at(9, 3), QStringLiteral("2.17"));
    EXPECT_EQ(three.at(9, 4), QStringLiteral("0.25"));
    EXPECT_EQ(three.minRows, 5 + 10);
    EXPECT_TRUE(three.readOnly);

    // One topic: its averages are its values.
    const TableLayout one = Preso_GapLayout(gapCode({ QStringLiteral("Price|4.25|3.5") }));
    EXPECT_EQ(one.at(7, 2), QStringLiteral("4.25"));
    EXPECT_EQ(one.at(7, 3), QStringLiteral("3.5"));
    EXPECT_EQ(one.at(7, 4), QStringLiteral("0.75"));
}

TEST(SlideTables, PlainTableUnderItsTitle)
{
    const TableLayout layout = Preso_PlainLayout(tableCode(QStringLiteral("BANNER"),
        row({ QStringLiteral("Age"), QStringLiteral("Count") }, true)
            + row({ QStringLiteral("18 to  24"), QStringLiteral("12") })));
    EXPECT_EQ(layout.at(1, 1), QStringLiteral("Q1 - Age"));
    EXPECT_EQ(layout.at(2, 1), QString());
    EXPECT_EQ(layout.at(3, 2), QStringLiteral("Count"));
    EXPECT_EQ(layout.at(4, 1), QStringLiteral("18 to 24"));
    EXPECT_EQ(layout.at(4, 2), QStringLiteral("12"));
    EXPECT_FALSE(layout.readOnly);
}

using SlideRecalculationTest = Fixture;

TEST_F(SlideRecalculationTest, ATableSlideIsDrawnInTheLayoutOfItsType)
{
    newPresentation();
    const PresentationContext p = context();
    addSlide(SlideKind::Table, QStringLiteral("Table"));
    GridStore& grid = views.table();

    // Without a heading nothing is drawn.
    const QString before = grid.text(1, 1);
    Preso_UpdateTable(p, QStringLiteral("<slide><table title=\"Blank\"></table></slide>"));
    EXPECT_EQ(grid.text(1, 1), before);

    views.tableEditable = true;
    Preso_UpdateTable(p, bannerCode());
    EXPECT_EQ(grid.text(3, 7), QStringLiteral("Row Totals"));
    EXPECT_EQ(grid.text(5, 3), QStringLiteral("75.00%"));
    ASSERT_NE(grid.format(1, 1), nullptr);
    EXPECT_TRUE(grid.format(1, 1)->bold);
    EXPECT_FALSE(views.tableEditable);

    registry.BannerPercentage = 3;
    Preso_UpdateTable(p, bannerCode());
    EXPECT_EQ(grid.text(5, 3), QStringLiteral("30.00%"));

    // "BANNER" is not "banner": drawn plain, over what was there.
    QString upper = bannerCode();
    upper.replace(QStringLiteral("\"banner\""), QStringLiteral("\"BANNER\""));
    Preso_UpdateTable(p, upper);
    EXPECT_EQ(grid.text(3, 1), QStringLiteral("Age"));
    EXPECT_EQ(grid.text(3, 2), QStringLiteral("Yes"));
    EXPECT_EQ(grid.text(4, 2), QStringLiteral("30"));
    EXPECT_EQ(grid.text(3, 7), QString());

    Preso_UpdateTable(p, gapCode({ QStringLiteral("Price|4.25|3.5") }));
    EXPECT_EQ(grid.text(4, 4), QStringLiteral("0.75"));
    EXPECT_EQ(grid.text(6, 1), QStringLiteral("Column Totals"));
}

} // namespace
