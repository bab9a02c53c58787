// Workbooks and LibreOffice Calc: what the workbook writes (sheet names, numbers and texts,
// hidden rows, every column) is what Calc reads, and the .xlsx and .xls files Calc makes of a
// small spreadsheet are read back with their sheets in order and their cells. Skips where soffice
// is not installed.
#include "host/GridStore.h"
#include "host/ScriptedPrompter.h"
#include "host/xml/XmlDocument.h"
#include "platform/VLMExcel.h"
#include "testsupport/OfficeConvert.h"
#include "testsupport/OfficePackageCheck.h"
#include "testsupport/TestEnvironment.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// The type is kept beside the text because "007" as a text and 7 as a number are different results
// for these tests.
struct CalcCell {
    QString type; // office:value-type: "float", "string", ...
    QString text;
    bool operator==(const CalcCell&) const = default;
};
// Only cells with a value type are entered, so the map's size is the number of filled cells, and
// asking for an empty one gives a CalcCell with two empty texts.
struct CalcSheet {
    QString name;
    QMap<QPair<int, int>, CalcCell> cells; // (row, column) from 1
};

// The sheets of a flat OpenDocument spreadsheet as Calc wrote it.
QList<CalcSheet> readFlatSpreadsheet(const QString& path)
{
    XmlDocument document;
    // A file that does not parse is recorded as a failure without ending the test, so a caller has
    // to check the number of sheets before it uses an index.
    EXPECT_TRUE(document.load(path)) << document.parseError().reason.toStdString();
    QList<CalcSheet> sheets;
    for (const XmlNode& table : document.documentElement().descendantElements(QStringLiteral("table:table"))) {
        CalcSheet sheet { table.attribute(QStringLiteral("table:name")).value_or(QString()), {} };
        // row and column count what has been passed so far, from 0; the keys add one to get
        // positions from 1.
        int row = 0;
        for (const XmlNode& rowNode : table.descendantElements(QStringLiteral("table:table-row"))) {
            int column = 0;
            for (const XmlNode& cell : rowNode.childElements()) {
                // A run of equal neighbours is written as one element with a repeat count. Without
                // it, the cells after the run would land too far left.
                const int repeat = cell.attribute(QStringLiteral("table:number-columns-repeated"))
                                       .value_or(QStringLiteral("1"))
                                       .toInt();
                const QString type = cell.attribute(QStringLiteral("office:value-type")).value_or(QString());
                // An element without a value type is an empty cell. It still takes up room: after
                // an empty run of 3 at the start of a row, the next text belongs in column 4.
                if (type.isEmpty()) {
                    column += repeat;
                    continue;
                }
                for (int i = 0; i < repeat; ++i)
                    sheet.cells.insert({ row + 1, ++column }, { type, cell.text() });
            }
            // A run of equal rows, such as blank ones, is one element too, so the next row moves
            // on by the whole run.
            row += rowNode.attribute(QStringLiteral("table:number-rows-repeated"))
                       .value_or(QStringLiteral("1"))
                       .toInt();
        }
        sheets << sheet;
    }
    return sheets;
}

// The texts go into the markup as they are, so a caller has to escape them: "&amp;" for an
// ampersand.
QString slideTable(const QList<QStringList>& rows)
{
    QString html = QStringLiteral("<table>");
    for (const QStringList& row : rows)
        html += QStringLiteral("<tr><td>") + row.join(QStringLiteral("</td><td>")) + QStringLiteral("</td></tr>");
    return html + QStringLiteral("</table>");
}

} // namespace

