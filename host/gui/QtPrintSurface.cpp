#include "host/gui/QtPrintSurface.h"

#include "host/AppError.h"
#include "host/Runtime.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace {
constexpr double kTwipsPerInch = 1440;
}

QtPrintSurface::QtPrintSurface(QPrinter& printer)
    : mPrinter(printer)
{
    mFont.name = QFont().family();
}

QtPrintSurface::~QtPrintSurface()
{
    if (mPainter && mPainter->isActive())
        mPainter->end();
}

void QtPrintSurface::setFont(const PrintFont& font)
{
    mFont = font;
    if (mPainter)
        mPainter->setFont(qfont());
}

QFont QtPrintSurface::qfont() const
{
    QFont f(mFont.name);
    f.setPointSizeF(mFont.size > 0 ? mFont.size : 10);
    f.setBold(mFont.bold);
    f.setItalic(mFont.italic);
    f.setUnderline(mFont.underline);
    f.setStrikeOut(mFont.strikethrough);
    return f;
}

double QtPrintSurface::toPixels(double twips) const
{
    return twips * mPrinter.resolution() / kTwipsPerInch;
}

double QtPrintSurface::toTwips(double pixels) const
{
    return pixels * kTwipsPerInch / mPrinter.resolution();
}

double QtPrintSurface::scaleWidth() const
{
    return toTwips(mPrinter.pageLayout().paintRectPixels(mPrinter.resolution()).width());
}

double QtPrintSurface::scaleHeight() const
{
    return toTwips(mPrinter.pageLayout().paintRectPixels(mPrinter.resolution()).height());
}

double QtPrintSurface::textWidth(const QString& text) const
{
    return toTwips(QFontMetricsF(qfont(), &mPrinter).horizontalAdvance(text));
}

double QtPrintSurface::textHeight() const
{
    return toTwips(QFontMetricsF(qfont(), &mPrinter).height());
}

void QtPrintSurface::begin()
{
    if (mPainter && mPainter->isActive())
        return;
    mPainter = std::make_unique<QPainter>();
    if (!mPainter->begin(&mPrinter)) {
        mPainter.reset();
        throw AppError(Rt::ErrPrinter);
    }
    mPainter->setFont(qfont());
    mPainter->setPen(Qt::black);
}

void QtPrintSurface::print(const QString& text, bool lineEnd)
{
    begin();
    if (!text.isEmpty()) {
        const QFontMetricsF metrics(qfont(), &mPrinter);
        mPainter->drawText(QPointF(toPixels(mX), toPixels(mY) + metrics.ascent()), text);
        mX += toTwips(metrics.horizontalAdvance(text));
    }
    if (lineEnd) {
        mX = 0;
        mY += textHeight();
    }
}

void QtPrintSurface::newPage()
{
    begin();
    if (!mPrinter.newPage())
        throw AppError(Rt::ErrPrinter);
    ++mPage;
    mX = 0;
    mY = 0;
}

void QtPrintSurface::endDoc()
{
    if (mPainter && mPainter->isActive())
        mPainter->end();
    mPainter.reset();
    mPage = 1;
    mX = 0;
    mY = 0;
}
