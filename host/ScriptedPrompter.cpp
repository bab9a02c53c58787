#include "host/ScriptedPrompter.h"

ScriptedPrompter::ScriptedPrompter()
    : mPrevious(setPrompter(this))
{
}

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
    return unansweredMessage(m.buttons);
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

PromptChoice ScriptedPrompter::choose(const PromptList& list)
{
    mListRequests.append(list);
    if (mChoices.empty())
        return Prompter::choose(list);
    const int index = mChoices.front();
    mChoices.pop_front();
    if (index < 1 || index > list.choices.size())
        return {};
    return { index, list.choices.at(index - 1) };
}

std::optional<QString> ScriptedPrompter::editText(const PromptText& text)
{
    mTextRequests.append(text);
    if (mTexts.empty())
        return text.text;
    auto t = mTexts.front();
    mTexts.pop_front();
    return t;
}

void ScriptedPrompter::messageNoShow(const PromptNoShow& m, std::function<void(const PromptNoShowResult&)> done)
{
    mNoShowRequests.append(m);
    PromptNoShowResult r;
    if (!mNoShows.empty()) {
        r = mNoShows.front();
        mNoShows.pop_front();
    }
    if (done)
        done(r);
}
