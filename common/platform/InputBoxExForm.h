// The input box's window: an icon, the prompt (wrapped), a one-line text box and OK and
// Cancel. OK is enabled exactly while the text box holds text; Cancel and Esc empty the box.
#pragma once

#include "host/Prompter.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class InputBoxExForm final : public QDialog {
    Q_OBJECT
public:
    explicit InputBoxExForm(QWidget* parent = nullptr);

    void load(const PromptInput& in);
    QString text() const;

    // Shows the question modally; the typed text after OK, no value after Cancel.
    static std::optional<QString> ask(const PromptInput& in, QWidget* parent);

public slots:
    void reject() override;

private:
    QLabel* mIcon;
    QLabel* mPrompt;
    QLineEdit* mInput;
    QPushButton* mOk;
    QPushButton* mCancel;
};
