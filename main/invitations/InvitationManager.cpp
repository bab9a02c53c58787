/*
 * Hosts one survey invitation in a window of three tabs: the message, a preview and the respondent
 * list. The message, list, preview, panel, mailing and command helpers share one Invitation record
 * and reach each other through callbacks wired in the constructor. Opening fills that record from
 * a file or a questionnaire and hands it to the helpers; saving gathers their contents back into
 * it before it is written. Tab switches are asked for before they happen, because the first visit
 * to the list picks its source and a running mailing locks it. Closing waits for the mailing, then
 * for panel statuses, then for unsaved changes.
 */
#include "InvitationManager.h"

#include "InvitationLayout.h"

#include "appenv/App_Spelling.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/MailComponent.h"
#include "datastores/DatabaseX.h"
#include "files/FileName.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/VlmMailApi.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/Grid.h"
#include "invitations/core/InvitationLists.h"
#include "invitations/panel/PanelConnection.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/InstallationFacts.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/WindowActivation.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireOpen.h"
#include "model/QuestionnaireOpening.h"
#include "platform/InputBoxEx.h"
#include "platform/TextPrompter.h"
#include "platform/VlmTable_Grid.h"
#include "richtext/RichTextFileKinds.h"
#include "richtext/RichTextUnits.h"
#include "richtextui/RichTextView.h"
#include "richtextui/SpellingDialogs.h"
#include "textlib/MiscHelpers.h"
#include "websettings/WebProperties.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

using namespace InvitationLayout;

namespace {

const QLatin1String kInvitations("Survey Invitations");

// Builds the place named in a log entry: "SetURL" becomes "Invites.SetURL".
QString procedure(const char* name)
{
    return QLatin1String("Invites.") + QLatin1String(name);
}

// The tab strip asks before it changes the tab: a click, a key or the wheel on it.
class AskingTabBar final : public QTabBar {
public:
    using Ask = std::function<bool(int from, int to)>;
    explicit AskingTabBar(Ask ask)
        : mAsk(std::move(ask))
    {
    }

protected:
    // The question comes before the base class sees the press, because the base class is what
    // changes the tab. A refused press is accepted and goes no further, so the current tab stays.
    void mousePressEvent(QMouseEvent* event) override
    {
        const int to = tabAt(event->position().toPoint());
        // tabAt gives -1 beside the tabs. Such a press, another button or a press on the current
        // tab asks nothing and goes straight to the base class.
        if (event->button() == Qt::LeftButton && to >= 0 && to != currentIndex() && !mAsk(currentIndex(), to)) {
            event->accept();
            return;
        }
        QTabBar::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        int to = -1;
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up)
            to = currentIndex() - 1;
        else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down)
            to = currentIndex() + 1;
        // The arrows do not wrap round: on the first tab Left gives -1, on the last of three Right
        // gives 3, and neither asks anything.
        if (to >= 0 && to < count() && !mAsk(currentIndex(), to)) {
            event->accept();
            return;
        }
        QTabBar::keyPressEvent(event);
    }
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent* event) override
    {
        // The wheel does not switch tabs here: each switch is asked for.
        event->ignore();
    }
#endif

private:
    // Answers true when the switch may go ahead. The callback may also prepare the target tab, so
    // call it once per attempted switch and not as a mere test.
    Ask mAsk;
};

// The tab control whose Ctrl+Tab switches are asked for too.
class AskingTabWidget final : public QTabWidget {
public:
    explicit AskingTabWidget(AskingTabBar::Ask ask, QWidget* parent)
        : QTabWidget(parent)
        , mAsk(ask)
    {
        // The bar gets its own copy of the question for clicks and arrow keys; the copy in mAsk
        // serves the key combinations handled by this widget.
        setTabBar(new AskingTabBar(std::move(ask)));
    }

protected:
    // QTabWidget would change the page for Ctrl+Tab by itself, without going through the bar's
    // handlers, so the keys are caught here and the same question is put first.
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        int to = -1;
        // These keys do wrap round. With three tabs, forward from 2 gives (2 + 1) % 3 = 0 and
        // backward from 0 gives (0 + 3 - 1) % 3 = 2.
        if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown))
            to = (currentIndex() + 1) % count();
        else if (ctrl && (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp))
            to = (currentIndex() + count() - 1) % count();
        if (to >= 0 && to != currentIndex()) {
            if (mAsk(currentIndex(), to))
                setCurrentIndex(to);
            // The key counts as handled even after a refusal; passed on, it would let the base
            // class make the switch that was just refused.
            event->accept();
            return;
        }
        QTabWidget::keyPressEvent(event);
    }

