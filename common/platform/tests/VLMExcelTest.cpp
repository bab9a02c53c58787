// The workbook: sheets written from grids and slide tables and read back by the workbook reader
// (names, numbers and texts, hidden rows, every column), the progress window and its Cancel,
// opening workbooks, deleting and picking sheets, and showing the workbook with the desktop's
// program. Every workbook written passes the Office Open XML package check.
#include "platform/VLMExcel.h"
#include "host/AppEnvironment.h"
#include "host/GridStore.h"
#include "host/HostPaths.h"
#include "host/ScriptedProgress.h"
#include "host/ScriptedPrompter.h"
#include "testsupport/OfficePackageCheck.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A desktop without a spreadsheet program, or with one that records what it was asked to open.
struct FakeDesktop {
    bool registered = true;
    QStringList opened;
    // The callbacks hold a pointer to this object, so it has to outlive the workbook they are
    // given to; the tests declare it first. The first callback tells whether a program exists for
    // the file, and the second records the file and reports success.
    WorkbookDesktop desktop()
    {
        return { [this](const QString&) { return registered; },
            [this](const QString& file) {
                opened << file;
                return true;
            } };
    }
};

// Writes the workbook, checks its package and reads it back.
WorkbookSheets saveAndRead(VLMExcel& excel, const QString& name)
{
    // Calls with the same name write to the same path, so a later workbook replaces the earlier
    // one.
    const QString path = TestEnv::root() + QLatin1Char('/') + name;
    // EXPECT is used because the ASSERT macros cannot return from a function that gives back a
    // value.
    EXPECT_TRUE(excel.SaveAs(path));
    EXPECT_EQ(TestEnv::officePackageFaults(path), QStringList());
    return readWorkbook(path);
}

// Builds one HTML table, a tr for each row and a td for each cell. Cell texts go in unescaped, so
// a caller wanting a literal "<" has to pass "&lt;".
QString table(const QList<QStringList>& rows)
{
    QString html = QStringLiteral("<table>");
    for (const QStringList& row : rows) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : row)
            html += QStringLiteral("<td>") + cell + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace

TEST(VLMExcel, SlideTablesGetTheirTitlesNumberedWhenTakenAndTheDefaultWhenRefused)
{
    FakeDesktop desktop;
    ScriptedPrompter prompts;
    VLMExcel excel(prompts, desktop.desktop());
    // Excel allows at most 31 characters in a sheet name, so 40 are refused.
    const QString longTitle = QString(40, QLatin1Char('x'));
    struct Case {
        QString title;
        QString sheet;
    };
    // The cases share one workbook and depend on their order: the second and third titles are
    // numbered because the first is taken. A refused title falls back to "Sheet" and the sheet's
    // position, so the fourth sheet becomes "Sheet4". "Q1: Age?" is refused for its colon and
    // question mark, which Excel does not allow in sheet names.
    const Case cases[] = {
        { QStringLiteral("Satisfaction"), QStringLiteral("Satisfaction") },
        { QStringLiteral("Satisfaction"), QStringLiteral("Satisfaction #1") },
        { QStringLiteral("satisfaction"), QStringLiteral("satisfaction #2") }, // names are alike whatever the case
        { longTitle, QStringLiteral("Sheet4") },
        { QStringLiteral("Q1: Age?"), QStringLiteral("Sheet5") },
        { QString(), QStringLiteral("Sheet6") },
    };
    // Adding succeeds even when the title is refused; only the name changes.
    for (const Case& c : cases)
        ASSERT_TRUE(excel.AddSheetXML(table({ { QStringLiteral("Answer"), QStringLiteral("Count") } }), c.title));
    QStringList expected;
    for (const Case& c : cases)
        expected << c.sheet;
    EXPECT_EQ(excel.WorkSheets(), expected);
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << "a refused title is not reported";
    const WorkbookSheets sheets = saveAndRead(excel, QStringLiteral("names.xlsx"));
    ASSERT_EQ(int(sheets.size()), int(expected.size()));
    for (size_t i = 0; i < sheets.size(); ++i)
        EXPECT_EQ(sheets[i]->name(), expected.at(qsizetype(i)));
}

