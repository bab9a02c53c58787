// The response window's rules without the window, over a real wide response database: which cells
// an in-place edit may open and what it writes, paste, clear, undo and redo, and Replace on one
// cell with its undo, each checked in the store by the test's own query and in the grid.
#include "ResponseViewFixture.h"

#include "dataview/ResponseViewRules.h"
#include "platform/SearchDescription.h"

namespace {

using DataViewTest::ResponseStoreFixture;

// Drives ResponseViewRules over the fixture's five-record database and checks its effects from two
// sides. SetUp writes the file, opens the survey, fills the grid and only then builds the rules,
// since they work on that grid and survey. The tests change cells through the rules, then compare
// the grid's text with the value read back from the file, so an edit that reached only one of them
// is noticed. The stacks of undo and redo steps last for a whole test, which makes the order of
// the calls matter.
class ResponseRules : public ResponseStoreFixture {
protected:
    void SetUp() override
    {
        ResponseStoreFixture::SetUp();
        makeDatabase();
        open();
        rules.emplace(prompts, grid, survey);
        // Turns the choice labels on, so displayText gives "Yes" where the cell's text stays 10.
        rules->UpdateDataView(true);
        const QStringList names = fieldNames();
        // The columns are looked up by key once the grid is filled; before open() there are none
        // to find and column() would give -1.
        choice = column(names.at(0));
        essay = column(names.at(1));
        name = column(names.at(2));
        extra = column(QStringLiteral("Extra"));
        time = column(QStringLiteral("Time_Submitted"));
    }

    QString field(int col) const { return grid.column(col).key; }
    // Goes from the grid row to its record key and reads the field over a connection of its own,
    // so the result comes from the file and not from the grid.
    QString storedAt(int row, int col) { return stored(rules->RecordKey(row), field(col)); }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const PromptMessage& m : prompts.messages())
            texts.append(m.text);
        return texts;
    }

    // Optional because the rules need the opened survey, and because the paste test builds them
    // anew for its cases.
    std::optional<ResponseViewRules> rules;
    // -1 is also what column() returns for a key that is not in the grid.
    int choice = -1;
    int essay = -1;
    int name = -1;
    int extra = -1;
    int time = -1;
};

TEST_F(ResponseRules, TheGridShowsEveryRecordWithItsFieldsAndChoiceLabels)
{
    // One heading row and five records, so grid row n shows record n.
    ASSERT_EQ(grid.rows(), 6);
    EXPECT_EQ(field(1), QStringLiteral("RecordId"));
    EXPECT_GE(choice, 2);
    EXPECT_GE(time, 2);
    // The cell's text remains the stored code; only the display text becomes the label. Record 2
    // holds 10 (2 % 3 is 2), hence "Yes" in row 2.
    EXPECT_EQ(grid.text(1, choice), QStringLiteral("1"));
    EXPECT_EQ(grid.displayText(1, choice), QStringLiteral("Yes, very much"));
    EXPECT_EQ(grid.displayText(2, choice), QStringLiteral("Yes"));
    // No question owns Extra, so it has no list of choices to offer.
    EXPECT_TRUE(grid.column(extra).comboList.isEmpty());

    rules->UpdateDataView(false);
    EXPECT_EQ(grid.displayText(2, choice), QStringLiteral("10"));
}

