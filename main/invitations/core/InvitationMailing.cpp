/*
 * Turns rows of a recipient list into personal mail messages, has a mail session send them and
 * writes the new statuses back into the list. Control runs from the due rows through buildMessages
 * to SendMessages and applyResult, after which send marks the rows that got no message. The row
 * number travels as the message's id and is the link back to the list, so rows must not be added,
 * removed or reordered between building the messages and applying the result. The Outcome
 * collected on the way is what the summary puts into words.
 */
#include "InvitationMailing.h"

#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CountedText.h"
#include "host/Runtime.h"
#include "invitations/core/AddressChecks.h"
#include "invitations/core/InvitationLists.h"

#include <memory>

namespace {

const QLatin1String kAolDomain("aol.com");

QString placeholder(const QString& name)
{
    return u'%' + name + u'%';
}

} // namespace

// --- The merge -------------------------------------------------------------------------------------

InvitationMerge::InvitationMerge(const GridStore& list, QString surveyAddress, QString aolMessage)
    : mList(list)
    , mSurveyAddress(std::move(surveyAddress))
    , mAolMessage(std::move(aolMessage))
{
}

// Compares everything after the last "@", so a subdomain such as "mail.aol.com" does not match.
// Blanks around the address are ignored.
bool InvitationMerge::isAolAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    const qsizetype at = trimmed.lastIndexOf(u'@');
    return at >= 0 && trimmed.mid(at + 1).compare(kAolDomain, Qt::CaseInsensitive) == 0;
}

MergedInvitation InvitationMerge::CreateMessage(
    int Index, const QString& Address, const QString& Subject, const QString& Body, int Row) const
{
    MergedInvitation merged;
    QString url = mSurveyAddress;
    QString subject = Subject;
    QString body = Body;
    // The AOL block goes in first, so that its placeholders are merged with the rest.
    body.replace(QLatin1String("%AOL%"), isAolAddress(Address) ? mAolMessage : QString());
    // With a row outside the list the header placeholders stay, while the built-in ones are still
    // filled.
    if (Row >= 0 && Row < mList.rows()) {
        for (int c = 0; c < mList.cols(); ++c) {
            // An empty header would make the placeholder "%%", so its column is passed over.
            const QString header = mList.text(0, c);
            if (header.isEmpty())
                continue;
            const QString field = placeholder(header);
            const QString value = mList.text(Row, c);
            url.replace(field, value);
            subject.replace(field, value);
            body.replace(field, value);
        }
    }
    // The built-in names come after the headers: a list column named "Index" or "URL" therefore
    // takes the placeholder first.
    const QString index = QString::number(Index);
    url.replace(QLatin1String("%Index%"), index);
    subject.replace(QLatin1String("%Index%"), index);
    body.replace(QLatin1String("%Index%"), index);
    // Blanks are encoded only after the merge. Done earlier, this would turn "%Panel Id%" into
    // "%Panel%20Id%", which no longer matches its header; done here, a cell "A 7" arrives in the
    // address as "A%207".
    url.replace(u' ', QLatin1String("%20"));
    subject.replace(QLatin1String("%URL%"), url);
    body.replace(QLatin1String("%URL%"), url);
    merged.address = Address;
    merged.subject = subject;
    merged.body = body;
    merged.row = Row;
    return merged;
}

// --- Statuses --------------------------------------------------------------------------------------

bool InvitationStatusRules::isDue(const QString& status, int kind)
{
    // The comparison is by text, so "01" or " 1" is not due for kind 1.
    return status == QString::number(kind) || (kind == 0 && status.isEmpty());
}

QString InvitationStatusRules::raised(const QString& status)
{
    // An empty status counts as 0, as in isDue, and so becomes "1", which makes the row due for
    // the first reminder.
    if (status.isEmpty())
        return QStringLiteral("1");
    bool number = false;
    // "3" becomes "4", where the rise ends. "03" parses as 3 but differs from the rewritten "3",
    // so it is returned unchanged.
    const int code = status.toInt(&number);
    // Only the statuses of the mailing kinds rise; the text must be the number as written.
    if (number && code >= 0 && code <= 3 && status == QString::number(code))
        return QString::number(code + 1);
    return status;
}

// --- The mailing -----------------------------------------------------------------------------------

InvitationMailing::InvitationMailing(GridStore& list, int statusColumn, int emailColumn, MessageFactory makeMessage)
    : mList(list)
    , mStatusColumn(statusColumn)
    , mEmailColumn(emailColumn)
    , mMakeMessage(std::move(makeMessage))
{
}

std::vector<int> InvitationMailing::dueRows(int kind) const
{
    std::vector<int> rows;
    // Starts at 1 because row 0 holds the headers.
    for (int r = 1; r < mList.rows(); ++r) {
        if (InvitationStatusRules::isDue(mList.text(r, mStatusColumn), kind))
            rows.push_back(r);
    }
    return rows;
}

std::vector<InvitationMailing::DueRow> InvitationMailing::numberedDueRows(int kind) const
{
    std::vector<DueRow> numbered;
    int index = 0;
    // Due rows 2, 5 and 9 get the indexes 1, 2 and 3. The numbers are given before any address is
    // checked, so a row left out later leaves a gap in them.
    for (const int r : dueRows(kind))
        numbered.push_back({ r, ++index });
    return numbered;
}

