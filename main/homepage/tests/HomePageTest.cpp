// The home page without a browser: the tip of each opening, the page built into the per-user
// folder with the style sheet by screen width, the command table and the link timer.
#include "HomePageTestSupport.h"

#include "host/Debug.h"
#include "host/web/BrowserEngine.h"

#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

using namespace HomePageTest;

// The stored number is the tip last shown, so each opening goes one further and closing writes
// back the index it opened on. Every case gets an installation, a prompter and a page of its own.
TEST(HomePage, OpensOnTheTipAfterTheLastAndStoresItAtClose)
{
    ScriptedHomePageTargets targets;
    struct Case {
        const char* label;
        // Nothing here means tips.txt is not written at all, while an empty array writes a file
        // without content. The two are told apart by the message check at the end of the loop.
        std::optional<QByteArray> tips;
        QStringList settings;
        // The number of tips the page holds after splitting the file into lines.
        int count;
        int index;
        // The text expected between the square brackets that the test template puts around the
        // tip. An empty tip must still leave "[]", so a placeholder that was not replaced fails
        // the case.
        QString tip;
    };
    // With eight tips, 4 leads to 5 and 7 leads round to 0. A setting of 12 or "many" is read as
    // 0, so the page opens on 1, as it does with no setting. "A\r\nB\r\n" counts as three tips,
    // the last one empty, and the step from 1 lands on it. Without tips the index stays 0,
    // whatever was stored.
    const QList<Case> cases = {
        { "after 4", eightTips(), { "Last Tip=4" }, 8, 5, "Tip 5" },
        { "wraps after the last", eightTips(), { "Last Tip=7" }, 8, 0, "Tip 0" },
        { "out of range is 0", eightTips(), { "Last Tip=12" }, 8, 1, "Tip 1" },
        { "text is 0", eightTips(), { "Last Tip=many" }, 8, 1, "Tip 1" },
        { "no setting", eightTips(), {}, 8, 1, "Tip 1" },
        { "markup kept", eightTips(), { "Last Tip=6" }, 8, 7, "<b>Tip 7</b>" },
        { "trailing line break", QByteArray("A\r\nB\r\n"), { "Last Tip=1" }, 3, 2, "" },
        { "empty file", QByteArray(""), { "Last Tip=3" }, 0, 0, "" },
        { "missing file", std::nullopt, {}, 0, 0, "" },
    };
    for (const Case& c : cases) {
        ScriptedPrompter prompter;
        // This has to come before forPage(), which copies the prompter pointer into the page's
        // targets. Set later, it would leave the messages of this case with the previous prompter.
        targets.prompter = &prompter;
        // Built before the page, because it writes the template and tips, initializes the
        // application data and loads the setting lines.
        Installation inst(c.tips, c.settings);
        {
            HomePage page(targets.forPage(), nullptr, false);
            EXPECT_EQ(page.tips().size(), c.count) << c.label;
            EXPECT_EQ(page.tipIndex(), c.index) << c.label;
            // The page builds in every case, with the tip in place.
            EXPECT_TRUE(Installation::page().contains("[" + c.tip + "]"))
                << c.label << Installation::page().toStdString();
            page.close();
        }
        // The default "none" shows up if closing stored nothing, which a default of "0" would hide
        // in the cases that expect index 0.
        EXPECT_EQ(appEnv().settings().getStr("Last Tip", "none"), QString::number(c.index)) << c.label;
        // Only the missing file is reported, and just once; an empty file passes without a
        // message.
        EXPECT_EQ(prompter.messages().size(), c.tips ? 0 : 1) << c.label;
        if (!c.tips) {
            // value(0) gives a default message when the list is empty, so a failed count above
            // does not turn into an access out of range here.
            EXPECT_TRUE(prompter.messages().value(0).text.contains("tips.txt")) << c.label;
        }
    }
}

