// The text helpers over a rich-text control that the quick styles, the styled-text parser and
// the designer need first: reading a paragraph as laid out and the document's HTML body,
// inserting an HTML fragment and a page break, resetting the typing font, a typed font size and
// fitting a table's columns to the page; and the text of the caret's line. Each takes the control
// it acts on first, so one set serves every editor of the program.
#pragma once

#include <QString>

class Prompter;
class RichText;

// The paragraph TX9_GetLineText read.
struct TxLineText {
    QString text; // without the character that ends it
    int lineCount = 0; // laid-out lines it took
    bool pageBreak = false; // it ended with a page break
};

// The position of the line's last character: the next line's first position minus one; the
// length of the text for the last line.
int TX9_LineEnd(RichText& tx, int line);
// The paragraph that begins at the laid-out line `lineIndex`, through its wrapped lines: a line
// ending in "\n" or "\v" ends it (that character left out), as does "\f", which also sets
// pageBreak; the last line runs to the end of the text. On return lineIndex addresses the
// paragraph's last line (the caller adds 1 for the next). An index at or past the line count
// gives "" with a line count of 0. Failures are reported as "TX9_GetLineText" and give what was
// read so far.
TxLineText TX9_GetLineText(RichText& tx, int& lineIndex);
// The inner HTML of the document's body: after the first ">" that follows the first "<body",
// up to the first "</body>" after it (case counts). "" after a failure, reported as
// "TX9_HTMLBody".
QString TX9_HTMLBody(RichText& tx);
// A page break replaces the selection.
void TX9_InsertPageBreak(RichText& tx);
// The HTML fragment at the selection, in the default font at 12 points; a fragment ending in a
// closing link tag gets a non-breaking space after it. A fragment that cannot be loaded as HTML
// goes in as plain text. Typing afterwards uses the default format (TX9_ResetFont).
void TX9_InsertHTML(RichText& tx, const QString& fragment);
// The font size typed into the size box: a number is rounded half to even and taken when it
// lies in 1 to 1638; otherwise a warning ("This is not a valid number." or "The number must be
// between 1 and 1638.", told through `prompts`) and the size stays.
void TX9_SetFontSize(Prompter& prompts, RichText& tx, const QString& typed);
// Gives every column of the table the same width, together filling the page's text width less
// the caret paragraph's indents (the view width stands for the page width when that is 0), and
// each cell's text distance the paragraph's left indent.
void TX9_TableFitColumns(RichText& tx, int tableId);
// At the caret or on the selection: the designer's default font, 12 points, black, not bold,
// italic or underlined.
void TX9_ResetFont(RichText& tx);
// The text of the laid-out line that holds the caret, without the character that ends it (the
// last line when the caret is past the text); "" for an empty control.
QString TX9_GetCaretLineText(RichText& tx);