private:
    AskingTabBar::Ask mAsk;
};

} // namespace

const QLatin1String InvitationManager::kCaption("Survey Invitation Manager");

// The helpers are built in order of need: the list comes before the preview, the panel side and
// the mailing, which take a reference to it. The callbacks look up mCommands, mMailing and
// mPanelSide only when they are called, so they may name helpers built later, but none of them may
// fire before its helper exists.
InvitationManager::InvitationManager(InvitationServices services, QWidget* parent)
    : QWidget(parent)
    , mServices(std::move(services))
{
    setWindowTitle(kCaption);
    mTabView = new AskingTabWidget(
        [this](int from, int to) {
            bool cancel = false;
            TabView_BeforeSwitch(from, to, cancel);
            return !cancel;
        },
        this);
    mTabView->setObjectName(QStringLiteral("TabView"));
    mMessage = std::make_unique<InvitationMessage>(InvitationMessage::Window { *mServices.prompter, mServices.mainText,
        [this] { return mServices.commandBar(); }, [this] { mCommands->UpdateFileMenu(); },
        [this] { mCommands->UpdateEditMenu(); }, [this] { Invitation.IsDirty = true; } });
    mTabView->addTab(mMessage->page(), QStringLiteral("Invitation Message"));
    // The list reads the mailing's flag through a callback because mMailing is built after it.
    // Status edits and bounced addresses go out the same way, to the panel side.
    mList
        = std::make_unique<InvitationList>(InvitationList::Services { *mServices.prompter, mServices.makeMailSession },
            InvitationList::Window { Invitation, [this] { return mMailing->pSending; }, [this] { return this; },
                [this](const QStringList& fields) { mServices.pane->SetFieldList(fields); },
                [this] { mCommands->UpdateFileMenu(); }, [this] { UpdateMenus(); },
                [this](const QString& id, int16_t status) {
                    // A status that cannot be written to the panel is not taken back in the list;
                    // the user is told that it is pending.
                    if (!mPanelSide->WritePanelStatus({ id }, status, TimeSinceEpoch()))
                        mPanelSide->TellStatusesPending(QStringLiteral("The status was changed in the list."));
                },
                [this](const QStringList& ids) { mPanelSide->WriteBouncedPanelists(ids); } });
    mPreview = std::make_unique<InvitationPreview>(
        InvitationPreview::Window { Invitation, *mList, [this] { return mMessage->TxtFrom()->text(); },
            [this] { return mMessage->txtSubject()->text(); }, [this] { return mMessage->TXNormal().Text(); } });
    mTabView->addTab(mPreview->page(), QStringLiteral("Preview"));
    mTabView->addTab(&mList->grid(), QStringLiteral("Respondent List"));
    // The questionnaire is passed as a callback and not as a value: it is attached when a file is
    // opened, after this constructor has run.
    mPanelSide = std::make_unique<InvitationPanelSide>(
        InvitationPanelSide::Services { *mServices.prompter, mServices.sqlAsk, mServices.promptPanelLocation,
            mServices.choosePanelists, mServices.createTablesOnWeb, mServices.makeMailSession },
        InvitationPanelSide::Window { Invitation, *mList, [this] { return SourceQuestionnaire; },
            [this] { mCommands->UpdateFileMenu(); },
            [this] {
                mList->fitColumns();
                mList->RefreshFieldList();
            },
            [this] { mList->SetStatusList(); } });
    // The mailing shows the message tab through switchToTab. That works while its own flag is set,
    // since only the list tab is refused during a mailing.
    mMailing = std::make_unique<InvitationMailingRun>(*mServices.prompter, mServices.makeMailSession,
        InvitationMailingRun::Window { Invitation, *mList, [this]() -> InvitationPanelSide& { return *mPanelSide; },
            [this] { return mMessage->txtSubject()->text(); }, [this] { return mMessage->TXNormal().Text(); },
            [this] { switchToTab(MessageTab); },
            [this](const QString& address) {
                mServices.pane->ShowURL(address);
                mCommands->UpdateFileMenu();
            },
            [this] { mCommands->UpdateFileMenu(); } });
    mCommands = std::make_unique<InvitationCommands>(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mTabView);
    // Connected last, because adding the first tab already changes the current index, and
    // TabView_Click needs mCommands to update the menus.
    connect(mTabView, &QTabWidget::currentChanged, this, [this](int) { TabView_Click(); });

    // Load: the kind, the grid of one row and one column, the editor's events.
    DocumentWindows::setKind(this, kKind);
    // A page can get its final size after the window's own resize event, so eventFilter watches
    // both laid-out pages and lays them out again.
    mMessage->page()->installEventFilter(this);
    mPreview->page()->installEventFilter(this);
}

