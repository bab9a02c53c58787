// The print surface over a QPrinter: twips are converted to the printer's device pixels, the
// origin is the top left of the printable area, and the document is started by the first thing
// printed and finished by endDoc.
#pragma once

#include "host/PrintSurface.h"

#include <QFont>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;

class QtPrintSurface final : public PrintSurface {
public:
    // The printer is not owned and must outlive the surface.
    explicit QtPrintSurface(QPrinter& printer);
    // The printer is asked for when the surface is first used: making a QPrinter loads the
    // system's print support (CUPS and what it needs), which a program should not pay for at
    // start-up when it may never print.
    explicit QtPrintSurface(std::function<QPrinter&()> printer);
    ~QtPrintSurface() override;
    QtPrintSurface(const QtPrintSurface&) = delete;
    QtPrintSurface& operator=(const QtPrintSurface&) = delete;

    PrintFont font() const override { return mFont; }
    void setFont(const PrintFont& font) override;
    double currentX() const override { return mX; }
    void setCurrentX(double x) override { mX = x; }
    double currentY() const override { return mY; }
    void setCurrentY(double y) override { mY = y; }
    double scaleWidth() const override;
    double scaleHeight() const override;
    double textWidth(const QString& text) const override;
    double textHeight() const override;
    // Starting the document can fail (no printer, an output file that cannot be written); that
    // raises AppError 482.
    void print(const QString& text, bool lineEnd) override;
    void newPage() override;
    int page() const override { return mPage; }
    void endDoc() override;

private:
    QFont qfont() const;
    double toPixels(double twips) const;
    double toTwips(double pixels) const;
    void begin();

    QPrinter& printer() const;

    std::function<QPrinter&()> mPrinterSource;
    mutable QPrinter* mPrinter = nullptr; // once asked for
    std::unique_ptr<QPainter> mPainter;
    PrintFont mFont;
    double mX = 0;
    double mY = 0;
    int mPage = 1;
};
