// The invitation window's side for the master panel as its list: the connection to the panel database,
// the survey's tables, the panelists added and their passwords, the mailing of panel rows and the
// statuses written to the panel database.
//
// A status the window cannot write (the database refused it after the store's own retries) stays
// in the list and waits in the invitation (SurveyInvite::PendingStatuses): it is written before
// anything else goes to the panel (Refresh, the next mailing, a status edit, a bounce file,
// closing the window, opening the saved invitation), and a mailing is refused while it cannot be
// written, because the database would otherwise send the same panelists their message again.
#include "InvitationPanelSide.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/MailComponent.h"
#include "datastores/DatabaseX.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/SurveyTables.h"
#include "host/AppError.h"
#include "host/AppWaitCursor.h"
#include "host/CoreCollection.h"
#include "host/CoreRandom.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/VlmMailApi.h"
#include "host/gui/Grid.h"
#include "invitations/InvitationList.h"
#include "invitations/core/InvitationLists.h"
#include "invitations/core/InvitationMailing.h"
#include "invitations/core/SurveyInvite.h"
#include "invitations/panel/PanelConnection.h"
#include "model/Questionnaire.h"
#include "platform/InputBoxEx.h"
#include "platform/ListDialog.h"
#include "textlib/MiscHelpers.h"
#include "webgen/SurveyConfig.h"
#include "websettings/WebProperties.h"

#include <QHash>

namespace {

const QLatin1String kCrLf("\r\n");

CoreCollection collectionOf(const QStringList& texts)
{
    return CoreCollection::fromStringList(texts);
}

QString panelists(qsizetype count)
{
    return CountedText(count, u"panelist", u"panelists");
}

} // namespace

InvitationPanelSide::InvitationPanelSide(Services services, Window window)
    : mServices(std::move(services))
    , mWindow(std::move(window))
{
}

InvitationPanelSide::~InvitationPanelSide() = default;

// Goes to mPanel directly and not through Panel(), which would make a connection object just to
// close it. Without one there is nothing to do.
void InvitationPanelSide::closeConnection()
{
    if (mPanel)
        mPanel->CloseConnection();
}

// Makes the connection object at the first use and keeps it, so that every method here works on
// the same connection. The object alone is not yet connected; methods that need the database open
// test isConnected().
PanelConnection& InvitationPanelSide::Panel()
{
    if (!mPanel)
        mPanel = std::make_unique<PanelConnection>(mServices.prompts, mServices.sqlAsk);
    return *mPanel;
}

// Asks where the panel is, connects, and leaves the list with its heading row alone, ready to be
// filled. False when no location was given, the connection failed or an AppError was thrown; the
// last is only logged, so the caller has to act on the result.
bool InvitationPanelSide::OpenPanelConnection()
{
    try {
        const QString descriptor = mServices.promptPanelLocation();
        if (descriptor.isEmpty())
            return false;
        {
            const AppWaitCursor wait;
            if (!Panel().OpenConnection(descriptor))
                return false;
        }
        // Settled before the headings are made, because UsesPassword decides the columns below.
        // Without a questionnaire the invitation keeps the values it has.
        if (mWindow.questionnaire()) {
            mWindow.invitation.TableName = mWindow.questionnaire()->Properties()->TableName();
            mWindow.invitation.UsesPassword = HasPasswordField(*mWindow.questionnaire());
        }
        // Shrinking the store to one cell drops the rows and columns of the earlier list;
        // SetColHeadings then builds the heading row.
        mWindow.list.grid().fillStore([&](GridStore& store) {
            store.resize(1, 1);
            Panel().SetColHeadings(store, true, mWindow.invitation.UsesPassword);
        });
        mWindow.list.grid().setFixedRows(1);
        mWindow.list.grid().setFixedCols(0);
        // 0 stands for "no password column", which is why the code that uses the column tests for
        // a value above 0.
        mWindow.list.PasswordColumn = mWindow.invitation.UsesPassword ? 6 : 0;
        // The completed mark is in the last column, so this is read only after the headings have
        // set the column count: a grid of 9 columns gives 8. SendToPanel works out the same column
        // for itself.
        mWindow.list.CompletedColumn = mWindow.list.grid().Cols() - 1;
        mWindow.columnsChanged();
        return true;
    } catch (const AppError& e) {
        App_RestoreCursor();
        Debug_Log(e.number(), e.text(), QStringLiteral("Invites.OpenPanelConnection"));
        return false;
    }
}

