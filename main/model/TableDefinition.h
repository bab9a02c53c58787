// The definition of a response table that the Access-file stores create: its columns in order,
// each with its name, its data type code and, for variable-length text, its size. The store
// turns it into its own DDL.
#pragma once

#include <QList>
#include <QString>
#include <optional>

// The data type codes of columns, as the stores and their callers name them: the codes the
// Access-file stores create answer columns with, and those the database layer reports for the
// columns it reads (a SQL store writes a value by its column's code).
namespace AdoType {
constexpr int SmallInt = 2; // 16-bit whole number
constexpr int Integer = 3; // 32-bit whole number (Long)
constexpr int Single = 4;
constexpr int Double = 5;
constexpr int Date = 7;
constexpr int Boolean = 11;
constexpr int BigInt = 20; // 64-bit whole number
constexpr int Numeric = 131; // exact decimal number
constexpr int DBTimeStamp = 135; // date and time
constexpr int VarWChar = 202; // variable-length text of a defined size
constexpr int LongVarWChar = 203; // long text
constexpr int LongVarBinary = 205; // bytes
} // namespace AdoType

struct ColumnDefinition {
    QString Name;
    int Type = AdoType::VarWChar;
    // Set only for variable-length text whose size is not the default 50.
    std::optional<int> DefinedSize;
    bool Nullable = true;
};

struct TableDefinition {
    QString Name;
    QList<ColumnDefinition> Columns;
};

// Appends a nullable column: its name, its type and, when the type is variable-length text and
// the size is not 50, its defined size. An empty name, or the name of a column the table already
// has (compared without regard to case, as the databases compare column names), is reported as
// "AddColumn" and appends nothing.
void AddColumn(TableDefinition& table, const QString& Name, int Type, int DefinedSize);
