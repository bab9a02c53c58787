// The question classes in the property pane, through a recording pane: the rows they list, the
// tab pages and what they hand on to their answer parts, the question tab of each class by the
// cases of its settings, the required state of a fill-in question's fields, the destination list,
// and a list that cannot show a stored value while the next question is shown.
#include "QuestionsTestSupport.h"

#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "appenv/ApplicationData.h"
#include "model/tests/RecordingPane.h"

namespace {

using QuestionsTest::QuestionsFixture;

// Tests build a question inside doc(), change its settings directly, fill the pane through show()
// and then read the recorded controls back by name. A setting changed after show() reaches the
// pane only with the next show(). The one pane lasts for the whole test and keeps what earlier
// calls recorded until pane.forget(), which some tests use to catch leftovers of the previous
// question.
class QuestionPaneTest : public QuestionsFixture {
protected:
    // Gives the question its heading and puts it into the document, then hands the typed pointer
    // back so that a test can go on changing the question afterwards. A heading of "3" turns up as
    // "Q3" in the destination list.
    template <class T> std::shared_ptr<T> added(std::shared_ptr<T> q, const QString& heading)
    {
        q->setHeading(heading);
        doc().AddQuestion(q);
        return q;
    }
    // What the rows hold: the cells, then level, picture and colour ("-" for none).
    static QStringList rowsOf(const PaneRowList& rows)
    {
        QStringList out;
        for (int r = 0; r < rows.Rows(); ++r) {
            const PaneRowList::Row& row = rows.row(r);
            // The cells are parted by tabs, which become bars here so that the expected strings
            // can be read. The text is copied first because replace() works in place and the row
            // is const.
            out.append(QString(row.text).replace(u'\t', u'|')
                + QStringLiteral(" L%1 P%2 %3")
                      .arg(row.level)
                      .arg(row.picture)
                      .arg(row.hasColor ? QString::number(row.color) : QStringLiteral("-")));
        }
        return out;
    }
    // With 0 and 0 the question's own row is shown. Otherwise the numbers count from 1: choice 2
    // is (2, 0), the specify field of choice 3 is (3, 1). A fill-in question gets its field number
    // in the first argument, so its first field is (1, 0).
    void show(IQuestionPane& view, int choice = 0, int fillIn = 0) { view.SetItemView(pane, doc(), choice, fillIn); }

