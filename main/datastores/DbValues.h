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
// number.
std::optional<double> db_NumberFromText(const QString& text);
// A number as the stores write it: whole numbers up to 2^53 without a fraction, others in the
// shortest form that reads back as the same double ("2.5", "123456789.25", "1e+20").
QString db_NumberText(double value);
// A value read from a database as the text the grid and the record tables show: empty for null,
// numbers as db_NumberText, Booleans as "True"/"False", texts as they are.
QString db_ValueText(const QVariant& value);

// The value to bind for a column of the type: null for a null value or the empty text; for a
// whole-number column the number rounded half to even (a 32-bit Long, 16-bit SmallInt or 64-bit
// BigInt: out of range throws AppError(6)); for a decimal column the double; for text columns the
// text (numbers as db_NumberText). A value that is no number, bound for a number column, throws
// AppError(13) naming the value and the column.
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
