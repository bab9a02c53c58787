// The values the column groups store for a cell, and their rows of the survey's data-dictionary
// table: one row per column group, the matrix writing none of its own. Texts inside the
// statements are SQL string literals with every "'", "`" and acute accent written as "''".
#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "host/CoreCollection.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "matrix/ChoiceTable.h"
#include "matrix/QMatrix.h"
#include "matrix/TextTable.h"
#include "model/QuestionX.h"
#include "textlib/String_Html.h"

namespace {

// Entities decoded, then tags removed.
QString plainText(const QString& html)
{
    return String_StripTags(CoreStringUtil::HtmlDecode(html));
}

// Every topic of the matrix as plain text, escaped, each followed by "|".
QString topicList(IQuestion& matrix)
{
    const auto topics = matrix.Topics();
    QString list;
    for (int r = 1; r <= topics->Count(); ++r)
        list += EscapeSqlQuotes(plainText(topics->Item(r).toString())) + u'|';
    return list;
}

} // namespace

// ---- FieldValue ------------------------------------------------------------------------------

QString QMatrix::FieldValue(const QString& QuestionHeading, const QString& ImportValue)
{
    return guarded(QStringLiteral("FieldValue"), QString(), [&] {
        const std::shared_ptr<ITableElement> group = findTableElement(QuestionHeading);
        return group ? group->FieldValue(QuestionHeading, ImportValue) : QString();
    });
}

QString TextTable::FieldValue(const QString&, const QString& ImportValue)
{
    const QString v = ClearPipedPlaceholder(ImportValue);
    // A numeric cell keeps only numbers, as a fill-in field does: text in a number column is
    // refused by typed stores and would end up as a missing value in the SPSS export.
    if (TextField && TextField->IsNumericField())
        return Rt::isNumeric(v) ? v : QString();
    return v;
}

QString ChoiceTable::FieldValue(const QString& QuestionHeading, const QString& ImportValue)
{
    return guarded(QStringLiteral("FieldValue"), QString(), [&] {
        if (mXmlType == QLatin1String("single"))
            return Rt::isNumeric(ImportValue) ? ImportValue : QString();
        const int k = Question_SubIndex(QuestionHeading);
        if (ImportValue == QLatin1String("1") || GetChoiceIndex(ImportValue) != 0 || ImportValue == QString::number(k))
            return QStringLiteral("1");
        if (ImportValue == QLatin1String("0"))
            return QStringLiteral("0");
        return QString();
    });
}

// ---- AddDataDictionaryCmd ----------------------------------------------------------------------

void QMatrix::AddDataDictionaryCmd(const QString& TableName, CoreCollection& InsertStatements, int& Index)
{
    guarded(QStringLiteral("QMatrix.AddDataDictionaryCmd"), [&] {
        for (const auto& entry : *TableElements())
            entry.item->AddDataDictionaryCmd(TableName, InsertStatements, Index);
    });
}

void TextTable::AddDataDictionaryCmd(const QString& TableName, CoreCollection& InsertStatements, int& Index)
{
    guarded(QStringLiteral("TextTable.AddDataDictionaryCmd"), [&] {
        const std::shared_ptr<IQuestion> matrix = parentOrThrow();
        InsertStatements.Add(QLatin1String("INSERT INTO ") + TableName
            + QLatin1String(" (sequence, question_type, heading, heading_alias, body, topics) VALUES (")
            + QString::number(Index) + QLatin1String(", '") + matrix->XMLType() + QLatin1String("-text', '")
            + XmlHeading() + QLatin1String("', '") + EscapeSqlQuotes(plainText(mCategory)) + QLatin1String("', '")
            + EscapeSqlQuotes(matrix->DDPlainText()) + QLatin1String("', '") + topicList(*matrix)
            + QLatin1String("')"));
        ++Index; // 32-bit: more rows than a 16-bit count holds still get their numbers
    });
}

void ChoiceTable::AddDataDictionaryCmd(const QString& TableName, CoreCollection& InsertStatements, int& Index)
{
    guarded(QStringLiteral("ChoiceTable.AddSingleToDataDictionary"), [&] {
        if (mXmlType != QLatin1String("single") && mXmlType != QLatin1String("multiple")) {
            Debug_IllegalCase(0, QStringLiteral("AddDataDictionaryCmd"));
            return;
        }
        const std::shared_ptr<IQuestion> matrix = parentOrThrow();
        QString texts;
        QString values;
        for (const auto& choice : Choices()->items()) {
            texts += EscapeSqlQuotes(choice->DDPlainText()) + u'|';
            values += EscapeSqlQuotes(QString::number(choice->DbValue())) + u'|';
        }
        InsertStatements.Add(QLatin1String("INSERT INTO ") + TableName
            + QLatin1String(" (sequence, question_type, heading, heading_alias, body, choices, choice_values, "
                            "topics) VALUES (")
            + QString::number(Index) + QLatin1String(", '") + matrix->XMLType() + u'-' + mXmlType
            + QLatin1String("', '") + XmlHeading() + QLatin1String("', '") + EscapeSqlQuotes(plainText(mCategory))
            + QLatin1String("', '") + EscapeSqlQuotes(matrix->DDPlainText()) + QLatin1String("', '") + texts
            + QLatin1String("', '") + values + QLatin1String("', '") + topicList(*matrix) + QLatin1String("')"));
        ++Index;
    });
}
