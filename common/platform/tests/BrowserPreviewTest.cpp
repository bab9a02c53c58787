// The preview browser: file addresses, the browser choice through the list dialog (detected
// browsers, duplicates, a program the user adds, cancelling), a stand-in browser started with the
// page's address, the missing-component page, the missing-file messages and the program search.
#include "files/Shell_Execute.h"
#include "host/AppEnvironment.h"
#include "host/HostPaths.h"
#include "host/ScriptedPrompter.h"
#include "host/SettingsStore.h"
#include "host/Win1252.h"
#include "platform/Browser_Preview.h"
#include "platform/DesktopEntries.h"
#include "testsupport/FileTestSupport.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Looks the store up in the application environment at each call and hands out a reference, so a
// value a test sets here is what the preview code reads, and what that code stores can be read
// back here.
SettingsStore& settings()
{
    return appEnv().settings();
}

// Gives each test fresh folders and a desktop with no browsers on it. The browsers are small shell
// scripts that run as separate processes, so they can report only through files in mDir: standIn()
// scripts write mRecord, loggingStandIn() scripts add to mLog. Because the processes run on their
// own, a test has to wait for these files, or for the timer watching the start, before it judges
// the outcome.
class BrowserPreviewTest : public ::testing::Test {
protected:
    // mDir has to be set first, because both report files are placed in it. The blank in the
    // folder's name means that every script path a test stores contains a blank and must reach the
    // process start as one piece.
    void SetUp() override
    {
        setQuoteChar(QStringLiteral("\""));
        mDir = TestEnv::freshDir(QStringLiteral("browsers dir"));
        mRecord = mDir + QLatin1String("/args.txt");
        mLog = mDir + QLatin1String("/starts.log");
        // The desktop of the test's own: no browser of this machine's is listed.
        mDesktop = TestEnv::freshDir(QStringLiteral("desktop"));
        // writeDesktopEntry() writes into the two applications folders, and one test puts its
        // mimeapps.list into the config folder, so all three are made before any test body runs.
        for (const char* folder : { "/data/applications", "/system/applications", "/config" })
            QDir().mkpath(mDesktop + QLatin1String(folder));
        // All four search paths have to be redirected: under the XDG rules an unset XDG_DATA_DIRS
        // falls back to the machine's shared folders, whose installed browsers would then join the
        // expected lists. The desktop's name is removed because it can select a mimeapps.list of
        // its own with another default browser.
        mEnv.set("XDG_DATA_HOME", mDesktop + QLatin1String("/data"))
            .set("XDG_DATA_DIRS", mDesktop + QLatin1String("/system"))
            .set("XDG_CONFIG_HOME", mDesktop + QLatin1String("/config"))
            .set("XDG_CONFIG_DIRS", mDesktop + QLatin1String("/config"))
            .unset("XDG_CURRENT_DESKTOP")
            .unset("DESKTOP_SESSION");
    }
    // The pickers the tests install are lambdas that hold references to local variables of the
    // test body. Those are gone once the body returns, so the picker is cleared before another
    // test could call it.
    void TearDown() override { File_SetProgramFilePicker({}); }

