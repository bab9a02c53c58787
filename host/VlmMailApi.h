// The public surface of the mail library libvlmmail.so, as both sides see it: the class and
// interface identifiers, the dispatch ids, the three enumerations and the four interfaces. The
// program never links the library; it loads it, lets it register its classes in the class
// registry (host/ClassRegistry.h) and makes them by class id. What crosses is plain Qt and
// standard types only, so the program and the library need no symbol of each other.
//
// Objects: every class of the library is a QObject implementing one of the interfaces below,
// asked for with qobject_cast (or qt_metacast with an interface id; the older ids of an
// interface give the current one). An object that is handed over is a QSharedPointer<QObject>
// (the form a CoreCollection holds), so whoever holds it keeps it alive. Lists are
// CoreCollections held by std::shared_ptr: a caller that keeps a message's recipient list keeps
// it after the message is gone. A list result that is null means "no collection" (the operation
// failed and wrote its cause to the event log).
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <cstring>
#include <memory>

class ComponentRegistrar;
class CoreCollection;
class Prompter;

using VlmObject = QSharedPointer<QObject>;
using VlmCollection = std::shared_ptr<CoreCollection>;

namespace VlmMailIds {

// clang-format off
// The library.
inline constexpr char kLibrary[] = "{E8039DF8-C4B4-4129-B49D-2A834AFCDE16}";
constexpr int kLibraryMajor = 5;
constexpr int kLibraryMinor = 4;
// The file's own version, which the mailer's header line names (major.minor.revision).
constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 1;
constexpr int kVersionRevision = 2;

// Classes.
inline constexpr char kMailClass[]            = "{5B887DAE-D6DF-436D-9280-95447754CC99}";
inline constexpr char kVlmMailSessionClass[]  = "{B3607077-C18A-4C2C-AEE1-61C86B6EB205}";
inline constexpr char kVlmMessageClass[]      = "{38E8894E-B4DF-48D2-9EE6-394E5C13A2F5}";
inline constexpr char kVlmMailSettingsClass[] = "{3AEA79E3-F75F-487C-8CF2-E7793DF64942}";

// Current interfaces.
inline constexpr char kMailInterface[]            = "{0DDB96C8-8AE9-4CAD-A1D3-EB3E707A588D}";
inline constexpr char kVlmMailSessionInterface[]  = "{EC149FB9-3E0A-400D-805C-06EB2B4DE76C}";
inline constexpr char kVlmMessageInterface[]      = "{CCCEF3B6-F313-4945-BCFE-555E145C8FF0}";
inline constexpr char kVlmMailSettingsInterface[] = "{4FFF08FA-DDF7-4772-8D80-9859E51FE062}";

// Older ids of the same interfaces, oldest first.
inline constexpr char kVlmMailSession_v0[] = "{5670B1BE-8F36-4C0F-BB0B-25F45B82565A}";
inline constexpr char kVlmMessage_v0[]     = "{16C28328-7290-40A9-8A2A-76C696DE0A37}";
inline constexpr char kVlmMessage_v1[]     = "{4FEA9E19-E2D1-4C54-9E4A-22C6EA43B783}";

// The collection type that crosses (the shared collection library).
inline constexpr char kCoreCollectionInterface[] = "{B3C914D4-FA12-4276-8A41-CF2C57A7C275}";

// Enumerations.
inline constexpr char kMsgPriorityEnum[]  = "{71663085-48DE-45A6-8C03-171484AE7679}";
inline constexpr char kMailProviderEnum[] = "{DAC0D9C4-4A8B-49C3-9045-6D8E02CFCBAC}";
inline constexpr char kSendStatusEnum[]   = "{29BE02AF-1719-471D-A0ED-2E5754E08209}";
// clang-format on

// Whether `id` names the interface `current`: the current id itself or one of its older ids.
inline bool answersTo(const char* id, const char* current)
{
    if (!id || !current)
        return false;
    if (std::strcmp(id, current) == 0)
        return true;
    if (std::strcmp(current, kVlmMailSessionInterface) == 0)
        return std::strcmp(id, kVlmMailSession_v0) == 0;
    if (std::strcmp(current, kVlmMessageInterface) == 0)
        return std::strcmp(id, kVlmMessage_v0) == 0 || std::strcmp(id, kVlmMessage_v1) == 0;
    return false;
}

} // namespace VlmMailIds

