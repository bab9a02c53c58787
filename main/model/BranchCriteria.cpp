#include "model/BranchCriteria.h"

#include "host/AppError.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/xml/XML_Extensions.h"

namespace {

// The text as a 32-bit whole number, rounded half to even; anything that is no number (the
// empty text included) is a type mismatch.
int32_t toLong(const QString& text)
{
    if (!Rt::isNumeric(text))
        throw AppError(13);
    return Rt::toInt32(Rt::val(text));
}

// The joining word after a criterion: none after the last, " AND " or " OR " before the next.
void appendRule(CoreStringBuilder& builder, int rule, const QString& procedure)
{
    switch (rule) {
    case BranchCriteria::RuleEnd:
        break;
    case BranchCriteria::RuleAnd:
        builder.Append(QStringLiteral(" AND "));
        break;
    case BranchCriteria::RuleOr:
        builder.Append(QStringLiteral(" OR "));
        break;
    default:
        Debug_IllegalCase(rule, procedure);
    }
}

} // namespace

void BranchCriteria::XmlLoad(const ::XmlNode& element)
{
    LeftParen = XML_GetIntAttribute(element, QStringLiteral("leftparen"), 0);
    Heading = XML_GetStrAttribute(element, QStringLiteral("heading"), QString());
    Expression = toLong(XML_GetStrAttribute(element, QStringLiteral("expression"), QString()));
    value = XML_GetStrAttribute(element, QStringLiteral("value"), QString());
    RightParen = XML_GetIntAttribute(element, QStringLiteral("rightparen"), 0);
    Rule = XML_GetIntAttribute(element, QStringLiteral("rule"), 0);
}

::XmlNode BranchCriteria::XmlNode(XmlDocument& document) const
{
    return guarded(QStringLiteral("XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = document.createElement(QStringLiteral("Criteria"));
        e.setAttribute(QStringLiteral("leftparen"), QString::number(LeftParen));
        e.setAttribute(QStringLiteral("heading"), Heading);
        e.setAttribute(QStringLiteral("expression"), QString::number(Expression));
        e.setAttribute(QStringLiteral("value"), value);
        e.setAttribute(QStringLiteral("rightparen"), QString::number(RightParen));
        e.setAttribute(QStringLiteral("rule"), QString::number(Rule));
        return e;
    });
}

QString BranchCriteria::Operator(int32_t code)
{
    // clang-format off
    static const char* const texts[] = { "==", "!=", "<", ">", "<=", ">=" };
    // clang-format on
    if (code < 0 || code > 5) {
        Debug_IllegalCase(code, QStringLiteral("Operator"));
        return QString();
    }
    return QString::fromLatin1(texts[code]);
}

void BranchCriteria::GenerateInfixExpression(Questionnaire*, CoreStringBuilder& builder) const
{
    guarded(QStringLiteral("GenerateInfixExpression"), [&] {
        builder.Append(QString(qMax<int>(LeftParen, 0), u'('));
        builder.Append(Heading + u' ' + Operator(Expression) + u' ' + value);
        builder.Append(QString(qMax<int>(RightParen, 0), u')'));
        appendRule(builder, Rule, QStringLiteral("GenerateInfixExpression"));
    });
}

void BranchCriteria::GeneratePostfixExpression(Questionnaire*, CoreStringBuilder& builder) const
{
    guarded(QStringLiteral("GeneratePostfixExpression"), [&] {
        builder.Append(Heading + u' ' + value + u' ' + Operator(Expression));
        builder.Append(QString(qMax<int>(RightParen, 0), u')'));
        appendRule(builder, Rule, QStringLiteral("GeneratePostfixExpression"));
    });
}
