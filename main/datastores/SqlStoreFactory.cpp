#include "datastores/SqlStoreFactory.h"

#include "appenv/ApplicationData.h"
#include "datastores/SQLDataConnection.h"
#include "host/Prompter.h"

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
    // The wide store serves every program but the scanner client, whose store installs itself.
    if (!installed() && !appData().IsDOZedorid)
        return std::make_unique<SQLDataConnection>();
    if (!installed()) {
        Prompt_Message(QStringLiteral("Response databases on a database server cannot be opened by this version "
                                      "of the program.\r\nOpen a response database file (.mdb) instead."),
            QStringLiteral("Open Response Database"), PromptIcon::Information);
        return nullptr;
    }
    return installed()();
}
