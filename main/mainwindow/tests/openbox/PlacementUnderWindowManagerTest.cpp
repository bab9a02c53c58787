// The main window's placement under a real reparenting window manager: Xvfb and openbox on a
// display of the test's own, the program started, closed through the window manager (as a
// user's click on the close button does) and started again. Three runs must leave the stored
// placement unchanged and put the window where the settings say. Skips where Xvfb or openbox is
// missing.
//
// QUORVEX_SCREENSHOT_DIR=<folder> also saves a picture of the screen in each run (through xwd,
// when it is installed).
#include "host/HostPaths.h"
#include "host/Win1252.h"
#include "testsupport/TestEnvironment.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace {

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// A process that is ended however the test ends.
struct Child {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    ~Child()
    {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
};

// The few requests the test makes of the X server: the window manager's list of client
// windows, a window's position on the screen, and the close request a window manager sends.
class XDisplay {
public:
    explicit XDisplay(const QString& name)
        : mConnection(xcb_connect(name.toLatin1().constData(), nullptr))
    {
        if (xcb_connection_has_error(mConnection))
            return;
        mRoot = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data->root;
    }
    ~XDisplay() { xcb_disconnect(mConnection); }

    bool ok() const { return !xcb_connection_has_error(mConnection); }

    xcb_atom_t atom(const char* name) const
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            mConnection, xcb_intern_atom(mConnection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return a;
    }

    QList<xcb_window_t> windowList(xcb_window_t window, const char* property) const
    {
        QList<xcb_window_t> windows;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            mConnection, xcb_get_property(mConnection, 0, window, atom(property), XCB_ATOM_WINDOW, 0, 1024), nullptr);
        if (reply) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
                windows.append(ids[i]);
        }
        free(reply);
        return windows;
    }

    // A window manager has taken the screen once it names its check window.
    bool hasWindowManager() const { return !windowList(mRoot, "_NET_SUPPORTING_WM_CHECK").isEmpty(); }
    QList<xcb_window_t> clients() const { return windowList(mRoot, "_NET_CLIENT_LIST"); }

    // The process that made the window, as the window says.
    qint64 processOf(xcb_window_t window) const
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(mConnection,
            xcb_get_property(mConnection, 0, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr);
        qint64 pid = -1;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = *static_cast<const quint32*>(xcb_get_property_value(reply));
        free(reply);
        return pid;
    }

    // The window's inside on the screen, once it is mapped.
    std::optional<QRect> geometry(xcb_window_t window) const
    {
        xcb_get_geometry_reply_t* g
            = xcb_get_geometry_reply(mConnection, xcb_get_geometry(mConnection, window), nullptr);
        xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
            mConnection, xcb_translate_coordinates(mConnection, window, mRoot, 0, 0), nullptr);
        std::optional<QRect> r;
        if (g && t)
            r = QRect(t->dst_x, t->dst_y, g->width, g->height);
        free(g);
        free(t);
        return r;
    }

    // What the window manager's close button sends.
    void requestClose(xcb_window_t window) const
    {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(mConnection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(mConnection);
    }

private:
    xcb_connection_t* mConnection;
    xcb_window_t mRoot = 0;
};

// A picture of the screen through xwd, read from its window dump: a header of big-endian 32-bit
// fields (its size first, then the window name), the colour map of 12-byte entries, then the
// pixels, 4 bytes each on Xvfb's 24-bit screen.
QImage screenshot(const QString& display)
{
    QProcess xwd;
    xwd.start(QStringLiteral("xwd"),
        { QStringLiteral("-root"), QStringLiteral("-silent"), QStringLiteral("-display"), display });
    if (!xwd.waitForFinished(20000) || xwd.exitCode() != 0)
        return {};
    const QByteArray dump = xwd.readAllStandardOutput();
    QDataStream in(dump);
    quint32 header[25];
    for (quint32& field : header)
        in >> field;
    const quint32 headerSize = header[0], format = header[2], width = header[4], height = header[5],
                  bytesPerLine = header[12], colours = header[19];
    const qint64 pixels = qint64(headerSize) + qint64(colours) * 12;
    // Xvfb's 24-bit screen keeps each pixel in 4 bytes, whatever the header's bits per pixel say.
    if (in.status() != QDataStream::Ok || format != 2 || width == 0 || bytesPerLine != 4 * width
        || dump.size() < pixels + qint64(bytesPerLine) * height)
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(dump.constData() + pixels + qint64(bytesPerLine) * y);
        for (quint32 x = 0; x < width; ++x) {
            const uchar* p = row + 4 * x; // little-endian dump: blue, green, red, unused
            image.setPixel(int(x), int(y), qRgb(p[2], p[1], p[0]));
        }
    }
    return image;
}

