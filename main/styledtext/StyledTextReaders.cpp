/*
 * Turns the paragraphs of a styled document into the pieces of a questionnaire: headings, question
 * texts, choice lists, blanks, essay sizes and answer tables. TxText splits the document into
 * paragraphs once, and the readers find their parts through the capture groups of the quick
 * styles, then ask it for the HTML between two document positions. The readers of a run take the
 * paragraph number by reference and leave it on the last paragraph they used, so the caller goes
 * on with the next one. The table reader hands the contents of its cells to the choice, blank and
 * essay readers.
 */
#include "styledtext/StyledTextReaders.h"

#include "answers/ChoiceAnchor.h"
#include "answers/ChoiceList.h"
#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "host/Debug.h"
#include "matrix/ChoiceTable.h"
#include "matrix/TextTable.h"
#include "model/Questionnaire.h"
#include "questions/CleanTxHtml.h"
#include "richtext/QuickStyles.h"
#include "richtext/RichText.h"
#include "richtext/RichTextHtmlWriter.h"
#include "richtext/RichTextLook.h"
#include "textlib/String_Escape.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

// Stands in for the label of a choice group whose label capture is empty.
const QString kUntitled = QStringLiteral("Untitled");

// Counts blanks and tabs at the end only, so "Name: " gives 1 and a text of nothing but blanks
// gives its full length, which leaves an empty label after the subtraction.
int trailingBlanks(const QString& text)
{
    int n = 0;
    while (n < text.size() && (text.at(text.size() - 1 - n) == u' ' || text.at(text.size() - 1 - n) == u'\t'))
        ++n;
    return n;
}

const QuickStyle& styleOf(int style)
{
    return QuickStyles().at(style);
}

} // namespace

// --- The paragraphs ---------------------------------------------------------------------------

TxText::TxText(RichText& tx)
    : mTx(tx)
{
    // The paragraphs are a snapshot: their positions and table pointers hold only as long as the
    // document is not edited, so the readers must run on an unchanged text.
    const QTextDocument& document = *tx.document();
    // With any other default font the export would carry font details that the shortcut in
    // plainHtml does not produce, so the shortcut is open only to this look.
    mPlainLook
        = document.defaultFont().family() == RichText_DefaultFamily() && document.defaultFont().pointSizeF() == 12;
    const QTextTable* previousTable = nullptr;
    mParagraphs.reserve(document.blockCount());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextTable* table = cursor.currentTable();
        int row = 0;
        int column = 0;
        if (table) {
            // Qt counts rows and columns from 0; here they count from 1, so that 0 can mean a
            // paragraph outside any table.
            const QTextTableCell cell = table->cellAt(block.position());
            row = cell.row() + 1;
            column = cell.column() + 1;
        }
        // Tables are noticed by comparing each block with the one before: the last paragraph ahead
        // of a table gets beforeTable, the first one behind it afterTable. This has to happen
        // before the block's own paragraphs are appended, while the last entry still belongs to
        // the previous block.
        const bool afterTable = !table && previousTable;
        if (table && !previousTable && !mParagraphs.isEmpty())
            mParagraphs.last().beforeTable = true;
        previousTable = table;
        // A line break inside a block ends a paragraph as a line end does.
        const QString text = block.text();
        // Each piece keeps its own document position. A block at 40 holding "ab", a line break and
        // "cd" gives "ab" at 40 and "cd" at 43, the break itself taking position 42.
        int from = 0;
        while (true) {
            const qsizetype brk = text.indexOf(QChar::LineSeparator, from);
            TxParagraph p;
            p.start = block.position() + from;
            p.text = text.mid(from, brk < 0 ? -1 : brk - from);
            p.table = table;
            p.row = row;
            p.column = column;
            // Only the first piece of a block touches the table above it; the pieces after a line
            // break do not.
            p.afterTable = afterTable && from == 0;
            if (brk < 0) {
                // The page break comes after the whole block, so only its last piece carries it.
                p.pageBreak = block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
                mParagraphs.append(std::move(p));
                break;
            }
            mParagraphs.append(std::move(p));
            from = int(brk) + 1;
        }
    }
}

