// The database layer on real SQLite files: values bound and converted by the columns' types (what
// SQLite itself would accept, the stores refuse), numbers exact, texts exact, names refused
// before any statement is built, transactions that leave nothing of failed work, one connection
// per object, a table's rows visited from inside SQLite, in parts read at the same time, and the
// write mark.
#include "StoreTestSupport.h"
#include "appenv/tests/ScopedLibraryName.h"

#include "datastores/DbErrors.h"
#include "datastores/DbTransaction.h"
#include "host/Runtime.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>
#include <mutex>

using StoreTest::rowsOf;
using TestEnv::errorOf;

namespace {

// Fixture with one table whose columns cover the cases the tests need: a whole number, a double, a
// long text and a text of limited size. The last column's name has a hyphen, so plain SQL must
// quote it, as stored() does.
class DbConnectionTest : public StoreTest::DatabaseFile {
protected:
    void SetUp() override
    {
        // The base fixture must run first: createTable below already needs its open connection.
        DatabaseFile::SetUp();
        TableDefinition table;
        table.Name = QStringLiteral("Answers0");
        AddColumn(table, QStringLiteral("RecordId"), AdoType::Integer, 0);
        AddColumn(table, QStringLiteral("Q1"), AdoType::Integer, 0);
        AddColumn(table, QStringLiteral("Q2"), AdoType::Double, 0);
        AddColumn(table, QStringLiteral("Q3"), AdoType::LongVarWChar, 0);
        AddColumn(table, QStringLiteral("Q4-a"), AdoType::VarWChar, 50);
        // RecordId is named as the key column. Rows inserted without it get their key from the
        // table, and insertRow returns that key.
        db.createTable(table, QStringLiteral("RecordId"));
    }

    // The values of the new row, read back as texts.
    QStringList stored(const QStringList& names, const QVariantList& values)
    {
        // The key that insertRow returns picks out exactly the new row, whatever else earlier
        // cases left in the table. A refused value throws here, before anything is read.
        const int64_t id = db.insertRow(QStringLiteral("Answers0"), names, values);
        // The columns stand in the same order as the list the conversion test searches for its
        // index. The cast to qint64 gives QVariant a type it has a constructor for, since int64_t
        // can be plain long.
        const QList<QStringList> rows = rowsOf(db,
            QStringLiteral("SELECT Q1, Q2, Q3, \"Q4-a\" FROM Answers0 WHERE RecordId = ?"), { QVariant(qint64(id)) });
        // value(0) gives an empty list when no row was found, so a test then fails on its
        // comparison instead of on an index out of range.
        return rows.value(0);
    }

