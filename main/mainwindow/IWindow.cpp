/*
 * Gives document windows their inherited answers, which leave a command unhandled unless a window
 * overrides them.
 */
#include "mainwindow/IWindow.h"

IWindow::~IWindow() = default;

bool IWindow::BandOpen(CommandBarBand&, bool&)
{
    return false;
}

bool IWindow::CommandHandler(CommandBarTool&)
{
    return false;
}

void IWindow::UpdateMenus()
{
}

bool IWindow::ComboBoxSelectionChange(CommandBarTool&)
{
    return false;
}