QString settingsFile()
{
    return HostPaths::configDir() + QStringLiteral("/QUORVEXA.INI");
}

// The placement lines of the settings file, sorted (the program writes the file sorted).
QStringList placement()
{
    QStringList lines;
    for (const QString& line : Win1252::decode(TestEnv::readBytes(settingsFile())).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1String("Main Dimensions.")))
            lines.append(line);
    }
    lines.sort();
    return lines;
}

TEST(PlacementUnderWindowManager, ThreeRunsKeepTheWindowWhereItWas)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty())
        GTEST_SKIP() << "Xvfb and openbox are needed";

    // Xvfb chooses a free display itself and writes its number to the given descriptor.
    Child server;
    server.process->start(xvfb,
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
    QString display;
    ASSERT_TRUE(waitFor(
        [&] {
            server.process->waitForReadyRead(100);
            const QByteArray out = server.process->readAllStandardOutput().trimmed();
            if (!out.isEmpty())
                display = QLatin1Char(':') + QString::fromLatin1(out);
            return !display.isEmpty() || server.process->state() == QProcess::NotRunning;
        },
        20000));
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start";
    XDisplay x(display);
    ASSERT_TRUE(x.ok());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // In a sanitizer build, the X keyboard library that the xcb platform loads copies atom names
    // with strndup from buffers without a final NUL, which the strict string check reports: the
    // program itself keeps every other check.
    if (env.contains(QStringLiteral("ASAN_OPTIONS")))
        env.insert(QStringLiteral("ASAN_OPTIONS"),
            env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":strict_string_checks=0"));
    // The program sees the test root through QUORVEX_ROOT, which the test main has set.
    ASSERT_TRUE(env.value(QStringLiteral("QUORVEX_ROOT")).startsWith(TestEnv::root()));

    Child manager;
    manager.process->setProcessEnvironment(env);
    manager.process->start(openbox, {});
    ASSERT_TRUE(waitFor([&] { return x.hasWindowManager(); }, 20000)) << "openbox did not take the screen";

    // A normal window 600 x 400 pixels at (100, 100): 15 twips to the pixel.
    QDir().mkpath(HostPaths::configDir());
    TestEnv::writeBytes(settingsFile(),
        "Show Survey HomePage at Startup=NO\r\nMain Dimensions.WinState=0\r\nMain Dimensions.Height=6000\r\n"
        "Main Dimensions.Width=9000\r\nMain Dimensions.Top=1500\r\nMain Dimensions.Left=1500\r\n");
    const QStringList first = placement();
    const QString pictures = QStandardPaths::findExecutable(QStringLiteral("xwd")).isEmpty()
        ? QString()
        : qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");

    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Child program;
        program.process->setProcessEnvironment(env);
        program.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.process->start(QStringLiteral(QUORVEXER_PATH), {});
        ASSERT_TRUE(program.process->waitForStarted(20000));

        xcb_window_t window = 0;
        ASSERT_TRUE(waitFor(
            [&] {
                for (const xcb_window_t w : x.clients()) {
                    if (x.processOf(w) == program.process->processId())
                        window = w;
                }
                return window != 0;
            },
            30000))
            << "the main window did not appear";
        // The window manager has framed and placed it; the program has laid itself out.
        QThread::msleep(1500);
        const std::optional<QRect> shown = x.geometry(window);
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(*shown, QRect(100, 100, 600, 400));
        if (!pictures.isEmpty()) {
            const QImage picture = screenshot(display);
            EXPECT_FALSE(picture.isNull());
            picture.save(pictures + QStringLiteral("/placement-run%1.png").arg(run));
        }

        x.requestClose(window);
        ASSERT_TRUE(program.process->waitForFinished(30000)) << "the program did not end";
        EXPECT_EQ(program.process->exitCode(), 0);
        EXPECT_EQ(placement(), first);
    }
}

} // namespace
