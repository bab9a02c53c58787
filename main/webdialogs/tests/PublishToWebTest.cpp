// Publishing with stand-in tools written by the tests: the publishing wizard program beside the
// program, the platform's wizard, the FTP client and a browser. Each stand-in records its
// arguments (and what the folder it was given holds) into a log in the test root. The preview
// and the interviewer's profile record open in the stand-in browser. The home page's commands
// publish or preview a questionnaire file the user chooses (the fixture garden.que).
#include "webgen/tests/AnswerClassesGuard.h"
#include "webgen/tests/PageTestSupport.h"
#include "websettings/tests/ClosedSetupPage.h"

#include "files/Shell_Execute.h"
#include "host/ScriptedPrompter.h"
#include "host/SettingsStore.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "webdialogs/BrowserPreview.h"
#include "webdialogs/PublishToWeb.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <functional>

using namespace WebGenTest;

namespace {

// Shared ground for the publishing tests: a fresh tool folder, a log the fake programs write, a
// temporary folder of its own and a questionnaire of two pages. A test writes the tools it needs,
// calls a publish or preview command on doc(), then compares the log, the prompter's messages and
// what is left in the temporary folder. Tools the publisher waits for are read with log(); a
// browser runs on its own and needs waitForLog().
class Publish : public PageFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, because everything below works on
        // its appData(), doc() and bindings.
        PageFixture::SetUp();
        mTools = TestEnv::freshDir(QStringLiteral("tools"));
        // The call returns the folder used until now, which TearDown hands back. The new folder is
        // empty, so a test that writes no tool runs with that tool missing.
        mPreviousTools = QD_SetToolFolder(mTools);
        mLog = TestEnv::root() + QLatin1String("/tool.log");
        clearLog();
        // A temporary folder with a blank in its path.
        mTempDir = appData().TempDir;
        // The closing slash matters: the tests build paths as TempDir + name, and check that
        // publication folders start with TempDir.
        appData().TempDir = TestEnv::freshDir(QStringLiteral("Temp Files")) + QLatin1Char('/');
        // The survey script is one of the files a publication copies. It is written here only if
        // the reserved folder has none, and mHadScript makes TearDown delete only a script written
        // here.
        mScript = appData().ReservedDir + QLatin1String("velmora6.js");
        mHadScript = QFileInfo::exists(mScript);
        if (!mHadScript)
            TestEnv::writeBytes(mScript, "// survey script\n");
        // The generated names come from this path: "Customer Survey.que" gives customer_survey.htm
        // for the first page and customer_survey002.htm for the second.
        doc().QueFilepath = TestEnv::root() + QLatin1String("/Customer Survey.que");
        doc().AddQuestion(essay(QStringLiteral("1"), QStringLiteral("Question one")));
        doc().AddPageBreak();
        doc().AddQuestion(essay(QStringLiteral("2"), QStringLiteral("Question two")));
        bindTo(QStringLiteral("Hosted"));
        // Notes which of the settings the tests write were present beforehand; TearDown blanks
        // those that were not.
        for (const char* key : { "Web Publishing Option", "CuteFTP Path", "Web Publishing Wizard", "Web Browser",
                 "Number Of Added Browsers", "Browser Name(1)", "Browser Path(1)" })
            mSettings.append({ QString::fromLatin1(key), appData().settings().isPresent(QString::fromLatin1(key)) });
    }
    void TearDown() override
    {
        // The timer deletes itself once its action has run, and then the QPointer is null and this
        // does nothing. If the tool never started, the timer is still polling and its action
        // refers to variables of a finished test, so it has to go here.
        delete mPoll;
        // The answerers capture local variables of their test by reference, so none may stay
        // installed after the test.
        frmCuteFTP::setAnswerer({});
        QD_SetToolFolder(mPreviousTools);
        appData().TempDir = mTempDir;
        if (!mHadScript)
            QFile::remove(mScript);
        for (const auto& [key, present] : mSettings)
            if (!present)
                appData().settings().setVal(key, QString());
        PageFixture::TearDown();
    }
    // An essay question (the questionnaire's text, which publishing reads, needs real classes).
    std::shared_ptr<QEssay> essay(const QString& heading, const QString& body)
    {
        // The body text is what the tests later look for in a generated page to tell which
        // question it holds.
        auto q = make<QEssay>(QStringLiteral("textarea"));
        q->setHeading(heading);
        q->setBody(body);
        return q;
    }
    // A stand-in program that logs its arguments, one a line, then the names of the files of the
    // folder named by its last argument when there is one.
    QString standIn(const QString& path)
    {
        // The script appends to the log, so two runs without clearLog() between them add up.
        // Listing happens only if the last argument is a folder: the publishing wizard's run gives
        // "file:" lines, while a browser given a URL or an FTP client given "Macro=..." gives just
        // its "arg:" line. The ".done" marker is written last, so once it exists the log is
        // complete.
        TestEnv::writeBytes(path,
            QByteArray("#!/bin/sh\nlog='") + mLog.toUtf8()
                + "'\nfor a in \"$@\"; do printf 'arg:%s\\n' \"$a\" >> \"$log\"; done\n"
                  "for a in \"$@\"; do last=$a; done\n"
                  "if [ -d \"$last\" ]; then ls \"$last\" | sed 's/^/file:/' >> \"$log\"; fi\n"
                  ": > \"$log.done\"\n");
        // Without the execute permission the program could not be started;
        // AMissingWizardProgramIsToldAndTheFolderStillGoes relies on exactly that.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // What the stand-ins wrote (each marks the end of its run beside the log).
    QStringList log() const
    {
        // Taking the marker away makes a later waitForLog() wait for a new run instead of
        // returning at once for this one. The log itself stays.
        QFile::remove(mLog + QLatin1String(".done"));
        return QString::fromUtf8(TestEnv::readBytes(mLog)).split('\n', Qt::SkipEmptyParts);
    }
    // A stand-in started to run on its own (a browser): its log once it has ended; at most a
    // minute, for a stand-in that never ends.
    QStringList waitForLog() const
    {
        // Waits for the marker and not for the log, which already exists after the first argument
        // and could be read half written. The limit is 3000 rounds of 20 ms, 60 seconds. Running
        // out of time is not reported here: the caller gets what the log holds and its check of
        // the line count fails.
        for (int i = 0; i < 3000 && !QFileInfo::exists(mLog + QLatin1String(".done")); ++i)
            QThread::msleep(20);
        return log();
    }
    // Makes the publishing wizard a stand-in that runs until `act` has run: `act` runs from the
    // event loop once the stand-in has started (the stand-in gives up after half a minute, so a
    // publication that never lets it go ends the test as a failure, not a hang).
    void whileTheToolRuns(std::function<void()> act)
    {
        // Two marker files make the handshake: the tool creates "started", and the test creates
        // "release" to let it end. Both lie in the tool folder, which is fresh for each test, so
        // this can be used once per test.
        const QString started = mTools + QLatin1String("/started"), release = mTools + QLatin1String("/release");
        // The tool sleeps 0.05 seconds at most 600 times, which is the 30 seconds after which it
        // gives up. It writes nothing to the log.
        TestEnv::writeBytes(mTools + QLatin1String("/sendwright"),
            "#!/bin/sh\n: > '" + started.toUtf8() + "'\ni=0\nwhile [ ! -e '" + release.toUtf8()
                + "' ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n");
        QFile::setPermissions(
            mTools + QLatin1String("/sendwright"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Nothing happens until an event loop runs. The test therefore calls this first and then
        // publishes; the timer fires while that publication waits for its tool.
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, started, release, act = std::move(act)] {
            if (!QFileInfo::exists(started))
                return;
            // Stopped before the action runs, so that an event loop started inside the action
            // cannot run it a second time. The timer owns this lambda, hence deleteLater() and not
            // a direct delete.
            poll->stop();
            poll->deleteLater();
            act();
            // Written after the action has returned, so the tool, and with it the outer
            // publication, is still running for the whole of the action.
            TestEnv::writeBytes(release, "go");
        });
        poll->start();
        mPoll = poll;
    }
    void clearLog() const
    {
        // The marker goes together with the log; one left from an earlier run would end the next
        // waitForLog() before the new program had written anything.
        QFile::remove(mLog);
        QFile::remove(mLog + QLatin1String(".done"));
    }
    // The publication folders left in the temporary folder.
    static QStringList leftFolders()
    {
        // Publication folders are recognised by their .PUB ending. An empty list means that the
        // publication cleaned up after itself.
        return QDir(appData().TempDir).entryList(QStringList { QStringLiteral("*.PUB") }, QDir::Dirs);
    }
    static void set(const char* key, const QString& value)
    {
        appData().settings().setVal(QString::fromLatin1(key), value);
    }

    QString mTools, mPreviousTools, mLog, mTempDir, mScript;
    bool mHadScript = false;
    // Each setting's key, with whether it was present before the test.
    QList<std::pair<QString, bool>> mSettings;
    // A QPointer because the timer may delete itself before TearDown looks at it.
    QPointer<QTimer> mPoll;
    // Built with the fixture object and destroyed with it, so the guard is in force before SetUp
    // begins and until after TearDown has ended.
    std::optional<AnswerClassesGuard> mAnswerClasses { std::in_place };
};

