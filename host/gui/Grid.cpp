#include "host/gui/Grid.h"

#include "host/AppError.h"
#include "host/gui/GridColor.h"
#include "host/gui/GridDelegate.h"
#include "host/gui/GridModel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

constexpr int kDefaultColPixels = 64;
// Text to the cell border, both sides together, when fitting widths.
constexpr int kCellPaddingPixels = 8;
// Above this many cells in the measured range, each column is measured by its longest texts.
constexpr qint64 kMeasureEveryCell = 200000;
constexpr int kLongestTextsMeasured = 64;

[[noreturn]] void invalidIndex()
{
    throw AppError(381);
}

// The lines of a block text: rows end at CR LF, CR or LF. The empty piece after a final line
// break is no row.
QStringList blockRows(const QString& text)
{
    QStringList rows;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch != u'\r' && ch != u'\n')
            continue;
        rows.append(text.mid(start, i - start));
        if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size() || rows.isEmpty())
        rows.append(text.mid(start));
    return rows;
}

QStringList textLines(const QString& text)
{
    return blockRows(text);
}

} // namespace

// Painting stays off while the grid changes many sections or cells of its view at once; the
// view is painted once afterwards. Does nothing while the caller has painting off.
class Grid::UpdatesOff {
public:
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
    UpdatesOff(const UpdatesOff&) = delete;
    UpdatesOff& operator=(const UpdatesOff&) = delete;

private:
    QTableView* mView;
    bool mWasOn;
};

// The view's style with the grid's own line colour.
class Grid::GridStyle final : public QProxyStyle {
public:
    QColor lineColor;

    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Table_GridLineColor && lineColor.isValid())
            return int(lineColor.rgba());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

Grid::Grid(QWidget* parent)
    : QWidget(parent)
    , mModel(new GridModel(this))
    , mView(new QTableView(this))
    , mStyle(new GridStyle)
    , mBackColor(GridColor::kWindowBackground)
    , mForeColor(GridColor::kWindowText)
    , mBackColorFixed(GridColor::kButtonFace)
    , mForeColorFixed(GridColor::kButtonText)
{
    mStyle->setParent(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mView);

    mView->setObjectName(QStringLiteral("gridView"));
    mView->setModel(mModel);
    mView->setItemDelegate(new GridDelegate(mModel, mView));
    mView->setStyle(mStyle);
    mView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mView->setSelectionMode(QAbstractItemView::ContiguousSelection);
    mView->setWordWrap(false);
    mView->horizontalHeader()->setDefaultSectionSize(kDefaultColPixels);
    mView->horizontalHeader()->setHighlightSections(false);
    mView->verticalHeader()->setHighlightSections(false);
    mView->verticalHeader()->setDefaultSectionSize(QFontMetrics(mView->font()).height() + 6);
    mView->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    connect(mModel, &GridModel::cellEdited, this, &Grid::afterEdit);
    connect(mModel, &GridModel::cellButtonClicked, this, &Grid::cellButtonClick);
    mModel->setEditStarting([this](int row, int col) { return startEdit(row, col); });
    mModel->setEditAccepting([this](int row, int col, const QString& text) {
        bool cancel = false;
        emit validateEdit(row, col, text, &cancel);
        return !cancel;
    });
    connect(mView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { takeSelectionFromView(); });
    connect(mView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this](const QItemSelection& selected, const QItemSelection& deselected) {
            if (mSelectionMode == SelectionListBox)
                takeListSelection(selected, deselected);
            else
                takeSelectionFromView();
        });
    // Widths and heights the user drags are the grid's own from then on.
    connect(mView->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (!mSyncing && size > 0)
            mutableStore().column(section + fixedCols()).width = toTwips(size);
    });
    connect(mView->verticalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (!mSyncing && size > 0)
            mutableStore().rowProps(section + fixedRows()).height = toTwips(size);
    });

    {
        QScopedValueRollback guard(mSyncing, true);
        mModel->resizeGrid(2, 2);
        mModel->setFixed(1, 1);
    }
    applyLook();
    mRow = mRowSel = 1;
    mCol = mColSel = 1;
    syncView();
}

Grid::~Grid()
{
    // The view goes before the style it paints with.
    delete mView;
}

const GridStore& Grid::store() const
{
    return mModel->store();
}

GridStore& Grid::mutableStore()
{
    return mModel->store();
}

void Grid::checkRow(int row) const
{
    if (row < 0 || row >= Rows())
        invalidIndex();
}

void Grid::checkCol(int col) const
{
    if (col < 0 || col >= Cols())
        invalidIndex();
}

void Grid::checkBlock(int row1, int col1, int row2, int col2) const
{
    checkRow(row1);
    checkRow(row2);
    checkCol(col1);
    checkCol(col2);
}

GridRect Grid::checkedBlock(int row1, int col1, int row2, int col2) const
{
    checkBlock(row1, col1, row2, col2);
    return { std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2) };
}

void Grid::changed(const GridRect& block)
{
    mModel->noteChanged(block);
}

