// The mail client as Linux offers it, through the mail session: the inbox of a Maildir fixture
// with and without attachments, a silent batch handed to a stand-in sendmail put first on the
// PATH (and read back by Python's email), a sendmail that refuses, the send dialog handed to a
// stand-in xdg-email, names resolved through the vCard address book, the address book's dialog,
// and signing on without any mail system.
//
// QUORVEX_SCREENSHOT_DIR names a folder for a picture of the address book.
#include "mail/LocalMailClient.h"
#include "MailParse.h"
#include "MailTestSupport.h"
#include "host/HostPaths.h"
#include "host/ScriptedPrompter.h"
#include "mail/AddressBookFile.h"
#include "mail/Mail.h"
#include "mail/VlmMAPI.h"
#include "mail/core/Helpers.h"
#include "mail/core/VlmMailSettings.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QThread>
#include <QTreeWidget>

using namespace MailTest;

namespace {

// The fixture Maildir copied into the test's root, as the profile "Fixture".
QString useFixtureMaildir()
{
    const QString target = TestEnv::freshDir(QStringLiteral("Maildir"));
    const QString source = QStringLiteral(QUORVEX_TEST_DATA_DIR "/maildir");
    // QDir::Files without QDir::Hidden passes over names that start with a dot, and a folder
    // without files does not reach the copy, since folders are made just for the files found.
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The part cut off is the source path without its slash, so "<source>/new/x" becomes
        // "<target>/new/x".
        const QString copy = target + file.mid(source.size());
        QDir().mkpath(QFileInfo(copy).path());
        TestEnv::writeBytes(copy, TestEnv::readBytes(file));
    }
    // The three values work together: Provider chooses the mail client as the sender, Profile
    // names the key below the profiles key, and that key's Maildir value gives the folder. They
    // have to be in place before a session signs on.
    setHiveValue(kMapiProfilesKey + QLatin1String("\\Fixture"), QStringLiteral("Maildir"), target);
    setHiveValue(VlmMailSettings::kKey, QStringLiteral("Provider"), QStringLiteral("MAPI"));
    setHiveValue(VlmMailSettings::kKey, QStringLiteral("Profile"), QStringLiteral("Fixture"));
    return target;
}