// Style of a paragraph by its place as well as its text: the first column of a table with several
// columns marks a table question, whatever is written there. The readers that work inside cells
// use textStyle instead, since this answer would hide what a first-column cell contains.
int TxText::lineStyle(int paragraph) const
{
    const TxParagraph& p = mParagraphs.at(paragraph);
    if (p.table && p.column == 1 && p.table->columns() > 1)
        return QuickStyleNo::TableQuestion;
    return textStyle(paragraph);
}

int TxText::textStyle(int paragraph) const
{
    // Styles are worked out on first request and kept, because several readers ask for the same
    // paragraph; -1 marks one that has not been recognised yet.
    if (mTextStyles.size() != mParagraphs.size())
        mTextStyles = QList<int>(mParagraphs.size(), -1);
    int& style = mTextStyles[paragraph];
    if (style < 0)
        style = QStyleEx_GetTextStyle(mParagraphs.at(paragraph).text);
    return style;
}

// HTML of the characters from start up to, but not including, end, both document positions. An
// empty or reversed range gives an empty string. Plain stretches take the short way through
// plainHtml, the rest is exported and cleaned.
QString TxText::html(int start, int end)
{
    if (end <= start)
        return QString();
    if (std::optional<QString> plain = plainHtml(start, end))
        return *std::move(plain);
    const QString html = CleanTxHtml(RichTextHtml_Range(*mTx.document(), start, end));
    // A stretch inside one table cell is exported wrapped in a table of that one cell: the
    // stored text is the cell's content, not a table of its own. (The cursors are made on the
    // blocks, not moved there: a move would lay the text out up to them.)
    const QTextCursor from(mTx.document()->findBlock(start));
    const QTextCursor to(mTx.document()->findBlock(end));
    // Both ends must lie in the same cell before the wrapping is taken off. The pattern alone
    // would not do: its greedy capture would also match a row of two cells and return them with
    // the "</td><td>" between them.
    const QTextTable* table = from.currentTable();
    if (!table || table != to.currentTable() || table->cellAt(start) != table->cellAt(end))
        return html;
    static const QRegularExpression oneCell(
        QStringLiteral("^\\s*<table[^>]*>\\s*<tr[^>]*>\\s*<td[^>]*>(.*)</td>\\s*</tr>\\s*</table>\\s*$"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = oneCell.match(html);
    return m.hasMatch() ? m.captured(1) : html;
}

// Returns no value when the stretch does not qualify, and html then makes the full export. The
// result must equal what that export would give, so every doubtful case is turned away.
std::optional<QString> TxText::plainHtml(int start, int end) const
{
    // Characters without a format of their own, in one paragraph outside any table, are exported
    // as one run in the document's default look: the family and the 12 points that the clean-up
    // takes out, leaving the text itself, escaped, a line break as "<br />". The clean-up would
    // also take a declaration or an empty style out of the text: such a text goes the whole way.
    if (!mPlainLook)
        return std::nullopt;
    const QTextBlock block = mTx.document()->findBlock(start);
    // A block's length includes its closing separator, so the last usable end is one less than
    // position plus length.
    if (!block.isValid() || end > block.position() + block.length() - 1 || QTextCursor(block).currentTable())
        return std::nullopt;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Only fragments that overlap the range count: with a range of 10 to 15, a formatted
        // fragment covering 5 to 10 does not matter. A picture has a format of its own and so
        // sends the stretch the long way.
        if (fragment.position() < end && fragment.position() + fragment.length() > start
            && !fragment.charFormat().properties().isEmpty())
            return std::nullopt;
    }
    const QString text = block.text().mid(start - block.position(), end - start);
    for (const char* cut : { "font-family:", "font-size:12pt;", "size=\"4\" ", " style=\"\"" })
        if (text.contains(QLatin1String(cut)))
            return std::nullopt;
    QString html;
    const QStringList lines = text.split(QChar::LineSeparator);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            html += QLatin1String("<br />");
        // The escaping comes first; done the other way round, it would meet the ampersand of the
        // inserted "&nbsp;".
        html += EscapeHtml(lines.at(i)).replace(QChar::Nbsp, QLatin1String("&nbsp;"));
    }
    return html;
}

