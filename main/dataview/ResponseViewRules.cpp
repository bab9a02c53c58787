/*
 * Turns the grid's events into writes to the response store and keeps grid, store and undo records
 * in step. A typed, pasted, cleared or replaced value goes to UpdateField first; only when the
 * store accepts it does it enter the grid cell and the operation's DBEdit. Finished edits land on
 * mUndo, and Undo and Redo hand them from one stack to the other. Whether a column is coded is
 * read from its comboList in the grid, which UpdateDataView sets, so changing the lists changes
 * what editing, Paste and Replace accept. Grid and prompter are held by reference and must outlive
 * the object.
 */
#include "dataview/ResponseViewRules.h"

#include "datastores/VlmSurvey.h"
#include "host/AppError.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "model/IDataConnection.h"
#include "model/IDataView.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "platform/CommonDialogs.h"
#include "platform/SearchDescription.h"

#include <QStringList>

const char* const ResponseViewRules::kPasteTitle = "Paste Error";
const char* const ResponseViewRules::kKeyColumnText = "You cannot paste over the record key.";
const char* const ResponseViewRules::kHeadingsText = "You cannot paste over the headings of the grid.";
const char* const ResponseViewRules::kShapeText = "The information cannot be pasted because the Copy area and the "
                                                  "Paste area are not the same size and shape.";
const char* const ResponseViewRules::kClearQuestion
    = "Are you sure you want to clear the contents of the selected cells?";
const char* const ResponseViewRules::kClearTitle = "Clear Selected Cells";

namespace {

constexpr int kKeyColumn = 1;
// Everything left of this column holds no answer; the loops over fields start here, and ReplaceAll
// divides by the number of columns from here on.
constexpr int kFirstField = 2;
// EditStart compares it with a lower-cased field name, so it must stay in lower case.
const QLatin1String kTimeSubmitted("time_submitted");

// The store's batch around the writes of one operation: EndBatch keeps what was written however
// the operation ends.
class Batch {
public:
    explicit Batch(IDataConnection& store)
        : mStore(store)
    {
        mStore.BeginBatch();
    }
    // Runs on an early return or an exception as well, so BeginBatch is not left without its
    // EndBatch.
    ~Batch() { mStore.EndBatch(); }
    // A copy would call EndBatch a second time for a single BeginBatch.
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    IDataConnection& mStore;
};

// Lines at CR LF, CR or LF; a final line break adds no line.
QStringList clipLines(QString text)
{
    // CR LF has to be folded before the lone LF; otherwise "a\r\nb" would split into "a", an empty
    // line and "b". With this order "a\r\nb\n" becomes "a\rb\r" and, after the chop, two lines.
    text.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(u'\n', u'\r');
    if (text.endsWith(u'\r'))
        text.chop(1);
    // Splitting keeps empty parts, so even an empty text gives one line and Paste can rely on a
    // first line.
    return text.split(u'\r');
}

} // namespace

// The survey may be null: questionnaire() then answers null, while store() throws.
ResponseViewRules::ResponseViewRules(Prompter& prompter, GridStore& grid, std::shared_ptr<VlmSurvey> survey)
    : mPrompts(prompter)
    , mGrid(grid)
    , mSurvey(std::move(survey))
{
}

// Throws rather than returning null, so callers use the result unchecked. The pointer is borrowed
// from the survey's connection and must not be deleted.
IDataConnection* ResponseViewRules::store() const
{
    IDataConnection* s = mSurvey ? mSurvey->DataConnection().get() : nullptr;
    if (!s)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The window has no open response store."));
    return s;
}

Questionnaire* ResponseViewRules::questionnaire() const
{
    return mSurvey ? mSurvey->GetQuestionnaire().get() : nullptr;
}

