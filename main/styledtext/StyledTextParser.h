// Reading the designer's styled text back into a questionnaire: each paragraph of the Normal
// view is recognised by its quick style and becomes a section heading, a text block, a comment,
// a page break or part of a question of one of the five kinds; the pictures of the text become
// the questionnaire's images. Everything the text does not carry (web properties, labels, rules,
// question and choice properties, image attributes) is taken over from the previous
// questionnaire.
#pragma once

#include <QList>
#include <QString>
#include <memory>

class Questionnaire;
class RichText;
struct QuestionnaireServices;

// Where a question of the parse stands in the text: the start of the paragraph that named it (its
// heading paragraph, or its first answer paragraph when it had no heading of its own), under the
// heading the questionnaire gave it.
struct TxQuestionPlace {
    QString heading;
    int position = 0;
};

struct StyledTextParse {
    std::shared_ptr<Questionnaire> questionnaire; // null after a failure
    QList<TxQuestionPlace> places; // one per question, in text order
};

// Parses the control's text. The wait cursor and the progress window ("Questionnaire",
// "Processing") show while it works; the control's selection and bracket switch are put back
// as they were on every way out. A failure ends the parse, is reported as "QStyle_Ex.ParseTx"
// and gives no questionnaire. The questionnaire is made with the services. With a previous
// questionnaire, its settings are taken over (Questionnaire::AddProperties).
StyledTextParse ParseTx(RichText& tx, const QuestionnaireServices& services, Questionnaire* previous);
