/*
 * Turns the output of the two wizard scripts into question objects and lets those write themselves
 * into the Normal view. The survey wizard hands over a text file that is read line by line, the
 * question wizard answers that are looked up by name; both ways share the helpers for choice
 * lists, fill-in topics and matrices. Each operation then marks the text as changed and parses it,
 * so that the questionnaire is read back from what was written. Number fields lose their input
 * type on that way, so their headings are carried past the parse and the type is given again.
 */
#include "DesignerWizards.h"

#include "DesignerServices.h"
#include "QuestionnaireDesigner.h"

#include "answers/ChoiceAnchor.h"
#include "answers/ChoiceList.h"
#include "answers/ChoiceResponse.h"
#include "answers/InputType.h"
#include "answers/TextResponse.h"
#include "appenv/ApplicationData.h"
#include "host/AppEnvironment.h"
#include "host/AppWaitCursor.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "matrix/ChoiceTable.h"
#include "matrix/QMatrix.h"
#include "model/QuestionBase.h"
#include "model/Questionnaire.h"
#include "richtext/RichText.h"
#include "richtextui/RichTextView.h"
#include "richtextui/SpellingDialogs.h"
#include "textlib/MatrixText.h"
#include "textlib/String_Pieces.h"
#include "wizard/WizardAnswers.h"
#include "wizard/WizardRun.h"
#include "wizard/WizardScript.h"

#include <QFile>
#include <QSet>
#include <QVariant>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString procedure(const char* name)
{
    return QLatin1String("frmQstWri_Ex.") + QLatin1String(name);
}

// A wizard's text put into a label or question text, which hold HTML: shown as typed, each line
// on its own line.
QString html(const QString& text)
{
    // Escaping comes first, or the tags put in below would be escaped too. CR LF is replaced
    // before the single LF, which would otherwise leave a stray CR in front of each tag.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(kCrLf, QStringLiteral("<br />"));
    escaped.replace(u'\n', QStringLiteral("<br />"));
    return escaped;
}

// The lines of a list answer; lines left empty are no items.
QStringList listLines(const QString& text)
{
    // Cuts at CR LF and nowhere else: a single LF stays inside its item, and html() later makes it
    // a line break within the label.
    QStringList lines;
    for (const QString& line : text.split(kCrLf))
        if (!line.isEmpty())
            lines << line;
    return lines;
}

// Numbers the choices from 1 in the order of the labels: Count() is read before the choice is
// added, so the first gets 0 + 1. The index is held at 32767, where a longer list would overflow
// its 16 bits.
std::shared_ptr<ChoiceList> choiceList(const QStringList& labels)
{
    auto list = std::make_shared<ChoiceList>();
    for (const QString& label : labels) {
        auto choice = std::make_shared<ChoiceResponse>();
        choice->Label = html(label);
        choice->Index = int16_t(std::min<int>(list->Choices()->Count() + 1, INT16_MAX));
        list->Choices()->Add(choice);
    }
    return list;
}

// Topics of a fill-in question, one row each.
std::shared_ptr<CoreCollection> fillInTopics(const QStringList& labels)
{
    auto topics = std::make_shared<CoreCollection>();
    for (const QString& label : labels) {
        auto field = std::make_shared<TextResponse>();
        field->Label = html(label);
        // Rows count from 0, unlike the index of a choice: three labels give the rows 0, 1 and 2.
        field->Row = int16_t(std::min<int>(topics->Count(), INT16_MAX));
        topics->Add(QVariant::fromValue(field));
    }
    return topics;
}

// Makes a question of the named type or throws, so callers use the result without a null check.
// They run inside guarded(), which keeps a failure to the one question.
std::shared_ptr<QuestionBase> make(Questionnaire& factory, const char* type)
{
    std::shared_ptr<QuestionBase> question = factory.QuestionFactory(QString::fromLatin1(type));
    if (!question)
        throw AppError(5, QStringLiteral("No question class for \"%1\".").arg(QLatin1String(type)));
    return question;
}

// A matrix over the topics with one column group per category, all over the same choices.
std::shared_ptr<QuestionBase> matrix(Questionnaire& factory, const QStringList& topics,
    const std::shared_ptr<ChoiceList>& choices, const QStringList& categories)
{
    std::shared_ptr<QuestionBase> question = make(factory, "matrix");
    auto* m = dynamic_cast<QMatrix*>(question.get());
    if (!m)
        throw AppError(13, QStringLiteral("The matrix class is no matrix."));
    for (const QString& topic : topics)
        m->TopicList()->Topics()->Add(html(topic));
    // One column group is built for each category, so the list must hold at least one entry even
    // for a matrix without headings.
    auto groups = std::make_shared<TableElementList>();
    for (const QString& category : categories) {
        auto group = std::make_shared<ChoiceTable>();
        group->setXmlType(QStringLiteral("single"));
        group->setChoiceList(choices);
        // A null category leaves the group without a heading, which is what the single QString()
        // of a plain matrix means. An empty string that is not null is still set as a category.
        if (!category.isNull())
            group->setCategory(html(category));
        groups->Add(group);
    }
    m->AddTables(groups);
    return question;
}

