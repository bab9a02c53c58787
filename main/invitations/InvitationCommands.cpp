/*
 * Carries a click on a menu or toolbar tool to the part of the invitation window that does the
 * work, and keeps the tools' enabled, visible and checked states in step with that window.
 * CommandHandler chooses a menu procedure by the tool's category; the procedure chooses the step
 * by the tool's name and answers whether the tool was handled. An answer of false leaves the tool
 * to the main window. The update methods read the shown tab, the message and the list afresh at
 * each call, keep no state of their own, and do nothing when there is no command bar.
 */
#include "InvitationCommands.h"

#include "InvitationManager.h"

#include "appenv/MailComponent.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/VlmMailApi.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/Grid.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/ClipboardViewer.h"
#include "platform/ControlHelpers.h"
#include "richtextui/Calculator.h"
#include "richtextui/RichTextView.h"
#include "richtextui/SpellingDialogs.h"
#include "richtextui/TxEditing.h"
#include "richtextui/TxPrint.h"
#include "richtextui/frmPrintPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// The comparison is exact and heeds case, so names in this code must match the layout letter for
// letter, brackets included, as in "miRDeleteRecord(s)".
bool is(const CommandBarTool& tool, const char* name)
{
    return tool.name() == QLatin1String(name);
}

// For example, "MenuCommands_File" becomes "Invites.MenuCommands_File", the name a failure is
// reported under.
QString procedure(const char* name)
{
    return QLatin1String("Invites.") + QLatin1String(name);
}

// Runs a menu procedure's steps; a failure is reported under the procedure's name and the tool
// counts as handled, so that the main window does not run it a second time.
template <typename F> bool menuGuarded(const char* name, F&& steps)
{
    // The true is the answer after a failure only; steps that end normally give their own answer,
    // which may be false.
    return guarded(procedure(name), true, std::forward<F>(steps));
}

// One step of the menu state: a failure (a tool missing from the layout) skips it quietly.
template <typename F> void quietly(F&& step)
{
    // Only an AppError is swallowed; any other exception passes on to the caller.
    try {
        step();
    } catch (const AppError&) {
    }
}

// Prints the message. The editor has no page of its own (its lines wrap at the window's width, so
// it is one long page): a copy on the printer's paper is printed, as the preview shows it, and
// nothing past the first sheet is lost.
void printMessage(RichText& message, bool withDialog)
{
    // A message with a page width of its own is already laid out on pages and can be printed as it
    // stands.
    if (message.PageWidth() > 0) {
        TX9_Print(message, withDialog);
        return;
    }
    const QSize paper = frmPrintPreview::defaultPrinterPage();
    // The page is set on a copy, so the message in the editor keeps wrapping at the window's
    // width.
    RichText copy;
    // The width comes from the printer's paper, the height from the message when it has one: a
    // message with width 0 and a height set prints on its own height, one with neither on the
    // printer's page.
    copy.setPageSize(paper.width(), message.PageHeight() > 0 ? message.PageHeight() : paper.height());
    copy.setPageMargins(message.PageMarginL(), message.PageMarginT(), message.PageMarginR(), message.PageMarginB());
    copy.LoadFromMemory(message.SaveToMemory(RichTextFormat::Copy));
    TX9_Print(copy, withDialog);
}

} // namespace

InvitationCommands::InvitationCommands(InvitationManager& window)
    : mWindow(window)
{
}

CommandBar* InvitationCommands::bar() const
{
    // May be null; callers test it before use.
    return mWindow.services().commandBar();
}

