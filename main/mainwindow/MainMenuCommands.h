// The main window's own menu procedures, one per tool category ("File", "Edit", "View",
// "Insert", "Format", "Tools", "Window", "Help", "Other"). A tool that the active document
// window does not claim comes here; each procedure returns true when it knew the tool's name
// (also when the command then failed: the failure is reported under the procedure's name, so
// the router adds no report of its own) and false otherwise.
#pragma once

#include <QString>

class CommandBarTool;
class frmMain;

class MainMenuCommands {
public:
    explicit MainMenuCommands(frmMain& main);

    using Procedure = bool (MainMenuCommands::*)(CommandBarTool& Tool);
    // The procedure of the category (exact spelling), or nullptr when the table has none.
    static Procedure procedureFor(const QString& category);

    bool FileMenuCommands(CommandBarTool& Tool);
    bool EditMenuCommands(CommandBarTool& Tool);
    bool ViewMenuCommands(CommandBarTool& Tool);
    bool InsertMenuCommands(CommandBarTool& Tool);
    bool FormatMenuCommands(CommandBarTool& Tool);
    bool ToolsMenuCommands(CommandBarTool& Tool);
    bool WindowMenuCommands(CommandBarTool& Tool);
    bool HelpMenuCommands(CommandBarTool& Tool);
    bool OtherMenuCommands(CommandBarTool& Tool);

private:
    frmMain& mMain;
};
