/*
 * Records each prompt first, then answers it from the front of that kind's queue, or by a fallback
 * once the queue is empty. clear() drops the records, not unused answers.
 */
#include "host/ScriptedPrompter.h"

namespace {

// The next scripted answer, moved out of its queue (a copy of an optional QString here makes
// g++ 12 at -O2 warn of an uninitialised member that is not).
template <class T> T takeFront(std::deque<T>& queue)
{
    // Callers check that the queue is not empty.
    T item = std::move(queue.front());
    queue.pop_front();
    return item;
}

} // namespace

ScriptedPrompter::ScriptedPrompter()
    : mPrevious(setPrompter(this))
{
}

ScriptedPrompter::~ScriptedPrompter()
{
    // Nested prompters must go in reverse order, or a destroyed one is put back.
    setPrompter(mPrevious);
}

PromptAnswer ScriptedPrompter::message(const PromptMessage& m)
{
    mMessages.append(m);
    // Runs before the queue is read, so the hook can still queue this message's answer.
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
        return takeFront(mInputs);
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
    // With three items, 3 picks at(2); 0 or 4 gives a default PromptChoice.
    if (index < 1 || index > list.choices.size())
        return {};
    return { index, list.choices.at(index - 1) };
}

std::optional<QString> ScriptedPrompter::editText(const PromptText& text)
{
    mTextRequests.append(text);
    if (mTexts.empty())
        return text.text;
    return takeFront(mTexts);
}

void ScriptedPrompter::messageNoShow(const PromptNoShow& m, std::function<void(const PromptNoShowResult&)> done)
{
    mNoShowRequests.append(m);
    PromptNoShowResult r;
    if (!mNoShows.empty()) {
        r = mNoShows.front();
        mNoShows.pop_front();
    }
    // Called before this returns; an empty done is skipped.
    if (done)
        done(r);
}
