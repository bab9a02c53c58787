#include "FakeWizardAnswers.h"

#include "appenv/ResRpt_WizardAnswerOrDefault.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(WizardAnswerOrDefault, EmptyAnswerGivesTheDefaultAnyOtherIsReturnedAsGiven)
{
    FakeWizardAnswers answers;
    answers.set(QStringLiteral("ChooseOneCht"), QString(), QStringLiteral("2"));
    answers.set(QStringLiteral("ChooseAllCht"), QStringLiteral(" bar \"3d\""));
    answers.set(QStringLiteral("RepeatedScaleCht"), QStringLiteral(" "));
    const LastWizardAnswers& wizard = answers.answers();

    EXPECT_EQ(ResRpt_WizardAnswerOrDefault(wizard, QStringLiteral("ChooseOneCht"), QStringLiteral("COLUMN")),
        QStringLiteral("COLUMN"));
    EXPECT_EQ(ResRpt_WizardAnswerOrDefault(wizard, QStringLiteral("choosealLCHT"), QStringLiteral("COLUMN")),
        QStringLiteral(" bar \"3d\""));
    // A blank is an answer, not an empty one.
    EXPECT_EQ(
        ResRpt_WizardAnswerOrDefault(wizard, QStringLiteral("RepeatedScaleCht"), QStringLiteral("STACKED COLUMN")),
        QStringLiteral(" "));
    EXPECT_EQ(
        ResRpt_WizardAnswerOrDefault(wizard, QStringLiteral("NeverAsked"), QStringLiteral("X")), QStringLiteral("X"));
    // The text is answer 1, the value answer 2.
    EXPECT_EQ(wizard.text(QStringLiteral("ChooseAllCht")), QStringLiteral(" bar \"3d\""));
    EXPECT_EQ(wizard.value(QStringLiteral("ChooseOneCht")), QStringLiteral("2"));
    EXPECT_EQ(wizard.value(QStringLiteral("ChooseAllCht")), QString());
}

// Nothing falls back to empty answers: answers without a lookup are refused when made.
TEST(WizardAnswerOrDefault, AnswersWithoutALookupAreRefused)
{
    EXPECT_THROW(LastWizardAnswers(LastWizardAnswers::Lookup()), std::invalid_argument);
}

// Each holder of answers reads its own: two sets side by side do not see each other.
TEST(WizardAnswerOrDefault, TwoSetsOfAnswersStandSideBySide)
{
    FakeWizardAnswers first;
    first.set(QStringLiteral("Responses"), QStringLiteral("Yes"));
    const LastWizardAnswers outer([](const QString&, int) { return QStringLiteral("outer"); });
    EXPECT_EQ(first.answers().text(QStringLiteral("responses")), QStringLiteral("Yes"));
    EXPECT_EQ(outer.text(QStringLiteral("Responses")), QStringLiteral("outer"));
    EXPECT_EQ(first.reads(QStringLiteral("Responses")), 1);
}
