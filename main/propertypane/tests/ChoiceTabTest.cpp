// The property pane's choice tab and table tab over a code-built questionnaire, driven through
// the pane's own controls as the user drives them (entries picked, boxes clicked, a caption
// typed): what each writes, the views shown again after the code list, Fixed Position and the
// input type, and "..." beside "Conditional", which stores the option before the dialog opens.
// QUORVEX_SCREENSHOT_DIR names a folder for pictures of both tabs.
#include "PaneTestSupport.h"

#include "answers/ChoiceResponse.h"
#include "appenv/ApplicationData.h"
#include "model/ChoiceCondition.h"
#include "model/QuestionProperties.h"
#include "propertypane/ChoiceTabHandlers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace PaneTest;

namespace {

// Each test gets a new document of four questions, selects a row of the pane's list, works a
// control and then reads the model to see what was written. The dirty flag and the host's recorded
// calls are shared by the steps of a test: marked() checks both and clears them, so each check
// covers the edits since the one before. The dialog for choice conditions is replaced by a
// recorder, and the real one is kept for the test that needs it.
class ChoiceTabTest : public PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        one = added(chooseOne({ "Full time", "Part time", "Retired" }), QStringLiteral("1"));
        many = added(chooseMany({ "Email", "Phone", "None" }), QStringLiteral("2"));
        grid = matrix(QStringLiteral("3"), { "Pay", "Hours" });
        // Group positions count from 1: 1 is Low, Fair, High; 2 is Hot, Cold; 3 is the text group;
        // 4 is No, Yes. The tests rely on these numbers.
        grid->AddTables(MatrixTest::groups({ MatrixTest::choiceGroup("single", { "Low", "Fair", "High" }),
            MatrixTest::choiceGroup("multiple", { "Hot", "Cold" }), MatrixTest::textGroup("Why"),
            MatrixTest::choiceGroup("single", { "No", "Yes" }) }));
        added(grid, QStringLiteral("3"));
        added(chooseOne({ "Yes", "No" }), QStringLiteral("4"));
        pane->show();
        // Bound after all four questions are in the document, so that the list has a row for each.
        pane->Af_Connect(doc());
        // Must be read before the next statement overwrites it.
        realDialog = pane->choiceTab().openConditions;
        // Writes down whether it got this document (1 or 0), the heading, the choice and that
        // choice's Visibility at the moment of opening, which shows what had been stored by then.
        pane->choiceTab().openConditions
            = [this](Questionnaire& q, const std::shared_ptr<IQuestion>& question, int32_t choice) {
                  opened.append(QStringLiteral("%1 %2 %3 %4")
                                    .arg(int(&q == &doc()))
                                    .arg(question->Heading())
                                    .arg(choice)
                                    .arg(question->Choices()->Item(choice)->Visibility));
              };
    }
    // Selects the row of the question's item as the user's click does.
    void select(const QString& heading, int choice, int fillIn)
    {
        const PaneRowList& rows = pane->headingRows();
        // Row 0 is the root row and belongs to no question, so the search starts at 1.
        for (int r = 1; r < rows.Rows(); ++r) {
            // The star that marks a required question is taken out before headings are compared. A
            // blank cell converts to 0, so 0 asks for a row without that part; for a matrix,
            // choice is the group and fillIn the choice within it.
            if (rows.cell(r, 0).remove(u'*') == heading && rows.cell(r, 1).toInt() == choice
                && rows.cell(r, 2).toInt() == fillIn) {
                pane->selectRow(r);
                return;
            }
        }
        // This failure does not stop the test: the steps after it run on the old selection, so
        // read this message first.
        ADD_FAILURE() << "no row " << heading.toStdString() << " " << choice << " " << fillIn;
    }
    // Picks the entry of a drop-down list as the user does.
    void pick(const char* name, const QString& entry)
    {
        auto& combo = the<QComboBox>(name);
        const int index = combo.findText(entry);
        // An ASSERT in a helper leaves just the helper; the test itself goes on.
        ASSERT_GE(index, 0) << name << ": " << entry.toStdString();
        combo.setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so it is
        // sent by hand.
        emit combo.activated(index);
    }
    QStringList entries(const char* name)
    {
        QStringList out;
        auto& combo = the<QComboBox>(name);
        for (int i = 0; i < combo.count(); ++i)
            out << combo.itemText(i);
        return out;
    }
    void clickOn(const char* name)
    {
        // The tab shown by the selection is laid out before the click lands on it.
        QApplication::processEvents();
        auto& button = the<QAbstractButton>(name);
        // Checked first because a click on a hidden or disabled button would do nothing and the
        // fault would show up later, in the model.
        ASSERT_TRUE(button.isVisible() && button.isEnabled()) << name;
        // On the box or the button itself: a check box takes clicks on its box and text only.
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(6, button.height() / 2));
    }
    std::shared_ptr<ChoiceTable> group(int position)
    {
        // Null when the element is not a ChoiceTable; the layout check below, which includes the
        // text group, uses Item() directly.
        return std::dynamic_pointer_cast<ChoiceTable>(grid->TableElements()->Item(position));
    }
    // Dirty and the File tools updated, then both forgotten.
    bool marked()
    {
        // Both signs are needed: a changed document whose menu was not updated counts as a
        // failure, and so does the reverse.
        const bool both = doc().IsDirty && host.calls.contains(QStringLiteral("UpdateFileMenu"));
        doc().IsDirty = false;
        host.calls.clear();
        return both;
    }

    std::shared_ptr<QChooseOne> one;
    std::shared_ptr<QChooseMany> many;
    std::shared_ptr<QMatrix> grid;
    QStringList opened;
    std::function<void(Questionnaire&, const std::shared_ptr<IQuestion>&, int32_t)> realDialog;
};