TEST(VLMExcel, NumbersAreWrittenAsNumbersAndEverythingElseAsText)
{
    GridStore grid;
    // Column 0 is left unfilled because it is not exported: grid column 1 becomes sheet column 1.
    // Sheet rows count from 1, so grid row 1 is read back as sheet row 2.
    grid.resize(2, 4);
    grid.setRowTexts(0, 1, { QStringLiteral("Zip"), QStringLiteral("Age"), QStringLiteral("Formula") });
    grid.setRowTexts(1, 1, { QStringLiteral("007"), QStringLiteral("42"), QStringLiteral("=1+1") });
    // The column type is what keeps "007" from turning into 7. "42" stands in a column without
    // this type and becomes a number.
    grid.column(1).dataType = GridColumn::DataTypeString;
    ScriptedPrompter prompts;
    VLMExcel excel(prompts);
    ASSERT_TRUE(excel.AddSheetVS(grid, QStringLiteral("Grid"), false));
    // A slide table has no column types, so each field is judged by its text alone. The last cell
    // is escaped markup that must come back as "a <b> & c".
    ASSERT_TRUE(excel.AddSheetXML(table({ { QStringLiteral("007"), QStringLiteral("42"), QStringLiteral("=1+1"),
                                      QStringLiteral("a &lt;b&gt; &amp; c") } }),
        QStringLiteral("Slide")));
    const WorkbookSheets sheets = saveAndRead(excel, QStringLiteral("types.xlsx"));
    ASSERT_EQ(sheets.size(), 2u);
    const WorkbookSheet& fromGrid = *sheets[0];
    EXPECT_EQ(fromGrid.cell(2, 1), QVariant(QStringLiteral("007"))) << "a text column stays text";
    EXPECT_EQ(fromGrid.cell(2, 2), QVariant(42.0));
    // A text starting with "=" stays text and does not become a formula.
    EXPECT_EQ(fromGrid.cell(2, 3), QVariant(QStringLiteral("=1+1")));
    const WorkbookSheet& fromSlide = *sheets[1];
    EXPECT_EQ(fromSlide.cell(1, 1), QVariant(7.0)) << "a slide's field that reads as a number is a number";
    EXPECT_EQ(fromSlide.cell(1, 2), QVariant(42.0));
    EXPECT_EQ(fromSlide.cell(1, 3), QVariant(QStringLiteral("=1+1")));
    EXPECT_EQ(fromSlide.cell(1, 4), QVariant(QStringLiteral("a <b> & c"))) << "the markup's texts decoded";
}

TEST(VLMExcel, HiddenRowsLeaveNoEmptyRowsWithOrWithoutTheFilterQuestion)
{
    GridStore grid;
    grid.resize(5, 2);
    for (int r = 0; r < 5; ++r)
        grid.setText(r, 1, QStringLiteral("row ") + QString::number(r));
    // Rows 1 and 3 are hidden between visible ones, so a writer that skipped them without closing
    // up would leave gaps.
    grid.rowProps(1).hidden = true;
    grid.rowProps(3).hidden = true;
    const QStringList shown = { QStringLiteral("row 0"), QStringLiteral("row 2"), QStringLiteral("row 4") };
    const QStringList all = { QStringLiteral("row 0"), QStringLiteral("row 1"), QStringLiteral("row 2"),
        QStringLiteral("row 3"), QStringLiteral("row 4") };
    struct Case {
        const char* name;
        bool useFilter;
        std::optional<PromptAnswer> answer; // to "save only the records you are viewing?"
        QStringList rows;
    };
    // Without the filter option hidden rows are dropped and no question comes. With it the user
    // decides, and No brings the hidden rows back into the sheet.
    const Case cases[] = {
        { "no filter: hidden rows left out, nobody asked", false, std::nullopt, shown },
        { "filter, only the rows viewed", true, PromptAnswer::Yes, shown },
        { "filter, every record", true, PromptAnswer::No, all },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompts;
        // An answer is queued just for the cases that ask, and the message count below confirms
        // that the question came once or not at all.
        if (c.answer)
            prompts.queueAnswer(*c.answer);
        VLMExcel excel(prompts);
        ASSERT_TRUE(excel.AddSheetVS(grid, QString(), c.useFilter));
        EXPECT_EQ(prompts.messages().size(), c.answer ? 1 : 0);
        const WorkbookSheets sheets = saveAndRead(excel, QStringLiteral("hidden.xlsx"));
        ASSERT_EQ(sheets.size(), 1u);
        QStringList rows;
        // Reading up to rowCount() makes a gap visible as an empty text in the list. With rows 1
        // and 3 hidden, "row 2" has to be in sheet row 2 and "row 4" in sheet row 3.
        for (int r = 1; r <= sheets[0]->rowCount(); ++r)
            rows << sheets[0]->text(r, 1);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(VLMExcel, EveryColumnOfAWideGridIsWritten)
{
    GridStore grid;
    // 301 grid columns give 300 in the sheet, as column 0 is left out.
    grid.resize(1, 301);
    for (int c = 1; c <= 300; ++c)
        grid.setText(0, c, QStringLiteral("c") + QString::number(c));
    ScriptedPrompter prompts;
    VLMExcel excel(prompts);
    ASSERT_TRUE(excel.AddSheetVS(grid, QStringLiteral("Wide"), false));
    const WorkbookSheets sheets = saveAndRead(excel, QStringLiteral("wide.xlsx"));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->columnCount(), 300);
    // Column 257 is the first beyond the 256 columns of the old xls format, so a writer bound to
    // that limit would lose it.
    EXPECT_EQ(sheets[0]->text(1, 257), QStringLiteral("c257"));
    EXPECT_EQ(sheets[0]->text(1, 300), QStringLiteral("c300"));
}

TEST(VLMExcel, TheProgressWindowShowsEachSheetAndCancelKeepsTheRowsWritten)
{
    GridStore grid;
    grid.resize(10, 2);
    for (int r = 0; r < 10; ++r)
        grid.setText(r, 1, QString::number(r));
    // The workbook is not handed this object, yet the test reads the opened windows from it, so it
    // has to exist before the export starts.
    ScriptedProgress progress;
    progress.cancelAfter(3);
    ScriptedPrompter prompts;
    VLMExcel excel(prompts);
    // Cancel makes the call return false, but the sheet is neither removed nor emptied: it is
    // still the first of the two sheets read back below.
    EXPECT_FALSE(excel.AddSheetVS(grid, QStringLiteral("Cancelled"), false));
    ASSERT_EQ(progress.openings().size(), 1);
    EXPECT_EQ(progress.openings().at(0).title, QStringLiteral("Exporting to Excel"));
    EXPECT_EQ(progress.openings().at(0).message, QStringLiteral("Generating Worksheet..."));
    EXPECT_TRUE(progress.openings().at(0).allowCancel);
    // The window has to be closed on the cancelled path as well.
    EXPECT_FALSE(progress.visible());

    // With the progress bar off the next sheet opens no window, and the earlier Cancel does not
    // carry over to it: both of its rows are written.
    excel.setShowProgressBar(false);
    ASSERT_TRUE(
        excel.AddSheetXML(table({ { QStringLiteral("a") }, { QStringLiteral("b") } }), QStringLiteral("Quiet")));
    EXPECT_EQ(progress.openings().size(), 1) << "the caller's own progress window stays";

    const WorkbookSheets sheets = saveAndRead(excel, QStringLiteral("cancelled.xlsx"));
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0]->rowCount(), 3) << "the rows written before Cancel stay";
    EXPECT_EQ(sheets[1]->rowCount(), 2);
}

