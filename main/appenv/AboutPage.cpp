#include "appenv/AboutPage.h"

#include "appenv/ApplicationData.h"
#include "host/CoreStringUtil.h"
#include "host/HostPaths.h"

QString AboutPage_Fill(const QString& templateText, const QString& appPath, const QString& customerName,
    const QString& customerCompany, const QString& version)
{
    QString page = templateText;
    page.replace(QLatin1String("%APPPATH%"), CoreStringUtil::HtmlEncode(appPath));
    page.replace(QLatin1String("%CUSTOMERNAME%"), CoreStringUtil::HtmlEncode(customerName));
    page.replace(QLatin1String("%CUSTOMERCOMPANY%"), CoreStringUtil::HtmlEncode(customerCompany));
    page.replace(QLatin1String("%VERSION%"), CoreStringUtil::HtmlEncode(version));
    return page;
}

QString AboutPage_FillFromApplication(const QString& templateText)
{
    const ApplicationData& data = appData();
    return AboutPage_Fill(
        templateText, HostPaths::installDataDir(), data.CustomerName, data.CustomerCompany, data.FormattedVersion());
}