TEST_F(ChoiceTabTest, TheChoiceControlsWriteTheSelectedChoice)
{
    select(QStringLiteral("1"), 2, 0);
    ASSERT_TRUE(tabShown("TabChoice"));
    EXPECT_FALSE(doc().IsDirty) << "showing writes nothing";
    // Drops the calls made by the selection, so that marked() cannot pass on an UpdateFileMenu
    // from before the edit.
    host.calls.clear();

    pick("ChoiceDBValueCombo", QStringLiteral("Refused"));
    // The entry "Refused" stands for the stored code -3.
    EXPECT_EQ(one->Choices()->Item(2)->DbValue(), -3);
    EXPECT_TRUE(marked());
    EXPECT_EQ(the<QComboBox>("ChoiceDBValueCombo").currentText(), QStringLiteral("Refused"));
    select(QStringLiteral("1"), 1, 0);
    // Choice 2 holds the code now, so choice 1 of the same question is no longer offered it.
    EXPECT_FALSE(entries("ChoiceDBValueCombo").contains(QStringLiteral("Refused")));
    select(QStringLiteral("1"), 2, 0);
    pick("ChoiceDBValueCombo", QString());
    EXPECT_EQ(one->Choices()->Item(2)->DbValue(), 2) << "the empty code stores the position";
    EXPECT_TRUE(marked());

    pick("ChoiceDestinationCombo", QStringLiteral("End"));
    EXPECT_EQ(one->Choices()->Item(2)->Destination, QStringLiteral("End"));
    pick("ChoiceDestinationCombo", QStringLiteral("(None)"));
    // "(None)" is what the list shows; the model holds an empty string for it.
    EXPECT_EQ(one->Choices()->Item(2)->Destination, QString());
    EXPECT_TRUE(marked());

    clickOn("VisibilityOption(1)");
    // The number in the control's name is the stored value: option 1, Hidden, writes 1.
    EXPECT_EQ(one->Choices()->Item(2)->Visibility, 1);
    EXPECT_TRUE(marked());
    picture(QStringLiteral("property-pane-choice-tab.png"),
        kQuestionViewTop
            + QStringList { "[Properties]", "Destination", "<(None)>", "Code", "<>", "[ ] Fixed Position~", "( ) Shown",
                "(o) Hidden", "( ) Conditional", "..." });

    // The question's own row: the tab is gone and nothing is written.
    select(QStringLiteral("1"), 0, 0);
    // Called directly, since the tab's controls cannot be clicked now. With no choice selected,
    // both handlers must leave the document alone.
    pane->choiceTab().ChkExclusive_Click();
    pane->choiceTab().VisibilityOption_Click(2);
    EXPECT_FALSE(doc().IsDirty);
}

