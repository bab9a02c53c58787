// Result slides of the matrix question and its column groups. The matrix hands both slide
// requests to each column group in column order with its topics; a text group writes text slides
// of the typed answers per topic, a choice group chart and table slides with one row per topic
// and a banner slide per topic. Each slide is built in a builder of its own and added whole.

#include "matrix/ChoiceTable.h"
#include "matrix/QMatrix.h"
#include "matrix/TextTable.h"

#include "answers/SlideMarkup.h"
#include "appenv/ResRpt_WizardAnswerOrDefault.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "questions/QuestionSlideParts.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Html.h"
#include "textlib/String_Pieces.h"

namespace {

QString q(const QString& value)
{
    return CoreStringUtil::Quote(value);
}

QString q(int value)
{
    return CoreStringUtil::Quote(QString::number(value));
}

// A stored topic (an HTML fragment) as plain text.
QString topicLabel(const CoreCollection& Topics, int n)
{
    return AuthoredPlainText(Topics.Item(n).toString());
}

const std::shared_ptr<ChoiceResponse>& choiceAt(const ChoiceCollection& choices, int position)
{
    const std::shared_ptr<ChoiceResponse>& choice = choices.Item(position);
    if (!choice)
        throw AppError(91);
    return choice;
}

const std::shared_ptr<ITableElement>& groupAt(const TableElementList& groups, int position)
{
    const std::shared_ptr<ITableElement>& group = groups.Item(position);
    if (!group)
        throw AppError(91);
    return group;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The matrix

void QMatrix::AddSlide(
    const LastWizardAnswers& Wizard, CoreCollection& SlideCollection, bool UseBodyForTitle, bool IncludeTextSlides)
{
    const QString title = UseBodyForTitle ? DisplayText() : QStringLiteral("Question ") + Heading();
    const std::shared_ptr<TableElementList>& groups = TableElements();
    for (int i = 1; i <= groups->Count(); ++i)
        groupAt(*groups, i)->AddSlide(Wizard, SlideCollection, *Topics(), title, IncludeTextSlides);
}

void QMatrix::AddBannerSlide(
    const LastWizardAnswers& Wizard, CoreCollection& SlideCollection, const CoreCollection& FilterCollection)
{
    const std::shared_ptr<TableElementList>& groups = TableElements();
    for (int i = 1; i <= groups->Count(); ++i)
        groupAt(*groups, i)->AddBannerSlide(Wizard, SlideCollection, FilterCollection, *Topics());
}

// ---------------------------------------------------------------------------------------------
// Text group: a frequency and a verbatim slide per topic

void TextTable::AddSlide(const LastWizardAnswers&, CoreCollection& SlideCollection, const CoreCollection& Topics,
    const QString& Title, bool IncludeTextSlides)
{
    if (!IncludeTextSlides)
        return;
    guarded(QStringLiteral("TextTable.AddSlide"), [&] {
        // The caption begins with the group's own heading as stored ("Q" and its heading), or
        // with nothing when the group has none.
        const QString ownHeading = storedHeading();
        for (int n = 1; n <= Topics.Count(); ++n) {
            QString topic = Topics.Item(n).toString();
            topic.remove(u'"');
            const QString topicText = AuthoredPlainText(topic);
            const QString title = Title + QStringLiteral(" - ") + topicText;
            const QString caption = ownHeading + u' ' + topicText;
            const QString field = cellFieldName(n);
            SlideCollection.Add(slideFrequencyText(title, caption, field));
            SlideCollection.Add(slideVerbatimText(title, caption, field));
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Choice group

void ChoiceTable::AddSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection,
    const CoreCollection& Topics, const QString& Title, bool)
{
    if (mXmlType == QLatin1String("single"))
        AddSingleChoiceSlide(Wizard, SlideCollection, Topics, Title);
    else if (mXmlType == QLatin1String("multiple"))
        AddMultipleChoiceSlide(Wizard, SlideCollection, Topics, Title);
    else
        Debug_IllegalCase(0, QStringLiteral("AddSlide"));
}

void ChoiceTable::AddBannerSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection,
    const CoreCollection& FilterCollection, const CoreCollection& Topics)
{
    if (mXmlType == QLatin1String("single"))
        AddSingleChoiceBannerSlide(Wizard, SlideCollection, FilterCollection, Topics);
    else if (mXmlType == QLatin1String("multiple"))
        AddMultipleChoiceBannerSlide(SlideCollection, FilterCollection, Topics);
    else
        Debug_IllegalCase(0, QStringLiteral("AddBannerSlide"));
}

QString ChoiceTable::slideTitle(const QString& Title) const
{
    // A group without a category is named by its column letter.
    const QString groupLabel = mCategory.isEmpty() ? String_LetterIndex(mTableIndex) : AuthoredPlainText(mCategory);
    // Both are plain text already: decoding them again would turn a typed "&lt;" into "<".
    return Title + QStringLiteral(" - ") + groupLabel;
}

void ChoiceTable::appendChoiceSlideHead(const LastWizardAnswers& Wizard, CoreStringBuilder& slide, const QString& title,
    const QString& parentHeading, bool chart)
{
    if (chart) {
        const QString chartType = ResRpt_WizardAnswerOrDefault(
            Wizard, QStringLiteral("RepeatedScaleCht"), QStringLiteral("STACKED COLUMN"));
        slide.AppendLine(QStringLiteral("<slide><chart type=") + q(chartType) + QStringLiteral(" top=")
            + slideAttribute(title) + QStringLiteral(" right=") + slideAttribute(parentOrThrow()->DisplayText())
            + QStringLiteral(">"));
        slide.Append(QStringLiteral("<table"));
    } else {
        slide.Append(QStringLiteral("<slide><table"));
    }
    slide.AppendLine(
        QStringLiteral(" title=") + slideAttribute(title) + QStringLiteral(" heading=") + q(parentHeading) + u'>');
}

void ChoiceTable::AddSingleChoiceSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection,
    const CoreCollection& Topics, const QString& Title)
{
    guarded(QStringLiteral("ChoiceTable.AddSingleChoiceSlide"), [&] {
        const QString title = slideTitle(Title);
        // The slide names the question by its heading, as every question's slides do ("Q." and
        // the heading heads the slide's page in the documents).
        const QString parentHeading = parentOrThrow()->Heading();
        const std::shared_ptr<ChoiceCollection>& choices = Choices();
        QString choiceHeader = QStringLiteral("<tr><th>Topic</th>");
        for (int j = 1; j <= choices->Count(); ++j)
            choiceHeader += QStringLiteral("<th stat=cnt format=\"0\">")
                + slideText(choiceAt(*choices, j)->DisplayText()) + QStringLiteral("</th>");
        // The counting cells of topic n, one per choice.
        const auto cells = [&](const QString& field) {
            QString row;
            for (int j = 1; j <= choices->Count(); ++j)
                row += QStringLiteral("<td stat=cnt choice=") + q(choiceAt(*choices, j)->DbValue())
                    + QStringLiteral(" field=") + field + QStringLiteral(">NA</td>");
            return row;
        };

        CoreStringBuilder chart;
        appendChoiceSlideHead(Wizard, chart, title, parentHeading, true);
        chart.AppendLine(choiceHeader + QStringLiteral("</tr>"));
        for (int n = 1; n <= Topics.Count(); ++n) {
            // The chart's row label is the topic as the reader sees it, encoded for the element.
            const QString rowLabel = slideText(AuthoredPlainText(Topics.Item(n).toString()));
            chart.AppendLine(QStringLiteral("<tr><td>") + rowLabel + QStringLiteral("</td>")
                + cells(q(cellFieldName(n))) + QStringLiteral("</tr>"));
        }
        chart.AppendLine(QStringLiteral("</table></chart></slide>"));
        SlideCollection.Add(chart.Text());

        CoreStringBuilder table;
        appendChoiceSlideHead(Wizard, table, title, parentHeading, false);
        table.AppendLine(choiceHeader
            + QStringLiteral(
                "<th stat=cnt format=\"0\">Not Answered</th><th stat=cnt format=\"0\">Not Asked</th></tr>"));
        for (int n = 1; n <= Topics.Count(); ++n) {
            const QString field = q(cellFieldName(n));
            // The not-asked cell counts the empty answer; its two blanks before field= are kept
            // as stored presentations hold them.
            table.AppendLine(QStringLiteral("<tr><td>") + slideText(topicLabel(Topics, n)) + QStringLiteral("</td>")
                + cells(field) + QStringLiteral("<td stat=cnt choice=") + q(0) + QStringLiteral(" field=") + field
                + QStringLiteral(">NA</td><td stat=cnt choice=\"\"  field=") + field + QStringLiteral(">NA</td></tr>"));
        }
        table.AppendLine(QStringLiteral("</table></slide>"));
        SlideCollection.Add(table.Text());
    });
}

QString ChoiceTable::runningCellField(int topic, int choice, int choiceCount)
{
    // Numbered on across the topics: (topic - 1) x choices + choice. In 32 bits: the number is
    // only a name, and a large matrix must not stop at 32,767 cells.
    return cellFieldName((topic - 1) * choiceCount + choice);
}

void ChoiceTable::AddMultipleChoiceSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection,
    const CoreCollection& Topics, const QString& Title)
{
    guarded(QStringLiteral("ChoiceTable.AddMultipleChoiceSlide"), [&] {
        const QString title = slideTitle(Title);
        // The slide names the question by its heading, as every question's slides do ("Q." and
        // the heading heads the slide's page in the documents).
        const QString parentHeading = parentOrThrow()->Heading();
        const std::shared_ptr<ChoiceCollection>& choices = Choices();
        const int choiceCount = choices->Count();
        // The header and topic rows, the same in both slides.
        QString rows = QStringLiteral("<tr><th>Topic</th>");
        for (int j = 1; j <= choiceCount; ++j)
            rows += QStringLiteral("<th stat=cnt format=\"0\">") + slideText(choiceAt(*choices, j)->DisplayText())
                + QStringLiteral("</th>");
        rows += QStringLiteral("</tr>\r\n");
        for (int n = 1; n <= Topics.Count(); ++n) {
            rows += QStringLiteral("<tr><td>") + slideText(topicLabel(Topics, n)) + QStringLiteral("</td>");
            for (int j = 1; j <= choiceCount; ++j)
                rows += QStringLiteral("<td stat=cnt choice=\"1\" field=") + q(runningCellField(n, j, choiceCount))
                    + QStringLiteral(">NA</td>");
            rows += QStringLiteral("</tr>\r\n");
        }

        CoreStringBuilder chart;
        appendChoiceSlideHead(Wizard, chart, title, parentHeading, true);
        chart.Append(rows);
        chart.AppendLine(QStringLiteral("</table></chart></slide>"));
        SlideCollection.Add(chart.Text());

        CoreStringBuilder table;
        appendChoiceSlideHead(Wizard, table, title, parentHeading, false);
        table.Append(rows);
        table.AppendLine(QStringLiteral("</table></slide>"));
        SlideCollection.Add(table.Text());
    });
}

void ChoiceTable::AddSingleChoiceBannerSlide(const LastWizardAnswers& Wizard, CoreCollection& SlideCollection,
    const CoreCollection& FilterCollection, const CoreCollection& Topics)
{
    guarded(QStringLiteral("ChoiceTable.AddSingleChoiceBannerSlide"), [&] {
        const QString parentHeading = parentOrThrow()->XmlHeading();
        const std::shared_ptr<ChoiceCollection>& choices = Choices();
        const int columns = FilterCollection.Count();
        for (int n = 1; n <= Topics.Count(); ++n) {
            const QString field = q(cellFieldName(n));
            CoreStringBuilder slide;
            appendBannerTitle(slide, QStringLiteral("Banner ") + parentHeading + u'-' + topicLabel(Topics, n),
                parentOrThrow()->Heading());
            appendBannerHeader(slide, FilterCollection);
            for (int j = 1; j <= choices->Count(); ++j) {
                const std::shared_ptr<ChoiceResponse>& choice = choiceAt(*choices, j);
                const QString cell = QStringLiteral("<td choice=") + q(choice->DbValue()) + QStringLiteral(" field=")
                    + field + QStringLiteral(">NA</td>");
                slide.AppendLine(QStringLiteral("<tr><td>") + slideCleanLabel(choice->DisplayText())
                    + QStringLiteral("</td>") + cell.repeated(columns) + QStringLiteral("</tr>"));
            }
            if (bannerNotAnsweredWanted(Wizard)) {
                const QString cell = QStringLiteral("<td choice=") + q(0) + QStringLiteral(" field=") + field
                    + QStringLiteral(">NA</td>");
                slide.AppendLine(
                    QStringLiteral("<tr><td>Not Answered</td>") + cell.repeated(columns) + QStringLiteral("</tr>"));
            }
            slide.AppendLine(QStringLiteral("</table>"));
            SlideCollection.Add(slide.Text());
        }
    });
}

void ChoiceTable::AddMultipleChoiceBannerSlide(
    CoreCollection& SlideCollection, const CoreCollection& FilterCollection, const CoreCollection& Topics)
{
    guarded(QStringLiteral("ChoiceTable.AddMultipleChoiceBannerSlide"), [&] {
        const QString parentHeading = parentOrThrow()->XmlHeading();
        const std::shared_ptr<ChoiceCollection>& choices = Choices();
        const int choiceCount = choices->Count();
        for (int n = 1; n <= Topics.Count(); ++n) {
            CoreStringBuilder slide;
            appendBannerTitle(slide, QStringLiteral("Banner ") + parentHeading + u'-' + topicLabel(Topics, n),
                parentOrThrow()->Heading());
            appendBannerHeader(slide, FilterCollection);
            for (int j = 1; j <= choiceCount; ++j) {
                const QString cell = QStringLiteral("<td choice=\"1\" field=") + q(runningCellField(n, j, choiceCount))
                    + QStringLiteral(">NA</td>");
                slide.AppendLine(QStringLiteral("<tr><td>") + slideCleanLabel(choiceAt(*choices, j)->DisplayText())
                    + QStringLiteral("</td>") + cell.repeated(FilterCollection.Count()) + QStringLiteral("</tr>"));
            }
            slide.AppendLine(QStringLiteral("</table>"));
            SlideCollection.Add(slide.Text());
        }
    });
}
