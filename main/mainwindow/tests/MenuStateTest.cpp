// The command bar's state for each kind of active window, the no-document state and its count
// rule, the installation-dependent tools, the helpers, failures, and a picture of the main
// window with each kind's menu bar and toolbars.
#include "mainwindow/MenuState.h"
#include "CommandBarTestSupport.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"

#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A document window that does not exist yet: it registers its menu bar and, when activated,
// runs its kind's steps.
class FakeDocumentWindow : public QObject {
public:
    // Construction alone registers the menu bar under this object's address; nothing is shown
    // until activate() asks for it by the same address. The bar and state are held by reference
    // and must outlive the window.
    FakeDocumentWindow(CommandBar& bar, MenuState& state, WindowKind kind)
        : mBar(bar)
        , mState(state)
        , mKind(kind)
    {
        mBar.registerMenuBar(this, MenuState::menuBarOf(kind));
    }
    // Switches the menu bar first and then applies the kind's steps, so the two halves that
    // expectRow compares are both set by one call.
    void activate()
    {
        mBar.showMenuBarFor(this);
        mState.ActivateWindowKind(mKind);
    }

private:
    CommandBar& mBar;
    MenuState& mState;
    WindowKind mKind;
};

// Every tool whose enabled state the operations set.
QStringList watchedTools()
{
    // Starts from the document tools that MenuState itself lists and appends the rest only where
    // absent, so a tool named in both places is checked once.
    QStringList tools = MenuState::documentTools();
    for (const char* t :
        { "miFCreateDataDictionary", "miFTransferToHandheld", "miFTransferToScanner", "miFPreviewInBrowserShortcut",
            "miEPasteSpecial", "miEClear", "miESelectAll", "miVRuler", "miVZoom", "mnuFastFormat", "miOFont",
            "miOFontColor", "miOChangeCase", "miIBullet", "miISymbol", "miIDateAndTime", "miICalculation", "miIFile",
            "miIPicture", "miTPublishWithWord", "miTAnalyzeWithExcel", "miTPresentWithPowerPoint",
            "miTManageWithAccess", "miTFormatWithFrontPage", "miOBold", "miOItalic", "miOUnderline", "miOGrowFont",
            "miOShrinkFont", "miOJustify", "miOAlignCenter", "miOAlignRight", "miOAlignLeft", "miFVersions" }) {
        if (!tools.contains(QString::fromLatin1(t)))
            tools.append(QString::fromLatin1(t));
    }
    return tools;
}

// expectRow visits all nine for each row. tbQstProp, tbDBQst, tbDBStat and tbInvitePane stand in
// no row, so they must be hidden with flags 0 for every kind.
const char* const kDocumentBands[]
    = { "tbQstWri", "tbQstProp", "tbDB", "tbDBQst", "tbDBStat", "tbPreso", "tbText", "tbInvites", "tbInvitePane" };

// One expected band: its name and the exact flags value it must carry. Whether it must also be
// visible depends on which list of the KindRow holds it.
struct BandState {
    const char* band;
    int flags;
};

// The full expectation for one kind of window. A band or tool that a row does not name is still
// checked, against the default given beside its field, so a new side effect of activating a kind
// shows up as a failure.
struct KindRow {
    WindowKind kind;
    const char* name;
    const char* menuBar;
    QList<BandState> shownBands; // every other document band is hidden with flags 0
    QList<BandState> hiddenWithFlags;
    const char* disabled; // every other watched tool is enabled
};

// Disabled in every state that follows the no-document state: what ShowAllTools leaves off
// (publishing and the data dictionary are for the active window to enable; handheld and scanner
// are not installed here), and the document tools ShowAllTools does not set.
#define ALWAYS_OFF                                                                                                     \
    "miFPublishToWeb miFCreateDataDictionary miFTransferToHandheld miFTransferToScanner "                              \
    "miERedo miIHyperlink miTOfficeLinks miVZoomCombo "
// The trailing space matters: these macros are joined by literal concatenation, and without it two
// names would fuse into one unknown name and both tools would be expected enabled. The designer
// row leaves this macro out and names only miFVersions, because the two publishing tools stay on
// there.
#define QSTWRI_OFF "miTPublishWithWord miTFormatWithFrontPage miFVersions "
// Off in every row except response-data, the one kind that keeps these three tools enabled.
#define DATABASE_OFF "miTManageWithAccess miTAnalyzeWithExcel miTPresentWithPowerPoint "

