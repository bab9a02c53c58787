/*
 * Shows a table with fixed rows and columns in a QTableView, whose two headers stand for the fixed
 * part, so view section 0 is the first row or column after it. Setters check their indexes, write
 * the store, then bring the view into line through cellsChanged, applyColumn, applyRow or
 * syncView. Changes the grid makes to the view run with mSyncing set; without it the view's
 * signals count as the user's and flow back into the cursor, the row marks and the stored sizes.
 * Sizes are stored in twips, -1 meaning the view's default. Changes to the structure end in
 * clampCursor, which keeps the current cell inside the grid.
 */
#include "host/gui/Grid.h"

#include "host/AppError.h"
#include "host/gui/GridAppearance.h"
#include "host/gui/GridBounds.h"
#include "host/gui/GridCells.h"
#include "host/gui/GridDelegate.h"
#include "host/gui/GridEditing.h"
#include "host/gui/GridFrozenColumns.h"
#include "host/gui/GridModel.h"
#include "host/gui/GridOutline.h"
#include "host/gui/GridSort.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kDefaultColPixels = 64;
// Text to the cell border, both sides together, when fitting widths.
constexpr int kCellPaddingPixels = 8;
// Above this many cells in the measured range, each column is measured by its longest texts.
constexpr qint64 kMeasureEveryCell = 200000;
// The number of characters only approximates the width in a proportional font, so several
// candidates are measured in each column instead of the single longest text.
constexpr int kLongestTextsMeasured = 64;

// At 96 dpi a pixel is 15 twips, so 960 twips give 64 pixels. A negative size becomes 0.
int toPixels(int twips, double twipsPerPixel)
{
    return std::max(0, qRound(twips / twipsPerPixel));
}

// Rounding to whole twips loses less than half a pixel while a pixel is larger than one twip, so
// toPixels gives back the pixel count a size was made from.
int toTwips(int pixels, double twipsPerPixel)
{
    return qRound(pixels * twipsPerPixel);
}

// Painting stays off while the grid changes many sections or cells of its view at once; the
// view is painted once afterwards. Does nothing while the caller has painting off.
class UpdatesOff {
public:
    // Guards nest: an inner one finds painting already off, remembers that and leaves it off, so
    // only the outermost turns it on again. The same holds inside a setRedraw(false) period.
    explicit UpdatesOff(QTableView* view)
        : mView(view)
        , mWasOn(view->updatesEnabled())
    {
        if (mWasOn)
            mView->setUpdatesEnabled(false);
    }
    ~UpdatesOff()
    {
        if (mWasOn)
            mView->setUpdatesEnabled(true);
    }
    // A copy would turn painting on when it is destroyed, while the first guard still needs it
    // off.
    UpdatesOff(const UpdatesOff&) = delete;
    UpdatesOff& operator=(const UpdatesOff&) = delete;

private:
    QTableView* mView;
    bool mWasOn;
};

// Runs a structural change of the model with the view's painting off and the grid's own
// reactions to the view's changes silenced.
template <class Change> void restructure(QTableView* view, bool& syncing, Change&& change)
{
    // Both guards undo themselves even when the change throws. Painting comes back first, being
    // declared last, while the view's signals are still silenced.
    QScopedValueRollback guard(syncing, true);
    UpdatesOff off(view);
    change();
}

// Fits the heights of all rows to the line count of the texts of the columns col1..col2.
void autoSizeRows(Grid& grid, int col1, int col2, int extraSpace)
{
    // The grid's base font measures every row here; fonts of single cells are not looked at.
    const QFontMetrics metrics(grid.appearance().font());
    const GridStore& store = grid.store();
    UpdatesOff off(grid.view());
    for (int r = 0; r < grid.Rows(); ++r) {
        int lines = 1;
        for (int c = col1; c <= col2; ++c) {
            const QString text = store.displayText(r, c);
            if (!text.isEmpty())
                lines = std::max(lines, int(GridCells::blockRows(text).size()));
        }
        // Two lines at a line spacing of 16 pixels take 2 * 16 + 6 = 38 pixels, which is 570 twips
        // at 15 to a pixel, before extraSpace. The 6 pixels match the allowance in the view's
        // default row height.
        grid.setRowHeight(r, toTwips(lines * metrics.lineSpacing() + 6, grid.twipsPerPixel()) + extraSpace);
    }
}

} // namespace