// A program of the test's own, first on the PATH while the object lives: it records its
// arguments (one a line) and its input in the folder, says `say` on its error output and ends
// with `exitCode`.
struct StandIn {
    StandIn(const QString& name, int exitCode = 0, const QByteArray& say = {})
        : folder(TestEnv::freshDir(QLatin1String("standin-") + name))
    {
        const QString bin = folder + QLatin1String("/bin");
        QDir().mkpath(bin);
        const QString program = bin + u'/' + name;
        // The arguments go to args.tmp first and get their final name after the whole input has
        // been read, so once "args" exists, both files are complete. The folder and `say` stand
        // inside single quotes in the script and must not contain one themselves.
        TestEnv::writeBytes(program,
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + folder.toUtf8() + "/args.tmp'\ncat > '" + folder.toUtf8()
                + "/input'\nmv '" + folder.toUtf8() + "/args.tmp' '" + folder.toUtf8() + "/args'\n"
                + (say.isEmpty() ? QByteArray() : "echo '" + say + "' >&2\n") + "exit " + QByteArray::number(exitCode)
                + "\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The old PATH stays behind the new folder because the script itself needs cat and mv from
        // it.
        mPath.set("PATH", (bin + u':' + qEnvironmentVariable("PATH")).toLocal8Bit());
    }
    // The arguments, once the program has run (waits up to ten seconds for one started apart).
    QStringList arguments() const
    {
        // A program started apart may still be running when the call under test returns, hence the
        // polling every 20 ms. The rename at the end of the script's work makes the file's
        // existence a sufficient sign.
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(folder + QLatin1String("/args")) && clock.elapsed() < 10000)
            QThread::msleep(20);
        QStringList lines = QString::fromUtf8(TestEnv::readBytes(folder + QLatin1String("/args"))).split(u'\n');
        // The last line end leaves one empty piece after the split, and one is removed: "a\n\n"
        // gives "a" and an empty argument, which is kept. A call without arguments still yields
        // one empty string, as printf then writes a bare line end.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Holds bin/ with the script, and after a run "args" and "input". Tests read the input from
    // here and take a missing "args" as proof that the program was not started.
    QString folder;

private:
    TestEnv::ScopedEnv mPath;
};

void writeAddressBook()
{
    // Two people named Lee make "Lee" ambiguous while "Ann Lee" stays unique, and the third card
    // lets the dialog test pick the first and last rows around one left out.
    TestEnv::writeBytes(AddressBookFile::path(),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nEMAIL:ann@example.com\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bo Lee\r\nEMAIL:bo@example.com\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cy Sun\r\nEMAIL:cy@example.com\r\nEND:VCARD\r\n");
}

TEST(LocalMailClientTest, TheInboxOfAMaildir)
{
    useFixtureMaildir();
    const auto session = VlmMailSession::create(prompter());
    const VlmCollection plain = session->GetMessages();
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->Count(), 3) << "new and cur, in the order of delivery; tmp is not read";
    QStringList seen;
    // The library's collections count from 1, so the loop runs up to and including Count().
    for (int i = 1; i <= plain->Count(); ++i) {
        const auto m = plain->object<VlmMessage>(i);
        seen << m->Sender() + " | " + m->Subject() + " | " + m->Body() + " | " + m->MsgID();
    }
    // The ids begin with the delivery time in seconds, here an hour apart (1709644029, 1709647629,
    // 1709651229), which fixes the expected order. The third message shows sender and subject
    // decoded to Unicode.
    EXPECT_EQ(seen,
        (QStringList { "Ann Lee | Plain reply | Q1: yes\r\nQ2: 42\r\n | 1709644029.M1P100.survey-host",
            "Bo Sun | With a file | See the file. | 1709647629.M2P100.survey-host",
            QStringLiteral(
                "Zo\u00eb | R\u00e9ponse \u0142\u00f3d\u017a | merci\r\n | 1709651229.M3P100.survey-host") }));
    // The expected text is built in local time as well, so the check holds in whatever time zone
    // the machine runs.
    EXPECT_EQ(plain->object<VlmMessage>(1)->DateReceived(),
        QDateTime::fromSecsSinceEpoch(1709644029).toString(QStringLiteral("yyyy/MM/dd hh:mm")));

    // With attachments: the file's text after the body. Its name stays inside the temporary folder.
    const VlmCollection full = VlmMailSession::create(prompter())->GetMessages(false, true);
    ASSERT_TRUE(full);
    // The plain body ended without a line break, so the first CR LF here parts it from the
    // attachment's text.
    EXPECT_EQ(full->object<VlmMessage>(2)->Body(), QStringLiteral("See the file.\r\nQ1: no\r\nQ2: 7\r\n"));
    QDirIterator saved(
        HostPaths::tempDir(), { QStringLiteral("*answers.txt") }, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(saved.hasNext());
    EXPECT_TRUE(saved.next().startsWith(HostPaths::tempDir() + u'/'));

    // Headers only.
    const VlmCollection headers = VlmMailSession::create(prompter())->GetMessageHeaders();
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->object<VlmMessage>(1)->Body(), QString());
}

TEST(LocalMailClientTest, ASilentBatchGoesToSendmail)
{
    useFixtureMaildir();
    writeAddressBook();
    StandIn sendmail(QStringLiteral("sendmail"));
    // "Ann Lee" has to be looked up in the address book, while the copy recipients below are
    // addresses already. The body's line with a lone dot is the one a sendmail could take for the
    // end of the message.
    auto m = message(QStringLiteral("R\u00e9sultats"), { "Ann Lee" });
    m->CCRecipients()->Add(QStringLiteral("cy@example.com"));
    m->BCCRecipients()->Add(QStringLiteral("hidden@example.com"));
    m->setBody(QStringLiteral("Hello,\r\n.\r\nthe end"));
    const QString dir = TestEnv::freshDir(QStringLiteral("files"));
    TestEnv::writeBytes(dir + QLatin1String("/data.csv"), "a;b\r\n");
    m->Attachments()->Add(dir + QLatin1String("/data.csv"));
    EXPECT_EQ(VlmMailSession::create(prompter())->SendMessage(m), QVariant(int32_t(SEND_SUCCESS)));
    EXPECT_TRUE(m->Sent());
    // The recipients follow in the order To, Cc, Bcc. "-oi" keeps sendmail from ending the message
    // at a lone dot, and "--" ends the options, so an address starting with a dash cannot be read
    // as one.
    EXPECT_EQ(
        sendmail.arguments(), (QStringList { "-oi", "--", "ann@example.com", "cy@example.com", "hidden@example.com" }));
    const QString input = sendmail.folder + QLatin1String("/input");
    // A blind copy's address belongs on the command line alone; in the message itself the other
    // recipients would see it.
    EXPECT_FALSE(TestEnv::readBytes(input).contains("hidden@example.com"));
    if (python().isEmpty())
        GTEST_SKIP() << "python3 is not installed: the message cannot be read back";
    QString error;
    const std::optional<QJsonObject> parsed = parsedMessage(input, &error);
    ASSERT_TRUE(parsed) << error.toStdString();
    EXPECT_EQ(parsed->value("subject").toString(), QStringLiteral("R\u00e9sultats"));
    EXPECT_EQ(
        parsed->value("to").toArray().at(0).toObject().value("address").toString(), QStringLiteral("ann@example.com"));
    const QJsonArray parts = parsed->value("parts").toArray();
    // The text comes first and the attached file second. The CR LF line ends of the body read back
    // as plain LF, and the lone dot has survived.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts.at(0).toObject().value("text").toString(), QStringLiteral("Hello,\n.\nthe end"));
    EXPECT_EQ(parts.at(1).toObject().value("filename").toString(), QStringLiteral("data.csv"));
}

TEST(LocalMailClientTest, ARefusingSendmailGivesAnErrorLine)
{
    useFixtureMaildir();
    StandIn sendmail(QStringLiteral("sendmail"), 67, "sendmail: unknown user");
    const auto messages = collectionOf({ message("One", { "ann@example.com" }), message("Two", { "bo@example.com" }) });
    // The batch ran to its end: each message tells its own fate.
    EXPECT_EQ(VlmMailSession::create(prompter())->SendMessages(messages), QVariant(int32_t(SEND_SUCCESS)));
    EXPECT_FALSE(messages->object<VlmMessage>(1)->Sent());
    QWidget* window = nullptr;
    // The session hands out no pointer to its status window, so it is found by object name among
    // the application's windows. Asking for a visible one passes over hidden windows of the same
    // name.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmStatus") && w->isVisible())
            window = w;
    }
    ASSERT_NE(window, nullptr) << "the status window stays with its errors";
    auto* errors = window->findChild<QTableWidget*>(QStringLiteral("FG"));
    // One row for each refused message: the second was still tried after the first had failed.
    ASSERT_EQ(errors->rowCount(), 2);
    EXPECT_EQ(errors->item(0, 0)->text(),
        QStringLiteral("32002:sendmail refused the message (exit code 67): sendmail: unknown user"));
    // The window outlives the session that opened it. Deleting it here keeps it out of the window
    // searches of later tests.
    window->close();
    delete window;
}

