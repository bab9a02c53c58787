/*
 * Offers the table shapes as a grid of pictures and turns the chosen cell into a number of sides
 * and two flags. The row gives the sides and the column gives the flags, a mapping used both when
 * the pictures are made and when OK reads the current cell. A double-click makes its cell current
 * and then goes through the OK handler, while Esc goes through the Cancel handler. The shape is
 * stored on OK only, and the cancel flag tells Af_Open whether to hand it out.
 */
#include "ruledialogs/QdInsertTableQuestion.h"

#include "ruledialogs/TableShapePictures.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Sizes are given in twips, 15 to a pixel at 96 dots per inch.
constexpr int px(int twips)
{
    // Whole-number division drops the rest: 1000 twips give 66 pixels and 1100 give 73.
    return twips / 15;
}

constexpr int kRows = 4;
constexpr int kCols = 3;

// Draws each cell's picture centred, over the selection colour when the cell is current.
class PictureDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class's painting is not called, so the selection colour and the focus frame have to
    // be drawn here too.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect.adjusted(1, 1, -1, -1), option.palette.highlight());
        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        // QRect::center() rounds towards the top left, which the added pixel makes up for. In a 72
        // x 65 cell at 0,0 the centre is (35, 32); a 40 x 40 picture then starts at (16, 13), with
        // 16 pixels free on both sides.
        const QPoint at = option.rect.center() - QPoint(picture.width() / 2, picture.height() / 2) + QPoint(1, 1);
        painter->drawPixmap(at, picture);
        if (option.state & QStyle::State_HasFocus) {
            painter->save();
            painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
            // A one-pixel outline reaches one pixel beyond the rectangle at the right and bottom,
            // so 3 is taken off there against 2 at the left and top, leaving an even inset.
            painter->drawRect(option.rect.adjusted(2, 2, -3, -3));
            painter->restore();
        }
    }
};

} // namespace

