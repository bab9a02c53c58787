// The members that the essay and fill-in questions share: questions answered in typed text, with
// no choice list, no skip destinations of their own choices, no other field names to match, and
// nothing on the results page, in the skip logic or among the piped labels.
#pragma once

#include "model/IQuestionPane.h"
#include "questions/QuestionCore.h"

class OpenQuestion : public QuestionCore, public IQuestionPane {
public:
    void AddSpecified(const QString&) override { }
    // No choices: the same empty collection at every call, so that a caller may keep a reference
    // to it; a collection a caller added to is replaced by a fresh one at the next call.
    std::shared_ptr<ChoiceCollection> Choices() override;
    std::shared_ptr<::ChoiceList> ChoiceList() override { return nullptr; }
    // The question's preselection (a fill-in's fields keep theirs).
    void ClearPreselection() override { Properties()->Preselection.clear(); }
    QStringList GetDestinations() override { return ownDestination(); }
    bool MatchesHeading(const QString&) override { return false; }
    // It accepts no other name: nothing to list.
    bool HeadingMatches(QStringList&, QStringList&) override { return true; }
    // The imported text with a piping placeholder cleared.
    QString FieldValue(const QString& QuestionHeading, const QString& ImportValue) override;

    void GenerateResultsPage(CoreStringBuilder&, Questionnaire&, bool) override { }
    void GenerateSkipLogic(CoreStringBuilder&, Questionnaire&) override { }
    void GeneratePipedLabels(CoreStringBuilder&) override { }
    bool IsDynamicQuestion() override { return false; }

private:
    std::shared_ptr<ChoiceCollection> mNoChoices;
};
