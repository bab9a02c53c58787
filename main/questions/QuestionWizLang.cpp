// The wizard-language steps of the four single-question classes. Step names are response field
// names: the question's XmlHeading (Q5), a fill-in field's (Q5_2), a specify field's
// (Q5Specified_3). Jumps "to the next question" are written as "%NQ%", which the next question's
// opening (or the end of the script) resolves.
#include "answers/ChoiceList.h"
#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/Questionnaire.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"
#include "questions/WizLangText.h"

namespace {

// QFillIn::GenerateWizLang also compares the result of WizLangFirstStep with this text to
// recognise a question that has no steps, so the literal returned there and this constant must
// stay the same.
const QString kNextQuestion = QStringLiteral("%NQ%");

// The step that asks for the specify text of a choice, named after its specify field.
void appendSpecifyStep(CoreStringBuilder& Steps, const QString& Name, ChoiceResponse& Choice, bool RequireSpecifies,
    const TextDictionary* Messages, bool ForDuduviDuzir)
{
    // The step ends at its answer line without a jump. The caller adds what follows straight
    // afterwards: a single "J:" line in QChooseOne, a new test of the question's answer in
    // QChooseMany.
    Steps.AppendLine(QLatin1String("Q:") + Name);
    if (RequireSpecifies)
        Steps.AppendLine(QLatin1String("R:") + WizLang_RequiredMessage(Messages, Name));
    Steps.AppendLine(
        QLatin1String("E:Please provide more information about:^p^p") + WizLang_LineText(Choice.DisplayText()));
    Steps.AppendLine(ForDuduviDuzir ? QStringLiteral("A:ESSAYQUESTION") : QStringLiteral("A:FILLONEBLANK"));
}

// The number is the choice's Index, while the jump lines count positions in the list. Jump and
// step still meet because callers build the name once and use it for both.
QString specifyName(const QString& XmlHeading, const ChoiceResponse& Choice)
{
    return XmlHeading + QLatin1String("Specified_") + QString::number(Choice.Index);
}

// One line per choice in list order, and the order matters: the number in a later "J2:" line
// refers to the second "C:" line written here.
void appendChoices(CoreStringBuilder& Buffer, ::ChoiceList& List)
{
    for (const std::shared_ptr<ChoiceResponse>& choice : List.Choices()->items())
        Buffer.AppendLine(QLatin1String("C:") + WizLang_LineText(choice->DisplayText()));
}

} // namespace

// Writes the question step, then one jump line per choice, then the specify steps. With heading
// "Q5" and three choices, where the second has a text field and Index 2 and the third a
// destination, the jumps are "J1:%NQ%", "J2:Q5Specified_2" and "J3:" with the destination's step;
// the specify step follows and closes with "J:%NQ%".
void QChooseOne::GenerateWizLang(
    CoreStringBuilder& Buffer, Questionnaire& questionnaire, const WizLangServices& services, bool ForDuduviDuzir)
{
    guarded(QStringLiteral("QChooseOne.GenerateWizLang"), [&] {
        const QString heading = XmlHeading();
        // A borrowed pointer, used until the end of the lambda: the dictionary has to stay owned
        // elsewhere for that long.
        const TextDictionary* messages = questionnaire.ValidationMessages().get();
        QuestionProperties& properties = *Properties();
        WizLang_OpenSteps(Buffer, heading);
        Buffer.AppendLine(QLatin1String("Q:") + heading);
        // Here the required line depends on the target as well as on the property; QEssay writes
        // it for both targets.
        if (ForDuduviDuzir && properties.Required())
            Buffer.AppendLine(QLatin1String("R:") + WizLang_RequiredMessage(messages, heading));
        Buffer.AppendLine(QLatin1String("E:") + WizLang_QuestionText(DisplayText()));
        ::ChoiceList& list = *ChoiceList();
        appendChoices(Buffer, list);
        Buffer.AppendLine(QStringLiteral("A:CHOOSEONE"));
        // With neither specify fields nor destinations no choice leads anywhere special, so the
        // step gets no jump lines at all.
        if (!list.ContainsSpecifies() && !list.ContainsDestinations())
            return;
        // The specify steps follow all jump lines, so they are gathered apart.
        CoreStringBuilder specifySteps;
        const QList<std::shared_ptr<ChoiceResponse>> choices = list.Choices()->items();
        for (int e = 1; e <= choices.size(); ++e) {
            ChoiceResponse& choice = *choices.at(e - 1);
            // The loop counts from 1 because this number names the choice's "C:" line; the list
            // itself is read at e - 1.
            const QString jump = QLatin1Char('J') + QString::number(e) + QLatin1Char(':');
            // After the choice (or its specify step): its destination, else the next question.
            const QString after = choice.Destination.isEmpty()
                ? kNextQuestion
                : WizLang_DestinationStep(questionnaire, services, choice.Destination, ForDuduviDuzir);
            // A choice with a text field cannot jump to its destination directly, or its specify
            // step would be passed over. The jump goes to that step, and the destination moves to
            // the "J:" line behind it.
            if (!choice.HasTextField()) {
                Buffer.AppendLine(jump + after);
                continue;
            }
            const QString name = specifyName(heading, choice);
            Buffer.AppendLine(jump + name);
            appendSpecifyStep(specifySteps, name, choice, properties.RequireSpecifies, messages, ForDuduviDuzir);
            specifySteps.AppendLine(QLatin1String("J:") + after);
        }
        // The gathered text already has its line breaks, so it is appended as it stands.
        Buffer.Append(specifySteps.Text());
    });
}