// Four values of the option lead to the same wizard program: unset, 0, 3 and -1. The unset case
// has to come first, since the later rounds store a value that stays.
TEST_F(Publish, TheWizardProgramGetsTheFolderUnchangedAndTheFolderGoes)
{
    standIn(mTools + QLatin1String("/sendwright"));
    for (const char* option : { "", "0", "3", "-1" }) {
        SCOPED_TRACE(option);
        clearLog();
        if (*option)
            set("Web Publishing Option", QString::fromLatin1(option));
        ScriptedPrompter prompter;
        QD_PublishToWeb(prompter, doc());
        EXPECT_TRUE(prompter.messages().isEmpty()) << TestEnv::diagnostics().toStdString();
        // Read without waiting: the publication returns only after the tool has ended, as the
        // folder the tool listed is already gone by then.
        const QStringList lines = log();
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.at(0), QStringLiteral("arg:-fiwnup"));
        // Cuts off the four characters of "arg:". The path has a blank in it, so this line also
        // shows that the folder arrived as one argument and was not split at the blank.
        const QString folder = lines.at(1).mid(4);
        EXPECT_TRUE(folder.startsWith(appData().TempDir)) << folder.toStdString();
        EXPECT_TRUE(folder.endsWith(QLatin1String(".PUB")));
        // The folder's whole content as the tool saw it: both pages, the style sheet and the
        // script. Comparing the complete list also catches a file too many.
        EXPECT_EQ(lines.mid(2),
            (QStringList {
                "file:customer_survey.htm", "file:customer_survey002.htm", "file:default.css", "file:velmora6.js" }));
        EXPECT_EQ(leftFolders(), QStringList());
        EXPECT_FALSE(QD_PublishBusy());
        if (!*option) {
            // Publishing with no option stored writes the default "0" into the settings.
            EXPECT_EQ(
                appData().settings().getStr(QStringLiteral("Web Publishing Option"), QString()), QStringLiteral("0"));
        }
    }
    // The last value used is still stored, so publishing replaces a missing option but leaves an
    // unknown one as it was. The fallback "x" would show up if the setting had been removed.
    EXPECT_EQ(appData().settings().getStr(QStringLiteral("Web Publishing Option"), QStringLiteral("x")),
        QStringLiteral("-1"));
}

