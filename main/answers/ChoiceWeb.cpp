// A choice's pieces of a survey page: the radio button or check box with its label, go-to link,
// on-click script and specify field; the bare input of a table cell; the option of a select box.
//
// Names: the button's id is the question's field name, "_" and the choice's index (Q5_3); radio
// buttons share the field name as their name, check boxes carry the id. A conditional choice
// (Visibility 2) stands in a span with the id field name, "C" and the index (Q5C3), which the
// page's load script hides.
#include "answers/ChoiceResponse.h"

#include "answers/ExclusiveChoices.h"
#include "answers/TextResponse.h"
#include "answers/WebText.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "model/FormFieldReference.h"
#include "model/IPage.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Escape.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <optional>

namespace {

// The open ExclusiveChoicesScope, innermost first.
thread_local const ExclusiveChoicesScope* tExclusiveChoices = nullptr;

// A check box's id as the on-click script names it: quoted, escaped for the attribute.
QString choiceIdForScript(IQuestion& question, const ChoiceResponse& choice)
{
    return u'\'' + EscapeJavaScriptInAttribute(question.DbHeading() + u'_' + QString::number(choice.Index)) + u'\'';
}

int pageOf(const IQuestion& question)
{
    const std::shared_ptr<IPage> page = question.Page();
    if (!page)
        throw AppError(
            91, QStringLiteral("The question ") + question.Heading() + QStringLiteral(" stands on no page."));
    return page->PageNumber();
}

QString appearanceOf(IQuestion& question)
{
    return WebText::buttonType(question);
}

// The question the destination names when it stands on the same page as the question.
std::shared_ptr<IQuestion> samePageTarget(Questionnaire& questionnaire, IQuestion& question, const QString& destination)
{
    if (destination.isEmpty() || destination == QLatin1String("End"))
        return nullptr;
    const std::shared_ptr<IQuestion> target = questionnaire.GetQuestion(destination);
    if (!target || pageOf(*target) != pageOf(question))
        return nullptr;
    return target;
}

} // namespace

void ChoiceResponse::GenerateInputStart(
    CoreStringBuilder& Buffer, IQuestion& Question, const QString& Name, const QString& InputType)
{
    Buffer.Append(QStringLiteral("<input type=") + QuotedHtmlAttribute(InputType) + QStringLiteral(" name=")
        + QuotedHtmlAttribute(Name) + QStringLiteral(" value="));
    Buffer.Append(
        QuotedHtmlAttribute(InputType == QLatin1String("checkbox") ? QStringLiteral("1") : QString::number(DbValue())));
    // A question without a preselection holds the empty text: a choice without a label of its own
    // (a scale point under anchors) must not be taken for it, or every such button starts ticked.
    if ((!Label.isEmpty() && Label == Question.Properties()->Preselection) || Preselected)
        Buffer.Append(QStringLiteral(" checked=") + QuotedHtmlAttribute(QStringLiteral("checked")));
}

void ChoiceResponse::GenerateMatrixButton(CoreStringBuilder& Buffer, IQuestion& Question, const QString& FieldName,
    const QString& Appearance, const QString& FieldId, const QStringList& NameParts)
{
    GenerateInputStart(Buffer, Question, FieldName, Appearance);
    Buffer.Append(QStringLiteral(" id=") + QuotedHtmlAttribute(FieldId));
    if (!NameParts.isEmpty())
        Buffer.Append(WebText::ariaLabel(Question, NameParts));
    Buffer.Append(QStringLiteral(" />"));
}

void ChoiceResponse::GenerateButton(CoreStringBuilder& Buffer, Questionnaire& questionnaire, IQuestion& Question,
    bool AppendBreak, bool RandomOrder, bool ShowLabel)
{
    if (RandomOrder) {
        // The button becomes the body of a script string that the page writes at load time:
        // the whole text is escaped once, so labels, scripts and values reach the page as they
        // would without random order.
        CoreStringBuilder own(Buffer.indentWidth());
        GenerateButton(own, questionnaire, Question, AppendBreak, false, ShowLabel);
        Buffer.Append(EscapeJavaScript(own.Text()));
        return;
    }
    guarded(QStringLiteral("ChoiceResponse.GenerateButton"), [&] {
        const QString appearance = appearanceOf(Question);
        const QString id = Question.DbHeading() + u'_' + QString::number(Index);
        const QString name = appearance == QLatin1String("checkbox") ? id : Question.DbHeading();
        if (questionnaire.IsOnCommandSurvey()) {
            GenerateInputStart(Buffer, Question, name, appearance);
            Buffer.Append(QStringLiteral(" /> ") + HtmlFragment::fromAuthored(Label).html());
            return;
        }
        if (Visibility == 2)
            Buffer.Append(QStringLiteral("<span id=")
                + QuotedHtmlAttribute(Question.XmlHeading() + u'C' + QString::number(Index)) + u'>');
        Buffer.Append(QStringLiteral("<label class=\"choice-text\""));
        if (questionnaire.Properties()->AccessibleHtml)
            Buffer.Append(QStringLiteral(" for=") + QuotedHtmlAttribute(id));
        Buffer.Append(QStringLiteral(">"));
        GenerateInputStart(Buffer, Question, name, appearance);
        Buffer.Append(QStringLiteral(" id=") + QuotedHtmlAttribute(id));
        // A button whose label is not shown (a point of a scale) is named by it all the same.
        if (!ShowLabel)
            Buffer.Append(WebText::ariaLabel(Question, { Label }));
        GenerateOnClick(Buffer, questionnaire, Question);
        Buffer.Append(QStringLiteral(" /> "));
        if (ShowLabel)
            Buffer.Append(HtmlFragment::fromAuthored(Label).html());
        const QString gotoText = questionnaire.Labels()->GotoText;
        if (!gotoText.isEmpty()) {
            if (Destination == QLatin1String("End")) {
                const auto& questions = questionnaire.Questions();
                if (questions->Count() > 0 && pageOf(Question) == pageOf(*questions->Item(questions->Count())))
                    Buffer.Append(QStringLiteral(" <a href=\"#End\">")
                        + EscapeHtml(QString(gotoText).replace(QStringLiteral("%Q"), QStringLiteral("End")))
                        + QStringLiteral("</a>"));
            } else if (const auto target = samePageTarget(questionnaire, Question, Destination)) {
                Buffer.Append(QStringLiteral(" <a href=") + QuotedHtmlAttribute(u'#' + target->XmlHeading()) + u'>'
                    + EscapeHtml(QString(gotoText).replace(QStringLiteral("%Q"), target->Heading()))
                    + QStringLiteral("</a>"));
            }
        }
        Buffer.Append(QStringLiteral("</label>"));
        if (TextField)
            GenerateSpecifiedField(Buffer, Question);
        if (AppendBreak)
            Buffer.Append(QStringLiteral("<br />"));
        if (Visibility == 2)
            Buffer.Append(QStringLiteral("</span>"));
    });
}