// The total leaves out the heading row: 6 grid rows give "of 5". A selection of -1 counts as row
// 1, and a grid with nothing but its heading row gives "Row 1 of 0".
TEST_F(ResponseRules, StatusTextCountsTheRecordsOfTheSelection)
{
    struct Case {
        int row1, row2;
        const char* text;
    };
    const Case cases[] = {
        { 1, 1, "Row 1 of 5" },
        { 2, 4, "Rows 2-4 of 5" },
        { -1, -1, "Row 1 of 5" },
        { 3, 3, "Row 3 of 5" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResponseViewRules::StatusText(grid, c.row1, c.row2), QLatin1String(c.text)) << c.row1;
    GridStore empty;
    empty.resize(1, 4);
    EXPECT_EQ(ResponseViewRules::StatusText(empty, -1, -1), QStringLiteral("Row 1 of 0"));
}

// The cases run in order on one database and one undo stack, so a row edited twice in the same
// column would start from the earlier case's text.
TEST_F(ResponseRules, InPlaceEditsOpenWriteAndRecordAsTheColumnAllows)
{
    // Longer than the 255 characters of the fill-in case, to show that an essay is not cut there.
    const QString essay300(300, u'e');
    const QString name255(255, u'n');
    struct Case {
        const char* what;
        int row;
        int* col;
        // Differs from kNoLimit, with which an editor does open and takes text of any length.
        std::optional<int> length; // none: no editor opens
        QString typed;
        QString shown; // the cell after the edit
        QString storedAfter; // the store after the edit
        bool recorded;
    };
    int key = 1;
    int zero = 0;
    // The cases that pin special input: a single space is stored as empty, "0" is kept as an
    // answer and not taken for empty, and letters typed into a choice column empty the cell. The
    // last one meets the fixture's trigger: the update fails, and the grid must go back to the
    // text the store still holds.
    const Case cases[] = {
        { "the record key", 1, &key, std::nullopt, {}, {}, {}, false },
        { "the heading column", 1, &zero, std::nullopt, {}, {}, {}, false },
        { "the heading row", 0, &essay, std::nullopt, {}, {}, {}, false },
        { "the time of submission", 1, &time, std::nullopt, {}, {}, {}, false },
        { "a column without question", 1, &extra, std::nullopt, {}, {}, {}, false },
        { "an essay of 300 characters", 1, &essay, ResponseViewRules::kNoLimit, essay300, essay300, essay300, true },
        { "a fill-in", 1, &name, ResponseViewRules::kTextLimit, name255, name255, name255, true },
        { "a single space", 2, &name, ResponseViewRules::kTextLimit, QStringLiteral(" "), {}, {}, true },
        { "unchanged text", 3, &name, ResponseViewRules::kTextLimit, QStringLiteral("Name 3"), QStringLiteral("Name 3"),
            QStringLiteral("Name 3"), false },
        { "a change of case", 4, &name, ResponseViewRules::kTextLimit, QStringLiteral("NAME 4"),
            QStringLiteral("NAME 4"), QStringLiteral("NAME 4"), true },
        { "letters in a choice column", 1, &choice, ResponseViewRules::kNoLimit, QStringLiteral("abc"), {}, {}, true },
        { "a zero", 5, &name, ResponseViewRules::kTextLimit, QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("0"), true },
        { "a value the store refuses", 5, &essay, ResponseViewRules::kNoLimit, QStringLiteral("refused"),
            QStringLiteral("Essay of record 5"), QStringLiteral("Essay of record 5"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<int> length = rules->EditStart(c.row, *c.col);
        EXPECT_EQ(length, c.length);
        // With no editor opened there is no edit to end, so the cell and the store are not looked
        // at.
        if (!length)
            continue;
        // Read before the edit because earlier cases may have left steps on the stack; an edit
        // that records nothing is compared with this and not with false.
        const bool couldUndo = rules->CanUndo();
        // EditEnded takes the text the cell had when the editor opened; typing the same text
        // again, as with "Name 3", records no step.
        const QString start = grid.text(c.row, *c.col);
        rules->EditEnded(c.row, *c.col, c.typed, start);
        EXPECT_EQ(grid.text(c.row, *c.col), c.shown);
        EXPECT_EQ(storedAt(c.row, *c.col), c.storedAfter);
        if (!c.recorded) {
            EXPECT_EQ(rules->CanUndo(), couldUndo);
        } else {
            EXPECT_TRUE(rules->CanUndo());
        }
    }
}

TEST_F(ResponseRules, UndoAndRedoFollowTheStacksThroughAnEditAPasteAndAClear)
{
    // An edit.
    rules->EditEnded(1, name, QStringLiteral("Anna"), QStringLiteral("Name 1"));
    EXPECT_TRUE(rules->CanUndo());
    EXPECT_FALSE(rules->CanRedo());
    // The undone step moves to the redo stack, so CanUndo and CanRedo swap their values.
    rules->Undo();
    EXPECT_EQ(storedAt(1, name), QStringLiteral("Name 1"));
    EXPECT_EQ(grid.text(1, name), QStringLiteral("Name 1"));
    EXPECT_FALSE(rules->CanUndo());
    EXPECT_TRUE(rules->CanRedo());
    rules->Redo();
    EXPECT_EQ(storedAt(1, name), QStringLiteral("Anna"));
    EXPECT_EQ(grid.text(1, name), QStringLiteral("Anna"));

    // A paste of two cells, undone as one step.
    rules->Paste({ 2, essay, 3, essay }, QStringLiteral("first\r\nsecond"));
    EXPECT_EQ(storedAt(3, essay), QStringLiteral("second"));
    // A single Undo has to restore rows 2 and 3 together, in the store and in the grid.
    rules->Undo();
    EXPECT_EQ(storedAt(2, essay), QStringLiteral("Essay of record 2"));
    EXPECT_EQ(storedAt(3, essay), QStringLiteral("Essay of record 3"));
    EXPECT_EQ(grid.text(3, essay), QStringLiteral("Essay of record 3"));
    rules->Redo();
    EXPECT_EQ(storedAt(2, essay), QStringLiteral("first"));

    // A clear of a coded cell: undo puts back the stored code, never a label.
    rules->Clear({ 2, choice, 2, choice }, false);
    // QString() compares equal to any empty string, so this accepts an empty text as well as a
    // null field.
    EXPECT_EQ(storedAt(2, choice), QString());
    rules->Undo();
    EXPECT_EQ(storedAt(2, choice), QStringLiteral("10"));
    EXPECT_EQ(grid.displayText(2, choice), QStringLiteral("Yes"));
}

TEST_F(ResponseRules, ARedoAfterANewerEditAppliesTheOlderRecordAndItsUndoRestoresTheNewer)
{
    rules->EditEnded(1, name, QStringLiteral("A"), QStringLiteral("Name 1"));
    rules->Undo();
    // A new edit leaves the redo stack alone.
    rules->EditEnded(1, name, QStringLiteral("B"), QStringLiteral("Name 1"));
    EXPECT_TRUE(rules->CanRedo());
    // The redo stack still holds A although B was typed after the undo, so the cell goes from B to
    // A.
    rules->Redo();
    EXPECT_EQ(storedAt(1, name), QStringLiteral("A"));
    // Undo gives B and not "Name 1": the step restores what the cell held just before the redo,
    // not what the first edit of A had found there.
    rules->Undo();
    EXPECT_EQ(storedAt(1, name), QStringLiteral("B"));
    EXPECT_EQ(grid.text(1, name), QStringLiteral("B"));
}

TEST_F(ResponseRules, PasteWritesOnlyAWholeBlockOfTheSelectionsShape)
{
    // Three lines of two cells: tabs part the columns and line breaks the rows.
    const QString block = QStringLiteral("a1\tb1\r\na2\tb2\r\na3\tb3");
    struct Case {
        const char* what;
        GridRect selection;
        QString clip;
        QStringList hiddenRows; // rows hidden before the paste
        const char* message; // part of the message told, "" for none
        // Only the essay column is listed; the b values of the block go to the name column.
        QList<QPair<int, QString>> written; // (row, text in the essay column)
        int undoSteps;
    };
    auto sel = [&](int r1, int c1, int r2, int c2) { return GridRect { r1, c1, r2, c2 }; };
    // The shape is compared over visible cells: with row 2 hidden, a selection of rows 1 to 3
    // takes two lines, "top" to row 1 and "bottom" to row 3. A line break at the end of the clip
    // adds no row, and a line with too few cells refuses the whole paste.
    const Case cases[] = {
        { "three by two onto three by two", sel(1, essay, 3, name), block, {}, "",
            { { 1, QStringLiteral("a1") }, { 3, QStringLiteral("a3") } }, 1 },
        { "onto one cell", sel(1, essay, 1, essay), block, {}, "not the same size and shape", {}, 0 },
        { "onto the key column", sel(1, 1, 3, 2), block, {}, "record key", {}, 0 },
        { "from row 0", sel(0, essay, 2, name), block, {}, "headings", {}, 0 },
        { "after Select All", sel(0, 0, 5, time), block, {}, "headings", {}, 0 },
        { "with a trailing line break", sel(4, essay, 5, essay), QStringLiteral("x\r\ny\r\n"), {}, "",
            { { 4, QStringLiteral("x") }, { 5, QStringLiteral("y") } }, 1 },
        { "over a hidden row", sel(1, essay, 3, essay), QStringLiteral("top\r\nbottom"), { QStringLiteral("2") }, "",
            { { 1, QStringLiteral("top") }, { 2, QStringLiteral("Essay of record 2") },
                { 3, QStringLiteral("bottom") } },
            1 },
        { "a line shorter than the first", sel(1, essay, 2, name), QStringLiteral("a\tb\r\nc"), {},
            "not the same size and shape", {}, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // makeDatabase also sets the path, so open() and storedAt() both turn to this file. The
        // column numbers found in SetUp still fit, as the questions are the same.
        makeDatabase(5, QStringLiteral("paste.mdb"));
        open();
        // New rules for the newly opened survey, with empty stacks, so that CanUndo below speaks
        // of this paste alone.
        rules.emplace(prompts, grid, survey);
        rules->UpdateDataView(true);
        prompts.clear();
        for (const QString& row : c.hiddenRows)
            grid.rowProps(row.toInt()).hidden = true;
        // Rows are hidden after the grid is filled and before this call, which reads the flags.
        rules->Paste(c.selection, c.clip);
        const QStringList told = messageTexts();
        if (*c.message) {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told.first().contains(QLatin1String(c.message))) << told.first().toStdString();
        } else {
            EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
        }
        for (const auto& [row, text] : c.written) {
            EXPECT_EQ(storedAt(row, essay), text);
            EXPECT_EQ(grid.text(row, essay), text);
        }
        // A refused paste must leave the column as it was in all five records, with no cells
        // written before the refusal.
        if (c.written.isEmpty()) {
            for (int r = 1; r <= 5; ++r)
                EXPECT_EQ(storedAt(r, essay), QStringLiteral("Essay of record %1").arg(r));
        }
        EXPECT_EQ(rules->CanUndo(), c.undoSteps > 0);
        if (c.undoSteps > 0) {
            // One Undo that restores the column and empties the stack shows that the paste was a
            // single step, however many cells it wrote.
            rules->Undo();
            EXPECT_FALSE(rules->CanUndo());
            for (int r = 1; r <= 5; ++r)
                EXPECT_EQ(storedAt(r, essay), QStringLiteral("Essay of record %1").arg(r));
        }
    }
}

TEST_F(ResponseRules, APastedChoiceIsAWholeLabelOrAWholeCode)
{
    struct Case {
        const char* pasted;
        const char* stored; // nullptr: refused with a message naming the cell
    };
    // Labels match whole and in any case, and codes match whole: "Yes" is 10 although "Yes, very
    // much" begins with it.
    const Case cases[] = {
        { "Yes", "10" },
        { "yes, VERY much", "1" },
        { "1", "1" },
        { "21", "21" },
        { "Maybe", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        prompts.clear();
        // Two cells: the second is the case, the first a valid label that must not be written
        // when the second is refused.
        rules->Paste({ 4, choice, 5, choice }, QStringLiteral("No\r\n") + QLatin1String(c.pasted));
        if (c.stored) {
            EXPECT_TRUE(prompts.messages().isEmpty());
            EXPECT_EQ(storedAt(5, choice), QLatin1String(c.stored));
            EXPECT_EQ(storedAt(4, choice), QStringLiteral("21"));
            // Puts records 4 and 5 back to 1 and 10, so the next case starts from the same codes
            // and the two checks at the end hold on both branches.
            rules->Undo();
        } else {
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_TRUE(prompts.messages().first().text.contains(QLatin1String(c.pasted)));
            // The message names the record of the second cell, the one that failed, not the start
            // of the selection.
            EXPECT_TRUE(prompts.messages().first().text.contains(QStringLiteral("record 5")));
        }
        EXPECT_EQ(storedAt(4, choice), QStringLiteral("1"));
        EXPECT_EQ(storedAt(5, choice), QStringLiteral("10"));
    }
}

TEST_F(ResponseRules, APasteTheStoreRefusesPartWayKeepsAndRecordsWhatItWrote)
{
    // Six cells; the fourth (row 2 of the name column) is refused.
    rules->Paste({ 1, essay, 3, name }, QStringLiteral("a\tb\r\nc\trefused\r\nd\te"));
    EXPECT_EQ(storedAt(1, essay), QStringLiteral("a"));
    EXPECT_EQ(storedAt(1, name), QStringLiteral("b"));
    EXPECT_EQ(storedAt(2, essay), QStringLiteral("c"));
    EXPECT_EQ(storedAt(2, name), QStringLiteral("Name 2"));
    EXPECT_EQ(storedAt(3, essay), QStringLiteral("Essay of record 3"));
    ASSERT_TRUE(rules->CanUndo());
    // The step holds the three cells that were written, and undoing it brings those back.
    rules->Undo();
    EXPECT_EQ(storedAt(1, essay), QStringLiteral("Essay of record 1"));
    EXPECT_EQ(storedAt(1, name), QStringLiteral("Name 1"));
    EXPECT_EQ(storedAt(2, essay), QStringLiteral("Essay of record 2"));
    EXPECT_EQ(grid.text(1, essay), QStringLiteral("Essay of record 1"));
}

TEST_F(ResponseRules, ClearLeavesHiddenCellsAndAnswersNo)
{
    grid.column(essay).hidden = true;
    // The selection runs from the key column to the name column over two rows. The key and the
    // hidden essay are passed over, while the choice and the name are emptied; false clears
    // without asking.
    rules->Clear({ 1, 1, 2, name }, false);
    EXPECT_EQ(storedAt(1, essay), QStringLiteral("Essay of record 1"));
    EXPECT_EQ(storedAt(1, name), QString());
    EXPECT_EQ(storedAt(2, choice), QString());
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("1")); // the record key stays

    // The answer is queued first because the scripted prompter has to have it when Clear asks.
    prompts.queueAnswer(PromptAnswer::No);
    EXPECT_FALSE(rules->Clear({ 3, name, 3, name }, true));
    // One message in all, so the earlier Clear with false asked nothing.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().title, QLatin1String(ResponseViewRules::kClearTitle));
    EXPECT_EQ(storedAt(3, name), QStringLiteral("Name 3"));
}

TEST_F(ResponseRules, ReplaceOnOneCellWritesAndIsOneUndoStep)
{
    // 1000 characters with the match at position 500, well past 255, so a search of a shortened
    // text would miss it.
    const QString essay1000 = QString(500, u'a') + QStringLiteral("cat") + QString(497, u'b');
    rules->EditEnded(1, essay, essay1000, grid.text(1, essay));
    rules->Undo(); // the stacks start empty again for the replacements
    // Leaves the essay's edit as the oldest step on the undo stack and nothing to redo; the last
    // Undo of the test takes that step off.
    rules->Redo();
    struct Case {
        const char* what;
        int row;
        int* col;
        QString find, replace;
        bool matchCase;
        // Whether ReplaceCell succeeds, which is not whether it replaced anything: a cell without
        // the text gives true with a count of 0. False comes with a status message and leaves the
        // cell alone.
        bool answer;
        QString status;
        QString storedAfter;
        int count;
    };
    int key = 1;
    // In a choice column the search works on the label and the result must be a label again: "Yes"
    // becomes "No" and stores 21, while "Yes, very much" would become "Yes, hardly much", which is
    // not in the list, so code 1 stays.
    const Case cases[] = {
        { "in a long essay", 1, &essay, QStringLiteral("CAT"), QStringLiteral("dog"), false, true, {},
            QString(500, u'a') + QStringLiteral("dog") + QString(497, u'b'), 1 },
        { "a cell without the text", 2, &name, QStringLiteral("zzz"), QStringLiteral("y"), false, true, {},
            QStringLiteral("Name 2"), 0 },
        { "another case under Match Case", 2, &name, QStringLiteral("name"), QStringLiteral("y"), true, true, {},
            QStringLiteral("Name 2"), 0 },
        { "any case without Match Case", 2, &name, QStringLiteral("NAME"), QStringLiteral("Label"), false, true, {},
            QStringLiteral("Label 2"), 1 },
        { "a label of the list", 2, &choice, QStringLiteral("Yes"), QStringLiteral("No"), false, true, {},
            QStringLiteral("21"), 1 },
        { "no label of the list", 1, &choice, QStringLiteral("very"), QStringLiteral("hardly"), false, false,
            QStringLiteral("Invalid data for this column"), QStringLiteral("1"), 0 },
        { "the record key", 3, &key, QStringLiteral("3"), QStringLiteral("9"), false, false,
            QStringLiteral("Only answers can be replaced, not the record key"), QStringLiteral("3"), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new description for each case, so neither the count nor the status carries over from
        // the one before.
        SearchDescription search;
        search.FindString = c.find;
        search.ReplaceString = c.replace;
        search.MatchCase = c.matchCase;
        EXPECT_EQ(rules->ReplaceCell(search, c.row, *c.col), c.answer);
        EXPECT_EQ(search.StatusMessage, c.status);
        EXPECT_EQ(search.ReplaceCount, c.count);
        // storedAt finds a record by its key, so the key itself is checked in the grid.
        if (*c.col == 1) {
            EXPECT_EQ(grid.text(c.row, 1), c.storedAfter);
        } else {
            EXPECT_EQ(storedAt(c.row, *c.col), c.storedAfter);
        }
    }
    // Each replacement written is one undo step, newest first; then the essay's edit.
    rules->Undo();
    EXPECT_EQ(storedAt(2, choice), QStringLiteral("10"));
    EXPECT_EQ(storedAt(2, name), QStringLiteral("Label 2"));
    rules->Undo();
    EXPECT_EQ(storedAt(2, name), QStringLiteral("Name 2"));
    EXPECT_EQ(grid.text(2, name), QStringLiteral("Name 2"));
    rules->Undo();
    EXPECT_EQ(storedAt(1, essay), essay1000);
    // Redo takes the step undone last, the "dog" replacement, and not the earlier ones of row 2.
    rules->Redo();
    EXPECT_EQ(storedAt(1, essay), QString(500, u'a') + QStringLiteral("dog") + QString(497, u'b'));
    // Two steps back: first "dog" to "cat", then the typed essay to the text the record was made
    // with.
    rules->Undo();
    rules->Undo();
    EXPECT_EQ(storedAt(1, essay), QStringLiteral("Essay of record 1"));
    EXPECT_FALSE(rules->CanUndo());
}

TEST_F(ResponseRules, ZoomReadsTheWholeValueBehindACellOf255Characters)
{
    const QString whole = QString(400, u'w');
    // Writes past the rules over a second connection, so the grid knows nothing of the 400
    // characters.
    DbConnection db;
    db.openFile(path, false);
    db.execute(
        QLatin1String("UPDATE Answers0 SET ") + db.quote(field(essay)) + QLatin1String(" = ? WHERE RecordId = 1"),
        { whole });
    // A cell of exactly 255 characters may be a cut value, so ZoomText has to fetch the whole from
    // the store.
    grid.setText(1, essay, whole.left(255));
    EXPECT_EQ(rules->ZoomText(1, essay), whole);
    grid.setText(1, essay, whole.left(254));
    // One character less and the cell's own text is returned, though the store still holds 400
    // characters; this pins the limit at exactly 255.
    EXPECT_EQ(rules->ZoomText(1, essay), whole.left(254));
}

} // namespace
