// The matrix question and its column groups in the designer's rich text: the Normal view, a
// table the styled-text parser reads back as a "Table Question", and the paper form.
#include "matrix/ChoiceTable.h"
#include "matrix/QMatrix.h"
#include "matrix/TextTable.h"

#include "answers/AnchorGroupsTx.h"
#include "answers/TextResponse.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "model/QuestionX.h"
#include "questions/QuestionTx.h"
#include "richtext/MarksFont.h"
#include "richtext/QuickStyles.h"
#include "richtext/RichText.h"
#include "richtext/RichTextLook.h"
#include "richtext/TX9_Editing.h"
#include "richtext/TX9_TextHelpers.h"
#include "textlib/String_Pieces.h"

#include <QTextTable>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// The caret to the start of a cell's text.
void toCell(RichText& tx, int table, int row, int column)
{
    // CellStart counts text positions from 1 and gives 0 for a cell that does not exist, while the
    // caret counts from 0. A cell starting at 1 puts the caret at 0; a missing cell stops the
    // writing here instead of asking for position -1.
    const int start = tx.tables().CellStart(table, row, column);
    if (start == 0)
        throw AppError(9, QStringLiteral("Table %1 has no cell %2, %3.").arg(table).arg(row).arg(column));
    tx.setSelStart(start - 1);
}

// The caret to the first position after the table, where the next element writes.
void afterTable(RichText& tx, int table)
{
    // A table number that is not found leaves the caret where it is. Without this step the next
    // element would write into the last cell that was filled.
    if (const QTextTable* t = tx.tables().table(table))
        tx.setSelStart(t->lastPosition() + 1);
}

// Turns the inserter's 0 for failure into an error, so callers can use the returned number without
// testing it.
int insertTable(RichText& tx, int rows, int columns)
{
    const int table = TX9_TableInsert(tx, rows, columns);
    if (table == 0)
        throw AppError(5,
            QStringLiteral("A table of %1 and %2 cannot be inserted here.")
                .arg(CountedText(rows, u"row", u"rows"), CountedText(columns, u"column", u"columns")));
    return table;
}

// The heading row and the category row of a group's column (as both kinds write them).
void writeGroupHead(RichText& tx, ITableElement& group, int table, int rows, int column)
{
    // Three rows exist only when some group has a foreign heading, and then each group writes its
    // heading in row 1, the matrix's own groups too.
    if (rows == 3) {
        toCell(tx, table, 1, column);
        const QString heading = group.Heading();
        tx.setSelText(IsNumberedHeading(heading) ? heading + QStringLiteral(". ") : QStringLiteral("Q. ") + heading);
    }
    // The category stands directly above the answer row: row 2 of three, row 1 of two. A one-row
    // table has no place for it.
    if (rows == 2 || rows == 3) {
        toCell(tx, table, rows - 1, column);
        TX9_InsertHTML(tx, group.Category());
    }
}

void setBorders(RichText& tx, int table, int row, int column, std::initializer_list<TableCellAttribute> edges)
{
    for (const TableCellAttribute edge : edges)
        tx.tables().setCellAttribute(table, row, column, edge, 1);
}

} // namespace

// --- The matrix -----------------------------------------------------------------------------

void QMatrix::GenerateTxFormat(RichText& txControl)
{
    guarded(QStringLiteral("GenerateTxFormat"), [&] {
        GenerateTx_QuestionHeading(txControl, *this);
        const TableElementList& groups = *TableElements();
        // One row for the topics and answers; the top-left text or a category asks for a row
        // above it, a group that stands for another question for a heading row on top.
        int rows = TopicCell.isEmpty() ? 1 : 2;
        const QString own = XmlHeading();
        // The row count only grows: a category raises it to 2, a heading outside the matrix's own
        // to 3, where the search can stop. For matrix Q5, groups Q5_A and Q5_B with one category
        // give 2 rows; a group headed Q7 gives 3.
        for (int g = 1; g <= groups.Count(); ++g) {
            ITableElement& group = *groups.Item(g);
            if (!String_LeftMatch(group.XmlHeading(), own)) {
                rows = 3;
                break;
            }
            if (!group.Category().isEmpty())
                rows = 2;
        }
        const int table = insertTable(txControl, rows, groups.Count() + 1);
        // A top-left text has already forced at least two rows, so rows - 1 is a real row, the one
        // the categories use.
        if (!TopicCell.isEmpty()) {
            toCell(txControl, table, rows - 1, 1);
            TX9_InsertHTML(txControl, TopicCell);
        }
        toCell(txControl, table, rows, 1);
        // Reads the stored topics directly, where the paper form asks Topics() and so prints the
        // dependent ones of a dynamic list. All go into one cell, with a line end before each but
        // the first so that no empty line trails.
        const CoreCollection& topics = *TopicList()->Topics();
        for (int n = 1; n <= topics.Count(); ++n) {
            if (n > 1)
                txControl.setSelText(kLineEnd);
            TX9_InsertHTML(txControl, topics.Item(n).toString());
        }
        for (int g = 1; g <= groups.Count(); ++g)
            groups.Item(g)->GenerateTxFormat(txControl, table, g);
        afterTable(txControl, table);
    });
}

void QMatrix::GenerateTxPaper(RichText& txControl, Questionnaire&)
{
    guarded(QStringLiteral("GenerateTxPaper"), [&] {
        if (Properties()->HideQuestion)
            return;
        GenerateTxPaper_QuestionHeading(txControl, *this);
        txControl.setSelText(kLineEnd);
        const TableElementList& groups = *TableElements();
        for (int g = 1; g <= groups.Count(); ++g)
            groups.Item(g)->GenerateTxPaper(txControl);
    });
}

