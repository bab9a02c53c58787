#include "datastores/DbTransaction.h"

#include "datastores/DbConnection.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"

DbTransaction::DbTransaction(DbConnection& connection)
    : mConnection(connection)
    , mLevel(connection.transactionDepth() + 1)
{
    mConnection.begin();
}

DbTransaction::~DbTransaction()
{
    if (mDone || mConnection.transactionDepth() != mLevel)
        return;
    try {
        mConnection.rollback();
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("DbTransaction.Rollback"));
    } catch (...) {
        Debug_Log(Rt::ErrInvalidCall, QString(), QStringLiteral("DbTransaction.Rollback"));
    }
}

void DbTransaction::commit()
{
    if (mDone)
        return;
    if (mConnection.transactionDepth() != mLevel)
        throw AppError(Rt::ErrInvalidCall, QStringLiteral("A transaction ended before the one inside it."));
    mConnection.commit();
    mDone = true;
}
