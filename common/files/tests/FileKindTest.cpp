/*
 * Checks how folders are listed, how a text file is recognised as tab or comma separated by its
 * first lines, and how e-mail addresses are collected from a file. Each test writes small files
 * into its own folder, calls the function and compares the result, sorted where the order of a
 * listing does not matter. The fixture also records status bar messages, prompts and diagnostics,
 * because the functions differ in where they report a failure: the listings return no value, the
 * separator checks write a diagnostic and the address search shows a message.
 */
#include "files/FileKind.h"
#include "files/FileDir.h"
#include "testsupport/FileTestSupport.h"

#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>
#include <optional>

using namespace FileTest;

namespace {

// Adds a recorded status bar to the folder fixture. The installation is held in an optional
// because it can only be made in SetUp, once the callback exists, and has to be ended at a chosen
// moment.
class FileKindTest : public InFolder {
protected:
    FileKindTest()
        : InFolder("kinds")
    {
    }
    void SetUp() override
    {
        InFolder::SetUp();
        AppUi statusBar;
        statusBar.setStatusMessage = [this](const QString& s) { status << s; };
        mStatusBar.emplace(std::move(statusBar));
    }
    // The installed callback writes to this object's status list, so the installation is ended
    // while the fixture still exists.
    void TearDown() override { mStatusBar.reset(); }

    QStringList status;
    std::optional<AppUiInstall> mStatusBar;
};

TEST_F(FileKindTest, FolderListings)
{
    for (const char* name : { "a.txt", "B.TXT", "c.csv", ".profile", "noext" })
        TestEnv::writeBytes(path(QLatin1String(name)), "x");
    QDir(dir).mkdir(QStringLiteral("sub"));
    QDir(dir).mkdir(QStringLiteral("Sub2.txt")); // a folder is never listed as a file

    // The sort goes by character code, capitals first, which puts "Sub2.txt" before "sub" here and
    // "B.TXT" before "a.txt" below.
    EXPECT_EQ(
        sorted(items(Dir_GetSubFolders(dir))), (QStringList { QStringLiteral("Sub2.txt"), QStringLiteral("sub") }));
    EXPECT_EQ(sorted(items(Dir_GetFiles(dir, QStringLiteral("txt"), false))),
        (QStringList { QStringLiteral("B.TXT"), QStringLiteral("a.txt") }));
    // The last argument asks for names without their extension. The extension to look for is
    // matched without regard to case, so "TXT" finds a.txt as well.
    EXPECT_EQ(sorted(items(Dir_GetFiles(dir, QStringLiteral("TXT"), true))),
        (QStringList { QStringLiteral("B"), QStringLiteral("a") }));
    EXPECT_EQ(sorted(items(Dir_GetFiles(dir, QString(), false))),
        (QStringList { QStringLiteral(".profile"), QStringLiteral("B.TXT"), QStringLiteral("a.txt"),
            QStringLiteral("c.csv"), QStringLiteral("noext") }));
    // For ".profile" all that follows the point counts as extension, so an empty name remains. It
    // is still listed.
    EXPECT_EQ(sorted(items(Dir_GetFiles(dir, QString(), true))),
        (QStringList {
            QString(), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("noext") }));
    EXPECT_EQ(sorted(items(Dir_GetFilePaths(dir, QStringLiteral("Txt")))),
        (QStringList { path(QStringLiteral("B.TXT")), path(QStringLiteral("a.txt")) }));
    // A folder given with a slash at its end must not lead to a doubled slash in the paths.
    EXPECT_EQ(
        items(Dir_GetFilePaths(dir + u'/', QStringLiteral("csv"))), QStringList { path(QStringLiteral("c.csv")) });

    // An empty folder gives an empty list, while a folder that cannot be listed gives no value at
    // all. Callers can tell the two apart, and neither case leaves a diagnostic.
    const QString empty = path(QStringLiteral("sub"));
    EXPECT_EQ(items(Dir_GetSubFolders(empty)), QStringList());
    EXPECT_EQ(items(Dir_GetFiles(empty, QString(), false)), QStringList());
    EXPECT_EQ(items(Dir_GetFilePaths(empty, QString())), QStringList());

    const QString missing = path(QStringLiteral("missing"));
    EXPECT_FALSE(Dir_GetSubFolders(missing).has_value());
    EXPECT_FALSE(Dir_GetFiles(missing, QString(), false).has_value());
    EXPECT_FALSE(Dir_GetFilePaths(missing, QString()).has_value());
    EXPECT_FALSE(Dir_GetFiles(path(QStringLiteral("a.txt")), QString(), false).has_value()); // a file is no folder
    EXPECT_TRUE(diagnostics().isEmpty());
}

TEST_F(FileKindTest, TabAndCommaSniffing)
{
    // Builds a line with the given number of separators: row(2, ',') is "h,v,v".
    const auto row = [](int separators, char sep) {
        QByteArray r("h");
        for (int i = 0; i < separators; ++i)
            r += sep + QByteArray("v");
        return r;
    };
    // The expected values fit one rule on the first two lines: the second has at least four
    // separators and no more than the first. So 6 then 5 tabs pass, 5 then 6 do not, and 3 then 3
    // are too few. A third line plays no part. CR LF, a lone LF and a lone CR each end a line.
    const struct {
        QByteArray bytes;
        bool tsv;
        bool csv;
    } cases[] = {
        { row(5, '\t') + "\r\n" + row(6, '\t') + "\r\n", false, false },
        { row(6, '\t') + "\r\n" + row(5, '\t') + "\r\n", true, false },
        { row(3, '\t') + "\r\n" + row(3, '\t') + "\r\n", false, false },
        { row(4, '\t') + "\r\n" + row(4, '\t'), true, false }, // the last line needs no line end
        { row(4, '\t') + "\n" + row(4, '\t') + "\n", true, false },
        { row(4, '\t') + "\r" + row(4, '\t') + "\r", true, false },
        { row(9, ',') + "\r\n" + row(4, ',') + "\r\nrest\r\n", false, true },
        { row(9, ',') + "\r\n\r\n" + row(9, ',') + "\r\n", false, false }, // the empty second line counts
    };
    for (const auto& c : cases) {
        // The same .txt name serves for every case, so the answer can come only from the content
        // and not from the extension.
        const QString p = path(QStringLiteral("data.txt"));
        TestEnv::writeBytes(p, c.bytes);
        EXPECT_EQ(File_IsTsv(p), c.tsv) << c.bytes.toStdString();
        EXPECT_EQ(File_IsCsv(p), c.csv) << c.bytes.toStdString();
    }
    EXPECT_TRUE(diagnostics().isEmpty());

    const QString oneLine = path(QStringLiteral("one.txt"));
    // The line has tabs enough but no second line follows it. The answer is false and the report
    // is 62, while a missing file gives 53.
    TestEnv::writeBytes(oneLine, row(8, '\t') + "\r\n");
    EXPECT_FALSE(File_IsTsv(oneLine));
    EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("File___x.File_IsTsv"), 62)));
    EXPECT_FALSE(File_IsCsv(path(QStringLiteral("missing.csv"))));
    EXPECT_TRUE(diagnostics().contains(report(QStringLiteral("File___x.File_IsCsv"), 53)));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(FileKindTest, HarvestedAddressesAreLowerCasedAndOptionallyUnique)
{
    const QString p = path(QStringLiteral("replies.txt"));
    // Ann's address stands here in three spellings that differ only in case. The point after the
    // last one is not part of it. "not@address" has no point in its domain, and in the last entry
    // the character right before the @ is outside the pattern, so neither is found.
    TestEnv::writeBytes(p,
        "From: Ann.Lee@Example.COM\r\nCc: <ann.lee@example.com>, ANN.LEE@EXAMPLE.COM.\r\n"
        "Bob <b-o_b@mail.example.co.uk>; not@address; caf\xe9@x.com\r\n");
    const QString ann = QStringLiteral("ann.lee@example.com");
    const QString bob = QStringLiteral("b-o_b@mail.example.co.uk");
    // Duplicates are dropped after lower-casing, so Ann's three spellings become one entry.
    // Without that option each occurrence is listed in the order of the text.
    EXPECT_EQ(items(File_HarvestEmailAddresses(prompts, p, true)), (QStringList { ann, bob }));
    EXPECT_EQ(items(File_HarvestEmailAddresses(prompts, p, false)), (QStringList { ann, ann, ann, bob }));
    // The count shown is that of the list returned, after duplicates are dropped: 2 for the first
    // call and 4 for the second.
    EXPECT_EQ(status,
        (QStringList { QStringLiteral("2 e-mail addresses found"), QStringLiteral("4 e-mail addresses found") }));
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(diagnostics().isEmpty());
}

