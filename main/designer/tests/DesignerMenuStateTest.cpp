// The designer's tool states in the real command bar, one row a state of the designer: the
// view; the caret outside tables and in table questions of one, two and three rows; the format
// of the selection; the survey type and response storage; the brand; the two tab settings. Each
// row is checked from two opposite starting states of every tool, so a tool a procedure fails to
// set shows in one of them.
#include "designer/tests/DesignerCommandBarSupport.h"

#include "host/AppCon.h"
#include "mainwindow/frmMain.h"
#include "richtextui/RichTextRuler.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTabWidget>

using namespace DesignerTest;

namespace {

// The tools whose enabled state the designer sets.
const QStringList kEnabledTools = QStringLiteral(
    "miEUndo miERedo miECut miECopy miEPaste miEPasteSpecial miEClear miESelectAll miEFind miEReplace "
    "miVRuler miVZoom miVShowAll miVZoomCombo "
    "miIResponseCircle miICheckBox miIBlankLine miIEssayLines miIChoiceGroup miIPipedAnswer miILibraryQuestion "
    "miILibraryScale miIPageBreak miIDateAndTime miISymbol miIPicture miIFile miIHyperlink miITableQuestion "
    "miIPipedPanelField miIPipedChoices "
    "cbStyle cbFont cbFontSize miOFont miOStyle miOChangeCase miOResetFont miOGrowFont miOShrinkFont miOBullets "
    "miOFormatPainter miOBold miOItalic miOUnderline miTSpelling "
    "miTXTInsert miTXTDelete miTXTSelect miTXTInsertTable miTXTInsertColumnsLeft miTXTInsertColumnsRight "
    "miTXTInsertRowsAbove miTXTInsertRowsBelow miTXTDeleteTable miTXTDeleteRows miTXTDeleteColumn "
    "miTXTSelectTable miTXTSelectRow miTXTSelectCell miTXTGridlines "
    "miQTInsert miQTDelete miQTHeadingInsert miQTHeadingDelete miQTCategoryInsert miQTCategoryDelete "
    "miQTSideDelete miQTSideLeft miQTSideRight miQSurveyWizard miQQuestionWizard")
                                      .split(QLatin1Char(' '));
// The tools whose tick the designer sets. A name may also stand in kEnabledTools, as miVRuler and
// miOBold do, and then both states are checked apart. miIBullet is in this list alone, so just its
// tick is looked at.
const QStringList kTickedTools = QStringLiteral("miVNormal miVWebLayout miVEmailLayout miVPaperLayout miVSource miVXML "
                                                "miVTaskPane miVRuler miVShowAll miOBold miOItalic miOUnderline "
                                                "miIBullet miTXTGridlines")
                                     .split(QLatin1Char(' '));
// The tools whose visibility is checked. The last four come in insert and delete pairs: in the
// Normal view rows of the own brand one tool of each pair is shown and its partner hidden.
const QStringList kShownTools = QStringLiteral("miVSource miVXML miQTHeadingInsert miQTHeadingDelete "
                                               "miQTCategoryInsert miQTCategoryDelete")
                                    .split(QLatin1Char(' '));
// The table-question row tools keep their visibility outside the Normal view.
const QStringList kRowToolsShown
    = QStringLiteral("miQTHeadingInsert miQTHeadingDelete miQTCategoryInsert miQTCategoryDelete")
          .split(QLatin1Char(' '));

// Enabled in the Normal view whatever the caret and the selection.
const QString kNormal = QStringLiteral(
    "miEClear miESelectAll miEFind miEReplace miEPaste miEPasteSpecial miVRuler miVZoom miVShowAll miVZoomCombo "
    "miIResponseCircle miICheckBox miIBlankLine miIEssayLines miIChoiceGroup miIPipedAnswer miILibraryQuestion "
    "miILibraryScale miIPageBreak miIDateAndTime miISymbol miIPicture miIFile miIHyperlink "
    "cbStyle cbFont cbFontSize miOFont miOStyle miOChangeCase miOResetFont miOGrowFont miOShrinkFont miOBullets "
    "miOFormatPainter miOBold miOItalic miOUnderline miTSpelling miTXTInsert miTXTDelete miTXTSelect "
    "miTXTGridlines miQSurveyWizard miQQuestionWizard");
// Outside tables in the Normal view.
const QString kOutside = QStringLiteral("miITableQuestion miTXTInsertTable miQTInsert");
// In any table of the Normal view (whose insertion can be undone).
const QString kInTable = QStringLiteral(
    "miEUndo miTXTInsertColumnsLeft miTXTInsertColumnsRight miTXTInsertRowsAbove miTXTInsertRowsBelow miTXTDeleteTable "
    "miTXTDeleteRows miTXTDeleteColumn miTXTSelectTable miTXTSelectRow miTXTSelectCell miQTDelete miQTSideRight");

// Puts the designer into one state and every listed tool into a known starting state, so that a
// test can tell what UpdateMenus and the opening of a menu changed.
class DesignerMenuState : public DesignerCommandBar {
protected:
    // The Normal view holds a line of text and, after it, a table of the size with the caret in
    // the cell (no table: the caret in the line, nothing to undo); the clipboard holds text.
    static void normalText(QuestionnaireDesigner& w, int rows = 0, int columns = 0, int row = 1, int column = 1)
    {
        // The text and the caret below belong to the Normal view, so that view is shown first,
        // whatever view the designer was left in.
        w.views().TabView()->setCurrentIndex(DesignerViewSet::NormalView);
        RichText& tx = w.TXNormal();
        tx.setText(QStringLiteral("Which colour?\n"));
        // With rows at 0 the table part is skipped and the other size and cell arguments are
        // ignored.
        if (rows) {
            // The caret goes to the end of the text first, so that the table is inserted after the
            // line and not in the middle of it.
            tx.setSelStart(tx.TextLength());
            const int table = tx.tables().TableInsert(rows, columns);
            // A table number of 0 would mean there is no table to place the caret in. The
            // assertion ends this helper alone; the test that called it runs on with the failure
            // recorded.
            ASSERT_NE(table, 0);
            // The caret position counts from 0, so one is taken off the cell's start to put the
            // caret in front of the cell's first character.
            tx.setSelStart(tx.tables().CellStart(table, row, column) - 1);
        } else {
            tx.setSelStart(3);
        }
        // An empty selection is what keeps miECut and miECopy out of the rows built on this
        // helper; the row with a selection makes its own afterwards.
        tx.setSelLength(0);
        // Every Normal view row expects the paste tools to be enabled, so the clipboard is given a
        // known text rather than whatever the machine holds when the test runs.
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
    }
    // The state for the panel-data tool. The rows pass the types 0, 1 and 2, and
    // miIPipedPanelField is expected for type 1 with toTable set and for no other pair tried.
    static void survey(QuestionnaireDesigner& w, int type, bool toTable)
    {
        normalText(w);
        w.questionnaire()->Properties()->SurveyType = type;
        w.questionnaire()->Properties()->StoreToTable = toTable;
    }

