/*
 * Ties a level of nesting on a DbConnection to an object's life, and builds the retry loop on
 * that. Each object remembers the depth it opened, and commits or rolls back only while the
 * connection is at that depth.
 */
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
    // The failure that ends the transaction stays the connection's last one: the rollback, a
    // statement of its own, refused too on a lost connection, does not hide it.
    const QString state = mConnection.mLastSqlState;
    // An exception leaving a destructor would end the program, so both handlers only log.
    try {
        mConnection.rollback();
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("DbTransaction.Rollback"));
    } catch (...) {
        Debug_Log(Rt::ErrInvalidCall, QString(), QStringLiteral("DbTransaction.Rollback"));
    }
    mConnection.mLastSqlState = state;
}

void DbTransaction::commit()
{
    if (mDone)
        return;
    if (mConnection.transactionDepth() != mLevel)
        throw AppError(Rt::ErrInvalidCall, QStringLiteral("A transaction ended before the one inside it."));
    mConnection.commit();
    // Set only once commit() has returned, so a refused commit still leads to the rollback in the
    // destructor.
    mDone = true;
}

void db_RetriedTransaction(const std::function<DbConnection&()>& connection,
    const std::function<bool(const QString& state)>& reopen, const std::function<void()>& work)
{
    for (;;) {
        DbConnection& db = connection();
        // Read before the transaction begins, as beginning raises the depth.
        const bool own = db.transactionDepth() == 0;
        try {
            // Declared inside the try, so its rollback is over and the SQLSTATE restored before
            // the handler asks reopen().
            DbTransaction transaction(db);
            work();
            transaction.commit();
            return;
        } catch (const AppError&) {
            if (!own || !reopen(db.lastSqlState()))
                throw;
        }
    }
}