TEST(VLMExcel, OpenedWorkbooksGiveTheirSheetsAndDamagedOnesNothing)
{
    ScriptedPrompter prompts;
    VLMExcel writer(prompts);
    ASSERT_TRUE(writer.AddSheetXML(table({ { QStringLiteral("x"), QStringLiteral("1") } }), QStringLiteral("One")));
    ASSERT_TRUE(writer.AddSheetXML(table({ { QStringLiteral("y") } }), QStringLiteral("Two")));
    const QString path = TestEnv::root() + QLatin1String("/two.xlsx");
    ASSERT_TRUE(writer.SaveAs(path));

    // A second object opens the file, so what it lists comes from the disk and not from the
    // writer's memory. Until then it has no sheets.
    VLMExcel excel(prompts);
    EXPECT_EQ(excel.WorkSheets(), QStringList());
    excel.OpenFile(path);
    EXPECT_EQ(excel.WorkSheets(), (QStringList { QStringLiteral("One"), QStringLiteral("Two") }));
    ASSERT_TRUE(excel.Worksheet(1));
    EXPECT_EQ(excel.Worksheet(1)->cell(1, 2), QVariant(1.0));
    // Asking for a sheet past the end quietly gives null, so a caller can count upwards until
    // nothing comes back.
    EXPECT_EQ(excel.Worksheet(3), nullptr);
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << "one past the last sheet is not reported";

    // Sheets are numbered from 1, so 0 is out of range. Unlike the lookup above, deleting out of
    // range is reported, and the workbook keeps both sheets.
    excel.DeleteSheet(0);
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("Index Out of Bounds")));
    EXPECT_EQ(excel.sheetCount(), 2);
    // The sheets behind a deleted one move up: "Two" is now the first.
    excel.DeleteSheet(1);
    EXPECT_EQ(excel.WorkSheets(), QStringList { QStringLiteral("Two") });

    const QByteArray whole = TestEnv::readBytes(path);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // A zip archive keeps its directory at the end, so losing the last 100 bytes makes the whole
    // file unreadable although most of the data is there. The second case is plain text under the
    // xlsx name.
    const Case damaged[] = {
        { "cut off", whole.left(whole.size() - 100) },
        { "no zip", QByteArray("Answer\tCount\r\n") },
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.name);
        const QString bad = TestEnv::root() + QLatin1String("/bad.xlsx");
        TestEnv::writeBytes(bad, c.bytes);
        VLMExcel reader(prompts);
        // A failed opening does not reach the caller as an error: the workbook stays empty,
        // lookups give null, and the failure shows up in the diagnostics alone.
        reader.OpenFile(bad);
        EXPECT_EQ(reader.WorkSheets(), QStringList());
        EXPECT_EQ(reader.Worksheet(1), nullptr);
        EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("'VLMExcel.OpenFile', 321")));
    }
}

