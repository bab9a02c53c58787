/*
 * Converts values between what the database holds, the text shown for them and what a column of a
 * given ADO type takes. db_ColumnValue settles nulls first and then chooses by the column's type,
 * while db_ValueText chooses by the value's own type. Texts meant as numbers go through
 * numberOfText, whose failures db_NumberFromText turns into no value and db_NumberToWrite into an
 * AppError. The type functions at the end bring ODBC codes, Qt types and declared type names to
 * the same ADO codes. Nothing is kept between calls.
 */
#include "datastores/DbValues.h"

#include "host/AppError.h"
#include "host/Runtime.h"
#include "model/TableDefinition.h"

#include <QDateTime>
#include <QLocale>
#include <QSqlField>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Doubles hold every whole number up to 2^53 exactly.
constexpr double kExactWhole = 9007199254740992.0;

bool isWholeType(int adoType)
{
    // Boolean belongs here, so values for such a column go through wholeValue, where true becomes
    // -1.
    return adoType == AdoType::Integer || adoType == AdoType::SmallInt || adoType == AdoType::BigInt
        || adoType == AdoType::Boolean;
}

bool isDecimalType(int adoType)
{
    return adoType == AdoType::Double || adoType == AdoType::Single || adoType == AdoType::Numeric;
}

bool isIntegral(const QVariant& v)
{
    // Adds the character-sized integers to what db_IsWholeNumber accepts. Bool is in neither, so
    // callers have to test for it themselves.
    switch (v.typeId()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return db_IsWholeNumber(v);
    }
}