// As a child widget the tab control would otherwise be deleted by QWidget's destructor, which runs
// after the members of this class, and so the helpers, are gone.
InvitationManager::~InvitationManager()
{
    // The views go before the controls they show.
    delete mTabView;
}

// Drops Qt's "[*]" marker for unsaved changes from the title: "Survey A[*]" is told as "Survey A"
// in the save dialog and the closing question.
QString InvitationManager::caption() const
{
    return windowTitle().remove(QStringLiteral("[*]"));
}

// --- Opening -------------------------------------------------------------------------------------

bool InvitationManager::Af_OpenFile(const QString& FileName, std::shared_ptr<Questionnaire> Questionnaire)
{
    // The column numbers and the record are reset first, because attaching a questionnaire writes
    // the address and language into the fresh record, and reading a file fills it further.
    try {
        mList->StatusColumn = InviteColumn::Status;
        mList->IdColumn = InviteColumn::Id;
        mList->EmailColumn = InviteColumn::Email;
        Invitation = SurveyInvite();
        // The questionnaire becomes the invitation's: the address and the language follow it.
        const auto attachQuestionnaire = [this](std::shared_ptr<::Questionnaire> questionnaire) {
            SourceQuestionnaire = std::move(questionnaire);
            HasQuestionnaire = true;
            Invitation.URL = DeterminedURL();
            Invitation.Language = SourceQuestionnaire->Properties()->Language;
        };
        if (Questionnaire)
            attachQuestionnaire(std::move(Questionnaire));

        // Stays false for a message file, an unknown extension and an empty name. Those give a new
        // invitation, which needs a questionnaire and gets no file path in its caption.
        bool documentRead = false;
        const QString ext = FileName_Ext(FileName).toUpper();
        if (ext == QLatin1String("INV") || ext == QLatin1String("XML")) {
            if (!INV_FileOpen(FileName)) {
                discard();
                return false;
            }
            documentRead = true;
        } else if (const std::optional<RichTextFormat> format = RichText_FormatOfExtension(ext)) {
            // Only the message text comes from such a file. The list, the address and the
            // questionnaire are still settled as for a new invitation.
            mMessage->loadMessageFile(FileName, *format);
        } else if (!FileName.isEmpty()) {
            mServices.prompter->message(
                { QStringLiteral("Unrecognized Format"), QStringLiteral("Open Invitation"), PromptIcon::Warning });
        }

        // A new invitation always belongs to a questionnaire.
        if (!HasQuestionnaire && !documentRead) {
            // Reached only when the caller gave no questionnaire and no invitation document was
            // read. Declining the choice discards the window, since a new invitation cannot stand
            // without one.
            std::shared_ptr<::Questionnaire> chosen;
            if (!SelectQuestionnaire(*mServices.prompter, *mServices.opening, chosen) || !chosen) {
                discard();
                return false;
            }
            attachQuestionnaire(std::move(chosen));
        }

        Win_SetCaption(this, kKind, documentRead ? FileName : QString());
        QCoreApplication::processEvents();
        // The event loop has just run, so the flag is checked before the window is laid out and
        // shown in the pane.
        if (mDiscarded)
            return false;
        Form_Resize();
        mServices.pane->SetView(InvitationPane::MessageView);
        // The pane took this window when it was activated, before the address was known: the
        // address a mailing uses is the one its box shows.
        if (mPaneConnected)
            mServices.pane->ShowURL(Invitation.URL);
        SetFromField();
        if (isVisible()) {
            mMessage->TXNormalView()->setFocus();
            mMessage->Focus = 1;
        }
        return true;
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("Af_Open"));
        // After an error the window stays open with what was loaded so far, and the result is
        // false only if the window was discarded.
        return !mDiscarded;
    }
}

