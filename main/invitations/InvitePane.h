// The task pane "Invitation Properties" docked beside the active invitation window: two views of
// links, the message view (the message from the wizard or a file, merge fields for the subject
// or the message, the survey address with its try) and the respondent view (every command of
// the mailing list). Each link runs the operation of the window the pane is connected to.
#pragma once

#include "invitations/InvitationServices.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class CommandBar;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;

class InvitePane : public QWidget, public InvitationPane {
    Q_OBJECT
public:
    struct Services {
        // The main window's command bar (its band tbInvitePane and the tool miVTaskPane); null
        // without a main window.
        std::function<CommandBar*()> mainBar;
        // Opens the address with the desktop's handler.
        std::function<bool(const QString&)> openURL;
        // The branding names another company: the master-panel links are left out.
        bool branded = false;
    };
    explicit InvitePane(Services services, QWidget* parent = nullptr);
    ~InvitePane() override;

    // InvitationPane.
    void Af_Connect(InvitationManager& window) override;
    void SetView(int view) override;
    void SetFieldList(const QStringList& fields) override;
    void SetListCommands(int listSource) override;
    void ShowURL(const QString& address) override;

    // Shows the view (0 message, 1 respondents); with `switchTab` the window's tab follows.
    void SetView(int view, bool switchTab);
    // Enables the links that depend on the kind of list.
    void UpdatePaneLinks(int listSource, bool usesPasswords);
    // The tools of the pane's own bar.
    void TaskBar_ToolClick(const QString& tool);
    void ResetLinkUnderlines();
    // Inserts the field of the row as "%field%" where the window's focus was last.
    void ListFields_Click(int row);
    void CmdTestURL_Click();

    int view() const { return mView; }
    QAction* tool(const QString& name) const;
    QLabel* link(const QString& name) const;
    QListWidget* ListFields() const { return mListFields; }
    QLineEdit* TxtURL() const { return mTxtURL; }
    QFrame* InviteItems() const { return mInviteItems; }
    QFrame* MailingListItems() const { return mMailingListItems; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addHeading(QFrame* frame, const char* name, const QString& caption, int top);
    QLabel* addLink(QFrame* frame, const char* name, const QString& caption, int top, std::function<void()> run);
    // Runs an operation of the connected window, reporting a failure under its name.
    void runOnWindow(const char* operation, const std::function<void(InvitationManager&)>& run);
    void buildTaskBar();
    void buildMessageView();
    void buildListView();

    Services mServices;
    QPointer<InvitationManager> mWindow;
    int mView = 0;
    bool mShowingURL = false;
    QToolBar* mTaskBar = nullptr;
    QMenu* mDropDown = nullptr;
    QToolButton* mCaption = nullptr;
    QFrame* mInviteItems = nullptr;
    QFrame* mMailingListItems = nullptr;
    QListWidget* mListFields = nullptr;
    QLineEdit* mTxtURL = nullptr;
    QPushButton* mCmdTestURL = nullptr;
};

// The pane as the windows hold it: the calls go to the pane while it exists (the main window
// owns the widget once docked).
class InvitePaneLink final : public InvitationPane {
public:
    explicit InvitePaneLink(InvitePane* pane = nullptr);
    // The pane the calls go to from now on.
    void attach(InvitePane* pane) { mPane = pane; }
    InvitePane* pane() const { return mPane; }
    void Af_Connect(InvitationManager& window) override;
    void SetView(int view) override;
    void SetFieldList(const QStringList& fields) override;
    void SetListCommands(int listSource) override;
    void ShowURL(const QString& address) override;

private:
    QPointer<InvitePane> mPane;
};
