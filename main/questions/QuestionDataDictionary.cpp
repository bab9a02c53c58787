// The values the four question classes store for a response field, and their rows of the
// survey's data-dictionary table as INSERT statements. The statements are the exact text that
// is also posted to the survey processor; texts inside them are SQL string literals with every
// "'", "`" and acute accent written as "''".
#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/QuestionX.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"

namespace {

// Matches the word anywhere in the name and in any letter case, as in Q3Specified_2. Such a field
// holds free text, so the FieldValue methods must not treat it as a choice code.
bool isSpecifyField(const QString& FieldName)
{
    return FieldName.contains(QLatin1String("Specified"), Qt::CaseInsensitive);
}

// Adds the statement and raises the running number. The number is 32-bit: a questionnaire with
// more rows than a 16-bit count holds still gets every row.
void addStatement(CoreCollection& InsertStatements, int& Index, const QString& statement)
{
    InsertStatements.Add(statement);
    // Index belongs to the caller. The statement was built with the old value before this call, so
    // raising it here gives the next row, also one of another question, the next number.
    ++Index;
}

// Ends inside an open string literal, so the caller appends the escaped body directly and closes
// with a quote and bracket. The column list has to start with sequence, question_type and heading,
// followed by one column for each text the caller appends.
QString insertHead(
    const QString& TableName, const char* columns, int Index, const QString& type, const QString& heading)
{
    return QLatin1String("INSERT INTO ") + TableName + QLatin1String(" (") + QLatin1String(columns)
        + QLatin1String(") VALUES (") + QString::number(Index) + QLatin1String(", '") + type + QLatin1String("', '")
        + heading + QLatin1String("', '");
}

} // namespace

// ---- FieldValue ------------------------------------------------------------------------------

QString QChooseOne::FieldValue(const QString& QuestionHeading, const QString& ImportValue)
{
    return guarded(QStringLiteral("FieldValue"), QString(), [&] {
        // The specify test comes first because free text would otherwise be dropped as not
        // numeric.
        if (isSpecifyField(QuestionHeading))
            return ClearPipedPlaceholder(ImportValue);
        return Rt::isNumeric(ImportValue) ? ImportValue : QString();
    });
}

// Reduces an imported value to "1" for chosen, "0" for not chosen, or the empty text when it says
// neither. Only specify fields keep their text.
QString QChooseMany::FieldValue(const QString& QuestionHeading, const QString& ImportValue)
{
    if (isSpecifyField(QuestionHeading))
        return ClearPipedPlaceholder(ImportValue);
    const int k = Question_SubIndex(QuestionHeading);
    // For the third choice's field, "1", "3" and a value that GetChoiceIndex finds in the choice
    // list all count as chosen. Since this runs before the test for "0", a choice found under "0"
    // also counts as chosen.
    if (ImportValue == QLatin1String("1") || ChoiceList()->GetChoiceIndex(ImportValue) != 0
        || ImportValue == QString::number(k))
        return QStringLiteral("1");
    if (ImportValue == QLatin1String("0"))
        return QStringLiteral("0");
    return QString();
}

QString QFillIn::FieldValue(const QString& QuestionHeading, const QString& ImportValue)
{
    const QString v = ClearPipedPlaceholder(ImportValue);
    const int n = Question_SubIndex(QuestionHeading);
    // Field(n) is asked for only within 1 to FieldCount(); a heading whose index lies outside
    // keeps its text unchecked.
    if (n >= 1 && n <= FieldCount()) {
        const QString code = Field(n)->FieldType();
        // These two field types accept numbers only, so other input becomes the empty text.
        if (code == QLatin1String("N") || code == QLatin1String("F"))
            return Rt::isNumeric(v) ? v : QString();
    }
    return v;
}

// ---- AddDataDictionaryCmd ----------------------------------------------------------------------

void ChoiceQuestion::AddDataDictionaryCmd(const QString& TableName, CoreCollection& InsertStatements, int& Index)
{
    guarded(className() + QLatin1String(".AddDataDictionaryCmd"), [&] {
        const auto choices = Choices();
        QString texts;
        QString values;
        for (int n = 1; n <= choices->Count(); ++n) {
            const auto choice = choices->Item(n);
            // Texts and values are built in the same loop, so the nth entry of one list belongs to
            // the nth of the other. Each entry ends with a bar: two choices give Yes|No| and 1|2|.
            texts += EscapeSqlQuotes(choice->DDPlainText()) + u'|';
            values += EscapeSqlQuotes(QString::number(choice->DbValue())) + u'|';
        }
        addStatement(InsertStatements, Index,
            insertHead(TableName, "sequence, question_type, heading, body, choices, choice_values", Index, XMLType(),
                XmlHeading())
                + EscapeSqlQuotes(DDPlainText()) + QLatin1String("', '") + texts + QLatin1String("', '") + values
                + QLatin1String("')"));
        // The question's own row is already added here; only questions with specify fields need
        // the rows below.
        if (!ChoiceList()->ContainsSpecifies())
            return;
        for (int n = 1; n <= choices->Count(); ++n) {
            const auto choice = choices->Item(n);
            if (!choice->HasTextField())
                continue;
            // Each specify field gets its own row of type text, with the choice's text as its
            // topic. The suffix is the choice's position, not a running count: fields on choices 2
            // and 5 end in Specified_2 and Specified_5. If the question's row had number 7, these
            // get 8 and 9.
            addStatement(InsertStatements, Index,
                insertHead(TableName, "sequence, question_type, heading, body, topics", Index, QStringLiteral("text"),
                    XmlHeading() + QLatin1String("Specified_") + QString::number(n))
                    + EscapeSqlQuotes(DDPlainText()) + QLatin1String("', '") + EscapeSqlQuotes(choice->DDPlainText())
                    + QLatin1String("')"));
        }
    });
}

void QEssay::AddDataDictionaryCmd(const QString& TableName, CoreCollection& InsertStatements, int& Index)
{
    guarded(QStringLiteral("QEssay.AddDataDictionaryCmd"), [&] {
        addStatement(InsertStatements, Index,
            insertHead(TableName, "sequence, question_type, heading, body", Index, XMLType(), XmlHeading())
                + EscapeSqlQuotes(DDPlainText()) + QLatin1String("')"));
    });
}

// Writes one row however many fields there are. Their texts share the topics column, each ended by
// a bar; without fields that column gets an empty literal.
void QFillIn::AddDataDictionaryCmd(const QString& TableName, CoreCollection& InsertStatements, int& Index)
{
    guarded(QStringLiteral("QFillIn.AddDataDictionaryCmd"), [&] {
        QString topics;
        for (int n = 1; n <= FieldCount(); ++n)
            topics += EscapeSqlQuotes(Field(n)->DDPlainText()) + u'|';
        addStatement(InsertStatements, Index,
            insertHead(TableName, "sequence, question_type, heading, body, topics", Index, XMLType(), XmlHeading())
                + EscapeSqlQuotes(DDPlainText()) + QLatin1String("', '") + topics + QLatin1String("')"));
    });
}
