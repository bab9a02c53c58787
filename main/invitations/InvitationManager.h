// The invitation manager: the document window (kind 2, captioned "Survey Invitation Manager") in
// which one e-mail invitation is written, previewed and given its recipients. It owns one
// SurveyInvite and shows it on three tabs of TabView: the message (the From line, the recipient
// placeholder, the subject and the message editor TXNormal), the preview (filled by the mailing
// commands) and the respondent list (the grid InvitePanel).
//
// A window is opened with Af_OpenFile: an invitation document (".inv", ".xml"), a text, RTF,
// native or Word file whose text becomes the message, or nothing; a new invitation always belongs
// to a questionnaire, so one is asked for when none is given and the window closes without one.
// Closing asks to save unsaved changes; the window stays open when the user cancels or the file is
// not written.
#pragma once

#include "invitations/InvitationCommands.h"
#include "invitations/InvitationList.h"
#include "invitations/InvitationMailingRun.h"
#include "invitations/InvitationMessage.h"
#include "invitations/InvitationPanelSide.h"
#include "invitations/InvitationPreview.h"
#include "invitations/InvitationServices.h"
#include "invitations/core/SurveyInvite.h"
#include "mainwindow/IWindow.h"
#include "platform/IDocumentCalls.h"
#include "richtext/RichText.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class CommandBarBand;
class CommandBarTool;
class QTabWidget;
class Questionnaire;
struct SearchDescription;

class InvitationManager : public QWidget, public IWindow, public IDocumentCalls {
    Q_OBJECT
public:
    explicit InvitationManager(InvitationServices services, QWidget* parent = nullptr);
    ~InvitationManager() override;

    static constexpr int kKind = 2;
    static const QLatin1String kCaption; // "Survey Invitation Manager"
    // The tabs of TabView.
    enum Tab { MessageTab = 0, PreviewTab = 1, ListTab = 2 };

    // --- The window's state ---------------------------------------------------------------------
    SurveyInvite Invitation;
    std::shared_ptr<Questionnaire> SourceQuestionnaire;
    bool HasQuestionnaire = false;
    // The user kept the window open at the last request to close it.
    bool UnloadCancelled = false;

    // --- Opening, the survey address, the AOL text, the file --------------------------------------
    // Opens the window on the file (by its extension; "" for a new invitation) for the
    // questionnaire (none: the user is asked for one unless an invitation document was read).
    // False when the window was closed.
    bool Af_OpenFile(const QString& FileName, std::shared_ptr<Questionnaire> Questionnaire = nullptr);
    // The survey's address guessed from the questionnaire's publishing settings; "" without one.
    QString DeterminedURL();
    // Asks for the survey's address; an empty answer (or Cancel) changes nothing.
    void SetURL();
    // Lets the user edit the text merged for AOL users; the invitation counts as changed.
    void SetAOLMsg();
    // Reads the document into the window; false when it could not be read (told or reported).
    bool INV_FileOpen(const QString& FilePath);
    // Writes the window into the document file, asking for a name when the path is empty; false
    // when the user cancelled or the file was not written.
    bool INV_FileSave(const QString& FilePath);

    // --- The mailing list ----------------------------------------------------------------------------
    // The From box: the SMTP sender's name and address, or "MAPI SENDER" for the other providers.
    void SetFromField();
    // Chooses where the list comes from when the respondent list is first opened: the master
    // panel for a master-panel survey stored in a table, else the invitation's own list with its
    // six columns. False when none could be chosen.
    bool GetDataSource();

    // --- Tabs ---------------------------------------------------------------------------------------
    // Before the tab changes (a click or key on the tab strip, or the window's own switch); Cancel
    // keeps the old tab.
    void TabView_BeforeSwitch(int OldTab, int NewTab, bool& Cancel);
    // After the tab changed.
    void TabView_Click();
    // Switches to the tab as a click does: asked first, then clicked; false when refused.
    bool switchToTab(int tab);