TEST_F(ChoiceTabTest, ClearingFixedPositionClearsExclusiveOnlyOnARandomizedQuestion)
{
    // With Randomize on, clearing Fixed Position must clear Exclusive too; with it off, Exclusive
    // must stay. Hence the expected value !randomized below.
    for (const bool randomized : { true, false }) {
        many->Properties()->Randomize = randomized;
        // Reversed choices let the box be used on a question that is not randomized.
        many->Properties()->ReverseChoices = !randomized;
        // Set in the model before the row is selected, because the boxes take their state from the
        // model when the tab is shown.
        many->Choices()->Item(3)->FixedPosition = true;
        many->Choices()->Item(3)->Exclusive = true;
        select(QStringLiteral("2"), 3, 0);
        ASSERT_TRUE(the<QCheckBox>("ChkFixedChoice").isChecked());
        clickOn("ChkFixedChoice");
        EXPECT_FALSE(many->Choices()->Item(3)->FixedPosition);
        EXPECT_EQ(many->Choices()->Item(3)->Exclusive, !randomized) << randomized;
        EXPECT_EQ(the<QCheckBox>("ChkExclusive").isChecked(), !randomized) << "shown again";
        EXPECT_TRUE(marked());
        // The tab is loaded again within the click; a loading flag left on would make the pane
        // take later edits for its own loading.
        EXPECT_FALSE(pane->IsLoading);
    }
}

TEST_F(ChoiceTabTest, MatrixChoicesTakeTheirGroupsChoice)
{
    // Group 2, choice 2, which is "Cold"; its neighbour "Hot" must stay as it was.
    select(QStringLiteral("3"), 2, 2);
    ASSERT_TRUE(tabShown("TabChoice"));
    clickOn("PreselectedCheckBox");
    EXPECT_TRUE(group(2)->Choices()->Item(2)->Preselected);
    EXPECT_FALSE(group(2)->Choices()->Item(1)->Preselected);
    EXPECT_TRUE(marked());

    // A code is taken within one group: once "High" of group 1 is Refused, "Low" beside it is not
    // offered that code, but "No" in group 4 still is.
    select(QStringLiteral("3"), 1, 3);
    pick("ChoiceDBValueCombo", QStringLiteral("Refused"));
    EXPECT_EQ(group(1)->Choices()->Item(3)->DbValue(), -3);
    select(QStringLiteral("3"), 1, 1);
    EXPECT_FALSE(entries("ChoiceDBValueCombo").contains(QStringLiteral("Refused")));
    select(QStringLiteral("3"), 4, 1);
    EXPECT_TRUE(entries("ChoiceDBValueCombo").contains(QStringLiteral("Refused"))) << "another group";
}

TEST_F(ChoiceTabTest, TheConditionalButtonStoresTheOptionEvenWhenTheDialogIsCancelled)
{
    select(QStringLiteral("4"), 2, 0);
    host.calls.clear();
    // Storing the option may show the tab again; the question pane and the current choice must be
    // the same afterwards.
    IQuestionPane* before = pane->CurrentQuestionPane;
    pane->choiceTab().ConditionalVisibilityButton_Click();
    // Read as: this document, question 4, choice 2, Visibility 2. The last number would differ if
    // the dialog opened before the option was stored.
    EXPECT_EQ(opened, QStringList { "1 4 2 2" }) << "Conditional is stored before the dialog opens";
    EXPECT_TRUE(marked());
    EXPECT_TRUE(the<QRadioButton>("VisibilityOption(2)").isChecked());
    EXPECT_EQ(pane->CurrentQuestionPane, before);
    EXPECT_EQ(pane->CurrentChoice, 2);

    // The real dialog, on another choice, closed by its close box: the option stays, and the
    // conditions are left as they were.
    pane->choiceTab().openConditions = realDialog;
    // Choice 1 is used because choice 2 already has Visibility 2 from the first half and could not
    // show a new write.
    select(QStringLiteral("4"), 1, 0);
    host.calls.clear();
    QString title;
    bool closed = false;
    // The click below does not return while the modal dialog is open, so the dialog has to be
    // closed from a timer. Until it is up there is no modal widget, and the function tries again
    // after 20 ms.
    std::function<void()> closeWhenShown = [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            title = modal->windowTitle();
            closed = modal->close();
            return;
        }
        QTimer::singleShot(20, closeWhenShown);
    };
    // Queued before the click, as nothing after the click runs until the dialog has closed.
    QTimer::singleShot(0, closeWhenShown);
    clickOn("ConditionalVisibilityButton");
    EXPECT_TRUE(closed);
    EXPECT_EQ(title, QStringLiteral("Choice Conditions"));
    // Question 1 must not be touched by an edit of question 4.
    EXPECT_EQ(one->Choices()->Count(), 3);
    // The fixture keeps no pointer to question 4, so it is fetched from the document by its
    // heading.
    auto question4 = std::dynamic_pointer_cast<QChooseOne>(doc().GetQuestion(QStringLiteral("4")));
    ASSERT_TRUE(question4);
    EXPECT_EQ(question4->Choices()->Item(1)->Visibility, 2);
    EXPECT_EQ(question4->Choices()->Item(1)->Conditions()->Count(), 0);
    EXPECT_TRUE(marked());
}

