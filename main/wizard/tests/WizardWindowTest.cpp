// Offscreen runs of the wizard window over a jump script with scripted answers: the buttons'
// states, jumps and Back, the refusal messages, the password confirmation, Enter, and what
// Finish and Cancel leave behind, including an output that cannot be written.
#include "WizardTestSupport.h"
#include "host/HostPaths.h"
#include "host/ScriptedPrompter.h"
#include "mainwindow/RecentFiles.h"
#include "wizard/WizardAnswers.h"
#include "wizard/WizardRun.h"
#include "wizard/frmWizard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>

using namespace WizardTest;

namespace {

// Plays the user against a real frmWizard: tests set widget contents, click buttons or send keys,
// then read the shared wizardTable() and wizardRun(), the scripted prompter, the diagnostics and
// the files in a fresh folder. Tests that build the window themselves must set the script before
// calling Form_Load(). Tests that go through the Wizard_Show functions are blocked until the
// window closes, so they queue a timer beforehand that presses the buttons. Prompters are declared
// before windows because the services keep their address.
class WizardWindow : public WizardFixture {
protected:
    // A copy of the jump script in a fresh folder; the output file beside it.
    void SetUp() override
    {
        // Has to come first: it resets wizardRun(), which would wipe the two file names set below.
        WizardFixture::SetUp();
        dir = TestEnv::freshDir(QStringLiteral("run"));
        script = dir + QStringLiteral("/jump.wzu");
        // The wizard writes its answers beside the script, so running the original would leave
        // files in the test data.
        TestEnv::writeBytes(script, TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/jump.wzu")));
        output = dir + QStringLiteral("/out.txt");
        wizardRun().ScriptFile = script;
        wizardRun().OutputFile = output;
    }

    // Sends the key straight to the widget, so it does not depend on focus. sendEvent returns
    // after the key has been handled, and the result can be checked on the next line.
    static void pressEnter(QWidget* w)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w, &press);
    }

    // Joined into the failure text to show which boxes did appear.
    QStringList titles(const ScriptedPrompter& p) const
    {
        QStringList out;
        for (const PromptMessage& m : p.messages())
            out << m.title;
        return out;
    }

    QString dir;
    QString script;
    QString output;
};

// A jump to a question the script does not hold goes on to the next question, and a choice
// tested on such a question never jumps; the answers already given stay as they are.
TEST_F(WizardWindow, JumpsToUnknownQuestionsGoOnToTheNext)
{
    // Replaces the jump script chosen by SetUp. Third stands behind Fourth so that a jump taken by
    // mistake would end at 4 instead of 3.
    wizardRun().ScriptFile = writeScript(dir, QStringLiteral("unknown.wzu"),
        { "N:Unknown", "Q:First", "A:TEXT", "J:Nowhere", "Q:Second", "A:TEXT", "M:Missing", "J1:Third", "Q:Fourth",
            "A:TEXT", "Q:Third", "A:TEXT" });
    ScriptedPrompter prompts;
    frmWizard w(windowServices(prompts));
    ASSERT_TRUE(w.Form_Load());
    w.txtOneAnswer->setText(QStringLiteral("kept"));
    w.cmdNext->click();
    EXPECT_EQ(w.currentQuestion(), 2);
    w.cmdNext->click();
    // Second's J1 line tests the unknown question Missing, so the run goes on to Fourth, the third
    // question.
    EXPECT_EQ(w.currentQuestion(), 3);
    EXPECT_EQ(wizardTable().at(1).AnsTxt, QStringLiteral("kept"));
    // Names are reported in upper case, although the script writes Nowhere and Missing.
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("The question NOWHERE was referenced")));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("The question MISSING was referenced")));
    // An unknown name must not be used as an index into the table.
    EXPECT_FALSE(TestEnv::diagnostics().contains(QStringLiteral("Subscript")));
}

