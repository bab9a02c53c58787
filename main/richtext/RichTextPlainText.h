// Plain text put into a rich-text document as the control's plain-text role reads it back:
// "\r\n", "\r", "\n" end a paragraph, "\v" breaks the line, "\f" ends a paragraph with a page
// break; other control characters but the tab, and the document's own structure marks, are
// dropped.
#pragma once

#include <QString>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace RichTextPlainText {

// The marks a document keeps at the start and end of a table cell and at a paragraph end.
bool isStructureMark(QChar c);
// Inserts the text at the cursor in the format; the cursor ends after it.
void insert(QTextCursor& cursor, const QString& text, const QTextCharFormat& format);
// Fills the empty document with the text as insert would, in one edit without undo steps.
void fill(QTextDocument& document, const QString& text, const QTextCharFormat& format);
// Deletes the cursor's selection. The joined paragraph keeps the first one's format yet ends as
// the last one did (its page break).
void removeSelection(QTextCursor& cursor);
// Whether the document holds plain text alone: no paragraph says more than how it ends, no
// character has a format of its own, and there are no tables or other frames.
bool holdsPlainTextOnly(const QTextDocument& document);

// Reading back (positions as QTextCursor's): the plain-text character at the position, a null
// character outside the text; and the plain text from `start` up to, not including, `end`
// (both clamped to the text). A paragraph end and the table marks read "\n", a line break "\v"
// and a paragraph end that is a page break "\f".
QChar charAt(const QTextDocument& document, int position);
QString range(const QTextDocument& document, int start, int end);

} // namespace RichTextPlainText
