// Grid exports: delimited text and the HTML page of the fixture grid against their expected
// files, the data-row text file, the filtered-save question, the workbook, and failed saves
// reported as failures, also when the workbook library cannot be loaded.
#include "GridTestFixture.h"
#include "files/fg_GridText.h"
#include "files/fg_SaveAs.h"
#include "host/AppEnvironment.h"
#include "host/HostPaths.h"
#include "host/ScriptedPrompter.h"
#include "host/SettingsStore.h"
#include "host/Win1252.h"
#include "host/gui/Grid.h"
#include "platform/VLMExcel.h"
#include "platform/fg_Export.h"
#include "platform/fg_Helpers.h"
#include "testsupport/FileTestSupport.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// QUORVEX_TEST_DATA_DIR must be a string literal, because the preprocessor joins it to "/grid/"
// inside QStringLiteral.
QString expectedFile(const QString& name)
{
    return QStringLiteral(QUORVEX_TEST_DATA_DIR "/grid/") + name;
}

// A folder the program cannot write into (also for root: it is a file, not a folder).
QString unwritablePath(const QString& name)
{
    // The returned path runs through a plain file, so a save to it fails whatever rights the user
    // has. Writing the byte first matters: a path that was merely missing could be created by a
    // save.
    const QString blocker = TestEnv::freshDir(QStringLiteral("blocked")) + QLatin1String("/not a folder");
    TestEnv::writeBytes(blocker, "x");
    return blocker + u'/' + name;
}

// The workbook library a test names is put back after every test.
const bool kWriterLibraryRestored = TestEnv::restoredAfterEveryTest([] {
    // Setting a library returns the name and version it replaces, so the current pair is read by
    // setting an empty one and putting the answer back at once. The returned function keeps that
    // pair by value and sets it again later.
    const std::pair<QString, int> library = VLMExcel::setWriterLibrary(QString(), 0);
    VLMExcel::setWriterLibrary(library.first, library.second);
    return [library] { VLMExcel::setWriterLibrary(library.first, library.second); };
});

class GridExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The quote character is held outside the grid, and the expected files are written with
        // double quotes, so it is set before each test.
        setQuoteChar(QStringLiteral("\""));
        // The folder has to start empty: the workbook tests compare its whole list of entries to
        // find leftover files.
        mDir = TestEnv::freshDir(QStringLiteral("export"));
    }
    QString mDir;
    ScriptedPrompter mPrompts; // for the runs that ask nothing
};

} // namespace

TEST_F(GridExportTest, DelimitedTextMatchesTheExpectedFiles)
{
    // Rows and columns count from 0. First column 1 leaves out the row numbers in column 0, and
    // first row 1 leaves out the header.
    struct Case {
        const char* expected;
        const char* separator;
        int firstRow;
        int firstCol;
        bool skipHidden;
    };
    const Case cases[] = {
        // Every row, hidden ones too; a comma needs no quotes with a tab, a double quote and a
        // line break do (RFC 4180: the quote written twice, the line break kept).
        { "saveas-tab.txt", "\t", 0, 1, false },
        // Commas in a text enclose it in quotes too; the hidden row is left out.
        { "saveas-comma-blank.txt", ", ", 0, 1, true },
        // Two cells per line from column 3: one separator, none at the end.
        { "saveas-comma-from-col3.txt", ",", 1, 3, false },
    };
    auto grid = GridTest::fixtureGrid();
    for (const Case& c : cases) {
        // The output takes the expected file's name, so one field names both files and the cases
        // do not overwrite each other.
        const QString out = mDir + u'/' + QString::fromUtf8(c.expected);
        ASSERT_TRUE(
            fg_SaveAs(grid->store(), out, QString::fromUtf8(c.separator), c.firstRow, c.firstCol, c.skipHidden));
        // Bytes are compared, not decoded text, so the encoding and the kind of line break count
        // too.
        EXPECT_EQ(TestEnv::readBytes(out), TestEnv::readBytes(expectedFile(QString::fromUtf8(c.expected))))
            << c.expected;
    }
}

TEST_F(GridExportTest, DelimitedTextThatCannotBeWrittenIsAFailure)
{
    auto grid = GridTest::fixtureGrid();
    EXPECT_FALSE(fg_SaveAs(grid->store(), unwritablePath(QStringLiteral("x.txt")), QStringLiteral("\t"), 0, 1, false));
    // The report carries the name of the procedure that writes the file, not that of fg_SaveAs,
    // which only returns false.
    EXPECT_TRUE(FileTest::diagnostics().contains(QStringLiteral("'File_Output'")));
}