bool InvitationCommands::CommandHandler(CommandBarTool& Tool)
{
    // The menu procedures catch their own failures and answer true. This outer guard is for what
    // fails around them, and there the answer is false.
    return guarded(procedure("CommandHandler"), false, [&] {
        using Procedure = bool (InvitationCommands::*)(CommandBarTool&);
        // A new menu needs a row here, with the category exactly as the tools carry it, and a
        // member of the same signature.
        static const std::pair<const char*, Procedure> kMenus[] = {
            { "File", &InvitationCommands::MenuCommands_File },
            { "Edit", &InvitationCommands::MenuCommands_Edit },
            { "View", &InvitationCommands::MenuCommands_View },
            { "Insert", &InvitationCommands::MenuCommands_Insert },
            { "Tools", &InvitationCommands::MenuCommands_Tools },
            { "Records", &InvitationCommands::MenuCommands_Records },
            { "Invites", &InvitationCommands::MenuCommands_Invites },
        };
        for (const auto& [category, menu] : kMenus)
            if (Tool.category() == QLatin1String(category))
                return (this->*menu)(Tool);
        // A category not in the table belongs to the main window.
        return false;
    });
}

// --- The menus -------------------------------------------------------------------------------------

bool InvitationCommands::MenuCommands_File(CommandBarTool& Tool)
{
    return menuGuarded("MenuCommands_File", [&] {
        if (is(Tool, "miFSave")) {
            mWindow.INV_FileSave(mWindow.Invitation.INVFilePath);
            // Reads the change flags again: Save turns grey if saving cleared them and stays
            // enabled if they are still set, as after a save that did not take place.
            UpdateFileMenu();
        } else if (is(Tool, "miFSaveAs")) {
            // Passes no path, so that the known one is not simply written again.
            mWindow.INV_FileSave(QString());
            UpdateFileMenu();
        } else if (is(Tool, "miFPrintPreview")) {
            frmPrintPreview preview(&mWindow);
            preview.txControl(mWindow.message().TXNormal());
        } else if (is(Tool, "miFPrint")) {
            // This tool and the shortcut below differ only in the flag that asks for the print
            // dialog.
            printMessage(mWindow.message().TXNormal(), true);
        } else if (is(Tool, "miFPrintShortcut")) {
            printMessage(mWindow.message().TXNormal(), false);
        } else if (is(Tool, "miFSendTo")) {
            mWindow.mailing().SendEmail(true, 0);
        } else {
            // File tools not named above are left to the main window, unlike in the Edit, View and
            // Insert menus, where unknown tools count as handled.
            return false;
        }
        return true;
    });
}

bool InvitationCommands::MenuCommands_Edit(CommandBarTool& Tool)
{
    return menuGuarded("MenuCommands_Edit", [&] {
        // The editing commands work on the message; with the subject box last in use only Clear
        // does, there.
        const bool inMessage = mWindow.message().Focus == 1;
        if (is(Tool, "miEUndo")) {
            if (inMessage)
                TX9_EditUndo(mWindow.message().TXNormal());
        } else if (is(Tool, "miERedo")) {
            if (inMessage)
                TX9_EditRedo(mWindow.message().TXNormal());
        } else if (is(Tool, "miECut")) {
            if (inMessage)
                TX9_EditCut(mWindow.message().TXNormal());
        } else if (is(Tool, "miECopy")) {
            if (inMessage)
                TX9_EditCopy(mWindow.message().TXNormal());
        } else if (is(Tool, "miEPaste")) {
            if (inMessage)
                TX9_EditPaste(*mWindow.services().prompter, mWindow.message().TXNormal());
        } else if (is(Tool, "miEPasteSpecial")) {
            if (inMessage)
                TX9_EditPasteSpecial(mWindow.message().TXNormal());
        } else if (is(Tool, "miEClear")) {
            if (inMessage) {
                TX9_EditClear(mWindow.message().TXNormal());
            } else if (mWindow.message().Focus == 2) {
                // The subject box gets the Delete key as if typed, so its own rule applies: the
                // selection goes, or else the character after the cursor. sendEvent delivers at
                // once and takes no ownership, so the events can live on the stack.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
                QApplication::sendEvent(mWindow.message().txtSubject(), &press);
                QApplication::sendEvent(mWindow.message().txtSubject(), &release);
            }
        } else if (is(Tool, "miESelectAll")) {
            if (inMessage)
                TX9_EditSelectAll(mWindow.message().TXNormal());
        } else if (is(Tool, "miEFind") || is(Tool, "miEReplace")) {
            // Both tools open the same dialog, whether the message or the subject box was last in
            // use.
            mWindow.FindReplace_Dlg();
        } else if (is(Tool, "miEShowClipboard")) {
            ShowClipboardViewer();
        } else {
            Debug_NotImplemented();
        }
        // An edit can change what may be undone, copied or pasted, so the states are read again
        // after every command.
        UpdateMenus();
        return true;
    });
}

