/*
 * Edits a list file as a grid in a modal dialog, with toolbar tools to insert, delete, import and
 * save under another name. openList has to run first, as it sets mDefinition; without that,
 * importing, inserting and saving do nothing. Edits stay in the grid until FileSave takes them
 * with records(), checks them and writes the file. Row 0 is the heading row and column 0 holds no
 * data, so grid row r is entry r - 1 of records(). A QPoint from ListBuilderRules has the grid
 * column as x and the record index as y, so y needs 1 added to reach the grid.
 */
#include "handhelddialogs/ListBuilder.h"

#include "files/File_ReadWrite.h"
#include "handheld/ListBuilderDefinition.h"
#include "handhelddialogs/ListBuilderRules.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/DialogToolbar.h"
#include "host/gui/Grid.h"

#include <QEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The window's sizes are given in twips, 15 to a pixel at 96 dots per inch.
constexpr int px(int twips)
{
    // The division drops any remainder: 1095 twips give 73 pixels and 375 give 25.
    return twips / 15;
}

const QString kToolbar = QStringLiteral("tbMain");
const QString kCategory = QStringLiteral("Records");
const QString kExtensions = QStringLiteral("txt|tsv|csv");
// The red of the frame around a required cell left empty (0x00BBGGRR), and its width.
constexpr int32_t kRequiredColor = 255;
constexpr int kRequiredWidth = 2;

QString folderOf(const QString& fileName)
{
    // An unnamed list stays an empty text. Without this test, QFileInfo would turn the empty name
    // into the working directory.
    return fileName.isEmpty() ? QString() : QFileInfo(fileName).absolutePath() + u'/';
}

} // namespace