QString ResponseViewRules::StatusText(const GridStore& grid, int row1, int row2)
{
    // The heading row is not a record; the max keeps a grid without rows at 0 instead of -1.
    const int records = std::max(grid.rows() - 1, 0);
    // A first row below 1 takes the one-row form whatever row2 is: with 5 records, rows -1 and -1
    // give "Row 1 of 5", and rows 2 and 4 give "Rows 2-4 of 5" below.
    if (row1 == row2 || row1 < 1)
        return QStringLiteral("Row %1 of %2").arg(row1 < 1 ? 1 : row1).arg(records);
    return QStringLiteral("Rows %1-%2 of %3").arg(row1).arg(row2).arg(records);
}

QString ResponseViewRules::RecordKey(int row) const
{
    // Row 0 passes this test and yields the heading's text, so a caller that wants a record must
    // start at row 1.
    if (row < 0 || row >= mGrid.rows() || mGrid.cols() <= kKeyColumn)
        return QString();
    return mGrid.text(row, kKeyColumn);
}

// Null covers several cases alike: no questionnaire, a column outside the fields, a column without
// a key, or a field no question owns. EditStart and UpdateCell treat them all as not writable.
std::shared_ptr<IQuestion> ResponseViewRules::QuestionOfColumn(int col) const
{
    Questionnaire* q = questionnaire();
    if (!q || col < kFirstField || col >= mGrid.cols())
        return nullptr;
    const QString field = mGrid.column(col).key;
    if (field.isEmpty())
        return nullptr;
    return q->GetQuestion(field);
}

// Changes only the lists, not the cells: they go on holding stored codes, and the list decides
// what is shown for them.
void ResponseViewRules::UpdateDataView(bool viewAsText)
{
    guarded(QStringLiteral("Rv_UpdateDataView"), [&] {
        Questionnaire* q = questionnaire();
        if (!q)
            return;
        const std::shared_ptr<FieldCatalogue> fields = q->FieldData();
        if (!fields)
            return;
        for (int c = kFirstField; c < mGrid.cols(); ++c) {
            const std::shared_ptr<IDataView> supplier = fields->find(mGrid.column(c).key);
            if (supplier)
                mGrid.column(c).comboList = GridComboList(supplier->ColComboList(viewAsText));
        }
    });
}

std::optional<int> ResponseViewRules::EditStart(int row, int col) const
{
    // The bounds come first because the column's key is read right after.
    if (col <= kKeyColumn || row <= 0 || row >= mGrid.rows() || col >= mGrid.cols())
        return std::nullopt;
    if (mGrid.column(col).key.toLower() == kTimeSubmitted)
        return std::nullopt;
    const std::shared_ptr<IQuestion> question = QuestionOfColumn(col);
    if (!question)
        return std::nullopt;
    // Tested before the question's type, so a column with a list gets no limit whatever its
    // question is. kNoLimit is 0, so callers must test whether a value is present, not whether it
    // is nonzero.
    if (!mGrid.column(col).comboList.isEmpty())
        return kNoLimit;
    return question->XMLType() == QLatin1String("textarea") ? kNoLimit : kTextLimit;
}

bool ResponseViewRules::EditEnded(int row, int col, const QString& newText, const QString& startText)
{
    return guarded(QStringLiteral("DataGrid_AfterEdit"), false, [&] {
        if (newText == startText)
            return false;
        // Only exactly one space means empty; two spaces are passed on as typed. The start text
        // travels along as the old value, for undo and for a refused write.
        return UpdateCell(row, col, newText == QLatin1String(" ") ? QString() : newText, startText);
    });
}

