// The invitation window's answer to the command bar: each tool goes by its category to one menu
// procedure, which recognises its tools by name. The File, Tools, Records and Invitation menus
// leave a tool they do not know to the main window; the Edit, View and Insert menus keep it and
// tell the user the feature is not implemented. The menu state follows the tab, the list source
// and the message editor.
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

bool is(const CommandBarTool& tool, const char* name)
{
    return tool.name() == QLatin1String(name);
}

QString procedure(const char* name)
{
    return QLatin1String("Invites.") + QLatin1String(name);
}

// Runs a menu procedure's steps; a failure is reported under the procedure's name and the tool
// counts as handled, so that the main window does not run it a second time.
template <typename F> bool menuGuarded(const char* name, F&& steps)
{
    return guarded(procedure(name), true, std::forward<F>(steps));
}

// One step of the menu state: a failure (a tool missing from the layout) skips it quietly.
template <typename F> void quietly(F&& step)
{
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
    if (message.PageWidth() > 0) {
        TX9_Print(message, withDialog);
        return;
    }
    const QSize paper = frmPrintPreview::defaultPrinterPage();
    RichText copy;
    copy.setPageSize(paper.width(), message.PageHeight() > 0 ? message.PageHeight() : paper.height());
    copy.setPageMargins(message.PageMarginL(), message.PageMarginT(), message.PageMarginR(), message.PageMarginB());
    copy.LoadFromMemory(message.SaveToMemory(RichTextFormat::Copy));
    TX9_Print(copy, withDialog);
}

} // namespace

CommandBar* InvitationManager::bar() const
{
    return mServices.commandBar();
}

void InvitationManager::changeMessage(const std::function<void()>& change)
{
    const int revision = mTXNormal.document()->revision();
    {
        const RichTextBracket quiet(mTXNormal);
        change();
    }
    // The editor's own change handling stayed quiet: a change made still has to be saved.
    if (mTXNormal.document()->revision() != revision) {
        Focus = 1;
        MessageChanged = true;
        UpdateFileMenu();
    }
}

bool InvitationManager::CommandHandler(CommandBarTool& Tool)
{
    return guarded(procedure("CommandHandler"), false, [&] {
        using Procedure = bool (InvitationManager::*)(CommandBarTool&);
        static const std::pair<const char*, Procedure> kMenus[] = {
            { "File", &InvitationManager::MenuCommands_File },
            { "Edit", &InvitationManager::MenuCommands_Edit },
            { "View", &InvitationManager::MenuCommands_View },
            { "Insert", &InvitationManager::MenuCommands_Insert },
            { "Tools", &InvitationManager::MenuCommands_Tools },
            { "Records", &InvitationManager::MenuCommands_Records },
            { "Invites", &InvitationManager::MenuCommands_Invites },
        };
        for (const auto& [category, menu] : kMenus)
            if (Tool.category() == QLatin1String(category))
                return (this->*menu)(Tool);
        return false;
    });
}

bool InvitationManager::BandOpen(CommandBarBand&, bool&)
{
    return true;
}

bool InvitationManager::ComboBoxSelectionChange(CommandBarTool&)
{
    return false;
}

// --- The menus -------------------------------------------------------------------------------------

bool InvitationManager::MenuCommands_File(CommandBarTool& Tool)
{
    return menuGuarded("MenuCommands_File", [&] {
        if (is(Tool, "miFSave")) {
            INV_FileSave(Invitation.INVFilePath);
            UpdateFileMenu();
        } else if (is(Tool, "miFSaveAs")) {
            INV_FileSave(QString());
            UpdateFileMenu();
        } else if (is(Tool, "miFPrintPreview")) {
            frmPrintPreview preview(this);
            preview.txControl(mTXNormal);
        } else if (is(Tool, "miFPrint")) {
            printMessage(mTXNormal, true);
        } else if (is(Tool, "miFPrintShortcut")) {
            printMessage(mTXNormal, false);
        } else if (is(Tool, "miFSendTo")) {
            mMailing->SendEmail(true, 0);
        } else {
            return false;
        }
        return true;
    });
}