TEST(LocalMailClientTest, TheSendDialogOpensTheDesktopsComposer)
{
    useFixtureMaildir();
    const TestDesktop desktop(true);
    // Made after the desktop, so its folder goes in front of whatever the PATH holds by then and
    // this program is found before an installed xdg-email.
    StandIn composer(QStringLiteral("xdg-email"));
    const QString dir = TestEnv::freshDir(QStringLiteral("files"));
    TestEnv::writeBytes(dir + QLatin1String("/a.txt"), "a");
    Mail::create(prompter())
        ->Mail_SendDialog(QStringLiteral("ann@example.com"), QStringLiteral("Subject"), QStringLiteral("Body"),
            dir + QLatin1String("/a.txt|"));
    // The empty piece after the bar is left out.
    EXPECT_EQ(composer.arguments(),
        (QStringList {
            "--utf8", "--subject", "Subject", "--body", "Body", "--attach", dir + "/a.txt", "ann@example.com" }));
}

// The desktop's own xdg-email hands the message to the desktop's mail program as a mailto:
// address: each line of the text ends once, with CR LF. Without a mail program the user is told
// how to set one up or to send through an SMTP server, and nothing is started.
TEST(LocalMailClientTest, TheDesktopMailProgramGetsOneLineEndPerLine)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "xdg-utils is not installed";
    useFixtureMaildir();
    {
        // The braces end this desktop before the next block sets up one without a mail program.
        const TestDesktop desktop(true);
        EXPECT_EQ(LocalMailClient::desktopMailProgram(), QStringLiteral("testmail.desktop"));
        ScriptedPrompter prompts;
        Mail::create(prompts)->Mail_SendDialog(QStringLiteral("ann@example.com"), QStringLiteral("Travel"),
            QStringLiteral("Line one\r\nLine two\r\n\r\nLast line"), QString());
        const QString address = desktop.address();
        EXPECT_TRUE(address.startsWith(QLatin1String("mailto:ann@example.com?"))) << address.toStdString();
        // The empty line of the text shows as two pairs in a row, %0D%0A%0D%0A, between "two" and
        // "Last".
        EXPECT_TRUE(address.contains(QLatin1String("body=Line%20one%0D%0ALine%20two%0D%0A%0D%0ALast%20line")))
            << address.toStdString();
        // Turning the LF of an existing CR LF into CR LF once more would give CR CR LF, which
        // reads %0D%0D%0A in the address.
        EXPECT_FALSE(address.contains(QLatin1String("%0D%0D"))) << address.toStdString();
        EXPECT_TRUE(prompts.messages().isEmpty());
    }
    {
        const TestDesktop desktop(false);
        EXPECT_EQ(LocalMailClient::desktopMailProgram(), QString());
        ScriptedPrompter prompts;
        Mail::create(prompts)->Mail_SendDialog(
            QStringLiteral("ann@example.com"), QStringLiteral("Travel"), QStringLiteral("Hi"), QString());
        ASSERT_EQ(prompts.messages().size(), 1);
        const QString told = prompts.messages().first().text;
        EXPECT_TRUE(told.startsWith(QLatin1String("No desktop mail program is set up on this computer")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QLatin1String("\"Send Mail Using Internet Mail Settings\" in Tools, Mail Setup")))
            << told.toStdString();
        EXPECT_FALSE(QFileInfo::exists(desktop.folder + QLatin1String("/address")));
    }
}

