// The question tab of the real pane driven as a user drives it (clicks, picks, typing): what each
// control writes into the selected question or, from the All row, into every question the type
// filter admits, the mixed boxes of the All row, the choose-many validation list, the allocation
// total and the Save tool of the designer.
#include "PaneTestSupport.h"

#include "answers/InputType.h"
#include "answers/TextResponse.h"
#include "appenv/ApplicationData.h"
#include "host/ScriptedPrompter.h"
#include "questions/QEssay.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace PaneTest;

namespace {

// The members keep the questions added by survey(), so a test drives the pane through its controls
// and then compares the question objects themselves. A test runs survey(), then bind(), then one
// of the select helpers; these clear the changed flag and the recorded calls, which leaves just
// the effects of the next action to be checked.
class QuestionTabHandlersTest : public PaneFixture {
protected:
    // A choose-one, a choose-many with a hidden fourth choice, two fill-ins, an essay, a matrix
    // and a second choose-one.
    void survey()
    {
        one = added(chooseOne({ "Full time", "Part time" }), QStringLiteral("1"));
        many = added(chooseMany({ "Email", "Phone", "Meetings", "Post" }), QStringLiteral("2"));
        // Item counts from 1, so this is "Post". Hiding it leaves three shown choices, the number
        // the choose-many validation list is built from.
        many->Choices()->Item(4)->Visibility = 1;
        fill = added(fillIn({ "Years", "Months" }), QStringLiteral("3"));
        essay = added(make<QEssay>(QStringLiteral("textarea")), QStringLiteral("4"));
        table = added(matrix(QStringLiteral("5"), { "Pay", "Hours" }), QStringLiteral("5"));
        fill2 = added(fillIn({ "Hours" }), QStringLiteral("6"));
        one2 = added(chooseOne({ "Yes", "No" }), QStringLiteral("7"));
    }
    void bind()
    {
        pane->Af_Connect(doc());
        // The tests send mouse events to positions inside the widgets, so the pane is shown and
        // its events are processed to give the widgets their geometry first.
        pane->show();
        QApplication::processEvents();
    }
    // Selects the question's own row, as a click in the list does.
    void selectQuestion(const QString& heading)
    {
        const PaneRowList& rows = pane->headingRows();
        // A question row is told from the rows of its choices by "0" in column 1, and the star of
        // a required question is stripped before comparing, so "1*" matches "1".
        for (int r = 1; r < rows.Rows(); ++r)
            if (rows.cell(r, 0).remove(u'*') == heading && rows.cell(r, 1) == QLatin1String("0")) {
                pane->selectRow(r);
                // Selecting a question row itself calls the designer with GotoHeading, so the flag
                // and the record are reset after the selection, not before it.
                doc().IsDirty = false;
                host.calls.clear();
                return;
            }
        ADD_FAILURE() << "no row for question " << heading.toStdString();
    }
    void selectAllRow(const char* filterTool = nullptr)
    {
        // A filter tool is a toggle, so naming the filter already in force would switch it off.
        // Passing nothing keeps the filter and just goes back to row 0.
        if (filterTool)
            click(filterTool);
        pane->selectRow(0);
        doc().IsDirty = false;
        host.calls.clear();
    }
    void tick(const char* box)
    {
        auto& b = the<QCheckBox>(box);
        // A check box reacts on its indicator and label, not over its whole width; the default
        // click at the centre could miss a short label in a wide box.
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(4, b.height() / 2));
    }
    // A user's pick of the entry at the position in a drop-down list.
    void pick(const char* list, int position)
    {
        auto& combo = the<QComboBox>(list);
        ASSERT_LT(position, combo.count()) << list;
        // setCurrentIndex does not emit activated or textActivated, which Qt reserves for a user's
        // choice, so both are sent by hand once the new entry is current.
        combo.setCurrentIndex(position);
        emit combo.activated(position);
        emit combo.textActivated(combo.itemText(position));
    }
    void type(const char* box, const QString& text, bool thenEnter = false)
    {
        QWidget* target = &the<QWidget>(box);
        // Keys for an editable list go to its inner line edit. A list that cannot be edited has
        // none, and the assertion below then ends the helper, though not the test calling it.
        if (auto* combo = qobject_cast<QComboBox*>(target))
            target = combo->lineEdit();
        auto* edit = qobject_cast<QLineEdit*>(target);
        ASSERT_TRUE(edit) << box;
        // With the old text selected, the typed keys replace it. An empty text would send no keys
        // at all, which is why Delete is pressed to empty the box.
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        if (thenEnter)
            QTest::keyClick(edit, Qt::Key_Return);
    }
    // "Custom" ticked or cleared; the essay's view shows the box disabled, so its handler runs as
    // the program runs it.
    void toggleCustom()
    {
        auto& box = the<QCheckBox>("CustomCheck");
        if (box.isEnabled()) {
            tick("CustomCheck");
        } else {
            // setChecked does not emit clicked, so the state is turned over first and the handler
            // called afterwards, when the box already has its new state.
            box.setChecked(!box.isChecked());
            pane->CustomCheck_Click();
        }
    }
    bool saveUpdated() const { return host.calls.contains(QStringLiteral("UpdateFileMenu")); }

