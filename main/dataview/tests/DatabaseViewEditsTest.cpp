// The response data window's changes driven as the user makes them, over a real wide response
// database: typing into a cell, Edit > Clear, the Delete key, Edit > Paste, Replace and Replace All
// each undone and redone through the Edit tools (which must be enabled), the store read back by
// the test's own query after each step; and the statistics pane, which counts the answers as the
// question slides do and follows every change of the grid.
#include "DataWindowFixture.h"

#include "datastores/DbConnection.h"
#include "dataview/DatabaseStatPane.h"
#include "dataview/DatabaseView.h"
#include "dataview/ReportPaneStatistics.h"
#include "host/AppCon.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/Grid.h"
#include "platform/SearchDescription.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <functional>

namespace {

using DataViewTest::DataWindow;

class DataWindowEdits : public DataWindow {
protected:
    void SetUp() override
    {
        DataWindow::SetUp();
        statPane = std::make_unique<DatabaseStatPane>(prompts, nullptr, std::make_shared<ReportPaneStatistics>());
    }

    // The tool as the user reaches it: its action, which does nothing while it is disabled.
    bool trigger(const char* name)
    {
        QAction* action = tool(name).action();
        if (!action->isEnabled())
            return false;
        action->trigger();
        QCoreApplication::processEvents();
        return true;
    }
    ScriptedPrompter& told()
    {
        auto* scripted = dynamic_cast<ScriptedPrompter*>(&prompter());
        EXPECT_TRUE(scripted);
        return scripted ? *scripted : prompts;
    }
    // F2 opens the editor of the current cell; the text typed over its whole text, then Enter.
    static void typeInto(QTableView* table, const QString& text)
    {
        QTest::keyClick(table, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor)
            editor = table->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor) << "F2 opens the editor";
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QStringList statRows()
    {
        QStringList rows;
        for (int r = 1; r < statPane->statGrid().Rows(); ++r)
            rows.append(
                statPane->statGrid().TextMatrix(r, 0) + QLatin1String(": ") + statPane->statGrid().TextMatrix(r, 1));
        return rows;
    }
};

// Each change made in the window is written to the store at once; Undo puts back what it
// overwrote, in the store and the grid, and Redo makes it again.
TEST_F(DataWindowEdits, EveryChangeInTheGridIsUndoneAndRedoneInTheStore)
{
    makeDatabase();
    start();
    DatabaseView* view = openByFile(path);
    ASSERT_TRUE(view);
    program->window->show();
    Grid& g = view->DataGrid();
    QTableView* table = g.view();
    const QStringList names = fieldNames();
    const int choice = g.colIndex(names.at(0));
    const int essay = g.colIndex(names.at(1));
    const int name = g.colIndex(names.at(2));
    ASSERT_TRUE(choice >= 2 && essay >= 2 && name >= 2);

    struct Cell {
        const char* record;
        int field; // 0 the choice, 1 the essay, 2 the name
        const char* before;
        const char* after;
    };
    struct Case {
        const char* what;
        int row1, col1, row2, col2; // the selection before the change
        std::function<void()> change;
        std::vector<Cell> cells;
    };
    const Case cases[] = {
        { "typing into a cell", 2, name, 2, name, [&] { typeInto(table, QStringLiteral("Anna")); },
            { { "2", 2, "Name 2", "Anna" } } },
        { "typing into an essay", 1, essay, 1, essay, [&] { typeInto(table, QStringLiteral("An essay typed anew")); },
            { { "1", 1, "Essay of record 1", "An essay typed anew" } } },
        { "Edit > Clear", 1, essay, 2, name,
            [&] {
                told().queueAnswer(PromptAnswer::Yes);
                ASSERT_TRUE(trigger("miEClear"));
            },
            { { "1", 1, "An essay typed anew", "" }, { "1", 2, "Name 1", "" }, { "2", 1, "Essay of record 2", "" },
                { "2", 2, "Anna", "" } } },
        { "the Delete key", 3, choice, 3, essay,
            [&] {
                told().queueAnswer(PromptAnswer::Yes);
                QTest::keyClick(table, Qt::Key_Delete);
                QCoreApplication::processEvents();
            },
            { { "3", 0, "21", "" }, { "3", 1, "Essay of record 3", "" } } },
        { "Edit > Paste", 4, choice, 5, name,
            [&] {
                QApplication::clipboard()->setText(QStringLiteral("Yes\tPasted 4\tP4\r\nNo\tPasted 5\tP5\r\n"));
                ASSERT_TRUE(trigger("miEPaste"));
            },
            { { "4", 0, "1", "10" }, { "4", 1, "Essay of record 4", "Pasted 4" }, { "4", 2, "Name 4", "P4" },
                { "5", 0, "10", "21" }, { "5", 1, "Essay of record 5", "Pasted 5" }, { "5", 2, "Name 5", "P5" } } },
        { "Replace on the current cell", 3, name, 3, name,
            [&] {
                SearchDescription search;
                search.FindString = QStringLiteral("Name");
                search.ReplaceString = QStringLiteral("Nom");
                EXPECT_TRUE(view->Af_Replace(search));
                EXPECT_EQ(search.ReplaceCount, 1);
            },
            { { "3", 2, "Name 3", "Nom 3" } } },
        { "Replace All", 1, 2, 1, 2,
            [&] {
                SearchDescription search;
                search.FindString = QStringLiteral("yes");
                search.ReplaceString = QStringLiteral("No");
                search.WrapSearch = true;
                view->Af_ReplaceAll(search);
                EXPECT_EQ(search.StatusMessage, QStringLiteral("2 Replacements"));
            },
            // "Yes, very much" would become "No, very much", no label of the list: left as it is.
            { { "1", 0, "1", "1" }, { "2", 0, "10", "21" }, { "4", 0, "10", "21" } } },
    };
    const auto check = [&](const Case& c, bool after, const char* step) {
        SCOPED_TRACE(step);
        for (const Cell& cell : c.cells) {
            const QString expected = QString::fromUtf8(after ? cell.after : cell.before);
            const QString record = QString::fromUtf8(cell.record);
            EXPECT_EQ(stored(record, names.at(cell.field)), expected) << "record " << cell.record;
            const int col = g.colIndex(names.at(cell.field));
            EXPECT_EQ(g.TextMatrix(record.toInt(), col), expected) << "grid, record " << cell.record;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.select(c.row1, c.col1, c.row2, c.col2);
        c.change();
        check(c, true, "the change");
        ASSERT_TRUE(trigger("miEUndo")) << "Undo is enabled after the change";
        check(c, false, "undone");
        ASSERT_TRUE(trigger("miERedo")) << "Redo is enabled after Undo";
        check(c, true, "redone");
    }
    // Back through every step, newest first, to the database as it was made.
    while (trigger("miEUndo")) { }
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(stored(QString::number(r), names.at(2)), QStringLiteral("Name %1").arg(r));
        EXPECT_EQ(stored(QString::number(r), names.at(1)), QStringLiteral("Essay of record %1").arg(r));
        EXPECT_EQ(stored(QString::number(r), names.at(0)), r % 3 == 1 ? "1" : r % 3 == 2 ? "10" : "21");
    }
}

// Six records of the choice column: "Yes, very much" twice, "[Not Answered]" (stored 0) twice,
// "Yes" once, one unanswered. The sample answering leaves out the empty answer and both
// "[Not Answered]", as the question slides count it: 3; the frequency divides by the same 3.
TEST_F(DataWindowEdits, TheStatisticsPaneCountsAsTheSlidesAndFollowsEveryChange)
{
    makeDatabase(6);
    const QStringList names = fieldNames();
    {
        DbConnection db;
        db.openFile(path, false);
        db.execute(QLatin1String("UPDATE Answers0 SET ") + db.quote(names.at(0))
            + QLatin1String(" = CASE RecordId WHEN 1 THEN '1' WHEN 2 THEN '0' WHEN 3 THEN '10' WHEN 4 THEN '0' "
                            "WHEN 5 THEN '1' ELSE NULL END"));
    }
    start();
    DatabaseView* view = openByFile(path);
    ASSERT_TRUE(view);
    program->window->show();
    Grid& g = view->DataGrid();
    QTableView* table = g.view();
    const int choice = g.colIndex(names.at(0));
    const int name = g.colIndex(names.at(2));
    ASSERT_TRUE(tool("miVStatisticsPane").checked());

    g.select(1, choice, 1, choice);
    QCoreApplication::processEvents();
    EXPECT_EQ(statRows(),
        QStringList({ "Count: 2 responses are Yes, very much", "Frequency: 66.67% of the sample answering",
            "Sample Answering: 3", "Sample Size: 6" }));
    g.select(2, choice, 2, choice);
    QCoreApplication::processEvents();
    EXPECT_EQ(statRows(),
        QStringList({ "Count: 2 responses are [Not Answered]", "Frequency: 0.00% of the sample answering",
            "Sample Answering: 3", "Sample Size: 6" }));

    struct Case {
        const char* what;
        std::function<void()> change;
        QStringList rows; // the pane's first rows afterwards
    };
    const Case cases[] = {
        { "Replace All of the current answer",
            [&] {
                g.select(1, choice, 1, choice);
                SearchDescription search;
                search.FindString = QStringLiteral("Yes, very much");
                search.ReplaceString = QStringLiteral("No");
                view->Af_ReplaceAll(search);
            },
            { "Count: 2 responses are No", "Frequency: 66.67% of the sample answering", "Sample Answering: 3" } },
        { "Undo", [&] { ASSERT_TRUE(trigger("miEUndo")); },
            { "Count: 2 responses are Yes, very much", "Frequency: 66.67% of the sample answering",
                "Sample Answering: 3" } },
        { "the Delete key on the current cell",
            [&] {
                g.select(5, choice, 5, choice);
                told().queueAnswer(PromptAnswer::Yes);
                QTest::keyClick(table, Qt::Key_Delete);
            },
            {} },
        { "typing over a name",
            [&] {
                g.select(3, name, 3, name);
                typeInto(table, QStringLiteral("Name 1"));
            },
            { "Count: 2 responses are Name 1", "Frequency: 33.33% of the sample answering", "Sample Answering: 6" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        QCoreApplication::processEvents();
        EXPECT_EQ(statRows().mid(0, int(c.rows.size())), c.rows);
        if (c.rows.isEmpty()) {
            EXPECT_TRUE(statRows().isEmpty()) << "an emptied cell empties the pane";
        }
    }
}

} // namespace
