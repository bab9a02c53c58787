// The two panes of the response-data windows, made once and docked by the main window: the
// question pane ("DatabaseQuestionPane", tool "frmVDQst") and the statistics pane
// ("DatabaseStatPane", tool "frmVDStat"). The program's composition root makes one DataViewPanes
// and hands its panes to the main window (through paneWindow of the main window's services) and
// to every response data window, and gives the statistics pane its statistics engine (the report
// engine's, ReportPaneStatistics.h).
#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class CommandBar;
class DatabaseQuestionPane;
class DatabaseStatPane;
class IPaneStatistics;
class HelpViewer;
class Prompter;
class QWidget;

class DataViewPanes {
public:
    // The statistics pane computes with the statistics engine, shows its band on the command bar
    // of commandBar, shows its figures as text through the prompter and its help in helpViewer.
    DataViewPanes(Prompter& prompter, HelpViewer* helpViewer, std::shared_ptr<IPaneStatistics> statistics,
        std::function<CommandBar*()> commandBar);
    // A pane no window adopted goes with its maker; a docked one stays with the main window.
    ~DataViewPanes();
    DataViewPanes(const DataViewPanes&) = delete;
    DataViewPanes& operator=(const DataViewPanes&) = delete;

    // Each pane, made on first use (owned by the main window once docked, and made again after
    // the main window let it go).
    DatabaseQuestionPane* questionPane();
    DatabaseStatPane* statPane();
    // The pane of the name; nullptr for a name that is none of these two.
    QWidget* paneWindow(const QString& name);

private:
    Prompter& mPrompts;
    HelpViewer* mHelpViewer;
    std::shared_ptr<IPaneStatistics> mStatistics;
    std::function<CommandBar*()> mCommandBar;
    QPointer<DatabaseQuestionPane> mQuestionPane;
    QPointer<DatabaseStatPane> mStatPane;
};