bool InvitationCommands::MenuCommands_View(CommandBarTool& Tool)
{
    return menuGuarded("MenuCommands_View", [&] {
        if (is(Tool, "miVTaskPane")) {
            // The tool's tick is turned over first and the pane then follows it; UpdateViewMenu
            // works the other way and takes the tick from the pane.
            Tool.setChecked(!Tool.checked());
            if (CommandBar* b = bar())
                b->band(QStringLiteral("tbInvitePane")).setVisible(Tool.checked());
        } else if (is(Tool, "miVToolbars")) {
            mWindow.services().customizeToolbars();
        } else if (is(Tool, "miVShowAll")) {
            Tool.setChecked(!Tool.checked());
            mWindow.message().TXNormal().setFormattingMarks(Tool.checked());
        } else if (is(Tool, "miVRefresh")) {
            // With any other list there is nothing to refresh, yet the tool still counts as
            // handled.
            if (mWindow.list().ListSource == SurveyInvite::MasterPanel)
                mWindow.panelSide().ViewStatus();
        } else {
            Debug_NotImplemented();
        }
        return true;
    });
}

bool InvitationCommands::MenuCommands_Insert(CommandBarTool& Tool)
{
    return menuGuarded("MenuCommands_Insert", [&] {
        // The window's own change to the message: the editor's handlers stay quiet meanwhile,
        // also when the operation fails.
        struct Refresh {
            InvitationCommands& w;
            // Runs as the steps end, after changeMessage has returned or thrown, so the Edit menu
            // is refreshed on success and failure alike.
            ~Refresh()
            {
                // An AppError must not leave a destructor, as that would end the program; quietly
                // holds it back.
                quietly([this] { w.UpdateEditMenu(); });
            }
        } refresh { *this };
        // The whole choice runs inside changeMessage, so the tools that add records to the list
        // also run with the editor's handlers quiet.
        mWindow.message().changeMessage([&] {
            if (is(Tool, "miIBullet")) {
                TextBox_InsertBullet(*mWindow.services().prompter, *mWindow.message().TXNormalView());
            } else if (is(Tool, "miISymbol")) {
                TX9_InsertSymbol(*mWindow.services().prompter, mWindow.message().TXNormal());
            } else if (is(Tool, "miIDateAndTime")) {
                TX9_InsertDateTime(*mWindow.services().prompter, mWindow.message().TXNormal());
            } else if (is(Tool, "miICalculation")) {
                Calculator::Af_Open(*mWindow.services().prompter, mWindow.services().helpViewer,
                    mWindow.message().TXNormal(), &mWindow);
            } else if (is(Tool, "miINewBlankRecord")) {
                mWindow.list().CmdInsertRecord();
            } else if (is(Tool, "miINewRecordsFromFiles")) {
                mWindow.list().CmdAddFromFile();
            } else if (is(Tool, "miINewRecordsFromAddressbook")) {
                mWindow.list().CmdAddFromAddressBook();
            } else if (is(Tool, "miINewRecordsFromMasterPanel")) {
                mWindow.panelSide().CmdAddFromMasterPanel();
            } else {
                Debug_NotImplemented();
            }
        });
        return true;
    });
}

