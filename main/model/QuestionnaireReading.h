// While a file is read into a questionnaire, or the designer's styled text is parsed into a new
// one, the reader only adds questions: every number that Questionnaire::AddQuestion handed out to
// a renamed question stays taken. A reading open on the stack lets AddQuestion number on from the
// last number of each replacement word ("Untitled", "DuplicateHeading", "HeadingTooLong") instead
// of trying every number from 1 again for each question, which made a file or a text of many
// questions of one heading take the square of their number.
#pragma once

#include <QHash>
#include <QString>

class Questionnaire;

class QuestionnaireReading {
public:
    explicit QuestionnaireReading(const Questionnaire& questionnaire);
    ~QuestionnaireReading();
    QuestionnaireReading(const QuestionnaireReading&) = delete;
    QuestionnaireReading& operator=(const QuestionnaireReading&) = delete;

    // The last number handed out for the word in the questionnaire's outermost open reading
    // (0 before the first); null when no reading of it is open.
    static int* lastNumber(const Questionnaire& questionnaire, const QString& word);

private:
    const Questionnaire* mQuestionnaire;
    QHash<QString, int> mLastNumbers;
    QuestionnaireReading* mOuter;
};
