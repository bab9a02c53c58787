/*
 * Carries a choice's condition between its file element and memory; reading appends to the
 * criteria already held, writing gives the complete element or none.
 */
#include "model/ChoiceCondition.h"

#include "host/Debug.h"

#include <memory>

void ChoiceCondition::XmlLoad(const ::XmlNode& element)
{
    for (const ::XmlNode& child : element.childElements(QStringLiteral("Criteria"))) {
        auto criterion = std::make_shared<BranchCriteria>();
        criterion->XmlLoad(child);
        mCriteria.Add(criterion);
    }
}

::XmlNode ChoiceCondition::XmlNode(XmlDocument& document) const
{
    return guarded(QStringLiteral("ChoiceCondition.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = document.createElement(QStringLiteral("Condition"));
        for (const auto& entry : mCriteria) {
            const ::XmlNode child = entry.item->XmlNode(document);
            // A null child means the criterion failed; throwing abandons the whole element,
            // because a condition saved with a term missing would mean something else.
            if (child.isNull())
                throw AppError(91, QStringLiteral("A criterion of the condition could not be written."));
            e.appendChild(child);
        }
        return e;
    });
}