    // COUNT(*) gives one row even for an empty table, so at(0).at(0) is in range.
    int64_t count() { return rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM Answers0")).at(0).at(0).toLongLong(); }
};

// Each case writes one value into one column. An error of 0 means the value is accepted and must
// read back as the stored text; any other number is the error expected, and then there is no
// stored text. 2147483647 is the largest 32-bit whole number, so the next one overflows. In single
// precision 99999999 would become 100000000 and 123456789 would become 123456792, so these cases
// show that no digits are lost on the way.
TEST_F(DbConnectionTest, ValuesAreConvertedByTheColumnsTypes)
{
    // clang-format off
    const struct { const char* column; QVariant value; const char* stored; int error; } cases[] = {
        { "Q1", "2.5",          "2",            0 },  // halves to the even neighbour
        { "Q1", "-2.5",         "-2",           0 },
        { "Q1", "3.5",          "4",            0 },
        { "Q1", 2.5,            "2",            0 },
        { "Q1", "123456789",    "123456789",    0 },  // never through single precision
        { "Q1", "99999999",     "99999999",     0 },
        { "Q1", " 1,250 ",      "1250",         0 },  // grouping commas, blanks around
        { "Q1", "&H10",         "16",           0 },
        { "Q1", "2147483647",   "2147483647",   0 },
        { "Q1", "2147483648",   nullptr,        Rt::ErrOverflow },
        { "Q1", "abc",          nullptr,        Rt::ErrTypeMismatch },
        { "Q1", "12abc",        nullptr,        Rt::ErrTypeMismatch },
        { "Q1", "",             "",             0 },  // the empty text stores no value
        { "Q2", "123456789.25", "123456789.25", 0 },
        { "Q2", "99999999",     "99999999",     0 },
        { "Q2", "1,250.5",      "1250.5",       0 },
        { "Q2", 0.1,            "0.1",          0 },
        { "Q2", "1e300",        "1e+300",       0 },
        { "Q2", "x",            nullptr,        Rt::ErrTypeMismatch },
        { "Q3", "O'Brien said \"hi\" \\ back\\slash; --", "O'Brien said \"hi\" \\ back\\slash; --", 0 },
        { "Q3", 2.5,            "2.5",          0 },  // a number into text: written as C would
        { "Q3", "",             "",             0 },
        { "Q4-a", "a\tb\r\nc",  "a\tb\r\nc",    0 },
    };
    // clang-format on
    const QStringList columns { "Q1", "Q2", "Q3", "Q4-a" };
    // The cases share one table and their rows pile up, which is why a refusal is checked against
    // the count taken just before it and not against zero.
    for (const auto& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        const int64_t before = count();
        QStringList row;
        // The assignment happens inside the call, so row stays empty when stored() throws.
        const int error = errorOf([&] { row = stored({ column }, { c.value }); });
        EXPECT_EQ(error, c.error) << c.column << " " << c.value.toString().toStdString();
        // A refused value must leave no row behind, not even one with the column empty. There is
        // nothing to read back, so the comparison below is skipped.
        if (c.error) {
            EXPECT_EQ(count(), before) << c.value.toString().toStdString();
            continue;
        }
        // The index in columns is also the position in the SELECT of stored(). A column added to
        // one must be added to the other at the same place.
        EXPECT_EQ(row.value(int(columns.indexOf(column))), QString::fromUtf8(c.stored))
            << c.column << " " << c.value.toString().toStdString();
    }
}

TEST_F(DbConnectionTest, TheGuardLeavesNoRowOfWorkThatFailed)
{
    {
        // The guard begins the transaction here and ends it when the block is left. Without a
        // commit() its destructor rolls back.
        DbTransaction work(db);
        db.insertRow(QStringLiteral("Answers0"), { "Q3" }, { "first part" });
        // The refused insert throws but does not end the transaction by itself. The first row
        // stays visible until the guard goes.
        EXPECT_EQ(errorOf([&] { db.insertRow(QStringLiteral("Answers0"), { "Q1" }, { "abc" }); }), Rt::ErrTypeMismatch);
        EXPECT_EQ(count(), 1); // inside the transaction the first part is there
    } // not committed: rolled back
    EXPECT_EQ(count(), 0);
    // The depth must be back at 0, otherwise the next guard would count as a nested one and its
    // commit would not reach the file.
    EXPECT_EQ(db.transactionDepth(), 0);

    // Nested: the inner failure undoes the inner work alone.
    {
        DbTransaction batch(db);
        db.insertRow(QStringLiteral("Answers0"), { "Q3" }, { "kept" });
        {
            // This guard leaves its block without a commit, so only its own row is undone. The row
            // "kept", written by the outer guard before it, survives.
            DbTransaction record(db);
            db.insertRow(QStringLiteral("Answers0"), { "Q3" }, { "refused" });
        }
        {
            DbTransaction record(db);
            db.insertRow(QStringLiteral("Answers0"), { "Q3" }, { "also kept" });
            // An inner commit hands the row to the outer transaction, and it is the commit of
            // batch that makes it last.
            record.commit();
        }
        batch.commit();
    }
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT Q3 FROM Answers0 ORDER BY RecordId")),
        (QList<QStringList> { { "kept" }, { "also kept" } }));