TEST_F(GridExportTest, FileSaveWritesTheDataRowsAndReportsAFailedWrite)
{
    auto grid = GridTest::fixtureGrid();
    const QString out = mDir + QLatin1String("/rows.txt");
    TestEnv::writeBytes(out, "an older and longer content that is replaced whole\r\n");
    ASSERT_TRUE(fg_FileSave(grid->store(), out));
    // The file is in Windows-1252, so it is decoded before it is compared with Qt strings.
    const QString text = Win1252::decode(TestEnv::readBytes(out));
    // Stored values are written, not shown ones: the drop-down cell gives 1 where the grid shows
    // Yes. Column 0 is left out, and the comma in the name brings no quotes, unlike in fg_SaveAs
    // with a comma as separator.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Smith, John\t1\t12.5\tTrue\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("Name"))) << "the header row is never written";
    EXPECT_TRUE(text.contains(QStringLiteral("Hidden row")));
    // Empty cells keep their tabs, so Last is followed by three of them before True, and the final
    // line ends in a line break as well.
    EXPECT_TRUE(text.endsWith(QStringLiteral("Last\t\t\tTrue\r\n")));

    EXPECT_FALSE(fg_FileSave(grid->store(), unwritablePath(QStringLiteral("rows.txt"))));
    EXPECT_TRUE(FileTest::diagnostics().contains(QStringLiteral("'fg_FileSave', ")));
}

TEST_F(GridExportTest, HtmlPageMatchesTheExpectedFile)
{
    auto grid = GridTest::fixtureGrid();
    // An inch has 1440 twips, so 96 dots per inch give 15 twips to a pixel and the fixture's 1800
    // twip column is 120 pixels wide. At another resolution the page's sizes would differ, so the
    // test stops here.
    ASSERT_DOUBLE_EQ(grid->twipsPerPixel(), 15.0) << "the expected page assumes 96 dots per inch";
    // The title holds an ampersand and angle brackets so that the page has to deal with markup
    // characters outside the cells too.
    const QByteArray page
        = Win1252::encode(fg_HtmlPage(grid->store(), fg_Look(*grid), QStringLiteral("Results: Q&A <2024>")));
    EXPECT_EQ(page, TestEnv::readBytes(expectedFile(QStringLiteral("page.htm"))));
}

TEST_F(GridExportTest, HtmlCellsFollowAlignmentAndOutline)
{
    Grid g;
    g.setRows(5);
    g.setCols(3);
    g.setColWidth(0, 300);
    g.setColWidth(1, 1200);
    g.setColWidth(2, 1500);
    g.setRowTexts(1, { QString(), QStringLiteral("Group"), QStringLiteral("x") });
    g.setRowTexts(2, { QString(), QStringLiteral("member"), QStringLiteral("y") });
    g.setRowTexts(3, { QString(), QStringLiteral("Sub"), QStringLiteral("z") });
    g.setRowTexts(4, { QString(), QStringLiteral("deep"), QStringLiteral(" ") });
    // Column 1 carries the tree. Row 1 is a node of level 1 with row 2 below it, and row 3 a node
    // of level 2 with row 4 below it.
    g.outline().setOutlineCol(1);
    g.outline().setOutlineBar(1);
    g.outline().setIsSubtotal(1, true);
    g.outline().setRowOutlineLevel(1, 1);
    g.outline().setIsSubtotal(3, true);
    g.outline().setRowOutlineLevel(3, 2);
    g.setColAlignment(2, Grid::AlignCenterBottom);
    const QString page = fg_HtmlPage(g.store(), fg_Look(g), QStringLiteral("t"));
    // One outline level is four of these marks, written without a semicolon, while a blank cell
    // gets a single one with a semicolon. The two spellings are part of the expected page.
    const QString one = QStringLiteral("&nbsp&nbsp&nbsp&nbsp");
    EXPECT_TRUE(page.contains(u'>' + one + QLatin1String("Group</TD>")));
    EXPECT_TRUE(page.contains(u'>' + one + QLatin1String("member</TD>"))) << "data rows take the node's indent";
    // Row 4 has no level of its own set here. It takes level 2 from the node in row 3, which makes
    // two indents, or eight marks.
    EXPECT_TRUE(page.contains(u'>' + one + one + QLatin1String("deep</TD>")));
    EXPECT_TRUE(page.contains(QLatin1String(" ALIGN=CENTER VALIGN=BOTTOM>x</TD>")));
    EXPECT_TRUE(page.contains(QLatin1String(" ALIGN=CENTER VALIGN=BOTTOM>&nbsp;</TD>"))) << "a single blank";
}