// --- Headings and texts -----------------------------------------------------------------------

QString GetSectionHeading(TxText& text, int paragraph)
{
    // Only the first match counts, and its fourth capture is the heading. Captures are offsets
    // within the paragraph, so the paragraph's start is added: one starting at 100 with a capture
    // of 5 characters at offset 6 is read from 106 to 111.
    return guarded(QStringLiteral("QStyle_Ex.GetSectionHeading"), QString(), [&] {
        const TxParagraph& p = text.paragraphs().at(paragraph);
        const QList<QRegularExpressionMatch> found = styleOf(QuickStyleNo::SectionHeading).matches(p.text);
        if (found.isEmpty())
            return QString();
        const QRegularExpressionMatch& m = found.first();
        const int from = p.start + int(m.capturedStart(4));
        return text.html(from, from + int(m.capturedLength(4)));
    });
}

// Returns the heading and tells through kind how it was written: 1 for a paragraph opened by "Q"
// in either case, with the cleaned heading in capture 6, and 2 where the number itself is the
// heading. Without a match the result is empty and kind keeps its old value.
QString GetQuestionHeading(TxText& text, int paragraph, int& kind)
{
    return guarded(QStringLiteral("QStyle_Ex.GetQuestionHeading"), QString(), [&] {
        const TxParagraph& p = text.paragraphs().at(paragraph);
        const QList<QRegularExpressionMatch> found = styleOf(QuickStyleNo::QuestionHeading).matches(p.text);
        if (found.isEmpty())
            return QString();
        const QRegularExpressionMatch& m = found.first();
        if (m.captured(2).toUpper() == QLatin1String("Q")) {
            kind = 1;
            return QStyleEx_CleanHeading(m.captured(6));
        }
        kind = 2;
        return m.captured(2);
    });
}

// Reads the text that belongs to the heading at paragraph, using the kind found by
// GetQuestionHeading. For kind 1 the text begins in the next paragraph, for kind 2 on the
// heading's own line. Any other kind gives an empty text and leaves paragraph where it was.
QString GetQuestionText(TxText& text, int& paragraph, int kind)
{
    const int heading = paragraph;
    return guarded(QStringLiteral("QStyle_Ex.GetQuestionText"), QString(), [&] {
        const QList<TxParagraph>& paras = text.paragraphs();
        const TxParagraph& p = paras.at(heading);
        int start = 0;
        int end = 0;
        if (kind == 1) {
            start = heading + 1 < paras.size() ? paras.at(heading + 1).start : p.start + int(p.text.size());
            // An empty range to begin with: if no text paragraph follows, the question text stays
            // empty instead of taking in the heading.
            end = start;
        } else if (kind == 2) {
            // After the number, its point and every blank after it: "7.Do" keeps its "D".
            const QList<QRegularExpressionMatch> found = styleOf(QuickStyleNo::QuestionHeading).matches(p.text);
            if (found.isEmpty())
                return QString();
            start = p.start + int(found.first().capturedEnd(5));
            end = p.start + int(p.text.size());
        } else {
            return QString();
        }
        int k = heading + 1;
        while (k < paras.size()) {
            // The place-aware style is needed here, so that the first column of an answer table
            // ends the text even when its words look plain.
            const int style = text.lineStyle(k);
            if (style != QuickStyleNo::QuestionText && style != QuickStyleNo::Plain)
                break;
            if (paras.at(k).besideTable())
                break;
            end = paras.at(k).start + int(paras.at(k).text.size());
            ++k;
        }
        // When nothing was added this is the heading's own paragraph, so the caller still moves on
        // correctly.
        paragraph = k - 1;
        return text.html(start, end);
    });
}

// --- Choices ----------------------------------------------------------------------------------

