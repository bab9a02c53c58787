/*
 * Puts the shared command bar into the state that fits the window in front, by changing the
 * visibility, flags and enabled state of its bands and tools. An activation works in layers:
 * ShowAllTools sets a common base, the hiding operations then take away what belongs to the other
 * kinds of window, and a document window's own toolbar is shown last. The order matters, because
 * later layers overwrite settings of earlier ones. The object holds only references to the bar and
 * the installation facts, so both must outlive it.
 */
#include "mainwindow/MenuState.h"

#include "appenv/ApplicationData.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/InstallationFacts.h"

#include <QWidget>

namespace {

// The tools ShowAllTools sets, in order. All of them are enabled except the four whose state
// depends on the window or the installation (see ShowAllTools).
const QStringList& baseTools()
{
    static const QStringList tools = { "miFClose", "miFSave", "miFSaveAs", "miFPublishToWeb", "miFCreateDataDictionary",
        "miFTransferToHandheld", "miFTransferToScanner", "miFPageSetup", "miFPrintPreview", "miFPrint",
        "miFPrintShortcut", "miFPreviewInBrowser", "miFPreviewInBrowserShortcut", "miFSendTo", "miEUndo", "miECut",
        "miECopy", "miEPaste", "miEPasteSpecial", "miEClear", "miESelectAll", "miEFind", "miEReplace", "miVRuler",
        "miVShowAll", "miVZoom", "mnuFastFormat", "miOFont", "miOFontColor", "miOChangeCase", "miOFormatPainter",
        "miIBullet", "miISymbol", "miIDateAndTime", "miICalculation", "miIFile", "miIPicture", "miTSpelling",
        "miTThesaurus", "miTPublishWithWord", "miTAnalyzeWithExcel", "miTPresentWithPowerPoint", "miTManageWithAccess",
        "miTFormatWithFrontPage", "miOBold", "miOItalic", "miOUnderline", "miOGrowFont", "miOShrinkFont", "miOJustify",
        "miOAlignCenter", "miOAlignRight", "miOAlignLeft" };
    return tools;
}

} // namespace

MenuState::MenuState(CommandBar& bar, InstallationFacts& facts)
    : mBar(bar)
    , mFacts(facts)
{
}

const QStringList& MenuState::documentTools()
{
    // ShowAllTools takes no account of whether a document is open, so a tool that must be off
    // without one has to be listed here or in a hiding operation. For example, miEPaste is enabled
    // with the base and turned off again through this list.
    static const QStringList tools = { "miFClose", "miFSave", "miFSaveAs", "miFPublishToWeb", "miFPageSetup",
        "miFPreviewInBrowser", "miFPrintPreview", "miFPrint", "miFPrintShortcut", "miFSendTo", "miEUndo", "miERedo",
        "miECut", "miECopy", "miEPaste", "miEFind", "miEReplace", "miIHyperlink", "miOFormatPainter", "miTSpelling",
        "miTThesaurus", "miTOfficeLinks", "miVShowAll", "miVZoomCombo" };
    return tools;
}

QString MenuState::menuBarOf(WindowKind kind)
{
    // Without a default label, a compiler that checks enum switches can warn when a new kind is
    // added.
    switch (kind) {
    case WindowKind::Designer:
        return QStringLiteral("barQstWri");
    case WindowKind::ResponseData:
        return QStringLiteral("barDB");
    case WindowKind::Presentation:
        return QStringLiteral("barPreso");
    case WindowKind::Invitations:
        return QStringLiteral("barInvites");
    case WindowKind::NoDocument:
    case WindowKind::HomePage:
        break;
    }
    return QStringLiteral("barMain");
}

template <typename F> void MenuState::step(const QString& procedure, F&& f)
{
    guarded(procedure, std::forward<F>(f));
}

void MenuState::ShowAllTools()
{
    const QString proc = QStringLiteral("ShowAllTools");
    for (const QString& name : baseTools()) {
        // Each tool gets its own step, so a failure costs only that tool.
        step(proc, [&] {
            bool on = true;
            if (name == QLatin1String("miFPublishToWeb") || name == QLatin1String("miFCreateDataDictionary"))
                on = false; // the active window enables them when it can publish
            else if (name == QLatin1String("miFTransferToHandheld"))
                on = mFacts.isFieldtallyInstalled();
            else if (name == QLatin1String("miFTransferToScanner"))
                on = mFacts.isDOZedorid();
            CommandBarTool& tool = mBar.tool(name);
            tool.setEnabled(on);
            // With the product installed this reason is empty, which clears the text an earlier
            // HideQstWriToolbars left.
            if (name == QLatin1String("miFTransferToHandheld"))
                tool.setDisabledReason(handheldReason(true));
        });
        if (name == QLatin1String("miOFont"))
            step(proc, [&] { mBar.tool(name).setVisible(true); });
    }
    step(proc, [&] { mBar.recalcLayout(); });
}

