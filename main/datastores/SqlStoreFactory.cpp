#include "datastores/SqlStoreFactory.h"

#include "appenv/ApplicationData.h"
#include "datastores/DeepSqlConnection.h"
#include "datastores/SQLDataConnection.h"

std::unique_ptr<IDataConnection> MakeSqlStore(Prompter& prompts, const SqlAsk& ask, const SqlStoreMaker& maker)
{
    // The wide store serves every program but the scanner client, which keeps one row per answer.
    if (!maker)
        return appData().IsDOZedorid
            ? std::unique_ptr<IDataConnection>(std::make_unique<DeepSqlConnection>(prompts, ask))
            : std::unique_ptr<IDataConnection>(std::make_unique<SQLDataConnection>(prompts, ask));
    return maker();
}
