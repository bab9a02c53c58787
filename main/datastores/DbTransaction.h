// A transaction on a connection for the life of the object: what runs between its making and
// commit() is kept together, and rolled back when the object goes without commit() (a failure
// thrown through it). Transactions nest: an inner one is a savepoint of the outer one, so an
// inner failure undoes only the inner work and the outer one goes on.
#pragma once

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