TEST_F(GridExportTest, SaveAsHtmlShowsTheWrittenPageInTheBrowser)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("browser"));
    const QString record = dir + QLatin1String("/args.txt");
    const QString browser = dir + QLatin1String("/browser.sh");
    // The script stands in for a browser and writes its arguments one to a line. It fills a .tmp
    // file and then renames it, so the wait below, which only looks for the name, cannot meet a
    // half-written record.
    TestEnv::writeBytes(browser,
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + record.toUtf8() + ".tmp\"\nmv \"" + record.toUtf8() + ".tmp\" \""
            + record.toUtf8() + "\"\n");
    // Without the execute right the script could not be started as a program.
    QFile::setPermissions(browser, QFile::permissions(browser) | QFile::ExeOwner);
    appEnv().settings().setVal(QStringLiteral("Web Browser"), browser);

    auto grid = GridTest::fixtureGrid();
    fg_SaveAsHTML(mPrompts, grid->store(), fg_Look(*grid), QStringLiteral("Results"), false);
    // The browser runs on its own: wait for what it writes (at most a minute, for a hang).
    for (int i = 0; i < 1200 && !QFile::exists(record); ++i)
        QThread::msleep(50);
    // Trimming takes off the line break that printf adds. What remains is read as one URL, so the
    // browser has to be given the page as its only argument.
    const QString url = QString::fromUtf8(TestEnv::readBytes(record)).trimmed();
    const QString file = QUrl(url).toLocalFile();
    ASSERT_TRUE(QFileInfo(file).isFile()) << url.toStdString();
    EXPECT_TRUE(file.startsWith(HostPaths::tempDir()));
    EXPECT_TRUE(file.endsWith(QLatin1String(".htm")));
    // The expected page is built anew from the same grid, look and title, so this check does not
    // depend on the screen resolution as the one against page.htm does.
    EXPECT_EQ(TestEnv::readBytes(file),
        Win1252::encode(fg_HtmlPage(grid->store(), fg_Look(*grid), QStringLiteral("Results"))));
}

TEST_F(GridExportTest, SaveAllRecordsAsksOnlyWhenRowsAreHidden)
{
    auto grid = GridTest::fixtureGrid();
    ScriptedPrompter prompts;
    // Row 3 is the only row the fixture hides. With it shown there is nothing to ask, so no answer
    // is queued and the function returns true by itself.
    grid->setRowHidden(3, false);
    EXPECT_TRUE(fg_SaveAllRecords(prompts, grid->store()));
    EXPECT_TRUE(prompts.messages().isEmpty());

    grid->setRowHidden(3, true);
    prompts.queueAnswer(PromptAnswer::Yes);
    // The result says whether all records are to be saved, not whether the user agreed: Yes to the
    // question gives false, and No gives true.
    EXPECT_FALSE(fg_SaveAllRecords(prompts, grid->store())) << "Yes saves only the rows shown";
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().at(0).title, QStringLiteral("Save Filtered Database"));
    EXPECT_EQ(prompts.messages().at(0).text,
        QStringLiteral("You are currently viewing a subset or filtered view of the actual database.\r\n"
                       "Do you want to save only the records you are viewing?"));
    EXPECT_EQ(prompts.messages().at(0).buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompts.messages().at(0).icon, PromptIcon::None);
    prompts.queueAnswer(PromptAnswer::No);
    EXPECT_TRUE(fg_SaveAllRecords(prompts, grid->store()));
}

TEST_F(GridExportTest, WorkbookIsWrittenWholeOrReportedAsAFailure)
{
    auto grid = GridTest::fixtureGrid();
    const QString out = mDir + QLatin1String("/grid.xlsx");
    TestEnv::writeBytes(out, "older content");
    ASSERT_TRUE(fg_FileExportXLS(mPrompts, grid->store(), out));
    // An .xlsx file is a ZIP archive, and these four bytes open its first entry. They also show
    // that the older content is gone from the front of the file.
    EXPECT_TRUE(TestEnv::readBytes(out).startsWith("PK\x03\x04"));
    EXPECT_TRUE(FileTest::folderEntries(mDir) == QStringList { QStringLiteral("grid.xlsx") })
        << "no temporary file is left";

    ScriptedPrompter prompts;
    // Here the workbook itself can be built and only the save fails, so the report names
    // VLMExcel.SaveAs.
    EXPECT_FALSE(fg_FileExportXLS(prompts, grid->store(), unwritablePath(QStringLiteral("grid.xlsx"))));
    EXPECT_TRUE(FileTest::diagnostics().contains(QStringLiteral("'VLMExcel.SaveAs'")));
}

