// The property pane over a code-built questionnaire of the real question classes, with a designer
// that records the pane's calls: the question list and its type filter, the All row's summary,
// the selection handed to the question views and to the designer's caret, the views, the style
// sheets and the binding that writes nothing into the questionnaire.
#include "PaneTestSupport.h"

#include "appenv/ApplicationData.h"
#include "appenv/EnterpriseFiles.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "testsupport/TestEnvironment.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>

using namespace PaneTest;

namespace {

// The tests fill doc() first and bind it with Af_Connect afterwards, because the pane builds its
// rows from the questions present at that moment. Neither survey() nor added() binds anything.
// Expectations are then read from the pane's widgets, from doc() and from host.calls, the record
// of what the pane asked of the designer.
class QuestionPropertyPaneTest : public PaneFixture {
protected:
    // A small staff survey: a required choose-one, a choose-many, a fill-in with two fields, an
    // essay and a table question.
    void survey()
    {
        added(chooseOne({ "Full time", "Part time" }), QStringLiteral("1"))->Properties()->setRequired(true);
        added(chooseMany({ "Email", "Phone", "Meetings" }), QStringLiteral("2"));
        added(fillIn({ "Years", "Months" }), QStringLiteral("3"));
        added(make<QEssay>(QStringLiteral("textarea")), QStringLiteral("4"));
        // The table question gets a single row in the list: "Pay" and "Hours" make no rows of
        // their own, unlike choices and fill-in fields. The survey therefore takes 13 rows,
        // numbered 0 to 12, with the questions at 1, 4, 8, 11 and 12.
        added(matrix(QStringLiteral("5"), { "Pay", "Hours" }), QStringLiteral("5"));
    }
};

TEST_F(QuestionPropertyPaneTest, ListsTheQuestionsWithTheirRowsFoldedBelowTheQuestions)
{
    survey();
    pane->Af_Connect(doc());
    EXPECT_EQ(shownRows(),
        QStringList({
            "All Questions",
            "  1*",
            "    Full time (folded)",
            "    Part time (folded)",
            "  2",
            "    Email (folded)",
            "    Phone (folded)",
            "    Meetings (folded)",
            "  3",
            "    Years (folded)",
            "    Months (folded)",
            "  4",
            "  5",
        }));
    const PaneRowList& rows = pane->headingRows();
    EXPECT_EQ(rows.row(0).level, 0);
    EXPECT_EQ(rows.row(1).level, 2);
    EXPECT_EQ(rows.row(2).level, 3);
    EXPECT_EQ(pane->currentRow(), 0);
    // The hidden columns keep the key and the numbers; only the display text shows.
    auto& list = the<QTreeWidget>("HeadingList");
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(list.isColumnHidden(c)) << c;
    EXPECT_FALSE(list.isColumnHidden(3));
    EXPECT_FALSE(doc().IsDirty);
}

TEST_F(QuestionPropertyPaneTest, WithoutQuestionsTheAllRowStandsAloneWithEmptySummaries)
{
    pane->Af_Connect(doc());
    EXPECT_EQ(shownRows(), QStringList { "All Questions" });
    EXPECT_EQ(the<QComboBox>("TypeCombo").count(), 0);
    EXPECT_EQ(the<QComboBox>("LayoutCombo").count(), 0);
    for (const char* box : { "HideQuestionCheckbox", "HideHeadingCheckbox", "RequiredCheckbox", "RequireSpecifiesCheck",
             "ReverseOrderCheckbox" })
        EXPECT_EQ(the<QCheckBox>(box).checkState(), Qt::Unchecked) << box;
    EXPECT_TRUE(tabShown("TabQuestion"));
}

TEST_F(QuestionPropertyPaneTest, TheFilterToolsNarrowTheListAndASecondClickWidensIt)
{
    survey();
    pane->Af_Connect(doc());
    click("miFEssay");
    EXPECT_EQ(shownRows(), QStringList({ "Essay Questions", "  4" }));
    // FilterType holds the class name the essay was created with, "textarea", not the tool's name
    // or the caption of the All row.
    EXPECT_EQ(pane->FilterType, QStringLiteral("textarea"));

    // Question 6 is added without a new Af_Connect; the next filter click rebuilds the list from
    // the questionnaire and so picks it up.
    added(chooseOne({ "Yes" }), QStringLiteral("6"));
    click("miFChooseOne");
    EXPECT_EQ(shownRows(),
        QStringList({ "Choose One Questions", "  1*", "    Full time (folded)", "    Part time (folded)", "  6",
            "    Yes (folded)" }));
    EXPECT_FALSE(pane->tool(QStringLiteral("miFEssay"))->isChecked());
    EXPECT_TRUE(pane->tool(QStringLiteral("miFChooseOne"))->isChecked());
    // The All row of the filter: one of two required, grayed; the choose-one lists offered.
    EXPECT_EQ(the<QCheckBox>("RequiredCheckbox").checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(the<QComboBox>("TypeCombo").count(), 3);

    click("miFChooseOne");
    EXPECT_EQ(shownRows().first(), QStringLiteral("All Questions"));
    // The survey's 13 rows plus question 6 and its single choice make 15.
    EXPECT_EQ(shownRows().size(), 15);
    EXPECT_FALSE(pane->tool(QStringLiteral("miFChooseOne"))->isChecked());
    EXPECT_TRUE(pane->FilterType.isEmpty());

    // Refresh asks the designer; the filter stays.
    click("miFRefresh");
    EXPECT_EQ(host.calls.last(), QStringLiteral("QD_Refresh"));
}

TEST_F(QuestionPropertyPaneTest, RequiredBoxIsGrayedForTwoOfThreeAndCheckedForAll)
{
    auto a = added(chooseOne({ "Yes" }), QStringLiteral("1"));
    auto b = added(chooseOne({ "Yes" }), QStringLiteral("2"));
    auto c = added(chooseOne({ "Yes" }), QStringLiteral("3"));
    a->Properties()->setRequired(true);
    b->Properties()->setRequired(true);
    pane->Af_Connect(doc());
    EXPECT_EQ(the<QCheckBox>("RequiredCheckbox").checkState(), Qt::PartiallyChecked);
    c->Properties()->setRequired(true);
    // Setting the flag on the question goes past the pane, so the questionnaire is bound again to
    // have the summary worked out afresh: two of three gives the mixed state, three of three a
    // tick.
    pane->Af_Connect(doc());
    EXPECT_EQ(the<QCheckBox>("RequiredCheckbox").checkState(), Qt::Checked);
}

TEST_F(QuestionPropertyPaneTest, ARowIsHandedToItsQuestionsViewAndOnlyAQuestionRowMovesTheCaret)
{
    survey();
    pane->Af_Connect(doc());
    host.calls.clear();

    // Row 0 is the All row, 1 the question, 2 "Full time" and 3 "Part time". CurrentChoice counts
    // from 1, so row 3 gives 2, and a question row gives 0.
    pane->selectRow(3); // question 1's second choice
    EXPECT_EQ(pane->CurrentChoice, 2);
    EXPECT_EQ(pane->CurrentFillIn, 0);
    EXPECT_TRUE(tabShown("TabChoice"));
    EXPECT_FALSE(tabShown("TabQuestion"));
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_FALSE(pane->IsLoading);

    pane->selectRow(1); // question 1, shown as "1*"
    EXPECT_EQ(pane->CurrentChoice, 0);
    EXPECT_TRUE(tabShown("TabQuestion"));
    // The heading goes out as "1", without the star the row displays. Passing the display text
    // would hand the designer a heading that no question has.
    EXPECT_EQ(host.calls, QStringList { "GotoHeading 1" });

    pane->selectRow(10); // question 3's second field
    EXPECT_TRUE(tabShown("TabFillin"));
    // A fill-in field reports its position in CurrentChoice as a choice does: rows 9 and 10 are
    // fields 1 and 2 of question 3.
    EXPECT_EQ(pane->CurrentChoice, 2);
    EXPECT_GT(the<QTreeWidget>("TRType").topLevelItemCount(), 0);
    EXPECT_EQ(host.calls.size(), 1);

    pane->selectRow(0);
    EXPECT_EQ(pane->CurrentQuestionPane, nullptr);
    EXPECT_TRUE(tabShown("TabQuestion"));
    EXPECT_EQ(host.calls.size(), 1);
    EXPECT_FALSE(doc().IsDirty);
}

TEST_F(QuestionPropertyPaneTest, ARowWhoseQuestionHasGoneShowsNoOtherQuestionsValues)
{
    survey();
    pane->Af_Connect(doc());
    pane->selectRow(1);
    ASSERT_TRUE(tabShown("TabQuestion"));
    // The question left the questionnaire while the list still shows it.
    doc().Questions()->Remove(QStringLiteral("1"));
    host.calls.clear();
    Debug_ReportCounter reports;
    // Row 1 is already current, so the test goes to question 2 and back to make a real change of
    // row. This also leaves question 2's values in the controls, and they must not then appear
    // under question 1.
    pane->selectRow(4); // question 2
    pane->selectRow(1);
    EXPECT_EQ(reports.count(), 1);
    for (const char* tab : { "TabQuestion", "TabChoice", "TabFillin", "TabTable" })
        EXPECT_FALSE(tabShown(tab)) << tab;
    // With the lookup failed the pane must let go of question 2's view as well, or a later edit
    // could reach a question other than the selected one. IsLoading has to be down again, or the
    // next selection would be held back.
    EXPECT_EQ(pane->CurrentQuestionPane, nullptr);
    EXPECT_FALSE(pane->IsLoading);
}

TEST_F(QuestionPropertyPaneTest, ASelectionRaisedWhileLoadingIsHandledOnceAfterwards)
{
    survey();
    pane->Af_Connect(doc());
    host.calls.clear();
    // Raising the flag by hand puts the pane in the state it has while it fills its controls.
    // Selections made now are held back, not lost.
    pane->IsLoading = true;
    pane->selectRow(1);
    pane->selectRow(1);
    EXPECT_TRUE(host.calls.isEmpty());
    pane->IsLoading = false;
    // The held-back selection is run from the event loop, so lowering the flag is not enough by
    // itself; events must be processed. Two requests for row 1 end as one GotoHeading.
    QCoreApplication::processEvents();
    EXPECT_EQ(host.calls, QStringList { "GotoHeading 1" });
}

TEST_F(QuestionPropertyPaneTest, ControlsAreFoundByTheirNamesAndAnUnknownNameIsAFault)
{
    IPaneView& view = *pane;
    view.setShown(QStringLiteral("TabTable"), true);
    EXPECT_TRUE(tabShown("TabTable"));
    // An option group is addressed by its name and an index given apart; the widget itself carries
    // both in its name, as "VisibilityOption(2)".
    view.setOption(QStringLiteral("VisibilityOption"), 2);
    EXPECT_TRUE(the<QRadioButton>("VisibilityOption(2)").isChecked());
    view.clearList(QStringLiteral("ChoiceDBValueCombo"));
    view.addEntry(QStringLiteral("ChoiceDBValueCombo"), QStringLiteral("Refused"), -3);
    // Matching the text is case-sensitive, and a miss throws instead of leaving the list as it
    // was: "refused" does not find "Refused". In the same way position 1 is refused, because the
    // single entry is at 0.
    EXPECT_THROW(view.selectText(QStringLiteral("ChoiceDBValueCombo"), QStringLiteral("refused")), AppError);
    EXPECT_THROW(view.selectPosition(QStringLiteral("ChoiceDBValueCombo"), 1), AppError);
    view.selectText(QStringLiteral("ChoiceDBValueCombo"), QStringLiteral("Refused"));
    EXPECT_EQ(the<QComboBox>("ChoiceDBValueCombo").currentData().toInt(), -3);
    // The counter starts after the two failed selections above, so it covers the next two calls.
    // Both throw, one for a name with no control and one for a check box asked to take text, but
    // together they leave one report.
    Debug_ReportCounter reports;
    EXPECT_THROW(view.setEnabled(QStringLiteral("NoSuchControl"), true), AppError);
    EXPECT_THROW(view.setText(QStringLiteral("RequiredCheckbox"), QStringLiteral("x")), AppError);
    EXPECT_EQ(reports.count(), 1);
}

TEST_F(QuestionPropertyPaneTest, ViewsSwitchPanelsArrowsAndTheOneCheckedTool)
{
    survey();
    pane->Af_Connect(doc());
    struct Case {
        int view;
        const char* panel;
        const char* caption;
        bool back;
        bool forward;
        const char* checked;
    };
    // Views 0 and 3 are the ends, so the back arrow is off at 0 and the forward arrow at 3. View 7
    // lies outside the range: it is reported once and shows the last panel, but CurrentView keeps
    // the 7 and, as it is neither end, both arrows are on.
    const Case cases[] = {
        { 0, "QuestionProperties", "Question Properties", false, true, "miVQuestionProperties" },
        { 1, "WebFormatting", "Web Formatting", true, true, "miVWebFormatting" },
        { 2, "TableAppearance", "Table Properties", true, true, "miVTableProperties" },
        { 3, "AddQuestion", "Add New Question", true, false, "miVNewQuestion" },
        { 7, "AddQuestion", "Add New Question", true, true, "miVNewQuestion" },
    };
    const QStringList tools = { "miVQuestionProperties", "miVWebFormatting", "miVTableProperties", "miVNewQuestion" };
    for (const Case& c : cases) {
        Debug_ReportCounter reports;
        pane->SetView(c.view);
        EXPECT_EQ(pane->CurrentView, c.view);
        EXPECT_EQ(reports.count(), c.view == 7 ? 1 : 0) << c.view;
        EXPECT_EQ(the<QStackedWidget>("TaskBar").currentWidget()->objectName(), QString::fromLatin1(c.panel)) << c.view;
        EXPECT_EQ(pane->tool(QStringLiteral("miVCaption"))->text(), QString::fromLatin1(c.caption)) << c.view;
        EXPECT_EQ(pane->tool(QStringLiteral("miVBack"))->isEnabled(), c.back) << c.view;
        EXPECT_EQ(pane->tool(QStringLiteral("miVFoward"))->isEnabled(), c.forward) << c.view;
        for (const QString& t : tools)
            EXPECT_EQ(pane->tool(t)->isChecked(), t == QLatin1String(c.checked)) << c.view << t.toStdString();
    }
    // The arrows and the drop-down tools go through the same views.
    pane->SetView(1);
    // From view 1 forward gives 2, and two steps back give 0; the tool then jumps from 0 straight
    // to 3. The start at 1 is needed because the loop left view 7 behind.
    click("miVFoward");
    EXPECT_EQ(pane->CurrentView, 2);
    click("miVBack");
    click("miVBack");
    EXPECT_EQ(pane->CurrentView, 0);
    click("miVNewQuestion");
    EXPECT_EQ(pane->CurrentView, 3);
}

TEST_F(QuestionPropertyPaneTest, StyleListComesFromBothFoldersAndFollowsTheNotice)
{
    const QString styles = appData().StylesDir;
    QDir().mkpath(styles);
    TestEnv::writeBytes(styles + QStringLiteral("Ocean.css"), "body{}");
    TestEnv::writeBytes(styles + QStringLiteral("DEFAULT.css"), "body{}");
    pane->UpdateStylesList();
    auto& list = the<QComboBox>("CssCombo");
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.itemText(i);
    // The installation's default.css and the user's DEFAULT.css make one entry.
    EXPECT_EQ(names.filter(QStringLiteral("default"), Qt::CaseInsensitive).size(), 1);
    EXPECT_TRUE(names.contains(QStringLiteral("Ocean")));
    // Lower case is used because the test leaves open which of the two spellings, "default" or
    // "DEFAULT", the merged entry keeps.
    EXPECT_EQ(list.currentText().toLower(), QStringLiteral("default"));

    TestEnv::writeBytes(styles + QStringLiteral("Harvest.css"), "body{}");
    list.setCurrentText(QStringLiteral("Ocean"));
    // The notice takes the place of a direct UpdateStylesList call: the pane reacts to it, rereads
    // the styles and keeps the entry that was chosen. findText gives -1 for a missing entry, hence
    // the comparison with 0.
    emit enterpriseNotices().stylesChanged();
    EXPECT_GE(list.findText(QStringLiteral("Harvest")), 0);
    EXPECT_EQ(list.currentText(), QStringLiteral("Ocean"));
}

TEST_F(QuestionPropertyPaneTest, MissingDefaultStyleSheetIsToldOnlyWhenNothingCanBeSelected)
{
    // An installation whose styles folder holds no default style sheet.
    const QString install = TestEnv::freshDir(QStringLiteral("install"));
    QDir().mkpath(install + QStringLiteral("/Styles"));
    TestEnv::writeBytes(install + QStringLiteral("/Styles/Ocean.css"), "body{}");
    TestEnv::ScopedEnv env("QUORVEX_DATA_DIR", install);
    // The environment has to be changed first, since Initialize works out the folders from it. The
    // pane was built before this and sees the new folder on its next update.
    appData().Initialize(prompter());
    auto& list = the<QComboBox>("CssCombo");

    // Building the pane may have chosen an entry, and an entry that can be restored hides the
    // missing default. Clearing the choice forces the fallback to it.
    list.setCurrentIndex(-1);
    const auto told = [&] { return int(prompts().messages().size()); };
    const int before = told();
    pane->UpdateStylesList(); // nothing shown before, no "Default" entry
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_EQ(told(), before + 1);
    EXPECT_TRUE(prompts().messages().last().text.contains(QStringLiteral("default.css"), Qt::CaseInsensitive));

    list.setCurrentIndex(list.findText(QStringLiteral("Ocean")));
    pane->UpdateStylesList(); // the entry shown before is still there
    EXPECT_EQ(list.currentText(), QStringLiteral("Ocean"));
    EXPECT_EQ(told(), before + 1);
}

TEST_F(QuestionPropertyPaneTest, BindingShowsEachQuestionnairesStyleSheetAndWritesNothing)
{
    TestEnv::writeBytes(appData().StylesDir + QStringLiteral("Ocean.css"), "body{}");
    pane->UpdateStylesList();
    // A: a style sheet by address. B: an empty local style sheet. C: a local file by full path.
    auto a = std::make_shared<Questionnaire>(ModelTest::testServices());
    a->Properties()->StyleSheet = QStringLiteral("https://example.org/a.css");
    const QString path = TestEnv::freshDir(QStringLiteral("looks")) + QStringLiteral("/plain.css");
    TestEnv::writeBytes(path, "body{}");
    doc().Properties()->StyleSheet = QString();
    doc().Properties()->LastPageResume = true;
    doc().Labels()->NextCaption = QStringLiteral("Continue");

    pane->Af_Connect(*a);
    EXPECT_TRUE(the<QRadioButton>("CssOption(1)").isChecked());
    EXPECT_EQ(the<QLineEdit>("CssField").text(), QStringLiteral("https://example.org/a.css"));
    // Going from an address to an empty style sheet turns the choice over to the local option and
    // shows the default entry, yet the property must stay empty: what the list displays is not
    // stored.
    pane->Af_Connect(doc());
    EXPECT_TRUE(the<QRadioButton>("CssOption(0)").isChecked());
    EXPECT_EQ(the<QComboBox>("CssCombo").currentText().toLower(), QStringLiteral("default"));
    EXPECT_EQ(the<QLineEdit>("NextCaption").text(), QStringLiteral("Continue"));
    EXPECT_TRUE(the<QCheckBox>("LastPageResume").isChecked());
    // Both questionnaires are checked after the switch, because filling controls can raise the
    // same signals as edits do, and a write could land in the one being left or the one being
    // bound.
    EXPECT_EQ(a->Properties()->StyleSheet, QStringLiteral("https://example.org/a.css"));
    EXPECT_TRUE(doc().Properties()->StyleSheet.isEmpty());
    EXPECT_FALSE(a->IsDirty);
    EXPECT_FALSE(doc().IsDirty);
    EXPECT_TRUE(host.calls.filter(QStringLiteral("UpdateFileMenu")).isEmpty());

    // A local file the list has no entry for shows as an address, and the rest still loads.
    a->Properties()->StyleSheet = path;
    a->Labels()->NextCaption = QStringLiteral("Onward");
    pane->Af_Connect(*a);
    EXPECT_TRUE(the<QRadioButton>("CssOption(1)").isChecked());
    EXPECT_EQ(the<QLineEdit>("CssField").text(), path);
    EXPECT_EQ(the<QLineEdit>("NextCaption").text(), QStringLiteral("Onward"));
    // doc() had this ticked and questionnaire A does not, so the cleared box shows that no value
    // is carried over from the previous binding.
    EXPECT_FALSE(the<QCheckBox>("LastPageResume").isChecked());
    EXPECT_EQ(a->Properties()->StyleSheet, path);
    EXPECT_FALSE(a->IsDirty);
}

TEST_F(QuestionPropertyPaneTest, LastPageResumeClickMarksTheQuestionnaireChanged)
{
    pane->Af_Connect(doc());
    doc().IsDirty = false;
    host.calls.clear();
    auto& box = the<QCheckBox>("LastPageResume");
    // click() does nothing on a disabled button, and the pictures further down show this box
    // disabled after binding, so it is enabled first.
    box.setEnabled(true);
    box.click();
    EXPECT_TRUE(doc().Properties()->LastPageResume);
    EXPECT_TRUE(doc().IsDirty);
    EXPECT_EQ(host.calls, QStringList { "UpdateFileMenu" });
}

TEST_F(QuestionPropertyPaneTest, PicturesOfEachView)
{
    survey();
    doc().Properties()->SurveyTitle = QStringLiteral("Staff Survey 2026");
    doc().Properties()->ShowSurveyTitle = true;
    WebLabels& labels = *doc().Labels();
    labels.SubmitCaption = QStringLiteral("Submit");
    labels.ResetCaption = QStringLiteral("Reset");
    labels.NextCaption = QStringLiteral("Next");
    labels.BackCaption = QStringLiteral("Back");
    labels.SaveCaption = QStringLiteral("Save");
    labels.ShowBackButton = true;
    pane->Af_Connect(doc());
    // In the expected lists a trailing "~" marks a disabled control, angle brackets hold a field's
    // text, "[x]" and "(o)" are ticked or chosen, and a bracketed page name is the open page.
    picture(QStringLiteral("property-pane-all-row.png"),
        kQuestionViewTop
            + QStringList { "[Appearance] | Validation | Advanced", "[ ] Hide Entire Question",
                "[ ] Hide Question Heading", "Input Type~", "<>~", "Caption~", "<(None)>~", "Preselected~", "<>~",
                "Layout~", "<>~", "Columns~", "<>~", "[ ] Reverse Order~" });
    // With one question selected, boxes that the unfiltered All row left empty and disabled are
    // filled: Input Type becomes "Radio Buttons" and Layout "List". Columns stays disabled under
    // that layout.
    pane->selectRow(1);
    picture(QStringLiteral("property-pane-question.png"),
        kQuestionViewTop
            + QStringList { "[Appearance] | Validation | Advanced", "[ ] Hide Entire Question",
                "[ ] Hide Question Heading", "Input Type", "<Radio Buttons>", "Caption~", "<(Click here to choose)>~",
                "Preselection", "<(None)>", "Layout", "<List>", "Columns~", "<1>~", "[ ] Reverse Order" });
    pane->selectRow(3);
    picture(QStringLiteral("property-pane-choice.png"),
        kQuestionViewTop
            + QStringList { "[Properties]", "Destination", "<(None)>", "Code", "<>", "[ ] Fixed Position~", "(o) Shown",
                "( ) Hidden", "( ) Conditional", "..." });
    pane->selectRow(9);
    picture(QStringLiteral("property-pane-fill-in.png"),
        kQuestionViewTop + QStringList { "[Type] | Appearance | Validation", "list" });
    const QStringList views[] = {
        QStringList { "Back", "Foward", "Web Formatting", "Close", "General", "[x] Show Survey Title",
            "<Staff Survey 2026>", "Cascading Style Sheets", "(o) Local File", "<default>", "Edit", "( ) URL", "<>~",
            "Button Options", "Caption", "Show", "Submit", "<Submit>", "Reset", "<Reset>", "[ ] ", "Next", "<Next>",
            "Back~", "<Back>~", "[x] ~", "Save~", "<Save>~", "[ ] ~", "Advanced Options", "[ ] Show progress indicator",
            "[ ] Generate 508 Compliant HTML", "[ ] Enable last-page resume~" },
        QStringList { "Back", "Foward", "Table Properties", "Close", "list", "Appearance",
            "[ ] Indicate Odd and Even Rows", "[ ] Repeat headings every~", "<>~", "rows", "Borders", "Border Rules",
            "<none>", "Border Width", "<0>", "Layout", "Table Alignment", "<>", "Table Width", "<>", "(o) In Pixels",
            "( ) In Percent", "Cell Padding", "<3>", "Cell Spacing", "<0>" },
        QStringList { "Back", "Foward~", "Add New Question", "Close", "Add New Question", "Question Heading", "<>",
            "Question Type", "<>", "Question Text", "<>", "Choices", "(Type each choice on a separate line)", "<>",
            "Add Question" },
    };
    for (int view = 1; view <= 3; ++view) {
        pane->SetView(view);
        picture(QStringLiteral("property-pane-view-%1.png").arg(view), views[view - 1]);
    }
}

} // namespace
