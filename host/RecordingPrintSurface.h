// A print surface with fixed metrics that records what is printed where, for tests of the
// procedures that lay out text on the printer. Every character is charWidth twips wide and
// every line lineHeight twips high.
#pragma once

#include "host/AppError.h"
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

// A printer that cannot start the job: every print fails with the error 482 a printer that is
// missing or refuses gives, before anything is printed.
class FailingPrintSurface final : public PrintSurface {
public:
    PrintFont font() const override { return {}; }
    void setFont(const PrintFont&) override { }
    double currentX() const override { return 0; }
    void setCurrentX(double) override { }
    double currentY() const override { return 0; }
    void setCurrentY(double) override { }
    double scaleWidth() const override { return 12240; }
    double scaleHeight() const override { return 15840; }
    double textWidth(const QString& t) const override { return 120.0 * t.size(); }
    double textHeight() const override { return 240; }
    void print(const QString&, bool) override { throw AppError(482); }
    void newPage() override { }
    int page() const override { return 1; }
    void endDoc() override { }
};
