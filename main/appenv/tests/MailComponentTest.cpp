// The mail library through the built libvlmmail.so, as the program uses it: registered at first
// use, every class made by its id and answering its interface, a message and its lists crossing
// both ways, the settings written where the program's registry reads them, the library's
// questions reaching the prompter it was registered with, unregistering, and a missing library
// told.
#include "appenv/MailComponent.h"
#include "MailComponentGuard.h"
#include "host/ClassRegistry.h"
#include "host/CoreCollection.h"
#include "host/ScriptedPrompter.h"
#include "host/VlmMailApi.h"
#include "registry/RegAccess.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The tests share one class registry and one loaded library, so each declares a MailComponentGuard
// ahead of the mail objects it makes. Locals are destroyed in reverse order, so the objects are
// released before the guard unregisters the classes and puts the path back. These four ids are
// looked up once after registering and again after unregistering.
const char* const kClasses[] = { VlmMailIds::kMailClass, VlmMailIds::kVlmMailSessionClass, VlmMailIds::kVlmMessageClass,
    VlmMailIds::kVlmMailSettingsClass };

TEST(MailComponentTest, TheBuiltLibraryRegistersItsClassesAndMakesThemById)
{
    ASSERT_TRUE(QFileInfo::exists(MailComponent_LibraryPath())) << "build the target vlmmail";
    // The guard unregisters once more at the end, after the explicit call below, so unregistering
    // has to cope with classes that are already gone.
    MailComponentGuard guard;
    EXPECT_TRUE(MailComponent_Register(prompter()));
    for (const char* id : kClasses)
        EXPECT_TRUE(ClassRegistry::instance().isRegistered(QLatin1String(id))) << id;

    struct Case {
        const char* classId;
        const char* interfaceId;
    };
    const Case cases[] = {
        { VlmMailIds::kMailClass, VlmMailIds::kMailInterface },
        { VlmMailIds::kVlmMailSessionClass, VlmMailIds::kVlmMailSessionInterface },
        { VlmMailIds::kVlmMessageClass, VlmMailIds::kVlmMessageInterface },
        { VlmMailIds::kVlmMailSettingsClass, VlmMailIds::kVlmMailSettingsInterface },
    };
    for (const Case& c : cases) {
        const VlmObject object = MailComponent_Create(prompter(), c.classId);
        // Stops the test on an empty object, because the next line dereferences it.
        ASSERT_TRUE(object) << c.classId;
        EXPECT_NE(object->qt_metacast(c.interfaceId), nullptr) << c.classId;
    }
    // The object made here lives only until the end of the statement, so the cast pointer is
    // compared with null and not kept.
    EXPECT_NE(
        VlmMail_cast<_VlmMailSession>(MailComponent_Create(prompter(), VlmMailIds::kVlmMailSessionClass)), nullptr);
    // A session asked for the message interface must give null, not a pointer of the wrong type.
    EXPECT_EQ(VlmMail_cast<_VlmMessage>(MailComponent_Create(prompter(), VlmMailIds::kVlmMailSessionClass)), nullptr);
    EXPECT_NE(MailComponent_Mail(prompter()), nullptr);

    MailComponent_Unregister();
    for (const char* id : kClasses)
        EXPECT_FALSE(ClassRegistry::instance().isRegistered(QLatin1String(id))) << id;
    // Asks the registry directly, since MailComponent_Create registers the library at first use
    // and would bring the classes back.
    EXPECT_EQ(
        TestEnv::errorOf([] { ClassRegistry::instance().create(QLatin1String(VlmMailIds::kVlmMessageClass)); }), 429);
}

TEST(MailComponentTest, MessagesAndListsCrossBothWays)
{
    MailComponentGuard guard;
    const VlmObject object = MailComponent_Create(prompter(), VlmMailIds::kVlmMessageClass);
    // A plain pointer into the object: it owns nothing and is valid only while something still
    // holds the message.
    _VlmMessage* message = VlmMail_cast<_VlmMessage>(object);
    ASSERT_NE(message, nullptr);
    // An older id of the interface gives the same interface.
    EXPECT_EQ(object->qt_metacast(VlmMailIds::kVlmMessage_v0), static_cast<void*>(message));

    // A list made by the library, filled here, and one made here, given to the message.
    message->TORecipients()->Add(QStringLiteral("ann@example.com"));
    auto cc = std::make_shared<CoreCollection>(CoreCollection::fromStringList({ QStringLiteral("bo@example.com") }));
    message->setCCRecipients(cc);
    message->setSubject(QStringLiteral("b"));
    message->setBody(QStringLiteral("body"));
    EXPECT_EQ(message->TextBody(), QStringLiteral("body"));
    // Compares the shared pointers, so the message must hand back the very list it was given, not
    // an equal copy.
    EXPECT_EQ(message->CCRecipients(), cc);
    // A hold of its own on the library's list, read again at the end of the test.
    VlmCollection kept = message->TORecipients();

    // Messages in a list of the program's, read by the library.
    const VlmObject second = MailComponent_Create(prompter(), VlmMailIds::kVlmMessageClass);
    VlmMail_cast<_VlmMessage>(second)->setSubject(QStringLiteral("a"));
    auto messages = std::make_shared<CoreCollection>();
    messages->Add(object);
    messages->Add(second);
    // The first message goes in twice, so the subjects arrive as b, a, b. The expected result is
    // a, b: each subject once, and in sorted order instead of the order added.
    messages->Add(object);
    _Mail* mail = MailComponent_Mail(prompter());
    ASSERT_NE(mail, nullptr);
    const VlmCollection subjects = mail->Mail_Subjects(messages);
    ASSERT_TRUE(subjects);
    EXPECT_EQ(subjects->toStringList(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));

    // The program's list keeps the library's after the message is gone.
    messages.reset();
    const_cast<VlmObject&>(object).reset();
    EXPECT_EQ(kept->toStringList(), QStringList { QStringLiteral("ann@example.com") });
}

