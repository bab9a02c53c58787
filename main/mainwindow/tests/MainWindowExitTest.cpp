// The exit sequence: children asked in turn to unload, any of them cancelling; the home page
// closed directly; a child that neither closes nor cancels; the close request of the window;
// the exit refused while a publication runs; and the clean-up (placement, command-bar layout,
// settings, temporary folder, trace line).
//
// QUORVEX_SCREENSHOT_DIR names a folder for a picture of the message refusing the exit.
#include "MainWindowTestSupport.h"
#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "host/gui/QtPrompter.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>

using namespace MainWindowTest;

namespace {

// Sets the last access and change of a file or folder (without following a link).
void setTimes(const QString& path, const QDateTime& when)
{
    const timespec t { time_t(when.toSecsSinceEpoch()), 0 };
    const timespec times[2] = { t, t };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

QString userChangesFile()
{
    return appData().UserDir + QStringLiteral("UserChanges.chg");
}

TEST(Exit, TheSecondOfThreeWindowsCancelsAndNothingIsSaved)
{
    StartedProgram program;
    frmMain& main = *program.window;
    FakeDocument* third = program.add("C", DocumentKind::Questionnaire);
    FakeDocument* second = program.add("B", DocumentKind::ResponseData);
    program.add("A", DocumentKind::Presentation);
    second->onUnload = FakeDocument::Unload::Cancel;
    third->onUnload = FakeDocument::Unload::Cancel;
    const QByteArray settingsBefore = TestEnv::readBytes(settingsFile());
    const QString tempFile = makeFile(appData().TempDir, "preview.htm");
    calls().clear();

    bool cancel = false;
    main.ActiveBar_QueryUnload(cancel);

    // The active window is asked first and closes; the next one cancels and the third is
    // never asked.
    EXPECT_EQ(calls(), QStringList({ "A unload", "B unload" }));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(main.ExitCancelled());
    EXPECT_EQ(program.openChildren(), QStringList({ "C", "B" }));
    EXPECT_EQ(program.endedWith, -1);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(TestEnv::readBytes(settingsFile()), settingsBefore);
    EXPECT_TRUE(QFile::exists(tempFile));
    EXPECT_FALSE(QFile::exists(userChangesFile()));
    EXPECT_FALSE(diagnosticsText().contains("'Program_Exit'"));

    // The window's own close is refused while the last attempt was cancelled; the close runs
    // the sequence again, and the same answer keeps the program running.
    calls().clear();
    EXPECT_FALSE(main.close());
    EXPECT_EQ(calls(), QStringList({ "B unload" }));
    EXPECT_TRUE(main.ExitCancelled());

    // Once every window agrees, the program saves, cleans up and ends.
    second->onUnload = FakeDocument::Unload::Close;
    third->onUnload = FakeDocument::Unload::Close;
    calls().clear();
    EXPECT_TRUE(main.close());
    EXPECT_EQ(calls(), QStringList({ "B unload", "C unload" }));
    EXPECT_FALSE(main.ExitCancelled());
    EXPECT_EQ(program.endedWith, 0);
    EXPECT_FALSE(main.isVisible());
    EXPECT_NE(TestEnv::readBytes(settingsFile()), settingsBefore);
    EXPECT_FALSE(QFile::exists(tempFile));
    EXPECT_TRUE(QFile::exists(userChangesFile()));
    EXPECT_TRUE(diagnosticsText().trimmed().section("\r\n", -1).contains("'Program_Exit', 9999"));
}

TEST(Exit, IsRefusedWhileAQuestionnaireIsBeingPublished)
{
    StartedProgram program;
    frmMain& main = *program.window;
    program.add("A", DocumentKind::Questionnaire);
    // The publishing tool works on a folder and a macro file in the temporary folder.
    const QString folderFile = makeFile(appData().TempDir + "X1.PUB", "survey.htm");
    const QString macro = makeFile(appData().TempDir, "X2.mcr");
    const QByteArray settingsBefore = TestEnv::readBytes(settingsFile());
    bool publishing = true;
    program.mainServices->publishBusy = [&] { return publishing; };
    const QString refusal = "A questionnaire is being published. Please wait until the publishing tool has "
                            "finished, then close the program again.";

    // Every way out: the exit sequence (the File menu's Exit runs it) and the window's close.
    const std::function<bool()> ways[] = {
        [&] {
            bool cancel = false;
            main.ActiveBar_QueryUnload(cancel);
            return !cancel;
        },
        [&] { return main.close(); },
    };
    for (const auto& exit : ways) {
        calls().clear();
        program.prompts.clear();
        EXPECT_FALSE(exit());
        // Refused before any window is asked, so nothing is closed for nothing.
        EXPECT_EQ(calls(), QStringList());
        EXPECT_TRUE(main.ExitCancelled());
        ASSERT_EQ(program.prompts.messages().size(), 1);
        EXPECT_EQ(program.prompts.messages().at(0).text, refusal);
        EXPECT_EQ(program.prompts.messages().at(0).title, appEnv().productNameLong());
        EXPECT_EQ(program.openChildren(), QStringList({ "A" }));
        EXPECT_EQ(program.endedWith, -1);
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(QFile::exists(folderFile));
        EXPECT_TRUE(QFile::exists(macro));
        EXPECT_EQ(TestEnv::readBytes(settingsFile()), settingsBefore);
        EXPECT_FALSE(diagnosticsText().contains("'Program_Exit'"));
    }

    // The message as the user sees it.
    {
        QtPrompter qt;
        Prompter* previous = setPrompter(&qt);
        QString shown;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            answer.stop();
            shown = box->text();
            const QImage shot = box->grab().toImage();
            EXPECT_FALSE(shot.isNull());
            if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
                shot.save(out + "/exit-refused-while-publishing.png");
            box->accept();
        });
        answer.start();
        EXPECT_FALSE(main.close());
        setPrompter(previous);
        EXPECT_EQ(shown, refusal);
    }

