// Helpers shared by the tests: the temporary root every written folder points at, and
// byte-level file access for exact comparisons.
#pragma once

#include <QByteArray>
#include <QString>

namespace TestEnv {

// The fresh folder that QUORVEX_ROOT names for this test process.
QString root();
// A new empty folder under the root, for one test's files.
QString freshDir(const QString& name);
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

} // namespace TestEnv
