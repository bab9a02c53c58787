// The enterprise settings download without a browser: the hidden fields of the page's first form,
// the L/F/C rule that makes files of them, the request address, and storing the files in the
// user's folders (special files, pictures, the Styles notice, names that would leave their folder,
// a received settings file that must outlive the exit save).
#include "appenv/EnterpriseFiles.h"
#include "AppEnvTestSupport.h"
#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "host/HostPaths.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace AppEnvTest;

namespace {

// Feeds hand-written pages to EnterprisePage_Files and hand-made file lists to AddFiles, then
// compares the parsed files or the resulting folders with what is expected. The page tests build
// their forms from hidden(), which inserts names and values unescaped, so a test decides exactly
// which entities the parser meets. The storing tests share a fixture that sets up the program's
// data and settings first and records the hook calls. Between the two groups, one test checks that
// customer names survive in the request address.
QString hidden(const QString& name, const QString& value)
{
    return "<input type=\"hidden\" name=\"" + name + "\" value=\"" + value + "\">";
}

// One line for each file, in list order, so comparing the lists checks the order too. A leading
// bar means an empty location: "|b.txt|y" is b.txt with contents y and no folder.
QStringList describe(const QList<EnterpriseFile>& files)
{
    QStringList out;
    for (const EnterpriseFile& f : files)
        out << f.Location + "|" + f.FileName + "|" + f.Contents;
    return out;
}

} // namespace

// The double decoding case runs a&amp;amp;b to a&amp;b and then to a&b. The one-letter case shows
// that a file whose C field is not recognised is dropped, not returned with empty contents.
TEST(EnterprisePage, FilesComeFromTheFirstFormsHiddenFields)
{
    struct Case {
        const char* what;
        QString page;
        QStringList files;
    };
    // The second file has an empty L2, so its expected line starts with a bar instead of repeating
    // Styles from the first file.
    const QString form = "<form>" + hidden("L1", "Styles") + hidden("F1", "a.css") + hidden("C1", "x")
        + hidden("L2", "") + hidden("F2", "b.txt") + hidden("C2", "y") + "</form>";
    // clang-format off
    const QList<Case> cases = {
        { "two files", "<html><body><p>Done</p>" + form + "</body></html>",
          { "Styles|a.css|x", "|b.txt|y" } },
        { "a second form is ignored", form + "<form>" + hidden("L3", "Reserved") + hidden("F3", "c") + hidden("C3", "z") + "</form>",
          { "Styles|a.css|x", "|b.txt|y" } },
        { "a one-letter name is no field", "<form>" + hidden("L1", "Styles") + hidden("F1", "a") + hidden("C", "x") + "</form>",
          {} },
        { "F begins a file", "<form>" + hidden("F1", "a") + hidden("C1", "x") + hidden("F2", "b") + hidden("C2", "y") + "</form>",
          { "|a|x", "|b|y" } },
        { "C without a file", "<form>" + hidden("C1", "x") + "</form>", {} },
        { "values are decoded twice", "<form>" + hidden("F1", "a&amp;amp;b") + hidden("C1", "&amp;lt;p&amp;gt; &#233;") + "</form>",
          { "|a&b|<p> \u00e9" } },
        { "type in any case, other inputs ignored",
          "<FORM action=x><INPUT TYPE=HIDDEN NAME=F1 VALUE=a><input type=text name=L9 value=no>"
          "<input type='Hidden' name='C1' value='b c'><select name=L8></select></FORM>",
          { "|a|b c" } },
        { "forms in comments and scripts are not the first form",
          "<!-- <form><input type=hidden name=F1 value=q><input type=hidden name=C1 value=q></form> -->"
          "<script>document.write('<form>')</script><form>" + hidden("F1", "real") + hidden("C1", "r") + "</form>",
          { "|real|r" } },
        { "no form", hidden("F1", "a") + hidden("C1", "b"), {} },
        { "no end tag", "<form>" + hidden("F1", "a") + hidden("C1", "b"), { "|a|b" } },
        { "an attribute left open", "<form><input type=\"hidden\" name=\"F1\" value=\"a", {} },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(describe(EnterprisePage_Files(c.page)), c.files) << c.what;
}

TEST(EnterprisePage, OtherFirstLettersAreReportedAndSkipped)
{
    appData().Initialize(prompter());
    // The lower-case l1 does not count as L, so Styles is lost and the file comes out with no
    // location. X1 stands between F1 and C1 to show that an unknown field does not break up the
    // file around it.
    const QString page
        = "<form>" + hidden("l1", "Styles") + hidden("F1", "a") + hidden("X1", "?") + hidden("C1", "b") + "</form>";
    EXPECT_EQ(describe(EnterprisePage_Files(page)), QStringList { "|a|b" });
    EXPECT_TRUE(TestEnv::diagnostics().contains("Unknown switch in Select Case statement (l)"));
    EXPECT_TRUE(TestEnv::diagnostics().contains("Unknown switch in Select Case statement (X)"));
}

TEST(EnterprisePage, RequestCarriesTheCustomerEncoded)
{
    // Unencoded, the & would split a value into further items, the # would cut the query short,
    // and the literal %20 would come back as a space.
    const QUrl url = EnterpriseRequestUrl("http://127.0.0.1:8080", "Ann & Bob #1+2", "Q&A=Co %20");
    EXPECT_EQ(url.path(), "/cgi-bin/enterpriseupdate6.cgi");
    EXPECT_EQ(url.port(), 8080);
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 2);
    EXPECT_EQ(query.queryItems().at(0).first, "u");
    EXPECT_EQ(query.queryItemValue("u", QUrl::FullyDecoded), "Ann & Bob #1+2");
    EXPECT_EQ(query.queryItemValue("c", QUrl::FullyDecoded), "Q&A=Co %20");
    EXPECT_FALSE(url.toEncoded().contains('#'));
    // QUrlQuery leaves a plus sign as it is, so the value check above would pass even with a raw
    // one. Form decoding on a server reads it as a space, hence the check on the encoded address.
    EXPECT_FALSE(url.toEncoded().contains('+'));
}

