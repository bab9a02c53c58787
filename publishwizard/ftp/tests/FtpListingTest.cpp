// The reader of remote directory listings: Unix long-listing lines (files, folders, links, "."
// and "..", "total"), MS-DOS lines, blanks, line ends and values that cannot be read.
#include "publishwizard/ftp/FtpListingReader.h"

#include "host/AppError.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the current date so the results don't change with the calendar. A long-listing
// line that gives a time in place of a year takes its year from here: "Mar 5 14:30" becomes 5
// March 2024. "Dec 12 19:30" also becomes 2024, although that lies after this day, so nothing is
// moved back to the year before.
const QDate kToday(2024, 7, 1);

std::unique_ptr<CFtpFiles> parse(const QString& text)
{
    return FtpListing::ParseDirectoryListing(text, kToday);
}

// Midnight, because the long-listing form keeps only the date: the 14:30 of "Mar 5 14:30" picks
// the year but is not stored as a time. MS-DOS lines do keep theirs, so their cases spell out the
// QTime.
QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

TEST(FtpListingTest, OneLineEach)
{
    struct Case {
        const char* line;
        bool isDirectory;
        // A size that does not fit or is no whole number is expected as 0, neither clipped nor
        // truncated: 3000000000 is above 2147483647, and "12.5" does not become 12.
        int32_t size;
        // A default QDateTime means the date could not be read; the entry is still delivered with
        // its other fields. Months may be names or numbers ("7 4 2022" is 4 July). MS-DOS dates
        // put the month first and take two or four year digits, so "03-05-21 02:30PM" is 5 March
        // 2021, 14:30, while "31-12-21" fails on month 31.
        QDateTime written;
        // Runs of blanks inside a name shrink to one. For a link the name ends right before the
        // arrow and keeps the blank there, hence "docs " with its trailing blank.
        const char* name;
        // Filled only for a link with an arrow, and it keeps the blank after the arrow. A link
        // without one, like "plain", has an empty path and counts as a file.
        const char* path;
        // Permissions, owner and group come from the long-listing form alone; entries read as
        // MS-DOS leave all three empty.
        const char* permissions;
        const char* owner;
        const char* group;
    };
    // clang-format off
    const Case cases[] = {
        { "-rw-r--r--   1 web staff  1234 Mar  5 14:30 index.htm",
          false, 1234, day(2024, 3, 5), "index.htm", "", "-rw-r--r--", "web", "staff" },
        { "-rw-r--r-- 1 web staff 1234 Mar 5 2019 index.htm",
          false, 1234, day(2019, 3, 5), "index.htm", "", "-rw-r--r--", "web", "staff" },
        { "drwxr-xr-x 2 web staff 4096 Dec 12 19:30 images",
          true, 4096, day(2024, 12, 12), "images", "", "drwxr-xr-x", "web", "staff" },
        { "-rw-r--r-- 1 web staff 10 Jan 2 2020 my  new   file.htm",
          false, 10, day(2020, 1, 2), "my new file.htm", "", "-rw-r--r--", "web", "staff" },
        { "lrwxrwxrwx 1 web staff 14 Feb 1 2021 docs -> ../shared/docs",
          true, 14, day(2021, 2, 1), "docs ", " ../shared/docs", "lrwxrwxrwx", "web", "staff" },
        { "lrwxrwxrwx 1 web staff 14 Feb 1 2021 start -> x/page.htm",
          false, 14, day(2021, 2, 1), "start ", " x/page.htm", "lrwxrwxrwx", "web", "staff" },
        { "lrwxrwxrwx 1 web staff 14 Feb 1 2021 plain",
          false, 14, day(2021, 2, 1), "plain", "", "lrwxrwxrwx", "web", "staff" },
        // A size beyond 32 bits, a month that is no name, a day out of range.
        { "-rw-r--r-- 1 web staff 3000000000 7 4 2022 big.bin",
          false, 0, day(2022, 7, 4), "big.bin", "", "-rw-r--r--", "web", "staff" },
        { "-rw-r--r-- 1 web staff 12.5 Foo 4 2022 odd.bin",
          false, 0, QDateTime(), "odd.bin", "", "-rw-r--r--", "web", "staff" },
        { "-rw-r--r-- 1 web staff 1 Feb 30 2022 late.bin",
          false, 1, QDateTime(), "late.bin", "", "-rw-r--r--", "web", "staff" },
        // MS-DOS lines.
        { "03-05-21  02:30PM       <DIR>          images",
          true, 0, QDateTime(QDate(2021, 3, 5), QTime(14, 30)), "images", "", "", "", "" },
        { "03-05-21  02:30PM                 1234 my  new file.htm",
          false, 1234, QDateTime(QDate(2021, 3, 5), QTime(14, 30)), "my new file.htm", "", "", "", "" },
        { "12-31-1999  11:59AM  7 old.txt",
          false, 7, QDateTime(QDate(1999, 12, 31), QTime(11, 59)), "old.txt", "", "", "", "" },
        { "31-12-21  25:00  7 bad-date.txt",
          false, 7, QDateTime(), "bad-date.txt", "", "", "", "" },
        // Another letter first: read as the MS-DOS form (the owner taken for the size).
        { "crw-r--r-- 1 root tty 4, 1 Jan 1 2020 tty1",
          false, 0, QDateTime(), "tty 4, 1 Jan 1 2020 tty1", "", "", "", "" },
        { "brw-r--r-- 1 7 disk 8, 0 Jan 1 2020 sda",
          false, 7, QDateTime(), "disk 8, 0 Jan 1 2020 sda", "", "", "", "" },
        // Blanks only: one blank is left, an MS-DOS entry without a name.
        { "    ",
          false, 0, QDateTime(), "", "", "", "", "" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto files = parse(QString::fromUtf8(c.line));
        // Must hold before Item(1) is read, since a position outside the list throws. A failure
        // here leaves the whole test, so the cases after it do not run.
        ASSERT_EQ(files->Count(), 1);
        const CFtpFile& f = files->Item(1);
        EXPECT_EQ(f.IsDirectory, c.isDirectory);
        EXPECT_EQ(f.FileSize, c.size);
        EXPECT_EQ(f.LastWriteTime, c.written);
        EXPECT_EQ(f.FileName, QString::fromUtf8(c.name));
        EXPECT_EQ(f.FilePath, QString::fromUtf8(c.path));
        EXPECT_EQ(f.Permissions, QString::fromUtf8(c.permissions));
        EXPECT_EQ(f.Owner, QString::fromUtf8(c.owner));
        EXPECT_EQ(f.Group, QString::fromUtf8(c.group));
    }
}

TEST(FtpListingTest, LinesThatGiveNoEntry)
{
    // "total" is skipped in either case of letters. A lone "\r" counts as an empty line, unlike
    // the line of blanks in OneLineEach, which does give an entry.
    for (const char* line : { "", "total 24", "TOTAL 24", "drwxr-xr-x 2 web staff 4096 Mar 5 14:30 .",
             "drwxr-xr-x 2 web staff 4096 Mar 5 14:30 ..", "\r" }) {
        SCOPED_TRACE(line);
        EXPECT_EQ(parse(QString::fromLatin1(line))->Count(), 0);
    }
    // The MS-DOS form has no exception for the folder's own entries.
    EXPECT_EQ(parse(QStringLiteral("03-05-21 02:30PM <DIR> ."))->Count(), 1);
}

TEST(FtpListingTest, AWholeListingInOrderWithEitherLineEnd)
{
    const QString lf = QStringLiteral("total 12\n"
                                      "drwxr-xr-x 2 web staff 4096 Mar 5 14:30 images\n"
                                      "-rw-r--r-- 1 web staff 10 Mar 5 14:30 a.htm\n"
                                      "-rw-r--r-- 1 web staff 20 Mar 5 14:30 a.htm\n"
                                      "-rw-r--r-- 1 web staff 5 Mar 5 14:30 fr\u00fcher.htm\n");
    // The second pass has CR LF ends. A CR left on a line would show up at the end of the file
    // name, so comparing the names catches it. The line end after the last entry must not add a
    // fifth.
    for (const QString& text : { lf, QString(lf).replace(QLatin1String("\n"), QLatin1String("\r\n")) }) {
        const auto files = parse(text);
        ASSERT_EQ(files->Count(), 4);
        QStringList names;
        for (const CFtpFile& f : *files)
            names << f.FileName;
        // Two entries of one name are both kept.
        EXPECT_EQ(names,
            (QStringList { QStringLiteral("images"), QStringLiteral("a.htm"), QStringLiteral("a.htm"),
                QStringLiteral("fr\u00fcher.htm") }));
        // Positions start at 1, so this is the second "a.htm"; the first has size 10. It shows
        // that the later duplicate keeps its own values and its place.
        EXPECT_EQ(files->Item(3).FileSize, 20);
    }
    // A null text still gives a list object, just an empty one.
    EXPECT_EQ(parse(QString())->Count(), 0);
}

TEST(FtpListingTest, EntriesByPosition)
{
    auto files = parse(QStringLiteral("-rw-r--r-- 1 w s 1 Mar 5 2020 a\n-rw-r--r-- 1 w s 2 Mar 5 2020 b\n"));
    // Removing the first entry moves the others up: "b" goes from position 2 to 1, and position 2
    // no longer exists. Positions past the end or below 1 throw instead of being clamped.
    files->Remove(1);
    ASSERT_EQ(files->Count(), 1);
    EXPECT_EQ(files->Item(1).FileName, QStringLiteral("b"));
    EXPECT_THROW(files->Item(2), AppError);
    EXPECT_THROW(files->Remove(0), AppError);
}

TEST(FtpListingTest, FieldsOfALine)
{
    // The first character picks the number of fields: nine for a long-listing line, four for the
    // MS-DOS form. The last field takes everything left, blanks included, which is how "x y" stays
    // one name.
    EXPECT_EQ(FtpListing::SplitListingLine(QStringLiteral("-rw 1 a b 5 Mar 5 2020 x y")),
        (QStringList { "-rw", "1", "a", "b", "5", "Mar", "5", "2020", "x y" }));
    // A short line: the fields the split did not reach stay empty; the last is the rest.
    EXPECT_EQ(
        FtpListing::SplitListingLine(QStringLiteral("d x")), (QStringList { "d", "", "", "", "", "", "", "", "x" }));
    // An "s" in front means the MS-DOS form, so there are four fields, and with no blank to split
    // at the whole text lands in the last one, the name.
    EXPECT_EQ(FtpListing::SplitListingLine(QStringLiteral("single")), (QStringList { "", "", "", "single" }));
}

} // namespace