// Writes each question at the caret, one after the other; a question that fails is reported and
// the next one is still written.
void writeQuestions(RichText& tx, const QList<std::shared_ptr<QuestionBase>>& questions)
{
    for (const std::shared_ptr<QuestionBase>& question : questions)
        guarded(procedure("QD_InsertFromWizard"), [&] { question->GenerateTxFormat(tx); });
}

} // namespace

// --- Survey wizard output ------------------------------------------------------------------------

QList<std::shared_ptr<QuestionBase>> DesignerWizard_OutputQuestions(const QString& output, Questionnaire& factory)
{
    // Heading, text, choices and topics are collected until an A line builds the question from
    // them. For example "Q:Age", "C:Under 18", "C:18 or over", "A:CHOOSEONE" gives a "single"
    // question with the heading "Age" and choices numbered 1 and 2. Lines collected after the last
    // A line make no question.
    const QString where = procedure("QD_InsertFromWizard");
    QList<std::shared_ptr<QuestionBase>> questions;
    QString heading;
    QString body;
    QStringList choices;
    QStringList topics;
    for (const QString& line : output.split(kCrLf)) {
        QString tag;
        QString value;
        String_Decapitate(line, QStringLiteral(":"), tag, value);
        tag = tag.trimmed();
        if (tag.isEmpty())
            continue;
        // The first letter of the tag decides, in either case, so "Q" and "qst" mean the same.
        switch (tag.at(0).toUpper().unicode()) {
        case 'Q':
            heading = value;
            choices.clear();
            topics.clear();
            break;
        case 'E':
            // The value is decoded to plain text here and escaped for HTML when the question is
            // built, so markup in it shows as typed.
            body = CaretStr_Decode(value);
            break;
        case 'C':
            choices << value;
            break;
        case 'T':
            topics << value;
            break;
        case 'A': {
            const QString type = value.trimmed().toUpper();
            // Stays null when the type is unknown or the question cannot be made, and then nothing
            // is added. It is declared outside the guarded step, so a question made before a later
            // step in there fails is still kept.
            std::shared_ptr<QuestionBase> question;
            guarded(where, [&] {
                if (type == QLatin1String("CHOOSEONE") || type == QLatin1String("CHOOSEALL")) {
                    question = make(factory, type == QLatin1String("CHOOSEONE") ? "single" : "multiple");
                    question->setChoiceList(choiceList(choices));
                } else if (type == QLatin1String("FILLBLANK") || type == QLatin1String("FILLNUMBER")) {
                    question = make(factory, "text");
                    const std::shared_ptr<CoreCollection> fields = fillInTopics(topics);
                    // Without input types the fields stay plain text fields, and the question is
                    // still built.
                    if (type == QLatin1String("FILLNUMBER") && factory.InputTypes()) {
                        for (int n = 1; n <= fields->Count(); ++n)
                            fields->Item(n).value<std::shared_ptr<TextResponse>>()->setInputType(
                                factory.InputTypes()->Item(QStringLiteral("float")));
                    }
                    question->setTopics(fields);
                } else if (type == QLatin1String("ESSAYQST") || type == QLatin1String("ESSAY")) {
                    question = make(factory, "textarea");
                } else if (type == QLatin1String("REPEATEDSCALE")) {
                    // The one null category gives a single column group without a heading.
                    question = matrix(factory, topics, choiceList(choices), { QString() });
                } else {
                    Debug_IllegalCase(line, where);
                }
            });
            if (question) {
                question->setHeading(heading);
                question->setBody(html(body));
                questions << question;
            }
            // Each question has lists of its own, even when no Q line starts the next one.
            heading.clear();
            body.clear();
            choices.clear();
            topics.clear();
            break;
        }
        default:
            Debug_IllegalCase(tag, where);
            break;
        }
    }
    return questions;
}

namespace {

// The fields of a fill-in question's topics.
QList<std::shared_ptr<TextResponse>> topicFields(IQuestion& question)
{
    // Collections count from 1. Entries that hold no text field are left out, and a question
    // without topics gives an empty list.
    QList<std::shared_ptr<TextResponse>> fields;
    if (const std::shared_ptr<CoreCollection> topics = question.Topics())
        for (int n = 1; n <= topics->Count(); ++n)
            if (const auto field = topics->Item(n).value<std::shared_ptr<TextResponse>>())
                fields << field;
    return fields;
}

} // namespace