    // Reopened, the file holds what was committed.
    db.close();
    db.openFile(path);
    EXPECT_EQ(count(), 2);
}

TEST_F(DbConnectionTest, KeysComeFromTheTableAndAreNeverReused)
{
    // With no columns named, the row gets its key and nothing else.
    const int64_t first = db.insertRow(QStringLiteral("Answers0"), {}, {});
    const int64_t second = db.insertRow(QStringLiteral("Answers0"), { "Q1" }, { 7 });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // Row 2 holds the highest key when it is deleted. Taking the highest remaining key plus one
    // would give 2 again, so the 3 that follows shows that used keys are remembered.
    EXPECT_EQ(db.execute(QStringLiteral("DELETE FROM Answers0 WHERE RecordId = ?"), { QVariant(2) }), 1);
    EXPECT_EQ(db.insertRow(QStringLiteral("Answers0"), {}, {}), 3);
    // An explicit key is written as given.
    EXPECT_EQ(db.insertRow(QStringLiteral("Answers0"), { "RecordId", "Q1" }, { "17", "5" }), 17);
    // Updates convert like inserts: "8.5" becomes 8, the even neighbour, and the empty text
    // becomes NULL. The key column is found in another letter case, and the key may be given as
    // text.
    EXPECT_EQ(
        db.updateRows(QStringLiteral("Answers0"), { "Q1", "Q3" }, { "8.5", "" }, QStringLiteral("recordid"), "17"), 1);
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT Q1, Q3 IS NULL FROM Answers0 WHERE RecordId = 17")),
        (QList<QStringList> { { "8", "1" } }));
    // A key that matches no row is not an error; the result is the number of rows changed, here 0.
    EXPECT_EQ(db.updateRows(QStringLiteral("Answers0"), { "Q1" }, { "1" }, QStringLiteral("RecordId"), "99"), 0);
}

// A bad table name and a bad name given to quote() fail with 3125. A bad column name fails with
// 3265, because it is looked up among the table's columns and not found there.
TEST_F(DbConnectionTest, NamesAreRefusedBeforeAnyStatementIsBuilt)
{
    // clang-format off
    const char* const refused[] = { "a;drop", "Answers0; DROP TABLE Answers0", "", "1abc", "_x", "Q 1", "Q1\"", "Q.1",
                                    "a]b" };
    // clang-format on
    for (const char* name : refused) {
        const QString n = QString::fromUtf8(name);
        EXPECT_EQ(errorOf([&] { db.insertRow(n, { "Q1" }, { 1 }); }), 3125) << name;
        EXPECT_EQ(errorOf([&] { db.insertRow(QStringLiteral("Answers0"), { n }, { 1 }); }), 3265)
            << name; // a column the table lacks, whatever its name
        EXPECT_EQ(errorOf([&] { db.quote(n); }), 3125) << name;
    }
    // No row was added and the table still stands, although some of the names carry a DROP TABLE.
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(db.tables(), QStringList { "Answers0" });
    // A hyphen is allowed inside a name, and the result comes back in double quotes, ready to be
    // put into a statement.
    EXPECT_EQ(db.quote(QStringLiteral("Q4-a")), QStringLiteral("\"Q4-a\""));
}

TEST_F(DbConnectionTest, ColumnsKeepTheirTypesAndFailuresCarryTheDatabasesText)
{
    // The table is found although its name is written here in another letter case.
    const std::vector<DbColumn>& columns = db.columns(QStringLiteral("answers0"));
    QStringList described;
    for (const DbColumn& c : columns)
        described.append(c.name + u'=' + QString::number(c.type));
    // The numbers are the AdoType values given in SetUp, in the order of the columns: 3 for
    // Integer, 5 for Double, 203 for LongVarWChar and 202 for VarWChar.
    EXPECT_EQ(described, (QStringList { "RecordId=3", "Q1=3", "Q2=5", "Q3=203", "Q4-a=202" }));
    // column() ignores letter case too, and answers an unknown name with a null pointer where
    // columns() throws for an unknown table.
    ASSERT_NE(db.column(QStringLiteral("Answers0"), QStringLiteral("q4-A")), nullptr);
    EXPECT_EQ(db.column(QStringLiteral("Answers0"), QStringLiteral("Q9")), nullptr);

    try {
        db.read(QStringLiteral("SELECT * FROM Missing"));
        // FAIL ends the test when nothing was thrown, so the catch block is the only way to go on.
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), kDbErrorNumber);
        EXPECT_TRUE(e.text().contains(QLatin1String("no such table: Missing"))) << e.text().toStdString();
    }
    EXPECT_EQ(errorOf([&] { db.columns(QStringLiteral("Missing")); }), kDbErrorNumber);

    // A new column is seen after the table changed.
    db.execute(QStringLiteral("ALTER TABLE Answers0 ADD COLUMN Q5 REAL"));
    // The five columns of SetUp plus Q5. The list is asked for anew, so one remembered from before
    // the change would show here.
    EXPECT_EQ(db.columns(QStringLiteral("Answers0")).size(), 6u);
}

