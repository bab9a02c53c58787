// The property pane's rules over a code-built questionnaire of the real question classes and a
// recording pane: the type filter and its All row, the summary boxes, the views' tools, the
// style-sheet list and how a stored style sheet and the web settings are shown.
#include "matrix/tests/MatrixTestSupport.h"

#include "model/tests/RecordingPane.h"
#include "panerules/PaneAllRow.h"
#include "panerules/PaneFilter.h"
#include "panerules/PaneStyles.h"
#include "panerules/PaneViews.h"
#include "panerules/PaneWebSettings.h"
#include "testsupport/TestEnvironment.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <QDir>

namespace {

// GoogleTest creates the fixture anew for each test, so each starts with its own pane. Rules that
// need neither a questionnaire nor a pane are tested with plain TEST under other suite names.
class PaneRulesTest : public MatrixTest::MatrixFixture {
protected:
    // The heading is set before the question is added, so the questionnaire receives it under the
    // name the tests look for. The concrete class is kept in the result, which lets a caller go on
    // to set properties on it.
    template <class T> std::shared_ptr<T> added(std::shared_ptr<T> q, const QString& heading)
    {
        q->setHeading(heading);
        doc().AddQuestion(q);
        return q;
    }
    // One question of each class but the essay: two choose-one, a choose-many, a fill-in, a matrix.
    void survey()
    {
        // Headings equal positions, 1 to 5, so a test can name questions by their place. No essay
        // is included: a test that needs one adds it as the sixth, and the others get a type with
        // no questions.
        added(chooseOne({ "Yes", "No" }), QStringLiteral("1"))->Properties()->setRequired(true);
        added(chooseOne({ "Red", "Blue" }), QStringLiteral("2"));
        added(chooseMany({ "A", "B" }), QStringLiteral("3"));
        added(fillIn({ "Name" }), QStringLiteral("4"));
        added(matrix(QStringLiteral("5"), { "Price" }), QStringLiteral("5"));
    }
    RecordingPane pane;
};

// A filter is worked out from the names of the checked tools alone. With miFTable and miFChooseOne
// both checked the result is "matrix", although miFTable stands first in the passed list, so the
// winner does not depend on being last in that list. miFRefresh names no question type and gives
// the same result as nothing checked.
TEST(PaneFilterTest, TheLastCheckedToolWinsAndASecondClickReturnsToAll)
{
    struct Case {
        QStringList checked;
        QString type;
        QString row;
    };
    const Case cases[] = {
        { {}, "", "All Questions" },
        { { "miFChooseOne" }, "single", "Choose One Questions" },
        { { "miFChooseMany" }, "multiple", "Choose Many Questions" },
        { { "miFFillIn" }, "text", "Fill In Questions" },
        { { "miFEssay" }, "textarea", "Essay Questions" },
        { { "miFTable" }, "matrix", "Table Questions" },
        { { "miFTable", "miFChooseOne" }, "matrix", "Table Questions" },
        { { "miFRefresh" }, "", "All Questions" },
    };
    for (const Case& c : cases) {
        const PaneFilter filter = Pane_FilterOf(c.checked);
        EXPECT_EQ(filter.type, c.type) << c.checked.join(u',').toStdString();
        EXPECT_EQ(filter.allRowText(), c.row) << c.checked.join(u',').toStdString();
    }
    // Pane_FilterClick takes the checked tools and returns the new ones, so each result has to be
    // passed to the next click. The sequence goes from nothing to choose-one, then to essay, then
    // back to nothing.
    QStringList checked = Pane_FilterClick({}, QStringLiteral("miFChooseOne"));
    EXPECT_EQ(Pane_FilterOf(checked).allRowText(), QStringLiteral("Choose One Questions"));
    checked = Pane_FilterClick(checked, QStringLiteral("miFEssay"));
    // Clicking another tool replaces the checked one instead of adding to it, so the list holds
    // just the essay tool.
    EXPECT_EQ(checked, QStringList { QStringLiteral("miFEssay") });
    checked = Pane_FilterClick(checked, QStringLiteral("miFEssay"));
    // The second click on the essay tool unchecks it, and an empty selection means all questions.
    EXPECT_EQ(Pane_FilterOf(checked).allRowText(), QStringLiteral("All Questions"));
}

// Headings are single digits, so the admitted ones can be strung together: "12" means the first
// two questions and no others. The empty filter admits all six. "Single" and "choice" admit none,
// which shows that the comparison minds case and that an unknown type is not treated as "no
// filter".
TEST_F(PaneRulesTest, InFilterAdmitsOnlyTheExactType)
{
    survey();
    added(make<QEssay>(QStringLiteral("textarea")), QStringLiteral("6"));
    struct Case {
        QString filter;
        QString admitted; // headings, in order
    };
    const Case cases[] = {
        { "", "123456" },
        { "single", "12" },
        { "multiple", "3" },
        { "text", "4" },
        { "textarea", "6" },
        { "matrix", "5" },
        { "Single", "" },
        { "choice", "" },
    };
    for (const Case& c : cases) {
        QString admitted;
        // Questions are counted from 1, and going through them in order makes the collected string
        // comparable.
        for (int i = 1; i <= doc().Questions()->Count(); ++i)
            if (InFilter(c.filter, *doc().Questions()->Item(i)))
                admitted += doc().Questions()->Item(i)->Heading();
        EXPECT_EQ(admitted, c.admitted) << c.filter.toStdString();
    }
}

TEST_F(PaneRulesTest, SummaryBoxesAreGrayedForSomeAndCheckedForAll)
{
    auto one = added(chooseOne({ "Yes" }), QStringLiteral("1"));
    auto two = added(chooseOne({ "Yes" }), QStringLiteral("2"));
    auto three = added(chooseOne({ "Yes" }), QStringLiteral("3"));
    // Two of the three questions are required and one hides its heading. 2 of 3 and 1 of 3 both
    // mean "some" and gray their boxes, while hiding the question is set on none and leaves that
    // box unchecked.
    one->Properties()->setRequired(true);
    two->Properties()->setRequired(true);
    three->Properties()->HideHeading = true;
    PaneAllRowCounts counts = Pane_CountAll(doc(), QString());
    Pane_ShowAllRow(pane, QString(), counts, false);
    EXPECT_EQ(pane.tick(QStringLiteral("RequiredCheckbox")), PaneTick::Grayed);
    EXPECT_EQ(pane.tick(QStringLiteral("HideHeadingCheckbox")), PaneTick::Grayed);
    EXPECT_EQ(pane.tick(QStringLiteral("HideQuestionCheckbox")), PaneTick::Unchecked);

    three->Properties()->setRequired(true);
    // The counts are a snapshot that Pane_ShowAllRow only displays. After a property changes they
    // have to be taken again, or the box would still show 2 of 3 instead of 3 of 3.
    counts = Pane_CountAll(doc(), QString());
    Pane_ShowAllRow(pane, QString(), counts, false);
    EXPECT_EQ(pane.tick(QStringLiteral("RequiredCheckbox")), PaneTick::Checked);

    // A filter that admits none of them: every box unchecked, nothing divided by zero.
    counts = Pane_CountAll(doc(), QStringLiteral("textarea"));
    // With no question admitted, a count of 0 equals the total of 0, so a plain comparison with
    // the total would check the boxes. The zero case therefore needs its own answer, unchecked.
    EXPECT_EQ(counts.questions, 0);
    Pane_ShowAllRow(pane, QStringLiteral("textarea"), counts, false);
    for (const char* box : { "HideQuestionCheckbox", "HideHeadingCheckbox", "RequiredCheckbox", "RequireSpecifiesCheck",
             "ReverseOrderCheckbox" })
        EXPECT_EQ(pane.tick(QString::fromLatin1(box)), PaneTick::Unchecked) << box;
}

// The All row stands for many questions, so it offers only what the filtered type has in common.
// The table shows which controls depend on the filter; the handheld flag is seen to matter for
// fill-ins, where it adds the two screen layouts and enables the list.
TEST_F(PaneRulesTest, AllRowControlsFollowTheFilterAndTheHandheldProduct)
{
    survey();
    struct Case {
        QString filter;
        bool handheld;
        QStringList types;
        QStringList layouts;
        bool layoutShown;
        bool layoutEnabled;
        bool specifiesEnabled;
        bool reverseEnabled;
    };
    // Choose-one and choose-many share these layouts; only choose-one also gets a list of types.
    const QStringList choiceLayouts = { "List", "Columns", "Rows", "Table Row" };
    const Case cases[] = {
        { "", false, {}, {}, true, false, false, false },
        { "single", false, { "Radio Buttons", "Dropdown Box", "List Box" }, choiceLayouts, true, true, true, true },
        { "multiple", false, {}, choiceLayouts, true, true, true, true },
        { "text", false, {}, {}, true, false, false, false },
        { "text", true, {}, { "Same Screen", "Different Screens" }, true, true, false, false },
        { "textarea", true, {}, {}, true, false, false, false },
        { "matrix", false, {}, {}, false, false, false, true },
    };
    for (const Case& c : cases) {
        const std::string at = c.filter.toStdString() + (c.handheld ? " handheld" : "");
        // The pane is reused for the whole table, so it is cleared first. Otherwise a control that
        // Pane_ShowAllRow failed to set could pass with the value of the case before.
        pane.forget();
        Pane_ShowAllRow(pane, c.filter, Pane_CountAll(doc(), c.filter), c.handheld);
        EXPECT_TRUE(pane.shown(QStringLiteral("TabQuestion"))) << at;
        for (const char* tab : { "TabChoice", "TabTable", "TabFillin" })
            EXPECT_FALSE(pane.shown(QString::fromLatin1(tab))) << at << tab;
        EXPECT_EQ(pane.entries(QStringLiteral("TypeCombo")), c.types) << at;
        // No entry is selected even when the list is filled, because the row does not claim one
        // type for several questions.
        EXPECT_EQ(pane.selected(QStringLiteral("TypeCombo")), -1) << at;
        EXPECT_EQ(pane.enabled(QStringLiteral("TypeCombo")), c.filter == QLatin1String("single")) << at;
        EXPECT_EQ(pane.entries(QStringLiteral("LayoutCombo")), c.layouts) << at;
        EXPECT_EQ(pane.shown(QStringLiteral("LayoutCombo")), c.layoutShown) << at;
        // The columns field is shown and hidden together with the layout list, but unlike that
        // list it stays disabled in each case, as the next loop checks.
        EXPECT_EQ(pane.shown(QStringLiteral("ColumnsNum")), c.layoutShown) << at;
        EXPECT_EQ(pane.enabled(QStringLiteral("LayoutCombo")), c.layoutEnabled) << at;
        EXPECT_EQ(pane.enabled(QStringLiteral("RequireSpecifiesCheck")), c.specifiesEnabled) << at;
        EXPECT_EQ(pane.enabled(QStringLiteral("ReverseOrderCheckbox")), c.reverseEnabled) << at;
        EXPECT_EQ(pane.shownText(QStringLiteral("CaptionCombo")), QStringLiteral("(None)")) << at;
        // These controls are off whatever the filter, including the caption list, which still
        // shows "(None)".
        for (const char* off : { "CaptionCombo", "PreselectedCombo", "CustomCheck", "CustomValButton",
                 "QuestionDestinationCombo", "RandomizeCheckbox", "ColumnsNum" })
            EXPECT_FALSE(pane.enabled(QString::fromLatin1(off))) << at << off;
        for (const char* hidden : { "SymbolCombo", "PreselectedText", "AllocationNum", "ChkShowRunningTotal",
                 "LblTotalLabel", "TxtTotalLabel", "frmACQstType" })
            EXPECT_FALSE(pane.shown(QString::fromLatin1(hidden))) << at << hidden;
        // The destination list is left empty as well as disabled, so no destination of a single
        // question can appear on this row.
        EXPECT_TRUE(pane.entries(QStringLiteral("QuestionDestinationCombo")).isEmpty()) << at;
    }
}

// The second argument is the caption the bar shows now. The known views 0, 2 and 3 replace it; the
// unknown views 7 and -1 keep it and check the tool that belongs to it. The ends of the range lose
// one arrow: no way back from 0 and none forward from 3.
TEST(PaneViewsTest, EachViewEnablesBackAndForwardAndChecksOneTool)
{
    struct Case {
        int view;
        bool known;
        QString caption;
        bool back;
        bool forward;
        QString checked;
    };
    const Case cases[] = {
        { 0, true, "Question Properties", false, true, "miVQuestionProperties" },
        { 1, true, "Web Formatting", true, true, "miVWebFormatting" },
        { 2, true, "Table Properties", true, true, "miVTableProperties" },
        { 3, true, "Add New Question", true, false, "miVNewQuestion" },
        // An unknown view keeps what the bar showed; both arrows stay usable.
        { 7, false, "Web Formatting", true, true, "miVWebFormatting" },
        { -1, false, "Web Formatting", true, true, "miVWebFormatting" },
    };
    for (const Case& c : cases) {
        const PaneViewState state = Pane_ViewState(c.view, QStringLiteral("Web Formatting"));
        EXPECT_EQ(state.known, c.known) << c.view;
        EXPECT_EQ(state.caption, c.caption) << c.view;
        EXPECT_EQ(state.backEnabled, c.back) << c.view;
        EXPECT_EQ(state.forwardEnabled, c.forward) << c.view;
        EXPECT_EQ(state.checkedTool, c.checked) << c.view;
    }
}

TEST(PaneStylesTest, NamesComeFromBothFoldersOnceEachInOrder)
{
    // Two separate folders, passed with the user's folder first, so the test can tell which one a
    // name came from when both hold it.
    const QString user = TestEnv::freshDir(QStringLiteral("user-styles"));
    const QString installed = TestEnv::freshDir(QStringLiteral("installed-styles"));
    // The two spellings of the extension must both count, while "notes.txt" and
    // "corporate.css.bak" must not: the name has to end in the extension, not just contain it.
    for (const char* name : { "Default.css", "ocean.CSS", "notes.txt", "corporate.css.bak" })
        TestEnv::writeBytes(user + u'/' + QString::fromLatin1(name), "body{}");
    // "default.css" and "Ocean.css" repeat names of the user's folder in another case. The result
    // keeps "Default" and "ocean", the spellings of the folder that was passed first.
    for (const char* name : { "default.css", "Autumn.css", "Ocean.css" })
        TestEnv::writeBytes(installed + u'/' + QString::fromLatin1(name), "body{}");
    // A directory with a matching name is no style sheet and must not be listed.
    QDir(installed).mkdir(QStringLiteral("folder.css"));
    EXPECT_EQ(Pane_StyleNames({ user, installed, user + QStringLiteral("/missing") }),
        QStringList({ "Autumn", "Default", "ocean" }));
    // A folder that does not exist contributes nothing and is no error, even when it is the only
    // one.
    EXPECT_TRUE(Pane_StyleNames({ user + QStringLiteral("/missing") }).isEmpty());
}

// Option 0 is "Local File" with a position in the list, option 1 an address with the position -1.
// "ocean" finds "Ocean" at position 2 since case is ignored, and an empty local name stands for
// "Default" at position 1.
TEST(PaneStylesTest, StoredStyleSheetShownAsEntryOrAddress)
{
    const QStringList names = { "Autumn", "Default", "Ocean" };
    struct Case {
        bool local;
        QString stored;
        int option;
        int entry;
        QString address;
    };
    const Case cases[] = {
        { true, "ocean", 0, 2, "" },
        { true, "", 0, 1, "" },
        // A local file the list does not hold (a full path) shows as an address.
        { true, "/home/ann/survey/look.css", 1, -1, "/home/ann/survey/look.css" },
        { false, "Gone", 1, -1, "Gone" },
        { false, "https://example.org/s.css", 1, -1, "https://example.org/s.css" },
    };
    for (const Case& c : cases) {
        const PaneStyleSheetShown shown = Pane_StyleSheetShown(c.local, c.stored, names);
        EXPECT_EQ(shown.option, c.option) << c.stored.toStdString();
        EXPECT_EQ(shown.entry, c.entry) << c.stored.toStdString();
        EXPECT_EQ(shown.address, c.address) << c.stored.toStdString();
    }
    // An empty local style sheet with no "Default" to show selects nothing, still "Local File".
    const PaneStyleSheetShown none = Pane_StyleSheetShown(true, QString(), { "Autumn" });
    EXPECT_EQ(none.option, 0);
    EXPECT_EQ(none.entry, -1);

    // The list alone follows the same rules: case is ignored, an empty name means "Default", and
    // -1 says that nothing matches, either because the name is unknown or because there is no
    // "Default".
    EXPECT_EQ(Pane_StyleSelection(names, QStringLiteral("OCEAN")), 2);
    EXPECT_EQ(Pane_StyleSelection(names, QString()), 1);
    EXPECT_EQ(Pane_StyleSelection(names, QStringLiteral("Gone")), -1);
    EXPECT_EQ(Pane_StyleSelection({ "Autumn" }, QString()), -1);
}

TEST_F(PaneRulesTest, WebSettingsLoadWithoutWritingIntoTheQuestionnaire)
{
    WebProperties& properties = *doc().Properties();
    WebLabels& labels = *doc().Labels();
    // The title is stored but switched off, a state in which the text must still be shown while
    // its field is disabled.
    properties.ShowSurveyTitle = false;
    properties.SurveyTitle = QStringLiteral("Staff survey");
    // The style sheet is an address that the list passed below, holding only "Default", cannot
    // contain. It has to appear in the address field.
    properties.StyleSheet = QStringLiteral("https://example.org/s.css");
    properties.LastPageResume = true;
    labels.NextCaption = QStringLiteral("Continue");
    labels.ShowBackButton = true;
    // Cleared after the setup so that the last expectation on it speaks for the loading alone.
    doc().IsDirty = false;
    // Taken before loading, so that filling the style-sheet controls can be shown to leave the
    // stored value unchanged.
    const QByteArray before = doc().Properties()->StyleSheet.toUtf8();
    Pane_ShowWebSettings(pane, doc(), { "Default" });
    EXPECT_EQ(pane.tick(QStringLiteral("ShowSurveyTitle")), PaneTick::Unchecked);
    EXPECT_EQ(pane.text(QStringLiteral("SurveyTitle")), QStringLiteral("Staff survey"));
    EXPECT_FALSE(pane.enabled(QStringLiteral("SurveyTitle")));
    EXPECT_EQ(pane.control(QStringLiteral("CssOption")).option, 1);
    EXPECT_EQ(pane.text(QStringLiteral("CssField")), QStringLiteral("https://example.org/s.css"));
    // Only the control that belongs to the selected option can be used: with the address option
    // the list is off and the address field on.
    EXPECT_FALSE(pane.enabled(QStringLiteral("CssCombo")));
    EXPECT_TRUE(pane.enabled(QStringLiteral("CssField")));
    EXPECT_EQ(pane.text(QStringLiteral("NextCaption")), QStringLiteral("Continue"));
    EXPECT_EQ(pane.tick(QStringLiteral("AddBackButton")), PaneTick::Checked);
    EXPECT_EQ(pane.tick(QStringLiteral("LastPageResume")), PaneTick::Checked);
    EXPECT_EQ(doc().Properties()->StyleSheet.toUtf8(), before);
    EXPECT_FALSE(doc().IsDirty);

    // The Back and Save rows and the resume box follow the response handling: answers kept on
    // the server between pages (with the respondents' own keys) or not.
    for (const int handling : { 1, 0 }) {
        properties.setResponseHandling(handling);
        // Set in each pass, after the handling, so that the two passes differ in the handling
        // alone. Because 1 comes before 0, the second pass also shows that controls once enabled
        // are disabled again.
        properties.AllowUserKeys = true;
        Pane_EnableResponseHandling(pane, doc());
        for (const char* control :
            { "AddSaveButton", "AddBackButton", "SaveCaption", "BackCaption", "LblBack", "LblSave", "LastPageResume" })
            EXPECT_EQ(pane.enabled(QString::fromLatin1(control)), handling == 1) << control;
    }
}

} // namespace
