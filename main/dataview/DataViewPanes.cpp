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

DatabaseStatPane* databaseStatPane()
{
    static QPointer<DatabaseStatPane> pane;
    if (!pane)
        pane = new DatabaseStatPane();
    return pane;
}

QWidget* DataView_PaneWindow(const QString& name)
{
    if (name == QLatin1String("DatabaseQuestionPane"))
        return databaseQuestionPane();
    if (name == QLatin1String("DatabaseStatPane"))
        return databaseStatPane();
    return nullptr;
}