    std::shared_ptr<QChooseOne> one, one2;
    std::shared_ptr<QChooseMany> many;
    std::shared_ptr<QFillIn> fill, fill2;
    std::shared_ptr<QEssay> essay;
    std::shared_ptr<QMatrix> table;
};

TEST_F(QuestionTabHandlersTest, RequiredFromTheFillInAllRowSetsEveryFillInQuestionAndItsFields)
{
    survey();
    bind();
    selectAllRow("miFFillIn");
    // Neither fill-in is required yet, so the box starts cleared and a single click sets it for
    // both. The choose-one question checked further down lies outside the filter.
    tick("RequiredCheckbox");
    for (const auto& f : { fill, fill2 }) {
        EXPECT_TRUE(f->Properties()->Required()) << f->Heading().toStdString();
        for (int n = 1; n <= f->FieldCount(); ++n)
            EXPECT_TRUE(f->Field(n)->Required) << f->Heading().toStdString() << n;
    }
    EXPECT_FALSE(one->Properties()->Required());
    EXPECT_TRUE(doc().IsDirty);
    EXPECT_TRUE(saveUpdated());
}

TEST_F(QuestionTabHandlersTest, FromTheAllRowReverseOrderLayoutAndRunningTotalReachTheirQuestions)
{
    survey();
    // The fill-in screen layouts are offered where the handheld product is installed.
    appData().SetRegistryValue(QStringLiteral("Fieldtally"), QStringLiteral("Installed"), true, QString());
    bind();
    selectAllRow("miFTable");
    tick("ReverseOrderCheckbox");
    EXPECT_TRUE(table->Properties()->ReverseChoices);
    EXPECT_FALSE(one->Properties()->ReverseChoices);

    one->Properties()->Randomize = true;
    selectAllRow("miFChooseOne");
    EXPECT_FALSE(the<QWidget>("ColumnsNum").isEnabled());
    pick("LayoutCombo", 1); // Columns
    EXPECT_EQ(one->ChoiceList()->Layout, 1);
    EXPECT_EQ(one2->ChoiceList()->Layout, 1);
    EXPECT_EQ(many->ChoiceList()->Layout, 0);
    EXPECT_FALSE(one->Properties()->Randomize);
    EXPECT_TRUE(the<QWidget>("ColumnsNum").isEnabled());
    type("ColumnsNum", QStringLiteral("3"));
    EXPECT_EQ(one->ChoiceList()->Cols, 3);
    EXPECT_EQ(one2->ChoiceList()->Cols, 3);
    EXPECT_TRUE(doc().IsDirty);

    // Both start at 1, so that picking entry 0 has to write something. They are set before the row
    // is selected, for the view to load them.
    fill->Properties()->Layout = 1;
    fill2->Properties()->Layout = 1;
    selectAllRow("miFFillIn");
    pick("LayoutCombo", 0); // Same Screen
    EXPECT_EQ(fill->Properties()->Layout, 0);
    EXPECT_EQ(fill2->Properties()->Layout, 0);
    EXPECT_TRUE(saveUpdated());

    // The running total reaches every fill-in question, whatever the filter.
    selectAllRow("miFEssay");
    auto& total = the<QCheckBox>("ChkShowRunningTotal");
    // The filter now admits essays alone, so the box is set and its handler called directly; the
    // fill-in questions must still get the total.
    total.setChecked(true);
    pane->ChkShowRunningTotal_Click();
    EXPECT_TRUE(fill->IncludeTotal);
    EXPECT_TRUE(fill2->IncludeTotal);
}