TEST(HomePage, PageGoesToTheUserFolderWithTheStyleSheetByScreenWidth)
{
    ScriptedHomePageTargets targets;
    // The switch lies at 1280: 1279 still takes the small sheet and 1280 the large one.
    const QList<std::pair<int, QString>> cases = { { 800, "style_sm.css" }, { 1024, "style_sm.css" },
        { 1279, "style_sm.css" }, { 1280, "style_lg.css" }, { 1920, "style_lg.css" } };
    for (const auto& [width, file] : cases)
        EXPECT_EQ(HomePage_StyleFile(width), file) << width;

    Installation inst(eightTips());
    HomePage page(targets.forPage(), nullptr, false);
    // One page is built again for each width. Af_Update has to follow setScreenWidth, since the
    // check reads the generated file from disk.
    for (const auto& [width, file] : cases) {
        page.setScreenWidth(width);
        page.Af_Update();
        // The generated page lies outside the installation, so its link to the style sheet has to
        // be a full file address; a relative one would be looked up beside the page.
        const QString style = QUrl::fromLocalFile(inst.folder + "/Home Page/" + file).toString();
        EXPECT_TRUE(style.startsWith("file:///"));
        EXPECT_TRUE(Installation::page().contains("href=\"" + style + "\"")) << Installation::page().toStdString();
    }
    EXPECT_TRUE(HomePage_GeneratedPage().startsWith(TestEnv::root()));
    EXPECT_FALSE(HomePage_GeneratedPage().startsWith(inst.folder));
    // The page and its folder are the user's alone, whatever the umask.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    // Group and other bits are masked out of the permissions of both the folder and the file, and
    // nothing may remain. The owner's own bits are not checked.
    const QFileInfo folder(QFileInfo(HomePage_GeneratedPage()).absolutePath());
    EXPECT_EQ(folder.permissions() & others, QFile::Permissions());
    EXPECT_EQ(QFileInfo(HomePage_GeneratedPage()).permissions() & others, QFile::Permissions());
    EXPECT_EQ(page.location(), QUrl::fromLocalFile(HomePage_GeneratedPage()));
    // Still the tip of the opening: the five rebuilds above did not step it.
    EXPECT_EQ(page.tipIndex(), 1);
}

// The name is matched by case, after either "?" or "#", and with "Command=Command=7" the number
// after the last one counts. A value that is no number, or one like 99999 that exceeds the 32767
// an int16_t can hold, gives command 0. That differs from no value at all, which marks an address
// without a command.
TEST(HomePage, CommandOfALink)
{
    // clang-format off
    const QList<std::pair<QString, std::optional<int16_t>>> cases = {
        { "file:///x/temp.htm?Command=3",        3 },
        { "file:///x/temp.htm?Command=18",       18 },
        { "file:///x/temp.htm#Command=15",       15 },
        { "file:///x/temp.htm?Command=Command=7", 7 },
        { "file:///x/temp.htm?Command=abc",      0 },
        { "file:///x/temp.htm?Command=99999",    0 },
        { "file:///x/temp.htm?command=3",        std::nullopt },
        { "file:///x/temp.htm?x=3",              std::nullopt },
        { "https://example.com/",                std::nullopt },
    };
    // clang-format on
    for (const auto& [url, expected] : cases)
        EXPECT_EQ(HomePage_CommandOf(QUrl(url)), expected) << url.toStdString();
}