Grid::Grid(QWidget* parent)
    : QWidget(parent)
    , mModel(new GridModel(this))
    , mView(new QTableView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mView);

    mView->setObjectName(QStringLiteral("gridView"));
    // The model goes in before the selection signals are connected below, because setModel gives
    // the view a new selection model and connections to an earlier one would hear nothing.
    mView->setModel(mModel);
    mView->setItemDelegate(new GridDelegate(mModel, mView));
    mView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mView->setSelectionMode(QAbstractItemView::ContiguousSelection);
    mView->setWordWrap(false);
    mView->horizontalHeader()->setDefaultSectionSize(kDefaultColPixels);
    mView->horizontalHeader()->setHighlightSections(false);
    mView->verticalHeader()->setHighlightSections(false);
    mView->verticalHeader()->setDefaultSectionSize(QFontMetrics(mView->font()).height() + 6);
    mView->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    mAppearance = std::make_unique<GridAppearance>(mView, mModel);
    mCells = std::make_unique<GridCells>(*mModel);
    mOutline = std::make_unique<GridOutline>(mModel->store());
    mFrozen = std::make_unique<GridFrozenColumns>(mView, mModel, mAppearance->style());
    mEditing = std::make_unique<GridEditing>(mView, mModel, mCursor);

    connect(mModel, &GridModel::cellEdited, this, &Grid::afterEdit);
    connect(mModel, &GridModel::cellButtonClicked, this, &Grid::cellButtonClick);
    // The signal carries the address of a local variable, so listeners must be connected directly:
    // a queued one would write to it after this function has returned. When several listeners set
    // the flag, the last write decides. The same holds for validateEdit below.
    mModel->setEditStarting([this](int row, int col) {
        bool cancel = false;
        emit beforeEdit(row, col, &cancel);
        return !cancel;
    });
    mModel->setEditAccepting([this](int row, int col, const QString& text) {
        bool cancel = false;
        emit validateEdit(row, col, text, &cancel);
        return !cancel;
    });
    // One click can raise both this signal and selectionChanged. The second run of
    // takeSelectionFromView then finds the cell already taken and emits selChange alone, without
    // another rowColChange.
    connect(mView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { takeSelectionFromView(); });
    connect(mView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this](const QItemSelection& selected, const QItemSelection& deselected) {
            // A list-box grid needs the two difference lists, as its marks are kept row by row;
            // the other modes read the whole state from the view.
            if (mSelectionMode == SelectionListBox)
                takeListSelection(selected, deselected);
            else
                takeSelectionFromView();
        });
    // Widths and heights the user drags are the grid's own from then on.
    connect(mView->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // A section being hidden reports size 0. Storing that would lose the width the column
        // needs when it is shown again. The section number counts from the first scrollable
        // column, hence the added fixedCols().
        if (!mSyncing && size > 0)
            data().column(section + fixedCols()).width = toTwips(size, twipsPerPixel());
    });
    connect(mView->verticalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (!mSyncing && size > 0)
            data().rowProps(section + fixedRows()).height = toTwips(size, twipsPerPixel());
    });

    {
        // The connections above are already live, so the first sizing has to be kept from looking
        // like the user's doing.
        QScopedValueRollback guard(mSyncing, true);
        mModel->resizeGrid(2, 2);
        mModel->setFixed(1, 1);
    }
    // In a 2 by 2 grid with one fixed row and one fixed column, cell 1, 1 is the only one that
    // scrolls.
    mCursor.set(1, 1, 1, 1);
    syncView();
}

// The members are destroyed after this body and child widgets later still, in QWidget's
// destructor. Left to that order, the view would outlive mAppearance.
Grid::~Grid()
{
    // The views go before the style they paint with.
    delete mView;
}

const GridStore& Grid::store() const
{
    return mModel->store();
}

GridStore& Grid::data()
{
    return mModel->store();
}

// Setters that write through data() name the block they touched here; a block has to cover fixed
// cells too when their look depends on the change.
void Grid::cellsChanged(const GridRect& block)
{
    mModel->noteChanged(block);
}

double Grid::twipsPerPixel() const
{
    // Worked out at each call, as the resolution belongs to the screen the widget is on: 96 dpi
    // gives 15, 144 dpi gives 10. The horizontal value serves heights as well.
    const int dpi = logicalDpiX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

// ---- Size -----------------------------------------------------------------------------------

int Grid::Rows() const
{
    return store().rows();
}

int Grid::Cols() const
{
    return store().cols();
}

int Grid::fixedRows() const
{
    return store().fixedRows();
}

int Grid::fixedCols() const
{
    return store().fixedCols();
}

void Grid::setRows(int rows)
{
    if (rows < 0)
        throw AppError(380);
    // Cutting the grid below its fixed rows can lower their number. The comparison after the
    // resize catches that, and syncView then works out the header sizes again.
    const int fixedBefore = fixedRows();
    restructure(mView, mSyncing, [&] { mModel->resizeGrid(rows, Cols()); });
    if (fixedRows() != fixedBefore)
        syncView();
    clampCursor();
}

void Grid::setCols(int cols)
{
    if (cols < 0)
        throw AppError(380);
    // When the fixed count stays, the merged blocks still have to be cut to the new last column,
    // so the spans are rebuilt. A changed fixed count needs the full syncView, which does that
    // too.
    const int fixedBefore = fixedCols();
    restructure(mView, mSyncing, [&] { mModel->resizeGrid(Rows(), cols); });
    if (fixedCols() != fixedBefore)
        syncView();
    else
        applySpans();
    clampCursor();
    mFrozen->refit();
}

void Grid::setFixedRows(int rows)
{
    // All rows may be fixed, which leaves the view without any. Section numbers are counted from
    // the end of the fixed rows, so a new count shifts them and each size, hidden state and span
    // must be applied again.
    if (rows < 0 || rows > Rows())
        throw AppError(380);
    {
        QScopedValueRollback guard(mSyncing, true);
        mModel->setFixed(rows, fixedCols());
    }
    syncView();
}

void Grid::setFixedCols(int cols)
{
    if (cols < 0 || cols > Cols())
        throw AppError(380);
    {
        QScopedValueRollback guard(mSyncing, true);
        mModel->setFixed(fixedRows(), cols);
    }
    syncView();
}

// ---- Texts ----------------------------------------------------------------------------------

QString Grid::TextMatrix(int row, int col) const
{
    GridBounds::checkCell(store(), row, col);
    return store().text(row, col);
}

void Grid::setTextMatrix(int row, int col, const QString& text)
{
    GridBounds::checkCell(store(), row, col);
    data().setText(row, col, text);
    cellsChanged({ row, col, row, col });
}

void Grid::setRowTexts(int row, const QStringList& texts, int firstCol)
{
    // The position is checked even when there is nothing to write. The early return then keeps an
    // empty list from reporting a block that ends before it starts.
    GridBounds::checkCell(store(), row, firstCol);
    if (texts.isEmpty())
        return;
    data().setRowTexts(row, firstCol, texts);
    // The block is cut at the last column: with 10 columns, five texts from column 8 would reach
    // column 12, and the block ends at 9.
    cellsChanged({ row, firstCol, row, std::min(Cols() - 1, firstCol + int(texts.size()) - 1) });
}

QVariant Grid::Cell(int setting, int row1, int col1, int row2, int col2) const
{
    // A missing far corner makes the block the one cell.
    const GridRect block
        = GridBounds::checkedBlock(store(), row1, col1, row2 < 0 ? row1 : row2, col2 < 0 ? col1 : col2);
    return mCells->read(setting, row1, col1, block, mAppearance->font());
}

void Grid::setCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value)
{
    // A missing far corner makes the block the one cell.
    mCells->write(
        setting, GridBounds::checkedBlock(store(), row1, col1, row2 < 0 ? row1 : row2, col2 < 0 ? col1 : col2), value);
}

