// A condition that hides one answer choice when the answers of earlier pages meet it. A choice
// holds its conditions; the outputs use the first.
//
// File element "Condition" (a child of the choice's element), with one "Criteria" child per
// criterion in order and no attributes of its own.
#pragma once

#include "host/KeyedList.h"
#include "host/xml/XmlDocument.h"
#include "model/BranchCriteria.h"

#include <QString>

class IHandheldFormIndex;
class IQuestion;
class Questionnaire;

class ChoiceCondition {
public:
    // The condition, in order; the last criterion's rule is 0. The condition owns its criteria.
    KeyedList<BranchCriteria>& Criteria() { return mCriteria; }
    const KeyedList<BranchCriteria>& Criteria() const { return mCriteria; }

    // Reads the "Criteria" children in order, other children passed over. Handles no error: a
    // criterion's conversion error goes to the file reader.
    void XmlLoad(const ::XmlNode& element);
    // A new Condition element; the null node after a failure reported as
    // "ChoiceCondition.XmlNode".
    ::XmlNode XmlNode(XmlDocument& document) const;

    // Handheld form lines (HandheldRuleLines.cpp).
    // The condition text of the choice's "CH:" line, built as a rule's "BE:" text except that
    // every value is written as it stands. Empty, and reported as
    // "ChoiceCondition.GenerateDuduviDuzir", when a criterion names no question, when one before
    // the last ends the condition (rule 0 or 3), or after another failure.
    QString GenerateDuduviDuzir(Questionnaire& questionnaire, const IHandheldFormIndex& Headings) const;

    // Page scripts: the condition as one script expression for the page of the question that owns
    // the choice, the terms joined without outer parentheses; empty when a criterion names no
    // question, or one on the same or a later page, or there are no criteria. Parentheses and a
    // last connector are repaired as BranchCriteria::ConditionJS does; a condition it cannot
    // repair is reported under "ChoiceCondition.GenerateJS" and gives "".
    QString GenerateJS(Questionnaire& questionnaire, IQuestion& question) const;

private:
    KeyedList<BranchCriteria> mCriteria;
};
