/*
 * Runs each send or read as one short sign-on: Logon makes a fresh mail client and has
 * LoadSettings point mSender at the sender of the configured provider, the operation uses one of
 * the two, and release drops both. The settings in mSettings outlive the operation, the senders do
 * not. Failures inside Logon are logged there and do not stop the caller; they surface when
 * sender() or mailClient() finds a null pointer and throws. Each operation therefore has to call
 * Logon before it asks for either of them.
 */
#include "mail/VlmMailSession.h"

#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Runtime.h"
#include "mail/core/ComObject.h"
#include "mail/core/Helpers.h"
#include "mail/core/VlmMailSettings.h"
#include "mail/frmCompose.h"
#include "mail/frmSetup.h"

namespace {

const QString kClass = QStringLiteral("VlmMailSession.");

constexpr int kUnknownProvider = 101;

} // namespace

VlmMailSession* VlmMailSession::make(Prompter& prompts)
{
    // The ComObject layer goes around the class here because it also answers queries for older ids
    // of the interface; a plain VlmMailSession would not. The pointer is bare, so the caller has
    // to delete it or wrap it as create does.
    return new ComObject<VlmMailSession, _VlmMailSession>(prompts, MailProviders::standard(prompts));
}

QSharedPointer<VlmMailSession> VlmMailSession::create(Prompter& prompts)
{
    return QSharedPointer<VlmMailSession>(make(prompts));
}

QSharedPointer<VlmMailSession> VlmMailSession::create(Prompter& prompts, MailProviders providers)
{
    return QSharedPointer<VlmMailSession>(
        new ComObject<VlmMailSession, _VlmMailSession>(prompts, std::move(providers)));
}

VlmMailSession::VlmMailSession(Prompter& prompts, MailProviders providers)
    : mPrompts(prompts)
    , mProviders(std::move(providers))
{
}

VlmMailSession::~VlmMailSession() = default;

_VlmMailSettings* VlmMailSession::Settings() const
{
    return VlmMail_cast<_VlmMailSettings>(mSettings);
}

QString VlmMailSession::SMTPPasswordBase64() const
{
    const auto* own = mSettings ? qobject_cast<const VlmMailSettings*>(mSettings.data()) : nullptr;
    return own ? own->SMTPPasswordBase64() : QString();
}

void VlmMailSession::setSettings(const VlmObject& Settings)
{
    // A caller's object takes the place of the registry, because LoadSettings reads the registry
    // only while mSettings is null. The new settings choose a sender at the next Logon, not at
    // once.
    mSettings = Settings;
}

// Two steps with a guard each. If the factory yields no client, the first step logs that under
// Logon, and an operation that needs the client then logs a second entry, error 91, under its own
// name.
void VlmMailSession::Logon()
{
    mailGuarded(kClass + QLatin1String("Logon"), [&] {
        // An operation that throws does not reach its release, so a client may still be here from
        // the last one.
        mMapi.reset();
        if (mProviders.mapi)
            mMapi = mProviders.mapi();
        if (!mMapi)
            throw AppError(Rt::ErrCannotCreateObject);
        mMapi->Register(this);
    });
    // The settings and the sender are chosen even when the mail client could not be made: the
    // SMTP and Notes senders do not need it.
    LoadSettings();
}

void VlmMailSession::LoadSettings()
{
    mailGuarded(kClass + QLatin1String("LoadSettings"), [&] {
        if (!mSettings) {
            // The registry is read at most once per session.
            auto settings = VlmMailSettings::create();
            settings->LoadFromRegistry();
            // Stored only after LoadFromRegistry has returned: if the reading throws, mSettings
            // stays null and the next Logon tries again.
            mSettings = settings;
        }
        _VlmMailSettings* settings = Settings();
        if (!settings)
            throw AppError(Rt::ErrObjectNotSet);
        // The bare pointer is cleared before the object it may point to is destroyed. It also
        // stays null if a step below fails, which sender() reports as error 91.
        mSender = nullptr;
        mOwnSender.reset();
        const MailProvider provider = settings->Provider();
        switch (provider) {
        case PROVIDER_MAPI:
            // This may be null when Logon could not make the client; sender() catches that case.
            mSender = mMapi.get();
            // Leaves the lambda, not just the switch, so the event-log entry below is written only
            // for a provider value that no case names.
            return;
        case PROVIDER_SMTP:
        case PROVIDER_NOTES: {
            const auto& factory = provider == PROVIDER_SMTP ? mProviders.smtp : mProviders.notes;
            if (factory)
                mOwnSender = factory();
            if (!mOwnSender)
                throw AppError(Rt::ErrCannotCreateObject);
            mSender = mOwnSender.get();
            mSender->Register(this);
            return;
        }
        }
        // The misspelling is the text as it always was; the event log is read by people who know it.
        WriteEventLog(kUnknownProvider, QLatin1String("Uknown Mail Provider: ") + QString::number(provider),
            kClass + QLatin1String("LoadSettings"));
    });
}

