#include "datastores/SqlStoreFactory.h"

#include "appenv/ApplicationData.h"
#include "datastores/DeepSqlConnection.h"
#include "datastores/SQLDataConnection.h"

namespace {
SqlStoreMaker& installed()
{
    static SqlStoreMaker maker;
    return maker;
}
} // namespace

SqlStoreMaker setSqlStoreMaker(SqlStoreMaker maker)
{
    SqlStoreMaker before = std::move(installed());
    installed() = std::move(maker);
    return before;
}

std::unique_ptr<IDataConnection> MakeSqlStore()
{
    // The wide store serves every program but the scanner client, which keeps one row per answer.
    if (!installed())
        return appData().IsDOZedorid ? std::unique_ptr<IDataConnection>(std::make_unique<DeepSqlConnection>())
                                     : std::unique_ptr<IDataConnection>(std::make_unique<SQLDataConnection>());
    return installed()();
}
