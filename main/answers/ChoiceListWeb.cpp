// The answer inputs of a choice question on a survey page: a select box (drop-down or list box)
// or one button per shown choice in one of five layouts: 0 list (groups under anchors, or in
// random order drawn by the page at load time), 1 columns, 2 rows, 3 table row, 4 scale.
#include "answers/ChoiceList.h"

#include "answers/ExclusiveChoices.h"
#include "answers/QuestionHtml.h"
#include "answers/WebText.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/IPage.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Escape.h"
#include "websettings/WebProperties.h"

namespace {

// Holds the opening tag only; each writer that appends it must also append the closing div.
const QString kResponseSet = QStringLiteral("<div class=\"response-set\">");

// Used where a layout has nothing to show: an empty response set.
void emptyResponseSet(CoreStringBuilder& Buffer)
{
    Buffer.AppendLine(kResponseSet);
    Buffer.AppendLine(QStringLiteral("</div>"));
}

} // namespace

// Writes a single heading cell and leaves the surrounding table row to the caller. An empty
// alignment leaves the align attribute out.
void ChoiceAnchor::GenerateAnchor(CoreStringBuilder& Buffer, int16_t Span, const QString& alignment) const
{
    Buffer.Append(QStringLiteral("<th colspan=") + QuotedHtmlAttribute(QString::number(Span)));
    if (!alignment.isEmpty())
        Buffer.Append(QStringLiteral(" align=") + QuotedHtmlAttribute(alignment));
    Buffer.Append(QStringLiteral(" class=\"anchor-row\">") + HtmlFragment::fromAuthored(Label).html());
    Buffer.AppendLine(QStringLiteral("</th>"));
}

// Turns the weak link to the question into an owning pointer, which keeps the question alive while
// the caller writes. The result is never null: a list without a question raises error 91.
std::shared_ptr<IQuestion> ChoiceList::parentQuestion() const
{
    std::shared_ptr<IQuestion> question = Parent.lock();
    if (!question)
        throw AppError(91, QStringLiteral("The choice list belongs to no question."));
    return question;
}

// Chooses between a select box and buttons. "list" gives a select box for any question type, but
// "combobox" only for "single"; a combobox question of another type gets buttons. Layout matters
// only for the buttons.
void ChoiceList::GenerateHtml(CoreStringBuilder& Buffer, Questionnaire& questionnaire)
{
    guarded(QStringLiteral("GenerateHtml"), [&] {
        const std::shared_ptr<IQuestion> question = parentQuestion();
        // Has to be a named object so that it lasts until the inputs are written; an unnamed
        // temporary would end on this line.
        const ExclusiveChoicesScope exclusive(*question);
        const QString appearance = question->Properties()->Appearance;
        if (appearance == QLatin1String("list")
            || (appearance == QLatin1String("combobox") && question->XMLType() == QLatin1String("single")))
            GenerateList(questionnaire, Buffer);
        else
            GenerateLayout(questionnaire, Buffer);
    });
}

// Layouts 2 and 4 share LayoutRow, with the flag asking for the scale's end labels.
void ChoiceList::GenerateLayout(Questionnaire& questionnaire, CoreStringBuilder& Buffer)
{
    switch (Layout) {
    case 0:
        LayoutList(questionnaire, Buffer);
        break;
    case 1:
        LayoutColumns(questionnaire, Buffer);
        break;
    case 2:
        LayoutRow(questionnaire, Buffer, false);
        break;
    case 3:
        LayoutTableRow(questionnaire, Buffer);
        break;
    case 4:
        LayoutRow(questionnaire, Buffer, true);
        break;
    default:
        break; // no answer inputs
    }
}

