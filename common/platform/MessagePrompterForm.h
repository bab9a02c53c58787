// The message prompter's window: an icon, the message (wrapped in its area) and, on a panel
// below, the "Do not show this message again." box with OK and Cancel. It is modeless and
// deletes itself when closed.
#pragma once

#include "host/Prompter.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

class MessagePrompterForm final : public QDialog {
    Q_OBJECT
public:
    explicit MessagePrompterForm(QWidget* parent = nullptr);

    void load(const PromptNoShow& m);
    // Runs once when the window closes: OK or Cancel (Esc and the close box count as Cancel).
    void onClosed(std::function<void(const PromptNoShowResult&)> done) { mDone = std::move(done); }

    // Opens a new window without waiting and returns it.
    static MessagePrompterForm* open(
        const PromptNoShow& m, QWidget* parent, std::function<void(const PromptNoShowResult&)> done);

private:
    void finish(int result);

    QLabel* mIcon;
    QLabel* mMessage;
    QWidget* mPanel;
    QCheckBox* mNoShow;
    QPushButton* mOk;
    QPushButton* mCancel;
    std::function<void(const PromptNoShowResult&)> mDone;
};
