// One mail message: what the caller fills for sending (recipients, subject, bodies, attachment
// paths, priority) or the inbox reader fills (id, sender, date, subject, body). The senders set
// Sent on the messages they hand on.
#pragma once

#include "host/VlmMailApi.h"

#include <QObject>

class VlmMessage : public QObject, public _VlmMessage {
    Q_OBJECT
    Q_INTERFACES(_VlmMessage)

public:
    // A new message: empty texts, Sent false, priority none, four new empty lists.
    static QSharedPointer<VlmMessage> create();
    // The same as a bare object the caller owns (the class registry's factories).
    static VlmMessage* make();

    QString MsgID() const override { return mMsgID; }
    void setMsgID(const QString& value) override { mMsgID = value; }
    QString DateReceived() const override { return mDateReceived; }
    void setDateReceived(const QString& value) override { mDateReceived = value; }
    bool Sent() const override { return mSent; }
    void setSent(bool value) override { mSent = value; }
    QString Subject() const override { return mSubject; }
    void setSubject(const QString& value) override { mSubject = value; }
    QString Body() const override { return mTextBody; }
    void setBody(const QString& value) override { mTextBody = value; }
    QString Sender() const override { return mSender; }
    void setSender(const QString& value) override { mSender = value; }
    VlmCollection TORecipients() const override { return mTo; }
    void setTORecipients(const VlmCollection& value) override { mTo = value; }
    VlmCollection CCRecipients() const override { return mCc; }
    void setCCRecipients(const VlmCollection& value) override { mCc = value; }
    VlmCollection BCCRecipients() const override { return mBcc; }
    void setBCCRecipients(const VlmCollection& value) override { mBcc = value; }
    VlmCollection Attachments() const override { return mAttachments; }
    void setAttachments(const VlmCollection& value) override { mAttachments = value; }
    MSGPRIORITY Priority() const override { return mPriority; }
    void setPriority(MSGPRIORITY value) override { mPriority = value; }
    QString TextBody() const override { return mTextBody; }
    void setTextBody(const QString& value) override { mTextBody = value; }
    QString HTMLBody() const override { return mHTMLBody; }
    void setHTMLBody(const QString& value) override { mHTMLBody = value; }

protected:
    VlmMessage();

private:
    QString mMsgID;
    QString mDateReceived;
    bool mSent = false;
    QString mSubject;
    QString mTextBody;
    QString mHTMLBody;
    QString mSender;
    VlmCollection mTo;
    VlmCollection mCc;
    VlmCollection mBcc;
    VlmCollection mAttachments;
    MSGPRIORITY mPriority = PRIORITY_NONE;
};
