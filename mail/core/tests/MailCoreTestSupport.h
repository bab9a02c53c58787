// Helpers of the tests of the mail library's part without windows (and of the library's own
// tests, which include them): the captured event log, messages and their lists, a session that
// hands a sender the test's settings, and a status that records what a job showed.
#pragma once

#include "host/CoreCollection.h"
#include "host/VlmMailApi.h"
#include "mail/core/EventLog.h"
#include "mail/core/MailStatus.h"
#include "mail/core/VlmMailSettings.h"
#include "mail/core/VlmMessage.h"
#include "mail/core/iSendMail.h"
#include "testsupport/TestEnvironment.h"

#include <QSharedPointer>
#include <QStringList>
#include <functional>
#include <memory>

namespace MailTest {

// No test writes to the system log: every test runs with a captured event log (a test that
// looks at the entries installs one of its own over it).
inline const bool kEventLogCaptured = TestEnv::restoredAfterEveryTest([] {
    auto log = std::make_shared<CapturedEventLog>();
    return std::function<void()>([log]() mutable { log.reset(); });
});

inline QSharedPointer<VlmMessage> message(const QString& subject, const QStringList& to = {})
{
    auto m = VlmMessage::create();
    m->setSubject(subject);
    for (const QString& address : to)
        m->TORecipients()->Add(address);
    return m;
}

inline VlmCollection collectionOf(const QList<QSharedPointer<VlmMessage>>& messages)
{
    auto list = std::make_shared<CoreCollection>();
    for (const auto& m : messages)
        list->Add(m);
    return list;
}

// The session a sender reads its settings through: the library's own settings object.
class SettingsSession final : public iMailSenderSession {
public:
    explicit SettingsSession(QSharedPointer<VlmMailSettings> settings)
        : mSettings(std::move(settings))
    {
    }
    _VlmMailSettings* Settings() const override { return mSettings.data(); }
    QString SMTPPasswordBase64() const override { return mSettings ? mSettings->SMTPPasswordBase64() : QString(); }

private:
    QSharedPointer<VlmMailSettings> mSettings;
};

// What the jobs showed, one line per call ("open Connecting to server...", "total 2",
// "status Authorizing...", "next 0", "error ...", "fail ...", "hide"); `stopAt` presses Stop when
// the line it names is shown.
struct RecordingStatus {
    QStringList shown;
    QStringList errors;
    int jobs = 0;
    bool stopped = false;
    std::function<bool(const QString& line)> stopAt;

    MailStatusFactory factory()
    {
        return [this]() -> std::shared_ptr<MailStatus> {
            ++jobs;
            return std::make_shared<Job>(*this);
        };
    }

private:
    class Job final : public MailStatus {
    public:
        explicit Job(RecordingStatus& record)
            : mRecord(record)
        {
        }
        void Af_Open(const QString& Message) override
        {
            mRecord.stopped = false;
            show(QLatin1String("open ") + Message);
        }
        void SetTotal(int Total) override { show(QLatin1String("total ") + QString::number(Total)); }
        void SetStatus(const QString& Message) override { show(QLatin1String("status ") + Message); }
        void NextMessage(int32_t pState) override { show(QLatin1String("next ") + QString::number(pState)); }
        void LogError(const QString& ErrorMessage) override
        {
            mRecord.errors << ErrorMessage;
            show(QLatin1String("error ") + ErrorMessage);
        }
        void Fail(const QString& ErrorMessage) override
        {
            mRecord.errors << ErrorMessage;
            show(QLatin1String("fail ") + ErrorMessage);
        }
        void Af_Hide() override { show(QStringLiteral("hide")); }
        bool Cancelled() const override { return mRecord.stopped; }

    private:
        void show(const QString& line)
        {
            mRecord.shown << line;
            if (mRecord.stopAt && mRecord.stopAt(line))
                mRecord.stopped = true;
        }
        RecordingStatus& mRecord;
    };
};

} // namespace MailTest
