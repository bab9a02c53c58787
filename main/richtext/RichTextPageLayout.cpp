/*
 * Fits a document to its page setup and paints it one page at a time. apply turns the setup's text
 * area into a Qt page size or wrap width, so it must run again after the setup changes and after
 * hold. The laid-out document covers the text area alone; drawPage adds the margins as an offset.
 */
#include "richtext/RichTextPageLayout.h"

#include "richtext/RichTextUnits.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>

using RichTextUnits::fromTwips;

void RichTextPageLayout::apply()
{
    mHeld = false;
    const QSize area = mPage.textArea();
    if (mPage.hasPage())
        mDocument.setPageSize(QSizeF(fromTwips(area.width()), area.height() > 0 ? fromTwips(area.height()) : -1));
    else
        mDocument.setTextWidth(area.width() > 0 ? fromTwips(area.width()) : -1);
    mLines.invalidate();
}

void RichTextPageLayout::hold()
{
    mDocument.setPageSize(QSizeF(0, 0));
    mHeld = true;
}

int RichTextPageLayout::pageCount() const
{
    if (!mPage.paged())
        return 1;
    return std::max(mDocument.pageCount(), 1);
}

void RichTextPageLayout::drawPage(QPainter& painter, int page) const
{
    if (page < 1 || page > pageCount())
        return;
    const QSizeF size = mDocument.documentLayout()->documentSize();
    const bool paged = mPage.paged();
    const QMargins margins = mPage.effectiveMargins();
    const qreal width = mPage.hasPage() ? mDocument.pageSize().width() : size.width();
    // A page without height was laid out with height -1, so the document's own height is used
    // instead.
    const qreal height = paged ? mDocument.pageSize().height() : size.height();
    const QPaintDevice* device = painter.device();
    const qreal dpiX = device ? device->logicalDpiX() : RichTextUnits::kUnitsPerInch;
    const qreal dpiY = device ? device->logicalDpiY() : RichTextUnits::kUnitsPerInch;
    painter.save();
    painter.scale(dpiX / RichTextUnits::kUnitsPerInch, dpiY / RichTextUnits::kUnitsPerInch);
    painter.translate(fromTwips(margins.left()), fromTwips(margins.top()));
    // Pages lie below one another in the layout: with a height of 1000, page 3 starts at 2000 and
    // is shifted up by that much. The clip then keeps its neighbours out.
    const QRectF area(0, (page - 1) * height, width, height);
    painter.translate(0, -area.top());
    painter.setClipRect(area, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area;
    context.palette.setColor(QPalette::Text, Qt::black);
    mDocument.documentLayout()->draw(&painter, context);
    painter.restore();
}
