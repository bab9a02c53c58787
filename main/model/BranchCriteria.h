// One term of a condition (skip logic, e-mail triggers, choice conditions, panel filters): the
// response field it tests, the comparison, the value, the parentheses around it and how the
// statement goes on after it. The system never evaluates a condition: it writes it as text for
// the place that does.
//
// File element "Criteria" with the attributes leftparen, heading, expression, value,
// rightparen and rule, always all six, the numbers in decimal.
#pragma once

#include "host/KeyedList.h"
#include "host/xml/XmlDocument.h"
#include "model/ModelTypes.h"

#include <QString>
#include <cstdint>
#include <optional>

class CoreStringBuilder;

class BranchCriteria {
public:
    // Comparison codes of Expression.
    enum { Equals = 0, NotEqual = 1, LessThan = 2, GreaterThan = 3, LessOrEqual = 4, GreaterOrEqual = 5 };
    // Codes of Rule: what follows the term.
    enum { RuleEnd = 0, RuleAnd = 1, RuleOr = 2, RuleGoTo = 3 };

    int16_t LeftParen = 0;
    QString Heading; // a response field name such as Q5 or Q5_2, or a panel field name
    int32_t Expression = Equals;
    QString value; // a literal, or another answer as "%" field name "%"
    int16_t RightParen = 0;
    int32_t Rule = RuleEnd;

    // Reads a Criteria element. Handles no error: an expression attribute that is missing, empty
    // or no number, and a count beyond 16 bits, throw AppError (13 or 6) to the file reader.
    void XmlLoad(const ::XmlNode& element);
    // A new Criteria element; the null node after a failure reported as "XmlNode".
    ::XmlNode XmlNode(XmlDocument& document) const;

    // The questionnaire argument of the text operations is not consulted (it may be null).

    // Appends the term in infix form: "(" per LeftParen, heading, operator, value, ")" per
    // RightParen, then " AND " or " OR " by the rule. Another rule is reported as an illegal case
    // under "GenerateInfixExpression" and appends no connector.
    void GenerateInfixExpression(Questionnaire* questionnaire, CoreStringBuilder& builder) const;
    // Appends heading, value, operator, ")" per RightParen and the connector; another rule than
    // 0 to 2 is reported under "GeneratePostfixExpression".
    void GeneratePostfixExpression(Questionnaire* questionnaire, CoreStringBuilder& builder) const;

    // Page scripts: appends the term as survey-page script for the page InsertPage, "(" per
    // LeftParen and ")" per RightParen around it, then " && " or " || " by the rule. A term that
    // cannot be written (a value no choice carries, a value that is no number where one is
    // compared, an unknown operator) is reported under "GenerateJS" and written as (false), so
    // the statement stays valid script.
    void GenerateJS(Questionnaire& questionnaire, int InsertPage, CoreStringBuilder& builder) const;

    // Page scripts: the terms of a whole condition (GenerateJS of each, in order) as one script
    // expression that always compiles, whatever a file brought: a connector after the last
    // criterion is dropped, a closing parenthesis with no group open is left out and the groups
    // still open are closed after the last term; each repair is reported under `procedure`. A
    // criterion before the last without a connector (rule 0 or 3) leaves the condition's meaning
    // open: AppError 5 is thrown before any term is written, and the caller leaves the whole
    // statement out. Empty for no criteria.
    static QString ConditionJS(const KeyedList<BranchCriteria>& criteria, Questionnaire& questionnaire, int InsertPage,
        const QString& procedure);

    // The text of an operator code ("==", "!=", "<", ">", "<=", ">="); another code is reported
    // as an illegal case under "Operator" and gives the empty text.
    static QString Operator(int32_t code);

    // A value compared as a number (a choice's value, a numeric field's): the number the
    // program's numeric test reads in it, blanks around it allowed ("1,000" is 1000 with its
    // grouping comma, "&H10" is 16, "1.5E3" and "1.5D3" are 1500, "1e-400" is 0). None when the
    // value is no number by that test, or its number is beyond the range of a double ("1e400").
    static std::optional<double> NumberValue(const QString& value);
    // The number as a page script writes it: a literal that JavaScript reads as the same number
    // (1000, 16, 1500, -1250.5, 1e+21).
    static QString ScriptNumber(double number);
    // Whether the value names another answer ("%Q3%": exactly two "%").
    static bool IsPipedValue(const QString& value);
};