bool InvitationManager::MenuCommands_Edit(CommandBarTool& Tool)
{
    return menuGuarded("MenuCommands_Edit", [&] {
        // The editing commands work on the message; with the subject box last in use only Clear
        // does, there.
        const bool inMessage = Focus == 1;
        if (is(Tool, "miEUndo")) {
            if (inMessage)
                TX9_EditUndo(mTXNormal);
        } else if (is(Tool, "miERedo")) {
            if (inMessage)
                TX9_EditRedo(mTXNormal);
        } else if (is(Tool, "miECut")) {
            if (inMessage)
                TX9_EditCut(mTXNormal);
        } else if (is(Tool, "miECopy")) {
            if (inMessage)
                TX9_EditCopy(mTXNormal);
        } else if (is(Tool, "miEPaste")) {
            if (inMessage)
                TX9_EditPaste(mPrompts, mTXNormal);
        } else if (is(Tool, "miEPasteSpecial")) {
            if (inMessage)
                TX9_EditPasteSpecial(mTXNormal);
        } else if (is(Tool, "miEClear")) {
            if (inMessage) {
                TX9_EditClear(mTXNormal);
            } else if (Focus == 2) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
                QApplication::sendEvent(mTxtSubject, &press);
                QApplication::sendEvent(mTxtSubject, &release);
            }
        } else if (is(Tool, "miESelectAll")) {
            if (inMessage)
                TX9_EditSelectAll(mTXNormal);
        } else if (is(Tool, "miEFind") || is(Tool, "miEReplace")) {
            FindReplace_Dlg();
        } else if (is(Tool, "miEShowClipboard")) {
            ShowClipboardViewer();
        } else {
            Debug_NotImplemented();
        }
        UpdateMenus();
        return true;
    });
}

bool InvitationManager::MenuCommands_View(CommandBarTool& Tool)
{
    return menuGuarded("MenuCommands_View", [&] {
        if (is(Tool, "miVTaskPane")) {
            Tool.setChecked(!Tool.checked());
            if (CommandBar* b = bar())
                b->band(QStringLiteral("tbInvitePane")).setVisible(Tool.checked());
        } else if (is(Tool, "miVToolbars")) {
            mServices.customizeToolbars();
        } else if (is(Tool, "miVShowAll")) {
            Tool.setChecked(!Tool.checked());
            mTXNormal.setFormattingMarks(Tool.checked());
        } else if (is(Tool, "miVRefresh")) {
            if (mList->ListSource == SurveyInvite::MasterPanel)
                mPanelSide->ViewStatus();
        } else {
            Debug_NotImplemented();
        }
        return true;
    });
}

bool InvitationManager::MenuCommands_Insert(CommandBarTool& Tool)
{
    return menuGuarded("MenuCommands_Insert", [&] {
        // The window's own change to the message: the editor's handlers stay quiet meanwhile,
        // also when the operation fails.
        struct Refresh {
            InvitationManager& w;
            ~Refresh()
            {
                quietly([this] { w.UpdateEditMenu(); });
            }
        } refresh { *this };
        changeMessage([&] {
            if (is(Tool, "miIBullet")) {
                TextBox_InsertBullet(mPrompts, *mTXNormalView);
            } else if (is(Tool, "miISymbol")) {
                TX9_InsertSymbol(mPrompts, mTXNormal);
            } else if (is(Tool, "miIDateAndTime")) {
                TX9_InsertDateTime(mPrompts, mTXNormal);
            } else if (is(Tool, "miICalculation")) {
                Calculator::Af_Open(mPrompts, mServices.helpViewer, mTXNormal, this);
            } else if (is(Tool, "miINewBlankRecord")) {
                mList->CmdInsertRecord();
            } else if (is(Tool, "miINewRecordsFromFiles")) {
                mList->CmdAddFromFile();
            } else if (is(Tool, "miINewRecordsFromAddressbook")) {
                mList->CmdAddFromAddressBook();
            } else if (is(Tool, "miINewRecordsFromMasterPanel")) {
                mPanelSide->CmdAddFromMasterPanel();
            } else {
                Debug_NotImplemented();
            }
        });
        return true;
    });
}

bool InvitationManager::MenuCommands_Tools(CommandBarTool& Tool)
{
    return menuGuarded("MenuCommands_Tools", [&] {
        if (is(Tool, "miTMailSetup")) {
            _Mail* mail = MailComponent_Mail(mPrompts);
            if (!mail)
                return true;
            mail->Mail_Setup();
            SetFromField();
        } else if (is(Tool, "miTSpelling")) {
            TX9_SpellCheckDialog(mPrompts, mTXNormalView);
        } else if (is(Tool, "miTThesaurus")) {
            ThesaurusDialog(mServices.thesaurus, mTXNormalView);
        } else if (is(Tool, "miTAnalyzeWithExcel")) {
            mServices.analyzeWithExcel(mList->grid().data());
        } else {
            return false;
        }
        return true;
    });
}