void QChooseMany::GenerateWizLang(
    CoreStringBuilder& Buffer, Questionnaire& questionnaire, const WizLangServices&, bool ForDuduviDuzir)
{
    // Unlike the other question classes here, this one writes no "R:" line for the question
    // itself; only its specify steps can be required.
    guarded(QStringLiteral("QChooseMany.GenerateWizLang"), [&] {
        const QString heading = XmlHeading();
        const TextDictionary* messages = questionnaire.ValidationMessages().get();
        QuestionProperties& properties = *Properties();
        WizLang_OpenSteps(Buffer, heading);
        Buffer.AppendLine(QLatin1String("Q:") + heading);
        Buffer.AppendLine(QLatin1String("E:") + WizLang_QuestionText(DisplayText()));
        ::ChoiceList& list = *ChoiceList();
        appendChoices(Buffer, list);
        Buffer.AppendLine(QStringLiteral("A:CHOOSEALL"));
        if (!list.ContainsSpecifies())
            return;
        // One jump line per ticked choice with a specify field: the wizard takes the first that
        // applies, so each specify step tests the question's answer again ("M:") for the specify
        // choices after its own, and the last goes on to the next question.
        struct Specify {
            QString jump;
            QString name;
            std::shared_ptr<ChoiceResponse> choice;
        };
        QList<Specify> specifies;
        const QList<std::shared_ptr<ChoiceResponse>> choices = list.Choices()->items();
        // Choices without a text field are left out but still counted, so each jump keeps the
        // choice's position in the full list.
        for (int b = 1; b <= choices.size(); ++b) {
            if (!choices.at(b - 1)->HasTextField())
                continue;
            const QString name = specifyName(heading, *choices.at(b - 1));
            specifies.append(
                { QLatin1Char('J') + QString::number(b) + QLatin1Char(':') + name, name, choices.at(b - 1) });
        }
        for (const Specify& s : specifies)
            Buffer.AppendLine(s.jump);
        // The jump without a number applies to every answer, so it has to come after the numbered
        // ones.
        Buffer.AppendLine(QLatin1String("J:") + kNextQuestion);
        // With specify fields on choices 2 and 4 (Index likewise), the step "Q5Specified_2" is
        // followed by "M:Q5", "J4:Q5Specified_4" and "J:%NQ%", and the step "Q5Specified_4" by
        // "M:Q5" and "J:%NQ%". Starting at i + 1 is what keeps a step from jumping back to itself
        // or to an earlier one.
        for (qsizetype i = 0; i < specifies.size(); ++i) {
            appendSpecifyStep(Buffer, specifies.at(i).name, *specifies.at(i).choice, properties.RequireSpecifies,
                messages, ForDuduviDuzir);
            Buffer.AppendLine(QLatin1String("M:") + heading);
            for (qsizetype later = i + 1; later < specifies.size(); ++later)
                Buffer.AppendLine(specifies.at(later).jump);
            Buffer.AppendLine(QLatin1String("J:") + kNextQuestion);
        }
    });
}