TEST_F(QuestionTabHandlersTest, AMixedBoxWritesNothingAndAUsersClickGoesToTickedThenCleared)
{
    // Of the two choose-one questions only the first has each of the five settings.
    survey();
    // The lambda writes the settings into the questions directly, past the pane. It runs before
    // binding to make the five boxes mixed, and again after each case so that the next one starts
    // from the same values.
    const auto mixed = [this] {
        for (auto [q, on] : { std::pair { one, true }, std::pair { one2, false } }) {
            QuestionProperties& p = *q->Properties();
            p.HideQuestion = p.HideHeading = p.RequireSpecifies = p.ReverseChoices = on;
            p.setRequired(on);
        }
    };
    mixed();
    struct Case {
        const char* box;
        std::function<bool(IQuestion&)> value;
        std::function<void()> handler;
    };
    const Case cases[] = {
        { "HideQuestionCheckbox", [](IQuestion& q) { return q.Properties()->HideQuestion; },
            [this] { pane->HideQuestionCheckbox_Click(); } },
        { "HideHeadingCheckbox", [](IQuestion& q) { return q.Properties()->HideHeading; },
            [this] { pane->HideHeadingCheckbox_Click(); } },
        { "RequiredCheckbox", [](IQuestion& q) { return q.Properties()->Required(); },
            [this] { pane->RequiredCheckbox_Click(); } },
        { "RequireSpecifiesCheck", [](IQuestion& q) { return q.Properties()->RequireSpecifies; },
            [this] { pane->RequireSpecifiesCheck_Click(); } },
        { "ReverseOrderCheckbox", [](IQuestion& q) { return q.Properties()->ReverseChoices; },
            [this] { pane->ReverseOrderCheckbox_Click(); } },
    };
    bind();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // The filter is clicked on the first pass, while FilterType is still empty. A second click
        // would turn it off and bring in the other question types.
        selectAllRow(pane->FilterType.isEmpty() ? "miFChooseOne" : nullptr);
        auto& box = the<QCheckBox>(c.box);
        ASSERT_EQ(box.checkState(), Qt::PartiallyChecked);
        // The handler run while the box shows the mixed state leaves both questions alone.
        c.handler();
        EXPECT_TRUE(c.value(*one));
        EXPECT_FALSE(c.value(*one2));
        EXPECT_FALSE(doc().IsDirty);
        EXPECT_FALSE(saveUpdated());

        tick(c.box);
        EXPECT_EQ(box.checkState(), Qt::Checked);
        EXPECT_TRUE(c.value(*one));
        EXPECT_TRUE(c.value(*one2));
        EXPECT_TRUE(doc().IsDirty);
        EXPECT_TRUE(saveUpdated());
        tick(c.box);
        EXPECT_EQ(box.checkState(), Qt::Unchecked);
        EXPECT_FALSE(c.value(*one));
        EXPECT_FALSE(c.value(*one2));
        // A tristate QCheckBox left to itself goes from cleared to the mixed state. Here the click
        // after cleared has to give ticked, because mixed says that the questions differ and is
        // not a value a user can store.
        tick(c.box);
        EXPECT_EQ(box.checkState(), Qt::Checked);
        mixed();
    }
}

TEST_F(QuestionTabHandlersTest, RequiredOnSpecifiesIsStoredAndEnablesSave)
{
    survey();
    bind();
    selectQuestion(QStringLiteral("2"));
    tick("RequireSpecifiesCheck");
    EXPECT_TRUE(many->Properties()->RequireSpecifies);
    EXPECT_TRUE(doc().IsDirty);
    EXPECT_EQ(host.calls, QStringList { "UpdateFileMenu" });
}

