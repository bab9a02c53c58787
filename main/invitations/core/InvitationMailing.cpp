#include "InvitationMailing.h"

#include "host/AppError.h"
#include "host/CoreCollection.h"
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
    if (Row >= 0 && Row < mList.rows()) {
        for (int c = 0; c < mList.cols(); ++c) {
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
    const QString index = QString::number(Index);
    url.replace(QLatin1String("%Index%"), index);
    subject.replace(QLatin1String("%Index%"), index);
    body.replace(QLatin1String("%Index%"), index);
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
    return status == QString::number(kind) || (kind == 0 && status.isEmpty());
}

QString InvitationStatusRules::raised(const QString& status)
{
    if (status.isEmpty())
        return QStringLiteral("1");
    bool number = false;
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
    for (int r = 1; r < mList.rows(); ++r) {
        if (InvitationStatusRules::isDue(mList.text(r, mStatusColumn), kind))
            rows.push_back(r);
    }
    return rows;
}

VlmCollection InvitationMailing::buildMessages(int kind, const InvitationMerge& merge, const QString& subject,
    const QString& body, std::vector<int>* leftOut) const
{
    auto messages = std::make_shared<CoreCollection>();
    int index = 0;
    for (const int r : dueRows(kind)) {
        ++index;
        if (!AddressChecks::isWellFormed(mList.text(r, mEmailColumn))) {
            if (leftOut)
                leftOut->push_back(r);
            continue;
        }
        const MergedInvitation merged = merge.CreateMessage(index, mList.text(r, mEmailColumn), subject, body, r);
        const VlmObject object = mMakeMessage();
        _VlmMessage* message = VlmMail_cast<_VlmMessage>(object);
        if (!message)
            throw AppError(Rt::ErrTypeMismatch, QStringLiteral("The mail library made no message."));
        message->TORecipients()->Add(merged.address);
        message->setSubject(merged.subject);
        message->setBody(merged.body);
        message->setMsgID(QString::number(merged.row));
        messages->Add(object);
    }
    return messages;
}

InvitationMailing::Outcome InvitationMailing::applyResult(const QVariant& result, const VlmCollection& messages)
{
    Outcome outcome;
    if (!result.isValid()) {
        outcome.noResult = true;
        return outcome;
    }
    outcome.result = result.toInt() == SEND_SUCCESS ? SEND_SUCCESS : SEND_FAILURE;
    if (!messages)
        return outcome;
    for (const QVariant& item : *messages) {
        const _VlmMessage* message = VlmMail_cast<_VlmMessage>(CoreCollection::toObject<QObject>(item));
        if (!message)
            continue;
        bool isRow = false;
        const int r = message->MsgID().toInt(&isRow);
        if (!isRow || r < 1 || r >= mList.rows())
            continue;
        const QString before = mList.text(r, mStatusColumn);
        QString after = before;
        if (message->Sent()) {
            ++outcome.sent;
            after = InvitationStatusRules::raised(before);
        } else if (outcome.result == SEND_SUCCESS) {
            ++outcome.invalid;
            after = QString::number(InviteStatus::InvalidAddress);
        }
        if (after != before) {
            mList.setText(r, mStatusColumn, after);
            outcome.changed = true;
            outcome.rows.push_back(r);
        }
    }
    return outcome;
}

InvitationMailing::Outcome InvitationMailing::run(
    _VlmMailSession& session, int kind, const InvitationMerge& merge, const QString& subject, const QString& body)
{
    std::vector<int> leftOut;
    const VlmCollection messages = buildMessages(kind, merge, subject, body, &leftOut);
    const QVariant result = session.SendMessages(messages);
    Outcome outcome = applyResult(result, messages);
    outcome.leftOut = std::move(leftOut);
    return outcome;
}