    // A stand-in browser: writes each argument on a line of the record file.
    QString standIn(const QString& name)
    {
        const QString path = mDir + u'/' + name;
        const QByteArray record = mRecord.toUtf8();
        // printf repeats its format for each argument, so an argument containing blanks still
        // takes exactly one line. The text goes to a .tmp file first and is then renamed within
        // the same folder: recordedArguments() waits only for the record to exist, and without the
        // rename it could read a half-written one.
        TestEnv::writeBytes(path,
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + record + ".tmp\"\nmv \"" + record + ".tmp\" \"" + record
                + "\"\n");
        // The script is written as plain data, so the owner's right to execute is added to the
        // permissions it already has; without it the process could not be started.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }

    // The arguments the stand-in received, once it has run.
    QStringList recordedArguments()
    {
        // It runs on its own: wait for what it writes (at most a minute, for a hang).
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(mRecord); }, 60000)) << "the browser never ran";
        // A timeout marks the test as failed but does not end it; the missing file then reads as
        // an empty list. The record is not removed after reading, so a second call in the same
        // test returns at once with what is there.
        return lines(mRecord);
    }

    // A stand-in browser that adds a line to the log for every start: its arguments, blank-separated.
    QString loggingStandIn(const QString& name)
    {
        const QString path = mDir + u'/' + name;
        // Appends instead of replacing, so that several starts can be told apart and counted. The
        // arguments are joined by blanks, which keeps each start on one line.
        TestEnv::writeBytes(path, "#!/bin/sh\necho \"$*\" >> \"" + mLog.toUtf8() + "\"\n");
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }
    // Does not wait: it returns what has been logged so far, so callers poll it until the line
    // they need appears.
    QStringList logged() const { return lines(mLog); }

    // Drops one final line break before splitting, so "a\nb\n" gives two entries and not a third,
    // empty one. A missing file and an empty file both give an empty list.
    static QStringList lines(const QString& file)
    {
        QString text = QFile::exists(file) ? QString::fromUtf8(TestEnv::readBytes(file)) : QString();
        if (text.endsWith(u'\n'))
            text.chop(1);
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }

    // The watches of started browsers: each lives until its browser has ended or has run long
    // enough to be taken as showing the page.
    static QList<QPointer<QTimer>> watches()
    {
        // The watches are found as timers that are direct children of the application object.
        // QPointer turns null when its timer is deleted, which is how a test sees that a watch has
        // ended without touching a dead object.
        QList<QPointer<QTimer>> found;
        for (QTimer* t : QCoreApplication::instance()->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
            found.append(t);
        return found;
    }
    // Keeps the timers that were not in the earlier snapshot, so the snapshot must be taken before
    // the browser is started. An earlier watch deleted meanwhile is null in the snapshot and
    // cannot be confused with a new timer at the same address.
    static QList<QPointer<QTimer>> newWatches(const QList<QPointer<QTimer>>& before)
    {
        QList<QPointer<QTimer>> found = watches();
        found.removeIf([&](const QPointer<QTimer>& t) { return before.contains(t); });
        return found;
    }

    // The content is a list of "^HEADING name" lines, each followed by the program's path on the
    // next line; "^COMMENT" lines carry no browser.
    void writeBrowsersFile(const QByteArray& content)
    {
        QDir().mkpath(appEnv().reservedDir());
        TestEnv::writeBytes(appEnv().reservedFile(QStringLiteral("browsers.txt")), content);
    }

    // A desktop entry of the desktop's own applications folder.
    void writeDesktopEntry(const QString& id, const QByteArray& text, bool system = true)
    {
        // With system false the entry goes to the user's folder (XDG_DATA_HOME) instead of the
        // shared one (XDG_DATA_DIRS). Using the same id in both lets a test check which of them
        // wins.
        TestEnv::writeBytes(mDesktop + (system ? QLatin1String("/system") : QLatin1String("/data"))
                + QLatin1String("/applications/") + id,
            text);
    }

    QString mDir;
    // Holds the arguments of one start only: each run of a standIn() script replaces it.
    QString mRecord;
    // Grows by one line for each start of a loggingStandIn() script.
    QString mLog;
    QString mDesktop;
    // A member, not a local of SetUp(), because the changed environment has to last through the
    // whole test body.
    TestEnv::ScopedEnv mEnv;
};

} // namespace