TEST_F(QuestionTabHandlersTest, ColumnsEnableTheColumnsBoxAndRowsClearRandomizeUntilShownAgain)
{
    survey();
    one->Properties()->Randomize = true;
    bind();
    selectQuestion(QStringLiteral("1"));
    ASSERT_EQ(the<QCheckBox>("RandomizeCheckbox").checkState(), Qt::Checked);
    pick("LayoutCombo", 1);
    EXPECT_EQ(one->ChoiceList()->Layout, 1);
    EXPECT_TRUE(the<QWidget>("ColumnsNum").isEnabled());
    EXPECT_TRUE(the<QWidget>("ColumnsLabel").isEnabled());
    // An emptied columns box stores nothing.
    const int16_t cols = one->ChoiceList()->Cols;
    type("ColumnsNum", QString());
    EXPECT_EQ(one->ChoiceList()->Cols, cols);

    one->Properties()->Randomize = true;
    pick("LayoutCombo", 2); // Rows
    EXPECT_EQ(one->ChoiceList()->Layout, 2);
    EXPECT_FALSE(one->Properties()->Randomize);
    EXPECT_FALSE(the<QWidget>("ColumnsNum").isEnabled());
    // The pick clears the question's Randomize but leaves its box ticked. Box and question agree
    // again once the row is selected anew and the view is loaded from the question.
    EXPECT_EQ(the<QCheckBox>("RandomizeCheckbox").checkState(), Qt::Checked);
    selectQuestion(QStringLiteral("1"));
    EXPECT_EQ(the<QCheckBox>("RandomizeCheckbox").checkState(), Qt::Unchecked);
}

TEST_F(QuestionTabHandlersTest, TheChooseManyListOffersTheCountsOfTheShownChoicesAndCancelChangesNothing)
{
    survey();
    bind();
    selectQuestion(QStringLiteral("2"));
    tick("CustomCheck");
    EXPECT_EQ(many->Properties()->Validation, QStringLiteral("Choose At Least One Choice"));
    EXPECT_TRUE(the<QPushButton>("CustomValButton").isEnabled());

    ScriptedPrompter& prompter = prompts();
    prompter.clear();
    // The answer is queued before the click, because the list is shown and answered while the
    // click is being handled. Answers count from 1, so 7 takes the seventh entry; 0 stands for
    // Cancel.
    prompter.queueChoice(7);
    doc().IsDirty = false;
    host.calls.clear();
    QTest::mouseClick(&the<QPushButton>("CustomValButton"), Qt::LeftButton);
    ASSERT_EQ(prompter.lists().size(), 1);
    const PromptList& list = prompter.lists().first();
    EXPECT_EQ(list.title, QStringLiteral("Choose Many Validation"));
    EXPECT_EQ(list.picture, 22);
    // Unlike the answer, current counts from 0: the first entry is 0 here, and after the seventh
    // was chosen the next list opens at 6.
    EXPECT_EQ(list.current, 0);
    // For n shown choices the list has n entries "At Least" from 1 up, then n - 1 "At Most" and n
    // - 1 "Exactly", both from 2 up. Three shown choices give 3 + 2 + 2 = 7; the hidden fourth
    // does not count.
    EXPECT_EQ(list.choices,
        QStringList({ "Choose At Least One Choice", "Choose At Least Two Choices", "Choose At Least Three Choices",
            "Choose At Most Two Choices", "Choose At Most Three Choices", "Choose Exactly Two Choices",
            "Choose Exactly Three Choices" }));
    EXPECT_EQ(many->Properties()->Validation, QStringLiteral("Choose Exactly Three Choices"));
    EXPECT_TRUE(doc().IsDirty);
    EXPECT_TRUE(saveUpdated());

    // The current validation is preselected; Cancel leaves it and the Save tool alone.
    prompter.queueChoice(0);
    doc().IsDirty = false;
    host.calls.clear();
    QTest::mouseClick(&the<QPushButton>("CustomValButton"), Qt::LeftButton);
    EXPECT_EQ(prompter.lists().last().current, 6);
    EXPECT_EQ(many->Properties()->Validation, QStringLiteral("Choose Exactly Three Choices"));
    EXPECT_FALSE(doc().IsDirty);
    EXPECT_FALSE(saveUpdated());

    // Eleven shown choices end with the counts in digits.
    for (int i = 5; i <= 11; ++i)
        many->ChoiceList()->AddChoice(QStringLiteral("Choice %1").arg(i), int16_t(i));
    // Seven choices were added to the four there were. Showing the fourth again makes eleven
    // shown, where it would be ten with "Post" hidden.
    many->Choices()->Item(4)->Visibility = 0;
    prompter.queueChoice(0);
    QTest::mouseClick(&the<QPushButton>("CustomValButton"), Qt::LeftButton);
    const QStringList eleven = prompter.lists().last().choices;
    // 11 + 10 + 10 = 31 entries. "At Least" fills positions 0 to 10, "At Most" 11 to 20 and
    // "Exactly" 21 to 30, so position 10, position 20 and the last one carry the 11.
    ASSERT_EQ(eleven.size(), 31);
    EXPECT_EQ(eleven.mid(10, 1), QStringList { "Choose At Least 11 Choices" });
    EXPECT_EQ(eleven.at(20), QStringLiteral("Choose At Most 11 Choices"));
    EXPECT_EQ(eleven.last(), QStringLiteral("Choose Exactly 11 Choices"));

    // Any other class: the feature is not there yet, and nothing changes.
    selectQuestion(QStringLiteral("4"));
    toggleCustom();
    prompter.clear();
    doc().IsDirty = false;
    QTest::mouseClick(&the<QPushButton>("CustomValButton"), Qt::LeftButton);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().first().text, QStringLiteral("That feature is not yet implemented."));
    EXPECT_EQ(prompter.messages().first().title, QStringLiteral("Feature Not Implemented"));
    EXPECT_TRUE(prompter.lists().isEmpty());
    EXPECT_EQ(essay->Properties()->Validation, QStringLiteral("Custom Validation..."));
    EXPECT_FALSE(doc().IsDirty);
}

