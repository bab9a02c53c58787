// The fixed texts that every rule grid shares: the lists of the parenthesis, operator and
// selection cells in the grid's list notation, the names of the operators, and the messages of
// the checks. A rule grid edits a rule statement one criterion per row.
#pragma once

#include <QString>
#include <cstdint>

namespace RuleTexts {

// Column lists: the cell holds the number, the grid shows the text.
inline const QString kOpeningList = QStringLiteral("#0; |#1;(|#2;((|#3;(((");
inline const QString kClosingList = QStringLiteral("#0; |#1;)|#2;))|#3;)))");
// Edit lists of the operator cell by answer type, and of the choice cell of a many-choice field.
inline const QString kAllOperators = QStringLiteral(
    "#0;Equals|#1;Not Equal|#2;Less Than|#3;Greater Than|#4;Less Than or Equal|#5;Greater Than or Equal");
inline const QString kEqualityOperators = QStringLiteral("#0;Equals|#1;Not Equal");
inline const QString kEqualsOnly = QStringLiteral("#0;Equals");
inline const QString kSelectionList = QStringLiteral("#1;Selected|#0;Not Selected");
// What a choose-one field's value list begins with; the rule grids offer only the choices.
inline const QString kNotAskedPrefix = QStringLiteral("[Not Asked]|#0;[Not Answered]|");

inline const QString kSelected = QStringLiteral("Selected");
inline const QString kNotSelected = QStringLiteral("Not Selected");

// The second lines of the check messages, after CR LF.
inline const QString kPleaseVerify = QStringLiteral("Please Verify");
inline const QString kPleaseCorrect = QStringLiteral("Please go back and correct");
inline const QString kParenthesisMismatch = QStringLiteral("Parenthesis Mismatch");
inline const QString kMissingInformation = QStringLiteral("Missing information detected");

} // namespace RuleTexts

// The name of an operator number: 0 "Equals", 1 "Not Equal", 2 "Less Than", 3 "Greater Than",
// 4 "Less Than or Equal", 5 "Greater Than or Equal"; any other number its decimal text.
QString ExpressionAsText(int32_t expression);
