// The matrix question and its column groups in the property pane, through a recording pane: the
// rows of the question list, which tab each row opens, the question tab of a table question and
// the table and choice tabs of its column groups.
#include "MatrixTestSupport.h"

#include "answers/ChoiceResponse.h"
#include "appenv/ApplicationData.h"
#include "model/tests/RecordingPane.h"

namespace {

using namespace MatrixTest;

// Checks what a matrix and its column groups put into the property pane, read back from a
// recording pane. A test builds its questions with added(), which also places them in the
// fixture's document, then calls AddHeading to collect list rows or SetItemView to show one view,
// and compares the texts, ticks and enabled states recorded. The tests' views share one pane, so
// forget() goes between two views to keep their records apart. The document matters too: the order
// of its questions decides which destinations are offered, and its IsDirty flag shows whether
// merely displaying something counted as a change.
class MatrixPaneTest : public MatrixFixture {
protected:
    void SetUp() override
    {
        MatrixFixture::SetUp();
        fillRules();
    }
    // The pane fills its border rules list when it starts.
    void fillRules()
    {
        // Clearing first makes the method repeatable: a second call after forget() gives the same
        // five entries in the same order.
        pane.clearList(QStringLiteral("BorderRulesCombo"));
        for (const char* rule : { "none", "groups", "rows", "cols", "all" })
            pane.addEntry(QStringLiteral("BorderRulesCombo"), QString::fromLatin1(rule), 0);
    }
    // The groups go in before the question joins the document. Successive calls set the questions'
    // order there, which the destination lists depend on. The caller may keep its own pointers to
    // the groups passed in and go on changing them.
    std::shared_ptr<QMatrix> added(const QString& heading, std::initializer_list<std::shared_ptr<ITableElement>> list,
        const QStringList& topics = { "Price", "Service" })
    {
        auto m = matrix(heading, topics);
        m->AddTables(groups(list));
        doc().AddQuestion(m);
        return m;
    }
    // Flattens the rows to strings so that a whole list compares at once. "7|0|0|7* L2 P5 0" is
    // heading 7, group 0, choice 0, the text "7*", level 2, picture 5 and colour 0. A dash stands
    // for a row without a colour, which keeps it apart from a row whose colour is 0.
    static QStringList rowsOf(const PaneRowList& rows)
    {
        QStringList out;
        for (int r = 0; r < rows.Rows(); ++r) {
            const PaneRowList::Row& row = rows.row(r);
            // The row is const and replace() works in place, so the text is copied first.
            out.append(QString(row.text).replace(u'\t', u'|')
                + QStringLiteral(" L%1 P%2 %3")
                      .arg(row.level)
                      .arg(row.picture)
                      .arg(row.hasColor ? QString::number(row.color) : QStringLiteral("-")));
        }
        return out;
    }
    // Stands for the handheld being installed or not: the registry value holds "Installed" or an
    // empty text. A test that switches it on has to switch it off again for the views that follow.
    void setHandheld(bool installed)
    {
        appData().SetRegistryValue(
            QStringLiteral("Fieldtally"), installed ? QStringLiteral("Installed") : QString(), true, QString());
    }
    // Looks at these four tabs in this fixed order, whatever order they were shown in. A
    // comparison with a one-entry list therefore also fails when a second one of the four is open.
    QStringList shownTabs() const
    {
        QStringList tabs;
        for (const char* tab : { "TabQuestion", "TabChoice", "TabFillin", "TabTable" })
            if (pane.shown(QString::fromLatin1(tab)))
                tabs.append(QString::fromLatin1(tab));
        return tabs;
    }

