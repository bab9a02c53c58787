// Rows read in blocks straight from the ODBC driver (DbConnection::readBlocks) against a real
// MariaDB server, with blocks of four rows and buffers of eight bytes so that every edge comes
// up in a small table: rows across and exactly at a block's end, nulls of every kind, values
// longer than their buffer (read whole, also several in one block and with characters of many
// bytes across the pieces), empty texts, non-ASCII texts and bound values; a column of another
// kind read through QtSql; a failing statement.
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "datastores/DbConnection.h"
#include "datastores/DbReader.h"

#include <QDateTime>

using MariaDbTest::MariaDbFixture;

namespace {

struct Row {
    QVariant id, text, name, real, bytes;
};

QString longText(int length)
{
    // One, two, three and four bytes a character in UTF-8.
    const QString pattern = QStringLiteral("aé東😀");
    QString text;
    while (text.size() < length)
        text += pattern;
    return text;
}

class BlockRead : public MariaDbFixture {
protected:
    void SetUp() override
    {
        MariaDbFixture::SetUp();
        if (IsSkipped())
            return;
        db.openDataSource(QStringLiteral("Sales"), user(), password(), DbKind::MySql);
        db.execute(QStringLiteral("CREATE TABLE t (id INT, body TEXT, name VARCHAR(20), real_value DOUBLE, "
                                  "bytes BLOB, made DATETIME) CHARACTER SET utf8mb4"));
    }
    void TearDown() override
    {
        db.close();
        MariaDbFixture::TearDown();
    }

    void insert(const std::vector<Row>& rows)
    {
        for (const Row& row : rows)
            db.execute(QStringLiteral("INSERT INTO t (id, body, name, real_value, bytes) VALUES (?, ?, ?, ?, ?)"),
                { row.id, row.text, row.name, row.real, row.bytes });
    }

    // The rows as readBlocks gives them in blocks of four with buffers of eight bytes.
    std::vector<Row> readBack(const QString& where = QString(), const QVariantList& values = {})
    {
        std::vector<Row> rows;
        DbReader reader = db.readBlocks(
            QLatin1String("SELECT id, body, name, real_value, bytes FROM t ") + where + QLatin1String(" ORDER BY id"),
            values, 4, 8);
        EXPECT_EQ(reader.fieldCount(), 5);
        EXPECT_EQ(reader.indexOf(QStringLiteral("REAL_VALUE")), 3);
        while (reader.next())
            rows.push_back({ reader.value(0), reader.value(1), reader.value(2), reader.value(3), reader.value(4) });
        EXPECT_FALSE(reader.next()); // stays at its end
        return rows;
    }

    DbConnection db;
};

// A cell as the test compares it: its kind and value, nulls apart from empty values.
std::string shown(const QVariant& value)
{
    if (value.isNull())
        return "<null>";
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return "whole " + std::to_string(value.toLongLong());
    case QMetaType::Double:
        return "real " + value.toString().toStdString();
    case QMetaType::QByteArray:
        return "bytes " + value.toByteArray().toHex().toStdString();
    case QMetaType::QString:
        return "text '" + value.toString().toStdString() + "'";
    default:
        return std::string("other ") + value.typeName();
    }
}

void expectRows(const std::vector<Row>& read, const std::vector<Row>& expected)
{
    ASSERT_EQ(read.size(), expected.size());
    for (size_t r = 0; r < read.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const Row& got = read[r];
        const Row& want = expected[r];
        EXPECT_EQ(shown(got.id), shown(want.id.isNull() ? want.id : QVariant(want.id.toLongLong())));
        EXPECT_EQ(shown(got.text), shown(want.text));
        EXPECT_EQ(shown(got.name), shown(want.name));
        EXPECT_EQ(shown(got.real), shown(want.real));
        EXPECT_EQ(shown(got.bytes), shown(want.bytes));
    }
}