QString Grid::Clip() const
{
    const GridRect block = selection();
    return block.isEmpty() ? QString() : mCells->blockText(block, false);
}

void Grid::setClip(const QString& text)
{
    const GridRect block = selection();
    if (block.isEmpty())
        return;
    mCells->spread(block, text);
    cellsChanged(block);
}

void Grid::setCellBorder(int row1, int col1, int row2, int col2, int32_t color, int width)
{
    mCells->setBorder(row1, col1, row2, col2, color, width);
}

void Grid::Clear(ClearWhere where, ClearWhat what)
{
    // Starts as the whole grid, fixed cells included; the two narrower choices replace it. Any
    // other value of `where` therefore clears everything.
    GridRect block { 0, 0, Rows() - 1, Cols() - 1 };
    if (where == ClearScrollable)
        block = block.intersected({ fixedRows(), fixedCols(), Rows() - 1, Cols() - 1 });
    else if (where == ClearSelection)
        block = selection();
    if (block.isEmpty())
        return;
    // The two tests each exclude one thing: ClearFormatting keeps texts and data, ClearData keeps
    // the formats, and any other value clears both.
    if (what != ClearFormatting) {
        data().clearTexts(block);
        data().clearData(block);
    }
    if (what != ClearData)
        data().clearFormats(block);
    cellsChanged(block);
}

void Grid::addItem(const QString& tabbedTexts, int row)
{
    // A negative row appends. Rows() itself is accepted and means the same, being the place after
    // the last row; anything beyond is refused.
    if (row < 0)
        row = Rows();
    if (row > Rows())
        throw AppError(381);
    restructure(mView, mSyncing, [&] { mModel->insertGridRow(row); });
    // "a\tb" fills columns 0 and 1. A grid without columns takes the new row but no texts, because
    // setRowTexts needs column 0 to exist.
    if (Cols() > 0)
        setRowTexts(row, tabbedTexts.split(u'\t'), 0);
    // A row inserted among the fixed ones changes what the column header covers, so sizes and
    // section numbers must be worked out again.
    if (row < fixedRows())
        syncView();
    clampCursor();
}

void Grid::removeItem(int row)
{
    GridBounds::checkRow(store(), row);
    // Asked before the removal, since that can change the number of fixed rows and the answer with
    // it.
    const bool fixed = row < fixedRows();
    restructure(mView, mSyncing, [&] { mModel->removeGridRow(row); });
    if (fixed)
        syncView();
    clampCursor();
}

// ---- Current cell and selection ---------------------------------------------------------------

void Grid::clampCursor()
{
    // The selection is pushed even when the cursor did not move: a structural change can alter the
    // view's own selection while the grid's handlers are silenced. Listeners hear of a real move
    // only.
    const bool moved = mCursor.clampTo(Rows(), Cols(), fixedRows(), fixedCols());
    pushSelection();
    if (moved)
        emit rowColChange();
}

void Grid::setRow(int row)
{
    GridBounds::checkRow(store(), row);
    // The selection shrinks to the one cell in the current column. Both signals follow even when
    // the row is the same as before, and they come last, so that listeners find cursor and view in
    // agreement.
    mCursor.set(row, mCursor.col(), row, mCursor.col());
    pushSelection();
    emit rowColChange();
    emit selChange();
}

