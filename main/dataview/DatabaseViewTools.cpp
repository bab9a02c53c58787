// The response data window's layout and record commands.
#include "dataview/DatabaseView.h"

#include "appenv/ApplicationData.h"
#include "datastores/DBImport.h"
#include "datastores/VlmSurvey.h"
#include "dataview/DataViewCommands.h"
#include "dataview/DatabaseTestDataDialog.h"
#include "files/File_ReadWrite.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/AppWaitCursor.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/gui/Grid.h"
#include "host/gui/GridColor.h"
#include "model/IDataConnection.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "platform/CommonDialogs.h"
#include "platform/InputBoxEx.h"
#include "platform/ListDialog.h"
#include "platform/TextSelection.h"
#include "platform/fg_Helpers.h"
#include "richtext/SpellChecker.h"
#include "richtextui/SpellingDialogs.h"
#include "webdialogs/BrowserPreview.h"
#include "webgen/TextOutputs.h"

#include <QPlainTextEdit>
#include <cmath>

namespace {

// A point is 20 twips. The grid's column widths and row heights are in twips while the user is
// asked in points, so sizes are divided by this on the way into the prompt and multiplied by it on
// the way back.
constexpr int kTwipsPerPoint = 20;
constexpr int kMinColPoints = 1;
// The upper limits also keep the later conversion to int16_t in range: 400 points are 8000 twips
// and 256 points are 5120, well below 32767. A higher limit must stay under 1638 points.
constexpr int kMaxColPoints = 400;
constexpr int kMinRowPoints = 4;
constexpr int kMaxRowPoints = 256;
// Deleting more rows than this shows the progress window.
constexpr int kDeleteProgressAfter = 50;

// Drawing off while it lives, on again however the work ends.
struct RedrawOff {
    // The destructor switches drawing on without looking at the earlier state, so these objects
    // must not be nested: the inner one would turn drawing on while the outer one still lives.
    explicit RedrawOff(Grid& grid)
        : g(grid)
    {
        g.setRedraw(false);
    }
    ~RedrawOff() { g.setRedraw(true); }
    Grid& g;
};

// Twips as points, halves to the even number.
int proposedPoints(int twips)
{
    // Under the default rounding mode 250 twips (12.5 points) give 12 and 270 twips (13.5 points)
    // give 14. The result is only the proposal in the prompt, so a size between two points is
    // changed only if the user confirms.
    return int(std::nearbyint(double(twips) / kTwipsPerPoint));
}

// Asks for a size in points; the size or InputBoxEx::Cancelled.
int askPoints(Prompter& prompts, const QString& what, const QString& noun, const QString& title, int proposal,
    int minimum, int maximum)
{
    const QString error = QStringLiteral("The %1 must be a number, specified in points, between %2 and %3.")
                              .arg(noun)
                              .arg(minimum)
                              .arg(maximum);
    const QString prompt = QStringLiteral("%1 (between %2 and %3): ").arg(what).arg(minimum).arg(maximum);
    // The limits go in twice: as text in the prompt and the error message, and as the int16_t
    // range that is enforced. Callers must compare the result with InputBoxEx::Cancelled before
    // converting it to twips.
    return InputBoxEx::GetIntInRange(
        prompts, prompt, title, QString::number(proposal), int16_t(minimum), int16_t(maximum), error);
}

} // namespace

// --- Layout ---------------------------------------------------------------------------------------

void DatabaseView::Rv_Grid_HideCols()
{
    // Hides the selected columns and then moves the cursor off them. With 10 columns, hiding 3 to
    // 5 puts the cursor on column 6; hiding 7 to 9 leaves nothing to the right, so it goes to
    // column 2, the first response column. Rv_DeleteRecords also calls this when the user accepts
    // hiding columns instead of deleting them.
    guarded(QStringLiteral("Rv_Grid_HideCols"), [&] {
        const GridRect sel = mGrid->selection();
        // A selection that begins in column 0 takes in the row headings and is left alone.
        if (sel.col1 == 0)
            return;
        RedrawOff off(*mGrid);
        for (int c = sel.col1; c <= sel.col2; ++c)
            mGrid->setColHidden(c, true);
        const int row = mGrid->Row();
        if (sel.col2 + 1 < mGrid->Cols())
            mGrid->select(row, sel.col2 + 1, row, sel.col2 + 1);
        else if (mGrid->Cols() >= 3)
            mGrid->select(row, 2, row, 2);
    });
}