// The second call comes from the event loop while the first still waits for its tool. Both use the
// same prompter, so exactly one message means that the second was refused and the first ended
// without complaint.
TEST_F(Publish, ASecondPublicationWhileTheToolRunsIsRefused)
{
    ScriptedPrompter prompter;
    bool busyMeanwhile = false;
    whileTheToolRuns([&] {
        busyMeanwhile = QD_PublishBusy();
        QD_PublishToWeb(prompter, doc());
    });
    // This is the outer publication. It starts the tool, and while it waits the action above runs
    // inside it.
    QD_PublishToWeb(prompter, doc());
    EXPECT_TRUE(busyMeanwhile);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith(QStringLiteral("A questionnaire is being published")));
    // The refused call must not leave the busy state behind, nor a folder of its own.
    EXPECT_FALSE(QD_PublishBusy());
    EXPECT_EQ(leftFolders(), QStringList());
}

// Without the publishing wizard the user learns that nothing was published and why, not only a
// path; a wizard that cannot be started is told with that too. The folder goes either way.
TEST_F(Publish, AMissingWizardProgramIsToldAndTheFolderStillGoes)
{
    // No wizard has been written into the tool folder, so the first publication finds nothing at
    // the expected path.
    ScriptedPrompter prompter;
    set("Web Publishing Option", QStringLiteral("0"));
    QD_PublishToWeb(prompter, doc());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith(
        QStringLiteral("The survey was not published.\r\n\r\nThe publishing wizard, which uploads a survey to "
                       "your web server, is missing: it was not found at ")))
        << prompter.messages().at(0).text.toStdString();
    EXPECT_EQ(leftFolders(), QStringList());

    prompter.clear();
    // The file now exists but is given no execute permission, which leads to the other failure:
    // found, but impossible to start.
    TestEnv::writeBytes(mTools + QLatin1String("/sendwright"), "not a program");
    QD_PublishToWeb(prompter, doc());
    // Two messages in a fixed order: first the general one about the launch, then the one saying
    // what this means for the survey.
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages().at(0).text, QStringLiteral("Unable to launch application ") + mTools + "/sendwright");
    EXPECT_EQ(prompter.messages().at(1).text,
        QStringLiteral("The survey was not published.\r\n\r\nThe publishing wizard ") + mTools
            + QStringLiteral("/sendwright could not be started."));
    EXPECT_EQ(leftFolders(), QStringList());
}

TEST_F(Publish, AFailedGenerationStartsNoToolAndRemovesTheFolder)
{
    // The tool is present and would work, so an empty log proves that it was not started, not that
    // it was missing.
    standIn(mTools + QLatin1String("/sendwright"));
    auto failing = element(QStringLiteral("3"), QStringLiteral("<p>three</p>"));
    // With this flag the element reports a problem during generation, which makes the publication
    // fail.
    failing->report = true;
    doc().AddQuestion(failing);
    ScriptedPrompter prompter;
    QD_PublishToWeb(prompter, doc());
    EXPECT_EQ(log(), QStringList());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.contains(QStringLiteral("not published")));
    EXPECT_EQ(leftFolders(), QStringList());
}

