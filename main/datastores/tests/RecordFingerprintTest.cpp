// Duplicate records found by their fingerprints over SQLite rows: the key and the time columns
// left out, every other value compared exactly, so records that differ in any value are never
// taken for duplicates (and a delete of duplicates never deletes a distinct record).
#include "StoreTestSupport.h"

#include "datastores/RecordFingerprint.h"

namespace {

class Fingerprints : public ::testing::Test {
protected:
    void SetUp() override { db.openMemory(); }

    // The duplicates among records given as rows of (column, value) pairs over the same columns.
    QStringList duplicatesOf(const QStringList& columns, const QList<QVariantList>& rows)
    {
        db.execute(QStringLiteral("DROP TABLE IF EXISTS t"));
        QStringList declared { QStringLiteral("RecordId INTEGER PRIMARY KEY") };
        for (const QString& c : columns)
            declared.append(c); // no declared type: every value is kept as it was bound
        db.execute(QLatin1String("CREATE TABLE t (") + declared.join(QLatin1String(", ")) + QLatin1Char(')'));
        for (const QVariantList& row : rows) {
            QString marks = QStringLiteral("?");
            for (int i = 1; i < row.size(); ++i)
                marks += QLatin1String(", ?");
            db.execute(QLatin1String("INSERT INTO t (") + columns.join(QLatin1String(", "))
                    + QLatin1String(") VALUES (") + marks + u')',
                row);
        }
        FingerprintMap map;
        CalculateRecordFingerprint(db, QStringLiteral("SELECT * FROM t ORDER BY RecordId"), map);
        EXPECT_EQ(map.count(), rows.size());
        const std::optional<CoreCollection> keys = DuplicateKeys(map);
        EXPECT_TRUE(keys.has_value());
        QStringList list;
        for (const QVariant& k : keys.value_or(CoreCollection()))
            list.append(k.toString());
        return list;
    }

    DbConnection db;
};

TEST_F(Fingerprints, OnlyRecordsWithEqualValuesAreDuplicates)
{
    const QVariant null;
    // clang-format off
    const struct { QStringList columns; QVariantList a, b; bool duplicate; } pairs[] = {
        // Left out: the key (always differs), the time of submission and of the mail.
        { { "Q1", "time_submitted" },      { 1, "2009-03-07 09:05:03" }, { 1, "2009-03-08 10:00:00" }, true },
        { { "Q1", "EMAIL_DATE_RECEIVED" }, { "x", "Mon" },               { "x", "Tue" },               true },
        { { "Q1", "Q2" },                  { 5, "same" },                { 5, "same" },                true },
        { { "Q1" },                        { null },                     { null },                     true },
        // Taking part: metadata columns, and every value exactly.
        { { "Q1", "QREMOTE_ADDR" },        { 1, "10.0.0.1" },            { 1, "10.0.0.2" },            false },
        { { "Q1" },                        { 3 },                        { 97 },                       false },
        { { "Q1" },                        { 1.2 },                      { 1 },                        false },
        { { "Q1" },                        { null },                     { "|" },                      false },
        { { "Q1" },                        { "" },                       { 0 },                        false },
        { { "Q1" },                        { null },                     { "" },                       false },
        { { "Q1" },                        { "3" },                      { 3 },                        false },
        { { "Q1", "Q2" },                  { "ab", "c" },                { "a", "bc" },                false },
        { { "Q1", "Q2" },                  { "ab|c", null },             { "a|bc", null },             false },
        { { "Q1" },                        { -34 },                      { -34.5 },                    false },
        { { "Q1" },                        { 99999998 },                 { 99999999 },                 false },
        { { "Q1" },                        { 1e300 },                    { -1e300 },                   false },
    };
    // clang-format on
    for (const auto& p : pairs) {
        const QStringList found = duplicatesOf(p.columns, { p.a, p.b });
        EXPECT_EQ(found, p.duplicate ? QStringList { "2" } : QStringList())
            << p.columns.join(u',').toStdString() << ": " << p.a.value(0).toString().toStdString() << " / "
            << p.b.value(0).toString().toStdString();
    }
}

TEST_F(Fingerprints, TheFirstOfEachGroupStaysAndLaterOnesAreListedInOrder)
{
    const QStringList found = duplicatesOf(
        { "Q1", "Q2" }, { { 1, "a" }, { 2, "b" }, { 1, "a" }, { -34, "c" }, { 2, "b" }, { 1, "a" }, { -34, "c" } });
    EXPECT_EQ(found, (QStringList { "3", "5", "6", "7" }));
    EXPECT_TRUE(duplicatesOf({ "Q1" }, { { 1 }, { 2 } }).isEmpty());
    EXPECT_TRUE(duplicatesOf({ "Q1" }, {}).isEmpty());
}

TEST_F(Fingerprints, ARecordOverSeveralTablesIsComparedWhole)
{
    db.execute(QStringLiteral("CREATE TABLE Answers0 (RecordId INTEGER PRIMARY KEY, Q1)"));
    db.execute(QStringLiteral("CREATE TABLE Answers1 (RecordId INTEGER PRIMARY KEY, Q2)"));
    // Records 1 and 2 agree in Answers0 and differ in Answers1; 1 and 3 agree in both.
    const QVariantList q1 { "x", "x", "x" }, q2 { "y", "z", "y" };
    for (int i = 0; i < 3; ++i) {
        db.execute(QStringLiteral("INSERT INTO Answers0 VALUES (?, ?)"), { i + 1, q1[i] });
        db.execute(QStringLiteral("INSERT INTO Answers1 VALUES (?, ?)"), { i + 1, q2[i] });
    }
    FingerprintMap map;
    CalculateRecordFingerprint(db, QStringLiteral("SELECT * FROM Answers0 ORDER BY RecordId"), map);
    CalculateRecordFingerprint(db, QStringLiteral("SELECT * FROM Answers1 ORDER BY RecordId"), map);
    EXPECT_EQ(map.fingerprint(QStringLiteral("1")), QStringLiteral("T1:xT1:y"));
    const std::optional<CoreCollection> keys = DuplicateKeys(map);
    ASSERT_TRUE(keys.has_value());
    ASSERT_EQ(keys->Count(), 1);
    EXPECT_EQ(keys->Item(1).toString(), QStringLiteral("3"));

    // A statement that fails is reported; the map keeps what it held.
    CalculateRecordFingerprint(db, QStringLiteral("SELECT * FROM Answers9"), map);
    EXPECT_EQ(map.count(), 3);
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("'CalculateRecordFingerprint', -2147467259,")));
}

} // namespace
