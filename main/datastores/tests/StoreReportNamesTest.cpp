// Each response file store reports a failure under its own class name, in the operations the two
// stores share as in their own: a report under the other store's name sends whoever reads the
// diagnostics to the wrong store.
#include "StoreClassRegistration.h"
#include "StoreReportNamesCheck.h"
#include "datastores/DeepJetConnection.h"
#include "datastores/JetDataConnection.h"
#include "host/ScriptedPrompter.h"
#include "model/Questionnaire.h"
#include "questions/tests/QuestionsTestSupport.h"
#include "testsupport/TestEnvironment.h"

#include <functional>
#include <memory>

namespace {

// Provokes failures in the wide and the deep file store and passes them to the shared check, which
// looks for the owning procedure in the diagnostics and for the absence of the other names in this
// list. Each name ends in a dot so that it matches a whole class name followed by its procedure.
// The SQL stores are listed too, although no case here uses them.
const QStringList kStoreNames { QStringLiteral("JetDataConnection."), QStringLiteral("DeepJetConnection."),
    QStringLiteral("SQLDataConnection."), QStringLiteral("DeepSqlConnection.") };

class FileStoreReports : public QuestionsTest::QuestionsFixture {
protected:
    // The base fixture comes first, then the classes, then the one question with heading "Q" that
    // the databases are created from.
    void SetUp() override
    {
        QuestionsTest::QuestionsFixture::SetUp();
        mClasses.emplace();
        auto q = fillIn({ QStringLiteral("Age") });
        q->setHeading(QStringLiteral("Q"));
        doc().AddQuestion(q);
    }
    void TearDown() override
    {
        // Undone in the opposite order of SetUp, so the earlier makers are back before the base
        // fixture is torn down.
        mClasses.reset();
        QuestionsTest::QuestionsFixture::TearDown();
    }

    // Optional so that the registration starts and ends inside SetUp and TearDown, not with the
    // fixture object.
    std::optional<StoreTest::StoreClassRegistration> mClasses;
};

TEST_F(FileStoreReports, EachStoreReportsUnderItsOwnName)
{
    using Make = std::function<std::unique_ptr<FileResponseStore>()>;
    // Each call makes a new store, so no case inherits the state of another.
    const Make wide = [&] { return std::make_unique<JetDataConnection>(prompts()); };
    const Make deep = [&] { return std::make_unique<DeepJetConnection>(prompts(), questionnaireServices()); };
    const QString dir = TestEnv::freshDir(QStringLiteral("reports"));
    const QString missing = dir + QLatin1String("/missing.mdb");
    // A store on a new database of the questionnaire, open.
    auto opened = [&](const Make& make, const char* name) {
        std::unique_ptr<FileResponseStore> store = make();
        const QString file = dir + u'/' + QLatin1String(name);
        // EXPECT and not ASSERT: a lambda that returns a value cannot use ASSERT, which returns
        // nothing.
        EXPECT_TRUE(store->CreateDatabase(doc(), file));
        EXPECT_TRUE(store->OpenConnection(file));
        return store;
    };
    using StoreReportNames::Case;
    // The lambdas run only inside the check, after it has cleared the diagnostics. The folder
    // cases fail because the path given as the file is the test folder itself.
    const Case cases[] = {
        { "wide: a missing file", [&] { EXPECT_FALSE(wide()->OpenConnection(missing)); },
            QStringLiteral("JetDataConnection.OpenConnection") },
        { "deep: a missing file", [&] { EXPECT_FALSE(deep()->OpenConnection(missing)); },
            QStringLiteral("DeepJetConnection.OpenConnection") },
        { "wide: created over a folder", [&] { EXPECT_FALSE(wide()->CreateDatabase(doc(), dir)); },
            QStringLiteral("JetDataConnection.CreateDatabase") },
        { "deep: created over a folder", [&] { EXPECT_FALSE(deep()->CreateDatabase(doc(), dir)); },
            QStringLiteral("DeepJetConnection.CreateDatabase") },
        { "wide: a field the tables lack",
            [&] {
                EXPECT_EQ(
                    opened(wide, "wide.mdb")->GetFieldValue(QStringLiteral("1"), QStringLiteral("Nowhere")), QString());
            },
            QStringLiteral("JetDataConnection.GetFieldValue") },
        { "deep: a key that is no number",
            [&] {
                // The field "Q" exists in this database, so it is the key "one" that makes the
                // read fail.
                EXPECT_EQ(
                    opened(deep, "deep.mdb")->GetFieldValue(QStringLiteral("one"), QStringLiteral("Q")), QString());
            },
            QStringLiteral("DeepJetConnection.GetFieldValue") },
    };
    StoreReportNames::expectEachReportedUnderItsName(cases, kStoreNames);
}

} // namespace
