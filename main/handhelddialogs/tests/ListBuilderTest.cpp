// The List Builder driven offscreen: opening, importing, editing, checking and saving list files.
#include "HandheldDialogsTestSupport.h"

#include "appenv/ApplicationBranding.h"
#include "handheld/ACScannerProperties.h"
#include "handhelddialogs/ListBuilder.h"
#include "handhelddialogs/ListBuilderRules.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "testsupport/TestHelpers.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

using namespace HandheldDialogsTest;

namespace {

// Drives a List Builder window through its toolbar tools, buttons and in-place editor, then checks
// the grid, the prompts and the bytes on disk. Replies are queued before the action that needs
// them: file names in mDialogs, where an empty queue counts as Cancel, and button answers in
// prompts(). open() keeps one non-modal window in the fixture, while tests of what Af_Open returns
// act from a zero timer, since that call comes back only once the window has closed. These bytes
// must equal the fixture upc.txt, because files that should be untouched are compared with them.
const QByteArray kUpcBytes = "0123456789012,upc,Milk\r\n0000000000005,upc,Cheese\r\n";

// The window works on the very definition object given to openList(), not on a copy: tests change
// mDefinition after opening and the next save follows the change. The definition therefore has to
// live as long as the window.
class ListBuilderFixture : public DialogFixture {
protected:
    void TearDown() override
    {
        // The window was built on the fixture's prompter, so it is destroyed before the base class
        // takes its services down.
        mBuilder.reset();
        DialogFixture::TearDown();
    }

    ::ListBuilder& open(const QString& fileName, std::unique_ptr<ListBuilderDefinition> definition)
    {
        mDefinition = std::move(definition);
        // This destroys the window of an earlier open(), so a reference returned by that call must
        // not be used from here on.
        mBuilder = std::make_unique<::ListBuilder>(prompts(), mDialogs.dialogs());
        mBuilder->openList(fileName, *mDefinition);
        mBuilder->show();
        QApplication::processEvents();
        return *mBuilder;
    }
    // Triggers the action behind a toolbar button, as a click would, and lets the events it posted
    // run, so callers can check the result on the next line. QAction::trigger() does nothing when
    // the action is disabled.
    void tool(const char* name)
    {
        mBuilder->bar().tool(QString::fromLatin1(name)).action()->trigger();
        QApplication::processEvents();
    }

