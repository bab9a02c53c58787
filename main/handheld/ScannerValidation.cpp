/*
 * Checks a scanner survey against the limits of its type and collects the problems as text instead
 * of stopping at the first. ScannerValidationText reads the limits through ScannerLimit, then
 * looks at the trigger list, the title and each question in turn, and last at the total of
 * questions and answers gathered on the way. A limit that cannot be read throws, so the caller
 * gets either the full list of problems or an error.
 */
#include "handheld/ScannerValidation.h"

#include "answers/ChoiceResponse.h"
#include "handheld/ACConfigParams.h"
#include "handheld/ACScannerProperties.h"
#include "handheld/ListBuilderDefinition.h"
#include "handheld/ListRecords.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Runtime.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "textlib/String_Html.h"

#include <QFileInfo>

namespace {

// The records of a trigger's list file as every reader of list files reads them (blank lines and
// records broken across lines count once); 0 for a missing file.
int32_t listRows(const QString& path, const ListBuilderDefinition& definition)
{
    // An empty or missing path counts as no rows here, before the list reader is asked to open it.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return 0;
    return ReadListFile(path, definition, definition.Seperator).count;
}

} // namespace

int16_t ScannerLimit(const ACConfigParams& limits, const QString& name)
{
    // Trimmed first, so a limit of blanks reads as 0 like a missing one.
    const QString text = limits.Parameters.Item(name).trimmed();
    if (text.isEmpty())
        return 0;
    if (!Rt::isNumeric(text))
        throw AppError(13, QLatin1String("The limit ") + name + QLatin1String(" is not a number: ") + text);
    // A text such as 40000 is numeric but does not fit 16 bits. The conversion error is replaced
    // by one that names the parameter, so the user can find it in the limits.
    try {
        return Rt::toInt16(Rt::val(text));
    } catch (const AppError&) {
        throw AppError(6, QLatin1String("The limit ") + name + QLatin1String(" is beyond 32767: ") + text);
    }
}

QString ScannerValidationText(Questionnaire& questionnaire, const ACConfigParams& limits)
{
    // Without settings the check goes on with a default object, and so with the limits of its
    // default survey type.
    std::shared_ptr<ACScannerProperties> sp = questionnaire.ScannerProperties();
    if (!sp)
        sp = std::make_shared<ACScannerProperties>();
    const QString prefix = ACConfigParams::Prefix(sp->SurveyType);
    // Joins the type's prefix and the short name: Trig and LenTitle give TrigLenTitle.
    const auto limit = [&](const char* name) { return ScannerLimit(limits, prefix + QLatin1String(name)); };
    // These limits are read before any check, so a malformed one throws even if the survey has no
    // question it would apply to.
    const int16_t numQuestions = limit("NumQuestions");
    const int16_t lenQuestions = limit("LenQuestions");
    const int16_t lenAnswers = limit("LenAnswers");
    const int16_t lenQuestionAnswers = limit("LenQuestionAnswers");
    const int16_t lenTitle = limit("LenTitle");

    QString text;
    const auto add = [&text](const QString& message) { text += message + QLatin1Char('\n'); };
    const auto n = [](int value) { return QString::number(value); };

    // Both trigger limits are read whichever trigger is set, so a malformed store limit also stops
    // a UPC survey.
    if (sp->SurveyType == 0) {
        const int16_t numUPCs = ScannerLimit(limits, QStringLiteral("TrigNumUPCs"));
        const int16_t numStores = ScannerLimit(limits, QStringLiteral("TrigNumStores"));
        if (sp->Trigger() == ACScannerProperties::kUpc) {
            if (listRows(sp->UPCListFile, *ACScannerProperties::UPCListDef()) > numUPCs)
                add(QLatin1String("UPC limit of ") + n(numUPCs) + QLatin1String(" Exceeded"));
        } else if (sp->Trigger() == ACScannerProperties::kStore) {
            if (listRows(sp->StoreListFile, *ACScannerProperties::StoreListDef()) > numStores)
                add(QLatin1String("Store limit of ") + n(numStores) + QLatin1String(" Exceeded"));
        }
    }
    // Every limit here is inclusive: a title of exactly the allowed length passes. With a limit of
    // 0 any title that is not empty is reported.
    if (sp->Title.size() > lenTitle)
        add(QLatin1String("Survey Title Length exceeds character limit of ") + n(lenTitle));

    int64_t count = 0;
    const std::shared_ptr<QuestionList>& questions = questionnaire.Questions();
    // The list counts from 1, and a null list ends the loop at once.
    for (int i = 1; questions && i <= questions->Count(); ++i) {
        const std::shared_ptr<IQuestion>& question = questions->Item(i);
        const QString xh = QLatin1String("Question:") + question->XmlHeading();
        // Lengths are taken from the plain text, so HTML markup in the body does not count. The
        // variable goes on to collect the choice labels: a body of 100 characters with labels of
        // 10 and 20 ends at 130 for the combined check.
        int64_t length = String_FromHTM(question->Body()).size();
        if (length > lenQuestions)
            add(xh + QLatin1String(" - Question Exceeds ") + n(lenQuestions) + QLatin1String(" character Limit"));
        const QString type = question->XMLType();
        if (type == QLatin1String("single") || type == QLatin1String("multiple")) {
            const std::shared_ptr<ChoiceCollection> choices = question->Choices();
            const int choiceCount = choices ? choices->Count() : 0;
            // A choice question counts once plus once per choice, so one with 4 choices adds 5. A
            // fill-in question adds 1, and the other types add nothing.
            count += 1 + choiceCount;
            // This bound is fixed in the code and is not among the configurable limits; 35 choices
            // still pass.
            if (choiceCount > 35)
                add(xh + QLatin1String(" - Question Exceeds 35 Choice Limit"));
            for (int c = 1; c <= choiceCount; ++c) {
                const QString label = String_FromHTM(choices->Item(c)->Label);
                length += label.size();
                if (label.size() > lenAnswers)
                    add(xh + QLatin1String(" - Choice ") + label + QLatin1String(" Exceeds ") + n(lenAnswers)
                        + QLatin1String(" character Limit"));
            }
        } else if (type == QLatin1String("textarea")) {
            add(xh
                + QLatin1String(" - Essay Questions Not Allowed. To create an OPEN question please use a Fill In The "
                                "Blank question with a single topic."));
        } else if (type == QLatin1String("text")) {
            count += 1;
            const std::shared_ptr<CoreCollection> topics = question->Topics();
            if (topics && topics->Count() > 1)
                add(xh + QLatin1String(" - Fillin The Blank with multiple Topics Not Supported"));
        } else if (type == QLatin1String("matrix")) {
            add(xh + QLatin1String(" - Table Questions Not Allowed"));
        }
        // Stands after the type branches, so it covers every question. For types without choices
        // it compares the body alone.
        if (length > lenQuestionAnswers)
            add(xh + QLatin1String(" - Question And Answers Exceeds ") + n(lenQuestionAnswers)
                + QLatin1String(" Character Limit"));
    }
    // The total runs over the whole survey, so this message comes once, after the messages about
    // single questions.
    if (count > numQuestions)
        add(QLatin1String("Number of combined Question and Answers of ") + QString::number(count)
            + QLatin1String(" Exceeds the limit of ") + n(numQuestions));
    return text;
}