void Grid::setCol(int col)
{
    GridBounds::checkCol(store(), col);
    mCursor.set(mCursor.row(), col, mCursor.row(), col);
    pushSelection();
    emit rowColChange();
    emit selChange();
}

GridRect Grid::selection() const
{
    return mCursor.block();
}

void Grid::select(int row1, int col1, int row2, int col2)
{
    // Called for its check alone. The cursor takes the corners as given, because row1, col1
    // becomes the current cell and the other corner the far end of the selection.
    GridBounds::checkedBlock(store(), row1, col1, row2, col2);
    const bool moved = row1 != Row() || col1 != Col();
    mCursor.set(row1, col1, row2, col2);
    pushSelection();
    if (moved)
        emit rowColChange();
    emit selChange();
}

void Grid::setSelectionMode(SelectionMode mode)
{
    // Stored before anything else, as the closing pushSelection chooses by it between showing the
    // marked rows and showing the cursor's block.
    mSelectionMode = mode;
    switch (mode) {
    case SelectionByRow:
        mView->setSelectionBehavior(QAbstractItemView::SelectRows);
        mView->setSelectionMode(QAbstractItemView::ContiguousSelection);
        break;
    case SelectionByColumn:
        mView->setSelectionBehavior(QAbstractItemView::SelectColumns);
        mView->setSelectionMode(QAbstractItemView::ContiguousSelection);
        break;
    case SelectionListBox:
        mView->setSelectionBehavior(QAbstractItemView::SelectRows);
        mView->setSelectionMode(QAbstractItemView::ExtendedSelection);
        break;
    case SelectionFree:
    default:
        mView->setSelectionBehavior(QAbstractItemView::SelectItems);
        mView->setSelectionMode(QAbstractItemView::ContiguousSelection);
        break;
    }
    pushSelection();
}

int Grid::SelectedRows() const
{
    return int(store().selectedRows().size());
}

int Grid::SelectedRow(int position) const
{
    // The position counts in the list of marked rows and is not a row number: with 3 and 7 in the
    // list, position 1 gives 7.
    if (position < 0 || position >= SelectedRows())
        throw AppError(381);
    return store().selectedRows()[size_t(position)];
}

bool Grid::isRowSelected(int row) const
{
    GridBounds::checkRow(store(), row);
    return store().rowProps(row).selected;
}