void MenuState::hide(const QString& procedure, const QStringList& bands, const QStringList& tools)
{
    // One guard spans both loops: a failure at a band leaves the later bands and all the listed
    // tools as they were.
    guarded(procedure, [&] {
        for (const QString& name : bands) {
            CommandBarBand& band = mBar.band(name);
            band.setVisible(false);
            band.setFlags(0);
        }
        for (const QString& name : tools)
            mBar.tool(name).setEnabled(false);
    });
}

QString MenuState::handheldReason(bool questionnaireActive) const
{
    // The missing product is tested first, since opening a questionnaire would not help then.
    // Installed with a questionnaire active gives the empty text; installed without one gives the
    // hint to open one.
    if (!mFacts.isFieldtallyInstalled())
        return ApplicationData::FieldtallyMissingReason();
    return questionnaireActive ? QString()
                               : QStringLiteral("Transfer To Handheld sends a questionnaire: open one, or bring its "
                                                "window to the front.");
}

void MenuState::HideQstWriToolbars()
{
    hide(QStringLiteral("HideQstWriToolbars"), { "tbQstWri", "tbQstProp" },
        { "miFTransferToHandheld", "miFTransferToScanner", "miTPublishWithWord", "miTFormatWithFrontPage",
            "miFVersions" });
    // This second guard lets the reasons be set even when the hiding above ended early.
    guarded(QStringLiteral("HideQstWriToolbars"), [&] {
        mBar.tool(QStringLiteral("miFTransferToHandheld")).setDisabledReason(handheldReason(false));
        mBar.tool(QStringLiteral("miFTransferToScanner"))
            .setDisabledReason(QStringLiteral("Transfer To Scanner sends a questionnaire: open one, or bring its "
                                              "window to the front."));
    });
}

void MenuState::HideDatabaseToolbars()
{
    hide(QStringLiteral("HideDatabaseToolbars"), { "tbDB", "tbDBQst", "tbDBStat" },
        { "miTManageWithAccess", "miTAnalyzeWithExcel", "miTPresentWithPowerPoint" });
}

void MenuState::HidePresentationToolbars()
{
    // HideTXToolbars hides tbText too; running both in one activation just sets the same values
    // twice.
    hide(QStringLiteral("HidePresentationToolbars"), { "tbPreso", "tbText" }, {});
}

void MenuState::HideTXToolbars()
{
    hide(QStringLiteral("HideTXToolbars"), { "tbText" }, {});
}

void MenuState::HideInvitesToolbars()
{
    hide(QStringLiteral("HideInvitesToolbars"), { "tbInvites", "tbInvitePane" }, {});
}

QIcon MenuState::GetToolPicture(const QString& toolName)
{
    return guarded(QStringLiteral("GetToolPicture"), QIcon(), [&] { return mBar.tool(toolName).picture(); });
}

QString MenuState::GetMenuPathText(const QString& menu, const QString& item)
{
    // The text has no capital or full stop, so it fits inside a longer sentence: "File" and
    // "Print" give "select the File menu and then choose Print".
    return QLatin1String("select the ") + menu + QLatin1String(" menu and then choose ") + item;
}

void MenuState::Af_Activate(int loadedChildren)
{
    // The closing window still counts while it closes: the state applies when it is the last.
    if (loadedChildren > 1)
        return;
    // Reached with 0 or 1 child windows; with 2, another window remains after the closing one and
    // the bar is left as it is.
    ActivateWindowKind(WindowKind::NoDocument);
}