std::shared_ptr<ChoiceList> GetQuestionChoices(TxText& text, int& paragraph, int last)
{
    // Reads choices and choice groups up to and including last, stopping at the first paragraph of
    // another style; plain ones in between are passed over. If the very first paragraph does not
    // fit, paragraph ends up one before it.
    const int first = paragraph;
    auto list = std::make_shared<ChoiceList>();
    guarded(QStringLiteral("QStyle_Ex.GetQuestionChoices"), [&] {
        const QList<TxParagraph>& paras = text.paragraphs();
        AnchorList& anchors = *list->Anchors();
        ChoiceCollection& choices = *list->Choices();
        // Runs on over all paragraphs of the list, so it gives a choice its index and, where the
        // label is empty, its label: an unlabelled third choice is called "3".
        int number = 0;
        int k = first;
        for (; k <= last && k < paras.size(); ++k) {
            const TxParagraph& p = paras.at(k);
            const int style = text.textStyle(k);
            if (style == QuickStyleNo::Plain)
                continue;
            if (style == QuickStyleNo::ChoiceGroup) {
                for (const QRegularExpressionMatch& m : styleOf(style).matches(p.text)) {
                    auto anchor = std::make_shared<ChoiceAnchor>();
                    const int from = p.start + int(m.capturedStart(4));
                    anchor->Label
                        = m.capturedLength(4) > 0 ? text.html(from, from + int(m.capturedLength(4))) : kUntitled;
                    anchor->span = 0;
                    anchors.Add(anchor);
                }
                continue;
            }
            // Relies on the four choice styles being numbered without a gap from ChooseOne to
            // ChooseManySpecify; a style number put between them would be read as a choice.
            if (style < QuickStyleNo::ChooseOne || style > QuickStyleNo::ChooseManySpecify)
                break;
            const bool specify = style == QuickStyleNo::ChooseOneSpecify || style == QuickStyleNo::ChooseManySpecify;
            // Choices in this paragraph alone, added to the span of the latest group. A group, 3
            // choices, a second group and 2 choices give spans 3 and 2; two groups in a row before
            // the choices both stay at 0.
            int n = 0;
            for (const QRegularExpressionMatch& m : styleOf(style).matches(p.text)) {
                ++number;
                ++n;
                auto choice = std::make_shared<ChoiceResponse>();
                const QString label = m.captured(4);
                // Blanks before the entry field of a "specify" choice are spacing, not label:
                // "Other: " is 7 characters long and 6 are kept.
                const int length = int(label.size()) - (specify ? trailingBlanks(label) : 0);
                const int from = p.start + int(m.capturedStart(4));
                choice->Label = length > 0 ? text.html(from, from + length) : QString::number(number);
                choice->Index = int16_t(std::min(number, int(INT16_MAX)));
                if (specify) {
                    choice->TextField = std::make_shared<TextResponse>();
                    // The field is as wide as the blank drawn in the text, limited to what 16 bits
                    // can hold.
                    choice->TextField->Size = int16_t(std::min(int(m.capturedLength(6)), int(INT16_MAX)));
                }
                choices.Add(choice);
            }
            // A choice group followed by its choices spans them; groups one after another span
            // nothing.
            if (anchors.Count() == 1)
                anchors.Item(1)->span = int16_t(anchors.Item(1)->span + n);
            else if (anchors.Count() > 1 && anchors.Item(anchors.Count() - 1)->span > 0)
                anchors.Item(anchors.Count())->span = int16_t(anchors.Item(anchors.Count())->span + n);
        }
        paragraph = k - 1;
    });
    return list;
}

// --- Blanks and essays ------------------------------------------------------------------------

