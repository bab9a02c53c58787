/*
 * Checks that a prompt displays markup literally. A polling timer, armed before the prompt opens,
 * runs inside its modal event loop, records the box and closes it. The assertions then read that
 * record.
 */
#include "host/gui/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The message box as it stood when it came up; the box is then closed with its default button.
struct SeenBox {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    bool seen = false;
};

void closeNextMessageBox(SeenBox& seen)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // At 10 ms per poll, the 1001st miss gives up after about ten seconds, leaving `seen.seen`
        // false.
        if (box || ++*tries > 1000) {
            timer->stop();
            timer->deleteLater();
        }
        if (!box)
            return;
        // Copied before `accept()`, which ends the modal loop.
        seen = { box->text(), box->textFormat(), true };
        box->accept();
    });
    timer->start();
}

TEST(QtPrompter, MarkupInAMessageIsShownAsWritten)
{
    QtPrompter prompter;
    SeenBox seen;
    closeNextMessageBox(seen);
    const QString text = QStringLiteral("The file <b>a&b</b> <img src=\"x.png\"> does not exist");
    prompter.message(PromptMessage { text, QStringLiteral("File Not Found"), PromptIcon::Warning, PromptButtons::Ok });
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.text, text);
    // `text()` returns the raw string under any format, so only this check rules out rendering as
    // rich text.
    EXPECT_EQ(seen.format, Qt::PlainText);
}

} // namespace
