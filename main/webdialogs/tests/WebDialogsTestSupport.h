// Helpers of the publishing-settings window tests: the controls by name, choosing a list entry
// as the user does, and the pictures of the windows (QUORVEX_SCREENSHOT_DIR).
#pragma once

#include "webgen/tests/WebGenTestSupport.h"

#include "platform/tests/DialogTestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace WebDialogsTest {

template <typename T = QWidget> T* control(QWidget& window, const char* name)
{
    T* c = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Chooses the entry of the list as a click does (the activation runs the list's rule).
inline void choose(QWidget& window, const char* list, const QString& entry)
{
    auto* combo = control<QComboBox>(window, list);
    const int index = combo->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

inline void click(QWidget& window, const char* name)
{
    control<QAbstractButton>(window, name)->click();
}

inline void type(QWidget& window, const char* name, const QString& text)
{
    control<QLineEdit>(window, name)->setText(text);
}

inline QString text(QWidget& window, const char* name)
{
    return control<QLineEdit>(window, name)->text();
}

} // namespace WebDialogsTest
