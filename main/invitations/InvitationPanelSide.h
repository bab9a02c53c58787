// The invitation window's master-panel side: the connection to the panel database, the survey's
// tables, the panelists added and their passwords, the mailing of panel rows and the statuses
// written to the panel database, with the statuses that wait for it.
//
// It works on the window's invitation and respondent list and reads the list's columns there; what it changes beyond
// them it tells the window through its callbacks.
#pragma once

#include "datastores/SqlLogin.h"

#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CoreCollection;
class Grid;
class InvitationList;
class PanelConnection;
class Prompter;
class QObject;
class Questionnaire;
class SurveyInvite;
struct PanelSample;

class InvitationPanelSide {
public:
    // What the side takes of the window's services.
    struct Services {
        Prompter& prompts;
        SqlAsk sqlAsk;
        // The panel database: a connection descriptor, "" after Cancel.
        std::function<QString()> promptPanelLocation;
        // The panelists to add, chosen over the panel's custom fields; nothing after Cancel.
        std::function<std::optional<PanelSample>(const CoreCollection& fields)> choosePanelists;
        // Makes the questionnaire's tables through the survey processor.
        std::function<void(Questionnaire& questionnaire)> createTablesOnWeb;
        // A new mail session (a VlmMailSession object).
        std::function<QSharedPointer<QObject>()> makeMailSession;
    };
    // The window's invitation and respondent list (its source and columns read when used; the
    // side sets the password and "Survey Completed" columns), and what the side tells the window.
    struct Window {
        SurveyInvite& invitation;
        InvitationList& list;
        // The window's questionnaire (none: a document opened without one).
        std::function<std::shared_ptr<Questionnaire>()> questionnaire;
        // The invitation changed: the menus follow.
        std::function<void()> changed;
        // The list got new columns: they are fitted and the field list made again.
        std::function<void()> columnsChanged;
        // The list's statuses were read: the status column's choices follow.
        std::function<void()> statusesRead;
    };

    InvitationPanelSide(Services services, Window window);
    ~InvitationPanelSide();
    InvitationPanelSide(const InvitationPanelSide&) = delete;
    InvitationPanelSide& operator=(const InvitationPanelSide&) = delete;

    // The panel store, made on first use.
    PanelConnection& Panel();
    // Closes the panel store when one was made.
    void closeConnection();
    // Asks for the panel database and connects; the list gets the master panel's columns (the
    // password column when the questionnaire asks for a password). False after Cancel or a
    // connection that failed (told).
    bool OpenPanelConnection();
    // Adds the panelists chosen in the panel filter dialog and reads their statuses for the survey.
    void CmdAddFromMasterPanel();
    // Gives the panelists who have no status yet a password: a random one each, or one for all.
    void CmdGeneratePasswords();
    // Refresh: writes the statuses still waiting for the panel database, then reads the statuses
    // of the listed panelists again from it.
    void ViewStatus();
    // Writes the status of the panelists (panel id texts) to the panel database after the
    // statuses still waiting; what cannot be written waits (it is saved with the invitation) and
    // the reason is kept for the message. True when nothing waits any more.
    bool WritePanelStatus(const QStringList& ids, int16_t status, int32_t date);
    // Writes the statuses still waiting, in order; true when none waits any more.
    bool WritePendingStatuses();
    // Why the last write to the panel database failed (the database's own text).
    QString panelFailure() const { return mPanelFailure; }
    // The master-panel mailing from its selection pass on (SendEmail with ListSource 2).
    bool SendToPanel(bool DoSend, int Kind, const QString& subject, const QString& body);
    // Tells the user that statuses of panelists are in the list but not yet in the panel database.
    void TellStatusesPending(const QString& what);
    // The statuses waiting for the panel database shown in the list over what it read.
    void ShowPendingStatuses();
    // A master-panel document's panelists read from the panel with their statuses.
    bool OpenPanelDocument();
    // The bounced panelists' status (51) written through WritePanelStatus.
    void WriteBouncedPanelists(const QStringList& ids);
    // The missing respondent table made (asked how); false when not made.
    bool MakeSurveyTables();

private:
    Services mServices;
    Window mWindow;
    std::unique_ptr<PanelConnection> mPanel;
    QString mPanelFailure;
};
