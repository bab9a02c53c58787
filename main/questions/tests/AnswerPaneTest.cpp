// The answer parts in the property pane, through a recording pane: a choice's tab (destination,
// answer codes, the boxes of each question type, fixed position, the visibility options of the
// brands) and a text field's tab (the input-type list with the Auto Dropdown lists, the bounds
// with their defaults and colours, the required box, where the type list scrolls).
#include "QuestionsTestSupport.h"

#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "model/tests/RecordingPane.h"

namespace {

using QuestionsTest::QuestionsFixture;

// The combo box with the answer codes of a choice.
const QString kCodes = QStringLiteral("ChoiceDBValueCombo");

// Gives each test a recording pane of its own and puts the company name back afterwards, because
// the branding is shared by the whole program and one test changes it.
class AnswerPaneTest : public QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsFixture::SetUp();
        mCompany = appBranding().CompanyNameShort;
    }
    void TearDown() override
    {
        appBranding().CompanyNameShort = mCompany;
        QuestionsFixture::TearDown();
    }
    // Returns the question in its concrete class, so that a test can go on using the members of
    // that class. The heading is given without its letter: "1" appears as "Q1" in the destination
    // lists.
    template <class T> std::shared_ptr<T> added(std::shared_ptr<T> q, const QString& heading)
    {
        q->setHeading(heading);
        doc().AddQuestion(q);
        return q;
    }
    // Choices are numbered from 1, as in Choices()->Item.
    void showChoice(IQuestion& q, int choice) { q.ChoiceList()->SetItemView(pane, doc(), choice, 0); }
    void showField(TextResponse& field) { field.SetItemView(pane, doc(), 1, 0); }
    // A list file of the Auto Dropdown folder.
    static void listFile(const QString& name) { TestEnv::writeBytes(appData().AutoDropdownDir + name, "A\r\nB\r\n"); }

    RecordingPane pane;

private:
    QString mCompany;
};

TEST_F(AnswerPaneTest, ASpecialCodeIsOfferedToOneChoiceOnly)
{
    auto q = added(chooseOne({ "Yes", "No", "Maybe" }), QStringLiteral("1"));
    // Choice 2 takes -2, the code behind "Don't Know", which must then be missing from the list of
    // choice 1.
    q->Choices()->Item(2)->setDbValue(-2);
    showChoice(*q, 1);
    EXPECT_EQ(pane.entries(kCodes), QStringList({ "", "Not Applicable", "Refused" }));
    // The values run parallel to the entries: 0 for the empty one, -1 for "Not Applicable" and -3
    // for "Refused".
    EXPECT_EQ(pane.control(kCodes).values, QList<int32_t>({ 0, -1, -3 }));
    EXPECT_EQ(pane.selected(kCodes), 0);
    EXPECT_TRUE(pane.enabled(kCodes));
    showChoice(*q, 2);
    // The holder of a code still finds it in its own list; otherwise its current setting could not
    // be shown.
    EXPECT_EQ(pane.entries(kCodes), QStringList({ "", "Not Applicable", "Don't Know", "Refused" }));
    EXPECT_EQ(pane.shownText(kCodes), QStringLiteral("Don't Know"));
}

// A code that was never set is derived from Index at each reading. If showing the tab wrote the
// derived codes back, they would remain 1, 2 and 3 after the choices are renumbered below.
TEST_F(AnswerPaneTest, ShowingAChoiceStoresNoChoicesCode)
{
    auto q = added(chooseOne({ "Yes", "No", "Maybe" }), QStringLiteral("1"));
    showChoice(*q, 1);
    // Codes never stored follow the choices' places: moved choices keep no stale code.
    for (int i = 1; i <= 3; ++i)
        q->Choices()->Item(i)->Index = int16_t(i + 10);
    // The codes must now read 11, 12 and 13, for the choice that was shown as well as for the two
    // that were not.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(q->Choices()->Item(i)->DbValue(), i + 10) << i;
}

