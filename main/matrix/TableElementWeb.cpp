// The column groups' share of a matrix's web table: column groups and widths, the cells of the
// category, anchor and choice head rows, the cells of one topic row, and the results table of a
// choice group.
//
// Widths computed by a division are whole percentages, a half going to the even number (80 / 3
// gives 27, 80 / 32 gives 2). Labels, categories and topics are HTML and are written as stored;
// names and computed values are attribute values in double quotes.
#include "matrix/ChoiceTable.h"
#include "matrix/TextTable.h"

#include "answers/ChoiceAnchor.h"
#include "answers/ChoiceResponse.h"
#include "answers/QuestionHtml.h"
#include "answers/TextResponse.h"
#include "answers/WebText.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/QuestionProperties.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Escape.h"
#include "textlib/String_Pieces.h"

namespace {

const QString kCombobox = QStringLiteral("combobox");

QString nowrap(bool wrap)
{
    // The attribute brings its own leading space, so it can be appended directly behind the class
    // attribute of a cell.
    return wrap ? QString() : QStringLiteral(" nowrap=\"nowrap\"");
}

// The row's text of a cell, for its accessible name.
QString topicText(IQuestion& matrix, int TopicIndex)
{
    const std::shared_ptr<CoreCollection> topics = matrix.Topics();
    // A position outside the topics gives an empty text instead of an error, so the accessible
    // name merely lacks that part.
    return TopicIndex >= 1 && TopicIndex <= topics->Count() ? topics->Item(TopicIndex).toString() : QString();
}

QString columnClass(int tableIndex)
{
    // Position 2 gives the class "colB", position 27 "colAA".
    return QLatin1String("col") + String_LetterIndex(tableIndex);
}

// ElementPercentage / choices, a half to the even number; a group without choices cannot be
// divided among its columns.
int cellWidth(int percentage, int choices)
{
    if (choices <= 0)
        throw AppError(Rt::ErrDivisionByZero, QStringLiteral("The column group has no choices."));
    // The division is done in floating point so that the half survives until the rounding: 25 / 2
    // is 12.5 and gives 12, 35 / 2 is 17.5 and gives 18.
    return int(Rt::roundHalfEven(double(percentage) / choices));
}

} // namespace

// --- Text column group -------------------------------------------------------------------------

void TextTable::GenerateColgroup(CoreStringBuilder& Buffer, int ElementPercentage)
{
    Buffer.Append(QStringLiteral("<colgroup class=") + QuotedHtmlAttribute(columnClass(mTableIndex)));
    Buffer.Append(QStringLiteral(" span=\"1\" width="));
    Buffer.AppendLine(QuotedHtmlAttribute(QString::number(ElementPercentage) + u'%') + QStringLiteral("></colgroup>"));
}

void TextTable::GenerateCategoryRow(CoreStringBuilder& Buffer)
{
    Buffer.Append(QStringLiteral("<th class=\"category-row\">"));
    Buffer.Append(HtmlFragment::fromAuthored(mCategory).html());
    Buffer.AppendLine(QStringLiteral("</th>"));
}

void TextTable::GenerateAnchorRow(CoreStringBuilder& Buffer)
{
    // A text group has no anchors; the empty cell holds its column's place in the row.
    Buffer.AppendLine(QStringLiteral("<th class=\"anchor-row\"></th>"));
}

void TextTable::GenerateChoiceRow(CoreStringBuilder& Buffer)
{
    Buffer.Append(QStringLiteral("<th class=\"choice-row\"") + nowrap(mWrap) + u'>');
    // Without a text field the head cell is still written, only empty, so that the columns after
    // it do not shift.
    Buffer.Append(HtmlFragment::fromAuthored(TextField ? TextField->Label : QString()).html());
    Buffer.AppendLine(QStringLiteral("</th>"));
}

void TextTable::GenerateHtml(CoreStringBuilder& Buffer, int TopicIndex)
{
    guarded(QStringLiteral("GenerateHtml"), [&] {
        if (!TextField)
            throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The text column group has no text field."));
        // A text group has one cell per topic, so the topic's position is also the cell number.
        const QString name = cellFieldName(TopicIndex);
        // One TextField object writes the cells of all rows. Where there are cell texts, the one
        // for this row must therefore be put into the field before the field is written. Without
        // them the field keeps its own preselection, the same in each row.
        if (mCells && !mCells->isEmpty()) {
            // Topics count from 1 and the list from 0. A row beyond the list raises the subscript
            // error before the cell is begun, so no open cell is left in the buffer.
            if (TopicIndex < 1 || TopicIndex > mCells->size())
                throw AppError(Rt::ErrSubscript, errorText(Rt::ErrSubscript));
            TextField->Preselection = mCells->at(TopicIndex - 1);
        }
        Buffer.Append(QStringLiteral("<td>"));
        const std::shared_ptr<IQuestion> matrix = parentOrThrow();
        TextField->GeneratateTextField(Buffer, name, false,
            WebText::ariaLabel(*matrix, { topicText(*matrix, TopicIndex), mCategory, TextField->Label }));
        Buffer.AppendLine(QStringLiteral("</td>"));
    });
}

