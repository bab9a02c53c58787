/*
 * Table-driven checks of the file name helpers, which work on the text of a path and so need no
 * file on disk. A first table runs each path through splitting, extension replacement,
 * capitalising and the text and image tests, so that one row shows how the results fit together.
 * Further tests cover the display line built from name and path, the splitting of a multi-file
 * selection, and sizes written out for people. Rows are independent of each other, and their order
 * does not matter.
 */
#include "files/FileName.h"
#include "testsupport/FileTestSupport.h"

#include "host/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace FileTest;

namespace {

class FileNameTest : public ::testing::Test {
protected:
    ScriptedPrompter prompts;
};

// A dot counts only after the last separator, be it a slash or a backslash: in C:\My.Folder\Readme
// the dot belongs to the folder, so the extension is empty. Extensions come back in upper case,
// while the part before the last dot keeps its spelling.
TEST_F(FileNameTest, NamesTakenApartWithEitherSeparator)
{
    const struct {
        QString path;
        QString ext;
        QString noExt;
        // The part without extension, a dot and the new extension. "trailing." therefore gets one
        // dot, not two, and an empty path still gives ".BK".
        QString newExt; // with "BK"
        // Each word starts with a capital, the rest goes to lower case and so does the extension.
        // Separators, blanks, dots, underscores and digits start a new word, an apostrophe does
        // not: "don't STOP 3d.Jpeg" becomes "Don't Stop 3D.jpeg". In ".profile" everything after
        // the dot is extension, so it stays small.
        QString shown; // FileName_Capitalize
        bool text;
        bool image;
    } cases[] = {
        { QStringLiteral("C:\\My.Folder\\Readme"), QString(), QStringLiteral("C:\\My.Folder\\Readme"),
            QStringLiteral("C:\\My.Folder\\Readme.BK"), QStringLiteral("C:\\My.Folder\\Readme"), false, false },
        { QStringLiteral("/home/ann/my.folder/Readme"), QString(), QStringLiteral("/home/ann/my.folder/Readme"),
            QStringLiteral("/home/ann/my.folder/Readme.BK"), QStringLiteral("/Home/Ann/My.Folder/Readme"), false,
            false },
        { QStringLiteral("C:\\Data\\Report.final.txt"), QStringLiteral("TXT"), QStringLiteral("C:\\Data\\Report.final"),
            QStringLiteral("C:\\Data\\Report.final.BK"), QStringLiteral("C:\\Data\\Report.Final.txt"), true, false },
        { QStringLiteral("C:\\Data\\Report.txt"), QStringLiteral("TXT"), QStringLiteral("C:\\Data\\Report"),
            QStringLiteral("C:\\Data\\Report.BK"), QStringLiteral("C:\\Data\\Report.txt"), true, false },
        { QStringLiteral("C:/MY DATA\\REPORT.TXT"), QStringLiteral("TXT"), QStringLiteral("C:/MY DATA\\REPORT"),
            QStringLiteral("C:/MY DATA\\REPORT.BK"), QStringLiteral("C:/My Data\\Report.txt"), true, false },
        { QStringLiteral("archive.tar.GZ"), QStringLiteral("GZ"), QStringLiteral("archive.tar"),
            QStringLiteral("archive.tar.BK"), QStringLiteral("Archive.Tar.gz"), false, false },
        { QStringLiteral(".profile"), QStringLiteral("PROFILE"), QString(), QStringLiteral(".BK"),
            QStringLiteral(".profile"), false, false },
        { QStringLiteral("/srv/don't STOP 3d.Jpeg"), QStringLiteral("JPEG"), QStringLiteral("/srv/don't STOP 3d"),
            QStringLiteral("/srv/don't STOP 3d.BK"), QStringLiteral("/Srv/Don't Stop 3D.jpeg"), false, true },
        { QStringLiteral("readme.Txt"), QStringLiteral("TXT"), QStringLiteral("readme"), QStringLiteral("readme.BK"),
            QStringLiteral("Readme.txt"), true, false },
        { QStringLiteral("page.html"), QStringLiteral("HTML"), QStringLiteral("page"), QStringLiteral("page.BK"),
            QStringLiteral("Page.html"), false, false },
        { QStringLiteral("survey.que"), QStringLiteral("QUE"), QStringLiteral("survey"), QStringLiteral("survey.BK"),
            QStringLiteral("Survey.que"), false, false },
        { QStringLiteral("logo.bmp"), QStringLiteral("BMP"), QStringLiteral("logo"), QStringLiteral("logo.BK"),
            QStringLiteral("Logo.bmp"), false, true },
        { QStringLiteral("no_point"), QString(), QStringLiteral("no_point"), QStringLiteral("no_point.BK"),
            QStringLiteral("No_Point"), false, false },
        { QStringLiteral("trailing."), QString(), QStringLiteral("trailing"), QStringLiteral("trailing.BK"),
            QStringLiteral("Trailing"), false, false },
        { QString(), QString(), QString(), QStringLiteral(".BK"), QString(), false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(FileName_Ext(c.path), c.ext);
        EXPECT_EQ(FileName_NoExt(c.path), c.noExt);
        EXPECT_EQ(FileName_NewExt(c.path, QStringLiteral("BK")), c.newExt);
        EXPECT_EQ(FileName_Capitalize(c.path), c.shown);
        EXPECT_EQ(FileName_IsTxtExt(c.path), c.text);
        EXPECT_EQ(FileName_IsImageExt(c.path), c.image);
    }
    // An empty new extension takes away the old one but leaves the dot.
    EXPECT_EQ(FileName_NewExt(QStringLiteral("a.txt"), QString()), QStringLiteral("a."));
    // Upper and lower case are mixed on purpose, as the test must ignore case.
    for (const char* ext :
        { "asc", "CGI", "clr", "csv", "htm", "ini", "pl", "qml", "rtf", "scp", "sur", "tmp", "tsv", "txt", "utx" })
        EXPECT_TRUE(FileName_IsTxtExt(QLatin1String("x.") + QLatin1String(ext))) << ext;
    for (const char* ext : { "gif", "jpg", "jpeg", "png", "BMP" })
        EXPECT_TRUE(FileName_IsImageExt(QLatin1String("x.") + QLatin1String(ext))) << ext;
}

TEST_F(FileNameTest, DisplayWithPathShowsTheNameThenThePath)
{
    // Exactly 100 blanks stand between the name and the " > ", and both the name and the path are
    // capitalised.
    EXPECT_EQ(FileName_DisplayWithPath(QStringLiteral("/home/ann/SURVEYS/Customer poll.QUE")),
        QStringLiteral("Customer Poll.que") + QString(100, u' ')
            + QStringLiteral(" > /Home/Ann/Surveys/Customer Poll.que"));
    EXPECT_EQ(FileName_DisplayWithPath(QStringLiteral("C:\\Data\\a.txt")),
        QStringLiteral("A.txt") + QString(100, u' ') + QStringLiteral(" > C:\\Data\\A.txt"));
}

// The first part is the folder, the others are names in it, with NUL between them. The joining
// separator follows the folder's own kind and is not doubled after "C:\" or "/". A selection
// without NUL is already a full path, and a NUL at the end adds no entry.
TEST_F(FileNameTest, MultiFileSelectionGivesFullPaths)
{
    const QChar nul(0);
    const struct {
        QString selection;
        QStringList paths;
    } cases[] = {
        { QStringLiteral("C:\\") + nul + QStringLiteral("a.txt") + nul + QStringLiteral("b.txt"),
            { QStringLiteral("C:\\a.txt"), QStringLiteral("C:\\b.txt") } },
        { QStringLiteral("C:\\Data") + nul + QStringLiteral("a.txt"), { QStringLiteral("C:\\Data\\a.txt") } },
        { QStringLiteral("C:\\Data\\a.txt"), { QStringLiteral("C:\\Data\\a.txt") } },
        { QStringLiteral("/home/ann") + nul + QStringLiteral("a.txt") + nul + QStringLiteral("b c.txt"),
            { QStringLiteral("/home/ann/a.txt"), QStringLiteral("/home/ann/b c.txt") } },
        { QStringLiteral("/") + nul + QStringLiteral("a.txt"), { QStringLiteral("/a.txt") } },
        { QStringLiteral("/tmp/x") + nul + QStringLiteral("a.txt") + nul, { QStringLiteral("/tmp/x/a.txt") } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(items(FileName_ParseFileListEx(c.selection)), c.paths) << c.paths.join(u' ').toStdString();
}

TEST_F(FileNameTest, FileSizesForDisplay)
{
    // From 1024 on, sizes are shown in KB, with halves rounded to the even number: 1536 / 1024 =
    // 1.5 gives 2, 2560 / 1024 = 2.5 also gives 2, and 3584 / 1024 = 3.5 gives 4. Zero shows no
    // digit at all, and a negative size stays in bytes.
    const struct {
        int32_t size;
        QString shown;
    } cases[] = {
        { 0, QStringLiteral(" bytes") },
        { 1, QStringLiteral("1 bytes") },
        { 1023, QStringLiteral("1,023 bytes") },
        { 1024, QStringLiteral("1 KB") },
        { 1536, QStringLiteral("2 KB") },
        { 2560, QStringLiteral("2 KB") },
        { 3584, QStringLiteral("4 KB") },
        { 50000000, QStringLiteral("48,828 KB") },
        { 2147483647, QStringLiteral("2,097,152 KB") },
        { -5, QStringLiteral("-5 bytes") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFileSize(c.size), c.shown) << c.size;
}

} // namespace
