/*
 * Moves table settings between QMatrix objects and the pane's controls. PaneTable_ShowAll merges
 * the values of the table questions through Common, while PaneTable_ShowOne loads a single
 * question and returns the rows of the column grid. The edits that take a Questionnaire go through
 * targets, which turns the selection into a list of matrices. Texts are parsed before the first
 * matrix is written, so a rejected text leaves the questions untouched. Grid rows are numbered
 * alike in PaneTable_ShowOne and columnGroup, and the two must stay in step.
 */
#include "panerules/PaneTableAppearance.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "matrix/QMatrix.h"
#include "model/Questionnaire.h"
#include "panerules/PaneAllRow.h"
#include "questions/QuestionTab.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Pieces.h"

#include <cmath>

namespace {

const QString kRepeatBox = QStringLiteral("ChkRepeatCategorieRows");
const QString kRepeatList = QStringLiteral("CmbRepeatCats");
const QString kRules = QStringLiteral("BorderRulesCombo");
const QString kBorder = QStringLiteral("BorderWidthNum");
const QString kAlignment = QStringLiteral("CmbTableAlignment");
const QString kWidth = QStringLiteral("TxtTableWidth");
const QString kWidthOption = QStringLiteral("OptTablePixel");
const QString kPadding = QStringLiteral("NumCellPadding");
const QString kSpacing = QStringLiteral("NumCellSpacing");
constexpr int kPixels = 0;
constexpr int kPercent = 1;

// Later code relies on QMatrix members, so a question of another class ends here with AppError 13
// instead of a null pointer.
QMatrix& asMatrix(IQuestion& question)
{
    auto* matrix = dynamic_cast<QMatrix*>(&question);
    if (!matrix)
        throw AppError(13, QStringLiteral("Question %1 is not a table question.").arg(question.Heading()));
    return *matrix;
}

// A null selection stands for the root row and gives every table question, possibly none. The
// pointers do not own the questions; the questionnaire keeps them alive while the caller loops.
QList<QMatrix*> targets(Questionnaire& questionnaire, IQuestion* selected)
{
    QList<QMatrix*> list;
    if (selected) {
        list.append(&asMatrix(*selected));
        return list;
    }
    for (const auto& question : PaneTable_Questions(questionnaire))
        list.append(&asMatrix(*question));
    return list;
}

// A whole number for a border, a padding or a spacing.
int16_t wholeNumber(const QString& text, const QString& what)
{
    // The value is parsed as int and range-checked before the cast, so 40000 is rejected instead
    // of wrapping to a negative int16_t. Blanks around the digits are dropped, but the message
    // quotes the text as typed.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 0 || value > 32767)
        throw AppError(13, QStringLiteral("The %1 \"%2\" is not a whole number from 0 to 32767.").arg(what, text));
    return int16_t(value);
}

// Whether a value is shared by all, and which.
template <class T> struct Common {
    // Holds the first value added and stays there when others differ, so it means something only
    // while mixed is false. With nothing added it is the type's default: 0 or an empty string.
    T value {};
    bool mixed = false;
    bool any = false;
    // The first value only sets the reference; each later one is compared with it. Adding 1, 1, 2
    // leaves value 1 and mixed true, and mixed is not reset by further equal values.
    void add(const T& v)
    {
        if (!any)
            value = v;
        else if (v != value)
            mixed = true;
        any = true;
    }
};

QString withoutPercent(QString width)
{
    return width.remove(u'%');
}

} // namespace

QStringList PaneTable_Rules()
{
    return { QStringLiteral("none"), QStringLiteral("groups"), QStringLiteral("rows"), QStringLiteral("cols"),
        QStringLiteral("all") };
}

