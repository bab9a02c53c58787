// The file of deleted duplicate records of both SQL stores over MariaDB: a record whose answers
// hold line breaks, tabs, quotes, commas or blanks at their ends is one line of the file and
// reads back as it was (datastores/tests/DeletedDuplicatesCheck.h; the same over SQLite in
// DeletedDuplicatesTest.cpp).
#include "datastores/tests/DeletedDuplicatesCheck.h"
#include "testsupport/mariadb/MariaDbTestSupport.h"

using MariaDbTest::MariaDbFixture;

class DeletedDuplicatesMariaDb : public MariaDbFixture { };

TEST_F(DeletedDuplicatesMariaDb, TheFileReadsBackIntoExactlyTheDeletedRecords)
{
    for (const DeletedDuplicates::StoreCase& store : DeletedDuplicates::storeCases()) {
        auto db = std::make_shared<DbConnection>();
        db->openDataSource(QStringLiteral("Sales"), user(), password(), DbKind::MySql);
        DeletedDuplicates::check(store, db, QStringLiteral("MySQL"));
        db->close();
    }
}