// Offers to make the survey's missing tables. The choice counts from 1 (1 ODBC, 2 the Web), and 0
// or less means that none was made. False as well without a questionnaire, since the tables are
// made from it.
bool InvitationPanelSide::MakeSurveyTables()
{
    mServices.prompts.message({ QStringLiteral("Respondent Table Not Found."), QStringLiteral("Invitation Manager"),
        PromptIcon::Information });
    const int choice = ListDialog::GetChoiceIndex(mServices.prompts, QStringLiteral("using ODBC|using the Web"), 0,
        QStringLiteral("Do you want to create the tables now?"), 1, false);
    if (choice <= 0 || !mWindow.questionnaire())
        return false;
    if (choice == 1) {
        // The store takes over the panel's open connection, driver type and schema, so the tables
        // are created in the database where the panel is and the user is not asked for a location
        // again.
        SQLDataConnection store(mServices.prompts, mServices.sqlAsk);
        store.SetConnection(Panel().GetConnection(), Panel().GetDriverType());
        store.setSchemaName(Panel().schemaName());
        const AppWaitCursor wait;
        return db_CreateTablesWithConnection(mServices.prompts, *mWindow.questionnaire(), store);
    }
    // The Web way is handed to the window's service; true here means that the call returned.
    mServices.createTablesOnWeb(*mWindow.questionnaire());
    return true;
}

// Turns a saved master-panel invitation back into a live list: the stored ids are collected, the
// connection is opened, waiting statuses are written, and the rows are read afresh from the panel.
// Only the ids are taken from the stored list. False only when the connection could not be opened.
bool InvitationPanelSide::OpenPanelDocument()
{
    // The ids the document keeps, before the grid takes the master panel's columns.
    QStringList ids;
    const VlmTable& stored = mWindow.invitation.InviteList();
    // Row 0 holds the headings. Rows without an id cannot be looked up in the panel and are left
    // out.
    for (int32_t row = 1; row < stored.Rows(); ++row) {
        const QString id = stored.Cell(row, mWindow.list.IdColumn);
        if (!id.isEmpty())
            ids << id;
    }
    const QString tableName = mWindow.invitation.TableName;
    const bool usesPassword = mWindow.invitation.UsesPassword;
    if (!OpenPanelConnection())
        return false;
    // A document opened without its questionnaire keeps its own survey.
    if (!mWindow.questionnaire()) {
        mWindow.invitation.TableName = tableName;
        mWindow.invitation.UsesPassword = usesPassword;
    }
    // What waited when the invitation was saved goes to the database before the list is read
    // from it.
    const bool written = WritePendingStatuses();
    // With no ids the grid keeps the heading row that OpenPanelConnection made.
    if (!ids.isEmpty()) {
        const CoreCollection panelIds = collectionOf(ids);
        mWindow.list.grid().fillStore([&](GridStore& store) {
            Panel().ViewSelected(store, panelIds, mWindow.invitation.TableName, int16_t(mWindow.list.PasswordColumn));
        });
    }
    // The rows just read show what the database has, so statuses that are still waiting are laid
    // over them.
    ShowPendingStatuses();
    if (!written)
        TellStatusesPending(QStringLiteral("This invitation was saved with statuses the panel database did not have."));
    // Statuses that could not be written do not fail the opening: they stay in the invitation and
    // are tried again later.
    return true;
}

