// The program's settings: reading and changing the key=value lines of the installed settings
// store (SettingsStore.h gives the lookup rule), filling it from the settings file at start-up
// and writing it back at exit. Every procedure reports its own failures through Debug_Log under
// its own name and gives a neutral result: the empty text, 0, False, or an unchanged store.
#pragma once

#include <QString>
#include <cstdint>

// Fills the store from the settings file (the in-memory store of tests keeps its lines).
void AppCon_Init();
// The value of the key; a missing key is added with the default, which is returned. An empty
// key is asserted against and the read goes on.
QString AppCon_GetStr(const QString& key, const QString& defaultValue);
// The value as a 16-bit integer (blanks around it accepted, a fraction rounded half to even).
// A missing key is added with the default written with its sign position (" 5", "-3"). A value
// outside minimum..maximum gives the default; one that is empty, not a number or beyond 16 bits
// is reported and gives 0. The default must lie within the range (asserted).
int16_t AppCon_GetInt(const QString& key, int16_t defaultValue, int16_t minimum, int16_t maximum);
// The same for 32-bit integers, except that a value outside the range is clamped to it (the
// default is not tested against the range; minimum < maximum is asserted).
int32_t AppCon_GetLong(const QString& key, int32_t defaultValue, int32_t minimum, int32_t maximum);
// True when the value (default "YES") is "YES" in any case; a missing key is added as YES.
bool AppCon_IsYes(const QString& key);
// Whether the key has a line; never adds one.
bool AppCon_IsPresent(const QString& key);
// Sets the key's line to key "=" value, or appends it. The file is written only by AppCon_Save.
void AppCon_SetVal(const QString& key, const QString& value);
// Writes the whole store to the settings file, sorted when `sort`; the program calls it with
// `sort` true once, at exit.
void AppCon_Save(bool sort);
