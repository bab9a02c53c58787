/*
 * Points a rule grid at the conditions of one choice of a question. The dialog and its
 * ConditionRules share one ConditionTarget, which OpenConditions fills before it loads the rows.
 * Af_Open goes through OpenConditions, then centres the window and runs it modally.
 */
#include "ruledialogs/ChoiceConditionsDialog.h"

#include "host/Debug.h"
#include "host/Prompter.h"
#include "ruleedit/ConditionRules.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

std::unique_ptr<RuleFamily> rulesOver(const std::shared_ptr<ConditionTarget>& target)
{
    return std::make_unique<ConditionRules>(target);
}

} // namespace

ChoiceConditionsDialog::ChoiceConditionsDialog(Prompter& prompts, QWidget* parent)
    : ChoiceConditionsDialog(prompts, std::make_shared<ConditionTarget>(), parent)
{
}

// The public constructor makes the target first and delegates here, because the base is
// initialised before mTarget and both must hold the same object.
ChoiceConditionsDialog::ChoiceConditionsDialog(
    Prompter& prompts, std::shared_ptr<ConditionTarget> target, QWidget* parent)
    : RuleDialog(prompts, rulesOver(target),
        { QStringLiteral("ChoiceConditionsDialog"), QStringLiteral("ConditionsBar"), QStringLiteral("ConditionList") },
        parent)
    , mTarget(std::move(target))
{
}

ChoiceConditionsDialog::~ChoiceConditionsDialog() = default;

bool ChoiceConditionsDialog::OpenConditions(
    Questionnaire& questionnaire, const std::shared_ptr<IQuestion>& question, int choicePosition)
{
    std::shared_ptr<ChoiceResponse> choice;
    if (question)
        choice = guarded(QStringLiteral("OpenConditions"), std::shared_ptr<ChoiceResponse>(),
            [&] { return ConditionRules::ChoiceOf(*question, choicePosition); });
    else
        Debug_Log(91, QStringLiteral("No question to edit the choice conditions of"), QStringLiteral("OpenConditions"));
    // Leaving here keeps the target and the grid as they were.
    if (!choice)
        return false;
    // Filled before openRules, so that the rules find the new choice through the shared target
    // when they load.
    mTarget->question = question;
    mTarget->choice = choice;
    openRules(questionnaire);
    return true;
}

void ChoiceConditionsDialog::Af_Open(
    Questionnaire& questionnaire, const std::shared_ptr<IQuestion>& question, int choicePosition)
{
    if (!OpenConditions(questionnaire, question, choicePosition))
        return;
    // Centred on the screen, not on the window that opened it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    exec();
}
