// The prompter the program installs: modal message boxes and input dialogs parented to the
// main window. Carriage returns in message texts are shown as line breaks.
#pragma once

#include "Prompter.h"

class QtPrompter final : public Prompter {
public:
    PromptAnswer message(const PromptMessage& m) override;
    std::optional<QString> input(const PromptInput& in) override;
};