TEST_F(BrowserPreviewTest, FileAddressesEncodeWhatAnAddressCannotHold)
{
    struct Case {
        const char* path;
        const char* url;
    };
    // In the third row the percent sign itself becomes %25, so that it cannot be read as the start
    // of an escape, while # and ? become %23 and %3F, since they would otherwise begin a fragment
    // or a query. In the last row é is two UTF-8 bytes, C3 A9, and each is escaped separately.
    const Case cases[] = {
        { "/tmp/page.htm", "file:///tmp/page.htm" },
        { "/tmp/my pages/a b.htm", "file:///tmp/my%20pages/a%20b.htm" },
        { "/tmp/100% #1?.htm", "file:///tmp/100%25%20%231%3F.htm" },
        { "\\tmp\\back\\slash.htm", "file:///tmp/back/slash.htm" },
        { "/tmp/caf\xc3\xa9.htm", "file:///tmp/caf%C3%A9.htm" },
    };
    for (const Case& c : cases) {
        const QString url = PathToFileUrl(QString::fromUtf8(c.path));
        EXPECT_EQ(url, QString::fromUtf8(c.url)) << c.path;
        // Decoding the address must lead back to the same file. Backslashes are the one
        // difference: they were turned into slashes, so the expected path is changed likewise.
        EXPECT_EQ(QUrl(url).toLocalFile(), QString::fromUtf8(c.path).replace(u'\\', u'/'));
    }
}

TEST_F(BrowserPreviewTest, PreviewStartsTheChosenBrowserWithTheFileAddress)
{
    settings().setVal(QStringLiteral("Web Browser"), standIn(QStringLiteral("my browser.sh")));
    ScriptedPrompter prompts;
    // The name contains a blank, #, % and brackets, so this one start checks both that the address
    // is encoded and that it is handed over as a single argument.
    const QString page = mDir + QLatin1String("/report #1 (50%).htm");
    TestEnv::writeBytes(page, "<html></html>");
    File_PreviewInBrowser(prompts, page, false);
    const QStringList args = recordedArguments();
    // Stops the test here when the count is wrong, because at(0) below needs an element.
    ASSERT_EQ(args.size(), 1);
    EXPECT_EQ(args.at(0), PathToFileUrl(page));
    EXPECT_EQ(QUrl(args.at(0)).toLocalFile(), page);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(prompts.lists().isEmpty()) << "no choice while the stored browser exists";
}

