/*
 * Runs the file helpers against real files in a test folder and compares the exact bytes left
 * behind. Most tests look at three things after a call: the content of the file, the list of names
 * in the folder, which gives away a forgotten temporary file, and the channel a failure went to,
 * either the diagnostics or a message to the user. Failing writes are provoked with a size limit
 * that holds for one block, with /dev/full, or with a folder where a file is expected. The central
 * rule is that a replace or move which fails leaves the old content whole.
 */
#include "files/File_ReadWrite.h"
#include "testsupport/FileTestSupport.h"

#include "host/AppEnvironment.h"
#include "host/SaveFile.h"
#include "host/ScriptedPrompter.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace FileTest;

namespace {

// Several tests compare the complete list of names in the folder, so each of them has to start
// with an empty one.
class FileReadWrite : public InFolder {
protected:
    FileReadWrite()
        : InFolder("files")
    {
    }
};

TEST_F(FileReadWrite, WriteAppendsOrReplacesWithCrLfInWindows1252)
{
    const QString p = path(QStringLiteral("out.txt"));
    File_Write(p, false, QStringLiteral("abc")); // append creates a missing file
    EXPECT_EQ(TestEnv::readBytes(p), QByteArray("abc\r\n"));
    File_Write(p, false, QStringLiteral("d\u00e9f \u20ac \u4e2d"));
    // The literal is split after \xe9 because the letter f is a hex digit too and would be read as
    // part of the escape.
    EXPECT_EQ(TestEnv::readBytes(p),
        QByteArray("abc\r\nd\xe9"
                   "f \x80 ?\r\n"));
    File_Write(p, true, QStringLiteral("x"));
    EXPECT_EQ(TestEnv::readBytes(p), QByteArray("x\r\n"));
    // Even an empty text gets its line end, so the file holds two bytes, not none.
    File_Write(p, true, QString());
    EXPECT_EQ(TestEnv::readBytes(p), QByteArray("\r\n"));
    // The replaces above must not leave a temporary file beside the target.
    EXPECT_EQ(folderEntries(dir), QStringList { QStringLiteral("out.txt") });
    EXPECT_TRUE(diagnostics().isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(FileReadWrite, OutputWritesTheTextUnchangedAndRefusesAnExistingFileWithoutOverwrite)
{
    const QString p = path(QStringLiteral("page.htm"));
    // Unlike File_Write, no line end is added: an empty text makes a file of size 0.
    EXPECT_TRUE(File_Output(p, QString(), true));
    EXPECT_TRUE(QFileInfo::exists(p));
    EXPECT_EQ(QFileInfo(p).size(), 0);
    // The lone LF must stay a lone LF next to the CR LF; only the characters are converted.
    EXPECT_TRUE(File_Output(p, QStringLiteral("a\r\nb\n\u00fc"), true));
    EXPECT_EQ(TestEnv::readBytes(p), QByteArray("a\r\nb\n\xfc"));

    // Refusing is a failure like others: false comes back, 58 is reported and the old bytes stay.
    EXPECT_FALSE(File_Output(p, QStringLiteral("new"), false));
    EXPECT_EQ(TestEnv::readBytes(p), QByteArray("a\r\nb\n\xfc"));
    EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("File_Output"), 58)));

    // Without overwrite, a name that is still free is written as usual.
    const QString fresh = path(QStringLiteral("fresh.htm"));
    EXPECT_TRUE(File_Output(fresh, QStringLiteral("n"), false));
    EXPECT_EQ(TestEnv::readBytes(fresh), QByteArray("n"));
}

// A replace that fails part-way (the disk fills up) must leave the previous file as it was and
// no temporary file behind.
TEST_F(FileReadWrite, ReplaceThatFailsPartWayKeepsTheOldFile)
{
    const QString p = path(QStringLiteral("settings.ini"));
    TestEnv::writeBytes(p, "old content\r\n");
    // Far more than the 4096 bytes allowed below, so the write has to break off part-way.
    const QString big(200000, u'x');
    {
        // The limit ends with the block, before the files are read back and compared.
        FileSizeLimit limit(4096);
        // File_Write hands back no result, so its failure shows only in the diagnostics, whereas
        // File_Output also returns false.
        File_Write(p, true, big);
        EXPECT_FALSE(File_Output(p, big, true));
    }
    EXPECT_EQ(TestEnv::readBytes(p), QByteArray("old content\r\n"));
    EXPECT_EQ(folderEntries(dir), QStringList { QStringLiteral("settings.ini") });
    EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("File_Write"), 61)));
    EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("File_Output"), 61)));
}

