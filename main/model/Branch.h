// A skip-logic rule: a condition (criteria in order), the question after which it is tested
// (the check point, whose page the rule belongs to) and the question the respondent goes to when
// it holds ("End" for the end of the survey).
//
// File element "Branch" with the attributes destination and checkpoint (always written) and one
// "Criteria" child per criterion, in order.
#pragma once

#include "host/KeyedList.h"
#include "host/xml/XmlDocument.h"
#include "model/BranchCriteria.h"

#include <QString>

class CoreStringBuilder;
class IHandheldFormIndex;

class Branch {
public:
    QString Destination;
    QString CheckPoint;

    // The condition, in order; the rule owns its criteria.
    KeyedList<BranchCriteria>& Criteria() { return mCriteria; }
    const KeyedList<BranchCriteria>& Criteria() const { return mCriteria; }

    // Reads a Branch element: its "Criteria" children in order, other children passed over.
    // Handles no error: a criterion's conversion error goes to the file reader.
    void XmlLoad(const ::XmlNode& BranchElement);
    // A new Branch element; the null node after a failure reported as "Branch.XmlNode".
    ::XmlNode XmlNode(XmlDocument& document) const;

    // The condition as infix text, "(Q1 == 1 AND Q2 != 2) OR Q3 > 3"; empty after a failure
    // reported as "Branch.GenerateInfixExpression".
    QString GenerateInfixExpression(Questionnaire* questionnaire) const;
    // The condition in postfix order for a stack evaluator, terms, operators and connectors
    // separated by one blank ("Q" takes the value of the field named before it): "Q1 Q 1 == Q2 Q
    // 2 != AND Q3 Q 3 > OR". AND and OR apply in the order they stand, without precedence; the
    // connectors inside a group are held back until the group's last term. Empty after a
    // failure reported as "Branch.GeneratePostfixExpression".
    QString GeneratePostfixExpression(Questionnaire* questionnaire) const;

    // Handheld form lines (HandheldRuleLines.cpp).
    // Appends the lines "BP:" (the check point's place in the form index), "BD:" (the
    // destination's place, -1 for "End"; a hidden destination question gives way to the next
    // question that is not hidden) and "BE:" (the condition: each term as field "|Q|" value
    // "|" operator, the connectors AND and OR after their operands, items joined by "|", a value
    // "%field%" of a field in the index written as its name and "|Q"). False, and nothing
    // written, when a criterion names a hidden question; false, nothing written and a report as
    // "Branch.GenerateDuduviDuzir" when a criterion, the check point or a hidden destination's
    // search names no question, when a criterion before the last ends the condition (rule 0 or
    // 3), or on another failure.
    bool GenerateDuduviDuzir(
        Questionnaire& questionnaire, const IHandheldFormIndex& Headings, CoreStringBuilder& PMLBuffer) const;

    // Page scripts: appends the rule's if-statement to VlmNextPage() when PageNumber is the page
    // of its check point. A rule without criteria writes nothing; it is reported, like a check
    // point or destination that names no question, under "Branch.GenerateJS". The condition is
    // written as BranchCriteria::ConditionJS repairs it.
    void GenerateJS(Questionnaire& questionnaire, CoreStringBuilder& builder, int PageNumber) const;
    // The only page GenerateJS writes the rule on: its check point's; 0 when the check point or
    // the destination names no question or stands on no page (GenerateJS then reports the rule
    // on every page). Reports nothing.
    int CheckPage(Questionnaire& questionnaire) const;

private:
    KeyedList<BranchCriteria> mCriteria;
};