TEST(VLMExcel, SheetsBeingWrittenAreReadAndDeletedBeforeTheSave)
{
    ScriptedPrompter prompts;
    VLMExcel excel(prompts);
    for (const char* title : { "One", "Two", "Three" })
        ASSERT_TRUE(excel.AddSheetXML(
            table({ { QString::fromLatin1(title), QStringLiteral("1") } }), QString::fromLatin1(title)));
    // Nothing has been saved yet, so the sheets are read while the workbook is still being built.
    // The "1" already counts as the number 1.
    ASSERT_TRUE(excel.Worksheet(2));
    EXPECT_EQ(excel.Worksheet(2)->text(1, 1), QStringLiteral("Two"));
    EXPECT_EQ(excel.Worksheet(2)->cell(1, 2), QVariant(1.0));
    EXPECT_EQ(excel.Worksheet(4), nullptr);

    // With three sheets, 4 is the first number out of range. The report leaves the list as it was,
    // so the next deletion still finds "Two" at 2.
    excel.DeleteSheet(4);
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("Index Out of Bounds")));
    excel.DeleteSheet(2);
    EXPECT_EQ(excel.WorkSheets(), (QStringList { QStringLiteral("One"), QStringLiteral("Three") }));
    ASSERT_TRUE(excel.AddSheetXML(table({ { QStringLiteral("again") } }), QStringLiteral("Two")))
        << "a deleted sheet's name is free again";

    const WorkbookSheets sheets = saveAndRead(excel, QStringLiteral("deleted.xlsx"));
    QStringList names;
    for (const auto& sheet : sheets)
        names << sheet->name();
    // The new "Two" goes to the end and does not take back the deleted sheet's place, so the order
    // is One, Three, Two.
    EXPECT_EQ(names, (QStringList { QStringLiteral("One"), QStringLiteral("Three"), QStringLiteral("Two") }));
    EXPECT_EQ(sheets[2]->text(1, 1), QStringLiteral("again"));
    EXPECT_EQ(excel.WorkSheets(), names) << "the names stay after the save";
    // Number 1 is in range, yet the count stays at 3: once saved, the workbook takes no more
    // deletions.
    excel.DeleteSheet(1);
    EXPECT_EQ(excel.sheetCount(), 3) << "nothing is deleted from a saved workbook";
}

TEST(VLMExcel, ShowHandsASavedWorkbookToTheDesktopsProgramOrSaysOneIsNeeded)
{
    ScriptedPrompter prompts;
    FakeDesktop desktop;
    desktop.registered = false;
    {
        VLMExcel excel(prompts, desktop.desktop());
        ASSERT_TRUE(excel.AddSheetXML(table({ { QStringLiteral("a") } }), QStringLiteral("A")));
        // Without a registered program the user gets a message and Show() returns false before any
        // file is handed over.
        EXPECT_FALSE(excel.Show());
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(
            prompts.messages().at(0).text, QStringLiteral("Microsoft Excel must be installed to use this feature"));
        EXPECT_EQ(prompts.messages().at(0).title, appEnv().productNameLong());
        EXPECT_TRUE(desktop.opened.isEmpty());
    }
    desktop.registered = true;
    VLMExcel excel(prompts, desktop.desktop());
    ASSERT_TRUE(excel.AddSheetXML(table({ { QStringLiteral("a") } }), QStringLiteral("A")));
    EXPECT_TRUE(excel.Show());
    ASSERT_EQ(desktop.opened.size(), 1);
    // SaveAs() was never called here: Show() writes the workbook to the temporary folder by
    // itself. The file has to be complete by the time the desktop gets it, which the package check
    // and the reading back confirm.
    EXPECT_TRUE(desktop.opened.at(0).startsWith(HostPaths::tempDir()));
    EXPECT_EQ(TestEnv::officePackageFaults(desktop.opened.at(0)), QStringList());
    EXPECT_EQ(readWorkbook(desktop.opened.at(0)).at(0)->text(1, 1), QStringLiteral("a"));
    // The one message is from the refused attempt above, as both workbooks share this prompter;
    // the successful one adds none.
    EXPECT_EQ(prompts.messages().size(), 1);
}
