/*
 * Reads a skip rule from its file element, writes it back and renders its condition as text.
 * Loading lets errors through to the caller, while the three writers run inside guarded and fall
 * back to a null node or an empty string. For infix, each criterion writes its own parentheses and
 * connector; postfix is assembled here, because placing a connector depends on the terms around
 * it.
 */
#include "model/Branch.h"

#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/xml/XML_Extensions.h"

#include <memory>

void Branch::XmlLoad(const ::XmlNode& BranchElement)
{
    Destination = XML_GetStrAttribute(BranchElement, QStringLiteral("destination"), QString());
    CheckPoint = XML_GetStrAttribute(BranchElement, QStringLiteral("checkpoint"), QString());
    for (const ::XmlNode& child : BranchElement.childElements(QStringLiteral("Criteria"))) {
        auto criterion = std::make_shared<BranchCriteria>();
        criterion->XmlLoad(child);
        // Criteria are appended to those already held, so loading twice into one rule would join
        // both conditions.
        mCriteria.Add(criterion);
    }
}

::XmlNode Branch::XmlNode(XmlDocument& document) const
{
    return guarded(QStringLiteral("Branch.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = document.createElement(QStringLiteral("Branch"));
        e.setAttribute(QStringLiteral("destination"), Destination);
        e.setAttribute(QStringLiteral("checkpoint"), CheckPoint);
        for (const auto& entry : mCriteria) {
            const ::XmlNode child = entry.item->XmlNode(document);
            // A missing term would change what the rule tests, so the whole element is given up.
            if (child.isNull())
                throw AppError(91, QStringLiteral("A criterion of the rule could not be written."));
            e.appendChild(child);
        }
        return e;
    });
}

QString Branch::GenerateInfixExpression(Questionnaire* questionnaire) const
{
    return guarded(QStringLiteral("Branch.GenerateInfixExpression"), QString(), [&] {
        CoreStringBuilder builder;
        for (const auto& entry : mCriteria)
            entry.item->GenerateInfixExpression(questionnaire, builder);
        return builder.Text();
    });
}

QString Branch::GeneratePostfixExpression(Questionnaire*) const
{
    return guarded(QStringLiteral("Branch.GeneratePostfixExpression"), QString(), [&] {
        CoreStringBuilder builder;
        // The connector of a term waits while the term opens a group it does not close, so that
        // it follows the group's last term.
        QString pending = QStringLiteral(" ");
        for (const auto& entry : mCriteria) {
            const BranchCriteria& c = *entry.item;
            builder.Append(c.Heading + QLatin1String(" Q ") + c.value + u' ' + BranchCriteria::Operator(c.Expression));
            if (c.LeftParen != 0 && c.LeftParen != c.RightParen) {
                builder.Append(QStringLiteral(" "));
            } else {
                builder.Append(pending);
                pending = QStringLiteral(" ");
            }
            // The new connector goes in front of those waiting: for Q1 OR (Q2 AND Q3) the last
            // term is followed by AND, then OR.
            if (c.Rule == BranchCriteria::RuleAnd)
                pending = QLatin1String(" AND") + pending;
            else if (c.Rule == BranchCriteria::RuleOr)
                pending = QLatin1String(" OR") + pending;
        }
        return builder.Text().trimmed();
    });
}