QList<std::shared_ptr<TextResponse>> GetQuestionBlanks(TxText& text, int& paragraph, int last)
{
    // Reads fill-in fields up to and including last. Plain and choice group paragraphs are skipped
    // without ending the run or counting as rows.
    QList<std::shared_ptr<TextResponse>> fields;
    const QList<TxParagraph>& paras = text.paragraphs();
    int row = 0;
    int k = paragraph;
    for (; k <= last && k < paras.size(); ++k) {
        const TxParagraph& p = paras.at(k);
        const int style = text.textStyle(k);
        if (style == QuickStyleNo::Plain || style == QuickStyleNo::ChoiceGroup)
            continue;
        if (style != QuickStyleNo::FillInLabelFirst && style != QuickStyleNo::FillInBlankFirst)
            break;
        // Blanks on one line share a row number, so two blanks on the first line are both in row 1
        // and the next fill-in line starts row 2.
        ++row;
        for (const QRegularExpressionMatch& m : styleOf(style).matches(p.text)) {
            auto field = std::make_shared<TextResponse>();
            field->Row = int16_t(std::min(row, int(INT16_MAX)));
            // The two styles mirror each other: here the label is capture 2 and the blank capture
            // 4, in the other branch the blank is capture 2 and the label capture 3.
            if (style == QuickStyleNo::FillInLabelFirst) {
                const QString label = m.captured(2);
                const int from = p.start + int(m.capturedStart(2));
                field->Label = text.html(from, from + int(label.size()) - trailingBlanks(label));
                field->Size = int16_t(std::min(int(m.capturedLength(4)), int(INT16_MAX)));
                field->TopicFirst = true;
            } else {
                const int from = p.start + int(m.capturedStart(3));
                field->Label = text.html(from, from + int(m.capturedLength(3)));
                field->Size = int16_t(std::min(int(m.capturedLength(2)), int(INT16_MAX)));
                field->TopicFirst = false;
            }
            fields.append(field);
        }
    }
    paragraph = k - 1;
    return fields;
}

// Measures an essay box from its drawn lines: each essay paragraph adds a row, and the first one
// with a measurable line sets the columns. Three lines, the first 40 characters wide, give 3 rows
// and 40 columns.
EssaySize GetEssaySize(TxText& text, int& paragraph, int last)
{
    EssaySize size;
    const QList<TxParagraph>& paras = text.paragraphs();
    int k = paragraph;
    for (; k <= last && k < paras.size(); ++k) {
        const TxParagraph& p = paras.at(k);
        const int style = text.textStyle(k);
        if (style == QuickStyleNo::Plain)
            continue;
        if (style != QuickStyleNo::Essay)
            break;
        ++size.rows;
        const QList<QRegularExpressionMatch> found = styleOf(style).matches(p.text);
        if (size.columns == 0 && !found.isEmpty())
            size.columns = int(found.first().capturedLength(2));
    }
    paragraph = k - 1;
    return size;
}

// --- Tables -----------------------------------------------------------------------------------