namespace {

// Every target records its call; choices answer from the fields.
struct RecordedTargets {
    // One entry per call, in call order with the arguments in the text, so comparing the whole
    // list also catches extra, absent or reordered calls.
    QStringList calls;
    // The answer of both chooseFile and chooseRecent; a test clears it to act as a cancelled
    // dialog.
    QString chosenFile = "/docs/a.doc";
    QString chosenItem = "From E-Mail";
    bool databaseOpens = true;
    // Only its address matters: addRecords compares it with the widget it is given.
    QWidget database;
    // Fills every entry of t with a lambda that holds this object, so a later record replaces an
    // earlier one completely. The record must therefore still exist whenever one of the entries is
    // called.
    explicit RecordedTargets(HomePageTargets& t)
    {
        t.newQuestionnaire = [this] { calls << "newQuestionnaire"; };
        t.chooseFile = [this](const QString& title, const QString& ext) {
            calls << "chooseFile " + title + " " + ext;
            return chosenFile;
        };
        t.openByType = [this](const QString& f) {
            calls << "openByType " + f;
            return true;
        };
        t.chooseRecent = [this](const QString& kind, const QString& ext, const QString& title) {
            calls << "chooseRecent " + kind + " " + ext + " " + title;
            return chosenFile;
        };
        t.chooseItem = [this](const QString& choices, int picture, const QString& title) {
            calls << "chooseItem " + choices + " " + QString::number(picture) + " " + title;
            return chosenItem;
        };
        // Emptying the status text is recorded as "status " with the space at the end, which the
        // expected lists rely on.
        t.statusText = [this](const QString& text) { calls << "status " + text; };
        t.openQuestionnaire = [this](const QString& f) { calls << "openQuestionnaire " + f; };
        t.previewQuestionnaire = [this] { calls << "preview"; };
        t.publishQuestionnaire = [this] { calls << "publish"; };
        t.createDatabase = [this](bool sql) { calls << QString("createDatabase %1").arg(sql); };
        t.openDatabase = [this](bool local) -> QWidget* {
            calls << QString("openDatabase %1").arg(local);
            return databaseOpens ? &database : nullptr;
        };
        t.addRecords = [this](QWidget* db, int source) {
            // The first number is 1 when the widget is the one openDatabase returned, the second
            // is the source: "addRecords 1 0" means the right database and source 0.
            calls << QString("addRecords %1 %2").arg(db == &database).arg(source);
        };
        t.newPresentation = [this](bool local) { calls << QString("newPresentation %1").arg(local); };
        t.openSavedPresentation = [this](bool update) { calls << QString("openSavedPresentation %1").arg(update); };
        t.openInvitation = [this](const QString& f) { calls << "openInvitation " + f; };
    }
};

} // namespace

