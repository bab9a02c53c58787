// Both SQL response stores report a failure under the one name "SQLDataConnection.", in the
// operations the two stores share (opening, dropping a table) as in their own (the data table's
// columns), and never under a file store's name.
#include "datastores/tests/StoreReportNamesCheck.h"
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "datastores/DeepSqlConnection.h"
#include "datastores/SQLDataConnection.h"
#include "host/ScriptedPrompter.h"

#include <functional>
#include <memory>

using MariaDbTest::MariaDbFixture;

namespace {

// The names a report could carry, for the check at the end of the test. The expected
// "SQLDataConnection." is itself among them, so this is not a list of forbidden names only.
const QStringList kStoreNames { QStringLiteral("JetDataConnection."), QStringLiteral("DeepJetConnection."),
    QStringLiteral("SQLDataConnection."), QStringLiteral("DeepSqlConnection."), QStringLiteral("SqlResponseStore."),
    QStringLiteral("FileResponseStore.") };

using SqlStoreReports = MariaDbFixture;

// Three operations are each tried on the wide and the deep store, and both cases of a pair expect
// the same name. The work of a case is a lambda, so building the table opens no store.
TEST_F(SqlStoreReports, BothStoresReportUnderTheSqlStoresName)
{
    ScriptedPrompter prompter;
    using Make = std::function<std::unique_ptr<SqlResponseStore>()>;
    // The factories return the base type, so one helper serves both stores. Each call makes a new
    // store; only the prompter is shared between the cases.
    const Make wide = [&] { return std::make_unique<SQLDataConnection>(prompter); };
    const Make deep = [&] { return std::make_unique<DeepSqlConnection>(prompter); };
    // A store open on the test's database, its data table one the database lacks.
    auto onMissingTable = [&](const Make& make) {
        std::unique_ptr<SqlResponseStore> store = make();
        // EXPECT and not ASSERT: the fatal form returns void, which does not compile in a lambda
        // that returns the store.
        EXPECT_TRUE(store->OpenConnection(descriptor()));
        // Set once the store is open, so opening succeeds and the failure comes from the operation
        // under test.
        store->setTableName(QStringLiteral("NoSuchSurvey"));
        return store;
    };
    // Split at the bars this gives five parts: Sales, a, b, c and d. Both stores must refuse it
    // when opening.
    const QString fiveFields = QStringLiteral("Sales|a|b|c|d");
    using StoreReportNames::Case;
    const Case cases[] = {
        { "wide: a descriptor of five fields", [&] { EXPECT_FALSE(wide()->OpenConnection(fiveFields)); },
            QStringLiteral("SQLDataConnection.OpenConnection") },
        { "deep: a descriptor of five fields", [&] { EXPECT_FALSE(deep()->OpenConnection(fiveFields)); },
            QStringLiteral("SQLDataConnection.OpenConnection") },
        { "wide: dropping a missing table",
            [&] { EXPECT_FALSE(onMissingTable(wide)->DropTable(QStringLiteral("NoSuchSurvey"))); },
            QStringLiteral("SQLDataConnection.DropTable") },
        { "deep: dropping a missing table",
            [&] { EXPECT_FALSE(onMissingTable(deep)->DropTable(QStringLiteral("NoSuchSurvey"))); },
            QStringLiteral("SQLDataConnection.DropTable") },
        { "wide: the columns of a missing table",
            [&] {
                // The local variable keeps the store alive through the call. The cast is
                // unchecked, so its type must be the one the factory makes: SQLDataConnection for
                // wide, DeepSqlConnection for deep.
                auto store = onMissingTable(wide);
                EXPECT_FALSE(static_cast<SQLDataConnection&>(*store).FieldNames());
            },
            QStringLiteral("SQLDataConnection.FieldNames") },
        { "deep: the columns of a missing table",
            [&] {
                auto store = onMissingTable(deep);
                EXPECT_FALSE(static_cast<DeepSqlConnection&>(*store).FieldNames());
            },
            QStringLiteral("SQLDataConnection.FieldNames") },
    };
    StoreReportNames::expectEachReportedUnderItsName(cases, kStoreNames);
}

} // namespace