namespace {

// The hooks capture the fixture itself, so they must not be called after the test ends. The
// environment file is read inside its hook because it is not left in the Settings folder
// afterwards.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        appData().Initialize(prompter());
        AppCon_Init();
        // Ends in a slash, so the tests append relative names directly. It is the user's data
        // folder, where AddFiles puts the program's subfolders.
        program = HostPaths::userDataDir() + '/';
        hooks.mergeEnvironments = [this](const QString& path) { merged << TestEnv::readBytes(path); };
        hooks.stylesChanged = [this] { ++stylesChanges; };
    }
    static EnterpriseFile file(const QString& location, const QString& name, const QString& contents)
    {
        EnterpriseFile f;
        f.Location = location;
        f.FileName = name;
        f.Contents = contents;
        return f;
    }

    QString program;
    EnterpriseStoreHooks hooks;
    QList<QByteArray> merged;
    int stylesChanges = 0;
};

} // namespace

TEST_F(StoreFixture, FilesGoToTheirFolders)
{
    ApplicationData& data = appData();
    // Put there beforehand so that its absence afterwards proves that AddFiles removed it.
    TestEnv::writeBytes(data.UserDir + "user.xml", "<old/>");
    const QList<EnterpriseFile> files = {
        file("Settings", "enterprise.ini", "[Enterprise]\r\nDSN=Corp"),
        file("Settings", "Default.XML", "<Questionnaire/>"),
        file("Reserved", "logo.gif", "R0lGODlhAQABAAAAACw="),
        file("styles", "corp.css", "body{}"),
        file("Styles", "print.css", "p{}"),
        file("", "readme.txt", "root"),
        file("Settings", "Environment.xml", "<Environments/>"),
    };
    // The count includes Environment.xml, although that one is handed to the merge hook and not
    // kept as a file.
    EXPECT_EQ(AddFiles(files, hooks), 7);
    // A location of Settings is overridden for this name: it goes to UserDir. Text files gain a
    // closing line break, so expected contents are what was sent plus \r\n.
    EXPECT_EQ(TestEnv::readBytes(data.UserDir + "enterprise.ini"), "[Enterprise]\r\nDSN=Corp\r\n");
    EXPECT_FALSE(QFileInfo::exists(program + "Settings/enterprise.ini"));
    EXPECT_FALSE(QFileInfo::exists(data.UserDir + "user.xml"));
    EXPECT_EQ(TestEnv::readBytes(program + "Settings/Default.XML"), "<Questionnaire/>\r\n");
    // Pictures arrive as base64 and are stored as the decoded bytes, with no line break added,
    // which would alter the image.
    EXPECT_EQ(TestEnv::readBytes(program + "Reserved/logo.gif"), QByteArray::fromBase64("R0lGODlhAQABAAAAACw="));
    // The location was sent as "styles" and still lands in Styles.
    EXPECT_EQ(TestEnv::readBytes(program + "Styles/corp.css"), "body{}\r\n");
    EXPECT_EQ(TestEnv::readBytes(program + "readme.txt"), "root\r\n");
    EXPECT_FALSE(QFileInfo::exists(program + "Settings/Environment.xml"));
    // The hook sees the contents exactly as received, without the line break that stored text
    // files get.
    EXPECT_EQ(merged, QList<QByteArray> { "<Environments/>" });
    // Two style files arrived, but the notice comes once for the whole batch.
    EXPECT_EQ(stylesChanges, 1);
}

