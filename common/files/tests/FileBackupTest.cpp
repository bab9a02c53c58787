// Whole-file procedures: raw reading, control-character repair, numbered backups, emptying a
// folder and scrambled files.
#include "files/File_Backup.h"
#include "testsupport/FileTestSupport.h"

#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Win1252.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace FileTest;

namespace {

// Each test works in a folder that SetUp asks for under the name "backup". The helpers take bare
// file names and put dir in front, so they work only once SetUp has run. write is const because it
// changes the disk and not the fixture.
class FileBackup : public ::testing::Test {
protected:
    void SetUp() override { dir = TestEnv::freshDir(QStringLiteral("backup")); }
    QString path(const QString& name) const { return dir + u'/' + name; }
    QByteArray bytes(const QString& name) const { return TestEnv::readBytes(path(name)); }
    void write(const QString& name, const QByteArray& content) const { TestEnv::writeBytes(path(name), content); }

    QString dir;
};

// The byte at index n has the value n, and the repair test below relies on this when it indexes by
// code. The counter is an int because a char could not reach 256 and the loop would not end.
QByteArray allBytes()
{
    QByteArray b;
    for (int code = 0; code < 256; ++code)
        b.append(char(code));
    return b;
}

// The scrambled form by its definition: every byte from 32 up becomes 287 minus itself.
QByteArray scrambled(QByteArray b)
{
    // The step through unsigned char matters where char is signed: byte 0xE9 would otherwise count
    // as negative, fall below 32 and stay as it is. The mapping is its own inverse: 65 becomes 222
    // and 222 becomes 65 again, while 32 and 255 change places. Codes below 32, line ends among
    // them, are kept.
    for (char& c : b) {
        const int code = static_cast<unsigned char>(c);
        if (code >= 32)
            c = char(287 - code);
    }
    return b;
}

} // namespace

TEST_F(FileBackup, ReadBinaryGivesEveryByteOnce)
{
    // The content holds a zero byte, control codes and both line end characters in the middle, so
    // a reader that stops at one of them or translates line ends would not give back all 269
    // bytes.
    const QByteArray content = allBytes() + "\r\nsecond line";
    write("data.bin", content);
    EXPECT_EQ(Win1252::encode(File_ReadBinary(path("data.bin"))), content);

    write("empty.bin", "");
    EXPECT_EQ(File_ReadBinary(path("empty.bin")), QString());

    // Reports add up in one text, so the length before the call is kept and only what was added
    // after it is searched. The same is done in the tests below.
    const QString before = diagnostics();
    EXPECT_EQ(File_ReadBinary(path("missing.bin")), QString());
    EXPECT_TRUE(diagnostics().mid(before.size()).contains(report("File_ReadBinary(" + path("missing.bin") + ")", 53)));
    EXPECT_FALSE(QFileInfo::exists(path("missing.bin")));
}

TEST_F(FileBackup, FixTxtRepairsControlCharactersAfterABackup)
{
    // The length is given because a zero byte stands second; without it the array would end after
    // "A". Of the six bytes only the zero and 0x1B are repaired, which makes the 2 in the expected
    // report, while TAB, CR and LF stay.
    write("x.txt", QByteArray("A\0\t\x1b\r\n", 6));
    const QString before = diagnostics();
    File_FixTxt(path("x.txt"));
    EXPECT_EQ(bytes("x.txt"), QByteArray("A \t \r\n"));
    EXPECT_EQ(bytes("x.BK1"), QByteArray("A\0\t\x1b\r\n", 6));
    EXPECT_TRUE(diagnostics()
                    .mid(before.size())
                    .contains(report("File_FixTxt repaired 2 characters in file " + path("x.txt"), 9999)));

    // Every code below 32 but TAB, LF and CR becomes a blank; everything else stays.
    write("all.TXT", allBytes());
    // The extension is in capitals here, so this also shows that .TXT counts as a text extension.
    File_FixTxt(path("all.TXT"));
    QByteArray expected = allBytes();
    for (int code = 0; code < 32; ++code)
        if (code != 9 && code != 10 && code != 13)
            expected[code] = ' ';
    EXPECT_EQ(bytes("all.TXT"), expected);

    // Not a text extension: untouched, no backup.
    write("y.dat", QByteArray("A\0", 2));
    // The file holds a zero byte that would be repaired in a .txt file, so only the extension can
    // be what keeps it unchanged.
    File_FixTxt(path("y.dat"));
    EXPECT_EQ(bytes("y.dat"), QByteArray("A\0", 2));
    EXPECT_FALSE(QFileInfo::exists(path("y.BK1")));

    // A missing file is asserted against and not created.
    File_FixTxt(path("gone.txt"));
    EXPECT_FALSE(QFileInfo::exists(path("gone.txt")));
    EXPECT_FALSE(QFileInfo::exists(path("gone.BK1")));
}