// typeof() reports the storage class of the single value, so each case shows which kind was bound.
// A null QString is bound as NULL while an empty one is bound as an empty text. The byte array is
// given its length, 4, so the zero byte inside it does not cut it short.
TEST_F(DbConnectionTest, BoundValuesAreStoredAsTheirKinds)
{
    db.execute(QStringLiteral("CREATE TABLE t (v)")); // no declared type: stored as bound
    // clang-format off
    const struct { QVariant value; const char* type; const char* stored; } cases[] = {
        { QVariant(),                                  "null",    "" },
        { QVariant(QString()),                         "null",    "" },
        { QVariant(QStringLiteral("")),                "text",    "" },
        { QVariant(QStringLiteral("it's \u00e9 \u2603")), "text", "it's \u00e9 \u2603" },
        { QVariant(7),                                 "integer", "7" },
        { QVariant(qlonglong(1) << 40),                "integer", "1099511627776" },
        { QVariant(2.5),                               "real",    "2.5" },
        { QVariant(true),                              "integer", "1" },
        { QVariant(QByteArray("ab\0c", 4)),            "blob",    "61620063" },
        { QVariant(QDateTime(QDate(2026, 12, 13), QTime(10, 11, 12, 345))), "text", "2026-12-13T10:11:12.345" },
        { QVariant(QDate(2026, 12, 13)),               "text",    "2026-12-13" },
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(db.execute(QStringLiteral("INSERT INTO t (v) VALUES (?)"), { c.value }), 1);
        // Read straight after the insert, because the next insert on this connection changes it.
        const int64_t id = db.lastInsertId();
        // A blob is read as hex digits, because a cast to text could lose what follows its zero
        // byte. A NULL stays NULL through the cast and arrives as an empty text.
        EXPECT_EQ(rowsOf(db,
                      QStringLiteral("SELECT typeof(v), CASE typeof(v) WHEN 'blob' THEN hex(v) ELSE "
                                     "CAST(v AS TEXT) END FROM t WHERE rowid = ?"),
                      { QVariant(qlonglong(id)) }),
            (QList<QStringList> { { QString::fromUtf8(c.type), QString::fromUtf8(c.stored) } }))
            << c.value.toString().toStdString();
    }
    // The rows of a fresh table are numbered from 1, so the last id equals the number of cases.
    EXPECT_EQ(db.lastInsertId(), int64_t(std::size(cases)));
    // The two NULL rows come from the invalid QVariant and the null QString. The empty text is not
    // among them.
    EXPECT_EQ(db.execute(QStringLiteral("UPDATE t SET v = ? WHERE v IS NULL"), { 0 }), 2);
    // Four texts: the empty one, the one with special characters, the date with time and the date
    // alone.
    EXPECT_EQ(db.execute(QStringLiteral("DELETE FROM t WHERE typeof(v) = ?"), { QStringLiteral("text") }), 4);
    db.execute(QStringLiteral("SELECT v FROM t")); // rows given to execute are passed over
}

