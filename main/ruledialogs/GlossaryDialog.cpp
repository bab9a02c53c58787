/*
 * Edits a questionnaire's glossary settings and the terms in the glossary file they name. Opening
 * copies the settings into the controls and loads the file into the grid, which then holds the
 * working copy of the terms. OK writes the grid to the file and, once that has succeeded, stores
 * the path and the checkbox in the questionnaire; Cancel stores nothing. An event filter on the
 * grid and its inner widgets handles column fitting, clipboard keys and the colour of cell
 * editors.
 */
#include "ruledialogs/GlossaryDialog.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/gui/Grid.h"
#include "model/Questionnaire.h"
#include "platform/CommonDialogs.h"
#include "platform/fg_Helpers.h"
#include "websettings/WebProperties.h"

#include <QApplication>
#include <QCheckBox>
#include <QChildEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The column widths in twips, kept in these proportions as the grid is resized.
constexpr int kColTwips[4] = { 90, 1230, 3345, 960 };
// At 15 twips to a pixel this is 32 pixels.
constexpr int kNewRowTwips = 480;

const QString kCaption = QStringLiteral("Glossary (Fieldtally Only)");

} // namespace

GlossaryDialog::GlossaryDialog(Prompter& prompts, QWidget* parent)
    : QDialog(parent)
    , mPrompts(prompts)
{
    setObjectName(QStringLiteral("GlossaryDialog"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(560, 400);

    mUse = new QCheckBox(QStringLiteral("Use Glossary"), this);
    mUse->setObjectName(QStringLiteral("GlossaryCheckbox"));
    mFile = new QLineEdit(this);
    mFile->setObjectName(QStringLiteral("FileTextbox"));
    mFile->setReadOnly(true);
    mFile->setPlaceholderText(QStringLiteral("No glossary file chosen"));
    mBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    mBrowse->setObjectName(QStringLiteral("BrowseButton"));
    // With autoDefault off, a focused button does not take over Enter from OK, the dialog's
    // default button.
    mBrowse->setAutoDefault(false);
    mAdd = new QPushButton(QStringLiteral("Add"), this);
    mAdd->setObjectName(QStringLiteral("AddButton"));
    mAdd->setAutoDefault(false);
    mDelete = new QPushButton(QStringLiteral("Delete"), this);
    mDelete->setObjectName(QStringLiteral("DeleteButton"));
    mDelete->setAutoDefault(false);

    mGrid = new Grid(this);
    mGrid->setObjectName(QStringLiteral("GlossaryGrid"));
    // Row 0 holds the captions and column 0 is a narrow fixed margin, so data starts at row 1,
    // column 1. The loops that read and fill the grid rely on this layout.
    mGrid->setCols(4);
    mGrid->setRows(1);
    mGrid->setFixedRows(1);
    mGrid->setFixedCols(1);
    mGrid->setRowTexts(
        0, { QString(), QStringLiteral("Term"), QStringLiteral("Definition"), QStringLiteral("Images") });
    // These are only starting widths; fitColumns replaces them when the grid is shown or resized.
    for (int c = 0; c < 4; ++c) {
        mGrid->setColWidth(c, kColTwips[c]);
        mGrid->setColAlignment(c, Grid::AlignLeftTop);
    }
    mGrid->setEditable(true);
    mGrid->setAutoSizeMode(Grid::AutoSizeRowHeight);
    // Three objects are watched because each gets different events: the grid its resizing and
    // showing, the view its key presses, and the viewport the cell editors added as its children.
    mGrid->installEventFilter(this);
    mGrid->view()->installEventFilter(this);
    mGrid->view()->viewport()->installEventFilter(this);
    // Only the Images column gets the "..." entry, which offers a button in the cell; its click
    // arrives at GlossaryGrid_CellButtonClick.
    connect(mGrid, &Grid::beforeEdit, this, [this](int, int col, bool* cancel) {
        if (col == ColImages)
            mGrid->editing().setEditList(QStringLiteral("..."));
    });
    connect(mGrid, &Grid::cellButtonClick, this, &GlossaryDialog::GlossaryGrid_CellButtonClick);

    mOK = new QPushButton(QStringLiteral("OK"), this);
    mOK->setObjectName(QStringLiteral("OKButton"));
    mOK->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mCancel->setObjectName(QStringLiteral("CancelButton"));
    mCancel->setAutoDefault(false);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(mUse);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(mFile, 1);
    fileRow->addWidget(mBrowse);
    fileRow->addSpacing(16);
    fileRow->addWidget(mAdd);
    fileRow->addWidget(mDelete);
    column->addLayout(fileRow);
    column->addWidget(mGrid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mOK);
    buttons->addWidget(mCancel);
    column->addLayout(buttons);

    connect(mOK, &QPushButton::clicked, this, &GlossaryDialog::OKButton_Click);
    connect(mCancel, &QPushButton::clicked, this, &GlossaryDialog::CancelButton_Click);
    connect(mBrowse, &QPushButton::clicked, this, &GlossaryDialog::BrowseButton_Click);
    connect(mAdd, &QPushButton::clicked, this, &GlossaryDialog::AddButton_Click);
    connect(mDelete, &QPushButton::clicked, this, &GlossaryDialog::DeleteButton_Click);
}

GlossaryDialog::~GlossaryDialog() = default;

void GlossaryDialog::Af_Open(Questionnaire& questionnaire)
{
    prepare(questionnaire);
    exec();
}

// Unlike Af_Open this returns while the window is still open. The questionnaire is kept by pointer
// and used again on OK, so it must outlive the window's use.
void GlossaryDialog::OpenGlossary(Questionnaire& questionnaire)
{
    prepare(questionnaire);
    show();
}

void GlossaryDialog::prepare(Questionnaire& questionnaire)
{
    mQuestionnaire = &questionnaire;
    // A questionnaire may have no properties; the path is then empty and the box unchecked.
    const std::shared_ptr<WebProperties>& properties = questionnaire.Properties();
    mFile->setText(properties ? properties->GlossaryPath : QString());
    mUse->setChecked(properties && properties->UseGlossary);
    // Comes after the path is set, because LoadGlossary reads the file name from the text box.
    LoadGlossary();
}

void GlossaryDialog::LoadGlossary()
{
    guarded(QStringLiteral("LoadGlossary"), [&] {
        // The old terms go first, so a load that gives no rows leaves just the header and never
        // shows one file's terms under another file's name.
        setRows({});
        const std::optional<QList<GlossaryRow>> rows = GlossaryRows::load(mPrompts, mFile->text());
        if (rows)
            setRows(*rows);
    });
}

void GlossaryDialog::setRows(const QList<GlossaryRow>& rows)
{
    // Redraw stays off while rows are filled, so the grid is not repainted for each one; it must
    // be turned on again at the end.
    mGrid->setRedraw(false);
    // The extra row is the header. Two terms make three rows, filled at indexes 1 and 2; an empty
    // list leaves the header alone.
    mGrid->setRows(1 + rows.size());
    int r = 1;
    for (const GlossaryRow& row : rows)
        mGrid->setRowTexts(r++, { QString(), row.term, row.definition, row.images });
    if (!rows.isEmpty())
        mGrid->autoSize(ColTerm, ColTerm);
    mGrid->setRedraw(true);
}

// Gives the terms in grid order, starting below the header. Rows left blank are included as
// entries with empty texts.
QList<GlossaryRow> GlossaryDialog::rows() const
{
    QList<GlossaryRow> rows;
    for (int r = 1; r < mGrid->Rows(); ++r)
        rows.append(
            { mGrid->TextMatrix(r, ColTerm), mGrid->TextMatrix(r, ColDefinition), mGrid->TextMatrix(r, ColImages) });
    return rows;
}

bool GlossaryDialog::SaveGlossary()
{
    // The target is the path in the text box, which may differ from the questionnaire's stored
    // path until OK has finished.
    const QString path = mFile->text();
    const GlossaryRows::SaveResult result = GlossaryRows::save(rows(), path);
    if (result.ok())
        return true;
    mPrompts.message({ QLatin1String("The glossary could not be saved to ") + path + QLatin1String(".\r\n\r\n")
            + result.failure + QLatin1String("\r\n\r\nYour changes are still here: choose another file with Browse, ")
            + QLatin1String("or press Cancel to leave them."),
        QStringLiteral("Saving Glossary"), PromptIcon::Warning });
    return false;
}

void GlossaryDialog::OKButton_Click()
{
    // Without a questionnaire from prepare there is nowhere to store the settings.
    if (!mQuestionnaire)
        return;
    if (mFile->text().isEmpty()) {
        // Nothing is stored: the questionnaire keeps the glossary it had until a file is chosen.
        mPrompts.message({ QStringLiteral("You must specify a filename in order to save changes."),
            QStringLiteral("Saving Glossary"), PromptIcon::None });
        return;
    }
    // The save comes before the settings are touched, so a failed write leaves the questionnaire
    // unchanged and the dialog open.
    if (!SaveGlossary())
        return;
    const std::shared_ptr<WebProperties>& properties = mQuestionnaire->Properties();
    if (properties) {
        properties->GlossaryPath = mFile->text();
        properties->UseGlossary = mUse->isChecked();
    }
    // Set on every successful OK, even when no term or setting was altered.
    mQuestionnaire->IsDirty = true;
    accept();
}

void GlossaryDialog::CancelButton_Click()
{
    reject();
}

void GlossaryDialog::BrowseButton_Click()
{
    const QString current = mFile->text();
    // The file prompt is given the current file's folder, or an empty folder when no file is
    // chosen yet.
    const QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    const QString chosen
        = Prompt_FileOpenOrCreate(mPrompts, QStringLiteral("Select Glossary File"), QStringLiteral("gls"), folder);
    // A cancelled choice keeps the file and the terms shown.
    if (chosen.isEmpty())
        return;
    mFile->setText(chosen);
    LoadGlossary();
}

void GlossaryDialog::AddButton_Click()
{
    guarded(QStringLiteral("AddButton_Click"), [&] {
        // The old row count is the index of the row about to be added: with a header and two
        // terms, Rows() is 3 and the new row is 3. The row has to exist before its height is set
        // and it is selected.
        const int row = mGrid->Rows();
        mGrid->setRows(row + 1);
        mGrid->setFocus();
        mGrid->setRowHeight(row, kNewRowTwips);
        mGrid->select(row, ColTerm, row, ColTerm);
        mGrid->showCell(row, ColTerm);
    });
}

void GlossaryDialog::DeleteButton_Click()
{
    guarded(QStringLiteral("DeleteButton_Click"), [&] {
        const int row = mGrid->Row();
        // Refuses the header row and an index outside the grid, so the captions cannot be deleted
        // and an empty glossary is left alone.
        if (row < mGrid->fixedRows() || row >= mGrid->Rows())
            return;
        mGrid->removeItem(row);
    });
}

void GlossaryDialog::GlossaryGrid_CellButtonClick(int row, int col)
{
    guarded(QStringLiteral("GlossaryGrid_CellButtonClick"), [&] {
        const std::optional<CoreCollection> files
            = Prompt_MulitFileOpen(mPrompts, QStringLiteral("Select the images for the term"), QString(), QString());
        // No collection at all leaves the cell as it was, unlike an empty one.
        if (!files)
            return;
        QStringList paths;
        // The collection counts its items from 1, up to and including Count().
        for (int i = 1; i <= files->Count(); ++i)
            paths.append(files->Item(i).toString());
        // No file chosen empties the cell.
        mGrid->setTextMatrix(row, col, GlossaryRows::joinImages(paths));
    });
}

// Returns true when the key was handled, which makes eventFilter swallow it; other keys go on to
// the grid's own handling.
bool GlossaryDialog::gridKey(QKeyEvent* key)
{
    // Only Shift, Ctrl and Alt are compared. Other flags, such as the one Qt sets for the numeric
    // keypad, are dropped so that keypad Insert and Delete match too.
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int k = key->key();
    if ((mods == Qt::ControlModifier && k == Qt::Key_C) || (mods == Qt::ControlModifier && k == Qt::Key_Insert)) {
        fg_EditCopy(*mGrid);
        return true;
    }
    if ((mods == Qt::ControlModifier && k == Qt::Key_V) || (mods == Qt::ShiftModifier && k == Qt::Key_Insert)) {
        fg_EditPaste(*mGrid);
        return true;
    }
    // Shift+Delete is taken as Cut here, before the plain Delete test below.
    if ((mods == Qt::ControlModifier && k == Qt::Key_X) || (mods == Qt::ShiftModifier && k == Qt::Key_Delete)) {
        fg_EditCut(*mGrid);
        return true;
    }
    if (k == Qt::Key_Delete && mods != Qt::ShiftModifier && mods != Qt::ControlModifier) {
        // Empties the selected data cells; the header row keeps its captions.
        GridRect block = mGrid->selection();
        // The block is clipped to the data area: a selection of rows 0 to 2 empties rows 1 and 2.
        // The fixed column is skipped in the same way.
        const int top = std::max(block.row1, mGrid->fixedRows());
        const int left = std::max(block.col1, mGrid->fixedCols());
        for (int r = top; r <= block.row2; ++r)
            for (int c = left; c <= block.col2; ++c)
                mGrid->setTextMatrix(r, c, QString());
        return true;
    }
    return false;
}

bool GlossaryDialog::eventFilter(QObject* watched, QEvent* event)
{
    // There is no return here, so the grid still gets the event after its columns are fitted.
    if (watched == mGrid && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitColumns();
    if (watched == mGrid->view() && event->type() == QEvent::KeyPress) {
        if (gridKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
    // The editor of a cell shows a yellow background while the user types in it.
    if (watched == mGrid->view()->viewport() && event->type() == QEvent::ChildAdded) {
        // Children that are not widgets fail the cast and are ignored.
        if (auto* editor = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
            QPalette palette = editor->palette();
            palette.setColor(QPalette::Base, QColor(255, 255, 160));
            editor->setPalette(palette);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The columns keep their proportions across the grid's width; a failure leaves them as they are.
void GlossaryDialog::fitColumns()
{
    try {
        // The widths add up to 5625 twips, which is also the least total used: in a narrower grid
        // the columns keep their base widths.
        const int total = kColTwips[0] + kColTwips[1] + kColTwips[2] + kColTwips[3];
        // The grid's width less its frame and a vertical scroll bar.
        const int shown = int((mGrid->width() - 24) * mGrid->twipsPerPixel());
        const int width = std::max(total, shown);
        int used = 0;
        for (int c = 0; c < 3; ++c) {
            // Multiplying before dividing keeps the precision of the integer sum. For a width of
            // 7000 the first three columns get 112, 1530 and 4162 twips.
            const int w = kColTwips[c] * width / total;
            mGrid->setColWidth(c, w);
            used += w;
        }
        // The last column takes the remainder, so rounding leaves no gap: at 7000 it gets 7000 -
        // 5804 = 1196, where its own share would round down to 1194.
        mGrid->setColWidth(3, width - used);
    } catch (const AppError&) {
    }
}
