// Reading and writing settings through the installed settings store, with the program's
// defaults and range checks. Failures are reported through Debug_Log and give neutral results.
#pragma once

#include <QString>
#include <cstdint>

QString AppCon_GetStr(const QString& key, const QString& defaultValue);
// The value when it converts to a 16-bit integer within minimum..maximum, else the default;
// a value that does not convert is reported and gives 0.
int16_t AppCon_GetInt(const QString& key, int16_t defaultValue, int16_t minimum, int16_t maximum);
// True when the value (default "YES") is "YES" in any case; a missing key is added as YES.
bool AppCon_IsYes(const QString& key);
bool AppCon_IsPresent(const QString& key);
void AppCon_SetVal(const QString& key, const QString& value);
