// The windows of the application environment as the main window reaches them: the About box,
// the enterprise-settings download and the help window.
#pragma once

class QWidget;

// The About box (mode 2 of WebUpdates), modal.
void AppDialogs_ShowAbout(QWidget* parent = nullptr);
// The enterprise settings download (mode 1 of WebUpdates), modal.
void AppDialogs_GetEnterpriseSettings(QWidget* parent = nullptr);