// Built on the first call and kept for the rest of the run, so references into the list stay
// valid. Rows are also picked by position: index 0 must stay the no-document row and index 2 the
// designer.
const QList<KindRow>& kindRows()
{
    static const QList<KindRow> rows = {
        { WindowKind::NoDocument, "no-document", "barMain", {}, {},
            ALWAYS_OFF QSTWRI_OFF DATABASE_OFF
            "miFClose miFSave miFSaveAs miFPageSetup miFPreviewInBrowser miFPrintPreview miFPrint miFPrintShortcut "
            "miFSendTo "
            "miEUndo miECut miECopy miEPaste miEFind miEReplace miOFormatPainter miTSpelling miTThesaurus miVShowAll" },
        { WindowKind::HomePage, "home-page", "barMain", {}, {},
            ALWAYS_OFF QSTWRI_OFF DATABASE_OFF
            "miFClose miFSave miFSaveAs miFPageSetup miFPreviewInBrowser miFPrintPreview miFPrint miFPrintShortcut "
            "miFSendTo "
            "miEUndo miECut miECopy miEPaste miEFind miEReplace miOFormatPainter miTSpelling miTThesaurus miVShowAll" },
        { WindowKind::Designer, "designer", "barQstWri", { { "tbQstWri", 115 } }, {},
            ALWAYS_OFF "miFVersions " DATABASE_OFF },
        { WindowKind::ResponseData, "response-data", "barDB", { { "tbDB", 119 } }, {}, ALWAYS_OFF QSTWRI_OFF },
        { WindowKind::Presentation, "presentation", "barPreso", { { "tbPreso", 127 } }, { { "tbText", 115 } },
            ALWAYS_OFF QSTWRI_OFF DATABASE_OFF },
        { WindowKind::Invitations, "invitations", "barInvites", { { "tbInvites", 115 } }, {},
            ALWAYS_OFF QSTWRI_OFF DATABASE_OFF },
    };
    return rows;
}

// Gives each test a configured bar already in the no-document state, so a test starts from known
// tool states and not from those of the raw layout.
class MenuStateTest : public ::testing::Test {
protected:
    MenuStateTest()
        : state(*w.bar, facts)
    {
        // Start-up: the set-up, then the no-document state.
        CommandBarConfig(*w.bar, facts, w.windows()).ConfigureActiveBar();
        // A count of 0 means no child windows, which brings in the no-document state; the count
        // rule itself is tested below with 2 and 1.
        state.Af_Activate(0);
    }

    // Compares the whole bar with one row: menu bar, document bands, the standard toolbar, then
    // the watched tools. The checks are non-fatal and print the row's name, so one run lists all
    // the differences.
    void expectRow(const KindRow& row) const
    {
        CommandBar& bar = *w.bar;
        EXPECT_EQ(bar.activeMenuBar()->name(), QString::fromLatin1(row.menuBar)) << row.name;
        for (const char* b : kDocumentBands) {
            const CommandBarBand& band = bar.band(QString::fromLatin1(b));
            // Hidden with flags 0 is the default; the two loops below replace it only for bands
            // the row names.
            int flags = 0;
            bool shown = false;
            for (const BandState& s : row.shownBands) {
                if (qstrcmp(s.band, b) == 0) {
                    shown = true;
                    flags = s.flags;
                }
            }
            // These bands change the expected flags but not the visibility. For the presentation
            // row tbText ends as shown = false, flags = 115.
            for (const BandState& s : row.hiddenWithFlags) {
                if (qstrcmp(s.band, b) == 0)
                    flags = s.flags;
            }
            EXPECT_EQ(band.visible(), shown) << row.name << " " << b;
            EXPECT_EQ(band.flags(), flags) << row.name << " " << b;
        }
        // Not part of kDocumentBands because it does not depend on the kind: it must be visible in
        // every row.
        EXPECT_TRUE(bar.band(QStringLiteral("tbStandard")).visible()) << row.name;

        // Splits the space-separated names into a set. The macros end in a space, which would
        // yield an empty name, so empty parts are dropped.
        const QSet<QString> disabled = [&] {
            const QStringList l = QString::fromLatin1(row.disabled).split(u' ', Qt::SkipEmptyParts);
            return QSet<QString>(l.cbegin(), l.cend());
        }();
        // Checks both directions: a listed tool must be disabled and an unlisted one enabled, so a
        // tool left over from an earlier state is caught as well.
        for (const QString& t : watchedTools())
            EXPECT_EQ(bar.tool(t).enabled(), !disabled.contains(t)) << row.name << " " << t.toStdString();
    }