// Each case fails at a different point: on a constraint, on preparing, on a second statement in
// the text, while a row is returned, and on the number of values. The number in brackets is
// SQLite's result code, in its extended form for the constraints, as 2067 for UNIQUE. The count
// mismatch has no such code.
TEST_F(DbConnectionTest, AFailedStatementCarriesTheDatabasesTextAndRunsAgainAfterwards)
{
    // The two constraints give the first two cases something to break; the second one needs the
    // value 1 inserted before the loop.
    db.execute(QStringLiteral("CREATE TABLE n (v INTEGER NOT NULL UNIQUE)"));
    const QString insert = QStringLiteral("INSERT INTO n (v) VALUES (?)");
    // clang-format off
    const struct { const char* sql; QVariantList values; const char* text; } cases[] = {
        { "INSERT INTO n (v) VALUES (?)", { QVariant() }, "Unable to fetch row: NOT NULL constraint failed: n.v (1299)" },
        { "INSERT INTO n (v) VALUES (?)", { 1 },          "Unable to fetch row: UNIQUE constraint failed: n.v (2067)" },
        { "INSERT INTO n (w) VALUES (?)", { 2 },
          "Unable to execute statement: table n has no column named w (1)" },
        { "INSERT INTO n (v) VALUES (?); DELETE FROM n", { 2 },
          "Unable to execute multiple statements at a time: not an error (21)" },
        { "INSERT INTO n (v) VALUES (?) RETURNING v / 0 + abs(-9223372036854775807 - 1)", { 2 },
          "Unable to fetch row: integer overflow (1)" },
        { "INSERT INTO n (v) VALUES (?)", { 2, 3 },       "Parameter count mismatch" },
    };
    // clang-format on
    db.execute(insert, { 1 });
    for (const auto& c : cases) {
        try {
            db.execute(QString::fromUtf8(c.sql), c.values);
            // ADD_FAILURE records the failure and lets the loop go on, so the remaining cases
            // still run.
            ADD_FAILURE() << "no error: " << c.sql;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), kDbErrorNumber) << c.sql;
            EXPECT_EQ(e.text(), QString::fromUtf8(c.text)) << c.sql;
        }
        // The statement that failed runs again with good values.
        EXPECT_EQ(db.execute(insert, { 10 + int(&c - cases) }), 1) << c.sql;
    }
    // One row from before the loop and one good row per case, numbered 10 to 15, make 7. A 2 left
    // by a failed statement, such as the one that overflows while returning its row, would raise
    // the count to 8.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT COUNT(*), MIN(v), MAX(v) FROM n")),
        (QList<QStringList> { { "7", "1", "15" } }));
}

// Without its second argument, openFile opens only what exists. The connection then stays closed,
// and using it gives a database error.
TEST(DbConnection, AMissingFileIsRefusedNotMade)
{
    const QString path = TestEnv::freshDir(QStringLiteral("store")) + QLatin1String("/none.mdb");
    DbConnection db;
    EXPECT_EQ(errorOf([&] { db.openFile(path); }), Rt::ErrFileNotFound);
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(errorOf([&] { db.execute(QStringLiteral("SELECT 1")); }), kDbErrorNumber);
    db.close(); // harmless when not open
}

// SQLite's library is loaded when the first database is opened: where it cannot be, opening
// fails with a database error naming it and makes no file; a connection opened before keeps
// working, and the next opening after the library is back succeeds.
TEST(DbConnection, AMissingSqliteLibraryFailsTheOpeningNamingItAndMakesNoFile)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("store"));
    // This connection is opened while the library can still be loaded, so it can show that the
    // failure below does not reach connections already open.
    DbConnection before;
    before.openFile(dir + QLatin1String("/before.mdb"), true);
    before.execute(QStringLiteral("CREATE TABLE t (v INTEGER)"));
    const QString path = dir + QLatin1String("/new.mdb");
    {
        // The wrong name holds for this block. The getter and setter are handed over so that the
        // former name can be put back at its end.
        const AppEnvTest::ScopedLibraryName missing(
            db_SqliteLibraryName, db_SetSqliteLibraryName, QStringLiteral("quorvex-missing-sqlite"));
        DbConnection db;
        QString text;
        int number = 0;
        // Both the number and the text are needed here, and errorOf gives only the number.
        try {
            db.openFile(path, true);
        } catch (const AppError& e) {
            number = e.number();
            text = e.text();
        }
        EXPECT_EQ(number, kDbErrorNumber);
        // The configured name is only the middle part; the prefix and the suffix with the version
        // are added when the library is loaded, and the error shows the whole name.
        EXPECT_TRUE(text.contains(QLatin1String("libquorvex-missing-sqlite.so.0"))) << text.toStdString();
        EXPECT_FALSE(db.isOpen());
        // The opening was allowed to create the file, so its absence shows that the library is
        // tried before the path is touched.
        EXPECT_FALSE(QFileInfo::exists(path));
        // A database in memory needs the library just as much, and fails with the same number.
        EXPECT_EQ(errorOf([&] { db.openMemory(); }), kDbErrorNumber);

        before.insertRow(QStringLiteral("t"), { "v" }, { 3 });
        EXPECT_EQ(rowsOf(before, QStringLiteral("SELECT v FROM t")), (QList<QStringList> { { "3" } }));
    }
    before.close();
    DbConnection db;
    // The same path that failed above now opens, so the failure left nothing in the way.
    db.openFile(path, true);
    db.execute(QStringLiteral("CREATE TABLE t (v INTEGER)"));
    db.insertRow(QStringLiteral("t"), { "v" }, { 4 });
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT v FROM t")), (QList<QStringList> { { "4" } }));
}

