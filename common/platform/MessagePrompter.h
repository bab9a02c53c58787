// The message prompter: a window with a message, a "Do not show this message again." box and
// OK and Cancel. It opens without waiting (the caller goes on at once); when the user presses
// OK, the caller's function learns whether the message may be shown again (the box was left
// clear). Nothing is stored: remembering the choice is the caller's business. The window goes
// through the prompter (PromptNoShow); the program's prompter shows MessagePrompterForm.
#pragma once

#include <QString>
#include <functional>

class Prompter;

class MessagePrompter {
public:
    // `onOk` (may be empty) runs when the user presses OK, with true when the box was clear.
    // Failures there are reported under "MessagePrompter.cmdOK_Click". The window goes through
    // `prompts`.
    static void Af_Open(Prompter& prompts, const QString& Message_zs, std::function<void(bool showAgain)> onOk = {});
};
