// The pane's table appearance view on real widgets: the list of table questions, what its
// controls show for the root row and for one question, the edits typed into its fields and its
// column-width grid, and pictures of the view for one question and for all of them.
#include "PaneTestSupport.h"

#include "propertypane/TableAppearanceView.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace PaneTest;
using namespace MatrixTest;

namespace {

// Each test fills the document through table(), calls bind(), and only then picks a row, clicks or
// types. The pointers that table() returned are kept, so a test can read from the question itself
// what an edit in the view has stored.
class TableAppearanceViewTest : public PaneFixture {
protected:
    // Builds a table question with the topics "Topic 1" to "Topic n" and two side groups, one of
    // text and one single choice. The returned object is the one put into the document, so a test
    // can set it up before bind() and inspect it after an edit.
    std::shared_ptr<QMatrix> table(const QString& heading, int topics = 3)
    {
        QStringList names;
        for (int i = 1; i <= topics; ++i)
            names.append(QStringLiteral("Topic %1").arg(i));
        auto m = matrix(heading, names);
        m->AddTables(groups({ textGroup(), choiceGroup(QStringLiteral("single"), { "Good", "Poor" }) }));
        // Items count from 1. The text column is element 1 and gets the caption "Comments";
        // element 2, the choice column, keeps the caption that the grid shows as "Side B".
        m->TableElements()->Item(1)->setCategory(QStringLiteral("Comments"));
        doc().AddQuestion(m);
        return m;
    }
    // Connects the document and opens the table view, then resets the changed flag and the
    // recorded calls. The reset has to come last, so that later checks see only what the test's
    // own clicks and keys caused.
    void bind()
    {
        pane->Af_Connect(doc());
        pane->SetView(2);
        doc().IsDirty = false;
        host.calls.clear();
    }
    // Selects the row of the table question list as a user's click does.
    void pick(int row)
    {
        auto& list = the<QTreeWidget>("TableHeadings");
        // The row is found by the number stored in its first column, not by its position, and the
        // iterator also visits nested items. When no item carries the number, the selection stays
        // as it was.
        for (QTreeWidgetItemIterator it(&list); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == row)
                list.setCurrentItem(*it);
    }
    // Returns the texts of the fourth column in tree order, so the root row's text comes first.
    QStringList listed()
    {
        QStringList out;
        for (QTreeWidgetItemIterator it(&the<QTreeWidget>("TableHeadings")); *it; ++it)
            out.append((*it)->text(3));
        return out;
    }
    // Flattens each grid row to "column|width|wrap", where W is a ticked Wrap cell and - an
    // unticked one. A topic column 20 wide with wrapping reads "Topics|20|W".
    QStringList grid()
    {
        QStringList out;
        auto& widths = the<QTreeWidget>("TableColWidths");
        for (int i = 0; i < widths.topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = widths.topLevelItem(i);
            out.append(item->text(0) + u'|' + item->text(1) + u'|'
                + (item->checkState(2) == Qt::Checked ? QStringLiteral("W") : QStringLiteral("-")));
        }
        return out;
    }
    // Replaces a field's text by separate key presses, so the view sees the emptied field and then
    // each prefix: retyping "50" passes through "", "5" and "50". An empty text stops after the
    // Delete key and leaves the field empty.
    void retype(const char* field, const QString& text)
    {
        auto& edit = the<QLineEdit>(field);
        edit.setFocus();
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        if (!text.isEmpty())
            QTest::keyClicks(&edit, text);
    }
    // Types into a Width cell of the grid the way a user does: moving into the cell opens it.
    void typeWidth(int row, const QString& text)
    {
        auto& widths = the<QTreeWidget>("TableColWidths");
        // Going to the first column first makes the next call a real change of the current cell,
        // even when the wanted cell was already current. The row counts from 1, so row 1 is the
        // topic column and row 2 is table element 1.
        widths.setCurrentItem(widths.topLevelItem(0), 0);
        widths.setCurrentItem(widths.topLevelItem(row - 1), 1);
        QLineEdit* line = nullptr;
        // Editors from earlier edits can still be children of the viewport, hidden and waiting for
        // their deferred deletion. Only the visible one belongs to the cell just opened.
        for (QLineEdit* editor : widths.viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                line = editor;
        // A failed ASSERT leaves only this helper, not the test that called it; it is here to keep
        // the null editor from being used below.
        ASSERT_NE(line, nullptr) << "the Width cell did not open for typing";
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        // Leaving the cell ends its edit, as a click elsewhere does.
        widths.setCurrentItem(widths.topLevelItem(0), 0);
    }
    // Polishing first brings a pending style into the palette, so the colour read is the one the
    // label is drawn with, even before the label has been shown.
    QColor totalColor()
    {
        auto& label = the<QLabel>("LblColTotals");
        label.ensurePolished();
        return label.palette().color(QPalette::WindowText);
    }
};

TEST_F(TableAppearanceViewTest, TheRootRowListsTheTableQuestionsAndHidesTheGrid)
{
    // A question that is not a table stands first, so the list below also proves that such
    // questions are left out.
    added(chooseOne({ "Yes", "No" }), QStringLiteral("1"));
    auto a = table(QStringLiteral("2"));
    auto b = table(QStringLiteral("3"));
    a->Properties()->setRequired(true);
    // The borders differ and only one table marks its odd and even rows, so the root row has no
    // common value to show for either setting.
    a->Border = 1;
    b->Border = 2;
    a->IndicateOddEven = true;
    bind();
    // The asterisk in "2*" goes with the required question; the third question is not required and
    // shows its bare number.
    EXPECT_EQ(listed(), QStringList({ "All Table Questions", "2*", "3" }));
    EXPECT_TRUE(the<QWidget>("TableColWidths").isHidden());
    EXPECT_TRUE(the<QWidget>("LblColTotals").isHidden());
    // Borders of 1 and 2 give an empty field, and one marked table out of two gives the grayed
    // box.
    EXPECT_EQ(the<QLineEdit>("BorderWidthNum").text(), "");
    EXPECT_EQ(the<QCheckBox>("ChkIndicateOddEven").checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(the<QCheckBox>("ChkRepeatCategorieRows").isEnabled());
    EXPECT_FALSE(doc().IsDirty);

    pane->show();
    // Ticking the grayed box marks all; typing a border gives it to both.
    QTest::mouseClick(&the<QCheckBox>("ChkIndicateOddEven"), Qt::LeftButton);
    EXPECT_TRUE(a->IndicateOddEven);
    EXPECT_TRUE(b->IndicateOddEven);
    EXPECT_TRUE(doc().IsDirty);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("UpdateFileMenu")));
    retype("BorderWidthNum", QStringLiteral("3"));
    EXPECT_EQ(a->Border, 3);
    EXPECT_EQ(b->Border, 3);
    // An emptied field stores nothing.
    retype("BorderWidthNum", QString());
    EXPECT_EQ(a->Border, 3);
    // The validator keeps out signs and letters; a number beyond 16 bits is refused and stores nothing.
    retype("NumCellPadding", QStringLiteral("-7x"));
    EXPECT_EQ(the<QLineEdit>("NumCellPadding").text(), "7");
    EXPECT_EQ(a->CellPadding, 7);
    retype("NumCellPadding", QStringLiteral("99999"));
    EXPECT_EQ(a->CellPadding, 9999); // each keystroke is a change; the fifth 9 is refused

