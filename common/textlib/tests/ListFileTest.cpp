// List files: the write formats byte for byte, the line rules of reading, failures, and the
// scrambling of items.
#include "ListTestSupport.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"
#include "textlib/Lst_Files.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using ListTest::diagnosticsOf;
using ListTest::report;

namespace {

QString fileIn(const QString& folder, const QString& name)
{
    // Each test names its own folder, so files of one test do not show up in another's folder
    // listing.
    return TestEnv::freshDir(folder) + u'/' + name;
}

using TestEnv::FileSizeLimit;

} // namespace

TEST(ListFile, WriteFormatsByteForByte)
{
    // Tab and CSV items are each followed by their separator, the last one too, and a line break
    // ends the whole. CSV quotes an item with a comma and turns double quotes into backquotes. The
    // unknown format 7 writes no items, only the line break, and still returns 0. Without items,
    // the line format leaves an empty file while the tab format writes its line break. Text is
    // stored as Windows-1252: the euro sign is byte 0x80, and a character without a code becomes
    // "?".
    const struct {
        int format;
        StrList items;
        QByteArray expected;
    } cases[] = {
        { ListFormatLines, { "a", "b" }, "a\r\nb\r\n" },
        { ListFormatTabs, { "a", "b" }, "a\tb\t\r\n" },
        { ListFormatCsv, { "a", "x,y", "say \"hi\"" }, "a,\"x,y\",say `hi`,\r\n" },
        { ListFormatRtf, { "a", "C:\\{b}" }, "a\\par\r\nC:\\\\\\{b\\}\\par\r\n\r\n" },
        { ListFormatCrLines, { "a", "b" }, "a\rb\r\r\n" },
        { 7, { "a", "b" }, "\r\n" },
        { ListFormatLines, StrList(), "" },
        { ListFormatTabs, StrList::emptyMarker(), "\r\n" },
        { ListFormatLines, { "caf\u00e9 \u20ac", "\u0416" }, "caf\xe9 \x80\r\n?\r\n" },
    };
    const QString path = fileIn("write-formats", "list.txt");
    for (const auto& c : cases) {
        EXPECT_EQ(Lst_Write(path, true, c.items, false, QString(), c.format), 0);
        EXPECT_EQ(TestEnv::readBytes(path), c.expected) << "format " << c.format;
    }
}

TEST(ListFile, WriteSkipsAppendsAndReportsThroughTheStatusOnly)
{
    const QString path = fileIn("write-modes", "list.txt");
    // The fourth argument leaves out empty items, in the middle as well as at the end.
    EXPECT_EQ(Lst_Write(path, true, StrList { "a", "", "b", "" }, true, QString()), 0);
    EXPECT_EQ(TestEnv::readBytes(path), "a\r\nb\r\n");
    // With false as second argument the line goes after the content already there.
    EXPECT_EQ(Lst_Write(path, false, StrList { "c" }), 0);
    EXPECT_EQ(TestEnv::readBytes(path), "a\r\nb\r\nc\r\n");

    int status = 0;
    const QString lines
        = diagnosticsOf([&] { status = Lst_Write(TestEnv::root() + "/no such folder/x.txt", true, StrList { "a" }); });
    // A missing folder gives status 76 and no diagnostic line, so a caller that ignores the status
    // learns nothing of the failure.
    EXPECT_EQ(status, 76);
    EXPECT_EQ(lines, QString());
}

TEST(ListFile, FailedOverwriteKeepsThePreviousFile)
{
    const QString path = fileIn("write-full-disk", "settings.ini");
    TestEnv::writeBytes(path, "Key=kept\r\n");
    QStringList many;
    // A thousand lines of at least 32 bytes come to more than 32000, well past the limit of 4096
    // set below, so the write fails partway.
    for (int i = 0; i < 1000; ++i)
        many.append(QStringLiteral("Line %1 of a long settings file").arg(i));
    int status = 0;
    {
        // The limit is held by this block alone, so the reads and listings after it run without
        // it.
        const FileSizeLimit limit(4096);
        status = Lst_Write(path, true, StrList(many));
    }
    EXPECT_EQ(status, 61);
    EXPECT_EQ(TestEnv::readBytes(path), "Key=kept\r\n");
    // Hidden files are listed too, so a leftover temporary file would be found even under a name
    // with a leading dot.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList { "settings.ini" });
}