// Writes the choices below each other, one response set per anchor inside which CreateListButtons
// opens its own set for the buttons. Without anchors there is a single set with every shown
// choice.
void ChoiceList::LayoutList(Questionnaire& questionnaire, CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("LayoutList"), [&] {
        const std::shared_ptr<IQuestion> question = parentQuestion();
        const std::shared_ptr<ChoiceCollection> display = DisplayChoices();
        // Tested before the anchors are looked at: a question in random order shows no anchor
        // labels, as a group has no fixed members then.
        if (question->Properties()->Randomize) {
            CreateRandomButtons(questionnaire, Buffer, *display);
            return;
        }
        // A separate list, so that reversing it for this page leaves the stored anchors in their
        // order. The buttons need no reversing here because they follow the display order.
        QList<std::shared_ptr<ChoiceAnchor>> anchors;
        for (const auto& entry : *Anchors())
            anchors.append(entry.item);
        if (question->Properties()->ReverseChoices)
            std::reverse(anchors.begin(), anchors.end());
        if (anchors.isEmpty()) {
            CreateListButtons(questionnaire, Buffer, *display, 1, display->Count());
            return;
        }
        // Groups are sized by all choices, hidden ones included, while the buttons come from the
        // display order; a group never reaches past the display order's end.
        const int total = Choices()->Count();
        // Halves round to the even number: 7 choices under 2 anchors give 3.5, hence 4, so the
        // groups are 1 to 4 and 5 to 7.
        const int defaultSize = int(Rt::roundHalfEven(double(total) / anchors.size()));
        int first = 1;
        for (int k = 0; k < anchors.size(); ++k) {
            const ChoiceAnchor& anchor = *anchors.at(k);
            Buffer.AppendLine(kResponseSet);
            Buffer.Indent();
            Buffer.Append(QStringLiteral("<span class=\"list-anchor\">")
                + HtmlFragment::fromAuthored(anchor.Label).html() + QStringLiteral("</span>"));
            int last;
            // The last anchor without a span takes all that is left, which absorbs the rounding.
            // With 10 choices and spans 3, 0, 0 the default size is 3 and the groups are 1 to 3, 4
            // to 6 and 7 to 10.
            if (k == anchors.size() - 1 && anchor.span == 0)
                last = total;
            else
                last = first - 1 + ((anchor.span != 0 && anchor.span != total) ? anchor.span : defaultSize);
            // With 6 choices of which 4 are displayed, two anchors without spans cover 1 to 3 and
            // 4 to 6; the second range is cut to position 4 because the display list has no item
            // beyond it.
            CreateListButtons(questionnaire, Buffer, *display, first, std::min(last, display->Count()));
            Buffer.Outdent();
            Buffer.AppendLine(QStringLiteral("</div>"));
            // Moves on from the uncut end, so cutting a range does not shift the groups after it.
            // Anchors left over once all choices are used up are not written.
            first = last + 1;
            if (first > total)
                break;
        }
    });
}

// Writes the display positions First to Last, counted from 1, as one response set. A First beyond
// Last is allowed and gives an empty set, as happens when hidden choices leave a group with
// nothing to show.
void ChoiceList::CreateListButtons(
    Questionnaire& questionnaire, CoreStringBuilder& Buffer, ChoiceCollection& Display, int First, int Last)
{
    // On-command pages write the group as positioned boxes instead.
    if (guarded(QStringLiteral("CreateListButtons"), false, [&] { return questionnaire.IsOnCommandSurvey(); })) {
        CreateOnCommandButtons(questionnaire, Buffer, Display, First, Last);
        return;
    }
    const std::shared_ptr<IQuestion> question = parentQuestion();
    Buffer.AppendLine(kResponseSet);
    Buffer.Indent();
    // A failing group is reported here; the group is still closed, and the layout goes on.
    guarded(QStringLiteral("CreateListButtons"), [&] {
        for (int p = First; p <= Last; ++p) {
            Display.Item(p)->GenerateButton(Buffer, questionnaire, *question, true, false, true);
            Buffer.AppendLine();
        }
    });
    Buffer.Outdent();
    Buffer.AppendLine(QStringLiteral("</div>"));
}