void DatabaseView::Rv_Grid_HideRows()
{
    guarded(QStringLiteral("Rv_Grid_HideRows"), [&] {
        const GridRect sel = mGrid->selection();
        // A selection that reaches the heading row hides nothing, so the column captions stay
        // visible.
        if (sel.row1 == 0)
            return;
        RedrawOff off(*mGrid);
        for (int r = sel.row1; r <= sel.row2; ++r)
            mGrid->setRowHidden(r, true);
        if (sel.row2 + 1 < mGrid->Rows()) {
            // Column 1 holds the record key and is present in every row, so the cursor lands there
            // whatever columns the store has.
            mGrid->select(sel.row2 + 1, 1, sel.row2 + 1, 1);
        } else {
            // No row after the block: the nearest shown row above it.
            for (int r = sel.row1 - 1; r >= 1; --r)
                if (!mGrid->rowHidden(r)) {
                    // If every row above the block is hidden too, the loop ends without a match
                    // and the selection stays where it was.
                    mGrid->select(r, 1, r, 1);
                    break;
                }
        }
        // The statistics over the rows still shown.
        Rv_UpdateStatGrid();
    });
}

void DatabaseView::Rv_Grid_ShowSpecificCols()
{
    // Offers the captions of the hidden columns in a list and shows the one chosen. The headings
    // are added in the order of the hidden vector, which is what lets the position in the list be
    // turned back into a grid column.
    guarded(QStringLiteral("Rv_Grid_ShowSpecificCols"), [&] {
        std::vector<int> hidden;
        // The search starts at the first response column, so a hidden record key column (column 1)
        // is not offered here.
        for (int c = 2; c < mGrid->Cols(); ++c)
            if (mGrid->colHidden(c))
                hidden.push_back(c);
        if (hidden.empty()) {
            mPrompts.message({ QStringLiteral("There are no hidden columns."),
                QStringLiteral("No Hidden Columns to Show"), PromptIcon::Information });
            return;
        }
        CoreCollection headings;
        for (int c : hidden)
            headings.Add(fg_GetCellText(*mGrid, 0, c));
        const int chosen
            = ListDialog::GetChoiceIndex(mPrompts, headings, 1, QStringLiteral("Show Hidden Column"), 1, false);
        if (chosen < 1 || chosen > int(hidden.size()))
            return;
        // The choice counts from 1. With columns 4, 7 and 9 hidden, choice 2 reads hidden[1] and
        // shows column 7 again. The range check above catches every result that names no entry.
        mGrid->setColHidden(hidden[size_t(chosen - 1)], false);
    });
}

void DatabaseView::Rv_Grid_FreezeColumns()
{
    // The index of the current column is used as the number of frozen columns. Without a current
    // column the index can be negative, and the clamp turns that into 0, which freezes nothing.
    guarded(QStringLiteral("Rv_Grid_FreezeColumns"), [&] { mGrid->frozen().setFrozenCols(std::max(mGrid->Col(), 0)); });
}

void DatabaseView::Rv_Grid_UnreezeColumns()
{
    guarded(QStringLiteral("Rv_Grid_UnreezeColumns"), [&] { mGrid->frozen().setFrozenCols(0); });
}

void DatabaseView::Rv_Grid_SetColWidth()
{
    try {
        int col = mGrid->Col();
        // The row heading and the record key column are not sized here: the cursor moves to the
        // first response column, and a grid without response columns ends the command before the
        // prompt.
        if (col <= 1) {
            if (mGrid->Cols() < 3)
                return;
            mGrid->setCol(2);
            col = 2;
        }
        const int points = askPoints(mPrompts, QStringLiteral("Column width"), QStringLiteral("column width"),
            QStringLiteral("Column Width"), proposedPoints(mGrid->ColWidth(col)), kMinColPoints, kMaxColPoints);
        if (points == InputBoxEx::Cancelled)
            return;
        // The width goes to the selected columns, although the proposal came from the current
        // column alone. The cast is within range because askPoints accepts at most kMaxColPoints.
        fg_SetSelectedColWidth(*mGrid, int16_t(points * kTwipsPerPoint));
    } catch (const AppError& e) {
        Debug_Log(
            e.number(), QStringLiteral("Error in setting the column width"), QStringLiteral("Rv_Grid_SetColWidth"));
    }
}

