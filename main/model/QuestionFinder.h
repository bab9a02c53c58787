// Questionnaire::GetQuestion and GetXmlTypeFromHeading for many names in a row. GetQuestion
// compares a name with each question in turn; an output run or a verification pass asks it for
// every field of every page, rule and trigger. The finder indexes the questions once (their keys,
// headings, XML headings and the names each one's MatchesHeading accepts, HeadingMatches) and
// answers exactly as those two would while the questions and their headings stay as they are;
// make a new one after a change. A lookup costs a few hash look-ups whatever the number of
// questions; only questions that cannot list what they accept are still asked in turn.
// (Defined in Questionnaire.cpp, beside the lookups it stands for.)
#pragma once

#include "model/ModelTypes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class IQuestion;
class Questionnaire;

class QuestionFinder {
public:
    explicit QuestionFinder(Questionnaire& questionnaire);

    // As Questionnaire::GetQuestion. The fields of one question share their answer: a name whose
    // part before the first "-" (or "_") was asked for before gets that answer again.
    std::shared_ptr<IQuestion> GetQuestion(const QString& name) const;
    // As Questionnaire::GetXmlTypeFromHeading, reported under the same name.
    QString GetXmlTypeFromHeading(const QString& field) const;
    // The 1-based position of the first question whose XML heading equals the text exactly
    // (letter case included); 0 when none.
    int XmlHeadingPosition(const QString& xmlHeading) const;
    // As Questionnaire::BranchesForPage; the rules' pages are taken at the first call.
    std::vector<int> BranchesForPage(Questionnaire& questionnaire, int pageNumber) const;

private:
    std::shared_ptr<IQuestion> findBase(const QString& base) const;

    std::shared_ptr<KeyedList<IQuestion>> mQuestions;
    QList<std::shared_ptr<IQuestion>> mItems;
    QHash<QString, qsizetype> mHeadings; // heading -> first position
    QHash<QString, qsizetype> mXmlHeadings; // XML heading folded as QString::compare folds -> first position
    QHash<QString, qsizetype> mExactXmlHeadings; // XML heading as it is -> first position
    QHash<QString, qsizetype> mAccepted; // a name MatchesHeading accepts as it is -> first position
    // Texts a name starting with which MatchesHeading accepts, folded, by their length -> first position.
    QHash<qsizetype, QHash<QString, qsizetype>> mAcceptedPrefixes;
    std::vector<qsizetype> mAsked; // positions of the questions that cannot list what they accept
    mutable QHash<QString, std::shared_ptr<IQuestion>> mAnswers; // name before "-" or "_" -> question
    mutable bool mBranchPagesTaken = false;
    mutable QHash<int, std::vector<int>> mBranchPages; // check page -> rule positions
    mutable std::vector<int> mBranchesEverywhere; // rules written (reported) on every page
};

// While it lives, the questionnaire answers GetQuestion, GetXmlTypeFromHeading and
// XmlHeadingPosition through one finder made when it opens: for a run that looks up many names
// while no question is added, removed or renamed (an output run, the verification passes). An
// inner scope uses the outer one's finder. Held on the stack only.
class QuestionLookupScope {
public:
    explicit QuestionLookupScope(Questionnaire& questionnaire);
    ~QuestionLookupScope();
    QuestionLookupScope(const QuestionLookupScope&) = delete;
    QuestionLookupScope& operator=(const QuestionLookupScope&) = delete;

private:
    Questionnaire& mQuestionnaire;
    bool mOwner = false;
};