// Writes fixed choices as plain HTML and the others as script strings that the browser shuffles.
// Fixed choices ahead of the first movable one stay on top; all later fixed ones go to the end.
// With A and C fixed among A, B, C, D, the page shows A, then B and D in random order, then C.
void ChoiceList::CreateRandomButtons(Questionnaire& questionnaire, CoreStringBuilder& Buffer, ChoiceCollection& Display)
{
    guarded(QStringLiteral("CreateRandomButtons"), [&] {
        const std::shared_ptr<IQuestion> question = parentQuestion();
        Buffer.AppendLine(kResponseSet);
        Buffer.Indent();
        QStringList shuffled;
        QStringList trailing;
        QList<std::shared_ptr<ChoiceResponse>> fallback;
        bool metUnfixed = false;
        for (const auto& entry : Display) {
            ChoiceResponse& choice = *entry.item;
            // Each button is first written to a builder of its own, because only FixedPosition and
            // the choices before it decide where the text goes.
            CoreStringBuilder own(Buffer.indentWidth());
            choice.GenerateButton(own, questionnaire, *question, true, !choice.FixedPosition, true);
            if (!choice.FixedPosition) {
                // Only the quotes are added here, so the button text must already fit inside a
                // single-quoted script string, without a bare apostrophe or line break. The
                // matching flag to GenerateButton is set for these choices alone.
                shuffled.append(u'\'' + own.Text() + u'\'');
                fallback.append(entry.item);
                metUnfixed = true;
            } else if (!metUnfixed) {
                Buffer.AppendLine(own.Text());
            } else {
                trailing.append(own.Text());
            }
        }
        Buffer.AppendLine(QStringLiteral("<script type=\"text/javascript\" language=\"JavaScript1.3\"><!--"));
        Buffer.Indent();
        // When every choice is fixed the array is empty and the loop below writes nothing.
        Buffer.Append(QStringLiteral("var ChoiceList = new Array(") + shuffled.join(QStringLiteral(", ")));
        Buffer.AppendLine(QStringLiteral(")"));
        // The page must load a script that defines VlmShuffleArray before this point. It has to
        // reorder the array in place, since the loop reads the same variable afterwards.
        Buffer.AppendLine(QStringLiteral("VlmShuffleArray(ChoiceList);"));
        Buffer.AppendLine(QStringLiteral("for (var i=0;i<ChoiceList.length;i++) {"));
        Buffer.Indent();
        Buffer.AppendLine(QStringLiteral("document.write(ChoiceList[i]);"));
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("}"));
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("// --></script>"));
        Buffer.AppendLine(QStringLiteral("<noscript>"));
        Buffer.Indent();
        // Browsers without scripting get the movable choices in display order. They are generated
        // anew with the script flag off, since the text made for the script string is not meant
        // for plain HTML.
        for (const auto& choice : fallback) {
            choice->GenerateButton(Buffer, questionnaire, *question, true, false, true);
            Buffer.AppendLine();
        }
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("</noscript>"));
        for (const QString& text : trailing)
            Buffer.AppendLine(text);
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("</div>"));
    });
}

// Fills a table column by column, so reading down a column follows the display order. 7 choices in
// 3 columns make 3 rows: 1, 4, 7, then 2, 5, then 3, 6. Short rows get no filler cells.
void ChoiceList::LayoutColumns(Questionnaire& questionnaire, CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("LayoutColumns"), [&] {
        const std::shared_ptr<IQuestion> question = parentQuestion();
        const std::shared_ptr<ChoiceCollection> display = DisplayChoices();
        const int count = display->Count();
        // Without this test a Cols of 0 would make the row count below a division by zero.
        if (count == 0 || Cols < 1) {
            emptyResponseSet(Buffer);
            return;
        }
        Buffer.AppendLine(kResponseSet);
        Buffer.Indent();
        Buffer.AppendLine(QStringLiteral("<table width=\"80%\">"));
        // Adding 0.49 before rounding works as rounding up: 7 / 3 gives 2.82, hence 3 rows, while
        // 6 / 3 gives 2.49, hence 2. The minimum of 1 matters for one choice in 200 columns, where
        // 0.495 rounds to 0 and the modulo below would divide by zero.
        const int rows = std::max(1, int(Rt::roundHalfEven(double(count) / Cols + 0.49)));
        QStringList rowTexts(rows);
        for (int i = 1; i <= count; ++i) {
            // A remainder of 0 means the last row: with 3 rows, choice 3 goes to row 3 and choice
            // 4 to row 1 again.
            const int row = i % rows == 0 ? rows : i % rows;
            CoreStringBuilder cell(Buffer.indentWidth());
            cell.Indent();
            cell.Append(QStringLiteral("<td>"));
            display->Item(i)->GenerateButton(cell, questionnaire, *question, false, false, true);
            cell.AppendLine(QStringLiteral("</td>"));
            // Cells reach a row in steps of the row count, so each row's text is gathered here and
            // the table is written only after the loop.
            rowTexts[row - 1] += cell.Text();
        }
        for (const QString& text : rowTexts) {
            Buffer.AppendLine(QStringLiteral("<tr>"));
            Buffer.Append(text);
            Buffer.AppendLine(QStringLiteral("</tr>"));
        }
        Buffer.AppendLine(QStringLiteral("</table></div>"));
        Buffer.AppendLine(QStringLiteral("<br />"));
        Buffer.Outdent();
    });
}

