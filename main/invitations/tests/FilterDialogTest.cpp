// The panel filter dialog, offscreen, driven as the user drives it: the option list, the days
// and limit boxes, "Include Filter", the rule grid's own editors and the command bar's tools;
// OK with its messages and the sample it gives, Cancel and the close box. QUORVEX_SCREENSHOT_DIR
// names a folder for pictures of the dialog.
#include "invitations/FilterDialog.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/Grid.h"
#include "model/Branch.h"
#include "platform/tests/DialogTestSupport.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <functional>

namespace {

// Drives the filter dialog through its real widgets and compares what comes out: the sample, the
// messages, the grid's rows and the state of the tools. A test makes a ScriptedPrompter, hands it
// to a Driver that shows the dialog, acts through the Driver, and then reads dialog.sample() and
// prompter.messages(). Grid edits go through openEditor() and then commit(), so that no earlier
// editor is left to be mistaken for the next one. Rule rows exist only after includeFilter() and a
// row tool, since the tools are off until the box is checked. The fields made here give Gender a
// list of values and leave City and age without one, which brings both the list editor and the
// typed editor into play.
CoreCollection panelFields()
{
    CoreCollection fields;
    fields.Add(QStringLiteral("Female|Male"), QStringLiteral("Gender"));
    fields.Add(QVariant(), QStringLiteral("City"));
    fields.Add(QString(), QStringLiteral("age"));
    return fields;
}

// The dialog shown (not modally), driven through its controls.
class Driver {
public:
    // The prompter is taken by reference and used when OK is clicked, so it has to outlive the
    // Driver; the tests declare it first for that reason.
    explicit Driver(Prompter& prompts, const CoreCollection& fields = panelFields())
        : dialog(prompts, fields)
    {
        // show() returns at once, where exec() would block the test. The events are then processed
        // so that the widgets are laid out before clicks are aimed at their positions.
        dialog.show();
        QApplication::processEvents();
    }

    // Both the object name and the type T have to match, otherwise findChild gives null; the names
    // used in the tests must follow the dialog's.
    template <typename T> T* child(const char* name) { return dialog.findChild<T*>(QLatin1String(name)); }
    Grid& grid() { return dialog.grid(); }

    // The index counts from 0, while the sample's type is one higher: option(1) leads to
    // SampleType 2.
    void option(int index) { child<QComboBox>("CmbCriteria")->setCurrentIndex(index); }
    // setText puts the text in as a whole, past any validator, so "abc" or "-1" reaches the
    // dialog's own check at OK.
    void days(const QString& text) { child<QLineEdit>("TxtDays")->setText(text); }
    void limit(const QString& text) { child<QLineEdit>("TxtPanelistNum")->setText(text); }
    // A real click toggles the box, so a second call switches the filter off again.
    void includeFilter() { QTest::mouseClick(child<QCheckBox>("ChkFilter"), Qt::LeftButton); }
    // A disabled QAction ignores trigger(), so steps that add or move rows come after
    // includeFilter() and, where a row is needed, after click().
    void tool(const char* name)
    {
        dialog.bar().tool(QString::fromLatin1(name)).action()->trigger();
        QApplication::processEvents();
    }
    bool enabled(const char* name) { return dialog.bar().tool(QString::fromLatin1(name)).enabled(); }
    // Returns whether or not the dialog accepted; the caller tells the two apart by its
    // visibility, result and sample.
    void ok()
    {
        QTest::mouseClick(child<QPushButton>("cmdOK"), Qt::LeftButton);
        QApplication::processEvents();
    }

