#include "webgen/WizLangOutput.h"

#include "files/File_ReadWrite.h"
#include "host/AppError.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "matrix/QMatrix.h"
#include "matrix/TableElementCore.h"
#include "model/IPageElement.h"
#include "model/Questionnaire.h"
#include "model/WizLangServices.h"
#include "questions/QFillIn.h"
#include "questions/WizLangText.h"
#include "websettings/WebLabels.h"

namespace {

const QString kNextQuestion = QStringLiteral("%NQ%");
const QString kEnd = QStringLiteral("End");

// The first step the question writes, or "%NQ%" when it writes none.
QString firstStep(IQuestion& question, bool ForDuduviDuzir)
{
    const QString type = question.XMLType();
    if (type == QLatin1String("text")) {
        if (auto* fillIn = dynamic_cast<QFillIn*>(&question))
            return fillIn->WizLangFirstStep(ForDuduviDuzir);
        return question.XmlHeading() + QLatin1String("_1");
    }
    if (type == QLatin1String("matrix")) {
        auto* matrix = dynamic_cast<QMatrix*>(&question);
        if (!matrix)
            return kNextQuestion;
        for (const std::shared_ptr<ITableElement>& group : matrix->TableElements()->items()) {
            const QString kind = group->XmlType();
            auto* core = dynamic_cast<TableElementCore*>(group.get());
            if (!core || (kind != QLatin1String("single") && kind != QLatin1String("text")))
                continue;
            const QString step = core->WizLangFirstStep(ForDuduviDuzir);
            if (step != kNextQuestion)
                return step;
        }
        return kNextQuestion;
    }
    return question.XmlHeading();
}

} // namespace

QString GetWizlangDestination(Questionnaire& questionnaire, const QString& Heading, bool ForDuduviDuzir)
{
    return guarded(QStringLiteral("GetWizlangDestination"), QString(), [&] {
        if (Heading == kEnd)
            return kEnd;
        const std::shared_ptr<IQuestion> target = questionnaire.GetQuestion(Heading);
        if (!target)
            throw AppError(Rt::ErrObjectNotSet, QStringLiteral("No question has the heading ") + Heading + u'.');
        // "%NQ%" written into a jump line stands for the question after the one that jumps, not
        // after the target: a target without steps is passed over here, to the next question
        // that has one.
        const QList<std::shared_ptr<IQuestion>> questions = questionnaire.Questions()->items();
        qsizetype at = questions.indexOf(target);
        if (at < 0)
            return firstStep(*target, ForDuduviDuzir);
        for (; at < questions.size(); ++at) {
            const QString step = firstStep(*questions.at(at), ForDuduviDuzir);
            if (step != kNextQuestion)
                return step;
        }
        return kEnd;
    });
}

QString WizLangScript(Questionnaire& questionnaire, bool ForDuduviDuzir)
{
    CoreStringBuilder buffer;
    buffer.AppendLine(QStringLiteral("N:Interactive Survey"));
    // The elements' jumps lead to the steps this writer resolves.
    const WizLangServices services { .GetWizlangDestination = &GetWizlangDestination };
    for (const std::shared_ptr<IPageElement>& element : questionnaire.PageElements()->items())
        element->GenerateWizLang(buffer, questionnaire, services, ForDuduviDuzir);
    // A jump to the question after the last one ends the interview.
    buffer.SetText(QString(buffer.Text()).replace(kNextQuestion, kEnd));
    buffer.AppendLine(QStringLiteral("Q:End"));
    // The thank-you text is a page's text: a line break in it would start a script line.
    const QString thanks = questionnaire.Labels()->ThankYouText;
    buffer.AppendLine(QLatin1String("E:")
        + (thanks.isEmpty() ? QStringLiteral("Thank you for completing this survey.") : WizLang_QuestionText(thanks)));
    buffer.AppendLine(QStringLiteral("A:"));
    return buffer.Text();
}

bool GenWizLang(Questionnaire& questionnaire, const QString& FileName, bool ForDuduviDuzir)
{
    return guarded(QStringLiteral("GenWizLang"), false, [&] {
        const QString script = WizLangScript(questionnaire, ForDuduviDuzir);
        // The file ends with one more line break after the script's last line.
        return File_Output(FileName, script + QLatin1String("\r\n"), true);
    });
}
