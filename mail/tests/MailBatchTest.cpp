// The send loop of the mail-client and Notes providers: every message sent in order, the user's
// Stop before the next message, an item that is no message, a failure that ends the batch, and a
// batch without a status window.
#include "mail/MailBatch.h"
#include "FakeTray.h"
#include "MailTestSupport.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "mail/core/EventLog.h"
#include "mail/core/VlmMessage.h"

using namespace MailTest;

namespace {

struct BatchCase {
    const char* name;
    bool showStatus;
    int stopAfter; // the user presses Stop after this many messages (-1: never)
    int failAt; // `send` throws on this message (-1: never)
    bool withNonMessage; // a text item after the first message
    bool expected;
    QStringList sent;
    QStringList log;
};

TEST(MailBatchTest, SendsEachMessageUntilStoppedOrFailed)
{
    const QList<BatchCase> cases = {
        { "all three with a window", true, -1, -1, false, true, { "1", "2", "3" }, {} },
        { "all three without a window", false, -1, -1, false, true, { "1", "2", "3" }, {} },
        { "stop after the first", true, 1, -1, false, false, { "1" }, {} },
        { "stop ignored without a window", false, 1, -1, false, true, { "1", "2", "3" }, {} },
        { "a failure ends the batch", true, -1, 1, false, false, { "1" }, { "4000: refused Provider.Send" } },
        { "an item that is no message", true, -1, -1, true, false, { "1" }, { "13: Type mismatch Provider.Send" } },
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedEventLog log;
        FakeTray tray;
        QPointer<frmStatus> window;
        auto messages = std::make_shared<CoreCollection>();
        for (const char* subject : { "1", "2", "3" }) {
            messages->Add(message(QString::fromLatin1(subject)));
            if (c.withNonMessage && messages->Count() == 1)
                messages->Add(QStringLiteral("not a message"));
        }
        QStringList sent;
        const MailBatch batch { QStringLiteral("Sending Messages"), QStringLiteral("Provider.Send"), c.showStatus,
            tray.factory() };
        const bool result = MailBatch_Send(batch, messages, window, [&](_VlmMessage& m) {
            if (sent.size() == c.failAt)
                throw AppError(4000, QStringLiteral("refused"));
            sent << m.Subject();
            if (sent.size() == c.stopAfter && window)
                window->Cancelled = true;
        });
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(log.entries(), c.log);
        EXPECT_EQ(window.isNull(), !c.showStatus) << "the provider keeps the job's window";
        if (window)
            delete window.data();
        settle();
    }
}

} // namespace