bool ResponseViewRules::UpdateCell(int row, int col, const QString& NewValue, const QString& OldValue)
{
    return guarded(QStringLiteral("Rv_UpdateCell"), false, [&] {
        const QString key = RecordKey(row);
        // The key is read before QuestionOfColumn checks the range, so col must be a column of the
        // grid.
        const QString field = mGrid.column(col).key;
        const std::shared_ptr<IQuestion> question = QuestionOfColumn(col);
        if (!question)
            return false;
        // The question may turn the typed text into another form; that form is what is stored and
        // shown, so the cell can end up different from what was typed.
        QString value = question->FieldValue(field, NewValue);
        if (value == QLatin1String("0"))
            value = NewValue;
        if (!store()->UpdateField(key, field, value)) {
            // The editor may already have changed the cell, so the old text is set explicitly to
            // match the store again.
            mGrid.setText(row, col, OldValue);
            return false;
        }
        mGrid.setText(row, col, value);
        DBEdit edit;
        edit.RecordEdited(key, field, NewValue, OldValue);
        push(std::move(edit));
        return true;
    });
}

std::optional<QString> ResponseViewRules::ListValue(const GridComboList& list, const QString& text)
{
    // Only the wanted text is trimmed, not the list's labels or codes.
    const QString wanted = text.trimmed();
    // All labels are tried before any code. If code 1 is labelled "2" and code 2 is labelled
    // "Two", the text "2" gives code 1.
    for (const GridComboList::Item& item : list.items())
        if (item.label.compare(wanted, Qt::CaseInsensitive) == 0)
            return item.value;
    for (const GridComboList::Item& item : list.items())
        if (item.value == wanted)
            return item.value;
    return std::nullopt;
}

// Rows come in ascending order, which Paste's growing rectangle and DeleteRecords' backward walk
// depend on. Only the lower end is clipped to the grid; a negative row1 must be raised by the
// caller.
std::vector<int> ResponseViewRules::visibleRows(const GridRect& block) const
{
    std::vector<int> rows;
    for (int r = block.row1; r <= block.row2 && r < mGrid.rows(); ++r)
        if (!mGrid.rowProps(r).hidden)
            rows.push_back(r);
    return rows;
}

std::vector<int> ResponseViewRules::visibleCols(const GridRect& block) const
{
    std::vector<int> cols;
    for (int c = block.col1; c <= block.col2 && c < mGrid.cols(); ++c)
        if (!mGrid.column(c).hidden)
            cols.push_back(c);
    return cols;
}

void ResponseViewRules::push(DBEdit edit)
{
    mUndo.push_back(std::move(edit));
}