// Follows the FTP route from the dialog to the macro file. The client gets a single argument,
// "Macro=" and a path, and the macro names the host, both folders and each file to send.
TEST_F(Publish, TheFtpClientGetsTheMacroOfTheFolder)
{
    // Five files: two pages, the configuration file, the confirmation page and the style sheet
    // (the script is taken from elsewhere).
    bindTo(QStringLiteral("Office"));
    // A script address on another server means the script is not copied into the folder. The
    // publications bound to "Hosted" do carry velmora6.js.
    props().ScriptPath = QStringLiteral("http://scripts.example/velmora6.js");
    // The mixed case and the blank are deliberate: the file has to arrive as ocean_blue.css, in
    // lower case with an underscore for the blank.
    TestEnv::writeBytes(mStyles + QLatin1String("/Ocean Blue.CSS"), "body{}");
    props().StyleSheet = mStyles + QLatin1String("/Ocean Blue.CSS");
    set("Web Publishing Option", QStringLiteral("2"));
    set("CuteFTP Path", standIn(mTools + QLatin1String("/cuteftp")));
    QString offeredSite, offeredDirectory;
    // The dialog's answerer gets both values already filled in and may change them. Here only the
    // site is replaced, so the macro must hold the new site and the directory as it was offered.
    frmCuteFTP::setAnswerer([&](QString& site, QString& directory) {
        offeredSite = site;
        offeredDirectory = directory;
        site = QStringLiteral("ftp.example.com");
        return true;
    });
    ScriptedPrompter prompter;
    QD_PublishToWeb(prompter, doc());
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(offeredSite, QStringLiteral("intranet.example"));
    const QStringList lines = log();
    // One line only: the argument is no folder, so the tool adds no "file:" lines.
    ASSERT_EQ(lines.size(), 1);
    ASSERT_TRUE(lines.at(0).startsWith(QLatin1String("arg:Macro=")));
    // "arg:Macro=" has ten characters, four for "arg:" and six for "Macro="; the rest is the path.
    const QString macroPath = lines.at(0).mid(10);
    EXPECT_TRUE(macroPath.endsWith(QLatin1String(".mcr")));
    const QStringList macro = QString::fromUtf8(TestEnv::readBytes(macroPath)).split('\n', Qt::SkipEmptyParts);
    // Five of the 15 lines select files, at positions 7 to 11. One file more or less would shift
    // SHUTDOWN away from position 14.
    ASSERT_EQ(macro.size(), 15);
    EXPECT_EQ(macro.at(0), QStringLiteral("Host ftp.example.com"));
    EXPECT_EQ(macro.at(4), QStringLiteral("RemoteCwd ") + offeredDirectory);
    EXPECT_TRUE(macro.at(5).startsWith(QStringLiteral("LocalCwd ") + appData().TempDir));
    QStringList selected = macro.mid(7, 5);
    // The order in which the files are selected is left open, so both sides are compared sorted.
    selected.sort();
    EXPECT_EQ(selected,
        (QStringList { "LocalSelect customer_survey.htm", "LocalSelect customer_survey.vlm",
            "LocalSelect customer_survey002.htm", "LocalSelect customer_surveyend.htm",
            "LocalSelect ocean_blue.css" }));
    EXPECT_EQ(macro.at(14), QStringLiteral("SHUTDOWN"));
    EXPECT_EQ(leftFolders(), QStringList());
    // The macro file outlives the publication, unlike the folder, so the test deletes it itself.
    QFile::remove(macroPath);
}

TEST_F(Publish, CancelInTheFtpDialogStartsNothing)
{
    set("Web Publishing Option", QStringLiteral("2"));
    set("CuteFTP Path", standIn(mTools + QLatin1String("/cuteftp")));
    // Returning false stands for Cancel.
    frmCuteFTP::setAnswerer([](QString&, QString&) { return false; });
    // Macro files are compared before and after, because a cancelled dialog must not write one
    // even if it starts no client.
    const QStringList before = QDir(appData().TempDir).entryList(QStringList { "*.mcr" }, QDir::Files);
    QD_PublishToWeb(prompter(), doc());
    EXPECT_EQ(log(), QStringList());
    EXPECT_EQ(QDir(appData().TempDir).entryList(QStringList { "*.mcr" }, QDir::Files), before);
    EXPECT_EQ(leftFolders(), QStringList());
}

