/*
 * Reads and changes the formats of a range given as start and length. A format merged at a caret
 * has no text to hold it, so it is stored with its position; it is given back while the caret is
 * asked about there, and also serves a range that holds no text.
 */
#include "richtext/RichTextSelectionFormats.h"

#include "richtext/RichTextProperties.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

QTextCharFormat RichTextSelectionFormats::typing(int start, int length) const
{
    if (mTyping && mTypingAt == start && length == 0)
        return *mTyping;
    // charFormat() describes the character before the cursor, so a selection's first character is
    // read from start + 1.
    QTextCursor cursor(&mDocument);
    // A selection is replaced in the format of its first character; at a caret, text takes the
    // format of the character before it.
    cursor.setPosition(length > 0 ? std::min(start + 1, mDocument.characterCount() - 1) : start);
    return RichTextProperties::plainTextFormat(cursor.charFormat(), &mDocument, start);
}

QList<QTextCharFormat> RichTextSelectionFormats::characters(int start, int length) const
{
    const int end = start + length;
    QList<QTextCharFormat> formats;
    if (end > start) {
        for (QTextBlock block = mDocument.findBlock(start); block.isValid() && block.position() < end;
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Fragments that merely touch the range are left out: for 5 to 8, a fragment
                // covering 2 to 5 ends where the range starts.
                if (fragment.position() + fragment.length() <= start || fragment.position() >= end
                    || fragment.charFormat().isImageFormat())
                    continue;
                formats << fragment.charFormat();
            }
        }
    }
    if (formats.isEmpty())
        formats << typing(start, length);
    return formats;
}

void RichTextSelectionFormats::merge(const QTextCharFormat& format, int start, int length)
{
    if (length == 0) {
        // Merging into the current typing format lets changes add up: bold and then italic at one
        // caret gives both.
        QTextCharFormat typed = typing(start, length);
        typed.merge(format);
        mTyping = typed;
        mTypingAt = start;
        return;
    }
    QTextCursor cursor(&mDocument);
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
}

QTextBlockFormat RichTextSelectionFormats::firstParagraph(int start) const
{
    return mDocument.findBlock(start).blockFormat();
}

void RichTextSelectionFormats::changeParagraphs(
    int start, int length, const std::function<void(QTextBlockFormat&)>& change)
{
    const int end = start + length;
    QTextCursor cursor(&mDocument);
    cursor.beginEditBlock();
    for (QTextBlock block = mDocument.findBlock(start); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        change(format);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
        // A block's length counts its paragraph mark. With a block at 0 of length 6, a range
        // ending at 5 stops here, while one ending at 6 also changes the next paragraph. The test
        // comes after the change, so a caret changes its own paragraph.
        if (block.position() + block.length() > end)
            break;
    }
    cursor.endEditBlock();
}