// Writes the waiting statuses oldest first and takes each entry off only when the database has
// accepted it, stopping at the first failure. With three entries of which the second is refused,
// the first is gone, two remain and the result is false. The reason is left in mPanelFailure for
// TellStatusesPending.
bool InvitationPanelSide::WritePendingStatuses()
{
    // Nothing waiting is a success even without a connection.
    if (mWindow.invitation.PendingStatuses.empty())
        return true;
    if (!Panel().isConnected()) {
        mPanelFailure = QStringLiteral("The invitation is not connected to the panel database.");
        return false;
    }
    while (!mWindow.invitation.PendingStatuses.empty()) {
        const PendingStatus& pending = mWindow.invitation.PendingStatuses.front();
        // The entry's own date is written, the moment the status arose and not that of a later
        // retry. The null argument means that no passwords go along; those are written only with
        // the first status, in SendToPanel.
        if (!Panel().UpdateSurveyStatus(
                collectionOf(pending.ids), mWindow.invitation.TableName, pending.status, pending.date, nullptr)) {
            mPanelFailure = Panel().lastStatusFailure();
            return false;
        }
        // Erasing ends the life of the reference "pending", so it must stay the last step of the
        // round.
        mWindow.invitation.PendingStatuses.erase(mWindow.invitation.PendingStatuses.begin());
    }
    mPanelFailure.clear();
    return true;
}

// The new status joins the end of the queue before anything is written, so a failure cannot lose
// it and a panelist's older status never overwrites a newer one. With no ids the call still tries
// what was waiting before.
bool InvitationPanelSide::WritePanelStatus(const QStringList& ids, int16_t status, int32_t date)
{
    if (!ids.isEmpty())
        mWindow.invitation.PendingStatuses.push_back(PendingStatus { status, date, ids });
    return WritePendingStatuses();
}

// Called right after a failed write, while mPanelFailure still holds its reason. The text "what"
// says what did succeed and opens the message.
void InvitationPanelSide::TellStatusesPending(const QString& what)
{
    // Adds up the ids of all entries: one entry of 3 and one of 2 give 5.
    qsizetype count = 0;
    for (const PendingStatus& pending : mWindow.invitation.PendingStatuses)
        count += pending.ids.size();
    mServices.prompts.message({ what + kCrLf + QLatin1String("The status of ") + panelists(count)
            + QLatin1String(" is in the list but not yet in the panel database:") + kCrLf + mPanelFailure + kCrLf
            + kCrLf
            + QLatin1String("It is written when you choose Refresh, before the next mailing and when the invitation "
                            "is closed. Saving the invitation keeps it until then."),
        QStringLiteral("Survey Invitations"), PromptIcon::Warning });
}

// Lays the waiting statuses over rows read from the database, which would otherwise show the older
// ones. It has to follow each fill that reads statuses while entries may be waiting. It changes
// cells only; the queue stays as it is.
void InvitationPanelSide::ShowPendingStatuses()
{
    // A grid too narrow to have the id column has no rows that could be matched.
    if (mWindow.invitation.PendingStatuses.empty() || mWindow.list.IdColumn >= mWindow.list.grid().Cols())
        return;
    // Rows are found by the id as a number, so one pass over the grid serves all entries. Texts
    // that give no number are skipped on both sides.
    QHash<int32_t, int> rows;
    for (int r = 1; r < mWindow.list.grid().Rows(); ++r) {
        if (const std::optional<int32_t> id
            = PanelConnection::PanelIdOf(mWindow.list.grid().TextMatrix(r, mWindow.list.IdColumn)))
            rows.insert(*id, r);
    }
    // Entries are applied in the order they were queued, so the newest wins: a panelist with 1
    // waiting and then 2 ends up showing 2. Panelists not in the list are passed over.
    for (const PendingStatus& pending : mWindow.invitation.PendingStatuses) {
        for (const QString& text : pending.ids) {
            const std::optional<int32_t> id = PanelConnection::PanelIdOf(text);
            if (id && rows.contains(*id))
                mWindow.list.grid().setTextMatrix(
                    rows.value(*id), mWindow.list.StatusColumn, QString::number(pending.status));
        }
    }
}