void MenuState::Af_Update()
{
    // Each step that fails is skipped without a report.
    auto quietly = [](auto&& f) {
        // Only AppError is swallowed; another type of exception would leave Af_Update and skip the
        // remaining steps.
        try {
            f();
        } catch (const AppError&) {
        }
    };
    for (const char* name : { "miFCreateDataDictionary", "miTDatabaseAdministration", "miTPanelAdministration",
             "miFNewEnterprisePresentation", "miINewRecordsFromHandheld", "miFTransferToHandheld" })
        quietly([&] { mBar.tool(QString::fromLatin1(name)).setVisible(true); });
    // Read once and used for three tools. Only visibility is set from it here; ShowAllTools and
    // HideQstWriToolbars decide whether miFTransferToScanner is enabled.
    const bool scanner = mFacts.isDOZedorid();
    quietly([&] { mBar.tool(QStringLiteral("miFTransferToScanner")).setVisible(scanner); });
    quietly([&] { mBar.tool(QStringLiteral("miQScannerProperties")).setVisible(scanner); });
    quietly([&] { mBar.tool(QStringLiteral("miHEnterpriseFiles")).setVisible(true); });
    quietly([&] { mBar.tool(QStringLiteral("miTACConfigParams")).setVisible(scanner); });
    quietly([&] { mBar.recalcLayout(); });
    // The property pane's "Generate 508 Compliant HTML" check box.
    quietly([&] {
        // The tool may host no widget, and the widget may lack the check box; in both cases
        // nothing is done.
        QWidget* pane = mBar.tool(QStringLiteral("frmQstProp")).hostedWidget();
        QWidget* box = pane ? pane->findChild<QWidget*>(QStringLiteral("AccessibleHtml")) : nullptr;
        if (box)
            box->setEnabled(true);
    });
}

void MenuState::showOwnToolbar(const QString& band, int flags)
{
    guarded(QStringLiteral("ActivateWindowKind"), [&] {
        CommandBarBand& b = mBar.band(band);
        b.setVisible(true);
        b.setFlags(flags);
    });
    // ShowAllTools recalculated the layout before the other kinds' bands were hidden, so it is
    // done again once the visible bands are settled.
    mBar.recalcLayout();
}

void MenuState::ActivateWindowKind(WindowKind kind)
{
    // Each document kind leaves out its own hiding operation and runs the others after
    // ShowAllTools. Run before it, they would have tools such as miTPublishWithWord enabled again
    // behind them.
    switch (kind) {
    case WindowKind::Designer:
        ShowAllTools();
        HideTXToolbars();
        HidePresentationToolbars();
        HideDatabaseToolbars();
        HideInvitesToolbars();
        showOwnToolbar(QStringLiteral("tbQstWri"), kToolbarFlags);
        break;
    case WindowKind::Invitations:
        ShowAllTools();
        HideTXToolbars();
        HidePresentationToolbars();
        HideDatabaseToolbars();
        HideQstWriToolbars();
        showOwnToolbar(QStringLiteral("tbInvites"), kToolbarFlags);
        break;
    case WindowKind::ResponseData:
        ShowAllTools();
        HideQstWriToolbars();
        HidePresentationToolbars();
        HideTXToolbars();
        HideInvitesToolbars();
        showOwnToolbar(QStringLiteral("tbDB"), kDatabaseToolbarFlags);
        break;
    case WindowKind::Presentation:
        ShowAllTools();
        HideQstWriToolbars();
        // Besides hiding tbText this sets its flags to 0, which is why they are put back to 115 at
        // the end of this case; the band itself stays hidden.
        HideTXToolbars();
        HideDatabaseToolbars();
        HideInvitesToolbars();
        showOwnToolbar(QStringLiteral("tbPreso"), kPresentationToolbarFlags);
        // The text-editing toolbar keeps its flags for when a text slide shows it.
        guarded(
            QStringLiteral("ActivateWindowKind"), [&] { mBar.band(QStringLiteral("tbText")).setFlags(kToolbarFlags); });
        break;
    case WindowKind::HomePage:
    case WindowKind::NoDocument: {
        const QString proc = QStringLiteral("Main___s.Af_Activate");
        // This has to come first: it enables tools such as miFSave, which the loop over
        // documentTools turns off again. No toolbar is shown afterwards, as these two kinds have
        // none of their own here.
        step(proc, [&] { ShowAllTools(); });
        step(proc, [&] { HidePresentationToolbars(); });
        step(proc, [&] { HideDatabaseToolbars(); });
        step(proc, [&] { HideQstWriToolbars(); });
        step(proc, [&] { HideTXToolbars(); });
        step(proc, [&] { HideInvitesToolbars(); });
        for (const QString& name : documentTools())
            step(proc, [&] { mBar.tool(name).setEnabled(false); });
        step(proc, [&] { mBar.recalcLayout(); });
        break;
    }
    }
}