TEST_F(ChoiceTabTest, TheTableControlsWriteTheSelectedGroup)
{
    // Choice 0 within group 1 means the group's own row, which brings up the table tab in place of
    // the choice tab.
    select(QStringLiteral("3"), 1, 0);
    ASSERT_TRUE(tabShown("TabTable"));
    host.calls.clear();
    // The caption goes with drop-down boxes: it is off for radio buttons, comes on when "combobox"
    // is stored and goes off again when the type is set back.
    EXPECT_FALSE(the<QComboBox>("TableCaptionCombo").isEnabled());
    pick("TableTypeCombo", QStringLiteral("Dropdown Boxes"));
    EXPECT_EQ(group(1)->Appearance(), QStringLiteral("combobox"));
    EXPECT_TRUE(the<QComboBox>("TableCaptionCombo").isEnabled()) << "shown again";
    EXPECT_TRUE(marked());

    auto& caption = the<QComboBox>("TableCaptionCombo");
    caption.setFocus();
    // Selecting the old text makes the typed keys replace it.
    caption.lineEdit()->selectAll();
    QTest::keyClicks(caption.lineEdit(), QStringLiteral("Pick one"));
    // The caption is stored with the matrix and not with the group, which is why group 4 shows the
    // same text below.
    EXPECT_EQ(grid->Properties()->ListCaption(), QStringLiteral("Pick one"));
    EXPECT_TRUE(marked());
    select(QStringLiteral("3"), 4, 0);
    EXPECT_EQ(the<QComboBox>("TableCaptionCombo").currentText(), QStringLiteral("Pick one"));
    picture(QStringLiteral("property-pane-table-tab.png"),
        kQuestionViewTop
            + QStringList { "[Appearance]", "Input Type", "<Radio Buttons>", "Caption~", "<Pick one>~", "Preselected",
                "<(None)>", "Layout~", "<>~", "[ ] Hide Choice Labels" });

    select(QStringLiteral("3"), 1, 0);
    pick("TableTypeCombo", QStringLiteral("Radio Buttons"));
    EXPECT_FALSE(the<QComboBox>("TableCaptionCombo").isEnabled());

    // Set in the model directly, to show that picking "High" clears the earlier choice: a
    // single-choice group keeps one preselected choice.
    group(1)->Choices()->Item(1)->Preselected = true;
    pick("TablePreselectedCombo", QStringLiteral("High"));
    EXPECT_FALSE(group(1)->Choices()->Item(1)->Preselected);
    EXPECT_TRUE(group(1)->Choices()->Item(3)->Preselected);
    pick("TablePreselectedCombo", QStringLiteral("(None)"));
    EXPECT_FALSE(group(1)->Choices()->Item(3)->Preselected);

    select(QStringLiteral("3"), 2, 0);
    clickOn("HideChoiceLabelsCheckBox");
    // The box says hide and the model says show, so a tick stores false and the second click
    // stores true.
    EXPECT_FALSE(group(2)->ShowChoices);
    clickOn("HideChoiceLabelsCheckBox");
    EXPECT_TRUE(group(2)->ShowChoices);
    EXPECT_TRUE(marked());

    // The handheld layout of a text group and of a choice group.
    ASSERT_EQ(appData().SetRegistryValue("Fieldtally", "Installed", true, ""), "True");
    // The text group comes first, then the choice group; "Different Screens" must be stored as 1
    // for both.
    for (const int g : { 3, 1 }) {
        select(QStringLiteral("3"), g, 0);
        EXPECT_TRUE(the<QComboBox>("TableLayoutCombo").isEnabled()) << g;
        pick("TableLayoutCombo", QStringLiteral("Different Screens"));
        EXPECT_EQ(grid->TableElements()->Item(g)->Layout(), 1) << g;
        EXPECT_TRUE(marked());
    }
}

} // namespace