    // Grid rows count the header as row 0, whereas the view's model starts at the first data row,
    // hence row - 1: click(3, 0) hits model row 2. The column needs no shift. visualRect() is in
    // viewport coordinates, so the viewport takes the click.
    void click(int row, int col)
    {
        QTableView* table = grid().view();
        const QModelIndex index = table->model()->index(row - 1, col);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
        QApplication::processEvents();
    }
    // Ends an edit as the delegate does: commitData has the view store the editor's value, and
    // closeEditor then gives the editor up, so the order matters. The editor is deleted later, and
    // processEvents() may leave such deletions pending; sending them explicitly keeps the next
    // openEditor() from finding the old widget.
    void commit(QWidget* editor)
    {
        QAbstractItemDelegate* delegate = grid().view()->itemDelegate();
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Makes the cell current with a click and returns the editor that this or an explicit
    // editCell() opens. The result is null when the grid refuses the edit, which the callers turn
    // into false or an empty list.
    QWidget* openEditor(int row, int col)
    {
        click(row, col);
        // The Value column opens its editor when the current cell moves into it.
        QWidget* viewport = grid().view()->viewport();
        // The combo is looked for first because findChild also searches children of children: an
        // editable combo's inner line edit would otherwise be taken for the editor.
        const auto editor = [viewport]() -> QWidget* {
            if (auto* combo = viewport->findChild<QComboBox*>(QStringLiteral("gridComboEditor")))
                return combo;
            return viewport->findChild<QLineEdit*>();
        };
        // Asks for an edit only if the click opened none, so an editor that is already open is
        // kept.
        if (!editor()) {
            grid().editing().editCell();
            QApplication::processEvents();
        }
        return editor();
    }
    // Chooses the entry of the cell's list; false when the edit was refused.
    bool choose(int row, int col, const QString& entry)
    {
        auto* combo = qobject_cast<QComboBox*>(openEditor(row, col));
        if (!combo)
            return false;
        // findText gives -1 for an entry the list lacks. The check is an EXPECT because an ASSERT
        // returns without a value and cannot stand in a function returning bool.
        const int index = combo->findText(entry);
        EXPECT_GE(index, 0) << entry.toStdString();
        combo->setCurrentIndex(index);
        commit(combo);
        return true;
    }
    // The entries the cell's list offers; empty when the edit was refused or takes typed text.
    QStringList offered(int row, int col)
    {
        QStringList entries;
        QWidget* editor = openEditor(row, col);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            for (int i = 0; i < combo->count(); ++i)
                entries.append(combo->itemText(i));
        }
        if (editor) {
            // Closed without commitData, so looking at the entries leaves the cell's value as it
            // was. The deletion is forced here for the same reason as in commit().
            emit grid().view()->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return entries;
    }
    // False when the edit was refused, and also when the cell offers a list, since the editor is
    // then a combo and the cast gives null.
    bool type(int row, int col, const QString& text)
    {
        auto* line = qobject_cast<QLineEdit*>(openEditor(row, col));
        if (!line)
            return false;
        line->setText(text);
        commit(line);
        return true;
    }
    // A whole rule row: field, expression, value (chosen from the field's list or typed) and rule.
    void rule(int row, const char* field, const char* expression, const char* value, const char* rule)
    {
        // The order of the columns is needed: Value is refused while Field is empty, and choosing
        // a new field clears the value. A failed ASSERT leaves only this method; the calling test
        // goes on.
        ASSERT_TRUE(choose(row, PanelFilterRules::ColField, QString::fromUtf8(field)));
        ASSERT_TRUE(choose(row, PanelFilterRules::ColExpression, QString::fromUtf8(expression)));
        // Which editor opens depends on the field chosen above: Gender gives a combo, City and age
        // give a line edit.
        QWidget* editor = openEditor(row, PanelFilterRules::ColValue);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentIndex(combo->findText(QString::fromUtf8(value)));
            commit(combo);
        } else {
            auto* line = qobject_cast<QLineEdit*>(editor);
            ASSERT_NE(line, nullptr);
            line->setText(QString::fromUtf8(value));
            commit(line);
        }
        // Null leaves the Rule cell untouched. "AND" or "OR" makes the grid append an empty row,
        // so the row after a joined one needs no Add of its own.
        if (rule) {
            ASSERT_TRUE(choose(row, PanelFilterRules::ColRule, QString::fromUtf8(rule)));
        }
    }
    // The data rows without the header, as stored rather than as displayed: an Expression shown as
    // "Equals" comes back as "0".
    std::vector<std::array<QString, 4>> rows()
    {
        std::vector<std::array<QString, 4>> texts;
        for (int r = 1; r < grid().Rows(); ++r)
            texts.push_back(
                { grid().TextMatrix(r, 0), grid().TextMatrix(r, 1), grid().TextMatrix(r, 2), grid().TextMatrix(r, 3) });
        return texts;
    }

