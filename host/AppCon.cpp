/*
 * Gives typed access to the settings store that appEnv() holds at the moment of the call. The
 * integer readers go through AppCon_GetStr, turn the text into a double with storedNumber and then
 * narrow it to their width. Guards therefore nest: a failed text read is reported there, arrives
 * as an empty text and fails again as a type mismatch in the integer reader, which gives 0.
 */
#include "host/AppCon.h"

#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/SettingsStore.h"

namespace {

// A number as the settings file stores a default: a blank where a minus sign would stand.
QString withSignPosition(qint64 value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

// The stored text as a number, the way the program's integer conversions (Runtime.h) take it:
// blanks around it and digit grouping accepted; an empty or non-numeric text is a type mismatch.
double storedNumber(const QString& stored)
{
    // Trimming also removes the blank that withSignPosition puts before a default.
    QString text = stored.trimmed();
    if (!Rt::isNumeric(text))
        throw AppError(Rt::ErrTypeMismatch);
    // The commas go only after the numeric test, which accepts grouping: "1,250" becomes "1250"
    // and gives 1250.
    text.remove(QLatin1Char(','));
    return Rt::val(text);
}

} // namespace

void AppCon_Init()
{
    guarded(QStringLiteral("AppCon_Init"), [] { appEnv().settings().load(); });
}

QString AppCon_GetStr(const QString& key, const QString& defaultValue)
{
    return guarded(QStringLiteral("AppCon_GetStr"), QString(), [&] {
        Debug_AssertNotEmpty(key, QStringLiteral("AppCon_GetStr"));
        return appEnv().settings().getStr(key, defaultValue);
    });
}

int16_t AppCon_GetInt(const QString& key, int16_t defaultValue, int16_t minimum, int16_t maximum)
{
    return guarded(QStringLiteral("AppCon_GetInt"), int16_t(0), [&] {
        Debug_AssertNotEmpty(key, QStringLiteral("AppCon_GetInt"));
        Debug_Assert(minimum <= defaultValue && defaultValue <= maximum, QStringLiteral("AppCon_GetInt"));
        // Narrowing comes before the range test, so a failed conversion gives 0 even when 0 lies
        // outside the range. With 1 to 10 and default 5, a stored "12" gives 5.
        const int16_t v = Rt::toInt16(storedNumber(AppCon_GetStr(key, withSignPosition(defaultValue))));
        return (v < minimum || v > maximum) ? defaultValue : v;
    });
}

int32_t AppCon_GetLong(const QString& key, int32_t defaultValue, int32_t minimum, int32_t maximum)
{
    return guarded(QStringLiteral("AppCon_GetLong"), int32_t(0), [&] {
        Debug_AssertNotEmpty(key, QStringLiteral("AppCon_GetLong"));
        const int32_t v = Rt::toInt32(storedNumber(AppCon_GetStr(key, withSignPosition(defaultValue))));
        Debug_Assert(minimum < maximum, QStringLiteral("Long_ConstrainToRng"));
        // With 0 to 100, a stored "250" gives 100 and "-4" gives 0.
        if (v < minimum)
            return minimum;
        if (v > maximum)
            return maximum;
        return v;
    });
}

bool AppCon_IsYes(const QString& key)
{
    // Needs no guard of its own: a failed read gives an empty text, which counts as no.
    return AppCon_GetStr(key, QStringLiteral("YES")).toUpper() == QLatin1String("YES");
}

bool AppCon_IsPresent(const QString& key)
{
    return guarded(QStringLiteral("AppCon_IsPresent"), false, [&] { return appEnv().settings().isPresent(key); });
}

void AppCon_SetVal(const QString& key, const QString& value)
{
    guarded(QStringLiteral("AppCon_SetVal"), [&] {
        Debug_AssertNotEmpty(key, QStringLiteral("AppCon_SetVal"));
        appEnv().settings().setVal(key, value);
    });
}

void AppCon_Save(bool sort)
{
    guarded(QStringLiteral("AppCon_Save"), [&] { appEnv().settings().save(sort); });
}
