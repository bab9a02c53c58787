/*
 * Holds the filter criteria as rows of texts and turns them, together with the option, days and
 * limit boxes, into a PanelSample. Tools and edits change the rows and then shade them again, with
 * closes() deciding where one statement ends and the next begins. beforeEdit() has to run before
 * afterEdit() on the same cell, because it keeps the old text by which a changed field is noticed.
 * ok() checks the boxes first, then calls validate() and saveFilters(). validate() leaves the
 * framed cells and the selected cell behind for the window to show.
 */
#include "invitations/core/PanelFilterRules.h"

#include "appenv/ApplicationBranding.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "model/Branch.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kCorrect = QStringLiteral("Please go back and correct");

} // namespace

const QStringList& PanelFilterRules::options()
{
    // The order is fixed by the code that uses the index: 1 requires a limit, 2 to 5 show the days
    // box, and ok() gives index + 1 as the sample type. A text put in between would shift all of
    // these.
    static const QStringList texts = {
        QStringLiteral("All Panelists"),
        QStringLiteral("Random Selection of Panelists"),
        QStringLiteral("Panelists who have completed any surveys in the last..."),
        QStringLiteral("Panelists who have Not completed any surveys in the last..."),
        QStringLiteral("Panelists who have been invited to one or more surveys in the last..."),
        QStringLiteral("Panelists who have Not been invited to one or more surveys in the last..."),
        QStringLiteral("Panelists who have Never been invited to a survey"),
    };
    return texts;
}

QString PanelFilterRules::ExpressionAsText(int32_t Expression)
{
    switch (Expression) {
    case 0:
        return QStringLiteral("Equals");
    case 1:
        return QStringLiteral("Not Equal");
    default:
        return QString::number(Expression);
    }
}

PanelFilterRules::PanelFilterRules(Prompter& prompts, const CoreCollection& fields)
    : mPrompts(prompts)
    , mFields(fields)
{
    // The collection counts its items from 1, so the loop includes Count().
    for (int i = 1; i <= fields.Count(); ++i)
        mFieldNames << fields.key(i);
    std::stable_sort(mFieldNames.begin(), mFieldNames.end(),
        [](const QString& a, const QString& b) { return Rt::textCompare(a, b) < 0; });
    // The header row is there from the start and no tool removes it. With no criteria lastRow() is
    // therefore 0, and the loops that begin at row 1 do nothing.
    mRows.append(Row {
        { QStringLiteral("Field"), QStringLiteral("Expression"), QStringLiteral("Value"), QStringLiteral("Rule") },
        0 });
}

QString PanelFilterRules::text(int row, int col) const
{
    return mRows.at(row).cells.at(size_t(col));
}

void PanelFilterRules::setText(int row, int col, const QString& text)
{
    mRows[row].cells.at(size_t(col)) = text;
}

void PanelFilterRules::setCurrentRow(int row)
{
    // lastRow() is at least 0 because of the header, so the bounds are in order. Row 0 as the
    // current row means that no criterion is chosen.
    mCurrentRow = std::clamp(row, 0, lastRow());
}

QString PanelFilterRules::defaultsOf(const QString& field) const
{
    // An unknown field and one without default values both give an empty text, which beforeEdit()
    // takes to mean that the value is typed.
    return mFields.ExistsKey(field) ? mFields.Item(field).toString() : QString();
}

bool PanelFilterRules::closes(int row) const
{
    // A new row has an empty rule, so it ends its statement until AND or OR is chosen for it.
    const QString rule = text(row, ColRule);
    return rule.isEmpty() || rule == QLatin1String("0");
}

// ---- Tools -------------------------------------------------------------------------------------

PanelFilterRules::ToolStates PanelFilterRules::toolStates() const
{
    ToolStates states;
    if (!includeFilter)
        return states;
    const int r = mCurrentRow;
    const int n = rows();
    states.add = true;
    states.insert = r > 0;
    states.remove = r > 0;
    // Row 1 cannot go up because the header is above it. With two criteria (n = 3), row 1 can go
    // down (2 < 3) and row 2 cannot (3 < 3).
    states.moveUp = r > 1;
    states.moveDown = r > 0 && r + 1 < n;
    return states;
}

