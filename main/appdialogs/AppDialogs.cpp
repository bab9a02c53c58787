#include "appdialogs/AppDialogs.h"

#include "appdialogs/WebUpdates.h"

void AppDialogs_ShowAbout(QWidget* parent)
{
    WebUpdates window(parent);
    window.Af_Open(2, 5730, 5910);
}

void AppDialogs_GetEnterpriseSettings(QWidget* parent)
{
    WebUpdates window(parent);
    window.Af_Open(1, 3570, 4770);
}