QdInsertTableQuestion::QdInsertTableQuestion(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("QdInsertTableQuestion"));
    setWindowTitle(QStringLiteral("Insert Table Question"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    mGrid = new QTableWidget(kRows, kCols, this);
    mGrid->setObjectName(QStringLiteral("fg"));
    mGrid->horizontalHeader()->hide();
    mGrid->verticalHeader()->hide();
    mGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    mGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A view does not own its delegate; the grid as parent is what deletes it.
    mGrid->setItemDelegate(new PictureDelegate(mGrid));
    // Tab then leaves the grid for the buttons instead of stepping through the cells.
    mGrid->setTabKeyNavigation(false);
    const char* tips[kCols] = { "", "with categories", "with headings and categories" };
    const char* sides[kRows] = { "One side", "Two sides", "Three sides", "Four sides" };
    for (int r = 0; r < kRows; ++r) {
        mGrid->setRowHeight(r, px(1000));
        for (int c = 0; c < kCols; ++c) {
            auto* item = new QTableWidgetItem;
            // Must agree with cmdOK_Click, or the user gets another shape than the one pictured.
            // Row 2, column 2 draws three sides with categories and headings.
            item->setData(Qt::DecorationRole, TableShapePicture(r + 1, c >= 1, c == 2));
            item->setToolTip(QString::fromLatin1(sides[r]) + (c ? u' ' + QString::fromLatin1(tips[c]) : QString()));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            mGrid->setItem(r, c, item);
        }
    }
    for (int c = 0; c < kCols; ++c)
        mGrid->setColumnWidth(c, px(1100));
    const int frame = 2 * mGrid->frameWidth();
    // The scroll bars are off, so the grid must hold all its cells: 3 x 73 = 219 by 4 x 66 = 264
    // pixels, plus the frame on both sides.
    mGrid->setFixedSize(kCols * px(1100) + frame, kRows * px(1000) + frame);
    mGrid->setCurrentCell(0, 0);
    // Mouse events of an item view arrive at its viewport, so a filter on the grid itself would
    // miss the double-clicks.
    mGrid->viewport()->installEventFilter(this);

    // Column labels above the grid, row labels to its left.
    auto* table = new QGridLayout;
    table->setHorizontalSpacing(8);
    table->setVerticalSpacing(0);
    const char* colLabels[kCols] = { "", "Categories", "Headings & Categories" };
    auto* heads = new QHBoxLayout;
    heads->setSpacing(0);
    // Indenting by the frame width puts each label exactly over its column; the row labels do the
    // same from the top.
    heads->setContentsMargins(mGrid->frameWidth(), 0, mGrid->frameWidth(), 0);
    for (int c = 0; c < kCols; ++c) {
        auto* label = new QLabel(QString::fromLatin1(colLabels[c]), this);
        label->setObjectName(QStringLiteral("ColumnLabel%1").arg(c));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        label->setWordWrap(true);
        label->setFixedWidth(px(1100));
        heads->addWidget(label);
    }
    table->addLayout(heads, 0, 1);
    auto* rowLabels = new QVBoxLayout;
    rowLabels->setSpacing(0);
    rowLabels->setContentsMargins(0, mGrid->frameWidth(), 0, mGrid->frameWidth());
    const char* rowTexts[kRows] = { "One Side", "Two Sides", "Three Sides", "Four Sides" };
    for (int r = 0; r < kRows; ++r) {
        auto* label = new QLabel(QString::fromLatin1(rowTexts[r]), this);
        label->setObjectName(QStringLiteral("RowLabel%1").arg(r));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFixedHeight(px(1000));
        rowLabels->addWidget(label);
    }
    table->addLayout(rowLabels, 1, 0);
    table->addWidget(mGrid, 1, 1);

    mOK = new QPushButton(QStringLiteral("OK"), this);
    mOK->setObjectName(QStringLiteral("cmdOK"));
    mOK->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mCancel->setObjectName(QStringLiteral("cmdCancel"));
    mCancel->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(mOK);
    buttons->addWidget(mCancel);
    buttons->addStretch(1);
    connect(mOK, &QPushButton::clicked, this, &QdInsertTableQuestion::cmdOK_Click);
    connect(mCancel, &QPushButton::clicked, this, &QdInsertTableQuestion::cmdCancel_Click);

    auto* row = new QHBoxLayout(this);
    row->addLayout(table);
    row->addSpacing(8);
    row->addLayout(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QdInsertTableQuestion::~QdInsertTableQuestion() = default;

bool QdInsertTableQuestion::Af_Open(int& Sides, bool& SpecifyCategories, bool& SpecifyHeadings)
{
    // The flag, not the result of exec(), decides below, so it must not keep the value of an
    // earlier cancel. The current cell is not reset: a dialog used again opens on the picture it
    // was left on.
    mCancelled = false;
    exec();
    if (mCancelled)
        return false;
    Sides = mShape.sides;
    SpecifyCategories = mShape.categories;
    SpecifyHeadings = mShape.headings;
    return true;
}

void QdInsertTableQuestion::OpenTable()
{
    mCancelled = false;
    show();
}

void QdInsertTableQuestion::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The grid has the focus whenever the dialog comes up, so the arrow keys pick a picture.
    mGrid->setFocus();
    // Asked for again once the event loop runs, in case the rest of the showing moves the focus.
    // With the grid as context, the call is dropped if the grid is destroyed first.
    QTimer::singleShot(0, mGrid, [grid = mGrid] { grid->setFocus(); });
}

void QdInsertTableQuestion::cmdOK_Click()
{
    // The current cell is the end cell of the one-cell selection.
    const int row = std::max(0, mGrid->currentRow());
    // The grid reports -1 when no cell is current, which is taken as the first row or column.
    const int col = std::max(0, mGrid->currentColumn());
    mShape.sides = row + 1;
    // Headings come only together with categories. Row 3, column 1 gives four sides with
    // categories and no headings.
    mShape.categories = col == 1 || col == 2;
    mShape.headings = col == 2;
    mCancelled = false;
    done(QDialog::Accepted);
}

void QdInsertTableQuestion::cmdCancel_Click()
{
    // mShape is left alone, so after a cancel it still holds the shape of the last OK. Closing
    // uses done(), because reject() leads back here.
    mCancelled = true;
    done(QDialog::Rejected);
}

// A double-click on a picture takes it at once.
bool QdInsertTableQuestion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mGrid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The event's position is relative to the viewport, as indexAt expects. A point outside
        // the cells gives an invalid index, and the event is passed on.
        const QModelIndex index = mGrid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (index.isValid()) {
            mGrid->setCurrentCell(index.row(), index.column());
            cmdOK_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Esc and the close box.
void QdInsertTableQuestion::reject()
{
    cmdCancel_Click();
}
