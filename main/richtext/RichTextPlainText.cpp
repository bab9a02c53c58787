#include "richtext/RichTextPlainText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>

namespace RichTextPlainText {

bool isStructureMark(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

void removeSelection(QTextCursor& cursor)
{
    if (!cursor.hasSelection())
        return;
    // Joining paragraphs keeps the first one's format, yet the joined paragraph ends where the
    // last one did: it takes the last one's page break (so deleting a page break removes it and
    // deleting text up to one keeps it).
    const QTextBlock first = cursor.document()->findBlock(cursor.selectionStart());
    const QTextBlock last = cursor.document()->findBlock(cursor.selectionEnd());
    const auto policy = last.blockFormat().pageBreakPolicy();
    const bool joins = first.isValid() && last.isValid() && first != last;
    cursor.removeSelectedText();
    if (joins) {
        QTextBlockFormat format = cursor.blockFormat();
        if (format.pageBreakPolicy() != policy) {
            format.setPageBreakPolicy(policy);
            cursor.setBlockFormat(format);
        }
    }
}

void insert(QTextCursor& cursor, const QString& text, const QTextCharFormat& format)
{
    QString run;
    const auto flush = [&] {
        if (!run.isEmpty())
            cursor.insertText(run, format);
        run.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool crlf = c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n';
        if (c == u'\n' || c == u'\r' || c == u'\f' || c == QChar::ParagraphSeparator) {
            flush();
            // The paragraph is split: the part before the break ends as the text says, the part
            // after ends as the paragraph did.
            QTextBlockFormat block = cursor.blockFormat();
            const auto policy = block.pageBreakPolicy();
            cursor.insertBlock(block, format);
            QTextCursor before(cursor.document());
            before.setPosition(cursor.position() - 1);
            block.setPageBreakPolicy(c == u'\f' ? QTextFormat::PageBreak_AlwaysAfter : QTextFormat::PageBreak_Auto);
            before.setBlockFormat(block);
            block.setPageBreakPolicy(policy);
            cursor.setBlockFormat(block);
            if (crlf)
                ++i;
        } else if (c == u'\v' || c == QChar::LineSeparator) {
            run += QChar::LineSeparator;
        } else if (c == u'\t'
            || (c.unicode() >= 32 && c.unicode() != 127 && !isStructureMark(c)
                && c != QChar::ObjectReplacementCharacter)) {
            run += c;
        }
    }
    flush();
}

void fill(QTextDocument& document, const QString& text, const QTextCharFormat& format)
{
    // The text as insert takes it, with every paragraph end as the document's own separator,
    // and the paragraphs that end with a page break.
    QString plain;
    plain.reserve(text.size());
    QList<int> pageBreaks;
    int paragraph = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || c == u'\r' || c == u'\f' || c == QChar::ParagraphSeparator) {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            if (c == u'\f')
                pageBreaks.append(paragraph);
            plain += QChar::ParagraphSeparator;
            ++paragraph;
        } else if (c == u'\v' || c == QChar::LineSeparator) {
            plain += QChar::LineSeparator;
        } else if (c == u'\t'
            || (c.unicode() >= 32 && c.unicode() != 127 && !isStructureMark(c)
                && c != QChar::ObjectReplacementCharacter)) {
            plain += c;
        }
    }
    // One edit without undo steps: the document changes once, so the views hear of it once and
    // lay out what they show when they paint, instead of after every paragraph.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    if (paragraph > 0) {
        // Each paragraph says how it ends, as insert leaves them.
        QTextBlockFormat block = cursor.blockFormat();
        block.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        cursor.setBlockFormat(block);
    }
    cursor.insertText(plain, format);
    for (const int number : std::as_const(pageBreaks)) {
        QTextCursor at(document.findBlockByNumber(number));
        QTextBlockFormat block = at.blockFormat();
        block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
        at.setBlockFormat(block);
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

bool holdsPlainTextOnly(const QTextDocument& document)
{
    // The formats the document has held (no text can have a format it never held). Frame formats
    // are the root frame's while there is no other frame.
    if (!document.rootFrame()->childFrames().isEmpty())
        return false;
    const QList<QTextFormat> formats = document.allFormats();
    for (const QTextFormat& format : formats) {
        if (format.isBlockFormat()) {
            const QMap<int, QVariant> properties = format.properties();
            for (auto it = properties.cbegin(); it != properties.cend(); ++it)
                if (it.key() != QTextFormat::PageBreakPolicy)
                    return false;
        } else if (format.isCharFormat()) {
            if (!format.properties().isEmpty())
                return false;
        } else if (!format.isFrameFormat()) {
            return false;
        }
    }
    return true;
}

QChar charAt(const QTextDocument& document, int position)
{
    if (position < 0 || position >= document.characterCount() - 1)
        return QChar();
    const QChar c = document.characterAt(position);
    if (c == QChar::ParagraphSeparator) {
        const QTextBlock block = document.findBlock(position);
        return block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter ? QChar(u'\f') : QChar(u'\n');
    }
    if (isStructureMark(c))
        return QChar(u'\n');
    if (c == QChar::LineSeparator)
        return QChar(u'\v');
    return c;
}

QString range(const QTextDocument& document, int start, int end)
{
    const int length = document.characterCount() - 1;
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    QString text;
    text.reserve(end - start);
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        const int at = block.position();
        const QString part = block.text();
        const int from = std::max(start - at, 0);
        const int to = std::min(end - at, int(part.size()));
        if (to > from) {
            const qsizetype first = text.size();
            text += QStringView(part).mid(from, to - from);
            std::replace(text.begin() + first, text.end(), QChar(QChar::LineSeparator), QChar(u'\v'));
        }
        const int mark = at + block.length() - 1;
        if (mark >= start && mark < end)
            text += document.characterAt(mark) == QChar::ParagraphSeparator
                    && (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
                ? u'\f'
                : u'\n';
    }
    return text;
}

} // namespace RichTextPlainText