TEST(WorkbookOffice, CalcReadsTheSheetsTheWorkbookWrites)
{
    if (TestEnv::sofficePath().isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    const QString dir = TestEnv::freshDir(QStringLiteral("calc"));
    ScriptedPrompter prompts;
    VLMExcel excel(prompts);
    const QString table = slideTable({ { QStringLiteral("Answer"), QStringLiteral("Count") },
        { QStringLiteral("Yes &amp; no"), QStringLiteral("12") } });
    // The same name three times: the later sheets must come out as "Satisfaction #1" and
    // "Satisfaction #2", since a workbook cannot hold two sheets of one name.
    ASSERT_TRUE(excel.AddSheetXML(table, QStringLiteral("Satisfaction")));
    ASSERT_TRUE(excel.AddSheetXML(table, QStringLiteral("Satisfaction")));
    ASSERT_TRUE(excel.AddSheetXML(table, QStringLiteral("Satisfaction")));
    // 40 characters are more than the 31 Excel allows for a sheet name, so the sheet is named by
    // its place, "Sheet4".
    ASSERT_TRUE(excel.AddSheetXML(table, QString(40, QLatin1Char('t'))));

    GridStore grid;
    // 301 columns give the indexes 0 to 300. Column 0 gets no text and is not written, so grid
    // column 1 becomes the first sheet column.
    grid.resize(4, 301);
    grid.setRowTexts(0, 1, { QStringLiteral("Zip"), QStringLiteral("Age"), QStringLiteral("Formula") });
    grid.setRowTexts(1, 1, { QStringLiteral("007"), QStringLiteral("42"), QStringLiteral("=1+1") });
    grid.setRowTexts(2, 1, { QStringLiteral("hidden") });
    grid.setRowTexts(3, 1, { QStringLiteral("last") });
    // The hidden row is left out and the rows below it close up: grid rows 0, 1 and 3 become sheet
    // rows 1, 2 and 3.
    grid.rowProps(2).hidden = true;
    // The text type keeps the zeros of "007". The "42" in the next column has no such type and is
    // written as a number.
    grid.column(1).dataType = GridColumn::DataTypeString;
    // Together with the three headings this fills 300 header cells, far enough to need column
    // names of two letters.
    for (int c = 4; c <= 300; ++c)
        grid.setText(0, c, QStringLiteral("c") + QString::number(c));
    ASSERT_TRUE(excel.AddSheetVS(grid, QStringLiteral("Grid"), false));

    const QString workbook = dir + QLatin1String("/written.xlsx");
    ASSERT_TRUE(excel.SaveAs(workbook));
    // The package is checked by itself first, because Calc may open a file that has faults.
    EXPECT_EQ(TestEnv::officePackageFaults(workbook), QStringList());
    QString log;
    const QString flat = TestEnv::convertWithOffice(workbook, QStringLiteral("fods"), dir, &log);
    ASSERT_FALSE(flat.isEmpty()) << log.toStdString();
    const QList<CalcSheet> sheets = readFlatSpreadsheet(flat);
    QStringList names;
    for (const CalcSheet& sheet : sheets)
        names << sheet.name;
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("Satisfaction"), QStringLiteral("Satisfaction #1"),
            QStringLiteral("Satisfaction #2"), QStringLiteral("Sheet4"), QStringLiteral("Grid") }));
    // The checks below index sheets 1 and 4, so a wrong count has to end the test here.
    ASSERT_EQ(sheets.size(), 5);
    EXPECT_EQ(sheets[1].cells.value({ 2, 1 }), (CalcCell { QStringLiteral("string"), QStringLiteral("Yes & no") }));
    EXPECT_EQ(sheets[1].cells.value({ 2, 2 }), (CalcCell { QStringLiteral("float"), QStringLiteral("12") }));

    const CalcSheet& fromGrid = sheets[4];
    struct Case {
        int row, column;
        CalcCell cell;
    };
    // Rows and columns count from 1, so grid row 1 with its "007" is looked up in sheet row 2. The
    // text "=1+1" must stay a text and not be calculated.
    const Case cases[] = {
        { 2, 1, { QStringLiteral("string"), QStringLiteral("007") } },
        { 2, 2, { QStringLiteral("float"), QStringLiteral("42") } },
        { 2, 3, { QStringLiteral("string"), QStringLiteral("=1+1") } },
        { 3, 1, { QStringLiteral("string"), QStringLiteral("last") } }, // the hidden row left no gap
        { 1, 300, { QStringLiteral("string"), QStringLiteral("c300") } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(fromGrid.cells.value({ c.row, c.column }), c.cell) << c.row << "," << c.column;
    // The total of 304 also catches cells that should not be there, such as one from the hidden
    // row.
    EXPECT_EQ(fromGrid.cells.size(), 300 + 3 + 1) << "the header row, the row written, the last row";
}

TEST(WorkbookOffice, WorkbooksCalcMakesAreReadWithTheirSheetsInOrder)
{
    if (TestEnv::sofficePath().isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    const QString dir = TestEnv::freshDir(QStringLiteral("made"));
    // The part after the colon names the export filter soffice is to use for the .xls file.
    for (const char* filter : { "xlsx", "xls:MS Excel 97" }) {
        SCOPED_TRACE(filter);
        QString log;
        const QString made = TestEnv::convertWithOffice(
            QStringLiteral(QUORVEX_TEST_DATA_DIR "/three-sheets.fods"), QLatin1String(filter), dir, &log);
        ASSERT_FALSE(made.isEmpty()) << log.toStdString();
        ScriptedPrompter prompts;
        VLMExcel excel(prompts);
        excel.OpenFile(made);
        // The sheet without cells must still be listed, or the numbers of those after it would
        // shift.
        EXPECT_EQ(excel.WorkSheets(),
            (QStringList { QStringLiteral("Answers"), QStringLiteral("Empty"), QStringLiteral("Last one") }));
        const auto answers = excel.Worksheet(1);
        ASSERT_TRUE(answers);
        EXPECT_EQ(answers->text(1, 2), QStringLiteral("Age"));
        EXPECT_EQ(answers->text(2, 1), QStringLiteral("Ann Müller"));
        // A number cell comes back as a double, while the "007" beside it was a text in the
        // spreadsheet and stays one.
        EXPECT_EQ(answers->cell(2, 2), QVariant(42.0));
        EXPECT_EQ(answers->cell(2, 3), QVariant(QStringLiteral("007")));
        EXPECT_EQ(answers->cell(3, 2), QVariant()) << "an empty cell";
        EXPECT_EQ(answers->cell(3, 3), QVariant(-1.25));
        // The second sheet exists but is empty, unlike a sheet number past the end, which gives a
        // null pointer.
        EXPECT_EQ(excel.Worksheet(2)->cellCount(), 0);
        const auto last = excel.Worksheet(3);
        ASSERT_TRUE(last);
        // The first cell is empty and must not pull the 3.5 from column 2 into its place.
        EXPECT_EQ(last->cell(1, 1), QVariant());
        EXPECT_EQ(last->cell(1, 2), QVariant(3.5));
        EXPECT_EQ(last->text(3, 1), QStringLiteral("end"));
        EXPECT_EQ(excel.Worksheet(4), nullptr);
    }
}