// One continuous run in which later steps rely on earlier ones: questions 1, 2 and 5, back to 1,
// then 1, 3 and 5 to Finish. The 7 typed on the first path is still needed in the output at the
// end.
TEST_F(WizardWindow, JumpScriptRunToFinish)
{
    ScriptedPrompter prompts;
    frmWizard w(windowServices(prompts));
    ASSERT_TRUE(w.Form_Load());
    // isVisible() is false for every child of a window that is not shown, so the visibility checks
    // below need this.
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Jump Demo"));
    // Question 1: choose one, first choice preselected.
    EXPECT_TRUE(w.lstOneAnswer->isVisible());
    EXPECT_EQ(w.lstOneAnswer->currentRow(), 0);
    EXPECT_TRUE(w.cmdNext->isEnabled());
    EXPECT_FALSE(w.cmdFinish->isEnabled());
    EXPECT_FALSE(w.cmdBack->isEnabled());
    EXPECT_TRUE(w.cmdNext->isDefault());

    w.cmdNext->click();
    // Asserted because the typing below would otherwise go to the wrong question.
    ASSERT_EQ(w.currentQuestion(), 2);
    EXPECT_TRUE(w.txtOneAnswer->isVisible());
    EXPECT_TRUE(w.cmdBack->isEnabled());

    // The range 1 to 10 refuses 0 and "12abc" (read as 12).
    for (const char* typed : { "0", "12abc", "ten" }) {
        // Each refused entry must produce exactly one box of its own.
        prompts.clear();
        w.txtOneAnswer->setText(QLatin1String(typed));
        w.cmdNext->click();
        EXPECT_EQ(w.currentQuestion(), 2) << typed;
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages()[0].text,
            QStringLiteral("This question must be answered with a number between 1 and 10 before you can go on to "
                           "the next question."));
        EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Jump Demo"));
        EXPECT_EQ(prompts.messages()[0].icon, PromptIcon::Warning);
    }
    // Enter in the one-line box presses Next; the J line jumps to Name, a finish point.
    prompts.clear();
    w.txtOneAnswer->setText(QStringLiteral("7"));
    pressEnter(w.txtOneAnswer);
    ASSERT_EQ(w.currentQuestion(), 5);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(w.cmdFinish->isEnabled());
    // At a finish point Finish takes the place of Next, both as the enabled and as the default
    // button.
    EXPECT_FALSE(w.cmdNext->isEnabled());
    EXPECT_TRUE(w.cmdFinish->isDefault());

    // Back returns along the path taken: Count, then Kind.
    w.cmdBack->click();
    EXPECT_EQ(w.currentQuestion(), 2);
    // Going back shows the stored answer again.
    EXPECT_EQ(w.txtOneAnswer->text(), QStringLiteral("7"));
    w.cmdBack->click();
    EXPECT_EQ(w.currentQuestion(), 1);

    // Choose "Text": the essay, required.
    w.lstOneAnswer->setCurrentRow(1);
    w.cmdNext->click();
    ASSERT_EQ(w.currentQuestion(), 3);
    // With a default button, Enter in the multi-line box could leave the question instead of
    // starting a new line.
    EXPECT_FALSE(w.cmdNext->isDefault());
    EXPECT_FALSE(w.cmdFinish->isDefault());
    prompts.clear();
    // The essay is still empty, so Next is refused and the question stays.
    w.cmdNext->click();
    EXPECT_EQ(w.currentQuestion(), 3);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text,
        QStringLiteral("This question must be answered before you can go on to the next question."));
    // Enter in the multi-line box starts a new line.
    w.txtMulAnswer->setFocus();
    w.txtMulAnswer->setPlainText(QStringLiteral("first"));
    // setPlainText() leaves the cursor at the start, where Enter would put the break before
    // "first".
    w.txtMulAnswer->moveCursor(QTextCursor::End);
    pressEnter(w.txtMulAnswer);
    w.txtMulAnswer->insertPlainText(QStringLiteral("second"));
    EXPECT_EQ(w.currentQuestion(), 3);
    EXPECT_EQ(w.txtMulAnswer->toPlainText(), QStringLiteral("first\nsecond"));
    w.cmdNext->click();
    ASSERT_EQ(w.currentQuestion(), 5);
    // The widget uses a bare LF between lines, while the table stores CR LF.
    EXPECT_EQ(wizardTable().at(3).AnsTxt, QStringLiteral("first\r\nsecond"));
    // Shown again after Back, the answer keeps its two lines.
    w.cmdBack->click();
    ASSERT_EQ(w.currentQuestion(), 3);
    EXPECT_EQ(w.txtMulAnswer->toPlainText(), QStringLiteral("first\nsecond"));
    w.cmdNext->click();
    ASSERT_EQ(w.currentQuestion(), 5);

    // A required one-line text.
    prompts.clear();
    // Finish checks the current question just as Next does, with its own ending to the message.
    w.cmdFinish->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text,
        QStringLiteral("This question must be answered with text before you can complete the wizard."));
    // A refused Finish leaves the window open.
    EXPECT_TRUE(w.isVisible());

    w.txtOneAnswer->setText(QStringLiteral("Ann"));
    w.cmdFinish->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(wizardRun().Cancelled);
    // Count was answered on the path that was later abandoned, yet its answer is kept and written
    // as count=7.
    EXPECT_EQ(TestEnv::readBytes(output), QByteArray("kind=Text\r\nchose text\r\ncount=7\r\nname=Ann\r\n"));
    // The answers beside the script, readable again.
    const QByteArray saved = TestEnv::readBytes(dir + QStringLiteral("/jump.wzf"));
    EXPECT_TRUE(saved.startsWith("[Overview]\r\nWizDatFilVer=3\r\nWizScpFil=" + script.toUtf8() + "\r\nQstCnt=6\r\n"));
    // The line break is saved as ^p, so the two-line answer takes one line of the file.
    EXPECT_TRUE(saved.contains("AnsTxt=first^psecond\r\n"));
    // Emptied so that the answers checked below can come only from the file.
    wizardTable().clear();
    // Starts at a value other than 0, so the check proves that the call set it.
    int32_t error = -1;
    Wizard_OpenAns(prompts, dir + QStringLiteral("/jump.wzf"), error);
    EXPECT_EQ(error, 0);
    // The second argument selects the form of the answer: here 2 returns the choice position, " 1"
    // for the second choice, and 1 below returns the text.
    EXPECT_EQ(Wizard_GetAns(QStringLiteral("Kind"), 2), QStringLiteral(" 1"));
    EXPECT_EQ(Wizard_GetAns(QStringLiteral("Name"), 1), QStringLiteral("Ann"));
}

