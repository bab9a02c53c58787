// The lines of a document as laid out: where each begins, found once after every change of the
// text or of its layout, and the line that holds a position.
#pragma once

#include <QList>

class QTextDocument;

class RichTextLineIndex {
public:
    explicit RichTextLineIndex(const QTextDocument& document)
        : mDocument(document)
    {
    }

    // The text or its layout changed: the lines are found anew when next asked for.
    void invalidate() { mValid = false; }
    int count() const;
    // The first position of the line (0-based), -1 for an index past the last line.
    int firstPosition(int line) const;
    // The line that holds the position (a position past the text is the caller's to refuse).
    int lineOf(int position) const;

private:
    void ensure() const;

    const QTextDocument& mDocument;
    mutable bool mValid = false;
    mutable QList<int> mStarts;
};
