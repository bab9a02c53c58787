// A mailing of an invitation to its own list, without a window: the merge of one row into a
// personal message (CreateMessage), the rows a mailing of a kind goes to, the messages of those
// rows, and what the mail library's answer makes of each row's status.
//
// The list is the respondent grid's data: row 0 holds the headers, each further row one
// recipient. A placeholder is a header between two "%" (exact, case included); "%URL%",
// "%AOL%" and "%Index%" are built in.
#pragma once

#include "host/GridStore.h"
#include "host/VlmMailApi.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

// One row merged: what its message carries.
struct MergedInvitation {
    QString address; // the recipient
    QString subject;
    QString body;
    int row = 0; // the list's row, the message's id
};

// Merges rows of a list with the invitation's survey address and AOL block.
class InvitationMerge {
public:
    InvitationMerge(const GridStore& list, QString surveyAddress, QString aolMessage);

    // The message of the row: the AOL block into the body at "%AOL%" for an address at aol.com
    // (the domain after the "@", any letter case; removed for every other address), then every
    // header's placeholder replaced by the row's cell in the survey address, the subject and the
    // body, then "%Index%" by the index, the address's blanks by "%20", and "%URL%" in the subject
    // and the body by that address. A placeholder that names no header stays as it stands.
    MergedInvitation CreateMessage(
        int Index, const QString& Address, const QString& Subject, const QString& Body, int Row) const;

    // Whether the address is at the AOL service.
    static bool isAolAddress(const QString& address);

private:
    const GridStore& mList;
    QString mSurveyAddress;
    QString mAolMessage;
};

// The invitation statuses a mailing reads and writes.
namespace InvitationStatusRules {
// Whether a row of the status belongs to a mailing of the kind (0 initial invitation, 1 to 3
// the reminders): the status is the kind as a decimal number, or empty for the initial one.
bool isDue(const QString& status, int kind);
// The status after one more message: empty and 0 to 3 rise by one; every other status (4, 50,
// 51, 90, anything else) stays.
QString raised(const QString& status);
} // namespace InvitationStatusRules

// One mailing run over the list's status column.
class InvitationMailing {
public:
    // Makes a new, empty message object of the mail library.
    using MessageFactory = std::function<VlmObject()>;

    InvitationMailing(GridStore& list, int statusColumn, int emailColumn, MessageFactory makeMessage);

    // A row a mailing goes to, with its running number among the due rows ("%Index%").
    struct DueRow {
        int row = 0;
        int index = 0;
    };

    // The rows a mailing of the kind goes to, in list order.
    std::vector<int> dueRows(int kind) const;
    // The same rows numbered from 1 in list order.
    std::vector<DueRow> numberedDueRows(int kind) const;
    // One message per row whose address is well formed (AddressChecks, the check Validate Email
    // Addresses marks by), merged with the row's index. A row with a badly formed address gets no
    // message; it goes into leftOut when one is given.
    VlmCollection buildMessages(const std::vector<DueRow>& rows, const InvitationMerge& merge, const QString& subject,
        const QString& body, std::vector<int>* leftOut = nullptr) const;
    // The messages of the due rows of the kind.
    VlmCollection buildMessages(int kind, const InvitationMerge& merge, const QString& subject, const QString& body,
        std::vector<int>* leftOut = nullptr) const
    {
        return buildMessages(numberedDueRows(kind), merge, subject, body, leftOut);
    }

    struct Outcome {
        // The library gave no result: it caught a failure of its own (written to its log).
        bool noResult = false;
        // SEND_SUCCESS or SEND_FAILURE (a batch that ended early: stopped, cut off, refused).
        int32_t result = SEND_FAILURE;
        // The messages handed to the library, and of them those it sent.
        int messages = 0;
        int sent = 0;
        // The messages the library did not send in a batch that succeeded: the server refused
        // their recipients.
        int invalid = 0;
        // Some row's status changed.
        bool changed = false;
        // The rows whose status changed.
        std::vector<int> rows;
        // The rows that got no message: their address is badly formed.
        std::vector<int> leftOut;
    };
    // Records the library's answer: a sent message's row rises; after a batch that succeeded an
    // unsent message's row becomes "Invalid E-mail Address"; after a failed batch the unsent rows
    // stay as they were; with no result at all nothing changes.
    Outcome applyResult(const QVariant& result, const VlmCollection& messages);

    // Builds the messages of the rows, sends them in one call and records the answer. The rows
    // left out for their address become "Invalid E-mail Address" too, as the ones the server
    // refused, so that no later mailing passes over them unmarked; unless the library gave no
    // result, when nothing changes.
    Outcome send(_VlmMailSession& session, const std::vector<DueRow>& rows, const InvitationMerge& merge,
        const QString& subject, const QString& body);
    // send() for the due rows of the kind.
    Outcome run(
        _VlmMailSession& session, int kind, const InvitationMerge& merge, const QString& subject, const QString& body)
    {
        return send(session, numberedDueRows(kind), merge, subject, body);
    }

private:
    GridStore& mList;
    int mStatusColumn;
    int mEmailColumn;
    MessageFactory mMakeMessage;
};

// What the box at the end of a mailing tells: the messages sent, then the messages the server
// refused (listed with its replies in the mail library's status window, "Mailer") and the
// respondents left out for a badly formed address, with the status they now have, and whether
// the mailing ended before every message was sent. Each count agrees with its noun.
QString InvitationMailing_Summary(const InvitationMailing::Outcome& outcome);