VlmCollection InvitationMailing::buildMessages(const std::vector<DueRow>& rows, const InvitationMerge& merge,
    const QString& subject, const QString& body, std::vector<int>* leftOut) const
{
    auto messages = std::make_shared<CoreCollection>();
    for (const DueRow& due : rows) {
        const int r = due.row;
        if (!AddressChecks::isWellFormed(mList.text(r, mEmailColumn))) {
            if (leftOut)
                leftOut->push_back(r);
            continue;
        }
        const MergedInvitation merged = merge.CreateMessage(due.index, mList.text(r, mEmailColumn), subject, body, r);
        // The object keeps the message alive; the pointer cast from it below is just a view used
        // to fill it in.
        const VlmObject object = mMakeMessage();
        _VlmMessage* message = VlmMail_cast<_VlmMessage>(object);
        // Throwing here ends the whole build, so send() has neither mailed anything nor changed a
        // status yet.
        if (!message)
            throw AppError(Rt::ErrTypeMismatch, QStringLiteral("The mail library made no message."));
        message->TORecipients()->Add(merged.address);
        message->setSubject(merged.subject);
        message->setBody(merged.body);
        // applyResult reads this id back to find the row whose status it must change.
        message->setMsgID(QString::number(merged.row));
        messages->Add(object);
    }
    return messages;
}

InvitationMailing::Outcome InvitationMailing::applyResult(const QVariant& result, const VlmCollection& messages)
{
    Outcome outcome;
    // An invalid variant means no answer at all, which differs from a failed batch: nothing can be
    // concluded about any message.
    if (!result.isValid()) {
        outcome.noResult = true;
        return outcome;
    }
    // Every value other than SEND_SUCCESS is folded into SEND_FAILURE, so later code has two cases
    // to tell apart.
    outcome.result = result.toInt() == SEND_SUCCESS ? SEND_SUCCESS : SEND_FAILURE;
    if (!messages)
        return outcome;
    outcome.messages = messages->Count();
    for (const QVariant& item : *messages) {
        const _VlmMessage* message = VlmMail_cast<_VlmMessage>(CoreCollection::toObject<QObject>(item));
        if (!message)
            continue;
        bool isRow = false;
        const int r = message->MsgID().toInt(&isRow);
        // An id that is no number, names the header row or lies past the end is skipped and
        // counted neither as sent nor as invalid.
        if (!isRow || r < 1 || r >= mList.rows())
            continue;
        const QString before = mList.text(r, mStatusColumn);
        QString after = before;
        // In a failed batch an unsent message matches neither branch, so its row keeps its status
        // and is still due for the same kind.
        if (message->Sent()) {
            ++outcome.sent;
            after = InvitationStatusRules::raised(before);
        } else if (outcome.result == SEND_SUCCESS) {
            ++outcome.invalid;
            after = QString::number(InviteStatus::InvalidAddress);
        }
        // A sent message whose status does not rise, such as "4", counts in sent but not among the
        // changed rows.
        if (after != before) {
            mList.setText(r, mStatusColumn, after);
            outcome.changed = true;
            outcome.rows.push_back(r);
        }
    }
    return outcome;
}

InvitationMailing::Outcome InvitationMailing::send(_VlmMailSession& session, const std::vector<DueRow>& rows,
    const InvitationMerge& merge, const QString& subject, const QString& body)
{
    std::vector<int> leftOut;
    const VlmCollection messages = buildMessages(rows, merge, subject, body, &leftOut);
    const QVariant result = session.SendMessages(messages);
    Outcome outcome = applyResult(result, messages);
    outcome.leftOut = std::move(leftOut);
    // leftOut is already filled in at this point, although none of its rows has been given a new
    // status.
    if (outcome.noResult)
        return outcome;
    const QString invalid = QString::number(InviteStatus::InvalidAddress);
    for (const int r : outcome.leftOut) {
        // A row that already has the status is not reported as changed.
        if (mList.text(r, mStatusColumn) == invalid)
            continue;
        mList.setText(r, mStatusColumn, invalid);
        outcome.changed = true;
        outcome.rows.push_back(r);
    }
    return outcome;
}

QString InvitationMailing_Summary(const InvitationMailing::Outcome& outcome)
{
    QString told = CountedText(outcome.sent, u"message sent. ", u"messages sent. ");
    if (outcome.invalid > 0)
        told += QLatin1String("\r\n")
            + CountedText(outcome.invalid,
                u"message was refused by the server; the Mailer window lists it with the server's reply.",
                u"messages were refused by the server; the Mailer window lists them with the server's replies.");
    const auto leftOut = qint64(outcome.leftOut.size());
    if (leftOut > 0)
        told += QLatin1String("\r\n")
            + CountedText(leftOut, u"respondent was left out: the e-mail address is improperly formatted.",
                u"respondents were left out: their e-mail addresses are improperly formatted.");
    // One refused message and two rows left out make 3, hence the plural sentence.
    if (const qint64 invalid = outcome.invalid + leftOut; invalid > 0)
        told += QLatin1String("\r\n")
            + (invalid == 1 ? QLatin1String("That respondent now has the status Invalid E-mail Address.")
                            : QLatin1String("Those respondents now have the status Invalid E-mail Address."));
    // A failed result with every message sent adds nothing, since no respondent was missed.
    if (outcome.result != SEND_SUCCESS && outcome.sent < outcome.messages)
        told += QLatin1String("\r\nThe mailing ended before every message was sent; the Mailer window says why. "
                              "The respondents it did not reach keep their status, so the next mailing reaches "
                              "them.");
    return told;
}
