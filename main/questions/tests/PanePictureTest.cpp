// The question and answer views on a pane of real widgets: every control a view sets is one the
// pane has, the widgets take the views' values (an exact entry of a list, a grayed box, a typed
// caption, a red bound), and each tab is saved as a picture when QUORVEX_SCREENSHOT_DIR names a
// folder.
#include "QuestionsTestSupport.h"
#include "WidgetPane.h"

#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "appenv/ApplicationData.h"

namespace {

using QuestionsTest::QuestionsFixture;

// Sets up questions, lets SetItemView fill a pane of real widgets, then reads the widgets back by
// name and hands the tab to picture(). The questions are added to doc() before a view is shown,
// since the destination shown for a question depends on what follows it. One pane serves the
// successive views of a test, so a view must also replace what the previous one left. A change
// made to a question after SetItemView is not expected in the widgets until the next call.
class PanePictureTest : public QuestionsFixture {
protected:
    // The heading is set first, so the question has its number by the time doc() receives it. The
    // same pointer is returned for further set-up.
    template <class T> std::shared_ptr<T> added(std::shared_ptr<T> q, const QString& heading)
    {
        q->setHeading(heading);
        doc().AddQuestion(q);
        return q;
    }
    // Gives the text the user sees, not the data stored behind the entry.
    QString current(const QString& combo) { return pane.get<QComboBox>(combo).currentText(); }
    // Qt also reports a widget as disabled when one of its parents is, so a true result covers the
    // enclosing groups too.
    bool enabled(const QString& name) { return pane.get<QWidget>(name).isEnabled(); }