    // The declaration order is needed: state is constructed from the bar in w and from facts, so
    // both must exist before it and be destroyed after it.
    FakeInstallation facts;
    BarWindow w;
    MenuState state;
};

TEST_F(MenuStateTest, EachKindOfActiveWindowSetsItsRow)
{
    // All rows run on one bar in sequence, so each activation must also undo the one before.
    // Response-data, for example, has to hide tbQstWri and reset its flags from 115 to 0 after the
    // designer row.
    for (const KindRow& row : kindRows()) {
        FakeDocumentWindow window(*w.bar, state, row.kind);
        window.activate();
        expectRow(row);
    }
    // An empty report shows that no step failed on the full layout; a failing step would be
    // reported and might otherwise leave the states looking right.
    EXPECT_EQ(diagnostics(), QString());
}

TEST_F(MenuStateTest, TheNoDocumentStateWaitsForTheLastWindow)
{
    const KindRow& designer = kindRows().at(2);
    const KindRow& none = kindRows().at(0);
    // The rows above are taken by index, so a reordered table stops the test here instead of
    // comparing against the wrong kind.
    ASSERT_EQ(designer.kind, WindowKind::Designer);

    // Held by pointer so that it can be destroyed before the second window, which lives to the end
    // of the test.
    auto first = std::make_unique<FakeDocumentWindow>(*w.bar, state, WindowKind::Designer);
    FakeDocumentWindow second(*w.bar, state, WindowKind::Designer);
    first->activate();
    // Two windows loaded while one closes: the bar stays as the remaining window set it.
    state.Af_Activate(2);
    expectRow(designer);
    // The home page and a closing document window are two children as well.
    state.Af_Activate(2);
    expectRow(designer);
    // The last window closing (it still counts): the no-document state.
    first.reset();
    state.Af_Activate(1);
    // The second window still exists and is registered, yet a count of 1 must bring back barMain
    // and the no-document tools.
    expectRow(none);
}

TEST_F(MenuStateTest, TheInstallationDecidesHandheldAndScanner)
{
    // All four combinations, to show that each flag governs its own tool and has no effect on the
    // other.
    const struct {
        bool fieldtally;
        bool doZedorid;
    } cases[] = { { false, false }, { true, false }, { false, true }, { true, true } };
    for (const auto& c : cases) {
        // The facts are changed after state was built, so the checks pass only if ShowAllTools
        // reads the installation anew at each call.
        facts.fieldtally = c.fieldtally;
        facts.doZedorid = c.doZedorid;
        state.ShowAllTools();
        EXPECT_EQ(w.bar->tool(QStringLiteral("miFTransferToHandheld")).enabled(), c.fieldtally);
        EXPECT_EQ(w.bar->tool(QStringLiteral("miFTransferToScanner")).enabled(), c.doZedorid);
        // Always left for the active window to enable.
        EXPECT_FALSE(w.bar->tool(QStringLiteral("miFPublishToWeb")).enabled());
        EXPECT_FALSE(w.bar->tool(QStringLiteral("miFCreateDataDictionary")).enabled());
        // The hiding of the designer's tools takes them away again.
        state.HideQstWriToolbars();
        // The last case is the telling one for both tools: they were enabled just above, so only
        // the hiding can have disabled them.
        EXPECT_FALSE(w.bar->tool(QStringLiteral("miFTransferToHandheld")).enabled());
        EXPECT_FALSE(w.bar->tool(QStringLiteral("miFTransferToScanner")).enabled());
    }
}

