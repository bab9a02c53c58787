// Test main: every test process gets a fresh temporary root for all folders the program writes
// and a QApplication on the offscreen platform.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    QTemporaryDir root(QDir::tempPath() + QLatin1String("/quorvex-test-XXXXXX"));
    if (!root.isValid())
        return 2;
    const QByteArray r = root.path().toLocal8Bit();
    qputenv("QUORVEX_ROOT", r);
    qputenv("XDG_CONFIG_HOME", r + "/xdg-config");
    qputenv("XDG_DATA_HOME", r + "/xdg-data");
    qputenv("XDG_CACHE_HOME", r + "/xdg-cache");
    qputenv("XDG_RUNTIME_DIR", r + "/xdg-runtime");
    QDir().mkpath(root.path() + QLatin1String("/xdg-runtime"));
    QFile::setPermissions(
        root.path() + QLatin1String("/xdg-runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    ::testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