// A folder handed over and thrown away is written without a sync per file, but still whole:
// the same replace, the same old file kept after a failure, nothing left behind, the same
// private mode.
TEST_F(FileReadWrite, UnsyncedFolderStillReplacesWholeAndKeepsTheOldFileOnFailure)
{
    const QString survey = path(QStringLiteral("survey"));
    ASSERT_TRUE(QDir().mkpath(survey));
    ::chmod(QFile::encodeName(survey).constData(), 0700);
    const QString page = survey + QLatin1String("/page1.htm");
    // Has to live through all the writes below, as its folder is covered only during its lifetime.
    const File_UnsyncedFolder unsynced(survey);
    // Without this the rest could pass by way of the ordinary, synced write and prove nothing
    // about the other one.
    ASSERT_TRUE(File_UnsyncedFolder::covers(page));
    EXPECT_TRUE(File_Output(page, QStringLiteral("first \u00fc"), true));
    EXPECT_EQ(TestEnv::readBytes(page), QByteArray("first \xfc"));
    File_Write(page, true, QStringLiteral("second"));
    EXPECT_EQ(TestEnv::readBytes(page), QByteArray("second\r\n"));
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(page).constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    {
        // Now page1.htm holds "second" and a line end, and the replace that hits the limit must
        // leave just that.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(File_Output(page, QString(200000, u'x'), true));
    }
    EXPECT_EQ(TestEnv::readBytes(page), QByteArray("second\r\n"));
    EXPECT_EQ(folderEntries(survey), QStringList { QStringLiteral("page1.htm") });
    EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("File_Output"), 61)));
}

TEST_F(FileReadWrite, UnsyncedFolderCoversItsOwnFilesOnlyWhileItLives)
{
    // No file is created for the table, so covers has to decide from the paths as they are spelt,
    // with ".." resolved and whole folder names compared rather than leading characters.
    const QString survey = path(QStringLiteral("survey"));
    // clang-format off
    const struct { QString path; bool covered; } cases[] = {
        { survey + "/page1.htm",              true },
        { survey + "/images/logo.gif",        true },  // below it
        { survey + "/../survey/page2.htm",    true },  // the same folder, spelt another way
        { survey + "2/page1.htm",             false }, // a folder whose name starts the same
        { path("page1.htm"),                  false }, // beside it
        { survey + "/../other/page1.htm",     false },
    };
    // clang-format on
    {
        // The slash at the end must make no difference to what is covered.
        const File_UnsyncedFolder unsynced(survey + QLatin1Char('/'));
        for (const auto& c : cases)
            EXPECT_EQ(File_UnsyncedFolder::covers(c.path), c.covered) << c.path.toStdString();
        {
            // A second object takes the place of the first while it lives: only "other" is covered
            // in here, and "survey" is covered again once the block ends.
            const File_UnsyncedFolder inner(path(QStringLiteral("other")));
            EXPECT_FALSE(File_UnsyncedFolder::covers(survey + QLatin1String("/page1.htm")));
            EXPECT_TRUE(File_UnsyncedFolder::covers(path(QStringLiteral("other/page1.htm"))));
        }
        EXPECT_TRUE(File_UnsyncedFolder::covers(survey + QLatin1String("/page1.htm")));
        // An empty path covers nothing, yet it still hides the outer folder like any inner object.
        const File_UnsyncedFolder none { QString() };
        EXPECT_FALSE(File_UnsyncedFolder::covers(survey + QLatin1String("/page1.htm")));
    }
    EXPECT_FALSE(File_UnsyncedFolder::covers(survey + QLatin1String("/page1.htm")));
}

