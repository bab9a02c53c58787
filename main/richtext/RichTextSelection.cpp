/*
 * Joins the selection's two collapsed cursors into one cursor that spans it, and moves them to new
 * positions held inside the document's text.
 */
#include "richtext/RichTextSelection.h"

#include <QTextDocument>
#include <algorithm>

QTextCursor RichTextSelection::cursor() const
{
    QTextCursor cursor(mAnchor.document());
    cursor.setPosition(mAnchor.position());
    cursor.setPosition(mPosition.position(), QTextCursor::KeepAnchor);
    return cursor;
}

void RichTextSelection::set(int anchor, int position)
{
    // characterCount() includes the final paragraph mark, so the last caret position is one less.
    const int length = mAnchor.document()->characterCount() - 1;
    mAnchor.setPosition(std::clamp(anchor, 0, length));
    mPosition.setPosition(std::clamp(position, 0, length));
}
