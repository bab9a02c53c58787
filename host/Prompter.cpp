/*
 * Routes questions to one replaceable prompter and supplies the answers used when nobody is there
 * to reply. prompter() looks up the installed pointer at each call and falls back to the silent
 * object, so a replacement takes effect from the next question.
 */
#include "host/Prompter.h"

namespace {

class SilentPrompter final : public Prompter {
public:
    PromptAnswer message(const PromptMessage& m) override { return unansweredMessage(m.buttons); }
    // Nobody can type an answer: the question is cancelled (taking the default instead could make
    // a caller that re-asks on a refused value ask for ever).
    std::optional<QString> input(const PromptInput&) override { return std::nullopt; }
};

SilentPrompter gSilent;
Prompter* gInstalled = nullptr;

} // namespace

PromptAnswer unansweredMessage(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return PromptAnswer::Ok;
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel:
    case PromptButtons::RetryCancel:
        return PromptAnswer::Cancel;
    case PromptButtons::YesNo:
        return PromptAnswer::No;
    case PromptButtons::AbortRetryIgnore:
        return PromptAnswer::Abort;
    }
    return PromptAnswer::Cancel;
}

PromptChoice Prompter::choose(const PromptList& list)
{
    // An empty list or a position outside it counts as nothing selected. Otherwise the 0-based
    // position becomes 1-based: current 2 of three choices gives index 3.
    if (list.current < 0 || list.current >= list.choices.size())
        return {};
    return { list.current + 1, list.choices.at(list.current) };
}

std::optional<QString> Prompter::editText(const PromptText& text)
{
    return text.text;
}

void Prompter::messageNoShow(const PromptNoShow&, std::function<void(const PromptNoShowResult&)> done)
{
    // Here the callback runs before this function returns, so a caller must be ready for it by
    // then.
    if (done)
        done(PromptNoShowResult {});
}

Prompter& prompter()
{
    return gInstalled ? *gInstalled : static_cast<Prompter&>(gSilent);
}

Prompter* setPrompter(Prompter* p)
{
    Prompter* old = gInstalled;
    gInstalled = p;
    return old;
}

PromptAnswer Prompt_Message(const QString& text, const QString& title, PromptIcon icon, PromptButtons buttons)
{
    return prompter().message(PromptMessage { text, title, icon, buttons });
}
