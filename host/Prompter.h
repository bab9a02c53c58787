// Every question the program puts to the user (message boxes, yes/no, typed input) goes through
// one prompter. The program installs a widget-based one; tests install a scripted one.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

enum class PromptIcon { None, Information, Question, Warning, Critical };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct PromptMessage {
    QString text;
    QString title;
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
    // The button that Enter presses; none leaves the first button the default.
    std::optional<PromptAnswer> defaultAnswer = std::nullopt;
};

struct PromptInput {
    QString prompt;
    QString title;
    QString defaultText;
};

// A choice of one item from a list (the list dialog).
struct PromptList {
    QString title;
    QStringList choices; // in the order shown
    int current = 0; // 0-based position of the item selected when the list opens
    int picture = 0; // number of the icon shown beside the list, 0 for none
};

// The chosen item: its 1-based position in the list as shown and its text; position 0 and an
// empty text when the user cancelled or confirmed with nothing selected.
struct PromptChoice {
    int index = 0;
    QString text;
};

// A longer text shown for reading or editing (the text prompter).
struct PromptText {
    QString title;
    QString text;
    int32_t height = 0; // the window's height in twips; 0 leaves it to the window
};

// A message with a "Do not show this message again." box (the message prompter).
struct PromptNoShow {
    QString text;
    QString title;
};

struct PromptNoShowResult {
    PromptAnswer answer = PromptAnswer::Ok; // Ok or Cancel
    bool doNotShowAgain = false; // the box was ticked
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer message(const PromptMessage& m) = 0;
    // The typed text, or no value when the user cancelled.
    virtual std::optional<QString> input(const PromptInput& in) = 0;

    // The answers below default to those of a user who confirms at once: the preselected item,
    // the text unchanged, OK with the box clear.
    virtual PromptChoice choose(const PromptList& list);
    // The text as the user left it after OK, or no value after Cancel.
    virtual std::optional<QString> editText(const PromptText& text);
    // Shows the message without waiting for it; `done` (which may be empty) runs once, when the
    // user closes it.
    virtual void messageNoShow(const PromptNoShow& m, std::function<void(const PromptNoShowResult&)> done);
};

// The answer to a message nobody answers (no user, or a test that scripted no answer): the button
// that ends the question without acting on it, so that no caller that asks again until it hears
// another answer (retry loops) runs for ever: Ok alone, Cancel where there is one, No of Yes/No,
// Abort of Abort/Retry/Ignore.
PromptAnswer unansweredMessage(PromptButtons buttons);

// The installed prompter. Before any is installed, a silent one gives every message the
// unanswered answer above and cancels every typed input (so code that runs without a user, such
// as a command-line tool, never blocks).
Prompter& prompter();
// Installs `p` (not owned; nullptr restores the silent one). Returns the previous one.
Prompter* setPrompter(Prompter* p);

// Shorthand for a message box.
PromptAnswer Prompt_Message(const QString& text, const QString& title, PromptIcon icon = PromptIcon::None,
    PromptButtons buttons = PromptButtons::Ok);