TEST(ListFile, ReadLinesEndAtCrOrCrLf)
{
    // A final line end adds no further item. In "a\r\r\nb" the first CR ends "a" and the CR LF
    // after it ends an empty line, giving three items. An empty file and a file with one line end
    // both read as one empty item.
    const struct {
        const char* what;
        QByteArray bytes;
        StrList expected;
    } cases[] = {
        { "empty file: one empty item", "", { "" } },
        { "CR LF lines", "a\r\nb\r\n", { "a", "b" } },
        { "last line without line end", "a\r\nb", { "a", "b" } },
        { "lone CR ends a line", "a\rb\r", { "a", "b" } },
        { "lone LF is part of the line", "a\nb\n", { "a\nb\n" } },
        { "empty lines", "a\r\n\r\n\rb", { "a", "", "", "b" } },
        { "CR then CR LF", "a\r\r\nb", { "a", "", "b" } },
        { "one line end only", "\r\n", { "" } },
        { "Windows-1252, undefined bytes kept", "\xe9\x80\x81\x8d\x8f\x90\x9d",
            { "\u00e9\u20ac\u0081\u008d\u008f\u0090\u009d" } },
    };
    const QString path = fileIn("read-lines", "list.txt");
    for (const auto& c : cases) {
        TestEnv::writeBytes(path, c.bytes);
        // The old item shows that reading replaces the list instead of adding to it.
        StrList list { "old" };
        EXPECT_EQ(Lst_Read(path, list), 0) << c.what;
        EXPECT_EQ(list, c.expected) << c.what;
    }
}

TEST(ListFile, ReadFailures)
{
    // A missing file: status 53, one condition-failure line, the list as it was.
    const QString missing = TestEnv::freshDir("read-missing") + "/missing.txt";
    for (StrList before : { StrList(), StrList { "kept" } }) {
        StrList list = before;
        int status = 0;
        const QString lines = diagnosticsOf([&] { status = Lst_Read(missing, list); });
        EXPECT_EQ(status, 53);
        EXPECT_EQ(list, before);
        EXPECT_TRUE(lines.contains("'Lst_Read|Missing file: " + missing + "', 0,")) << lines;
    }

    // A file that exists but cannot be read: reported, one empty item.
    StrList list { "old" };
    int status = 0;
    // On Linux this file can be opened, but reading from its start fails because nothing is mapped
    // at address zero. It thus reaches the read error and not the missing-file case.
    const QString lines = diagnosticsOf([&] { status = Lst_Read("/proc/self/mem", list); });
    EXPECT_NE(status, 0);
    EXPECT_TRUE(lines.contains(report("Lst_Read", status))) << lines;
    // Unlike with a missing file, the earlier content is gone here.
    EXPECT_EQ(list, (StrList { "" }));
}

TEST(ListFile, EndecodeTwiceGivesTheListBack)
{
    QString everyCode;
    // Every code but 0 takes part, so a code that did not map back to itself would show.
    for (int code = 1; code < 256; ++code)
        everyCode += Win1252::fromCode(code);
    const StrList original { "Plain text", "", everyCode, "\t tab" };
    StrList list = original;
    Lst_Endecode(list);
    // Without this check a call that changes nothing would also pass the comparison at the end.
    EXPECT_NE(list.at(1), original.at(1));
    EXPECT_EQ(list.at(2), "");
    Lst_Endecode(list);
    EXPECT_EQ(list, original);
}
