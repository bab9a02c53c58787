// The message class: a new message's values, Body as TextBody, lists the caller keeps after the
// message is gone, the older interface ids, and values outside the enumeration kept unchanged.
#include "mail/core/VlmMessage.h"
#include "MailTestSupport.h"
#include "host/Prompter.h"
#include "mail/Mail.h"
#include "mail/VlmMailSession.h"
#include "mail/core/VlmMailSettings.h"

namespace {

TEST(VlmMessageTest, ANewMessageIsEmpty)
{
    const auto m = VlmMessage::create();
    for (const VlmCollection& list : { m->TORecipients(), m->CCRecipients(), m->BCCRecipients(), m->Attachments() }) {
        // The list is a pointer, so it must be checked before Count() is called through it.
        ASSERT_TRUE(list);
        EXPECT_EQ(list->Count(), 0);
    }
    // This compares the pointers, not the contents. Both lists are empty, and if they were one
    // object, adding a copy recipient would add a direct one too.
    EXPECT_NE(m->TORecipients(), m->CCRecipients());
    EXPECT_FALSE(m->Sent());
    EXPECT_EQ(m->Priority(), PRIORITY_NONE);
    for (const QString& text :
        { m->MsgID(), m->DateReceived(), m->Subject(), m->TextBody(), m->HTMLBody(), m->Sender() })
        EXPECT_EQ(text, QString());
}

TEST(VlmMessageTest, BodyIsTheTextBodyAndValuesAreKeptAsGiven)
{
    const auto m = VlmMessage::create();
    // The HTML body is set first so that the check further down proves that neither setBody nor
    // setTextBody touches it.
    m->setHTMLBody(QStringLiteral("<p>html</p>"));
    m->setBody(QStringLiteral("through Body"));
    EXPECT_EQ(m->TextBody(), QStringLiteral("through Body"));
    m->setTextBody(QStringLiteral("through TextBody"));
    EXPECT_EQ(m->Body(), QStringLiteral("through TextBody"));
    EXPECT_EQ(m->HTMLBody(), QStringLiteral("<p>html</p>"));
    m->setPriority(MSGPRIORITY(7));
    EXPECT_EQ(int(m->Priority()), 7);

    // A list given to a message is the one it keeps; a list the caller holds outlives the message.
    auto replacement = std::make_shared<CoreCollection>();
    m->setCCRecipients(replacement);
    // The same object is expected back, not a copy, so later changes to the caller's list show in
    // the message.
    EXPECT_EQ(m->CCRecipients(), replacement);
    VlmCollection kept;
    {
        const auto brief = VlmMessage::create();
        // Shares ownership of the list. The message is destroyed at the end of this block, and the
        // address added to the list must still be there afterwards.
        kept = brief->TORecipients();
        kept->Add(QStringLiteral("ann@example.com"));
    }
    EXPECT_EQ(kept->toStringList(), QStringList { QStringLiteral("ann@example.com") });
}

TEST(VlmMessageTest, OlderInterfaceIdsGiveTheCurrentInterface)
{
    struct Case {
        const char* what;
        VlmObject object;
        const char* current;
        // Ids of earlier interfaces the object must still answer to; empty where the case has none
        // to test.
        QList<const char*> older;
    };
    const Case cases[] = {
        { "message", VlmMessage::create(), VlmMailIds::kVlmMessageInterface,
            { VlmMailIds::kVlmMessage_v0, VlmMailIds::kVlmMessage_v1 } },
        { "session", VlmMailSession::create(prompter()), VlmMailIds::kVlmMailSessionInterface,
            { VlmMailIds::kVlmMailSession_v0 } },
        { "settings", VlmMailSettings::create(), VlmMailIds::kVlmMailSettingsInterface, {} },
        { "mail", Mail::create(prompter()), VlmMailIds::kMailInterface, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // qt_metacast returns an untyped address that the caller casts as it stands. An older id
        // therefore has to give exactly the address of the current interface, not just something
        // other than null.
        void* current = c.object->qt_metacast(c.current);
        ASSERT_NE(current, nullptr);
        for (const char* id : c.older)
            EXPECT_EQ(c.object->qt_metacast(id), current) << id;
        // Another class's id is not answered.
        EXPECT_EQ(c.object->qt_metacast(c.current == VlmMailIds::kMailInterface ? VlmMailIds::kVlmMessage_v0
                                                                                : VlmMailIds::kMailInterface),
            nullptr);
    }
    // Starts from a plain QObject pointer, as a caller does who does not know the class, and must
    // still reach the interface.
    EXPECT_EQ(VlmMail_cast<_VlmMessage>(VlmMessage::create().staticCast<QObject>()) != nullptr, true);
}

} // namespace
