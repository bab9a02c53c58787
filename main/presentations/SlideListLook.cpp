/*
 * Paints a small picture in front of each cell of a grid's table view and shows a tip while its
 * scroll bar is dragged. The pictures are drawn in code once, when SlideKindIcons is built, and
 * the delegate picks one at paint time by asking the caller's function for the row's kind. The
 * delegate wraps the one the view already had, so the cells keep their own look.
 */
#include "presentations/SlideListLook.h"

#include "host/gui/Grid.h"

#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int kImageSize = 16;

QPixmap canvas()
{
    QPixmap pixmap(kImageSize, kImageSize);
    // A new QPixmap holds undefined pixels until it is filled.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A page with lines of text.
QIcon textPicture()
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    painter.drawRect(2, 1, 11, 13);
    painter.setPen(QColor(40, 60, 140));
    for (int y = 4; y <= 11; y += 2)
        painter.drawLine(4, y, y == 11 ? 8 : 11, y);
    return QIcon(pixmap);
}

// A table of three rows and columns with a heading row.
QIcon tablePicture()
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.fillRect(1, 2, 14, 3, QColor(40, 60, 140));
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen makes the frame a pixel larger than the given size: it runs from 1 to 14
    // across and from 2 to 13 down, which is where the inner lines end.
    painter.drawRect(1, 2, 13, 11);
    for (int y : { 5, 9 })
        painter.drawLine(1, y, 14, y);
    for (int x : { 5, 10 })
        painter.drawLine(x, 2, x, 13);
    return QIcon(pixmap);
}

// Three bars on an axis.
QIcon chartPicture()
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.fillRect(3, 8, 3, 6, QColor(40, 60, 140));
    painter.fillRect(7, 3, 3, 11, QColor(190, 60, 50));
    painter.fillRect(11, 6, 3, 8, QColor(60, 140, 60));
    painter.setPen(QColor(90, 90, 90));
    painter.drawLine(1, 14, 15, 14);
    painter.drawLine(1, 1, 1, 14);
    return QIcon(pixmap);
}

// Draws the row's picture left of the grid's own cell, which it draws as before.
class PictureDelegate final : public QStyledItemDelegate {
public:
    PictureDelegate(
        QAbstractItemDelegate* cells, const SlideKindIcons& icons, std::function<int(int)> kindOfRow, QObject* parent)
        : QStyledItemDelegate(parent)
        , mCells(cells)
        , mIcons(icons)
        , mKindOfRow(std::move(kindOfRow))
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int strip = kImageSize + 4;
        QStyleOptionViewItem cell(option);
        // The cell gives up 20 pixels on its left: 16 for the picture and 2 on either side of it.
        cell.rect.setLeft(option.rect.left() + strip);
        mCells->paint(painter, cell, index);
        const QRect left(option.rect.left(), option.rect.top(), strip, option.rect.height());
        // The strip lies outside the rectangle the wrapped delegate was given, so the selection
        // colour has to be carried on here.
        painter->fillRect(
            left, option.state & QStyle::State_Selected ? option.palette.highlight() : option.palette.base());
        const QIcon icon = mIcons.forKind(mKindOfRow ? mKindOfRow(index.row()) : -1);
        if (!icon.isNull()) {
            // A low row shrinks the picture: 24 pixels high gives size 16 placed 4 down, 12 high
            // gives size 12 placed at the top.
            const int size = std::min(kImageSize, option.rect.height());
            icon.paint(painter, QRect(left.left() + 2, left.top() + (left.height() - size) / 2, size, size));
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = mCells->sizeHint(option, index);
        size.rwidth() += kImageSize + 4;
        size.setHeight(std::max(size.height(), kImageSize + 2));
        return size;
    }

private:
    // Neither the wrapped delegate nor the icons are owned here; both must live as long as this
    // delegate paints.
    QAbstractItemDelegate* mCells;
    const SlideKindIcons& mIcons;
    std::function<int(int)> mKindOfRow;
};

} // namespace

SlideKindIcons::SlideKindIcons()
    : mImages { textPicture(), tablePicture(), chartPicture() }
{
}

QIcon SlideKindIcons::forKind(int kind) const
{
    // Kind numbers and picture positions differ, so the kind must not be used as an index into the
    // list.
    switch (kind) {
    case 2:
        return mImages.at(0);
    case 0:
        return mImages.at(1);
    case 1:
        return mImages.at(2);
    default:
        return QIcon();
    }
}

void SlideList_Decorate(Grid& list, const SlideKindIcons& icons, std::function<int(int row)> kindOfRow,
    std::function<QString(int row)> textOfRow)
{
    QTableView* view = list.view();
    // Fetched before it is replaced. A second call on the same list would wrap the first
    // PictureDelegate and indent the cells by another strip.
    QAbstractItemDelegate* cells = view->itemDelegate();
    // A view does not own its delegate; the parent is what deletes it with the view.
    view->setItemDelegate(new PictureDelegate(cells, icons, std::move(kindOfRow), view));
    QScrollBar* bar = view->verticalScrollBar();
    QObject::connect(bar, &QScrollBar::valueChanged, view, [view, bar, textOfRow = std::move(textOfRow)] {
        // The slider is down during a drag with the mouse, not when the value changes through the
        // wheel, the keys or code.
        if (!bar->isSliderDown() || !textOfRow)
            return;
        // The row at the top edge of the viewport; -1 when there is none, as in an empty list.
        const int row = view->rowAt(0);
        if (row < 0)
            return;
        QToolTip::showText(QCursor::pos(), textOfRow(row), view);
    });
}