// A browser that ends with a failure right after its start (Chromium as root without its sandbox
// switched off) is told to the user with what it said; one that ends well at once (it handed the
// page to a browser already running) is not.
TEST_F(BrowserPreviewTest, ABrowserThatDiesAtOnceIsTold)
{
    const QString page = mDir + QLatin1String("/page.htm");
    TestEnv::writeBytes(page, "<html></html>");
    const QString dying = mDir + QLatin1String("/chromium");
    // The script writes two lines to its error output and ends with code 1. The test expects the
    // code in the message's first sentence, the second of these lines further on, and the file's
    // own name, chromium, as the browser's name.
    TestEnv::writeBytes(dying,
        "#!/bin/sh\necho 'starting' >&2\necho 'Running as root without --no-sandbox is not supported.' >&2\nexit 1\n");
    QFile::setPermissions(dying, QFile::permissions(dying) | QFile::ExeOwner);
    settings().setVal(QStringLiteral("Web Browser"), dying);
    ScriptedPrompter prompts;
    File_PreviewInBrowser(prompts, page, false);
    // The failure becomes known only after File_PreviewInBrowser has returned. qWaitFor keeps the
    // event loop running, so the watch can notice the end of the process and show the message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.messages().isEmpty(); }, 10000)) << "nothing was told";
    const PromptMessage& told = prompts.messages().first();
    EXPECT_EQ(told.title, QStringLiteral("Browser Error"));
    EXPECT_TRUE(told.text.startsWith(
        QStringLiteral("The browser chromium closed at once without showing the page (it ended with code 1).")))
        << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QStringLiteral("Running as root without --no-sandbox is not supported.")));
    EXPECT_TRUE(told.text.contains(QStringLiteral("This browser does not run for the root user.")));

    // Empties the record of the first message; otherwise the check at the end that nothing was
    // told would fail because of it.
    prompts.clear();
    settings().setVal(QStringLiteral("Web Browser"), standIn(QStringLiteral("handing over")));
    // The snapshot is taken before the second start, so that a watch still left from the first
    // browser is not counted as belonging to this one.
    const QList<QPointer<QTimer>> before = watches();
    File_PreviewInBrowser(prompts, page, false);
    EXPECT_EQ(recordedArguments(), QStringList({ PathToFileUrl(page) }));
    // The start is watched until the browser has ended and its code has been read: only then is
    // it certain that nothing will be told.
    const QList<QPointer<QTimer>> started = newWatches(before);
    ASSERT_EQ(started.size(), 1) << "the browser's start is watched";
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.first().isNull(); }, 60000)) << "the watch never ended";
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(BrowserPreviewTest, FirstPreviewDetectsBrowsersAndOffersThemSorted)
{
    const QString zeta = standIn(QStringLiteral("zeta.sh"));
    const QString alpha = standIn(QStringLiteral("alpha.sh"));
    // Four headings: Zeta, one whose program does not exist, Alpha, and a second Zeta that points
    // to Alpha's program. This covers leaving out missing programs as well as two entries with the
    // same name.
    writeBrowsersFile("^COMMENT browsers known to the program\r\n"
                      "^HEADING Zeta Browser\r\n"
        + zeta.toUtf8()
        + "\r\n"
          "^HEADING Missing Browser\r\n/nonexistent/browser\r\n"
          "^HEADING Alpha Browser\r\n"
        + alpha.toUtf8()
        + "\r\n"
          "^HEADING Zeta Browser\r\n"
        + alpha.toUtf8() + "\r\n");
    ScriptedPrompter prompts;
    prompts.queueChoice(3); // sorted: Alpha, Open other file..., Zeta
    File_PreviewInBrowser(prompts, mDir + QLatin1String("/page.htm"), false);

    // Of the four headings only the one without a program is left out, so three are stored, the
    // second Zeta included. The numbering has no gap: Alpha, third in the file, becomes entry 2.
    EXPECT_EQ(settings().getStr(QStringLiteral("Number Of Added Browsers"), QString()), QStringLiteral("3"));
    EXPECT_EQ(settings().getStr(QStringLiteral("Browser Name(1)"), QString()), QStringLiteral("Zeta Browser"));
    EXPECT_EQ(settings().getStr(QStringLiteral("Browser Path(2)"), QString()), alpha);
    ASSERT_EQ(prompts.lists().size(), 1);
    EXPECT_EQ(prompts.lists().at(0).title, QStringLiteral("Select Web Browser To Use"));
    // Although three entries are stored, the dialog offers each name once, and the choice for
    // another program is sorted in among the names and not put last.
    EXPECT_EQ(prompts.lists().at(0).choices,
        (QStringList {
            QStringLiteral("Alpha Browser"), QStringLiteral("Open other file..."), QStringLiteral("Zeta Browser") }));
    // The first of two entries with one name counts.
    EXPECT_EQ(settings().getStr(QStringLiteral("Web Browser"), QString()), zeta);
    EXPECT_EQ(recordedArguments(), QStringList { PathToFileUrl(mDir + QLatin1String("/page.htm")) });
}

