// The designer's entries for the windows of handheld and scanner publishing, which the program's
// composition root installs into the designer's table.
#pragma once

#include <functional>

class QWidget;
struct DesignerServices;

// Fills the entries this folder's windows serve: the scanner survey settings dialog
// (`scannerProperties`, opened on the tab given). Dialogs open over the window `owner` names.
void Handheld_Install(DesignerServices& services, std::function<QWidget*()> owner);