TEST(HomePage, CommandTable)
{
    ScriptedHomePageTargets targets;
    // Commands 2 and 17 show this text before their file dialog and empty it again as their last
    // call.
    const QString hint = "status First, open your word processor and save the file you want to use here as a "
                         "Word DOC file or an RTF file.";
    // clang-format off
    const QList<std::pair<int, QStringList>> cases = {
        { 1,  { "newQuestionnaire" } },
        { 2,  { hint, "chooseFile Open File doc|rtf|que|txt", "openByType /docs/a.doc", "status " } },
        { 3,  { "chooseRecent questionnaire que Select a Questionnaire", "openQuestionnaire /docs/a.doc" } },
        { 4,  { "preview" } },
        { 5,  { "publish" } },
        { 6,  { "createDatabase 0" } },
        { 7,  { "chooseItem From E-Mail|From a File 14 Update with latest Results", "openDatabase 1", "addRecords 1 1" } },
        { 8,  { "openDatabase 1" } },
        { 9,  { "openDatabase 0" } },
        { 10, { "newPresentation 1" } },
        { 11, { "newPresentation 0" } },
        { 12, { "openSavedPresentation 1" } },
        { 13, { "openSavedPresentation 0" } },
        { 16, { "openInvitation " } },
        { 17, { hint, "chooseFile Open File doc|rtf|que|txt", "openInvitation /docs/a.doc", "status " } },
        { 18, { "chooseRecent survey invitation inv Select an Inivitation", "openInvitation /docs/a.doc" } },
    };
    // clang-format on
    Installation inst(eightTips());
    // Made once, before any record exists. The entries from forPage() look up the scripted ones at
    // each call, so the page reaches whichever record was set up last.
    HomePage page(targets.forPage(), nullptr, false);
    // Commands 14 and 15 are not in the table because they change the tip; they are checked at the
    // end. Command 16 opens an invitation with an empty file name, whereas 17 and 18 pass on the
    // chosen file.
    for (const auto& [command, expected] : cases) {
        RecordedTargets r(targets);
        page.ProcessCommand(int16_t(command));
        EXPECT_EQ(r.calls, expected) << command;
    }

    // Cancel: nothing opens, and the status text is emptied all the same.
    {
        RecordedTargets r(targets);
        // Empty answers are what the page receives when the user cancels a choice.
        r.chosenFile.clear();
        r.chosenItem.clear();
        for (int command : { 2, 3, 7, 17, 18 })
            page.ProcessCommand(int16_t(command));
        // The prefix "open" covers openByType, openQuestionnaire, openDatabase and openInvitation
        // at once, and "add" covers addRecords.
        for (const QString& call : r.calls)
            EXPECT_FALSE(call.startsWith("open") || call.startsWith("add")) << call.toStdString();
        // One each from commands 2 and 17, the two of these five that set the hint.
        EXPECT_EQ(r.calls.count("status "), 2);
    }
    // "From a File", and no database opened.
    {
        RecordedTargets r(targets);
        // This choice leads to source 0, where "From E-Mail" gave source 1 in the table.
        r.chosenItem = "From a File";
        page.ProcessCommand(7);
        EXPECT_EQ(r.calls.last(), "addRecords 1 0");
        // openDatabase now returns null, and the command has to stop there: its last call stays
        // "openDatabase 1", with no addRecords after it.
        r.databaseOpens = false;
        r.calls.clear();
        page.ProcessCommand(7);
        EXPECT_EQ(r.calls.last(), "openDatabase 1");
    }
    // Tips: 14 and 15 step and wrap, and the page is built again.
    EXPECT_EQ(page.tipIndex(), 1);
    // Command 14 steps back, from 1 to 0 and then round to 7; command 15 steps forward from 7 to
    // 0.
    page.ProcessCommand(14);
    page.ProcessCommand(14);
    EXPECT_EQ(page.tipIndex(), 7);
    EXPECT_TRUE(Installation::page().contains("[<b>Tip 7</b>]"));
    page.ProcessCommand(15);
    EXPECT_EQ(page.tipIndex(), 0);
    EXPECT_TRUE(Installation::page().contains("[Tip 0]"));
    page.close();
    // Closing stores the tip stepped to, not tip 1 on which the page opened.
    EXPECT_EQ(appEnv().settings().getStr("Last Tip", ""), "0");
}

TEST(HomePage, UnknownCommandIsReported)
{
    ScriptedHomePageTargets targets;
    Installation inst(eightTips());
    HomePage page(targets.forPage(), nullptr, false);
    // The values just below and just above the known range of 1 to 18, and a negative one.
    for (int command : { 0, 19, -1 }) {
        RecordedTargets r(targets);
        page.ProcessCommand(int16_t(command));
        EXPECT_TRUE(r.calls.isEmpty()) << command;
    }
    // One diagnostic for each of the three commands.
    EXPECT_EQ(TestEnv::diagnostics().count("'ProcessCommand'"), 3) << TestEnv::diagnostics().toStdString();
}

TEST(HomePage, ALinkRunsItsCommandFromTheTimerAndOnlyTheLastOfTwo)
{
    ScriptedHomePageTargets targets;
    Installation inst(eightTips());
    HomePage page(targets.forPage(), nullptr, false);
    RecordedTargets r(targets);
    const QUrl generated = QUrl::fromLocalFile(HomePage_GeneratedPage());
    QUrl link = generated;
    link.setQuery("Command=4");
    // False means the browser must not follow the link itself. The second link arrives before the
    // timer has fired and replaces command 4 with 5.
    EXPECT_FALSE(page.linkRequested(link));
    link.setQuery("Command=5");
    EXPECT_FALSE(page.linkRequested(link));
    // Nothing runs inside linkRequested; the command waits for the timer.
    EXPECT_TRUE(r.calls.isEmpty());
    EXPECT_TRUE(page.Timer1().isActive());
    EXPECT_TRUE(page.Timer1().isSingleShot());
    EXPECT_EQ(page.Timer1().interval(), 250);
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.calls.size() == 1; }, 5000));
    EXPECT_EQ(r.calls, QStringList({ "publish" }));
    EXPECT_FALSE(page.Timer1().isActive());
    // Longer than the interval of 250 ms, so a second firing or a leftover command 4 would show in
    // the count.
    QTest::qWait(400);
    EXPECT_EQ(r.calls.size(), 1);

    // Ordinary links are followed; none starts the timer.
    EXPECT_TRUE(page.linkRequested(QUrl("https://example.com/page.htm")));
    EXPECT_FALSE(page.Timer1().isActive());
}