void DatabaseView::Rv_Grid_SetRowHeight()
{
    try {
        // Without a current row the heading row's height serves as the proposal.
        const int row = std::max(mGrid->Row(), 0);
        const int points = askPoints(mPrompts, QStringLiteral("Row height"), QStringLiteral("row height"),
            QStringLiteral("Row Height"), proposedPoints(mGrid->RowHeight(row)), kMinRowPoints, kMaxRowPoints);
        if (points == InputBoxEx::Cancelled)
            return;
        fg_SetSelectedRowHeight(*mGrid, int16_t(points * kTwipsPerPoint));
    } catch (const AppError& e) {
        Debug_Log(
            e.number(), QStringLiteral("Error in setting the row height"), QStringLiteral("Rv_Grid_SetRowHeight"));
    }
}

void DatabaseView::Rv_Grid_SetColorDlg()
{
    guarded(QStringLiteral("Rv_Grid_SetColorDlg"), [&] {
        // The grid's text colour, as the colour it shows.
        int32_t color = GridColor::resolve(mGrid->appearance().foreColor());
        // The dialog starts from the colour passed in and puts the user's choice into the same
        // variable, so the colour must be resolved to a real one first.
        if (!Prompt_ColorDialog(color))
            return;
        fg_SetSelectedColor(*mGrid, color);
    });
}

void DatabaseView::Rv_Grid_SetFont()
{
    guarded(QStringLiteral("Rv_Grid_SetFont"), [&] {
        const int row = std::max(mGrid->Row(), 0);
        const int col = std::max(mGrid->Col(), 0);
        // The proposal is the font of the current cell, but the choice is applied to the whole
        // selection.
        QFont font = mGrid->Cell(Grid::CellFont, row, col).value<QFont>();
        if (!Prompt_FontDialog(font))
            return;
        fg_SetSelectedFont(*mGrid, font);
        fg_ShowCurrentCell(*mGrid);
    });
}

// --- Records --------------------------------------------------------------------------------------

void DatabaseView::Rv_NewRecBlank()
{
    // The store comes first: it creates the record and returns its key, and only then does the
    // grid get a row. This keeps the grid from showing a record the store does not have.
    if (!mSurvey || !mSurvey->DataConnection())
        return;
    guarded(QStringLiteral("Rv_NewRecBlank"), [&] {
        App_SetStatusText(QStringLiteral("Adding a new record"));
        const QString key = mSurvey->DataConnection()->AddBlankRecord();
        // An empty key means no record was added, so the grid keeps its rows.
        if (key.isEmpty())
            return;
        // Row indexes start at 0, so the old row count is the index of the appended row: with 11
        // rows, the new record is row 11. The count must be raised before the key can be written
        // there.
        const int row = mGrid->Rows();
        mGrid->setRows(row + 1);
        mGrid->setTextMatrix(row, 1, key);
        // The cursor goes to the first response column, ready for typing, or to the last column
        // when the store has no response fields.
        const int col = mGrid->Cols() > 2 ? 2 : mGrid->Cols() - 1;
        mGrid->select(row, col, row, col);
        fg_ShowCurrentCell(*mGrid);
        Rv_UpdateStatus();
        mGrid->setFocus();
    });
}

void DatabaseView::Rv_NewRec(int RecordSource)
{
    if (!mSurvey)
        return;
    guarded(QStringLiteral("Rv_NewRecFile"), [&] {
        DBImport import(mPrompts, mServices.importHooks);
        import.AddRecords(*mSurvey, RecordSource);
    });
    // The import is given the survey and not the grid, so its records appear only after this
    // reload. It runs whatever number of records was added.
    Rv_Grid_Refresh();
}