// Back keeps what was typed without judging it aloud, while Next accepts it and passes it on to
// the settings.
TEST_F(WizardWindow, BackStoresARefusedNumberUnaccepted)
{
    ScriptedPrompter prompts;
    // V:$HowMany reads this key, so the box starts with 3.
    resetSettings({ QStringLiteral("HowMany=3") });
    // For a number question the two C lines are the limits, here 1 and 10.
    wizardRun().ScriptFile = writeScript(dir, QStringLiteral("num.wzu"),
        { "Q:Intro", "A:CHOOSEALL", "C:a", "C:b", "Q:Count", "A:FILLNUMBER", "V:$HowMany", "C:1", "C:10", "Q:End" });
    frmWizard w(windowServices(prompts));
    ASSERT_TRUE(w.Form_Load());
    // Choose-all is accepted with nothing ticked.
    w.cmdNext->click();
    ASSERT_EQ(w.currentQuestion(), 2);
    EXPECT_TRUE(wizardTable().at(1).AnsFlg);
    EXPECT_EQ(w.txtOneAnswer->text(), QStringLiteral("3"));
    w.txtOneAnswer->setText(QStringLiteral("0"));
    // 0 is below the range. Back stores the text but leaves the answer unaccepted, keeps HowMany=3
    // and shows no box.
    w.cmdBack->click();
    EXPECT_EQ(w.currentQuestion(), 1);
    EXPECT_FALSE(wizardTable().at(2).AnsFlg);
    EXPECT_EQ(wizardTable().at(2).AnsTxt, QStringLiteral("0"));
    EXPECT_TRUE(settingsLines().contains(QStringLiteral("HowMany=3")));
    EXPECT_TRUE(prompts.messages().isEmpty());
    // Accepted answers go to the settings key.
    w.cmdNext->click();
    // Within the range, so this time Next moves on and the settings key changes to 9.
    w.txtOneAnswer->setText(QStringLiteral("9"));
    w.cmdNext->click();
    EXPECT_EQ(w.currentQuestion(), 3);
    EXPECT_TRUE(settingsLines().contains(QStringLiteral("HowMany=9")));
}