// --- The choice column group ----------------------------------------------------------------

void ChoiceTable::CreateTxButtons(RichText& txControl, int Symbol, int First, int Last)
{
    guarded(QStringLiteral("CreateTxButtons"), [&] {
        const ChoiceCollection& choices = *Choices();
        const int count = choices.Count();
        // The range is clamped to the choices that exist: with 5 choices, 4 to 9 writes 4 and 5,
        // and an empty list writes nothing.
        for (int i = std::max(First, 1); i <= std::min(Last, count); ++i) {
            QStyleEx_InsertSymbol(txControl, Symbol);
            TX9_InsertHTML(txControl, choices.Item(i)->Label);
            // Compared with the whole count, not with Last, so a range that stops early still ends
            // its line and the next range starts on a new one. With 5 choices, ranges 1 to 2 and 3
            // to 5 break after 2 but not after 5.
            if (i != count)
                txControl.setSelText(kLineEnd);
        }
    });
}

void ChoiceTable::GenerateTxFormat(RichText& txControl, int TableID, int Element)
{
    guarded(QStringLiteral("GenerateTxFormat"), [&] {
        const int rows = txControl.tables().TableRows(TableID);
        const int column = Element + 1;
        writeGroupHead(txControl, *this, TableID, rows, column);
        if (rows == 2 || rows == 3)
            TX9_ResetFont(txControl);
        toCell(txControl, TableID, rows, column);
        const int symbol = XmlType() == QLatin1String("multiple") ? QuickStyleNo::ChooseMany : QuickStyleNo::ChooseOne;
        const int count = Choices()->Count();
        // The buttons are written through a callback taking a first and last choice number, so the
        // anchor writer can place its text between ranges of choices.
        AnchorGroups_WriteTx(txControl, *Anchors(), count,
            [&](int first, int last) { CreateTxButtons(txControl, symbol, first, last); });
    });
}

void ChoiceTable::GenerateTxPaper(RichText& txControl)
{
    guarded(QStringLiteral("GenerateTxPaper"), [&] {
        const std::shared_ptr<CoreCollection> topics = parentOrThrow()->Topics();
        const int m = topics->Count();
        const ChoiceCollection& choices = *Choices();
        const int n = choices.Count();
        if (!Category().isEmpty())
            TX9_InsertHTML(txControl, Category());
        // Row 1 holds the choice labels and column 1 the topics, with the corner left empty; 4
        // topics and 3 choices need 5 rows and 4 columns.
        const int table = insertTable(txControl, m + 1, n + 1);
        for (int i = 1; i <= m; ++i) {
            toCell(txControl, table, i + 1, 1);
            TX9_InsertHTML(txControl, topics->Item(i).toString());
        }
        using A = TableCellAttribute;
        for (int i = 1; i <= n; ++i) {
            setBorders(txControl, table, 1, i + 1, { A::BorderLeft, A::BorderRight, A::BorderTop });
            toCell(txControl, table, 1, i + 1);
            TX9_InsertHTML(txControl, choices.Item(i)->Label);
        }
        const QString mark = XmlType() == QLatin1String("single") ? QStringLiteral("m") : QStringLiteral("q");
        for (int row = 2; row <= m + 1; ++row) {
            setBorders(txControl, table, row, 0, { A::BorderLeft, A::BorderRight, A::BorderTop, A::BorderBottom });
            for (int column = 2; column <= n + 1; ++column) {
                toCell(txControl, table, row, column);
                // The mark is stored as a plain letter, so the marks font has to be set before it
                // is typed, in each cell the caret enters.
                txControl.setFontName(kStoredMarksFamily);
                txControl.setSelText(mark);
            }
        }
        txControl.setFontName(RichText_DefaultFamily());
        afterTable(txControl, table);
        txControl.setSelText(kLineEnd);
    });
}

// --- The text column group ------------------------------------------------------------------

void TextTable::GenerateTxFormat(RichText& txControl, int TableID, int Element)
{
    guarded(QStringLiteral("GenerateTxFormat"), [&] {
        const int rows = txControl.tables().TableRows(TableID);
        const int column = Element + 1;
        writeGroupHead(txControl, *this, TableID, rows, column);
        toCell(txControl, TableID, rows, column);
        // Without a field the head is still written and the answer cell stays empty.
        if (!TextField)
            return;
        if (!TextField->Label.isEmpty()) {
            TX9_InsertHTML(txControl, TextField->Label);
            txControl.setSelText(QStringLiteral(" "));
        }
        // The blank is as long as the field's size, so 12 gives 12 underscores; a negative size
        // counts as 0.
        txControl.setSelText(QString(std::max<int>(TextField->Size, 0), u'_'));
    });
}

void TextTable::GenerateTxPaper(RichText& txControl)
{
    guarded(QStringLiteral("GenerateTxPaper"), [&] {
        if (!Category().isEmpty()) {
            TX9_InsertHTML(txControl, Category());
            txControl.setSelText(kLineEnd);
        }
        const std::shared_ptr<CoreCollection> topics = parentOrThrow()->Topics();
        // The same ending for every topic, built once: a size of 5 gives a space and five
        // underscores, no field just the space.
        const QString blank = QLatin1Char(' ') + QString(TextField ? std::max<int>(TextField->Size, 0) : 0, u'_');
        for (int i = 1; i <= topics->Count(); ++i) {
            TX9_InsertHTML(txControl, topics->Item(i).toString());
            txControl.setSelText(blank + kLineEnd);
        }
        txControl.setSelText(kLineEnd);
    });
}
