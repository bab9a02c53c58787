// The two controls through which the mail-client sender and reader reach the user's mail
// client: a session control that signs on with a profile, and a messages control with a compose
// buffer (subject, note text, attachments, recipients), a read buffer of fetched messages, name
// resolution, sending and the address book. Their member names and error numbers are those the
// mail-client sender expects; errors are thrown as AppError with the control's number:
//   30000 no mail client, 32001 the user cancelled, 32002 the message could not be sent,
//   32003 sign-on failure, 32011 no such profile, 32020 an ambiguous name, 32021 an unknown
//   recipient, 32026 not supported.
// The local layer (LocalMailClient) does what Linux offers; tests drive the sender through
// recording fakes.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class Prompter;

namespace MapiError {
constexpr int NoMailClient = 30000;
constexpr int UserAbort = 32001;
constexpr int Failure = 32002;
constexpr int LoginFailure = 32003;
constexpr int NoProfile = 32011;
constexpr int AmbiguousRecipient = 32020;
constexpr int UnknownRecipient = 32021;
constexpr int NotSupported = 32026;
} // namespace MapiError

class MapiSessionControl {
public:
    virtual ~MapiSessionControl() = default;

    // Set before signing on.
    bool DownLoadMail = false; // deliver new mail at sign-on
    bool LogonUI = false; // the client may show its logon dialog
    bool NewSession = false; // a session of its own instead of a shared one
    QString UserName; // the profile, or empty
    QString Password;

    virtual void SignOn() = 0;
    virtual void SignOff() = 0;
    // Greater than 0 while signed on.
    int32_t SessionID() const { return mSessionID; }

protected:
    int32_t mSessionID = 0;
};

struct MapiAttachment {
    QString pathName;
    QString name;
    int32_t type = 0;
    int32_t position = -1;
};

struct MapiRecipient {
    int32_t type = 1; // 1 to, 2 copy, 3 blind copy
    QString displayName;
    QString address;
};

struct MapiMessage {
    QString id;
    QString subject;
    QString noteText;
    QString origDisplayName;
    QString dateReceived; // "yyyy/MM/dd hh:mm"
    QList<MapiAttachment> attachments;
    QList<MapiRecipient> recipients;
};

// The buffers and their properties are the same for every messages control; what a client does
// with them (resolving, sending, the address book, fetching) is its own.
class MapiMessagesControl {
public:
    virtual ~MapiMessagesControl() = default;

    int32_t SessionID = 0;
    bool AddressResolveUI = false;
    bool AddressModifiable = false;
    bool FetchUnreadOnly = true;
    bool FetchSorted = false;

    // A new, empty outgoing message becomes the current one.
    void Compose();
    // The current message: -1 the compose buffer, 0 .. MsgCount - 1 a fetched message.
    int32_t MsgIndex() const { return mMsgIndex; }
    void setMsgIndex(int32_t index);
    int32_t MsgCount() const { return int32_t(mFetched.size()); }

    QString MsgSubject() const { return current().subject; }
    void setMsgSubject(const QString& v) { current().subject = v; }
    QString MsgNoteText() const { return current().noteText; }
    void setMsgNoteText(const QString& v) { current().noteText = v; }
    QString MsgOrigDisplayName() const { return current().origDisplayName; }
    QString MsgDateReceived() const { return current().dateReceived; }
    QString MsgID() const { return current().id; }

    int32_t AttachmentCount() const { return int32_t(current().attachments.size()); }
    int32_t AttachmentIndex() const { return mAttachmentIndex; }
    // An index equal to the count adds an attachment after the others.
    void setAttachmentIndex(int32_t index);
    QString AttachmentPathName() const { return attachment().pathName; }
    void setAttachmentPathName(const QString& v) { attachment().pathName = v; }
    QString AttachmentName() const { return attachment().name; }
    void setAttachmentName(const QString& v) { attachment().name = v; }
    int32_t AttachmentType() const { return attachment().type; }
    void setAttachmentType(int32_t v) { attachment().type = v; }
    int32_t AttachmentPosition() const { return attachment().position; }
    void setAttachmentPosition(int32_t v) { attachment().position = v; }

    int32_t RecipCount() const { return int32_t(current().recipients.size()); }
    int32_t RecipIndex() const { return mRecipIndex; }
    // An index equal to the count adds a recipient after the others.
    void setRecipIndex(int32_t index);
    int32_t RecipType() const { return recipient().type; }
    void setRecipType(int32_t v) { recipient().type = v; }
    QString RecipDisplayName() const { return recipient().displayName; }
    void setRecipDisplayName(const QString& v) { recipient().displayName = v; }
    QString RecipAddress() const { return recipient().address; }
    void setRecipAddress(const QString& v) { recipient().address = v; }

    // Removes the current message (0), recipient (1) or attachment (2).
    void Delete(int32_t what);

    // Resolves the current recipient's display name into an address.
    virtual void ResolveName() = 0;
    // Sends the compose buffer; with ShowDialog the client's send dialog shows it first.
    virtual void Send(bool ShowDialog) = 0;
    // The address book: the recipients the user picks become those of the compose buffer.
    virtual void Show(bool Details) = 0;
    // Fills the read buffer from the inbox.
    virtual void Fetch() = 0;

protected:
    MapiMessage& current();
    const MapiMessage& current() const;
    MapiAttachment& attachment();
    const MapiAttachment& attachment() const;
    MapiRecipient& recipient();
    const MapiRecipient& recipient() const;
    MapiMessage& composed() { return mCompose; }
    void setFetched(QList<MapiMessage> messages);

private:
    MapiMessage mCompose;
    QList<MapiMessage> mFetched;
    int32_t mMsgIndex = -1;
    int32_t mAttachmentIndex = 0;
    int32_t mRecipIndex = 0;
};

// Makes the controls of one mail-client sender.
struct MapiControls {
    std::function<std::unique_ptr<MapiSessionControl>()> session;
    std::function<std::unique_ptr<MapiMessagesControl>()> messages;

    // The local layer: Maildir, sendmail, xdg-email and the vCard address book; `prompts` hears
    // what its messages control asks and tells.
    static MapiControls local(Prompter& prompts);
};
