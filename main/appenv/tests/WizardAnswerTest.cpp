#include "ScopedWizardAnswers.h"

#include "appenv/ResRpt_WizardAnswerOrDefault.h"

#include <gtest/gtest.h>

TEST(WizardAnswerOrDefault, EmptyAnswerGivesTheDefaultAnyOtherIsReturnedAsGiven)
{
    ScopedWizardAnswers answers;
    answers.set(QStringLiteral("ChooseOneCht"), QString(), QStringLiteral("2"));
    answers.set(QStringLiteral("ChooseAllCht"), QStringLiteral(" bar \"3d\""));
    answers.set(QStringLiteral("RepeatedScaleCht"), QStringLiteral(" "));

    EXPECT_EQ(ResRpt_WizardAnswerOrDefault(QStringLiteral("ChooseOneCht"), QStringLiteral("COLUMN")),
        QStringLiteral("COLUMN"));
    EXPECT_EQ(ResRpt_WizardAnswerOrDefault(QStringLiteral("choosealLCHT"), QStringLiteral("COLUMN")),
        QStringLiteral(" bar \"3d\""));
    // A blank is an answer, not an empty one.
    EXPECT_EQ(ResRpt_WizardAnswerOrDefault(QStringLiteral("RepeatedScaleCht"), QStringLiteral("STACKED COLUMN")),
        QStringLiteral(" "));
    EXPECT_EQ(ResRpt_WizardAnswerOrDefault(QStringLiteral("NeverAsked"), QStringLiteral("X")), QStringLiteral("X"));
}

TEST(WizardAnswerOrDefault, WithoutAnInstalledLookupEveryAnswerIsTheDefault)
{
    auto previous = wizardAnswerLookup();
    wizardAnswerLookup() = nullptr;
    EXPECT_EQ(WizardAnswer(QStringLiteral("Responses"), 1), QString());
    EXPECT_EQ(ResRpt_WizardAnswerOrDefault(QStringLiteral("ChooseOneCht"), QStringLiteral("COLUMN")),
        QStringLiteral("COLUMN"));
    wizardAnswerLookup() = previous;
}

TEST(WizardAnswerOrDefault, ScopedAnswersPutThePreviousLookupBack)
{
    auto previous = wizardAnswerLookup();
    wizardAnswerLookup() = [](const QString&, int) { return QStringLiteral("outer"); };
    {
        ScopedWizardAnswers answers;
        answers.set(QStringLiteral("Responses"), QStringLiteral("Yes"));
        EXPECT_EQ(WizardAnswer(QStringLiteral("responses"), 1), QStringLiteral("Yes"));
    }
    EXPECT_EQ(WizardAnswer(QStringLiteral("Responses"), 1), QStringLiteral("outer"));
    wizardAnswerLookup() = previous;
}