// --- Choice column group -----------------------------------------------------------------------

QList<QPair<int, std::shared_ptr<ChoiceResponse>>> ChoiceTable::shownChoices()
{
    // Each choice is paired with its 1-based position in stored order, and only then may the list
    // be reversed. The position stays with its choice: three choices reversed come out as 3, 2, 1,
    // so names built from the position are the same in either order.
    QList<QPair<int, std::shared_ptr<ChoiceResponse>>> list;
    int k = 0;
    for (const auto& entry : *Choices())
        list.append({ ++k, entry.item });
    if (parentOrThrow()->Properties()->ReverseChoices)
        std::reverse(list.begin(), list.end());
    return list;
}

void ChoiceTable::GenerateColgroup(CoreStringBuilder& Buffer, int ElementPercentage)
{
    guarded(QStringLiteral("GenerateColgroup"), [&] {
        const QString cls = QuotedHtmlAttribute(columnClass(mTableIndex));
        // A dropdown occupies one column whatever its number of choices, so it takes the group's
        // whole percentage.
        if (mAppearance == kCombobox) {
            Buffer.Append(QStringLiteral("<colgroup class=") + cls);
            Buffer.Append(QStringLiteral(" span=\"1\" width="));
            Buffer.Append(QuotedHtmlAttribute(QString::number(ElementPercentage) + u'%'));
            Buffer.AppendLine(QStringLiteral("></colgroup>"));
            return;
        }
        // The width is worked out before anything is written, so a group without choices fails
        // without leaving a partial column group in the buffer.
        const QString width
            = QuotedHtmlAttribute(QString::number(cellWidth(ElementPercentage, int(Choices()->Count()))) + u'%');
        // Neighbouring choices with a DbValue above 0 are gathered into one column group; each
        // other choice gets one of its own. With 40 percent and the values 1, 2, 3, 0 this gives a
        // column group of span 3 and a "coded-choice" one of span 1, each with a width of 10%.
        int run = 0;
        const auto flush = [&] {
            // A coded choice at the start, or two in a row, leaves no run to write; the test
            // avoids a column group of span 0.
            if (run == 0)
                return;
            Buffer.Append(QStringLiteral("<colgroup class=") + cls);
            Buffer.Append(QStringLiteral(" span=") + QuotedHtmlAttribute(QString::number(run)));
            Buffer.Append(QStringLiteral(" width=") + width);
            Buffer.AppendLine(QStringLiteral("></colgroup>"));
            run = 0;
        };
        for (const auto& entry : *Choices()) {
            if (entry.item->DbValue() > 0) {
                ++run;
                continue;
            }
            // The run gathered so far has to be written before the coded choice, or the column
            // groups would come out in the wrong order.
            flush();
            Buffer.Append(QStringLiteral("<colgroup class=\"coded-choice\" span=\"1\""));
            Buffer.Append(QStringLiteral(" width=") + width);
            Buffer.AppendLine(QStringLiteral("></colgroup>"));
        }
        // A run that reaches the last choice has no coded choice after it to close it.
        flush();
    });
}

void ChoiceTable::GenerateCategoryRow(CoreStringBuilder& Buffer)
{
    Buffer.Append(QStringLiteral("<th class=\"category-row\""));
    if (mAppearance == kCombobox) {
        Buffer.AppendLine(u'>' + HtmlFragment::fromAuthored(mCategory).html() + QStringLiteral("</th>"));
        return;
    }
    Buffer.Append(QStringLiteral(" colspan="));
    // The category stands above all the choice columns of the group, one per choice.
    Buffer.Append(QuotedHtmlAttribute(QString::number(Choices()->Count())) + u'>');
    Buffer.Append(HtmlFragment::fromAuthored(mCategory).html());
    Buffer.AppendLine(QStringLiteral("</th>"));
}