TEST_F(Publish, AMissingPlatformWizardShowsTheComponentPageAndKeepsTheFolder)
{
    set("Web Publishing Option", QStringLiteral("1"));
    set("Web Publishing Wizard", mTools + QLatin1String("/no-such-wizard"));
    const QString help = QDir(appData().UserDir).absoluteFilePath(QStringLiteral("Help"));
    QList<QUrl> opened;
    // Catches the address that would be opened and reports success, so no real browser starts. The
    // opener returned is the one to put back.
    const ShellUrlOpener previous = Shell_SetUrlOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    ScriptedPrompter prompter;
    QD_PublishToWeb(prompter, doc());
    // Put back before the first ASSERT: a failing ASSERT leaves the test at once, and the opener
    // would then refer to the local list after its end.
    Shell_SetUrlOpener(previous);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.at(0).toString().endsWith(QStringLiteral("/Missing Web Publishing Wizard.htm")))
        << opened.at(0).toString().toStdString();
    // Here the publication folder stays, unlike the case of the missing wizard program, where it
    // is removed.
    EXPECT_EQ(leftFolders().size(), 1);
    (void)help;
}

TEST_F(Publish, TheFtpSiteDropsTheScheme)
{
    props().setPublishLocation(QStringLiteral("HTTPS://Secure.Example.com/surveys/"));
    set("CuteFTP Path", standIn(mTools + QLatin1String("/cuteftp")));
    QString offered;
    frmCuteFTP::setAnswerer([&](QString& site, QString&) {
        offered = site;
        // Cancelling ends the call after the dialog, which is all this test needs.
        return false;
    });
    const QString folder = TestEnv::freshDir(QStringLiteral("ready"));
    ScriptedPrompter prompter;
    // Called directly with an empty folder, so no pages are generated and the publishing option
    // plays no part.
    PublishWithFtpClient(prompter, doc(), folder);
    EXPECT_EQ(offered, QStringLiteral("Secure.Example.com"));
}

TEST_F(Publish, AThreePagePreviewOpensTheFramePage)
{
    // A third page on top of the two from SetUp.
    doc().AddPageBreak();
    doc().AddQuestion(essay(QStringLiteral("3"), QStringLiteral("Question three")));
    set("Web Browser", standIn(mTools + QLatin1String("/browser")));
    ScriptedPrompter prompter;
    const QStringList before = QDir(appData().TempDir).entryList(QDir::Files);
    PreviewInBrowser(prompter, doc(), false);
    const QStringList lines = waitForLog();
    ASSERT_EQ(lines.size(), 1);
    const QString frameUrl = lines.at(0).mid(4);
    // toLocalFile() turns the encoded URL back into a path, so the "%20" of the temporary folder
    // becomes a blank again.
    const QString framePath = QUrl(frameUrl).toLocalFile();
    const QString frame = QString::fromUtf8(TestEnv::readBytes(framePath));
    EXPECT_TRUE(frame.contains(QStringLiteral("<frameset rows=\"525,125\" cols=\"*\" frameborder=\"no\">")));
    const QStringList written = QDir(appData().TempDir).entryList(QDir::Files);
    // Three pages, the navigation page and the frame page; nothing copied beside them.
    EXPECT_EQ(written.size() - before.size(), 5) << written.join(' ').toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("velmora6.js")));
    QString navigation;
    // The navigation page's file name is not known here, so it is found by its content: of the
    // files written, it holds the link to page 3.
    for (const QString& name : written)
        if (TestEnv::readBytes(appData().TempDir + name).contains("target=\"pageview\">Page 3"))
            navigation = name;
    ASSERT_FALSE(navigation.isEmpty());
    EXPECT_TRUE(frame.contains(QStringLiteral("<frame name=navbar src=\"")));
    // The frame page must name the navigation page by its fully encoded URL, with the blank of
    // "Temp Files" written as "%20".
    EXPECT_TRUE(frame.contains(QUrl::fromLocalFile(appData().TempDir + navigation).toString(QUrl::FullyEncoded)));

    // The navigation bar: its fixed lines, then a link per page into the upper frame, in order.
    const QStringList bar
        = QString::fromUtf8(TestEnv::readBytes(appData().TempDir + navigation)).split('\n', Qt::SkipEmptyParts);
    // Twelve lines: six of introduction, two for the logo link, one for each of the three pages
    // and the closing tag.
    ASSERT_EQ(bar.size(), 12) << bar.join('\n').toStdString();
    EXPECT_EQ(bar.mid(0, 6),
        (QStringList { "<html><body bgcolor=\"lightblue\">", "<table><tr>",
            "<td><font size=\"-1\">To make it easier to preview each page in your multipage survey, this "
            "navigation ",
            "bar has been created. It will not be shown to respondents.  For the Next button to work, you will "
            "need ",
            "to upload every page but the first to the cgi-bin of your web server. Alternatively, Velmora can ",
            "<a href=\"https://www.velmora.example/customersupp/hosting.html\" target=\"_blank\">host the "
            "survey</a> for you.</font></td>" }));
    EXPECT_EQ(bar.at(6),
        QStringLiteral(
            "<td><a href=\"https://www.velmora.example/softwareprod/multi-page_faq.html\" target=\"_blank\">"));
    EXPECT_TRUE(bar.at(7).startsWith(QStringLiteral("<img src=\"file://")));
    EXPECT_TRUE(bar.at(7).endsWith(
        QStringLiteral("velmora_bordered_logo.gif\" alt=\"Multipage Survey FAQ\"></a></td></tr></table>")));
    const char* const names[] = { "one", "two", "three" };
    for (int n = 1; n <= 3; ++n) {
        // The lines before the links have the indexes 0 to 7, so page 1 is at 8 and page 3 at 10.
        const QString link = bar.at(7 + n);
        const QString suffix
            = QStringLiteral("\" target=\"pageview\">Page ") + QString::number(n) + QStringLiteral("</a>&nbsp;&nbsp;");
        ASSERT_TRUE(link.startsWith(QStringLiteral("<a href=\"")) && link.endsWith(suffix)) << link.toStdString();
        // Takes what lies between the nine characters of the opening link tag and the suffix. The
        // file behind it must hold the question of that page, which proves the order of the links
        // and not just their labels.
        const QString url = link.mid(9, link.size() - 9 - suffix.size());
        const QByteArray page = TestEnv::readBytes(QUrl(url).toLocalFile());
        EXPECT_TRUE(page.contains(QByteArrayLiteral("Question ") + names[n - 1])) << url.toStdString();
    }
    EXPECT_EQ(bar.at(11), QStringLiteral("</body></html>"));
}