// Writes all shown choices side by side in one table row, for the rows layout and the scale.
void ChoiceList::LayoutRow(Questionnaire& questionnaire, CoreStringBuilder& Buffer, bool Scale)
{
    guarded(QStringLiteral("LayoutRow"), [&] {
        const std::shared_ptr<IQuestion> question = parentQuestion();
        const std::shared_ptr<ChoiceCollection> display = DisplayChoices();
        const std::shared_ptr<AnchorList>& anchors = Anchors();
        // The anchors serve as labels for the two ends of the scale, so they appear only when
        // there are exactly two; with any other number none is written.
        const bool endCells = Scale && anchors->Count() == 2;
        Buffer.AppendLine(kResponseSet);
        Buffer.Indent();
        Buffer.AppendLine(QStringLiteral("<table cellpadding=\"4\">"));
        Buffer.Indent();
        Buffer.AppendLine(QStringLiteral("<tr>"));
        if (endCells)
            Buffer.Append(QStringLiteral("<td class=\"list-anchor\">")
                + HtmlFragment::fromAuthored(anchors->Item(1)->Label).html() + QStringLiteral("</td>"));
        for (const auto& entry : *display) {
            Buffer.Append(QStringLiteral("<td>"));
            // The last flag is read from Layout, not from Scale. The two agree because
            // GenerateLayout passes Scale as true exactly when Layout is 4; a new caller has to
            // keep them in step.
            entry.item->GenerateButton(Buffer, questionnaire, *question, false, false, Layout != 4);
            Buffer.AppendLine(QStringLiteral("</td>"));
        }
        if (endCells)
            Buffer.Append(QStringLiteral("<td class=\"list-anchor\">")
                + HtmlFragment::fromAuthored(anchors->Item(2)->Label).html() + QStringLiteral("</td>"));
        Buffer.AppendLine(QStringLiteral("</tr>"));
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("</table>"));
        Buffer.AppendLine(QStringLiteral("</div><br />"));
        Buffer.Outdent();
    });
}

// Writes a small table: the anchors' headings, the choice labels if ShowChoiceLabels is set, and a
// row of buttons. Both lower rows walk the same display list, which keeps each label above its
// button.
void ChoiceList::LayoutTableRow(Questionnaire& questionnaire, CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("LayoutTableRow"), [&] {
        const std::shared_ptr<IQuestion> question = parentQuestion();
        const std::shared_ptr<ChoiceCollection> display = DisplayChoices();
        const ChoiceCollection& all = *Choices();
        // Also protects the column width below from a division by zero.
        if (all.Count() == 0) {
            emptyResponseSet(Buffer);
            return;
        }
        Buffer.AppendLine(kResponseSet);
        Buffer.Indent();
        Buffer.AppendLine(QStringLiteral("<table>"));
        Buffer.Indent();
        int scale = 0;
        QList<ChoiceAnchor> blanks;
        for (const auto& entry : all) {
            // Choices with a value below 1 stand outside the scale. The anchors span only the
            // others, and each outside choice gets one blank heading cell: values 1 to 5 and one
            // of -1 give a scale of 5 and one blank.
            if (entry.item->DbValue() >= 1) {
                ++scale;
            } else {
                ChoiceAnchor blank;
                blank.Label = QStringLiteral("&nbsp;");
                blank.span = 1;
                blanks.append(blank);
            }
        }
        GenerateHtml_AnchorRow(Buffer, *Anchors(), int16_t(scale));
        if (Anchors()->Count() > 0)
            for (const ChoiceAnchor& blank : blanks)
                blank.GenerateAnchor(Buffer, 1, QString());
        // The share is taken from all choices, hidden ones included, and halves round to even: 3
        // choices give 33%, 8 give 12%.
        const QString width = QString::number(int(Rt::roundHalfEven(100.0 / all.Count()))) + u'%';
        if (ShowChoiceLabels) {
            Buffer.AppendLine(QStringLiteral("<tr class=\"choice-row\" align=\"center\">"));
            for (const auto& entry : *display) {
                Buffer.Append(QStringLiteral("<th width=") + QuotedHtmlAttribute(width) + u'>'
                    + HtmlFragment::fromAuthored(entry.item->Label).html());
                Buffer.AppendLine(QStringLiteral("</th>"));
            }
            Buffer.AppendLine(QStringLiteral("</tr>"));
        }
        const QString appearance = WebText::buttonType(*question);
        Buffer.AppendLine(QStringLiteral("<tr align=\"center\">"));
        for (const auto& entry : *display) {
            ChoiceResponse& choice = *entry.item;
            // Built from the choice's Index, not from its place in the row, so a reversed display
            // keeps the same ids: heading Q5 and Index 2 give Q5_2.
            const QString id = question->XmlHeading() + u'_' + QString::number(choice.Index);
            Buffer.Append(QStringLiteral("<td>"));
            // Checkboxes are each named by their own id so that every tick is submitted
            // separately. Other buttons share the question's heading as name, which is what makes
            // the browser treat radio buttons as one group.
            choice.GenerateMatrixButton(Buffer, *question,
                appearance == QLatin1String("checkbox") ? id : question->XmlHeading(), appearance, id,
                { choice.Label });
            Buffer.AppendLine(QStringLiteral("</td>"));
        }
        Buffer.AppendLine(QStringLiteral("</tr>"));
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("</table>"));
        Buffer.AppendLine(QStringLiteral("</div><br />"));
        Buffer.Outdent();
    });
}