TEST_F(FileBackup, BackupFillsFreeSlotsNewestFirst)
{
    write("Report.txt", "v1");
    // The code and a digit take the place of the extension, so Report.txt with BK is copied to
    // Report.BK1. Number 1 is the newest copy: at the second call v1 moves to number 2 before v2
    // takes its place.
    File_Backup(path("Report.txt"), "BK");
    EXPECT_EQ(bytes("Report.BK1"), "v1");
    write("Report.txt", "v2");
    File_Backup(path("Report.txt"), "BK");
    EXPECT_EQ(bytes("Report.BK1"), "v2");
    EXPECT_EQ(bytes("Report.BK2"), "v1");

    // A gap at 3: copies 1 and 2 move up into it, 4 stays.
    write("Report.BK4", "old4");
    write("Report.txt", "v3");
    File_Backup(path("Report.txt"), "BK");
    EXPECT_EQ(
        folderEntries(dir), (QStringList { "Report.BK1", "Report.BK2", "Report.BK3", "Report.BK4", "Report.txt" }));
    EXPECT_EQ(bytes("Report.BK1"), "v3");
    EXPECT_EQ(bytes("Report.BK2"), "v2");
    EXPECT_EQ(bytes("Report.BK3"), "v1");
    EXPECT_EQ(bytes("Report.BK4"), "old4");
}

TEST_F(FileBackup, BackupWithNineCopiesDropsALikelyDuplicateOrTheOldest)
{
    // Copy d holds "copy d" padded to a length of its own; `sameLength` pairs share a length.
    const auto makeCopies = [&](int sameLengthHigh) {
        // Copy d is padded to 10 + d characters, so no two lengths agree unless the case asks for
        // it. With sameLengthHigh 5, copies 4 and 5 are both padded to 14. Their contents still
        // differ, so it is equal length alone that marks copy 5 as the likely duplicate.
        for (int d = 1; d <= 9; ++d) {
            int length = 10 + d;
            if (d == sameLengthHigh)
                length = 10 + d - 1;
            write("Report.BK" + QString::number(d),
                QByteArray("copy ") + QByteArray::number(d).leftJustified(length, '.'));
        }
    };
    // Cuts the padding off at the first point, so "copy 4....." compares as "copy 4". The text
    // "current" has no point and comes back whole.
    const auto copyOf
        = [&](int d) { return QString::fromLatin1(bytes("Report.BK" + QString::number(d))).section(u'.', 0, 0); };

    const struct {
        const char* what;
        int sameLengthHigh; // 0: no two neighbours of equal length
        QStringList expected; // contents of copies 1 to 9 afterwards
    } cases[] = {
        { "copies 4 and 5 of equal length: 5 goes", 5,
            { "current", "copy 1", "copy 2", "copy 3", "copy 4", "copy 6", "copy 7", "copy 8", "copy 9" } },
        { "copies 8 and 9 of equal length: 9 goes", 9,
            { "current", "copy 1", "copy 2", "copy 3", "copy 4", "copy 5", "copy 6", "copy 7", "copy 8" } },
        { "copies 1 and 2 of equal length: 2 goes", 2,
            { "current", "copy 1", "copy 3", "copy 4", "copy 5", "copy 6", "copy 7", "copy 8", "copy 9" } },
        { "no equal neighbours: the oldest goes", 0,
            { "current", "copy 1", "copy 2", "copy 3", "copy 4", "copy 5", "copy 6", "copy 7", "copy 8" } },
    };
    for (const auto& c : cases) {
        // All nine slots are written anew, so no case depends on what the one before it left
        // behind.
        makeCopies(c.sameLengthHigh);
        write("Report.txt", "current");
        File_Backup(path("Report.txt"), "BK");
        QStringList contents;
        for (int d = 1; d <= 9; ++d)
            contents.append(copyOf(d));
        EXPECT_EQ(contents, c.expected) << c.what;
        // Nine copies and Report.txt itself: neither a tenth copy nor a temporary file may remain.
        EXPECT_EQ(folderEntries(dir).size(), 10) << c.what;
    }
}

