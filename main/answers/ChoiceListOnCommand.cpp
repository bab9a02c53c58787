// The choice list's outputs for special survey forms: the on-command page layout and the answers
// of the scanner XML.
//
// On-command layout: the instruction and the choices as absolutely positioned boxes. A scale
// question (its last choice "1", or "1" followed by the scale marker) shows its two end labels
// with an arrow picture between them; the marker "&lt;---&gt;" in a label divides a scale end's
// number from its end label ("10 &lt;---&gt; Outstanding"). A first choice "NA" or "N/A" is
// written after the others; a choice "Placeholder" is not written.
#include "answers/ChoiceList.h"

#include "host/AppError.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "model/FormFieldReference.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "model/ScannerServices.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Escape.h"
#include "textlib/String_Html.h"

namespace {

const QLatin1String kMarker("&lt;---&gt;");
const QLatin1String kAnswerCodes("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// clang-format off
const QLatin1String kTopBlock("<div style='position : absolute; top : 300px; left : 64px; width : 196px; z-index : 2; "
                              "text-align : center; font : italic 13pt Verdana, Arial; color : #C0C0C0; visibility: visible;'>");
const QLatin1String kCheckboxBlock("<div style=\"position : absolute; font : 14pt Verdana, Arial; color : #C0C0C0; "
                                   "left : 282px; width : 294px;  top: 60px; z-index :2; \">");
const QLatin1String kChoiceBlock("<div style=\"position : absolute; font : 14pt Verdana, Arial; color : #C0C0C0; "
                                 "left : 306px; width : 196px; z-index : 2; height: 139px; top: 60px;\">");
const QLatin1String kScaleLabels("<div style=\"position : absolute; font : 14pt Verdana, Arial; text-align : center; "
                                 "color : #C0C0C0; left : 345px; width : 120px; top: 60px; z-index : 5;\">");
const QLatin1String kScaleBlock("<div style=\"position : absolute; font : 15pt Verdana, Arial; color : #C0C0C0; "
                                "text-align : center; left : 306px; width : 25px; z-index : 2; height: 139px; top: 60px;\">");
// The arrow picture's height by the scale's last position (1 to 11); empty beyond.
const char* const kArrowHeights[] = { "5", "5", "82", "157", "35", "60", "82", "107", "132", "157", "157" };
// clang-format on

QString arrowHeight(int last)
{
    return last >= 1 && last <= 11 ? QString::fromLatin1(kArrowHeights[last - 1]) : QString();
}

// The end label after the marker, trimmed.
QString afterMarker(const QString& label)
{
    const qsizetype at = label.indexOf(kMarker);
    return at < 0 ? QString() : label.mid(at + kMarker.size()).trimmed();
}

bool isNotApplicable(const QString& label)
{
    return label == QLatin1String("NA") || label == QLatin1String("N/A");
}

// A scale end ("10 &lt;---&gt; Outstanding") shows only its number.
QString shownLabel(const QString& label, bool atEnd)
{
    const QString trimmed = label.trimmed();
    if (!atEnd || trimmed.isEmpty() || trimmed.at(0) < u'1' || trimmed.at(0) > u'9' || !label.contains(kMarker))
        return label;
    qsizetype digits = 0;
    while (digits < trimmed.size() && trimmed.at(digits).isDigit() && trimmed.at(digits).unicode() < 128)
        ++digits;
    return trimmed.left(digits);
}

// Puts a choice's label back when the write that changed it ends, also after a failure.
class LabelRestorer {
public:
    LabelRestorer(ChoiceResponse& choice, const QString& shown)
        : mChoice(choice)
        , mKept(choice.Label)
    {
        mChoice.Label = shown;
    }
    ~LabelRestorer() { mChoice.Label = mKept; }
    LabelRestorer(const LabelRestorer&) = delete;
    LabelRestorer& operator=(const LabelRestorer&) = delete;

private:
    ChoiceResponse& mChoice;
    QString mKept;
};

} // namespace

void ChoiceList::CreateOnCommandButtons(
    Questionnaire& questionnaire, CoreStringBuilder& Buffer, ChoiceCollection& Display, int First, int Last)
{
    guarded(QStringLiteral("GenerateOnCommandRadioButton"), [&] {
        const std::shared_ptr<IQuestion> question = parentQuestion();
        const QString appearance = question->Properties()->Appearance;
        const bool checkbox = appearance == QLatin1String("checkbox");
        const int c = std::min(Last, Display.Count());
        if (First < 1 || c < First)
            return;
        const auto item = [&](int k) -> ChoiceResponse& { return *Display.Item(k); };

        if (!checkbox)
            Buffer.AppendLine(QLatin1String("<input type=\"hidden\" name='")
                + EscapeHtmlAttribute(question->DbHeading()) + QLatin1String("' value=''>"));
        if (checkbox) {
            Buffer.AppendLine(kTopBlock);
            Buffer.AppendLine(QStringLiteral("Check all that apply"));
            Buffer.AppendLine(QStringLiteral("</div>"));
            Buffer.AppendLine(kCheckboxBlock);
        } else {
            // A scale ends in "1", alone or before the marker (blanks disregarded).
            const QString lastLabel = item(c).Label;
            const bool bareOne = lastLabel.trimmed() == QLatin1String("1");
            const bool scale = bareOne || QString(lastLabel).remove(u' ').startsWith(QLatin1String("1") + kMarker);
            Buffer.AppendLine(kTopBlock);
            Buffer.AppendLine(QStringLiteral("Choose One"));
            Buffer.AppendLine(QStringLiteral("</div>"));
            if (!scale) {
                Buffer.AppendLine(kChoiceBlock);
            } else {
                const QString bottom = bareOne ? QStringLiteral("Unacceptable") : afterMarker(lastLabel);
                const QString firstLabel = item(First).Label;
                const QString top
                    = firstLabel.contains(kMarker) ? afterMarker(firstLabel) : QStringLiteral("Outstanding");
                Buffer.AppendLine(kScaleLabels + top
                    + QLatin1String(
                        "<br><br><img src=\"/quellpath/images/lmo_img_verticalarrows.gif\" width=\"17\" height=\"")
                    + arrowHeight(c) + QLatin1String("\" align=\"center\"><br><br>") + bottom
                    + QLatin1String("</div>"));
                Buffer.AppendLine(kScaleBlock);
            }
        }

        const auto writeChoice = [&](int f, bool atEnd) {
            ChoiceResponse& choice = item(f);
            if (choice.Label == QLatin1String("Placeholder"))
                return;
            const QString shown = shownLabel(choice.Label, atEnd);
            if (appearance == QLatin1String("radio")) {
                GenerateOnCommandRadioButton(Buffer, choice, f, *question, shown);
            } else {
                const LabelRestorer restorer(choice, shown);
                choice.GenerateButton(Buffer, questionnaire, *question, false, false, true);
            }
            Buffer.AppendLine();
            if (checkbox || c < 5)
                Buffer.AppendLine(QStringLiteral("<br />"));
            if (c < 5)
                Buffer.AppendLine(QStringLiteral("<br />"));
        };
        // A leading not-applicable choice goes last.
        const bool notApplicableFirst = isNotApplicable(item(First).Label);
        const int start = notApplicableFirst ? First + 1 : First;
        for (int f = start; f <= c; ++f)
            writeChoice(f, f == start || f == c);
        if (notApplicableFirst)
            writeChoice(First, false);
        Buffer.AppendLine(QStringLiteral("</div>"));
    });
}

void ChoiceList::GenerateOnCommandRadioButton(
    CoreStringBuilder& Buffer, ChoiceResponse& Choice, int Position, IQuestion& Question, const QString& Label)
{
    guarded(QStringLiteral("GenerateOnCommandRadioButton"), [&] {
        // The box stores the choice's answer code, as every other button of the choice does; the
        // field is reached through the form reference that works for every field name.
        Buffer.Append(QLatin1String("<div id=movTitle") + QString::number(Position - 1) + QLatin1String(" onClick=\"")
            + EscapeHtmlAttribute(FormFieldReference(Question.DbHeading())) + QLatin1String(".value='")
            + QString::number(Choice.DbValue()) + QLatin1String("';if(VlmProcessPage())document.VlmSurvey.submit();\"")
            + QLatin1String(" /> ") + HtmlFragment::fromAuthored(Label).html() + QLatin1String("</div>"));
    });
}

void ChoiceList::ACXmlNode(XmlDocument& XmlDoc, ::XmlNode& QstElement, Questionnaire& questionnaire)
{
    guarded(QStringLiteral("ACXmlNode"), [&] {
        const std::shared_ptr<IQuestion> question = parentQuestion();
        const auto& nextQuestion = questionnaire.scanner().ACNextQuestion;
        if (!nextQuestion)
            throw AppError(91, QStringLiteral("No scanner publishing is installed to give the next question's id."));
        const bool multiple = question->XMLType() == QLatin1String("multiple");
        for (const std::shared_ptr<ChoiceResponse>& choice : Choices()->items()) {
            if (choice->Visibility != 0)
                continue;
            ::XmlNode answer = XmlDoc.createElement(QStringLiteral("ans"));
            if (choice->Index < 1 || choice->Index > kAnswerCodes.size()) {
                Debug_ConditionFailure(QStringLiteral("Choice count exceeds 35 in creating AC XML node."));
                answer.setAttribute(QStringLiteral("acde"), QStringLiteral("-1"));
            } else {
                answer.setAttribute(QStringLiteral("acde"), QString(kAnswerCodes.at(choice->Index - 1)));
            }
            const QString destination = multiple ? question->Properties()->Destination : choice->Destination;
            answer.setAttribute(QStringLiteral("nxq"), nextQuestion(questionnaire, question->Heading(), destination));
            ::XmlNode text = XmlDoc.createElement(QStringLiteral("LTX"));
            text.setAttribute(QStringLiteral("lang"), QStringLiteral("en"));
            text.appendText(String_FromHTM(choice->Label));
            answer.appendChild(text);
            QstElement.appendChild(answer);
        }
    });
}
