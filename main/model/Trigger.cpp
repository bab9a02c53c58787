/*
 * Keeps a trigger's texts and its ordered criteria, and moves them between memory and a "Trigger"
 * file element. XmlLoad and XmlNode pass each "Criteria" child to BranchCriteria, so the order of
 * the list is the order in the file. That order also decides the kind of trigger, since IsRedirect
 * looks at the last criterion alone.
 */
#include "model/Trigger.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/xml/XML_Extensions.h"

#include <memory>

bool Trigger::IsRedirect() const
{
    // Item counts from 1, so Count() names the last criterion; the empty test comes first because
    // an empty list has no last item.
    return !mCriteria.isEmpty() && mCriteria.Item(mCriteria.Count())->Rule == BranchCriteria::RuleGoTo;
}

void Trigger::XmlLoad(const ::XmlNode& TriggerElement)
{
    EmailAddress = XML_GetStrAttribute(TriggerElement, QStringLiteral("emailaddress"), QString());
    Message = XML_GetStrAttribute(TriggerElement, QStringLiteral("message"), QString());
    SendResults = XML_GetBoolAttribute(TriggerElement, QStringLiteral("sendresults"), false);
    Location = XML_GetStrAttribute(TriggerElement, QStringLiteral("location"), QString());
    for (const ::XmlNode& child : TriggerElement.childElements(QStringLiteral("Criteria"))) {
        auto criterion = std::make_shared<BranchCriteria>();
        criterion->XmlLoad(child);
        mCriteria.Add(criterion);
    }
}

::XmlNode Trigger::XmlNode(XmlDocument& document) const
{
    return guarded(QStringLiteral("Trigger.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = document.createElement(QStringLiteral("Trigger"));
        e.setAttribute(QStringLiteral("emailaddress"), EmailAddress);
        e.setAttribute(QStringLiteral("message"), Message);
        XML_SetBoolAttribute(e, QStringLiteral("sendresults"), SendResults);
        e.setAttribute(QStringLiteral("location"), Location);
        for (const auto& entry : mCriteria) {
            const ::XmlNode child = entry.item->XmlNode(document);
            // One unwritable criterion fails the whole trigger: a condition short of a term could
            // fire for other respondents.
            if (child.isNull())
                throw AppError(91, QStringLiteral("A criterion of the trigger could not be written."));
            e.appendChild(child);
        }
        return e;
    });
}