TEST_F(QuestionTabHandlersTest, CustomStoresTheValidationOfEachQuestionClassAndClearingEmptiesIt)
{
    survey();
    bind();
    struct Case {
        QString heading;
        QString ticked;
        // Null where ticking "Custom" has no further control to check, as for the table question.
        const char* enabledWhenTicked;
    };
    const Case cases[] = {
        { "3", "allocation", "AllocationNum" },
        { "5", "ranked", nullptr },
        { "2", "Choose At Least One Choice", "CustomValButton" },
        { "4", "Custom Validation...", "CustomValButton" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading.toStdString());
        selectQuestion(c.heading);
        IQuestion& q = *doc().GetQuestion(c.heading);
        toggleCustom();
        EXPECT_EQ(q.Properties()->Validation, c.ticked);
        EXPECT_TRUE(doc().IsDirty);
        EXPECT_TRUE(saveUpdated());
        if (c.enabledWhenTicked) {
            EXPECT_TRUE(the<QWidget>(c.enabledWhenTicked).isEnabled());
        }
        // The second turn must undo the first: the stored text goes back to empty and the
        // dependent control is disabled again.
        toggleCustom();
        EXPECT_EQ(q.Properties()->Validation, QString());
        if (c.enabledWhenTicked) {
            EXPECT_FALSE(the<QWidget>(c.enabledWhenTicked).isEnabled());
        }
    }
}

TEST_F(QuestionTabHandlersTest, AllocationGivesTheTotalOfHundredAndNumberFieldsAlignedRight)
{
    survey();
    bind();
    selectQuestion(QStringLiteral("3"));
    EXPECT_FALSE(the<QWidget>("ChkShowRunningTotal").isEnabled());
    tick("CustomCheck");
    EXPECT_EQ(fill->Properties()->Validation, QStringLiteral("allocation"));
    EXPECT_EQ(fill->Properties()->ForcedTotal, QStringLiteral("100"));
    EXPECT_EQ(the<QComboBox>("AllocationNum").currentText(), QStringLiteral("100"));
    for (int n = 1; n <= fill->FieldCount(); ++n) {
        EXPECT_EQ(fill->Field(n)->InputType()->XMLType, QStringLiteral("float")) << n;
        EXPECT_EQ(fill->Field(n)->alignment, QStringLiteral("Right")) << n;
    }
    EXPECT_TRUE(the<QWidget>("AllocationNum").isEnabled());
    // The controls open in turn: "Allocation" enables the running total, and the label stays
    // disabled until the running total is ticked.
    EXPECT_TRUE(the<QWidget>("ChkShowRunningTotal").isEnabled());
    EXPECT_FALSE(the<QWidget>("TxtTotalLabel").isEnabled());
    tick("ChkShowRunningTotal");
    EXPECT_TRUE(fill->IncludeTotal);
    // With one question selected the total stays with that question, in contrast to the All row,
    // from which it reaches both fill-ins.
    EXPECT_FALSE(fill2->IncludeTotal);
    EXPECT_TRUE(the<QWidget>("TxtTotalLabel").isEnabled());
    type("TxtTotalLabel", QStringLiteral("Sum"));
    EXPECT_EQ(fill->TotalLabel, QStringLiteral("Sum"));
    EXPECT_EQ(fill2->TotalLabel, QStringLiteral("Total"));
}