void DatabaseView::Rv_InsertTestRecords()
{
    if (!mSurvey)
        return;
    guarded(QStringLiteral("Rv_InsertTestRecords"), [&] {
        DatabaseTestDataDialog dialog(mPrompts, this);
        dialog.Af_Open(*mSurvey);
    });
    // As in Rv_NewRec, the dialog works on the survey alone, and the grid has to be loaded again
    // to show what it added.
    Rv_Grid_Refresh();
}

// Sorts the selection into three cases. In a grid of 11 rows and 8 columns, rows 1 to 10 with
// columns 1 to 7 mean all records and need a Yes; rows 1 to 10 with columns 3 to 4 are taken as a
// column selection and lead to the offer to hide them; rows 4 to 6 are deleted without a question.
// The rules delete from the store first, and the grid then drops the rows they report.
void DatabaseView::Rv_DeleteRecords()
{
    if (!mRules)
        return;
    guarded(QStringLiteral("Rv_DeleteRecords"), [&] {
        if (mGrid->Rows() <= 1)
            return;
        const GridRect sel = mGrid->selection();
        const int lastRow = mGrid->Rows() - 1;
        const int lastCol = mGrid->Cols() - 1;
        const QString title = QStringLiteral("Delete Records");
        if (sel.col2 == lastCol && sel.row2 == lastRow && sel.row1 <= 1 && sel.col1 <= 1) {
            if (mPrompts.message(
                    { QStringLiteral("This will delete all records in the database. Do you want to continue?"), title,
                        PromptIcon::Critical, PromptButtons::YesNo })
                != PromptAnswer::Yes)
                return;
        } else if (sel.row2 == lastRow && sel.row1 == 1 && mGrid->Rows() > 2) {
            // The test for more than two rows matters with a single record: there, any selected
            // cell spans the full height of the grid, and it must count as a record and not as a
            // column.
            if (mPrompts.message(
                    { QStringLiteral("You can't delete columns from the underlying database, but you can hide "
                                     "them.\r\nDo you want to hide the selected columns instead?"),
                        title, PromptIcon::Critical, PromptButtons::YesNo })
                == PromptAnswer::Yes)
                Rv_Grid_HideCols();
            return;
        }
        const AppWaitCursor wait;
        std::optional<AppProgress> progress;
        // The heading row is not counted. Rows 1 to 50 are deleted without the progress window,
        // rows 1 to 51 with it.
        if (sel.row2 - std::max(sel.row1, 1) + 1 > kDeleteProgressAfter)
            progress.emplace(title, QStringLiteral("Deleting the records"), true);
        // The callback returns false to stop the deletion once the user cancels. Only the rows in
        // the returned list are removed from the grid, so it stays in step with the store after a
        // partial run.
        const std::vector<int> deleted = mRules->DeleteRecords(sel, [&](int done, int total) {
            if (!progress)
                return true;
            progress->step(done, total);
            return !progress->cancelled();
        });
        RedrawOff off(*mGrid);
        // Bottom up, so that removing a row moves none still to come.
        for (int row : deleted)
            mGrid->removeItem(row);
    });
    // A return inside the block above leaves only the lambda, so these updates also follow a
    // declined question or an empty grid.
    Rv_UpdateStatus();
    followChanges();
    UpdateMenus();
}

