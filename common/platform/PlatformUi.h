// The main-window services of the lower layers that the platform's widgets serve: the wait cursor
// and the shared progress window (AppUi); the other entries are left empty. The program
// installs them at start-up, before the first report.
#pragma once

#include "host/AppEnvironment.h"

#include <functional>

class QWidget;

// The progress window is made over the window `mainWindow` gives when it is first used (none when
// it is empty or gives nullptr).
AppUi platformUi(std::function<QWidget*()> mainWindow = {});