void QEssay::GenerateWizLang(
    CoreStringBuilder& Buffer, Questionnaire& questionnaire, const WizLangServices&, bool ForDuduviDuzir)
{
    guarded(QStringLiteral("QEssay.GenerateWizLang"), [&] {
        const QString heading = XmlHeading();
        WizLang_OpenSteps(Buffer, heading);
        Buffer.AppendLine(QLatin1String("Q:") + heading);
        if (Properties()->Required())
            Buffer.AppendLine(
                QLatin1String("R:") + WizLang_RequiredMessage(questionnaire.ValidationMessages().get(), heading));
        Buffer.AppendLine(QLatin1String("E:") + WizLang_QuestionText(DisplayText()));
        // Both targets get the same step and differ only in the name of the answer type.
        Buffer.AppendLine(ForDuduviDuzir ? QStringLiteral("A:ESSAYQUESTION") : QStringLiteral("A:ESSAYQST"));
    });
}

// Gives the step a jump to this question must name. GenerateWizLang starts from the same result,
// so the jump target and the steps written cannot drift apart.
QString QFillIn::WizLangFirstStep(bool ForDuduviDuzir)
{
    const QString heading = XmlHeading();
    // Layout 0 on the handheld is one screen named after the question, and it exists even when
    // there are no fields.
    if (ForDuduviDuzir && Properties()->Layout == 0)
        return heading;
    // Without fields there is no step: a jump here goes on to what follows.
    return FieldCount() > 0 ? heading + QLatin1String("_1") : QStringLiteral("%NQ%");
}

void QFillIn::GenerateWizLang(
    CoreStringBuilder& Buffer, Questionnaire& questionnaire, const WizLangServices&, bool ForDuduviDuzir)
{
    guarded(QStringLiteral("QFillIn.GenerateWizLang"), [&] {
        const QString heading = XmlHeading();
        const TextDictionary* messages = questionnaire.ValidationMessages().get();
        const QString text = WizLang_QuestionText(DisplayText());
        const int count = FieldCount();
        const QString first = WizLangFirstStep(ForDuduviDuzir);
        // Leaving before WizLang_OpenSteps keeps this question from resolving earlier "%NQ%"
        // jumps; they stay for the next question that opens.
        if (first == kNextQuestion)
            return;
        WizLang_OpenSteps(Buffer, first);
        if (first == heading) {
            // The handheld's one screen of all fields, required when every field is.
            Buffer.AppendLine(QLatin1String("Q:") + heading);
            if (ChildrenRequired() == 1)
                Buffer.AppendLine(QLatin1String("R:") + WizLang_RequiredMessage(messages, heading));
            Buffer.AppendLine(QLatin1String("E:") + text);
            // One label line per field; without fields the screen has just its text.
            for (int n = 1; n <= count; ++n)
                Buffer.AppendLine(QLatin1String("T:") + WizLang_PlainText(Field(n)->Label));
            Buffer.AppendLine(QStringLiteral("A:FILLINTHEBLANK"));
            return;
        }
        // One step per field, "Q5_1", "Q5_2" and so on, each repeating the question's text above
        // its own label.
        for (int i = 1; i <= count; ++i) {
            const TextResponse& field = *Field(i);
            Buffer.AppendLine(QLatin1String("Q:") + heading + QLatin1Char('_') + QString::number(i));
            // Required is decided field by field, but the message is looked up by the question's
            // heading, not by the step's name.
            if (field.Required)
                Buffer.AppendLine(QLatin1String("R:") + WizLang_RequiredMessage(messages, heading));
            Buffer.AppendLine(QLatin1String("E:") + text + QLatin1String("^p^p") + WizLang_PlainText(field.Label));
            // The handheld gets here only with a layout other than 0; its field steps take free
            // text and no bounds.
            if (ForDuduviDuzir) {
                Buffer.AppendLine(QStringLiteral("A:ESSAYQUESTION"));
                continue;
            }
            // The bounds: the defaults "0" and "255" are written too; "0" and "0" means none.
            const bool bounded = field.Minimum != QLatin1String("0")
                || (field.Maximum != QLatin1String("0") && Rt::isNumeric(field.Minimum)
                    && Rt::isNumeric(field.Maximum));
            // Minimum "0" with maximum "255" writes both lines, "0" with "0" writes none, and "0"
            // with a maximum that is not a number writes none. A minimum other than "0" is enough
            // by itself.
            if (bounded) {
                // In a fill-in step the "C:" lines carry the bounds instead of choices, the
                // minimum first.
                Buffer.AppendLine(QLatin1String("C:") + WizLang_LineText(field.Minimum));
                Buffer.AppendLine(QLatin1String("C:") + WizLang_LineText(field.Maximum));
            }
            Buffer.AppendLine(
                field.IsNumericField() ? QStringLiteral("A:FILLNUMBER") : QStringLiteral("A:FILLONEBLANK"));
        }
    });
}