TEST_F(FileKindTest, AddressPatternMatchesTheSuitesAddresses)
{
    const struct {
        QByteArray text;
        QStringList found;
    } cases[] = {
        { "a+b+c@x.com", { QStringLiteral("b+c@x.com") } }, // one "+" or "%" in the local part at most
        { "x%y@host.org.", { QStringLiteral("x%y@host.org") } },
        { "first.last+tag@sub-domain.example.de", { QStringLiteral("first.last+tag@sub-domain.example.de") } },
        { "name@localhost", {} },
        { "@x.com +@x.com", {} },
        { "a@b.c", {} }, // the domain needs at least two characters after its first point
        { "a@b.cd,e@f.gh", { QStringLiteral("a@b.cd"), QStringLiteral("e@f.gh") } },
    };
    const QString p = path(QStringLiteral("addr.txt"));
    for (const auto& c : cases) {
        TestEnv::writeBytes(p, c.text);
        EXPECT_EQ(items(File_HarvestEmailAddresses(prompts, p, false)), c.found) << c.text.toStdString();
    }
}

TEST_F(FileKindTest, HarvestOfAMissingFileShowsFileNotFound)
{
    const QString missing = path(QStringLiteral("missing.txt"));
    EXPECT_EQ(items(File_HarvestEmailAddresses(prompts, missing, true)), QStringList());
    // An ASSERT, because the lines below take the first message and must not run on an empty list.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().at(0).text, QLatin1String("File Not Found\r\n") + missing);
    EXPECT_EQ(prompts.messages().at(0).title, appEnv().productNameLong());
    // The count is shown even when the file could not be read, after the user has been told. The
    // failure goes to the prompt alone and leaves no diagnostic.
    EXPECT_EQ(status, QStringList { QStringLiteral("0 e-mail addresses found") });
    EXPECT_TRUE(diagnostics().isEmpty());
}

} // namespace
