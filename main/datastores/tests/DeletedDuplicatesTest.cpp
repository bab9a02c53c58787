// The file of deleted duplicate records of both SQL stores over an SQLite database: a record
// whose answers hold line breaks, tabs, quotes, commas or blanks at their ends is one line of the
// file and reads back as it was (DeletedDuplicatesCheck.h; the same over MariaDB in
// mariadb/DeletedDuplicatesMariaDbTest.cpp).
#include "DeletedDuplicatesCheck.h"

TEST(DeletedDuplicates, TheFileReadsBackIntoExactlyTheDeletedRecordsOverSqlite)
{
    for (const DeletedDuplicates::StoreCase& store : DeletedDuplicates::storeCases()) {
        auto db = std::make_shared<DbConnection>();
        db->openFile(TestEnv::freshDir(QStringLiteral("sqlite")) + QLatin1String("/responses.db"), true);
        DeletedDuplicates::check(store, db, QStringLiteral("SQLite"));
        db->close();
    }
}