TEST_F(AnswerPaneTest, EachQuestionTypeShowsItsOwnBoxes)
{
    auto one = added(chooseOne({ "A" }), QStringLiteral("1"));
    auto many = added(chooseMany({ "A" }), QStringLiteral("2"));
    // Both flags are set, so that the ticks checked below have to come from the choice itself.
    many->Choices()->Item(1)->Exclusive = true;
    many->Choices()->Item(1)->Preselected = true;
    showChoice(*one, 1);
    EXPECT_TRUE(pane.shown(kCodes));
    EXPECT_TRUE(pane.shown(QStringLiteral("LBLChoiceDBValue")));
    EXPECT_FALSE(pane.shown(QStringLiteral("ChkExclusive")));
    EXPECT_FALSE(pane.shown(QStringLiteral("PreselectedCheckBox")));
    // The same pane is used again, so the code box and its label, visible a moment ago, have to be
    // hidden actively.
    showChoice(*many, 1);
    EXPECT_FALSE(pane.shown(kCodes));
    EXPECT_FALSE(pane.shown(QStringLiteral("LBLChoiceDBValue")));
    EXPECT_TRUE(pane.shown(QStringLiteral("ChkExclusive")));
    EXPECT_EQ(pane.tick(QStringLiteral("ChkExclusive")), PaneTick::Checked);
    EXPECT_TRUE(pane.shown(QStringLiteral("PreselectedCheckBox")));
    EXPECT_EQ(pane.tick(QStringLiteral("PreselectedCheckBox")), PaneTick::Checked);
}

// The box can be used when the question randomizes or reverses its choices and the choice has only
// fixed ones before it or only fixed ones after it. The first and the last choice meet this with
// nothing on that side.
TEST_F(AnswerPaneTest, AFixedPositionIsOfferedOnlyWhereTheOrderChangesAndTheChoiceMayBeFixed)
{
    auto q = added(chooseOne({ "A", "B", "C", "D" }), QStringLiteral("1"));
    struct Case {
        bool randomize;
        bool reverse;
        QList<int> fixed;
        int choice;
        bool enabled;
    };
    const Case cases[] = {
        { false, false, {}, 1, false }, // the order never changes
        { true, false, {}, 1, true }, // the first
        { false, true, {}, 4, true }, // the last
        { true, false, {}, 2, false }, // between unfixed choices
        { true, false, { 1 }, 2, true }, // every choice before it is fixed
        { true, false, { 4 }, 3, true }, // every choice after it is fixed
    };
    for (const Case& c : cases) {
        q->Properties()->Randomize = c.randomize;
        q->Properties()->ReverseChoices = c.reverse;
        // Sets or clears the flag on all four choices, because the question is reused and would
        // otherwise keep the fixed choices of the case before.
        for (int i = 1; i <= 4; ++i)
            q->Choices()->Item(i)->FixedPosition = c.fixed.contains(i);
        showChoice(*q, c.choice);
        // The box is visible in all six cases; they differ only in whether it can be used.
        EXPECT_TRUE(pane.shown(QStringLiteral("ChkFixedChoice")));
        EXPECT_EQ(pane.enabled(QStringLiteral("ChkFixedChoice")), c.enabled) << c.choice;
    }
}

TEST_F(AnswerPaneTest, ConditionalIsOfferedByTheMakersOwnBrandOnly)
{
    auto q = added(chooseOne({ "A" }), QStringLiteral("1"));
    // Visibility 2 is the conditional setting, the one whose option button depends on the brand.
    q->Choices()->Item(1)->Visibility = 2;
    appBranding().CompanyNameShort = QStringLiteral("Velmora");
    // The brand is recognized by the short company name. The test stops here if that fails, as the
    // checks that follow would then say nothing about the pane.
    ASSERT_TRUE(appBranding().IsVelmora());
    showChoice(*q, 1);
    EXPECT_TRUE(pane.shown(QStringLiteral("VisibilityOption(2)")));
    EXPECT_TRUE(pane.shown(QStringLiteral("ConditionalVisibilityButton")));
    EXPECT_EQ(pane.control(QStringLiteral("VisibilityOption")).option, 2);
    appBranding().CompanyNameShort = QStringLiteral("Acme");
    showChoice(*q, 1);
    // Under another brand the frame stays, and only the conditional option and its button
    // disappear.
    EXPECT_TRUE(pane.shown(QStringLiteral("VisibilityFrame")));
    EXPECT_FALSE(pane.shown(QStringLiteral("VisibilityOption(2)")));
    EXPECT_FALSE(pane.shown(QStringLiteral("ConditionalVisibilityButton")));
    // The selection is recorded for the option group as a whole, apart from the visibility of the
    // single buttons, so it can be 2 while button 2 is hidden.
    EXPECT_EQ(pane.control(QStringLiteral("VisibilityOption")).option, 2) << "a conditional choice still selects it";
}