// Dispatch ids of the members, for callers that bind by id.
namespace VlmMailDispId {
// clang-format off
constexpr int32_t Mail_SendDialog   = 0x60030003;
constexpr int32_t Mail_CheckNow     = 0x60030004;
constexpr int32_t Mail_Setup        = 0x60030005;
constexpr int32_t Mail_Subjects     = 0x60030006;

constexpr int32_t Setup             = 0x60030018;
constexpr int32_t CheckNow          = 0x60030019;
constexpr int32_t GetMessages       = 0x6003001A;
constexpr int32_t GetMessageHeaders = 0x6003001B;
constexpr int32_t SendMessage       = 0x6003001C;
constexpr int32_t SendMessages      = 0x6003001D;
constexpr int32_t SendDialog        = 0x6003001E;
constexpr int32_t AddressBook       = 0x6003001F;
constexpr int32_t Settings          = 0x68030021;

constexpr int32_t MsgID             = 0x4003000A;
constexpr int32_t DateReceived      = 0x4003000B;
constexpr int32_t Sent              = 0x4003000C;
constexpr int32_t Subject           = 0x4003000D;
constexpr int32_t Body              = 0x4003000E;
constexpr int32_t Sender            = 0x4003000F;
constexpr int32_t TORecipients      = 0x40030010;
constexpr int32_t CCRecipients      = 0x40030011;
constexpr int32_t BCCRecipients     = 0x40030012;
constexpr int32_t Attachments       = 0x40030013;
constexpr int32_t Priority          = 0x40030014;
constexpr int32_t TextBody          = 0x40030015;
constexpr int32_t HTMLBody          = 0x40030016;

constexpr int32_t Provider          = 0x40030000;
constexpr int32_t MAPIProfile       = 0x40030001;
constexpr int32_t SMTPServer        = 0x40030002;
constexpr int32_t SMTPPort          = 0x40030003;
constexpr int32_t SMTPTimeOut       = 0x40030004;
constexpr int32_t SMTPDisplayName   = 0x40030005;
constexpr int32_t SMTPEmailAddress  = 0x40030006;
constexpr int32_t SMTPReplyAddress  = 0x40030007;
constexpr int32_t SMTPUseAuth       = 0x40030008;
constexpr int32_t SMTPUserName      = 0x40030009;
constexpr int32_t LoadFromRegistry  = 0x60030002;
constexpr int32_t SaveToRegistry    = 0x60030003;
constexpr int32_t SMTPPassword      = 0x68030000;
// clang-format on
} // namespace VlmMailDispId

// The enumerations are 32-bit; any value is stored and read back unchanged, also one outside
// the named constants.
enum MSGPRIORITY : int32_t {
    PRIORITY_NONE = 0,
    PRIORITY_HIGHEST = 1,
    PRIORITY_HIGH = 2,
    PRIORITY_NORMAL = 3,
    PRIORITY_LOW = 4,
    PRIORITY_LOWEST = 5,
};

enum MailProvider : int32_t {
    PROVIDER_MAPI = 0,
    PROVIDER_SMTP = 1,
    PROVIDER_NOTES = 2,
};

enum SENDSTATUS : int32_t {
    SEND_SUCCESS = 0,
    SEND_FAILURE = 1,
};

// The global mail object: four shortcuts, each on a fresh session. It holds nothing between
// calls.
class _Mail {
public:
    virtual ~_Mail() = default;
    // Opens the mail client's own send dialog with a message to the address (none when empty),
    // the subject and body, and the "|"-separated attachment paths.
    virtual void Mail_SendDialog(const QString& Address = QString(), const QString& Subject = QString(),
        const QString& Body = QString(), const QString& Attachments = QString())
        = 0;
    virtual void Mail_CheckNow() = 0;
    virtual void Mail_Setup() = 0;
    // The distinct subjects of the messages, sorted; null after a failure.
    virtual VlmCollection Mail_Subjects(const VlmCollection& Messages) = 0;
};

// Sends and reads mail through the provider of the user's mail settings.
class _VlmMailSession {
public:
    virtual ~_VlmMailSession() = default;
    virtual void Setup() = 0;
    virtual void CheckNow() = 0;
    virtual VlmCollection GetMessages(bool CheckNow = false, bool WithAttachments = false) = 0;
    virtual VlmCollection GetMessageHeaders(bool CheckNow = false) = 0;
    // SEND_SUCCESS or SEND_FAILURE as a 32-bit integer; an invalid QVariant after a failure the
    // library caught (written to the event log): the caller must not read that as success.
    virtual QVariant SendMessage(const VlmObject& Message) = 0;
    virtual QVariant SendMessages(const VlmCollection& Messages) = 0;
    // Always an invalid QVariant.
    virtual QVariant SendDialog(const VlmObject& Message) = 0;
    virtual VlmCollection AddressBook() = 0;
    // The settings to use instead of the user's stored ones (a VlmMailSettings object).
    virtual void setSettings(const VlmObject& Settings) = 0;
};