    std::unique_ptr<ListBuilderDefinition> mDefinition;
    // Declared after mDefinition so that it is destroyed first, as members go in reverse order.
    std::unique_ptr<::ListBuilder> mBuilder;
};

// The window class is ::ListBuilder inside this namespace.
using ListBuilder = ListBuilderFixture;

// Af_Open shown modally and closed with Cancel: the caption, the rows and the name it gives back.
TEST_F(ListBuilder, OpensOnTheFileItIsGiven)
{
    struct Case {
        const char* name;
        QString file;
        QString caption;
        int rows;
        // True where merely opening the name puts an empty file on disk, which Cancel does not
        // take away again.
        bool createdEmpty;
    };
    const QString existing = copied(QStringLiteral("upc.txt"), QStringLiteral("upc.txt"));
    const QString missing = path(QStringLiteral("new list.txt"));
    const QList<Case> cases = {
        { "existing list", existing, QStringLiteral("List Builder [upc.txt]"), 2, false },
        { "name of no file", missing, QStringLiteral("List Builder [new list.txt]"), 0, true },
        { "no name", QString(), QStringLiteral("List Builder [Untitled]"), 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto definition = ACScannerProperties::UPCListDef();
        ::ListBuilder builder(prompts(), mDialogs.dialogs());
        QString caption;
        // Starts at -1, which no case expects, so a timer that never fired cannot pass for an
        // empty list.
        int rows = -1;
        // Queued before Af_Open because that call blocks in its own event loop, where the timer
        // then fires. Caption and row count are read inside, while the window is still open, and
        // the click on Cancel ends the loop.
        QTimer::singleShot(0, &builder, [&] {
            caption = builder.windowTitle();
            // Rows() counts the heading row as well, so the two records of upc.txt give 3 - 1 = 2.
            rows = builder.grid().Rows() - 1;
            builder.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        // Cancel gives back the name that was passed in, including the empty one.
        EXPECT_EQ(builder.Af_Open(c.file, *definition), c.file);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(rows, c.rows);
        if (c.createdEmpty) {
            EXPECT_TRUE(QFileInfo(c.file).isFile());
            EXPECT_EQ(QFileInfo(c.file).size(), 0);
        }
    }
    EXPECT_EQ(TestEnv::readBytes(existing), kUpcBytes);
    EXPECT_TRUE(prompts().messages().isEmpty());
}

TEST_F(ListBuilder, ShowsTheListInItsGrid)
{
    ::ListBuilder& builder
        = open(copied(QStringLiteral("upc.txt"), QStringLiteral("upc.txt")), ACScannerProperties::UPCListDef());
    Grid& grid = builder.grid();
    EXPECT_EQ(grid.objectName(), QStringLiteral("fg"));
    EXPECT_EQ(grid.fixedRows(), 1);
    EXPECT_EQ(grid.fixedCols(), 1);
    EXPECT_EQ(grid.ColWidth(0), 250);
    // One fixed column at the left plus the three fields of a UPC record.
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("UPC Number"));
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("upc"));
    EXPECT_EQ(grid.TextMatrix(0, 3), QStringLiteral("Description"));
    // The leading zeros show that the numbers are kept as text: "0000000000005" would otherwise
    // shrink to "5".
    EXPECT_EQ(
        rows(grid), (QList<QStringList> { { "0123456789012", "upc", "Milk" }, { "0000000000005", "upc", "Cheese" } }));
    // The toolbar holds the four tools in their order, with a separator between the groups.
    CommandBarBand& band = builder.bar().band(QStringLiteral("tbMain"));
    EXPECT_EQ(band.caption(), QStringLiteral("Main Toolbar"));
    QStringList shown;
    for (QAction* action : band.toolBar()->actions())
        shown.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(shown, (QStringList { "Insert Record", "Delete Record", "|", "Import File", "|", "Save As" }));
    for (const char* name : { "miRInsert", "miRDelete", "miRImport", "miRSaveAs" })
        EXPECT_EQ(builder.bar().tool(QString::fromLatin1(name)).category(), QStringLiteral("Records")) << name;
}

// A file that fails the import shows its fault and adds nothing to the rows already there.
TEST_F(ListBuilder, ImportOfABadFileAddsNothing)
{
    // A name of the test's own tells titles taken from the branding apart from the fixed title
    // "Import to List Builder".
    appBranding().ProductNameLong = QStringLiteral("Quorvex Survey Suite");
    struct Case {
        const char* fixture;
        // Empty where the message ends in the full path of the fixture, which is known only at run
        // time and is put together in the loop.
        QString text;
        QString title;
        PromptIcon icon;
    };
    const QList<Case> cases = {
        { "too-many-fields.txt", QString(), QStringLiteral("Import to List Builder"), PromptIcon::Information },
        { "upc-in-capitals.txt", QStringLiteral("Invalid File.\r\nValidation fields do not match."),
            QStringLiteral("Quorvex Survey Suite"), PromptIcon::Information },
        { "bad-value-on-line-3.txt",
            QStringLiteral("Invalid File.\r\nInvalid data on line 3 Column 1 \"01234567890X2\""),
            QStringLiteral("Quorvex Survey Suite"), PromptIcon::Critical },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        ::ListBuilder& builder
            = open(copied(QStringLiteral("upc.txt"), QStringLiteral("upc.txt")), ACScannerProperties::UPCListDef());
        const QString bad = fixture(QString::fromLatin1(c.fixture));
        mDialogs.queue(bad);
        // Cleared after opening, so that the single message counted below can only come from the
        // import.
        prompts().clear();
        tool("miRImport");
        ASSERT_EQ(prompts().messages().size(), 1);
        const QString text
            = c.text.isEmpty() ? QLatin1String("File does not match required format.\r\n") + bad : c.text;
        EXPECT_EQ(prompts().messages().at(0).text, text);
        EXPECT_EQ(prompts().messages().at(0).title, c.title);
        EXPECT_EQ(prompts().messages().at(0).icon, c.icon);
        EXPECT_EQ(builder.grid().Rows(), 3);
        EXPECT_EQ(mDialogs.requests->last().title, QStringLiteral("Import File"));
        EXPECT_EQ(mDialogs.requests->last().extensions, QStringLiteral("txt|tsv|csv"));
        EXPECT_EQ(mDialogs.requests->last().start, mDir + u'/');
    }
}

TEST_F(ListBuilder, ImportAppendsAndCancelLeavesTheGrid)
{
    ::ListBuilder& builder
        = open(copied(QStringLiteral("upc.txt"), QStringLiteral("upc.txt")), ACScannerProperties::UPCListDef());
    // A ".csv" is read with commas, whatever the definition says.
    mDefinition->Seperator = QStringLiteral(";");
    mDialogs.queue(copied(QStringLiteral("upc.txt"), QStringLiteral("more.csv")));
    tool("miRImport");
    // The heading, two rows from opening and two imported. Row 3 below is the first imported one,
    // so new rows go to the end and duplicates of existing records are accepted.
    EXPECT_EQ(builder.grid().Rows(), 5);
    EXPECT_EQ(builder.grid().TextMatrix(3, 1), QStringLiteral("0123456789012"));

    // The progress window now reports Cancel from the start. The second import must leave the
    // count at 5, tell the user nothing and still hide the window.
    progress().cancelAfter(0);
    mDialogs.queue(copied(QStringLiteral("upc.txt"), QStringLiteral("again.csv")));
    tool("miRImport");
    EXPECT_EQ(builder.grid().Rows(), 5);
    EXPECT_TRUE(prompts().messages().isEmpty());
    EXPECT_EQ(progress().openings().last().title, QStringLiteral("List Builder"));
    EXPECT_EQ(progress().openings().last().message, QStringLiteral("Loading File."));
    EXPECT_FALSE(progress().visible());
}

TEST_F(ListBuilder, InsertFillsFixedValuesAndDeleteRemovesTheRow)
{
    ::ListBuilder& builder = open(QString(), ACScannerProperties::StoreListDef());
    Grid& grid = builder.grid();
    tool("miRInsert");
    ASSERT_EQ(grid.Rows(), 2);
    // The store list has four fields, and the third is a fixed value that the insert fills in
    // itself; the others start empty.
    EXPECT_EQ(rows(grid), (QList<QStringList> { { "", "", "ST", "" } }));
    // The fixed column refuses an edit; the others take one.
    EXPECT_FALSE(type(grid, 1, 3, QStringLiteral("XX")));
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("ST"));
    EXPECT_TRUE(type(grid, 1, 1, QStringLiteral("1234")));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("1234"));

