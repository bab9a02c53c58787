// Shared by the tests that run the program under Xvfb and openbox: waiting, child processes
// ended however a test ends, the few requests made of the X server, a picture of the screen, the
// user's keyboard and mouse through xdotool, and the display with its window manager that each
// test starts for itself.
#pragma once

#include "testsupport/TestEnvironment.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace OpenboxTest {

inline bool waitFor(const std::function<bool()>& condition, int timeoutMs)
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

// The few requests the tests make of the X server: the window manager's list of client
// windows, a window's position and name, and the close request a window manager sends.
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
    // The client windows from the bottom of the stack to its top, as the window manager keeps them.
    QList<xcb_window_t> stacking() const { return windowList(mRoot, "_NET_CLIENT_LIST_STACKING"); }
    // The window that has the keyboard, as the window manager says; 0 for none.
    xcb_window_t activeWindow() const
    {
        const QList<xcb_window_t> active = windowList(mRoot, "_NET_ACTIVE_WINDOW");
        return active.isEmpty() ? 0 : active.first();
    }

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

    // The client windows of the process.
    QList<xcb_window_t> windowsOf(qint64 pid) const
    {
        QList<xcb_window_t> windows;
        for (const xcb_window_t w : clients())
            if (processOf(w) == pid)
                windows.append(w);
        return windows;
    }

    // The window's title as the window manager shows it (UTF-8 _NET_WM_NAME).
    QString title(xcb_window_t window) const
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(mConnection,
            xcb_get_property(mConnection, 0, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024), nullptr);
        QString name;
        if (reply)
            name = QString::fromUtf8(
                static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
        free(reply);
        return name;
    }

    // Whether the window is mapped and all its ancestors too (on the screen, unless covered).
    bool viewable(xcb_window_t window) const
    {
        xcb_get_window_attributes_reply_t* reply
            = xcb_get_window_attributes_reply(mConnection, xcb_get_window_attributes(mConnection, window), nullptr);
        const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        free(reply);
        return shown;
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

    // What the screen shows in the rectangle (of the root window: the windows as drawn, frames
    // included); null when the server did not answer. The screen's depth is 24 bits in 32-bit
    // pixels (Xvfb -screen 0 ...x24): blue, green, red, unused.
    QImage image(const QRect& r) const
    {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(mConnection,
            xcb_get_image(mConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, mRoot, int16_t(r.x()), int16_t(r.y()),
                uint16_t(r.width()), uint16_t(r.height()), ~0u),
            nullptr);
        QImage picture;
        if (reply && reply->depth == 24 && xcb_get_image_data_length(reply) >= r.width() * r.height() * 4)
            picture
                = QImage(xcb_get_image_data(reply), r.width(), r.height(), r.width() * 4, QImage::Format_RGB32).copy();
        free(reply);
        return picture;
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

// A picture from a window dump as xwd writes it (and as Xvfb -fbdir keeps its screen): a header
// of big-endian 32-bit fields (its size first, then the window name), the colour map of 12-byte
// entries, then the pixels, bits-per-pixel / 8 bytes each (little-endian: blue, green, red).
inline QImage xwdImage(const QByteArray& dump)
{
    QDataStream in(dump);
    quint32 header[25];
    for (quint32& field : header)
        in >> field;
    const quint32 headerSize = header[0], format = header[2], width = header[4], height = header[5],
                  bitsPerPixel = header[11], bytesPerLine = header[12], colours = header[19];
    const qint64 pixels = qint64(headerSize) + qint64(colours) * 12;
    const quint32 bytesPerPixel = bitsPerPixel / 8;
    if (in.status() != QDataStream::Ok || format != 2 || width == 0 || (bytesPerPixel != 3 && bytesPerPixel != 4)
        || bytesPerLine < bytesPerPixel * width || dump.size() < pixels + qint64(bytesPerLine) * height)
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(dump.constData() + pixels + qint64(bytesPerLine) * y);
        for (quint32 x = 0; x < width; ++x) {
            const uchar* p = row + bytesPerPixel * x;
            image.setPixel(int(x), int(y), qRgb(p[2], p[1], p[0]));
        }
    }
    return image;
}

// A picture through xwd. `what` is "-root" and nothing for the screen, "-id" and a window's
// number for one window.
inline QImage xwdPicture(const QString& display, const QStringList& what)
{
    QProcess xwd;
    xwd.start(
        QStringLiteral("xwd"), what + QStringList { QStringLiteral("-silent"), QStringLiteral("-display"), display });
    if (!xwd.waitForFinished(20000) || xwd.exitCode() != 0)
        return {};
    return xwdImage(xwd.readAllStandardOutput());
}

// A picture of the whole screen, as the root window gives it. Under Xvfb some windows show black
// in it although the screen shows them drawn: a window the browser engine draws with OpenGL, and
// a program's dialog over its plain main window (Xvfb -fbdir, the screen's own memory, has them
// whole). windowPicture shows such a window as it is.
inline QImage screenshot(const QString& display)
{
    return xwdPicture(display, { QStringLiteral("-root") });
}

// A picture of one window's inside.
inline QImage windowPicture(const QString& display, quint32 window)
{
    return xwdPicture(display, { QStringLiteral("-id"), QString::number(window) });
}

// Saves a picture of the screen (or of one window) as the name in QUORVEX_SCREENSHOT_DIR, when
// that names a folder and xwd is installed.
inline void saveScreenshot(const QString& display, const QString& name, quint32 window = 0)
{
    const QString folder = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    if (folder.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xwd")).isEmpty())
        return;
    const QImage picture = window ? windowPicture(display, window) : screenshot(display);
    EXPECT_FALSE(picture.isNull());
    picture.save(folder + u'/' + name);
}

// xdotool, run on the test's screen.
class Keyboard {
public:
    explicit Keyboard(const QString& display)
        : mDisplay(display)
        , mProgram(QStandardPaths::findExecutable(QStringLiteral("xdotool")))
    {
    }
    bool there() const { return !mProgram.isEmpty(); }
    QString run(const QStringList& arguments) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), mDisplay);
        p.setProcessEnvironment(env);
        p.start(mProgram, arguments);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // The first visible window whose name matches, or 0.
    quint32 window(const QString& namePattern) const
    {
        const QString found
            = run({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), namePattern });
        return found.isEmpty() ? 0 : found.split(u'\n').first().toUInt();
    }
    void keys(const QStringList& keys) const
    {
        for (const QString& k : keys) {
            run({ QStringLiteral("key"), QStringLiteral("--clearmodifiers"), k });
            QThread::msleep(300);
        }
    }
    void type(const QString& text) const
    {
        run({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text });
    }
    // A click at a place of the window, counted from its inside's top-left corner.
    void click(quint32 window, int x, int y) const
    {
        run({ QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window), QString::number(x),
            QString::number(y) });
        QThread::msleep(200);
        run({ QStringLiteral("click"), QStringLiteral("1") });
    }
    QSize size(quint32 window) const
    {
        const QString geometry = run({ QStringLiteral("getwindowgeometry"), QString::number(window) });
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry);
        return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
    }