double Grid::twipsPerPixel() const
{
    const int dpi = logicalDpiX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

int Grid::toPixels(int twips) const
{
    return std::max(0, qRound(twips / twipsPerPixel()));
}

int Grid::toTwips(int pixels) const
{
    return qRound(pixels * twipsPerPixel());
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
    const int fixedBefore = fixedRows();
    {
        QScopedValueRollback guard(mSyncing, true);
        UpdatesOff off(mView);
        mModel->resizeGrid(rows, Cols());
    }
    if (fixedRows() != fixedBefore)
        syncView();
    clampCursor();
}

void Grid::setCols(int cols)
{
    if (cols < 0)
        throw AppError(380);
    const int fixedBefore = fixedCols();
    {
        QScopedValueRollback guard(mSyncing, true);
        UpdatesOff off(mView);
        mModel->resizeGrid(Rows(), cols);
    }
    if (fixedCols() != fixedBefore)
        syncView();
    else
        applySpans();
    clampCursor();
    if (mFrozenView) {
        if (mFrozenCols >= Cols()) {
            setFrozenCols(0);
        } else {
            QHeaderView* main = mView->verticalHeader();
            QHeaderView* frozen = mFrozenView->verticalHeader();
            for (int section = 0; section < main->count(); ++section) {
                frozen->setSectionHidden(section, main->isSectionHidden(section));
                frozen->resizeSection(section, main->sectionSize(section));
            }
            syncFrozen();
        }
    }
}

void Grid::setFixedRows(int rows)
{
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
    checkRow(row);
    checkCol(col);
    return store().text(row, col);
}

void Grid::setTextMatrix(int row, int col, const QString& text)
{
    checkRow(row);
    checkCol(col);
    mutableStore().setText(row, col, text);
    changed({ row, col, row, col });
}

void Grid::setRowTexts(int row, const QStringList& texts, int firstCol)
{
    checkRow(row);
    checkCol(firstCol);
    if (texts.isEmpty())
        return;
    mutableStore().setRowTexts(row, firstCol, texts);
    changed({ row, firstCol, row, std::min(Cols() - 1, firstCol + int(texts.size()) - 1) });
}

QString Grid::blockText(const GridRect& block, bool displayed) const
{
    QString out;
    for (int r = block.row1; r <= block.row2; ++r) {
        if (r > block.row1)
            out += u'\r';
        for (int c = block.col1; c <= block.col2; ++c) {
            if (c > block.col1)
                out += u'\t';
            out += displayed ? store().displayText(r, c) : store().text(r, c);
        }
    }
    return out;
}

void Grid::spread(const GridRect& block, const QString& text)
{
    const QStringList rows = blockRows(text);
    for (int i = 0; i < rows.size() && block.row1 + i <= block.row2; ++i) {
        const QStringList cells = rows.at(i).split(u'\t');
        for (int j = 0; j < cells.size() && block.col1 + j <= block.col2; ++j)
            mutableStore().setText(block.row1 + i, block.col1 + j, cells.at(j));
    }
}

QVariant Grid::Cell(int setting, int row1, int col1, int row2, int col2) const
{
    // A missing far corner makes the block the one cell.
    const GridRect block = checkedBlock(row1, col1, row2 < 0 ? row1 : row2, col2 < 0 ? col1 : col2);
    const bool single = block.row1 == block.row2 && block.col1 == block.col2;
    const GridCellFormat* f = store().format(row1, col1);
    switch (setting) {
    case CellText:
        return single ? store().text(row1, col1) : blockText(block, false);
    case CellTextDisplay:
        return single ? store().displayText(row1, col1) : blockText(block, true);
    case CellData:
        return store().data(row1, col1);
    case CellBackColor:
        return f && f->isSet(GridCellFormat::BackColor) ? f->backColor : 0;
    case CellForeColor:
        return f && f->isSet(GridCellFormat::ForeColor) ? f->foreColor : 0;
    case CellFont:
        return GridModel::fontFor(gridFont(), f);
    case CellFontName:
        return GridModel::fontFor(gridFont(), f).family();
    case CellFontSize:
        return GridModel::fontFor(gridFont(), f).pointSizeF();
    case CellFontBold:
        return GridModel::fontFor(gridFont(), f).bold();
    case CellFontItalic:
        return GridModel::fontFor(gridFont(), f).italic();
    case CellFontUnderline:
        return GridModel::fontFor(gridFont(), f).underline();
    case CellFontStrikethru:
        return GridModel::fontFor(gridFont(), f).strikeOut();
    default:
        throw AppError(380);
    }
}

void Grid::setCellOne(int setting, int row, int col, const QVariant& value)
{
    GridCellFormat& f = mutableStore().editFormat(row, col);
    switch (setting) {
    case CellBackColor:
        f.backColor = value.toInt();
        f.has |= GridCellFormat::BackColor;
        break;
    case CellForeColor:
        f.foreColor = value.toInt();
        f.has |= GridCellFormat::ForeColor;
        break;
    case CellFont: {
        const QFont font = value.value<QFont>();
        f.fontName = font.family();
        f.fontSize = float(font.pointSizeF());
        f.bold = font.bold();
        f.italic = font.italic();
        f.underline = font.underline();
        f.strikeout = font.strikeOut();
        f.has |= GridCellFormat::FontName | GridCellFormat::FontSize | GridCellFormat::Bold | GridCellFormat::Italic
            | GridCellFormat::Underline | GridCellFormat::Strikeout;
        break;
    }
    case CellFontName:
        f.fontName = value.toString();
        f.has |= GridCellFormat::FontName;
        break;
    case CellFontSize:
        f.fontSize = float(value.toDouble());
        f.has |= GridCellFormat::FontSize;
        break;
    case CellFontBold:
        f.bold = value.toBool();
        f.has |= GridCellFormat::Bold;
        break;
    case CellFontItalic:
        f.italic = value.toBool();
        f.has |= GridCellFormat::Italic;
        break;
    case CellFontUnderline:
        f.underline = value.toBool();
        f.has |= GridCellFormat::Underline;
        break;
    case CellFontStrikethru:
        f.strikeout = value.toBool();
        f.has |= GridCellFormat::Strikeout;
        break;
    default:
        break;
    }
}

void Grid::setCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value)
{
    // A missing far corner makes the block the one cell.
    const GridRect block = checkedBlock(row1, col1, row2 < 0 ? row1 : row2, col2 < 0 ? col1 : col2);
    switch (setting) {
    case CellText:
        if (block.row1 == block.row2 && block.col1 == block.col2)
            mutableStore().setText(block.row1, block.col1, value.toString());
        else
            spread(block, value.toString());
        break;
    case CellTextDisplay:
        throw AppError(383, QStringLiteral("Property is read-only"));
    case CellData:
        for (int r = block.row1; r <= block.row2; ++r) {
            for (int c = block.col1; c <= block.col2; ++c)
                mutableStore().setData(r, c, value);
        }
        return; // nothing shown changes
    case CellBackColor:
    case CellForeColor:
    case CellFont:
    case CellFontName:
    case CellFontSize:
    case CellFontBold:
    case CellFontItalic:
    case CellFontUnderline:
    case CellFontStrikethru:
        for (int r = block.row1; r <= block.row2; ++r) {
            for (int c = block.col1; c <= block.col2; ++c)
                setCellOne(setting, r, c, value);
        }
        break;
    default:
        throw AppError(380);
    }
    changed(block);
}