// A reply is compared with the typed password and then with the reply before it, ignoring case.
// With "secret" typed, the replies a, b and secret match at the third prompt; abc and ABC match
// each other, and the later one is stored.
TEST_F(WizardWindow, PasswordConfirmation)
{
    struct Case {
        const char* label;
        // The answer held before typing; typing the same again needs no confirmation.
        QString stored;
        QString typed;
        // An entry without a value stands for a cancelled prompt. Two cancelled prompts agree with
        // each other, so the password becomes empty and is still accepted.
        QList<std::optional<QString>> replies;
        QString expected;
        int prompts;
    };
    // clang-format off
    const Case cases[] = {
        {"equal to the stored answer", "secret", "secret", {}, "secret", 0},
        {"confirmed ignoring case", "", "secret", {QStringLiteral("SECRET")}, "secret", 1},
        {"confirmed at the second prompt", "", "secret", {QStringLiteral("x"), QStringLiteral("secret")}, "secret", 2},
        {"two replies that agree replace it", "", "secret", {QStringLiteral("abc"), QStringLiteral("ABC")}, "ABC", 2},
        {"both cancelled", "", "secret", {std::nullopt, std::nullopt}, "", 2},
        {"asked again", "", "secret",
            {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("secret")}, "secret", 3},
    };
    // clang-format on
    wizardRun().ScriptFile = writeScript(dir, QStringLiteral("pw.wzu"), { "Q:Pass", "A:FILLPASSWORD" });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new prompter for each case, since the number of inputs is counted from its creation.
        ScriptedPrompter prompts;
        for (const auto& r : c.replies)
            prompts.queueInput(r);
        frmWizard w(windowServices(prompts));
        ASSERT_TRUE(w.Form_Load());
        EXPECT_EQ(w.txtOneAnswer->echoMode(), QLineEdit::Password);
        // Set after the load, which fills the table from the script and would overwrite it.
        wizardTable().at(1).AnsTxt = c.stored;
        w.txtOneAnswer->setText(c.typed);
        // Starts false so that the call itself has to set it.
        bool accepted = false;
        QString message;
        // Called directly instead of through Finish, so only the storing is tested and no answer
        // file is written.
        w.CurQst_Store(accepted, message);
        EXPECT_TRUE(accepted);
        EXPECT_EQ(wizardTable().at(1).AnsTxt, c.expected);
        // The prompts are indexed below, so a wrong count must stop here.
        ASSERT_EQ(prompts.inputs().size(), c.prompts);
        if (c.prompts > 0) {
            EXPECT_EQ(prompts.inputs()[0].prompt, QStringLiteral("Please re-enter your password to confirm:"));
            EXPECT_EQ(prompts.inputs()[0].title, QStringLiteral("Password Verification"));
        }
        // From the second prompt on, the text says that the reply did not match.
        if (c.prompts > 1) {
            EXPECT_EQ(
                prompts.inputs()[1].prompt, QStringLiteral("Did not match. Please re-enter your password to confirm:"));
        }
    }
}

TEST_F(WizardWindow, CancelWritesNothing)
{
    ScriptedPrompter prompts;
    frmWizard w(windowServices(prompts));
    ASSERT_TRUE(w.Form_Load());
    w.show();
    w.cmdNext->click();
    w.txtOneAnswer->setText(QStringLiteral("4"));
    w.cmdNext->click();
    // The key goes to the text box and must reach the window from there, where it acts as Cancel.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w.txtOneAnswer, &esc);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(wizardRun().Cancelled);
    // The untouched script is the only file: neither answers nor output were written.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList { QStringLiteral("jump.wzu") });
    // Answers stored on the way stay in memory after a cancel.
    EXPECT_EQ(wizardTable().at(2).AnsTxt, QStringLiteral("4"));
}

