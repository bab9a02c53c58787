// Self-registration of component libraries: a shared library's entry point registers its classes
// in the program's class registry (ClassRegistry), which then creates them by identifier.
#pragma once

#include <QString>
#include <cstdint>

// Loads the library and calls its "DllRegisterServer" (or "DllUnregisterServer") with the
// program's class registry. True when the entry point returned 0; the library then stays loaded,
// since the classes it registered are made by its code. On failure the error number and text say
// why: -1 and "The file specified '<path>' could not be found"; 126 and the loader's text when
// the file is no loadable library; 127 and the loader's text when the entry point is missing;
// the entry point's own non-zero result with an empty text.
bool RegisterComEx(const QString& path, int32_t& errorNumber, QString& errorText);
bool UnregisterComEx(const QString& path, int32_t& errorNumber, QString& errorText);
