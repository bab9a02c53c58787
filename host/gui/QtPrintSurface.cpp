/*
 * Prints text through a QPainter on a QPrinter, keeping position, font and page number itself.
 * Positions are held in twips and turned into pixels only when drawing, so they can be set and
 * text measured before a document exists. Printing and paging both go through begin(), which opens
 * the document if needed; endDoc() closes it and resets position and page but keeps the font, and
 * the next print opens a new one.
 */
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
    : mPrinter(&printer)
{
    mFont.name = QFont().family();
}

QtPrintSurface::QtPrintSurface(std::function<QPrinter&()> printer)
    : mPrinterSource(std::move(printer))
{
    mFont.name = QFont().family();
}

QPrinter& QtPrintSurface::printer() const
{
    // The source is called once; later calls use the pointer kept, hence the mutable member.
    if (!mPrinter)
        mPrinter = &mPrinterSource();
    return *mPrinter;
}

QtPrintSurface::~QtPrintSurface()
{
    if (mPainter && mPainter->isActive())
        mPainter->end();
}

void QtPrintSurface::setFont(const PrintFont& font)
{
    mFont = font;
    // An open document's painter has its own font, so it is told too; otherwise begin() sets it.
    if (mPainter)
        mPainter->setFont(qfont());
}

QFont QtPrintSurface::qfont() const
{
    QFont f(mFont.name);
    // Qt needs a point size above 0, so anything else becomes 10.
    f.setPointSizeF(mFont.size > 0 ? mFont.size : 10);
    f.setBold(mFont.bold);
    f.setItalic(mFont.italic);
    f.setUnderline(mFont.underline);
    f.setStrikeOut(mFont.strikethrough);
    return f;
}

double QtPrintSurface::toPixels(double twips) const
{
    // At 600 dpi, 720 twips are 300 pixels.
    return twips * printer().resolution() / kTwipsPerInch;
}

double QtPrintSurface::toTwips(double pixels) const
{
    return pixels * kTwipsPerInch / printer().resolution();
}

double QtPrintSurface::scaleWidth() const
{
    return toTwips(printer().pageLayout().paintRectPixels(printer().resolution()).width());
}

double QtPrintSurface::scaleHeight() const
{
    return toTwips(printer().pageLayout().paintRectPixels(printer().resolution()).height());
}

double QtPrintSurface::textWidth(const QString& text) const
{
    return toTwips(QFontMetricsF(qfont(), &printer()).horizontalAdvance(text));
}

double QtPrintSurface::textHeight() const
{
    return toTwips(QFontMetricsF(qfont(), &printer()).height());
}

void QtPrintSurface::begin()
{
    if (mPainter && mPainter->isActive())
        return;
    mPainter = std::make_unique<QPainter>();
    if (!mPainter->begin(&printer())) {
        // Dropped so that a later call tries again with a new painter.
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
        const QFontMetricsF metrics(qfont(), &printer());
        // drawText places the baseline, while mY is the top of the line, hence the ascent.
        mPainter->drawText(QPointF(toPixels(mX), toPixels(mY) + metrics.ascent()), text);
        mX += toTwips(metrics.horizontalAdvance(text));
    }
    // Without a line end mX stays behind the text, and the next print continues there.
    if (lineEnd) {
        mX = 0;
        mY += textHeight();
    }
}

void QtPrintSurface::newPage()
{
    // As the first call this opens the document, leaving its first page blank.
    begin();
    if (!printer().newPage())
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
