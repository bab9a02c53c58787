// The prompter the program installs: modal message boxes and the shared dialogs, parented to
// the main window. Carriage returns in message texts are shown as line breaks. The forms of the
// input box, list dialog, text prompter and message prompter are built in the platform library
// above this layer, which hands them over with setForms at start-up; until then plain Qt
// dialogs stand in for them.
#pragma once

#include "host/Prompter.h"

#include <functional>

class QWidget;

struct QtPromptForms {
    std::function<std::optional<QString>(const PromptInput&, QWidget* parent)> input;
    std::function<PromptChoice(const PromptList&, QWidget* parent)> choose;
    std::function<std::optional<QString>(const PromptText&, QWidget* parent)> editText;
    std::function<void(const PromptNoShow&, QWidget* parent, std::function<void(const PromptNoShowResult&)> done)>
        messageNoShow;
};

class QtPrompter final : public Prompter {
public:
    PromptAnswer message(const PromptMessage& m) override;
    std::optional<QString> input(const PromptInput& in) override;
    PromptChoice choose(const PromptList& list) override;
    std::optional<QString> editText(const PromptText& text) override;
    void messageNoShow(const PromptNoShow& m, std::function<void(const PromptNoShowResult&)> done) override;

    // The forms every QtPrompter shows; an empty member keeps the stand-in for that dialog.
    static void setForms(QtPromptForms forms);
    static const QtPromptForms& forms();
    // The window prompts are parented to: the main window, else the active window.
    static QWidget* parentWindow();
};
