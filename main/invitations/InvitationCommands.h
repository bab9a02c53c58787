// The invitation window's menus: each tool of the command bar goes by its category to one menu
// procedure, which recognises its tools by name and runs them on the window's parts (the message,
// the respondent list, the mailing, the master panel) or its own operations. The File, Tools,
// Records and Invitation menus leave a tool they do not know to the main window; the Edit, View
// and Insert menus keep it and tell the user the feature is not implemented. The menu state
// follows the tab, the list source and the message editor.
#pragma once

class CommandBar;
class CommandBarTool;
class InvitationManager;

class InvitationCommands {
public:
    // The window whose parts and operations the tools run.
    explicit InvitationCommands(InvitationManager& window);

    // The command bar's tools by their category; true when the window handled the tool.
    bool CommandHandler(CommandBarTool& Tool);
    // Brings the enabled, ticked and shown tools up to date: Save, Edit, View, Insert and the
    // respondent list's menu, each step on its own.
    void UpdateMenus();
    // Save enabled while the message or the document has unsaved changes.
    void UpdateFileMenu();
    // Undo, Redo, the clipboard's tools, Clear, Select All and Find follow the message editor.
    void UpdateEditMenu();

private:
    bool MenuCommands_File(CommandBarTool& Tool);
    bool MenuCommands_Edit(CommandBarTool& Tool);
    bool MenuCommands_View(CommandBarTool& Tool);
    bool MenuCommands_Insert(CommandBarTool& Tool);
    bool MenuCommands_Tools(CommandBarTool& Tool);
    bool MenuCommands_Records(CommandBarTool& Tool);
    bool MenuCommands_Invites(CommandBarTool& Tool);
    void UpdateViewMenu();
    void UpdateInsertMenu();
    void UpdateRecordsMenu();
    // The main window's command bar; nullptr without a main window.
    CommandBar* bar() const;

    InvitationManager& mWindow;
};