// Gives up a window that failed to open, without the closing questions. Deletion is deferred
// because the caller is still running inside this object. Inside an MDI frame the frame is deleted
// and takes this widget with it; mUnloading keeps layout and activation from touching the window
// until then.
void InvitationManager::discard()
{
    mDiscarded = true;
    mUnloading = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
    else
        deleteLater();
}

// Guesses the survey's address from the questionnaire's path and publishing settings. Without a
// questionnaire, or after an error, the result is empty, and an empty address makes the mailing
// ask for one before it sends.
QString InvitationManager::DeterminedURL()
{
    try {
        if (!HasQuestionnaire || !SourceQuestionnaire)
            return QString();
        const std::shared_ptr<WebProperties>& web = SourceQuestionnaire->Properties();
        SurveyAddressFacts facts;
        facts.questionnairePath = SourceQuestionnaire->QueFilepath;
        facts.publishLocation = web->PublishLocation();
        facts.publishPrefix = web->PublishPrefix();
        facts.surveyType = web->SurveyType;
        facts.responseHandling = web->ResponseHandling();
        return Invite_GuessSurveyAddress(facts);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("DeterminedURL"));
        return QString();
    }
}

void InvitationManager::SetURL()
{
    try {
        const QString answer = InputBoxEx::Af_Open(
            *mServices.prompter, QStringLiteral("Hyperlink of Survey location"), kInvitations, Invitation.URL);
        // An empty answer keeps the address as it was, so it can be replaced here but not cleared.
        if (answer.isEmpty())
            return;
        Invitation.URL = answer;
        Invitation.IsDirty = true;
        mServices.pane->ShowURL(answer);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("SetURL"));
    }
}

void InvitationManager::SetAOLMsg()
{
    try {
        TextPrompter prompter(*mServices.prompter);
        prompter.Af_Open(Invitation.AOLMessage, QStringLiteral("AOL Message"), 3000);
        Invitation.AOLMessage = prompter.TextString;
        Invitation.IsDirty = true;
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("SetAOLMsg"));
    }
}

// Reads the document first, then settles the list's source, then fills the list and the editor.
// False at any of these steps makes Af_OpenFile discard the window, so a half-filled list is never
// left on screen.
bool InvitationManager::INV_FileOpen(const QString& FilePath)
{
    try {
        App_ShowWaitCursor();
        bool read = false;
        try {
            // The wait cursor must be restored on every way out, including exceptions that are not
            // AppError, and before the code below can put up a prompt. The outer handler then
            // reports the error.
            read = Invitation.XmlLoad(*mServices.prompter, FilePath);
        } catch (...) {
            App_RestoreCursor();
            throw;
        }
        App_RestoreCursor();
        if (!read)
            return false;
        RecentFiles_Add(FilePath);
        // A reference into the list helper: the assignments below set the list's own source, which
        // the panel side and the tab switch read later.
        int& ListSource = mList->ListSource;
        ListSource = Invitation.DataSource;
        // A source this version does not know is read as the list it holds: the invitation's own.
        if (ListSource != SurveyInvite::NoSource && ListSource != SurveyInvite::MasterPanel)
            ListSource = SurveyInvite::OwnList;

        bool converted = false;
        // Statuses saved while they waited for the panel database are written at the opening; the
        // file still holds them until it is saved again.
        const bool hadPending = !Invitation.PendingStatuses.empty();
        if (ListSource == SurveyInvite::MasterPanel) {
            if (!mPanelSide->OpenPanelDocument())
                return false;
        } else if (Invitation.Version == SurveyInvite::kOlderVersion) {
            mList->convertOlderList();
            converted = true;
        } else if (ListSource != SurveyInvite::NoSource) {
            mList->fillFromInvitation();
        }
        mList->SetStatusList();
        mMessage->showInvitation(Invitation);
        // Set after the list and the editor are filled, so a change flag raised by filling them
        // does not count. A converted list or statuses that had been pending leave the document
        // changed, and closing then offers to save it.
        Invitation.IsDirty = converted || hadPending;
        return true;
    } catch (const AppError& e) {
        // The user learns why the invitation did not open (a value that cannot be read, two
        // columns of one name); the report keeps the details.
        Questionnaire_TellCannotOpen(*mServices.prompter, FilePath, e.text());
        Debug_Log(e.number(), e.text(), procedure("INV_FileOpen"));
        return false;
    }
}