GridRect ResponseViewRules::Paste(const GridRect& selection, const QString& clipText)
{
    // Last row and column before the first mean an empty block; this is what each early return
    // below hands back.
    GridRect written { 0, 0, -1, -1 };
    guarded(QStringLiteral("Rv_EditPaste"), [&] {
        const QString title = QLatin1String(kPasteTitle);
        // The test after this one would catch the key column too; coming first gives it its own
        // message.
        if (selection.col1 == kKeyColumn) {
            mPrompts.message({ QLatin1String(kKeyColumnText), title, PromptIcon::Warning });
            return;
        }
        if (selection.row1 < 1 || selection.col1 < kFirstField) {
            mPrompts.message({ QLatin1String(kHeadingsText), title, PromptIcon::Warning });
            return;
        }
        if (clipText.isEmpty())
            return;
        const QStringList lines = clipLines(clipText);
        QList<QStringList> cells;
        for (const QString& line : lines)
            cells.append(line.split(u'\t'));
        const std::vector<int> rows = visibleRows(selection);
        const std::vector<int> cols = visibleCols(selection);
        const qsizetype width = cells.first().size();
        // A block of 2 visible rows and 3 visible columns needs 2 lines of 3 cells each; one
        // shorter line refuses the paste. Once this holds, the indices i and m fit both the cells
        // and the grid positions. A block with no visible rows fails as well, since there is at
        // least one line.
        bool sameShape = qsizetype(rows.size()) == cells.size() && qsizetype(cols.size()) == width;
        for (const QStringList& line : cells)
            sameShape = sameShape && line.size() == width;
        if (!sameShape) {
            mPrompts.message({ QLatin1String(kShapeText), title, PromptIcon::Information });
            return;
        }
        // Every value is settled before anything is written.
        QList<QStringList> values = cells;
        for (size_t i = 0; i < rows.size(); ++i) {
            for (size_t m = 0; m < cols.size(); ++m) {
                const GridComboList& list = mGrid.column(cols[m]).comboList;
                // Columns without a list take the pasted text unchanged.
                if (list.isEmpty())
                    continue;
                const QString& pasted = cells[qsizetype(i)][qsizetype(m)];
                // A blank would usually match no item of the list and refuse the whole paste; here
                // it empties the cell instead.
                if (pasted.trimmed().isEmpty()) {
                    values[qsizetype(i)][qsizetype(m)] = QString();
                    continue;
                }
                const std::optional<QString> value = ListValue(list, pasted);
                if (!value) {
                    mPrompts.message({ QStringLiteral("\"%1\" is no choice of the column %2, so nothing was "
                                                      "pasted (record %3).")
                                           .arg(pasted, mGrid.column(cols[m]).key, RecordKey(rows[i])),
                        title, PromptIcon::Warning });
                    // The batch has not begun yet, so leaving here has changed neither store nor
                    // grid.
                    return;
                }
                values[qsizetype(i)][qsizetype(m)] = *value;
            }
        }
        IDataConnection& s = *store();
        DBEdit edit;
        bool any = false;
        {
            // The inner scope ends the batch before the undo record is pushed.
            Batch batch(s);
            for (size_t i = 0; i < rows.size(); ++i) {
                const QString key = RecordKey(rows[i]);
                for (size_t m = 0; m < cols.size(); ++m) {
                    const int r = rows[i];
                    const int c = cols[m];
                    const QString field = mGrid.column(c).key;
                    const QString old = mGrid.text(r, c);
                    const QString& value = values[qsizetype(i)][qsizetype(m)];
                    if (!s.UpdateField(key, field, value)) {
                        // Ends the outer loop while the break ends the inner one; the loop's own
                        // increment goes past the size, which still fails its test.
                        i = rows.size();
                        break;
                    }
                    mGrid.setText(r, c, value);
                    edit.RecordEdited(key, field, value, old);
                    // The walk goes down and to the right, so the first written cell stays the top
                    // left corner and only the far edges grow. Writing (1,2), (1,3) and (2,2)
                    // gives rows 1-2, columns 2-3: a bounding rectangle, which can also span
                    // hidden cells.
                    written = any
                        ? GridRect { written.row1, written.col1, std::max(written.row2, r), std::max(written.col2, c) }
                        : GridRect { r, c, r, c };
                    any = true;
                }
            }
        }
        // A paste refused at its first cell leaves no empty step on the undo stack.
        if (any)
            push(std::move(edit));
    });
    return written;
}

bool ResponseViewRules::Clear(const GridRect& selection, bool prompt)
{
    return guarded(QStringLiteral("Rv_ClearCells"), false, [&] {
        // The question defaults to No, and is skipped when the caller passes prompt as false.
        if (prompt
            && mPrompts.message({ QLatin1String(kClearQuestion), QLatin1String(kClearTitle), PromptIcon::Warning,
                   PromptButtons::YesNo, PromptAnswer::No })
                == PromptAnswer::No)
            return false;
        GridRect block = selection;
        // A selection of the whole grid from (0,0) is thus cleared from (1,2) on, leaving headings
        // and keys alone.
        block.row1 = std::max(block.row1, 1);
        block.col1 = std::max(block.col1, kFirstField);
        IDataConnection& s = *store();
        DBEdit edit;
        {
            Batch batch(s);
            // Carries a refusal out of the inner loop, so no later row is tried; cells emptied
            // before it stay emptied and recorded.
            bool refused = false;
            for (int r : visibleRows(block)) {
                const QString key = RecordKey(r);
                for (int c : visibleCols(block)) {
                    const QString field = mGrid.column(c).key;
                    const QString old = mGrid.text(r, c);
                    if (!s.UpdateField(key, field, QString())) {
                        refused = true;
                        break;
                    }
                    mGrid.setText(r, c, QString());
                    edit.RecordEdited(key, field, QString(), old);
                }
                if (refused)
                    break;
            }
        }
        push(std::move(edit));
        return true;
    });
}