TEST_F(Publish, AnIncompletePreviewWarnsAndStillOpens)
{
    // One page or three: the warning comes first, then the browser opens what was written.
    for (int pages : { 1, 3 }) {
        SCOPED_TRACE(pages);
        clearLog();
        // Both lists are emptied, as the page breaks are no questions; otherwise the breaks of the
        // round before would add pages.
        doc().PageElements()->Clear();
        doc().Questions()->Clear();
        doc().AddQuestion(essay(QStringLiteral("1"), QStringLiteral("Question one")));
        auto failing = element(QStringLiteral("2"), QStringLiteral("<p>two</p>"));
        failing->report = true;
        doc().AddQuestion(failing);
        // Adds one page per round. For pages = 1 the loop runs from 3 to 2, so not at all; for
        // pages = 3 it adds questions 3 and 4, each after a break, which makes three pages.
        for (int n = 3; n <= pages + 1; ++n) {
            doc().AddPageBreak();
            doc().AddQuestion(essay(QString::number(n), QStringLiteral("Question ") + QString::number(n)));
        }
        set("Web Browser", standIn(mTools + QLatin1String("/browser")));
        ScriptedPrompter prompter;
        bool browserBeforeWarning = false;
        // Runs at the moment the warning is shown. A log existing by then would mean that the
        // browser was started first, which is why clearLog() has to precede each round.
        prompter.onMessage([&](const PromptMessage&) { browserBeforeWarning = QFileInfo::exists(mLog); });
        PreviewInBrowser(prompter, doc(), false);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages().at(0).icon, PromptIcon::Warning);
        EXPECT_TRUE(prompter.messages().at(0).text.contains(QStringLiteral("incomplete")))
            << prompter.messages().at(0).text.toStdString();
        EXPECT_FALSE(browserBeforeWarning);
        const QStringList lines = waitForLog();
        ASSERT_EQ(lines.size(), 1);
        // A single page is opened itself and must hold the good question as well as the failing
        // one. Three pages are opened through the frame page.
        const QByteArray opened = TestEnv::readBytes(QUrl(lines.at(0).mid(4)).toLocalFile());
        if (pages == 1)
            EXPECT_TRUE(opened.contains("Question one") && opened.contains("<p>two</p>")) << opened.constData();
        else
            EXPECT_TRUE(opened.contains("<frameset rows=\"525,125\"")) << opened.constData();
    }
}

