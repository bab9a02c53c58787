// The rules of the response data window without its window: over the grid's data (GridStore) and
// the window's survey (its questionnaire and its store), they decide which cells may be edited,
// turn a finished edit, a paste, a clear or a replacement into writes to the store, keep the undo
// and redo stacks, build the status text and the column lists. The window (DatabaseView) shows the
// grid and hands its events here; every rule is tested without it.
//
// The grid's layout is the stores' (IDataConnection.h): row 0 the headings, column 0 blank,
// column 1 the record key, the field columns from 2 on, each keyed by its field name. A coded
// column keeps the stored code in its cells and shows the label of its list ("#code;label|...").
//
// Every write goes through the store's UpdateField; paste, clear and Replace All write inside the
// store's batch (BeginBatch/EndBatch: one transaction, a savepoint per write), so a refused write
// rolls back alone and the writes before it stay. Each editing operation that wrote a cell (an
// in-place edit, a paste, a clear, a Replace, a Replace All) pushes one undo record (DBEdit) holding
// the cells it wrote, also when the store refused part-way.
#pragma once

#include "datastores/DBEdit.h"
#include "host/GridStore.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IDataConnection;
class IQuestion;
class Questionnaire;
class Prompter;
class VlmSurvey;
struct SearchDescription;

class ResponseViewRules {
public:
    // The length an in-place editor takes: no limit for essays, else kTextLimit characters.
    static constexpr int kTextLimit = 255;
    static constexpr int kNoLimit = 0;

    // What the rules refuse is told through the prompter.
    ResponseViewRules(Prompter& prompter, GridStore& grid, std::shared_ptr<VlmSurvey> survey);

    GridStore& grid() { return mGrid; }
    const std::shared_ptr<VlmSurvey>& survey() const { return mSurvey; }

    // "Row R of N" when the block is one row (R is 1 when there is no selection, row1 -1), else
    // "Rows R1-R2 of N"; N is the number of records.
    static QString StatusText(const GridStore& grid, int row1, int row2);
    // The record key of the row; empty for a row that does not exist.
    QString RecordKey(int row) const;
    // The question that owns the column's field; null when none does.
    std::shared_ptr<IQuestion> QuestionOfColumn(int col) const;

    // Sets every field column's list from its field's supplier (IDataView::ColComboList) for the
    // choice of labels (true) or codes (false); a column of no field keeps its list.
    void UpdateDataView(bool viewAsText);

    // Whether an in-place edit of the cell may start, and then the editor's length (kNoLimit, or
    // kTextLimit); no value when refused: the heading row and column, the record key, the time of
    // submission, and a field that belongs to no question (nothing could store what is typed). A
    // coded column is edited with its list (kNoLimit).
    std::optional<int> EditStart(int row, int col) const;
    // The end of an in-place edit: nothing when the text is unchanged (exact comparison), a single
    // space empties the cell, else UpdateCell. True when something was written.
    bool EditEnded(int row, int col, const QString& newText, const QString& startText);
    // Writes the typed value of one cell through its question (IQuestion::FieldValue; an answer of
    // exactly "0" stores the typed text) and records it for undo; a refused write puts OldValue
    // back into the cell. True when written.
    bool UpdateCell(int row, int col, const QString& NewValue, const QString& OldValue);

    // Pastes the clipboard's text (cells separated by tabs, lines by CR LF, CR or LF; one final line
    // break ignored) over the selected block. The block must start on a record and a field column
    // and have the text's shape counted over its visible rows and columns; hidden rows and columns
    // are passed over, as Copy passes over them. A coded column takes a label (whole, in any case)
    // or a code (whole) of its list; the whole block is checked before anything is written, and a
    // value no item matches refuses the paste with a message naming the cell. The refusals are
    // told to the user (Prompter). The block of cells written; empty when nothing was.
    GridRect Paste(const GridRect& selection, const QString& clipText);
    // Empties the visible cells of the block's records and field columns after asking (when
    // prompt); false when the user said No. The record key and headings are never cleared.
    bool Clear(const GridRect& selection, bool prompt);

    // Deletes the records of the block's shown data rows from the bottom up: each record is read
    // first and enters the undo record only once the store has deleted it, so Undo never adds a
    // record that is still there; a record that cannot be read is not deleted (nothing could put
    // it back). goOn(done, total) is asked after each row walked; false stops there. The rows
    // deleted, bottom up (the caller removes them from the grid); one undo record holds exactly
    // their records, none when nothing was deleted.
    std::vector<int> DeleteRecords(const GridRect& block, const std::function<bool(int done, int total)>& goOn);

    // The stacks: one record per editing operation, newest last.
    bool CanUndo() const { return !mUndo.empty(); }
    bool CanRedo() const { return !mRedo.empty(); }
    // Whether the next Undo or Redo adds or deletes whole records (the grid is reloaded after it).
    bool UndoIsRecords() const { return CanUndo() && mUndo.back().Kind() == DBEdit::DeletedRecords; }
    bool RedoIsRecords() const { return CanRedo() && mRedo.back().Kind() == DBEdit::DeletedRecords; }
    void Undo();
    void Redo();

    // Replace on one cell (the find dialog's Replace): true when the dialog may search on. Columns
    // left of the field columns are refused; a cell without the find text is left as it is; in a
    // coded column the new text must be a whole label or code of the list ("Invalid data for this
    // column"). A replacement written is one undo step.
    bool ReplaceCell(SearchDescription& search, int row, int col);
    // Replace All: one pass over the field cells in the search's direction (from the first field of
    // the first record down, or from the last field of the last record up), each matching cell
    // replaced once as ReplaceCell does, inside the store's batch; atMatch(row, col) is told each
    // matching cell before it is replaced. The replacements written are one undo step. The status
    // is "<n> Replacements" ("1 Replacement"), or "No data to search" for a grid without records
    // or fields.
    void ReplaceAll(SearchDescription& search, const std::function<void(int row, int col)>& atMatch);

    // The whole value of the cell for the text dialog: the grid keeps every value whole, but a
    // cell of exactly 255 characters is read again from the store.
    QString ZoomText(int row, int col);

    // The value of the column's list for a typed or pasted text: the whole label (in any case),
    // else the whole code; none when the list has neither.
    static std::optional<QString> ListValue(const GridComboList& list, const QString& text);

    // The messages of paste and clear, as the user reads them.
    static const char* const kPasteTitle; // "Paste Error"
    static const char* const kKeyColumnText; // "You cannot paste over the record key."
    static const char* const kHeadingsText;
    static const char* const kShapeText;
    static const char* const kClearQuestion;
    static const char* const kClearTitle; // "Clear Selected Cells"

private:
    IDataConnection* store() const;
    Questionnaire* questionnaire() const;
    // The visible rows and columns of the block.
    std::vector<int> visibleRows(const GridRect& block) const;
    std::vector<int> visibleCols(const GridRect& block) const;
    void push(DBEdit edit);
    // ReplaceCell into the undo record (without a record, none is kept).
    bool replaceInto(SearchDescription& search, int row, int col, DBEdit* edit);

    Prompter& mPrompts;
    GridStore& mGrid;
    std::shared_ptr<VlmSurvey> mSurvey;
    std::vector<DBEdit> mUndo;
    std::vector<DBEdit> mRedo;
};