    // "rows" on the root: the table without a border gets 1, the other keeps its own.
    a->Border = 0;
    // Both borders are set on the questions behind the view's back, so the rule has to work from
    // the questions' present values and not from what the field last showed.
    b->Border = 2;
    auto& rules = the<QComboBox>("BorderRulesCombo");
    rules.setCurrentIndex(rules.findText(QStringLiteral("rows")));
    // Setting the index in code does not emit activated, the signal of a user's choice, so it is
    // emitted by hand.
    emit rules.activated(rules.currentIndex());
    EXPECT_EQ(a->Border, 1);
    EXPECT_EQ(b->Border, 2);
    // The borders are now 1 and 2, so the shared field has nothing to show again.
    EXPECT_EQ(the<QLineEdit>("BorderWidthNum").text(), "");
    EXPECT_EQ(a->Rules, "rows");
    EXPECT_EQ(b->Rules, "rows");
}

TEST_F(TableAppearanceViewTest, AQuestionRowShowsItsOwnGridAndTheFieldsStoreWhatIsTyped)
{
    auto a = table(QStringLiteral("1"));
    // The widths 20, 40 and 40 add up to 100, the sum for which the total is drawn in blue instead
    // of red.
    a->TopicList()->Width = 20;
    a->TableElements()->Item(1)->setWidth(40);
    a->TableElements()->Item(2)->setWidth(40);
    a->TopicList()->Wrap = true;
    bind();
    pane->show();
    pick(1);
    EXPECT_FALSE(the<QWidget>("TableColWidths").isHidden());
    // The topic column comes first and the table elements follow in order, so grid row n + 1
    // stands for element n.
    EXPECT_EQ(grid(), QStringList({ "Topics|20|W", "Comments|40|-", "Side B|40|-" }));
    EXPECT_EQ(the<QLabel>("LblColTotals").text(), "100");
    EXPECT_EQ(totalColor(), QColor(0, 0, 192));
    // Selecting a table question marks the questionnaire changed (its widths are numbers).
    EXPECT_TRUE(doc().IsDirty);
    // The list has one entry fewer than the question has topics: 2 for the three topics here, and
    // 3 for a question with four.
    EXPECT_EQ(the<QComboBox>("CmbRepeatCats").count(), 2);

    // The unit is part of the stored text: In Percent stores "50%", In Pixels the bare "50".
    // Switching the option rewrites the stored width at once, without a new key press in the
    // field.
    the<QRadioButton>("OptTablePixel(1)").click();
    retype("TxtTableWidth", QStringLiteral("50"));
    EXPECT_EQ(a->Width, "50%");
    the<QRadioButton>("OptTablePixel(0)").click();
    EXPECT_EQ(a->Width, "50");
    doc().IsDirty = false;
    // Emptying the width keeps the stored "50" but still marks the questionnaire changed.
    retype("TxtTableWidth", QString());
    EXPECT_EQ(a->Width, "50");
    EXPECT_TRUE(doc().IsDirty);

    auto& alignment = the<QComboBox>("CmbTableAlignment");
    // Starting from "left" makes sure that the empty alignment checked below comes from choosing
    // the first entry.
    a->alignment = QStringLiteral("left");
    alignment.setCurrentIndex(0);
    emit alignment.activated(0);
    EXPECT_EQ(a->alignment, "");

    // The stored number doubles as the switch: ticking the box stores 1 and opens the list of row
    // counts, unticking stores 0 and closes it.
    the<QCheckBox>("ChkRepeatCategorieRows").click();
    EXPECT_EQ(a->RepeatCategories, 1);
    EXPECT_TRUE(the<QComboBox>("CmbRepeatCats").isEnabled());
    the<QCheckBox>("ChkRepeatCategorieRows").click();
    EXPECT_EQ(a->RepeatCategories, 0);
    EXPECT_FALSE(the<QComboBox>("CmbRepeatCats").isEnabled());
}

TEST_F(TableAppearanceViewTest, WidthCellsAreTypedAndTheTotalFollows)
{
    auto a = table(QStringLiteral("1"));
    a->TopicList()->Width = 20;
    a->TableElements()->Item(1)->setWidth(40);
    a->TableElements()->Item(2)->setWidth(40);
    bind();
    pane->show();
    // The cell editor is driven by the keyboard, so the window is made active before a cell is
    // opened.
    pane->activateWindow();
    pick(1);

    // Grid row 3 is table element 2. The sum becomes 20 + 40 + 30 = 90, and a total other than 100
    // turns red.
    typeWidth(3, QStringLiteral("30"));
    EXPECT_EQ(a->TableElements()->Item(2)->Width(), 30);
    EXPECT_EQ(the<QLabel>("LblColTotals").text(), "90");
    EXPECT_EQ(totalColor(), QColor(255, 0, 0));

    doc().IsDirty = false;
    // Text that is no number turns its cell red and the total to "Invalid", while the question
    // keeps its 40 and is not marked changed.
    typeWidth(2, QStringLiteral("x"));
    auto& widths = the<QTreeWidget>("TableColWidths");
    EXPECT_EQ(widths.topLevelItem(1)->foreground(1).color(), QColor(255, 0, 0));
    EXPECT_EQ(a->TableElements()->Item(1)->Width(), 40);
    EXPECT_EQ(the<QLabel>("LblColTotals").text(), "Invalid");
    EXPECT_EQ(totalColor(), QColor(255, 0, 0));
    EXPECT_FALSE(doc().IsDirty);

    // A valid number clears the error: the cell is black again and the total is 20 + 50 + 30 =
    // 100.
    typeWidth(2, QStringLiteral("50"));
    EXPECT_EQ(widths.topLevelItem(1)->foreground(1).color(), QColor(0, 0, 0));
    EXPECT_EQ(a->TableElements()->Item(1)->Width(), 50);
    EXPECT_EQ(the<QLabel>("LblColTotals").text(), "100");

    // The Column cells cannot be edited; the Wrap cells are ticked.
    widths.setCurrentItem(widths.topLevelItem(0), 0);
    // Closed cell editors are deleted by a deferred event. Carrying those out first means that an
    // editor found afterwards could only come from the editItem call below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    widths.editItem(widths.topLevelItem(0), 0);
    EXPECT_TRUE(widths.viewport()->findChildren<QLineEdit*>().isEmpty());
    widths.topLevelItem(0)->setCheckState(2, Qt::Checked);
    EXPECT_TRUE(a->TopicList()->Wrap);
}

TEST_F(TableAppearanceViewTest, AQuestionSelectedAfterAnotherShowsItsOwnValuesEvenWhereAListCannot)
{
    auto before = table(QStringLiteral("1"), 5);
    // Both values exist in the lists, so a choice left over from this question would show up after
    // the next one is picked.
    before->RepeatCategories = 2;
    before->alignment = QStringLiteral("left");
    before->TopicList()->Width = 10;
    auto odd = table(QStringLiteral("2"), 4);
    // The alignment "middle" is not in the list, and 7 lies beyond the three entries that four
    // topics give, so both lists must end with no current entry.
    odd->alignment = QStringLiteral("middle");
    odd->RepeatCategories = 7;
    odd->CellSpacing = 4;
    // A width without a percent sign selects the pixel option.
    odd->Width = QStringLiteral("300");
    odd->TopicList()->Width = 60;
    bind();
    pick(1);
    pick(2);
    EXPECT_EQ(the<QComboBox>("CmbTableAlignment").currentIndex(), -1);
    EXPECT_EQ(the<QComboBox>("CmbRepeatCats").currentIndex(), -1);
    EXPECT_EQ(the<QComboBox>("CmbRepeatCats").count(), 3);
    EXPECT_EQ(the<QLineEdit>("NumCellSpacing").text(), "4");
    EXPECT_EQ(the<QLineEdit>("TxtTableWidth").text(), "300");
    EXPECT_TRUE(the<QRadioButton>("OptTablePixel(0)").isChecked());
    EXPECT_EQ(grid().first(), "Topics|60|-");
    // A width edit reaches the question shown, never the one before.
    the<QTreeWidget>("TableColWidths").topLevelItem(0)->setText(1, QStringLiteral("55"));
    EXPECT_EQ(odd->TopicList()->Width, 55);
    EXPECT_EQ(before->TopicList()->Width, 10);
}

TEST_F(TableAppearanceViewTest, PicturesOfTheView)
{
    auto a = table(QStringLiteral("1"));
    a->TopicList()->Width = 20;
    a->TableElements()->Item(1)->setWidth(40);
    // The widths 20, 40 and 30 give the total of 90 seen in the second picture.
    a->TableElements()->Item(2)->setWidth(30);
    a->Width = QStringLiteral("80%");
    // This table has no width of its own, so on the root row the width differs from "80%": the
    // field is empty and neither unit is chosen.
    table(QStringLiteral("2"));
    // A fixed size keeps the two pictures comparable from run to run.
    pane->resize(300, 720);
    bind();
    picture(QStringLiteral("pane-table-all.png"),
        { "Back", "Foward", "Table Properties", "Close", "list", "Appearance", "[ ] Indicate Odd and Even Rows",
            "[ ] Repeat headings every~", "<>~", "rows", "Borders", "Border Rules", "<none>", "Border Width", "<0>",
            "Layout", "Table Alignment", "<>", "Table Width", "<>", "( ) In Pixels", "( ) In Percent", "Cell Padding",
            "<3>", "Cell Spacing", "<0>" });
    pick(1);
    // With one question picked the grid and its total join the picture, and "80%" is split into
    // the number in the field and the percent option.
    picture(QStringLiteral("pane-table-one.png"),
        { "Back", "Foward", "Table Properties", "Close", "list", "Appearance", "[ ] Indicate Odd and Even Rows",
            "[ ] Repeat headings every", "<1>~", "rows", "Borders", "Border Rules", "<none>", "Border Width", "<0>",
            "Layout", "Table Alignment", "<Default>", "Table Width", "<80>", "( ) In Pixels", "(o) In Percent",
            "Cell Padding", "<3>", "Cell Spacing", "<0>", "list", "Total:", "90" });
}

} // namespace