TEST_F(QuestionTabHandlersTest, ATotalThatIsNoNumberIsRefusedOnceAndAnEmptyBoxShowsTheStoredOneAgain)
{
    survey();
    fill->Properties()->Validation = QStringLiteral("allocation");
    fill->Properties()->ForcedTotal = QStringLiteral("50");
    fill2->Properties()->Validation = QStringLiteral("allocation");
    fill2->Properties()->ForcedTotal = QStringLiteral("x"); // a hand-edited file
    bind();
    selectQuestion(QStringLiteral("3"));
    ScriptedPrompter& prompter = prompts();
    prompter.clear();
    auto& box = the<QComboBox>("AllocationNum");

    // Three keys and Return together give a single message. The refused text is not stored, and
    // the box goes back to 50, the total the question still holds.
    type("AllocationNum", QStringLiteral("abc"), true);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().first().text, QStringLiteral("Please Enter A Number"));
    EXPECT_EQ(prompter.messages().first().icon, PromptIcon::Information);
    EXPECT_EQ(fill->Properties()->ForcedTotal, QStringLiteral("50"));
    EXPECT_EQ(box.currentText(), QStringLiteral("50"));
    EXPECT_FALSE(doc().IsDirty);

    type("AllocationNum", QString(), true);
    EXPECT_EQ(box.currentText(), QStringLiteral("50"));
    EXPECT_EQ(fill->Properties()->ForcedTotal, QStringLiteral("50"));

    type("AllocationNum", QStringLiteral("75"), true);
    EXPECT_EQ(fill->Properties()->ForcedTotal, QStringLiteral("75"));
    EXPECT_TRUE(doc().IsDirty);
    EXPECT_TRUE(saveUpdated());
    pick("AllocationNum", 6); // 200
    EXPECT_EQ(fill->Properties()->ForcedTotal, QStringLiteral("200"));
    EXPECT_EQ(prompter.messages().size(), 1);

    // A stored total that is no number is shown as it is, and putting it back asks nothing.
    selectQuestion(QStringLiteral("6"));
    EXPECT_EQ(box.currentText(), QStringLiteral("x"));
    // "y" is refused and the box falls back to the stored "x". That is no number either, so Return
    // and the change handler must accept text equal to the stored total without checking it, or
    // the message would appear again for a value nobody typed.
    type("AllocationNum", QStringLiteral("y"), true);
    EXPECT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(box.currentText(), QStringLiteral("x"));
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    pane->AllocationNum_Change();
    EXPECT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(fill2->Properties()->ForcedTotal, QStringLiteral("x"));
}

