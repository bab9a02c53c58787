// The main window's own menu procedures, one per tool category ("File", "Edit", "View",
// "Insert", "Format", "Tools", "Window", "Help", "Other"). A tool that the active document
// window does not claim comes here; each procedure returns true when it knew the tool's name
// (also when the command then failed: the failure is reported under the procedure's name, so
// the router adds no report of its own) and false otherwise. Failures are reported under
// "Main___s." and the procedure's name ("Main___s.FileMenuCommands", ...), except those of the
// Window menu, reported under "WindowMenuCommands".
//
// The text commands work on the active window's text control (frmMain::ActiveTXControl): undo,
// redo, cut, copy, paste, paste as plain text, clear, select all, bullets, the font dialog, change
// case and plain format through the control's TextSelection (the font dialog and plain format
// only on a control that keeps character formats); the other text operations through the rich-text entries
// of the main window's services (frmMain::services). A text command without a text control (only
// the home page open, or no window at all) fails and is reported; nothing happens to any
// document. Windows and dialogs built in other folders are reached through the same services.
#pragma once

#include <QString>

class CommandBar;
class CommandBarTool;
class QWidget;
class frmMain;

// The product-feedback page: the setting "Product Feedback Address" of the installation's
// settings, else this address.
inline constexpr const char* kFeedbackAddressSetting = "Product Feedback Address";
inline constexpr const char* kDefaultFeedbackAddress = "https://www.velmora.example/feedback";

// Plain format on a text control: bold, italic and underline of its selection turned off; the
// command bar's "miOResetFont" checked and "miOBold", "miOItalic" and "miOUnderline" unchecked;
// then strike-through turned off, whose failure is ignored. Other failures are reported under
// "Main___s.FastFormatPlain".
void FastFormatPlain(CommandBar& bar, QWidget* control);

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
    // The active window's text control; AppError when there is none.
    QWidget* textControl();
    frmMain& mMain;
};
