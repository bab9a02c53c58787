// Every question the program puts to the user (message boxes, yes/no, typed input) goes through
// one prompter. The program installs a widget-based one; tests install a scripted one.
#pragma once

#include <QString>
#include <optional>

enum class PromptIcon { None, Information, Question, Warning, Critical };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct PromptMessage {
    QString text;
    QString title;
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
};

struct PromptInput {
    QString prompt;
    QString title;
    QString defaultText;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer message(const PromptMessage& m) = 0;
    // The typed text, or no value when the user cancelled.
    virtual std::optional<QString> input(const PromptInput& in) = 0;
};

// The installed prompter. Before any is installed, a silent one answers Ok/Yes to everything
// (so code that runs without a user, such as a command-line tool, never blocks).
Prompter& prompter();
// Installs `p` (not owned; nullptr restores the silent one). Returns the previous one.
Prompter* setPrompter(Prompter* p);

// Shorthand for a message box.
PromptAnswer Prompt_Message(const QString& text, const QString& title,
                            PromptIcon icon = PromptIcon::None,
                            PromptButtons buttons = PromptButtons::Ok);
