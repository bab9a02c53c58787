// Connects the main-window services of the lower layers to widgets: the wait cursor and the
// shared progress window. The program calls it once at start-up, before the first report.
#pragma once

void installPlatformUi();
