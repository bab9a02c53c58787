// The single questions in the designer's rich text: the Normal view, which the styled-text
// parser reads back, and the paper form.
#include "questions/QuestionTx.h"

#include "questions/ChoiceQuestion.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"

#include "answers/TextResponse.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/QuestionProperties.h"
#include "model/QuestionX.h"
#include "richtext/RichText.h"
#include "richtext/TX9_TextHelpers.h"

namespace {

// Writes single questions into a rich-text control at the caret, so the order of the calls is the
// order of the text. Each question class writes its heading first, then its answer part: the
// choice list, the ruled lines of an essay or the fields of a fill-in. The Normal view writes a
// question whether or not it is hidden, while the paper form leaves a hidden one out and can drop
// the heading.
const QString kLineEnd = QStringLiteral("\r\n");

void writeHeading(RichText& TxControl, IQuestion& Question, bool showHeading)
{
    const QString heading = Question.Heading();
    const QString body = Question.Body();
    const bool numbered = IsNumberedHeading(heading);
    if (showHeading) {
        if (numbered)
            TxControl.setSelText(heading + QStringLiteral(". ") + (body.isEmpty() ? kLineEnd : QString()));
        else
            TxControl.setSelText(QStringLiteral("Q. ") + heading + kLineEnd);
    }
    // Stands outside the heading test, so a hidden heading still leaves the text. With the heading
    // hidden and no text, nothing is written, not even a line end.
    if (!body.isEmpty()) {
        TX9_InsertHTML(TxControl, body);
        TxControl.setSelText(kLineEnd);
    }
}

// A count of lines or characters stored as text: a whole number, else a type mismatch.
int wholeNumber(const QString& text)
{
    // Blanks around the number are accepted, so " 5 " gives 5. An empty text, "5.5" or a number
    // too large for int raises the error, but "-3" passes, so callers must cope with negative
    // values.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw AppError(Rt::ErrTypeMismatch, QStringLiteral("\"%1\" is no whole number.").arg(text));
    return value;
}

void writeEssayLines(RichText& TxControl, const QEssay& essay)
{
    // Both counts are read before the first line goes out, so a bad Cols raises an error even when
    // Rows is 0.
    const int rows = wholeNumber(essay.Rows);
    const int cols = wholeNumber(essay.Cols);
    // Cols 40 gives a tab and 40 underscores. A negative count leaves just the tab and the line
    // end, and negative Rows write no line.
    const QString line = QLatin1Char('\t') + QString(std::max(cols, 0), u'_') + kLineEnd;
    for (int r = 0; r < rows; ++r)
        TxControl.setSelText(line);
}

void writeFields(RichText& TxControl, QFillIn& question)
{
    const int count = question.FieldCount();
    for (int n = 1; n <= count; ++n) {
        const std::shared_ptr<TextResponse> field = question.Field(n);
        // The last field is tested first, so no field past the end is asked for. Rows 1, 1, 2 give
        // false, true, true. Only neighbours are compared, so the fields of one row must stand
        // next to each other.
        const bool endOfRow = n == count || question.Field(n + 1)->Row != field->Row;
        field->GenerateTxFormat(TxControl, endOfRow);
    }
}

bool hidden(IQuestion& Question)
{
    return Question.Properties()->HideQuestion;
}

} // namespace

void GenerateTx_QuestionHeading(RichText& TxControl, IQuestion& Question)
{
    writeHeading(TxControl, Question, true);
}

void GenerateTxPaper_QuestionHeading(RichText& TxControl, IQuestion& Question)
{
    writeHeading(TxControl, Question, !Question.Properties()->HideHeading);
}

void ChoiceQuestion::GenerateTxFormat(RichText& txControl)
{
    guarded(QStringLiteral("GenerateTxFormat"), [&] {
        GenerateTx_QuestionHeading(txControl, *this);
        ChoiceList()->GenerateTxFormat(txControl);
    });
}

void ChoiceQuestion::GenerateTxPaper(RichText& txControl, Questionnaire& questionnaire)
{
    guarded(QStringLiteral("GenerateTxPaper"), [&] {
        // The return leaves only the lambda, before the heading, so a hidden question leaves no
        // gap on paper.
        if (hidden(*this))
            return;
        GenerateTxPaper_QuestionHeading(txControl, *this);
        ChoiceList()->GenerateTxPaper(txControl, questionnaire);
    });
}

void QEssay::GenerateTxFormat(RichText& txControl)
{
    guarded(QStringLiteral("GenerateTxFormat"), [&] {
        GenerateTx_QuestionHeading(txControl, *this);
        writeEssayLines(txControl, *this);
    });
}

void QEssay::GenerateTxPaper(RichText& txControl, Questionnaire&)
{
    guarded(QStringLiteral("GenerateTxPaper"), [&] {
        if (hidden(*this))
            return;
        GenerateTxPaper_QuestionHeading(txControl, *this);
        writeEssayLines(txControl, *this);
    });
}

void QFillIn::GenerateTxFormat(RichText& txControl)
{
    guarded(QStringLiteral("GenerateTxFormat"), [&] {
        GenerateTx_QuestionHeading(txControl, *this);
        writeFields(txControl, *this);
    });
}

void QFillIn::GenerateTxPaper(RichText& txControl, Questionnaire&)
{
    guarded(QStringLiteral("GenerateTxPaper"), [&] {
        if (hidden(*this))
            return;
        GenerateTxPaper_QuestionHeading(txControl, *this);
        writeFields(txControl, *this);
    });
}
