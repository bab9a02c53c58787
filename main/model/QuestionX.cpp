/*
 * Takes response field names, headings and older command text apart and puts names and labels
 * together, in free functions that share no changing state. The readers of field names differ in
 * which separator they look for and from which end, so they are not interchangeable. The two
 * functions that can reject their input, Question_SubIndex and ItemsFromString, throw inside
 * guarded, which turns the error into a fallback result.
 */
#include "model/QuestionX.h"

#include "host/AppError.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "textlib/String_Html.h"
#include "textlib/String_Pieces.h"

#include <QRegularExpression>
#include <limits>

QString Question_BaseHeading(const QString& FieldName)
{
    // A "-" wins even when a "_" stands before it: A_1-2 gives A_1, not A.
    qsizetype cut = FieldName.indexOf(QLatin1Char('-'));
    if (cut < 0)
        cut = FieldName.indexOf(QLatin1Char('_'));
    return cut < 0 ? FieldName : FieldName.left(cut);
}

QString Question_TableHeading(const QString& FieldName)
{
    const qsizetype dash = FieldName.lastIndexOf(QLatin1Char('-'));
    if (dash >= 0)
        return FieldName.left(dash);
    // Exactly two, not at least two: Q5_A_3 loses its "_3", while Q5_A_3_1 has three and is
    // returned whole.
    if (CoreStringUtil::CountOf(FieldName, QStringLiteral("_")) == 2)
        return FieldName.left(FieldName.lastIndexOf(QLatin1Char('_')));
    return FieldName;
}

int Question_SubIndex(const QString& FieldName)
{
    return guarded(QStringLiteral("Question_SubIndex"), 0, [&]() -> int {
        const qsizetype cut = FieldName.lastIndexOf(QLatin1Char('_'));
        if (cut < 0)
            return 0;
        const QString tail = FieldName.mid(cut + 1);
        // The whole tail is tested first because val stops at the first character that does not
        // fit and would read "3B" as 3. The error thrown here ends as the result 0.
        if (!Rt::isNumeric(tail))
            throw AppError(Rt::ErrTypeMismatch);
        // The numeric test accepts "," grouping, which the leading-number parse stops at.
        return Rt::toInt16(Rt::val(QString(tail).remove(QLatin1Char(','))));
    });
}

QString IndexedFieldName(const QString& FieldName, int n)
{
    return FieldName + QLatin1Char('_') + QString::number(n);
}

QString EscapeSqlQuotes(const QString& text)
{
    const QString doubled = QStringLiteral("''");
    QString s = text;
    // The apostrophe has to be replaced first. Done last, it would double the pairs that the other
    // two replacements have just made, and one backtick would become four apostrophes.
    s.replace(QLatin1Char('\''), doubled);
    s.replace(QLatin1Char('`'), doubled);
    s.replace(QChar(0x00B4), doubled);
    return s;
}

bool IsFlaggedHeading(const QString& Heading)
{
    return Heading.contains(QLatin1String("DuplicateHeading")) || Heading.contains(QLatin1String("Untitled"))
        || Heading.contains(QLatin1String("HeadingTooLong"));
}

bool IsDisplayedQuestion(const QString& FieldName)
{
    // clang-format off
    static const QStringList reserved {
        QStringLiteral("time_submitted"), QStringLiteral("ZZZZZZOK"), QStringLiteral("HTTP_USER_AGENT"),
        QStringLiteral("REMOTE_ADDR"), QStringLiteral("REMOTE_HOST"), QStringLiteral("REMOTE_NAME"),
        QStringLiteral("REMOTE_USER"), QStringLiteral("EMAIL_DATE_RECEIVED"),
        QStringLiteral("EMAIL_ADDRESS_RECEIVED_FROM"), QStringLiteral("TEXT_EMAIL_RESPONSE"),
        QStringLiteral("TEXT_EMAIL_VALIDATION_ERRORS"),
    };
    // clang-format on
    if (reserved.contains(FieldName, Qt::CaseSensitive))
        return false;
    // The word has to end the name: Q5Specified gives false, while Q5Specified_2 gives true.
    return !String_RightMatch(FieldName, QStringLiteral("SideBySide"))
        && !String_RightMatch(FieldName, QStringLiteral("Specified"));
}

bool IsNumberedHeading(const QString& Heading)
{
    // ASCII digits only, and the end is the end of the text: "$" would also match before a final
    // line feed, so a heading "12\n" would pass.
    static const QRegularExpression numbered(QStringLiteral("\\A[0-9]+[a-zA-Z]*\\z"));
    return numbered.match(Heading).hasMatch();
}

QString FieldNameFromHeading(const QString& Heading)
{
    // Compared as an ASCII range, since QChar::isDigit would also accept the digits of other
    // scripts. 12a gives Q12a, and an empty heading stays empty.
    if (!Heading.isEmpty() && Heading.at(0) >= QLatin1Char('0') && Heading.at(0) <= QLatin1Char('9'))
        return QLatin1Char('Q') + Heading;
    return Heading;
}

QString HeadingFromDestination(const QString& Destination)
{
    // Takes off one "Q" at most, so QQ1 gives Q1. It undoes FieldNameFromHeading for headings that
    // begin with a digit.
    return Destination.startsWith(QLatin1Char('Q'), Qt::CaseSensitive) ? Destination.mid(1) : Destination;
}

QStringList ItemsFromString(const QString& text, const QString& Separator, int& start)
{
    return guarded(QStringLiteral("ItemsFromString"), QStringList(), [&] {
        // An empty separator would be found where the search starts, again and again.
        if (start < 1 || Separator.isEmpty())
            throw AppError(Rt::ErrInvalidCall);
        QStringList items;
        // Positions count from 1, hence the minus 1 in mid. With separator "," the text a,"b,c",d
        // gives a (positions 1 to 1), then b,c (3 to 7, the quoted comma being skipped), then d.
        // After a separator at the very end the position is past the text, so "a," gives one item.
        qsizetype position = start;
        while (position <= text.size()) {
            const qsizetype next = String_DelimiterPosition(position, text, Separator, QStringLiteral("\""));
            // Each round has to move forward; a result before the current position would break
            // both the length below and the end of the loop.
            if (next < position)
                throw AppError(Rt::ErrInvalidCall);
            items.append(text.mid(position - 1, next - position).remove(QLatin1Char('"')));
            position = next + Separator.size();
        }
        // Set only after a complete split, so an error leaves the caller's start unchanged. The
        // limit keeps a large position from wrapping when it is narrowed to int.
        start = int(qMin<qsizetype>(position, std::numeric_limits<int>::max()));
        return items;
    });
}

QString GeneralQuestionLabel(const QString& Label, const QString& QuestionText)
{
    return String_FromHTM(Label) + QLatin1String(" [General Question: ") + String_FromHTM(QuestionText)
        + QLatin1Char(']');
}

QString TopicQuestionLabel(const QString& Label, const QString& Topic, const QString& QuestionText)
{
    return String_FromHTM(Label) + QLatin1String(" [Topic: ") + String_FromHTM(Topic)
        + QLatin1String(" General Question: ") + String_FromHTM(QuestionText) + QLatin1Char(']');
}

QString ClearPipedPlaceholder(const QString& Value)
{
    // The length test keeps "%Q%", which has nothing between its marks; %Q5% has four characters
    // and is cleared.
    if (Value.size() > 3 && Value.startsWith(QLatin1String("%Q")) && Value.endsWith(QLatin1Char('%')))
        return QString();
    return Value;
}

QString SPSSVariableName(const QString& FieldName, int /*FieldIndex*/)
{
    return FieldName;
}