TEST_F(FileReadWrite, WriteFailuresAreReportedWithTheirCause)
{
    // A plain file used as if it were a folder: the path cannot be reached, which is reported as
    // 76, and the file itself stays untouched.
    const QString notAFolder = path(QStringLiteral("plain"));
    TestEnv::writeBytes(notAFolder, "x");
    File_Write(notAFolder + QLatin1String("/x.txt"), true, QStringLiteral("a"));
    EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("File_Write"), 76)));
    EXPECT_EQ(TestEnv::readBytes(notAFolder), QByteArray("x"));

    File_Write(dir, true, QStringLiteral("a")); // a folder is no file
    EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("File_Write"), 75)));

    // Appending writes to the device itself, and the failure gets the same number, 61, as the size
    // limit in the tests above.
    File_Write(QStringLiteral("/dev/full"), false, QStringLiteral("a")); // the device is always full
    EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("File_Write"), 61)));
    // None of the three failures may surface as a failed assertion.
    EXPECT_FALSE(diagnostics().contains(QStringLiteral("Assertion failed")));
}

TEST_F(FileReadWrite, ReadGivesTheWholeTextAndTellsTheUserOfAMissingFile)
{
    const QString p = path(QStringLiteral("in.txt"));
    // Both kinds of line end and two bytes above 7F, to show that reading converts characters but
    // leaves line ends alone.
    TestEnv::writeBytes(p, "one\r\ntwo\n\xe9\x80");
    EXPECT_EQ(File_Read(prompts, p), QStringLiteral("one\r\ntwo\n\u00e9\u20ac"));

    // An empty file returns the same empty text as a missing one; the difference is that nobody is
    // told anything.
    const QString empty = path(QStringLiteral("empty.txt"));
    TestEnv::writeBytes(empty, QByteArray());
    EXPECT_EQ(File_Read(prompts, empty), QString());
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(diagnostics().isEmpty());

    const QString missing = path(QStringLiteral("missing.txt"));
    EXPECT_EQ(File_Read(prompts, missing), QString());
    // Stops the test here if there is no message, since at(0) below needs one.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().at(0).text, QLatin1String("File Not Found\r\n") + missing);
    EXPECT_EQ(prompts.messages().at(0).title, appEnv().productNameLong());
    EXPECT_EQ(prompts.messages().at(0).icon, PromptIcon::Warning);
    EXPECT_TRUE(diagnostics().isEmpty());

    EXPECT_EQ(File_Read(prompts, dir), QString()); // other failures go to the diagnostics, not the user
    // Still the one message from the missing file.
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("File_Read"), 75)));
}

// A CR vanishes wherever it stands and never ends a line: "a\rb\n" is the single line "ab". A last
// line without LF counts too, and an LF at the very end does not open another, empty line.
TEST_F(FileReadWrite, LineInputEndsLinesAtLfAndDropsEveryCr)
{
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        { "ab\r\ncd", { QStringLiteral("ab"), QStringLiteral("cd") } },
        { "a\rb\n", { QStringLiteral("ab") } },
        { "x\n\ny\r", { QStringLiteral("x"), QString(), QStringLiteral("y") } },
        { "\r\n", { QString() } },
        { "caf\xe9\n", { QStringLiteral("caf\u00e9") } },
    };
    for (const auto& c : cases) {
        const QString p = path(QStringLiteral("lines.txt"));
        TestEnv::writeBytes(p, c.bytes);
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines;
        // Ends only because each call moves the file on past its LF or to its end.
        while (!f.atEnd())
            lines << File_LineInput(f);
        EXPECT_EQ(lines, c.lines) << c.bytes.toStdString();
        EXPECT_EQ(File_LineInput(f), QString()); // at the end: empty, no failure
    }
    // This QFile is never opened. Its read is reported with 54, and the count of 1 also proves
    // that the reads at the end of the file in the loop above reported nothing.
    QFile closed(path(QStringLiteral("lines.txt")));
    EXPECT_EQ(File_LineInput(closed), QString());
    EXPECT_EQ(diagnostics().count(QStringLiteral("'File_LineInput', 54,")), 1);
}

