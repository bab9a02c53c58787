// A prompter for tests: records every message and input request and answers from a script.
// Installs itself on construction and restores the previous prompter on destruction.
#pragma once

#include "Prompter.h"

#include <QList>
#include <deque>
#include <functional>

class ScriptedPrompter final : public Prompter {
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // Answers given in order; when the script runs out, messages get the first button
    // (Ok or Yes) and inputs their default text.
    void queueAnswer(PromptAnswer a) { mAnswers.push_back(a); }
    void queueInput(std::optional<QString> text) { mInputs.push_back(std::move(text)); }
    // Called while a message is "shown", before it is answered (to test re-entrancy).
    void onMessage(std::function<void(const PromptMessage&)> f) { mOnMessage = std::move(f); }

    const QList<PromptMessage>& messages() const { return mMessages; }
    const QList<PromptInput>& inputs() const { return mInputRequests; }
    void clear() { mMessages.clear(); mInputRequests.clear(); }

    PromptAnswer message(const PromptMessage& m) override;
    std::optional<QString> input(const PromptInput& in) override;

private:
    Prompter* mPrevious;
    std::deque<PromptAnswer> mAnswers;
    std::deque<std::optional<QString>> mInputs;
    std::function<void(const PromptMessage&)> mOnMessage;
    QList<PromptMessage> mMessages;
    QList<PromptInput> mInputRequests;
};