    // --- Commands and menus ---------------------------------------------------------------------------
    // IWindow: the command bar's tools by their category; true when the window handled the tool.
    bool CommandHandler(CommandBarTool& Tool) override;
    // Brings the enabled, ticked and shown tools up to date (InvitationCommands::UpdateMenus).
    void UpdateMenus() override;
    bool BandOpen(CommandBarBand& Band, bool& Cancel) override;
    bool ComboBoxSelectionChange(CommandBarTool& Tool) override;

    // --- The parts ----------------------------------------------------------------------------------
    // The message: the subject, the editor, its changes, focus and spelling.
    InvitationMessage& message() { return *mMessage; }
    // The menus: the command bar's tools routed to the parts, and the menu state.
    InvitationCommands& commands() { return *mCommands; }
    // The respondent list: the grid, its source and columns, the commands on its rows and the
    // checks.
    InvitationList& list() { return *mList; }
    // The mailing run (SendEmail).
    InvitationMailingRun& mailing() { return *mMailing; }
    // The Preview tab with its record bar.
    InvitationPreview& preview() { return *mPreview; }
    // The master panel: the connection to the panel database, the panelists and their statuses.
    InvitationPanelSide& panelSide() { return *mPanelSide; }

    // --- Mailing through another mail program (InvitationThirdParty.cpp) ---------------------
    // The wizard asks for the mailing and the format; the respondents due for it are exported
    // (text, workbook or no file) and their statuses raised as the mailing would. Every row is
    // shown again on every way out.
    void SendThirdParty();

    // --- Find and replace in the message ---------------------------------------------------------
    // One more modeless find dialog proposing the message's selection.
    void FindReplace_Dlg();
    // IDocumentCalls: the next match in the message, selected; -1 at either end (no wrap).
    int Af_Find(SearchDescription& Search) override;
    // Replaces the selection when it is the find text (letter case as asked); true unless it failed.
    bool Af_Replace(SearchDescription& Search) override;
    // Replaces every occurrence written exactly as the find text, from the selection on in the
    // direction asked, and reports the count ("3 Replacements").
    void Af_ReplaceAll(SearchDescription& Search) override;

    // --- The message wizard -------------------------------------------------------------------------
    // Writes the subject and the whole message from the answers of the invitation wizard; a
    // cancelled wizard changes nothing.
    void CreateMessageFromWizard();

    // --- Activation, layout and closing -----------------------------------------------------------
    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();
    // IDocumentCalls: Cancel is true when the window did not close.
    void Af_Unload(bool& Cancel) override;

    // The tab control TabView.
    QTabWidget* TabView() const { return mTabView; }
    // The caption without the unsaved-changes mark.
    QString caption() const;
    const InvitationServices& services() const { return mServices; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Unload(bool& Cancel);
    // Closes the window without asking (a failed opening).
    void discard();

    InvitationServices mServices;
    QTabWidget* mTabView = nullptr;
    bool mDiscarded = false;
    bool mUnloading = false;
    bool mFollowingActivation = false;
    // The task pane works on this window (from its activation to its deactivation).
    bool mPaneConnected = false;

    // --- The message (InvitationMessage.cpp) ---
    std::unique_ptr<InvitationMessage> mMessage;
    // --- The respondent list (InvitationList.cpp) ---
    std::unique_ptr<InvitationList> mList;
    // --- The mailing (InvitationMailingRun.cpp) ---
    std::unique_ptr<InvitationMailingRun> mMailing;
    // --- The Preview tab (InvitationPreview.cpp) ---
    std::unique_ptr<InvitationPreview> mPreview;
    // --- The master panel (InvitationPanelSide.cpp) ---
    std::unique_ptr<InvitationPanelSide> mPanelSide;
    // --- The menus (InvitationCommands.cpp) ---
    std::unique_ptr<InvitationCommands> mCommands;
};
