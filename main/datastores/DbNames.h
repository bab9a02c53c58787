// The kinds of database the stores talk to, and the names they may put into SQL. Values never go
// into SQL text (they are bound); table and column names do, so each one is checked against the
// field-name rules before any statement is built and quoted for the kind of database:
//
//   a letter first, then letters, digits, "_" and "-"; at most the kind's longest name.
//
// A name that breaks the rules is refused with AppError(3125), whose text tells the user which
// name and why.
#pragma once

#include <QString>

enum class DbKind {
    SQLite, // the embedded response database files
    SqlServer,
    Oracle,
    MySql,
    DB2,
    Sybase,
    Other, // an ODBC data source of another kind
};

// The longest table or column name the kind takes, in characters.
int db_MaxNameLength(DbKind kind);
// Throws AppError(3125) when the name breaks the rules above.
void db_CheckName(DbKind kind, const QString& name);
// The checked name quoted for the kind: "name" (SQLite, Oracle, DB2 and other kinds), [name]
// (SQL Server, Sybase) or `name` (MySQL).
QString db_QuoteName(DbKind kind, const QString& name);