// Returns true only when the file was written. A cancelled name, a failed write and an error all
// give false, which Form_Unload turns into keeping the window open.
bool InvitationManager::INV_FileSave(const QString& FilePath)
{
    bool saved = false;
    try {
        QString path = FilePath;
        if (path.isEmpty()) {
            path = mServices.askSaveName(QStringLiteral("Save File"), QStringLiteral("inv"), caption());
            if (path.isEmpty())
                return false;
        }
        // The editor and the list hold the current contents, so they are copied into the record
        // before XmlSave writes it; anything skipped here would be saved as it last stood in the
        // record.
        mMessage->storeInInvitation(Invitation);
        Invitation.DataSource = mList->ListSource;
        mList->storeInInvitation();
        // The invitation takes the name once it is saved under it: after a failure the next Save
        // asks again.
        if (Invitation.XmlSave(*mServices.prompter, path)) {
            Win_SetCaption(this, kKind, path);
            RecentFiles_Add(path);
            // Both flags are cleared together, because closing asks about saving when either one
            // is set.
            Invitation.IsDirty = false;
            mMessage->MessageChanged = false;
            saved = true;
        }
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("INV_FileSave"));
    }
    return saved;
}

// --- The mailing list ----------------------------------------------------------------------------

void InvitationManager::SetFromField()
{
    try {
        const VlmObject object = MailComponent_Create(*mServices.prompter, VlmMailIds::kVlmMailSettingsClass);
        auto* settings = VlmMail_cast<_VlmMailSettings>(object);
        if (!settings)
            throw AppError(429, QStringLiteral("The mail settings cannot be read."));
        settings->LoadFromRegistry();
        // With SMTP the sender is the display name followed by the address in angle brackets. For
        // other providers the fixed text stands in, as no sender is read from the settings. The
        // stored settings must be loaded before the provider is asked for.
        const QString from = settings->Provider() == PROVIDER_SMTP
            ? settings->SMTPDisplayName() + QLatin1String(" <") + settings->SMTPEmailAddress() + QLatin1String(">")
            : QStringLiteral("MAPI SENDER");
        mMessage->TxtFrom()->setText(from);
        mPreview->setFrom(from);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("SetFromField"));
    }
}

// Chooses where the respondents come from, on the first visit to the list tab while no source is
// set. On a failed panel step ListSource is left unset here, so the next visit tries again.
bool InvitationManager::GetDataSource()
{
    try {
        if (SourceQuestionnaire) {
            const std::shared_ptr<WebProperties>& web = SourceQuestionnaire->Properties();
            // The panel is used only when the questionnaire names a table, is a master-panel
            // survey and stores to that table. If one of the three is missing, the invitation gets
            // its own list.
            if (!web->TableName().isEmpty() && web->SurveyType == WebProperties::SurveyMasterPanel
                && web->StoreToTable) {
                if (!mPanelSide->OpenPanelConnection())
                    return false;
                // The tables are made only when the respondent table is absent. If that fails, the
                // connection opened above is closed again; on success it stays open for the list.
                if (!mPanelSide->Panel().DoesTableExist(db_RespondentTableName(Invitation.TableName))
                    && !mPanelSide->MakeSurveyTables()) {
                    mPanelSide->Panel().CloseConnection();
                    return false;
                }
                mList->ListSource = SurveyInvite::MasterPanel;
                mList->SetStatusList();
                return true;
            }
        }
        mList->makeOwnList();
        mList->SetStatusList();
        return true;
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("GetDataSource"));
        return false;
    }
}

// --- Tabs ---------------------------------------------------------------------------------------