void PanelFilterRules::toolClick(const QString& name)
{
    try {
        const int r = mCurrentRow;
        if (name == kAdd) {
            mRows.append(Row());
        } else if (name == kInsert) {
            // The new row takes index r and pushes the old one down, so the current row is now the
            // empty one. Row 0 is refused to keep the header first.
            if (r > 0)
                mRows.insert(r, Row());
        } else if (name == kRemove) {
            if (r > 0) {
                mRows.removeAt(r);
                // Removing the last row would leave the current row past the end: with criteria 1
                // to 3 and row 3 removed, it becomes 2. After the only criterion is removed it
                // becomes 0, the header.
                mCurrentRow = std::min(mCurrentRow, lastRow());
            }
        } else if (name == kMoveUp) {
            // The row goes up one place; the current row stays where it was.
            if (r > 1)
                mRows.swapItemsAt(r - 1, r);
        } else if (name == kMoveDown) {
            if (r > 0 && r + 1 < rows())
                mRows.swapItemsAt(r, r + 1);
        } else {
            Debug_IllegalCase(name, QStringLiteral("FilterDialogFilterBar_ToolClick"));
        }
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), QStringLiteral("FilterDialogFilterBar_ToolClick"));
    }
    // Adding, removing or moving a row can shift where statements end, so the bands are worked out
    // anew for the whole list.
    shade();
}

// ---- Editing -----------------------------------------------------------------------------------

PanelFilterRules::EditStart PanelFilterRules::beforeEdit(int row, int col)
{
    EditStart start;
    if (row < 1 || row > lastRow() || col < 0 || col >= ColumnCount) {
        start.kind = EditStart::Kind::Refused;
        return start;
    }
    // afterEdit() compares the new text with this one to see whether the field really changed.
    mEditStartText = text(row, col);
    if (col != ColValue)
        return start;
    const QString field = text(row, ColField);
    // The field decides whether the value comes from a list or is typed, so a value cannot be
    // edited before its field is chosen.
    if (field.isEmpty()) {
        start.kind = EditStart::Kind::Refused;
        return start;
    }
    start.list = defaultsOf(field);
    start.kind = start.list.isEmpty() ? EditStart::Kind::Text : EditStart::Kind::List;
    return start;
}

void PanelFilterRules::afterEdit(int row, int col, const QString& text)
{
    if (row < 1 || row > lastRow() || col < 0 || col >= ColumnCount)
        return;
    setText(row, col, text);
    if (col == ColField) {
        // The old value may not be among the new field's values, so it is emptied. Choosing the
        // same field again keeps it.
        if (text != mEditStartText)
            setText(row, ColValue, QString());
        // The parameter hides the method text(), hence this->. A criterion without an expression
        // starts as "0", Equals.
        if (this->text(row, ColExpression).isEmpty())
            setText(row, ColExpression, QStringLiteral("0"));
    } else if (col == ColRule && (text == QLatin1String("1") || text == QLatin1String("2"))) {
        // AND and OR need a further criterion, so an empty row is added at the end. validate()
        // reports its empty cells until they are filled.
        mRows.append(Row());
    }
    shade();
}

void PanelFilterRules::shade()
{
    int32_t band = kLightShade;
    for (int row = 1; row <= lastRow(); ++row) {
        // The band changes after a closing row, not on it. With the rules AND, none, none, rows 1
        // and 2 are light and row 3 is dark.
        mRows[row].shade = band;
        if (closes(row))
            band = band == kLightShade ? kDarkShade : kLightShade;
    }
}

// ---- OK ----------------------------------------------------------------------------------------

void PanelFilterRules::message(const QString& text) const
{
    mPrompts.message({ text, appBranding().ProductNameLong, PromptIcon::Information });
}

void PanelFilterRules::frame(int row, int col)
{
    mFramed.insert({ row, col });
    mSelected = std::pair { row, col };
}

bool PanelFilterRules::validate()
{
    // No criteria is a valid state: ok() then attaches no filter, since it asks for more than the
    // header row.
    if (rows() < 2)
        return true;
    mFramed.clear();
    mSelected.reset();
    bool missing = false;
    int statements = 0;
    for (int row = 1; row <= lastRow(); ++row) {
        for (const int col : { int(ColField), int(ColExpression), int(ColValue) }) {
            // The rule is not checked here because an empty one is a proper end of the statement.
            // Every empty cell gets its frame, and the last one found stays selected.
            if (text(row, col).isEmpty()) {
                frame(row, col);
                missing = true;
            }
        }
        if (closes(row))
            ++statements;
    }
    if (missing) {
        message(QStringLiteral("Missing information detected\r\n") + kCorrect);
        return false;
    }
    // One closing row is not enough by itself: with the rules none, AND the count is 1, yet the
    // last row is left open. Only when the last row closes as well do all rows form one statement.
    if (statements < 2) {
        if (!closes(lastRow())) {
            frame(lastRow(), ColRule);
            message(QStringLiteral("Last Rule can not be an AND or an OR\r\n") + kCorrect);
            return false;
        }
        return true;
    }
    message(QStringLiteral("Only one filter statement allowed. You can combine multiple filters using AND or OR\r\n")
        + kCorrect);
    return false;
}

