#include "ruledialogs/TableShapePictures.h"

#include <QPainter>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 56;

// Short grey strokes standing for a line of text inside a cell.
void textLine(QPainter& p, const QRectF& cell, double fraction)
{
    const double y = cell.center().y();
    p.setPen(QPen(QColor(96, 96, 96), 1.5));
    p.drawLine(QPointF(cell.left() + 2, y), QPointF(cell.left() + 2 + (cell.width() - 4) * fraction, y));
}

} // namespace

QPixmap TableShapePicture(int sides, bool categories, bool headings)
{
    sides = qBound(1, sides, 4);
    headings = headings && categories;
    QPixmap picture(kWidth, kHeight);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF table(2.5, 2.5, kWidth - 5, kHeight - 5);
    const int headRows = (categories ? 1 : 0) + (headings ? 1 : 0);
    const double headHeight = 9;
    const double topicWidth = table.width() * 0.34;
    const double sideWidth = (table.width() - topicWidth) / sides;
    const double bodyTop = table.top() + headRows * headHeight;
    const int bodyRows = 4;
    const double rowHeight = (table.bottom() - bodyTop) / bodyRows;

    p.fillRect(table, Qt::white);
    // The heading row: one dark bar per answer column group.
    double y = table.top();
    if (headings) {
        for (int s = 0; s < sides; ++s) {
            const QRectF cell(table.left() + topicWidth + s * sideWidth, y, sideWidth, headHeight);
            p.fillRect(cell.adjusted(1, 1, -1, -1), QColor(52, 84, 150));
        }
        y += headHeight;
    }
    // The category row: a lighter bar with a label stroke per group.
    if (categories) {
        for (int s = 0; s < sides; ++s) {
            const QRectF cell(table.left() + topicWidth + s * sideWidth, y, sideWidth, headHeight);
            p.fillRect(cell.adjusted(1, 1, -1, -1), QColor(176, 196, 232));
            textLine(p, cell, 0.6);
        }
    }
    // Topic lines down the first column, and a choice mark in every answer cell.
    for (int r = 0; r < bodyRows; ++r) {
        const QRectF topic(table.left(), bodyTop + r * rowHeight, topicWidth, rowHeight);
        textLine(p, topic, r % 2 ? 0.55 : 0.8);
        for (int s = 0; s < sides; ++s) {
            const QRectF cell(table.left() + topicWidth + s * sideWidth, topic.top(), sideWidth, rowHeight);
            const double radius = std::min(2.6, std::min(cell.width(), cell.height()) / 3.2);
            p.setPen(QPen(QColor(40, 40, 40), 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(cell.center(), radius, radius);
        }
    }
    // The rules: the outline, the topic column and the groups, the rows under the head rows.
    p.setPen(QPen(QColor(150, 150, 150), 0.8));
    for (int r = 1; r < bodyRows; ++r)
        p.drawLine(QPointF(table.left(), bodyTop + r * rowHeight), QPointF(table.right(), bodyTop + r * rowHeight));
    p.setPen(QPen(QColor(60, 60, 60), 1));
    for (int s = 1; s < sides; ++s) {
        const double x = table.left() + topicWidth + s * sideWidth;
        p.drawLine(QPointF(x, table.top()), QPointF(x, table.bottom()));
    }
    p.drawLine(QPointF(table.left() + topicWidth, table.top()), QPointF(table.left() + topicWidth, table.bottom()));
    if (headRows > 0)
        p.drawLine(QPointF(table.left(), bodyTop), QPointF(table.right(), bodyTop));
    p.setBrush(Qt::NoBrush);
    p.drawRect(table);
    return picture;
}
