/*
 * Defaults for the optional hooks of a rule family: questions are offered, own columns take free
 * text, and nothing is required, added or done after an edit.
 */
#include "ruleedit/RuleFamily.h"

RuleFamily::~RuleFamily() = default;

RuleFamily::Offer RuleFamily::offers(IQuestion&) const
{
    return Offer::Yes;
}

RuleEditStart RuleFamily::beforeEditOwn(RuleGrid&, int, int) const
{
    return RuleEditStart::text();
}

void RuleFamily::afterEditOwn(RuleGrid&, int, int) const
{
}

void RuleFamily::ruleEdited(RuleGrid&, int) const
{
}

QList<int> RuleFamily::requiredOwn(const RuleGrid&, int) const
{
    return {};
}

QString RuleFamily::closingText(const RuleGrid&, int) const
{
    return QString();
}