TEST_F(BrowserPreviewTest, TheBrowsersOfTheDesktopAreOfferedByTheirNames)
{
    const QString chromium = standIn(QStringLiteral("chromium"));
    const QString firefox = standIn(QStringLiteral("firefox-esr"));
    const QString viewer = standIn(QStringLiteral("viewer"));
    // Counts as a browser through its WebBrowser category. The translated name and the second
    // group, with its own Name and Exec, must not replace the values of the main group, and %U
    // must not be taken as part of the program.
    writeDesktopEntry(QStringLiteral("chromium.desktop"),
        "[Desktop Entry]\nVersion=1.0\nName=Chromium\nName[de]=Chromium-Webbrowser\nExec=\"" + chromium.toUtf8()
            + "\" %U\nType=Application\nCategories=Network;WebBrowser;\n"
              "[Desktop Action NewWindow]\nName=New Window\nExec=/nonexistent --new-window\n");
    // The default browser, started through a quoted path.
    writeDesktopEntry(QStringLiteral("firefox-esr.desktop"),
        "[Desktop Entry]\nName=Firefox ESR\nExec=\"" + firefox.toUtf8()
            + "\" %u\nType=Application\nMimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;\n");
    // Names the default by the entry's file name, not by its program; this gives Firefox the
    // addition "(default browser)" in the list. That entry has no category and is recognised by
    // the address types it handles.
    TestEnv::writeBytes(mDesktop + QLatin1String("/config/mimeapps.list"),
        "[Default Applications]\nx-scheme-handler/http=firefox-esr.desktop\n");
    // Neither a browser nor for the menus, or a program that is not there.
    writeDesktopEntry(QStringLiteral("viewer.desktop"),
        "[Desktop Entry]\nName=Viewer\nExec=\"" + viewer.toUtf8() + "\"\nType=Application\nCategories=Graphics;\n");
    // Has the right category and a program that exists, so NoDisplay alone keeps it out of the
    // list.
    writeDesktopEntry(QStringLiteral("hidden.desktop"),
        "[Desktop Entry]\nName=Hidden\nExec=\"" + viewer.toUtf8()
            + "\"\nType=Application\nCategories=WebBrowser;\nNoDisplay=true\n");
    writeDesktopEntry(
        QStringLiteral("gone.desktop"), "[Desktop Entry]\nName=Gone\nExec=/nonexistent/gone\nCategories=WebBrowser;\n");
    // The user's own entry of a name the system also has takes its place.
    writeDesktopEntry(QStringLiteral("viewer.desktop"),
        "[Desktop Entry]\nName=My Viewer\nExec=\"" + viewer.toUtf8() + "\"\nType=Application\nCategories=WebBrowser;\n",
        false);
    // A known browser's program the desktop lists already is not offered twice.
    writeBrowsersFile("^HEADING Chromium (known)\r\n" + chromium.toUtf8() + "\r\n");

    ScriptedPrompter prompts;
    // Choices count from 1, so this takes Chromium, the first of the sorted names.
    prompts.queueChoice(1);
    // With true as the last argument the list is shown even when a usable browser is stored; with
    // false it appears only when there is none.
    File_PreviewInBrowser(prompts, mDir + QLatin1String("/page.htm"), true);
    ASSERT_EQ(prompts.lists().size(), 1);
    EXPECT_EQ(prompts.lists().at(0).title, QStringLiteral("Select Web Browser To Use"));
    EXPECT_EQ(prompts.lists().at(0).choices,
        (QStringList { QStringLiteral("Chromium"), QStringLiteral("Firefox ESR (default browser)"),
            QStringLiteral("My Viewer"), QStringLiteral("Open other file...") }));
    EXPECT_EQ(settings().getStr(QStringLiteral("Web Browser"), QString()), chromium);
    EXPECT_EQ(recordedArguments(), QStringList { PathToFileUrl(mDir + QLatin1String("/page.htm")) });
}