void DatabaseView::Rv_ProfileRecord(const QString& FileName)
{
    guarded(QStringLiteral("Rv_ProfileRecord"), [&] {
        // A row can be out of sight in two ways, hidden or with a height of 0, and both keep it
        // out of the report.
        const auto shown = [&](int row) { return !mGrid->rowHidden(row) && mGrid->RowHeight(row) != 0; };
        const auto anyShown = [&](int from, int to) {
            for (int row = std::max(from, 1); row <= to && row < mGrid->Rows(); ++row)
                if (shown(row))
                    return true;
            return false;
        };
        // The selection can be dragged upwards, which leaves the current row at its lower end:
        // current row 8 with selection end 3 gives rows 3 to 8.
        const int first = std::min(mGrid->Row(), mGrid->cursor().rowSel());
        const int last = std::max(mGrid->Row(), mGrid->cursor().rowSel());
        // No current row: none at all, or no record to stand on (a store without records, every
        // record hidden or filtered out), or a current row among hidden ones only.
        if (mGrid->Row() == -1 || !anyShown(1, mGrid->Rows() - 1) || (mGrid->Row() > 0 && !anyShown(first, last))) {
            mPrompts.message({ QStringLiteral("At least one record must be selected."),
                QStringLiteral("Profile Record"), PromptIcon::Information });
            return;
        }
        if (mGrid->Row() <= 0 || !mSurvey || !mSurvey->GetQuestionnaire())
            return;
        const QString kind = ListDialog::GetChoiceString(mPrompts, QStringLiteral("As Text Report|As HTML Report"), 14,
            QStringLiteral("Profile Report"), QString(), false);
        if (kind.isEmpty())
            return;
        const bool html = kind == QLatin1String("As HTML Report");
        Questionnaire& questionnaire = *mSurvey->GetQuestionnaire();
        QString report;
        for (int row = std::max(first, 1); row <= last && row < mGrid->Rows(); ++row) {
            if (!shown(row))
                continue;
            // The questionnaire carries the answers of one record at a time as preselections.
            // Without clearing them, answers of the previous record would remain where the next
            // one sets none.
            for (const auto& entry : *questionnaire.Questions())
                entry.item->ClearPreselection();
            for (int col = 2; col < mGrid->Cols(); ++col) {
                const QString field = mGrid->colKey(col);
                // The column key is the field name by which the question is found; a column that
                // belongs to no question is passed over.
                if (const std::shared_ptr<IQuestion> question = questionnaire.GetQuestion(field))
                    question->ProfilePreselection(field, fg_GetCellText(*mGrid, row, col));
            }
            // The HTML report ends the loop at once, so it shows the first visible record of the
            // selection. The text report goes on and collects all visible ones, with a dashed line
            // between two records.
            if (html) {
                GenHtml_ProfileRecord(mPrompts, questionnaire);
                return;
            }
            if (!report.isEmpty())
                report += QString(76, u'-') + QStringLiteral("\r\n\r\n");
            report += GenText(mPrompts, questionnaire, true);
        }
        if (html)
            return;
        // A caller that names no file gets a generated .txt name from the application data.
        const QString file = FileName.isEmpty() ? appData().RandomFile(QStringLiteral("txt")) : FileName;
        if (file.isEmpty())
            return;
        File_Write(file, true, report);
        if (mServices.commands.openWithProgram)
            mServices.commands.openWithProgram(file);
    });
}

void DatabaseView::Rv_DataEntry()
{
    guarded(QStringLiteral("Rv_DataEntry"), [&] { mGrid->editing().editCell(); });
}

void DatabaseView::notAvailable(const QString& window)
{
    mPrompts.message({ QStringLiteral("The %1 is not available in this version.").arg(window),
        appEnv().productNameLong(), PromptIcon::Information });
}

// --- Spelling and thesaurus -----------------------------------------------------------------------

namespace {

bool isTypedAnswer(const std::shared_ptr<IQuestion>& question)
{
    // Accepts null, so the result of QuestionOfColumn can be passed in unchecked; a column without
    // a question counts as not typed.
    if (!question)
        return false;
    const QString type = question->XMLType();
    return type == QLatin1String("text") || type == QLatin1String("textarea");
}

// Cells checked before the progress window shows.
constexpr int kSpellingProgressAfter = 200;

} // namespace

void DatabaseView::mSpellcheck_DialogAction(int Action)
{
    // Only sets a flag. CheckSpelling reads it after each dialog, so the check ends there and not
    // inside this call.
    if (Action == 6)
        mSpellStopRequested = true;
}

