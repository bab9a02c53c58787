/*
 * Reads and changes the control by laid-out lines and zero-based text positions, where a negative
 * first position means there is no such line. A line's extent comes from the start of the next
 * one, and the character just before that start tells a wrapped line from the end of a paragraph.
 * Inserting HTML ends by resetting the typing font, which acts on the caret or selection the
 * insertion left.
 */
#include "richtext/TX9_TextHelpers.h"

#include "richtext/RichText.h"

#include "appenv/ApplicationBranding.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "richtext/RichTextLook.h"
#include "richtext/RichTextPlainText.h"

int TX9_LineEnd(RichText& tx, int line)
{
    const int next = tx.LineFirstPosition(line + 1);
    return next < 0 ? tx.TextLength() : next - 1;
}

TxLineText TX9_GetLineText(RichText& tx, int& lineIndex)
{
    TxLineText paragraph;
    guarded(QStringLiteral("TX9_GetLineText"), [&] {
        if (lineIndex < 0 || lineIndex >= tx.LineCount())
            return;
        for (;;) {
            const int first = tx.LineFirstPosition(lineIndex);
            ++paragraph.lineCount;
            const int next = tx.LineFirstPosition(lineIndex + 1);
            // Without a next line nothing ends this one, so its text runs to the end of the
            // document.
            if (next < 0) {
                paragraph.text += RichTextPlainText::range(*tx.document(), first, tx.TextLength());
                return;
            }
            const QChar last = RichTextPlainText::charAt(*tx.document(), next - 1);
            // A line ending in none of these characters was only wrapped, so it is kept whole and
            // the loop goes on. For the lines "one" and "two", the second starts at 4, character 3
            // is the break, and the range 0 to 3 gives "one".
            if (last == u'\n' || last == u'\v' || last == u'\f') {
                paragraph.text += RichTextPlainText::range(*tx.document(), first, next - 1);
                if (last == u'\f')
                    paragraph.pageBreak = true;
                return;
            }
            paragraph.text += RichTextPlainText::range(*tx.document(), first, next);
            ++lineIndex;
        }
    });
    return paragraph;
}

QString TX9_HTMLBody(RichText& tx)
{
    return guarded(QStringLiteral("TX9_HTMLBody"), QString(), [&] {
        const QString html = tx.DocumentHtml();
        const qsizetype body = html.indexOf(QLatin1String("<body"));
        const qsizetype open = body < 0 ? -1 : html.indexOf(u'>', body);
        // Each search runs only when the one before it succeeded, so testing close alone covers
        // all three. With open at 7 and close at 9, one character is taken from position 8.
        const qsizetype close = open < 0 ? -1 : html.indexOf(QLatin1String("</body>"), open + 1);
        if (close < 0)
            throw AppError(Rt::ErrInvalidCall, QStringLiteral("The document's HTML has no body."));
        return html.mid(open + 1, close - open - 1);
    });
}

void TX9_InsertPageBreak(RichText& tx)
{
    tx.setSelText(QStringLiteral("\f"));
}

void TX9_InsertHTML(RichText& tx, const QString& fragment)
{
    QString html = fragment;
    if (html.right(4).compare(QLatin1String("</A>"), Qt::CaseInsensitive) == 0)
        html += QLatin1String("&nbsp");
    const QString wrapped = QLatin1String("<font face=\"") + RichText_DefaultFamily()
        + QLatin1String("\" style=\"font-size:12pt;\">") + html + QLatin1String("</font>");
    // The fallback inserts html instead of wrapped, so the font tag does not show up as text.
    if (!tx.insertHtml(wrapped))
        tx.setSelText(html);
    TX9_ResetFont(tx);
}

void TX9_SetFontSize(Prompter& prompts, RichText& tx, const QString& typed)
{
    const QString title = appBranding().ProductNameLong;
    if (!Rt::isNumeric(typed)) {
        prompts.message({ QStringLiteral("This is not a valid number."), title, PromptIcon::Warning });
        return;
    }
    // Compared as a number, so a size of any magnitude gets the range message.
    const double size = Rt::roundHalfEven(Rt::valUnbounded(QString(typed).remove(u',')));
    // The negated form also refuses a value that is not a number. Rounding has already happened:
    // 1638.5 became 1638 and passes, 0.5 became 0 and does not.
    if (!(size >= 1 && size <= 1638)) {
        prompts.message({ QStringLiteral("The number must be between 1 and 1638."), title, PromptIcon::Warning });
        return;
    }
    tx.setFontSize(int(size));
}

void TX9_TableFitColumns(RichText& tx, int tableId)
{
    const int columns = tx.tables().TableColumns(tableId);
    if (columns < 1)
        return;
    const int base = tx.PageWidth() > 0 ? tx.PageWidth() : tx.ViewWidth();
    const int usable
        = base - tx.PageMarginL() - tx.PageMarginR() - tx.paragraphs().IndentL() - tx.paragraphs().IndentR();
    // A page 12240 wide with margins of 1440 on both sides and no indents leaves 9360, so three
    // columns get 3120 each.
    const int width = int(Rt::roundHalfEven(double(usable) / columns));
    // Cells count from 1, so row 0 and column 0 address the whole table in one call.
    tx.tables().setCellAttribute(tableId, 0, 0, TableCellAttribute::TextDistanceLeft, tx.paragraphs().IndentL());
    tx.tables().setCellAttribute(tableId, 0, 0, TableCellAttribute::Width, width);
}

void TX9_ResetFont(RichText& tx)
{
    tx.setFontName(RichText_DefaultFamily());
    tx.setFontSize(12);
    tx.setTextColor(0);
    tx.setFontBold(false);
    tx.setFontItalic(false);
    tx.setFontUnderline(false);
}

QString TX9_GetCaretLineText(RichText& tx)
{
    if (tx.TextLength() == 0)
        return QString();
    int line = tx.LineFromPosition(tx.SelStart());
    if (line < 0)
        line = tx.LineCount() - 1;
    const int first = tx.LineFirstPosition(line);
    if (tx.LineFirstPosition(line + 1) < 0)
        return RichTextPlainText::range(*tx.document(), first, tx.TextLength());
    return RichTextPlainText::range(*tx.document(), first, TX9_LineEnd(tx, line));
}