// Refresh: waiting statuses are written first, so that the reading that follows already brings
// them back. Those that could not be written are laid over the result, and the user is told after
// the list is up to date.
void InvitationPanelSide::ViewStatus()
{
    guarded(QStringLiteral("Invites.ViewStatus"), [&] {
        // A master-panel list is connected from its opening to its closing.
        if (mWindow.list.ListSource != SurveyInvite::MasterPanel || !Panel().isConnected())
            return;
        const bool written = WritePendingStatuses();
        {
            const AppWaitCursor wait;
            mWindow.list.grid().fillStore([&](GridStore& store) {
                Panel().ViewStatus(store, mWindow.invitation.TableName, int16_t(mWindow.list.PasswordColumn));
            });
            ShowPendingStatuses();
        }
        if (!written)
            TellStatusesPending(QStringLiteral("The list was read again from the panel database."));
    });
}

// The bounce status goes through the queue like any other, behind whatever was waiting. An empty
// list of ids still makes the older entries be tried.
void InvitationPanelSide::WriteBouncedPanelists(const QStringList& ids)
{
    if (!WritePanelStatus(ids, int16_t(InviteStatus::BouncedBack), TimeSinceEpoch()))
        TellStatusesPending(QStringLiteral("The bounced panelists are marked in the list."));
}

// Adds a sample of panelists chosen by the user to the list. An own list gets an explanation; a
// list without a connection, or a cancelled choice, ends the command with nothing changed.
void InvitationPanelSide::CmdAddFromMasterPanel()
{
    guarded(QStringLiteral("Invites.CmdAddFromMasterPanel"), [&] {
        if (mWindow.list.ListSource == SurveyInvite::OwnList) {
            mServices.prompts.message(
                { QStringLiteral("This feature requires Using a Master Panel"), appBranding().ProductNameBase });
            return;
        }
        if (mWindow.list.ListSource != SurveyInvite::MasterPanel || !Panel().isConnected())
            return;
        const std::optional<CoreCollection> fields = Panel().CustomFields();
        if (!fields)
            return;
        const std::optional<PanelSample> sample = mServices.choosePanelists(*fields);
        if (!sample)
            return;
        mWindow.list.grid().fillStore([&](GridStore& store) {
            PanelConnection& panel = Panel();
            switch (sample->SampleType) {
            case PanelSample::Filtered:
                // Without a filter no panelists are fetched, but the statuses are still read
                // below.
                if (sample->Filter)
                    panel.ViewFiltered(store, *sample->Filter);
                break;
            case PanelSample::All:
                panel.LoadAll(store, true, true);
                break;
            case PanelSample::Random:
                panel.ViewRandom(store, *sample);
                break;
            case PanelSample::Completed:
                panel.ViewCompleted(store, *sample);
                break;
            case PanelSample::NotCompleted:
                panel.ViewNotCompleted(store, *sample);
                break;
            case PanelSample::Invited:
                panel.ViewInvited(store, *sample);
                break;
            // Every sample type not named above is treated as "not invited".
            default:
                panel.ViewNotInvited(store, *sample);
                break;
            }
            // Runs after the sample and within the same fill, so the rows just fetched get their
            // survey status too.
            panel.ViewStatus(store, mWindow.invitation.TableName, int16_t(mWindow.list.PasswordColumn));
        });
        ShowPendingStatuses();
        mWindow.statusesRead();
        mWindow.invitation.IsDirty = true;
        mWindow.changed();
    });
}

