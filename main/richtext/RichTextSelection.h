// The selection of a document: where it was anchored and where it ends, kept as two collapsed
// cursors so it follows the edits any view makes to the document.
#pragma once

#include <QTextCursor>
#include <algorithm>
#include <cstdlib>

class QTextDocument;

class RichTextSelection {
public:
    explicit RichTextSelection(QTextDocument* document)
        : mAnchor(document)
        , mPosition(document)
    {
    }

    int start() const { return std::min(mAnchor.position(), mPosition.position()); }
    int length() const { return std::abs(mAnchor.position() - mPosition.position()); }
    // A cursor holding the selection, its anchor where the selection began.
    QTextCursor cursor() const;
    // Anchors the selection and extends it to the position, both held to the document's text.
    void set(int anchor, int position);

private:
    QTextCursor mAnchor;
    QTextCursor mPosition;
};
