// Writing the marks of a quick style into a rich-text control, and the style of a control's line.
#include "richtext/QuickStyles.h"

#include "richtext/MarksFont.h"
#include "richtext/RichText.h"
#include "richtext/TX9_TextHelpers.h"

#include "host/Debug.h"
#include "richtext/RichTextLook.h"

namespace {

// The font the caret writes in, to come back to after a mark: a mark's own family (or a
// mixed reading) gives the designer's default font.
QString fontToReturnTo(const RichText& tx)
{
    const QString font = tx.FontName();
    if (font.isEmpty() || font.compare(kStoredMarksFamily, Qt::CaseInsensitive) == 0)
        return RichText_DefaultFamily();
    return font;
}

// The prefix (not in a table, except a question heading's) and the symbol with its tab.
void writeMarks(RichText& tx, int style, const QString& returnFont)
{
    const QuickStyle& marks = QuickStyles().at(style);
    if (tx.tables().TableAtCaret() == 0 || style == QuickStyleNo::QuestionHeading)
        tx.setSelText(marks.Prefix);
    if (!marks.Symbol.isEmpty()) {
        tx.setFontName(kStoredMarksFamily);
        tx.setSelText(marks.Symbol);
        tx.setFontName(returnFont);
        tx.setSelText(QStringLiteral("\t"));
    }
}

void checkStyle(int style)
{
    if (style < 0 || style >= kQuickStyleSlots)
        throw AppError(9, QStringLiteral("There is no quick style %1.").arg(style));
}

} // namespace

int QStyleEx_GetLineStyle(RichText& tx, int line)
{
    const int table = tx.tables().TableAtCaret();
    if (table != 0 && tx.tables().TableCaretColumn() == 1 && tx.tables().TableColumns(table) > 1)
        return QuickStyleNo::TableQuestion;
    int index = line;
    return QStyleEx_GetTextStyle(TX9_GetLineText(tx, index).text);
}

void QStyleEx_InsertSymbol(RichText& tx, int style)
{
    guarded(QStringLiteral("QStyle_ExQStyleEx_InsertSymbol"), [&] {
        checkStyle(style);
        const RichTextUndoStep step(tx);
        writeMarks(tx, style, fontToReturnTo(tx));
        tx.setSelText(QuickStyles().at(style).Suffix);
    });
}

int QStyleEx_Insert(RichText& tx, int style, const QString& html, bool selectPlaceholder)
{
    return guarded(QStringLiteral("QStyle_ExQStyleEx_Insert"), -1, [&] {
        checkStyle(style);
        // The line broken at the caret, the marks and the text go away with one Undo.
        const RichTextUndoStep step(tx);
        const RichTextBracket bracket(tx);
        const QuickStyle& item = QuickStyles().at(style);
        const QString font = fontToReturnTo(tx);
        if (!TX9_GetCaretLineText(tx).isEmpty())
            tx.setSelText(QStringLiteral("\r\n"));
        writeMarks(tx, style, font);
        const int textStart = tx.SelStart();
        if (!html.isEmpty())
            TX9_InsertHTML(tx, html);
        else
            tx.setSelText(item.Placeholder);
        if (!item.Suffix.isEmpty())
            tx.setSelText(QLatin1Char(' ') + item.Suffix);
        if (!item.Placeholder.isEmpty() && selectPlaceholder)
            tx.select(textStart, int(item.Placeholder.size()));
        return textStart;
    });
}
