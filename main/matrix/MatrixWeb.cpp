// A matrix on a survey page and on the results page: the heading block, the "response-set"
// division with its table, column widths, head rows (category, anchor, choice) and one body row
// per topic (id Q5T3), repeated heads every RepeatCategories rows, and the random row order that
// the respondent's browser puts together.
//
// Widths: the topic column and every group keep their stored widths when all are set and add up
// to 100; otherwise the topic column takes 20 and the groups share the rest evenly (a half to
// the even number).
#include "matrix/QMatrix.h"

#include "answers/QuestionHtml.h"
#include "answers/WebText.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "questions/QuestionWeb.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Escape.h"

namespace {

QString wrapAttribute(bool wrap)
{
    return wrap ? QString() : QStringLiteral(" nowrap=\"nowrap\"");
}

} // namespace

void QMatrix::GenerateHtml(CoreStringBuilder& Buffer, Questionnaire& questionnaire)
{
    guarded(QStringLiteral("GenerateHtml"), [&] {
        if (Properties()->HideQuestion) {
            // The fields the columns own, each empty, so that the page sends every field the
            // response store has and no other: the question's own numbered fields ("Q5_1") belong
            // to no column and were never stored.
            FieldCatalogue fields;
            AddFieldData(fields);
            for (const auto& entry : fields)
                GenerateHtml_HiddenInput(Buffer, entry.key, QString());
            return;
        }
        GenerateHtml_QuestionHeading(Buffer, questionnaire, *this);
        GenerateTable(Buffer);
        GenerateHtml_EndQuestion(Buffer, questionnaire);
    });
}

void QMatrix::GenerateResultsPage(CoreStringBuilder& Buffer, Questionnaire& questionnaire, bool UseCharts)
{
    guarded(QStringLiteral("GenerateResultsPage"), [&] {
        if (Properties()->HideQuestion)
            return;
        GenerateHtml_QuestionHeading(Buffer, questionnaire, *this);
        for (const auto& entry : *TableElements()) {
            if (UseCharts)
                entry.item->GenerateChartResults(Buffer);
            else
                entry.item->GenerateTableResults(Buffer);
        }
        GenerateHtml_EndQuestion(Buffer, questionnaire);
    });
}

void QMatrix::GenerateTable(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("GenerateTable"), [&] {
        if (TableElements()->Count() == 0)
            return;
        GenerateTableStart(Buffer);
        if (Properties()->Randomize) {
            GenerateRandomRows(Buffer);
            return;
        }
        const QString odd = IndicateOddEven ? QStringLiteral("<tr class=\"odd-row\" align=\"center\" ")
                                            : QStringLiteral("<tr align=\"center\" ");
        const QString even = IndicateOddEven ? QStringLiteral("<tr class=\"even-row\" align=\"center\" ")
                                             : QStringLiteral("<tr align=\"center\" ");
        Buffer.Indent();
        const std::shared_ptr<CoreCollection> topics = Topics();
        const bool dynamic = IsDynamicTopicList();
        int r = 1;
        for (int t = 1; t <= topics->Count(); ++t) {
            if (RepeatCategories != 0 && t != 1 && r > RepeatCategories) {
                // Every table of the question starts at the level of the first.
                Buffer.Outdent();
                Buffer.AppendLine(QStringLiteral("</table></div><p>"));
                GenerateTableStart(Buffer);
                Buffer.Indent();
                r = 1;
            }
            Buffer.Append(r % 2 == 0 ? even : odd);
            // A row kept only so that row n stays the row of choice n is never shown.
            const QString hidden
                = dynamic && RowAlwaysHidden(t) ? QStringLiteral(" style=\"display:none\"") : QString();
            Buffer.AppendLine(
                QStringLiteral("id=") + QuotedHtmlAttribute(XmlHeading() + u'T' + QString::number(t)) + hidden + u'>');
            Buffer.Indent();
            Buffer.Append(
                QStringLiteral("<td") + wrapAttribute(TopicList()->Wrap) + QStringLiteral(" align=\"left\">"));
            Buffer.Append(HtmlFragment::fromAuthored(topics->Item(t).toString()).html());
            Buffer.AppendLine(QStringLiteral("</td>"));
            for (const auto& entry : *TableElements())
                entry.item->GenerateHtml(Buffer, t);
            Buffer.Outdent();
            Buffer.AppendLine(QStringLiteral("</tr>"));
            ++r;
        }
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("</table></div>"));
    });
}

bool QMatrix::NeedsAutoWidths()
{
    const int topicWidth = TopicList()->Width;
    if (topicWidth == 0)
        return true;
    int sum = topicWidth;
    for (const auto& entry : *TableElements()) {
        if (entry.item->Width() == 0)
            return true;
        sum += entry.item->Width();
        if (sum > Rt::kInt16Max || sum < Rt::kInt16Min)
            throw AppError(Rt::ErrOverflow, errorText(Rt::ErrOverflow));
    }
    return sum != 100;
}

