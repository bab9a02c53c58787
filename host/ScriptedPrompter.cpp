#include "ScriptedPrompter.h"

ScriptedPrompter::ScriptedPrompter() : mPrevious(setPrompter(this)) {}

ScriptedPrompter::~ScriptedPrompter()
{
    setPrompter(mPrevious);
}

PromptAnswer ScriptedPrompter::message(const PromptMessage& m)
{
    mMessages.append(m);
    if (mOnMessage)
        mOnMessage(m);
    if (!mAnswers.empty()) {
        const PromptAnswer a = mAnswers.front();
        mAnswers.pop_front();
        return a;
    }
    switch (m.buttons) {
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel:
        return PromptAnswer::Yes;
    case PromptButtons::RetryCancel:
        return PromptAnswer::Retry;
    case PromptButtons::AbortRetryIgnore:
        return PromptAnswer::Abort;
    default:
        return PromptAnswer::Ok;
    }
}

std::optional<QString> ScriptedPrompter::input(const PromptInput& in)
{
    mInputRequests.append(in);
    if (!mInputs.empty()) {
        auto t = mInputs.front();
        mInputs.pop_front();
        return t;
    }
    return in.defaultText;
}
