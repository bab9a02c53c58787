// unixODBC's functions the program calls (listing the data sources, rows bound and rows read in
// blocks on the connection of Qt's ODBC driver), taken from libodbc.so.2 on their first use. Qt's
// ODBC driver loads the same library, so handles of the driver's connection are handles of this
// library too.
#pragma once

#include "host/LibraryOnFirstUse.h"

#include <sql.h>
#include <sqlext.h>

struct OdbcFunctions {
    decltype(&::SQLAllocHandle) SQLAllocHandle = nullptr;
    decltype(&::SQLBindCol) SQLBindCol = nullptr;
    decltype(&::SQLBindParameter) SQLBindParameter = nullptr;
    decltype(&::SQLDataSources) SQLDataSources = nullptr;
    decltype(&::SQLDescribeColW) SQLDescribeColW = nullptr;
    decltype(&::SQLExecute) SQLExecute = nullptr;
    decltype(&::SQLFetch) SQLFetch = nullptr;
    decltype(&::SQLFetchScroll) SQLFetchScroll = nullptr;
    decltype(&::SQLFreeHandle) SQLFreeHandle = nullptr;
    decltype(&::SQLFreeStmt) SQLFreeStmt = nullptr;
    decltype(&::SQLGetDiagRecW) SQLGetDiagRecW = nullptr;
    decltype(&::SQLGetStmtAttr) SQLGetStmtAttr = nullptr;
    decltype(&::SQLNumResultCols) SQLNumResultCols = nullptr;
    decltype(&::SQLPrepareW) SQLPrepareW = nullptr;
    decltype(&::SQLSetEnvAttr) SQLSetEnvAttr = nullptr;
    decltype(&::SQLSetStmtAttr) SQLSetStmtAttr = nullptr;
};

// The library with its table; its name is changed only by tests.
LibraryOnFirstUse<OdbcFunctions>& odbcLibrary();

// The functions, the library loaded on the first call; throws an AppError naming the library
// when it or one of the functions is missing.
inline const OdbcFunctions& odbc()
{
    return odbcLibrary().functions();
}