// One mail message, filled by the caller for sending or by the inbox reader.
class _VlmMessage {
public:
    virtual ~_VlmMessage() = default;
    virtual QString MsgID() const = 0;
    virtual void setMsgID(const QString& value) = 0;
    virtual QString DateReceived() const = 0;
    virtual void setDateReceived(const QString& value) = 0;
    virtual bool Sent() const = 0;
    virtual void setSent(bool value) = 0;
    virtual QString Subject() const = 0;
    virtual void setSubject(const QString& value) = 0;
    // The same text as TextBody.
    virtual QString Body() const = 0;
    virtual void setBody(const QString& value) = 0;
    virtual QString Sender() const = 0;
    virtual void setSender(const QString& value) = 0;
    virtual VlmCollection TORecipients() const = 0;
    virtual void setTORecipients(const VlmCollection& value) = 0;
    virtual VlmCollection CCRecipients() const = 0;
    virtual void setCCRecipients(const VlmCollection& value) = 0;
    virtual VlmCollection BCCRecipients() const = 0;
    virtual void setBCCRecipients(const VlmCollection& value) = 0;
    virtual VlmCollection Attachments() const = 0;
    virtual void setAttachments(const VlmCollection& value) = 0;
    virtual MSGPRIORITY Priority() const = 0;
    virtual void setPriority(MSGPRIORITY value) = 0;
    virtual QString TextBody() const = 0;
    virtual void setTextBody(const QString& value) = 0;
    virtual QString HTMLBody() const = 0;
    virtual void setHTMLBody(const QString& value) = 0;
};

// The user's mail provider and SMTP account, kept in the user's registry hive.
class _VlmMailSettings {
public:
    virtual ~_VlmMailSettings() = default;
    virtual MailProvider Provider() const = 0;
    virtual void setProvider(MailProvider value) = 0;
    virtual QString MAPIProfile() const = 0;
    virtual void setMAPIProfile(const QString& value) = 0;
    virtual QString SMTPServer() const = 0;
    virtual void setSMTPServer(const QString& value) = 0;
    virtual int16_t SMTPPort() const = 0;
    virtual void setSMTPPort(int16_t value) = 0;
    virtual int16_t SMTPTimeOut() const = 0;
    virtual void setSMTPTimeOut(int16_t value) = 0;
    virtual QString SMTPDisplayName() const = 0;
    virtual void setSMTPDisplayName(const QString& value) = 0;
    virtual QString SMTPEmailAddress() const = 0;
    virtual void setSMTPEmailAddress(const QString& value) = 0;
    virtual QString SMTPReplyAddress() const = 0;
    virtual void setSMTPReplyAddress(const QString& value) = 0;
    virtual bool SMTPUseAuth() const = 0;
    virtual void setSMTPUseAuth(bool value) = 0;
    virtual QString SMTPUserName() const = 0;
    virtual void setSMTPUserName(const QString& value) = 0;
    virtual void LoadFromRegistry() = 0;
    virtual void SaveToRegistry() = 0;
    // Write only: the password is kept Base64-encoded (not encrypted) and never read back out.
    virtual void setSMTPPassword(const QString& value) = 0;
};

Q_DECLARE_INTERFACE(_Mail, "{0DDB96C8-8AE9-4CAD-A1D3-EB3E707A588D}")
Q_DECLARE_INTERFACE(_VlmMailSession, "{EC149FB9-3E0A-400D-805C-06EB2B4DE76C}")
Q_DECLARE_INTERFACE(_VlmMessage, "{CCCEF3B6-F313-4945-BCFE-555E145C8FF0}")
Q_DECLARE_INTERFACE(_VlmMailSettings, "{4FFF08FA-DDF7-4772-8D80-9859E51FE062}")

// The interface of an object handed over, or nullptr when it has none.
template <class Interface> Interface* VlmMail_cast(const VlmObject& object)
{
    return object ? qobject_cast<Interface*>(object.data()) : nullptr;
}

// The library's second entry point beside DllRegisterServer and DllUnregisterServer.
// DllRegisterServer registers the two classes that ask the user nothing (VlmMessage,
// VlmMailSettings); this one registers the two that do (Mail, VlmMailSession), every object of
// them made with `host`, the program's prompter, which their windows and senders ask. The
// prompter is not owned: it must outlive the registration (DllUnregisterServer removes all four).
// Returns 0, or 5 without a registrar or a prompter.
using VlmMailUseHostEntry = int (*)(ComponentRegistrar* registrar, Prompter* host);
inline constexpr char kVlmMailUseHostEntry[] = "VlmMailUseHost";