    WidgetPane pane;
};

TEST_F(PanePictureTest, TheQuestionTabOfEachClass)
{
    // The third label carries tags to show that the lists offer plain text: PreselectedCombo must
    // read "Maybe".
    auto one = added(chooseOne({ "Yes", "No", "<b>Maybe</b>" }), QStringLiteral("1"));
    one->Properties()->Appearance = QStringLiteral("combobox");
    one->Properties()->setListCaption(QStringLiteral("Pick one"));
    one->Choices()->Item(3)->Preselected = true;
    auto many = added(chooseMany({ "Red", "Green" }), QStringLiteral("2"));
    many->ChoiceList()->Layout = 1;
    many->ChoiceList()->Cols = 2;
    many->Properties()->Validation = QStringLiteral("Choose At Least Two Choices");
    auto essay = added(make<QEssay>(QStringLiteral("textarea")), QStringLiteral("3"));
    essay->Properties()->Preselection = QStringLiteral("No comment");
    auto spend = added(fillIn({ "Rent", "Food", "Other" }), QStringLiteral("4"));
    spend->Properties()->Validation = QStringLiteral("allocation");
    spend->Properties()->ForcedTotal = QStringLiteral("100");
    spend->IncludeTotal = true;
    // Two of the three fields are required, which is neither none nor all, so RequiredCheckbox
    // must come out grayed.
    spend->Field(1)->Required = true;
    spend->Field(2)->Required = true;

    // The third argument is the number of a choice or field, from 1; it is 0 here because the
    // question tab is what gets read.
    one->SetItemView(pane, doc(), 0, 0);
    EXPECT_EQ(current(QStringLiteral("TypeCombo")), QStringLiteral("Dropdown Box"));
    EXPECT_EQ(current(QStringLiteral("CaptionCombo")), QStringLiteral("Pick one"));
    EXPECT_EQ(current(QStringLiteral("PreselectedCombo")), QStringLiteral("Maybe"));
    // No destination was set, so the combo names the question that follows. The last question,
    // with none after it, shows "End" instead.
    EXPECT_EQ(current(QStringLiteral("QuestionDestinationCombo")), QStringLiteral("Q2"));
    EXPECT_FALSE(enabled(QStringLiteral("LayoutCombo")));
    pane.picture(QStringLiteral("TabQuestion"), QStringLiteral("pane-question-chooseone.png"));

    many->SetItemView(pane, doc(), 0, 0);
    EXPECT_EQ(current(QStringLiteral("LayoutCombo")), QStringLiteral("Columns"));
    EXPECT_TRUE(enabled(QStringLiteral("ColumnsNum")));
    EXPECT_EQ(pane.get<QLineEdit>(QStringLiteral("ColumnsNum")).text(), QStringLiteral("2"));
    EXPECT_TRUE(pane.get<QCheckBox>(QStringLiteral("CustomCheck")).isChecked());
    pane.picture(QStringLiteral("TabQuestion"), QStringLiteral("pane-question-choosemany.png"));

    essay->SetItemView(pane, doc(), 0, 0);
    EXPECT_EQ(pane.get<QLineEdit>(QStringLiteral("PreselectedText")).text(), QStringLiteral("No comment"));
    // The view before this one put entries in LayoutCombo; the essay's view must empty it, not
    // merely leave it unselected.
    EXPECT_EQ(pane.get<QComboBox>(QStringLiteral("LayoutCombo")).count(), 0);
    pane.picture(QStringLiteral("TabQuestion"), QStringLiteral("pane-question-essay.png"));

    // This flag and the question type below have to be set before SetItemView, which carries them
    // into the widgets; type 1 then selects the button OptACQstType(1).
    appData().IsDOZedoridRDC = true;
    spend->Properties()->ACQuestionType = 1;
    spend->SetItemView(pane, doc(), 0, 0);
    EXPECT_EQ(pane.get<QCheckBox>(QStringLiteral("RequiredCheckbox")).checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(current(QStringLiteral("AllocationNum")), QStringLiteral("100"));
    EXPECT_EQ(current(QStringLiteral("QuestionDestinationCombo")), QStringLiteral("End"));
    EXPECT_EQ(pane.get<QLabel>(QStringLiteral("PreselectedLabel")).text(), QStringLiteral("Symbol"));
    EXPECT_EQ(pane.get<QRadioButton>(QStringLiteral("OptACQstType(1)")).text(), QStringLiteral("Bar code Loop"));
    EXPECT_TRUE(pane.get<QRadioButton>(QStringLiteral("OptACQstType(1)")).isChecked());
    pane.picture(QStringLiteral("TabQuestion"), QStringLiteral("pane-question-fillin.png"));
}

TEST_F(PanePictureTest, TheChoiceTabOfEachChoiceQuestion)
{
    auto one = added(chooseOne({ "Yes", "No", "Don't know" }), QStringLiteral("1"));
    // The code -2 selects the entry "Don't Know", in the list's own spelling and not the label's.
    // Text and data are checked apart, because the data holds the code.
    one->Choices()->Item(3)->setDbValue(-2);
    one->Properties()->Randomize = true;
    auto many = added(chooseMany({ "Red", "Green", "None of these" }), QStringLiteral("2"));
    many->Choices()->Item(3)->Exclusive = true;
    many->Choices()->Item(3)->Destination = QStringLiteral("End");

    one->SetItemView(pane, doc(), 3, 0);
    auto& codes = pane.get<QComboBox>(QStringLiteral("ChoiceDBValueCombo"));
    EXPECT_EQ(codes.currentText(), QStringLiteral("Don't Know"));
    EXPECT_EQ(codes.currentData().toInt(), -2);
    // A choice without a destination shows "(None)", whereas a question without one shows the next
    // question.
    EXPECT_EQ(current(QStringLiteral("ChoiceDestinationCombo")), QStringLiteral("(None)"));
    EXPECT_TRUE(enabled(QStringLiteral("ChkFixedChoice"))) << "the last choice of a randomized list";
    pane.picture(QStringLiteral("TabChoice"), QStringLiteral("pane-choice-chooseone.png"));

    many->SetItemView(pane, doc(), 3, 0);
    EXPECT_TRUE(pane.get<QCheckBox>(QStringLiteral("ChkExclusive")).isChecked());
    EXPECT_EQ(current(QStringLiteral("ChoiceDestinationCombo")), QStringLiteral("End"));
    pane.picture(QStringLiteral("TabChoice"), QStringLiteral("pane-choice-choosemany.png"));
}

TEST_F(PanePictureTest, TheFillInTabOfAField)
{
    // The file must exist before the view is shown: the view looks for a list named after the
    // field's label. "State:" finds STATE despite the colon and the case, and the name is stored
    // on the field itself.
    TestEnv::writeBytes(appData().AutoDropdownDir + QStringLiteral("STATE.txt"), "Ohio\r\nUtah\r\n");
    auto q = added(fillIn({ "State:", "Age" }), QStringLiteral("1"));
    // A reference into the question, so the bounds set below reach the field that the view shows.
    TextResponse& age = *q->Field(2);
    age.setInputType(doc().InputTypes()->Item(QStringLiteral("int")));
    // The minimum of 10 lies above the maximum of 5 on purpose: both bounds must turn red, not
    // just one.
    age.Minimum = QStringLiteral("10");
    age.Maximum = QStringLiteral("5");

    q->SetItemView(pane, doc(), 1, 0);
    EXPECT_EQ(q->Field(1)->DropdownFile, QStringLiteral("STATE"));
    // No maximum was set for this text field, so 255 is what the view supplies.
    EXPECT_EQ(pane.get<QLineEdit>(QStringLiteral("TRMaxNum")).text(), QStringLiteral("255"));
    pane.picture(QStringLiteral("TabFillin"), QStringLiteral("pane-fillin-list.png"));

    q->SetItemView(pane, doc(), 2, 0);
    EXPECT_EQ(pane.get<QLabel>(QStringLiteral("TRMinLabel")).text(), QStringLiteral("Minimum Value:"));
    EXPECT_EQ(pane.get<QLineEdit>(QStringLiteral("TRMinNum")).palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(pane.get<QLineEdit>(QStringLiteral("TRMaxNum")).palette().color(QPalette::Text), QColor(255, 0, 0));
    pane.picture(QStringLiteral("TabFillin"), QStringLiteral("pane-fillin-number.png"));
}

} // namespace