// Questions are found by type and exact heading, so fill-in questions that share a listed heading
// all become number questions. It has to run on the questionnaire that the parse leaves behind, as
// an earlier one may be replaced by it.
void DesignerWizard_GiveNumberTypes(Questionnaire& questionnaire, const QStringList& headings)
{
    if (headings.isEmpty() || !questionnaire.InputTypes())
        return;
    const std::shared_ptr<InputType> number = questionnaire.InputTypes()->Item(QStringLiteral("float"));
    const QSet<QString> numbered(headings.begin(), headings.end());
    QuestionList& questions = *questionnaire.Questions();
    for (int n = 1; n <= questions.Count(); ++n) {
        IQuestion& question = *questions.Item(n);
        if (question.XMLType() == QLatin1String("text") && numbered.contains(question.Heading()))
            for (const std::shared_ptr<TextResponse>& field : topicFields(question))
                field->setInputType(number);
    }
}

// --- Question wizard answers ---------------------------------------------------------------------

std::shared_ptr<QuestionBase> DesignerWizard_AnsweredQuestion(
    Prompter& prompts, const std::function<QString(const QString& question)>& answer, Questionnaire& factory)
{
    const auto ans = [&](const char* name) { return answer(QString::fromLatin1(name)); };
    QString heading = ans("QstHeading").trimmed();
    // Drops a typed "Q. " in either case: "q. Your age" becomes "Your age". The size test leaves a
    // heading alone that would have nothing after the prefix.
    if (heading.size() > 3 && heading.left(3).toUpper() == QLatin1String("Q. "))
        heading = heading.mid(3).trimmed();
    const QString body = ans("QstTxt");
    // The part before "--" names the style; what follows it in the answer is explanation. The
    // names below are compared with case.
    const QString style = String_LeftUpTo(ans("ResponseStyle"), QStringLiteral("--")).trimmed();

    // The scale of a matrix question: its topics and choices.
    const auto scaled = [&](const QStringList& categories) {
        // The answer either names one of the two custom scales or is itself the list of labels of
        // a standard scale. Each kind reads its topics from an answer of its own.
        const QString scale = ans("RepeatedScale");
        QStringList topics;
        QStringList labels;
        QStringList anchors;
        if (scale == QLatin1String("Custom Text Scale")) {
            topics = listLines(ans("CustomTxtScaleTopics"));
            labels = listLines(ans("CustomTxtScale"));
        } else if (scale == QLatin1String("Numeric Scale")) {
            // A count beyond the range of numbers is beyond the largest scale, as any large one.
            const double wanted = std::floor(Rt::valUnbounded(ans("CustomNumScale").mid(5)));
            // The first five characters of the answer are skipped, so "1 to 7" gives 7 points, and
            // fractions are rounded down. The limit is tested while the number is still a double,
            // because converting one beyond the range of int is undefined. Zero or less leaves no
            // points and so no numbered choices.
            int points = 0;
            if (wanted > kWizardNumericScaleMax) {
                points = kWizardNumericScaleMax;
                prompts.message({ QStringLiteral("A numeric scale can have at most %1 points; the scale inserted "
                                                 "goes from 1 to %1.")
                                      .arg(kWizardNumericScaleMax),
                    QStringLiteral("Question Wizard"), PromptIcon::Information });
            } else if (wanted > 0) {
                points = int(wanted);
            }
            for (int n = 1; n <= points; ++n)
                labels << QString::number(n);
            // The low end comes before the high end, and both anchors are added even when their
            // text is empty. The other scales leave this list empty and get no anchors.
            anchors << ans("CustomNumScaleLow") << ans("CustomNumScaleHigh");
            topics = listLines(ans("CustomNumScaleTopics"));
        } else {
            topics = listLines(ans("StdScaleTopics"));
            // The text is cut at comma and blank: "Agree, Neutral, Disagree" gives three labels.
            labels = scale.split(QStringLiteral(", "));
        }
        const std::shared_ptr<ChoiceList> choices = choiceList(labels);
        for (const QString& label : anchors) {
            auto anchor = std::make_shared<ChoiceAnchor>();
            anchor->Label = html(label);
            choices->Anchors()->Add(anchor);
        }
        return matrix(factory, topics, choices, categories);
    };

    std::shared_ptr<QuestionBase> question;
    if (style == QLatin1String("Choose One")) {
        question = make(factory, "single");
        question->setChoiceList(choiceList(listLines(ans("ChooseOne"))));
    } else if (style == QLatin1String("Choose Many")) {
        question = make(factory, "multiple");
        question->setChoiceList(choiceList(listLines(ans("ChooseAll"))));
    } else if (style == QLatin1String("Fill In The Blank")) {
        question = make(factory, "text");
        question->setTopics(fillInTopics(listLines(ans("FillBlank"))));
    } else if (style == QLatin1String("Essay Question")) {
        question = make(factory, "textarea");
    } else if (style == QLatin1String("Choose One Per Topic")) {
        question = scaled({ QString() });
    } else if (style == QLatin1String("Side-By-Side Question")) {
        // Two categories make two column groups, left before right, over one set of topics and
        // choices.
        question = scaled({ ans("LeftHeading"), ans("RightHeading") });
    } else {
        // An unknown style is reported and gives null, which the caller must check before it
        // writes anything.
        Debug_IllegalCase(style, procedure("QD_QuestionWizard"));
        return nullptr;
    }
    question->setHeading(heading);
    question->setBody(html(body));
    return question;
}

