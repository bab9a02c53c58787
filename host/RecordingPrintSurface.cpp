/*
 * Simulates a printer by moving a position by fixed character and line sizes while appending every
 * step to one list. Queries such as lines() are worked out from that list afterwards, so recording
 * stays a plain append.
 */
#include "host/RecordingPrintSurface.h"

RecordingPrintSurface::RecordingPrintSurface(double scaleWidth, double scaleHeight, double charWidth, double lineHeight)
    : mScaleWidth(scaleWidth)
    , mScaleHeight(scaleHeight)
    , mCharWidth(charWidth)
    , mLineHeight(lineHeight)
{
}

double RecordingPrintSurface::textWidth(const QString& text) const
{
    return mCharWidth * double(text.size());
}

void RecordingPrintSurface::print(const QString& text, bool lineEnd)
{
    // Empty text leaves no entry, but a line end asked for with it is still recorded below.
    if (!text.isEmpty()) {
        mEntries.append({ Entry::Text, mPage, mX, mY, text });
        mX += textWidth(text);
    }
    if (lineEnd) {
        mEntries.append({ Entry::LineEnd, mPage, mX, mY, QString() });
        mX = 0;
        mY += mLineHeight;
    }
}

void RecordingPrintSurface::newPage()
{
    // The entry is appended before the reset, so it carries the page and position being left.
    mEntries.append({ Entry::NewPage, mPage, mX, mY, QString() });
    ++mPage;
    mX = 0;
    mY = 0;
}

void RecordingPrintSurface::endDoc()
{
    mEntries.append({ Entry::EndDoc, mPage, mX, mY, QString() });
    mPage = 1;
    mX = 0;
    mY = 0;
}

QList<RecordingPrintSurface::Line> RecordingPrintSurface::lines() const
{
    QList<Line> out;
    // True while the last line can still take text. Printing "ab" without a line end, then "c"
    // with one, gives a single line "abc" at the position of "ab". A page or document end closes
    // the line without adding an empty one.
    bool open = false;
    for (const Entry& e : mEntries) {
        switch (e.kind) {
        case Entry::Text:
            if (!open)
                out.append({ e.page, e.x, e.y, QString() });
            out.last().text += e.text;
            open = true;
            break;
        case Entry::LineEnd:
            if (!open)
                out.append({ e.page, e.x, e.y, QString() });
            open = false;
            break;
        case Entry::NewPage:
        case Entry::EndDoc:
            open = false;
            break;
        }
    }
    return out;
}

int RecordingPrintSurface::endDocCount() const
{
    int n = 0;
    for (const Entry& e : mEntries)
        n += e.kind == Entry::EndDoc ? 1 : 0;
    return n;
}
