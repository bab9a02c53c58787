// The About page: the reserved template "about.htm" with its placeholders filled. The values are
// HTML-escaped, since names typed at installation land in the page's markup.
//   %APPPATH%          the installation's data folder
//   %CUSTOMERNAME%     the registry value UserName
//   %CUSTOMERCOMPANY%  the registry value CompanyName
//   %VERSION%          major.minor.revision
#pragma once

#include <QString>

// Replaces every placeholder (exact case) in the table's order.
QString AboutPage_Fill(const QString& templateText, const QString& appPath, const QString& customerName,
    const QString& customerCompany, const QString& version);
// The template filled with the program's own values.
QString AboutPage_FillFromApplication(const QString& templateText);
