// The interface of the document windows through which the main window offers them every
// command of the command bar before handling it itself. The home page does not implement it.
// The base answers false and does nothing, so a window overrides only what it handles.
#pragma once

class CommandBarBand;
class CommandBarTool;

class IWindow {
public:
    virtual ~IWindow();

    // A menu band of the command bar is about to open (Cancel is the opening's cancel flag).
    // True asks the main window to recalculate the command bar's layout.
    virtual bool BandOpen(CommandBarBand& Band, bool& Cancel);
    // True when the window handled the clicked tool.
    virtual bool CommandHandler(CommandBarTool& Tool);
    // Brings the window's tools up to date. The window's own operation: the main window never
    // calls it.
    virtual void UpdateMenus();
    // True when the window handled the changed combo.
    virtual bool ComboBoxSelectionChange(CommandBarTool& Tool);
};
