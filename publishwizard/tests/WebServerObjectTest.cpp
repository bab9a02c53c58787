// The publishing session against a scripted server, for the replies a real server will not give:
// a rename to an archive name that is refused because an older archive stands in the way, the
// archives this run made coming back unasked when the user does not go on without the others, an
// archive that cannot be deleted after a publication, the archives deleted after a publication,
// and a file name with a line break refused before any command. The log's lines and the questions
// asked.
#include "publishwizard/WebServerObject.h"
#include "publishwizard/PublishLog.h"
#include "publishwizard/ftp/tests/ScriptedFtpServer.h"

#include "host/ScriptedPrompter.h"
#include "testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using Row = ScriptedFtpServer::Row;
using After = ScriptedFtpServer::After;

// The first row has an empty command because the server greets before the client has sent
// anything. The user name and password in these rows must match what serve() sets in the profile.
// PWD is scripted twice in a row, and a test's own rows come after both, so they begin where
// Connect() has ended.
QList<Row> loggedIn(const QList<Row>& more)
{
    return QList<Row> {
        { QString(), { QStringLiteral("220 Ready\r\n") } },
        { QStringLiteral("USER web"), { QStringLiteral("331 Password please\r\n") } },
        { QStringLiteral("PASS secret"), { QStringLiteral("230 Logged in\r\n") } },
        { QStringLiteral("PWD"), { QStringLiteral("257 \"/site\"\r\n") } },
        { QStringLiteral("PWD"), { QStringLiteral("257 \"/site\"\r\n") } },
    }
    + more;
}

// The row covers STOR alone: the reply 150, the upload taken in, then 226 once the data has
// arrived. The TYPE and PASV rows that come before an upload have to be written out by the test.
Row upload(const QString& name, const QString& type)
{
    return { QStringLiteral("STOR ") + name, { QStringLiteral("150 Go ahead\r\n") }, After::ReceiveUpload, {},
        QStringLiteral("226 Stored\r\n") };
}

// The order of the members matters: the profile takes the prompter in its constructor, so the
// prompter is declared before it and outlives it. A test queues its answers, calls serve(), then
// Connect(), then PublishFiles().
class SessionTest : public ::testing::Test {
protected:
    // Starts the scripted server and points the profile at it. The port is known only once the
    // server exists, so the server is made first. The caller has to hold the returned pointer for
    // as long as the session talks to it.
    std::unique_ptr<ScriptedFtpServer> serve(const QList<Row>& rows)
    {
        auto server = std::make_unique<ScriptedFtpServer>(rows);
        profile.setServerName(QStringLiteral("127.0.0.1"));
        profile.setPortNumber(server->port());
        profile.setUserName(QStringLiteral("web"));
        profile.setPassword(QStringLiteral("secret"));
        // The scripts with a transfer answer PASV and have no row for an active connection, so the
        // profile must be in passive mode.
        profile.setPassiveMode(true);
        profile.setTimeout(5);
        profile.SpecifyLogTextBox(&log);
        return server;
    }
    // Writes each file with its own name as its content, so a test can tell from the bytes the
    // server received which file was sent: index.htm arrives as the nine bytes "index.htm". The
    // paths come back in the order of the names given, which is the order the scripts count on.
    QStringList files(const QStringList& names)
    {
        const QString folder = TestEnv::freshDir(QStringLiteral("pub"));
        QStringList paths;
        for (const QString& name : names) {
            TestEnv::writeBytes(folder + u'/' + name, name.toUtf8());
            paths << folder + u'/' + name;
        }
        return paths;
    }
    // The log puts a line break before an entry, not after it, so the first element of the split
    // is an empty string and the last is the newest entry.
    QStringList logLines() const { return log.text().split(QLatin1String("\r\n")); }

    ScriptedPrompter prompter;
    WebServerObject profile { prompter };
    PublishLog log;
};