TEST(LocalMailClientTest, NamesResolveThroughTheAddressBook)
{
    useFixtureMaildir();
    writeAddressBook();
    struct Case {
        const char* what;
        QString name;
        // The answer to the question which entry is meant, counted from 1, with 0 for cancel: 2
        // picks Bo Lee, the second of the two matches.
        int choice; // -1: no question
        QStringList recipients; // as sendmail got them; empty: not sent
    };
    const Case cases[] = {
        { "one match", QStringLiteral("Ann Lee"), -1, { "ann@example.com" } },
        { "an address as it is", QStringLiteral("dee@example.org"), -1, { "dee@example.org" } },
        { "ambiguous, the second picked", QStringLiteral("Lee"), 2, { "bo@example.com" } },
        { "ambiguous, cancelled: dropped", QStringLiteral("Lee"), 0, {} },
        { "unknown: dropped", QStringLiteral("Nobody"), -1, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompter prompts;
        // An answer is queued just for the cases that expect a question; the count of lists below
        // proves whether one was asked.
        if (c.choice >= 0)
            prompts.queueChoice(c.choice);
        StandIn sendmail(QStringLiteral("sendmail"));
        auto m = message("x", { c.name });
        VlmMailSession::create(prompts)->SendMessage(m);
        EXPECT_EQ(prompts.lists().size(), c.choice >= 0 ? 1 : 0);
        // A message whose one recipient was dropped has nobody left to go to, so it stays unsent
        // and sendmail is not started at all.
        if (c.recipients.isEmpty()) {
            EXPECT_FALSE(m->Sent());
            EXPECT_FALSE(QFileInfo::exists(sendmail.folder + QLatin1String("/args")));
        } else {
            // The first two arguments are "-oi" and "--"; the recipients start after them.
            EXPECT_EQ(sendmail.arguments().mid(2), c.recipients);
        }
        // A case that sends nothing can leave its status window behind. The loop walks a list
        // returned by value, so deleting a window does not disturb it.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("frmStatus"))
                delete w;
        }
    }
}

