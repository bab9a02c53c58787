// A mail client for the tests of the mail-client sender: controls that record what they are
// asked and answer as the test scripts them (errors by number at sign-on, per resolved name
// and per sent message; an inbox; the address book's picks).
#pragma once

#include "host/AppError.h"
#include "mail/MapiControls.h"

#include <QHash>
#include <QStringList>
#include <memory>

namespace MailTest {

struct FakeMapiScript {
    QStringList log; // "SignOn new=0 ui=1 user= download=0", "Send 0", "SignOff", "Fetch"
    int signOnError = 0;
    QHash<QString, int> resolveErrors; // display name -> error number
    QHash<QString, QString> resolvedAddresses; // display name -> address
    QList<int> sendErrors; // per Send call in order, 0 for none
    QList<MapiMessage> inbox;
    QList<MapiRecipient> picked; // what the address book dialog gives
    int showError = 0;
    QList<MapiMessage> sent; // the compose buffers sent
};

class FakeMapiSession final : public MapiSessionControl {
public:
    explicit FakeMapiSession(std::shared_ptr<FakeMapiScript> s)
        : mScript(std::move(s))
    {
    }
    ~FakeMapiSession() override = default;
    void SignOn() override
    {
        mScript->log << QStringLiteral("SignOn new=%1 ui=%2 user=%3 download=%4")
                            .arg(int(NewSession))
                            .arg(int(LogonUI))
                            .arg(UserName)
                            .arg(int(DownLoadMail));
        if (mScript->signOnError)
            throw AppError(mScript->signOnError, QStringLiteral("The client said no"));
        mSessionID = 7;
    }
    void SignOff() override
    {
        mScript->log << QStringLiteral("SignOff");
        mSessionID = 0;
    }

private:
    std::shared_ptr<FakeMapiScript> mScript;
};

class FakeMapiMessages final : public MapiMessagesControl {
public:
    explicit FakeMapiMessages(std::shared_ptr<FakeMapiScript> s)
        : mScript(std::move(s))
    {
    }
    void ResolveName() override
    {
        const QString name = RecipDisplayName();
        if (const int error = mScript->resolveErrors.value(name))
            throw AppError(error, QStringLiteral("cannot resolve"));
        setRecipAddress(mScript->resolvedAddresses.value(name, QLatin1String("SMTP:") + name));
    }
    void Send(bool ShowDialog) override
    {
        mScript->log << QStringLiteral("Send %1 session=%2").arg(int(ShowDialog)).arg(SessionID);
        const int error = mScript->sendErrors.isEmpty() ? 0 : mScript->sendErrors.takeFirst();
        if (error)
            throw AppError(error, QStringLiteral("The client refused it"));
        mScript->sent << composed();
    }
    void Show(bool) override
    {
        mScript->log << QStringLiteral("Show modifiable=%1").arg(int(AddressModifiable));
        if (mScript->showError)
            throw AppError(mScript->showError, QStringLiteral("cancelled"));
        for (const MapiRecipient& r : mScript->picked) {
            setRecipIndex(RecipCount());
            setRecipType(r.type);
            setRecipDisplayName(r.displayName);
            setRecipAddress(r.address);
        }
    }
    void Fetch() override
    {
        mScript->log << QStringLiteral("Fetch unread=%1 sorted=%2").arg(int(FetchUnreadOnly)).arg(int(FetchSorted));
        setFetched(mScript->inbox);
    }

private:
    std::shared_ptr<FakeMapiScript> mScript;
};

inline MapiControls fakeMapi(std::shared_ptr<FakeMapiScript> script)
{
    return { [script] { return std::make_unique<FakeMapiSession>(script); },
        [script] { return std::make_unique<FakeMapiMessages>(script); } };
}

} // namespace MailTest
