/*
 * Keeps a sorted list of the positions where laid-out lines begin, filled on the first question
 * after an invalidate() and answered from until the next one.
 */
#include "richtext/RichTextLineIndex.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

void RichTextLineIndex::ensure() const
{
    if (mValid)
        return;
    mDocument.documentLayout()->documentSize(); // finishes the layout of every paragraph
    mStarts.clear();
    for (QTextBlock block = mDocument.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const int lines = layout ? layout->lineCount() : 0;
        // A paragraph without laid-out lines still counts as one line, so its position is found.
        if (lines == 0)
            mStarts << block.position();
        // textStart() counts from the block's beginning.
        for (int i = 0; i < lines; ++i)
            mStarts << block.position() + layout->lineAt(i).textStart();
    }
    mValid = true;
}

int RichTextLineIndex::count() const
{
    ensure();
    return int(mStarts.size());
}

int RichTextLineIndex::firstPosition(int line) const
{
    ensure();
    return line >= 0 && line < mStarts.size() ? mStarts.at(line) : -1;
}

int RichTextLineIndex::lineOf(int position) const
{
    ensure();
    const auto it = std::upper_bound(mStarts.cbegin(), mStarts.cend(), position);
    return int(it - mStarts.cbegin()) - 1;
}