// A greyed Transfer To Handheld says why, in its tip and its status-bar text, and what to do;
// an enabled one shows its description and no tip of its own.
TEST_F(MenuStateTest, AGreyedHandheldTransferSaysWhy)
{
    const QString notSetUp = "Fieldtally, the handheld software, is not set up on this computer. To use a Pocket PC, "
                             "choose its device folder in Tools, Options, Fieldtally.";
    const QString noQuestionnaire
        = "Transfer To Handheld sends a questionnaire: open one, or bring its window to the front.";
    const QString description = "Transfer the questionnaire to a handheld device";
    // The missing set-up takes precedence over the missing questionnaire: without Fieldtally, a
    // response-data window gives the set-up reason, and only with it the advice to open a
    // questionnaire.
    const struct {
        bool fieldtally;
        WindowKind kind;
        bool enabled;
        QString reason; // empty: none, the description shows
    } cases[] = {
        { false, WindowKind::Designer, false, notSetUp },
        { true, WindowKind::Designer, true, {} },
        { false, WindowKind::ResponseData, false, notSetUp },
        { true, WindowKind::ResponseData, false, noQuestionnaire },
        { true, WindowKind::NoDocument, false, noQuestionnaire },
        { false, WindowKind::NoDocument, false, notSetUp },
    };
    CommandBarTool& tool = w.bar->tool(QStringLiteral("miFTransferToHandheld"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fieldtally << " " << int(c.kind));
        facts.fieldtally = c.fieldtally;
        // Called without a FakeDocumentWindow: the tool's state and texts come from the kind
        // alone, and no menu bar is checked here.
        state.ActivateWindowKind(c.kind);
        EXPECT_EQ(tool.enabled(), c.enabled);
        // The same text must reach both the tool and its QAction, since Qt shows the action's
        // status tip.
        EXPECT_EQ(tool.statusText(), c.reason.isEmpty() ? description : c.reason);
        EXPECT_EQ(tool.action()->statusTip(), c.reason.isEmpty() ? description : c.reason);
        // With no reason to give, the tip falls back to the tool's plain caption, not to the
        // longer description. This also proves that an earlier case's reason is cleared, as the
        // second case follows a greyed one.
        EXPECT_EQ(tool.action()->toolTip(), c.reason.isEmpty() ? QString("Transfer To Handheld") : c.reason);
    }
    // The menu that holds it shows the reason as a tip.
    QMenu* file = w.bar->band(QStringLiteral("mnuFile")).menu();
    ASSERT_NE(file, nullptr);
    // A QMenu does not show its actions' tool tips unless this property is switched on, so without
    // it the reason would never appear in the menu.
    EXPECT_TRUE(file->toolTipsVisible());
}

TEST_F(MenuStateTest, ShowAllToolsLeavesHandheldRecordsAndShowsTheFontTool)
{
    CommandBar& bar = *w.bar;
    // Both tools start opposite to what could pass by accident: the first must stay disabled, the
    // second must be made visible again.
    bar.tool(QStringLiteral("miINewRecordsFromHandheld")).setEnabled(false);
    bar.tool(QStringLiteral("miOFont")).setVisible(false);
    state.ShowAllTools();
    EXPECT_FALSE(bar.tool(QStringLiteral("miINewRecordsFromHandheld")).enabled());
    EXPECT_TRUE(bar.tool(QStringLiteral("miOFont")).visible());
    EXPECT_TRUE(bar.tool(QStringLiteral("miOFont")).enabled());
}

TEST_F(MenuStateTest, AHiddenBandNeedsItsFlagsAgain)
{
    FakeDocumentWindow db(*w.bar, state, WindowKind::ResponseData);
    db.activate();
    EXPECT_EQ(w.bar->band(QStringLiteral("tbDB")).flags(), 119);
    state.HideDatabaseToolbars();
    EXPECT_FALSE(w.bar->band(QStringLiteral("tbDB")).visible());
    // Hiding resets the flags as well, so showing the band again by visibility alone would leave
    // it with 0 instead of 119.
    EXPECT_EQ(w.bar->band(QStringLiteral("tbDB")).flags(), 0);
    // Asked twice because the value must not vary between calls. It is also not what tbDB gets,
    // which is 119.
    EXPECT_EQ(MenuState::ToolbarBandFlags(), 115);
    EXPECT_EQ(MenuState::ToolbarBandFlags(), 115);
}