    // Every tool set to the starting state (enabled, ticked, shown: all on or all off).
    void startAll(bool on)
    {
        // Each of the three states has its own list, so a tool is forced only in the states that
        // are checked for it afterwards.
        for (const QString& name : kEnabledTools)
            bar().tool(name).setEnabled(on);
        for (const QString& name : kTickedTools)
            bar().tool(name).setChecked(on);
        for (const QString& name : kShownTools)
            bar().tool(name).setVisible(on);
    }
};

// Splits a row's tool names. An empty text gives an empty list, so a row with "" expects every
// tool of that kind to be off.
QStringList words(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// One designer goes through all the rows, so each pass first undoes what earlier rows did, then
// builds its state, forces the tools to the start value, updates them and compares every tool with
// the row's three lists.
TEST_F(DesignerMenuState, EachStateSetsEveryTool)
{
    QuestionnaireDesigner* w = start();
    // Makes the first eight characters, "Which co", bold, then gives "Which" size 10 and the next
    // three characters size 14. The last selection covers all eight again: the bold is the same
    // throughout, the size is not.
    const auto bold = [](QuestionnaireDesigner& d) {
        normalText(d);
        RichText& tx = d.TXNormal();
        tx.setSelStart(0);
        tx.setSelLength(8);
        tx.setFontBold(true);
        tx.setSelLength(5);
        tx.setFontSize(10);
        tx.setSelStart(5);
        tx.setSelLength(3);
        tx.setFontSize(14);
        tx.setSelStart(0);
        tx.setSelLength(8);
    };
    struct Row {
        const char* state;
        std::function<void(QuestionnaireDesigner&)> setup;
        // The tools expected to be enabled, separated by spaces. Any tool of kEnabledTools not
        // named here is expected to be disabled, so a row must name them all.
        QString enabled;
        QString ticked;
        // The tools expected to be visible. Outside the Normal view the four row tools are judged
        // by the starting state instead of by this list.
        QString shown;
        // The text expected in miVZoomCombo. A null pointer skips the check, while "" expects the
        // box to be empty.
        const char* zoom;
        // As with the zoom, null skips the check and "" expects an empty cbFontSize, which is what
        // the selection of sizes 10 and 14 gives.
        const char* fontSize = nullptr;
        // Goes into facts.velmora. With false, the row for the two-row table expects the row tools
        // hidden and miIPipedChoices disabled, though miQTHeadingInsert and miQTCategoryDelete
        // stay enabled.
        bool own = true;
        const char* sourceTab = "0";
        // The Source view row stores 7 here and still expects miVXML to be hidden, so a value
        // other than 0 is not enough to show the tool; the XML view row stores 1.
        const char* xmlTab = "0";
    };
    // The added space lets a row append further names directly; without it the last name of
    // kNormal would run into the first one appended.
    const QString normal = kNormal + u' ';
    // The table rows give rows, columns, caret row and caret column: normalText(d, 2, 3, 2, 1) is
    // a table of two rows and three columns with the caret in row 2, column 1. One row expects
    // both inserts, two rows the heading insert and the category delete, three rows both deletes.
    // miQTSideLeft needs the caret past the first column; miQTSideDelete is expected with three
    // columns but not with two.
    const Row rows[] = {
        { "outside tables", [](QuestionnaireDesigner& d) { normalText(d); }, normal + kOutside, "miVNormal",
            "miQTHeadingInsert miQTCategoryInsert", "100%" },
        { "one-row table question, side column", [](QuestionnaireDesigner& d) { normalText(d, 1, 3, 1, 2); },
            normal + kInTable + " miQTHeadingInsert miQTCategoryInsert miQTSideDelete miQTSideLeft", "miVNormal",
            "miQTHeadingInsert miQTCategoryInsert", "100%" },
        { "two-row table question, first column of the last row",
            [](QuestionnaireDesigner& d) { normalText(d, 2, 3, 2, 1); },
            normal + kInTable + " miQTHeadingInsert miQTCategoryDelete miIPipedChoices", "miVNormal",
            "miQTHeadingInsert miQTCategoryDelete", "100%" },
        { "two-row table question, another brand", [](QuestionnaireDesigner& d) { normalText(d, 2, 3, 2, 1); },
            normal + kInTable + " miQTHeadingInsert miQTCategoryDelete", "miVNormal", "", "100%", nullptr, false },
        { "three-row table question, two columns", [](QuestionnaireDesigner& d) { normalText(d, 3, 2, 1, 2); },
            normal + kInTable + " miQTHeadingDelete miQTCategoryDelete miQTSideLeft", "miVNormal",
            "miQTHeadingDelete miQTCategoryDelete", "100%" },
        { "bold selection of mixed sizes", bold, normal + kOutside + " miECut miECopy miEUndo", "miVNormal miOBold",
            "miQTHeadingInsert miQTCategoryInsert", "100%", "" },
        { "something to undo and redo",
            [](QuestionnaireDesigner& d) {
                normalText(d);
                // Two insertions with the second undone leave one step to undo and one to redo, so
                // miEUndo and miERedo are both expected.
                d.TXNormal().setSelText(QStringLiteral("a"));
                d.TXNormal().setSelText(QStringLiteral("b"));
                d.TXNormal().Undo();
            },
            normal + kOutside + " miEUndo miERedo", "miVNormal", "miQTHeadingInsert miQTCategoryInsert", "100%" },
        { "marks, ruler, grid lines, bullets, pane",
            [](QuestionnaireDesigner& d) {
                normalText(d);
                d.TXNormal().setFormattingMarks(true);
                d.TXNormal().setTableGridLines(true);
                d.TXNormal().paragraphs().setListType(2);
                d.views().setRulerShown(true);
                // The lambda captures nothing and so cannot call the fixture's band(); it reaches
                // the same band through the main window.
                frmMain::current()->commandBar().band(QStringLiteral("tbQstProp")).setVisible(true);
            },
            normal + kOutside + " miEUndo", "miVNormal miVShowAll miVRuler miTXTGridlines miIBullet miVTaskPane",
            "miQTHeadingInsert miQTCategoryInsert", "100%" },
        { "open participation storing to a table", [](QuestionnaireDesigner& d) { survey(d, 0, true); },
            normal + kOutside, "miVNormal", "miQTHeadingInsert miQTCategoryInsert", "100%" },
        { "master panel not storing to a table", [](QuestionnaireDesigner& d) { survey(d, 1, false); },
            normal + kOutside, "miVNormal", "miQTHeadingInsert miQTCategoryInsert", "100%" },
        { "master panel storing to a table", [](QuestionnaireDesigner& d) { survey(d, 1, true); },
            normal + kOutside + " miIPipedPanelField", "miVNormal", "miQTHeadingInsert miQTCategoryInsert", "100%" },
        { "list members storing to a table", [](QuestionnaireDesigner& d) { survey(d, 2, true); }, normal + kOutside,
            "miVNormal", "miQTHeadingInsert miQTCategoryInsert", "100%" },
        { "Web view", [](QuestionnaireDesigner& d) { d.views().TabView()->setCurrentIndex(1); }, "", "miVWebLayout", "",
            "" },
        { "E-mail view zoomed, a selection",
            [](QuestionnaireDesigner& d) {
                d.views().TabView()->setCurrentIndex(2);
                d.views().TXEmail().setText(QStringLiteral("Dear respondent"));
                // A zoom other than 100 shows that miVZoomCombo follows the view on show and not
                // the Normal view.
                d.views().TXEmail().setZoomFactor(75);
                d.views().TXEmail().setSelStart(0);
                d.views().TXEmail().setSelLength(2);
            },
            "miECopy miESelectAll miEFind miVZoomCombo", "miVEmailLayout", "", "75%" },
        // The Paper view's zoom fits its page to the window.
        { "Paper view", [](QuestionnaireDesigner& d) { d.views().TabView()->setCurrentIndex(3); }, "", "miVPaperLayout",
            "", nullptr },
        { "Source view shown", [](QuestionnaireDesigner& d) { d.views().TabView()->setCurrentIndex(4); },
            "miESelectAll miEFind miVZoomCombo", "miVSource", "miVSource", "100%", nullptr, true, "1", "7" },
        { "XML view shown", [](QuestionnaireDesigner& d) { d.views().TabView()->setCurrentIndex(5); }, "", "miVXML",
            "miVSource miVXML", "", nullptr, true, "1", "1" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        facts.velmora = row.own;
        // The settings outlast the row that writes them, so both are written for every row, also
        // where the row keeps the default "0".
        AppCon_SetVal(QStringLiteral("QD.Show Source Tab"), QLatin1String(row.sourceTab));
        AppCon_SetVal(QStringLiteral("QD.Show XML Tab"), QLatin1String(row.xmlTab));
        for (const bool startOn : { true, false }) {
            SCOPED_TRACE(startOn ? "from all on" : "from all off");
            // These lines take back what the setups of other rows leave behind, such as the ruler,
            // the marks and the survey type. The text, zoom and selection of the E-mail view are
            // not reset, since the one row that shows that view sets them itself.
            w->views().TabView()->setCurrentIndex(DesignerViewSet::NormalView);
            w->views().setRulerShown(false);
            w->TXNormal().setFormattingMarks(false);
            w->TXNormal().setTableGridLines(false);
            band("tbQstProp").setVisible(false);
            w->questionnaire()->Properties()->SurveyType = 0;
            w->questionnaire()->Properties()->StoreToTable = false;
            row.setup(*w);
            // The tools are forced after the setup, because switching views or editing text may
            // itself make the designer update them, and the starting state must be the last thing
            // before the update under test.
            startAll(startOn);
            w->UpdateMenus();
            bool cancel = false;
            // Opening the table menu is what brings the plain-table tools up to date, so the
            // update alone would not be enough for the miTXT names. What comes back in cancel is
            // not checked.
            w->BandOpen(band("mnuTXTable"), cancel);
            const bool inNormal = w->views().TabView()->currentIndex() == DesignerViewSet::NormalView;

            const QStringList enabled = words(row.enabled);
            for (const QString& name : kEnabledTools)
                EXPECT_EQ(bar().tool(name).enabled(), enabled.contains(name)) << name.toStdString();
            const QStringList ticked = words(row.ticked);
            for (const QString& name : kTickedTools)
                EXPECT_EQ(bar().tool(name).checked(), ticked.contains(name)) << name.toStdString();
            const QStringList shown = words(row.shown);
            for (const QString& name : kShownTools) {
                // Outside the Normal view the four row tools must stay as startAll left them: in
                // the Web view miQTHeadingInsert is expected visible in the pass from all on and
                // hidden in the pass from all off. miVSource and miVXML follow the row's list in
                // both passes.
                const bool expected = !inNormal && kRowToolsShown.contains(name) ? startOn : shown.contains(name);
                EXPECT_EQ(bar().tool(name).visible(), expected) << name.toStdString();
            }
            if (row.zoom) {
                EXPECT_EQ(tool("miVZoomCombo").text(), QLatin1String(row.zoom));
            }
            if (row.fontSize) {
                EXPECT_EQ(tool("cbFontSize").text(), QLatin1String(row.fontSize));
            }
            // The caption names what a click would do, so it reads "Hide" exactly when the tick is
            // expected, and "Show" in the views other than the Normal one too.
            EXPECT_EQ(tool("miTXTGridlines").caption(),
                ticked.contains(QLatin1String("miTXTGridlines")) ? QLatin1String("Hide &Gridlines")
                                                                 : QLatin1String("Show &Gridlines"));
        }
    }
}

// The menus as the user sees them with the caret in the last row of a two-row table question:
// the menu opening brings the plain-table tools up to date, and the menus' entries follow the
// tools. QUORVEX_SCREENSHOT_DIR names a folder for pictures of the window and the menus.
TEST_F(DesignerMenuState, TheMenusShowTheStates)
{
    QuestionnaireDesigner* w = start();
    normalText(*w, 2, 3, 2, 1);
    w->TXNormal().setTableGridLines(true);
    // No menu is opened by hand through BandOpen in this test; the plain-table tools depend on the
    // popup further down.
    w->UpdateMenus();
    program->window->resize(1100, 800);
    program->window->show();
    QCoreApplication::processEvents();
    // Without the variable the text is empty and no picture is taken. The folder must exist
    // already, as saving a pixmap does not create it, and a failed save does not fail the test.
    const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    if (!out.isEmpty())
        program->window->grab().save(QDir(out).filePath(QStringLiteral("designer-menu-state.png")));
    // Finds an entry by its exact caption, the ampersand of the shortcut included, and gives null
    // when the menu has none.
    const auto entry = [](QMenu* menu, const QString& caption) -> QAction* {
        for (QAction* action : menu->actions()) {
            if (action->text() == caption)
                return action;
        }
        return nullptr;
    };
    for (const char* name : { "mnuQDTable", "mnuTXTable", "mnuEdit" }) {
        SCOPED_TRACE(name);
        QMenu* menu = band(name).menu();
        ASSERT_TRUE(menu);
        // popup returns at once, unlike exec, so the test can go on to look at the open menu after
        // the events are processed.
        menu->popup(program->window->mapToGlobal(QPoint(200, 60)));
        QCoreApplication::processEvents();
        if (!out.isEmpty())
            menu->grab().save(QDir(out).filePath(QLatin1String("designer-%1.png").arg(QLatin1String(name))));
        if (QLatin1String(name) == QLatin1String("mnuTXTable")) {
            QAction* grid = entry(menu, QStringLiteral("Hide &Gridlines"));
            // Stops the test before the null pointer is used in the next line, if the entry still
            // carries the other caption.
            ASSERT_TRUE(grid) << "the caption follows the grid lines";
            EXPECT_TRUE(grid->isChecked());
        }
        menu->hide();
    }
    // These look at the action behind each tool, which is what the user's menu shows, and not at
    // the tool's own state as the first test does.
    EXPECT_TRUE(tool("miQTCategoryDelete").action()->isEnabled());
    EXPECT_FALSE(tool("miQTCategoryInsert").action()->isEnabled());
    EXPECT_TRUE(tool("miIPipedChoices").action()->isEnabled());
}

} // namespace
