// A second process for the registry tests: writes one value into the user hive of the root its
// environment names (QUORVEX_ROOT) and exits, so a test can read what another process wrote.
// Usage: registry_test_writer <key path> <value name> <text>
#include "host/AppError.h"
#include "registry/RegAccess.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    try {
        RegAccess reg;
        reg.Key(args.at(1));
        reg.Value(args.at(2), args.at(3));
    } catch (const AppError&) {
        return 1;
    }
    return 0;
}
