// Connects the main-window services of the lower layers to widgets: the wait cursor, the
// shared progress window and the shared dialogs behind the prompter. The program calls it once
// at start-up, before the first report.
#pragma once

void installPlatformUi();
