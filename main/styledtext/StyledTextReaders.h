// The paragraphs of the designer's styled text and the readers that build a question's parts
// from them. A reader starts at a paragraph, takes the paragraphs that belong to it and hands
// back the last one it took, so the parser goes on with the first one that does not.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class ChoiceList;
class ITableElement;
class Questionnaire;
class QTextTable;
class RichText;
class TextResponse;

// One paragraph (a block of the document, wrapped lines joined) in document order; the
// paragraphs of a table's cells follow each other row by row.
struct TxParagraph {
    int start = 0; // the position of its first character
    QString text; // without the character that ends it
    bool pageBreak = false; // it ends with a form feed
    QTextTable* table = nullptr; // the table it stands in, or null
    int row = 0; // its cell, from 1, in a table
    int column = 0;
    bool afterTable = false; // the first paragraph after a table
    bool beforeTable = false; // the last paragraph before a table
    // The empty paragraph the control keeps before and after every table: no text of its own.
    bool besideTable() const { return text.isEmpty() && (afterTable || beforeTable); }
};

// The control's text read once into paragraphs; the stored texts are HTML fragments of the
// control's text (CleanTxHtml of the HTML the control exports for a stretch).
class TxText {
public:
    explicit TxText(RichText& tx);

    RichText& control() { return mTx; }
    const QList<TxParagraph>& paragraphs() const { return mParagraphs; }
    int lastParagraph() const { return int(mParagraphs.size()) - 1; }
    // The style of the paragraph: "Table Question" in the first column of a table of two or more
    // columns, else the style of its text.
    int lineStyle(int paragraph) const;
    // The style of the paragraph's text (QStyleEx_GetTextStyle), found once for each paragraph.
    int textStyle(int paragraph) const;
    // The HTML fragment of the text from start to end (positions); "" when they meet.
    QString html(int start, int end);
    // The same for a stretch of plain text that needs no export (see there); no value for any
    // other stretch.
    std::optional<QString> plainHtml(int start, int end) const;
    // The paragraphs of the table's cell, first and last (-1 when it has none).
    std::pair<int, int> cellParagraphs(const QTextTable* table, int row, int column) const;

private:
    RichText& mTx;
    // Whether text without a format of its own shows in the designer's default family at 12
    // points, so that the export writes no look for it.
    bool mPlainLook = false;
    QList<TxParagraph> mParagraphs;
    mutable QList<int> mTextStyles; // by paragraph; -1 until found
};

// The section heading's text after "S." and its blanks as HTML ("" when there is none).
// Reported as "QStyle_Ex.GetSectionHeading" with an empty result.
QString GetSectionHeading(TxText& text, int paragraph);
// The heading of a question-heading paragraph: after "Q." the letters and digits of the text
// (kind 1), else the number as typed (kind 2); no match gives "" and leaves the kind. Reported
// as "QStyle_Ex.GetQuestionHeading" with an empty result.
QString GetQuestionHeading(TxText& text, int paragraph, int& kind);
// The question's text as HTML: for kind 1 the text paragraphs after the heading, for kind 2 the
// heading paragraph's text after its number, its point and all blanks after it, with the text
// paragraphs after it; "" for any other kind. `paragraph` moves to the last paragraph taken.
// Reported as "QStyle_Ex.GetQuestionText" with an empty result.
QString GetQuestionText(TxText& text, int& paragraph, int kind);

// The choices and choice groups from the paragraph on, up to `last`; `paragraph` moves to the
// last paragraph taken. Reported as "QStyle_Ex.GetQuestionChoices" with an empty list.
std::shared_ptr<ChoiceList> GetQuestionChoices(TxText& text, int& paragraph, int last);
// The fill-in fields from the paragraph on, up to `last` (the fields of one paragraph share a
// row, the rows counted from 1).
QList<std::shared_ptr<TextResponse>> GetQuestionBlanks(TxText& text, int& paragraph, int last);

struct EssaySize {
    int rows = 0;
    int columns = 0;
};
// The essay lines from the paragraph on, up to `last`: their number and the first one's
// underscores.
EssaySize GetEssaySize(TxText& text, int& paragraph, int last);

struct TxTable {
    QList<std::shared_ptr<ITableElement>> groups; // in column order
    QStringList topics;
    QString topicCaption;
};
// The table that holds the paragraph: its column groups, topics and the top-left caption;
// `paragraph` moves to the table's last paragraph.
TxTable GetQuestionTable(TxText& text, int& paragraph);

// Adds a survey image for every picture of the text (one per file). Reported as
// "QStyle_Ex.QStyleEx_GetImages"; the images added before stay.
void QStyleEx_GetImages(RichText& tx, Questionnaire& questionnaire);