    // Keeps what was recorded until forget(). The rules list is filled in SetUp only, so a test
    // that needs it after forget() has to call fillRules() again.
    RecordingPane pane;
};

TEST_F(MatrixPaneTest, RowsListTheQuestionItsGroupsAndTheirChoices)
{
    auto both = added(QStringLiteral("7"),
        { textGroup(), choiceGroup(QStringLiteral("single"), { "Good", "<i>Fair</i>", "Poor &amp; bad" }) });
    // Items count from 1, so this is the text group and Item(2) the choice group. The markup and
    // the entity are there to be turned into plain text: the row reads "Comments & notes".
    both->TableElements()->Item(1)->setCategory(QStringLiteral("<b>Comments</b> &amp; notes"));
    both->TableElements()->Item(2)->setCategory(QStringLiteral("Rating"));
    // Being required is what puts the asterisk behind the heading in "7*".
    both->Properties()->setRequired(true);
    auto none = added(QStringLiteral("Untitled2"), {});
    auto flagged = added(QStringLiteral("Untitled3"), { choiceGroup(QStringLiteral("multiple"), { "A" }) });

    PaneRowList rows;
    // The calls append to one list, so the rows come out in call order. With 3 as the second
    // argument the list reaches down to the choices at level 4.
    both->AddHeading(rows, 3);
    none->AddHeading(rows, 3);
    flagged->AddHeading(rows, 3);
    // The first three fields are heading, group and choice, with 0 where the row stands for a
    // higher level. Group pictures follow the kind: 3 for text, 1 for single, 2 for multiple, and
    // the choices repeat their group's. The group without a category still gets its row, with an
    // empty text.
    EXPECT_EQ(rowsOf(rows),
        QStringList({
            "7|0|0|7* L2 P5 0",
            "7|1|0|Comments & notes L3 P3 -",
            "7|2|0|Rating L3 P1 -",
            "7|2|1|Good L4 P1 -",
            "7|2|2|Fair L4 P1 -",
            "7|2|3|Poor & bad L4 P1 -",
            "Untitled2|0|0|Untitled2 L2 P5 255",
            "Untitled3|0|0|Untitled3 L2 P5 255",
            "Untitled3|1|0| L3 P2 -",
            "Untitled3|1|1|A L4 P2 -",
        }));

    // The table view's list asks for the question rows alone.
    PaneRowList questionRowsOnly;
    both->AddHeading(questionRowsOnly, 1);
    none->AddHeading(questionRowsOnly, 1);
    EXPECT_EQ(rowsOf(questionRowsOnly), QStringList({ "7|0|0|7* L2 P5 0", "Untitled2|0|0|Untitled2 L2 P5 255" }));
}

TEST_F(MatrixPaneTest, EachRowOpensItsOneTab)
{
    auto m = added(
        QStringLiteral("1"), { textGroup(), choiceGroup(QStringLiteral("single"), { "Good", "Fair", "Poor" }) });
    // The pair goes to SetItemView as group and then choice within the group, so { 2, 3 } is the
    // third choice of the second group. A 0 in second place means the group itself, and two zeros
    // mean the question.
    const struct {
        int choice;
        int fillIn;
        QStringList tabs;
    } cases[] = {
        { 0, 0, { "TabQuestion" } },
        { 2, 0, { "TabTable" } },
        { 2, 3, { "TabChoice" } },
        { 1, 0, { "TabTable" } },
    };
    for (const auto& c : cases) {
        // Keeps the tabs recorded for the previous case out of this case's list.
        pane.forget();
        m->SetItemView(pane, doc(), c.choice, c.fillIn);
        EXPECT_EQ(shownTabs(), c.tabs) << c.choice << "," << c.fillIn;
    }
    // (2, 0) is the choice group's table tab, (2, 3) its third choice.
    pane.forget();
    m->SetItemView(pane, doc(), 2, 0);
    EXPECT_EQ(pane.entries(QStringLiteral("TableTypeCombo")), QStringList({ "Radio Buttons", "Dropdown Boxes" }));
    pane.forget();
    m->SetItemView(pane, doc(), 2, 3);
    EXPECT_TRUE(pane.shown(QStringLiteral("ChoiceDBValueCombo")));

    // A group the question does not have is reported and shows none of its controls.
    pane.forget();
    // The matrix has two groups, so 3 lies just past the end.
    m->SetItemView(pane, doc(), 3, 0);
    EXPECT_FALSE(pane.has(QStringLiteral("TableTypeCombo")));
}

TEST_F(MatrixPaneTest, TheQuestionTabOfATableQuestion)
{
    // Question 6 below takes its topics from "%Q3%", which makes a dynamic list only if the
    // document holds a choose-many question with heading 3.
    auto many = chooseMany({ "Tea", "Coffee" });
    many->setHeading(QStringLiteral("3"));
    doc().AddQuestion(many);
    auto ranked = added(QStringLiteral("4"), { textGroup() });
    ranked->Properties()->Validation = QStringLiteral("ranked");
    ranked->Properties()->setListCaption(QStringLiteral("Pick one"));
    ranked->Rules = QStringLiteral("none ");
    ranked->Border = 2;
    // Stands between questions 4 and 6 so that skipping it is visible: question 4 has to offer Q6
    // first, not Q5.
    auto hidden = added(QStringLiteral("5"), {});
    hidden->Properties()->HideQuestion = true;
    auto dynamic = added(QStringLiteral("6"), { textGroup() }, { "%Q3%" });
    dynamic->Rules = QStringLiteral("Rows");
    // Cleared after the questions are built, so that the later checks tell only of what
    // SetItemView did.
    doc().IsDirty = false;

    ranked->SetItemView(pane, doc(), 0, 0);
    EXPECT_EQ(pane.caption(QStringLiteral("CustomCheck")), "Rank Order");
    EXPECT_TRUE(pane.enabled(QStringLiteral("CustomCheck")));
    EXPECT_EQ(pane.tick(QStringLiteral("CustomCheck")), PaneTick::Checked);
    EXPECT_EQ(pane.entries(QStringLiteral("TypeCombo")), QStringList({ "Table Question" }));
    EXPECT_EQ(pane.shownText(QStringLiteral("TypeCombo")), "Table Question");
    EXPECT_FALSE(pane.enabled(QStringLiteral("TypeCombo")));
    // The stored caption is still displayed although a table question's caption cannot be edited
    // on this tab.
    EXPECT_EQ(pane.text(QStringLiteral("CaptionCombo")), "Pick one");
    EXPECT_FALSE(pane.enabled(QStringLiteral("CaptionCombo")));
    EXPECT_EQ(pane.selected(QStringLiteral("PreselectedCombo")), -1);
    EXPECT_TRUE(pane.entries(QStringLiteral("LayoutCombo")).isEmpty());
    EXPECT_FALSE(pane.shown(QStringLiteral("CustomValButton")));
    EXPECT_FALSE(pane.enabled(QStringLiteral("RequireSpecifiesCheck")));
    // Two fixed topics can be shuffled, so the box is enabled here, in contrast to the dynamic
    // list further down.
    EXPECT_EQ(pane.caption(QStringLiteral("RandomizeCheckbox")), "Randomize Table Rows");
    EXPECT_TRUE(pane.enabled(QStringLiteral("RandomizeCheckbox")));
    EXPECT_EQ(pane.text(QStringLiteral("BorderWidthNum")), "2");
    // Rules with a trailing blank become "none" without marking the questionnaire changed.
    EXPECT_EQ(ranked->Rules, "none");
    EXPECT_EQ(pane.shownText(QStringLiteral("BorderRulesCombo")), "none");
    // The hidden question is not offered; no stored destination shows the next one.
    EXPECT_EQ(pane.entries(QStringLiteral("QuestionDestinationCombo")), QStringList({ "Q6", "End" }));
    EXPECT_EQ(pane.shownText(QStringLiteral("QuestionDestinationCombo")), "Q6");
    // Q6 is only displayed as the default. The stored destination stays empty, so the view has not
    // turned the default into a fixed jump.
    EXPECT_TRUE(ranked->Properties()->Destination.isEmpty());
    EXPECT_FALSE(doc().IsDirty);

    // The last question offers "End" alone; a dynamic topic list cannot be randomized; rules in
    // another letter case are not the list's.
    pane.forget();
    // The rules are matched against the entries of this list, so it has to be filled again before
    // the next view.
    fillRules();
    dynamic->Properties()->Destination = QStringLiteral("End");
    dynamic->SetItemView(pane, doc(), 0, 0);
    EXPECT_EQ(pane.entries(QStringLiteral("QuestionDestinationCombo")), QStringList({ "End" }));
    EXPECT_EQ(pane.shownText(QStringLiteral("QuestionDestinationCombo")), "End");
    EXPECT_FALSE(pane.enabled(QStringLiteral("RandomizeCheckbox")));
    EXPECT_EQ(pane.tick(QStringLiteral("CustomCheck")), PaneTick::Unchecked);
    // The stored value itself is replaced: "Rows" matches none of the five entries exactly,
    // although "rows" is among them.
    EXPECT_EQ(dynamic->Rules, "none");
    EXPECT_FALSE(doc().IsDirty);
}

TEST_F(MatrixPaneTest, TheTableTabOfEachKindOfColumnGroup)
{
    // The groups take positions 1 to 4 in the order text, drop-down, radio buttons, multiple, and
    // the views below address them by these numbers.
    auto single = choiceGroup(QStringLiteral("single"), { "<b>Good</b>", "Fair", "Poor" });
    single->setAppearance(QStringLiteral("combobox"));
    single->SetPreselection(2);
    // Layout 1 is what shows as "Different Screens" below, while the text group, whose layout is
    // not set here, shows "Same Screen".
    single->setLayout(1);
    auto radio = choiceGroup(QStringLiteral("single"), { "Yes", "No" });
    // The pane's check box has the opposite sense: ShowChoices false appears as a ticked
    // HideChoiceLabelsCheckBox.
    radio->ShowChoices = false;
    auto multiple = choiceGroup(QStringLiteral("multiple"), { "A", "B" });
    auto m = added(QStringLiteral("1"), { textGroup(), single, radio, multiple });
    // The caption belongs to the matrix, so both single groups show this text, but only the
    // drop-down group enables the control.
    m->Properties()->setListCaption(QStringLiteral("(Click here for choices)"));

    // The same four views run in both states, and only the expectations for the layout list depend
    // on the handheld.
    for (const bool handheld : { false, true }) {
        setHandheld(handheld);
        SCOPED_TRACE(handheld ? "handheld" : "no handheld");

        pane.forget();
        m->SetItemView(pane, doc(), 1, 0); // text
        EXPECT_EQ(pane.entries(QStringLiteral("TableTypeCombo")), QStringList({ "Text Box" }));
        EXPECT_FALSE(pane.enabled(QStringLiteral("TableTypeCombo")));
        EXPECT_FALSE(pane.enabled(QStringLiteral("TableCaptionCombo")));
        EXPECT_TRUE(pane.entries(QStringLiteral("TableCaptionCombo")).isEmpty());
        EXPECT_FALSE(pane.enabled(QStringLiteral("TablePreselectedCombo")));
        EXPECT_TRUE(pane.entries(QStringLiteral("TablePreselectedCombo")).isEmpty());
        EXPECT_FALSE(pane.shown(QStringLiteral("HideChoiceLabelsCheckBox")));
        EXPECT_TRUE(pane.shown(QStringLiteral("TableLayoutCombo")));
        EXPECT_EQ(pane.enabled(QStringLiteral("TableLayoutCombo")), handheld);
        EXPECT_EQ(pane.shownText(QStringLiteral("TableLayoutCombo")), handheld ? "Same Screen" : "");

        pane.forget();
        m->SetItemView(pane, doc(), 2, 0); // single, drop-down boxes
        EXPECT_TRUE(pane.enabled(QStringLiteral("TableTypeCombo")));
        EXPECT_EQ(pane.shownText(QStringLiteral("TableTypeCombo")), "Dropdown Boxes");
        EXPECT_TRUE(pane.enabled(QStringLiteral("TableCaptionCombo")));
        EXPECT_EQ(pane.text(QStringLiteral("TableCaptionCombo")), "(Click here for choices)");
        // The choices follow "(None)" with their markup removed, so preselection 2 is "Fair", the
        // third entry of the list.
        EXPECT_EQ(
            pane.entries(QStringLiteral("TablePreselectedCombo")), QStringList({ "(None)", "Good", "Fair", "Poor" }));
        EXPECT_EQ(pane.shownText(QStringLiteral("TablePreselectedCombo")), "Fair");
        EXPECT_EQ(pane.enabled(QStringLiteral("TableLayoutCombo")), handheld);
        EXPECT_EQ(pane.shownText(QStringLiteral("TableLayoutCombo")), handheld ? "Different Screens" : "");
        EXPECT_EQ(pane.tick(QStringLiteral("HideChoiceLabelsCheckBox")), PaneTick::Unchecked);

        pane.forget();
        m->SetItemView(pane, doc(), 3, 0); // single, radio buttons: the matrix's one caption, disabled
        EXPECT_EQ(pane.shownText(QStringLiteral("TableTypeCombo")), "Radio Buttons");
        EXPECT_FALSE(pane.enabled(QStringLiteral("TableCaptionCombo")));
        EXPECT_EQ(pane.text(QStringLiteral("TableCaptionCombo")), "(Click here for choices)");
        EXPECT_EQ(pane.shownText(QStringLiteral("TablePreselectedCombo")), "(None)");
        EXPECT_TRUE(pane.shown(QStringLiteral("HideChoiceLabelsCheckBox")));
        EXPECT_EQ(pane.tick(QStringLiteral("HideChoiceLabelsCheckBox")), PaneTick::Checked);

        pane.forget();
        m->SetItemView(pane, doc(), 4, 0); // multiple
        EXPECT_EQ(pane.entries(QStringLiteral("TableTypeCombo")), QStringList({ "Checkboxes" }));
        EXPECT_FALSE(pane.enabled(QStringLiteral("TableTypeCombo")));
        EXPECT_EQ(pane.shownText(QStringLiteral("TableCaptionCombo")), "(None)");
        EXPECT_FALSE(pane.enabled(QStringLiteral("TableCaptionCombo")));
        EXPECT_EQ(pane.shownText(QStringLiteral("TablePreselectedCombo")), "(None)");
        EXPECT_FALSE(pane.enabled(QStringLiteral("TablePreselectedCombo")));
        // Layout stays disabled and empty for a multiple group even when the handheld is
        // installed.
        EXPECT_FALSE(pane.enabled(QStringLiteral("TableLayoutCombo")));
        EXPECT_TRUE(pane.entries(QStringLiteral("TableLayoutCombo")).isEmpty());
        EXPECT_TRUE(pane.shown(QStringLiteral("HideChoiceLabelsCheckBox")));
    }
    // The last pass of the loop leaves the handheld installed, so it is switched off before the
    // final view.
    setHandheld(false);

    // Without a caption of its own the drop-down group shows "(None)".
    m->Properties()->setListCaption(QString());
    pane.forget();
    m->SetItemView(pane, doc(), 2, 0);
    EXPECT_EQ(pane.shownText(QStringLiteral("TableCaptionCombo")), "(None)");
}

TEST_F(MatrixPaneTest, AnswerCodesAreUniqueWithinOneColumnGroupOnly)
{
    auto first = choiceGroup(QStringLiteral("single"), { "Yes", "No", "Unsure" });
    // The expected lists show -3 as "Refused" and -2 as "Don't Know". The first choice keeps no
    // such code, so its list lacks both of them.
    first->Choices()->Item(2)->setDbValue(-3);
    first->Choices()->Item(3)->setDbValue(-2);
    auto second = choiceGroup(QStringLiteral("single"), { "Yes", "No" });
    auto many = choiceGroup(QStringLiteral("multiple"), { "A", "B" });
    many->Choices()->Item(2)->Preselected = true;
    auto m = added(QStringLiteral("1"), { first, second, many });
    doc().IsDirty = false;

    // A code held by another choice of the same group is left out, while the choice's own code
    // stays in the list. Choice 3 holds -2, so it is offered "Don't Know" but not "Refused", which
    // choice 2 holds.
    const struct {
        int group;
        int choice;
        QStringList codes;
        QString shown;
    } cases[] = {
        { 1, 1, { "", "Not Applicable" }, "" },
        { 1, 3, { "", "Not Applicable", "Don't Know" }, "Don't Know" },
        { 1, 2, { "", "Not Applicable", "Refused" }, "Refused" },
        // "Refused" taken in the first group is still offered in the second.
        { 2, 1, { "", "Not Applicable", "Don't Know", "Refused" }, "" },
    };
    for (const auto& c : cases) {
        pane.forget();
        m->SetItemView(pane, doc(), c.group, c.choice);
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.group).arg(c.choice).toStdString());
        EXPECT_TRUE(pane.shown(QStringLiteral("ChoiceDBValueCombo")));
        EXPECT_EQ(pane.entries(QStringLiteral("ChoiceDBValueCombo")), c.codes);
        EXPECT_EQ(pane.shownText(QStringLiteral("ChoiceDBValueCombo")), c.shown);
        EXPECT_TRUE(pane.enabled(QStringLiteral("ChoiceDBValueCombo")));
        // A single group is preselected through the list on its table tab, so its choices have no
        // check box of their own.
        EXPECT_FALSE(pane.shown(QStringLiteral("PreselectedCheckBox")));
        EXPECT_FALSE(pane.shown(QStringLiteral("ChoiceDestinationCombo")));
        EXPECT_FALSE(pane.shown(QStringLiteral("ChkExclusive")));
        EXPECT_FALSE(pane.shown(QStringLiteral("ChkFixedChoice")));
        EXPECT_FALSE(pane.shown(QStringLiteral("VisibilityFrame")));
    }
    // Showing a choice stores no code in any choice.
    EXPECT_EQ(second->Choices()->Item(1)->DbValueWithoutStoring(), 1);
    EXPECT_FALSE(doc().IsDirty);

    // A choice of a multiple group: its preselection, no codes.
    pane.forget();
    // Group 3 is the multiple group, and its second choice is the one preselected above.
    m->SetItemView(pane, doc(), 3, 2);
    EXPECT_TRUE(pane.shown(QStringLiteral("PreselectedCheckBox")));
    EXPECT_EQ(pane.tick(QStringLiteral("PreselectedCheckBox")), PaneTick::Checked);
    EXPECT_FALSE(pane.shown(QStringLiteral("ChoiceDBValueCombo")));
}

} // namespace
