// The installation's command-bar layout file: its size, its order, the main window's own bands
// as the program needs them, and every tool and band name the program's code uses.
#include "CommandBarTestSupport.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"

#include <QDirIterator>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QStringList namesOf(const CommandBarBandDef& band)
{
    QStringList names = band.tools;
    names.replaceInStrings(QStringLiteral("miOSeperator"), QStringLiteral("-"));
    return names;
}

QStringList split(const char* text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

TEST(LayoutFile, HoldsEveryBandAndToolInOrder)
{
    const CommandBarLayout layout = installedLayout();
    EXPECT_EQ(layout.bands.size(), 61);
    EXPECT_EQ(layout.tools.size(), 338);

    QStringList bandOrder;
    for (const CommandBarBandDef& b : layout.bands)
        bandOrder.append(b.name);
    EXPECT_EQ(
        bandOrder.mid(0, 8), split("barMain mnuFile tbStandard mnuEdit mnuQstWriView mnuNew mnuQstWriInsert tbQstWri"));
    EXPECT_EQ(bandOrder.indexOf(QStringLiteral("StatusBar")), 41);
    EXPECT_EQ(bandOrder.mid(52, 9),
        split("barInvites mnuInvitesInsert mnuACTransfer mnuInvitation mnuInsertPipedChoices "
              "tbInvitePane mnuInvitesMLInsert mnuInvitesView mnuInvitesRecords"));

    // Tools per category; the six default-named entries have none.
    QMap<QString, int> perCategory;
    for (const CommandBarToolDef& t : layout.tools)
        ++perCategory[t.category];
    const QMap<QString, int> expected = {
        { "File", 38 },
        { "Edit", 11 },
        { "View", 17 },
        { "Insert", 30 },
        { "Format", 35 },
        { "Tools", 16 },
        { "Window", 2 },
        { "Help", 9 },
        { "Other", 12 },
        { "Questionnaire", 14 },
        { "TxTable", 15 },
        { "QDTable", 9 },
        { "Records", 8 },
        { "Invites", 6 },
        { "Slide", 15 },
        { "Chart", 20 },
        { "ChartType", 10 },
        { "SetTitle", 4 },
        { "Stacked", 3 },
        { "Table", 8 },
        { "Font", 9 },
        { "ListTitles", 7 },
        { "Built-in Menus", 28 },
        { "", 12 },
    };
    EXPECT_EQ(perCategory, expected);
    for (const int id : { 2410, 2411, 2412, 2414, 2441, 2454 })
        EXPECT_NE(layout.findTool(QStringLiteral("Tool%1").arg(id)), nullptr) << id;

    // Identifiers: unique except the three the Stacked and Font menus share.
    QMap<int, QStringList> byId;
    for (const CommandBarToolDef& t : layout.tools)
        byId[t.id].append(t.name);
    QList<int> shared;
    for (auto it = byId.cbegin(); it != byId.cend(); ++it) {
        if (it.value().size() > 1)
            shared.append(it.key());
    }
    EXPECT_EQ(shared, (QList<int> { 2401, 2402, 2403 }));
    EXPECT_EQ(byId.value(2401), (QStringList { "miSDUnstacked", "miFontLeftTitle" }));
    EXPECT_EQ(layout.findTool(QStringLiteral("miOSeperator"))->id, 1501);
    EXPECT_EQ(layout.findTool(QStringLiteral("miOSeperator"))->category, QStringLiteral("Other"));

    // Every "mnu" band is a pop-up menu; every menu-title tool opens its band.
    for (const CommandBarBandDef& b : layout.bands) {
        if (b.name.startsWith(QLatin1String("mnu"))) {
            EXPECT_EQ(b.kind, CommandBarBandKind::Popup) << b.name.toStdString();
        }
    }
    for (const CommandBarToolDef& t : layout.tools) {
        if (t.category == QLatin1String("Built-in Menus")) {
            EXPECT_EQ(t.opens, t.name == QLatin1String("mnuPresoSlides") ? QStringLiteral("mnuPresoSlide") : t.name)
                << t.name.toStdString();
        }
    }
}

TEST(LayoutFile, TheMainWindowsOwnBandsAreAsTheProgramNeedsThem)
{
    const CommandBarLayout layout = installedLayout();
    const struct {
        const char* band;
        CommandBarBandKind kind;
        const char* caption;
        const char* tools; // "-" for a separator
    } cases[] = {
        { "barMain", CommandBarBandKind::MenuBar, "Menu Bar",
            "mnuFile mnuHomeView mnuTools mnuWindow mnuHelp miOSpringWidth miHHowDoIDrop" },
        { "barQstWri", CommandBarBandKind::MenuBar, "Menu Bar",
            "mnuFile mnuEdit mnuQstWriView mnuQstWriInsert mnuQstWriFormat mnuTools mnuQDTable mnuQuestionnaire "
            "mnuWindow "
            "mnuHelp miOSpringWidth miHHowDoIDrop" },
        { "barDB", CommandBarBandKind::MenuBar, "Menu Bar",
            "mnuFile mnuEdit mnuDBView mnuDBInsert mnuDBFormat mnuTools mnuDBRecords mnuWindow mnuHelp miOSpringWidth "
            "miHHowDoIDrop" },
        { "barPreso", CommandBarBandKind::MenuBar, "Menu Bar",
            "mnuFile mnuEdit mnuPresoView mnuPresoInsert mnuPresoFormat mnuTools mnuPresoSlides mnuPresoChart "
            "mnuPresoTable "
            "mnuWindow mnuHelp miOSpringWidth miHHowDoIDrop" },
        { "barInvites", CommandBarBandKind::MenuBar, "Menu Bar",
            "mnuFile mnuEdit mnuInvitesView mnuInvitesInsert mnuInvitesMLInsert mnuTools mnuInvitesRecords "
            "mnuInvitation "
            "mnuWindow mnuHelp" },
        { "mnuFile", CommandBarBandKind::Popup, "&File",
            "miFNew miFOpen miFClose - miFSave miFSaveAs miFPublishToWeb miFTransferToHandheld miFTransferToScanner "
            "miFCreateDataDictionary - miFVersions - miFPreviewInBrowser - miFPageSetup miFPrintPreview miFPrint - "
            "miFSendTo "
            "- miFRecentFile1 miFRecentFile2 miFRecentFile3 miFRecentFile4 miFRecentFile5 miFRecentFile6 "
            "miFRecentFile7 "
            "miFRecentFile8 miFRecentFile9 - miFExit" },
        { "mnuNew", CommandBarBandKind::Popup, "&New",
            "miFNewQuestionnaire miFNewSurveyInvitation miFNewDatabase miFNewPersonalPresentation "
            "miFNewEnterprisePresentation" },
        { "mnuEdit", CommandBarBandKind::Popup, "&Edit",
            "miEUndo miERedo - miECut miECopy miEPaste miEPasteSpecial - miEClear miESelectAll - miEFind miEReplace" },
        { "mnuHomeView", CommandBarBandKind::Popup, "&View", "miVToolbars" },
        { "mnuTools", CommandBarBandKind::Popup, "&Tools",
            "miTSpelling miTThesaurus miTOfficeLinks - miTMailSetup miTConfigWebEnvironments - miTPanelAdministration "
            "miTDatabaseAdministration miTACConfigParams - miTAutoCorrect miTCustomize miTOptions" },
        { "mnuOfficeLinks", CommandBarBandKind::Popup, "Office &Links",
            "miTPublishWithWord miTAnalyzeWithExcel miTPresentWithPowerPoint miTManageWithAccess "
            "miTFormatWithFrontPage" },
        { "mnuWindow", CommandBarBandKind::Popup, "&Window", "miWArrangeWindows miWWindowList" },
        { "mnuHelp", CommandBarBandKind::Popup, "&Help",
            "miHVelmoraQuorvexTopics miHAnswerSearch miHEnterpriseFiles miHFeedback - miHHowDoI? "
            "miHAskTechnicalSupport "
            "miHMicrosoftOfficeCompatible - miHAboutVelmoraQuorvex" },
        { "mnuFastFormat", CommandBarBandKind::Popup, "FastF&ormat",
            "miOResetFont miOBold miOItalic miOUnderline - miOGrowFont miOShrinkFont" },
        { "tbStandard", CommandBarBandKind::Toolbar, "Standard",
            "miFNew miFOpen miFSave miFSendTo - miFPrintShortcut miFPrintPreview miTSpelling - miECut miECopy miEPaste "
            "miOFormatPainter - miEUndo miERedo - miIHyperlink - miOQuestionnaire miOPInvite miOResults "
            "miOPresentation - "
            "miOHome - miVShowAll miVZoomCombo miHVelmoraQuorvexTopics" },
        { "tbText", CommandBarBandKind::Toolbar, "Text Editing Toolbar",
            "cbFont cbFontSize - miOGrowFont miOShrinkFont - miOBold miOItalic miOUnderline - miOAlignLeft "
            "miOAlignCenter "
            "miOAlignRight - miIBullet - miISymbol miIDateAndTime miICalculation" },
        { "tbDBQst", CommandBarBandKind::DockedPane, "Database Question", "frmVDQst" },
        { "tbDBStat", CommandBarBandKind::DockedPane, "Database Statistics", "frmVDStat" },
        { "tbQstProp", CommandBarBandKind::DockedPane, "Question Properties", "frmQstProp" },
        { "tbInvitePane", CommandBarBandKind::DockedPane, "Invitation Properties", "frmInvitePane" },
        { "StatusBar", CommandBarBandKind::StatusBar, "Status Bar", "ProgressLabel ProgressBar StatusLabel" },
        { "popHowDoI", CommandBarBandKind::Popup, "How Do I?", "" },
        { "mnuOpenDB", CommandBarBandKind::Popup, "", "miODPersonal miODEnterprise" },
        { "mnuOpenPreso", CommandBarBandKind::Popup, "", "miOPPersonal miOPEnterprise" },
        { "mnuCreateDD", CommandBarBandKind::Popup, "", "miFCreateDDhttp miFCreateDDodbc" },
        // The invitation manager's bands as its window needs them.
        { "mnuInvitation", CommandBarBandKind::Popup, "I&nvitation",
            "miINCreateMessageFromWizard miINInsertMessageFromFile - miINLink miINAOLMessage - miINSend "
            "miINSendExternally" },
        { "tbInvites", CommandBarBandKind::Toolbar, "Invites",
            "miINewBlankRecord miINewRecordsFromFiles miINewRecordsFromAddressbook - miRDeleteRecord(s) "
            "miRIdentifyDuplicateRecords - miRSortAscending miRSortDescending - miINLink miINSend - miVRefresh" },
    };
    for (const auto& c : cases) {
        const CommandBarBandDef* b = layout.findBand(QString::fromLatin1(c.band));
        ASSERT_NE(b, nullptr) << c.band;
        EXPECT_EQ(b->kind, c.kind) << c.band;
        EXPECT_EQ(b->caption, QString::fromLatin1(c.caption)) << c.band;
        EXPECT_EQ(namesOf(*b), split(c.tools)) << c.band;
    }

    const struct {
        const char* tool;
        const char* caption;
        const char* category;
        const char* opens;
    } tools[] = {
        { "miFNew", "&New", "File", "mnuNew" },
        { "miFOpen", "&Open...", "File", "" },
        { "miFExit", "E&xit", "File", "" },
        { "miFRecentFile3", "Recent File 3", "File", "" },
        { "miFCreateDataDictionary", "Create &Data Dictionary", "File", "mnuCreateDD" },
        { "miFCreateDDhttp", "using the Web...", "File", "" },
        { "miTOfficeLinks", "Office &Links", "Tools", "mnuOfficeLinks" },
        { "miTPublishWithWord", "Publish It with MS Word ", "Tools", "" },
        { "miTConfigWebEnvironments", "Configure &Web Environments...", "Tools", "" },
        { "miHHowDoIDrop", "How Do I?", "Help", "" },
        { "miHHowDoI?", "&How Do I...?", "Help", "" },
        { "miOHome", "Survey Home Page", "Other", "" },
        { "miOResults", "Results Management", "Other", "" },
        { "StatusLabel", "Ready", "Other", "" },
        { "miWArrangeWindows", "&Arrange...", "Window", "" },
        { "frmQstProp", "Question Properties", "", "" },
    };
    for (const auto& t : tools) {
        const CommandBarToolDef* def = layout.findTool(QString::fromLatin1(t.tool));
        ASSERT_NE(def, nullptr) << t.tool;
        EXPECT_EQ(def->caption, QString::fromLatin1(t.caption)) << t.tool;
        EXPECT_EQ(def->category, QString::fromLatin1(t.category)) << t.tool;
        EXPECT_EQ(def->opens, QString::fromLatin1(t.opens)) << t.tool;
    }
}

TEST(LayoutFile, BuildsOnTheMainWindow)
{
    BarWindow w;
    EXPECT_EQ(w.bar->tools().size(), 338);
    EXPECT_EQ(w.bar->bands().size(), 61);
    EXPECT_EQ(w.bar->activeMenuBar()->name(), QStringLiteral("barMain"));
    EXPECT_EQ(w.bar->tool(QStringLiteral("miVZoomCombo")).type(), CommandBarToolType::Combo);
    EXPECT_EQ(w.bar->tool(QStringLiteral("cbStyle")).type(), CommandBarToolType::DropList);
}

// Every tool and band name in the program's code that uses the main command bar must be in the
// layout. Names of other command bars (a pane's own bar, a dialog's) go in the list below with
// the reason.
TEST(LayoutFile, EveryNameTheCodeUsesIsInTheLayout)
{
    const QSet<QString> notInTheLayout = {
        QStringLiteral("miChildWindow"), // the window list's entries, added at run time
        QStringLiteral("miFRecentFile"), // the prefix of miFRecentFile1 to miFRecentFile9
        // The rule dialogs' own bar (RuleDialog): its toolbar and its five tools.
        QStringLiteral("tbMain"),
        QStringLiteral("miBAdd"),
        QStringLiteral("miBInsert"),
        QStringLiteral("miBRemove"),
        QStringLiteral("miBMoveUp"),
        QStringLiteral("miBMoveDown"),
        // The property pane's own task bar and filter bar (QuestionPropertyPane).
        QStringLiteral("miVBack"),
        QStringLiteral("miVFoward"),
        QStringLiteral("miVCaption"),
        QStringLiteral("miVClose"),
        QStringLiteral("miFLabel"),
        QStringLiteral("miFRefresh"),
        QStringLiteral("miFHelp"),
        // The print preview's own bar (frmPrintPreview): its toolbar and its tools.
        QStringLiteral("tbPrintPreview"),
        QStringLiteral("miPPrint"),
        QStringLiteral("miPPageSetup"),
        QStringLiteral("miPFirstPage"),
        QStringLiteral("miPPreviousPage"),
        QStringLiteral("miPNextPage"),
        QStringLiteral("miPLastPage"),
        QStringLiteral("miPZoomOut"),
        QStringLiteral("miPZoomIn"),
        QStringLiteral("miPZoomCombo"),
        QStringLiteral("miPPage"),
        QStringLiteral("miPPageCount"),
        QStringLiteral("miPHelp"),
        QStringLiteral("miPClose"),
        // The List Builder's own bar (ListBuilder): its tools and their separator.
        QStringLiteral("miRInsert"),
        QStringLiteral("miRDelete"),
        QStringLiteral("miRSeparator"),
        QStringLiteral("miRImport"),
        QStringLiteral("miRSaveAs"),
        // The invitation task pane's own bar (InvitePane): its band, its drop-down and its view tools.
        QStringLiteral("mnuMain"),
        QStringLiteral("mnuDropDown"),
        QStringLiteral("miVDropDown"),
        QStringLiteral("miVCaptionButton"),
        QStringLiteral("miVInvitationProperties"),
        QStringLiteral("miVMailingList"),
        // Names the response data window answers to that only a layout of the user's own defines.
        QStringLiteral("miFSend"),
        QStringLiteral("miEFindAgain"),
        QStringLiteral("miVTableGridLines"),
        QStringLiteral("miOUnhideAllColumns"),
        QStringLiteral("miRDataEntry"),
        // A Format command the designer answers that the layout offers no tool for.
        QStringLiteral("miOSwitchCase"),
    };
    const CommandBarLayout layout = installedLayout();
    const QString root = QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../.."));
    ASSERT_TRUE(QFileInfo::exists(root + QStringLiteral("/main/mainwindow/MenuState.cpp"))) << root.toStdString();

    const QRegularExpression literal(QStringLiteral("\"((?:mi|mnu|cb|tb|bar|pop)[A-Z][A-Za-z0-9()?%]*)\""));
    int files = 0;
    QStringList unknown;
    for (const QString& folder : { QStringLiteral("/main"), QStringLiteral("/host/gui") }) {
        QDirIterator it(root + folder, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QLatin1String("/tests/")))
                continue;
            const QString text = QString::fromUtf8(TestEnv::readBytes(path));
            if (!text.contains(QLatin1String("CommandBar")))
                continue;
            ++files;
            for (auto m = literal.globalMatch(text); m.hasNext();) {
                const QString name = m.next().captured(1);
                if (!layout.findTool(name) && !layout.findBand(name) && !notInTheLayout.contains(name))
                    unknown.append(QFileInfo(path).fileName() + u':' + name);
            }
        }
    }
    EXPECT_GE(files, 3);
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(u' ').toStdString();
}

} // namespace