// F9: an output that cannot be written completely is not written at all, and the run is not
// finished.
TEST_F(WizardWindow, FailingOutputEndsTheRunUnfinished)
{
    ScriptedPrompter prompts;
    // The answer is written five times: 5 times 400 characters plus CR LF makes 2010 bytes, which
    // is over the limit of 1000, while the answer file holds it once and fits.
    wizardRun().ScriptFile = writeScript(dir, QStringLiteral("big.wzu"),
        { "N:Big", "Q:Text", "A:TEXT", "W:_Text", "W:_Text", "W:_Text", "W:_Text", "W:_Text" });
    frmWizard w(windowServices(prompts));
    ASSERT_TRUE(w.Form_Load());
    w.show();
    w.txtOneAnswer->setText(QString(400, u'x'));
    {
        // Lives in a block of its own so that it covers just the click.
        TestEnv::FileSizeLimit limit(1000);
        w.cmdFinish->click();
    }
    EXPECT_FALSE(w.isVisible());
    // The window closes as after a normal Finish, so this flag is what tells the caller that the
    // run did not succeed.
    EXPECT_TRUE(wizardRun().Cancelled);
    EXPECT_FALSE(QFile::exists(output)) << TestEnv::readBytes(output).size();
    const QStringList left = QDir(dir).entryList(QDir::Files);
    // The answers are kept although the output failed, and no partial or temporary output stays
    // behind.
    EXPECT_EQ(left, (QStringList { QStringLiteral("big.wzf"), QStringLiteral("big.wzu"), QStringLiteral("jump.wzu") }));
    // The box is searched for among all messages, so others may appear beside it.
    bool told = false;
    for (const PromptMessage& m : prompts.messages())
        if (m.title == QStringLiteral("Big")
            && m.text.startsWith(QStringLiteral("The wizard could not write the file ") + output)
            && m.text.endsWith(QStringLiteral("Nothing was written and the wizard has not been completed.")))
            told = true;
    EXPECT_TRUE(told) << titles(prompts).join(u',').toStdString();
}

// F13: a chosen file keeps its exact path.
TEST_F(WizardWindow, FileAnswerKeepsTheExactPath)
{
    ScriptedPrompter prompts;
    const QString docs = TestEnv::freshDir(QStringLiteral("docs"));
    const QString file = docs + QStringLiteral("/my survey.que");
    TestEnv::writeBytes(file, "x");
    // The dialog used below offers recent files, so the file has to be on that list.
    RecentFiles_Add(file);
    wizardRun().ScriptFile = writeScript(dir, QStringLiteral("file.wzu"), { "Q:Doc", "A:FILENAME", "C:que|" });
    wizardRun().OutputFile.clear();
    WizardWindowServices services = windowServices(prompts);
    // The test default chooses nothing, so the real dialog is put in its place.
    services.chooseRecent = &RecentFiles_OpenDlg;
    frmWizard w(services);
    ASSERT_TRUE(w.Form_Load());
    // The window is not shown in this test, so isVisible() would be false; isVisibleTo() tells
    // whether the button would appear with it.
    EXPECT_TRUE(w.cmdBrowse->isVisibleTo(&w));
    // An empty box names no file.
    w.cmdFinish->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text,
        QStringLiteral("The file \"\" does not exist.  You must enter the name of a file that does exist before you "
                       "can complete the wizard."));
    // Queued before the click, because the dialog asks for its choice while the click is being
    // handled.
    prompts.queueChoice(1);
    w.cmdBrowse->click();
    EXPECT_EQ(w.txtOneAnswer->text(), file);
    w.cmdFinish->click();
    EXPECT_FALSE(wizardRun().Cancelled);
    EXPECT_EQ(Wizard_GetAns(QStringLiteral("Doc"), 1), file);
}

