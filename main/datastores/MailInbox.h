// What the record import reads from the user's mail: the messages of the inbox and the distinct
// subjects of a list of messages. The program fills it with the mail library's session; tests
// with a list of their own.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct InboxMessage {
    QString Subject;
    QString Sender;
    QString MsgID;
    QString DateReceived;
    QString Body;
};

class MailInbox {
public:
    virtual ~MailInbox() = default;
    // The inbox's messages; none when the mail system failed (it has reported why).
    virtual std::optional<QList<InboxMessage>> GetMessages(bool CheckNow, bool WithAttachments) = 0;
    // The distinct subjects of the messages, sorted.
    virtual QStringList Mail_Subjects(const QList<InboxMessage>& Messages);
};

// How many messages of a list have each subject.
class ValueCounter {
public:
    void Load(const QStringList& values)
    {
        mCounts.clear();
        for (const QString& value : values)
            ++mCounts[value];
    }
    int Count(const QString& value) const { return mCounts.value(value); }

private:
    QHash<QString, int> mCounts;
};