// The 350 shows that index.htm is there to rename, so the 550 to RNTO can only concern the new
// name. It must count as a failed archive and not as a file that is new to the server, which would
// be uploaded without one.
TEST_F(SessionTest, ARefusedRenameOverAnOlderArchiveIsAnArchiveFailure)
{
    auto server = serve(loggedIn({
        { QStringLiteral("RNFR index.htm"), { QStringLiteral("350 Ready\r\n") } },
        { QStringLiteral("RNTO index.htm.archive"), { QStringLiteral("550 File exists\r\n") } },
    }));
    // Answers are used up in the order the questions come, so these two lines must stay in this
    // order even though both say No.
    prompter.queueAnswer(PromptAnswer::No); // retry archiving?
    prompter.queueAnswer(PromptAnswer::No); // go on without archives?
    ASSERT_TRUE(profile.Connect());
    EXPECT_FALSE(profile.PublishFiles(files({ QStringLiteral("index.htm") }), true));
    // This has to be an ASSERT: the lines below index into the list and would read past its end if
    // a question were not asked.
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0].text,
        QStringLiteral("An Error occurred while archiving the file:index.htm. Would you like to retry archiving that "
                       "file?"));
    EXPECT_EQ(prompter.messages()[0].icon, PromptIcon::Critical);
    EXPECT_EQ(prompter.messages()[0].title, QStringLiteral("Sendwright"));
    EXPECT_EQ(prompter.messages()[1].text,
        QStringLiteral("Archiving Files failed. Would you like to continue and try publishing your files to the web?"));
    // The log line carries a fixed wording for the code 550, not the "File exists" that the server
    // sent.
    EXPECT_TRUE(logLines().contains(QStringLiteral("Error Archiving File: index.htm. Requested action not taken. File "
                                                   "unavailable (e.g., file not found, no access).")))
        << log.text().toStdString();
    // Nothing was uploaded.
    EXPECT_FALSE(server->received().contains(QStringLiteral("STOR index.htm")));
}

TEST_F(SessionTest, WhenTheUserStopsAfterAFailedArchiveTheArchivesOfThisRunComeBackUnasked)
{
    // The last two rows are the first two turned round: a.htm became a.htm.archive and is now
    // renamed back. b.htm needs no such pair, since its rename was refused and it still has its
    // own name.
    auto server = serve(loggedIn({
        { QStringLiteral("RNFR a.htm"), { QStringLiteral("350 Ready\r\n") } },
        { QStringLiteral("RNTO a.htm.archive"), { QStringLiteral("250 Renamed\r\n") } },
        { QStringLiteral("RNFR b.htm"), { QStringLiteral("350 Ready\r\n") } },
        { QStringLiteral("RNTO b.htm.archive"), { QStringLiteral("550 File exists\r\n") } },
        // Nothing was uploaded: a.htm comes back without a question.
        { QStringLiteral("RNFR a.htm.archive"), { QStringLiteral("350 Ready\r\n") } },
        { QStringLiteral("RNTO a.htm"), { QStringLiteral("250 Renamed\r\n") } },
    }));
    prompter.queueAnswer(PromptAnswer::No); // retry archiving b.htm?
    prompter.queueAnswer(PromptAnswer::No); // go on without archives?
    ASSERT_TRUE(profile.Connect());
    EXPECT_FALSE(profile.PublishFiles(files({ QStringLiteral("a.htm"), QStringLiteral("b.htm") }), true));
    // Two questions for two queued answers: a third one, asking whether to restore, would show up
    // here.
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[1].text,
        QStringLiteral("Archiving Files failed. Would you like to continue and try publishing your files to the web?"));
    // The restoring must be the last thing sent, with RNFR directly before RNTO, as FTP requires
    // of a rename.
    EXPECT_EQ(
        server->received().mid(server->received().size() - 2), (QStringList { "RNFR a.htm.archive", "RNTO a.htm" }));
    EXPECT_TRUE(server->unexpected().isEmpty()) << server->unexpected().join(u',').toStdString();
    EXPECT_TRUE(
        logLines().contains(QStringLiteral("Restoring files to state they were in before attempt to publish.")));
    // Looks for the bare verb, so an upload under any name would be caught, not just one of a.htm
    // or b.htm.
    for (const QString& line : server->received())
        EXPECT_FALSE(line.startsWith(QLatin1String("STOR"))) << line.toStdString();
}

// FTP ends a command at a line break. Sent as it stands, the second name would reach the server as
// one command cut short and a second one, DELE index.htm, which would delete the page.
TEST_F(SessionTest, AFileNameWithALineBreakIsRefusedBeforeAnyCommandOnOneLogLine)
{
    // The script ends with the log-in, so there is no reply prepared for a command about the
    // files.
    auto server = serve(loggedIn({}));
    ASSERT_TRUE(profile.Connect());
    // Taken after Connect(), so that the comparison below covers only what PublishFiles() sends.
    const QStringList before = server->received();
    // The good name stands first on purpose. If names were checked one at a time while publishing,
    // index.htm would already have been renamed when the bad one was reached.
    const QStringList list = files({ QStringLiteral("index.htm"), QStringLiteral("evil\r\nDELE index.htm") });
    const QString logBefore = log.text();
    EXPECT_FALSE(profile.PublishFiles(list, true));
    EXPECT_EQ(server->received(), before) << "nothing was sent for the files";
    EXPECT_TRUE(prompter.messages().isEmpty());
    // Compares everything added to the log, from the line break that opens the entry to its end.
    // The name's own line break is written as the visible characters \r\n, so the entry stays on
    // one line.
    EXPECT_EQ(log.text().mid(logBefore.size()),
        QStringLiteral(
            "\r\nThe file name \"evil\\r\\nDELE index.htm\" holds a line break, which an FTP server cannot be "
            "sent; nothing was published."));
}