TEST_F(WizardWindow, ModalRunsReportWhetherTheUserFinished)
{
    ScriptedPrompter prompts;
    const QString one = writeScript(dir, QStringLiteral("one.wzu"), { "N:One", "Q:Only", "E:Nothing to ask." });
    for (const bool finish : { true, false }) {
        SCOPED_TRACE(finish);
        // Queued before the call that blocks; it fires once the modal window runs its event loop.
        // If no wizard window is active, the cast gives null and nothing is pressed.
        QTimer::singleShot(0, [finish] {
            if (auto* w = dynamic_cast<frmWizard*>(QApplication::activeModalWidget()))
                (finish ? w->cmdFinish : w->cmdCancel)->click();
        });
        // The finishing round leaves this file, which would spoil the check of the cancelled
        // round.
        QFile::remove(dir + QStringLiteral("/one.wzf"));
        // Starts as the opposite of the expected result, so the call has to change it.
        bool ok = !finish;
        Wizard_Show(windowServices(prompts), one, QString(), ok);
        EXPECT_EQ(ok, finish);
        EXPECT_EQ(QFile::exists(dir + QStringLiteral("/one.wzf")), finish);
    }
    // A script that cannot load leaves OK as passed.
    bool ok = false;
    // No timer is queued here, as the load fails before a window could wait for the user.
    Wizard_Show(windowServices(prompts), dir + QStringLiteral("/missing.wzu"), QString(), ok);
    EXPECT_FALSE(ok);
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Missing Wizard File"));

    // With no answer file of its own, ShowOrLoad runs the script with its last answers.
    QTimer::singleShot(0, [] {
        if (auto* w = dynamic_cast<frmWizard*>(QApplication::activeModalWidget()))
            w->cmdFinish->click();
    });
    // ok is still false from the failed run, so true can come only from this call.
    Wizard_ShowOrLoad(windowServices(prompts), one, QString(), ok);
    EXPECT_TRUE(ok);
}

TEST_F(WizardWindow, Screenshot)
{
    frmWizard w(windowServices());
    ASSERT_TRUE(w.Form_Load());
    w.show();
    // Shown explicitly so that the picture includes the button.
    w.cmdAbout->show();
    const QImage image = w.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The picture is measured in device pixels: a window of 400 by 300 at a ratio of 2 gives 800
    // by 600.
    EXPECT_EQ(image.size(), w.size() * image.devicePixelRatio());
    const QString path = TestEnv::root() + QStringLiteral("/frmWizard.png");
    EXPECT_TRUE(image.save(path));
    // For looking at the window: the picture's bytes on the standard output when asked.
    if (qEnvironmentVariableIsSet("WIZARD_SCREENSHOT_BASE64"))
        std::printf("PNG:%s\n", TestEnv::readBytes(path).toBase64().constData());
}

} // namespace

