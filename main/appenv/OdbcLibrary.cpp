/*
 * Fills a table of ODBC function pointers by name, through one program-wide loader that is built
 * when first asked for.
 */
#include "appenv/OdbcLibrary.h"

namespace {

void fill(OdbcFunctions& f, LibraryResolver& from)
{
// Field and symbol name come from one token, so they cannot differ. A new field in OdbcFunctions
// needs its line here, or it stays null.
#define QUORVEX_TAKE(name) from.take(f.name, #name)
    QUORVEX_TAKE(SQLAllocHandle);
    QUORVEX_TAKE(SQLBindCol);
    QUORVEX_TAKE(SQLBindParameter);
    QUORVEX_TAKE(SQLDataSources);
    QUORVEX_TAKE(SQLDescribeColW);
    QUORVEX_TAKE(SQLExecute);
    QUORVEX_TAKE(SQLFetch);
    QUORVEX_TAKE(SQLFetchScroll);
    QUORVEX_TAKE(SQLFreeHandle);
    QUORVEX_TAKE(SQLFreeStmt);
    QUORVEX_TAKE(SQLGetDiagRecW);
    QUORVEX_TAKE(SQLGetStmtAttr);
    QUORVEX_TAKE(SQLNumResultCols);
    QUORVEX_TAKE(SQLPrepareW);
    QUORVEX_TAKE(SQLSetEnvAttr);
    QUORVEX_TAKE(SQLSetStmtAttr);
#undef QUORVEX_TAKE
}

} // namespace

LibraryOnFirstUse<OdbcFunctions>& odbcLibrary()
{
    static LibraryOnFirstUse<OdbcFunctions> library(
        QStringLiteral("odbc"), 2, QStringLiteral("ODBC driver manager (unixODBC)"), fill);
    return library;
}