// Deleting the archives comes after the uploads, so a failure there leaves the new page in place.
// PublishFiles() still returns true, and the user learns of the leftover through a message and the
// log.
TEST_F(SessionTest, AnArchiveThatCannotBeDeletedIsCountedAndTold)
{
    // The directory as it stands after the refused DELE: the new page and its archive are both
    // there. One archive was to go and one is left, which is why the message expected below says
    // that none could be deleted.
    const QByteArray listing = "-rw-r--r-- 1 web web 9 Mar 5 2020 index.htm\r\n"
                               "-rw-r--r-- 1 web web 9 Mar 5 2020 index.htm.archive\r\n";
    // After the 450 and the user's No, the session asks for a listing to see what is left. The
    // listing needs a data connection of its own, hence the second PASV, but no TYPE row comes
    // before it as one does before an upload.
    auto server = serve(loggedIn({
        { QStringLiteral("RNFR index.htm"), { QStringLiteral("350 Ready\r\n") } },
        { QStringLiteral("RNTO index.htm.archive"), { QStringLiteral("250 Renamed\r\n") } },
        { QStringLiteral("TYPE A"), { QStringLiteral("200 ASCII\r\n") } },
        { QStringLiteral("PASV"), { QStringLiteral("227 Entering Passive Mode (%PASV%).\r\n") } },
        upload(QStringLiteral("index.htm"), QStringLiteral("A")),
        { QStringLiteral("DELE index.htm.archive"), { QStringLiteral("450 File busy\r\n") } },
        { QStringLiteral("PASV"), { QStringLiteral("227 Entering Passive Mode (%PASV%).\r\n") } },
        { QStringLiteral("LIST"), { QStringLiteral("150 Listing\r\n") }, After::SendData, listing,
            QStringLiteral("226 Done\r\n") },
    }));
    // One answer is enough for two messages, because the second box has only an OK button and asks
    // nothing.
    prompter.queueAnswer(PromptAnswer::No); // retry deleting?
    ASSERT_TRUE(profile.Connect());
    // The publication itself succeeded.
    EXPECT_TRUE(profile.PublishFiles(files({ QStringLiteral("index.htm") }), true));
    EXPECT_EQ(server->uploaded(), QByteArray("index.htm"));
    const QString told
        = QStringLiteral("Deleting The Archive Files Failed. None of the archive files could be deleted. "
                         "Archive files have the suffix \".archive\"; you can try deleting them by "
                         "republishing the survey or manually deleting them using FTP.");
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0].text,
        QStringLiteral("An error occurred while deleting the file index.htm.archive. Would you like to try deleting it "
                       "again?"));
    EXPECT_EQ(prompter.messages()[1].text, told);
    EXPECT_EQ(prompter.messages()[1].buttons, PromptButtons::Ok);
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains(told));
    EXPECT_TRUE(lines.contains(QStringLiteral("Error deleting file index.htm.archive")));
    // The summary has to come after the entry for the single file and after the text of the
    // message box.
    EXPECT_EQ(
        lines.last(), QStringLiteral("Deleting the archived files failed. Some or all of the files were not deleted."));
    EXPECT_TRUE(server->unexpected().isEmpty()) << server->unexpected().join(u',').toStdString();
}

