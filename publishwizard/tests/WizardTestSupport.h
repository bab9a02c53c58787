// What the publishing wizard's tests share: a picture of a window, saved when
// QUORVEX_SCREENSHOT_DIR names a folder.
#pragma once

#include <QApplication>
#include <QImage>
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

} // namespace WizardTest
