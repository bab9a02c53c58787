// Helpers of the dialog tests: acting on a modal window once it is up (the code under test is
// blocked in exec() meanwhile), checking that a window's controls are laid out whole and apart
// and drawn in its picture, and saving a picture of a window when QUORVEX_SCREENSHOT_DIR names a
// folder.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace DialogTest {

// Runs `act` on the next modal window to be shown that is not `skip`. Gives up (failing the
// test and rejecting whatever modal window is up) after about ten seconds, so a window that
// never comes cannot hang the test.
inline void whenModal(std::function<void(QWidget*)> act, QWidget* skip = nullptr)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act, skip] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w != skip && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(w);
            return;
        }
        if (++*tries > 1000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal window came up";
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        }
    });
    timer->start();
}

// The next modal window is a file dialog: it chooses the file and is accepted.
inline void whenFileDialogChooses(const QString& path)
{
    whenModal([path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
}

// While it lives, each showing of a file dialog, in turn, has the next path typed into its name box
// and is accepted,
// or with "" is cancelled (a save dialog that refuses a name shows again). `beforeAccepting` runs
// with the turn's number just before its path is accepted. A showing that does not come within
// about ten seconds, or has not come when the object goes, fails the test; a file dialog shown
// after the last turn, or after that failure, is cancelled, so that nothing waits for a user.
class FileDialogTurns {
public:
    explicit FileDialogTurns(QStringList paths, std::function<void(int turn)> beforeAccepting = {})
        : mPaths(std::move(paths))
        , mBeforeAccepting(std::move(beforeAccepting))
    {
        mTimer.setInterval(10);
        QObject::connect(&mTimer, &QTimer::timeout, [this] { poll(); });
        mTimer.start();
    }
    ~FileDialogTurns()
    {
        mTimer.stop();
        if (mTurn < mPaths.size())
            ADD_FAILURE() << "file dialog " << mTurn + 1 << " of " << mPaths.size() << " did not come up";
    }
    FileDialogTurns(const FileDialogTurns&) = delete;
    FileDialogTurns& operator=(const FileDialogTurns&) = delete;

private:
    void poll()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible() && mTurn >= mPaths.size()) {
            ADD_FAILURE() << "a file dialog came up after the last of " << mPaths.size();
            dialog->reject();
            return;
        }
        if (dialog && dialog->isVisible()) {
            mTries = 0;
            const int now = mTurn++;
            if (mPaths.at(now).isEmpty()) {
                dialog->reject();
                return;
            }
            // Typed into the name box, as a user types it.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(mPaths.at(now));
            else
                ADD_FAILURE() << "the file dialog has no name box";
            if (mBeforeAccepting)
                mBeforeAccepting(now);
            static_cast<QDialog*>(dialog)->accept();
            return;
        }
        if (mTurn < mPaths.size() && ++mTries > 1000) {
            ADD_FAILURE() << "file dialog " << mTurn + 1 << " of " << mPaths.size() << " did not come up";
            mTurn = int(mPaths.size());
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        }
    }

    QStringList mPaths;
    std::function<void(int turn)> mBeforeAccepting;
    QTimer mTimer;
    int mTurn = 0;
    int mTries = 0;
};

template <typename T> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Every named control lies inside the window, is at least as large as it needs to show its
// text, and covers none of the others.
inline void expectLaidOut(QWidget& window, const QStringList& names)
{
    window.show();
    QApplication::processEvents();
    QList<QPair<QString, QRect>> placed;
    for (const QString& name : names) {
        QWidget* c = window.findChild<QWidget*>(name);
        ASSERT_NE(c, nullptr) << name.toStdString();
        if (!c->isVisible())
            continue;
        const QRect r(c->mapTo(&window, QPoint(0, 0)), c->size());
        EXPECT_TRUE(window.rect().contains(r)) << name.toStdString() << " lies outside the window";
        const QSize need = c->minimumSizeHint();
        if (qobject_cast<QAbstractButton*>(c) || (qobject_cast<QLabel*>(c) && !qobject_cast<QLabel*>(c)->wordWrap())) {
            EXPECT_GE(c->width(), need.width()) << name.toStdString() << " is cut off";
            EXPECT_GE(c->height(), need.height()) << name.toStdString() << " is cut off";
        }
        for (const auto& [other, o] : placed) {
            QWidget* oc = window.findChild<QWidget*>(other);
            if (oc->isAncestorOf(c) || c->isAncestorOf(oc))
                continue;
            EXPECT_FALSE(r.intersects(o)) << name.toStdString() << " overlaps " << other.toStdString();
        }
        placed.append({ name, r });
    }
}

// Where a control lies in the window, in the window's coordinates.
inline QRect placeOf(QWidget& window, const QWidget& control)
{
    return QRect(control.mapTo(&window, QPoint(0, 0)), control.size());
}

// Whether the window's picture holds more than one colour inside the area (window coordinates):
// a control drawn there, its frame, text or marks, never leaves its area a single colour.
inline bool drawnIn(const QImage& shot, const QRect& area)
{
    const qreal ratio = shot.devicePixelRatio();
    const QRect pixels
        = QRect((QPointF(area.topLeft()) * ratio).toPoint(), (QSizeF(area.size()) * ratio).toSize()) & shot.rect();
    if (pixels.isEmpty())
        return false;
    const QRgb first = shot.pixel(pixels.topLeft());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (shot.pixel(x, y) != first)
                return true;
    return false;
}

// Every named control is shown, lies whole and apart from the others (expectLaidOut) and is
// drawn in the window's picture, which is handed back.
inline QImage expectShown(QWidget& window, const QStringList& names)
{
    window.show();
    QApplication::processEvents();
    for (const QString& name : names) {
        const QWidget* c = window.findChild<QWidget*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        if (c) {
            EXPECT_TRUE(c->isVisible()) << name.toStdString() << " is hidden";
        }
    }
    expectLaidOut(window, names);
    const QImage shot = window.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    for (const QString& name : names) {
        const QWidget* c = window.findChild<QWidget*>(name);
        if (c && c->isVisible()) {
            EXPECT_TRUE(drawnIn(shot, placeOf(window, *c))) << name.toStdString() << " is not drawn";
        }
    }
    return shot;
}

inline void screenshot(QWidget& window, const QString& file)
{
    window.show();
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    if (!out.isEmpty())
        shot.save(out + u'/' + file);
}

} // namespace DialogTest