    // A new record goes in at the current row, which moves down.
    grid.select(1, 1, 1, 1);
    tool("miRInsert");
    EXPECT_EQ(rows(grid), (QList<QStringList> { { "", "", "ST", "" }, { "1234", "", "ST", "" } }));
    // The new blank record is at row 1 and "1234" at row 2. Deleting takes the whole row of the
    // current cell, whichever column is selected, and "1234" moves back up to row 1.
    grid.select(1, 2, 1, 2);
    tool("miRDelete");
    EXPECT_EQ(rows(grid), (QList<QStringList> { { "1234", "", "ST", "" } }));
    EXPECT_TRUE(prompts().messages().isEmpty());
}

// What is typed is checked as typed: a blank before a UPC refuses it.
TEST_F(ListBuilder, TypedValueIsCheckedAsTyped)
{
    ::ListBuilder& builder
        = open(copied(QStringLiteral("upc.txt"), QStringLiteral("upc.txt")), ACScannerProperties::UPCListDef());
    Grid& grid = builder.grid();
    struct Case {
        const char* typed;
        const char* kept;
    };
    // The first value has 13 digits after its blank and would pass if it were trimmed; the second
    // is one digit short at 12. The third passes although the EAN-13 check digit for 123456789012
    // is 8, so the check digit plays no part. An empty kept value means refused: the cell is
    // emptied, and the number it held before does not come back.
    const Case cases[] = {
        { " 1234567890123", "" },
        { "123456789012", "" },
        { "1234567890123", "1234567890123" },
        { "any text, even with a comma", "any text, even with a comma" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts().clear();
        // Only the free text goes to the Description column; the others are tried against the UPC
        // rule in column 1.
        const int col = QByteArray(c.typed).startsWith("any") ? 3 : 1;
        // Puts on the mark of a faulty cell beforehand, so the width of 0 checked below proves
        // that an accepted value removes it.
        grid.setCellBorder(1, col, 1, col, 255, 2);
        // True even for a refused value: it only says that the editor opened. The check runs when
        // the edit ends and acts on the cell afterwards.
        ASSERT_TRUE(type(grid, 1, col, QString::fromLatin1(c.typed)));
        EXPECT_EQ(grid.TextMatrix(1, col), QString::fromLatin1(c.kept));
        if (*c.kept) {
            EXPECT_TRUE(prompts().messages().isEmpty());
            EXPECT_EQ(grid.cells().borderWidth(1, col), 0);
        } else {
            ASSERT_EQ(prompts().messages().size(), 1);
            EXPECT_EQ(prompts().messages().at(0).text, QStringLiteral("Invalid Value"));
            EXPECT_EQ(prompts().messages().at(0).title, QStringLiteral("Validation Failed"));
            EXPECT_EQ(prompts().messages().at(0).icon, PromptIcon::Information);
        }
    }
}

// OK asks whether to save: Yes checks the required cells first, No closes, Cancel stays.
TEST_F(ListBuilder, OkAsksBeforeSaving)
{
    struct Case {
        const char* name;
        PromptAnswer answer;
        bool open;
        bool marked;
    };
    const Case cases[] = {
        { "yes with an empty required cell", PromptAnswer::Yes, true, true },
        { "no", PromptAnswer::No, false, false },
        { "cancel", PromptAnswer::Cancel, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = copied(QStringLiteral("upc.txt"), QStringLiteral("upc.txt"));
        ::ListBuilder& builder = open(file, ACScannerProperties::UPCListDef());
        // The insert goes in at the current row, so the blank record becomes row 2 and its missing
        // UPC is cell (2, 1), the one whose border is checked below.
        builder.grid().select(2, 1, 2, 1);
        tool("miRInsert");
        prompts().clear();
        prompts().queueAnswer(c.answer);
        builder.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QApplication::processEvents();
        ASSERT_GE(prompts().messages().size(), 1);
        EXPECT_EQ(prompts().messages().at(0).text, QLatin1String("Do you wish to save your changes to ") + file + u'?');
        EXPECT_EQ(prompts().messages().at(0).title, QStringLiteral("Save Changes"));
        EXPECT_EQ(prompts().messages().at(0).buttons, PromptButtons::YesNoCancel);
        EXPECT_EQ(builder.isVisible(), c.open);
        EXPECT_EQ(builder.grid().cells().borderWidth(2, 1), c.marked ? 2 : 0);
        if (c.marked) {
            EXPECT_EQ(builder.grid().cells().borderColor(2, 1), 255);
            // The question comes first and the complaint second, so the required cells are looked
            // at only after Yes.
            ASSERT_EQ(prompts().messages().size(), 2);
            EXPECT_EQ(prompts().messages().at(1).text, QStringLiteral("One or more values required"));
            EXPECT_EQ(prompts().messages().at(1).title, QStringLiteral("List Builder"));
            EXPECT_EQ(prompts().messages().at(1).icon, PromptIcon::Information);
        }
        // The file stays as it was in all three cases: Yes is stopped by the empty cell, No drops
        // the insert and Cancel saves nothing.
        EXPECT_EQ(TestEnv::readBytes(file), kUpcBytes);
    }
}

// Save As writes the separator of the name's extension; OK under the window's own name writes
// the definition's.
TEST_F(ListBuilder, SavesWithTheSeparatorOfTheName)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // A cell is quoted only where it contains the separator in use: "Milk, whole" needs quotes in
    // the .csv, but not between tabs or semicolons. The .TXT name has no separator of its own and
    // takes the ";" of the definition.
    const QList<Case> cases = {
        { "list.tsv", "0123456789012\tupc\tMilk, whole\r\n" },
        { "list.csv", "0123456789012,upc,\"Milk, whole\"\r\n" },
        { "list.TXT", "0123456789012;upc;Milk, whole\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::ListBuilder& builder = open(QString(), ACScannerProperties::UPCListDef());
        // Set after opening, so the .TXT case also shows that the separator is read at the time of
        // saving.
        mDefinition->Seperator = QStringLiteral(";");
        tool("miRInsert");
        // Only columns 1 and 3 are typed; the insert has already put the fixed "upc" into column
        // 2, which refuses edits.
        ASSERT_TRUE(type(builder.grid(), 1, 1, QStringLiteral("0123456789012")));
        ASSERT_TRUE(type(builder.grid(), 1, 3, QStringLiteral("Milk, whole")));
        const QString target = path(QString::fromLatin1(c.name));
        mDialogs.queue(target);
        tool("miRSaveAs");
        EXPECT_EQ(TestEnv::readBytes(target), c.bytes);
        // A successful Save As makes the new name the window's own, in fileName() as well as in
        // the caption.
        EXPECT_EQ(builder.fileName(), target);
        EXPECT_EQ(builder.windowTitle(), QLatin1String("List Builder [") + QString::fromLatin1(c.name) + u']');
        EXPECT_EQ(mDialogs.requests->last().title, QStringLiteral("Save As"));
    }
    // A double quote becomes an apostrophe and line breaks and tabs blanks, so the reader takes
    // every cell back as one field.
    EXPECT_EQ(ListBuilderRules::listFileText({ { "a\"b", "c\r\nd\te" } }, QStringLiteral(",")),
        QStringLiteral("a'b,c  d e\r\n"));

    // OK under the window's name uses the definition's separator (now the one of the last save).
    const QString file = copied(QStringLiteral("upc.txt"), QStringLiteral("kept.tsv"));
    // The name suggests tabs but the content has commas. It is opened and written back with
    // commas, whereas a Save As to a .tsv name would write tabs.
    TestEnv::writeBytes(file, "0123456789012,upc,Milk\r\n");
    ::ListBuilder& builder = open(file, ACScannerProperties::UPCListDef());
    prompts().queueAnswer(PromptAnswer::Yes);
    builder.cmdOK_Click();
    EXPECT_FALSE(builder.isVisible());
    EXPECT_EQ(TestEnv::readBytes(file), "0123456789012,upc,Milk\r\n");
}

// A save whose write fails keeps the window open with the edits, and the file as it was.
TEST_F(ListBuilder, AFailedWriteKeepsTheWindowOpen)
{
    struct Case {
        const char* name;
        bool folder; // a folder where the file should be, else a file size limit
    };
    const Case cases[] = { { "folder in the way", true }, { "disk full", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = copied(QStringLiteral("upc.txt"), QStringLiteral("upc.txt"));
        ::ListBuilder& builder = open(file, ACScannerProperties::UPCListDef());
        tool("miRInsert");
        // A valid UPC is needed here, or the check for required cells would stop the save before
        // it reached the write.
        ASSERT_TRUE(type(builder.grid(), 1, 1, QStringLiteral("4000000000006")));
        if (c.folder) {
            const QString blocked = path(QStringLiteral("blocked.txt"));
            QDir().mkpath(blocked);
            mDialogs.queue(blocked);
            tool("miRSaveAs");
            EXPECT_TRUE(QFileInfo(blocked).isDir());
        } else {
            prompts().queueAnswer(PromptAnswer::Yes);
            // The first record alone, "4000000000006,upc," with its line end, takes 20 bytes, so
            // the write must fail at 16. The limit ends with this block, before the file is read
            // back.
            TestEnv::FileSizeLimit limit(16);
            builder.cmdOK_Click();
        }
        QApplication::processEvents();
        EXPECT_TRUE(builder.isVisible());
        // A failed Save As must not adopt the new name, or the next OK would aim at the blocked
        // path.
        EXPECT_EQ(builder.fileName(), file);
        EXPECT_EQ(builder.grid().Rows(), 4);
        EXPECT_EQ(builder.grid().TextMatrix(1, 1), QStringLiteral("4000000000006"));
        // Even with the write breaking off partway, the old content is complete, so the list is
        // never written straight over the existing file.
        EXPECT_EQ(TestEnv::readBytes(file), kUpcBytes);
        if (c.folder) {
            EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("'File_Output'")));
        }
        ASSERT_FALSE(prompts().messages().isEmpty());
        // The message names the path that was tried, which in the folder case differs from the
        // window's own file.
        EXPECT_EQ(prompts().messages().last().text,
            QLatin1String("The list could not be saved to ") + (c.folder ? path(QStringLiteral("blocked.txt")) : file)
                + QLatin1String(". Your changes are still in the List Builder."));
        EXPECT_EQ(prompts().messages().last().icon, PromptIcon::Warning);
    }
}

// A file whose import failed is not replaced by the empty grid: OK, Yes asks for a name in its
// folder; Cancel there keeps the window open, and the name given is the one returned.
TEST_F(ListBuilder, AnUnreadFileIsNotReplaced)
{
    // The fixed field of this list is "upc" in small letters, and the comparison minds the case,
    // so this one line fails the whole import.
    const QByteArray bad = "0123456789012,UPC,Milk\r\n";
    const QString file = path(QStringLiteral("bad.txt"));
    TestEnv::writeBytes(file, bad);
    auto definition = ACScannerProperties::UPCListDef();
    ::ListBuilder builder(prompts(), mDialogs.dialogs());
    const QString other = path(QStringLiteral("good.csv"));
    // The steps run inside Af_Open's event loop. The first OK leaves the window open, so the loop
    // goes on; the second one saves, closes the window and lets Af_Open return.
    QTimer::singleShot(0, &builder, [&] {
        EXPECT_EQ(builder.grid().Rows(), 1);
        prompts().queueAnswer(PromptAnswer::Yes);
        builder.cmdOK_Click(); // the Save As dialog is cancelled
        EXPECT_TRUE(builder.isVisible());
        ASSERT_EQ(mDialogs.requests->size(), 1);
        EXPECT_EQ(mDialogs.requests->at(0).title, QStringLiteral("Save As"));
        EXPECT_EQ(mDialogs.requests->at(0).start, mDir + u'/');
        EXPECT_EQ(TestEnv::readBytes(file), bad);
        // The first Yes has been used up, and the question is asked again on every OK.
        prompts().queueAnswer(PromptAnswer::Yes);
        mDialogs.queue(other);
        builder.cmdOK_Click();
    });
    EXPECT_EQ(builder.Af_Open(file, *definition), other);
    EXPECT_EQ(TestEnv::readBytes(file), bad);
    // The grid held only its heading, so the new file exists with no bytes in it.
    EXPECT_EQ(TestEnv::readBytes(other), QByteArray());
    // The import's message came first.
    ASSERT_FALSE(prompts().messages().isEmpty());
    EXPECT_EQ(prompts().messages().at(0).text, QStringLiteral("Invalid File.\r\nValidation fields do not match."));
}

// The window's parts keep their places as it is resized.
TEST_F(ListBuilder, LaysOutItsPaneOnResize)
{
    ::ListBuilder& builder = open(QString(), ACScannerProperties::PanelListDef());
    auto* pane = builder.findChild<QWidget*>(QStringLiteral("ElasticOne1"));
    auto* ok = builder.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    auto* cancel = builder.findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    ASSERT_TRUE(pane && ok && cancel);
    builder.resize(600, 500);
    // The resize reaches the layout through events, so they have to run before any geometry is
    // read.
    QApplication::processEvents();
    const QRect grid = builder.grid().geometry();
    EXPECT_EQ(grid.width(), pane->width() - 16);
    // Margins of 8 above and below, the button row and a gap of 8 come off the pane: with a pane
    // 400 high and buttons 25 high, 400 - 16 - 25 - 8 = 351 is left for the grid.
    EXPECT_EQ(grid.height(), pane->height() - 16 - ok->height() - 8);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With the grid's top at
    // 8 and a height of 351, bottom() is 358 and the button starts at 367.
    EXPECT_EQ(cancel->y(), grid.bottom() + 1 + 8);
    EXPECT_EQ(cancel->x(), pane->width() - 8 - cancel->width());
    // The buttons are placed from the right edge: in a pane 600 wide with buttons 80 wide, Cancel
    // is at 512 and OK at 424.
    EXPECT_EQ(ok->x(), cancel->x() - 8 - ok->width());
}

} // namespace