TEST_F(MenuStateTest, AfUpdateReappliesTheInstallationsTools)
{
    CommandBar& bar = *w.bar;
    // The check box stands in for the one on the properties pane. It starts disabled, so finding
    // it enabled at the end shows that Af_Update reached it through the pane's hosted widget.
    auto* box = new QCheckBox(QStringLiteral("Generate 508 Compliant HTML"));
    box->setObjectName(QStringLiteral("AccessibleHtml"));
    box->setEnabled(false);
    // Parenting hands ownership to the hosted widget, so the test does not delete the box.
    box->setParent(bar.tool(QStringLiteral("frmQstProp")).hostedWidget());
    const QStringList shown = { "miFCreateDataDictionary", "miTDatabaseAdministration", "miTPanelAdministration",
        "miFNewEnterprisePresentation", "miINewRecordsFromHandheld", "miFTransferToHandheld", "miHEnterpriseFiles" };
    const QStringList scanner = { "miFTransferToScanner", "miQScannerProperties", "miTACConfigParams" };
    for (const bool doZedorid : { true, false }) {
        // Each pass starts the tools at the opposite of doZedorid. With true all are hidden and
        // all must appear; with false all are visible and only the scanner tools must go.
        for (const QString& t : shown + scanner)
            bar.tool(t).setVisible(!doZedorid);
        facts.doZedorid = doZedorid;
        state.Af_Update();
        for (const QString& t : shown)
            EXPECT_TRUE(bar.tool(t).visible()) << t.toStdString();
        for (const QString& t : scanner)
            EXPECT_EQ(bar.tool(t).visible(), doZedorid) << t.toStdString();
    }
    EXPECT_TRUE(box->isEnabled());
}

TEST(MenuStateHelpers, PicturesAndMenuPaths)
{
    FakeInstallation facts;
    BarWindow w;
    MenuState state(*w.bar, facts);
    EXPECT_EQ(MenuState::GetMenuPathText(QStringLiteral("Format"), QStringLiteral("Format Paintcan")),
        QStringLiteral("select the Format menu and then choose Format Paintcan"));
    EXPECT_FALSE(state.GetToolPicture(QStringLiteral("miSMoveSlideUpOne")).isNull());
    // A tool without a picture and an unknown tool both give a null picture; only the unknown one
    // adds a report, so the picture alone does not tell them apart.
    EXPECT_TRUE(state.GetToolPicture(QStringLiteral("miSEditTitle")).isNull());
    EXPECT_EQ(reportsUnder(QStringLiteral("GetToolPicture")), 0);
    EXPECT_TRUE(state.GetToolPicture(QStringLiteral("miNoSuchTool")).isNull());
    EXPECT_EQ(reportsUnder(QStringLiteral("GetToolPicture")), 1);
}

// A tool or band missing from the layout: ShowAllTools and Af_Activate report the one step and
// go on; a hiding operation reports its first failure and stops.
TEST(MenuStateFailures, ShowAllToolsReportsTheStepAndGoesOn)
{
    FakeInstallation facts;
    BarWindow w(withoutTool(installedLayout(), QStringLiteral("miVRuler")));
    MenuState state(*w.bar, facts);
    // Disabled beforehand, so that finding it enabled afterwards can only be the work of
    // ShowAllTools.
    w.bar->tool(QStringLiteral("miVShowAll")).setEnabled(false);
    state.ShowAllTools();
    EXPECT_EQ(reportsUnder(QStringLiteral("ShowAllTools")), 1);
    EXPECT_TRUE(w.bar->tool(QStringLiteral("miVShowAll")).enabled()); // the step after it ran
}

TEST(MenuStateFailures, AfActivateReportsTheStepAndGoesOn)
{
    FakeInstallation facts;
    BarWindow w(withoutTool(installedLayout(), QStringLiteral("miERedo")));
    MenuState state(*w.bar, facts);
    state.Af_Activate(0);
    EXPECT_EQ(reportsUnder(QStringLiteral("Main___s.Af_Activate")), 1);
    // miERedo is set by Af_Activate and not by ShowAllTools, so the single failure must be
    // reported under the first name only.
    EXPECT_EQ(reportsUnder(QStringLiteral("ShowAllTools")), 0);
    EXPECT_FALSE(w.bar->tool(QStringLiteral("miECut")).enabled());
}

TEST(MenuStateFailures, AHidingOperationStopsAtItsFirstFailure)
{
    FakeInstallation facts;
    // The missing band falls between two steps of the operation: tbQstWri is dealt with before it
    // and miFVersions after it, which makes the stopping point visible.
    BarWindow w(withoutBand(installedLayout(), QStringLiteral("tbQstProp")));
    MenuState state(*w.bar, facts);
    state.HideQstWriToolbars();
    EXPECT_EQ(reportsUnder(QStringLiteral("HideQstWriToolbars")), 1);
    EXPECT_FALSE(w.bar->band(QStringLiteral("tbQstWri")).visible());
    EXPECT_TRUE(w.bar->tool(QStringLiteral("miFVersions")).enabled()); // skipped after the failure
    EXPECT_TRUE(diagnostics().contains(QStringLiteral("The command bar has no band named tbQstProp.")));
}