void DatabaseView::CheckSpelling()
{
    if (!mRules || !mSurvey || !mSurvey->DataConnection())
        return;
    guarded(QStringLiteral("CheckSpelling"), [&] {
        // The flag is a member and keeps its value from the last run; left set, it would end this
        // check after its first dialog.
        mSpellStopRequested = false;
        GridRect range = mGrid->selection();
        // One selected cell is the normal state of the cursor, so it stands for the whole grid.
        // The two clamps below then keep the heading row and the record key column out of larger
        // selections too.
        if (range.row1 == range.row2 && range.col1 == range.col2)
            range = { 1, 2, mGrid->Rows() - 1, mGrid->Cols() - 1 };
        range.row1 = std::max(range.row1, 1);
        range.col1 = std::max(range.col1, 2);
        if (range.isEmpty())
            return;
        SpellChecker& checker = spellChecker();
        if (!checker.hasMainDictionary()) {
            mPrompts.message(
                { QStringLiteral("Spelling cannot be checked because no dictionary is chosen or the chosen one "
                                 "cannot be read. Choose a dictionary in the spelling options."),
                    QStringLiteral("Spelling"), PromptIcon::Warning });
            return;
        }
        IDataConnection& store = *mSurvey->DataConnection();
        // The first factor is widened to 64 bits before the multiplication, so a large grid cannot
        // overflow. Rows 1 to 50 in columns 2 to 6 make 250 cells, enough for the progress window.
        const int64_t cells = int64_t(range.row2 - range.row1 + 1) * (range.col2 - range.col1 + 1);
        std::optional<AppProgress> progress;
        if (cells > kSpellingProgressAfter)
            progress.emplace(QStringLiteral("Spelling"), QStringLiteral("Checking the typed answers"), true);
        int64_t done = 0;
        for (int col = range.col1; col <= range.col2; ++col) {
            const std::shared_ptr<IQuestion> question = mRules->QuestionOfColumn(col);
            if (!question)
                continue;
            mGrid->setCol(col);
            if (!isTypedAnswer(question)) {
                // The cells of a skipped column still count as done, since they are part of the
                // total shown by the progress window.
                done += range.row2 - range.row1 + 1;
                continue;
            }
            const QString field = mGrid->colKey(col);
            for (int row = range.row1; row <= range.row2; ++row) {
                if (progress) {
                    progress->step(++done, cells);
                    if (progress->cancelled())
                        return;
                }
                // The whole stored value, which the correction replaces whole.
                const QString text = mRules->ZoomText(row, col);
                if (text.isEmpty())
                    continue;
                mGrid->setRow(row);
                fg_ShowCurrentCell(*mGrid);
                // The dialog works on a text selection, so the cell's value is put in an edit that
                // is never shown; corrections collect there and are read back afterwards.
                QPlainTextEdit edit;
                edit.setPlainText(text);
                const std::unique_ptr<TextSelection> cell = TextSelection::of(&edit);
                SpellingDialog dialog(mPrompts, *cell, checker, this);
                // Without a misspelt word the dialog is not opened and the check moves to the next
                // row.
                if (!dialog.findNext(0))
                    continue;
                if (dialog.exec() != QDialog::Accepted)
                    mSpellcheck_DialogAction(6);
                // This return comes before the text is read back, so the cell in which the user
                // stopped is not written. Cells corrected earlier are already in the store.
                if (mSpellStopRequested)
                    return;
                const QString checked = edit.toPlainText();
                if (checked == text)
                    continue;
                const bool stored = store.UpdateField(mRules->RecordKey(row), field, checked);
                // The grid takes the correction only if the store accepted it; otherwise the cell
                // keeps its text.
                mGrid->setTextMatrix(row, col, stored ? checked : mGrid->TextMatrix(row, col));
            }
        }
    });
    // Also reached after a cancelled check, because cells corrected before that have changed the
    // statistics.
    followChanges();
}

void DatabaseView::CheckThesaurus()
{
    if (!mRules || !mSurvey || !mSurvey->DataConnection())
        return;
    guarded(QStringLiteral("CheckThesaurus"), [&] {
        const int row = mGrid->Row();
        const int col = mGrid->Col();
        // The heading row, the record key column and a missing current cell are ruled out before
        // any index is used.
        if (row < 1 || col < 2 || row >= mGrid->Rows() || col >= mGrid->Cols())
            return;
        if (!isTypedAnswer(mRules->QuestionOfColumn(col)))
            return;
        // The whole stored value is looked up, not a word within it, and the replacement takes the
        // place of the whole value.
        const QString text = mRules->ZoomText(row, col);
        const QString replacement = mServices.thesaurus(this, text);
        if (replacement.isEmpty() || replacement == text)
            return;
        if (mSurvey->DataConnection()->UpdateField(mRules->RecordKey(row), mGrid->colKey(col), replacement))
            mGrid->setTextMatrix(row, col, replacement);
    });
    followChanges();
}