bool InvitationCommands::MenuCommands_Tools(CommandBarTool& Tool)
{
    return menuGuarded("MenuCommands_Tools", [&] {
        if (is(Tool, "miTMailSetup")) {
            _Mail* mail = MailComponent_Mail(*mWindow.services().prompter);
            // Without a mail component there is nothing to set up; true keeps the main window from
            // trying the tool as well.
            if (!mail)
                return true;
            mail->Mail_Setup();
            // Follows the setup because the user may have changed the sender there.
            mWindow.SetFromField();
        } else if (is(Tool, "miTSpelling")) {
            TX9_SpellCheckDialog(*mWindow.services().prompter, mWindow.message().TXNormalView());
        } else if (is(Tool, "miTThesaurus")) {
            ThesaurusDialog(mWindow.services().thesaurus, mWindow.message().TXNormalView());
        } else if (is(Tool, "miTAnalyzeWithExcel")) {
            mWindow.services().analyzeWithExcel(mWindow.list().grid().data());
        } else {
            return false;
        }
        return true;
    });
}

bool InvitationCommands::MenuCommands_Records(CommandBarTool& Tool)
{
    return menuGuarded("MenuCommands_Records", [&] {
        // Kept in a variable instead of returning from each branch, so that UpdateMenus below runs
        // in every case before the answer is given.
        bool handled = true;
        if (is(Tool, "miRSortAscending"))
            mWindow.list().CmdSortAscending();
        else if (is(Tool, "miRSortDescending"))
            mWindow.list().CmdSortDescending();
        else if (is(Tool, "miRDeleteRecord(s)"))
            mWindow.list().CmdDeleteRecords();
        else if (is(Tool, "miRIdentifyDuplicateRecords"))
            mWindow.list().CmdFindDuplicates();
        else
            handled = false;
        // Sorting or deleting may change what the other tools can do, so all menus are read again.
        UpdateMenus();
        return handled;
    });
}

bool InvitationCommands::MenuCommands_Invites(CommandBarTool& Tool)
{
    return menuGuarded("MenuCommands_Invites", [&] {
        bool handled = true;
        // The same call as "miFSendTo" in the File menu; a change to one should be made to both.
        if (is(Tool, "miINSend"))
            mWindow.mailing().SendEmail(true, 0);
        else if (is(Tool, "miINLink"))
            mWindow.SetURL();
        else if (is(Tool, "miINAOLMessage"))
            mWindow.SetAOLMsg();
        else if (is(Tool, "miINCreateMessageFromWizard"))
            mWindow.CreateMessageFromWizard();
        else if (is(Tool, "miINInsertMessageFromFile"))
            TX9_InsertFileText(
                *mWindow.services().prompter, mWindow.message().TXNormal(), mWindow.services().mainText());
        else if (is(Tool, "miINSendExternally"))
            mWindow.SendThirdParty();
        else
            handled = false;
        UpdateMenus();
        return handled;
    });
}

// --- The menu state --------------------------------------------------------------------------------

void InvitationCommands::UpdateMenus()
{
    // Each menu has its own quietly, so a tool missing from one menu does not stop the others.
    // Within the menu concerned, the tools after the missing one keep their former state.
    quietly([this] { UpdateFileMenu(); });
    quietly([this] { UpdateEditMenu(); });
    quietly([this] { UpdateViewMenu(); });
    quietly([this] { UpdateInsertMenu(); });
    quietly([this] { UpdateRecordsMenu(); });
}

void InvitationCommands::UpdateFileMenu()
{
    // Either a change to the message or one elsewhere in the invitation is enough to offer Save.
    if (CommandBar* b = bar())
        b->tool(QStringLiteral("miFSave")).setEnabled(mWindow.message().MessageChanged || mWindow.Invitation.IsDirty);
}

