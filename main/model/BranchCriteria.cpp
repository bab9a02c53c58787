#include "model/BranchCriteria.h"

#include "host/AppError.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/xml/XML_Extensions.h"

#include <QLocale>
#include <charconv>
#include <cmath>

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

// A decimal number text beyond the range of a double: whether its first significant digit
// stands above the units (too large) rather than below them (too small, which is 0).
bool beyondDoubleUpwards(const QByteArray& number)
{
    const qsizetype e = number.indexOf('e');
    const QByteArray mantissa = e < 0 ? number : number.left(e);
    long exponent = 0;
    if (e >= 0) {
        // Only the sign and the size matter: a long exponent is held at a bound.
        const QByteArray digits = number.mid(e + 1);
        const bool negative = digits.startsWith('-');
        for (const char c : digits)
            if (c >= '0' && c <= '9')
                exponent = std::min(exponent * 10 + (c - '0'), 100000L);
        if (negative)
            exponent = -exponent;
    }
    const qsizetype point = mantissa.indexOf('.');
    const QByteArray whole = point < 0 ? mantissa : mantissa.left(point);
    const QByteArray fraction = point < 0 ? QByteArray() : mantissa.mid(point + 1);
    qsizetype wholeDigits = 0;
    bool significant = false;
    for (const char c : whole) {
        significant = significant || (c >= '1' && c <= '9');
        if (significant && c >= '0' && c <= '9')
            ++wholeDigits;
    }
    if (wholeDigits > 0)
        return wholeDigits - 1 + exponent > 0;
    qsizetype zeros = 0;
    while (zeros < fraction.size() && fraction.at(zeros) == '0')
        ++zeros;
    return -(zeros + 1) + exponent > 0;
}

} // namespace

std::optional<double> BranchCriteria::NumberValue(const QString& value)
{
    QString text = value.trimmed();
    if (!Rt::isNumeric(text))
        return std::nullopt;
    text.remove(u',');
    // Hexadecimal and octal forms are whole numbers the runtime reads; they are never out of
    // range of a double (the digits a value can hold stay far below it).
    if (text.startsWith(u'&'))
        return Rt::val(text);
    QByteArray number = text.toLatin1().toLower();
    number.replace('d', 'e');
    const char* first = number.constData() + (number.startsWith('+') ? 1 : 0);
    const char* last = number.constData() + number.size();
    double result = 0;
    const auto [end, error] = std::from_chars(first, last, result);
    if (error == std::errc::result_out_of_range)
        return beyondDoubleUpwards(number) ? std::nullopt : std::optional<double>(0.0);
    if (error != std::errc() || end != last || !std::isfinite(result))
        return std::nullopt;
    return result;
}

QString BranchCriteria::ScriptNumber(double number)
{
    return QLocale::c().toString(number, 'g', QLocale::FloatingPointShortest);
}

bool BranchCriteria::IsPipedValue(const QString& value)
{
    return CoreStringUtil::CountOf(value, QStringLiteral("%")) == 2;
}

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
