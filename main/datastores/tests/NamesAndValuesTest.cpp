// What the database layer lets into SQL and how values cross: names by the field-name rules and
// each database's quoting, numbers and texts both ways, and the type codes of columns as the
// drivers describe them.
#include "datastores/DatabaseX.h"
#include "datastores/DbNames.h"
#include "datastores/DbValues.h"
#include "host/Runtime.h"
#include "model/TableDefinition.h"
#include "testsupport/TestHelpers.h"

#include <QSqlField>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using TestEnv::errorOf;

namespace {

// Each row gives a name, a database kind and the quoted form expected, with nullptr for a name
// that must be refused. Quoting differs by kind: double quotes for SQLite and Oracle, square
// brackets for SqlServer, backticks for MySql. The refused rows include names holding a closing
// bracket or a backtick, so a name cannot end its own quoting early.
TEST(DbNames, TheFieldNameRulesHoldForEveryKind)
{
    // Thirty letters are the most Oracle takes here, and the row adding "b" makes 31 and is
    // refused, although 31 is well under the general limit of 64.
    const QString thirty(30, u'a');
    // One letter past the limit of 64, for a kind without Oracle's shorter one.
    const QString sixtyFive(65, u'a');
    // clang-format off
    const struct { QString name; DbKind kind; const char* quoted; } cases[] = {
        { "Answers0",      DbKind::SQLite,    "\"Answers0\"" },
        { "Q5_1",          DbKind::SqlServer, "[Q5_1]" },
        { "Q12-b",         DbKind::MySql,     "`Q12-b`" },
        { "RecordId",      DbKind::Oracle,    "\"RecordId\"" },
        { "Qé1",           DbKind::SQLite,    "\"Qé1\"" },          // letters of any script
        { thirty,          DbKind::Oracle,    nullptr },           // 30 is the limit there
        { thirty + "b",    DbKind::Oracle,    nullptr },
        { sixtyFive,       DbKind::SQLite,    nullptr },
        { "a;drop",        DbKind::SQLite,    nullptr },
        { "x]; DROP",      DbKind::SqlServer, nullptr },
        { "q`",            DbKind::MySql,     nullptr },
        { "9lives",        DbKind::DB2,       nullptr },
        { "-x",            DbKind::Sybase,    nullptr },
        { "Q 5",           DbKind::Other,     nullptr },
        { "",              DbKind::SQLite,    nullptr },
    };
    // clang-format on
    for (const auto& c : cases) {
        // Declared inside the loop so that a refused name cannot be judged by the quoted text of
        // the row before.
        QString quoted;
        // errorOf hands back the error number, 0 when the call goes through, so the quoted name
        // has to leave the lambda by reference.
        const int error = errorOf([&] { quoted = db_QuoteName(c.kind, c.name); });
        // This row also carries nullptr, because its expected text is built from a QString and is
        // no literal. It must be picked out before c.quoted is tested, or the longest name Oracle
        // accepts would be expected to fail.
        if (c.name == thirty) {
            EXPECT_EQ(error, 0);
            EXPECT_EQ(quoted, u'"' + thirty + u'"');
        } else if (c.quoted) {
            EXPECT_EQ(error, 0) << c.name.toStdString();
            // Read as UTF-8 because the row "Qé1" holds a letter outside ASCII.
            EXPECT_EQ(quoted, QString::fromUtf8(c.quoted));
        } else {
            EXPECT_EQ(error, 3125) << c.name.toStdString();
        }
    }
    // The rule check is called directly here, without quoting, and the exception is caught by hand
    // because errorOf gives only the number and not the text.
    try {
        db_CheckName(DbKind::SQLite, QStringLiteral("a;drop"));
    } catch (const AppError& e) {
        EXPECT_EQ(e.text(),
            QStringLiteral("The name \"a;drop\" cannot be used for a table or field: a name begins with a letter and "
                           "holds only letters, digits, \"_\" and \"-\", at most 64 characters."));
    }
}

// Reading yields an empty optional for text that is blank, malformed or out of range, so a caller
// can tell "no number" from 0. A comma is accepted after a digit, as in "1,250.5", but not in
// front, as in ",5". Writing is then checked for its exact text and for reading back to the same
// double.
TEST(DbValues, NumbersReadByTheRuntimesRulesAndWrittenInFull)
{
    // clang-format off
    const struct { const char* text; std::optional<double> number; } reads[] = {
        { "3",          3 },
        { " -2.5 ",     -2.5 },
        { "1,250.5",    1250.5 },
        { "1e3",        1000 },
        { "&HFF",       255 },
        { "",           std::nullopt },
        { "abc",        std::nullopt },
        { "1.2.3",      std::nullopt },
        { ",5",         std::nullopt },
        { "1e400",      std::nullopt },        // beyond the range of a double: no number to read
        { "-1e400",     std::nullopt },
        { "1e-400",     0 },                   // its nearest double
    };
    // clang-format on
    for (const auto& r : reads)
        EXPECT_EQ(db_NumberFromText(QString::fromUtf8(r.text)), r.number) << r.text;

    // clang-format off
    const struct { double number; const char* text; } writes[] = {
        { 2,                "2" },
        { -0.0,             "0" },
        { 99999999,         "99999999" },
        { 100000000,        "100000000" },
        { 123456789.25,     "123456789.25" },
        { 0.1,              "0.1" },
        { 9007199254740992, "9007199254740992" },
        { 1e20,             "1e+20" },
        { 1.0 / 3,          "0.3333333333333333" },
    };
    // clang-format on
    for (const auto& w : writes) {
        EXPECT_EQ(db_NumberText(w.number), QString::fromUtf8(w.text));
        // The comparison is exact, with no tolerance: 1.0 / 3 is written with sixteen decimals and
        // must give the identical double again. Negative zero is written as "0", which carries no
        // sign, so plain 0.0 is expected back.
        EXPECT_EQ(db_NumberFromText(db_NumberText(w.number)), w.number == 0 ? 0.0 : w.number); // reads back equal
    }
    // A variant without a value gives empty text.
    EXPECT_EQ(db_ValueText(QVariant()), QString());
    // A null that has a type gives empty text too. Converting it to a number would yield 0, and a
    // missing answer would then look like a real zero.
    EXPECT_EQ(db_ValueText(QVariant(QMetaType::fromType<int>())), QString());
    // Too large for 32 bits, and still written digit by digit without an exponent.
    EXPECT_EQ(db_ValueText(QVariant(qint64(123456789012LL))), QStringLiteral("123456789012"));
    // The word is capitalised, unlike the "true" that QVariant's own conversion to text gives.
    EXPECT_EQ(db_ValueText(QVariant(true)), QStringLiteral("True"));

    // Whole numbers of every width and sign, at their ends; a character stays a character.
    // clang-format off
    const struct { QVariant value; const char* text; } wholes[] = {
        { QVariant(0),                                              "0" },
        { QVariant(-1),                                             "-1" },
        { QVariant(7),                                              "7" },
        { QVariant(std::numeric_limits<int>::min()),                "-2147483648" },
        { QVariant(std::numeric_limits<int>::max()),                "2147483647" },
        { QVariant(std::numeric_limits<qint64>::min()),             "-9223372036854775808" },
        { QVariant(std::numeric_limits<qint64>::max()),             "9223372036854775807" },
        { QVariant(std::numeric_limits<quint64>::max()),            "18446744073709551615" },
        { QVariant(std::numeric_limits<uint>::max()),               "4294967295" },
        { QVariant::fromValue(short(-32768)),                       "-32768" },
        { QVariant::fromValue(ushort(65535)),                       "65535" },
        { QVariant::fromValue(long(-1000000)),                      "-1000000" },
        { QVariant::fromValue(ulong(1000000)),                      "1000000" },
        { QVariant(qint64(1000000000000LL)),                        "1000000000000" },
        { QVariant::fromValue(char('A')),                           "A" },
    };
    // clang-format on
    for (const auto& w : wholes) {
        // The 64-bit ends show that whole numbers must not pass through a double on the way to
        // text: 18446744073709551615 would round to 18446744073709551616.
        EXPECT_EQ(db_ValueText(w.value), QString::fromUtf8(w.text)) << w.text;
        // The grid shows the same text as db_ValueText for each of these values.
        EXPECT_EQ(db_GridCellText(w.value), QString::fromUtf8(w.text)) << w.text;
    }
    // In a grid cell a tab becomes four spaces.
    EXPECT_EQ(db_GridCellText(QVariant(QStringLiteral("a\tb"))), QStringLiteral("a    b"));
}

// db_ColumnValue turns a value into the column's own type or throws. Halves go to the even
// neighbour: "2.5" becomes 2 and -3.5 becomes -4. Range is checked against the column, so 32768 is
// one too many for SmallInt and -2147483649 one too low for Integer. Text that is no number is a
// type mismatch, while "1e400" is an overflow even for Double, a difference that the empty result
// of db_NumberFromText does not show.
TEST(DbValues, ValuesForAColumnAreCheckedAndTyped)
{
    // clang-format off
    const struct { int type; QVariant value; QVariant bound; int error; } cases[] = {
        { AdoType::Integer,  "2.5",                 2,                      0 },
        { AdoType::Integer,  -3.5,                  -4,                     0 },
        { AdoType::Integer,  qint64(5),             5,                      0 },
        { AdoType::Integer,  "-2147483649",         QVariant(),             Rt::ErrOverflow },
        { AdoType::SmallInt, "32768",               QVariant(),             Rt::ErrOverflow },
        { AdoType::BigInt,   "9007199254740993",    qint64(9007199254740993LL), 0 },  // exact beyond 2^53
        { AdoType::BigInt,   "1e30",                QVariant(),             Rt::ErrOverflow },
        { AdoType::Integer,  "NaN",                 QVariant(),             Rt::ErrTypeMismatch },
        { AdoType::Double,   "99999999",            99999999.0,             0 },
        { AdoType::Numeric,  "12.345",              12.345,                 0 },
        { AdoType::Double,   "two",                 QVariant(),             Rt::ErrTypeMismatch },
        { AdoType::Double,   "1e400",               QVariant(),             Rt::ErrOverflow },
        { AdoType::Integer,  "-1e400",              QVariant(),             Rt::ErrOverflow },
        { AdoType::Double,   "1e-400",              0.0,                    0 },
        { AdoType::Integer,  "1e-400",              0,                      0 },
        { AdoType::VarWChar, 99999999.0,            "99999999",             0 },
        { AdoType::VarWChar, "  blanks kept  ",     "  blanks kept  ",      0 },
    };
    // clang-format on
    for (const auto& c : cases) {
        QVariant bound;
        const int error = errorOf([&] { bound = db_ColumnValue(c.type, c.value, QStringLiteral("Q1")); });
        EXPECT_EQ(error, c.error) << c.type << " " << c.value.toString().toStdString();
        // A refused value leaves bound unset, so there is nothing to compare.
        if (!c.error) {
            EXPECT_EQ(bound, c.bound) << c.type << " " << c.value.toString().toStdString();
            // QVariant compares numbers across types, so qint64(5) equals 5 and the check above
            // would pass with the wrong type. The type is what the driver binds by, hence its own
            // check.
            EXPECT_EQ(bound.typeId(), c.bound.typeId()) << c.value.toString().toStdString();
        }
    }
    // No value and the empty text are null of the column's type (ODBC drivers need the type).
    for (const QVariant& none : { QVariant(), QVariant(QString()), QVariant(QMetaType::fromType<double>()) }) {
        // The column decides the type of the null, not the value: the null double in this list
        // must come out as a null int.
        const QVariant whole = db_ColumnValue(AdoType::Integer, none, QStringLiteral("Q1"));
        EXPECT_TRUE(whole.isNull());
        EXPECT_EQ(whole.typeId(), QMetaType::Int);
        // The same three inputs give a null text for a text column.
        EXPECT_EQ(db_ColumnValue(AdoType::LongVarWChar, none, QStringLiteral("Q1")).typeId(), QMetaType::QString);
    }
    // The message tells text that is no number from a number too large. It quotes the value
    // without surrounding blanks, so " 1e400 " is reported as "1e400".
    const struct {
        int type;
        const char* value;
        const char* message;
    } refusals[] = {
        { AdoType::Integer, "abc", "The value \"abc\" is not a number, so the field Q7 cannot hold it." },
        { AdoType::Double, " 1e400 ",
            "The value \"1e400\" is beyond the range of numbers, so the field Q7 cannot hold it." },
        { AdoType::Integer, "-1e400",
            "The value \"-1e400\" is beyond the range of numbers, so the field Q7 cannot hold it." },
    };
    for (const auto& r : refusals) {
        try {
            // The field name passed here is used for the message, which is why each expected text
            // names Q7.
            db_ColumnValue(r.type, QString::fromLatin1(r.value), QStringLiteral("Q7"));
            // Reached only if nothing was thrown; without it a value wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << r.value << " was taken";
        } catch (const AppError& e) {
            EXPECT_EQ(e.text(), QString::fromLatin1(r.message));
        }
    }
}

// The same code can mean different things by database kind: 3 is a decimal for DB2 but is ignored
// for SQLite, where the int value type decides. The second table maps declared type names, where
// case and a length such as "(50)" do not matter and an empty declaration counts as VarWChar.
// There BIGINT gives Integer, whereas a driver's code for a LongLong column gives BigInt.
TEST(DbValues, ColumnTypesFromTheDriversDescription)
{
    // Builds a column as a driver would describe it. Value type and SQL type are set separately so
    // that they can disagree, as with decimals read as text. A precision of -1 means none was
    // given, and that decides the fallback: a double with code 1234 is Numeric with precision 3
    // and Double without one.
    const auto field = [](QMetaType::Type meta, int sqlType, int precision = -1) {
        QSqlField f(QStringLiteral("c"), QMetaType(meta));
        f.setSqlType(sqlType);
        f.setPrecision(precision);
        return f;
    };
    // clang-format off
    const struct { QSqlField field; DbKind kind; int type; } cases[] = {
        // ODBC data sources: by the driver's SQL type.
        { field(QMetaType::Int,        4),       DbKind::MySql,     AdoType::Integer },
        { field(QMetaType::Double,     8),       DbKind::SqlServer, AdoType::Double },
        { field(QMetaType::Double,     2, 2),    DbKind::Oracle,    AdoType::Numeric },
        { field(QMetaType::QString,    3, 2),    DbKind::DB2,       AdoType::Numeric },   // decimals read as text
        { field(QMetaType::QString,    -9),      DbKind::SqlServer, AdoType::VarWChar },
        { field(QMetaType::QString,    -1),      DbKind::MySql,     AdoType::LongVarWChar },
        { field(QMetaType::QString,    -10),     DbKind::SqlServer, AdoType::LongVarWChar },
        { field(QMetaType::LongLong,   -5),      DbKind::MySql,     AdoType::BigInt },
        { field(QMetaType::QDateTime,  93),      DbKind::SqlServer, AdoType::DBTimeStamp },
        // A type the table does not know: by the value type, precision and scale.
        { field(QMetaType::Double,     1234, 3), DbKind::Other,     AdoType::Numeric },
        { field(QMetaType::Double,     1234),    DbKind::Other,     AdoType::Double },
        { field(QMetaType::Int,        1234),    DbKind::Other,     AdoType::Integer },
        // SQLite's own codes are storage classes, not SQL types: by the value type.
        { field(QMetaType::Int,        3),       DbKind::SQLite,    AdoType::Integer },
        { field(QMetaType::Double,     1),       DbKind::SQLite,    AdoType::Double },
        { field(QMetaType::QString,    4, 2),    DbKind::SQLite,    AdoType::VarWChar },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(db_AdoTypeOfField(c.field, c.kind), c.type) << c.field.typeID() << " " << int(c.kind);

    // clang-format off
    const struct { const char* declared; int type; } declared[] = {
        { "INTEGER", AdoType::Integer }, { "int", AdoType::Integer }, { "BIGINT", AdoType::Integer },
        { "REAL", AdoType::Double }, { "double precision", AdoType::Double }, { "FLOAT", AdoType::Double },
        { "VARCHAR(50)", AdoType::VarWChar }, { "NVARCHAR", AdoType::VarWChar }, { "", AdoType::VarWChar },
        { "TEXT", AdoType::LongVarWChar }, { "MEMO", AdoType::LongVarWChar }, { "CLOB", AdoType::LongVarWChar },
        { "NUMERIC(10,2)", AdoType::Numeric }, { "BLOB", AdoType::LongVarBinary },
    };
    // clang-format on
    for (const auto& d : declared)
        EXPECT_EQ(db_AdoTypeOfDeclared(QString::fromLatin1(d.declared)), d.type) << d.declared;
}

} // namespace