void ChoiceTable::GenerateAnchorRow(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("GenerateAnchorRow"), [&] {
        if (mAppearance == kCombobox) {
            Buffer.AppendLine(QStringLiteral("<th class=\"anchor-row\"></th>"));
            return;
        }
        // Choices with a DbValue above 0 form the scale. With the values 1 to 5 and one 0, scale
        // is 5 and coded is 1: the anchor row is requested for five columns and one blank anchor
        // follows.
        int scale = 0;
        int coded = 0;
        for (const auto& entry : *Choices())
            (entry.item->DbValue() > 0 ? scale : coded) += 1;
        GenerateHtml_AnchorRow(Buffer, *Anchors(), int16_t(scale));
        // Blank anchors only fill up a row that has real ones, so a group without anchors gets
        // none.
        if (Anchors()->Count() == 0)
            return;
        // Each choice outside the scale stands under a blank anchor of its own.
        for (int i = 0; i < coded; ++i) {
            // The filler is a local object that is never added to Anchors(), so writing the page
            // does not change the group.
            ChoiceAnchor filler;
            filler.Label = QStringLiteral("&nbsp;");
            filler.span = 1;
            filler.GenerateAnchor(Buffer, 1, QString());
        }
    });
}

void ChoiceTable::GenerateChoiceRow(CoreStringBuilder& Buffer)
{
    if (mAppearance == kCombobox) {
        Buffer.Append(QStringLiteral("<th class=\"choice-row\">"));
        Buffer.AppendLine(QStringLiteral("</th>"));
        return;
    }
    // The head cells take their order from shownChoices, as the cells in GenerateHtml do, so a
    // reversed group keeps each label above its own buttons.
    for (const auto& [k, choice] : shownChoices()) {
        if (ShowChoices) {
            Buffer.Append(QStringLiteral("<th class=\"choice-row\"") + nowrap(mWrap) + u'>');
            Buffer.Append(HtmlFragment::fromAuthored(choice->Label).html());
        } else {
            // With hidden labels the cell is still written for each choice, which keeps the number
            // of columns.
            Buffer.Append(QStringLiteral("<th class=\"choice-row\">"));
        }
        Buffer.AppendLine(QStringLiteral("</th>"));
    }
}

void ChoiceTable::GenerateHtml(CoreStringBuilder& Buffer, int TopicIndex)
{
    // The choices are shared by all rows. A row's preselection is therefore set on the choice
    // objects just before its cells are written, and the next row has to replace it.
    guarded(QStringLiteral("GenerateHtml"), [&] {
        const std::shared_ptr<IQuestion> matrix = parentOrThrow();
        const QString stem = XmlHeading();
        const int count = int(Choices()->Count());
        // Call the cell lambda below only when this is true, because it reads mCells without
        // testing it. Its numbers count from 1, and one outside the list raises the subscript
        // error.
        const bool preselections = mCells && !mCells->isEmpty();
        const auto cell = [&](int number) {
            if (number < 1 || number > mCells->size())
                throw AppError(Rt::ErrSubscript, errorText(Rt::ErrSubscript));
            return mCells->at(number - 1);
        };
        if (mXmlType != QLatin1String("single")) {
            for (const auto& [k, choice] : shownChoices()) {
                // In a multiple choice group each button is a cell with a name of its own,
                // numbered through row by row. With 4 choices, the second choice of topic 3 is 4 *
                // 2 + 2 = 10. Because k is the stored position, reversing the choices does not
                // renumber them.
                const int number = count * (TopicIndex - 1) + k;
                const QString name = stem + u'_' + QString::number(number);
                if (preselections) {
                    ClearPreselection();
                    // Here the stored value is a flag for this one button: anything but 0
                    // preselects it.
                    choice->Preselected = cell(number) != 0;
                }
                Buffer.Append(QStringLiteral("<td>"));
                choice->GenerateMatrixButton(Buffer, *matrix, name, mAppearance, name,
                    { topicText(*matrix, TopicIndex), mCategory, choice->Label });
                Buffer.AppendLine(QStringLiteral("</td>"));
            }
            return;
        }
        // In a single choice group the whole row is one cell, so its buttons share one name and
        // the browser allows one answer per topic.
        const QString row = stem + u'_' + QString::number(TopicIndex);
        if (preselections) {
            // Clearing first removes the choice that the previous row preselected; otherwise two
            // choices could be preselected in this row.
            ClearPreselection();
            // Here the stored value is the position of the chosen choice, not a flag. With 4
            // choices, 3 preselects the third, while 0 or 5 leaves the row without a preselection.
            const int position = cell(TopicIndex);
            if (position >= 1 && position <= count)
                Choices()->Item(position)->Preselected = true;
        }
        if (mAppearance != kCombobox) {
            for (const auto& [k, choice] : shownChoices()) {
                Buffer.Append(QStringLiteral("<td>"));
                // The position k is added to the row's name to tell the buttons apart, in the same
                // form as the single choice markers of GenerateTableResults.
                choice->GenerateMatrixButton(Buffer, *matrix, row, mAppearance, row + u'_' + QString::number(k),
                    { topicText(*matrix, TopicIndex), mCategory, choice->Label });
                Buffer.AppendLine(QStringLiteral("</td>"));
            }
            return;
        }
        // The placeholder entry is told whether a choice is already preselected. This has to be
        // known before the list is written, since the placeholder comes ahead of the choices.
        bool anyPreselected = false;
        for (const auto& entry : *Choices())
            anyPreselected = anyPreselected || entry.item->Preselected;
        Buffer.AppendLine(QStringLiteral("<td><select name=") + QuotedHtmlAttribute(row)
            + WebText::ariaLabel(*matrix, { topicText(*matrix, TopicIndex), mCategory }) + u'>');
        GenerateHtml_AddListPlaceholder(Buffer, *matrix, mAppearance, !anyPreselected);
        for (const auto& [k, choice] : shownChoices())
            choice->GenerateListItem(Buffer);
        Buffer.AppendLine(QStringLiteral("</select></td>"));
    });
}