TEST(DbConnection, EachObjectHasAConnectionOfItsOwnForItsLife)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("store"));
    // The names are compared with those present at the start, since the process may hold other
    // connections.
    const QStringList before = QSqlDatabase::connectionNames();
    {
        DbConnection a;
        DbConnection b;
        a.openFile(dir + QLatin1String("/a.mdb"), true);
        // No permission to create is needed here, because opening a has already made the file.
        b.openFile(dir + QLatin1String("/a.mdb"));
        a.execute(QStringLiteral("CREATE TABLE t (v INTEGER)"));
        a.insertRow(QStringLiteral("t"), { "v" }, { 5 });
        // Two objects on one file are still two connections: b sees the row once a has written it.
        EXPECT_EQ(rowsOf(b, QStringLiteral("SELECT v FROM t")), (QList<QStringList> { { "5" } }));
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() + 2);
        // Closing b must not close a, although both have the same file open.
        b.close();
        EXPECT_TRUE(a.isOpen());
    }
    // Leaving the block removes both names, also that of a, which was never closed by hand.
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}

TEST_F(DbConnectionTest, ATablesRowsAreVisitedOnceInTheirOrderAlsoInParts)
{
    {
        // One transaction around the 1000 inserts spares SQLite a commit to disk for each of them.
        DbTransaction batch(db);
        // RecordId and Q1 both run from 1 to 1000, and Q3 is NULL in each seventh row. Every row
        // can therefore be checked from its number alone.
        for (int i = 1; i <= 1000; ++i)
            db.insertRow(QStringLiteral("Answers0"), { "Q1", "Q3" },
                { i, i % 7 == 0 ? QVariant() : QVariant(QStringLiteral("t")) });
        batch.commit();
    }
    // Each part's rows (rowid, Q1 and the kind of Q3), in the order handed over.
    struct Seen {
        int64_t rowid;
        int64_t q1;
        DbNativeRow::Kind q3;
    };
    std::vector<std::vector<Seen>> parts;
    // Parts may be handed over from several threads at once, and parts is shared between them.
    std::mutex guard;
    const auto visit = [&](int64_t rowsPerPart, int mostParts) {
        parts.clear();
        // The first handler gets the number of parts before any row arrives. It sizes the outer
        // vector there, so the row handler can index it by part without growing it.
        return db.visitRowsInParts(
            QStringLiteral("Answers0"), { "RecordId", "Q1", "Q3" }, rowsPerPart, mostParts,
            [&](int count) { parts.assign(size_t(count), {}); },
            [&](int part, const DbNativeRow& row) {
                const std::lock_guard lock(guard); // only for the test's own checks
                // The indexes count the columns in the order they were asked for: 0 is RecordId, 1
                // is Q1 and 2 is Q3.
                parts[size_t(part)].push_back({ row.whole(0), row.whole(1), row.kind(2) });
            });
    };
    // Reads the parts one after the other as a single list. A row that is missing, doubled or out
    // of place breaks the running number, which must end one past the last row, at 1001.
    const auto expectEveryRowOnce = [&] {
        int64_t next = 1;
        for (const std::vector<Seen>& part : parts)
            for (const Seen& row : part) {
                EXPECT_EQ(row.rowid, next) << "each part in order, the parts one after the other";
                EXPECT_EQ(row.q1, next);
                EXPECT_EQ(row.q3, next % 7 == 0 ? DbNativeRow::Null : DbNativeRow::Text);
                ++next;
            }
        EXPECT_EQ(next, 1001);
    };
    // clang-format off
    const struct { int64_t rowsPerPart; int mostParts; size_t parts; } cases[] = {
        { 0,    1, 1 },  // visitRowsNatively
        { 100,  3, 3 },  // as many as allowed
        { 400,  8, 2 },  // as many as the rows make
        { 5000, 4, 1 },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowsPerPart);
        // With 100 rows to a part, 1000 rows would make 10 parts, but 3 is the limit. With 400
        // they make 2, since the remainder gets no part of its own, and with 5000 there is still
        // one.
        ASSERT_TRUE(visit(c.rowsPerPart, c.mostParts));
        EXPECT_EQ(parts.size(), c.parts);
        expectEveryRowOnce();
    }

    // Inside a transaction one part, on this connection, which sees what the transaction wrote.
    {
        DbTransaction work(db);
        // Rows 501 to 1000 go, but only inside this transaction. Another connection would still
        // see all 1000, so reading in parts would give the wrong rows here.
        db.execute(QStringLiteral("DELETE FROM Answers0 WHERE RecordId > 500"));
        ASSERT_TRUE(visit(100, 4));
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts.front().size(), 500u);
    }
    // The guard rolled the deletion back, so all 1000 rows are visited again.
    ASSERT_TRUE(visit(100, 4));
    expectEveryRowOnce();

    // A row refused by the handler ends the visit with its failure; the connection goes on.
    const auto refuse = [&](int mostParts) {
        // The handler throws at the row whose Q1 is 600, and the error must reach the caller with
        // its number, whether one part is read or several.
        return errorOf([&] {
            db.visitRowsInParts(
                QStringLiteral("Answers0"), { "Q1" }, 100, mostParts, [](int) {},
                [](int, const DbNativeRow& row) {
                    if (row.whole(0) == 600)
                        throw AppError(13, QStringLiteral("refused"));
                });
        });
    };
    EXPECT_EQ(refuse(1), 13);
    EXPECT_EQ(refuse(4), 13);
    EXPECT_EQ(count(), 1000);
    // A write succeeds after the failed visits, so neither has left a statement or lock in its
    // way.
    db.insertRow(QStringLiteral("Answers0"), { "Q1" }, { 1001 });
    EXPECT_EQ(count(), 1001);
}