// Seen from question 3, Q1 and Q2 lie behind it and Q2 is hidden as well, which leaves only Q4 and
// "End" as destinations.
TEST_F(AnswerPaneTest, AChoicesDestinationThatCannotBeShownIsEmptied)
{
    added(chooseOne({ "A" }), QStringLiteral("1"));
    added(chooseOne({ "A" }), QStringLiteral("2"))->Properties()->HideQuestion = true;
    auto q = added(chooseOne({ "A", "B" }), QStringLiteral("3"));
    auto last = added(chooseOne({ "A" }), QStringLiteral("4"));
    const QString combo = QStringLiteral("ChoiceDestinationCombo");
    // An earlier question, a hidden one and an empty destination all have to end as "(None)".
    for (const char* stored : { "Q1", "Q2", "" }) {
        q->Choices()->Item(1)->Destination = QString::fromLatin1(stored);
        showChoice(*q, 1);
        EXPECT_EQ(pane.entries(combo), QStringList({ "(None)", "Q4", "End" })) << stored;
        EXPECT_EQ(pane.shownText(combo), QStringLiteral("(None)")) << stored;
        // The stored destination is emptied too, not just the display, so the choice no longer
        // holds a jump that the list cannot show.
        EXPECT_EQ(q->Choices()->Item(1)->Destination, QString()) << stored;
    }
    q->Choices()->Item(2)->Destination = QStringLiteral("Q4");
    showChoice(*q, 2);
    EXPECT_EQ(pane.shownText(combo), QStringLiteral("Q4"));
    // The last question has nothing after it, so the list shrinks to "(None)" and "End".
    showChoice(*last, 1);
    EXPECT_EQ(pane.entries(combo), QStringList({ "(None)", "End" }));
    // Emptying a destination while showing it does not count as a change to the document.
    EXPECT_FALSE(doc().IsDirty);
}