// --- The designer's operations -------------------------------------------------------------------

void QuestionnaireDesigner::QD_SurveyWizard()
{
    // The order matters: the wizard fills a temporary file, its questions are written into the
    // text, the file is removed, the text is parsed, and last the number types are given to the
    // questions that the parse made.
    guarded(procedure("QD_SurveyWizard"), [&] {
        const QString output = appData().RandomFile(QStringLiteral("tmp"));
        if (!services().wizardShow(appData().ReservedFile(QStringLiteral("autosurv.wzu")), output))
            return;
        QStringList numbers;
        {
            const AppWaitCursor wait;
            numbers = QD_InsertFromWizard(output);
            QFile::remove(output);
        }
        // Does nothing when no text has changed, as when the wizard's output was empty. It can put
        // another questionnaire in mQuestionnaire, so the pointer is read after it.
        QD_Parse();
        if (mQuestionnaire)
            DesignerWizard_GiveNumberTypes(*mQuestionnaire, numbers);
    });
}

// Writes the questions of a survey wizard's output at the caret and returns the headings of those
// with number fields, for DesignerWizard_GiveNumberTypes after the parse. Empty output is told to
// the user and leaves the text and its changed mark as they were.
QStringList QuestionnaireDesigner::QD_InsertFromWizard(const QString& FileName)
{
    const QString text = Wizard_ReadText(FileName);
    if (text.isEmpty()) {
        prompts().message(
            { QStringLiteral("Because of how you answered the wizard's questions, there is nothing to insert."),
                QStringLiteral("Insert From Wizard"), PromptIcon::Information });
        return {};
    }
    if (!mQuestionnaire)
        return {};
    QStringList numbers;
    {
        const RichTextBracket quiet(mTXNormal);
        const AppWaitCursor wait;
        guarded(procedure("QD_InsertFromWizard"), [&] {
            const QList<std::shared_ptr<QuestionBase>> questions
                = DesignerWizard_OutputQuestions(text, *mQuestionnaire);
            for (const std::shared_ptr<QuestionBase>& question : questions) {
                // The first field speaks for the whole question, since the number type is given to
                // all of a question's fields or to none. The headings are gathered before anything
                // is written, so a failure in the writing does not lose them.
                const QList<std::shared_ptr<TextResponse>> fields = topicFields(*question);
                if (!fields.isEmpty() && fields.first()->InputType()
                    && fields.first()->InputType()->XMLType == QLatin1String("float"))
                    numbers << question->Heading();
            }
            writeQuestions(mTXNormal, questions);
        });
    }
    // What was written, a failure in the middle included, reaches the next parse.
    mTextChanged = true;
    UpdateFileMenu();
    return numbers;
}

void QuestionnaireDesigner::QD_QuestionWizard()
{
    guarded(procedure("QD_QuestionWizard"), [&] {
        // No output file is named: the answers are fetched by question name through wizardAnswer
        // once the wizard has finished.
        if (!services().wizardShow(appData().ReservedFile(QStringLiteral("question.wzu")), QString()))
            return;
        if (!mQuestionnaire)
            return;
        {
            const RichTextBracket quiet(mTXNormal);
            // A guard of its own inside the outer one: if the writing fails midway, the steps
            // below still run, and the text already written is marked as changed and parsed.
            guarded(procedure("QD_QuestionWizard"), [&] {
                if (const std::shared_ptr<QuestionBase> question
                    = DesignerWizard_AnsweredQuestion(prompts(), services().wizardAnswer, *mQuestionnaire))
                    question->GenerateTxFormat(mTXNormal);
            });
        }
        // Must be set before QD_Parse, which returns at once when the text is not marked as
        // changed.
        mTextChanged = true;
        UpdateFileMenu();
        QD_Parse();
    });
}

void QuestionnaireDesigner::mSpellCheck_TypingError(TypingError& Error, bool& Cancel)
{
    // A designer that is not active leaves Error and Cancel untouched.
    if (isActiveDesigner())
        SpellCheckTypingError(mViews->TXNormalView(), Error, Cancel);
}