TEST_F(BlockRead, RowsComeWholeAcrossBlocksWithNullsLongAndNonAsciiValues)
{
    const QByteArray longBytes = QByteArray(37, '\x01') + QByteArray("\x00\xff", 2);
    const struct {
        const char* name;
        int rows;
    } sizes[] = { { "one row", 1 }, { "exactly two blocks", 8 }, { "one past two blocks", 9 } };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        db.execute(QStringLiteral("DELETE FROM t"));
        std::vector<Row> rows;
        for (int i = 1; i <= size.rows; ++i) {
            Row row { qlonglong(i), QStringLiteral("r%1").arg(i), QStringLiteral("n%1").arg(i), 0.5 * i,
                QByteArray(1, char(i)) };
            switch (i % 8) {
            case 2: // nulls of every kind
                row = { qlonglong(i), QVariant(QMetaType::fromType<QString>()),
                    QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<double>()),
                    QVariant(QMetaType::fromType<QByteArray>()) };
                break;
            case 3: // longer than the buffers, two in one row, non-ASCII split across the pieces
                row.text = longText(1001);
                row.name = QStringLiteral("Zoë Müller 東京");
                row.bytes = longBytes;
                break;
            case 4: // empty values
                row.text = QStringLiteral("");
                row.name = QStringLiteral("");
                row.bytes = QByteArray("");
                break;
            case 0: // the last of a block: a value exactly filling the buffer and one just past it
                row.text = QStringLiteral("1234567");
                row.name = QStringLiteral("12345678");
                break;
            }
            rows.push_back(row);
        }
        insert(rows);
        expectRows(readBack(), rows);
    }
}

TEST_F(BlockRead, BoundValuesOfEveryKindSelectTheRows)
{
    insert({ { qlonglong(1), QStringLiteral("O'Fallon"), QStringLiteral("Zoë"), 1.5, QByteArray("a") },
        { qlonglong(2), QStringLiteral("東京"), QStringLiteral("x"), 2.5, QByteArray("b") },
        { qlonglong(3), QStringLiteral("O'Fallon"), QVariant(QMetaType::fromType<QString>()), 3.5, QByteArray("c") } });
    const struct {
        const char* where;
        QVariantList values;
        std::vector<int> ids;
    } cases[] = {
        { "WHERE body = ?", { QStringLiteral("O'Fallon") }, { 1, 3 } },
        { "WHERE body = ? OR name = ?", { QStringLiteral("東京"), QStringLiteral("Zoë") }, { 1, 2 } },
        { "WHERE id > ? AND real_value < ?", { qlonglong(1), 3.0 }, { 2 } },
        { "WHERE bytes = ?", { QByteArray("c") }, { 3 } },
        { "WHERE name <=> ?", { QVariant(QMetaType::fromType<QString>()) }, { 3 } },
        { "WHERE body = ?", { QStringLiteral("O'Fallon' OR '1'='1") }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        std::vector<int> ids;
        for (const Row& row : readBack(QString::fromLatin1(c.where), c.values))
            ids.push_back(row.id.toInt());
        EXPECT_EQ(ids, c.ids);
    }
}

// A statement read again is the one kept from the read before, its values and columns bound
// already: each read gives the rows of its own values, whatever kinds and lengths they have, also
// while a reader of the same text is still open and after the table's columns changed.
TEST_F(BlockRead, AStatementReadAgainGivesTheRowsOfItsNewValues)
{
    insert({ { qlonglong(1), QStringLiteral("a"), QStringLiteral("Zoë"), 1.5, QByteArray("x") },
        { qlonglong(2), longText(40), QStringLiteral("b"), 2.5, QByteArray("yy") },
        { qlonglong(3), QStringLiteral("c"), QVariant(QMetaType::fromType<QString>()), 3.5, QByteArray("z") } });
    const QString where = QStringLiteral("WHERE id = ? OR body = ? OR name <=> ?");
    const QVariant noText(QMetaType::fromType<QString>());
    const struct {
        const char* what;
        QVariantList values;
        std::vector<int> ids;
    } reads[] = {
        { "short texts", { qlonglong(1), QStringLiteral("c"), QStringLiteral("none") }, { 1, 3 } },
        { "a longer text than before", { qlonglong(0), longText(40), QStringLiteral("none") }, { 2 } },
        { "a shorter text again", { qlonglong(0), QStringLiteral("a"), QStringLiteral("none") }, { 1 } },
        { "a null where a text was", { qlonglong(0), QStringLiteral("none"), noText }, { 3 } },
        { "a text where a number was", { QStringLiteral("2"), QStringLiteral("none"), QStringLiteral("Zoë") },
            { 1, 2 } },
        { "nothing found", { qlonglong(9), QStringLiteral("none"), QStringLiteral("none") }, {} },
    };
    for (const auto& read : reads) {
        SCOPED_TRACE(read.what);
        std::vector<int> ids;
        for (const Row& row : readBack(where, read.values))
            ids.push_back(row.id.toInt());
        EXPECT_EQ(ids, read.ids);
    }

    // Two readers of one text at once, each with its own values.
    const QString sql = QStringLiteral("SELECT id, name FROM t WHERE id >= ? ORDER BY id");
    DbReader first = db.readBlocks(sql, { qlonglong(2) }, 4, 8);
    DbReader second = db.readBlocks(sql, { qlonglong(3) }, 4, 8);
    ASSERT_TRUE(second.next());
    EXPECT_EQ(second.whole(0), 3);
    EXPECT_TRUE(second.isNull(1));
    EXPECT_FALSE(second.next());
    ASSERT_TRUE(first.next());
    EXPECT_EQ(first.whole(0), 2);
    QString text = QStringLiteral("room used again");
    first.text(1, text);
    EXPECT_EQ(text, QStringLiteral("b"));
    ASSERT_TRUE(first.next());
    first.text(1, text);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(first.next());

    // A column another connection adds between two reads of "SELECT *" is read with the others.
    db.execute(QStringLiteral("ALTER TABLE t DROP COLUMN made")); // every column read in blocks
    DbConnection other;
    other.openDataSource(QStringLiteral("Sales"), user(), password(), DbKind::MySql);
    const QString all = QStringLiteral("SELECT * FROM t WHERE id = ?");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        {
            DbReader reader = db.readBlocks(all, { qlonglong(1) }, 4, 8);
            ASSERT_TRUE(reader.next());
            EXPECT_EQ(reader.fieldCount(), pass ? 6 : 5);
            reader.text(2, text);
            EXPECT_EQ(text, QStringLiteral("Zoë"));
            if (pass) {
                reader.text(5, text);
                EXPECT_EQ(text, QStringLiteral("added"));
            }
        }
        if (!pass)
            other.execute(QStringLiteral("ALTER TABLE t ADD COLUMN note VARCHAR(10) DEFAULT 'added'"));
    }
}