void ChoiceResponse::GenerateOnClick(CoreStringBuilder& Buffer, Questionnaire& questionnaire, IQuestion& Question)
{
    guarded(QStringLiteral("ChoiceResponse.GenerateOnClick"), [&] {
        const QString appearance = appearanceOf(Question);
        QString script;
        if (appearance == QLatin1String("radio") && questionnaire.Properties()->AutoJump) {
            if (const auto target = samePageTarget(questionnaire, Question, Destination))
                script = QStringLiteral("window.location.hash='#") + EscapeJavaScriptInAttribute(target->XmlHeading())
                    + QStringLiteral("';");
        }
        if (appearance == QLatin1String("checkbox")) {
            std::optional<ExclusiveChoicesScope> own;
            const ExclusiveChoicesScope* list = ExclusiveChoicesScope::current(Question);
            if (!list)
                list = &own.emplace(Question);
            if (list->anyExclusive) {
                // An exclusive box clears every other shown box, any other box the exclusive ones.
                QStringList ids;
                if (Exclusive) {
                    for (const auto& entry : *Question.Choices()) {
                        const ChoiceResponse& other = *entry.item;
                        if (other.Visibility != 1 && other.Index != Index)
                            ids.append(choiceIdForScript(Question, other));
                    }
                } else {
                    ids = list->shownExclusiveIds;
                }
                script = QStringLiteral("VlmClearCheckboxes(") + ids.join(QStringLiteral(", ")) + u')';
            }
        }
        if (!script.isEmpty())
            Buffer.Append(QStringLiteral(" onclick=") + CoreStringUtil::Enquote(script));
    });
}

void ChoiceResponse::GenerateSpecifiedField(CoreStringBuilder& Buffer, IQuestion& Question)
{
    guarded(QStringLiteral("ChoiceResponse.GenerateSpecifiedField"), [&] {
        const QString field = Question.DbHeading() + QStringLiteral("Specified_") + QString::number(Index);
        const QString box = Question.XmlHeading() + u'_' + QString::number(Index);
        QString script = QStringLiteral("if (") + EscapeHtmlAttribute(FormFieldReference(field))
            + QStringLiteral(".value != '') ");
        if (appearanceOf(Question) == QLatin1String("checkbox"))
            script += EscapeHtmlAttribute(FormFieldReference(box)) + QStringLiteral(".checked=true;");
        else
            script += QStringLiteral("VlmGetElement('") + EscapeJavaScriptInAttribute(box)
                + QStringLiteral("').checked = true;");
        Buffer.Indent();
        TextField->GenerateHtml(Buffer, field,
            QStringLiteral(" onchange=") + CoreStringUtil::Enquote(script) + WebText::ariaLabel(Question, { Label }));
        Buffer.Outdent();
    });
}

void ChoiceResponse::GenerateListItem(CoreStringBuilder& Buffer)
{
    Buffer.Append(QStringLiteral("<option value=") + QuotedHtmlAttribute(QString::number(DbValue())));
    if (Preselected)
        Buffer.Append(QStringLiteral(" selected=") + QuotedHtmlAttribute(QStringLiteral("selected")));
    Buffer.Append(u'>' + HtmlFragment::fromAuthored(Label).html());
    Buffer.AppendLine(QStringLiteral("</option>"));
}

ExclusiveChoicesScope::ExclusiveChoicesScope(IQuestion& question)
    : mOuter(tExclusiveChoices)
{
    const std::shared_ptr<ChoiceCollection> choices = question.Choices();
    list = choices.get();
    if (choices) {
        for (const auto& entry : *choices) {
            const ChoiceResponse& choice = *entry.item;
            if (!choice.Exclusive)
                continue;
            anyExclusive = true;
            if (choice.Visibility != 1)
                shownExclusiveIds.append(choiceIdForScript(question, choice));
        }
    }
    tExclusiveChoices = this;
}

ExclusiveChoicesScope::~ExclusiveChoicesScope()
{
    tExclusiveChoices = mOuter;
}

const ExclusiveChoicesScope* ExclusiveChoicesScope::current(IQuestion& question)
{
    const ExclusiveChoicesScope* scope = tExclusiveChoices;
    return scope && scope->list == question.Choices().get() ? scope : nullptr;
}