    // A member, so it outlives its own closing, and result() and sample() can still be read once
    // OK or Cancel has hidden it.
    FilterDialog dialog;
};

// One criterion as plain values, so that whole lists can be compared with ==. In the cases below
// expression 0 stands for Equals and 1 for Not Equal; rule 0 is no join and 1 is AND.
struct Criterion {
    QString field;
    int32_t expression;
    QString value;
    int32_t rule;
    friend bool operator==(const Criterion&, const Criterion&) = default;
};

// Copies the criteria in the branch's order. A null branch gives an empty list, so a sample
// without a filter can be compared in the same way as one with it.
std::vector<Criterion> criteriaOf(const Branch* branch)
{
    std::vector<Criterion> list;
    if (branch) {
        for (const auto& entry : branch->Criteria())
            list.push_back({ entry.item->Heading, entry.item->Expression, entry.item->value, entry.item->Rule });
    }
    return list;
}

// Each case runs in a dialog of its own and has one of two outcomes: a closed dialog with the
// expected sample and no message, or an open dialog with no sample and exactly one message.
TEST(FilterDialog, OkGivesTheChosenSampleOrSaysWhatIsMissing)
{
    // filter is compared only when a sample is expected, and message only when none is.
    struct Case {
        const char* what;
        std::function<void(Driver&)> act;
        std::optional<PanelSample> expected; // none: the dialog stays open
        std::vector<Criterion> filter;
        QString message;
    };
    // The samples list type, days, size and filter. The type is the option's index plus one, so
    // option 4 gives 5; the first option gives 1, or 0 once a rule goes with it. Include Filter
    // without any row still gives 1. The filter pointer stays null here because the criteria are
    // compared through the case's own list.
    const QList<Case> cases = {
        { "all panelists", [](Driver&) {}, PanelSample { 1, 0, 0, nullptr }, {}, {} },
        { "all panelists with one complete rule",
            [](Driver& d) {
                // The box comes first, because Add is off until it is checked; Add then makes row
                // 1 for the rule.
                d.includeFilter();
                d.tool("miBAdd");
                d.rule(1, "Gender", "Equals", "Female", nullptr);
            },
            PanelSample { 0, 0, 0, nullptr }, { { "Gender", 0, "Female", 0 } }, {} },
        { "Include Filter without a rule", [](Driver& d) { d.includeFilter(); }, PanelSample { 1, 0, 0, nullptr }, {},
            {} },
        { "random without a limit", [](Driver& d) { d.option(1); }, std::nullopt, {},
            "Please specify the number of random panelists to select" },
        { "random 25",
            [](Driver& d) {
                d.option(1);
                d.limit("25");
            },
            PanelSample { 2, 0, 25, nullptr }, {}, {} },
        { "completed, days empty", [](Driver& d) { d.option(2); }, std::nullopt, {}, "Days must be a number" },
        { "completed, days in letters",
            [](Driver& d) {
                d.option(2);
                d.days("abc");
            },
            std::nullopt, {}, "Days must be a number" },
        { "completed in 30 days",
            [](Driver& d) {
                // Option 2 takes days, which end up in the sample's second figure, while the empty
                // limit gives size 0.
                d.option(2);
                d.days("30");
            },
            PanelSample { 3, 30, 0, nullptr }, {}, {} },
        { "completed in -1 days",
            [](Driver& d) {
                d.option(2);
                d.days("-1");
            },
            std::nullopt, {}, "Days must be a number from 0 to 24855" },
        { "days beyond 32-bit seconds",
            [](Driver& d) {
                // 24855 days are 2147472000 seconds, which still fits a signed 32-bit number;
                // 24856 days are 2147558400, which is above 2147483647.
                d.option(5);
                d.days("24856");
            },
            std::nullopt, {}, "Days must be a number from 0 to 24855" },
        { "days rounded half to even, a limit too",
            [](Driver& d) {
                // The pair tells the rounding apart: half to even gives 2 and 4, while rounding
                // halves up would give 3 and 4, and cutting off the fraction 2 and 3.
                d.option(4);
                d.days("2.5");
                d.limit("3.5");
            },
            PanelSample { 5, 2, 4, nullptr }, {}, {} },
        { "a negative limit",
            [](Driver& d) {
                // The days are valid, so the limit is the only entry left to refuse.
                d.option(3);
                d.days("7");
                d.limit("-5");
            },
            std::nullopt, {}, "The number of panelists must be a number from 0 to 2147483647" },
        { "a limit beyond 32 bits",
            [](Driver& d) {
                // 2147483648 is one more than the largest signed 32-bit number.
                d.option(1);
                d.limit("2147483648");
            },
            std::nullopt, {}, "The number of panelists must be a number from 0 to 2147483647" },
        { "never invited, days typed before",
            [](Driver& d) {
                // Option 6 takes no days and hides their box; the 30 left in it must not reach the
                // sample, whose days are 0.
                d.option(2);
                d.days("30");
                d.option(6);
            },
            PanelSample { 7, 0, 0, nullptr }, {}, {} },
        { "two rows joined by AND",
            [](Driver& d) {
                // One Add is enough for two rules: choosing AND in row 1 appends row 2, which the
                // next call fills. The joined row carries rule 1 and the last one 0.
                d.includeFilter();
                d.tool("miBAdd");
                d.rule(1, "Gender", "Equals", "Female", "AND");
                d.rule(2, "age", "Equals", "30", nullptr);
            },
            PanelSample { 0, 0, 0, nullptr }, { { "Gender", 0, "Female", 1 }, { "age", 0, "30", 0 } }, {} },
        { "a filter on another option keeps the option",
            [](Driver& d) {
                // The type stays 5 with a filter, unlike the first option, whose type turns from 1
                // to 0. The apostrophe in the value comes back unchanged, neither doubled nor
                // escaped.
                d.option(4);
                d.days("10");
                d.includeFilter();
                d.tool("miBAdd");
                d.rule(1, "City", "Not Equal", "O'Fallon", nullptr);
            },
            PanelSample { 5, 10, 0, nullptr }, { { "City", 1, "O'Fallon", 0 } }, {} },
        { "the last rule an AND",
            [](Driver& d) {
                // AND appends an empty row 2. Clicking that row makes it current and Remove takes
                // it away, which leaves row 1 last with a join that leads nowhere.
                d.includeFilter();
                d.tool("miBAdd");
                d.rule(1, "Gender", "Equals", "Female", "AND");
                d.click(2, 0);
                d.tool("miBRemove");
            },
            std::nullopt, {}, "Last Rule can not be an AND or an OR\r\nPlease go back and correct" },
        { "two statements",
            [](Driver& d) {
                // Both rows are complete, but row 1 has no AND or OR and so ends its statement;
                // row 2 starts a second one, which is refused.
                d.includeFilter();
                d.tool("miBAdd");
                d.tool("miBAdd");
                d.rule(1, "Gender", "Equals", "Female", nullptr);
                d.rule(2, "City", "Equals", "Springfield", nullptr);
            },
            std::nullopt, {},
            "Only one filter statement allowed. You can combine multiple filters using AND or OR\r\nPlease go back "
            "and correct" },
        { "rules typed while Include Filter is off count nothing",
            [](Driver& d) {
                // The added row stays empty. With the box checked, OK would report missing
                // information; once it is cleared the row is not looked at, and the type is 1 as
                // without a filter.
                d.includeFilter();
                d.tool("miBAdd");
                d.includeFilter();
            },
            PanelSample { 1, 0, 0, nullptr }, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompter prompter;
        Driver d(prompter);
        c.act(d);
        d.ok();
        if (c.expected) {
            EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
            EXPECT_FALSE(d.dialog.isVisible());
            // ASSERT rather than EXPECT, because the next line dereferences the optional.
            ASSERT_TRUE(d.dialog.sample().has_value());
            const PanelSample& s = *d.dialog.sample();
            EXPECT_EQ(s.SampleType, c.expected->SampleType);
            EXPECT_EQ(s.Days, c.expected->Days);
            EXPECT_EQ(s.SampleSize, c.expected->SampleSize);
            EXPECT_EQ(criteriaOf(s.Filter.get()), c.filter);
            // criteriaOf() gives the same empty list for a null filter and for one without
            // criteria, so the pointer is checked separately: no criteria must mean no filter at
            // all.
            EXPECT_EQ(s.Filter == nullptr, c.filter.empty());
            EXPECT_TRUE(prompter.messages().isEmpty());
        } else {
            EXPECT_TRUE(d.dialog.isVisible());
            EXPECT_FALSE(d.dialog.sample().has_value());
            // ASSERT, since at(0) below needs a message to be there.
            ASSERT_EQ(prompter.messages().size(), 1);
            EXPECT_EQ(prompter.messages().at(0).text, c.message);
            EXPECT_EQ(prompter.messages().at(0).icon, PromptIcon::Information);
        }
    }
}

// The frame belongs to the last check: OK sets it on the missing cell, and the next OK takes it
// away once the cell is filled.
TEST(FilterDialog, AMissingCellIsFramedInRedUntilTheNextOk)
{
    ScriptedPrompter prompter;
    Driver d(prompter);
    d.includeFilter();
    d.tool("miBAdd");
    // Choosing a field also sets Expression to its first entry, so Value is the one cell left
    // missing and the one to be framed.
    ASSERT_TRUE(d.choose(1, PanelFilterRules::ColField, "City"));
    d.ok();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).text, "Missing information detected\r\nPlease go back and correct");
    EXPECT_EQ(d.grid().cells().borderWidth(1, PanelFilterRules::ColValue), PanelFilterRules::kFrameWidth);
    EXPECT_EQ(d.grid().cells().borderColor(1, PanelFilterRules::ColValue), PanelFilterRules::kFrameColor);
    EXPECT_EQ(d.grid().cells().borderWidth(1, PanelFilterRules::ColField), 0);
    DialogTest::screenshot(d.dialog, QStringLiteral("panel-filter-dialog-missing.png"));

