// The invitation message wizard: the answers to the shipped script become the subject and the
// message, the survey address is measured, and the answers are kept for the next run. The table
// runs the wizard scripted (the script read and the answers set as the wizard window does); one
// run goes through the wizard window itself.
#include "InvitationTestSupport.h"

#include "platform/tests/DialogTestSupport.h"
#include "richtextui/RichTextView.h"
#include "testsupport/TestHelpers.h"
#include "wizard/WizardAnswers.h"
#include "wizard/WizardQuestion.h"
#include "wizard/WizardScript.h"
#include "wizard/frmWizard.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <map>

using namespace InvitationTest;

namespace {

using Answers = std::map<std::string, QString>;

// Runs CreateMessageFromWizard against the shipped script and checks the subject, the message, the
// address and the answer file it leaves. SetUp puts a fresh copy of the script in the reserved
// folder and routes the wizard to runScripted, which loads the previous answers, notes what was
// offered and then applies the answers from scriptWizard. Those answers must be set before the
// window is asked for its message. One test inspects the script alone, and the last one swaps in
// the real wizard window.
class InvitationWizardTest : public InvitationFixture {
protected:
    void SetUp() override
    {
        // The base class loads the application data, and ReservedDir is read from it in the lines
        // below, so this call has to come first.
        InvitationFixture::SetUp();
        // The shipped script in the user's reserved folder of the test.
        ASSERT_TRUE(QDir::cleanPath(appData().ReservedDir).startsWith(QDir::cleanPath(TestEnv::root())));
        QFile shipped(QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../../data/Reserved/invite.wzu")));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        // The tests work on a copy, so nothing they do can alter the script in the source tree.
        TestEnv::writeBytes(script(), shipped.readAll());
        // A finished run leaves an answer file behind. Removing it lets every test begin as a
        // first run, whatever order the tests run in.
        QFile::remove(answerFile());
        services.runWizard = [this](const QString& scriptFile, const QString& preloaded) {
            return runScripted(scriptFile, preloaded);
        };
    }

    static QString script() { return QDir(appData().ReservedDir).filePath(QStringLiteral("invite.wzu")); }
    // Lies beside the script and appears once a run has been finished. Its presence decides
    // whether the next run is given previous answers.
    static QString answerFile() { return QDir(appData().ReservedDir).filePath(QStringLiteral("invite.wzf")); }

    // The answers the user gives next (none: Cancel).
    void scriptWizard(std::optional<Answers> given) { mGiven = std::move(given); }

    // The wizard as the user answers it: the script read, the previous answers preloaded, then
    // the given answers.
    bool runScripted(const QString& scriptFile, const QString& preloaded)
    {
        // Both names joined by a space. On a first run the second name is empty, so the entry ends
        // in the space.
        runs << QFileInfo(scriptFile).fileName() + u' ' + QFileInfo(preloaded).fileName();
        // The questions must be loaded before answers are read or set by name. A script that
        // yields none would make the checks below meaningless.
        EXPECT_GT(WizardScript_Parse(Wizard_ReadText(scriptFile), wizardTable()).questionCount, 0);
        if (!preloaded.isEmpty()) {
            int32_t error = 0;
            Wizard_OpenAns(prompter(), preloaded, error);
            EXPECT_EQ(error, 0);
        }
        // Read after the previous answers are loaded and before the new ones are set, so this is
        // what a user would find already filled in.
        offered.clear();
        for (const char* name : { "URL", "Signature" })
            offered[name] = Wizard_GetAns(QLatin1String(name), 1);
        // The cancel comes after the recording, so a cancelled run still shows what it was
        // offered.
        if (!mGiven)
            return false;
        for (const auto& [name, text] : *mGiven) {
            // Guards against a misspelt name in a test, or a question renamed in the script,
            // either of which could otherwise pass unnoticed.
            EXPECT_GT(Qst_GetNum(QString::fromStdString(name)), 0) << name;
            Wizard_SetAns(QString::fromStdString(name), 1, text);
        }
        return true;
    }

    // A complete set of answers, including texts that the default choices leave unused. All three
    // incentive texts are present although the flag says No Incentive, so a test changes the flag
    // alone and sees which text is taken.
    static Answers usual()
    {
        return {
            { "URL", QStringLiteral("http://surveys.example.org/s.htm") },
            { "EmailSubject", QStringLiteral("Your opinion") },
            { "Introduction", QStringLiteral("Dear customer,") },
            { "TimeInMinutes", QStringLiteral("10 minutes") },
            { "IncludeCutoffDate", QStringLiteral("Yes") },
            { "CutOffDate", QStringLiteral("March 31") },
            { "AOLUserFlag", QStringLiteral("No") },
            { "IncentiveFlag", QStringLiteral("No Incentive") },
            { "IncentiveCopyMessage", QStringLiteral("You get the results.") },
            { "IncentiveAllMessage", QStringLiteral("You all get a gift.") },
            { "IncentivePrizeMessage", QStringLiteral("One of you wins a prize.") },
            { "EmailSource", QStringLiteral("You are one of our customers.") },
            { "Signature", QStringLiteral("Jane Doe") },
            { "SignOffInstructions", QStringLiteral("Reply REMOVE to be left out.") },
        };
    }

    // Empty parts are kept by the split, so blank lines count in the comparison: the tests pin the
    // spacing as well as the words.
    static QStringList lines(InvitationManager& w) { return w.message().TXNormal().Text().split(u'\n'); }

    QStringList runs;
    std::map<std::string, QString> offered;

private:
    // Not used up by a run: the same answers serve again until scriptWizard replaces them. It
    // starts empty, which means Cancel.
    std::optional<Answers> mGiven;
};

TEST_F(InvitationWizardTest, TheAnswersWriteTheSubjectAndTheMessage)
{
    const QString link = QStringLiteral("If the link is not highlighted, copy and paste it into the address bar of "
                                        "your browser's window.");
    const QStringList tail = { QStringLiteral("You are one of our customers."), QStringLiteral("Jane Doe"), QString(),
        QStringLiteral("Reply REMOVE to be left out.") };
    // The changed answers are laid over usual(), and body is the whole message line by line.
    struct Case {
        const char* name;
        Answers changed;
        QStringList body;
    };
    // The part shared by the cases that have both a time estimate and a cut-off date. It ends with
    // the hint about the link, and the cases differ in what follows it.
    const QStringList withTime
        = { QStringLiteral("Dear customer,"), QStringLiteral("This should only take 10 minutes to complete."),
              QString(), QStringLiteral("Please complete this survey before March 31."), QString(),
              QStringLiteral("Click here to begin:"), QStringLiteral("%URL%"), QString(), link };
    // Without an estimate and a date, their sentences go together with the blank lines around
    // them, so the greeting is followed at once by the link. The AOL marker comes straight after
    // the hint with a blank line behind it, whereas an incentive text has its blank line in front
    // and none behind.
    const Case cases[] = {
        { "time and cut-off date", {}, withTime + QStringList { QString() } + tail },
        { "no estimate and no cut-off date",
            { { "TimeInMinutes", QStringLiteral("Don't know/don't want to give estimate") },
                { "IncludeCutoffDate", QStringLiteral("No") } },
            QStringList { QStringLiteral("Dear customer,"), QStringLiteral("Click here to begin:"),
                QStringLiteral("%URL%"), QString(), link, QString() }
                + tail },
        { "AOL", { { "AOLUserFlag", QStringLiteral("Yes") } },
            withTime + QStringList { QStringLiteral("%AOL%"), QString() } + tail },
        { "results", { { "IncentiveFlag", QStringLiteral("Copy of the results of the survey") } },
            withTime + QStringList { QString(), QStringLiteral("You get the results.") } + tail },
        { "all", { { "IncentiveFlag", QStringLiteral("Incentive to all of the respondents") } },
            withTime + QStringList { QString(), QStringLiteral("You all get a gift.") } + tail },
        { "prize", { { "IncentiveFlag", QStringLiteral("Randomly drawn prize") } },
            withTime + QStringList { QString(), QStringLiteral("One of you wins a prize.") } + tail },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the full set for every case, so a change made for one does not carry over to
        // the next. From the second case on the wizard also loads the previous answers, but the
        // full set overwrites them.
        Answers answers = usual();
        for (const auto& [name, text] : c.changed)
            answers[name] = text;
        scriptWizard(answers);
        InvitationManager* w = open(QString(), makeQuestionnaire({}));
        ASSERT_NE(w, nullptr);
        w->CreateMessageFromWizard();
        EXPECT_EQ(w->message().txtSubject()->text(), QStringLiteral("Your opinion"));
        EXPECT_EQ(lines(*w), c.body);
        EXPECT_EQ(w->Invitation.URL, QStringLiteral("http://surveys.example.org/s.htm"));
        EXPECT_TRUE(w->message().MessageChanged);
        // The usual address is short enough, so the question about its length must not appear.
        EXPECT_TRUE(prompts.inputs().isEmpty());
    }
    // Failures inside the window's operations are logged under this prefix rather than thrown at
    // the test, so the log is checked too.
    EXPECT_FALSE(TestEnv::diagnostics().contains(QLatin1String("Invites."))) << TestEnv::diagnostics().toStdString();
}

TEST_F(InvitationWizardTest, CancelChangesNothingAndALongAddressIsAskedForOnce)
{
    InvitationManager* w = open(QString(), makeQuestionnaire({}));
    ASSERT_NE(w, nullptr);
    w->message().txtSubject()->setText(QStringLiteral("Old subject"));
    w->message().TXNormal().setText(QStringLiteral("Old message"));
    // Setting the texts above may raise the flags. Lowering both here means that a raised flag at
    // the end can come from the cancelled wizard alone.
    w->message().MessageChanged = false;
    w->Invitation.IsDirty = false;
    const QString url = w->Invitation.URL;
    scriptWizard(std::nullopt);
    w->CreateMessageFromWizard();
    EXPECT_EQ(w->message().txtSubject()->text(), QStringLiteral("Old subject"));
    EXPECT_EQ(w->message().TXNormal().Text(), QStringLiteral("Old message"));
    EXPECT_EQ(w->Invitation.URL, url);
    EXPECT_FALSE(w->message().MessageChanged || w->Invitation.IsDirty);
    // A cancelled run must not leave answers that the next run would load.
    EXPECT_FALSE(QFile::exists(answerFile()));

    const QString base = QStringLiteral("http://surveys.example.org/");
    // The base has 27 characters, so 49 letters bring it to 76 and 50 letters to 77, one on each
    // side of the limit.
    const QString of76 = base + QString(76 - base.size(), u'a');
    const QString of77 = base + QString(77 - base.size(), u'a');
    struct Case {
        QString address;
        std::optional<QString> typed; // the answer to the question; none: not asked
        QString result;
    };
    // At 76 characters nothing is asked, at 77 the question appears. An empty reply keeps the long
    // address, a shorter one replaces it. In the last case an address of 80 characters is answered
    // with one of 77, which is taken although it would itself have been questioned.
    const Case cases[] = {
        { of76, std::nullopt, of76 }, { of77, QString(), of77 },
        { of77, QStringLiteral("http://short.example.org/"), QStringLiteral("http://short.example.org/") },
        { of77 + QStringLiteral("bbb"), of77, of77 }, // the answer is not measured again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.size());
        Answers answers = usual();
        answers["URL"] = c.address;
        scriptWizard(answers);
        prompts.clear();
        // The reply has to wait in the queue before the run, since the question is asked and
        // answered inside CreateMessageFromWizard.
        if (c.typed)
            prompts.queueInput(*c.typed);
        w->CreateMessageFromWizard();
        EXPECT_EQ(w->Invitation.URL, c.result);
        // Stops the test if the count is wrong, because the checks below read the first entry.
        ASSERT_EQ(prompts.inputs().size(), c.typed ? 1 : 0);
        if (c.typed) {
            EXPECT_EQ(prompts.inputs().at(0).title, QStringLiteral("URL Too Long"));
            EXPECT_EQ(prompts.inputs().at(0).prompt,
                QStringLiteral("URL's should be less then 76 characters, Please enter a new URL"));
            // The question opens on the address that was too long, so the user can shorten it
            // instead of typing it anew.
            EXPECT_EQ(prompts.inputs().at(0).defaultText, c.address);
        }
    }
    w->Invitation.IsDirty = false;
    w->message().MessageChanged = false;
}

TEST_F(InvitationWizardTest, TheAnswersAreKeptForTheNextRunWithTheCurrentAddress)
{
    InvitationManager* w = open(QString(), makeQuestionnaire({}));
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(QFile::exists(answerFile()));
    scriptWizard(usual());
    w->CreateMessageFromWizard();
    // The trailing space shows that no answer file was passed on the first run.
    EXPECT_EQ(runs, QStringList { QStringLiteral("invite.wzu ") });
    EXPECT_TRUE(QFile::exists(answerFile()));

    // The next run opens on those answers, with the address the invitation has now.
    w->Invitation.URL = QStringLiteral("http://surveys.example.org/moved.htm");
    // Cancelled, as the interest is in what the second run offers, and that is noted before the
    // cancel.
    scriptWizard(std::nullopt);
    w->CreateMessageFromWizard();
    EXPECT_EQ(runs.last(), QStringLiteral("invite.wzu invite.wzf"));
    // The first run was answered with s.htm, yet the wizard must open on moved.htm. The scripted
    // wizard knows nothing but the two files it is given, so the current address has to be in them
    // by then. The signature comes back unchanged from the first run.
    EXPECT_EQ(offered["URL"], QStringLiteral("http://surveys.example.org/moved.htm"));
    EXPECT_EQ(offered["Signature"], QStringLiteral("Jane Doe"));
    w->Invitation.IsDirty = false;
    w->message().MessageChanged = false;
}

TEST_F(InvitationWizardTest, TheShippedScriptOffersTheChoicesTheMessageIsBuiltFrom)
{
    const QByteArray bytes = TestEnv::readBytes(script());
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "every line ends in CR LF";
    // A table of the test's own, so the shared one used by the scripted wizard is left alone. The
    // map below points into it, so it must not change while the map is in use.
    WizardTable table;
    WizardScript_Parse(Wizard_ReadText(script()), table);
    std::map<QString, const WizardQuestion*> byName;
    for (int n = 1; n <= table.count(); ++n)
        byName[table.at(n).QstNam] = &table.at(n);
    // Questions whose answers steer the message. These are the same words the first test gives as
    // answers, so a choice reworded in the script fails here. The list ends with a bar after its
    // last choice.
    for (const auto& [name, choices] : std::map<QString, QString> {
             { "TimeInMinutes",
                 "5 minutes|10 minutes|15 minutes|20 minutes|30 minutes|Don't know/don't want to give estimate|" },
             { "IncludeCutoffDate", "Yes|No|" },
             { "AOLUserFlag", "Yes|No|" },
             { "IncentiveFlag",
                 "No Incentive|Copy of the results of the survey|Incentive to all of the respondents|Randomly drawn "
                 "prize|" },
         }) {
        // Must stop the test: the map's index operator would add a null pointer for an unknown
        // name, and the next line would follow it.
        ASSERT_TRUE(byName.count(name)) << name.toStdString();
        EXPECT_EQ(byName[name]->ChoiceSer, choices) << name.toStdString();
    }
    // Free-text questions, where the name matters and the list of choices does not.
    for (const char* name : { "URL", "EmailSubject", "Introduction", "CutOffDate", "IncentiveCopyMessage",
             "IncentiveAllMessage", "IncentivePrizeMessage", "EmailSource", "Signature", "SignOffInstructions" })
        EXPECT_TRUE(byName.count(QLatin1String(name))) << name;
    // Every jump leads to a question of the script.
    for (int n = 1; n <= table.count(); ++n) {
        for (const QString& jump : table.at(n).JmpSer.split(u'|', Qt::SkipEmptyParts)) {
            // The target is whatever follows the first colon of a jump. A jump with nothing after
            // the colon names no question and is passed over.
            if (const QString target = jump.section(u':', 1); !target.isEmpty()) {
                EXPECT_TRUE(byName.count(target)) << jump.toStdString();
            }
        }
    }
}

TEST_F(InvitationWizardTest, TheShippedScriptRunsInTheWizardWindow)
{
    // Replaces the scripted wizard from SetUp before the window is made, so this run goes through
    // the real dialog.
    services.runWizard = &runWizardWindow;
    InvitationManager* w = open(QString(), makeQuestionnaire({}));
    ASSERT_NE(w, nullptr);
    bool sawWindow = false;
    // Set up ahead of the call that opens the dialog, because that call does not return until the
    // wizard closes.
    DialogTest::whenModal([&](QWidget* shown) {
        auto* wizard = dynamic_cast<frmWizard*>(shown);
        ASSERT_NE(wizard, nullptr);
        sawWindow = true;
        // The address, then the script's own answers up to the signature, which has none.
        wizard->txtOneAnswer->setText(QStringLiteral("http://surveys.example.org/s.htm"));
        // The bound of 20 steps keeps a wizard that stops advancing from looping for ever.
        for (int step = 0; step < 20 && wizard->isVisible(); ++step) {
            // A long answer is typed only where the script offers none, so the script's own
            // wording reaches the message and can be checked below.
            if (wizard->txtMulAnswer->isVisible() && wizard->txtMulAnswer->toPlainText().isEmpty()) {
                wizard->txtMulAnswer->setPlainText(QStringLiteral("Jane Doe"));
                // A picture is saved only when the environment names a folder for it. An ordinary
                // run writes none.
                if (qEnvironmentVariableIsSet("QUORVEX_SCREENSHOT_DIR"))
                    wizard->grab().save(
                        QDir(qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR")).filePath("invitation-wizard.png"));
            }
            // Next, and Finish where the wizard goes no further.
            const int before = wizard->currentQuestion();
            if (wizard->cmdNext->isEnabled())
                wizard->cmdNext->click();
            // The same question number after Next means the wizard did not move on, so Finish is
            // tried. The visibility is tested first because Next may have closed the window.
            if (wizard->isVisible() && wizard->currentQuestion() == before)
                wizard->cmdFinish->click();
        }
        // If the steps ran out, the dialog is closed here. Left open, it would hold the test
        // inside CreateMessageFromWizard.
        if (wizard->isVisible())
            wizard->cmdCancel->click();
    });
    w->CreateMessageFromWizard();
    EXPECT_TRUE(sawWindow);
    // The subject, greeting and time estimate were not typed by the test, so they show that the
    // script's preset answers pass through the window into the message.
    EXPECT_EQ(w->message().txtSubject()->text(), QStringLiteral("Please take part in our survey"));
    const QStringList body = lines(*w);
    ASSERT_GE(body.size(), 3);
    EXPECT_EQ(body.at(0),
        QStringLiteral("We would like to hear your opinion, and invite you to take part in a short survey."));
    EXPECT_EQ(body.at(1), QStringLiteral("This should only take 10 minutes to complete."));
    EXPECT_TRUE(body.contains(QStringLiteral("Jane Doe")));
    EXPECT_FALSE(body.contains(QStringLiteral("%AOL%")));
    EXPECT_EQ(w->Invitation.URL, QStringLiteral("http://surveys.example.org/s.htm"));
    EXPECT_TRUE(QFile::exists(answerFile()));
    EXPECT_FALSE(TestEnv::diagnostics().contains(QLatin1String("Invites."))) << TestEnv::diagnostics().toStdString();
    w->Invitation.IsDirty = false;
    w->message().MessageChanged = false;
}

} // namespace
