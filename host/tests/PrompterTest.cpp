// The answer to a message nobody scripted: the same from the silent prompter (no user) and from a
// test's scripted one, and always the button that ends the question.
#include "host/Prompter.h"
#include "host/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

// A caller that asks again while the answer is Retry; gives up (and says so) after `limit` asks.
int asksUntilNotRetried(PromptButtons buttons, int limit = 100)
{
    int asks = 0;
    while (asks < limit) {
        ++asks;
        if (Prompt_Message(
                QStringLiteral("The disk is not ready."), QStringLiteral("Drive"), PromptIcon::Warning, buttons)
            != PromptAnswer::Retry)
            break;
    }
    return asks;
}

} // namespace

TEST(Prompter, UnscriptedQuestionsEndTheSameWayWithAndWithoutAScript)
{
    // clang-format off
    const struct {
        PromptButtons buttons;
        PromptAnswer expected;
    } cases[] = {
        { PromptButtons::Ok,               PromptAnswer::Ok },
        { PromptButtons::OkCancel,         PromptAnswer::Cancel },
        { PromptButtons::YesNo,            PromptAnswer::No },
        { PromptButtons::YesNoCancel,      PromptAnswer::Cancel },
        { PromptButtons::RetryCancel,      PromptAnswer::Cancel },
        { PromptButtons::AbortRetryIgnore, PromptAnswer::Abort },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.buttons));
        EXPECT_EQ(unansweredMessage(c.buttons), c.expected);

        ASSERT_EQ(setPrompter(nullptr), nullptr); // the silent prompter answers
        EXPECT_EQ(
            Prompt_Message(QStringLiteral("?"), QStringLiteral("t"), PromptIcon::Question, c.buttons), c.expected);
        EXPECT_EQ(asksUntilNotRetried(c.buttons), 1);

        ScriptedPrompter prompts;
        EXPECT_EQ(
            Prompt_Message(QStringLiteral("?"), QStringLiteral("t"), PromptIcon::Question, c.buttons), c.expected);
        EXPECT_EQ(asksUntilNotRetried(c.buttons), 1);
        EXPECT_EQ(prompts.messages().size(), 2);
    }
}

TEST(Prompter, ScriptedAnswersComeFirstThenTheUnscriptedOne)
{
    ScriptedPrompter prompts;
    prompts.queueAnswer(PromptAnswer::Retry);
    prompts.queueAnswer(PromptAnswer::Retry);
    EXPECT_EQ(asksUntilNotRetried(PromptButtons::RetryCancel), 3);
    EXPECT_EQ(asksUntilNotRetried(PromptButtons::AbortRetryIgnore), 1);
}