// Fills the password column for rows that have no status yet. All questions are asked before the
// first cell is changed, so cancelling any of them leaves the list as it was.
void InvitationPanelSide::CmdGeneratePasswords()
{
    guarded(QStringLiteral("Invites.CmdGeneratePasswords"), [&] {
        if (!mWindow.invitation.UsesPassword && mWindow.list.ListSource == SurveyInvite::OwnList) {
            mServices.prompts.message(
                { QStringLiteral("This feature requires Using a Master Panel"), appBranding().ProductNameBase });
            return;
        }
        const int kind = ListDialog::GetChoiceIndex(mServices.prompts,
            QStringLiteral("Random Password|Same Password for all Panelists"), 0,
            QStringLiteral("Select Password Type"), 1, false);
        if (kind <= 0)
            return;
        QString same;
        // Only the shared password (kind 2) is asked for; an empty answer counts as Cancel.
        if (kind == 2) {
            same = InputBoxEx::Af_Open(
                mServices.prompts, QStringLiteral("Password"), QStringLiteral("Select a password"), QString());
            if (same.isEmpty())
                return;
        }
        // The answer is 1 for Yes and 2 for No; a closed dialog gives 0 or less.
        const int overwrite = ListDialog::GetChoiceIndex(mServices.prompts, QStringLiteral("Yes|No"), 0,
            QStringLiteral("Overwrite existing Passwords's?"), 1, false);
        if (overwrite <= 0)
            return;
        Grid& grid = mWindow.list.grid();
        if (mWindow.list.PasswordColumn <= 0 || mWindow.list.PasswordColumn >= grid.Cols())
            return;
        // The passwords in the column, without regard to case, for the redraws.
        QHash<QString, int> inUse;
        // Counts uses and does not just note them, because several rows may share a password: it
        // is free again only when its last row gives it up.
        for (int r = 1; r < grid.Rows(); ++r) {
            const QString password = grid.TextMatrix(r, mWindow.list.PasswordColumn);
            if (!password.isEmpty())
                inUse[password.toCaseFolded()]++;
        }
        // Drawn from the system's source of random numbers: a password must not be guessed from
        // the ones beside it.
        const QString& alphabet = CoreRandom::alphabet();
        // Eight characters, each picked separately; bounded() stays below the alphabet's size, so
        // the index is in range. The text starts uninitialized because the loop sets every
        // position.
        const auto draw = [&] {
            QString text(8, Qt::Uninitialized);
            for (int i = 0; i < 8; ++i)
                text[i] = alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size()))));
            return text;
        };
        for (int r = 1; r < grid.Rows(); ++r) {
            // A row with a status already has its password in the panel database, as SendToPanel
            // writes the two together and later updates carry none. A new one here would differ
            // from the stored one.
            if (!grid.TextMatrix(r, mWindow.list.StatusColumn).isEmpty())
                continue;
            const QString old = grid.TextMatrix(r, mWindow.list.PasswordColumn);
            // With "No" only rows without a password are filled.
            if (!old.isEmpty() && overwrite == 2)
                continue;
            QString password = same;
            if (kind == 1) {
                password = draw();
                // Redraws while the password is in use in any letter case, at most ten times, so
                // the loop ends however full the column is.
                for (int redraws = 0; inUse.value(password.toCaseFolded()) > 0 && redraws < 10; ++redraws)
                    password = draw();
            }
            // The old password is given up only after the new one is drawn. A count of 2 falls to
            // 1 and stays reserved for the other row; a count of 1 falls to 0 and the entry is
            // removed.
            if (!old.isEmpty() && --inUse[old.toCaseFolded()] <= 0)
                inUse.remove(old.toCaseFolded());
            inUse[password.toCaseFolded()]++;
            grid.setTextMatrix(r, mWindow.list.PasswordColumn, password);
        }
        mWindow.invitation.IsDirty = true;
        mWindow.changed();
    });
}