TEST(DesktopEntryTest, OnlyTheDesktopEntryGroupIsRead)
{
    struct Case {
        const char* text;
        bool read;
        const char* name;
        const char* exec;
        bool hidden;
        bool application;
    };
    // The second row mixes a comment line, CR LF endings and blanks around the equals sign, and
    // still gives the name B; without a Type line it is not an application. The third shows that a
    // group before the main one is passed over, the fourth that Name[fr] does not count as Name
    // and that True is accepted as true. The last two have no main group, so nothing is read.
    const Case cases[] = {
        { "[Desktop Entry]\nName=A\nExec=a %u\nType=Application\n", true, "A", "a %u", false, true },
        { "# comment\n[Desktop Entry]\r\nName = B \r\nHidden=true\r\n", true, "B", "", true, false },
        { "[Desktop Action x]\nName=C\n[Desktop Entry]\nName=D\n", true, "D", "", false, false },
        { "[Desktop Entry]\nName[fr]=E-fr\nName=E\nNoDisplay=True\n", true, "E", "", true, false },
        { "Name=F\n", false, "", "", false, false },
        { "", false, "", "", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<DesktopEntry> e = DesktopEntry_Read(QByteArray(c.text));
        ASSERT_EQ(e.has_value(), c.read);
        // Reached without a value only in the rows that expect none, since the assertion above has
        // already stopped the test on a mismatch; there are no fields to compare then.
        if (!e)
            continue;
        EXPECT_EQ(e->name, QLatin1String(c.name));
        EXPECT_EQ(e->exec, QLatin1String(c.exec));
        EXPECT_EQ(e->hidden, c.hidden);
        EXPECT_EQ(e->application, c.application);
    }
    // Only the first word counts as the program, and a bare name is looked up on the search path.
    // A line holding just a placeholder, or an absolute path where no file exists, gives an empty
    // string.
    EXPECT_EQ(DesktopEntry_Program(QStringLiteral("sh -c true")), QStandardPaths::findExecutable(QStringLiteral("sh")));
    EXPECT_EQ(DesktopEntry_Program(QStringLiteral("%U")), QString());
    EXPECT_EQ(DesktopEntry_Program(QStringLiteral("/nonexistent/x %u")), QString());
}

TEST_F(BrowserPreviewTest, AnOtherProgramIsAddedAsTheNextEntry)
{
    const QString other = standIn(QStringLiteral("other.sh"));
    // The stored browser does not exist, so the previews below show the list although they pass
    // false. Entry 1 points to the same missing program but is still offered, which makes the
    // other-file choice number 2.
    settings().setVal(QStringLiteral("Web Browser"), QStringLiteral("/no/longer/there"));
    settings().setVal(QStringLiteral("Number Of Added Browsers"), QStringLiteral("1"));
    settings().setVal(QStringLiteral("Browser Name(1)"), QStringLiteral("Kept"));
    settings().setVal(QStringLiteral("Browser Path(1)"), QStringLiteral("/no/longer/there"));
    QStringList pickerTitles;
    // Stands in place of the file dialog: it notes the title it was called with and always picks
    // the same script.
    File_SetProgramFilePicker([&](const QString& title, const QString&) {
        pickerTitles.append(title);
        return other;
    });

    // Cancelling the name stores nothing and previews nothing.
    {
        ScriptedPrompter prompts;
        prompts.queueChoice(2); // Kept, Open other file...
        // An input without a value is a cancelled question. It comes after the picker, so a file
        // has already been chosen at this point and must be dropped again.
        prompts.queueInput(std::nullopt);
        File_PreviewInBrowser(prompts, mDir + QLatin1String("/page.htm"), false);
        EXPECT_EQ(settings().getStr(QStringLiteral("Number Of Added Browsers"), QString()), QStringLiteral("1"));
        EXPECT_EQ(settings().getStr(QStringLiteral("Web Browser"), QString()), QStringLiteral("/no/longer/there"));
        EXPECT_FALSE(settings().isPresent(QStringLiteral("Browser Name(2)")));
    }
    // Naming it adds entry 2 and makes it the browser.
    {
        ScriptedPrompter prompts;
        prompts.queueChoice(2);
        prompts.queueInput(QStringLiteral("My Other"));
        File_PreviewInBrowser(prompts, mDir + QLatin1String("/page.htm"), false);
        ASSERT_EQ(prompts.inputs().size(), 1);
        EXPECT_EQ(prompts.inputs().at(0).prompt, QStringLiteral("Please enter a name to describe this application"));
        EXPECT_EQ(prompts.inputs().at(0).title, QStringLiteral("Application Title"));
    }
    // Two titles mean that the picker was shown in both rounds, also in the one cancelled at the
    // name.
    EXPECT_EQ(pickerTitles,
        (QStringList { QStringLiteral("Select Web Browser To Use"), QStringLiteral("Select Web Browser To Use") }));
    EXPECT_EQ(settings().getStr(QStringLiteral("Number Of Added Browsers"), QString()), QStringLiteral("2"));
    EXPECT_EQ(settings().getStr(QStringLiteral("Browser Name(2)"), QString()), QStringLiteral("My Other"));
    EXPECT_EQ(settings().getStr(QStringLiteral("Browser Path(2)"), QString()), other);
    EXPECT_EQ(settings().getStr(QStringLiteral("Web Browser"), QString()), other);
    EXPECT_EQ(recordedArguments().size(), 1);
}

TEST_F(BrowserPreviewTest, CancellingTheChoicePreviewsNothing)
{
    // The logging script is used because this test has to count starts: a record holding only the
    // latest run could not show an unwanted earlier one.
    const QString browser = loggingStandIn(QStringLiteral("b.sh"));
    settings().setVal(QStringLiteral("Web Browser"), browser);
    ScriptedPrompter prompts;
    // 0 is the cancelled list; real choices start at 1.
    prompts.queueChoice(0);
    const QList<QPointer<QTimer>> before = watches();
    File_PreviewInBrowser(prompts, mDir + QLatin1String("/page.htm"), true);
    // Each start is watched by a timer, so no new timer right after the call means that nothing
    // was started.
    EXPECT_EQ(newWatches(before).size(), 0) << "a browser was started";
    EXPECT_EQ(prompts.lists().size(), 1);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(settings().getStr(QStringLiteral("Web Browser"), QString()), browser);
    // A preview without the choice starts the same browser after the cancelled one would have
    // been: once its start is logged, the cancelled one's would be too.
    const QString marker = mDir + QLatin1String("/marker.htm");
    File_PreviewInBrowser(prompts, marker, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return logged().contains(PathToFileUrl(marker)); }, 60000))
        << "the later preview never started the browser";
    // Compares the whole log, not just the marker's presence: a start for page.htm would have left
    // a second line.
    EXPECT_EQ(logged(), QStringList { PathToFileUrl(marker) });
}

