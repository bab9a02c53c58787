// Numbers beyond the range of a double in the file stores: "1e400" and "-1e400" for a numeric
// field refuse the record, whose report names the field and the value, and leave nothing of it;
// "1e-400" is stored as 0, its nearest double. The SQL stores have the same table in
// mariadb/SqlRecordsMariaDbTest.cpp.
#include "StoreClassRegistration.h"
#include "StoreTestSupport.h"

#include "datastores/DeepJetConnection.h"
#include "datastores/JetDataConnection.h"
#include "host/Debug.h"
#include "host/ScriptedPrompter.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "questions/tests/QuestionsTestSupport.h"

#include <functional>
#include <memory>
#include <optional>

namespace {

class NumbersBeyondRange : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsTest::QuestionsFixture::SetUp();
        mClasses.emplace();
        dir = TestEnv::freshDir(QStringLiteral("beyond"));
    }
    void TearDown() override
    {
        mClasses.reset();
        QuestionsTest::QuestionsFixture::TearDown();
    }

    QString dir;

private:
    std::optional<StoreTest::StoreClassRegistration> mClasses;
};

} // namespace

TEST_F(NumbersBeyondRange, AreRefusedByTheFileStoresWithTheFieldAndTheValueNamed)
{
    struct Store {
        const char* name;
        std::shared_ptr<IDataConnection> store;
        QStringList numericFields; // each given the value in turn
        QString textField;
    };
    // The wide store with a whole-number and a decimal column; the one-row-per-answer store,
    // where an answer the numeric test accepts is a number whatever its field.
    const QString widePath = dir + QLatin1String("/wide.mdb");
    {
        DbConnection db;
        db.openFile(widePath, true);
        db.execute(QStringLiteral("CREATE TABLE Answers0 (RecordId INTEGER PRIMARY KEY AUTOINCREMENT, Num INTEGER, "
                                  "Price REAL, Note VARCHAR)"));
    }
    ScriptedPrompter prompter;
    auto wide = std::make_shared<JetDataConnection>(prompter);
    ASSERT_TRUE(wide->OpenConnection(widePath));
    auto q = fillIn({ QStringLiteral("Age"), QStringLiteral("Name") });
    doc().AddQuestion(q);
    auto deep = std::make_shared<DeepJetConnection>(prompter, ModelTest::testServices());
    ASSERT_TRUE(deep->CreateDatabase(doc(), dir + QLatin1String("/deep.mdb")));
    ASSERT_TRUE(deep->OpenConnection(dir + QLatin1String("/deep.mdb")));
    const std::shared_ptr<FieldCatalogue> fields = doc().FieldData();
    ASSERT_TRUE(fields && fields->Count() == 2);
    const Store stores[] = {
        { "wide file store", wide, { QStringLiteral("Num"), QStringLiteral("Price") }, QStringLiteral("Note") },
        { "one-row-per-answer file store", deep, { fields->key(1) }, fields->key(2) },
    };
    // clang-format off
    const struct { const char* value; const char* stored; } cases[] = {
        { "1e400",  nullptr },  // refused
        { "-1e400", nullptr },
        { "1e-400", "0" },      // the nearest double
    };
    // clang-format on
    for (const Store& s : stores) {
        for (const QString& field : s.numericFields) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(s.name) + " " + field.toStdString() + " " + c.value);
                const QString value = QString::fromLatin1(c.value);
                const int64_t before = s.store->GetRecordCount();
                Debug_ResetRun();
                TestEnv::clearDiagnostics();
                FieldDictionary record;
                record.Add(s.textField, QStringLiteral("kept only with its record"));
                record.Add(field, value);
                const bool added = s.store->AddRecord(record);
                if (!c.stored) {
                    EXPECT_FALSE(added);
                    EXPECT_EQ(s.store->GetRecordCount(), before) << "nothing of the record is written";
                    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("The value \"") + value
                        + QLatin1String("\" is beyond the range of numbers, so the field ") + field
                        + QLatin1String(" cannot hold it.")))
                        << TestEnv::diagnostics().toStdString();
                } else {
                    ASSERT_TRUE(added);
                    EXPECT_EQ(s.store->GetRecordCount(), before + 1);
                    const std::optional<FieldDictionary> back = s.store->GetRecord(s.store->LastRecordKey());
                    ASSERT_TRUE(back);
                    EXPECT_EQ(back->Item(field), QString::fromLatin1(c.stored));
                    EXPECT_EQ(back->Item(s.textField), QStringLiteral("kept only with its record"));
                }
            }
        }
        // So is the change of one field, told in the "Database Error" box.
        ASSERT_TRUE(s.store->AddRecord([&] {
            FieldDictionary record;
            record.Add(s.numericFields.first(), QStringLiteral("5"));
            return record;
        }()));
        const QString key = s.store->LastRecordKey();
        prompter.clear();
        EXPECT_FALSE(s.store->UpdateField(key, s.numericFields.first(), QStringLiteral("1e400")));
        ASSERT_EQ(prompter.messages().size(), 1) << s.name;
        EXPECT_TRUE(prompter.messages().at(0).text.contains(QStringLiteral("\"1e400\" is beyond the range of numbers")))
            << prompter.messages().at(0).text.toStdString();
        EXPECT_EQ(s.store->GetRecord(key)->Item(s.numericFields.first()), QStringLiteral("5"));
    }
}