std::vector<int> ResponseViewRules::DeleteRecords(
    const GridRect& block, const std::function<bool(int done, int total)>& goOn)
{
    std::vector<int> deleted;
    guarded(QStringLiteral("Rv_DeleteRecords"), [&] {
        // The columns are given as 0 because visibleRows reads only the rows of the block.
        const std::vector<int> rows = visibleRows({ std::max(block.row1, 1), 0, block.row2, 0 });
        DBEdit edit;
        // The records deleted before a failure are kept for undo all the same.
        struct Keep {
            ResponseViewRules& rules;
            DBEdit& edit;
            const std::vector<int>& deleted;
            // keep is declared after edit and so is destroyed before it; edit is still alive when
            // it is moved from here.
            ~Keep()
            {
                if (!deleted.empty())
                    rules.push(std::move(edit));
            }
        } keep { *this, edit, deleted };
        int done = 0;
        // Going bottom up keeps the returned row numbers usable: removing row 5 from the grid does
        // not shift row 3, which comes after it.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            const QString key = RecordKey(*it);
            // A row without a key is not deleted but still counts as walked in the progress below.
            if (!key.isEmpty()) {
                const std::optional<FieldDictionary> record = store()->GetRecord(key);
                if (record && store()->DeleteRecord(key)) {
                    // Both lists are filled together, so a nonempty deleted means that edit has
                    // records to restore.
                    deleted.push_back(*it);
                    edit.RecordDeleted(key, *record);
                }
            }
            // For 3 rows goOn sees (1,3), (2,3) and (3,3). The row just reported is already
            // handled, so answering false spares only the rows above it.
            if (goOn && !goOn(++done, int(rows.size())))
                break;
        }
    });
    return deleted;
}

void ResponseViewRules::Undo()
{
    guarded(QStringLiteral("Rv_Undo"), [&] {
        if (mUndo.empty())
            return;
        // Moved out before the pop, which destroys the element.
        DBEdit edit = std::move(mUndo.back());
        mUndo.pop_back();
        edit.UndoAction(*store(), mGrid);
        mRedo.push_back(std::move(edit));
    });
}

void ResponseViewRules::Redo()
{
    guarded(QStringLiteral("Rv_Redo"), [&] {
        if (mRedo.empty())
            return;
        DBEdit edit = std::move(mRedo.back());
        mRedo.pop_back();
        // The same UndoAction as in Undo, with no direction passed; only the stacks the edit
        // leaves and enters differ.
        edit.UndoAction(*store(), mGrid);
        mUndo.push_back(std::move(edit));
    });
}

bool ResponseViewRules::ReplaceCell(SearchDescription& search, int row, int col)
{
    return guarded(QStringLiteral("DatabaseView.Af_Replace"), false, [&] {
        DBEdit edit;
        const bool on = replaceInto(search, row, col, &edit);
        // The return value cannot tell whether something was written, since a cell without a match
        // also answers true; the edit's kind can.
        if (edit.Kind() != DBEdit::NothingKept)
            push(std::move(edit));
        return on;
    });
}

