// The response database files' one read of a field (GetFieldAnswers): the texts and the numbers the
// stores' own two reads give, record by record, and the other fields the read hands along, each
// as its own read gives it: every other field of the wide store's table, every other field of the
// one-row-per-answer store (whose read of every answer row also goes in parts read at the same
// time, the later of two answer rows of a record winning across the parts), but no field of more
// than kFewAnswers different answers. 1 200 records of four fields: a coded field with empty
// answers, a field of a different name in every record, a field of numbers, texts, 0 and
// negative numbers, and a field of only a few records. And a table's columns read together in
// the order of its key, also where the key is no rowid.
#include "StoreClassRegistration.h"
#include "StoreTestSupport.h"

#include "datastores/DatabaseX.h"
#include "datastores/DbConnection.h"
#include "datastores/DeepJetConnection.h"
#include "datastores/JetDataConnection.h"
#include "model/Questionnaire.h"
#include "questions/tests/QuestionsTestSupport.h"

#include <QHash>
#include <bit>
#include <memory>
#include <optional>

namespace {

constexpr int kRecords = 1200;

class FieldAnswersRead : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsTest::QuestionsFixture::SetUp();
        mClasses.emplace();
        auto q = fillIn(
            { QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("Note") });
        q->setHeading(QStringLiteral("Q"));
        doc().AddQuestion(q);
        const std::shared_ptr<FieldCatalogue> catalogue = doc().FieldData();
        ASSERT_TRUE(catalogue);
        for (int n = 1; n <= catalogue->Count(); ++n)
            fields.append(catalogue->key(n));
        ASSERT_EQ(fields.size(), 4);
        file = TestEnv::freshDir(QStringLiteral("answers")) + QLatin1String("/answers.mdb");
    }
    void TearDown() override
    {
        mClasses.reset();
        QuestionsTest::QuestionsFixture::TearDown();
    }

    // The records into the store.
    void fill(IDataConnection& store)
    {
        ASSERT_TRUE(store.CreateDatabase(doc(), file));
        ASSERT_TRUE(store.OpenConnection(file));
        ASSERT_TRUE(store.BeginBatch());
        const char* amounts[] = { "2.5", "abc", "", "0", "-3", "1,250", "7" };
        for (int r = 1; r <= kRecords; ++r) {
            FieldDictionary record;
            record.Add(fields[0], r % 9 == 0 ? QString() : QString::number(r % 5 + 1));
            record.Add(fields[1], QLatin1String("name ") + QString::number(r));
            record.Add(fields[2], QString::fromLatin1(amounts[r % 7]));
            record.Add(fields[3], r % 100 == 0 ? QStringLiteral("late") : QString());
            ASSERT_TRUE(store.AddRecord(record)) << r;
        }
        ASSERT_TRUE(store.EndBatch());
    }

    // The answers give what the store's text and numeric reads give.
    static void expectOwnReads(IDataConnection& store, const QString& field, const FieldAnswers& answers)
    {
        SCOPED_TRACE(field.toStdString());
        const std::optional<CoreCollection> texts = store.GetFieldData(field);
        ASSERT_TRUE(texts);
        EXPECT_EQ(answers.texts(), texts->toStringList());
        ASSERT_TRUE(answers.hasNumbers());
        const std::vector<double> numbers = store.GetFieldDataAsDoubleArray(field);
        const std::vector<double> read = answers.numbers();
        ASSERT_EQ(read.size(), numbers.size());
        for (size_t i = 0; i < numbers.size(); ++i)
            ASSERT_EQ(std::bit_cast<uint64_t>(read[i]), std::bit_cast<uint64_t>(numbers[i])) << "record " << i + 1;
    }

    // The read of the first field with `along`: the fields handed along by name.
    static QHash<QString, FieldAnswers> readAlong(IDataConnection& store, const QString& field)
    {
        QHash<QString, FieldAnswers> along;
        std::optional<FieldAnswers> asked = store.GetFieldAnswers(
            field, [&](const QString& name, FieldAnswers&& answers) { along.insert(name, std::move(answers)); });
        EXPECT_TRUE(asked);
        if (asked)
            along.insert(QStringLiteral("(asked)"), std::move(*asked));
        return along;
    }

    // Every field read alone and, from a read of the first, the other fields but the one of a
    // different name in every record.
    void expectReadsOf(IDataConnection& store)
    {
        for (const QString& field : std::as_const(fields)) {
            const std::optional<FieldAnswers> alone = store.GetFieldAnswers(field);
            ASSERT_TRUE(alone);
            expectOwnReads(store, field, *alone);
        }
        const QHash<QString, FieldAnswers> along = readAlong(store, fields[0]);
        EXPECT_EQ(QSet<QString>(along.keyBegin(), along.keyEnd()),
            (QSet<QString> { QStringLiteral("(asked)"), fields[2], fields[3] }));
        expectOwnReads(store, fields[0], along.value(QStringLiteral("(asked)")));
        for (const QString& field : { fields[2], fields[3] })
            expectOwnReads(store, field, along.value(field));
        EXPECT_EQ(store.GetFieldAnswers(QStringLiteral("none"), [](const QString&, FieldAnswers&&) {}).has_value(),
            store.GetFieldData(QStringLiteral("none")).has_value());
    }

    QStringList fields;
    QString file;
    std::optional<StoreTest::StoreClassRegistration> mClasses;
};