    // Once the tool has finished, the same close ends the program and cleans up.
    publishing = false;
    calls().clear();
    program.prompts.clear();
    EXPECT_TRUE(main.close());
    EXPECT_EQ(calls(), QStringList({ "A unload" }));
    EXPECT_TRUE(program.prompts.messages().isEmpty());
    EXPECT_EQ(program.endedWith, 0);
    EXPECT_FALSE(QFile::exists(macro));
}

TEST(Exit, TheHomePageIsClosedDirectly)
{
    StartedProgram program;
    auto* home = new QWidget;
    home->setObjectName("HomePage");
    program.window->addDocumentWindow(home);
    program.add("A", DocumentKind::Questionnaire);
    calls().clear();

    bool cancel = false;
    program.window->ActiveBar_QueryUnload(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(calls(), QStringList({ "A unload" }));
    EXPECT_TRUE(program.openChildren().isEmpty());
    EXPECT_EQ(program.endedWith, 0);
    EXPECT_TRUE(diagnosticsText().contains("'Program_Exit'"));
    EXPECT_FALSE(diagnosticsText().contains("'Main___s.ActiveBar_QueryUnload'"));
}

TEST(Exit, AWindowThatNeitherClosesNorCancelsStopsTheExit)
{
    StartedProgram program;
    program.add("B", DocumentKind::Questionnaire);
    program.add("A", DocumentKind::Questionnaire)->onUnload = FakeDocument::Unload::StayOpen;
    calls().clear();

    bool cancel = false;
    program.window->ActiveBar_QueryUnload(cancel);
    // Asked once, not for ever; the exit stops as if it had cancelled, and says why.
    EXPECT_EQ(calls(), QStringList({ "A unload" }));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(program.window->ExitCancelled());
    EXPECT_EQ(program.openChildren(), QStringList({ "B", "A" }));
    EXPECT_EQ(program.endedWith, -1);
    EXPECT_TRUE(diagnosticsText().contains(
        "'Main___s.ActiveBar_QueryUnload', 32766, \"Programmer error - The window \"A\" neither closed nor cancelled"));
}

TEST(Exit, AFailingUnloadIsReportedAndTheProgramRunsOn)
{
    StartedProgram program;
    program.add("A", DocumentKind::Questionnaire)->onUnload = FakeDocument::Unload::Fail;
    bool cancel = false;
    program.window->ActiveBar_QueryUnload(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(program.window->ExitCancelled());
    EXPECT_EQ(program.openChildren(), QStringList({ "A" }));
    EXPECT_EQ(program.endedWith, -1);
    EXPECT_TRUE(diagnosticsText().contains("'Main___s.ActiveBar_QueryUnload', 5, \"The window could not unload.\""));
    // The close request is refused: the sequence did not reach its end.
    EXPECT_FALSE(program.window->close());
}

TEST(Exit, ProgramExitSavesTheWindowTheBarAndTheSettings)
{
    StartedProgram program({ "Show Survey HomePage at Startup=NO", "Zeta=1", "Alpha=2" });
    program.window->Program_Exit();
    EXPECT_EQ(AppCon_GetStr("Main Dimensions.WinState", ""), "2");
    EXPECT_TRUE(QFile::exists(userChangesFile()));
    // Written back sorted.
    const QStringList lines = Win1252::decode(TestEnv::readBytes(settingsFile())).split("\r\n", Qt::SkipEmptyParts);
    QStringList sorted = lines;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(lines, sorted);
    EXPECT_TRUE(lines.contains("Alpha=2"));
    EXPECT_TRUE(lines.contains("Main Dimensions.WinState=2"));
}

TEST(Exit, TheTemporaryFolderKeepsOnlyRecentSubfolders)
{
    StartedProgram program;
    const QDateTime now(QDate(2026, 3, 15), QTime(14, 30));
    const QDateTime midnight(now.date(), QTime(0, 0));
    program.window->setClock([now] { return now; });
    const QString temp = appData().TempDir;

    const struct {
        const char* name;
        bool folder;
        QDateTime used;
        bool kept;
    } cases[] = {
        // Files go whatever their age.
        { "old.tmp", false, midnight.addDays(-100), false },
        { "new.tmp", false, now, false },
        // Folders go when more than 10 days lie between their last use and today at 0:00.
        { "eleven days ago late", true, midnight.addDays(-11).addSecs(23 * 3600), false },
        { "eleven days ago early", true, midnight.addDays(-11), false },
        { "ten days ago at midnight", true, midnight.addDays(-10), true },
        { "ten days ago at six", true, midnight.addDays(-10).addSecs(6 * 3600), true },
        { "yesterday", true, midnight.addDays(-1), true },
    };
    for (const auto& c : cases) {
        const QString path = temp + QString::fromLatin1(c.name);
        if (c.folder) {
            // Whole contents go with the folder, read-only files and subfolders included.
            const QString inner = makeFile(path + "/inner", "locked.txt");
            QFile::setPermissions(inner, QFile::ReadOwner);
            setTimes(path + "/inner", c.used);
        } else {
            makeFile(temp, QString::fromLatin1(c.name));
        }
        setTimes(path, c.used);
    }

    program.window->Program_Exit();
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(temp + QString::fromLatin1(c.name)), c.kept) << c.name;
    // The mark sits in the user's temporary folder, above the folder of this running copy.
    EXPECT_TRUE(QFileInfo::exists(HostPaths::userTempDir() + "/" + ApplicationData::kTempMarker));
}

} // namespace