bool isFloating(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// A whole number's decimal digits written straight into its text: the grid and the exports turn
// every whole-number answer of a store into text, and the variant's own conversion goes through
// its converters and the C locale for each.
QString wholeNumberText(qulonglong magnitude, bool negative)
{
    char16_t digits[21]; // the 20 digits of the largest, or a minus and the 19 of the smallest
    char16_t* const end = digits + std::size(digits);
    char16_t* first = end;
    // The digits come out last first, so the buffer is filled from its end. Testing after the
    // first digit makes 0 come out as "0" and not as an empty text.
    do {
        *--first = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *--first = u'-';
    return QString(reinterpret_cast<const QChar*>(first), end - first);
}

QString wholeNumberText(const QVariant& value)
{
    switch (value.typeId()) {
    // Unsigned types are read as unsigned, since values from 2^63 up do not fit a qlonglong.
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        return wholeNumberText(value.toULongLong(), false);
    default: {
        const qlonglong whole = value.toLongLong();
        // Negating after the cast to unsigned wraps modulo 2^64, so the smallest value, -2^63,
        // gives the magnitude 2^63. Negating the signed value would overflow there.
        return wholeNumberText(whole < 0 ? 0 - qulonglong(whole) : qulonglong(whole), whole < 0);
    }
    }
}

AppError notANumber(const QString& text, const QString& column)
{
    return AppError(Rt::ErrTypeMismatch,
        QLatin1String("The value \"") + text + QLatin1String("\" is not a number, so the field ") + column
            + QLatin1String(" cannot hold it."));
}

AppError beyondRange(const QString& text, const QString& column)
{
    QString shown = text.trimmed();
    // A text of 400 digits is shown as its first 40 and three dots, which keeps the message
    // readable.
    if (shown.size() > 40)
        shown = shown.left(40) + QLatin1String("...");
    return AppError(Rt::ErrOverflow,
        QLatin1String("The value \"") + shown + QLatin1String("\" is beyond the range of numbers, so the field ")
            + column + QLatin1String(" cannot hold it."));
}

// The number the whole text reads as by the numeric test, an infinity beyond the range of a
// double; no value for a text that is no number.
std::optional<double> numberOfText(const QString& text)
{
    if (!Rt::isNumeric(text))
        return std::nullopt;
    // The numeric test has already passed the text as a whole, so the commas can go: a "1,234"
    // that passed is read from the digits 1234.
    QString digits = text.trimmed();
    digits.remove(u',');
    return Rt::valUnbounded(digits);
}

AppError outOfRange(const QString& text, const QString& column)
{
    return AppError(Rt::ErrOverflow,
        QLatin1String("The number ") + text + QLatin1String(" is too large for the field ") + column
            + QLatin1Char('.'));
}

// The whole number for a whole-number column of the type.
QVariant wholeValue(int adoType, const QVariant& value, const QString& column)
{
    qint64 whole = 0;
    bool exact = false;
    if (value.typeId() == QMetaType::Bool) {
        // True is -1 and not 1, the same as in decimalValue; the two have to agree.
        whole = value.toBool() ? -1 : 0;
        exact = true;
    } else if (isIntegral(value) && value.typeId() != QMetaType::ULongLong) {
        whole = value.toLongLong();
        exact = true;
    } else if (!isIntegral(value) && !isFloating(value)) {
        // toLongLong sets `exact` only when the whole trimmed text is an integer within 64 bits.
        // "9007199254740993" is therefore kept to its last digit, while "12.7" leaves `exact`
        // false and goes on as a double.
        whole = value.toString().trimmed().toLongLong(&exact); // beyond 2^53 a double would not do
    }
    if (!exact) {
        double number = 0;
        if (isIntegral(value) || isFloating(value))
            number = value.toDouble();
        else
            number = db_NumberToWrite(value.toString(), column);
        // Rounding comes before the range tests, so these judge the number that would be stored:
        // 32767.4 becomes 32767 and fits a SmallInt, 32767.6 becomes 32768 and is refused.
        number = Rt::roundHalfEven(number);
        // The bound is 2^63 as a double. The next double below it is 2^63 - 1024, so the cast to
        // qint64 that follows cannot overflow. Written as a negated "less than", the test also
        // catches NaN, for which every ordering comparison is false.
        if (!(std::fabs(number) < 9.2233720368547758e18)) // NaN and infinities too
            throw outOfRange(db_NumberText(number), column);
        whole = qint64(number);
    }
    switch (adoType) {
    case AdoType::SmallInt:
        if (whole < Rt::kInt16Min || whole > Rt::kInt16Max)
            throw outOfRange(QString::number(whole), column);
        return QVariant(int(whole));
    case AdoType::BigInt:
        return QVariant(whole);
    // Integer and Boolean columns share this range. A Boolean column is not narrowed to -1 and 0:
    // a 5 stays 5.
    default:
        if (whole < Rt::kInt32Min || whole > Rt::kInt32Max)
            throw outOfRange(QString::number(whole), column);
        return QVariant(int(whole));
    }
}

QVariant decimalValue(const QVariant& value, const QString& column)
{
    // Whole numbers beyond 2^53 may lose their last digits here, as the result is a double.
    if (isIntegral(value) || isFloating(value))
        return QVariant(value.toDouble());
    if (value.typeId() == QMetaType::Bool)
        return QVariant(value.toBool() ? -1.0 : 0.0);
    return QVariant(db_NumberToWrite(value.toString(), column));
}

QMetaType nullTypeOf(int adoType)
{
    // BigInt has to be tested before isWholeType, which accepts it too and would make it an int.
    // The types match what wholeValue and decimalValue return, so a null has the same type as the
    // column's other values.
    if (adoType == AdoType::BigInt)
        return QMetaType::fromType<qint64>();
    if (isWholeType(adoType))
        return QMetaType::fromType<int>();
    if (isDecimalType(adoType))
        return QMetaType::fromType<double>();
    if (adoType == AdoType::LongVarBinary)
        return QMetaType::fromType<QByteArray>();
    return QMetaType::fromType<QString>();
}

// ODBC's SQL data type codes (sql.h), the values QODBC reports as a field's typeID().
// clang-format off
enum OdbcType : int {
    SqlChar = 1, SqlNumeric = 2, SqlDecimal = 3, SqlInteger = 4, SqlSmallInt = 5, SqlFloat = 6,
    SqlReal = 7, SqlDouble = 8, SqlDateTime = 9, SqlVarChar = 12, SqlTypeDate = 91,
    SqlTypeTime = 92, SqlTypeTimestamp = 93, SqlLongVarChar = -1, SqlBinary = -2,
    SqlVarBinary = -3, SqlLongVarBinary = -4, SqlBigInt = -5, SqlTinyInt = -6, SqlBit = -7,
    SqlWChar = -8, SqlWVarChar = -9, SqlWLongVarChar = -10,
};
// clang-format on

std::optional<int> adoTypeOfOdbc(int sqlType)
{
    switch (sqlType) {
    case SqlInteger:
        return AdoType::Integer;
    case SqlSmallInt:
    case SqlTinyInt:
        return AdoType::SmallInt;
    case SqlBigInt:
        return AdoType::BigInt;
    case SqlBit:
        return AdoType::Boolean;
    case SqlReal:
        return AdoType::Single;
    case SqlFloat:
    case SqlDouble:
        return AdoType::Double;
    case SqlNumeric:
    case SqlDecimal:
        return AdoType::Numeric;
    case SqlChar:
    case SqlVarChar:
    case SqlWChar:
    case SqlWVarChar:
        return AdoType::VarWChar;
    case SqlLongVarChar:
    case SqlWLongVarChar:
        return AdoType::LongVarWChar;
    case SqlDateTime:
    case SqlTypeTimestamp:
        return AdoType::DBTimeStamp;
    case SqlTypeDate:
    // Dates and times share one code, as QDate and QTime do in adoTypeOfMetaType, so both ways of
    // finding a type agree.
    case SqlTypeTime:
        return AdoType::Date;
    case SqlBinary:
    case SqlVarBinary:
    case SqlLongVarBinary:
        return AdoType::LongVarBinary;
    // No value for a code not listed makes db_AdoTypeOfField fall back on the field's Qt type.
    default:
        return std::nullopt;
    }
}

int adoTypeOfMetaType(const QSqlField& field, DbKind kind)
{
    // An ODBC driver that reads exact decimals as doubles or texts still reports their scale
    // (QSqlField's precision); SQLite has no exact decimals.
    const bool scaled = kind != DbKind::SQLite && field.precision() > 0;
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return AdoType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return AdoType::BigInt;
    case QMetaType::Bool:
        return AdoType::Boolean;
    case QMetaType::Float:
        return AdoType::Single;
    case QMetaType::Double:
        // A double field with precision 2 is Numeric on an ODBC connection and Double on SQLite.
        return scaled ? AdoType::Numeric : AdoType::Double;
    case QMetaType::QDate:
    case QMetaType::QTime:
        return AdoType::Date;
    case QMetaType::QDateTime:
        return AdoType::DBTimeStamp;
    case QMetaType::QByteArray:
        return AdoType::LongVarBinary;
    case QMetaType::QString:
        return scaled ? AdoType::Numeric : AdoType::VarWChar;
    default:
        return AdoType::VarWChar;
    }
}

} // namespace

