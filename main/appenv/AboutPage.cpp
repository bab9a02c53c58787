/*
 * Works on a copy of the template, one placeholder after another; the second function only
 * supplies the running program's values to the first.
 */
#include "appenv/AboutPage.h"

#include "appenv/ApplicationData.h"
#include "host/HostPaths.h"
#include "textlib/String_Escape.h"

QString AboutPage_Fill(const QString& templateText, const QString& appPath, const QString& customerName,
    const QString& customerCompany, const QString& version)
{
    QString page = templateText;
    // Each call rescans the whole page, text inserted by earlier calls included, so the order
    // matters; a placeholder missing from the template changes nothing.
    page.replace(QLatin1String("%APPPATH%"), EscapeHtmlAttribute(appPath));
    page.replace(QLatin1String("%CUSTOMERNAME%"), EscapeHtmlAttribute(customerName));
    page.replace(QLatin1String("%CUSTOMERCOMPANY%"), EscapeHtmlAttribute(customerCompany));
    page.replace(QLatin1String("%VERSION%"), EscapeHtmlAttribute(version));
    return page;
}

QString AboutPage_FillFromApplication(const QString& templateText)
{
    const ApplicationData& data = appData();
    return AboutPage_Fill(
        templateText, HostPaths::installDataDir(), data.CustomerName, data.CustomerCompany, data.FormattedVersion());
}