TEST_F(BrowserPreviewTest, MissingComponentPageIsFilledAndOpened)
{
    const QString help = HostPaths::userDataDir() + QLatin1String("/Help/");
    QDir().mkpath(help);
    TestEnv::writeBytes(help + QLatin1String("Missing Windows component.htm"),
        "<p>%COMPONENT% is missing; run %FILE%. (%COMPONENT%)</p>");
    ScriptedPrompter prompts;
    QList<QUrl> opened;
    // Notes the address instead of opening it, and returns true to report success. The lambda
    // refers to the local list, so the former opener is put back right after the call, before any
    // assertion can leave the test early.
    const ShellUrlOpener old = Shell_SetUrlOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    File_DownloadWindowsComponent(prompts, QStringLiteral("HTML Help"), QStringLiteral("hhupd.exe"));
    Shell_SetUrlOpener(old);
    const QString page = help + QLatin1String("Missing HTML Help.htm");
    // Both places of %COMPONENT% are filled, not only the first, and the written page ends in CR
    // LF although the template has no line break. The template stays as it is, because the result
    // goes to a file named after the component.
    EXPECT_EQ(TestEnv::readBytes(page), QByteArray("<p>HTML Help is missing; run hhupd.exe. (HTML Help)</p>\r\n"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).toLocalFile(), page);
}

