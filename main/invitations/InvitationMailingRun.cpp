// The mailing of the invitation window: the guards and questions, then one merged message per due
// row of the invitation's own list handed to the mail library in one call, and the statuses of
// the rows recorded from its answer (invitecore's InvitationMailing). The master panel's mailing
// goes on in InvitationPanelSide.cpp.
#include "InvitationMailingRun.h"

#include "InvitationPanelSide.h"

#include "appenv/MailComponent.h"
#include "host/AppError.h"
#include "host/AppWaitCursor.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/VlmMailApi.h"
#include "host/gui/Grid.h"
#include "invitations/InvitationList.h"
#include "invitations/core/InvitationMailing.h"
#include "invitations/core/SurveyInvite.h"
#include "platform/InputBoxEx.h"
#include "platform/ListDialog.h"
#include "richtextui/RichTextView.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {

const QLatin1String kInvitations("Survey Invitations");

// Ends the mailing's state on every way out of it.
struct SendingFlag {
    explicit SendingFlag(bool& flag)
        : mFlag(flag)
    {
        mFlag = true;
    }
    ~SendingFlag() { mFlag = false; }
    SendingFlag(const SendingFlag&) = delete;
    SendingFlag& operator=(const SendingFlag&) = delete;

private:
    bool& mFlag;
};

} // namespace

InvitationMailingRun::InvitationMailingRun(
    Prompter& prompts, std::function<QSharedPointer<QObject>()> makeMailSession, Window window)
    : mPrompts(prompts)
    , mMakeMailSession(std::move(makeMailSession))
    , mWindow(std::move(window))
{
}

bool InvitationMailingRun::SendEmail(bool DoSend, int Kind)
{
    if (pSending) {
        mPrompts.message(
            { QStringLiteral("Mailing Already in Progress.\r\nPlease wait until previous mailing is complete"),
                kInvitations, PromptIcon::Information });
        return false;
    }
    if (mWindow.list.ListSource == SurveyInvite::NoSource || mWindow.list.grid().Rows() <= 1) {
        mPrompts.message(
            { QStringLiteral("The message could not be sent.\r\nYou must specify some recipients for this message."),
                kInvitations, PromptIcon::Warning });
        return false;
    }
    // Set before anything lets the event loop run: a second Send Now, closing the window or
    // leaving the program all wait for this mailing.
    const SendingFlag sending(pSending);
    try {
        // Statuses of an earlier mailing that the panel database does not have yet go first: a
        // mailing without them would reach their panelists again.
        if (mWindow.list.ListSource == SurveyInvite::MasterPanel && !mWindow.panelSide().WritePendingStatuses()) {
            mPrompts.message(
                { QStringLiteral("The mailing was not started: the statuses of an earlier mailing are not yet "
                                 "in the panel database, and they still cannot be written:")
                        + QLatin1String("\r\n") + mWindow.panelSide().panelFailure(),
                    kInvitations, PromptIcon::Warning });
            return false;
        }
        if (DoSend) {
            if (mWindow.invitation.URL.isEmpty()) {
                const QString answer = InputBoxEx::Af_Open(mPrompts,
                    QStringLiteral("What is the link or web address where the survey can be found?"),
                    QStringLiteral("No URL Specified"), QString());
                if (answer.isEmpty()) {
                    mPrompts.message({ QStringLiteral("No URL Specified\r\nPlease go back and correct."), kInvitations,
                        PromptIcon::Warning });
                    return false;
                }
                mWindow.invitation.URL = answer;
                mWindow.invitation.IsDirty = true;
                mWindow.addressGiven(answer);
            }
            const int choice = ListDialog::GetChoiceIndex(mPrompts,
                QStringLiteral("Initial Invitation|First Reminder|Second Reminder|Third Reminder"), 0,
                QStringLiteral("Send Invitation"), 1, false);
            if (choice <= 0)
                return false;
            Kind = choice - 1;
        }
        mWindow.showMessage();
        QCoreApplication::processEvents();
        if (mWindow.list.ListSource == SurveyInvite::MasterPanel)
            return mWindow.panelSide().SendToPanel(
                DoSend, Kind, mWindow.subject(), mWindow.message().replace(u'\n', QLatin1String("\r\n")));
        if (!DoSend) {
            // The list was mailed by another program: the rows the caller left shown rise as
            // their messages would.
            bool changed = false;
            for (int r = 1; r < mWindow.list.grid().Rows(); ++r) {
                if (mWindow.list.grid().rowHidden(r) || mWindow.list.StatusColumn >= mWindow.list.grid().Cols())
                    continue;
                const QString before = mWindow.list.grid().TextMatrix(r, mWindow.list.StatusColumn);
                const QString after = InvitationStatusRules::raised(before);
                if (after != before) {
                    mWindow.list.grid().setTextMatrix(r, mWindow.list.StatusColumn, after);
                    changed = true;
                }
            }
            if (changed)
                mWindow.invitation.IsDirty = true;
            mWindow.changed();
            return true;
        }
        const QString subject = mWindow.subject();
        const QString body = mWindow.message().replace(u'\n', QLatin1String("\r\n"));
        InvitationMailing::Outcome outcome;
        {
            const AppWaitCursor wait;
            const VlmObject sessionObject = mMakeMailSession();
            _VlmMailSession* session = VlmMail_cast<_VlmMailSession>(sessionObject);
            if (!session)
                throw AppError(429, QStringLiteral("The mail library made no mail session."));
            const InvitationMerge merge(
                mWindow.list.grid().store(), mWindow.invitation.URL, mWindow.invitation.AOLMessage);
            InvitationMailing mailing(mWindow.list.grid().data(), mWindow.list.StatusColumn, mWindow.list.EmailColumn,
                [this] { return MailComponent_Create(mPrompts, VlmMailIds::kVlmMessageClass); });
            outcome = mailing.run(*session, Kind, merge, subject, body);
            if (outcome.changed) {
                mWindow.list.grid().cellsChanged(GridRect {
                    1, mWindow.list.StatusColumn, mWindow.list.grid().Rows() - 1, mWindow.list.StatusColumn });
                mWindow.invitation.IsDirty = true;
            }
            // The addresses left out are framed as Validate Email Addresses frames them.
            for (const int r : outcome.leftOut)
                mWindow.list.frameBadAddress(r);
        }
        mWindow.changed();
        if (outcome.noResult) {
            mPrompts.message({ QStringLiteral("The invitations were not sent: the mail library ran into an error. "
                                              "No status was changed.\r\nThe cause was written to the system log "
                                              "(journalctl -t VlmMail)."),
                QStringLiteral("Send Mail"), PromptIcon::Critical });
            return false;
        }
        const QString told = InvitationMailing_Summary(outcome);
        mPrompts.message({ told, QStringLiteral("Send Mail"), PromptIcon::Information });
        return true;
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("Invites.SendEmail"));
        return false;
    }
}