TEST_F(GridExportTest, AWorkbookLibraryThatCannotBeLoadedIsNamedAndWritesNothing)
{
    struct Case {
        const char* name;
        int version;
        const char* reason; // in the report, after the library's file name
    };
    // Name and version make up the file name that is loaded: "z" and 1 become libz.so.1. The first
    // case fails at loading, the second at looking up a function the writer needs.
    const Case cases[] = {
        { "quorvex-no-such-library", 4, "libquorvex-no-such-library.so.4 cannot be loaded (" },
        // A library that loads but is not the workbook writer.
        { "z", 1, "libz.so.1 has no function workbook_new_opt" },
    };
    auto grid = GridTest::fixtureGrid();
    const QString out = mDir + QLatin1String("/grid.xlsx");
    TestEnv::writeBytes(out, "older content");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VLMExcel::setWriterLibrary(QString::fromLatin1(c.name), c.version);
        // A new prompter for each case keeps the message count below at two.
        ScriptedPrompter prompts;
        {
            // With no library the workbook object can still be made and called: adding a sheet
            // fails, the count stays 0, and the save then has nothing to write.
            VLMExcel excel(prompts);
            EXPECT_FALSE(excel.AddSheetVS(grid->store(), QString(), false));
            EXPECT_EQ(excel.sheetCount(), 0);
            EXPECT_FALSE(excel.SaveAs(out));
        }
        EXPECT_TRUE(FileTest::diagnostics().contains(QStringLiteral("'VLMExcel.AddSheetVS', 48")));

        // The grid's export tells the user which library is missing and keeps the earlier file.
        EXPECT_FALSE(fg_FileExportXLS(prompts, grid->store(), out));
        // The first message comes from the workbook used directly above, the second from the one
        // fg_FileExportXLS makes, which is why the text is taken from index 1.
        ASSERT_EQ(prompts.messages().size(), 2) << "once for each workbook";
        EXPECT_TRUE(prompts.messages().at(1).text.contains(QLatin1String(c.reason)))
            << prompts.messages().at(1).text.toStdString();
        EXPECT_EQ(TestEnv::readBytes(out), QByteArray("older content"));
        EXPECT_TRUE(FileTest::folderEntries(mDir) == QStringList { QStringLiteral("grid.xlsx") });
        // Only names with "workbook-" are looked for, because the temporary folder can hold files
        // of other origin.
        EXPECT_TRUE(FileTest::folderEntries(HostPaths::tempDir()).filter(QStringLiteral("workbook-")).isEmpty())
            << "no temporary workbook is made";
    }

    // Named again, the library is loaded and the export replaces the file.
    VLMExcel::setWriterLibrary(QStringLiteral("xlsxwriter"), 4);
    // This succeeds after two failed loads in the same process, so a failure must not be
    // remembered once another library is set.
    ASSERT_TRUE(fg_FileExportXLS(mPrompts, grid->store(), out));
    EXPECT_TRUE(TestEnv::readBytes(out).startsWith("PK\x03\x04"));
}

TEST_F(GridExportTest, WorkbookRefusesBadSheetNamesAndSavesNothingWithoutASheet)
{
    auto grid = GridTest::fixtureGrid();
    VLMExcel excel(mPrompts);
    EXPECT_TRUE(excel.Success());
    // A workbook without a sheet is not saved, and the refusal does not end it: the same object
    // takes a sheet and saves it further down.
    EXPECT_FALSE(excel.SaveAs(mDir + QLatin1String("/empty.xlsx")));
    EXPECT_FALSE(QFile::exists(mDir + QLatin1String("/empty.xlsx")));

    EXPECT_TRUE(excel.AddSheetVS(grid->store(), QStringLiteral("Results"), false));
    EXPECT_FALSE(excel.AddSheetVS(grid->store(), QStringLiteral("Results"), false)) << "a name used already";
    // Excel allows no slash in a sheet name.
    EXPECT_FALSE(excel.AddSheetVS(grid->store(), QStringLiteral("a/b"), false));
    EXPECT_EQ(excel.WorkSheets(), QStringList { QStringLiteral("Results") }) << "a refused name adds no empty sheet";
    EXPECT_TRUE(FileTest::diagnostics().contains(QStringLiteral("'VLMExcel.AddSheetVS', 1004")));
    // The two refused names do not spoil the workbook, which is saved with its one good sheet.
    // That successful save closes it for further sheets.
    EXPECT_TRUE(excel.SaveAs(mDir + QLatin1String("/three.xlsx")));
    EXPECT_FALSE(excel.AddSheetVS(grid->store(), QString(), false)) << "nothing is added after a save";
}
