#include "dataview/DataViewPanes.h"

#include "appenv/ApplicationData.h"
#include "datastores/DBImport.h"
#include "dataview/DatabaseQuestionPane.h"
#include "dataview/DatabaseStatPane.h"
#include "dataview/ImportSources.h"
#include "dataview/InterviewImport.h"
#include "dataview/PaneStatistics.h"
#include "dataview/ReportPaneStatistics.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/CommonDialogs.h"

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

void DataView_Install()
{
    auto before = mainWindowServices().paneWindow;
    mainWindowServices().paneWindow = [before](const QString& name) -> QWidget* {
        if (name == QLatin1String("DatabaseQuestionPane"))
            return databaseQuestionPane();
        if (name == QLatin1String("DatabaseStatPane"))
            return databaseStatPane();
        return before ? before(name) : nullptr;
    };
    // The statistics pane's figures come from the report engine.
    setPaneStatistics(std::make_shared<ReportPaneStatistics>());
    DBImport::Hooks hooks = DBImport::hooks();
    hooks.multiFileOpen = [](const QString& title, const QString& extensions, const QString& folder) {
        return Prompt_MulitFileOpen(title, extensions, folder);
    };
    hooks.handheldResultsFolder = [] { return appData().FieldtallyDir(true); };
    DBImport::setHooks(hooks);
    ImportSources_Install();
    Interview_Install();
}