TEST_F(FileBackup, BackupRefusesOtherCodesAndMissingFiles)
{
    write("Report.txt", "v1");
    const QString before = diagnostics();
    File_Backup(path("Report.txt"), "BKX");
    EXPECT_TRUE(diagnostics().mid(before.size()).contains(report("File_Backup", 0)));
    File_Backup(path("Missing.txt"), "BK");
    // One entry is left after both calls, so neither the refused code nor the missing file led to
    // a copy.
    EXPECT_EQ(folderEntries(dir), QStringList { "Report.txt" });
}

TEST_F(FileBackup, KillAllDeletesFilesAndKeepsSubfolders)
{
    write("a.txt", "a");
    write("B.TXT", "b");
    write("c.dat", "c");
    write(".hidden", "h");
    QDir(dir).mkpath("sub/deeper");
    write("sub/inner.txt", "i");
    const QString target = TestEnv::freshDir("kill-target");
    TestEnv::writeBytes(target + "/kept.txt", "k");
    // The link stands in the folder to be emptied and points outside it. Its name ends in txt, so
    // the first call below removes it, and the file it points to must survive.
    QFile::link(target + "/kept.txt", path("link.txt"));

    File_KillAll(dir, "txt");
    EXPECT_EQ(folderEntries(dir), (QStringList { ".hidden", "c.dat", "sub" }));
    // An empty extension means every file, the hidden one included. Subfolders stay with all they
    // hold.
    File_KillAll(dir, "");
    EXPECT_EQ(folderEntries(dir), QStringList { "sub" });
    EXPECT_EQ(folderEntries(path("sub")), (QStringList { "deeper", "inner.txt" }));
    EXPECT_EQ(TestEnv::readBytes(target + "/kept.txt"), "k");

    const QString before = diagnostics();
    File_KillAll(path("no such folder"), "");
    EXPECT_TRUE(diagnostics().mid(before.size()).contains(report("File___x.File_KillAll", 76)));
}

TEST_F(FileBackup, ScrambledFileRoundTripsThroughTheDisk)
{
    // Declared before the status bar is installed, so that it outlives the callback, which holds a
    // reference to it.
    QStringList status;
    AppUi statusBar;
    statusBar.setStatusMessage = [&](const QString& text) { status.append(text); };
    const AppUiInstall installed(std::move(statusBar));

    // Every byte value, the five that Windows-1252 leaves undefined among them, in lines ending
    // in CR LF, a lone CR, a lone LF and no line end at all.
    const QByteArray original = allBytes() + "\r\n\r\nline\rlone\nend\x81\x8d\x8f\x90\x9d";
    write("plain.txt", original);

    File_Endecode(path("plain.txt"), path("secret.dat"));
    EXPECT_EQ(bytes("secret.dat"), scrambled(original));
    EXPECT_EQ(bytes("plain.txt"), original);
    // The message names the file without its folder. value(0) gives an empty string if no message
    // came, so the check fails instead of reading past the end of the list.
    EXPECT_EQ(status.value(0), "Endecoding the file plain.txt...");

    // Unscrambling in place gives the original back byte for byte.
    File_Endecode(path("secret.dat"), path("secret.dat"));
    // Source and target were the same file, so this holds only if the source is read before the
    // target is emptied.
    EXPECT_EQ(bytes("secret.dat"), original);

    write("empty.txt", "");
    File_Endecode(path("empty.txt"), path("empty.out"));
    EXPECT_EQ(bytes("empty.out"), QByteArray());

    // A missing source reaches the caller and leaves the target alone.
    write("target.txt", "kept");
    // The error is caught by hand because its number is checked too. ADD_FAILURE is reached only
    // if the call returns normally.
    try {
        File_Endecode(path("missing.txt"), path("target.txt"));
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 53);
    }
    // An error in the source has to come up before the target is opened for writing, or the old
    // content would be lost.
    EXPECT_EQ(bytes("target.txt"), "kept");
}