// After the upload only archives are deleted that may be there: the one this run made, and one
// whose making was left in doubt (the rename's reply was an error, and when tried again the file
// was no longer there to rename); a file new to the server has none, and none is asked for.
TEST_F(SessionTest, OnlyArchivesThatMayBeThereAreDeletedAfterTheUpload)
{
    // The three files take three paths. a.htm is renamed. b.htm gets 451 to RNTO, which leaves
    // open whether the rename took place, and 550 when tried again, so its archive may exist.
    // new.htm gets 550 to its first RNFR and so has no archive. All three are uploaded, but DELE
    // is sent for the first two only.
    auto server = serve(loggedIn({
        { QStringLiteral("RNFR a.htm"), { QStringLiteral("350 Ready\r\n") } },
        { QStringLiteral("RNTO a.htm.archive"), { QStringLiteral("250 Renamed\r\n") } },
        { QStringLiteral("RNFR b.htm"), { QStringLiteral("350 Ready\r\n") } },
        { QStringLiteral("RNTO b.htm.archive"), { QStringLiteral("451 Local error in processing\r\n") } },
        { QStringLiteral("RNFR b.htm"), { QStringLiteral("550 No such file\r\n") } },
        { QStringLiteral("RNFR new.htm"), { QStringLiteral("550 No such file\r\n") } },
        { QStringLiteral("TYPE A"), { QStringLiteral("200 ASCII\r\n") } },
        { QStringLiteral("PASV"), { QStringLiteral("227 Entering Passive Mode (%PASV%).\r\n") } },
        upload(QStringLiteral("a.htm"), QStringLiteral("A")),
        { QStringLiteral("TYPE A"), { QStringLiteral("200 ASCII\r\n") } },
        { QStringLiteral("PASV"), { QStringLiteral("227 Entering Passive Mode (%PASV%).\r\n") } },
        upload(QStringLiteral("b.htm"), QStringLiteral("A")),
        { QStringLiteral("TYPE A"), { QStringLiteral("200 ASCII\r\n") } },
        { QStringLiteral("PASV"), { QStringLiteral("227 Entering Passive Mode (%PASV%).\r\n") } },
        upload(QStringLiteral("new.htm"), QStringLiteral("A")),
        { QStringLiteral("DELE a.htm.archive"), { QStringLiteral("250 Deleted\r\n") } },
        { QStringLiteral("DELE b.htm.archive"), { QStringLiteral("250 Deleted\r\n") } },
    }));
    prompter.queueAnswer(PromptAnswer::Yes); // retry archiving b.htm?
    ASSERT_TRUE(profile.Connect());
    EXPECT_TRUE(profile.PublishFiles(
        files({ QStringLiteral("a.htm"), QStringLiteral("b.htm"), QStringLiteral("new.htm") }), true));
    // Both DELE commands come after the last STOR. Deleting an archive earlier would give up the
    // old page while an upload could still fail.
    EXPECT_EQ(server->received().mid(server->received().size() - 2),
        (QStringList { "DELE a.htm.archive", "DELE b.htm.archive" }));
    EXPECT_FALSE(server->received().contains(QStringLiteral("DELE new.htm.archive")));
    EXPECT_TRUE(server->unexpected().isEmpty()) << server->unexpected().join(u',').toStdString();
    // The one question is about the 451 for b.htm. A 550 to RNFR asks nothing, neither for b.htm
    // on the second try nor for new.htm.
    ASSERT_EQ(prompter.messages().size(), 1);
}

TEST_F(SessionTest, TheConnectionsLogLines)
{
    struct Case {
        QString defaultDirectory;
        QList<Row> rows;
        bool connected;
        QStringList lines;
    };
    // In the second case the blanks around " pages " are trimmed before CWD, and the refused CWD
    // ends the session with QUIT. In the third the log-in itself is refused, its script has no
    // QUIT row, and the log gives a fixed text for 530 in place of "Login incorrect".
    const Case cases[] = {
        { QString(), loggedIn({}), true,
            { QString(), QStringLiteral("Connecting to 127.0.0.1 ..."),
                QStringLiteral("Successfully connected to 127.0.0.1 in the directory /site") } },
        { QStringLiteral(" pages "),
            {
                { QString(), { QStringLiteral("220 Ready\r\n") } },
                { QStringLiteral("USER web"), { QStringLiteral("331 Password please\r\n") } },
                { QStringLiteral("PASS secret"), { QStringLiteral("230 Logged in\r\n") } },
                { QStringLiteral("PWD"), { QStringLiteral("257 \"/site\"\r\n") } },
                { QStringLiteral("CWD pages"), { QStringLiteral("550 No such directory\r\n") } },
                { QStringLiteral("QUIT"), { QStringLiteral("221 Bye\r\n") } },
            },
            false,
            { QString(), QStringLiteral("Connecting to 127.0.0.1 ..."),
                QStringLiteral("Moving to the directory pages failed.") } },
        { QString(),
            {
                { QString(), { QStringLiteral("220 Ready\r\n") } },
                { QStringLiteral("USER web"), { QStringLiteral("331 Password please\r\n") } },
                { QStringLiteral("PASS secret"), { QStringLiteral("530 Login incorrect\r\n") } },
            },
            false,
            { QString(), QStringLiteral("Connecting to 127.0.0.1 ..."),
                QStringLiteral("Could not connect to 127.0.0.1. Received the following message from the server: Not "
                               "logged in.") } },
    };
    // One profile and one log serve all the cases, so whatever a case changes must be set again in
    // each round: the log is cleared, serve() sets the new server's port, and the default
    // directory is set even when it is empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.last().toStdString());
        log.clear();
        auto server = serve(c.rows);
        profile.setDefaultDirectory(c.defaultDirectory);
        EXPECT_EQ(profile.Connect(), c.connected);
        EXPECT_EQ(logLines(), c.lines);
        EXPECT_TRUE(server->unexpected().isEmpty());
    }
}

} // namespace