void InvitationCommands::UpdateEditMenu()
{
    CommandBar* b = bar();
    if (!b)
        return;
    // Off the message tab every tool below is disabled, and the editor is not asked about undo,
    // copying or pasting at all.
    const bool message = mWindow.TabView()->currentIndex() == InvitationManager::MessageTab;
    b->tool(QStringLiteral("miEUndo")).setEnabled(message && mWindow.message().TXNormal().UndoCount() > 0);
    b->tool(QStringLiteral("miERedo")).setEnabled(message && mWindow.message().TXNormal().RedoCount() > 0);
    // Asked once for both tools: cutting is offered exactly when copying is.
    const bool copy = message && mWindow.message().TXNormal().CanCopy();
    b->tool(QStringLiteral("miECut")).setEnabled(copy);
    b->tool(QStringLiteral("miECopy")).setEnabled(copy);
    const bool paste = message && mWindow.message().TXNormal().CanPaste();
    b->tool(QStringLiteral("miEPaste")).setEnabled(paste);
    b->tool(QStringLiteral("miEPasteSpecial")).setEnabled(paste);
    for (const char* name : { "miEClear", "miESelectAll", "miEFind", "miEReplace" })
        b->tool(QLatin1String(name)).setEnabled(message);
}

void InvitationCommands::UpdateViewMenu()
{
    CommandBar* b = bar();
    if (!b)
        return;
    const bool message = mWindow.TabView()->currentIndex() == InvitationManager::MessageTab;
    // The pane itself is asked, so the tick is right even when the pane was shown or hidden by
    // something other than this tool.
    b->tool(QStringLiteral("miVTaskPane")).setChecked(b->band(QStringLiteral("tbInvitePane")).visible());
    CommandBarTool& showAll = b->tool(QStringLiteral("miVShowAll"));
    showAll.setEnabled(message);
    // On the other tabs the tool shows no tick, but the editor's marks are not changed; the tick
    // returns with the message tab.
    showAll.setChecked(message && mWindow.message().TXNormal().FormattingMarks());
}

void InvitationCommands::UpdateInsertMenu()
{
    CommandBar* b = bar();
    if (!b)
        return;
    const int tab = mWindow.TabView()->currentIndex();
    // The two Insert menus take turns: the list tab shows the second and every other tab the
    // first, never both.
    b->tool(QStringLiteral("mnuInvitesInsert")).setVisible(tab != InvitationManager::ListTab);
    b->tool(QStringLiteral("mnuInvitesMLInsert")).setVisible(tab == InvitationManager::ListTab);
    for (const char* name : { "miIBullet", "miISymbol", "miIDateAndTime", "miICalculation" })
        b->tool(QLatin1String(name)).setEnabled(tab == InvitationManager::MessageTab);
    // The source of the list decides between two groups. On the list tab, an own list enables the
    // three tools for single records, files and the address book, and a master panel enables only
    // the panel tool; on other tabs all four are off.
    const bool ownList = tab == InvitationManager::ListTab && mWindow.list().ListSource == SurveyInvite::OwnList;
    for (const char* name : { "miINewBlankRecord", "miINewRecordsFromFiles", "miINewRecordsFromAddressbook" })
        b->tool(QLatin1String(name)).setEnabled(ownList);
    b->tool(QStringLiteral("miINewRecordsFromMasterPanel"))
        .setEnabled(tab == InvitationManager::ListTab && mWindow.list().ListSource == SurveyInvite::MasterPanel);
}

void InvitationCommands::UpdateRecordsMenu()
{
    CommandBar* b = bar();
    if (!b)
        return;
    const bool list = mWindow.TabView()->currentIndex() == InvitationManager::ListTab;
    // Only the tab counts here, not the number of respondents, so the tools are enabled for an
    // empty list too.
    for (const char* name :
        { "miRSortAscending", "miRSortDescending", "miRDeleteRecord(s)", "miRIdentifyDuplicateRecords" })
        b->tool(QLatin1String(name)).setEnabled(list);
}
