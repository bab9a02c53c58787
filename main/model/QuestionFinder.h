// Questionnaire::GetQuestion and GetXmlTypeFromHeading for many names in a row: a page's field
// lists ask for every field of the page, and GetQuestion compares the name with each question in
// turn. The finder takes the questions' headings once and answers exactly as those two would
// while the questions and their headings stay as they are; make a new one after a change.
// (Defined in Questionnaire.cpp, beside the lookups it stands for.)
#pragma once

#include "model/ModelTypes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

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

private:
    std::shared_ptr<IQuestion> findBase(const QString& base) const;

    std::shared_ptr<KeyedList<IQuestion>> mQuestions;
    QList<std::shared_ptr<IQuestion>> mItems;
    QHash<QString, qsizetype> mHeadings; // heading -> first position
    QHash<QString, qsizetype> mXmlHeadings; // XML heading folded as QString::compare folds -> first position
    mutable QHash<QString, std::shared_ptr<IQuestion>> mAnswers; // name before "-" or "_" -> question
};