TEST_F(FieldAnswersRead, TheWideStoreHandsAlongTheOtherFieldsOfTheTable)
{
    JetDataConnection store(prompts());
    fill(store);
    expectReadsOf(store);
    EXPECT_FALSE(store.ReadsEveryFieldForOne());
    store.CloseConnection();
}

TEST_F(FieldAnswersRead, TheOneRowPerAnswerStoreHandsAlongEveryFieldAlsoReadInParts)
{
    DeepJetConnection store(prompts(), questionnaireServices());
    fill(store);
    // Record 1 added again under its key: its later answer rows, at the end of the file, win.
    FieldDictionary again;
    again.Add(fields[0], QStringLiteral("4"));
    again.Add(fields[2], QStringLiteral("9.5"));
    ASSERT_TRUE(store.AddRecord(again, QStringLiteral("1")));
    ASSERT_EQ(store.GetFieldData(fields[0])->Item(1).toString(), QStringLiteral("4"));
    EXPECT_TRUE(store.ReadsEveryFieldForOne());
    // In one part, and in parts of a thousand answer rows: the rows of record 1 in two parts.
    for (const int64_t rows : { DeepJetConnection::kRowsPerReadPart, int64_t(1000) }) {
        SCOPED_TRACE(rows);
        store.setRowsPerReadPart(rows);
        expectReadsOf(store);
    }
    store.CloseConnection();
}

TEST(ColumnsAnswers, ATableIsReadInTheOrderOfItsKeyAlsoWhenTheKeyIsNoRowid)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("columns"));
    DbConnection db;
    db.openFile(dir + QLatin1String("/answers.mdb"), true);
    db.execute(QStringLiteral("CREATE TABLE ByRowid (RecordId INTEGER PRIMARY KEY, Q INTEGER)"));
    db.execute(QStringLiteral("CREATE TABLE ByKey (RecordId INTEGER, Q INTEGER)"));
    for (int key : { 3, 1, 2 })
        for (const char* table : { "ByRowid", "ByKey" })
            db.execute(QStringLiteral("INSERT INTO %1 (RecordId, Q) VALUES (?, ?)").arg(QLatin1String(table)),
                { key, key * 10 });
    EXPECT_TRUE(db.isRowidColumn(QStringLiteral("ByRowid"), QStringLiteral("recordid")));
    EXPECT_FALSE(db.isRowidColumn(QStringLiteral("ByKey"), QStringLiteral("RecordId")));
    for (const char* table : { "ByRowid", "ByKey" }) {
        SCOPED_TRACE(table);
        const std::vector<std::optional<FieldAnswers>> answers
            = db_ColumnsAnswers(db, QLatin1String(table), { QStringLiteral("Q") }, { -1 }, QStringLiteral("RecordId"));
        ASSERT_EQ(answers.size(), 1u);
        ASSERT_TRUE(answers.front());
        EXPECT_EQ(answers.front()->texts(), (QStringList { "10", "20", "30" }));
    }
}

} // namespace