QString Grid::Clip() const
{
    const GridRect block = selection();
    return block.isEmpty() ? QString() : blockText(block, false);
}

void Grid::setClip(const QString& text)
{
    const GridRect block = selection();
    if (block.isEmpty())
        return;
    spread(block, text);
    changed(block);
}

void Grid::setCellBorder(int row1, int col1, int row2, int col2, int32_t color, int width)
{
    const GridRect block = checkedBlock(row1, col1, row2, col2);
    for (int r = block.row1; r <= block.row2; ++r) {
        for (int c = block.col1; c <= block.col2; ++c) {
            if (width <= 0 && !store().format(r, c))
                continue;
            GridCellFormat& f = mutableStore().editFormat(r, c);
            if (width <= 0) {
                f.has &= uint16_t(~GridCellFormat::Border);
                f.borderWidth = 0;
                continue;
            }
            f.has |= GridCellFormat::Border;
            f.borderColor = color;
            f.borderWidth = int16_t(std::min(width, 100));
        }
    }
    changed(block);
}

int Grid::cellBorderWidth(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    const GridCellFormat* f = store().format(row, col);
    return f && f->isSet(GridCellFormat::Border) ? f->borderWidth : 0;
}

int32_t Grid::cellBorderColor(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    const GridCellFormat* f = store().format(row, col);
    return f && f->isSet(GridCellFormat::Border) ? f->borderColor : 0;
}

void Grid::Clear(ClearWhere where, ClearWhat what)
{
    GridRect block { 0, 0, Rows() - 1, Cols() - 1 };
    if (where == ClearScrollable)
        block = block.intersected({ fixedRows(), fixedCols(), Rows() - 1, Cols() - 1 });
    else if (where == ClearSelection)
        block = selection();
    if (block.isEmpty())
        return;
    if (what != ClearFormatting) {
        mutableStore().clearTexts(block);
        mutableStore().clearData(block);
    }
    if (what != ClearData)
        mutableStore().clearFormats(block);
    changed(block);
}

void Grid::addItem(const QString& tabbedTexts, int row)
{
    if (row < 0)
        row = Rows();
    if (row > Rows())
        invalidIndex();
    {
        QScopedValueRollback guard(mSyncing, true);
        UpdatesOff off(mView);
        mModel->insertGridRow(row);
    }
    if (Cols() > 0)
        setRowTexts(row, tabbedTexts.split(u'\t'), 0);
    if (row < fixedRows())
        syncView();
    clampCursor();
}

void Grid::removeItem(int row)
{
    checkRow(row);
    const bool fixed = row < fixedRows();
    {
        QScopedValueRollback guard(mSyncing, true);
        UpdatesOff off(mView);
        mModel->removeGridRow(row);
    }
    if (fixed)
        syncView();
    clampCursor();
}

// ---- Current cell and selection ---------------------------------------------------------------

void Grid::clampCursor()
{
    const int oldRow = mRow;
    const int oldCol = mCol;
    auto clamp = [](int v, int first, int count) {
        if (count == 0)
            return -1;
        if (v < 0)
            v = first < count ? first : 0;
        return std::min(v, count - 1);
    };
    mRow = clamp(mRow, fixedRows(), Rows());
    mCol = clamp(mCol, fixedCols(), Cols());
    mRowSel = clamp(mRowSel, mRow, Rows());
    mColSel = clamp(mColSel, mCol, Cols());
    pushSelection();
    if (mRow != oldRow || mCol != oldCol)
        emit rowColChange();
}

void Grid::setRow(int row)
{
    checkRow(row);
    mRow = mRowSel = row;
    mColSel = mCol;
    pushSelection();
    emit rowColChange();
    emit selChange();
}

void Grid::setCol(int col)
{
    checkCol(col);
    mCol = mColSel = col;
    mRowSel = mRow;
    pushSelection();
    emit rowColChange();
    emit selChange();
}

GridRect Grid::selection() const
{
    if (mRow < 0 || mCol < 0)
        return GridRect { 0, 0, -1, -1 };
    return { std::min(mRow, mRowSel), std::min(mCol, mColSel), std::max(mRow, mRowSel), std::max(mCol, mColSel) };
}