void VlmMailSession::release()
{
    // Cleared first because it owns nothing and points into one of the two objects destroyed next.
    mSender = nullptr;
    mOwnSender.reset();
    mMapi.reset();
}

iSendMail& VlmMailSession::sender() const
{
    if (!mSender)
        throw AppError(Rt::ErrObjectNotSet);
    return *mSender;
}

iMailClient& VlmMailSession::mailClient() const
{
    if (!mMapi)
        throw AppError(Rt::ErrObjectNotSet);
    return *mMapi;
}

QVariant VlmMailSession::sendResult(bool sent) const
{
    return QVariant(int32_t(sent ? SEND_SUCCESS : SEND_FAILURE));
}

QVariant VlmMailSession::SendMessage(const VlmObject& Message)
{
    // Wraps the single message in a collection, as the senders take only collections. The result
    // has three forms: SEND_SUCCESS, SEND_FAILURE when the sender answers false, and an invalid
    // QVariant when an exception was caught.
    return mailGuarded(kClass + QLatin1String("SendMessage"), QVariant(), [&] {
        auto messages = std::make_shared<CoreCollection>();
        messages->Add(Message);
        Logon();
        const bool sent = sender().Send(messages, false);
        release();
        return sendResult(sent);
    });
}

QVariant VlmMailSession::SendMessages(const VlmCollection& Messages)
{
    return mailGuarded(kClass + QLatin1String("SendMessages"), QVariant(), [&] {
        Logon();
        if (!Messages)
            throw AppError(Rt::ErrObjectNotSet);
        const bool sent = sender().Send(Messages, false);
        release();
        return sendResult(sent);
    });
}

QVariant VlmMailSession::SendDialog(const VlmObject& Message)
{
    // The outcome is not reported: the QVariant returned is invalid whether the message was sent,
    // cancelled or failed.
    mailGuarded(kClass + QLatin1String("SendDialog"), [&] {
        auto messages = std::make_shared<CoreCollection>();
        messages->Add(Message);
        Logon();
        _VlmMailSettings* settings = Settings();
        // Without settings the mail client's dialog is used. An unknown provider also ends there,
        // although LoadSettings has left mSender null, because that branch asks for mailClient()
        // and not sender().
        const MailProvider provider = settings ? settings->Provider() : PROVIDER_MAPI;
        if (provider == PROVIDER_SMTP || provider == PROVIDER_NOTES) {
            // The provider the user chose sends the message: the user completes it in the
            // library's own window first, then the sender sends it with its status window.
            _VlmMessage* message = VlmMail_cast<_VlmMessage>(Message);
            if (!message)
                throw AppError(Rt::ErrTypeMismatch);
            QString from = settings->SMTPEmailAddress();
            // With name N and address A the text becomes "N <A>"; without a name it is A alone,
            // and without an address it stays empty even if there is a name.
            if (!settings->SMTPDisplayName().isEmpty() && !from.isEmpty())
                from = settings->SMTPDisplayName() + QLatin1String(" <") + from + u'>';
            // The window, or the compose function that replaces it, works on the caller's own
            // message, the same one the collection refers to, so what the user completes is what
            // gets sent. False means nothing is sent.
            const bool send = mProviders.compose ? mProviders.compose(*message, from)
                                                 : frmCompose::Af_Open(mPrompts, *message, from);
            if (send)
                sender().Send(messages, false);
        } else {
            mailClient().Send(messages, true);
        }
        release();
    });
    return QVariant();
}

VlmCollection VlmMailSession::GetMessages(bool CheckNow, bool WithAttachments)
{
    return mailGuarded(kClass + QLatin1String("GetMessages"), VlmCollection(), [&] {
        Logon();
        VlmCollection messages = mailClient().GetMessages(CheckNow, WithAttachments, true);
        release();
        return messages;
    });
}

VlmCollection VlmMailSession::GetMessageHeaders(bool CheckNow)
{
    return mailGuarded(kClass + QLatin1String("GetMessageHeaders"), VlmCollection(), [&] {
        Logon();
        // The two false arguments leave out attachments and bodies, which is all that sets this
        // apart from GetMessages. The collection is a shared pointer, so it stays valid after
        // release has destroyed the client.
        VlmCollection messages = mailClient().GetMessages(CheckNow, false, false);
        release();
        return messages;
    });
}

VlmCollection VlmMailSession::AddressBook()
{
    // "AddrsesBook": the procedure's name as its event-log entries have always carried it.
    return mailGuarded(kClass + QLatin1String("AddrsesBook"), VlmCollection(), [&] {
        Logon();
        VlmCollection addresses = mailClient().AddressBook();
        release();
        return addresses;
    });
}

void VlmMailSession::CheckNow()
{
    mailGuarded(kClass + QLatin1String("CheckNow"), [&] {
        Logon();
        mailClient().CheckNow();
        release();
    });
}

void VlmMailSession::Setup()
{
    // Needs no Logon and leaves mSettings alone, so settings this session already holds stay in
    // force.
    mailGuarded(kClass + QLatin1String("Setup"), [&] { frmSetup::Af_Open(mPrompts); });
}