void InvitationManager::TabView_BeforeSwitch(int OldTab, int NewTab, bool& Cancel)
{
    // Prepares the pane and the target page before the tab changes, and sets Cancel to keep the
    // present tab. Each caller starts with Cancel false, since it is written here only to refuse.
    try {
        switch (NewTab) {
        case MessageTab:
            mServices.pane->SetView(InvitationPane::MessageView);
            break;
        case PreviewTab:
            mServices.pane->SetView(InvitationPane::ListView);
            mPreview->SetPreviewTab();
            break;
        case ListTab:
            if (mMailing->pSending) {
                mServices.prompter->message(
                    { QStringLiteral("Please wait till sending is complete before modifying the mailing list"),
                        kInvitations, PromptIcon::Information });
                Cancel = true;
                return;
            }
            // The source is chosen once. Later visits only turn the pane to its list view and
            // leave the list as it is.
            if (mList->ListSource != SurveyInvite::NoSource) {
                mServices.pane->SetView(InvitationPane::ListView);
                return;
            }
            if (GetDataSource()) {
                mServices.pane->SetView(InvitationPane::ListView);
                mServices.pane->SetListCommands(mList->ListSource);
            } else {
                Cancel = true;
                // The switch is refused, so the pane is set back for the tab that stays by running
                // the preparation for OldTab. The check on ListTab keeps this from calling itself
                // without end.
                bool ignored = false;
                if (OldTab != ListTab)
                    TabView_BeforeSwitch(OldTab, OldTab, ignored);
            }
            break;
        default:
            break;
        }
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("TabView_BeforeSwitch"));
    }
}

void InvitationManager::TabView_Click()
{
    try {
        if (mTabView->currentIndex() == MessageTab) {
            mMessage->TXNormalView()->setFocus();
        } else if (mTabView->currentIndex() == PreviewTab) {
            mPreview->focusRecordBar();
        }
        UpdateMenus();
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("TabView_Click"));
    }
}

// Switches from code with the same question as a click. setCurrentIndex asks nothing by itself, so
// calling it directly would skip the preparation and the mailing lock. Returns true at once when
// the tab is already shown.
bool InvitationManager::switchToTab(int tab)
{
    if (tab == mTabView->currentIndex())
        return true;
    bool cancel = false;
    TabView_BeforeSwitch(mTabView->currentIndex(), tab, cancel);
    if (cancel)
        return false;
    mTabView->setCurrentIndex(tab);
    return true;
}

// --- The pages' sizes --------------------------------------------------------------------------

bool InvitationManager::eventFilter(QObject* watched, QEvent* event)
{
    // The pages are laid out by the tab control after the window: they follow their own size.
    if (event->type() == QEvent::Resize && (watched == mMessage->page() || watched == mPreview->page()))
        Form_Resize();
    return QWidget::eventFilter(watched, event);
}

// --- Activation and layout -------------------------------------------------------------------------

void InvitationManager::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window follows its frame's activation from its first showing on.
    const bool active = Win_FollowActivation(
        this, mFollowingActivation, mServices.commandBar(), WindowKind::Invitations, [this](bool mine) {
            // mSpellCheck also serves as the mark that this window is the active one:
            // Form_Activate sets it and Form_Deactivate clears it, so a repeated notice does
            // nothing.
            if (!mine && mMessage->mSpellCheck)
                Form_Deactivate();
            else if (mine && !mMessage->mSpellCheck && !mUnloading)
                Form_Activate();
        });
    // Covers a window that is already active at its first showing. The flag keeps this from
    // running the activation a second time if the callback has done so.
    if (active && !mMessage->mSpellCheck)
        Form_Activate();
}

void InvitationManager::Form_Activate()
{
    // Runs each step under its own handler, so that an AppError in one, such as a missing tool, is
    // logged and the later steps still run.
    auto step = [](const char* name, const auto& run) {
        try {
            run();
        } catch (const AppError& e) {
            Debug_Log(e.number(), e.text(), procedure(name));
        }
    };
    CommandBar* bar = mServices.commandBar();
    if (bar) {
        step("Form_Activate",
            [&] { MenuState(*bar, InstallationFacts::current()).ActivateWindowKind(WindowKind::Invitations); });
        step("Form_Activate", [&] {
            CommandBarBand& pane = bar->band(QStringLiteral("tbInvitePane"));
            pane.setFlags(MenuState::kPaneFlags);
            pane.setVisible(bar->tool(QStringLiteral("miVTaskPane")).checked());
        });
        step("Form_Activate", [&] {
            for (const char* name : { "miFPageSetup", "miOFormatPainter", "miFPreviewInBrowser", "miIFile",
                     "miIPicture", "miIHyperlink", "miVZoomCombo" })
                bar->tool(QLatin1String(name)).setEnabled(false);
            for (const char* name : { "miTOfficeLinks", "miTAnalyzeWithExcel" })
                bar->tool(QLatin1String(name)).setEnabled(true);
            bar->recalcLayout();
        });
    }
    step("Form_Activate", [&] { UpdateMenus(); });
    // The program's spelling checker checks the message editor as the user types.
    mMessage->mSpellCheck = true;
    step("Form_Activate", [&] { SetDictionaryLanguage(*mServices.spelling, Invitation.Language); });
    step("Form_Activate", [&] {
        // The pane must be connected to this window before the field list and the list commands
        // below are sent to it. mPaneConnected is set only if the connection succeeded, and
        // Af_OpenFile relies on it before showing the address.
        mServices.pane->Af_Connect(*this);
        mPaneConnected = true;
    });
    step("Form_Activate", [&] { mList->RefreshFieldList(); });
    step("Form_Activate", [&] { mServices.pane->SetListCommands(mList->ListSource); });
    step("Form_Activate", [&] { Form_Resize(); });
}

