#include "dataview/DataViewPanes.h"

#include "dataview/DatabaseQuestionPane.h"
#include "dataview/DatabaseStatPane.h"

#include <QPointer>

DatabaseQuestionPane* databaseQuestionPane()
{
    static QPointer<DatabaseQuestionPane> pane;
    if (!pane)
        pane = new DatabaseQuestionPane();
    return pane;
}

DatabaseStatPane* databaseStatPane(
    const std::shared_ptr<IPaneStatistics>& statistics, const std::function<CommandBar*()>& commandBar)
{
    static QPointer<DatabaseStatPane> pane;
    if (!pane)
        pane = new DatabaseStatPane(statistics, commandBar);
    return pane;
}

QWidget* DataView_PaneWindow(const QString& name, const std::shared_ptr<IPaneStatistics>& statistics,
    const std::function<CommandBar*()>& commandBar)
{
    if (name == QLatin1String("DatabaseQuestionPane"))
        return databaseQuestionPane();
    if (name == QLatin1String("DatabaseStatPane"))
        return databaseStatPane(statistics, commandBar);
    return nullptr;
}
