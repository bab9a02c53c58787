// Page scripts of choice conditions: the condition as one script expression, tested on the page
// of the question that owns the choice against answers of earlier pages only.
#include "model/ChoiceCondition.h"

#include "host/Debug.h"
#include "model/IPage.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"

QString ChoiceCondition::GenerateJS(Questionnaire& questionnaire, IQuestion& question) const
{
    const std::shared_ptr<IPage> ownPage = question.Page();
    if (!ownPage || mCriteria.Count() == 0)
        return QString();
    for (const auto& entry : mCriteria) {
        const std::shared_ptr<IQuestion> named = questionnaire.GetQuestion(entry.item->Heading);
        if (!named)
            return QString();
        const std::shared_ptr<IPage> page = named->Page();
        if (!page || page->PageNumber() >= ownPage->PageNumber())
            return QString();
    }
    return guarded(QStringLiteral("ChoiceCondition.GenerateJS"), QString(), [&] {
        return BranchCriteria::ConditionJS(
            mCriteria, questionnaire, ownPage->PageNumber(), QStringLiteral("ChoiceCondition.GenerateJS"));
    });
}
