// Result slides of the four single-question classes: chart, table and text slides for the
// automatic presentation, banner slides and banner columns for the banner and crosstab
// presentations. Each slide is built in a builder of its own and added whole, so a failure
// drops only the slide being built.

#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"
#include "questions/QuestionSlideParts.h"

#include "answers/SlideMarkup.h"
#include "answers/TextResponse.h"
#include "appenv/ResRpt_WizardAnswerOrDefault.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "model/QuestionX.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Html.h"

namespace {

// Ends each item of the three AddToBannerMatrix series, so a series also ends in a tab.
const QString kTab = QStringLiteral("\t");

QString q(const QString& value)
{
    return CoreStringUtil::Quote(value);
}

// A call such as q(0) takes this overload, because int matches exactly while QString would need a
// conversion.
QString q(int value)
{
    return CoreStringUtil::Quote(QString::number(value));
}

// The question text when the wizard asked for it as the title, else "Question " and the heading.
QString slideTitle(const IQuestion& question, bool UseBodyForTitle)
{
    return UseBodyForTitle ? question.DisplayText() : QStringLiteral("Question ") + question.Heading();
}

const std::shared_ptr<ChoiceResponse>& choiceAt(const ChoiceCollection& choices, int position)
{
    // Positions start at 1. An empty entry raises error 91 here instead of being dereferenced by
    // the caller, so the guarded block around the loop ends before the slide is added to the
    // collection.
    const std::shared_ptr<ChoiceResponse>& choice = choices.Item(position);
    if (!choice)
        throw AppError(91);
    return choice;
}

// The first line of a question's chart slide and the opening of its table: the chart type is
// the wizard's answer under chartKey, a column chart when it gave none.
void appendChartHead(CoreStringBuilder& slide, const LastWizardAnswers& Wizard, const QString& chartKey,
    const QString& title, const IQuestion& question)
{
    // Leaves slide, chart and table open: the caller adds the header row and the choice rows, then
    // closes all three in reverse order. The title is written twice, as the chart's top text and
    // as the table's title.
    const QString chartType = ResRpt_WizardAnswerOrDefault(Wizard, chartKey, QStringLiteral("COLUMN"));
    slide.AppendLine(QStringLiteral("<slide><chart type=") + q(chartType) + QStringLiteral(" top=")
        + slideAttribute(title) + QStringLiteral(" right=") + slideAttribute(question.DisplayText())
        + QStringLiteral(">"));
    slide.AppendLine(QStringLiteral("<table title=") + slideAttribute(title) + QStringLiteral(" heading=")
        + q(question.Heading()) + u'>');
}

// The first line of a table slide.
void appendTableSlideHead(CoreStringBuilder& slide, const QString& title, const QString& heading)
{
    slide.AppendLine(QStringLiteral("<slide><table title=") + slideAttribute(title) + QStringLiteral(" heading=")
        + q(heading) + u'>');
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Choose one

void QChooseOne::AddSlide(
    const LastWizardAnswers& Wizard, CoreCollection& SlideCollection, bool UseBodyForTitle, bool IncludeTextSlides)
{
    // Adds the chart slide, then the table slide, then whatever slides the choice list has of its
    // own. One guard spans all three, so an error ends the method there: slides already added
    // stay, and the ones after it are not built.
    guarded(QStringLiteral("QChooseOne.AddSlide"), [&] {
        const QString title = slideTitle(*this, UseBodyForTitle);
        const QString xmlHeading = XmlHeading();
        const std::shared_ptr<ChoiceCollection> choices = Choices();

        // Choices with negative values (don't know, not applicable, refused) stay out of the
        // chart and out of the table rows; they add the table's column that leaves them out.
        CoreStringBuilder chart;
        appendChartHead(chart, Wizard, QStringLiteral("ChooseOneCht"), title, *this);
        chart.AppendLine(QStringLiteral("<tr><th>Choice</th><th format=\"0%\" field=") + q(xmlHeading)
            + QStringLiteral(">Percent</th></tr>"));
        // Set while the chart rows are written and read by the table below, so the chart loop must
        // run first. With values 1, 2, 0 and -1 the chart gets rows for 1, 2 and 0, the flag
        // becomes true, and the table gets rows for 1 and 2 alone.
        bool anyNegative = false;
        for (int i = 1; i <= choices->Count(); ++i) {
            const std::shared_ptr<ChoiceResponse>& choice = choiceAt(*choices, i);
            const int value = choice->DbValue();
            if (value < 0) {
                anyNegative = true;
                continue;
            }
            chart.AppendLine(QStringLiteral("<tr><td>") + slideCleanLabel(choice->DisplayText())
                + QStringLiteral("</td><td stat=pctexc choice=") + q(value) + QStringLiteral(" field=") + q(xmlHeading)
                + QStringLiteral(">NA</td></tr>"));
        }
        chart.AppendLine(QStringLiteral("</table></chart></slide>"));
        SlideCollection.Add(chart.Text());

        CoreStringBuilder table;
        appendTableSlideHead(table, title, Heading());
        table.Append(QStringLiteral("<tr><th>Choice</th><th stat=cnt format=\"0\">Count</th>"));
        // This column appears together with the extra cell that furtherColumns adds to each row;
        // the two must change together.
        if (anyNegative)
            table.Append(QStringLiteral("<th stat=pctexc format=\"0.0%\">Percentage Excluding DK, NA, RF</th>"));
        table.AppendLine(QStringLiteral("<th stat=pctans format=\"0.0%\">Percentage of Sample Answering</th>"
                                        "<th stat=pctsmp format=\"0.0%\">Percentage of Sample Asked</th>"
                                        "<th stat=pctall format=\"0.0%\">Percentage of Total Sample</th></tr>"));
        // The count cell shares the label's line; each further column's cell ends a line.
        const int furtherColumns = anyNegative ? 4 : 3;
        for (int i = 1; i <= choices->Count(); ++i) {
            const std::shared_ptr<ChoiceResponse>& choice = choiceAt(*choices, i);
            const int value = choice->DbValue();
            if (value <= 0)
                continue;
            const QString cell = QStringLiteral("<td choice=") + q(value) + QStringLiteral(" field=") + q(xmlHeading)
                + QStringLiteral(">NA</td>");
            table.Append(
                QStringLiteral("<tr><td>") + slideCleanLabel(choice->DisplayText()) + QStringLiteral("</td>") + cell);
            // The first cell is already on the label's line, and the last is written after this
            // loop with the row's end. With negatives present that is 1 + 3 + 1 = 5 cells under
            // Count and four percentages; without them 1 + 2 + 1 = 4.
            for (int column = 1; column < furtherColumns; ++column)
                table.AppendLine(cell);
            table.AppendLine(cell + QStringLiteral("</tr>"));
        }
        table.AppendLine(QStringLiteral("</table></slide>"));
        SlideCollection.Add(table.Text());

        ChoiceList()->AddSlides(SlideCollection, UseBodyForTitle, IncludeTextSlides);
    });
}

// ---------------------------------------------------------------------------------------------
// Choose many: every choice has a field of its own (XmlHeading_i) that holds 1 when chosen.

void QChooseMany::AddSlide(
    const LastWizardAnswers& Wizard, CoreCollection& SlideCollection, bool UseBodyForTitle, bool IncludeTextSlides)
{
    // The same order of slides as for choose one, but no choice is left out: each cell asks for
    // the value 1 in that choice's own field, so the choices' stored values play no part.
    guarded(QStringLiteral("QChooseMany.AddSlide"), [&] {
        const QString title = slideTitle(*this, UseBodyForTitle);
        const QString xmlHeading = XmlHeading();
        const std::shared_ptr<ChoiceCollection> choices = Choices();

        CoreStringBuilder chart;
        appendChartHead(chart, Wizard, QStringLiteral("ChooseAllCht"), title, *this);
        // The field name is written bare here, and the header cell has no text.
        chart.AppendLine(
            QStringLiteral("<tr><th>Choices</th><th format=\"0\" field=") + xmlHeading + QStringLiteral("></th></tr>"));
        // The field number is the choice's position in the list, not its Index: for an XmlHeading
        // of Q5 the second row reads Q5_2.
        for (int i = 1; i <= choices->Count(); ++i) {
            const std::shared_ptr<ChoiceResponse>& choice = choiceAt(*choices, i);
            chart.AppendLine(QStringLiteral("<tr><td>") + slideCleanLabel(choice->DisplayText())
                + QStringLiteral("</td><td stat=cnt choice=\"1\" field=") + q(IndexedFieldName(xmlHeading, i))
                + QStringLiteral(">NA</td></tr>"));
        }
        chart.AppendLine(QStringLiteral("</table></chart></slide>"));
        SlideCollection.Add(chart.Text());

        CoreStringBuilder table;
        appendTableSlideHead(table, title, Heading());
        table.AppendLine(QStringLiteral("<tr><th>Choice</th><th stat=cnt format=\"0\">Count</th>"
                                        "<th stat=pctsmp format=\"0.0%\">Percent of Sample Asked</th>"
                                        "<th stat=pctall format=\"0.0%\">Percent of Total Sample</th></tr>"));
        for (int i = 1; i <= choices->Count(); ++i) {
            const std::shared_ptr<ChoiceResponse>& choice = choiceAt(*choices, i);
            const QString cell = QStringLiteral("<td choice=\"1\" field=") + q(IndexedFieldName(xmlHeading, i))
                + QStringLiteral(">NA</td>");
            // The three repeats match Count and the two percentage columns of the header; another
            // column there needs another cell here.
            table.AppendLine(QStringLiteral("<tr><td>") + slideCleanLabel(choice->DisplayText())
                + QStringLiteral("</td>") + cell.repeated(3) + QStringLiteral("</tr>"));
        }
        table.AppendLine(QStringLiteral("</table></slide>"));
        SlideCollection.Add(table.Text());

        ChoiceList()->AddSlides(SlideCollection, UseBodyForTitle, IncludeTextSlides);
    });
}

QString QChooseMany::bannerField(int position) const
{
    // bannerField and bannerValue are where the shared banner code of ChoiceQuestion differs by
    // class: here each position has a field of its own.
    return IndexedFieldName(XmlHeading(), position);
}

// ---------------------------------------------------------------------------------------------
// Both choice questions: a banner row or column per choice.

QString QChooseOne::bannerValue(ChoiceResponse& choice) const
{
    // The stored value tells the choices of one field apart; zero and negative values are
    // included, since the banner code skips no choice.
    return QString::number(choice.DbValue());
}

void ChoiceQuestion::AddBannerSlide(
    const LastWizardAnswers& Wizard, CoreCollection& SlideCollection, const CoreCollection& FilterCollection)
{
    guarded(className() + QStringLiteral(".AddBannerSlide"), [&] {
        const QString xmlHeading = XmlHeading();
        const std::shared_ptr<ChoiceCollection> choices = Choices();
        CoreStringBuilder slide;
        appendBannerTitle(slide, QStringLiteral("Banner ") + xmlHeading, Heading());
        appendBannerHeader(slide, FilterCollection);
        // One header cell is written per filter, so each row repeats its cell that many times.
        // With three filters a row has its label and three equal cells; with none it has the label
        // alone.
        const int columns = FilterCollection.Count();
        for (int i = 1; i <= choices->Count(); ++i) {
            const std::shared_ptr<ChoiceResponse>& choice = choiceAt(*choices, i);
            const QString cell = QStringLiteral("<td choice=") + q(bannerValue(*choice)) + QStringLiteral(" field=")
                + q(bannerField(i)) + QStringLiteral(">NA</td>");
            slide.AppendLine(QStringLiteral("<tr><td>") + slideCleanLabel(choice->DisplayText())
                + QStringLiteral("</td>") + cell.repeated(columns) + QStringLiteral("</tr>"));
        }
        // The row needs both the class's consent and the wizard's Yes. It asks for the value 0 in
        // the question's own field, which is why it uses xmlHeading and not bannerField.
        if (bannerCountsNotAnswered() && bannerNotAnsweredWanted(Wizard)) {
            const QString cell = QStringLiteral("<td choice=") + q(0) + QStringLiteral(" field=") + q(xmlHeading)
                + QStringLiteral(">NA</td>");
            slide.AppendLine(
                QStringLiteral("<tr><td>Not Answered</td>") + cell.repeated(columns) + QStringLiteral("</tr>"));
        }
        // A banner slide's text ends with its table: the presentation closes the slide.
        slide.AppendLine(QStringLiteral("</table>"));
        SlideCollection.Add(slide.Text());
    });
}

void ChoiceQuestion::AddToBannerMatrix(
    const LastWizardAnswers& Wizard, QString& ChoiceText, QString& QstHeading, QString& Responses)
{
    // Each column's three items are appended together, so that after a failure the three series
    // still describe the same columns.
    guarded(className() + QStringLiteral(".AddToBannerMatrix"), [&] {
        const std::shared_ptr<ChoiceCollection> choices = Choices();
        for (int i = 1; i <= choices->Count(); ++i) {
            const std::shared_ptr<ChoiceResponse>& choice = choiceAt(*choices, i);
            // The label and the value are fetched before the first append, and the field name is
            // complete before += changes QstHeading, so an error in fetching them adds no partial
            // column. Labels Yes and No with values 1 and 2 add Yes, tab, No, tab to ChoiceText
            // and 1, tab, 2, tab to Responses.
            const QString label = choice->DisplayText();
            const QString value = bannerValue(*choice);
            QstHeading += bannerField(i) + kTab;
            ChoiceText += label + kTab;
            Responses += value + kTab;
        }
        // The same test as in AddBannerSlide, so this question gets a Not Answered column exactly
        // when it gets a Not Answered row. It comes last in all three series.
        if (bannerCountsNotAnswered() && bannerNotAnsweredWanted(Wizard)) {
            ChoiceText += QStringLiteral("Not Answered") + kTab;
            QstHeading += XmlHeading() + kTab;
            Responses += QStringLiteral("0") + kTab;
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Essay and fill-in: text slides of the typed answers, only when the wizard asked for them.

void QEssay::AddSlide(
    const LastWizardAnswers&, CoreCollection& SlideCollection, bool UseBodyForTitle, bool IncludeTextSlides)
{
    if (!IncludeTextSlides)
        return;
    guarded(QStringLiteral("QEssay.AddSlide"), [&] {
        // The field is XmlHeading() itself, without the number that the fields of a fill-in
        // question carry.
        SlideCollection.Add(slideVerbatimText(
            slideTitle(*this, UseBodyForTitle), Heading() + QStringLiteral(" ") + DisplayText(), XmlHeading()));
    });
}

void QFillIn::AddSlide(
    const LastWizardAnswers&, CoreCollection& SlideCollection, bool UseBodyForTitle, bool IncludeTextSlides)
{
    if (!IncludeTextSlides)
        return;
    guarded(QStringLiteral("QFillIn.AddSlide"), [&] {
        const QString heading = Heading();
        const QString xmlHeading = XmlHeading();
        const QString questionText = UseBodyForTitle ? DisplayText() : QString();
        const int count = FieldCount();
        // Each field gives two slides with the same title, caption and field name, the frequencies
        // before the verbatim answers, so three fields give six. An error in a later field leaves
        // the slides of earlier ones in place.
        for (int n = 1; n <= count; ++n) {
            const QString label = AuthoredPlainText(Field(n)->Label);
            // For heading 7 and the second field the title is Question 7-2. With the body as title
            // it is the question text, a dash and the field's label, so the label rather than the
            // number tells the fields apart.
            const QString title = UseBodyForTitle ? questionText + QStringLiteral(" - ") + label
                                                  : QStringLiteral("Question ") + heading + u'-' + QString::number(n);
            QString bodyLabel = label;
            // Works on a copy: double quotes are dropped from the caption, while a title built
            // from the label keeps them.
            bodyLabel.remove(u'"');
            const QString caption = heading + QStringLiteral(" ") + bodyLabel;
            const QString field = IndexedFieldName(xmlHeading, n);
            SlideCollection.Add(slideFrequencyText(title, caption, field));
            SlideCollection.Add(slideVerbatimText(title, caption, field));
        }
    });
}
