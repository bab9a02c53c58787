// What the publishing wizard's tests share: a picture of a window, saved when
// QUORVEX_SCREENSHOT_DIR names a folder, and the heading of the publishing panel.
#pragma once

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace WizardTest {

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

// Panel 7's heading: what the connection and the publication are doing, or how they ended.
inline QString publishingHeading(QWidget& form)
{
    const auto* heading = form.findChild<QLabel*>(QStringLiteral("LblPublishing"));
    EXPECT_NE(heading, nullptr);
    return heading ? heading->text() : QString();
}

} // namespace WizardTest