TEST_F(QuestionTabHandlersTest, CaptionsSymbolsDestinationsAndTheScannerTypeAreStoredAsTheBoxesShowThem)
{
    survey();
    one->Properties()->setListCaption(QStringLiteral("(Click here for choices)"));
    bind();
    selectQuestion(QStringLiteral("1"));
    // Entries are looked up by their text, so the test does not depend on their order. What is
    // stored is another word: "Dropdown Box" becomes "combobox".
    pick("TypeCombo", the<QComboBox>("TypeCombo").findText(QStringLiteral("Dropdown Box")));
    EXPECT_EQ(one->Properties()->Appearance, QStringLiteral("combobox"));
    EXPECT_TRUE(the<QWidget>("CaptionCombo").isEnabled());
    pick("CaptionCombo", the<QComboBox>("CaptionCombo").findText(QStringLiteral("(None)")));
    EXPECT_EQ(one->Properties()->ListCaption(), QString());
    type("CaptionCombo", QStringLiteral("Pick one"));
    EXPECT_EQ(one->Properties()->ListCaption(), QStringLiteral("Pick one"));
    // Blanks alone count as no caption, the same as "(None)".
    type("CaptionCombo", QStringLiteral("   "));
    EXPECT_EQ(one->Properties()->ListCaption(), QString());

    // Entry 0 is the one for no preselection, so an entry's position equals the number of the
    // choice it marks: 2 marks choice 2, and 0 takes the mark away.
    pick("PreselectedCombo", 2);
    EXPECT_EQ(QuestionsTest::marks(*one), QList<int> { 2 });
    pick("PreselectedCombo", 0);
    EXPECT_TRUE(QuestionsTest::marks(*one).isEmpty());

    // The first destination is the next question: no jump; "End" is stored as it reads.
    auto& destinations = the<QComboBox>("QuestionDestinationCombo");
    pick("QuestionDestinationCombo", destinations.findText(QStringLiteral("End")));
    EXPECT_EQ(one->Properties()->Destination, QStringLiteral("End"));
    pick("QuestionDestinationCombo", 0);
    EXPECT_EQ(one->Properties()->Destination, QString());

    selectQuestion(QStringLiteral("3"));
    pick("SymbolCombo", 0);
    EXPECT_EQ(fill->Properties()->Symbol, QString());
    type("SymbolCombo", QStringLiteral("kg"));
    EXPECT_EQ(fill->Properties()->Symbol, QStringLiteral("kg"));

    selectQuestion(QStringLiteral("4"));
    type("PreselectedText", QStringLiteral("Nothing yet"));
    EXPECT_EQ(essay->Properties()->Preselection, QStringLiteral("Nothing yet"));
    EXPECT_TRUE(doc().IsDirty);

    // The scanner variant stores the first entry by its text, and the scanner question type.
    appData().IsDOZedorid = true;
    // The question is selected again after the flag is set, so that the view is loaded under the
    // scanner variant. Entry 0 now stores its text, where before it stored an empty destination.
    selectQuestion(QStringLiteral("1"));
    ASSERT_GT(destinations.count(), 0);
    const QString first = destinations.itemText(0);
    pick("QuestionDestinationCombo", 0);
    EXPECT_EQ(one->Properties()->Destination, first);
    EXPECT_FALSE(first.isEmpty());
    selectQuestion(QStringLiteral("3"));
    // isHidden tells whether the frame itself was hidden; isVisible would also depend on the page
    // it lies on being open.
    ASSERT_FALSE(the<QWidget>("frmACQstType").isHidden());
    QTest::mouseClick(&the<QRadioButton>("OptACQstType(2)"), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(fill->Properties()->ACQuestionType, 2);
    EXPECT_TRUE(saveUpdated());
    appData().IsDOZedorid = false;
}

TEST_F(QuestionTabHandlersTest, SwitchingPagesShowsTheQuestionAgainAndChangesNothing)
{
    survey();
    bind();
    selectQuestion(QStringLiteral("3"));
    auto& tabs = the<QTabWidget>("TabQuestion");
    const char* pages[] = { "question-tab-appearance.png", "question-tab-validation.png", "question-tab-advanced.png" };
    // What each page shows of the fill-in question.
    const QStringList shown[] = {
        kQuestionViewTop
            + QStringList { "[Appearance] | Validation | Advanced", "[ ] Hide Entire Question",
                "[ ] Hide Question Heading", "Input Type~", "<Text Box>~", "Caption", "<(Click here to choose)>",
                "Symbol", "<(None)>", "Layout~", "<>~", "Columns~", "<>~", "[ ] Reverse Order~" },
        kQuestionViewTop
            + QStringList { "Appearance | [Validation] | Advanced", "[ ] Answer Required",
                "[ ] Answer Required on Specifies~", "[ ] Allocation", "<>~", "[ ] Show Running Total~", "Label~",
                "<Total>~" },
        kQuestionViewTop
            + QStringList { "Appearance | Validation | [Advanced]", "Destination", "<Q4>", "[ ] Randomize Choices~" },
    };
    // Page 0 is open at the start, so its click switches nothing and the box stays clear. Pages 1
    // and 2 are real switches, which must show the flag first set and then cleared again.
    for (int page = 0; page < 3; ++page) {
        // The question changed behind the pane's back shows on the next page switch.
        fill->Properties()->HideHeading = page == 1;
        QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(page).center());
        EXPECT_EQ(tabs.currentIndex(), page);
        EXPECT_EQ(the<QCheckBox>("HideHeadingCheckbox").isChecked(), page == 1);
        picture(QString::fromLatin1(pages[page]), shown[page]);
    }
    // The loop writes HideHeading straight into the question, which leaves the changed flag down,
    // so a raised flag or a recorded call here would come from the pane reloading its controls.
    EXPECT_FALSE(doc().IsDirty);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_FALSE(pane->IsLoading);
}

} // namespace
