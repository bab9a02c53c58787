// A prompter for tests: records every message and input request and answers from a script.
// Installs itself on construction and restores the previous prompter on destruction.
#pragma once

#include "host/Prompter.h"

#include <QList>
#include <deque>
#include <functional>

class ScriptedPrompter final : public Prompter {
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // Answers given in order; when the script runs out, messages get the same answer as without
    // a user (unansweredMessage: the button that ends the question), inputs their default text,
    // list choices the preselected item, text prompts their text unchanged and message prompters
    // OK with the box clear.
    void queueAnswer(PromptAnswer a) { mAnswers.push_back(a); }
    void queueInput(std::optional<QString> text) { mInputs.push_back(std::move(text)); }
    // The 1-based position to choose in the list as shown; 0 cancels.
    void queueChoice(int index) { mChoices.push_back(index); }
    // The edited text to confirm, or no value to cancel.
    void queueText(std::optional<QString> text) { mTexts.push_back(std::move(text)); }
    void queueNoShow(PromptNoShowResult r) { mNoShows.push_back(r); }
    // Called while a message is "shown", before it is answered (to test re-entrancy).
    void onMessage(std::function<void(const PromptMessage&)> f) { mOnMessage = std::move(f); }

    const QList<PromptMessage>& messages() const { return mMessages; }
    const QList<PromptInput>& inputs() const { return mInputRequests; }
    const QList<PromptList>& lists() const { return mListRequests; }
    const QList<PromptText>& texts() const { return mTextRequests; }
    const QList<PromptNoShow>& noShows() const { return mNoShowRequests; }
    void clear()
    {
        mMessages.clear();
        mInputRequests.clear();
        mListRequests.clear();
        mTextRequests.clear();
        mNoShowRequests.clear();
    }

    PromptAnswer message(const PromptMessage& m) override;
    std::optional<QString> input(const PromptInput& in) override;
    PromptChoice choose(const PromptList& list) override;
    std::optional<QString> editText(const PromptText& text) override;
    void messageNoShow(const PromptNoShow& m, std::function<void(const PromptNoShowResult&)> done) override;

private:
    Prompter* mPrevious;
    std::deque<PromptAnswer> mAnswers;
    std::deque<std::optional<QString>> mInputs;
    std::deque<int> mChoices;
    std::deque<std::optional<QString>> mTexts;
    std::deque<PromptNoShowResult> mNoShows;
    std::function<void(const PromptMessage&)> mOnMessage;
    QList<PromptMessage> mMessages;
    QList<PromptInput> mInputRequests;
    QList<PromptList> mListRequests;
    QList<PromptText> mTextRequests;
    QList<PromptNoShow> mNoShowRequests;
};