void InvitationManager::Form_Deactivate()
{
    mMessage->mSpellCheck = false;
    mPaneConnected = false;
}

void InvitationManager::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void InvitationManager::Form_Resize()
{
    // Layout stops once the window is going away, since late resize events can still arrive.
    if (mUnloading)
        return;
    mMessage->layOut(this);
    mPreview->layOut(this);
}

// --- Commands and menus --------------------------------------------------------------------------

bool InvitationManager::CommandHandler(CommandBarTool& Tool)
{
    return mCommands->CommandHandler(Tool);
}

void InvitationManager::UpdateMenus()
{
    mCommands->UpdateMenus();
}

bool InvitationManager::BandOpen(CommandBarBand&, bool&)
{
    return true;
}

bool InvitationManager::ComboBoxSelectionChange(CommandBarTool&)
{
    return false;
}

// --- Closing -------------------------------------------------------------------------------------

void InvitationManager::Form_Unload(bool& Cancel)
{
    try {
        Cancel = false;
        // A mailing under way waits for the mail server inside this window: the window and its
        // list stay until it has ended and the statuses are written (the exit waits too).
        if (mMailing->pSending) {
            mServices.prompter->message(
                { QStringLiteral("Please wait till sending is complete before closing the invitation."), kInvitations,
                    PromptIcon::Information });
            Cancel = true;
            UnloadCancelled = true;
            return;
        }
        // Statuses waiting for the panel database are written now; those that still cannot be
        // are kept by saving the invitation, which the question then offers.
        if (mList->ListSource == SurveyInvite::MasterPanel && !Invitation.PendingStatuses.empty()
            && !mPanelSide->WritePendingStatuses()) {
            Invitation.IsDirty = true;
            mPanelSide->TellStatusesPending(QStringLiteral("The invitation is being closed."));
        }
        if (Invitation.IsDirty || mMessage->MessageChanged) {
            switch (mServices.prompter->message(
                { QLatin1String("Do you want to save the changes you made to ") + caption() + QLatin1String("?"),
                    appBranding().ProductNameBase, PromptIcon::Warning, PromptButtons::YesNoCancel })) {
            case PromptAnswer::Yes:
                // A save that fails or is called off cancels the closing, so the changes are not
                // lost with the window.
                Cancel = !INV_FileSave(Invitation.INVFilePath);
                break;
            case PromptAnswer::No:
                break;
            default:
                Cancel = true;
                break;
            }
        }
        UnloadCancelled = Cancel;
        if (Cancel)
            return;
        // Done only after the closing is certain: a window that stays open still needs its panel
        // connection. The two flags below then keep late activation notices from running the
        // activation or deactivation steps.
        mPanelSide->closeConnection();
        mUnloading = true;
        mMessage->mSpellCheck = false;
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("Form_Unload"));
    }
}

void InvitationManager::closeEvent(QCloseEvent* event)
{
    Win_CloseEvent(event, mUnloading, [this](bool& cancel) { Form_Unload(cancel); });
}

// Closes the window on behalf of a caller and reports through Cancel whether it stayed open. The
// window is activated first, unless it is already unloading, so that its menus and pane are in
// place when the question appears.
void InvitationManager::Af_Unload(bool& Cancel)
{
    if (!mUnloading)
        Form_Activate();
    // The window's own close (or its frame's, which closes the window first) asks the question.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    const bool closed = sub ? sub->close() : close();
    Cancel = !closed;
    QCoreApplication::processEvents();
}
