#include "datastores/SqlStoreFactory.h"

#include "appenv/ApplicationData.h"
#include "datastores/DeepSqlConnection.h"
#include "datastores/SQLDataConnection.h"

std::unique_ptr<IDataConnection> MakeSqlStore(const SqlStoreMaker& maker)
{
    // The wide store serves every program but the scanner client, which keeps one row per answer.
    if (!maker)
        return appData().IsDOZedorid ? std::unique_ptr<IDataConnection>(std::make_unique<DeepSqlConnection>())
                                     : std::unique_ptr<IDataConnection>(std::make_unique<SQLDataConnection>());
    return maker();
}