void ChoiceTable::GenerateTableResults(CoreStringBuilder& Buffer)
{
    guarded(QStringLiteral("GenerateTableResults"), [&] {
        const int count = int(Choices()->Count());
        // The topic column takes 20 percent and the choices share the other 80: four choices get
        // 20% each. A group without choices raises the division error here, before any markup is
        // written.
        const QString width = QuotedHtmlAttribute(QString::number(cellWidth(80, count)) + u'%');
        const QString stem = XmlHeading();
        const std::shared_ptr<CoreCollection> topics = parentOrThrow()->Topics();
        Buffer.AppendLine(QStringLiteral("<div class=\"response-set\">"));
        Buffer.Indent();
        Buffer.AppendLine(QStringLiteral("<table>"));
        Buffer.Append(QStringLiteral("<colgroup span=\"1\" width="));
        Buffer.AppendLine(QuotedHtmlAttribute(QStringLiteral("20%")) + QStringLiteral("></colgroup>"));
        for (int k = 1; k <= count; ++k) {
            Buffer.Append(QStringLiteral("<colgroup span=\"1\" width="));
            Buffer.AppendLine(width + QStringLiteral("></colgroup>"));
        }
        Buffer.Append(QStringLiteral("<tr align=\"center\"><th></th>"));
        for (const auto& entry : *Choices())
            Buffer.Append(QStringLiteral("<th>") + HtmlFragment::fromAuthored(entry.item->Label).html()
                + QStringLiteral("</th>"));
        Buffer.AppendLine(QStringLiteral("</tr>"));
        for (int t = 1; t <= topics->Count(); ++t) {
            Buffer.AppendLine(t % 2 == 0 ? QStringLiteral("<tr class=\"even-row\" align=\"center\">")
                                         : QStringLiteral("<tr class=\"odd-row\" align=\"center\">"));
            Buffer.Append(QStringLiteral("<td align=\"left\">")
                + HtmlFragment::fromAuthored(topics->Item(t).toString()).html() + QStringLiteral("</td>"));
            for (int k = 1; k <= count; ++k) {
                // Each cell holds a marker built on the numbering of GenerateHtml, so the two must
                // change together. For the stem "Q5_B" with 4 choices, topic 2 and choice 3 give
                // "%Q5_B_2_3PCT%" in a single choice group and "%Q5_B_7PCT%" in a multiple one, as
                // 4 * 1 + 3 is 7.
                const QString cell = mXmlType == QLatin1String("single")
                    ? stem + u'_' + QString::number(t) + u'_' + QString::number(k)
                    : stem + u'_' + QString::number(count * (t - 1) + k);
                Buffer.Append(QStringLiteral("<td>%") + cell + QStringLiteral("PCT%</td>"));
            }
            Buffer.AppendLine(QStringLiteral("</tr>"));
        }
        Buffer.AppendLine(QStringLiteral("</table></div>"));
        Buffer.Outdent();
    });
}

void ChoiceTable::GenerateChartResults(CoreStringBuilder& Buffer)
{
    // A choice group has no separate chart; the same table stands in its place.
    GenerateTableResults(Buffer);
}
