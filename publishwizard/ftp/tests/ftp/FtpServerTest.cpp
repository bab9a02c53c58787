// The FTP client against a real server (pyftpdlib on loopback, label ftp): log-in, the directory
// and file commands, uploads and downloads byte for byte in passive and active mode, restarts, the
// active-mode ports and the listing of a folder. Each test works in a folder of its own on the
// server and removes it afterwards; without a server the tests skip.
#include "FtpServerSupport.h"
#include "publishwizard/ftp/tests/FtpTestSupport.h"

#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// Gives each test a logged-in client whose current directory is a new folder on the server, and a
// recorder of what that client reports. A separate connection creates the folder, so the recorder
// holds only the client's own log-in and commands. TearDown drops the client and removes the
// folder through yet another connection, which works even if the test left its client closed or in
// another directory.
class FtpServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto info = FtpServer::fromEnvironment();
        if (!info)
            GTEST_SKIP() << "No FTP server: scripts/test.sh starts pyftpdlib for the run and names it in "
                            "QUORVEX_FTP_PORT (package python3-pyftpdlib).";
        server = *info;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep runs side by side apart, for example
        // "t-DirectoryAndFileCommands-4711".
        folder = QStringLiteral("t-%1-%2").arg(QLatin1String(test->name())).arg(QCoreApplication::applicationPid());
        auto setup = FtpServer::connectionTo(server);
        ASSERT_TRUE(setup->Connect()) << setup->GetFtpErrorDescription(setup->FtpGetLastError()).toStdString();
        ASSERT_TRUE(setup->CreateDirectory(folder));
        setup->CloseConnection();
        client = FtpServer::connectionTo(server);
        // Attached before Connect so that the log-in is recorded as well.
        recorder = std::make_unique<FtpTest::Recorder>(*client);
        ASSERT_TRUE(client->Connect());
        ASSERT_TRUE(client->SetCurrentDirectory(folder));
    }

    void TearDown() override
    {
        recorder.reset();
        client.reset();
        // GoogleTest calls TearDown after a skip too; the folder name is then still empty and
        // there is nothing to remove.
        if (!folder.isEmpty()) {
            EXPECT_TRUE(FtpServer::removeTree(server, folder));
        }
    }

    // What the server stored under the name in the test's folder.
    QByteArray stored(const QString& name) const
    {
        // Reads the server's disk directly, so the check does not depend on the client under test.
        // The marker tells a missing file from an empty one.
        QFile file(server.root + u'/' + folder + u'/' + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QString local(const QString& name, const QByteArray& bytes)
    {
        const QString path = TestEnv::root() + QLatin1String("/local/") + name;
        TestEnv::writeBytes(path, bytes);
        return path;
    }

    // The bytes repeat every 251 positions, which does not divide a block size such as 4096, so a
    // lost or doubled block shows up. Neighbouring seeds differ at every position: seed 1 starts
    // 1, 32, 63 and seed 2 starts 2, 33, 64.
    static QByteArray pattern(int size, int seed)
    {
        QByteArray bytes;
        for (int i = 0; i < size; ++i)
            bytes += char((i * 31 + seed) % 251);
        return bytes;
    }

    // The protocol so far, for a failure's message.
    std::string transcript() const
    {
        std::string text = "\nProtocol:";
        for (const auto& m : recorder->messages)
            text += "\n  " + std::to_string(m.second) + " " + m.first.toStdString();
        text += "\nStates:";
        for (int32_t s : recorder->states)
            text += " " + std::to_string(s);
        return text;
    }

    // The port each PORT line of the protocol named.
    QList<int> activePorts() const
    {
        QList<int> ports;
        // Messages of type 0 are the commands sent. "PORT 127,0,0,1,42,248" gives 42 * 256 + 248 =
        // 11000.
        for (const QString& line : recorder->messagesOf(0))
            if (line.startsWith(QLatin1String("PORT "))) {
                const QStringList f = line.mid(5).split(u',');
                ports << f[4].toInt() * 256 + f[5].toInt();
            }
        return ports;
    }

    FtpServer::Info server;
    QString folder;
    std::unique_ptr<CFtpConnection> client;
    std::unique_ptr<FtpTest::Recorder> recorder;
};

TEST_F(FtpServerTest, NamedAndAnonymousLogInWithThePasswordMasked)
{
    const QStringList sent = recorder->messagesOf(0);
    EXPECT_TRUE(sent.contains(QLatin1String("USER ") + server.user));
    // The mask has one star for each character of the password.
    EXPECT_TRUE(sent.contains(QLatin1String("PASS ") + QString(server.password.size(), u'*')));
    for (const auto& m : recorder->messages)
        EXPECT_FALSE(m.first.contains(server.password)) << m.first.toStdString();
    // The two calls are expected to differ: CurrentDirectory() is still "/" although SetUp changed
    // the folder, while GetCurrentDirectory() gives the folder now in force.
    EXPECT_EQ(client->CurrentDirectory(), QStringLiteral("/"));
    EXPECT_EQ(client->GetCurrentDirectory(), QLatin1String("/") + folder);

    // No user name or password is set, so the client must log in with its anonymous defaults; the
    // number of stars shows which password it sent.
    CFtpConnection anonymous;
    FtpTest::Recorder seen(anonymous);
    anonymous.setFtpServer(server.host);
    anonymous.setPortNumber(server.port);
    anonymous.setTimeout(20);
    ASSERT_TRUE(anonymous.Connect());
    EXPECT_TRUE(
        seen.messagesOf(0).contains(QLatin1String("PASS ") + QString(CFtpConnection::kAnonymousPassword.size(), u'*')));
    EXPECT_EQ(anonymous.WelcomeMessage(), QString());
    EXPECT_TRUE(anonymous.CloseConnection());
}

TEST_F(FtpServerTest, DirectoryAndFileCommands)
{
    ASSERT_TRUE(client->CreateDirectory(QStringLiteral("sub")));
    ASSERT_TRUE(client->SetCurrentDirectory(QStringLiteral("sub")));
    EXPECT_EQ(client->GetCurrentDirectory(), QLatin1String("/") + folder + QLatin1String("/sub"));
    ASSERT_TRUE(client->SetParentAsCurrentDirectory());
    EXPECT_EQ(client->GetCurrentDirectory(), QLatin1String("/") + folder);
    EXPECT_TRUE(client->RemoveDirectory(QStringLiteral("sub")));

    ASSERT_TRUE(client->UploadFile(local(QStringLiteral("a.gif"), "GIF89a"), QStringLiteral("a.gif"), 1, 0));
    EXPECT_TRUE(client->RenameFile(QStringLiteral("a.gif"), QStringLiteral("a.gif.archive")));
    // Looking on the disk proves that the rename took place, beyond the client's own report of
    // success.
    EXPECT_EQ(stored(QStringLiteral("a.gif.archive")), QByteArray("GIF89a"));
    EXPECT_TRUE(client->DeleteFile(QStringLiteral("a.gif.archive")));
    EXPECT_EQ(stored(QStringLiteral("a.gif.archive")), QByteArray("<missing>"));

    // What is not there.
    EXPECT_FALSE(client->SetCurrentDirectory(QStringLiteral("nowhere")));
    // The same error code is expected whether a folder, a file to delete or a file to rename is
    // missing.
    EXPECT_EQ(client->FtpGetLastError(), 54);
    EXPECT_FALSE(client->DeleteFile(QStringLiteral("nothing.htm")));
    EXPECT_EQ(client->FtpGetLastError(), 54);
    EXPECT_FALSE(client->RenameFile(QStringLiteral("nothing.htm"), QStringLiteral("nothing.htm.archive")));
    EXPECT_EQ(client->FtpGetLastError(), 54);
    // A rename takes two commands, one for the old name and one for the new; a missing file must
    // fail at the first.
    EXPECT_EQ(client->lastRenameFailure(), CFtpConnection::RenameFailure::From);
    EXPECT_FALSE(client->RemoveDirectory(QStringLiteral("nowhere")));

    // The transfer type: a new value is sent and kept, the same value sends nothing.
    client->setTransferMode(1);
    EXPECT_EQ(client->TransferMode(), 1);
    // TransferMode() would read 1 either way, so the count of commands sent is what shows that
    // nothing went out.
    const qsizetype before = recorder->messagesOf(0).size();
    client->setTransferMode(1);
    EXPECT_EQ(recorder->messagesOf(0).size(), before);
    client->setTransferMode(0);
    EXPECT_EQ(recorder->messagesOf(0).last(), QStringLiteral("TYPE A"));
    EXPECT_EQ(client->TransferMode(), 0);

    EXPECT_TRUE(client->CloseConnection());
    EXPECT_EQ(recorder->messagesOf(0).last(), QStringLiteral("QUIT"));
}

TEST_F(FtpServerTest, UploadsAndDownloadsByteForByteInBothModes)
{
    const QString down = TestEnv::freshDir(QStringLiteral("down"));
    for (const bool passive : { true, false }) {
        client->setPassiveMode(passive);
        // Covers an empty file, a small one, exactly 4096 bytes, and a size that is no multiple of
        // that.
        for (const int size : { 0, 100, 4096, 10000 }) {
            SCOPED_TRACE(std::string(passive ? "passive " : "active ") + std::to_string(size));
            // Contents and names differ between the modes, so a file from the passive round cannot
            // satisfy the active one.
            const QByteArray bytes = pattern(size, passive ? 1 : 2);
            const QString name = QStringLiteral("f%1-%2.bin").arg(size).arg(passive ? 'p' : 'a');
            ASSERT_TRUE(client->UploadFile(local(name, bytes), name, 1, 0))
                << client->GetFtpErrorDescription(client->FtpGetLastError()).toStdString() << transcript();
            EXPECT_EQ(stored(name), bytes);
            const QString target = down + u'/' + name;
            // A download over an older file of the name replaces it whole.
            TestEnv::writeBytes(target, QByteArray(20000, 'x'));
            ASSERT_TRUE(client->DownloadFile(name, target, 1, 0))
                << client->GetFtpErrorDescription(client->FtpGetLastError()).toStdString() << transcript();
            // At 20000 bytes the older file is longer than every size used here, so a tail left
            // behind would show in this comparison.
            EXPECT_EQ(TestEnv::readBytes(target), bytes);
        }
    }
    // The server offers passive ports above 32767.
    const QStringList notes = recorder->messagesOf(3);
    ASSERT_FALSE(notes.isEmpty());
    // The number after the note's last colon is the port. Passive mode runs first, so the first
    // note belongs to it. Such a port does not fit a signed 16-bit value: 40000 would read as
    // -25536, and the transfers above must work all the same.
    EXPECT_GT(notes.first().section(u':', -1).toInt(), 32767) << notes.first().toStdString();
    EXPECT_FALSE(client->Busy());
}

TEST_F(FtpServerTest, RestartsAtAnOffsetBothWays)
{
    const QByteArray first = pattern(10000, 3);
    const QByteArray second = pattern(10000, 4);
    ASSERT_TRUE(client->UploadFile(local(QStringLiteral("first.bin"), first), QStringLiteral("r.bin"), 1, 0));
    // Leaves only the restarted upload's progress for the checks below.
    recorder->uploadProgress.clear();
    ASSERT_TRUE(client->UploadFile(local(QStringLiteral("second.bin"), second), QStringLiteral("r.bin"), 1, 5000));
    EXPECT_TRUE(recorder->messagesOf(0).contains(QStringLiteral("REST 5000")));
    ASSERT_FALSE(recorder->uploadProgress.isEmpty());
    // Progress counts from the start of the file and not from the restart: it begins above 5000
    // and ends at 10000, though only 5000 bytes are sent.
    EXPECT_GT(recorder->uploadProgress.first(), 5000);
    EXPECT_EQ(recorder->uploadProgress.last(), 10000);
    // The two patterns differ at every position, so the check fails if the server file was cut
    // off, if the local file was sent from its start, or if the offset is wrong by a single byte.
    EXPECT_EQ(stored(QStringLiteral("r.bin")), first.left(5000) + second.mid(5000));

    // The local file keeps its first 5000 bytes and takes the rest from the server.
    const QString target = TestEnv::freshDir(QStringLiteral("down")) + QLatin1String("/r.bin");
    // A filler unlike the server's first half, so that a download which rewrote the start of the
    // file would be noticed.
    const QByteArray head(5000, 'h');
    TestEnv::writeBytes(target, head);
    ASSERT_TRUE(client->DownloadFile(QStringLiteral("r.bin"), target, 1, 5000));
    EXPECT_EQ(TestEnv::readBytes(target), head + second.mid(5000));
    ASSERT_FALSE(recorder->downloadProgress.isEmpty());
    // Downloads count the bytes already there in the same way.
    EXPECT_GT(recorder->downloadProgress.first(), 5000);
}

TEST_F(FtpServerTest, EachActiveTransferListensOnALaterPortPassingOverATakenOne)
{
    client->setPassiveMode(false);
    const QString file = local(QStringLiteral("p.gif"), "GIF89a");
    ASSERT_TRUE(client->UploadFile(file, QStringLiteral("p1.gif"), 1, 0));
    ASSERT_EQ(activePorts().size(), 1);
    const int first = activePorts().first();
    // Active ports are expected to start no lower than 11000.
    EXPECT_GE(first, 11000);
    // The next port is taken by someone else.
    QTcpServer holder;
    // Listening fails if some other program already has the port, and the test then asks for less.
    // With a first port of 11000, the next must be above 11001 when the holder has it, otherwise
    // just above 11000.
    const bool held = holder.listen(QHostAddress(QHostAddress::LocalHost), quint16(first + 1));
    ASSERT_TRUE(client->UploadFile(file, QStringLiteral("p2.gif"), 1, 0));
    ASSERT_EQ(activePorts().size(), 2);
    EXPECT_GT(activePorts().last(), held ? first + 1 : first);
    // The transfer itself must succeed too, not only the choice of port.
    EXPECT_EQ(stored(QStringLiteral("p2.gif")), QByteArray("GIF89a"));
}

TEST_F(FtpServerTest, ListsFilesAFolderAndANameWithAnUmlaut)
{
    // A name outside ASCII has to survive both directions: the upload must store it under the
    // right name on disk, and the listing must return the same string.
    const QString umlaut = QStringLiteral("fr\u00fcher.htm");
    ASSERT_TRUE(
        client->UploadFile(local(QStringLiteral("one.gif"), pattern(1234, 5)), QStringLiteral("one.gif"), 1, 0));
    ASSERT_TRUE(client->UploadFile(local(QStringLiteral("u.htm"), pattern(10, 6)), umlaut, 1, 0));
    ASSERT_TRUE(client->CreateDirectory(QStringLiteral("images")));
    EXPECT_EQ(stored(umlaut), pattern(10, 6));
    for (const bool passive : { true, false }) {
        SCOPED_TRACE(passive ? "passive" : "active");
        client->setPassiveMode(passive);
        std::unique_ptr<CFtpFiles> files;
        // Cleared for each mode, so the state checks below concern this listing alone.
        recorder->states.clear();
        ASSERT_TRUE(client->EnumFiles(files));
        ASSERT_TRUE(files);
        // The pointers refer to entries owned by files and are valid only while it lives
        // unchanged.
        QMap<QString, const CFtpFile*> byName;
        for (const CFtpFile& f : *files)
            byName.insert(f.FileName, &f);
        // Two files and one folder are expected, so entries such as "." and ".." must not appear;
        // a failure prints the names found.
        ASSERT_EQ(byName.size(), 3) << QStringList(byName.keys()).join(u',').toStdString();
        ASSERT_TRUE(byName.contains(umlaut));
        EXPECT_FALSE(byName[QStringLiteral("one.gif")]->IsDirectory);
        EXPECT_EQ(byName[QStringLiteral("one.gif")]->FileSize, 1234);
        EXPECT_TRUE(byName[QStringLiteral("images")]->IsDirectory);
        EXPECT_EQ(byName[umlaut]->FileSize, 10);
        EXPECT_TRUE(byName[QStringLiteral("one.gif")]->LastWriteTime.isValid());
        EXPECT_TRUE(recorder->states.contains(7));
        // State 8 has to be the last one reported by the time EnumFiles returns.
        EXPECT_EQ(recorder->states.last(), 8);
    }
    // An empty folder lists as empty.
    ASSERT_TRUE(client->SetCurrentDirectory(QStringLiteral("images")));
    // An empty folder is a success with an empty list, not an error and not a null pointer.
    std::unique_ptr<CFtpFiles> none;
    ASSERT_TRUE(client->EnumFiles(none)) << transcript();
    EXPECT_EQ(none->Count(), 0);
}

} // namespace