TEST_F(AnswerPaneTest, TheTypeListOffersTheTypesAndTheListsAndAListTheLabelNamesBecomesTheFields)
{
    // The names differ in letter case and extension case on purpose: "STATE.txt" and "City.TXT"
    // both count as lists, while "notes.doc" must stay out.
    listFile(QStringLiteral("STATE.txt"));
    listFile(QStringLiteral("City.TXT"));
    TestEnv::writeBytes(appData().AutoDropdownDir + QStringLiteral("notes.doc"), "x");
    auto q = added(fillIn({ "State:" }), QStringLiteral("1"));
    TextResponse& field = *q->Field(1);
    showField(field);
    QStringList rows;
    // Each row is folded into one text: the tab as "|", a "*" for bold, then the level. "int|Whole
    // number2" is thus a plain row of level 2 for the type int, and "|Numbers*1" a bold group
    // heading without a type.
    for (int r = 0; r < pane.types.Rows(); ++r)
        rows.append(QString(pane.types.row(r).text).replace(u'\t', u'|') + (pane.types.row(r).bold ? "*" : "")
            + QString::number(pane.types.row(r).level));
    EXPECT_EQ(rows,
        QStringList({ "|Text*1", "text|Text2", "password|Password2", "|Numbers*1", "int|Whole number2", "float|Number2",
            "|AutoDropdown*1", "AutoDropdown|City2", "AutoDropdown|STATE2" }));
    // The label "State:" matches the list STATE in spite of the colon and the letter case, and
    // merely showing the field makes it take that list.
    EXPECT_EQ(field.DropdownFile, QStringLiteral("STATE"));
    // Rows count from 0 and include the group headings, so STATE, the ninth row, is 8.
    EXPECT_EQ(pane.typesSelected, 8);
    // Taking the list over from the label leaves the document unchanged in the eyes of the dirty
    // flag.
    EXPECT_FALSE(doc().IsDirty);

    // A list no longer in the folder: the field becomes a plain text field.
    field.DropdownFile = QStringLiteral("Gone");
    // Starts from int, so that the fall back to text can be told from a type that was simply kept.
    field.setInputType(doc().InputTypes()->Item(QStringLiteral("int")));
    showField(field);
    // The label still reads "State:", yet this showing only clears the missing list and does not
    // put STATE in its place.
    EXPECT_EQ(field.DropdownFile, QString());
    EXPECT_EQ(field.XMLType(), QStringLiteral("text"));
    // Row 1 is "Text", the first entry below its group heading.
    EXPECT_EQ(pane.typesSelected, 1);
    // "(None)" keeps the type's row.
    field.DropdownFile = QStringLiteral("(None)");
    field.setInputType(doc().InputTypes()->Item(QStringLiteral("float")));
    showField(field);
    // Row 5 is "Number", the row of the type float.
    EXPECT_EQ(pane.typesSelected, 5);
    // "(None)" survives although the label names an existing list, so the label does not override
    // it.
    EXPECT_EQ(field.DropdownFile, QStringLiteral("(None)"));
}

TEST_F(AnswerPaneTest, BoundsGetTheirDefaultsAndColours)
{
    auto q = added(fillIn({ "Count", "Name" }), QStringLiteral("1"));
    TextResponse& number = *q->Field(1);
    number.setInputType(doc().InputTypes()->Item(QStringLiteral("int")));
    // Both bounds are emptied, so that whatever stands in them after the showing is a default
    // filled in by SetItemView.
    number.Minimum.clear();
    number.Maximum.clear();
    showField(number);
    EXPECT_EQ(pane.caption(QStringLiteral("TRMinLabel")), QStringLiteral("Minimum Value:"));
    EXPECT_EQ(pane.caption(QStringLiteral("TRMaxLabel")), QStringLiteral("Maximum Value:"));
    // The defaults are written into the field itself, not only into the boxes of the pane.
    EXPECT_EQ(number.Minimum, QStringLiteral("0"));
    EXPECT_EQ(number.Maximum, QStringLiteral("0"));
    EXPECT_EQ(pane.text(QStringLiteral("TRMaxNum")), QStringLiteral("0"));
    TextResponse& name = *q->Field(2);
    name.Minimum.clear();
    // For a text field a maximum of "0" is treated as not set and becomes 255, whereas "0" is the
    // very default of a number field's maximum.
    name.Maximum = QStringLiteral("0");
    showField(name);
    EXPECT_EQ(pane.caption(QStringLiteral("TRMinLabel")), QStringLiteral("Minimum Length:"));
    EXPECT_EQ(name.Minimum, QStringLiteral("0"));
    EXPECT_EQ(name.Maximum, QStringLiteral("255"));
    EXPECT_FALSE(doc().IsDirty);

    // Each bound is valid alone, but the minimum lies above the maximum, so both boxes take the
    // invalid colour.
    number.Minimum = QStringLiteral("10");
    number.Maximum = QStringLiteral("5");
    showField(number);
    EXPECT_EQ(pane.control(QStringLiteral("TRMinNum")).color, TextResponse::kInvalidBound);
    EXPECT_EQ(pane.control(QStringLiteral("TRMaxNum")).color, TextResponse::kInvalidBound);
    using B = TextResponse::BoundColors;
    const int32_t ok = TextResponse::kValidBound;
    const int32_t bad = TextResponse::kInvalidBound;
    struct Case {
        const char* minimum;
        const char* maximum;
        bool numeric;
        B colors;
    };
    // Lengths of "0" and "255" pass, while "-1" and "300" colour only their own box. For numbers
    // the range is symmetric: -2147483648 would fit a 32-bit integer but is still refused, one
    // step beyond -2147483647.
    const Case cases[] = {
        { "10", "5", true, { bad, bad } },
        { "0", "300", false, { ok, bad } },
        { "-1", "10", false, { bad, ok } },
        { "-2147483647", "2147483647", true, { ok, ok } }, // the extremes themselves are valid
        { "-2147483648", "2147483648", true, { bad, bad } },
        { "%Q1_1%", "5", true, { ok, ok } }, // a box without a number leaves both
        { "1", "255", false, { ok, ok } },
    };
    for (const Case& c : cases) {
        // The colours come from a static function of the two texts and the kind of field, so these
        // cases need neither a field nor a pane.
        const B colors
            = TextResponse::BoundsColors(QString::fromLatin1(c.minimum), QString::fromLatin1(c.maximum), c.numeric);
        EXPECT_EQ(colors.minimum, c.colors.minimum) << c.minimum << " " << c.maximum;
        EXPECT_EQ(colors.maximum, c.colors.maximum) << c.minimum << " " << c.maximum;
    }
}