TEST_F(BrowserPreviewTest, VerifiedInstalledNamesTheMissingFile)
{
    const QString programDir = HostPaths::installDataDir();
    struct Case {
        QString path;
        QString text;
    };
    const QString sub = programDir + QLatin1String("/Sub/gone.dat");
    // A bare file name is looked for in the program folder and gives the message about copying it
    // again; a path into a subfolder gives the shorter one that points to technical support. The
    // file's path is shown in capitals, while the folder in brackets keeps its spelling.
    const Case cases[] = {
        { QStringLiteral("gone.dat"),
            QLatin1String("The file ") + (programDir + QLatin1String("/gone.dat")).toUpper()
                + QLatin1String(" needs to be present in the application directory (") + programDir
                + QLatin1String(
                    ") to complete this action.\r\rYou will need to re-copy it to the application directory "
                    "from the appropriate installation disk-set before you can perform this action.") },
        { sub,
            QLatin1String("The file ") + sub.toUpper()
                + QLatin1String(" needs to be present to complete this action.\r\rYou will need to contact technical "
                                "support for this missing file.") },
    };
    for (const Case& c : cases) {
        // A new prompter for each case, so that exactly one message is expected each time.
        ScriptedPrompter prompts;
        EXPECT_FALSE(File_VerifiedInstalled(prompts, c.path));
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages().at(0).text, c.text);
        EXPECT_EQ(prompts.messages().at(0).title, appEnv().productNameLong());
        EXPECT_EQ(prompts.messages().at(0).icon, PromptIcon::Information);
    }
    ScriptedPrompter prompts;
    const QString present = mDir + QLatin1String("/present.dat");
    TestEnv::writeBytes(present, "x");
    EXPECT_TRUE(File_VerifiedInstalled(prompts, present));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(BrowserPreviewTest, ProgramPathSearchesThenAsksAndRemembers)
{
    ScriptedPrompter prompts;
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    ASSERT_FALSE(sh.isEmpty());
    const QString own = standIn(QStringLiteral("own.sh"));
    EXPECT_EQ(File_ProgramPath(prompts, own, false), own);
    EXPECT_EQ(File_ProgramPath(prompts, QStringLiteral("sh"), false), sh);
    // The folder and the .exe ending are dropped before the search, so "Some Folder\sh.exe" finds
    // the same program as plain "sh".
    EXPECT_EQ(File_ProgramPath(prompts, QStringLiteral("Some Folder\\sh.exe"), false), sh);
    // With false a failed search is silent: an empty path and no message. The same name is asked
    // for with true further down.
    EXPECT_EQ(File_ProgramPath(prompts, QStringLiteral("Vendor\\nothing-like-this.exe"), false), QString());
    EXPECT_TRUE(prompts.messages().isEmpty());

    // Asked: told, then the picked file is stored under the path's own text.
    const QString key = QStringLiteral("Vendor\\nothing-like-this.exe");
    File_SetProgramFilePicker([&](const QString& title, const QString& extensions) {
        EXPECT_EQ(title, QStringLiteral("Missing File nothing-like-this.exe"));
        EXPECT_EQ(extensions, QStringLiteral("EXE"));
        return own;
    });
    EXPECT_EQ(File_ProgramPath(prompts, key, true), own);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().at(0).text, QStringLiteral("Could not find the file nothing-like-this.exe"));
    EXPECT_EQ(prompts.messages().at(0).title, QStringLiteral("Missing File"));
    // The key is the whole text that was asked for, folder included, although the messages show
    // only the file name.
    EXPECT_EQ(settings().getStr(key, QString()), own);
    // Next time the stored file is used without a question.
    prompts.clear();
    // From here the picker gives an empty path, as if cancelled. If the program were asked for
    // again the result would be empty, so getting the script back shows that the stored path was
    // used.
    File_SetProgramFilePicker([](const QString&, const QString&) { return QString(); });
    EXPECT_EQ(File_ProgramPath(prompts, key, true), own);
    EXPECT_TRUE(prompts.messages().isEmpty());
}
