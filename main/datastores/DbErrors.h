// How a failure of the database reaches the stores: an AppError carrying the number of a failed
// database operation and the database's own text, with the driver's error code (an SQLSTATE for
// ODBC data sources) after it, so the "Database Error" box and the diagnostics tell what
// happened.
#pragma once

#include "host/AppError.h"

#include <QString>

class QSqlError;

// The number of every failure the database reports (the data provider's "unspecified error").
constexpr int kDbErrorNumber = -2147467259;

AppError dbError(const QSqlError& error);

// The SQLSTATE of an ODBC failure (five characters, the first the driver reported), "" when the
// error carries none. Class "08" is a failed or lost connection.
QString db_SqlState(const QSqlError& error);