    ASSERT_TRUE(d.type(1, PanelFilterRules::ColValue, "O'Fallon"));
    d.ok();
    // Still the one message from the first OK; the second added none.
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(d.grid().cells().borderWidth(1, PanelFilterRules::ColValue), 0);
    EXPECT_EQ(d.dialog.result(), QDialog::Accepted);

    // Without custom fields a rule row can never be completed.
    ScriptedPrompter second;
    // An empty collection in place of the default fields leaves the Field list without entries, so
    // the row that Add makes stays incomplete.
    Driver none { second, CoreCollection() };
    none.includeFilter();
    none.tool("miBAdd");
    EXPECT_EQ(none.offered(1, PanelFilterRules::ColField), QStringList());
    none.ok();
    ASSERT_EQ(second.messages().size(), 1);
    EXPECT_EQ(second.messages().at(0).text, "Missing information detected\r\nPlease go back and correct");
}

// The user picks the Value from its drop-down list and clicks OK at once, the value's editor still
// open (the press and the release of a quick click arrive together): the value counts at that
// first OK.
TEST(FilterDialog, AValuePickedFromItsListCountsAtTheFirstOk)
{
    // Works on the open editor directly instead of through choose(), whose commit() would store
    // the value before OK and so hide what is tested here.
    ScriptedPrompter prompter;
    Driver d(prompter);
    d.includeFilter();
    d.tool("miBAdd");
    ASSERT_TRUE(d.choose(1, PanelFilterRules::ColField, "Gender"));
    // Moving into the Value column opens its list; the user opens it, goes down to Male and takes
    // it.
    auto* combo = qobject_cast<QComboBox*>(d.openEditor(1, PanelFilterRules::ColValue));
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    // Alt+Down opens a combo's list from the keyboard.
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* items = combo->view();
    ASSERT_TRUE(items->isVisible()) << "the list did not open";
    QTest::keyClick(items, Qt::Key_Down);
    // This step ends on Male, the last of the two entries; the check of currentText() below
    // confirms it.
    QTest::keyClick(items, Qt::Key_Down);
    QTest::keyClick(items, Qt::Key_Return);
    ASSERT_FALSE(items->isVisible());
    ASSERT_EQ(combo->currentText(), QStringLiteral("Male"));
    // No commit() comes before this click, so the dialog itself has to take the value from the
    // editor that is still open.
    QTest::mouseClick(d.child<QPushButton>("cmdOK"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(prompter.messages().isEmpty())
        << (prompter.messages().isEmpty() ? std::string() : prompter.messages().at(0).text.toStdString());
    EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(d.dialog.sample().has_value());
    // The parentheses keep the preprocessor from splitting the braced list at its commas into
    // several macro arguments.
    EXPECT_EQ(criteriaOf(d.dialog.sample()->Filter.get()), (std::vector<Criterion> { { "Gender", 0, "Male", 0 } }));
    EXPECT_EQ(d.grid().cells().borderWidth(1, PanelFilterRules::ColValue), 0);
}

// Follows one row through a chain of edits, each step relying on the cells the earlier ones left.
// The field list is sorted without regard to case: "age" comes before "City", although capitals
// sort first by character code.
TEST(FilterDialog, EditingARuleRowFollowsItsField)
{
    ScriptedPrompter prompter;
    Driver d(prompter);
    d.includeFilter();
    d.tool("miBAdd");
    // The fields sorted; Value refused without a Field.
    EXPECT_EQ(d.offered(1, PanelFilterRules::ColField), QStringList({ "age", "City", "Gender" }));
    EXPECT_FALSE(d.type(1, PanelFilterRules::ColValue, "x"));
    EXPECT_EQ(d.grid().TextMatrix(1, PanelFilterRules::ColValue), "");
    // A field's default values offered, and chosen; a field without them takes typed text.
    ASSERT_TRUE(d.choose(1, PanelFilterRules::ColField, "Gender"));
    // Choosing the field has filled Expression without an edit of its own. The cell stores "0",
    // while its display text, checked next, is "Equals".
    EXPECT_EQ(d.grid().TextMatrix(1, PanelFilterRules::ColExpression), "0");
    EXPECT_EQ(d.grid().Cell(Grid::CellTextDisplay, 1, PanelFilterRules::ColExpression).toString(), "Equals");
    EXPECT_EQ(d.offered(1, PanelFilterRules::ColValue), QStringList({ "Female", "Male" }));
    ASSERT_TRUE(d.choose(1, PanelFilterRules::ColValue, "Male"));
    // Not Equal is chosen so that the change of field below can show that it stays: a reset would
    // bring back "0".
    ASSERT_TRUE(d.choose(1, PanelFilterRules::ColExpression, "Not Equal"));
    // A new field clears the value; an Expression already chosen stays.
    ASSERT_TRUE(d.choose(1, PanelFilterRules::ColField, "City"));
    EXPECT_EQ(d.grid().TextMatrix(1, PanelFilterRules::ColValue), "");
    EXPECT_EQ(d.grid().TextMatrix(1, PanelFilterRules::ColExpression), "1");
    // City has no list, so a line edit opens and offered() returns nothing; type() then succeeds
    // on the same cell.
    EXPECT_EQ(d.offered(1, PanelFilterRules::ColValue), QStringList());
    ASSERT_TRUE(d.type(1, PanelFilterRules::ColValue, "Springfield"));
    // The same field again keeps the value.
    ASSERT_TRUE(d.choose(1, PanelFilterRules::ColField, "City"));
    EXPECT_EQ(d.grid().TextMatrix(1, PanelFilterRules::ColValue), "Springfield");

    // Choosing AND (or OR) appends an empty row, also when rows follow.
    ASSERT_EQ(d.grid().Rows(), 2);
    // Rows() counts the header, so 2 is a single rule row. AND makes it 3, and changing that AND
    // to OR appends again and makes it 4.
    ASSERT_TRUE(d.choose(1, PanelFilterRules::ColRule, "AND"));
    EXPECT_EQ(d.grid().Rows(), 3);
    ASSERT_TRUE(d.choose(1, PanelFilterRules::ColRule, "OR"));
    EXPECT_EQ(d.grid().Rows(), 4);
    EXPECT_EQ(d.grid().Cell(Grid::CellTextDisplay, 1, PanelFilterRules::ColRule).toString(), "OR");
    // The blank entry takes the join back, but the rows appended before remain.
    ASSERT_TRUE(d.choose(1, PanelFilterRules::ColRule, " "));
    EXPECT_EQ(d.grid().Rows(), 4);
    // The bands: a light one up to the row that ends the statement, then darker.
    EXPECT_EQ(d.grid().Cell(Grid::CellBackColor, 1, 3).toInt(), PanelFilterRules::kLightShade);
    // Row 1 has a blank Rule again and ends its statement, so row 2 is a new one and darker. Row 2
    // joins nothing either, which turns row 3 light again.
    EXPECT_EQ(d.grid().Cell(Grid::CellBackColor, 2, 0).toInt(), PanelFilterRules::kDarkShade);
    EXPECT_EQ(d.grid().Cell(Grid::CellBackColor, 3, 0).toInt(), PanelFilterRules::kLightShade);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// The tools act on the current row, so each step clicks a row first, except where the step before
// has already left the right row current.
TEST(FilterDialog, TheToolsFollowTheCurrentRowAndMoveWholeRows)
{
    ScriptedPrompter prompter;
    Driver d(prompter);
    auto* bar = d.dialog.findChild<QToolBar*>(QStringLiteral("tbMain"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle(), "Main Toolbar");
    QStringList tools;
    // Name and text are read in the bar's own order, so the comparison also covers the order of
    // the tools.
    for (QAction* a : bar->actions())
        tools.append(a->objectName() + u'=' + a->text());
    EXPECT_EQ(tools,
        QStringList({ "miBAdd=&Add", "miBInsert=&Insert", "miBRemove=&Remove", "miBMoveUp=Move &Up",
            "miBMoveDown=Move &Down" }));
    EXPECT_EQ(d.dialog.bar().tool(QStringLiteral("miBAdd")).category(), "Branching");
    // Everything off until Include Filter is checked.
    for (const char* tool : { "miBAdd", "miBInsert", "miBRemove", "miBMoveUp", "miBMoveDown" })
        EXPECT_FALSE(d.enabled(tool)) << tool;
    EXPECT_FALSE(d.grid().isEnabled());
    d.includeFilter();
    EXPECT_TRUE(d.grid().isEnabled());
    EXPECT_TRUE(d.enabled("miBAdd"));
    // Checking the box does not turn on Remove while the grid has only its header.
    EXPECT_FALSE(d.enabled("miBRemove"));
    d.tool("miBAdd");
    d.tool("miBAdd");
    d.tool("miBAdd");
    // Three rows that differ in every filled cell, so any change of order shows.
    d.rule(1, "Gender", "Equals", "Female", nullptr);
    d.rule(2, "City", "Not Equal", "Rome", nullptr);
    d.rule(3, "age", "Equals", "30", nullptr);

    // The tools expected with this row current: Move Up is off on the first row and Move Down on
    // the last.
    struct State {
        int row;
        bool insert, remove, up, down;
    };
    for (const State& s : { State { 1, true, true, false, true }, State { 2, true, true, true, true },
             State { 3, true, true, true, false } }) {
        SCOPED_TRACE(s.row);
        d.click(s.row, 0);
        EXPECT_EQ(d.enabled("miBInsert"), s.insert);
        EXPECT_EQ(d.enabled("miBRemove"), s.remove);
        EXPECT_EQ(d.enabled("miBMoveUp"), s.up);
        EXPECT_EQ(d.enabled("miBMoveDown"), s.down);
    }
    using Row = std::array<QString, 4>;
    // The rows as rows() reads them, with the stored Expression: "0" for Equals, "1" for Not
    // Equal, and an empty Rule.
    const Row gender { "Gender", "0", "Female", "" };
    const Row city { "City", "1", "Rome", "" };
    const Row age { "age", "0", "30", "" };
    // From gender, city, age, moving row 3 up gives gender, age, city; moving row 1 down then
    // gives age, gender, city.
    d.click(3, 0);
    d.tool("miBMoveUp");
    EXPECT_EQ(d.rows(), (std::vector<Row> { gender, age, city }));
    d.click(1, 0);
    d.tool("miBMoveDown");
    EXPECT_EQ(d.rows(), (std::vector<Row> { age, gender, city }));
    d.click(2, 0);
    // Insert puts the empty row in front of the current row 2 and makes it current: Remove,
    // without another click, takes away that same row.
    d.tool("miBInsert");
    EXPECT_EQ(d.rows(), (std::vector<Row> { age, Row(), gender, city }));
    d.tool("miBRemove");
    EXPECT_EQ(d.rows(), (std::vector<Row> { age, gender, city }));
    // An unknown tool changes nothing.
    d.dialog.toolClick(QStringLiteral("miBOther"));
    EXPECT_EQ(d.rows(), (std::vector<Row> { age, gender, city }));
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST(FilterDialog, ShowsItsControlsInPlaceAndCancelOrTheCloseBoxGiveNothing)
{
    // Shared by both blocks, so the check at the end covers Cancel and the close box together.
    ScriptedPrompter prompter;
    {
        Driver d(prompter);
        EXPECT_EQ(d.dialog.windowTitle(), "Select Survey Respondents Based on...");
        EXPECT_EQ(d.dialog.size(), QSize(619, 429));
        auto* options = d.child<QComboBox>("CmbCriteria");
        ASSERT_EQ(options->count(), 7);
        EXPECT_EQ(options->currentIndex(), 0);
        EXPECT_EQ(options->itemText(5), "Panelists who have Not been invited to one or more surveys in the last...");
        EXPECT_FALSE(d.child<QLineEdit>("TxtDays")->isVisible());
        EXPECT_FALSE(d.child<QLineEdit>("TxtPanelistNum")->isEnabled());
        // Runs through all seven options: the days box and its label show only for 2 to 5, and the
        // limit is enabled for all but option 0.
        for (int option = 0; option < 7; ++option) {
            d.option(option);
            EXPECT_EQ(d.child<QLineEdit>("TxtDays")->isVisible(), option >= 2 && option <= 5) << option;
            EXPECT_EQ(d.child<QLabel>("LblDays")->isVisible(), option >= 2 && option <= 5) << option;
            EXPECT_EQ(d.child<QLineEdit>("TxtPanelistNum")->isEnabled(), option != 0) << option;
        }
        EXPECT_FALSE(d.child<QCheckBox>("ChkFilter")->isChecked());
        EXPECT_TRUE(d.child<QPushButton>("cmdOK")->isDefault());
        const QStringList headers { "Field", "Expression", "Value", "Rule" };
        const QList<int> widths { 2190, 1860, 2940, 1605 };
        ASSERT_EQ(d.grid().Cols(), 4);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(d.grid().TextMatrix(0, c), headers.at(c));
            EXPECT_EQ(d.grid().ColWidth(c), widths.at(c));
        }
        // Brings the dialog to its fullest state before the layout check and the picture: option 2
        // shows the days box, and two rules fill the grid.
        d.option(2);
        d.includeFilter();
        d.tool("miBAdd");
        d.rule(1, "Gender", "Equals", "Female", "AND");
        d.rule(2, "City", "Not Equal", "O'Fallon", nullptr);
        DialogTest::expectLaidOut(d.dialog,
            { "Label1", "CmbCriteria", "TxtDays", "LblDays", "LblPanelistNum", "TxtPanelistNum", "ChkFilter", "tbMain",
                "FilterList", "cmdOK", "cmdCancel" });
        DialogTest::screenshot(d.dialog, QStringLiteral("panel-filter-dialog.png"));
        // The entries include a complete filter, yet Cancel must leave no sample.
        QTest::mouseClick(d.child<QPushButton>("cmdCancel"), Qt::LeftButton);
        EXPECT_EQ(d.dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(d.dialog.sample().has_value());
    }
    {
        Driver d(prompter);
        // A limit makes this choice one that OK would accept, so the missing sample is due to the
        // closing alone.
        d.option(1);
        d.limit("5");
        d.dialog.close();
        EXPECT_EQ(d.dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(d.dialog.sample().has_value());
    }
    EXPECT_TRUE(prompter.messages().isEmpty());
}

} // namespace
