#include "AppCon.h"

#include "AppEnvironment.h"
#include "AppError.h"
#include "Debug.h"
#include "Runtime.h"
#include "SettingsStore.h"

QString AppCon_GetStr(const QString& key, const QString& defaultValue)
{
    try {
        Debug_AssertNotEmpty(key, QStringLiteral("AppCon_GetStr"));
        return appEnv().settings().getStr(key, defaultValue);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("AppCon_GetStr"));
    }
    return QString();
}

int16_t AppCon_GetInt(const QString& key, int16_t defaultValue, int16_t minimum, int16_t maximum)
{
    try {
        Debug_AssertNotEmpty(key, QStringLiteral("AppCon_GetInt"));
        Debug_Assert(minimum <= defaultValue && defaultValue <= maximum, QStringLiteral("AppCon_GetInt"));
        QString text = AppCon_GetStr(key, QString::number(defaultValue)).trimmed();
        text.remove(QLatin1Char(','));
        if (!Rt::isNumeric(text))
            throw AppError(Rt::ErrTypeMismatch);
        const int16_t v = Rt::toInt16(Rt::val(text));
        return (v >= minimum && v <= maximum) ? v : defaultValue;
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("AppCon_GetInt"));
    }
    return 0;
}

bool AppCon_IsYes(const QString& key)
{
    return AppCon_GetStr(key, QStringLiteral("YES")).toUpper() == QLatin1String("YES");
}

bool AppCon_IsPresent(const QString& key)
{
    try {
        return appEnv().settings().isPresent(key);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("AppCon_IsPresent"));
    }
    return false;
}

void AppCon_SetVal(const QString& key, const QString& value)
{
    try {
        Debug_AssertNotEmpty(key, QStringLiteral("AppCon_SetVal"));
        appEnv().settings().setVal(key, value);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("AppCon_SetVal"));
    }
}
