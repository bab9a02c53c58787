// A print surface with fixed metrics that records what is printed where, for tests of the
// procedures that lay out text on the printer. Every character is charWidth twips wide and
// every line lineHeight twips high.
#pragma once

#include "host/PrintSurface.h"

#include <QList>

class RecordingPrintSurface final : public PrintSurface {
public:
    struct Entry {
        enum Kind { Text, LineEnd, NewPage, EndDoc };
        Kind kind;
        int page;
        double x;
        double y;
        QString text;
    };
    // One printed line: the texts printed between two line ends (or page starts), with the
    // position of the first.
    struct Line {
        int page;
        double x;
        double y;
        QString text;
    };

    explicit RecordingPrintSurface(
        double scaleWidth = 12240, double scaleHeight = 15840, double charWidth = 120, double lineHeight = 240);

    PrintFont font() const override { return mFont; }
    void setFont(const PrintFont& font) override { mFont = font; }
    double currentX() const override { return mX; }
    void setCurrentX(double x) override { mX = x; }
    double currentY() const override { return mY; }
    void setCurrentY(double y) override { mY = y; }
    double scaleWidth() const override { return mScaleWidth; }
    double scaleHeight() const override { return mScaleHeight; }
    double textWidth(const QString& text) const override;
    double textHeight() const override { return mLineHeight; }
    void print(const QString& text, bool lineEnd) override;
    void newPage() override;
    int page() const override { return mPage; }
    void endDoc() override;

    const QList<Entry>& entries() const { return mEntries; }
    // The printed lines in order; a line end after nothing gives an empty line.
    QList<Line> lines() const;
    int endDocCount() const;

private:
    PrintFont mFont;
    double mScaleWidth;
    double mScaleHeight;
    double mCharWidth;
    double mLineHeight;
    double mX = 0;
    double mY = 0;
    int mPage = 1;
    QList<Entry> mEntries;
};