TEST_F(DbConnectionTest, TheWriteMarkMovesWithEveryWriteAndNoRead)
{
    uint64_t mark = db.writeMark();
    // Compares the mark with the one from the previous call and remembers the new one. Each call
    // therefore reports only what happened since the last, and every step below must ask once
    // before the next begins.
    const auto moved = [&] {
        const uint64_t now = db.writeMark();
        return std::exchange(mark, now) != now;
    };
    rowsOf(db, QStringLiteral("SELECT * FROM Answers0"));
    db.visitRowsNatively(QStringLiteral("Answers0"), { "Q1" }, [](const DbNativeRow&) {});
    EXPECT_FALSE(moved()) << "reads";
    db.insertRow(QStringLiteral("Answers0"), { "Q1" }, { 1 });
    EXPECT_TRUE(moved()) << "a row added";
    {
        DbTransaction work(db);
        db.updateRows(QStringLiteral("Answers0"), { "Q1" }, { 2 }, QStringLiteral("RecordId"), 1);
        // The mark moves at the write itself, before anyone knows whether the transaction will be
        // committed.
        EXPECT_TRUE(moved()) << "a row changed";
    }
    // A rollback changes the rows back, so anything remembered from inside the transaction is out
    // of date and the mark has to move again.
    EXPECT_TRUE(moved()) << "a transaction rolled back";
    DbConnection other;
    other.openFile(path);
    // The row added above is still there after the rollback, so this deletion really changes the
    // file.
    other.execute(QStringLiteral("DELETE FROM Answers0"));
    EXPECT_TRUE(moved()) << "another connection's write";
    // Nothing happened since the last call, so asking for the mark does not move it.
    EXPECT_FALSE(moved());
    db.close();
    // The mark can be asked for on a closed connection too, and does not return to the value seen
    // before.
    EXPECT_TRUE(moved()) << "closed";
    db.openFile(path);
    EXPECT_TRUE(moved()) << "opened again";
}

} // namespace