TEST(MailComponentTest, TheLibraryUsesTheProgramsFolders)
{
    MailComponentGuard guard;
    const VlmObject object = MailComponent_Create(prompter(), VlmMailIds::kVlmMailSettingsClass);
    _VlmMailSettings* settings = VlmMail_cast<_VlmMailSettings>(object);
    ASSERT_NE(settings, nullptr);
    settings->setProvider(PROVIDER_SMTP);
    settings->setSMTPServer(QStringLiteral("smtp.example.com"));
    settings->setSMTPPassword(QStringLiteral("abc"));
    settings->SaveToRegistry();
    RegAccess key;
    key.Root(RegAccess::HKEY_CURRENT_USER);
    key.Key(QStringLiteral("Software\\Velmora\\Mailer\\5.0"));
    EXPECT_EQ(key.Value(QStringLiteral("Provider")), QStringLiteral("SMTP"));
    EXPECT_EQ(key.Value(QStringLiteral("SMTP Server")), QStringLiteral("smtp.example.com"));
    // The password is not stored as typed: the stored text is an encoded form that ends in CR LF,
    // and the line break is part of the value compared.
    EXPECT_EQ(key.Value(QStringLiteral("SMTP Account Password")), QStringLiteral("YWJj\r\n"));

    // A session of the library reads them back.
    const VlmObject again = MailComponent_Create(prompter(), VlmMailIds::kVlmMailSettingsClass);
    // This second object never had its provider set, so SMTP can only come from what the first one
    // saved.
    VlmMail_cast<_VlmMailSettings>(again)->LoadFromRegistry();
    EXPECT_EQ(VlmMail_cast<_VlmMailSettings>(again)->Provider(), PROVIDER_SMTP);
}

TEST(MailComponentTest, AMissingLibraryIsReportedAndTold)
{
    // Needed here above all for the path: without it, later tests would go on looking for the
    // library in the empty folder.
    MailComponentGuard guard;
    ScriptedPrompter prompts;
    const QString missing = TestEnv::freshDir(QStringLiteral("nolib")) + QLatin1String("/libvlmmail.so");
    MailComponent_SetLibraryPath(missing);
    // The same failure shows in three ways: registering returns false, asking for the mail object
    // gives null, and making a class by id raises error 429.
    EXPECT_FALSE(MailComponent_Register(prompts));
    EXPECT_EQ(MailComponent_Mail(prompts), nullptr);
    EXPECT_EQ(TestEnv::errorOf([&] { MailComponent_Create(prompts, VlmMailIds::kVlmMessageClass); }), 429);
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("MailComponent_Register"), 429)));
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_TRUE(prompts.messages().first().text.startsWith(QLatin1String("Mail cannot be sent or set up")));
    EXPECT_TRUE(prompts.messages().first().text.contains(missing));
    EXPECT_EQ(prompts.messages().first().icon, PromptIcon::Warning);
    EXPECT_FALSE(ClassRegistry::instance().isRegistered(QLatin1String(VlmMailIds::kMailClass)));
}

TEST(MailComponentTest, TheLibrarysQuestionsGoToThePrompterItIsRegisteredWith)
{
    MailComponentGuard guard;
    ScriptedPrompter handed;
    ScriptedPrompter installed; // installed last: the one a look-up would find
    // Registering comes before the first MailComponent_Create, which would otherwise register the
    // library itself with the prompter passed to it, here the wrong one.
    ASSERT_TRUE(MailComponent_Register(handed));
    {
        // Notes chosen without a drop folder: the session's sender says so.
        const VlmObject object = MailComponent_Create(installed, VlmMailIds::kVlmMailSettingsClass);
        VlmMail_cast<_VlmMailSettings>(object)->setProvider(PROVIDER_NOTES);
        // The settings object is gone before the session is made, so the session has to learn of
        // the provider from what was saved.
        VlmMail_cast<_VlmMailSettings>(object)->SaveToRegistry();
    }
    const VlmObject session = MailComponent_Create(installed, VlmMailIds::kVlmMailSessionClass);
    const VlmObject message = MailComponent_Create(installed, VlmMailIds::kVlmMessageClass);
    VlmMail_cast<_VlmMessage>(message)->TORecipients()->Add(QStringLiteral("ann@example.com"));
    auto messages = std::make_shared<CoreCollection>();
    messages->Add(message);
    // The failed send comes back as a result value, not as a raised error.
    EXPECT_EQ(VlmMail_cast<_VlmMailSession>(session)->SendMessages(messages), QVariant(int32_t(SEND_FAILURE)));
    ASSERT_EQ(handed.messages().size(), 1);
    EXPECT_EQ(handed.messages().first().text, QStringLiteral("Lotus Notes Not Found"));
    EXPECT_TRUE(installed.messages().isEmpty());
}

} // namespace