    RecordingPane pane;
};

TEST_F(QuestionPaneTest, EachClassListsItsRowAndItsAnswerParts)
{
    // The markup around the third label must not reach the row: "<b>Maybe</b>" is listed as
    // "Maybe".
    auto one = added(chooseOne({ "Yes", "No", "<b>Maybe</b>" }), QStringLiteral("5"));
    // A required question shows a star in its text cell, "5*", while the first cell keeps the bare
    // heading "5".
    one->Properties()->setRequired(true);
    // Of the two untitled headings only "Untitled3" is expected in colour 255; the lower-case one
    // without a number gets 0 like an ordinary heading.
    auto flagged = added(chooseMany({ "A" }), QStringLiteral("Untitled3"));
    auto plain = added(chooseMany({}), QStringLiteral("untitled"));
    auto essay = added(make<QEssay>(QStringLiteral("textarea")), QStringLiteral("7"));
    auto age = added(fillIn({ "Years", "Months" }), QStringLiteral("Age"));
    age->Properties()->setRequired(true);
    // All five questions write into the same list, so the test also holds AddHeading to appending:
    // a call that cleared the list would lose the rows before it.
    PaneRowList rows;
    for (IQuestionPane* q :
        std::initializer_list<IQuestionPane*> { one.get(), flagged.get(), plain.get(), essay.get(), age.get() })
        q->AddHeading(rows, 3);
    // The cells are heading, part number, a number that stays 0 here, and text. Question rows are
    // on level 2 and have a colour, the choices and fields on level 3 have none. The essay and the
    // choose-many question without choices give a single row.
    EXPECT_EQ(rowsOf(rows),
        QStringList({
            "5|0|0|5* L2 P1 0",
            "5|1|0|Yes L3 P1 -",
            "5|2|0|No L3 P1 -",
            "5|3|0|Maybe L3 P1 -",
            "Untitled3|0|0|Untitled3 L2 P2 255",
            "Untitled3|1|0|A L3 P2 -",
            "untitled|0|0|untitled L2 P2 0",
            "7|0|0|7 L2 P4 0",
            "Age|0|0|Age* L2 P3 0",
            "Age|1|0|Years L3 P3 -",
            "Age|2|0|Months L3 P3 -",
        }));
}

TEST_F(QuestionPaneTest, AFillInQuestionsPictureFollowsItsScannerType)
{
    struct Case {
        int scanner;
        int picture; // 0: refused, and the fields are not listed
    };
    for (const Case& c : { Case { 1, 7 }, Case { 2, 6 }, Case { 3, 6 }, Case { 4, 0 } }) {
        // The question stays outside the document, because listing its rows needs nothing but the
        // question itself.
        auto q = fillIn({ "Code" });
        q->Properties()->ACQuestionType = c.scanner;
        PaneRowList rows;
        const QString reports = ModelTest::reportsOf([&] { q->AddHeading(rows, 3); });
        // A fatal check, since row(0) is read on the next line and would not exist in an empty
        // list.
        ASSERT_GE(rows.Rows(), 1);
        EXPECT_EQ(rows.row(0).picture, c.picture) << c.scanner;
        // The heading row is added before the scanner type is refused. Type 4 therefore leaves one
        // row with picture 0, while the accepted types give two rows, the heading and "Code".
        EXPECT_EQ(rows.Rows(), c.picture ? 2 : 1) << c.scanner;
        // The report must come with the refused type and with no other, so the accepted types are
        // checked for silence as well.
        EXPECT_EQ(reports.contains(QLatin1String("QFillIn.AddHeading")), c.picture == 0) << c.scanner;
    }
}

TEST_F(QuestionPaneTest, TheAnswerRequiredBoxShowsTheFieldsRequiredState)
{
    // The state is 0 when no field is required, 1 when all are and 2 when only some are. The
    // numbers are also the values of PaneTick, which the check on the box relies on.
    struct Case {
        int fields;
        int required;
        int16_t state;
    };
    // A question without fields counts as not required, not as "all of none". With three fields,
    // two required ones give the mixed state 2 and three give state 1.
    for (const Case& c : { Case { 0, 0, 0 }, Case { 3, 0, 0 }, Case { 3, 2, 2 }, Case { 3, 3, 1 } }) {
        QStringList labels;
        for (int i = 0; i < c.fields; ++i)
            labels.append(QStringLiteral("F%1").arg(i + 1));
        auto q = added(fillIn(labels), QStringLiteral("F"));
        q->Properties()->setRequiredFlag(true); // the question's own flag plays no part
        // Fields are numbered from 1, so required = 2 marks F1 and F2 and leaves F3 alone.
        for (int i = 1; i <= c.required; ++i)
            q->Field(i)->Required = true;
        EXPECT_EQ(q->ChildrenRequired(), c.state) << c.fields << " " << c.required;
        show(*q);
        EXPECT_EQ(pane.tick(QStringLiteral("RequiredCheckbox")), PaneTick(c.state)) << c.fields << " " << c.required;
        // Without this the questions of earlier cases, all headed "F", would stay in the document
        // beside the next one.
        doc().Questions()->Clear();
    }
}

TEST_F(QuestionPaneTest, TheChooseOneTabFollowsTheAppearanceAndTheLayout)
{
    // The type is the text the list must show; the four flags are the enabled states of the
    // caption, layout, columns and randomize controls.
    struct Case {
        const char* appearance;
        int layout;
        const char* type;
        bool caption;
        bool layoutOn;
        bool columns;
        bool randomize;
    };
    // The caption belongs to the dropdown and the layout to radio buttons, and the columns need
    // radio buttons with layout 1. Randomizing is off for radio buttons in layouts 1 and 2, yet on
    // for a list box with layout 2, so a stored layout counts only where the appearance uses it.
    const Case cases[] = {
        { "combobox", 0, "Dropdown Box", true, false, false, true },
        { "radio", 0, "Radio Buttons", false, true, false, true },
        { "radio", 1, "Radio Buttons", false, true, true, false },
        { "radio", 2, "Radio Buttons", false, true, false, false },
        { "list", 2, "List Box", false, false, false, true },
    };
    for (const Case& c : cases) {
        auto q = added(chooseOne({ "A", "B" }), QStringLiteral("1"));
        q->Properties()->Appearance = QString::fromLatin1(c.appearance);
        q->ChoiceList()->Layout = c.layout;
        q->ChoiceList()->Cols = 3;
        // Drops the controls recorded for the previous case, so that each check reads what this
        // show() has set.
        pane.forget();
        show(*q);
        const char* what = c.appearance;
        EXPECT_EQ(pane.shownText(QStringLiteral("TypeCombo")), QString::fromLatin1(c.type)) << what;
        EXPECT_EQ(
            pane.entries(QStringLiteral("TypeCombo")), QStringList({ "Radio Buttons", "Dropdown Box", "List Box" }));
        EXPECT_TRUE(pane.enabled(QStringLiteral("TypeCombo"))) << what;
        EXPECT_EQ(pane.enabled(QStringLiteral("CaptionLabel")), c.caption) << what;
        EXPECT_EQ(pane.enabled(QStringLiteral("CaptionCombo")), c.caption) << what;
        EXPECT_EQ(pane.enabled(QStringLiteral("LayoutCombo")), c.layoutOn) << what;
        // The stored layout is selected even where the list is switched off: the list box case has
        // layout 2 and expects entry 2 in a disabled list.
        EXPECT_EQ(pane.selected(QStringLiteral("LayoutCombo")), c.layout) << what;
        EXPECT_EQ(pane.entries(QStringLiteral("LayoutCombo")).size(), 5);
        EXPECT_EQ(pane.enabled(QStringLiteral("ColumnsLabel")), c.columns) << what << c.layout;
        EXPECT_EQ(pane.enabled(QStringLiteral("ColumnsNum")), c.columns) << what << c.layout;
        // The column count is filled in for each case as well, whether or not the box can be used.
        EXPECT_EQ(pane.text(QStringLiteral("ColumnsNum")), QStringLiteral("3"));
        EXPECT_EQ(pane.enabled(QStringLiteral("RandomizeCheckbox")), c.randomize) << what << c.layout;
        EXPECT_EQ(pane.caption(QStringLiteral("RandomizeCheckbox")), QStringLiteral("Randomize Choices"));
        EXPECT_TRUE(pane.shown(QStringLiteral("TabQuestion")));
        // One pane serves all question classes, so a choose-one question has to leave the other
        // classes' controls hidden, such as the essay's PreselectedText and the fill-in question's
        // SymbolCombo and AllocationNum.
        for (const char* hidden : { "TabChoice", "TabFillin", "TabTable", "SymbolCombo", "PreselectedText",
                 "AllocationNum", "ChkShowRunningTotal", "frmACQstType" })
            EXPECT_FALSE(pane.shown(QString::fromLatin1(hidden))) << hidden;
        doc().Questions()->Clear();
    }
}

TEST_F(QuestionPaneTest, TheChooseOneTabShowsCaptionPreselectionSpecifiesAndValidation)
{
    auto q = added(chooseOne({ "A", "<i>B</i>", "C", "D" }), QStringLiteral("1"));
    // A reference to the question's own settings, so each change below is made on the question
    // itself and shows after the next show().
    QuestionProperties& p = *q->Properties();
    p.Appearance = QStringLiteral("combobox");
    struct Case {
        const char* stored;
        const char* shown;
    };
    // A caption of the user's own, "Pick one", is shown as stored, and the list has three entries
    // whichever caption is set.
    for (const Case& c : { Case { "(None)", "(None)" }, Case { "(Click here for choices)", "(Click here for choices)" },
             Case { "Pick one", "Pick one" } }) {
        p.setListCaption(QString::fromLatin1(c.stored));
        show(*q);
        EXPECT_EQ(pane.shownText(QStringLiteral("CaptionCombo")), QString::fromLatin1(c.shown)) << c.stored;
        EXPECT_EQ(pane.entries(QStringLiteral("CaptionCombo")).size(), 3);
    }
    // Preselections 2 and 4: the last one shows; labels as plain text.
    q->Choices()->Item(2)->Preselected = true;
    q->Choices()->Item(4)->Preselected = true;
    p.Validation = QStringLiteral("Custom Validation...");
    p.RequireSpecifies = true;
    p.ReverseChoices = true;
    p.HideQuestion = true;
    show(*q);
    // "(None)" comes first, so choice n stands at index n of the list, and the label "<i>B</i>"
    // loses its markup.
    EXPECT_EQ(pane.entries(QStringLiteral("PreselectedCombo")), QStringList({ "(None)", "A", "B", "C", "D" }));
    EXPECT_EQ(pane.shownText(QStringLiteral("PreselectedCombo")), QStringLiteral("D"));
    EXPECT_TRUE(pane.enabled(QStringLiteral("PreselectedCombo")));
    EXPECT_EQ(pane.caption(QStringLiteral("PreselectedLabel")), QStringLiteral("Preselection"));
    // Custom validation ticks the box but locks it, and the button beside it is enabled. Without
    // that validation the box can be used, as the choose-many test shows.
    EXPECT_EQ(pane.tick(QStringLiteral("CustomCheck")), PaneTick::Checked);
    EXPECT_FALSE(pane.enabled(QStringLiteral("CustomCheck")));
    EXPECT_TRUE(pane.enabled(QStringLiteral("CustomValButton")));
    EXPECT_EQ(pane.tick(QStringLiteral("RequireSpecifiesCheck")), PaneTick::Checked);
    EXPECT_EQ(pane.tick(QStringLiteral("ReverseOrderCheckbox")), PaneTick::Checked);
    EXPECT_EQ(pane.tick(QStringLiteral("HideQuestionCheckbox")), PaneTick::Checked);
    // Checked before the specify field is added, so that the switched-off type further down is
    // known to come from that field.
    EXPECT_TRUE(pane.enabled(QStringLiteral("TypeLabel")));
    // A choice with a specify field needs radio buttons: the type is switched off.
    q->Choices()->Item(3)->TextField = std::make_shared<TextResponse>();
    show(*q);
    EXPECT_FALSE(pane.enabled(QStringLiteral("TypeLabel")));
    EXPECT_FALSE(pane.enabled(QStringLiteral("TypeCombo")));
}

TEST_F(QuestionPaneTest, TheChooseManyAndEssayTabsSwitchOffWhatTheyDoNotHave)
{
    auto many = added(chooseMany({ "A", "B" }), QStringLiteral("1"));
    // Layout 1 is the columns layout: it switches the column count on and randomizing off.
    many->ChoiceList()->Layout = 1;
    many->Choices()->Item(1)->Preselected = true;
    show(*many);
    // The single entry leaves nothing to choose, so the list is filled and selected but disabled.
    EXPECT_EQ(pane.entries(QStringLiteral("TypeCombo")), QStringList({ "Checkboxes" }));
    EXPECT_EQ(pane.shownText(QStringLiteral("TypeCombo")), QStringLiteral("Checkboxes"));
    EXPECT_FALSE(pane.enabled(QStringLiteral("TypeCombo")));
    EXPECT_EQ(pane.entries(QStringLiteral("LayoutCombo")), QStringList({ "List", "Columns", "Rows", "Table Row" }));
    EXPECT_TRUE(pane.enabled(QStringLiteral("ColumnsNum")));
    EXPECT_FALSE(pane.enabled(QStringLiteral("PreselectedCombo")));
    // Choice 1 is marked as preselected, and still nothing is selected: several choices may be
    // preselected here, which a list with one selection cannot show.
    EXPECT_EQ(pane.selected(QStringLiteral("PreselectedCombo")), -1);
    EXPECT_FALSE(pane.enabled(QStringLiteral("PreselectedLabel")));
    EXPECT_TRUE(pane.enabled(QStringLiteral("CustomCheck")));
    EXPECT_FALSE(pane.enabled(QStringLiteral("RandomizeCheckbox"))) << "layout 1";

    auto essay = added(make<QEssay>(QStringLiteral("textarea")), QStringLiteral("2"));
    // The essay is given settings of other classes too. Only the preselection may show; the ticks
    // for specifies and reversed order must stay off although both are stored as true.
    essay->Properties()->Preselection = QStringLiteral("No comment");
    essay->Properties()->RequireSpecifies = true;
    essay->Properties()->ReverseChoices = true;
    show(*essay, 3, 1); // an essay shows its question tab whatever the row
    EXPECT_FALSE(pane.shown(QStringLiteral("TabQuestion"))) << "Choice 3 hides the question page";
    show(*essay);
    EXPECT_TRUE(pane.shown(QStringLiteral("PreselectedText")));
    EXPECT_TRUE(pane.enabled(QStringLiteral("PreselectedText")));
    EXPECT_EQ(pane.text(QStringLiteral("PreselectedText")), QStringLiteral("No comment"));
    EXPECT_FALSE(pane.shown(QStringLiteral("PreselectedCombo")));
    EXPECT_EQ(pane.entries(QStringLiteral("TypeCombo")), QStringList({ "Text Box" }));
    // The pane still holds the four layouts of the choose-many question, because forget() was not
    // called. An empty list proves that the essay clears it instead of merely disabling it.
    EXPECT_EQ(pane.entries(QStringLiteral("LayoutCombo")), QStringList());
    EXPECT_FALSE(pane.enabled(QStringLiteral("LayoutCombo")));
    EXPECT_EQ(pane.text(QStringLiteral("ColumnsNum")), QString());
    EXPECT_FALSE(pane.enabled(QStringLiteral("ColumnsNum")));
    for (const char* off : { "RequireSpecifiesCheck", "RandomizeCheckbox", "ReverseOrderCheckbox", "CustomCheck" })
        EXPECT_FALSE(pane.enabled(QString::fromLatin1(off))) << off;
    EXPECT_EQ(pane.tick(QStringLiteral("RequireSpecifiesCheck")), PaneTick::Unchecked);
    EXPECT_EQ(pane.tick(QStringLiteral("ReverseOrderCheckbox")), PaneTick::Unchecked);
    // The button stays visible but disabled for an essay, while a fill-in question hides it.
    EXPECT_TRUE(pane.shown(QStringLiteral("CustomValButton")));
    EXPECT_FALSE(pane.enabled(QStringLiteral("CustomValButton")));
}

TEST_F(QuestionPaneTest, TheFillInTabShowsAllocationSymbolHandheldLayoutAndScannerType)
{
    auto q = added(fillIn({ "Rent", "Food" }), QStringLiteral("1"));
    QuestionProperties& p = *q->Properties();
    struct Case {
        const char* validation;
        bool allocation;
    };
    // Validation and IncludeTotal change together, so a case is either wholly an allocation or not
    // one at all.
    for (const Case& c : { Case { "", false }, Case { "allocation", true } }) {
        p.Validation = QString::fromLatin1(c.validation);
        p.ForcedTotal = QStringLiteral("100");
        q->IncludeTotal = c.allocation;
        show(*q);
        EXPECT_EQ(pane.caption(QStringLiteral("CustomCheck")), QStringLiteral("Allocation"));
        EXPECT_EQ(pane.tick(QStringLiteral("CustomCheck")), tickOf(c.allocation));
        EXPECT_TRUE(pane.shown(QStringLiteral("AllocationNum")));
        EXPECT_EQ(pane.enabled(QStringLiteral("AllocationNum")), c.allocation);
        EXPECT_EQ(pane.entries(QStringLiteral("AllocationNum")).size(), 8);
        // The forced total is filled in for both cases; without the allocation rule the box is
        // merely disabled and still reads "100".
        EXPECT_EQ(pane.text(QStringLiteral("AllocationNum")), QStringLiteral("100"));
        EXPECT_TRUE(pane.shown(QStringLiteral("ChkShowRunningTotal")));
        EXPECT_EQ(pane.enabled(QStringLiteral("ChkShowRunningTotal")), c.allocation);
        EXPECT_EQ(pane.enabled(QStringLiteral("TxtTotalLabel")), c.allocation);
        EXPECT_EQ(pane.text(QStringLiteral("TxtTotalLabel")), QStringLiteral("Total"));
        EXPECT_FALSE(pane.shown(QStringLiteral("CustomValButton")));
    }
    p.Symbol.clear();
    show(*q);
    // A fill-in question has no preselection and uses that label for its symbol.
    EXPECT_EQ(pane.caption(QStringLiteral("PreselectedLabel")), QStringLiteral("Symbol"));
    EXPECT_EQ(pane.shownText(QStringLiteral("SymbolCombo")), QStringLiteral("(None)"));
    p.Symbol = QStringLiteral("kg");
    show(*q);
    EXPECT_EQ(pane.shownText(QStringLiteral("SymbolCombo")), QStringLiteral("kg"));
    EXPECT_TRUE(pane.enabled(QStringLiteral("CaptionCombo")));
    EXPECT_FALSE(pane.enabled(QStringLiteral("RandomizeCheckbox")));

    // The handheld layouts are offered only where the handheld product is installed.
    EXPECT_FALSE(pane.enabled(QStringLiteral("LayoutCombo")));
    // Without the installed mark the list is empty as well as disabled, so no handheld layout can
    // be seen or picked.
    EXPECT_EQ(pane.entries(QStringLiteral("LayoutCombo")), QStringList());
    appData().SetRegistryValue(QStringLiteral("Fieldtally"), QStringLiteral("Installed"), true, QString());
    // The layout is stored as an index, here 1 for "Different Screens".
    p.Layout = 1;
    show(*q);
    EXPECT_TRUE(pane.enabled(QStringLiteral("LayoutCombo")));
    EXPECT_EQ(pane.shownText(QStringLiteral("LayoutCombo")), QStringLiteral("Different Screens"));
    appData().SetRegistryValue(QStringLiteral("Fieldtally"), QString(), true, QString());

    // The scanner question type, with the RDC variant's captions.
    EXPECT_FALSE(pane.shown(QStringLiteral("frmACQstType")));
    // This flag belongs to the application and not to the document. It is set together with the
    // scanner type, and both must be in place before show() fills the tab.
    appData().IsDOZedoridRDC = true;
    p.ACQuestionType = 1;
    show(*q);
    EXPECT_TRUE(pane.shown(QStringLiteral("frmACQstType")));
    EXPECT_EQ(pane.caption(QStringLiteral("OptACQstType(1)")), QStringLiteral("Bar code Loop"));
    EXPECT_FALSE(pane.shown(QStringLiteral("OptACQstType(2)")));
    EXPECT_FALSE(pane.shown(QStringLiteral("OptACQstType(3)")));
    // The chosen option is recorded under the group's bare name, while captions and visibility
    // belong to the single buttons, named with their index as in "OptACQstType(1)".
    EXPECT_EQ(pane.control(QStringLiteral("OptACQstType")).option, 1);
}

TEST_F(QuestionPaneTest, RowsOfChoicesAndFieldsShowTheirOwnTabs)
{
    auto one = added(chooseOne({ "A", "B", "Other" }), QStringLiteral("1"));
    auto specify = std::make_shared<TextResponse>();
    specify->Label = QStringLiteral("Which");
    one->Choices()->Item(3)->TextField = specify;
    auto age = added(fillIn({ "Years" }), QStringLiteral("2"));

    // Nothing has been recorded yet, so the missing TypeCombo below really means that this call
    // did not touch the question tab.
    show(*one, 2, 0);
    EXPECT_TRUE(pane.shown(QStringLiteral("TabChoice")));
    EXPECT_FALSE(pane.shown(QStringLiteral("TabQuestion")));
    EXPECT_TRUE(pane.has(QStringLiteral("ChoiceDestinationCombo")));
    EXPECT_FALSE(pane.has(QStringLiteral("TypeCombo"))) << "the question tab is left alone";

    pane.forget();
    // Choice 3 with field 1 goes to the specify field, so the field page wins over the choice
    // page.
    show(*one, 3, 1);
    EXPECT_TRUE(pane.shown(QStringLiteral("TabFillin")));
    EXPECT_FALSE(pane.shown(QStringLiteral("TabChoice")));
    EXPECT_GT(pane.types.Rows(), 0) << "the specify field's view";
    EXPECT_TRUE(pane.has(QStringLiteral("TypeCombo"))) << "and the hidden question tab is refreshed";

    // Needed for the last check on TypeCombo: the call before has recorded that control, and has()
    // would still find it.
    pane.forget();
    show(*age, 1, 0);
    EXPECT_TRUE(pane.shown(QStringLiteral("TabFillin")));
    EXPECT_FALSE(pane.shown(QStringLiteral("TabQuestion")));
    EXPECT_EQ(pane.caption(QStringLiteral("TRMinLabel")), QStringLiteral("Minimum Length:"));
    EXPECT_FALSE(pane.has(QStringLiteral("TypeCombo")));

    // A field that does not exist is reported; the pages have been switched already.
    const QString reports = ModelTest::reportsOf([&] { show(*age, 5, 0); });
    EXPECT_TRUE(reports.contains(QLatin1String("QFillIn.SetItemView"))) << reports.toStdString();
}

TEST_F(QuestionPaneTest, TheDestinationListOffersTheShownQuestionsAfterThisOne)
{
    auto first = added(chooseOne({ "A" }), QStringLiteral("1"));
    // The hidden question is missing from the list, so question 1 offers Q3 directly.
    added(chooseOne({ "A" }), QStringLiteral("2"))->Properties()->HideQuestion = true;
    added(make<QEssay>(QStringLiteral("textarea")), QStringLiteral("3"));
    auto last = added(fillIn({ "F" }), QStringLiteral("4"));
    show(*first);
    EXPECT_EQ(pane.entries(QStringLiteral("QuestionDestinationCombo")), QStringList({ "Q3", "Q4", "End" }));
    // With no destination stored the list shows the next visible question, but only as a display:
    // the property must stay empty.
    EXPECT_EQ(pane.shownText(QStringLiteral("QuestionDestinationCombo")), QStringLiteral("Q3"));
    EXPECT_EQ(first->Properties()->Destination, QString()) << "nothing stored";
    show(*last);
    // Nothing follows the last question, which leaves "End" as its only destination.
    EXPECT_EQ(pane.entries(QStringLiteral("QuestionDestinationCombo")), QStringList({ "End" }));
    first->Properties()->Destination = QStringLiteral("Q2"); // hidden
    show(*first);
    // Filling the pane changes the question here: a stored destination that the list does not
    // offer is cleared, and the display falls back to the next shown question, Q3.
    EXPECT_EQ(first->Properties()->Destination, QString());
    EXPECT_EQ(pane.shownText(QStringLiteral("QuestionDestinationCombo")), QStringLiteral("Q3"));
    // The loop parent is put in front of the list although no question headed 9 is in the
    // document.
    first->Properties()->ACLoopParent = QStringLiteral("Q9");
    first->Properties()->Destination = QStringLiteral("End");
    show(*first);
    EXPECT_EQ(pane.entries(QStringLiteral("QuestionDestinationCombo")), QStringList({ "Q9", "Q3", "Q4", "End" }));
    EXPECT_EQ(pane.shownText(QStringLiteral("QuestionDestinationCombo")), QStringLiteral("End"));
    // The clearing done while the pane is filled does not count as an edit of the document.
    EXPECT_FALSE(doc().IsDirty);
}

TEST_F(QuestionPaneTest, AValueAListCannotShowLeavesNoSelectionAndTheFillGoesOn)
{
    // This question is shown first to leave a list box, layout 2 and a ticked reverse box in the
    // pane. Whatever the next question fails to set would show up with these values.
    auto before = added(chooseOne({ "A", "B" }), QStringLiteral("1"));
    before->Properties()->Appearance = QStringLiteral("list");
    before->ChoiceList()->Layout = 2;
    before->Properties()->ReverseChoices = true;
    auto odd = added(chooseOne({ "A", "B" }), QStringLiteral("2"));
    odd->Properties()->Appearance.clear(); // as a file without the attribute leaves it
    odd->ChoiceList()->Layout = 0;
    // Gives question 2 a following question, so that its destination list has "Q3" to show after
    // the failed type.
    added(chooseOne({ "A" }), QStringLiteral("3"));
    show(*before);
    const QString reports = ModelTest::reportsOf([&] { show(*odd); });
    EXPECT_TRUE(reports.contains(QLatin1String("QChooseOne.SetItemView"))) << reports.toStdString();
    EXPECT_EQ(pane.selected(QStringLiteral("TypeCombo")), -1);
    EXPECT_EQ(pane.shownText(QStringLiteral("LayoutCombo")), QStringLiteral("List"));
    EXPECT_EQ(pane.shownText(QStringLiteral("QuestionDestinationCombo")), QStringLiteral("Q3"));
    // The tick came from the question before, so a clear box proves that the fill went on past the
    // type it could not show.
    EXPECT_EQ(pane.tick(QStringLiteral("ReverseOrderCheckbox")), PaneTick::Unchecked);
    EXPECT_TRUE(pane.enabled(QStringLiteral("RandomizeCheckbox"))) << "layout 0";

    // Layout 4 of a choose-many question, above 4 of a choose-one question.
    auto many = added(chooseMany({ "A" }), QStringLiteral("4"));
    // A choose-many question offers four layouts, index 0 to 3, so 4 is the first value past the
    // end.
    many->ChoiceList()->Layout = 4;
    show(*many);
    EXPECT_EQ(pane.selected(QStringLiteral("LayoutCombo")), -1);
    EXPECT_TRUE(pane.has(QStringLiteral("QuestionDestinationCombo")));
    // A choose-one question offers five layouts, index 0 to 4, so here the first value past the
    // end is 5.
    odd->ChoiceList()->Layout = 5;
    odd->Properties()->Appearance = QStringLiteral("radio");
    show(*odd);
    EXPECT_EQ(pane.selected(QStringLiteral("LayoutCombo")), -1);
    // The bad layout does not spoil the type, which is shown as usual.
    EXPECT_EQ(pane.shownText(QStringLiteral("TypeCombo")), QStringLiteral("Radio Buttons"));
}

} // namespace