TEST(LocalMailClientTest, TheAddressBookDialogGivesThePickedAddresses)
{
    useFixtureMaildir();
    writeAddressBook();
    // Set up before the call that opens the dialog, because AddressBook() does not return until
    // the dialog is closed, and the click on CmdOK in here is what closes it.
    whenModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Address Book"));
        auto* list = child<QTreeWidget>(w, "LstAddresses");
        ASSERT_EQ(list->topLevelItemCount(), 3);
        // The first and third rows are picked and Bo Lee between them is not, so the result shows
        // that separate rows can be chosen together and come back in the list's order.
        list->topLevelItem(0)->setSelected(true);
        list->topLevelItem(2)->setSelected(true);
        screenshot(*w, QStringLiteral("mail-address-book.png"));
        child<QPushButton>(w, "CmdOK")->click();
    });
    const VlmCollection addresses = VlmMailSession::create(prompter())->AddressBook();
    ASSERT_TRUE(addresses);
    EXPECT_EQ(addresses->toStringList(), (QStringList { "ann@example.com", "cy@example.com" }));

    whenModal([](QWidget* w) { child<QPushButton>(w, "CmdCancel")->click(); });
    // Cancelling gives an empty collection, not null: null is kept for a sign-on that failed, as
    // the last test of this file shows.
    EXPECT_EQ(VlmMailSession::create(prompter())->AddressBook()->Count(), 0);
}

TEST(LocalMailClientTest, WithoutAnyMailSystemSigningOnIsTold)
{
    // An installed sendmail counts as a mail system, and sign-on would then succeed. One inside
    // the test's own root is no reason to skip.
    if (!LocalMailClient::sendmailProgram().isEmpty()
        && !LocalMailClient::sendmailProgram().startsWith(TestEnv::root()))
        GTEST_SKIP() << "this machine has a sendmail (" << LocalMailClient::sendmailProgram().toStdString() << ")";
    ScriptedPrompter prompts;
    const TestDesktop desktop(false);
    // With HOME in an empty folder, mail kept in the real home of whoever runs the test cannot be
    // found.
    TestEnv::ScopedEnv home("HOME", TestEnv::freshDir(QStringLiteral("home")));
    setHiveValue(VlmMailSettings::kKey, QStringLiteral("Provider"), QStringLiteral("MAPI"));
    setHiveValue(VlmMailSettings::kKey, QStringLiteral("Profile"), QStringLiteral("Default"));
    // The failed sign-on shows in two ways: the caller gets null, and the user is told once, in
    // plain words without an error number.
    EXPECT_EQ(VlmMailSession::create(prompts)->GetMessages(), nullptr);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, VlmMAPI::noMailClientText());
    // A profile that names no folder is told by its number.
    prompts.clear();
    // The profile has no key of its own, so there is no Maildir value to read. This failure is
    // told as number and text, unlike the one above.
    setHiveValue(VlmMailSettings::kKey, QStringLiteral("Profile"), QStringLiteral("Gone"));
    EXPECT_EQ(VlmMailSession::create(prompts)->AddressBook(), nullptr);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().text, QStringLiteral("32011: The mail profile 'Gone' names no mail folder"));
}

} // namespace