void ResponseViewRules::ReplaceAll(SearchDescription& search, const std::function<void(int row, int col)>& atMatch)
{
    guarded(QStringLiteral("DatabaseView.Af_ReplaceAll"), [&] {
        // Besides giving the status, this keeps fields above zero for the division and remainder
        // in the loop.
        if (mGrid.rows() <= 1 || mGrid.cols() <= kFirstField) {
            search.StatusMessage = QStringLiteral("No data to search");
            return;
        }
        DBEdit edit;
        // What was replaced before a failure is one undo step all the same.
        struct Keep {
            ResponseViewRules& rules;
            DBEdit& edit;
            ~Keep()
            {
                if (edit.Kind() != DBEdit::NothingKept)
                    rules.push(std::move(edit));
            }
        } keep { *this, edit };
        // Declared after keep, so the batch ends first and the undo record is pushed afterwards.
        Batch batch(*store());
        const bool up = search.searchesUp();
        const int lastRow = mGrid.rows() - 1;
        const int fields = mGrid.cols() - kFirstField;
        const int cells = lastRow * fields;
        for (int n = 0; n < cells; ++n) {
            // One counter covers the cells row by row. With 4 rows and 5 columns there are 3
            // records of 3 fields, 9 cells: downwards n = 4 is row 2, column 3; upwards n = 0
            // gives k = 8, which is row 3, column 4. Hidden rows and columns are walked too,
            // unlike in Paste and Clear.
            const int k = up ? cells - 1 - n : n;
            const int row = 1 + k / fields;
            const int col = kFirstField + k % fields;
            if (!search.IsMatch(mGrid.displayText(row, col)))
                continue;
            if (atMatch)
                atMatch(row, col);
            // replaceInto may leave "Invalid data for this column" in the status; putting the
            // message back and ignoring the result lets one unsuitable cell pass without stopping
            // the run.
            const QString message = search.StatusMessage;
            replaceInto(search, row, col, &edit);
            search.StatusMessage = message;
        }
        // ReplaceCount is not reset here, so the total goes on from the value the search came
        // with.
        search.StatusMessage = CountedText(search.ReplaceCount, u"Replacement", u"Replacements");
    });
}

bool ResponseViewRules::replaceInto(SearchDescription& search, int row, int col, DBEdit* edit)
{
    if (mGrid.rows() <= 1) {
        search.StatusMessage = QStringLiteral("No data to search");
        return false;
    }
    if (row < 1 || row >= mGrid.rows())
        row = 1;
    // An impossible column falls back to the key column, which the next test refuses, whereas an
    // impossible row falls back to the first record.
    if (col < 0 || col >= mGrid.cols())
        col = kKeyColumn;
    if (col < kFirstField) {
        search.StatusMessage = QStringLiteral("Only answers can be replaced, not the record key");
        return false;
    }
    const QString source = mGrid.displayText(row, col);
    // No match still answers true, so the dialog goes on searching.
    if (!search.IsMatch(source))
        return true;
    QString replaced = source;
    // Replaces every occurrence in the cell in one pass: "a" by "aa" turns "aba" into "aabaa". It
    // still adds only one to ReplaceCount.
    replaced.replace(
        search.FindString, search.ReplaceString, search.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    QString value = replaced;
    const GridComboList& list = mGrid.column(col).comboList;
    if (!list.isEmpty()) {
        // The search works on the shown label, so the result has to be turned back into a code.
        // With 1 "Yes" and 2 "No", replacing "Yes" by "No" stores 2, while replacing "Y" by "M"
        // gives "Mes" and is refused.
        const std::optional<QString> code = ListValue(list, replaced);
        if (!code) {
            search.StatusMessage = QStringLiteral("Invalid data for this column");
            return false;
        }
        value = *code;
    }
    const QString key = RecordKey(row);
    const QString field = mGrid.column(col).key;
    // The stored text, not the shown label in source, so that undo puts the code back.
    const QString old = mGrid.text(row, col);
    // A refused write leaves cell, count and undo record as they were, and the answer is still
    // true.
    if (store()->UpdateField(key, field, value)) {
        mGrid.setText(row, col, value);
        ++search.ReplaceCount;
        if (edit)
            edit->RecordEdited(key, field, value, old);
    }
    return true;
}

QString ResponseViewRules::ZoomText(int row, int col)
{
    const QString shown = mGrid.displayText(row, col);
    // Any other length is answered from the grid alone, without needing an open store.
    if (shown.size() != kTextLimit)
        return shown;
    return store()->GetFieldValue(RecordKey(row), mGrid.column(col).key);
}