// Mails the panelists due for the mailing Kind, or, without DoSend, only raises their statuses
// because another program sends the messages. The order is: choose the rows, enter first-time
// panelists in the database, send or raise, then queue and write the new statuses.
bool InvitationPanelSide::SendToPanel(bool DoSend, int Kind, const QString& subject, const QString& body)
{
    Grid& grid = mWindow.list.grid();
    // The store is changed directly, which does not tell the grid; each group of changes is
    // therefore followed by cellsChanged.
    GridStore& list = grid.data();
    const int completedColumn = grid.Cols() - 1;
    // The selection pass: the due rows in order (each counted for "%Index%"), of which those of
    // panelists who have not completed the survey and may be mailed are used.
    struct Due {
        int row;
        int index;
    };
    std::vector<Due> candidates;
    QStringList candidateIds;
    int index = 0;
    for (int r = 1; r < list.rows(); ++r) {
        if (!InvitationStatusRules::isDue(list.text(r, mWindow.list.StatusColumn), Kind))
            continue;
        // Counted before the completed and hidden rows drop out, so a row's number does not depend
        // on them: of due rows 2, 5 and 7 with 5 completed, rows 2 and 7 get 1 and 3.
        ++index;
        if (list.text(r, completedColumn) == QLatin1String("True"))
            continue;
        // Hidden rows are left out only when another program mails; a mailing sent from here uses
        // them too.
        if (!DoSend && grid.rowHidden(r))
            continue;
        candidates.push_back({ r, index });
        candidateIds << list.text(r, mWindow.list.IdColumn);
    }
    std::vector<bool> mailable;
    {
        const AppWaitCursor wait;
        // The answers are matched to the candidates by position, so candidates and candidateIds
        // have to grow together.
        mailable = Panel().ValidateForMailing(candidateIds);
    }
    std::vector<Due> used;
    QStringList firstIds;
    QStringList passwords;
    std::vector<int> firstRows;
    for (size_t i = 0; i < candidates.size(); ++i) {
        // A candidate without an answer counts as not mailable.
        if (i >= mailable.size() || !mailable[i])
            continue;
        const int r = candidates[i].row;
        used.push_back(candidates[i]);
        // An empty status marks a panelist not yet entered for this survey; one who has a status
        // is already there.
        if (list.text(r, mWindow.list.StatusColumn).isEmpty()) {
            firstIds << list.text(r, mWindow.list.IdColumn);
            // An empty text is added when there is no password column, to keep the passwords in
            // step with the ids.
            if (mWindow.invitation.UsesPassword)
                passwords << (mWindow.list.PasswordColumn > 0 ? list.text(r, mWindow.list.PasswordColumn) : QString());
            firstRows.push_back(r);
        }
    }

    // The first statuses (and passwords) go to the database before anything is sent: a panelist
    // the database does not know is never mailed.
    if (!firstIds.isEmpty()) {
        const CoreCollection ids = collectionOf(firstIds);
        const CoreCollection passwordItems = collectionOf(passwords);
        bool added = false;
        {
            const AppWaitCursor wait;
            // Written at once and not through the queue, because the mailing may go on only if
            // this succeeds. The passwords go along only for a survey that uses them.
            added = Panel().UpdateSurveyStatus(ids, mWindow.invitation.TableName, 0, TimeSinceEpoch(),
                mWindow.invitation.UsesPassword ? &passwordItems : nullptr);
        }
        if (!added) {
            // Nothing is sent. The groups of panelists written before the failure have their
            // status now: the list reads it, so that the next mailing does not add them again.
            mPanelFailure = Panel().lastStatusFailure();
            grid.fillStore([&](GridStore& store) {
                Panel().ViewStatus(store, mWindow.invitation.TableName, int16_t(mWindow.list.PasswordColumn));
            });
            ShowPendingStatuses();
            return false;
        }
        // The list follows only after the database accepted the entries, so "0" in a cell means
        // that the panelist is entered there.
        for (const int r : firstRows)
            list.setText(r, mWindow.list.StatusColumn, QStringLiteral("0"));
        grid.cellsChanged(GridRect { 1, mWindow.list.StatusColumn, grid.Rows() - 1, mWindow.list.StatusColumn });
        mWindow.invitation.IsDirty = true;
    }

    QStringList sentIds;
    QStringList invalidIds;
    InvitationMailing::Outcome outcome;
    if (DoSend) {
        const AppWaitCursor wait;
        const VlmObject sessionObject = mServices.makeMailSession();
        _VlmMailSession* session = VlmMail_cast<_VlmMailSession>(sessionObject);
        // Thrown after the first statuses were written, so panelists just entered keep their "0".
        if (!session)
            throw AppError(429, QStringLiteral("The mail library made no mail session."));
        const InvitationMerge merge(list, mWindow.invitation.URL, mWindow.invitation.AOLMessage);
        std::vector<InvitationMailing::DueRow> rows;
        rows.reserve(used.size());
        for (const Due& due : used)
            rows.push_back({ due.row, due.index });
        InvitationMailing mailing(list, mWindow.list.StatusColumn, mWindow.list.EmailColumn,
            [this] { return MailComponent_Create(mServices.prompts, VlmMailIds::kVlmMessageClass); });
        outcome = mailing.send(*session, rows, merge, subject, body);
        // A panelist refused by the server or left out for a badly formed address is an invalid
        // address in the panel too; the others were sent.
        const QString invalid = QString::number(InviteStatus::InvalidAddress);
        // The mailing has already put each row's new status into the list; reading it back sorts
        // the ids into sent and invalid.
        for (const int r : outcome.rows)
            (list.text(r, mWindow.list.StatusColumn) == invalid ? invalidIds : sentIds)
                << list.text(r, mWindow.list.IdColumn);
        if (outcome.changed) {
            grid.cellsChanged(GridRect { 1, mWindow.list.StatusColumn, grid.Rows() - 1, mWindow.list.StatusColumn });
            mWindow.invitation.IsDirty = true;
        }
    } else {
        // Mailed by another program: the rows used rise as their messages would. Rows of
        // panelists who completed the survey or may not be mailed keep their status, in the list
        // as in the database.
        for (const Due& due : used) {
            const QString before = list.text(due.row, mWindow.list.StatusColumn);
            const QString after = InvitationStatusRules::raised(before);
            // A status that the rules do not raise needs no write, so its id is not queued.
            if (after == before)
                continue;
            list.setText(due.row, mWindow.list.StatusColumn, after);
            sentIds << list.text(due.row, mWindow.list.IdColumn);
        }
        if (!sentIds.isEmpty()) {
            grid.cellsChanged(GridRect { 1, mWindow.list.StatusColumn, grid.Rows() - 1, mWindow.list.StatusColumn });
            mWindow.invitation.IsDirty = true;
        }
    }
    mWindow.changed();
    // Returns before anything is queued, so no status of this mailing goes to the panel database.
    if (outcome.noResult) {
        mServices.prompts.message({ QStringLiteral("The invitations were not sent: the mail library ran into an error. "
                                                   "No status was changed.\r\nThe cause was written to the system log "
                                                   "(journalctl -t VlmMail)."),
            QStringLiteral("Send Mail"), PromptIcon::Critical });
        return false;
    }
    // One time for both entries, so the sent and the invalid ones carry the same date.
    const int32_t now = TimeSinceEpoch();
    // A mailing of Kind 0 is stored as status 1, of Kind 1 as status 2. Queuing before writing
    // keeps the statuses in the invitation if the database refuses them.
    if (!sentIds.isEmpty())
        mWindow.invitation.PendingStatuses.push_back(PendingStatus { int16_t(Kind + 1), now, sentIds });
    if (!invalidIds.isEmpty())
        mWindow.invitation.PendingStatuses.push_back(
            PendingStatus { int16_t(InviteStatus::InvalidAddress), now, invalidIds });
    bool written = false;
    {
        const AppWaitCursor wait;
        written = WritePendingStatuses();
    }
    if (!written) {
        // The message opens with the mailing's own result, since the messages may well have gone
        // out. False from here means that statuses are waiting, not that nothing was sent.
        TellStatusesPending(DoSend ? InvitationMailing_Summary(outcome)
                                   : QStringLiteral("The statuses of the respondents were raised in the list."));
        return false;
    }
    // With another program doing the mailing, success is reported by the return value alone.
    if (DoSend)
        mServices.prompts.message(
            { InvitationMailing_Summary(outcome), QStringLiteral("Send Mail"), PromptIcon::Information });
    return true;
}
