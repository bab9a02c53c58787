// The shared input box: asks for one line of text, or for a whole number within limits. The
// question goes through the prompter (PromptInput), so tests script it; the program's prompter
// shows InputBoxExForm, whose OK button works only while the box holds text, so an empty answer
// always means Cancel.
#pragma once

#include <QString>
#include <cstdint>

class Prompter;

class InputBoxEx {
public:
    // What GetIntInRange returns when the user cancels.
    static constexpr int16_t Cancelled = -32767;

    // The typed text after OK, "" after Cancel. The questions go to `prompts`.
    static QString Af_Open(Prompter& prompts, const QString& Prompt, const QString& Title, const QString& Default);
    // Asks until the answer is a whole number from Minimum to Maximum or the user cancels. An
    // answer longer than 5 characters, not of digits with an optional leading "-", or out of
    // range brings the message ErrorMessage (titled "Invalid Entry") and the box again with the
    // rejected text in it. Failures go to the caller.
    static int16_t GetIntInRange(Prompter& prompts, const QString& Prompt, const QString& Title, const QString& Default,
        int16_t Minimum, int16_t Maximum, const QString& ErrorMessage);
};