void Grid::select(int row1, int col1, int row2, int col2)
{
    checkBlock(row1, col1, row2, col2);
    const bool moved = row1 != mRow || col1 != mCol;
    mRow = row1;
    mCol = col1;
    mRowSel = row2;
    mColSel = col2;
    pushSelection();
    if (moved)
        emit rowColChange();
    emit selChange();
}

void Grid::setSelectionMode(SelectionMode mode)
{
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
    if (position < 0 || position >= SelectedRows())
        invalidIndex();
    return store().selectedRows()[size_t(position)];
}

bool Grid::isRowSelected(int row) const
{
    checkRow(row);
    return store().rowProps(row).selected;
}

void Grid::setRowSelected(int row, bool selected)
{
    checkRow(row);
    if (store().rowProps(row).selected == selected)
        return;
    mutableStore().setRowSelected(row, selected);
    // Only a list-box grid shows its marks; the others show their block.
    if (mSelectionMode == SelectionListBox && row >= fixedRows() && mModel->columnCount() > 0) {
        QScopedValueRollback guard(mSyncing, true);
        const QModelIndex first = mModel->index(row - fixedRows(), 0);
        mView->selectionModel()->select(first,
            (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
    }
    emit selChange();
}

void Grid::showCell(int row, int col)
{
    checkRow(row);
    checkCol(col);
    const QModelIndex index = mModel->indexOf(std::max(row, fixedRows()), std::max(col, fixedCols()));
    if (index.isValid())
        mView->scrollTo(index);
}

void Grid::pushSelection()
{
    QScopedValueRollback guard(mSyncing, true);
    QItemSelectionModel* sm = mView->selectionModel();
    const int fr = fixedRows();
    const int fc = fixedCols();
    if (mSelectionMode == SelectionListBox) {
        QItemSelection selection;
        const std::vector<int>& rows = store().selectedRows();
        const int lastCol = mModel->columnCount() - 1;
        for (size_t i = 0; i < rows.size() && lastCol >= 0;) {
            size_t j = i;
            while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
                ++j;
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
    const bool dataCell = mRow >= fr && mCol >= fc && mRow < Rows() && mCol < Cols();
    sm->setCurrentIndex(dataCell ? mModel->indexOf(mRow, mCol) : QModelIndex(), QItemSelectionModel::NoUpdate);
}

void Grid::takeSelectionFromView()
{
    if (mSyncing)
        return;
    const QItemSelectionModel* sm = mView->selectionModel();
    const QModelIndex current = sm->currentIndex();
    if (!current.isValid())
        return;
    const int oldRow = mRow;
    const int oldCol = mCol;
    mRow = mModel->gridRow(current);
    mCol = mModel->gridCol(current);
    mRowSel = mRow;
    mColSel = mCol;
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
        mRowSel = mRow == top ? bottom : top;
        mColSel = mCol == left ? right : left;
    }
    const bool moved = mRow != oldRow || mCol != oldCol;
    if (moved)
        emit rowColChange();
    emit selChange();
    // Only the user's moves open the editor of such a column; the program's moves go through
    // pushSelection, which this does not see.
    if (moved && mEditable && mCol >= fixedCols() && mCol < Cols() && store().column(mCol).editOnEntry)
        editCell();
}

void Grid::takeListSelection(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (mSyncing)
        return;
    const int fr = fixedRows();
    for (const QItemSelectionRange& range : deselected) {
        for (int v = range.top(); v <= range.bottom(); ++v) {
            if (!mView->selectionModel()->isRowSelected(v, QModelIndex()))
                mutableStore().setRowSelected(v + fr, false);
        }
    }
    for (const QItemSelectionRange& range : selected) {
        for (int v = range.top(); v <= range.bottom(); ++v)
            mutableStore().setRowSelected(v + fr, true);
    }
    takeSelectionFromView();
}

// ---- Sizes ----------------------------------------------------------------------------------

int Grid::Width() const
{
    return toTwips(width());
}

int Grid::ColWidth(int col) const
{
    checkCol(col);
    const int w = store().column(col).width;
    return w >= 0 ? w : defaultColWidth();
}

int Grid::defaultColWidth() const
{
    return toTwips(mView->horizontalHeader()->defaultSectionSize());
}

int Grid::defaultRowHeight() const
{
    return toTwips(mView->verticalHeader()->defaultSectionSize());
}

void Grid::setColWidth(int col, int twips)
{
    if (col == -1) {
        UpdatesOff off(mView);
        for (int c = 0; c < Cols(); ++c)
            setColWidth(c, twips);
        return;
    }
    checkCol(col);
    mutableStore().column(col).width = twips < 0 ? -1 : twips;
    applyColumn(col);
}

int Grid::RowHeight(int row) const
{
    checkRow(row);
    const int h = store().rowProps(row).height;
    return h >= 0 ? h : defaultRowHeight();
}

void Grid::setRowHeight(int row, int twips)
{
    if (row == -1) {
        QScopedValueRollback guard(mSyncing, true);
        UpdatesOff off(mView);
        if (twips >= 0)
            mView->verticalHeader()->setDefaultSectionSize(toPixels(twips));
        for (int r = 0; r < Rows(); ++r) {
            if (store().rowProps(r).height != -1) {
                mutableStore().rowProps(r).height = -1;
                applyRow(r, true);
            }
        }
        syncView();
        return;
    }
    checkRow(row);
    mutableStore().rowProps(row).height = twips < 0 ? -1 : twips;
    applyRow(row, true);
}

void Grid::autoSize(int col1, int col2, bool equal, int extraSpace)
{
    checkCol(col1);
    checkCol(col2);
    if (col1 > col2)
        std::swap(col1, col2);
    if (mAutoSizeMode == AutoSizeRowHeight) {
        autoSizeRows(col1, col2, extraSpace);
        return;
    }
    const QFont base = gridFont();
    const QFontMetrics baseMetrics(base);
    const bool measureAll = qint64(Rows()) * (col2 - col1 + 1) <= kMeasureEveryCell;
    // Past that size only each column's longest texts are measured: their rows are found in one
    // pass over the rows, as the store keeps its texts row by row, each column keeping its
    // longest texts so far with the shortest of them on top.
    std::vector<std::vector<std::pair<qsizetype, int>>> longest(size_t(col2 - col1 + 1));
    if (!measureAll) {
        const GridStore& data = store();
        const auto shorter = [](const auto& a, const auto& b) { return a.first > b.first; };
        for (int r = fixedRows(); r < Rows(); ++r) {
            for (int c = col1; c <= col2; ++c) {
                auto& kept = longest[size_t(c - col1)];
                const qsizetype length = data.textLength(r, c);
                if (kept.size() < size_t(kLongestTextsMeasured)) {
                    kept.emplace_back(length, r);
                    std::push_heap(kept.begin(), kept.end(), shorter);
                } else if (length > kept.front().first) {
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
            const QFontMetrics metrics = f ? QFontMetrics(GridModel::fontFor(base, f)) : baseMetrics;
            for (const QString& line : textLines(text))
                best = std::max(best, metrics.horizontalAdvance(line));
        }
        if (store().column(c).dataType == DataTypeBoolean)
            best = std::max(best, mView->style()->pixelMetric(QStyle::PM_IndicatorWidth));
        widths.push_back(toTwips(best + kCellPaddingPixels) + extraSpace);
    }
    if (equal) {
        const int widest = *std::max_element(widths.begin(), widths.end());
        std::fill(widths.begin(), widths.end(), widest);
    }
    UpdatesOff off(mView);
    for (int c = col1; c <= col2; ++c)
        setColWidth(c, widths[size_t(c - col1)]);
}

void Grid::autoSizeRows(int col1, int col2, int extraSpace)
{
    const QFontMetrics metrics(gridFont());
    UpdatesOff off(mView);
    for (int r = 0; r < Rows(); ++r) {
        int lines = 1;
        for (int c = col1; c <= col2; ++c) {
            const QString text = store().displayText(r, c);
            if (!text.isEmpty())
                lines = std::max(lines, int(textLines(text).size()));
        }
        setRowHeight(r, toTwips(lines * metrics.lineSpacing() + 6) + extraSpace);
    }
}

// ---- Hidden rows and columns --------------------------------------------------------------------

bool Grid::rowHidden(int row) const
{
    checkRow(row);
    return store().rowProps(row).hidden;
}

void Grid::setRowHidden(int row, bool hidden)
{
    if (row == -1) {
        UpdatesOff off(mView);
        for (int r = 0; r < Rows(); ++r) {
            if (store().rowProps(r).hidden != hidden) {
                mutableStore().rowProps(r).hidden = hidden;
                applyRow(r, false);
            }
        }
        return;
    }
    checkRow(row);
    if (store().rowProps(row).hidden == hidden)
        return;
    mutableStore().rowProps(row).hidden = hidden;
    applyRow(row, false);
}

bool Grid::colHidden(int col) const
{
    checkCol(col);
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
    checkCol(col);
    if (store().column(col).hidden == hidden)
        return;
    mutableStore().column(col).hidden = hidden;
    applyColumn(col);
    if (col < fixedCols())
        changed({ fixedRows(), 0, Rows() - 1, 0 }); // the row headers show the fixed columns
}

// ---- Painting and look --------------------------------------------------------------------------

void Grid::setRedraw(bool on)
{
    if (mRedraw == on)
        return;
    mRedraw = on;
    if (on) {
        mModel->flushChanges();
        mView->setUpdatesEnabled(true);
    } else {
        mView->setUpdatesEnabled(false);
    }
}

QString Grid::FontName() const
{
    return mView->font().family();
}

void Grid::setFontName(const QString& name)
{
    QFont font = mView->font();
    font.setFamily(name);
    setGridFont(font);
}

QFont Grid::gridFont() const
{
    return mView->font();
}

void Grid::setGridFont(const QFont& font)
{
    mView->setFont(font);
    applyLook();
}

void Grid::setBackColor(int32_t color)
{
    mBackColor = color;
    applyLook();
}

void Grid::setForeColor(int32_t color)
{
    mForeColor = color;
    applyLook();
}

void Grid::setBackColorFixed(int32_t color)
{
    mBackColorFixed = color;
    applyLook();
}

void Grid::setForeColorFixed(int32_t color)
{
    mForeColorFixed = color;
    applyLook();
}

void Grid::setGridColor(int32_t color)
{
    mGridColor = color;
    applyLook();
}

void Grid::setGridColorFixed(int32_t color)
{
    mGridColorFixed = color;
    applyLook();
}

void Grid::applyLook()
{
    QPalette palette = mView->palette();
    palette.setColor(QPalette::Base, GridColor::toQColor(mBackColor));
    palette.setColor(QPalette::Text, GridColor::toQColor(mForeColor));
    mView->setPalette(palette);
    mStyle->lineColor = GridColor::toQColor(mGridColor);
    GridModel::Look look;
    look.font = mView->font();
    look.backColorFixed = mBackColorFixed;
    look.foreColorFixed = mForeColorFixed;
    look.editable = mEditable;
    mModel->setLook(look);
    mView->viewport()->update();
}

// ---- Columns --------------------------------------------------------------------------------------

int Grid::colAlignment(int col) const
{
    checkCol(col);
    return store().column(col).alignment;
}

void Grid::setColAlignment(int col, int alignment)
{
    checkCol(col);
    mutableStore().column(col).alignment = alignment;
    changed({ 0, col, Rows() - 1, col });
}

int Grid::colDataType(int col) const
{
    checkCol(col);
    return store().column(col).dataType;
}

void Grid::setColDataType(int col, int dataType)
{
    checkCol(col);
    mutableStore().column(col).dataType = dataType;
    changed({ 0, col, Rows() - 1, col });
}

QString Grid::colComboList(int col) const
{
    checkCol(col);
    return store().column(col).comboList.text();
}

void Grid::setColComboList(int col, const QString& list)
{
    checkCol(col);
    mutableStore().column(col).comboList = GridComboList(list);
    changed({ 0, col, Rows() - 1, col });
}

QString Grid::colKey(int col) const
{
    checkCol(col);
    return store().column(col).key;
}

void Grid::setColKey(int col, const QString& key)
{
    checkCol(col);
    mutableStore().column(col).key = key;
}

int Grid::colIndex(const QString& key) const
{
    for (int c = 0; c < Cols(); ++c) {
        if (store().column(c).key == key)
            return c;
    }
    return -1;
}

// ---- Merged blocks and outline ----------------------------------------------------------------------

void Grid::mergeCells(int row1, int col1, int row2, int col2)
{
    mutableStore().merge(checkedBlock(row1, col1, row2, col2));
    applySpans();
}

void Grid::clearMerges()
{
    mutableStore().clearMerges();
    applySpans();
}

GridRect Grid::mergedRange(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    return store().mergedRange(row, col);
}

bool Grid::isSubtotal(int row) const
{
    checkRow(row);
    return store().rowProps(row).subtotal;
}

void Grid::setIsSubtotal(int row, bool node)
{
    checkRow(row);
    mutableStore().rowProps(row).subtotal = node;
}

int Grid::rowOutlineLevel(int row) const
{
    checkRow(row);
    return store().rowProps(row).outlineLevel;
}

void Grid::setRowOutlineLevel(int row, int level)
{
    checkRow(row);
    mutableStore().rowProps(row).outlineLevel = int16_t(std::clamp(level, 0, 32767));
}

// ---- Editing ----------------------------------------------------------------------------------------

void Grid::setEditable(bool editable)
{
    mEditable = editable;
    mView->setEditTriggers(editable
            ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
            : QAbstractItemView::NoEditTriggers);
    applyLook();
}

void Grid::editCell()
{
    const QModelIndex index = mModel->indexOf(mRow, mCol);
    if (!mEditable || mRow < fixedRows() || mCol < fixedCols() || !index.isValid())
        return;
    mView->edit(index);
}

bool Grid::startEdit(int row, int col)
{
    bool cancel = false;
    emit beforeEdit(row, col, &cancel);
    return !cancel;
}

QString Grid::editList() const
{
    return mModel->editList().text();
}

void Grid::setEditList(const QString& list)
{
    mModel->setEditList(list);
}

void Grid::setEditMaxLength(int length)
{
    mModel->setEditMaxLength(std::max(length, 0));
}

void Grid::fillStore(const std::function<void(GridStore&)>& fill)
{
    {
        QScopedValueRollback guard(mSyncing, true);
        UpdatesOff off(mView);
        mModel->fillStore(fill);
    }
    syncView();
}

void Grid::printTo(QPrinter& printer, const QString& documentName)
{
    printer.setDocName(documentName);
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(482, QStringLiteral("The printer could not start printing."));
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double perTwip = printer.resolution() / 1440.0;
    QFont font = gridFont();
    painter.setFont(font);
    const QFontMetricsF metrics(painter.font(), &printer);
    const double lineHeight = metrics.height() * 1.4;
    const double pad = metrics.averageCharWidth() / 2;
    std::vector<std::pair<int, double>> columns;
    double x = 0;
    for (int c = 0; c < Cols(); ++c) {
        if (colHidden(c) || ColWidth(c) <= 0)
            continue;
        const double width = ColWidth(c) * perTwip;
        if (x + width > page.width() && !columns.empty())
            break;
        columns.emplace_back(c, width);
        x += width;
    }
    const auto printRow = [&](int r, double y) {
        double left = 0;
        for (const auto& [c, width] : columns) {
            const QRectF cell(left, y, width, lineHeight);
            if (r < fixedRows())
                painter.fillRect(cell, QColor(0xE8, 0xE8, 0xE8));
            painter.drawRect(cell);
            const QString text = metrics.elidedText(
                store().displayText(r, c).simplified(), Qt::ElideRight, std::max(width - 2 * pad, 0.0));
            painter.drawText(cell.adjusted(pad, 0, -pad, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
            left += width;
        }
    };
    double y = 0;
    const auto printHeadings = [&] {
        for (int r = 0; r < fixedRows(); ++r) {
            printRow(r, y);
            y += lineHeight;
        }
    };
    printHeadings();
    for (int r = fixedRows(); r < Rows(); ++r) {
        if (rowHidden(r))
            continue;
        if (y + lineHeight > page.height()) {
            printer.newPage();
            y = 0;
            printHeadings();
        }
        printRow(r, y);
        y += lineHeight;
    }
    painter.end();
}

void Grid::printGrid(const QString& documentName)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    printTo(printer, documentName);
}

bool Grid::gridLines() const
{
    return mView->showGrid();
}

void Grid::setGridLines(bool on)
{
    mView->setShowGrid(on);
}

QString Grid::editListValue() const
{
    return mModel->editValue();
}

bool Grid::colEditOnEntry(int col) const
{
    checkCol(col);
    return store().column(col).editOnEntry;
}

void Grid::setColEditOnEntry(int col, bool on)
{
    checkCol(col);
    mutableStore().column(col).editOnEntry = on;
}

// ---- Keeping the view in step -------------------------------------------------------------------------

void Grid::applyColumn(int col)
{
    QScopedValueRollback guard(mSyncing, true);
    if (col < fixedCols()) {
        applyFixedSizes();
        return;
    }
    UpdatesOff off(mView);
    QHeaderView* header = mView->horizontalHeader();
    const int section = col - fixedCols();
    const GridColumn& column = store().column(col);
    const int pixels = column.width >= 0 ? toPixels(column.width) : header->defaultSectionSize();
    if (header->isSectionHidden(section) != column.hidden)
        header->setSectionHidden(section, column.hidden);
    if (!column.hidden && header->sectionSize(section) != pixels)
        header->resizeSection(section, pixels);
    if (mFrozenView && col <= mFrozenCols)
        syncFrozen();
}

void Grid::applyRow(int row, bool size)
{
    QScopedValueRollback guard(mSyncing, true);
    if (row < fixedRows()) {
        applyFixedSizes();
        changed({ row, 0, row, Cols() - 1 }); // a hidden fixed row leaves the column headers
        return;
    }
    UpdatesOff off(mView);
    QHeaderView* header = mView->verticalHeader();
    const int section = row - fixedRows();
    const GridRowProps& props = store().rowProps(row);
    if (header->isSectionHidden(section) != props.hidden)
        header->setSectionHidden(section, props.hidden);
    if (size && !props.hidden) {
        const int pixels = props.height >= 0 ? toPixels(props.height) : header->defaultSectionSize();
        if (header->sectionSize(section) != pixels)
            header->resizeSection(section, pixels);
    }
    if (mFrozenView) {
        QHeaderView* frozen = mFrozenView->verticalHeader();
        if (frozen->isSectionHidden(section) != props.hidden)
            frozen->setSectionHidden(section, props.hidden);
        if (!props.hidden && frozen->sectionSize(section) != header->sectionSize(section))
            frozen->resizeSection(section, header->sectionSize(section));
    }
}

void Grid::applyFixedSizes()
{
    int height = 0;
    for (int r = 0; r < fixedRows(); ++r) {
        if (!store().rowProps(r).hidden)
            height += toPixels(RowHeight(r));
    }
    QHeaderView* top = mView->horizontalHeader();
    top->setVisible(height > 0);
    if (height > 0)
        top->setFixedHeight(height);
    int width = 0;
    for (int c = 0; c < fixedCols(); ++c) {
        if (!store().column(c).hidden)
            width += toPixels(ColWidth(c));
    }
    QHeaderView* left = mView->verticalHeader();
    left->setVisible(width > 0);
    if (width > 0)
        left->setFixedWidth(width);
}

void Grid::applySpans()
{
    UpdatesOff off(mView);
    mView->clearSpans();
    const GridRect data { fixedRows(), fixedCols(), Rows() - 1, Cols() - 1 };
    for (const GridRect& m : store().merges()) {
        const GridRect d = m.intersected(data);
        if (d.isEmpty() || (d.row1 == d.row2 && d.col1 == d.col2))
            continue;
        mView->setSpan(d.row1 - fixedRows(), d.col1 - fixedCols(), d.row2 - d.row1 + 1, d.col2 - d.col1 + 1);
    }
}

void Grid::syncView()
{
    QScopedValueRollback guard(mSyncing, true);
    UpdatesOff off(mView);
    applyFixedSizes();
    for (int c = fixedCols(); c < Cols(); ++c)
        applyColumn(c);
    for (int r = fixedRows(); r < Rows(); ++r)
        applyRow(r, true);
    applySpans();
    clampCursor();
    if (mFrozenView) {
        if (mFrozenCols >= Cols()) {
            setFrozenCols(0);
        } else {
            QHeaderView* main = mView->verticalHeader();
            QHeaderView* frozen = mFrozenView->verticalHeader();
            for (int section = 0; section < main->count(); ++section) {
                frozen->setSectionHidden(section, main->isSectionHidden(section));
                frozen->resizeSection(section, main->sectionSize(section));
            }
            syncFrozen();
        }
    }
}

// ---- Frozen columns ------------------------------------------------------------------------------

void Grid::setFrozenCols(int col)
{
    if (col != 0)
        checkCol(col);
    mFrozenCols = col < fixedCols() ? 0 : col;
    if (mFrozenCols == 0) {
        delete mFrozenView;
        mFrozenView = nullptr;
        return;
    }
    if (!mFrozenView) {
        mFrozenView = new QTableView(mView);
        mFrozenView->setObjectName(QStringLiteral("frozenView"));
        mFrozenView->setModel(mModel);
        mFrozenView->setSelectionModel(mView->selectionModel());
        mFrozenView->setItemDelegate(new GridDelegate(mModel, mFrozenView));
        mFrozenView->setStyle(mStyle);
        mFrozenView->setFocusPolicy(Qt::NoFocus);
        mFrozenView->setEditTriggers(QAbstractItemView::NoEditTriggers);
        mFrozenView->setSelectionBehavior(mView->selectionBehavior());
        mFrozenView->setSelectionMode(mView->selectionMode());
        mFrozenView->setWordWrap(false);
        mFrozenView->setShowGrid(mView->showGrid());
        mFrozenView->setFrameShape(QFrame::NoFrame);
        mFrozenView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        mFrozenView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        mFrozenView->setVerticalScrollMode(mView->verticalScrollMode());
        mFrozenView->verticalHeader()->hide();
        mFrozenView->horizontalHeader()->setHighlightSections(false);
        mFrozenView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        mFrozenView->verticalHeader()->setMinimumSectionSize(0);
        mFrozenView->horizontalHeader()->setMinimumSectionSize(0);
        // Both views show the same rows: scrolling either scrolls the other.
        connect(mView->verticalScrollBar(), &QAbstractSlider::valueChanged, mFrozenView->verticalScrollBar(),
            &QAbstractSlider::setValue);
        connect(mFrozenView->verticalScrollBar(), &QAbstractSlider::valueChanged, mView->verticalScrollBar(),
            &QAbstractSlider::setValue);
        // The frozen view never scrolls sideways, whichever cell becomes current.
        connect(mFrozenView->horizontalScrollBar(), &QAbstractSlider::valueChanged, mFrozenView, [this](int value) {
            if (mFrozenView && value != 0)
                mFrozenView->horizontalScrollBar()->setValue(0);
        });
        connect(mView->verticalHeader(), &QHeaderView::sectionResized, mFrozenView, [this](int section, int, int size) {
            if (mFrozenView)
                mFrozenView->verticalHeader()->resizeSection(section, size);
        });
        connect(mView->horizontalHeader(), &QHeaderView::sectionResized, mFrozenView, [this] { syncFrozen(); });
        connect(mView->horizontalHeader(), &QHeaderView::geometriesChanged, mFrozenView, [this] { placeFrozen(); });
        mView->viewport()->installEventFilter(this);
        QHeaderView* main = mView->verticalHeader();
        QHeaderView* frozen = mFrozenView->verticalHeader();
        for (int section = 0; section < main->count(); ++section) {
            frozen->setSectionHidden(section, main->isSectionHidden(section));
            frozen->resizeSection(section, main->sectionSize(section));
        }
        mFrozenView->verticalScrollBar()->setValue(mView->verticalScrollBar()->value());
    }
    syncFrozen();
}

void Grid::syncFrozen()
{
    if (!mFrozenView)
        return;
    QHeaderView* main = mView->horizontalHeader();
    QHeaderView* frozen = mFrozenView->horizontalHeader();
    const int last = mFrozenCols - fixedCols();
    for (int section = 0; section < main->count(); ++section) {
        const bool shown = section <= last && !main->isSectionHidden(section);
        if (frozen->isSectionHidden(section) == shown)
            frozen->setSectionHidden(section, !shown);
        if (shown && frozen->sectionSize(section) != main->sectionSize(section))
            frozen->resizeSection(section, main->sectionSize(section));
    }
    mFrozenView->setShowGrid(mView->showGrid());
    placeFrozen();
}

void Grid::placeFrozen()
{
    if (!mFrozenView)
        return;
    QHeaderView* main = mView->horizontalHeader();
    const int last = mFrozenCols - fixedCols();
    int width = 0;
    for (int section = 0; section <= last && section < main->count(); ++section)
        if (!main->isSectionHidden(section))
            width += main->sectionSize(section);
    const QRect port = mView->viewport()->geometry();
    const int headerHeight = main->isVisible() ? main->height() : 0;
    mFrozenView->horizontalHeader()->setVisible(main->isVisible());
    if (main->isVisible())
        mFrozenView->horizontalHeader()->setFixedHeight(headerHeight);
    mFrozenView->setGeometry(
        port.x(), port.y() - headerHeight, std::min(width, port.width()), port.height() + headerHeight);
    mFrozenView->setVisible(width > 0);
    mFrozenView->raise();
}

bool Grid::eventFilter(QObject* watched, QEvent* event)
{
    if (mFrozenView && watched == mView->viewport() && event->type() == QEvent::Resize)
        placeFrozen();
    return QWidget::eventFilter(watched, event);
}

// ---- Sorting -------------------------------------------------------------------------------------

void Grid::setSort(int setting)
{
    const GridRect block = selection();
    if ((setting != 1 && setting != 2) || block.isEmpty() || Rows() <= fixedRows())
        return;
    sortRows(block.col1, block.col2, setting == 1);
}

void Grid::sortRows(int col1, int col2, bool ascending)
{
    const GridRect block = checkedBlock(fixedRows(), col1, fixedRows(), col2);
    const GridStore& data = store();
    const int first = fixedRows();
    std::vector<int> order(static_cast<size_t>(Rows()));
    std::iota(order.begin(), order.end(), 0);
    // The generic order: numbers (by value) before texts (without regard to case); empty texts last.
    auto less = [&](int a, int b) {
        for (int c = block.col1; c <= block.col2; ++c) {
            const QString ta = data.text(a, c);
            const QString tb = data.text(b, c);
            if (ta.isEmpty() != tb.isEmpty())
                return !ta.isEmpty() == ascending;
            bool na = false;
            bool nb = false;
            const double va = ta.toDouble(&na);
            const double vb = tb.toDouble(&nb);
            int cmp = 0;
            if (na && nb)
                cmp = va < vb ? -1 : va > vb ? 1 : 0;
            else if (na != nb)
                cmp = na ? -1 : 1;
            else
                cmp = ta.compare(tb, Qt::CaseInsensitive);
            if (cmp != 0)
                return ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    };
    std::stable_sort(order.begin() + first, order.end(), less);
    fillStore([&](GridStore& s) { s.reorderRows(order); });
}
