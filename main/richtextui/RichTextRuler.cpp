/*
 * Paints a ruler whose positions are twips from the page's left margin, each turned into a pixel
 * by xOf through the view's own transforms. The constructor ties repainting to the view's and
 * control's signals and to resize and move events, so no position is cached: each paint reads
 * page, zoom, scroll and indents afresh. paintEvent draws the band, then the ticks, then the
 * indent markers, so later parts lie over earlier ones. The unit starts from the system locale and
 * affects just the ticks.
 */
#include "RichTextRuler.h"

#include "richtext/RichText.h"
#include "richtext/RichTextUnits.h"
#include "richtextui/RichTextView.h"

#include <QEvent>
#include <QGraphicsTextItem>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextFrame>
#include <cmath>

using RichTextUnits::fromTwips;

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr qreal kTwipsPerCentimetre = 1440 / 2.54;

} // namespace

RichTextRuler::RichTextRuler(RichTextView* view, QWidget* parent)
    : QWidget(parent)
    , mView(view)
    , mUnit(localeUnit())
{
    setObjectName(QStringLiteral("RichTextRuler"));
    setAutoFillBackground(false);
    // A ruler without a view is allowed: it has no connections, xOf and textWidth give 0, and
    // nothing is painted.
    if (!view)
        return;
    const auto refresh = [this] { update(); };
    connect(view, &RichTextView::selectionMoved, this, refresh);
    connect(view, &RichTextView::textChanged, this, refresh);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
    if (RichText* control = view->control()) {
        connect(control, &RichText::zoomChanged, this, refresh);
        connect(control, &RichText::pageLayoutChanged, this, refresh);
        connect(control, &RichText::selectionChanged, this, refresh);
    }
    // Both are watched, since the viewport can change its place or size inside the view, for
    // example when a scroll bar appears.
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
}

RichTextRuler::Unit RichTextRuler::localeUnit()
{
    return QLocale::system().measurementSystem() == QLocale::MetricSystem ? Unit::Centimetres : Unit::Inches;
}

void RichTextRuler::setUnit(Unit unit)
{
    mUnit = unit;
    update();
}

bool RichTextRuler::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        update();
    // The event is only observed; passing it to the base class leaves the view to handle it as
    // usual.
    return QWidget::eventFilter(watched, event);
}

// Maps item to scene, scene to viewport, then through global coordinates into the ruler. The
// viewport transform brings in zoom and scrolling, and the global step allows the ruler and the
// view to start at different x positions.
qreal RichTextRuler::xOf(int twips) const
{
    if (!mView)
        return 0;
    const QGraphicsTextItem* item = mView->textItem();
    // The text starts inside the document's root frame (its margin, border and padding).
    qreal margin = 0;
    if (const QTextDocument* doc = item->document()) {
        const QTextFrameFormat root = doc->rootFrame()->frameFormat();
        margin = root.leftMargin() + root.border() + root.padding();
    }
    const QPointF scene = item->mapToScene(QPointF(margin + fromTwips(twips), 0));
    const QPointF inViewport = mView->viewportTransform().map(scene);
    return mapFromGlobal(mView->viewport()->mapToGlobal(inViewport)).x();
}

int RichTextRuler::textWidth() const
{
    const RichText* control = mView ? mView->control() : nullptr;
    if (!control)
        return 0;
    // A page of 12240 with margins of 1440 gives 9360; margins wider than the page give 0 rather
    // than a negative width.
    if (control->PageWidth() > 0)
        return std::max(control->PageWidth() - control->PageMarginL() - control->PageMarginR(), 0);
    return control->ViewWidth();
}

void RichTextRuler::paintEvent(QPaintEvent*)
{
    if (height() <= 0 || !mView || !mView->control())
        return;
    const RichText& control = *mView->control();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF band(0, 2, width(), height() - 4);
    p.fillRect(rect(), palette().window());

    // The page: grey margins, white text area.
    const bool page = control.PageWidth() > 0;
    // Zero is the left margin, so the page's left edge is negative: a 12240 page with a 1440 left
    // margin runs from -1440 to 10800.
    const int left = page ? -control.PageMarginL() : 0;
    const int right = page ? control.PageWidth() - control.PageMarginL() : textWidth();
    const int textRight = textWidth();
    const QRectF whole(QPointF(xOf(left), band.top()), QPointF(xOf(right), band.bottom()));
    p.fillRect(whole, QColor(0xd0, 0xd0, 0xd0));
    p.fillRect(QRectF(QPointF(xOf(0), band.top()), QPointF(xOf(textRight), band.bottom())), Qt::white);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(whole);

    // Ticks from the left margin both ways: a number at each whole unit, a long tick at each
    // half and short ticks between.
    const qreal unit = mUnit == Unit::Inches ? kTwipsPerInch : kTwipsPerCentimetre;
    const int steps = mUnit == Unit::Inches ? 8 : 4; // eighths of an inch, quarters of a centimetre
    QFont small = font();
    // A font sized in pixels reports a point size of -1; the minimum of 6 covers that case too.
    small.setPointSizeF(std::max(6.0, font().pointSizeF() * 0.75));
    p.setFont(small);
    p.setPen(QColor(0x30, 0x30, 0x30));
    // In inches, -1440 to 10800 gives ticks -8 to 60. Rounding outwards can add a tick beyond
    // either edge, which the loop skips.
    const int first = int(std::floor(left / unit * steps));
    const int last = int(std::ceil(right / unit * steps));
    const qreal mid = band.center().y();
    for (int i = first; i <= last; ++i) {
        // Computed from the index each time, so rounding does not add up: quarter centimetres fall
        // at 142, 283, 425 twips.
        const int twips = qRound(i * unit / steps);
        if (twips < left || twips > right)
            continue;
        const qreal x = xOf(twips);
        if (i % steps == 0) {
            if (i != 0) {
                // Numbers count away from the margin on both sides, hence the absolute value; the
                // zero itself is left blank.
                const QString label = QString::number(std::abs(i / steps));
                const QRectF box(x - 12, band.top(), 24, band.height());
                p.drawText(box, Qt::AlignCenter, label);
            }
        } else {
            const qreal half = (i % (steps / 2) == 0) ? band.height() * 0.25 : band.height() * 0.1;
            p.drawLine(QPointF(x, mid - half), QPointF(x, mid + half));
        }
    }

    // The caret paragraph's indents: the first line's at the top, the left and right ones at
    // the bottom.
    const int indentL = control.paragraphs().IndentL();
    // The first line's indent is relative to the left one: 720 with -360 puts the upper marker at
    // 360, a hanging indent.
    const int firstLine = indentL + control.paragraphs().IndentFL();
    // The right indent is measured inwards from the text's right edge.
    const int indentR = textRight - control.paragraphs().IndentR();
    const qreal s = std::max(4.0, height() / 4.0);
    const auto triangle = [&](qreal x, bool pointingDown) {
        QPainterPath path;
        if (pointingDown) {
            path.moveTo(x - s, 0);
            path.lineTo(x + s, 0);
            path.lineTo(x, s);
        } else {
            path.moveTo(x - s, height());
            path.lineTo(x + s, height());
            path.lineTo(x, height() - s);
        }
        path.closeSubpath();
        p.drawPath(path);
    };
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(QColor(0xf0, 0xf0, 0xf0));
    triangle(xOf(firstLine), true);
    triangle(xOf(indentL), false);
    triangle(xOf(indentR), false);
}
