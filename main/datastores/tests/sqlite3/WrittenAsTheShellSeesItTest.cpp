// What the database layer wrote, as the sqlite3 shell reads the file: numbers stored as numbers
// of full precision, texts byte for byte, and nothing of a transaction that failed.
#include "Sqlite3Shell.h"

#include "datastores/DbConnection.h"
#include "datastores/DbTransaction.h"
#include "host/AppError.h"
#include "testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(WrittenAsTheShellSeesIt, NumbersTextsAndFailedWork)
{
    if (Sqlite3Shell::program().isEmpty())
        GTEST_SKIP() << "the sqlite3 shell is not installed (Debian package sqlite3)";
    const QString path = TestEnv::freshDir(QStringLiteral("shell")) + QLatin1String("/responses.mdb");
    {
        // The connection lives in this block only, so it is gone before the shell opens the file.
        DbConnection db;
        db.openFile(path, true);
        TableDefinition table;
        table.Name = QStringLiteral("Answers0");
        AddColumn(table, QStringLiteral("RecordId"), AdoType::Integer, 0);
        AddColumn(table, QStringLiteral("Q1"), AdoType::Integer, 0);
        AddColumn(table, QStringLiteral("Q2"), AdoType::Double, 0);
        AddColumn(table, QStringLiteral("Q3"), AdoType::LongVarWChar, 0);
        db.createTable(table, QStringLiteral("RecordId"));
        const QStringList names { "Q1", "Q2", "Q3" };
        db.insertRow(table.Name, names, { "123456789", "99999999", "it's a \\ back'slash" });
        // A fraction in an integer column loses its half towards zero: "2.5" is stored as 2, and
        // "-2.5" in the next row as -2. The empty text becomes a null, not an empty string.
        db.insertRow(table.Name, names, { "2.5", "123456789.25", "" });
        db.insertRow(table.Name, names, { "-2.5", "1,250.5", "Grüße\ttab" });
        try {
            // The first row would be accepted alone, but "abc" is no number for Q1 and its insert
            // throws. The commit is then never reached, and leaving the scope must take the first
            // row back too. The empty catch expects this; the query below is what checks it, as a
            // row left behind would show as a fourth line.
            DbTransaction work(db);
            db.insertRow(table.Name, names, { "4", "4", "part of a failed record" });
            db.insertRow(table.Name, names, { "abc", "4", "refused" });
            work.commit();
        } catch (const AppError&) {
        }
    }
    // typeof shows how a value is really stored, and 17 significant digits are enough to tell any
    // two doubles apart, so a loss of precision in 123456789.25 would show.
    EXPECT_EQ(Sqlite3Shell::query(path,
                  QStringLiteral("SELECT RecordId, typeof(Q1), Q1, typeof(Q2), printf('%.17g', Q2), Q3 FROM Answers0 "
                                 "ORDER BY RecordId")),
        QStringLiteral("1|integer|123456789|real|99999999|it's a \\ back'slash\n"
                       "2|integer|2|real|123456789.25|<null>\n"
                       "3|integer|-2|real|1250.5|Grüße\ttab\n"));
}

} // namespace
