// The two panes of the response-data windows, made once and docked by the main window: the
// question pane ("DatabaseQuestionPane", tool "frmVDQst") and the statistics pane
// ("DatabaseStatPane", tool "frmVDStat"). DataView_InstallPanes hands them to the main window
// through mainWindowServices().paneWindow, keeping the windows it gave for other names, and
// gives the statistics pane the report engine's statistics (ReportPaneStatistics).
// DataView_Install also gives the record import its windows (the file dialog for several files
// and the folder of handheld results).
#pragma once

class DatabaseQuestionPane;
class DatabaseStatPane;

void DataView_Install();
// The program's panes, made on first use (owned by the main window once docked).
DatabaseQuestionPane* databaseQuestionPane();
DatabaseStatPane* databaseStatPane();
