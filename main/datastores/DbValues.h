// Values between the stores and their databases. Numbers cross as doubles or 64-bit integers,
// never through single precision, and are written as text in the C locale at full precision; a
// number typed as text reads by the runtime's numeric test (an optional sign, digits with ","
// grouping, an optional "." fraction and exponent, or &H/&O forms), so "1,250.5" is 1250.5 in
// every locale. A value bound for a column is converted by the column's type code (AdoType,
// model/TableDefinition.h) first, because the embedded database would keep "abc" in a whole-number
// column where every store expects a refusal.
#pragma once

#include "datastores/DbNames.h"

#include <QString>
#include <QVariant>
#include <optional>

class QSqlField;

// The number a text holds, or no value when the whole text (blanks around it allowed) is no
// number or a number beyond the range of a double ("1e400"): for reading what is stored. A
// number too close to 0 for a double is 0, its nearest double ("1e-400").
std::optional<double> db_NumberFromText(const QString& text);
// The number of a text to be written as a number into `field`: read as db_NumberFromText reads
// it; a text that is no number throws AppError(13), one beyond the range of a double AppError(6),
// each naming the value and the field, so the record is refused and never written with 0.
double db_NumberToWrite(const QString& text, const QString& field);
// A number as the stores write it: whole numbers up to 2^53 without a fraction, others in the
// shortest form that reads back as the same double ("2.5", "123456789.25", "1e+20").
QString db_NumberText(double value);
// A value read from a database as the text the grid and the record tables show: empty for null,
// numbers as db_NumberText, Booleans as "True"/"False", texts as they are.
QString db_ValueText(const QVariant& value);
// Whether the value is held as a whole number wider than a character: a short, int, long or long
// long, signed or not.
bool db_IsWholeNumber(const QVariant& value);

// The value to bind for a column of the type: null for a null value or the empty text; for a
// whole-number column the number rounded half to even (a 32-bit Long, 16-bit SmallInt or 64-bit
// BigInt: out of range throws AppError(6)); for a decimal column the double; for text columns the
// text (numbers as db_NumberText). A value that is no number, bound for a number column, throws
// AppError(13) naming the value and the column; a number beyond the range of a double AppError(6)
// naming them too.
QVariant db_ColumnValue(int adoType, const QVariant& value, const QString& column);

// The type code of a column as the database declared it. SQLite: by its declared type text, with
// SQLite's own affinity rules ("INT" anywhere: Integer; "CHAR": VarWChar; "TEXT", "CLOB" or
// "MEMO": LongVarWChar; "REAL", "FLOA" or "DOUB": Double; "NUMERIC"/"DECIMAL": Numeric; "BLOB":
// LongVarBinary; none: VarWChar).
int db_AdoTypeOfDeclared(const QString& declaredType);
// The type code of a field a driver describes: the ODBC kinds by the driver's SQL type
// (QSqlField::typeID()); SQLite, and a type the table does not know, by the field's value type,
// its precision and scale.
int db_AdoTypeOfField(const QSqlField& field, DbKind kind);
