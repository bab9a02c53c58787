#include "styledtext/QuickStyleApply.h"

#include "questions/CleanTxHtml.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "richtext/QuickStyles.h"
#include "richtext/RichText.h"
#include "richtext/TX9_TextHelpers.h"
#include "textlib/String_Escape.h"

namespace {

const QString kUntitled = QStringLiteral("Untitled");

// The HTML of the stretch of text as the control exports it, cleaned to a fragment.
QString itemHtml(RichText& tx, int start, int length)
{
    tx.select(start, length);
    return CleanTxHtml(tx.SelectionHtml());
}

// One item a paragraph gives up: its HTML, and where its text stood (start -1 for "Untitled").
struct Item {
    QString html;
    int start = -1;
    int length = 0;
};

Item textItem(RichText& tx, int start, int length)
{
    if (length <= 0)
        return { kUntitled };
    return { itemHtml(tx, start, length), start, length };
}

int trailingBlanks(const QString& text)
{
    int n = 0;
    while (n < text.size() && (text.at(text.size() - 1 - n) == u' ' || text.at(text.size() - 1 - n) == u'\t'))
        ++n;
    return n;
}

// The items of one paragraph that starts at `start` and reads `text`.
void collectItems(RichText& tx, int start, const QString& text, QList<Item>& items)
{
    const int style = QStyleEx_GetTextStyle(text);
    const QuickStyle& present = QuickStyles().at(style);
    switch (style) {
    case QuickStyleNo::SectionHeading:
    case QuickStyleNo::ChoiceGroup:
    case QuickStyleNo::ChooseOne:
    case QuickStyleNo::ChooseOneSpecify:
    case QuickStyleNo::ChooseMany:
    case QuickStyleNo::ChooseManySpecify:
        for (const QRegularExpressionMatch& m : present.matches(text))
            items << textItem(tx, start + int(m.capturedStart(4)), int(m.capturedLength(4)));
        break;
    case QuickStyleNo::QuestionHeading:
        // The heading's text after "Q." or its number is plain text: escaped, so "<" or "&" in
        // it stays text when the item is inserted again as HTML.
        for (const QRegularExpressionMatch& m : present.matches(text))
            items << Item { EscapeHtml(m.captured(6)), start + int(m.capturedStart(6)), int(m.capturedLength(6)) };
        break;
    case QuickStyleNo::FillInLabelFirst:
    case QuickStyleNo::Comment:
        for (const QRegularExpressionMatch& m : present.matches(text)) {
            const QString label = m.captured(2);
            items << textItem(tx, start + int(m.capturedStart(2)), int(label.size()) - trailingBlanks(label));
        }
        break;
    case QuickStyleNo::FillInBlankFirst:
        for (const QRegularExpressionMatch& m : present.matches(text))
            items << textItem(tx, start + int(m.capturedStart(3)), int(m.capturedLength(3)));
        break;
    case QuickStyleNo::Essay:
    case QuickStyleNo::PageBreak:
        break;
    default:
        if (!text.isEmpty())
            items << textItem(tx, start, int(text.size()));
        break;
    }
}

void refuse(Prompter& prompts, const QuickStyle& target, const QString& why)
{
    prompts.message({ QStringLiteral("The style ") + target.Name + QStringLiteral(" can not be applied to the ") + why,
        QStringLiteral("Apply Style"), PromptIcon::Information });
}

} // namespace

void QStyleEx_Apply(Prompter& prompts, RichText& tx, int style)
{
    guarded(QStringLiteral("QStyle_ExQStyleEx_Apply"), [&] {
        if (style < 0 || style >= kQuickStyleSlots)
            throw AppError(9, QStringLiteral("There is no quick style %1.").arg(style));
        // The lines re-styled go back as they were with one Undo.
        const RichTextUndoStep step(tx);
        const RichTextBracket bracket(tx);
        const QuickStyle& target = QuickStyles().at(style);
        switch (style) {
        case QuickStyleNo::SectionHeading:
        case QuickStyleNo::QuestionHeading:
        case QuickStyleNo::QuestionText:
        case QuickStyleNo::ChoiceGroup:
        case QuickStyleNo::ChooseOne:
        case QuickStyleNo::ChooseOneSpecify:
        case QuickStyleNo::ChooseMany:
        case QuickStyleNo::ChooseManySpecify:
        case QuickStyleNo::FillInLabelFirst:
        case QuickStyleNo::FillInBlankFirst:
        case QuickStyleNo::Comment:
            break;
        default:
            refuse(prompts, target, QStringLiteral("selected text"));
            return;
        }

        const int selStart = tx.SelStart();
        const int selLength = tx.SelLength();
        const QString selected = tx.SelText();
        const int firstLine = tx.LineFromPosition(selStart);
        const int lastLine = std::max(firstLine, tx.LineFromPosition(selStart + std::max(selLength, 1) - 1));
        QList<Item> items;
        int line = firstLine;
        int endLine = firstLine;
        while (line <= lastLine && line < tx.LineCount()) {
            const int start = tx.LineFirstPosition(line);
            tx.setSelStart(start);
            const TxLineText paragraph = TX9_GetLineText(tx, line);
            collectItems(tx, start, paragraph.text, items);
            endLine = line;
            ++line;
        }

        if ((style == QuickStyleNo::SectionHeading || style == QuickStyleNo::QuestionHeading) && items.size() != 1) {
            tx.select(selStart, selLength);
            refuse(prompts, target, QStringLiteral("multiple lines"));
            return;
        }

        // The paragraphs' text goes; the end of the last one stays for the items to fill.
        const int from = tx.LineFirstPosition(firstLine);
        const int to = endLine + 1 < tx.LineCount() ? tx.LineFirstPosition(endLine + 1) - 1 : tx.TextLength();
        tx.select(from, std::max(to - from, 0));
        tx.setSelText(QString());
        TX9_ResetFont(tx);
        // The selection stays on what it held: the same characters when it lay inside one item's
        // text (a placeholder the user is about to type over, say), else all the items written.
        int keepFrom = -1;
        int firstText = -1;
        for (const Item& item : items) {
            const int textStart = QStyleEx_Insert(tx, style, item.html.trimmed(), false);
            if (firstText < 0)
                firstText = textStart;
            if (item.start >= 0 && textStart >= 0 && selStart >= item.start
                && selStart + selLength <= item.start + item.length)
                keepFrom = textStart + (selStart - item.start);
        }
        const int end = tx.SelStart();
        if (keepFrom >= 0) {
            tx.select(keepFrom, selLength);
            if (tx.SelText() == selected)
                return;
        }
        if (firstText >= 0 && firstText <= end)
            tx.select(firstText, end - firstText);
        else
            tx.setSelStart(end);
    });
}