bool InvitationManager::MenuCommands_Records(CommandBarTool& Tool)
{
    return menuGuarded("MenuCommands_Records", [&] {
        bool handled = true;
        if (is(Tool, "miRSortAscending"))
            mList->CmdSortAscending();
        else if (is(Tool, "miRSortDescending"))
            mList->CmdSortDescending();
        else if (is(Tool, "miRDeleteRecord(s)"))
            mList->CmdDeleteRecords();
        else if (is(Tool, "miRIdentifyDuplicateRecords"))
            mList->CmdFindDuplicates();
        else
            handled = false;
        UpdateMenus();
        return handled;
    });
}

bool InvitationManager::MenuCommands_Invites(CommandBarTool& Tool)
{
    return menuGuarded("MenuCommands_Invites", [&] {
        bool handled = true;
        if (is(Tool, "miINSend"))
            mMailing->SendEmail(true, 0);
        else if (is(Tool, "miINLink"))
            SetURL();
        else if (is(Tool, "miINAOLMessage"))
            SetAOLMsg();
        else if (is(Tool, "miINCreateMessageFromWizard"))
            CreateMessageFromWizard();
        else if (is(Tool, "miINInsertMessageFromFile"))
            TX9_InsertFileText(mPrompts, mTXNormal, mServices.mainText());
        else if (is(Tool, "miINSendExternally"))
            SendThirdParty();
        else
            handled = false;
        UpdateMenus();
        return handled;
    });
}

// --- The menu state --------------------------------------------------------------------------------

void InvitationManager::UpdateMenus()
{
    quietly([this] { UpdateFileMenu(); });
    quietly([this] { UpdateEditMenu(); });
    quietly([this] { UpdateViewMenu(); });
    quietly([this] { UpdateInsertMenu(); });
    quietly([this] { UpdateRecordsMenu(); });
}

void InvitationManager::UpdateFileMenu()
{
    if (CommandBar* b = bar())
        b->tool(QStringLiteral("miFSave")).setEnabled(MessageChanged || Invitation.IsDirty);
}

void InvitationManager::UpdateEditMenu()
{
    CommandBar* b = bar();
    if (!b)
        return;
    const bool message = mTabView->currentIndex() == MessageTab;
    b->tool(QStringLiteral("miEUndo")).setEnabled(message && mTXNormal.UndoCount() > 0);
    b->tool(QStringLiteral("miERedo")).setEnabled(message && mTXNormal.RedoCount() > 0);
    const bool copy = message && mTXNormal.CanCopy();
    b->tool(QStringLiteral("miECut")).setEnabled(copy);
    b->tool(QStringLiteral("miECopy")).setEnabled(copy);
    const bool paste = message && mTXNormal.CanPaste();
    b->tool(QStringLiteral("miEPaste")).setEnabled(paste);
    b->tool(QStringLiteral("miEPasteSpecial")).setEnabled(paste);
    for (const char* name : { "miEClear", "miESelectAll", "miEFind", "miEReplace" })
        b->tool(QLatin1String(name)).setEnabled(message);
}

void InvitationManager::UpdateViewMenu()
{
    CommandBar* b = bar();
    if (!b)
        return;
    const bool message = mTabView->currentIndex() == MessageTab;
    b->tool(QStringLiteral("miVTaskPane")).setChecked(b->band(QStringLiteral("tbInvitePane")).visible());
    CommandBarTool& showAll = b->tool(QStringLiteral("miVShowAll"));
    showAll.setEnabled(message);
    showAll.setChecked(message && mTXNormal.FormattingMarks());
}

void InvitationManager::UpdateInsertMenu()
{
    CommandBar* b = bar();
    if (!b)
        return;
    const int tab = mTabView->currentIndex();
    b->tool(QStringLiteral("mnuInvitesInsert")).setVisible(tab != ListTab);
    b->tool(QStringLiteral("mnuInvitesMLInsert")).setVisible(tab == ListTab);
    for (const char* name : { "miIBullet", "miISymbol", "miIDateAndTime", "miICalculation" })
        b->tool(QLatin1String(name)).setEnabled(tab == MessageTab);
    const bool ownList = tab == ListTab && mList->ListSource == SurveyInvite::OwnList;
    for (const char* name : { "miINewBlankRecord", "miINewRecordsFromFiles", "miINewRecordsFromAddressbook" })
        b->tool(QLatin1String(name)).setEnabled(ownList);
    b->tool(QStringLiteral("miINewRecordsFromMasterPanel"))
        .setEnabled(tab == ListTab && mList->ListSource == SurveyInvite::MasterPanel);
}

void InvitationManager::UpdateRecordsMenu()
{
    CommandBar* b = bar();
    if (!b)
        return;
    const bool list = mTabView->currentIndex() == ListTab;
    for (const char* name :
        { "miRSortAscending", "miRSortDescending", "miRDeleteRecord(s)", "miRIdentifyDuplicateRecords" })
        b->tool(QLatin1String(name)).setEnabled(list);
}