std::optional<double> db_NumberFromText(const QString& text)
{
    const std::optional<double> number = numberOfText(text);
    // An infinity stands for a numeric text beyond the range of a double, such as a 1 followed by
    // 400 zeros. Here it counts as no number, where db_NumberToWrite throws an overflow.
    if (!number || std::isinf(*number))
        return std::nullopt;
    return number;
}

double db_NumberToWrite(const QString& text, const QString& field)
{
    const std::optional<double> number = numberOfText(text);
    // This test comes first because the optional may be read only when it holds a number. The two
    // failures carry different error numbers, a type mismatch and an overflow.
    if (!number)
        throw notANumber(text, field);
    if (std::isinf(*number))
        throw beyondRange(text, field);
    return *number;
}

QString db_NumberText(double value)
{
    // Whole values take the integer route to avoid an exponent: 1e15 gives "1000000000000000" and
    // not "1e+15". The limit also keeps the cast within qint64.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) <= kExactWhole)
        return QString::number(qint64(value));
    // The shortest digits that read back as the same double, so 0.1 gives "0.1" without a tail of
    // rounding digits.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool db_IsWholeNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

QString db_ValueText(const QVariant& value)
{
    // Nulls go first, since a null int would otherwise be converted and shown as 0.
    if (value.isNull() || !value.isValid())
        return QString();
    if (db_IsWholeNumber(value))
        return wholeNumberText(value);
    // Only the character-sized integers are left for this branch, as db_IsWholeNumber has taken
    // the others.
    if (isIntegral(value))
        return value.toString();
    if (isFloating(value))
        return db_NumberText(value.toDouble());
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    // The format has no fraction of a second, so 12:30:15.250 is shown as 12:30:15.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString();
}

QVariant db_ColumnValue(int adoType, const QVariant& value, const QString& column)
{
    // An empty text becomes null for every column type, text columns included. The numeric
    // branches below therefore never see an empty string.
    if (!value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return QVariant(nullTypeOf(adoType));
    if (isWholeType(adoType))
        return wholeValue(adoType, value, column);
    if (isDecimalType(adoType))
        return decimalValue(value, column);
    // Bytes for a binary column pass unchanged. For a text column they go on to db_ValueText,
    // which decodes them as UTF-8.
    if (adoType == AdoType::LongVarBinary && value.typeId() == QMetaType::QByteArray)
        return value;
    // What is left is stored as its display text: a double 3.0 becomes "3", and true becomes
    // "True".
    return QVariant(db_ValueText(value));
}

int db_AdoTypeOfDeclared(const QString& declaredType)
{
    const QString t = declaredType.toUpper();
    // The first match wins, so the order of these tests matters. "BIGINT" and "SMALLINT" both give
    // Integer, and "LONGVARCHAR" gives VarWChar through "CHAR". Lengths do not disturb the search:
    // "DECIMAL(10,2)" is still Numeric.
    if (t.contains(QLatin1String("INT")))
        return AdoType::Integer;
    if (t.contains(QLatin1String("CHAR")))
        return AdoType::VarWChar;
    if (t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("MEMO")))
        return AdoType::LongVarWChar;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return AdoType::Double;
    if (t.contains(QLatin1String("NUMERIC")) || t.contains(QLatin1String("DECIMAL")))
        return AdoType::Numeric;
    if (t.contains(QLatin1String("BLOB")))
        return AdoType::LongVarBinary;
    // A column declared without a type ends here as well and counts as text.
    return AdoType::VarWChar;
}

int db_AdoTypeOfField(const QSqlField& field, DbKind kind)
{
    // The ODBC code is asked first because it tells more than the Qt type: a SqlSmallInt stays
    // SmallInt, while a short in adoTypeOfMetaType becomes Integer. For SQLite the typeID is not
    // read as an ODBC code.
    if (kind != DbKind::SQLite) {
        if (const std::optional<int> ado = adoTypeOfOdbc(field.typeID()))
            return *ado;
    }
    return adoTypeOfMetaType(field, kind);
}
