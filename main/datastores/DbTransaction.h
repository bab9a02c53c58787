// A transaction on a connection for the life of the object: what runs between its making and
// commit() is kept together, and rolled back when the object goes without commit() (a failure
// thrown through it). Transactions nest: an inner one is a savepoint of the outer one, so an
// inner failure undoes only the inner work and the outer one goes on.
#pragma once

#include <QString>
#include <functional>

class DbConnection;

class DbTransaction {
public:
    // Begins the transaction (or the savepoint); throws AppError when the database refuses.
    explicit DbTransaction(DbConnection& connection);
    // Rolls back unless committed; never throws (a refused rollback is reported).
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    // Makes the work lasting (for an inner transaction: part of the outer one). Throws AppError
    // when the database refuses; the work is then rolled back when the object goes.
    void commit();

private:
    DbConnection& mConnection;
    int mLevel;
    bool mDone = false;
};

// Runs `work` in a transaction of its own and commits it: the database work of one call of a store
// that can open its connection again. When that work fails and the store's `reopen` opens the
// connection again, the work runs again whole in a new transaction; what the failed run did went
// with its transaction, so it is written once. `reopen` hears the SQLSTATE of the failure (also of
// a refused begin, the first thing a connection that the server closed meets) and says whether it
// opened the connection again: only after a lost connection (class 08), and only as often as its
// own count allows. Any other failure is thrown (AppError), and so is every failure of work run
// inside a transaction the caller holds: that one cannot be run again here. `connection` gives
// the store's connection as it is at each attempt.
void db_RetriedTransaction(const std::function<DbConnection&()>& connection,
    const std::function<bool(const QString& state)>& reopen, const std::function<void()>& work);