ListBuilder::ListBuilder(Prompter& prompter, ListFileDialogs dialogs, QWidget* parent)
    : QDialog(parent)
    , mPrompts(prompter)
    , mDialogs(std::move(dialogs))
{
    setObjectName(QStringLiteral("ListBuilder"));
    setWindowTitle(QStringLiteral("List Builder"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The command bar covers the window; its client area is the elastic pane.
    mBarWindow = new QMainWindow(this);
    mBarWindow->setObjectName(QStringLiteral("ActiveBar"));
    // A QMainWindow is a top-level window by default; the plain widget flag lets it sit inside the
    // dialog's layout.
    mBarWindow->setWindowFlags(Qt::Widget);
    outer->addWidget(mBarWindow);
    buildBar();

    mPane = new QWidget(mBarWindow);
    mPane->setObjectName(QStringLiteral("ElasticOne1"));
    mBarWindow->setCentralWidget(mPane);

    mGrid = new Grid(mPane);
    mGrid->setObjectName(QStringLiteral("fg"));
    mOK = new QPushButton(QStringLiteral("OK"), mPane);
    mOK->setObjectName(QStringLiteral("cmdOK"));
    mOK->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"), mPane);
    mCancel->setObjectName(QStringLiteral("cmdCancel"));
    // 73 by 25 pixels, or more where the style or font needs more room for the caption. layoutPane
    // reads these sizes when it places the buttons.
    for (QPushButton* b : { mOK, mCancel })
        b->setFixedSize(
            std::max(px(1095), b->minimumSizeHint().width()), std::max(px(375), b->minimumSizeHint().height()));

    connect(mOK, &QPushButton::clicked, this, &ListBuilder::cmdOK_Click);
    connect(mCancel, &QPushButton::clicked, this, &ListBuilder::cmdCancel_Click);
    connect(mGrid, &Grid::beforeEdit, this, &ListBuilder::gridBeforeEdit);
    connect(mGrid, &Grid::afterEdit, this, &ListBuilder::gridAfterEdit);
    // The filter goes in after the grid and both buttons exist, because a resize of the pane runs
    // layoutPane, which uses all three.
    mPane->installEventFilter(this);

    // 5610 by 5265 twips for the whole window.
    resize(px(5610), px(5265));
}

ListBuilder::~ListBuilder() = default;

// The tool names given here are the texts toolClick compares, so a renamed tool has to be changed
// in both places. The separators share a name that toolClick does not match.
void ListBuilder::buildBar()
{
    mBar = DialogToolbar_Make(mBarWindow, kToolbar, kCategory,
        {
            { "miRInsert", "Insert Record", true },
            { "miRDelete", "Delete Record", true },
            { "miRSeparator" },
            { "miRImport", "Import File", true },
            { "miRSeparator" },
            { "miRSaveAs", "Save As", true },
        });
    connect(mBar, &CommandBar::toolClick, this, [this](CommandBarTool* tool) { toolClick(tool->name()); });
}

// The result is the name alone and does not tell whether the user pressed OK or Cancel. After a
// Save As followed by Cancel it is the new name.
QString ListBuilder::Af_Open(const QString& FileName_lo, ListBuilderDefinition& ListDef_lo)
{
    openList(FileName_lo, ListDef_lo);
    exec();
    return mFileName;
}

// Starts the window on another list. The definition is kept as a pointer and FileSave writes the
// separator back through it, so the caller's object has to live as long as the window uses it.
void ListBuilder::openList(const QString& FileName_lo, ListBuilderDefinition& ListDef_lo)
{
    mFileName = FileName_lo;
    mDefinition = &ListDef_lo;
    mOpenedFileUnread = false;

    mGrid->setRedraw(false);
    // Shrinking to one row and one column first drops the records and headings of a list opened
    // earlier, since AddFileSeperated appends to what is there.
    mGrid->setRows(1);
    mGrid->setCols(1);
    mGrid->setFixedRows(1);
    mGrid->setFixedCols(1);
    mGrid->setColWidth(0, 250);
    mGrid->setEditable(true);
    const int columns = mDefinition->ColumnCount();
    // Column 0 comes on top of the data columns, so a definition of three columns gives Cols() 4
    // with headings in columns 1 to 3.
    if (!mDefinition->HeadersFirstRow) {
        mGrid->setCols(columns + 1);
        for (int c = 1; c <= columns; ++c)
            mGrid->setTextMatrix(0, c, mDefinition->Columns()->Item(c)->Heading);
    }
    mGrid->setRedraw(true);

    if (!mFileName.isEmpty() && QFileInfo::exists(mFileName)) {
        // What the grid shows is not the file when its reading failed: a save then asks for a name.
        mOpenedFileUnread = !AddFileSeperated(mFileName, mDefinition->Seperator);
    } else if (!mFileName.isEmpty()) {
        File_Output(mFileName, QString(), false);
    }
    // With column 0 alone there is no data column to size, and the range would run from 1 to 0.
    if (mGrid->Cols() > 1)
        mGrid->autoSize(1, mGrid->Cols() - 1);
    setCaption();
}

// Has to follow each change of mFileName, as in openList and FileSave, or the title names the
// former file.
void ListBuilder::setCaption()
{
    const QString name = mFileName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(mFileName).fileName();
    setWindowTitle(QLatin1String("List Builder [") + name + u']');
}

// Copies the grid's texts, so the checks and the writer in FileSave work on the same snapshot.
// Grid column 1 becomes index 0 of each list.
QList<QStringList> ListBuilder::records() const
{
    QList<QStringList> rows;
    const int lastCol = mGrid->Cols() - 1;
    // The lower bound keeps the reserved size from going negative in a grid without even a heading
    // row.
    rows.reserve(std::max(0, mGrid->Rows() - 1));
    for (int r = 1; r < mGrid->Rows(); ++r) {
        QStringList row;
        row.reserve(lastCol);
        for (int c = 1; c <= lastCol; ++c)
            row.append(mGrid->TextMatrix(r, c));
        rows.append(std::move(row));
    }
    return rows;
}

// Grows the grid once and then fills the new rows from column 1. Three records added to a grid
// with Rows() 5 land in rows 5 to 7 and leave Rows() at 8.
void ListBuilder::appendRecords(const QList<QStringList>& rows)
{
    if (rows.isEmpty())
        return;
    mGrid->setRedraw(false);
    const int first = mGrid->Rows();
    mGrid->setRows(first + int(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        mGrid->setRowTexts(first + i, rows.at(i), 1);
    mGrid->setRedraw(true);
}

bool ListBuilder::AddFileSeperated(const QString& fileName, const QString& separator)
{
    if (!mDefinition)
        return false;
    // importRecords hands over either the complete list or no value, so the grid is not touched
    // until the whole file has been accepted. A file without records still counts as read and
    // returns true.
    const std::optional<QList<QStringList>> rows
        = ListBuilderRules::importRecords(mPrompts, fileName, *mDefinition, separator);
    if (!rows)
        return false;
    appendRecords(*rows);
    return true;
}

// The separator follows the chosen file's extension, while openList reads with the definition's
// own. mFileName stays as it is, so the imported records become part of the list already open, and
// mOpenedFileUnread keeps its value too.
void ListBuilder::FileImport()
{
    if (!mDefinition)
        return;
    const QString chosen = mDialogs.open(QStringLiteral("Import File"), kExtensions, folderOf(mFileName));
    if (chosen.isEmpty())
        return;
    AddFileSeperated(chosen, ListBuilderRules::separatorForName(chosen, mDefinition->Seperator));
    mGrid->autoSize(1, mGrid->Cols() - 1);
}

void ListBuilder::AddRow()
{
    guarded(QStringLiteral("ListBuilder.AddRow"), [&] {
        if (!mDefinition)
            return;
        // The grid splits the text at TABs, and the leading one leaves column 0 empty. Fixed value
        // "A" in the first of two columns gives TAB, "A", TAB, which puts "A" in column 1 and
        // nothing in column 2.
        const QString texts = u'\t' + ListBuilderRules::newRecord(*mDefinition).join(u'\t');
        if (mGrid->Rows() <= 1) {
            mGrid->addItem(texts, -1);
            mGrid->setRow(1);
            return;
        }
        // The heading row can be the current one; the record then goes in at row 1, below the
        // headings.
        const int row = mGrid->Row() >= 1 ? mGrid->Row() : 1;
        mGrid->addItem(texts, row);
        // The new record becomes the current row, so a second insert goes in at that same
        // position.
        mGrid->setRow(row);
    });
}

void ListBuilder::DeleteRow()
{
    // The test protects the heading row and also covers a current row that lies outside the grid.
    const int row = mGrid->Row();
    if (row > 0 && row < mGrid->Rows())
        mGrid->removeItem(row);
}

// Frames every empty required cell in one pass and shows a single message for them all. FileSave
// calls it before anything is written, and without a definition it fails.
bool ListBuilder::Validate()
{
    return guarded(QStringLiteral("ListBuilder.Validate"), false, [&] {
        if (!mDefinition)
            return false;
        const int lastRow = mGrid->Rows() - 1;
        const int lastCol = mGrid->Cols() - 1;
        // Frames from an earlier check are removed first, or cells filled in since would stay red.
        // The range needs at least one record and one data column.
        if (lastRow >= 1 && lastCol >= 1)
            mGrid->setCellBorder(1, 1, lastRow, lastCol, 0, 0);
        const QList<QPoint> empty = ListBuilderRules::emptyRequiredCells(*mDefinition, records());
        for (const QPoint& cell : empty) {
            const int row = cell.y() + 1;
            // Each cell found is selected in turn, so the final call is for the last cell of the
            // list, which is ordered by column and then by row.
            mGrid->select(row, cell.x(), row, cell.x());
            mGrid->setCellBorder(row, cell.x(), row, cell.x(), kRequiredColor, kRequiredWidth);
        }
        if (empty.isEmpty())
            return true;
        mPrompts.message(
            { QStringLiteral("One or more values required"), QStringLiteral("List Builder"), PromptIcon::Information });
        return false;
    });
}

// After Cancel the caller's separator is left untouched. The current file's suffix is offered as
// the default extension, which is empty for an untitled list.
QString ListBuilder::askSaveName(const QString& startFolder, QString& separator)
{
    const QString chosen
        = mDialogs.save(QStringLiteral("Save As"), kExtensions, QFileInfo(mFileName).suffix(), startFolder);
    if (!chosen.isEmpty())
        separator = ListBuilderRules::separatorForName(chosen, mDefinition->Seperator);
    return chosen;
}

// The checks come before the name is asked, so the user does not pick a file for a list that
// cannot be saved yet. A false result means the window's name, separator and unread mark are
// unchanged, and cmdOK_Click then keeps the window open.
bool ListBuilder::FileSave(const QString& fileName)
{
    return guarded(QStringLiteral("ListBuilder.FileSave"), false, [&] {
        if (!mDefinition || !Validate())
            return false;
        // A list file holds one byte per character: a character it cannot hold would be written
        // as "?", so the user is shown the cell instead.
        const QList<QStringList> rows = records();
        // A bad character in column 2 of the third record comes back as (2, 2), which is grid row
        // 3, and the message says "Row 3" with the heading of column 2.
        if (const std::optional<QPoint> cell = ListBuilderRules::firstUnwritableCell(rows)) {
            const int row = cell->y() + 1;
            mGrid->select(row, cell->x(), row, cell->x());
            mGrid->showCell(row, cell->x());
            mPrompts.message({ QLatin1String("Row ") + QString::number(row) + QLatin1String(", column \"")
                    + mGrid->TextMatrix(0, cell->x())
                    + QLatin1String("\" holds a character that a list file cannot hold. Please replace it."),
                QStringLiteral("List Builder"), PromptIcon::Information });
            return false;
        }
        // A local copy, changed by askSaveName when a name is chosen. When the name is already
        // known, the definition's separator stays in force whatever the extension, matching how
        // openList read the file.
        QString separator = mDefinition->Seperator;
        QString target = fileName;
        // A file whose reading failed is not replaced by a grid that never held it: the user
        // names the file to save to, starting in its folder.
        if (target.isEmpty() || (mOpenedFileUnread && target == mFileName))
            target = askSaveName(folderOf(target.isEmpty() ? mFileName : target), separator);
        if (target.isEmpty())
            return false;
        // The writer reports why a file was not written (a full disk with a message of its own);
        // the user is told in any case that the edits are still here, and the window stays open.
        if (!File_Output(target, ListBuilderRules::listFileText(rows, separator), true)) {
            mPrompts.message({ QLatin1String("The list could not be saved to ") + target
                    + QLatin1String(". Your changes are still in the List Builder."),
                QStringLiteral("List Builder"), PromptIcon::Warning });
            return false;
        }
        // These follow the successful write. Set earlier, a failed save would leave the window
        // holding the name and separator of a file that was not written.
        mFileName = target;
        mOpenedFileUnread = false;
        mDefinition->Seperator = separator;
        setCaption();
        return true;
    });
}

void ListBuilder::toolClick(const QString& tool)
{
    if (tool == QLatin1String("miRInsert"))
        AddRow();
    else if (tool == QLatin1String("miRDelete"))
        DeleteRow();
    else if (tool == QLatin1String("miRImport"))
        FileImport();
    else if (tool == QLatin1String("miRSaveAs"))
        FileSave(QString());
}

// Asks even when nothing was edited, since no change is tracked. No closes without writing; Yes
// closes once FileSave succeeds; Cancel, a failed check or a failed write leaves the window open
// with the edits.
void ListBuilder::cmdOK_Click()
{
    const QString shown = mFileName.isEmpty() ? QStringLiteral("Untitled") : mFileName;
    const PromptAnswer answer = mPrompts.message({ QLatin1String("Do you wish to save your changes to ") + shown + u'?',
        QStringLiteral("Save Changes"), PromptIcon::Question, PromptButtons::YesNoCancel });
    if (answer == PromptAnswer::No)
        reject();
    else if (answer == PromptAnswer::Yes && FileSave(mFileName))
        accept();
}

// Closes without a question. Edits since the last save are dropped, but a file already saved stays
// saved.
void ListBuilder::cmdCancel_Click()
{
    reject();
}

// Sets the flag to refuse an edit and otherwise leaves it alone, so a refusal made elsewhere
// stands.
void ListBuilder::gridBeforeEdit(int, int col, bool* cancel)
{
    if (mDefinition && !ListBuilderRules::editAllowed(*mDefinition, col))
        *cancel = true;
}

void ListBuilder::gridAfterEdit(int row, int col)
{
    if (!mDefinition)
        return;
    // The text is taken now, so the queued check judges what was typed even if the cell changes
    // before it runs.
    const QString typed = mGrid->TextMatrix(row, col);
    // The grid reports the edit while its editor is closing; the message waits until it is gone.
    QMetaObject::invokeMethod(
        this,
        [this, row, col, typed] {
            // Rows may have been deleted, or another list opened, between the edit and this call.
            if (row >= mGrid->Rows() || col >= mGrid->Cols())
                return;
            if (ListBuilderRules::valueAccepted(*mDefinition, col, typed)) {
                // An accepted value also removes the red frame Validate may have left on the cell.
                mGrid->setCellBorder(row, col, row, col, 0, 0);
                return;
            }
            mPrompts.message(
                { QStringLiteral("Invalid Value"), QStringLiteral("Validation Failed"), PromptIcon::Information });
            // A refused value is cleared, not set back to the former one. In a required column,
            // Validate then catches the empty cell at the next save.
            mGrid->setTextMatrix(row, col, QString());
        },
        Qt::QueuedConnection);
}

// The resize is noted but not consumed, so the pane still handles it itself.
bool ListBuilder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mPane && event->type() == QEvent::Resize)
        layoutPane();
    return QDialog::eventFilter(watched, event);
}

// Puts the grid above the right-aligned buttons with gaps of 8 pixels. In a pane 374 wide with
// buttons of 73, the grid is 358 wide, Cancel starts at 293 and OK at 212.
void ListBuilder::layoutPane()
{
    // Each step is made alone: in a window too small for one, the others are still made.
    const int width = mPane->width();
    const int height = mPane->height();
    const int gridWidth = width - px(240);
    const int gridHeight = height - px(240) - mOK->height() - px(120);
    mGrid->move(px(120), px(120));
    if (gridWidth > 0)
        mGrid->resize(gridWidth, mGrid->height());
    if (gridHeight > 0)
        mGrid->resize(mGrid->width(), gridHeight);
    // Measured from the grid's actual position, so the buttons stay below it even when its height
    // was not changed. bottom() is the last row of pixels inside the grid, hence the 1 added.
    const int buttonsTop = mGrid->geometry().bottom() + 1 + px(120);
    const int cancelLeft = width - px(120) - mCancel->width();
    mCancel->move(std::max(0, cancelLeft), buttonsTop);
    mOK->move(std::max(0, cancelLeft - px(120) - mOK->width()), buttonsTop);
}