void QMatrix::GenerateTableStart(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("GenerateTableStart"), [&] {
        const bool automatic = NeedsAutoWidths();
        const int topicWidth = automatic ? 20 : TopicList()->Width;
        const int groups = int(TableElements()->Count());
        if (groups == 0)
            throw AppError(Rt::ErrDivisionByZero, QStringLiteral("The matrix has no column groups."));
        const int groupWidth = int(Rt::roundHalfEven(double(100 - topicWidth) / groups));
        Buffer.Append(QStringLiteral("<div"));
        if (!alignment.isEmpty())
            Buffer.Append(QStringLiteral(" align=") + QuotedHtmlAttribute(alignment));
        Buffer.AppendLine(QStringLiteral(" class=\"response-set\">"));
        Buffer.Append(QStringLiteral("<table"));
        if (!Width.isEmpty())
            Buffer.Append(QStringLiteral(" width=") + QuotedHtmlAttribute(Width));
        Buffer.Append(QStringLiteral(" border=") + QuotedHtmlAttribute(QString::number(Border)));
        Buffer.Append(QStringLiteral(" rules=") + QuotedHtmlAttribute(Rules));
        Buffer.Append(QStringLiteral(" cellspacing=") + QuotedHtmlAttribute(QString::number(CellSpacing)));
        Buffer.AppendLine(QStringLiteral(" cellpadding=") + QuotedHtmlAttribute(QString::number(CellPadding)) + u'>');
        Buffer.Indent();
        Buffer.Append(QStringLiteral("<colgroup class=\"topic-col\" span=\"1\" width="));
        Buffer.Append(QuotedHtmlAttribute(QString::number(topicWidth) + u'%'));
        Buffer.AppendLine(QStringLiteral("></colgroup>"));
        for (const auto& entry : *TableElements())
            entry.item->GenerateColgroup(Buffer, automatic ? groupWidth : entry.item->Width());
        Buffer.Outdent();
        GenerateHeading(Buffer);
    });
}

void QMatrix::GenerateHeading(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("GenerateHeading"), [&] {
        Buffer.AppendLine(QStringLiteral("<thead>"));
        Buffer.Indent();
        bool category = false;
        bool anchor = false;
        bool choice = false;
        for (const auto& entry : *TableElements()) {
            category = entry.item->NeedsCategoryRow() || category;
            anchor = entry.item->NeedsAnchorRow() || anchor;
            choice = entry.item->NeedsChoiceRow() || choice;
        }
        // The topic cell stands only in a category row, spanning the head rows below it.
        const bool topicCell = !TopicCell.isEmpty() && category;
        if (category) {
            Buffer.Append(QStringLiteral("<tr align=\"center\">"));
            Buffer.Indent();
            if (topicCell) {
                const int rows = 1 + (anchor ? 1 : 0) + (choice ? 1 : 0);
                Buffer.AppendLine(QStringLiteral("<th class=\"topic-col\" rowspan=")
                    + QuotedHtmlAttribute(QString::number(rows)) + u'>' + HtmlFragment::fromAuthored(TopicCell).html()
                    + QStringLiteral("</th>"));
            } else {
                Buffer.AppendLine(QStringLiteral("<th></th>"));
            }
            for (const auto& entry : *TableElements())
                entry.item->GenerateCategoryRow(Buffer);
            Buffer.Outdent();
            Buffer.AppendLine(QStringLiteral("</tr>"));
        }
        const auto row = [&](void (ITableElement::*cells)(CoreStringBuilder&)) {
            Buffer.Append(QStringLiteral("<tr align=\"center\">"));
            Buffer.Indent();
            Buffer.AppendLine(topicCell ? QString() : QStringLiteral("<th></th>"));
            for (const auto& entry : *TableElements())
                (entry.item.get()->*cells)(Buffer);
            Buffer.Outdent();
            Buffer.AppendLine(QStringLiteral("</tr>"));
        };
        if (anchor)
            row(&ITableElement::GenerateAnchorRow);
        if (choice)
            row(&ITableElement::GenerateChoiceRow);
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("</thead>"));
    });
}

void QMatrix::GenerateRandomRows(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("GenerateRandomRows"), [&] {
        // Each row is built whole and then escaped once for the script string, so a quote in a
        // topic, a label, an option or a preselected text reaches the page as text and never
        // ends the string (a "Don't know" option would otherwise stop the whole table).
        const std::shared_ptr<CoreCollection> topics = TopicList()->Topics();
        QStringList rows;
        for (int t = 1; t <= topics->Count(); ++t) {
            CoreStringBuilder row(Buffer.indentWidth());
            row.Append(QStringLiteral("<tr align=\"center\" id=")
                + QuotedHtmlAttribute(XmlHeading() + u'T' + QString::number(t)) + u'>');
            row.Append(QStringLiteral("<td") + wrapAttribute(TopicList()->Wrap) + QStringLiteral(" align=\"left\">"));
            row.Append(HtmlFragment::fromAuthored(topics->Item(t).toString()).html());
            row.Append(QStringLiteral("</td>"));
            for (const auto& entry : *TableElements())
                entry.item->GenerateHtml(row, t);
            row.Append(QStringLiteral("</tr>"));
            QString text = row.Text();
            text.remove(QStringLiteral("\r\n"));
            rows.append(EscapeJavaScript(text));
        }
        Buffer.Indent();
        Buffer.AppendLine(QStringLiteral("<script type=\"text/javascript\" language=\"JavaScript1.3\"><!--"));
        Buffer.Indent();
        Buffer.Append(QStringLiteral("var RowList = new Array("));
        for (int i = 0; i < rows.size(); ++i) {
            Buffer.Append(u'\'' + rows.at(i) + u'\'');
            if (i + 1 < rows.size())
                Buffer.Append(QStringLiteral(", "));
        }
        Buffer.AppendLine(QStringLiteral(")"));
        Buffer.AppendLine(QStringLiteral("VlmShuffleArray(RowList);"));
        Buffer.AppendLine(QStringLiteral("for (var i=0;i<RowList.length;i++) {"));
        Buffer.Indent();
        Buffer.AppendLine(QStringLiteral("document.write(RowList[i]);"));
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("}"));
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("// --></script>"));
        Buffer.Outdent();
        Buffer.AppendLine(QStringLiteral("</table></div>"));
    });
}