QStringList PaneTable_Alignments()
{
    return { QStringLiteral("Default"), QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right") };
}

QList<std::shared_ptr<IQuestion>> PaneTable_Questions(Questionnaire& questionnaire)
{
    // Selection goes by the XML type, not by the class; asMatrix makes the class check when
    // targets converts the result.
    QList<std::shared_ptr<IQuestion>> list;
    for (const auto& entry : *questionnaire.Questions())
        if (entry.item->XMLType() == QLatin1String("matrix"))
            list.append(entry.item);
    return list;
}

void PaneTable_ShowAll(IPaneView& pane, Questionnaire& questionnaire)
{
    const QString procedure = QStringLiteral("SetAllTableQuestions");
    int count = 0;
    int marked = 0;
    Common<QString> rules;
    Common<int16_t> border;
    Common<QString> alignment;
    Common<QString> width;
    Common<int16_t> padding;
    Common<int16_t> spacing;
    // One pass gathers the odd/even count and the six shared values; the controls are set only
    // afterwards, so a question that fails the cast leaves the pane as it was.
    for (QMatrix* matrix : targets(questionnaire, nullptr)) {
        ++count;
        if (matrix->IndicateOddEven)
            ++marked;
        rules.add(matrix->Rules);
        border.add(matrix->Border);
        alignment.add(matrix->alignment);
        width.add(matrix->Width);
        padding.add(matrix->CellPadding);
        spacing.add(matrix->CellSpacing);
    }
    pane.setTick(QStringLiteral("ChkIndicateOddEven"), Pane_TickOf(marked, count));
    // Repeating belongs to one question, because the list's entries depend on its number of
    // topics; the root row therefore has nothing to offer here.
    pane.setEnabled(kRepeatBox, false);
    pane.setEnabled(kRepeatList, false);
    pane.clearList(kRepeatList);

    // An empty common value takes the no-selection path too. That covers a questionnaire without
    // table questions, where nothing was added and the value is still empty.
    if (!rules.mixed && !rules.value.isEmpty())
        QuestionTab::selectText(pane, kRules, rules.value, procedure);
    else
        pane.selectPosition(kRules, -1);
    pane.setText(kBorder, border.mixed ? QString() : QString::number(border.value));
    if (!alignment.mixed && !alignment.value.isEmpty())
        QuestionTab::selectText(pane, kAlignment, alignment.value, procedure);
    else
        pane.selectPosition(kAlignment, -1);
    // Widths are compared as stored text, so "50" and "50%" count as different. The option buttons
    // are set only for a common width, since mixed widths may also mix the units.
    if (width.mixed) {
        pane.setText(kWidth, QString());
    } else {
        pane.setText(kWidth, withoutPercent(width.value));
        pane.setOption(kWidthOption, width.value.contains(u'%') ? kPercent : kPixels);
    }
    pane.setText(kPadding, padding.mixed ? QString() : QString::number(padding.value));
    pane.setText(kSpacing, spacing.mixed ? QString() : QString::number(spacing.value));
}

QList<PaneTableColumn> PaneTable_ShowOne(IPaneView& pane, IQuestion& question)
{
    const QString procedure = QStringLiteral("SetTableView");
    QMatrix& matrix = asMatrix(question);
    const bool dynamic = matrix.IsDynamicQuestion();
    pane.setEnabled(QStringLiteral("ChkIndicateOddEven"), !dynamic);
    pane.setTick(QStringLiteral("ChkIndicateOddEven"), tickOf(matrix.IndicateOddEven));

    const int topics = matrix.TopicList()->Topics()->Count();
    // Repeating the category row needs at least two topics, and dynamic questions do not offer it.
    // When it is not offered, the list and the tick keep what they showed before; only the
    // enabling changes.
    const bool repeat = !dynamic && topics > 1;
    pane.setEnabled(kRepeatBox, repeat);
    pane.setEnabled(kRepeatList, repeat);
    if (repeat) {
        QStringList numbers;
        // The entries stop one short of the number of topics: 4 topics give 1, 2 and 3.
        for (int n = 1; n < topics; ++n)
            numbers.append(QString::number(n));
        QuestionTab::fill(pane, kRepeatList, numbers);
        // A stored 0 means no repetition. The list then still shows its first entry, but unticked
        // and disabled, so ticking the box starts from a valid number.
        if (matrix.RepeatCategories != 0) {
            QuestionTab::selectText(pane, kRepeatList, QString::number(matrix.RepeatCategories), procedure);
            pane.setTick(kRepeatBox, PaneTick::Checked);
        } else {
            pane.selectPosition(kRepeatList, 0);
            pane.setTick(kRepeatBox, PaneTick::Unchecked);
        }
        // This comes after the fill and narrows the enabling made above: the list can be used only
        // while a repeat count is set.
        pane.setEnabled(kRepeatList, matrix.RepeatCategories != 0);
    }

    // Rules the list cannot show (letter case counts) are repaired to its first entry.
    if (!PaneTable_Rules().contains(matrix.Rules))
        matrix.Rules = QStringLiteral("none");
    QuestionTab::selectText(pane, kRules, matrix.Rules, procedure);
    pane.setText(kBorder, QString::number(matrix.Border));
    // The empty alignment is shown as "Default", the reverse of what PaneTable_SetAlignment
    // stores.
    QuestionTab::selectText(
        pane, kAlignment, matrix.alignment.isEmpty() ? QStringLiteral("Default") : matrix.alignment, procedure);
    // The unit is part of the stored text: "600" shows 600 in pixels and "50%" shows 50 in
    // percent. An empty width shows an empty field with the percent option.
    const bool pixels = !matrix.Width.isEmpty() && !matrix.Width.contains(u'%');
    pane.setOption(kWidthOption, pixels ? kPixels : kPercent);
    pane.setText(kWidth, withoutPercent(matrix.Width));
    pane.setText(kPadding, QString::number(matrix.CellPadding));
    pane.setText(kSpacing, QString::number(matrix.CellSpacing));

    QList<PaneTableColumn> rows;
    const std::shared_ptr<TopicList>& topicList = matrix.TopicList();
    // The topics row must come first, because columnGroup takes row 1 for the topic list and
    // counts the column groups from row 2.
    rows.append({ QStringLiteral("Topics"), QString::number(topicList->Width), topicList->Wrap });
    const TableElementList& groups = *matrix.TableElements();
    // Item counts from 1, so k is both the group's number and the letter index of its substitute
    // name, and the group ends up in grid row k + 1.
    for (int k = 1; k <= groups.Count(); ++k) {
        ITableElement& group = *groups.Item(k);
        const QString category = AuthoredPlainText(group.Category());
        rows.append({ category.isEmpty() ? QStringLiteral("Side ") + String_LetterIndex(k) : category,
            QString::number(group.Width()), group.Wrap() });
    }
    return rows;
}

PaneTableTotal PaneTable_Total(const QStringList& widths)
{
    PaneTableTotal result;
    double total = 0;
    // Ends the total at the first bad cell. The text becomes "Invalid" and the total stays 0, so
    // callers must look at valid before using the number.
    const auto invalid = [&] {
        result.valid = false;
        result.text = QStringLiteral("Invalid");
        result.color = 0x0000FF;
        return result;
    };
    for (const QString& width : widths) {
        if (!Rt::isNumeric(width))
            return invalid();
        // Rounding after each addition can give another result than rounding once at the end:
        // three cells of 33.4 run 33, 66, 99, although their exact sum is 100.2. No cells at all
        // give a valid total of 0, shown in red.
        total = Rt::roundHalfEven(total + Rt::valUnbounded(width));
    }
    // A total no whole number holds (a width beyond the range of numbers among them) is no total.
    if (!(std::fabs(total) <= double(Rt::kInt32Max)))
        return invalid();
    result.total = int(total);
    result.text = QString::number(result.total);
    result.color = result.total == 100 ? 0xC00000 : 0x0000FF;
    return result;
}

void PaneTable_SetOddEven(Questionnaire& questionnaire, IQuestion* selected, bool ticked)
{
    for (QMatrix* matrix : targets(questionnaire, selected))
        matrix->IndicateOddEven = ticked;
}

void PaneTable_SetRepeat(IQuestion& selected, bool ticked, const QString& listText)
{
    QMatrix& matrix = asMatrix(selected);
    // The list text is read only when the box is ticked, so unticking works even with an empty or
    // unselected list.
    matrix.RepeatCategories = ticked ? wholeNumber(listText, QStringLiteral("repeat count")) : int16_t(0);
}

void PaneTable_SetRules(Questionnaire& questionnaire, IQuestion* selected, const QString& rules)
{
    for (QMatrix* matrix : targets(questionnaire, selected)) {
        matrix->Rules = rules;
        // Only a border of 0 is raised, so choosing "groups" turns border 0 into 1 and leaves
        // border 3 alone. Going back to "none" does not take the border away again.
        if (rules != QLatin1String("none") && matrix->Border == 0)
            matrix->Border = 1;
    }
}

QString PaneTable_BorderText(Questionnaire& questionnaire, IQuestion* selected)
{
    Common<int16_t> border;
    // With one question selected the list has a single entry, so the value cannot be mixed and its
    // border is shown directly.
    for (QMatrix* matrix : targets(questionnaire, selected))
        border.add(matrix->Border);
    return border.mixed ? QString() : QString::number(border.value);
}

void PaneTable_SetBorder(Questionnaire& questionnaire, IQuestion* selected, const QString& text)
{
    const int16_t value = wholeNumber(text, QStringLiteral("border width"));
    for (QMatrix* matrix : targets(questionnaire, selected))
        matrix->Border = value;
}

void PaneTable_SetCellPadding(Questionnaire& questionnaire, IQuestion* selected, const QString& text)
{
    const int16_t value = wholeNumber(text, QStringLiteral("cell padding"));
    for (QMatrix* matrix : targets(questionnaire, selected))
        matrix->CellPadding = value;
}

void PaneTable_SetCellSpacing(Questionnaire& questionnaire, IQuestion* selected, const QString& text)
{
    const int16_t value = wholeNumber(text, QStringLiteral("cell spacing"));
    for (QMatrix* matrix : targets(questionnaire, selected))
        matrix->CellSpacing = value;
}

void PaneTable_SetAlignment(Questionnaire& questionnaire, IQuestion* selected, const QString& item)
{
    // The unit of storage is the empty string, which PaneTable_ShowOne maps back to "Default".
    const QString value = item == QLatin1String("Default") ? QString() : item;
    for (QMatrix* matrix : targets(questionnaire, selected))
        matrix->alignment = value;
}

bool PaneTable_SetWidth(Questionnaire& questionnaire, IQuestion* selected, const QString& text, bool percent)
{
    if (!Rt::isNumeric(text))
        return false;
    // The unit goes into the text itself: 50 in percent is stored as "50%", in pixels as "50".
    // Both loaders split it again by looking for the percent sign.
    const QString value = Rt::trimBlanks(text) + (percent ? QStringLiteral("%") : QString());
    for (QMatrix* matrix : targets(questionnaire, selected))
        matrix->Width = value;
    return true;
}

namespace {

// Null is the regular answer for row 1, the topics, and callers then write to the topic list. Any
// other valid row gives a group that the matrix still owns.
ITableElement* columnGroup(QMatrix& matrix, int row)
{
    if (row == 1)
        return nullptr;
    const TableElementList& groups = *matrix.TableElements();
    // With 2 groups the valid rows are 1 to 3: row 3 gives group 2, row 4 throws. Rows of 0 or
    // less throw too.
    if (row < 1 || row - 1 > groups.Count())
        throw AppError(9, QStringLiteral("The table has no column row %1.").arg(row));
    return groups.Item(row - 1).get();
}

} // namespace

bool PaneTable_SetColumnWidth(IQuestion& selected, int row, const QString& text)
{
    QMatrix& matrix = asMatrix(selected);
    // The row is resolved before the text is looked at, so a row out of range throws even when the
    // text is no number.
    ITableElement* group = columnGroup(matrix, row);
    if (!Rt::isNumeric(text))
        return false;
    const int16_t width = Rt::toInt16(Rt::val(text));
    if (group)
        group->setWidth(width);
    else
        matrix.TopicList()->Width = width;
    return true;
}

void PaneTable_SetColumnWrap(IQuestion& selected, int row, bool wrap)
{
    QMatrix& matrix = asMatrix(selected);
    if (ITableElement* group = columnGroup(matrix, row))
        group->setWrap(wrap);
    else
        matrix.TopicList()->Wrap = wrap;
}