private:
    QString mDisplay;
    QString mProgram;
};

// Xvfb on a display of its own with openbox on it, for one test. `skip` says why not, when
// either program is missing.
class Screen {
public:
    Screen()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty() || openbox.isEmpty()) {
            skip = QStringLiteral("Xvfb and openbox are needed");
            return;
        }
        // Xvfb chooses a free display itself and writes its number to the given descriptor; it
        // keeps the screen's memory in a file of the test root (framebuffer()).
        mFramebufferFolder = TestEnv::freshDir(QStringLiteral("xvfb-screen"));
        mServer.process->start(xvfb,
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                QStringLiteral("-fbdir"), mFramebufferFolder });
        waitFor(
            [&] {
                mServer.process->waitForReadyRead(100);
                const QByteArray out = mServer.process->readAllStandardOutput().trimmed();
                if (!out.isEmpty())
                    display = QLatin1Char(':') + QString::fromLatin1(out);
                return !display.isEmpty() || mServer.process->state() == QProcess::NotRunning;
            },
            20000);
        if (display.isEmpty())
            return;
        x = std::make_unique<XDisplay>(display);
        mManager.process->setProcessEnvironment(programEnvironment());
        mManager.process->start(openbox, {});
        managed = x->ok() && waitFor([&] { return x->hasWindowManager(); }, 20000);
    }

    // The environment the program runs in on this display: the xcb platform, and in a sanitizer
    // build two checks relaxed that code outside the program trips (the X keyboard library's
    // string copies, the browser engine's own allocations). The program sees the test root
    // through QUORVEX_ROOT, which the test main has set.
    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                env.value(QStringLiteral("ASAN_OPTIONS"))
                    + QStringLiteral(":strict_string_checks=0:new_delete_type_mismatch=0:alloc_dealloc_mismatch=0"
                                     ":detect_leaks=0"));
        return env;
    }

    // The screen as it shows, read from the memory Xvfb keeps in its file: every window drawn
    // whole, the ones a picture of the root window shows black too. Null before Xvfb runs.
    QImage framebuffer() const
    {
        return xwdImage(TestEnv::readBytes(mFramebufferFolder + QStringLiteral("/Xvfb_screen0")));
    }
    // Saves framebuffer() as the name in QUORVEX_SCREENSHOT_DIR, when that names a folder.
    void saveFramebuffer(const QString& name) const
    {
        const QString folder = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        const QImage picture = framebuffer();
        EXPECT_FALSE(picture.isNull());
        picture.save(folder + u'/' + name);
    }

    QString skip;
    QString display;
    std::unique_ptr<XDisplay> x;
    bool managed = false;

private:
    QString mFramebufferFolder;
    Child mServer;
    Child mManager;
};

} // namespace OpenboxTest