TEST_F(AnswerPaneTest, TheRequiredBoxNeedsAnOwningQuestion)
{
    auto q = added(fillIn({ "Count" }), QStringLiteral("1"));
    q->Field(1)->Required = true;
    showField(*q->Field(1));
    EXPECT_TRUE(pane.enabled(QStringLiteral("TRRequiredCheckbox")));
    EXPECT_EQ(pane.tick(QStringLiteral("TRRequiredCheckbox")), PaneTick::Checked);
    TextResponse specify; // a choice's specify field has no question of its own
    // Drops what the field before left in the recording; its tick could otherwise be taken for one
    // set by this showing.
    pane.forget();
    showField(specify);
    EXPECT_FALSE(pane.enabled(QStringLiteral("TRRequiredCheckbox")));
    // The tick holds no value at all, so the box was neither ticked nor unticked, only disabled.
    EXPECT_FALSE(pane.control(QStringLiteral("TRRequiredCheckbox")).tick.has_value());
}

TEST_F(AnswerPaneTest, TheTypeListKeepsItsPlaceNearTheRowElseScrollsToIt)
{
    // Rows 7 to 14 are the lists A to H.
    for (const char* name : { "A", "B", "C", "D", "E", "F", "G", "H" })
        listFile(QString::fromLatin1(name) + QStringLiteral(".txt"));
    // The label "Count" matches none of the lists A to H, so it cannot change the list that a case
    // sets.
    auto q = added(fillIn({ "Count" }), QStringLiteral("1"));
    TextResponse& field = *q->Field(1);
    struct Case {
        const char* list; // the field's list; empty: its type "int" at row 4
        int top; // the first row shown before
        int expected;
    };
    // The first two cases differ only in the starting place: F is row 12, which is 7 rows below
    // top 5 but 12 below top 0. When the list scrolls, the wanted row itself becomes the first one
    // shown, hence 12 for F and 13 for G.
    const Case cases[] = {
        { "F", 5, 5 }, // row 12, seven rows from the top: the list stays
        { "F", 0, 12 }, // twelve rows away: scrolls to the row
        { "G", -1, 13 }, // no place known: scrolls
        { "", 3, 3 }, // row 4 is in view anyway
    };
    for (const Case& c : cases) {
        // A case with a list uses the type text; the case without one uses int together with
        // "(None)", which leaves the row of the type selected.
        field.setInputType(doc().InputTypes()->Item(c.list[0] ? QStringLiteral("text") : QStringLiteral("int")));
        field.DropdownFile = c.list[0] ? QString::fromLatin1(c.list) : QStringLiteral("(None)");
        // Set anew for each case, since the showing reads the old place here and leaves the new
        // one in the same field.
        pane.typesTop = c.top;
        showField(field);
        EXPECT_EQ(pane.typesTop, c.expected) << c.list << " " << c.top;
    }
}

} // namespace
