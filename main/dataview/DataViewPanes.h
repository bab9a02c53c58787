// The two panes of the response-data windows, made once and docked by the main window: the
// question pane ("DatabaseQuestionPane", tool "frmVDQst") and the statistics pane
// ("DatabaseStatPane", tool "frmVDStat"). The program hands them to the main window through
// paneWindow of the main window's services, and gives the statistics pane its statistics engine (the report
// engine's, ReportPaneStatistics.h).
#pragma once

#include <QString>
#include <functional>
#include <memory>

class CommandBar;
class DatabaseQuestionPane;
class DatabaseStatPane;
class IPaneStatistics;
class QWidget;

// The pane of the name, made on first use (the statistics pane with the statistics engine given);
// nullptr for a name that is none of these two.
QWidget* DataView_PaneWindow(const QString& name, const std::shared_ptr<IPaneStatistics>& statistics,
    const std::function<CommandBar*()>& commandBar);
// The program's panes, made on first use (owned by the main window once docked).
DatabaseQuestionPane* databaseQuestionPane();
DatabaseStatPane* databaseStatPane(
    const std::shared_ptr<IPaneStatistics>& statistics, const std::function<CommandBar*()>& commandBar);
