// Opening a file the suite wrote in LibreOffice, as a user would: soffice in headless mode with a
// private profile converts it, and the test reads what LibreOffice made of it.
#pragma once

#include <QString>

namespace TestEnv {

// The path of soffice, or "" when LibreOffice is not installed (the caller skips).
QString sofficePath();

// Converts `file` with soffice's --convert-to `filter` into `outDir` and returns the path of the
// converted file, which has the file's base name and the filter's extension (the part of the
// filter before the first ":"); `outDir` must lie inside the test root. On failure the result is
// empty and `log` holds soffice's output. `inFilter`, when given, is how LibreOffice reads the
// file (soffice's --infilter, such as the options of its CSV import).
QString convertWithOffice(const QString& file, const QString& filter, const QString& outDir, QString* log = nullptr,
    const QString& inFilter = QString());

} // namespace TestEnv