// Writes the choices as one select element named after the question. The order is reversed on a
// copy here, because this method starts from all choices rather than from the display list.
void ChoiceList::GenerateList(Questionnaire& questionnaire, CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("GenerateList"), [&] {
        const std::shared_ptr<IQuestion> question = parentQuestion();
        const ChoiceCollection& all = *Choices();
        QList<std::shared_ptr<ChoiceResponse>> order;
        for (const auto& entry : all)
            order.append(entry.item);
        if (question->Properties()->ReverseChoices)
            std::reverse(order.begin(), order.end());
        const QString appearance = question->Properties()->Appearance;
        const QString field = question->XmlHeading();
        Buffer.AppendLine(kResponseSet);
        Buffer.Indent();
        Buffer.Append(QStringLiteral("<select name=") + QuotedHtmlAttribute(field) + QStringLiteral(" id=")
            + QuotedHtmlAttribute(field) + WebText::ariaLabel(*question));
        if (appearance == QLatin1String("list"))
            Buffer.Append(
                QStringLiteral(" size=") + QuotedHtmlAttribute(QString::number(std::min(7, all.Count() + 1))));
        // Collects the jumps the page can make by itself when an entry is picked. A choice at
        // index 3 with destination Q7 adds "3|#Q7;". The index is the place in the stored list, so
        // reversing the entries does not change it.
        if (questionnaire.Properties()->AutoJump) {
            const std::shared_ptr<IPage> ownPage = question->Page();
            QString jumps;
            for (const auto& choice : order) {
                // "End" is no question to scroll to, and a choice with Visibility 1 has no entry
                // that could be picked.
                if (choice->Destination.isEmpty() || choice->Destination == QLatin1String("End")
                    || choice->Visibility == 1)
                    continue;
                const std::shared_ptr<IQuestion> target = questionnaire.GetQuestion(choice->Destination);
                // A jump is a fragment of the current page, so a target on another page, or one
                // whose page is unknown, is left out.
                if (!target || !target->Page() || !ownPage || target->Page()->PageNumber() != ownPage->PageNumber())
                    continue;
                // The destination lands in a script string inside an HTML attribute and has to be
                // escaped for both.
                jumps += QString::number(all.IndexOf(choice.get())) + QStringLiteral("|#")
                    + EscapeJavaScriptInAttribute(choice->Destination) + u';';
            }
            if (!jumps.isEmpty())
                Buffer.Append(QStringLiteral(" onchange=\"SelectJump(this, '") + jumps + QStringLiteral("')\""));
        }
        Buffer.AppendLine(QStringLiteral(">"));
        Buffer.Indent();
        GenerateHtml_AddListPlaceholder(Buffer, *question, appearance, GetPreselection() == 0);
        for (const auto& choice : order)
            if (choice->Visibility != 1)
                choice->GenerateListItem(Buffer);
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("</select>"));
        Buffer.AppendLine(QStringLiteral("</div><br />"));
        Buffer.Outdent();
    });
}
