/*
 * Turns a stored operator number into the same wording kAllOperators lists for it, so a change
 * belongs in both.
 */
#include "ruleedit/RuleTexts.h"

QString ExpressionAsText(int32_t expression)
{
    switch (expression) {
    case 0:
        return QStringLiteral("Equals");
    case 1:
        return QStringLiteral("Not Equal");
    case 2:
        return QStringLiteral("Less Than");
    case 3:
        return QStringLiteral("Greater Than");
    case 4:
        return QStringLiteral("Less Than or Equal");
    case 5:
        return QStringLiteral("Greater Than or Equal");
    // A number outside 0 to 5 stays readable: 7 gives "7".
    default:
        return QString::number(expression);
    }
}