namespace {

// Files that are no list of the kind add nothing, whatever they hold; text that is no markup
// stays text.
TEST_F(ListBuilder, HostileFilesAddNothing)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int added;
        bool message;
    };
    // The first case gives its length because the bytes start with a NUL, where a plain string
    // would end. It is also the one refused without a message. Six commas make seven fields where
    // the list has three, so the next case is reported.
    const QList<Case> cases = {
        { "binary bytes without a whole record", QByteArray("\0\x01\x81\xff,\x9d", 6), 0, false },
        { "separators only", ",,,,,,\r\n", 0, true },
        { "one long line", QByteArray(1 << 20, ','), 0, true },
        { "markup in a description", "0123456789012,upc,<b>Milk</b> &amp; \"cream\"\r\n", 1, false },
        { "a lone CR inside a record", "0123456789012,upc,Mi\rlk\r\n", 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::ListBuilder& builder = open(QString(), ACScannerProperties::UPCListDef());
        const QString file = path(QStringLiteral("hostile.txt"));
        TestEnv::writeBytes(file, c.bytes);
        prompts().clear();
        mDialogs.queue(file);
        tool("miRImport");
        EXPECT_EQ(builder.grid().Rows() - 1, c.added);
        EXPECT_EQ(prompts().messages().size(), c.message ? 1 : 0);
    }
    // The lone CR is dropped, as every CR of a list file is.
    EXPECT_EQ(mBuilder->grid().TextMatrix(1, 3), QStringLiteral("Milk"));

    // A folder named as the file to import is reported, and nothing is added.
    ::ListBuilder& builder = open(QString(), ACScannerProperties::UPCListDef());
    const QString folder = path(QStringLiteral("folder.txt"));
    QDir().mkpath(folder);
    mDialogs.queue(folder);
    tool("miRImport");
    EXPECT_EQ(builder.grid().Rows(), 1);
    // A folder cannot be read as a file, and this failure goes to the diagnostics under the name
    // of the routine that met it.
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("'ListBuilder.AddFileSeperated'")));
}

