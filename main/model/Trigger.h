// An e-mail trigger: when the respondent's answers meet its condition, the survey page either
// mails the given addresses (with the message and, optionally, the respondent's results) or, when
// the rule of its last criterion is "go to location" (3), sends the respondent to Location at
// the end of the survey. Both sets of members are kept whatever the kind.
//
// File element "Trigger" with the attributes emailaddress, message, sendresults ("True" or
// "False") and location, always all four in that order, and one "Criteria" child per criterion
// in order.
#pragma once

#include "host/KeyedList.h"
#include "host/xml/XmlDocument.h"
#include "model/BranchCriteria.h"

#include <QString>
#include <cstdint>

class CoreStringBuilder;
class Questionnaire;

class Trigger {
public:
    QString EmailAddress; // addresses separated by commas, without blanks
    QString Message; // a line break is held as two line feeds
    bool SendResults = false;
    QString Location; // where a redirect trigger sends the respondent

    // The condition, in order; the trigger owns its criteria.
    KeyedList<BranchCriteria>& Criteria() { return mCriteria; }
    const KeyedList<BranchCriteria>& Criteria() const { return mCriteria; }

    // Whether the rule of the last criterion is "go to location"; false without criteria.
    bool IsRedirect() const;

    // Reads a Trigger element: missing texts read empty, a missing sendresults false; each
    // "Criteria" child in order, other children passed over. Handles no error: a criterion's
    // conversion error goes to the file reader.
    void XmlLoad(const ::XmlNode& TriggerElement);
    // A new Trigger element; the null node after a failure reported as "Trigger.XmlNode".
    ::XmlNode XmlNode(XmlDocument& document) const;

    // Page scripts: the page from which on the trigger's statement is written, the page of the
    // latest question its criteria name; 0 after a failure reported as "StartPage".
    int16_t StartPage(Questionnaire& questionnaire) const;
    // Page scripts: appends the trigger's statement to VlmTriggers() on its start page and later.
    // Addresses, messages and locations are escaped for script strings; a "|" (the separator of
    // the collected entries) in an address or message is written as a blank and reported. A
    // trigger without criteria writes nothing and is reported under "Trigger.GenerateJS"; the
    // condition is written as BranchCriteria::ConditionJS repairs it.
    void GenerateJS(Questionnaire& questionnaire, CoreStringBuilder& builder, int PageNumber) const;

private:
    KeyedList<BranchCriteria> mCriteria;
};