// While the browser engine is being checked the page shows at once in the simple viewer; when
// the engine cannot start, a line above the page says why, the reason goes to the diagnostics
// file, and the page's links still run their commands.
TEST(HomePage, WithoutTheBrowserEngineThePageShowsInTheSimpleViewer)
{
    ScriptedHomePageTargets targets;
    Installation inst(eightTips(), { "Last Tip=2" });
    RecordedTargets r(targets);
    // Set before the page is made, so that the page starts with the check still undecided.
    targets.engineCheck.setStateForTesting(BrowserEngine::State::Checking);
    HomePage page(targets.forPage());
    EXPECT_EQ(page.HTMLViewer(), nullptr);
    ASSERT_NE(page.HTMLFallback(), nullptr);
    EXPECT_EQ(page.BrowserProblem(), nullptr);
    EXPECT_EQ(page.HTMLFallback()->source(), QUrl::fromLocalFile(HomePage_GeneratedPage()));
    // The stored tip 2 leads to tip 3, and its text in the viewer shows that the generated page
    // was really loaded.
    EXPECT_TRUE(page.HTMLFallback()->toPlainText().contains("[Tip 3]"))
        << page.HTMLFallback()->toPlainText().toStdString();

    // Leaves only what the failing engine reports for the diagnostics check below.
    TestEnv::clearDiagnostics();
    // The state and its reason are in place before the signal goes out, so a handler of decided
    // can read both.
    targets.engineCheck.setStateForTesting(
        BrowserEngine::State::Unavailable, "The built-in browser could not start. It reported: no helper program.");
    emit targets.engineCheck.decided(false);
    EXPECT_EQ(page.HTMLViewer(), nullptr);
    ASSERT_NE(page.BrowserProblem(), nullptr);
    EXPECT_TRUE(page.BrowserProblem()->text().contains("shown in a simple form; its links work as usual"));
    EXPECT_TRUE(page.BrowserProblem()->text().contains("no helper program"));
    EXPECT_TRUE(TestEnv::diagnostics().contains("HomePage.HTMLViewer")) << TestEnv::diagnostics().toStdString();

    // A link of the page, clicked in the viewer: its command runs from the timer.
    QUrl link = QUrl::fromLocalFile(HomePage_GeneratedPage());
    link.setQuery("Command=3");
    // Emits the viewer's own signal, which takes the same path as a click by the user.
    emit page.HTMLFallback()->anchorClicked(link);
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.calls.size() == 2; }, 5000)) << r.calls.join(" | ").toStdString();
    // The command asks for a recent questionnaire and opens the one chosen.
    EXPECT_EQ(r.calls,
        QStringList({ "chooseRecent questionnaire que Select a Questionnaire", "openQuestionnaire /docs/a.doc" }));

    // Building the page again (next tip) shows it again in the viewer.
    page.ProcessCommand(15);
    EXPECT_TRUE(page.HTMLFallback()->toPlainText().contains("[Tip 4]"));

    // A page made while the engine is known to be missing says so at once.
    HomePage later(targets.forPage());
    // The check is still Unavailable from above and no further decided signal is sent, so this
    // page must have taken the state up while it was being made.
    ASSERT_NE(later.BrowserProblem(), nullptr);
    EXPECT_EQ(later.HTMLViewer(), nullptr);
}