// A character a list file cannot hold is shown in its cell instead of being written as "?".
TEST_F(ListBuilder, ACharacterAListFileCannotHoldIsNotSaved)
{
    const QString file = copied(QStringLiteral("upc.txt"), QStringLiteral("upc.txt"));
    ::ListBuilder& builder = open(file, ACScannerProperties::UPCListDef());
    // The edit itself is accepted, as Windows-1252 is not considered while typing; the letter Ż is
    // found only when the list is saved.
    ASSERT_TRUE(type(builder.grid(), 2, 3, QStringLiteral("Żurek")));
    prompts().queueAnswer(PromptAnswer::Yes);
    builder.cmdOK_Click();
    EXPECT_TRUE(builder.isVisible());
    ASSERT_EQ(prompts().messages().size(), 2);
    EXPECT_EQ(prompts().messages().at(1).text,
        QStringLiteral(
            "Row 2, column \"Description\" holds a character that a list file cannot hold. Please replace it."));
    // The cell at fault becomes the current one, matching the row and column named in the message.
    EXPECT_EQ(builder.grid().Row(), 2);
    EXPECT_EQ(builder.grid().Col(), 3);
    EXPECT_EQ(TestEnv::readBytes(file), kUpcBytes);

    // Characters of Windows-1252 beyond ASCII are written as its bytes.
    ASSERT_TRUE(type(builder.grid(), 2, 3, QStringLiteral("Crème brûlée €")));
    prompts().queueAnswer(PromptAnswer::Yes);
    builder.cmdOK_Click();
    EXPECT_FALSE(builder.isVisible());
    // Each accented letter and the euro sign takes one byte, such as \x80 for €. The plain e after
    // é is written as \x65, because a bare e would be read as a further digit of the \xe9 escape.
    EXPECT_EQ(
        TestEnv::readBytes(file), "0123456789012,upc,Milk\r\n0000000000005,upc,Cr\xe8me br\xfbl\xe9\x65 \x80\r\n");
}

} // namespace