TEST_F(StoreFixture, NamesThatLeaveTheirFolderAreRefused)
{
    const QString outside = TestEnv::freshDir("outside");
    // The folder exists, so the refusal of location "a" cannot be put down to a missing directory.
    QDir().mkpath(program + "a");
    const QList<EnterpriseFile> files = {
        file("Styles", "..\\x", "1"),
        file("Styles", "/etc/x", "2"),
        file("Styles", "a/b", "3"),
        file("Styles", "C:\\x", "4"),
        file("Styles", "..", "5"),
        file("..", "x", "6"),
        file("Styles/../..", "x", "7"),
        file(outside, "x", "8"),
        file("a", "x", "9"), // a folder of the user's data, but not one of the program's
        file("Styles", "kept.css", "ok"),
    };
    // The one acceptable file comes last, so the count also shows that a refused name does not
    // stop the batch.
    EXPECT_EQ(AddFiles(files, hooks), 1);
    EXPECT_EQ(TestEnv::readBytes(program + "Styles/kept.css"), "ok\r\n");
    EXPECT_TRUE(QDir(outside).isEmpty());
    EXPECT_TRUE(QDir(program + "a").isEmpty());
    // This is where "..\x" under Styles would land if the backslash were taken as a separator.
    EXPECT_FALSE(QFileInfo::exists(program + "x"));
    EXPECT_TRUE(reported("AddFiles", 52));
}

TEST_F(StoreFixture, LinksAreNotWrittenThrough)
{
    const QString outside = TestEnv::freshDir("outside");
    // The link's target does not exist yet. QFileInfo::exists answers false for such a link, while
    // opening it for writing would create the target outside the program's folders.
    ASSERT_TRUE(QFile::link(outside + "/target.css", program + "Styles/linked.css"));
    EXPECT_EQ(AddFiles({ file("Styles", "linked.css", "x") }, hooks), 0);
    EXPECT_FALSE(QFileInfo::exists(outside + "/target.css"));
}

TEST_F(StoreFixture, AReceivedSettingsFileSurvivesTheExitSave)
{
    // Gives the settings in memory a value of their own before the file arrives, so that the later
    // save has older state that could overwrite it.
    AppCon_SetVal("Local", "1");
    EXPECT_EQ(
        AddFiles({ file("", "QUORVEXA.INI", "Corporate Key=Yes\r\nShow Survey HomePage at Startup=NO") }, hooks), 1);
    // The new value is readable at once, so AddFiles has brought the received file into the
    // settings in memory as well as storing it.
    EXPECT_EQ(AppCon_GetStr("Corporate Key", ""), "Yes");
    // The save writes from memory. Had memory kept the old settings, this call would replace the
    // received file, and the two lines checked below would be gone.
    AppCon_Save(true);
    const QByteArray saved = TestEnv::readBytes(appData().Inifile());
    EXPECT_TRUE(saved.contains("Corporate Key=Yes\r\n"));
    EXPECT_TRUE(saved.contains("Show Survey HomePage at Startup=NO\r\n"));
}