// The menu and far-end checks run every time; picture files are written only when the environment
// variable names a folder.
TEST_F(MenuStateTest, PictureOfEachKindsMenuBarAndToolbars)
{
    const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    const struct {
        WindowKind kind;
        const char* file;
        const char* menus;
    } shots[] = {
        { WindowKind::NoDocument, "no-document", "&File &View &Tools &Window &Help" },
        { WindowKind::HomePage, "home-page", "&File &View &Tools &Window &Help" },
        { WindowKind::Designer, "designer",
            "&File &Edit &View &Insert F&ormat &Tools T&able &Questionnaire &Window &Help" },
        { WindowKind::ResponseData, "response-data",
            "&File &Edit &View &Insert F&ormat &Tools &Records &Window &Help" },
        { WindowKind::Presentation, "presentation",
            "&File &Edit &View &Insert F&ormat &Tools &Slide &Chart T&able &Window &Help" },
        { WindowKind::Invitations, "invitations",
            "&File &Edit &View &Insert &Insert &Tools &Respondent List I&nvitation &Window &Help" },
    };
    w.window->setWindowTitle(QStringLiteral("Quorvexer"));
    w.window->setCentralWidget(new QWidget);
    // The window must be on show before the loop, because isVisible() on a child widget is false
    // while its window is hidden.
    w.window->show();
    for (const auto& s : shots) {
        FakeDocumentWindow window(*w.bar, state, s.kind);
        window.activate();
        // Activation leaves tbText hidden but with its flags already set, so making it visible is
        // enough here.
        if (s.kind == WindowKind::Presentation)
            w.bar->band(QStringLiteral("tbText")).setVisible(true); // as on a text slide
        if (s.kind == WindowKind::Designer)
            w.bar->band(QStringLiteral("tbQstProp")).setVisible(true); // the task pane ticked
        w.bar->tool(QStringLiteral("StatusLabel")).setCaption(QStringLiteral("Ready"));
        QStringList menus;
        // Separators are skipped, and the rest is joined in order, so a missing, extra or moved
        // menu fails the comparison. The ampersands are part of the expected text.
        for (QAction* a : w.window->menuBar()->actions()) {
            if (!a->isSeparator())
                menus.append(a->text());
        }
        EXPECT_EQ(menus.join(u' '), QString::fromLatin1(s.menus)) << s.file;

        // The far end of a menu bar with a spring holds "How Do I?".
        auto* farEnd = qobject_cast<QToolBar*>(w.window->menuBar()->cornerWidget());
        ASSERT_NE(farEnd, nullptr);
        // The invitations menu bar is the only one without a spring; its corner toolbar still
        // exists but must be hidden.
        const bool spring = s.kind != WindowKind::Invitations;
        EXPECT_EQ(farEnd->isVisible(), spring) << s.file;
        if (spring) {
            // value(0) gives a null pointer for an empty toolbar, so a missing button fails the
            // check instead of reading past the list.
            EXPECT_EQ(farEnd->actions().value(0), w.bar->tool(QStringLiteral("miHHowDoIDrop")).action());
            // A toolbar narrower than its size hint would cut off the button or move it into an
            // overflow menu.
            EXPECT_GE(farEnd->width(), farEnd->sizeHint().width()) << s.file;
        }
        const QImage shot = w.window->grab().toImage();
        EXPECT_EQ(shot.width(), w.window->width());
        if (!out.isEmpty())
            shot.save(out + QStringLiteral("/commandbar-%1.png").arg(QString::fromLatin1(s.file)));
    }
    // The designer's File menu and the How-do-I drop-down at the menu bar's far end.
    if (!out.isEmpty()) {
        QMenu* file = w.bar->band(QStringLiteral("mnuFile")).menu();
        // popup() returns at once, unlike exec(), so the open menu can be grabbed and then hidden
        // from the same code.
        file->popup(w.window->mapToGlobal(QPoint(0, w.window->menuBar()->height())));
        file->grab().save(out + QStringLiteral("/commandbar-file-menu.png"));
        file->hide();
    }
}

} // namespace
