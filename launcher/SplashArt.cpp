/*
 * Paints the splash card into an in-memory image, back to front: background, mark, title lines,
 * bar chart, then the footer with its rule and version. The helpers share one painter, and each
 * sets the pen and brush it needs without restoring them, so code that follows a helper must set
 * its own. Positions are absolute pixels for the design size. Drawing text needs a running
 * QGuiApplication.
 */
#include "launcher/SplashArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace SplashArt {

namespace {

const QColor kInk(0x17, 0x23, 0x4e);
const QColor kDeep(0x12, 0x5e, 0x6e);
const QColor kAmber(0xf2, 0xb1, 0x3e);

QColor white(int alpha)
{
    return QColor(255, 255, 255, alpha);
}

void paintBackground(QPainter& p, const QRectF& r)
{
    QLinearGradient base(r.topLeft(), r.bottomRight());
    base.setColorAt(0.0, kInk);
    base.setColorAt(1.0, kDeep);
    p.fillRect(r, base);

    // A soft light behind the mark, and ripples rising from the lower right corner.
    QRadialGradient glow(QPointF(90, 95), 190);
    // Past 190 px the gradient keeps its last stop, fully transparent, so filling the whole card
    // adds no edge.
    glow.setColorAt(0.0, white(34));
    glow.setColorAt(1.0, white(0));
    p.fillRect(r, glow);

    p.setBrush(Qt::NoBrush);
    // The centre lies outside the card, at (467, 300), so the image edge clips each circle to an
    // arc.
    const QPointF centre(r.right() + 30, r.bottom() + 40);
    for (int i = 1; i <= 6; ++i) {
        // Alpha falls from 23 to 8 over the six rings; a ninth would reach -1, which is out of
        // range.
        p.setPen(QPen(white(26 - 3 * i), 1.2));
        const qreal radius = 60.0 * i;
        p.drawEllipse(centre, radius, radius);
    }
}

// The mark: a ring whose tail is a tick, a "Q" that is also a checked answer.
void paintMark(QPainter& p, const QPointF& c, qreal radius)
{
    p.setBrush(white(22));
    p.setPen(QPen(Qt::white, 5.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawEllipse(c, radius, radius);

    QPainterPath tick;
    tick.moveTo(c + QPointF(-radius * 0.45, radius * 0.02));
    tick.lineTo(c + QPointF(-radius * 0.10, radius * 0.38));
    // With radius 32 this end lies about 39 px from the centre, so the tick breaks through the
    // ring.
    tick.lineTo(c + QPointF(radius * 0.95, -radius * 0.78));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kAmber, 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

// A small bar chart: the results side of the product.
void paintBars(QPainter& p, const QPointF& baseLeft)
{
    const qreal heights[] = { 26, 44, 34, 58, 72 };
    const qreal w = 12, gap = 7; // five bars: 88 px wide
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        // y grows downwards, so subtracting the height stands every bar on the same base line.
        const QRectF bar(baseLeft.x() + i * (w + gap), baseLeft.y() - heights[i], w, heights[i]);
        p.setBrush(i == 4 ? kAmber : white(70 + 25 * i));
        p.drawRoundedRect(bar, 3, 3);
    }
}

QFont font(int pixelSize, int weight, qreal letterSpacing = 0)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

} // namespace

QImage picture()
{
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(kInk);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r(0, 0, kWidth, kHeight);

    paintBackground(p, r);
    paintMark(p, QPointF(76, 100), 32);

    p.setPen(Qt::white);
    p.setFont(font(40, QFont::Bold, 0.5));
    p.drawText(QPointF(128, 112), QStringLiteral("Quorvex"));
    p.setPen(white(200));
    p.setFont(font(12, QFont::Normal, 0.4));
    p.drawText(QPointF(131, 136), QStringLiteral("Design  \u00b7  Publish  \u00b7  Analyse"));

    // 88 is the chart width from paintBars; bars end at x = 397, level with the rule and the
    // version text.
    paintBars(p, QPointF(kWidth - 40 - 88, 200));

    p.setPen(QPen(white(60), 1));
    // At y = 214.5 a 1 px line fills one pixel row instead of blurring over two.
    p.drawLine(QPointF(40, 214.5), QPointF(kWidth - 40, 214.5));
    p.setFont(font(11, QFont::DemiBold, 2.0));
    p.setPen(white(210));
    p.drawText(QPointF(40, 237), QStringLiteral("VELMORA"));
    p.setFont(font(11, QFont::Normal, 0.3));
    p.setPen(white(160));
    // The macro must be a string literal, as it is joined to the text at compile time.
    const QString version = QStringLiteral("Version " QUORVEX_VERSION_TEXT);
    const QRectF versionBox(kWidth - 240, 224, 200, 18);
    p.drawText(versionBox, Qt::AlignRight | Qt::AlignVCenter, version);
    p.end();
    return img;
}

} // namespace SplashArt