TEST_F(Publish, TheProfileRecordIsOneInterviewerPageOpenedWithoutAsking)
{
    // A browser list to choose from: the profile record must not offer it.
    const QString browser = standIn(mTools + QLatin1String("/browser"));
    set("Web Browser", browser);
    set("Number Of Added Browsers", QStringLiteral("1"));
    set("Browser Name(1)", QStringLiteral("Another browser"));
    set("Browser Path(1)", standIn(mTools + QLatin1String("/another browser")));
    const QStringList before = QDir(appData().TempDir).entryList(QDir::Files);
    ScriptedPrompter prompter;
    GenHtml_ProfileRecord(prompter, doc());
    // No list was shown, so the browser came from the settings although a second one was
    // available.
    EXPECT_TRUE(prompter.lists().isEmpty());
    EXPECT_TRUE(prompter.messages().isEmpty()) << TestEnv::diagnostics().toStdString();
    const QStringList lines = waitForLog();
    ASSERT_EQ(lines.size(), 1);
    const QString path = QUrl(lines.at(0).mid(4)).toLocalFile();
    EXPECT_TRUE(path.startsWith(appData().TempDir)) << path.toStdString();
    // The one page, and nothing copied beside it.
    EXPECT_EQ(QDir(appData().TempDir).entryList(QDir::Files).size() - before.size(), 1);
    const QString page = QString::fromUtf8(TestEnv::readBytes(path));
    // Both questions although a page break lies between them; the interviewer moves on through
    // the hidden "next" field, not through the respondent's buttons and page chain.
    EXPECT_TRUE(page.contains(QStringLiteral("Question one"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Question two")));
    EXPECT_TRUE(page.contains(QStringLiteral("<input type=\"hidden\" name=\"next\" value=\"\" />")));
    EXPECT_FALSE(page.contains(QStringLiteral("type=\"submit\"")));
    EXPECT_FALSE(page.contains(QStringLiteral("VlmNextPage")));
}

// With one page there is neither a navigation page nor a frame page: the browser gets the page
// itself, and exactly one file is added.
TEST_F(Publish, AOnePagePreviewOpensThePageItself)
{
    // Removes the two questions and the page break from SetUp, so that a single page remains.
    doc().PageElements()->Clear();
    doc().Questions()->Clear();
    doc().AddQuestion(essay(QStringLiteral("9"), QStringLiteral("Question nine")));
    set("Web Browser", standIn(mTools + QLatin1String("/browser")));
    const QStringList before = QDir(appData().TempDir).entryList(QDir::Files);
    PreviewInBrowser(prompter(), doc(), false);
    const QStringList lines = waitForLog();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(TestEnv::readBytes(QUrl(lines.at(0).mid(4)).toLocalFile()).contains("Question nine"));
    EXPECT_EQ(QDir(appData().TempDir).entryList(QDir::Files).size() - before.size(), 1);
}

// The opening whose recent-files dialog answers with the path; the titles it was shown with are
// kept.
class ChosenFile {
public:
    explicit ChosenFile(const QString& path)
    {
        // The callback keeps a pointer to this object to record the titles. The object must
        // therefore stay where it is, which is why copying is ruled out below.
        mOpening->chooseRecent = [this, path](const QString&, const QString&, const QString& title) {
            asked.append(title);
            return path;
        };
    }
    ChosenFile(const ChosenFile&) = delete;
    ChosenFile& operator=(const ChosenFile&) = delete;
    // The reference is valid only as long as this object lives, so a ChosenFile has to outlast the
    // command it is passed to.
    const QuestionnaireOpening& opening() const { return *mOpening; }

    QStringList asked;

private:
    std::shared_ptr<QuestionnaireOpening> mOpening = OpeningTest::idleOpening();
};

// Runs both commands through a table of cases: a file that can be used, no file chosen, a missing
// file and, for publishing, a file with an example address. An empty expected log means that the
// command must stop before it generates or starts anything.
TEST_F(Publish, TheHomePageCommandsPublishOrPreviewTheChosenFile)
{
    standIn(mTools + QLatin1String("/sendwright"));
    // One known browser, offered in the browser choice the preview starts with even though
    // another one is set.
    const QString browser = standIn(mTools + QLatin1String("/browser"));
    set("Number Of Added Browsers", QStringLiteral("1"));
    set("Browser Name(1)", QStringLiteral("Browser stand-in"));
    set("Browser Path(1)", browser);
    const QString example = QStringLiteral(QUORVEX_TEST_DATA_DIR "/garden.que");
    // The fixture's answers go to an example address; the copy's to a real one.
    const QString fixture = TestEnv::root() + QLatin1String("/garden.que");
    // replace() changes nothing if the text is not found. The copy would then keep the example
    // address, and the "publish" case would fail with the set-up question among its messages.
    TestEnv::writeBytes(fixture,
        TestEnv::readBytes(example).replace("name=\"Hosted\" publishlocation=\"http://hosting.example/s/\"",
            "name=\"Own server\" publishlocation=\"http://127.0.0.1/s/\""));
    const QString notSetUp = QStringLiteral(
        "Where your surveys are published has not been set up yet: their answers would go to "
        "http://hosting.example/s/, an example address where nobody receives them.\r\n\r\nSet up where your "
        "surveys are published now?");
    // This file is not created, so choosing it acts like a recent entry whose file has gone.
    const QString missing = TestEnv::root() + QLatin1String("/gone.que");
    const QString gone = QStringLiteral("The file ") + missing
        + QStringLiteral(" cannot be opened.\r\n\r\nIt is no longer there: it was moved, renamed or deleted. Choose "
                         "'Open other file...' to find it where it is now.");

    enum class Command { Publish, Preview };
    const struct {
        const char* name;
        Command command;
        QString chosen;
        QStringList log; // the publishing tool's, or the browser's first line's start
        // Empty by default, so only the cases that expect a message name one.
        QStringList messages = {};
    } cases[] = {
        // The pages are named after the chosen file, not after any questionnaire held open.
        { "publish", Command::Publish, fixture,
            { "arg:-fiwnup", "<folder>", "file:default.css", "file:garden.htm", "file:garden002.htm",
                "file:velmora6.js" } },
        // An example address is not published to; the user is asked to set up first (No here).
        { "publish, example address", Command::Publish, example, {}, { notSetUp } },
        { "preview", Command::Preview, fixture, { "arg:file://" } },
        { "publish, nothing chosen", Command::Publish, QString(), {} },
        { "preview, nothing chosen", Command::Preview, QString(), {} },
        { "publish, missing file", Command::Publish, missing, {}, { gone } },
        { "preview, missing file", Command::Preview, missing, {}, { gone } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        set("Web Browser", standIn(mTools + QLatin1String("/usual browser")));
        // Taken before the command runs, so that the cases that stop early can be shown to have
        // added no file.
        const QStringList before = QDir(appData().TempDir).entryList(QDir::Files);
        ScriptedPrompter prompter;
        // Both answers are queued in every case, needed or not. The prompter is new in each round,
        // so one left over cannot reach the next case.
        prompter.queueChoice(1); // the browser stand-in
        prompter.queueAnswer(PromptAnswer::No); // no set-up now
        ChosenFile chosen(c.chosen);
        ClosedSetupPage setup;
        if (c.command == Command::Publish)
            QD_PublishChosenQuestionnaire(prompter, chosen.opening(), setup);
        else
            PreviewChosenQuestionnaire(prompter, chosen.opening());

        // The file is asked for exactly once in every case, also where the command then goes no
        // further.
        EXPECT_EQ(chosen.asked, QStringList { QStringLiteral("Select a Questionnaire") });
        QStringList messages;
        for (const PromptMessage& m : prompter.messages())
            messages.append(m.text);
        EXPECT_EQ(messages, c.messages) << TestEnv::diagnostics().toStdString();
        EXPECT_EQ(leftFolders(), QStringList());
        if (c.log.isEmpty()) {
            // Nothing was generated, no browser offered and no tool started.
            EXPECT_EQ(log(), QStringList());
            EXPECT_EQ(QDir(appData().TempDir).entryList(QDir::Files), before);
            EXPECT_TRUE(prompter.lists().isEmpty());
        } else if (c.command == Command::Publish) {
            QStringList lines = log();
            ASSERT_GE(lines.size(), 2);
            // The folder's name is not known in advance, so a fixed text takes its place. This has
            // to happen before sorting, while the line is still known to be the second.
            lines[1] = QStringLiteral("<folder>");
            lines.sort();
            QStringList expected = c.log;
            expected.sort();
            EXPECT_EQ(lines, expected);
        } else {
            // The browser is chosen first, then the frame page of the two pages opens in it.
            ASSERT_EQ(prompter.lists().size(), 1);
            EXPECT_EQ(prompter.lists().at(0).title, QStringLiteral("Select Web Browser To Use"));
            // The choice is also stored as the browser to use, replacing the usual one set at the
            // start of the round.
            EXPECT_EQ(appData().settings().getStr(QStringLiteral("Web Browser"), QString()), browser);
            const QStringList lines = waitForLog();
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines.at(0).startsWith(c.log.at(0)));
            const QByteArray frame = TestEnv::readBytes(QUrl(lines.at(0).mid(4)).toLocalFile());
            EXPECT_TRUE(frame.contains("<frameset rows=\"525,125\"")) << frame.constData();
            bool pageOfTheFile = false;
            // The frame page holds no questions, so the question from the chosen file is looked
            // for in all files of the temporary folder. Finding it shows that the chosen file was
            // previewed and not doc().
            for (const QString& name : QDir(appData().TempDir).entryList(QDir::Files))
                pageOfTheFile
                    = pageOfTheFile || TestEnv::readBytes(appData().TempDir + name).contains("What do you grow?");
            EXPECT_TRUE(pageOfTheFile);
        }
    }
}

TEST_F(Publish, TheHomePagesPublishCommandIsRefusedBeforeTheChoiceWhileAPublicationRuns)
{
    ScriptedPrompter prompter;
    // The fixture's example address does not matter here: the refusal comes before any file is
    // chosen or read.
    ChosenFile chosen(QStringLiteral(QUORVEX_TEST_DATA_DIR "/garden.que"));
    ClosedSetupPage setup;
    // The action uses these three objects by reference, so they are declared before it and last
    // until the publication below has returned.
    whileTheToolRuns([&] { QD_PublishChosenQuestionnaire(prompter, chosen.opening(), setup); });
    QD_PublishToWeb(prompter, doc());
    // No title was recorded, so the dialog for choosing a file did not appear. The one message is
    // the refusal.
    EXPECT_EQ(chosen.asked, QStringList());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith(QStringLiteral("A questionnaire is being published")));
    EXPECT_EQ(leftFolders(), QStringList());
}

} // namespace
