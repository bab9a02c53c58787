// The splash window: the size of whatever picture it holds, no frame, no task-bar entry.
#include "launcher/SplashScreen.h"

#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <gmock/gmock.h>

namespace {

TEST(SplashScreen, TakesThePictureSizeWithoutFrameOrTaskBarEntry)
{
    // The sizes go down to a single pixel, so a fixed or minimum window size would fail here.
    for (const QSize size : { QSize(437, 260), QSize(300, 100), QSize(640, 480), QSize(1, 1) }) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        QPixmap picture(size);
        picture.fill(Qt::darkCyan);
        SplashScreen splash(picture);
        splash.show();

        EXPECT_EQ(splash.size(), size);
        const QLabel* label = splash.findChild<QLabel*>(QStringLiteral("Picture1"));
        // An ASSERT, not an EXPECT, because the label is dereferenced next.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->geometry(), QRect(QPoint(0, 0), size)) << "the picture covers the window";
        EXPECT_EQ(splash.frameGeometry().size(), size) << "no border";
        EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(splash.windowType(), Qt::SplashScreen) << "splash windows stay out of the task bar";
        EXPECT_EQ(splash.objectName(), QStringLiteral("frmSplashScreen"));
        EXPECT_EQ(splash.windowTitle(), QStringLiteral("Velmora Quorvex"));
    }
}

TEST(SplashScreen, IsCentredOnlyWhenFirstShown)
{
    QPixmap picture(200, 120);
    picture.fill(Qt::white);
    SplashScreen splash(picture);
    splash.show();
    // The available area leaves out panels and task bars, so this centre can differ from that of
    // the whole screen.
    const QPoint centre = splash.screen()->availableGeometry().center();
    EXPECT_EQ(splash.geometry().center(), centre);

    splash.hide();
    // The window is moved while hidden, to a place that is not the centre. If every show centred
    // it, the second show would undo the move and the last check would fail.
    splash.move(10, 10);
    splash.show();
    EXPECT_EQ(splash.pos(), QPoint(10, 10));
}

} // namespace