TxTable GetQuestionTable(TxText& text, int& paragraph)
{
    // Reads the whole table around paragraph, which may be any paragraph inside it, and leaves
    // paragraph on the table's last one. Outside a table the result is empty and paragraph is
    // unchanged.
    TxTable result;
    const QList<TxParagraph>& paras = text.paragraphs();
    QTextTable* table = paras.at(paragraph).table;
    if (!table)
        return result;
    const int rows = table->rows();
    const int columns = table->columns();
    // The table's paragraphs: from its first cell to its end, each cell's first and last.
    int first = paragraph;
    while (first > 0 && paras.at(first - 1).start >= table->firstPosition())
        --first;
    int last = first;
    while (last + 1 < paras.size() && paras.at(last + 1).start <= table->lastPosition())
        ++last;
    // The factor is one more than the column count because columns start at 1. With 2 columns, row
    // 1 column 2 has key 5 and row 2 column 1 has key 7, so no two cells meet.
    QHash<int, std::pair<int, int>> cells; // row * (columns + 1) + column
    for (int k = first; k <= last; ++k) {
        const TxParagraph& p = paras.at(k);
        // A paragraph of a table nested in a cell lies between the same positions but has its own
        // row and column numbers, which would be mixed up with those of this table.
        if (p.table != table)
            continue;
        const int key = p.row * (columns + 1) + p.column;
        auto it = cells.find(key);
        if (it == cells.end())
            cells.insert(key, { k, k });
        else
            it->second = k;
    }
    // A cell without paragraphs gives -1 and -2: the negative start can be tested, and a loop from
    // one to the other does not run.
    const auto cell = [&](int row, int column) { return cells.value(row * (columns + 1) + column, { -1, -2 }); };
    const auto cellHtml = [&](int row, int column) {
        const auto [from, to] = cell(row, column);
        if (from < 0)
            return QString();
        return text.html(paras.at(from).start, paras.at(to).start + int(paras.at(to).text.size()));
    };

    // One entry more than there are columns, so that the column number is the index.
    QStringList headings(columns + 1);
    int captionRow = 0;
    const int answerRow = rows;
    // Three rows are read as question headings, captions and answers; two as captions and answers;
    // a single row holds answers only. The answers are in the last row in each case.
    if (rows == 3) {
        for (int c = 2; c <= columns; ++c) {
            const int from = cell(1, c).first;
            int kind = 0;
            if (from >= 0)
                headings[c] = GetQuestionHeading(text, from, kind);
        }
        captionRow = 2;
    } else if (rows > 1) {
        captionRow = 1;
    }
    QStringList categories(columns + 1);
    if (captionRow > 0) {
        result.topicCaption = cellHtml(captionRow, 1);
        for (int c = 2; c <= columns; ++c)
            categories[c] = cellHtml(captionRow, c);
    }
    if (const auto [from, to] = cell(answerRow, 1); from >= 0) {
        // Every paragraph of the cell that is not empty is a topic of its own, so topics may be
        // set on separate lines of one cell.
        for (int k = from; k <= to; ++k) {
            const TxParagraph& p = paras.at(k);
            if (!p.text.isEmpty())
                result.topics << text.html(p.start, p.start + int(p.text.size()));
        }
    }
    for (int c = 2; c <= columns; ++c) {
        const auto [from, to] = cell(answerRow, c);
        if (from < 0)
            continue;
        // Groups from the same column share its heading and category. An empty heading is not set,
        // while the category is set whenever there is a caption row, even if its cell is empty.
        const auto adopt = [&](const std::shared_ptr<ITableElement>& group) {
            if (!headings.at(c).isEmpty())
                group->setHeading(headings.at(c));
            if (captionRow > 0)
                group->setCategory(categories.at(c));
            result.groups.append(group);
        };
        // Counts the choice group paragraphs directly ahead of the current one; any other
        // paragraph sets it back to 0.
        int groupsBefore = 0;
        for (int k = from; k <= to; ++k) {
            const int style = text.textStyle(k);
            if (style == QuickStyleNo::ChoiceGroup) {
                ++groupsBefore;
                continue;
            }
            if (style == QuickStyleNo::ChooseOne || style == QuickStyleNo::ChooseMany) {
                // Steps back so that GetQuestionChoices also sees the groups above the choices:
                // with groups at 12 and 13 and choices from 14, reading starts at 12.
                int reached = k - groupsBefore;
                auto group = std::make_shared<ChoiceTable>();
                group->setXmlType(
                    style == QuickStyleNo::ChooseOne ? QStringLiteral("single") : QStringLiteral("multiple"));
                group->setChoiceList(GetQuestionChoices(text, reached, to));
                adopt(group);
                // Goes on behind the paragraphs already used, and never to an earlier one than the
                // current, or the loop could read the same lines again.
                k = std::max(reached, k);
            } else if (style == QuickStyleNo::FillInLabelFirst || style == QuickStyleNo::FillInBlankFirst) {
                int reached = k;
                const auto fields = GetQuestionBlanks(text, reached, to);
                auto group = std::make_shared<TextTable>();
                // The first blank of the run sets the field for the group; the run's other lines
                // are only stepped over.
                if (!fields.isEmpty())
                    group->AddTextField(fields.first());
                adopt(group);
                k = std::max(reached, k);
            } else if (style == QuickStyleNo::Essay) {
                int reached = k;
                const EssaySize size = GetEssaySize(text, reached, to);
                auto group = std::make_shared<TextTable>();
                auto field = std::make_shared<TextResponse>();
                // The group's field takes just the width of the essay; its row count is not used
                // here.
                field->Size = int16_t(std::min(size.columns, int(INT16_MAX)));
                group->AddTextField(field);
                adopt(group);
                k = std::max(reached, k);
            }
            groupsBefore = 0;
        }
    }
    paragraph = last;
    return result;
}

// --- Pictures ---------------------------------------------------------------------------------

void QStyleEx_GetImages(RichText& tx, Questionnaire& questionnaire)
{
    // Goes through the pictures in the order the control lists them and asks the questionnaire for
    // an image by each one's file.
    guarded(QStringLiteral("QStyle_Ex.QStyleEx_GetImages"), [&] {
        for (const RichTextImage& image : tx.pictures().Images())
            questionnaire.GetImage(image.file, true);
    });
}