// Lines are dropped when nothing is left of them, so a file of bare line ends gives a collection
// without items, as an empty file does.
TEST_F(FileReadWrite, ToCollectionSkipsEmptyLines)
{
    const struct {
        QByteArray bytes;
        QStringList items;
    } cases[] = {
        { "a\r\n\r\nb\r\n", { QStringLiteral("a"), QStringLiteral("b") } },
        { "a\n\nb", { QStringLiteral("a"), QStringLiteral("b") } },
        { "\r\n\r\n", {} },
        { "", {} },
    };
    for (const auto& c : cases) {
        const QString p = path(QStringLiteral("list.txt"));
        TestEnv::writeBytes(p, c.bytes);
        EXPECT_EQ(items(File_ToCollection(p)), c.items) << c.bytes.toStdString();
    }
    // A file that cannot be opened gives no collection at all, which callers can tell from an
    // empty one. The cause, 53, goes to the diagnostics and not to the user.
    EXPECT_FALSE(File_ToCollection(path(QStringLiteral("missing.txt"))).has_value());
    EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("File_ToCollection"), 53)));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(FileReadWrite, DeleteIgnoresEveryFailure)
{
    const QString p = path(QStringLiteral("gone.txt"));
    TestEnv::writeBytes(p, "x");
    File_Delete(p);
    EXPECT_FALSE(QFileInfo::exists(p));
    // The file is gone by now; deleting it again must be as quiet as the calls with a folder and
    // an empty path that follow.
    File_Delete(p);
    File_Delete(dir); // a folder is not deleted
    File_Delete(QString());
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_TRUE(diagnostics().isEmpty());
}

TEST_F(FileReadWrite, MoveReplacesTheTargetAndNeverLosesBothFiles)
{
    const QString source = path(QStringLiteral("new.que"));
    const QString target = path(QStringLiteral("doc.que"));

    TestEnv::writeBytes(source, "new");
    TestEnv::writeBytes(target, "old");
    // The target exists already and is replaced without a question.
    File_Move(source, target);
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(TestEnv::readBytes(target), QByteArray("new"));

    // Nothing to move: the target stays (deleting it first would lose it).
    File_Move(source, target);
    EXPECT_EQ(TestEnv::readBytes(target), QByteArray("new"));

    // Neither rename nor copy can reach the target: the source stays (deleting it after the
    // failed copy would lose it).
    TestEnv::writeBytes(source, "only copy");
    // The missing folder is not created for the move, as the list of names below shows.
    File_Move(source, path(QStringLiteral("no such folder/doc.que")));
    EXPECT_EQ(TestEnv::readBytes(source), QByteArray("only copy"));
    File_Move(source, dir); // a folder as target
    EXPECT_EQ(TestEnv::readBytes(source), QByteArray("only copy"));

    // The outer parentheses are for the macro, which would otherwise take the comma inside the
    // braces as the start of another argument.
    EXPECT_EQ(folderEntries(dir), (QStringList { QStringLiteral("doc.que"), QStringLiteral("new.que") }));
    // File_Move keeps silent about failures, so a caller learns the outcome only by looking at the
    // files.
    EXPECT_TRUE(diagnostics().isEmpty());
}

