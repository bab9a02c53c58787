#include "datastores/DbErrors.h"

#include <QSqlError>

AppError dbError(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (text.isEmpty())
        text = driver;
    else if (!driver.isEmpty() && !text.contains(driver))
        text = driver + QLatin1String(": ") + text;
    if (text.isEmpty())
        text = QStringLiteral("The database gave no description of the error.");
    const QString code = error.nativeErrorCode().trimmed();
    if (!code.isEmpty())
        text += QLatin1String(" (") + code + QLatin1Char(')');
    return AppError(kDbErrorNumber, text);
}