namespace {

TEST_F(WizardWindow, AboutButtonOnlyWhenAskedAndBehindItsHook)
{
    ScriptedPrompter prompts;
    const QString one = writeScript(dir, QStringLiteral("about.wzu"), { "Q:Only" });
    int abouts = 0;
    WizardWindowServices services = windowServices(prompts);
    // Replaces the empty hook with a counter that both rounds share.
    services.showAbout = [&abouts] { ++abouts; };
    for (const bool show : { true, false }) {
        SCOPED_TRACE(show);
        bool visible = false;
        // Holding a reference to a local of the loop works because the modal call below does not
        // return before the window has closed.
        QTimer::singleShot(0, [&visible] {
            if (auto* w = dynamic_cast<frmWizard*>(QApplication::activeModalWidget())) {
                visible = w->cmdAbout->isVisible();
                // The hidden button is not clicked, so the count at the end stays at 1.
                if (visible)
                    w->cmdAbout->click();
                w->cmdCancel->click();
            }
        });
        // Starts true, so a cancelled run has to turn it to false.
        bool ok = true;
        Wizard_ShowCustom(services, one, QString(), QString(), show, ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(visible, show);
    }
    EXPECT_EQ(abouts, 1);
}

} // namespace

namespace {

// A script shipped in the installation, which is read-only: Finish keeps the answers in the
// user's data folder under the same name, the next run of Wizard_ShowOrLoad preloads them from
// there (the installation's own answers only while the user has none), and an answer file of the
// installation that cannot be used is left where it is.
TEST_F(WizardWindow, AScriptOfTheInstallationKeepsItsAnswersInTheUsersFolder)
{
    ScriptedPrompter prompts;
    const QString install = TestEnv::freshDir(QStringLiteral("install"));
    // Makes the fresh folder the installation for the length of this test; it must be set before
    // the wizard looks for its files.
    TestEnv::ScopedEnv env("QUORVEX_DATA_DIR", install);
    const QString shipped = writeScript(
        install + QStringLiteral("/Reserved"), QStringLiteral("shipped.wzu"), { "N:Shipped", "Q:Name", "A:TEXT" });
    TestEnv::writeBytes(install + QStringLiteral("/Reserved/shipped.wzf"),
        "[Question 1]\r\nQstNam=Name\r\nAnsTyp=1\r\nAnsTxt=from the installation\r\n");
    // Kept to prove later that the run left the shipped answers byte for byte as they were.
    const QByteArray shippedAnswers = TestEnv::readBytes(install + QStringLiteral("/Reserved/shipped.wzf"));
    const QString own = HostPaths::userDataDir() + QStringLiteral("/Reserved/shipped.wzf");
    // The user's folder is not renewed by this test, and a file left there would hide the
    // installation's answers in the first run.
    QFile::remove(own);

    QString offered;
    // Queues the user's part of the next run. The inner function copies the name, since the
    // reference is gone when the timer fires, and reads the offered text before replacing it.
    const auto finishWith = [&offered](const QString& name) {
        QTimer::singleShot(0, [&offered, name] {
            if (auto* w = dynamic_cast<frmWizard*>(QApplication::activeModalWidget())) {
                offered = w->txtOneAnswer->text();
                w->txtOneAnswer->setText(name);
                w->cmdFinish->click();
            }
        });
    };
    // First run: the installation's answers are offered; the user's go to the user's folder.
    finishWith(QStringLiteral("Ann"));
    bool ok = false;
    Wizard_ShowOrLoad(windowServices(prompts), shipped, QString(), ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(offered, QStringLiteral("from the installation"));
    EXPECT_EQ(TestEnv::readBytes(install + QStringLiteral("/Reserved/shipped.wzf")), shippedAnswers);
    // Nothing was added to the folder, neither answers nor a helper file.
    EXPECT_EQ(QDir(install + QStringLiteral("/Reserved")).entryList(QDir::Files),
        (QStringList { QStringLiteral("shipped.wzf"), QStringLiteral("shipped.wzu") }));
    ASSERT_TRUE(QFileInfo(own).isFile());
    EXPECT_TRUE(TestEnv::readBytes(own).contains("AnsTxt=Ann\r\n"));

    // Next run: the user's own answers.
    finishWith(QStringLiteral("Bea"));
    Wizard_ShowOrLoad(windowServices(prompts), shipped, QString(), ok);
    EXPECT_EQ(offered, QStringLiteral("Ann"));
    EXPECT_TRUE(TestEnv::readBytes(own).contains("AnsTxt=Bea\r\n"));

    // An installation's answer file of another script is set aside in the log only.
    QFile::remove(own);
    // This file names the question Other while the script asks Name, so its answers cannot be
    // used.
    TestEnv::writeBytes(install + QStringLiteral("/Reserved/shipped.wzf"), "[Question 1]\r\nQstNam=Other\r\n");
    finishWith(QStringLiteral("Cy"));
    Wizard_ShowOrLoad(windowServices(prompts), shipped, QString(), ok);
    // offered still held "Ann" from the run before, so an empty text shows that the window opened
    // with no default.
    EXPECT_EQ(offered, QString());
    // The unusable file was not renamed to .wze in the installation folder.
    EXPECT_FALSE(QFile::exists(install + QStringLiteral("/Reserved/shipped.wze")));
    EXPECT_TRUE(QFile::exists(install + QStringLiteral("/Reserved/shipped.wzf")));
    EXPECT_TRUE(TestEnv::readBytes(own).contains("AnsTxt=Cy\r\n"));
}

} // namespace