TEST_F(BlockRead, AColumnOfAnotherKindIsReadThroughQtSqlAndAFailureNamesItsState)
{
    db.execute(QStringLiteral("INSERT INTO t (id, body, made) VALUES (1, 'x', '2026-12-14 10:30:00')"));
    DbReader reader
        = db.readBlocks(QStringLiteral("SELECT id, body, made FROM t WHERE id = ?"), { qlonglong(1) }, 4, 8);
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.value(1).toString(), QStringLiteral("x"));
    EXPECT_EQ(reader.value(2).toDateTime(), QDateTime(QDate(2026, 12, 14), QTime(10, 30)));
    EXPECT_FALSE(reader.next());

    // A missing table fails as it does through QtSql, with the driver's state kept (its ODBC 2
    // or 3 spelling, as the rows written together keep it).
    QString states[2];
    for (int blocks = 0; blocks < 2; ++blocks) {
        try {
            const QString sql = QStringLiteral("SELECT * FROM missing_table WHERE id = ?");
            if (blocks)
                db.readBlocks(sql, { qlonglong(1) });
            else
                db.read(sql, { qlonglong(1) });
            ADD_FAILURE() << "a missing table was read";
        } catch (const AppError& error) {
            EXPECT_TRUE(error.text().contains(QLatin1String("missing_table"))) << error.text().toStdString();
            states[blocks] = db.lastSqlState();
        }
    }
    EXPECT_EQ(states[0], QStringLiteral("42S02"));
    EXPECT_TRUE(states[1] == QLatin1String("42S02") || states[1] == QLatin1String("S0002")) << states[1].toStdString();
}

} // namespace
