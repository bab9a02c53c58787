/*
 * Finds the designer host in the main window's active child, or null.
 */
#include "IDesignerHost.h"

#include "mainwindow/frmMain.h"

IDesignerHost::~IDesignerHost() = default;

IDesignerHost* activeDesignerHost()
{
    frmMain* main = frmMain::current();
    return main ? dynamic_cast<IDesignerHost*>(main->activeChildWindow()) : nullptr;
}