void Grid::setRowSelected(int row, bool selected)
{
    GridBounds::checkRow(store(), row);
    // An unchanged mark ends the call without a selChange.
    if (store().rowProps(row).selected == selected)
        return;
    data().setRowSelected(row, selected);
    // Only a list-box grid shows its marks; the others show their block.
    if (mSelectionMode == SelectionListBox && row >= fixedRows() && mModel->columnCount() > 0) {
        // Without the guard the view's answer would come back through takeListSelection and emit
        // selChange once more than the line at the end does. One index is enough, as the Rows flag
        // widens it to the whole row, and the other marked rows stay selected.
        QScopedValueRollback guard(mSyncing, true);
        const QModelIndex first = mModel->index(row - fixedRows(), 0);
        mView->selectionModel()->select(first,
            (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
    }
    emit selChange();
}

void Grid::showCell(int row, int col)
{
    GridBounds::checkRow(store(), row);
    GridBounds::checkCol(store(), col);
    // Fixed cells have no index in the view, so the nearest scrollable one stands in: with one
    // fixed row, cell 0, 5 scrolls to 1, 5. The index is invalid when nothing scrolls.
    const QModelIndex index = mModel->indexOf(std::max(row, fixedRows()), std::max(col, fixedCols()));
    if (index.isValid())
        mView->scrollTo(index);
}

void Grid::pushSelection()
{
    // This is the way from the grid to the view; takeSelectionFromView is the way back, and the
    // guard keeps the one from starting the other.
    QScopedValueRollback guard(mSyncing, true);
    QItemSelectionModel* sm = mView->selectionModel();
    const int fr = fixedRows();
    const int fc = fixedCols();
    if (mSelectionMode == SelectionListBox) {
        QItemSelection selection;
        const std::vector<int>& rows = store().selectedRows();
        const int lastCol = mModel->columnCount() - 1;
        // Neighbouring rows are joined into one range: marks 2, 3, 4 and 8 become 2..4 and 8..8,
        // which are view rows 1..3 and 7 with one fixed row. Without scrollable columns there is
        // nothing to select and the loop does not start.
        for (size_t i = 0; i < rows.size() && lastCol >= 0;) {
            size_t j = i;
            while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
                ++j;
            // Fixed rows are cut from the run: 0..3 with one fixed row starts at 1. A run wholly
            // inside the fixed part ends before `first` and is dropped.
            const int first = std::max(rows[i], fr);
            if (first <= rows[j])
                selection.select(mModel->index(first - fr, 0), mModel->index(rows[j] - fr, lastCol));
            i = j + 1;
        }
        sm->select(selection, QItemSelectionModel::ClearAndSelect);
    } else {
        const GridRect block = selection().intersected({ fr, fc, Rows() - 1, Cols() - 1 });
        if (block.isEmpty())
            sm->clearSelection();
        else
            sm->select(QItemSelection(mModel->indexOf(block.row1, block.col1), mModel->indexOf(block.row2, block.col2)),
                QItemSelectionModel::ClearAndSelect);
    }
    const int row = Row();
    const int col = Col();
    const bool dataCell = row >= fr && col >= fc && row < Rows() && col < Cols();
    // NoUpdate moves the current cell without touching the selection just made. A current cell in
    // the fixed part has no place in the view, which is then left with none.
    sm->setCurrentIndex(dataCell ? mModel->indexOf(row, col) : QModelIndex(), QItemSelectionModel::NoUpdate);
}

void Grid::takeSelectionFromView()
{
    if (mSyncing)
        return;
    const QItemSelectionModel* sm = mView->selectionModel();
    const QModelIndex current = sm->currentIndex();
    // With no current cell in the view the cursor stays where it is, for instance on a fixed cell
    // the program chose.
    if (!current.isValid())
        return;
    const int oldRow = Row();
    const int oldCol = Col();
    const int row = mModel->gridRow(current);
    const int col = mModel->gridCol(current);
    int rowSel = row;
    int colSel = col;
    // In a list-box grid the cursor remains a single cell, as the marked rows carry the selection
    // there.
    if (mSelectionMode != SelectionListBox && !sm->selection().isEmpty()) {
        // The block is the range holding the current cell (the last range when none does).
        const QItemSelection selection = sm->selection();
        QItemSelectionRange range = selection.last();
        for (const QItemSelectionRange& r : selection) {
            if (r.contains(current)) {
                range = r;
                break;
            }
        }
        const int top = range.top() + fixedRows();
        const int bottom = range.bottom() + fixedRows();
        const int left = range.left() + fixedCols();
        const int right = range.right() + fixedCols();
        // The far corner is put at the end away from the current cell: in rows 2..5, a current
        // cell in row 2 gives 5, and one in row 5 gives 2. This keeps the direction of the user's
        // drag.
        rowSel = row == top ? bottom : top;
        colSel = col == left ? right : left;
    }
    // Stored before the signals, so that listeners asking for the current cell get the new one.
    mCursor.set(row, col, rowSel, colSel);
    const bool moved = row != oldRow || col != oldCol;
    if (moved)
        emit rowColChange();
    // Listeners can change the grid during these signals, so the column is tested against Cols()
    // below before its properties are read.
    emit selChange();
    // Only the user's moves open the editor of such a column; the program's moves go through
    // pushSelection, which this does not see.
    if (moved && editable() && col >= fixedCols() && col < Cols() && store().column(col).editOnEntry)
        mEditing->editCell();
}

void Grid::takeListSelection(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (mSyncing)
        return;
    const int fr = fixedRows();
    // Losses are handled before gains, so a row named in both lists ends up marked.
    for (const QItemSelectionRange& range : deselected) {
        for (int v = range.top(); v <= range.bottom(); ++v) {
            // The range tells only that cells were deselected. The view's present state decides
            // whether the row as a whole has lost its selection.
            if (!mView->selectionModel()->isRowSelected(v, QModelIndex()))
                data().setRowSelected(v + fr, false);
        }
    }
    for (const QItemSelectionRange& range : selected) {
        for (int v = range.top(); v <= range.bottom(); ++v)
            data().setRowSelected(v + fr, true);
    }
    // Comes after the marks are stored, since it emits selChange and listeners will read them.
    takeSelectionFromView();
}

// ---- Sizes ----------------------------------------------------------------------------------

int Grid::Width() const
{
    return toTwips(width(), twipsPerPixel());
}

int Grid::ColWidth(int col) const
{
    GridBounds::checkCol(store(), col);
    const int w = store().column(col).width;
    // A width of 0 is a real width; only a negative one stands for the default. A hidden column
    // still answers with the width it keeps.
    return w >= 0 ? w : defaultColWidth();
}

int Grid::defaultColWidth() const
{
    return toTwips(mView->horizontalHeader()->defaultSectionSize(), twipsPerPixel());
}

int Grid::defaultRowHeight() const
{
    return toTwips(mView->verticalHeader()->defaultSectionSize(), twipsPerPixel());
}

void Grid::setColWidth(int col, int twips)
{
    // Column -1 stands for all columns, the fixed ones included. Each gets the width as its own,
    // so the default for columns added later does not change, unlike setRowHeight with row -1.
    if (col == -1) {
        UpdatesOff off(mView);
        for (int c = 0; c < Cols(); ++c)
            setColWidth(c, twips);
        return;
    }
    GridBounds::checkCol(store(), col);
    // Any negative width is stored as -1, the mark for the default size.
    data().column(col).width = twips < 0 ? -1 : twips;
    applyColumn(col);
}

int Grid::RowHeight(int row) const
{
    GridBounds::checkRow(store(), row);
    const int h = store().rowProps(row).height;
    return h >= 0 ? h : defaultRowHeight();
}

void Grid::setRowHeight(int row, int twips)
{
    if (row == -1) {
        // Resizes the header reports during this must not be stored as heights of single rows,
        // which would then no longer follow the default.
        QScopedValueRollback guard(mSyncing, true);
        UpdatesOff off(mView);
        // The new height becomes the default, so rows added later have it too. A negative height
        // keeps the default and only drops the rows' own heights.
        if (twips >= 0)
            mView->verticalHeader()->setDefaultSectionSize(toPixels(twips, twipsPerPixel()));
        for (int r = 0; r < Rows(); ++r) {
            if (store().rowProps(r).height != -1) {
                data().rowProps(r).height = -1;
                applyRow(r, true);
            }
        }
        // Rows that had no height of their own, and the header over the fixed rows, still have to
        // take up the new default.
        syncView();
        return;
    }
    GridBounds::checkRow(store(), row);
    data().rowProps(row).height = twips < 0 ? -1 : twips;
    applyRow(row, true);
}

void Grid::autoSize(int col1, int col2, bool equal, int extraSpace)
{
    GridBounds::checkCol(store(), col1);
    GridBounds::checkCol(store(), col2);
    if (col1 > col2)
        std::swap(col1, col2);
    // In this mode the columns only tell which texts count towards the row heights; `equal` has no
    // effect.
    if (mAutoSizeMode == AutoSizeRowHeight) {
        autoSizeRows(*this, col1, col2, extraSpace);
        return;
    }
    const QFont base = mAppearance->font();
    const QFontMetrics baseMetrics(base);
    // 50,000 rows by 4 columns are 200,000 cells and still measured in full; a fifth column makes
    // 250,000 and switches to the longest texts. The 64-bit product cannot overflow for large
    // grids.
    const bool measureAll = qint64(Rows()) * (col2 - col1 + 1) <= kMeasureEveryCell;
    // Past that size only each column's longest texts are measured: their rows are found in one
    // pass over the rows, as the store keeps its texts row by row, each column keeping its
    // longest texts so far with the shortest of them on top.
    std::vector<std::vector<std::pair<qsizetype, int>>> longest(size_t(col2 - col1 + 1));
    if (!measureAll) {
        const GridStore& data = store();
        // The reversed comparison turns the standard heap, which keeps its largest element in
        // front, into one with the shortest text in front.
        const auto shorter = [](const auto& a, const auto& b) { return a.first > b.first; };
        for (int r = fixedRows(); r < Rows(); ++r) {
            for (int c = col1; c <= col2; ++c) {
                auto& kept = longest[size_t(c - col1)];
                const qsizetype length = data.textLength(r, c);
                if (kept.size() < size_t(kLongestTextsMeasured)) {
                    kept.emplace_back(length, r);
                    std::push_heap(kept.begin(), kept.end(), shorter);
                } else if (length > kept.front().first) {
                    // The shortest kept text makes room: with 64 kept and a shortest length of 5,
                    // a text of length 9 takes its place, while another of length 5 is passed
                    // over.
                    std::pop_heap(kept.begin(), kept.end(), shorter);
                    kept.back() = { length, r };
                    std::push_heap(kept.begin(), kept.end(), shorter);
                }
            }
        }
    }
    std::vector<int> widths;
    for (int c = col1; c <= col2; ++c) {
        std::vector<int> rows;
        // Fixed rows are always measured, because the pass above starts after them and a column
        // title would otherwise be missed. Hidden rows count as well.
        for (int r = 0; r < fixedRows(); ++r)
            rows.push_back(r);
        if (measureAll) {
            for (int r = fixedRows(); r < Rows(); ++r)
                rows.push_back(r);
        } else {
            for (const auto& kept : longest[size_t(c - col1)])
                rows.push_back(kept.second);
        }
        int best = 0;
        for (int r : rows) {
            const QString text = store().displayText(r, c);
            if (text.isEmpty())
                continue;
            const GridCellFormat* f = store().format(r, c);
            // A cell with a format of its own is measured in its own font, since a bold or larger
            // text needs more room than the base font suggests.
            const QFontMetrics metrics = f ? QFontMetrics(GridModel::fontFor(base, f)) : baseMetrics;
            // The widest line of a text counts, not the sum of its lines.
            for (const QString& line : GridCells::blockRows(text))
                best = std::max(best, metrics.horizontalAdvance(line));
        }
        // A check mark column must at least hold the indicator, even when its texts are empty or
        // narrower.
        if (store().column(c).dataType == DataTypeBoolean)
            best = std::max(best, mView->style()->pixelMetric(QStyle::PM_IndicatorWidth));
        // A widest line of 100 pixels gives 108 with the padding, or 1620 twips at 15 to a pixel,
        // and extraSpace is added after that in twips.
        widths.push_back(toTwips(best + kCellPaddingPixels, twipsPerPixel()) + extraSpace);
    }
    if (equal) {
        // The list cannot be empty here: after the swap col1 is at most col2, so at least one
        // width was measured.
        const int widest = *std::max_element(widths.begin(), widths.end());
        std::fill(widths.begin(), widths.end(), widest);
    }
    UpdatesOff off(mView);
    for (int c = col1; c <= col2; ++c)
        setColWidth(c, widths[size_t(c - col1)]);
}

// ---- Hidden rows and columns --------------------------------------------------------------------

bool Grid::rowHidden(int row) const
{
    GridBounds::checkRow(store(), row);
    return store().rowProps(row).hidden;
}

void Grid::setRowHidden(int row, bool hidden)
{
    if (row == -1) {
        UpdatesOff off(mView);
        for (int r = 0; r < Rows(); ++r) {
            // Rows already in the wanted state are skipped, which spares the header needless work
            // on large grids.
            if (store().rowProps(r).hidden != hidden) {
                data().rowProps(r).hidden = hidden;
                applyRow(r, false);
            }
        }
        return;
    }
    GridBounds::checkRow(store(), row);
    if (store().rowProps(row).hidden == hidden)
        return;
    data().rowProps(row).hidden = hidden;
    applyRow(row, false);
}

bool Grid::colHidden(int col) const
{
    GridBounds::checkCol(store(), col);
    return store().column(col).hidden;
}

void Grid::setColHidden(int col, bool hidden)
{
    if (col == -1) {
        UpdatesOff off(mView);
        for (int c = 0; c < Cols(); ++c)
            setColHidden(c, hidden);
        return;
    }
    GridBounds::checkCol(store(), col);
    if (store().column(col).hidden == hidden)
        return;
    data().column(col).hidden = hidden;
    applyColumn(col);
    if (col < fixedCols())
        cellsChanged({ fixedRows(), 0, Rows() - 1, 0 }); // the row headers show the fixed columns
}

// ---- Painting and look --------------------------------------------------------------------------

void Grid::setRedraw(bool on)
{
    // Calls are not counted: after two calls with false, a single true turns painting on again.
    if (mRedraw == on)
        return;
    mRedraw = on;
    if (on) {
        // The changes are flushed while painting is still off, so the view is painted once with
        // all of them in place.
        mModel->flushChanges();
        mView->setUpdatesEnabled(true);
    } else {
        mView->setUpdatesEnabled(false);
    }
}

QString Grid::FontName() const
{
    return mAppearance->fontName();
}

void Grid::setFontName(const QString& name)
{
    mAppearance->setFontName(name);
}

int32_t Grid::BackColor() const
{
    return mAppearance->backColor();
}

void Grid::setBackColor(int32_t color)
{
    mAppearance->setBackColor(color);
}

// ---- Columns --------------------------------------------------------------------------------------

int Grid::colAlignment(int col) const
{
    GridBounds::checkCol(store(), col);
    return store().column(col).alignment;
}

void Grid::setColAlignment(int col, int alignment)
{
    GridBounds::checkCol(store(), col);
    data().column(col).alignment = alignment;
    // The report covers the fixed rows too, as the property belongs to the whole column.
    cellsChanged({ 0, col, Rows() - 1, col });
}

int Grid::colDataType(int col) const
{
    GridBounds::checkCol(store(), col);
    return store().column(col).dataType;
}

void Grid::setColDataType(int col, int dataType)
{
    GridBounds::checkCol(store(), col);
    data().column(col).dataType = dataType;
    cellsChanged({ 0, col, Rows() - 1, col });
}

QString Grid::colComboList(int col) const
{
    GridBounds::checkCol(store(), col);
    return store().column(col).comboList.text();
}

void Grid::setColComboList(int col, const QString& list)
{
    GridBounds::checkCol(store(), col);
    data().column(col).comboList = GridComboList(list);
    cellsChanged({ 0, col, Rows() - 1, col });
}

QString Grid::colKey(int col) const
{
    GridBounds::checkCol(store(), col);
    return store().column(col).key;
}

void Grid::setColKey(int col, const QString& key)
{
    GridBounds::checkCol(store(), col);
    data().column(col).key = key;
}

int Grid::colIndex(const QString& key) const
{
    // The leftmost match wins when a key stands twice, and an empty key finds the first column
    // whose key is empty. No match gives -1.
    for (int c = 0; c < Cols(); ++c) {
        if (store().column(c).key == key)
            return c;
    }
    return -1;
}

// ---- Merged blocks and outline ----------------------------------------------------------------------

void Grid::mergeCells(int row1, int col1, int row2, int col2)
{
    data().merge(GridBounds::checkedBlock(store(), row1, col1, row2, col2));
    applySpans();
}

void Grid::clearMerges()
{
    data().clearMerges();
    applySpans();
}

GridRect Grid::mergedRange(int row, int col) const
{
    GridBounds::checkRow(store(), row);
    GridBounds::checkCol(store(), col);
    return store().mergedRange(row, col);
}

// ---- Editing ----------------------------------------------------------------------------------------

bool Grid::editable() const
{
    return mEditing->editable();
}

void Grid::setEditable(bool editable)
{
    mEditing->setEditable(editable);
}

void Grid::fillStore(const std::function<void(GridStore&)>& fill)
{
    {
        QScopedValueRollback guard(mSyncing, true);
        UpdatesOff off(mView);
        mModel->fillStore(fill);
    }
    // The callback has the whole store in hand and may have changed sizes, hidden states or merged
    // blocks along with the texts, so everything is applied again.
    syncView();
}

// ---- Keeping the view in step -------------------------------------------------------------------------

void Grid::applyColumn(int col)
{
    QScopedValueRollback guard(mSyncing, true);
    // A fixed column has no section of its own; it only adds to the width of the row header.
    if (col < fixedCols()) {
        applyFixedSizes();
        return;
    }
    UpdatesOff off(mView);
    QHeaderView* header = mView->horizontalHeader();
    const int section = col - fixedCols();
    const GridColumn& column = store().column(col);
    const int pixels = column.width >= 0 ? toPixels(column.width, twipsPerPixel()) : header->defaultSectionSize();
    // Showing comes before sizing, so a column that reappears takes the width kept in the store,
    // even one set while it was hidden.
    if (header->isSectionHidden(section) != column.hidden)
        header->setSectionHidden(section, column.hidden);
    if (!column.hidden && header->sectionSize(section) != pixels)
        header->resizeSection(section, pixels);
    // Takes the grid's column number, whereas followRow in applyRow is given the view's section.
    mFrozen->followColumn(col);
}

void Grid::applyRow(int row, bool size)
{
    QScopedValueRollback guard(mSyncing, true);
    if (row < fixedRows()) {
        applyFixedSizes();
        cellsChanged({ row, 0, row, Cols() - 1 }); // a hidden fixed row leaves the column headers
        return;
    }
    UpdatesOff off(mView);
    QHeaderView* header = mView->verticalHeader();
    const int section = row - fixedRows();
    const GridRowProps& props = store().rowProps(row);
    if (header->isSectionHidden(section) != props.hidden)
        header->setSectionHidden(section, props.hidden);
    // Callers that only hide or show a row pass false, and the height is left alone.
    if (size && !props.hidden) {
        const int pixels = props.height >= 0 ? toPixels(props.height, twipsPerPixel()) : header->defaultSectionSize();
        if (header->sectionSize(section) != pixels)
            header->resizeSection(section, pixels);
    }
    mFrozen->followRow(section);
}

void Grid::applyFixedSizes()
{
    // One header carries all fixed rows, so their heights are added up, each rounded to pixels
    // first: two rows of 300 twips make 40 pixels at 15 to a pixel. With a sum of 0 the header is
    // taken away altogether.
    int height = 0;
    for (int r = 0; r < fixedRows(); ++r) {
        if (!store().rowProps(r).hidden)
            height += toPixels(RowHeight(r), twipsPerPixel());
    }
    QHeaderView* top = mView->horizontalHeader();
    top->setVisible(height > 0);
    if (height > 0)
        top->setFixedHeight(height);
    int width = 0;
    for (int c = 0; c < fixedCols(); ++c) {
        if (!store().column(c).hidden)
            width += toPixels(ColWidth(c), twipsPerPixel());
    }
    QHeaderView* left = mView->verticalHeader();
    left->setVisible(width > 0);
    if (width > 0)
        left->setFixedWidth(width);
}

void Grid::applySpans()
{
    UpdatesOff off(mView);
    // The spans are always rebuilt from the store's list, so this can be called after any change
    // to merges, size or fixed counts.
    mView->clearSpans();
    const GridRect data { fixedRows(), fixedCols(), Rows() - 1, Cols() - 1 };
    for (const GridRect& m : store().merges()) {
        // Only the scrollable part of a merged block can be a span. With one fixed row and column,
        // rows 0..2 by columns 1..3 are cut to rows 1..2, giving a span at 0, 0 of 2 rows and 3
        // columns. A single remaining cell is skipped, as Qt refuses such spans.
        const GridRect d = m.intersected(data);
        if (d.isEmpty() || (d.row1 == d.row2 && d.col1 == d.col2))
            continue;
        mView->setSpan(d.row1 - fixedRows(), d.col1 - fixedCols(), d.row2 - d.row1 + 1, d.col2 - d.col1 + 1);
    }
}

void Grid::syncView()
{
    // The guards inside applyColumn and applyRow put back the value they found, which is true
    // here, so the view stays silenced through all the steps.
    QScopedValueRollback guard(mSyncing, true);
    UpdatesOff off(mView);
    applyFixedSizes();
    for (int c = fixedCols(); c < Cols(); ++c)
        applyColumn(c);
    for (int r = fixedRows(); r < Rows(); ++r)
        applyRow(r, true);
    applySpans();
    clampCursor();
    mFrozen->refit();
}

// ---- Sorting -------------------------------------------------------------------------------------

void Grid::setSort(int setting)
{
    const GridRect block = selection();
    // Setting 1 sorts upwards and 2 downwards by the selected columns; other values are ignored,
    // as is a grid with nothing below its fixed rows.
    if ((setting != 1 && setting != 2) || block.isEmpty() || Rows() <= fixedRows())
        return;
    sortRows(block.col1, block.col2, setting == 1);
}

void Grid::sortRows(int col1, int col2, bool ascending)
{
    // The first scrollable row serves only to get the columns checked, so one must exist; setSort
    // tests for that before it calls.
    const GridRect block = GridBounds::checkedBlock(store(), fixedRows(), col1, fixedRows(), col2);
    // The order is worked out in full before any row moves.
    const std::vector<int> order = gridSortedRows(store(), block.col1, block.col2, ascending);
    // The cursor is not part of the store: the current cell keeps its row number and does not
    // follow the row it was on.
    fillStore([&](GridStore& s) { s.reorderRows(order); });
}