// Moving between file systems copies; a copy that fails keeps both files whole.
TEST_F(FileReadWrite, MoveAcrossFileSystemsCopiesAndKeepsBothWhenTheCopyFails)
{
    // The X's are replaced to make a unique name, and the folder is removed with its content when
    // the object goes.
    QTemporaryDir other(QStringLiteral("/dev/shm/quorvex-move-XXXXXX"));
    struct stat here {
    }, there {};
    // Equal device numbers mean one file system, where a rename would succeed and the copy would
    // not be tried. The test is then skipped rather than passed without having shown anything.
    if (!other.isValid() || stat(QFile::encodeName(dir).constData(), &here) != 0
        || stat(QFile::encodeName(other.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";

    const QString source = other.path() + QLatin1String("/big.pre");
    const QString target = path(QStringLiteral("big.pre"));
    const QByteArray content(100000, 'p');
    {
        // The one file a test writes outside the test root: in a fresh private folder on another
        // file system, which goes with the test.
        QFile f(source);
        // The file is closed at the end of this block, so all 100000 bytes are written out before
        // the move reads them.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    TestEnv::writeBytes(target, "old");
    {
        // The copy breaks off at 4096 of 100000 bytes. The half-written copy must neither replace
        // "old" nor stay in the folder.
        FileSizeLimit limit(4096);
        File_Move(source, target);
    }
    EXPECT_EQ(TestEnv::readBytes(source), content);
    EXPECT_EQ(TestEnv::readBytes(target), QByteArray("old"));
    EXPECT_EQ(folderEntries(dir), QStringList { QStringLiteral("big.pre") });

    // The same move without the limit: the copy succeeds, and only then may the source go.
    File_Move(source, target);
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(TestEnv::readBytes(target), content);
}

TEST_F(FileReadWrite, CheckExistsExplainsAMissingFile)
{
    const QString present = path(QStringLiteral("here.txt"));
    TestEnv::writeBytes(present, "x");
    EXPECT_TRUE(File_CheckExists(prompts, present));
    EXPECT_TRUE(prompts.messages().isEmpty());

    // The two leading blanks belong to the text, since the hint is joined directly to the sentence
    // before it.
    const QString floppy = QStringLiteral("  If the file is on a floppy disk, you may have the wrong disk inserted.");
    const QString moved
        = QStringLiteral("  You may have deleted the file or moved it to a different directory since last using it.");
    const QString network = QStringLiteral(
        "  If the file is on a networked drive, the network may be down or the drive may not be connected.");
    // The hint depends on the path alone: A: and B: suggest the floppy, C: and D: a moved file,
    // other letters the network. A path without a drive letter is judged by the file system it
    // lies on, even if its folder does not exist.
    const struct {
        QString path;
        QString hint;
    } cases[] = {
        { QStringLiteral("A:\\x.txt"), floppy },
        { QStringLiteral("B:\\x.txt"), floppy },
        { QStringLiteral("C:\\x.txt"), moved },
        { QStringLiteral("D:\\data\\x.txt"), moved },
        { QStringLiteral("c:\\x.txt"), network }, // drive letters are compared in upper case only
        { QStringLiteral("E:\\x.txt"), network },
        { path(QStringLiteral("missing.txt")), moved }, // a local file system of this machine
        { path(QStringLiteral("no folder/missing.txt")), moved },
    };
    for (const auto& c : cases) {
        // Earlier messages have to go, or the count of 1 would fail from the second row on.
        prompts.clear();
        EXPECT_FALSE(File_CheckExists(prompts, c.path));
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages().at(0).text,
            QLatin1String("The file ") + c.path + QLatin1String(" does not exist or is not in the current directory.")
                + c.hint);
        EXPECT_EQ(prompts.messages().at(0).title, QStringLiteral("File Not Found"));
        EXPECT_EQ(prompts.messages().at(0).icon, PromptIcon::Warning);
    }
    prompts.clear();
    EXPECT_FALSE(File_CheckExists(prompts, dir)); // a folder is not a file
    EXPECT_EQ(prompts.messages().size(), 1);
}

TEST_F(FileReadWrite, CloseIfOpenClosesOnlyAnOpenFile)
{
    QFile f(path(QStringLiteral("c.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    File_CloseIfOpen(f);
    EXPECT_FALSE(f.isOpen());
    // Closing again does nothing, and neither does a null pointer; both stay out of the
    // diagnostics.
    File_CloseIfOpen(f);
    File_CloseIfOpen(nullptr);
    EXPECT_TRUE(diagnostics().isEmpty());
}

// A save whose last buffered bytes cannot be written (a full disk, here a size limit below the
// new file) must not replace the old file: the buffer is written out and checked before the
// rename. A save that fits still replaces it.
TEST_F(FileReadWrite, ABufferedSaveThatCannotBeWrittenOutKeepsTheOldFile)
{
    const QString p = path(QStringLiteral("answers.txt"));
    // Returning early leaves the QSaveFile uncommitted, and its destructor then throws away the
    // temporary file and keeps the old one. A successful write only means that the buffer took the
    // bytes, so the result of commitWhole is what counts.
    const auto save = [&](const QByteArray& bytes) {
        QSaveFile file(p);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
        return commitWhole(file);
    };
    ASSERT_TRUE(save("old content\r\n"));
    {
        // 64 bytes lie above the 13 of the old content and below the 1000 of the new one.
        FileSizeLimit limit(64);
        EXPECT_FALSE(save(QByteArray(1000, 'x')));
    }
    EXPECT_EQ(TestEnv::readBytes(p), QByteArray("old content\r\n"));
    EXPECT_EQ(folderEntries(dir), QStringList { QStringLiteral("answers.txt") });
    EXPECT_TRUE(save("new\r\n"));
    EXPECT_EQ(TestEnv::readBytes(p), QByteArray("new\r\n"));
}

} // namespace