std::shared_ptr<Branch> PanelFilterRules::saveFilters() const
{
    std::shared_ptr<Branch> saved;
    try {
        auto current = std::make_shared<Branch>();
        for (int row = 1; row <= lastRow(); ++row) {
            auto criterion = std::make_shared<BranchCriteria>();
            criterion->Heading = text(row, ColField);
            criterion->Expression = text(row, ColExpression).toInt();
            criterion->value = text(row, ColValue);
            // Both spellings of the end, empty and "0", are stored as 0, which is also what
            // completes the branch below.
            criterion->Rule = closes(row) ? 0 : text(row, ColRule).toInt();
            current->Criteria().Add(criterion);
            // Criteria gather in current until a row closes it. The rules AND, OR, none give one
            // branch of three criteria with rules 1, 2, 0. Rows after the last closing one never
            // reach saved.
            if (criterion->Rule == 0) {
                saved = current;
                current = std::make_shared<Branch>();
            }
        }
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), QStringLiteral("SaveFilters"));
    }
    return saved;
}

// The result stays a double so that ok() can compare it with its limits before the cast to
// int32_t, which is undefined for a number out of range. "2.5" gives 2 and "3.5" gives 4.
std::optional<double> PanelFilterRules::numberIn(const QString& text)
{
    if (!Rt::isNumeric(text))
        return std::nullopt;
    // The nearest whole number, halves to the even one (the default rounding of the floating
    // point unit).
    return std::nearbyint(Rt::valUnbounded(text));
}

PanelFilterRules::OkResult PanelFilterRules::ok()
{
    OkResult result;
    if (mOption < 0 || mOption >= options().size()) {
        message(QStringLiteral("Please specify a sampling option"));
        result.focus = Focus::Options;
        return result;
    }
    // Only the random selection demands a limit. For the other options an empty box gives a
    // SampleSize of 0.
    if (mOption == 1 && limitText.isEmpty()) {
        message(QStringLiteral("Please specify the number of random panelists to select"));
        result.focus = Focus::Limit;
        return result;
    }
    // The days text is read only while its box is shown; left over from another option, it is
    // ignored and Days becomes 0.
    const std::optional<double> days = daysShown() ? numberIn(daysText) : std::nullopt;
    if (daysShown() && !days) {
        message(QStringLiteral("Days must be a number"));
        result.focus = Focus::Days;
        return result;
    }
    // 24855 days are 2147472000 seconds, just below the 32-bit limit of 2147483647; one more day
    // would exceed it. The number is already rounded here, so "24855.4" passes as 24855.
    if (days && (*days < 0 || *days > kMostDays)) {
        message(QStringLiteral("Days must be a number from 0 to %1").arg(kMostDays));
        result.focus = Focus::Days;
        return result;
    }
    const std::optional<double> limit = numberIn(limitText);
    if (limit && (*limit < 0 || *limit > INT32_MAX)) {
        message(QStringLiteral("The number of panelists must be a number from 0 to %1").arg(INT32_MAX));
        result.focus = Focus::Limit;
        return result;
    }
    std::shared_ptr<Branch> filter;
    if (includeFilter) {
        // Stays false when the check throws, so that an error leaves the dialog open instead of
        // building an unchecked filter.
        bool valid = false;
        try {
            valid = validate();
        } catch (const AppError& error) {
            Debug_Log(error.number(), error.text(), QStringLiteral("ValidateFilters"));
        }
        if (!valid)
            return result;
        filter = saveFilters();
    }
    PanelSample sample;
    sample.SampleType = mOption + 1;
    sample.Days = days ? int32_t(*days) : 0;
    sample.SampleSize = limit ? int32_t(*limit) : 0;
    if (includeFilter && rows() > 1) {
        // "All Panelists" with criteria becomes the type Filtered. The other options keep their
        // type and carry the filter along with it.
        if (sample.SampleType == PanelSample::All)
            sample.SampleType = PanelSample::Filtered;
        sample.Filter = filter;
    }
    result.sample = sample;
    return result;
}
