// The two panes of the response-data windows, made once and docked by the main window: the
// question pane ("DatabaseQuestionPane", tool "frmVDQst") and the statistics pane
// ("DatabaseStatPane", tool "frmVDStat"). The program hands them to the main window through
// mainWindowServices().paneWindow.
#pragma once

#include <QString>

class DatabaseQuestionPane;
class DatabaseStatPane;
class QWidget;

// The pane of the name, made on first use; nullptr for a name that is none of these two.
QWidget* DataView_PaneWindow(const QString& name);
// The program's panes, made on first use (owned by the main window once docked).
DatabaseQuestionPane* databaseQuestionPane();
DatabaseStatPane* databaseStatPane();
