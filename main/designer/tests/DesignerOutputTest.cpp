// The designer's file output on questionnaires typed into its Normal view: saving and the exports
// by extension, the checks before previewing and publishing with what is missing answered by
// the test, publishing with the offer to create the response tables, and sending by mail with
// the mail program's new message recorded.
#include "designer/tests/DesignerTestSupport.h"

#include "appenv/ApplicationBranding.h"
#include "designer/DesignerOutput.h"
#include "files/Shell_Execute.h"
#include "files/ZipArchive.h"
#include "host/SettingsStore.h"
#include "model/IQuestion.h"
#include "testsupport/OfficePackageCheck.h"
#include "webgen/TextOutputs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

using namespace DesignerTest;

namespace {

// A new message as the mail program was handed it.
struct SentMail {
    QString address;
    QString subject;
    QString body;
    // Full paths in the order they were handed over; the tests compare them with ordered lists.
    QStringList attachments;
};

// Replaces the designer's dialogs, mail, publishing and handheld writer by recorders, so a test
// drives the real output code, sets the answers in the fields beforehand and then reads the log,
// the mails and the files written.
class DesignerOutput : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        // The temporary folder belongs to the application data, which the designers of other tests
        // use as well, so the old value is kept for TearDown.
        mTempBefore = appData().TempDir;
        // The folder name must end in a slash, because the tests join it directly with the name of
        // an entry.
        appData().TempDir = TestEnv::freshDir(QStringLiteral("temp")) + QLatin1Char('/');
        DesignerServices& s = services();
        // Stands in for the save dialog. An empty saveName is the user's Cancel, and the log entry
        // shows whether the dialog was asked for at all.
        s.askSaveName = [this](const QString&) {
            log << QStringLiteral("save dialog");
            return saveName;
        };
        // Records the tab the properties were opened on. With no answerProperties set the
        // properties stay as they were, so whatever was missing is still missing afterwards.
        s.webProperties = [this](QuestionnaireDesigner& d, int tab) {
            log << QStringLiteral("survey properties %1").arg(tab);
            if (answerProperties)
                answerProperties(*d.questionnaire()->Properties());
        };
        // The call is logged before it can fail, so a refused write still shows. On success a real
        // file is written, since the tests look for it on the disk and among the attachments.
        s.writeHandheldFile = [this](Questionnaire&, const QString& path) {
            log << QLatin1String("handheld ") + path;
            if (!handheldWorks)
                return false;
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write("handheld survey") > 0;
        };
        s.sendMail = [this](const QString& address, const QString& subject, const QString& body,
                         const QStringList& attachments) {
            mails.append({ address, subject, body, attachments });
        };
        s.publishToWeb = [this](QuestionnaireDesigner&) { log << QStringLiteral("publish to web"); };
        // The two ways of creating tables leave different log entries, which is how a test tells
        // which one the answer led to.
        s.createDataDictionaryHTTP
            = [this](QuestionnaireDesigner&) { log << QStringLiteral("tables through the web"); };
        s.createTablesODBC = [this](QuestionnaireDesigner&) { log << QStringLiteral("tables through ODBC"); };
        mBrandBefore = appBranding().CompanyNameShort;
    }
    void TearDown() override
    {
        appBranding().CompanyNameShort = mBrandBefore;
        appData().TempDir = mTempBefore;
        if (!mEditorBefore.has_value())
            appData().settings().setVal(QLatin1String(kDesignerWebEditorSetting), QString());
        DesignerFixture::TearDown();
    }

    // A designer whose Normal view holds the typed questionnaire, parsed.
    QuestionnaireDesigner* typed(const QString& text = QStringLiteral("Q. Age\n\tm Under 18\n\tm 18 or over"))
    {
        // Builds the model as a user would, by typing into the Normal view and parsing. The checks
        // here are EXPECTs because the ASSERT macros need a function returning void.
        QuestionnaireDesigner* w = newDesigner();
        // An empty path opens a questionnaire without a file, so its QueFilepath stays empty until
        // it is saved as a questionnaire file.
        EXPECT_TRUE(w->Af_OpenFile(QString()));
        w->TXNormal().setSelText(text);
        w->QD_Parse();
        EXPECT_TRUE(w->questionnaire());
        // Opening and parsing leave traces of their own; they are cleared so that a test counts
        // just what its own call did.
        log.clear();
        prompts().clear();
        parses = 0;
        return w;
    }

    // The same with the properties publishing needs, saved as the file name in the test's folder.
    QuestionnaireDesigner* saved(const QString& fileName = QStringLiteral("My Survey.que"))
    {
        // The address and the project id are what the checks before publishing ask for, so a
        // designer made here passes them without a dialog. The title turns up as the subject of a
        // mailed survey.
        QuestionnaireDesigner* w = typed();
        WebProperties& p = *w->questionnaire()->Properties();
        p.AdminEmail = QStringLiteral("admin@example.org");
        p.ProjectID = QStringLiteral("P1");
        p.SurveyTitle = QStringLiteral("Our Survey");
        // Saving gives the questionnaire its path and leaves it without unsaved changes, which the
        // publishing tests rely on. The default file name has a space and capitals on purpose: the
        // page made from it is expected as my_survey.htm.
        EXPECT_TRUE(w->QD_FileSave(at(fileName)));
        log.clear();
        prompts().clear();
        parses = 0;
        return w;
    }

    // A path in the test's root.
    static QString at(const QString& name) { return TestEnv::root() + QLatin1Char('/') + name; }

    // The texts of the messages shown since the last clear, in order. Icons and titles are checked
    // apart, where they matter.
    QStringList messages()
    {
        QStringList texts;
        for (const PromptMessage& m : prompts().messages())
            texts << m.text;
        return texts;
    }

    // Files and folders of the temporary folder, sorted by name. An empty list proves that an
    // output left nothing there.
    QStringList tempEntries() const
    {
        return QDir(appData().TempDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    // What the replaced services were asked to do, in the order of the calls; the test of the
    // checks adds what the dialog of missing properties asked.
    QStringList log;
    QString saveName;
    std::function<void(WebProperties&)> answerProperties;
    // When false, the handheld writer reports failure without touching the disk.
    bool handheldWorks = true;
    QList<SentMail> mails;
    std::optional<QString> mEditorBefore;

private:
    QString mTempBefore;
    QString mBrandBefore;
};

// Every type the save dialog can name, from a questionnaire that was never saved: only the
// questionnaire file saves the window's questionnaire; the exports write their file and leave the
// path, caption and changed state alone.
TEST_F(DesignerOutput, EachSaveTypeWritesItsFile)
{
    ASSERT_TRUE(emailInstructions(true));
    struct Case {
        const char* name;
        QString file; // chosen in the save dialog ("" cancels it)
        int view = 0; // the view chosen from the list, from 1 (0 cancels)
        QString projectId;
        bool result;
        bool written;
        QStringList messages;
        // An entry "handheld " is completed with the chosen path in the loop, as the test's folder
        // is not known when the table is written.
        QStringList log;
    };
    const QString invalid = QStringLiteral("Invalid File Extension");
    const QList<Case> cases = {
        { "Save As cancelled", QString(), 0, {}, false, false, {}, { "save dialog" } },
        { "questionnaire file", QStringLiteral("saved.que"), 0, {}, true, true, {}, { "save dialog" } },
        { "web page", QStringLiteral("page.htm"), 0, {}, true, true, {}, { "save dialog" } },
        { "web page in a folder that is not there", QStringLiteral("gone/page.htm"), 0, {}, false, false, {},
            { "save dialog" } },
        { "RTF of the E-mail view", QStringLiteral("mail.rtf"), 2, {}, true, true, {}, { "save dialog" } },
        { "Word of the Paper view", QStringLiteral("paper.doc"), 3, {}, true, true, {}, { "save dialog" } },
        { "text of the Normal view", QStringLiteral("normal.txt"), 1, {}, true, true, {}, { "save dialog" } },
        { "view list cancelled", QStringLiteral("none.asc"), 0, {}, false, false, {}, { "save dialog" } },
        { "handheld survey without a project id", QStringLiteral("survey.pml"), 0, {}, false, false,
            { "Please specify a Project ID" }, { "save dialog", "survey properties 0" } },
        { "handheld survey", QStringLiteral("survey.pml"), 0, QStringLiteral("P1"), true, true, {},
            { "save dialog", "handheld " } },
        { "server-side markup", QStringLiteral("survey.oml"), 0, {}, true, true, {}, { "save dialog" } },
        { "PDF", QStringLiteral("survey.pdf"), 0, {}, false, false, { invalid }, { "save dialog" } },
    };
    // Each case has a designer of its own, while the prompts, the log and the recent files are
    // shared and are cleared at the end of the pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestionnaireDesigner* w = typed();
        // What the E-mail view showed last is not what is saved.
        w->views().TXEmail().setText(QStringLiteral("stale view"));
        // This question is typed after the parse, so the model does not hold it yet. Finding
        // "Name" in a saved file proves that saving parsed the text again.
        w->TXNormal().setSelText(QStringLiteral("\nQ. Name\n\tName ___________"));
        w->questionnaire()->Properties()->ProjectID = c.projectId;
        const QString caption = w->caption();
        const QString path = c.file.isEmpty() ? QString() : at(c.file);
        saveName = path;
        // The view list comes only for the document types.
        const QString ext = QFileInfo(c.file).suffix();
        // A choice is queued for exactly the extensions that bring up the list of views. The row
        // "none.asc" queues 0, which cancels the list and with it the save.
        const bool viewList = QStringList({ "doc", "rtf", "txt", "asc" }).contains(ext);
        if (viewList)
            prompts().queueChoice(c.view);
        TestEnv::clearDiagnostics();
        // An empty path means there is no file yet, so the name comes from the save dialog, here
        // from saveName.
        const bool result = w->QD_FileSave(QString());

        EXPECT_EQ(result, c.result) << TestEnv::diagnostics().toStdString();
        EXPECT_EQ(path.isEmpty() ? false : QFileInfo(path).isFile(), c.written);
        EXPECT_EQ(messages(), c.messages);
        // Fills in the path the handheld writer must have been given, which is the very file
        // chosen in the dialog.
        QStringList expectedLog = c.log;
        if (!expectedLog.isEmpty() && expectedLog.last() == QLatin1String("handheld "))
            expectedLog.last() += path;
        EXPECT_EQ(log, expectedLog);
        // The parse runs only once there is a file name.
        EXPECT_EQ(parses, path.isEmpty() ? 0 : 1);
        const bool questionnaireFile = c.file.endsWith(QLatin1String(".que"));
        // Saving as a questionnaire makes the file the window's own: path, caption and recent
        // files follow, and nothing is left unsaved.
        if (questionnaireFile) {
            EXPECT_EQ(w->questionnaire()->QueFilepath, path);
            EXPECT_EQ(w->caption(), QStringLiteral("saved.que"));
            EXPECT_EQ(RecentFiles_Name(1), path);
            EXPECT_FALSE(w->hasUnsavedChanges());
            EXPECT_TRUE(readAll(path).contains(QLatin1String("Name"))) << "the typed question is in the file";
        } else {
            // Holds for the exports that succeeded and for the saves that failed or were cancelled
            // alike: the window still has a questionnaire without a file.
            EXPECT_EQ(w->questionnaire()->QueFilepath, QString());
            EXPECT_EQ(w->caption(), caption);
            EXPECT_TRUE(w->hasUnsavedChanges());
        }
        // The one row that chooses view 2. Its file must come from the model and not from what the
        // E-mail view happens to show.
        if (c.view == 2) {
            const QString saved = readAll(path);
            EXPECT_FALSE(saved.contains(QLatin1String("stale view")));
            EXPECT_TRUE(saved.contains(QLatin1String("Name"))) << "the survey made from the model, typed question too";
        }
        if (c.file.endsWith(QLatin1String(".pml")) && !c.written) {
            // value(0) gives a default message when the list is empty, so a missing message fails
            // the check instead of reading past the list.
            EXPECT_EQ(prompts().messages().value(0).icon, PromptIcon::Information);
        }
        EXPECT_EQ(prompts().lists().size(), viewList ? 1 : 0);
        // The recent files outlast the designer; left in place, an entry of this case could be
        // mistaken for one of the next.
        RecentFiles_Clear();
        log.clear();
        prompts().clear();
        parses = 0;
    }
}

TEST_F(DesignerOutput, PublishWithWordOpensAWordDocumentOfTheChosenView)
{
    QuestionnaireDesigner* w = typed();
    QList<QUrl> opened;
    // The opener records the address instead of starting a program, and returns true so that the
    // opening counts as done.
    const ShellUrlOpener previous = Shell_SetUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    prompts().queueChoice(3); // the Paper view
    w->QD_PublishWithWord();
    // Put back before the first ASSERT, which may leave the test: the recording opener refers to
    // the local list and must not outlive it.
    Shell_SetUrlOpener(previous);
    ASSERT_EQ(opened.size(), 1) << TestEnv::diagnostics().toStdString();
    const QString file = opened.first().toLocalFile();
    EXPECT_TRUE(file.endsWith(QLatin1String(".docx"))) << file.toStdString();
    // Checks the file as an Office package first; reading the text below would not show a fault in
    // the other parts.
    EXPECT_EQ(TestEnv::officePackageFaults(file), QStringList());
    // A .docx file is a zip archive with its text in word/document.xml, so the typed answer can be
    // looked for there without a word processor.
    ZipArchive zip;
    zip.openRead(file);
    const QString document = QString::fromUtf8(zip.read(QStringLiteral("word/document.xml")));
    EXPECT_TRUE(document.contains(QLatin1String("Under 18"))) << document.toStdString();
}

// After an export the questionnaire is still unsaved: Save asks for a questionnaire file.
TEST_F(DesignerOutput, ALaterSaveOfAnExportedQuestionnaireStillAsks)
{
    QuestionnaireDesigner* w = typed();
    // The web page is written, but the questionnaire's own path stays empty. Passing that empty
    // path to the second save brings up the dialog again, and the empty saveName cancels it.
    saveName = at(QStringLiteral("page.htm"));
    ASSERT_TRUE(w->QD_FileSave(QString()));
    log.clear();
    saveName = QString();
    EXPECT_FALSE(w->QD_FileSave(w->questionnaire()->QueFilepath));
    EXPECT_EQ(log, QStringList { QStringLiteral("save dialog") });
}

TEST_F(DesignerOutput, TheSaveDialogOffersTheTypesOfTheBrand)
{
    EXPECT_EQ(DesignerSaveExtensions().extensions, QStringLiteral("que|doc|rtf|htm|txt|pml|oml"));
    EXPECT_EQ(DesignerSaveExtensions().defaultExtension, QStringLiteral("que"));
    // Five bars separate six ways of sending. The other brand has four bars and so five ways, the
    // one naming the host being left out.
    EXPECT_EQ(DesignerSendWays().count(QLatin1Char('|')), 5);
    // Another company name stands for another brand; TearDown puts the old one back.
    appBranding().CompanyNameShort = QStringLiteral("Partner");
    EXPECT_EQ(DesignerSaveExtensions().extensions, QStringLiteral("que|doc|rtf|htm"));
    EXPECT_EQ(DesignerSaveExtensions().defaultExtension, appBranding().FileExtension);
    EXPECT_EQ(DesignerSendWays().count(QLatin1Char('|')), 4);
    EXPECT_FALSE(DesignerSendWays().contains(QLatin1String("to host")));
}

// The checks before previewing and publishing: what is missing is asked for together in one
// dialog, answered here as a user would (the boxes it shows filled, or Cancel).
TEST_F(DesignerOutput, TheChecksAskForWhatIsMissingTogetherAndOfferTheRemedy)
{
    // Each tabbed line with a blank is one topic of the question. The limit is three, so this text
    // is one over it and the next one just within it.
    const QString fourFields = QStringLiteral("Q. Key\n\tFirst ____\n\tSecond ____\n\tThird ____\n\tFourth ____");
    const QString threeFields = QStringLiteral("Q. Key\n\tFirst ____\n\tSecond ____\n\tThird ____");
    // Turns the key text into a questionnaire of two questions. Alone, the question with four
    // fields is accepted, as the row "a single question of 4 fields" shows.
    const QString another = QStringLiteral("\nQ. Other\n\tm Yes\n\tm No");
    using Answers = QList<std::pair<QString, QString>>; // box, text typed; none: Cancel
    struct Case {
        const char* name;
        QString text;
        std::function<void(WebProperties&)> before;
        Answers answers;
        // When true, the questionnaire gets a path before the check, so the request to save does
        // not come up.
        bool saved;
        QString saveAs; // the save dialog's answer for a never-saved questionnaire
        bool result;
        QStringList messages;
        QStringList log;
    };
    const auto complete = [](WebProperties& p) {
        p.AdminEmail = QStringLiteral("admin@example.org");
        p.ProjectID = QStringLiteral("P1");
    };
    // One state in which the first question must serve as the key: responses stored to a named
    // table with survey type 2. The project id and the address are filled too, so the dialog does
    // not come up first.
    const auto keyed = [complete](WebProperties& p) {
        complete(p);
        p.StoreToTable = true;
        p.SurveyType = 2;
        p.setTableName(QStringLiteral("responses"));
    };
    // Response handling 1 together with storing to a table is what makes the table name required;
    // neither the project id nor the address is set here.
    const auto toTable = [](WebProperties& p) {
        p.setResponseHandling(1);
        p.StoreToTable = true;
    };
    // The question typed as "Q. Key" appears in the message under the name QKey.
    const QString keyMessage
        = QStringLiteral("Zazarezi Question QKey may contain at most 3 topics.\r\nPlease go back and correct.");
    // The rows differ in what is missing, in how the dialog is answered and in whether there is a
    // file. An empty text stands for the default questionnaire of typed().
    const QList<Case> cases = {
        { "complete, handling 0, no table name", QString(), complete, {}, true, {}, true, {}, {} },
        { "only the address missing, given", QString(), [](WebProperties& p) { p.ProjectID = QStringLiteral("P1"); },
            { { "AdminEmail", "admin@example.org" } }, true, {}, true, {}, { "asked AdminEmail" } },
        { "everything missing, cancelled", QString(), [](WebProperties&) {}, {}, true, {}, false, {},
            { "asked ProjectID AdminEmail" } },
        // All three at once, once: no second round.
        { "everything missing with a table, given", QString(), toTable,
            { { "ProjectID", "P1" }, { "AdminEmail", "admin@example.org" }, { "TableName", "travel 24" } }, true, {},
            true, {}, { "asked ProjectID AdminEmail TableName" } },
        { "a bad address is refused in the dialog", QString(),
            [](WebProperties& p) { p.ProjectID = QStringLiteral("P1"); }, { { "AdminEmail", "admin" } }, true, {},
            false, {},
            { "asked AdminEmail",
                "refused: Please enter the administrator's e-mail address, such as name@example.org." } },
        { "handling 1 storing to a table without a name, cancelled", QString(),
            [complete, toTable](WebProperties& p) {
                complete(p);
                toTable(p);
            },
            {}, true, {}, false, {}, { "asked TableName" } },
        { "handling 0 storing to a table without a name", QString(),
            [complete](WebProperties& p) {
                // The same storage as in the row before but with handling 0: the missing table
                // name is not asked for and the check passes.
                complete(p);
                p.setResponseHandling(0);
                p.StoreToTable = true;
            },
            {}, true, {}, true, {}, {} },
        { "key question of 4 fields", fourFields + another, keyed, {}, true, {}, false, { keyMessage }, {} },
        { "key question of 4 fields, resuming", fourFields + another,
            [keyed](WebProperties& p) {
                // keyed sets survey type 2, so the type is overwritten after it. With type 0,
                // AllowUserKeys alone brings the limit on the key question into force.
                keyed(p);
                p.SurveyType = 0;
                p.AllowUserKeys = true;
            },
            {}, true, {}, false, { keyMessage }, {} },
        { "key question of 3 fields", threeFields + another, keyed, {}, true, {}, true, {}, {} },
        { "a single question of 4 fields", fourFields, keyed, {}, true, {}, true, {}, {} },
        { "never saved, the save dialog cancelled", QString(), complete, {}, false, QString(), false,
            { "Please save your Questionnaire" }, { "save dialog" } },
        { "never saved, saved in the dialog", QString(), complete, {}, false, QStringLiteral("checked.que"), true,
            { "Please save your Questionnaire" }, { "save dialog" } },
        // The key question comes before the save request.
        { "never saved, key question of 4 fields", fourFields + another, keyed, {}, false, QString(), false,
            { keyMessage }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The response handling belongs to the environment every questionnaire bound to it
        // shares: each case has an environment of its own, as each user would (the fixture puts
        // the default back).
        auto environment = std::make_shared<WebEnvironment>();
        environment->Name = QStringLiteral("Test");
        // Set before typed() makes the questionnaire, so that the new questionnaire takes this
        // environment and not the one changed by the case before.
        environments().DefaultEnvironment = environment;
        QuestionnaireDesigner* w = c.text.isEmpty() ? typed() : typed(c.text);
        // The properties are changed after the parse, directly in the model and without a dialog.
        c.before(*w->questionnaire()->Properties());
        // Just the path is set and no file is written there; having a path is enough for these
        // cases to count as saved.
        if (c.saved)
            w->questionnaire()->QueFilepath = at(QStringLiteral("there.que"));
        saveName = c.saveAs.isEmpty() ? QString() : at(c.saveAs);
        // The dialog of what is missing, answered once it is up.
        QTimer answer;
        // The check runs a modal dialog and does not return until it is closed, so the answer has
        // to come from a timer that fires inside the dialog's own event loop.
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* d = QApplication::activeModalWidget();
            // The timer also fires before the dialog is up; those ticks are passed over and the
            // next one looks again.
            if (!d || d->objectName() != QLatin1String("MissingPropertiesDialog") || !d->isVisible())
                return;
            // Stopped before anything is typed, so that a later tick cannot start a second answer
            // while this one is being given.
            answer.stop();
            QStringList asked;
            // The dialog has a box just for what is missing, so the boxes found are what was
            // asked. The fixed order of the names makes the log entry comparable.
            for (const char* box : { "ProjectID", "AdminEmail", "TableName" })
                if (d->findChild<QLineEdit*>(QLatin1String(box)))
                    asked << QLatin1String(box);
            log << QLatin1String("asked ") + asked.join(u' ');
            if (c.answers.isEmpty()) {
                d->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
                return;
            }
            // The text is typed key by key, so the box treats it as a user's input: "travel 24" is
            // corrected on the way and ends up as TRAVEL_24.
            for (const auto& [box, text] : c.answers) {
                auto* edit = d->findChild<QLineEdit*>(box);
                edit->clear();
                QTest::keyClicks(edit, text);
            }
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            // A dialog still open after OK has refused the input. Its reason is logged, and Cancel
            // then closes it; otherwise the check would wait for ever.
            if (d->isVisible()) {
                log << QLatin1String("refused: ") + d->findChild<QLabel*>(QStringLiteral("LblProblem"))->text();
                d->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
            }
        });
        // Must run before the check is called, as that call blocks while the dialog is open.
        answer.start();

        EXPECT_EQ(w->QD_ValidForPublishing(), c.result);
        // In the cases without a dialog the timer is still running here, as nothing was found to
        // answer.
        answer.stop();
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(log, c.log);
        for (const PromptMessage& m : prompts().messages()) {
            EXPECT_EQ(m.icon, PromptIcon::Information);
            EXPECT_EQ(m.title, appBranding().ProductNameLong);
        }
        const WebProperties& p = *w->questionnaire()->Properties();
        // Looks at the properties when the dialog was filled in and accepted. Refused or cancelled
        // input is covered by the result and the log.
        if (c.result && !c.answers.isEmpty()) {
            EXPECT_EQ(p.AdminEmail, QStringLiteral("admin@example.org"));
            EXPECT_EQ(p.ProjectID, QStringLiteral("P1"));
            EXPECT_TRUE(w->questionnaire()->IsDirty);
            // The table name, where it was asked, corrected as it was typed, as in the survey
            // properties; else left as it was.
            const bool tableAsked = std::any_of(c.answers.begin(), c.answers.end(),
                [](const auto& a) { return a.first == QLatin1String("TableName"); });
            EXPECT_EQ(p.TableName(), tableAsked ? QStringLiteral("TRAVEL_24") : QString());
        }
        // The save dialog's answer must have led to a real file, not just to a path in the
        // questionnaire.
        if (!c.saveAs.isEmpty()) {
            EXPECT_TRUE(QFileInfo(saveName).isFile());
        }
    }
}

// The typed key question really is a fill-in question of four fields, as the check reads it.
TEST_F(DesignerOutput, TheTypedKeyQuestionHasItsFields)
{
    // Guards the rows above: if the typed text were read as another kind of question, the limit on
    // topics would not be tested at all.
    QuestionnaireDesigner* w
        = typed(QStringLiteral("Q. Key\n\tFirst ____\n\tSecond ____\n\tThird ____\n\tFourth ____\nQ. Other\n\tm Yes"));
    ASSERT_EQ(w->questionnaire()->Questions()->Count(), 2);
    // Items count from 1, so this is the question typed first.
    const auto first = w->questionnaire()->Questions()->Item(1);
    EXPECT_EQ(first->XMLType(), QStringLiteral("text"));
    ASSERT_TRUE(first->Topics());
    EXPECT_EQ(first->Topics()->Count(), 4);
}

// Publishing asks once about the tables, the first time a questionnaire naming one is published.
TEST_F(DesignerOutput, TheTableQuestionIsAskedOnce)
{
    struct Case {
        const char* name;
        QString table;
        bool tablesCreated;
        // Choices count from 1: 1 is the Web and 2 is ODBC, in the order of the list checked
        // below.
        int answer; // in the table question, 0 Cancel
        QStringList log;
        bool asked;
    };
    const QList<Case> cases = {
        { "using the Web", QStringLiteral("responses"), false, 1, { "publish to web", "tables through the web" },
            true },
        { "using ODBC", QStringLiteral("responses"), false, 2, { "publish to web", "tables through ODBC" }, true },
        { "Cancel", QStringLiteral("responses"), false, 0, { "publish to web" }, true },
        { "no table name", QString(), false, 1, { "publish to web" }, false },
        { "tables created already", QStringLiteral("responses"), true, 1, { "publish to web" }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestionnaireDesigner* w = saved();
        WebProperties& p = *w->questionnaire()->Properties();
        p.setTableName(c.table);
        p.TablesCreated = c.tablesCreated;
        // The two properties were set directly, which does not count as a change. Unsaved changes
        // found after publishing therefore come from publishing itself.
        ASSERT_FALSE(w->hasUnsavedChanges());
        prompts().queueChoice(c.answer);
        w->QD_Publish();
        // The survey goes out first and the tables come after it; Cancel in the question drops the
        // tables but not the publishing.
        EXPECT_EQ(log, c.log);
        // An ASSERT, since the first list is read by its index right below.
        ASSERT_EQ(prompts().lists().size(), c.asked ? 1 : 0);
        if (c.asked) {
            const PromptList& list = prompts().lists()[0];
            EXPECT_EQ(list.title, QStringLiteral("Do you want to create the tables now?"));
            EXPECT_EQ(list.choices, QStringList({ QStringLiteral("using the Web"), QStringLiteral("using ODBC") }));
            EXPECT_EQ(list.picture, 15);
        }
        // The flag records that the question was put, not what was answered: it is set after
        // Cancel too, and stays unset where there was no table name or the tables existed.
        EXPECT_EQ(w->questionnaire()->Properties()->Published, c.asked);
        // The flag is a change of the questionnaire, saved with it.
        EXPECT_EQ(w->hasUnsavedChanges(), c.asked);

        // The next publish does not ask again, whatever the answer was.
        log.clear();
        prompts().clear();
        // The same questionnaire again with no choice queued. Its one log entry shows that the
        // tables are not created a second time either.
        w->QD_Publish();
        EXPECT_EQ(log, QStringList { QStringLiteral("publish to web") });
        EXPECT_TRUE(prompts().lists().isEmpty());
    }
}

// The Published flag reaches the file, so that a reopened questionnaire is not asked again.
TEST_F(DesignerOutput, ThePublishedFlagIsSavedWithTheQuestionnaire)
{
    QuestionnaireDesigner* w = saved();
    w->questionnaire()->Properties()->setTableName(QStringLiteral("responses"));
    // Cancel is the answer that leaves no other trace, so the flag alone has to carry the
    // information into the file.
    prompts().queueChoice(0);
    w->QD_Publish();
    ASSERT_TRUE(w->QD_FileSave(w->questionnaire()->QueFilepath));
    // A second designer reads the file afresh, so the flag cannot come from the first one's
    // memory.
    QuestionnaireDesigner* again = newDesigner();
    ASSERT_TRUE(again->Af_OpenFile(w->questionnaire()->QueFilepath));
    EXPECT_TRUE(again->questionnaire()->Properties()->Published);
}

// Without a web page editor nothing is parsed or written; with one, the pages go into a new
// folder that the editor is started on.
TEST_F(DesignerOutput, TheWebEditorGetsAFolderOfPages)
{
    QuestionnaireDesigner* w = saved();
    const QString key = QLatin1String(kDesignerWebEditorSetting);
    if (appData().settings().isPresent(key))
        mEditorBefore = appData().settings().getStr(key, QString());
    // Two ways of having no editor: the setting is empty, or it names a file that does not exist.
    // Both must give the same message.
    for (const QString& editor : { QString(), at(QStringLiteral("no-such-editor")) }) {
        SCOPED_TRACE(editor.toStdString());
        appData().settings().setVal(key, editor);
        // A change that a parse would have to pick up. The count of 0 shows that the editor is
        // looked for before any work is done.
        w->TXNormal().setSelText(QStringLiteral("\nQ. Later\n\tm Yes"));
        parses = 0;
        prompts().clear();
        w->QD_FormatWithFrontpage();
        EXPECT_EQ(
            messages(), QStringList { QStringLiteral("Microsoft FrontPage must be installed to use this feature") });
        EXPECT_EQ(parses, 0);
        EXPECT_EQ(tempEntries(), QStringList());
    }

    // An editor that notes the folder it was started on.
    const QString editor = at(QStringLiteral("editor.sh"));
    const QString noted = at(QStringLiteral("opened.txt"));
    // The script lists the folder it is given into a .part file and then renames it. The final
    // name thus appears with its whole content, and the wait below cannot read half a list.
    TestEnv::writeBytes(editor,
        QByteArray("#!/bin/sh\nls \"$1\" > '") + noted.toUtf8() + ".part' && mv '" + noted.toUtf8() + ".part' '"
            + noted.toUtf8() + "'\n");
    // The system does not start a script without the execute permission, which a newly written
    // file lacks.
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    appData().settings().setVal(key, editor);
    prompts().clear();
    w->QD_FormatWithFrontpage();
    EXPECT_EQ(messages(), QStringList());
    // The pages go into one new folder ending in .PUB; the failed attempts before must not have
    // left another.
    const QStringList folders = QDir(appData().TempDir).entryList({ QStringLiteral("*.PUB") }, QDir::Dirs);
    ASSERT_EQ(folders.size(), 1);
    // The editor runs on its own: wait for what it writes (at most a minute, for a hang).
    for (int i = 0; i < 6000 && !QFileInfo(noted).size(); ++i)
        QThread::msleep(10);
    // What the script saw when it was started must equal what is in the folder now, so the pages
    // were all written before the editor was called.
    const QStringList pages = readAll(noted).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(pages, QDir(appData().TempDir + folders[0]).entryList(QDir::Files, QDir::Name));
    EXPECT_TRUE(pages.contains(QStringLiteral("my_survey.htm"))) << pages.join(u' ').toStdString();
}

// The handheld survey's file name stays in its folder whatever the project id holds.
TEST_F(DesignerOutput, TheHandheldFileIsNamedAfterASafeProjectId)
{
    // What comes before the last slash or backslash is dropped, so "../x" gives x.PML. Where
    // nothing usable is left, as with "a/b/", ".." or an empty id, the name is Survey.PML. Outer
    // spaces and the tab inside a name are removed.
    const struct {
        const char* id;
        const char* file;
    } cases[] = {
        { "P1", "P1.PML" },
        { "../x", "x.PML" },
        { "..\\..\\x", "x.PML" },
        { "a/b/", "Survey.PML" },
        { "..", "Survey.PML" },
        { " spaced ", "spaced.PML" },
        { "tab\there", "tabhere.PML" },
        { "", "Survey.PML" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesignerHandheldFileName(QString::fromUtf8(c.id)), QString::fromUtf8(c.file)) << c.id;
}

// The six ways of sending, each with the new message it gives the mail program.
TEST_F(DesignerOutput, EachWayOfSendingBuildsItsMessage)
{
    ASSERT_TRUE(emailInstructions(true));
    const QString ways = DesignerSendWays();
    const QStringList wayList = ways.split(QLatin1Char('|'));
    // The loop reads the list by index for six ways, so a shorter list has to stop the test here.
    ASSERT_EQ(wayList.size(), 6);
    const QString templ = at(QStringLiteral("template.htm"));
    // The template needs to exist on the disk for way 4, because a file that is missing is left
    // out of the attachments.
    TestEnv::writeBytes(templ, "<html></html>");
    // The ways count from 1 as in the prompt, the list of names from 0.
    for (int way = 1; way <= 6; ++way) {
        SCOPED_TRACE(wayList[way - 1].toStdString());
        QuestionnaireDesigner* w = saved();
        WebProperties& p = *w->questionnaire()->Properties();
        // No style sheet has this name. The send must go on without it and without a message,
        // whichever way is chosen.
        p.StyleSheet = QStringLiteral("no such style");
        p.setTemplatePath(way == 4 ? templ : at(QStringLiteral("missing.htm")));
        mails.clear();
        prompts().queueChoice(way);
        w->QD_FileSend();
        ASSERT_EQ(prompts().lists().size(), 1);
        EXPECT_EQ(prompts().lists()[0].title, QStringLiteral("Send Questionnaire"));
        EXPECT_EQ(prompts().lists()[0].choices, wayList);
        EXPECT_EQ(messages(), QStringList());
        // One message for each way, however many files it carries; the checks below refer to this
        // one.
        ASSERT_EQ(mails.size(), 1);
        const SentMail& m = mails[0];
        const QStringList pub = QDir(appData().TempDir).entryList({ QStringLiteral("*.PUB") }, QDir::Dirs);
        switch (way) {
        // The survey as plain text in the body. Nothing is attached, and so nothing may be written
        // to the temporary folder.
        case 1:
            EXPECT_EQ(m.address, QString());
            EXPECT_EQ(m.subject, QStringLiteral("Our Survey"));
            EXPECT_EQ(m.body, GenText(prompts(), *w->questionnaire(), false));
            EXPECT_TRUE(m.body.contains(QLatin1String("Under 18")));
            EXPECT_EQ(m.attachments, QStringList());
            EXPECT_EQ(tempEntries(), QStringList());
            break;
        // One page goes as the single attachment, without subject or text.
        case 2:
            EXPECT_EQ(m.subject, QString());
            EXPECT_EQ(m.body, QString());
            ASSERT_EQ(m.attachments.size(), 1);
            EXPECT_EQ(QFileInfo(m.attachments[0]).fileName(), QStringLiteral("my_survey.htm"));
            EXPECT_TRUE(QFileInfo(m.attachments[0]).isFile());
            break;
        // Both ways attach every file of the .PUB folder, the page with all that belongs to it.
        // They differ in the address, which is empty for way 3 and filled for way 5.
        case 3:
        case 5: {
            ASSERT_EQ(pub.size(), 1);
            QStringList every;
            for (const QString& name : QDir(appData().TempDir + pub[0]).entryList(QDir::Files, QDir::Name))
                every << appData().TempDir + pub[0] + QLatin1Char('/') + name;
            EXPECT_EQ(m.attachments, every);
            EXPECT_TRUE(every.contains(appData().TempDir + pub[0] + QLatin1String("/my_survey.htm")))
                << every.join(u' ').toStdString();
            EXPECT_EQ(m.address.isEmpty(), way == 3);
            EXPECT_EQ(m.body, QString());
            break;
        }
        case 4:
            // The missing style sheet is left out; the questionnaire and the template go.
            EXPECT_EQ(m.attachments, QStringList({ w->questionnaire()->QueFilepath, templ }));
            break;
        // The handheld survey is named after the project id, P1, and lies in a folder ending in
        // .PPC; the body tells the receiver how to install it.
        case 6: {
            const QStringList ppc = QDir(appData().TempDir).entryList({ QStringLiteral("*.PPC") }, QDir::Dirs);
            ASSERT_EQ(ppc.size(), 1);
            EXPECT_EQ(m.attachments, QStringList { appData().TempDir + ppc[0] + QLatin1String("/P1.PML") });
            // The split keeps empty parts, so the text after the last line break counts as a part
            // as well: the last index, 23, must be empty.
            const QStringList lines = m.body.split(QStringLiteral("\r\n"));
            ASSERT_EQ(lines.size(), 24) << "23 lines, each ending in a line break";
            EXPECT_EQ(lines[0], QStringLiteral("From your Pocket PC:"));
            EXPECT_EQ(lines[2], QString());
            EXPECT_EQ(lines[5], QStringLiteral("Change the Folder to \"My Surveys\" and select OK."));
            EXPECT_EQ(lines[17], QString());
            EXPECT_EQ(lines[18], QString());
            EXPECT_EQ(lines[19], QStringLiteral("PalmOS Users"));
            EXPECT_EQ(lines[22], QStringLiteral("After saving the attachment, then perform a HotSync operation."));
            EXPECT_EQ(lines[23], QString());
            break;
        }
        }
        // The next way expects exactly one folder of its kind, so the leftovers go. The removal
        // takes the temporary folder itself too, which is why it is made again.
        QDir(appData().TempDir).removeRecursively();
        QDir().mkpath(appData().TempDir);
    }
}

// The ways that end without a message: Cancel in the list, a check that fails, a handheld file
// that was not written; and attachments whose path the mail program would split.
TEST_F(DesignerOutput, SendingEndsWithoutAMessageWhenNothingIsToBeSent)
{
    {
        SCOPED_TRACE("Cancel in the list");
        QuestionnaireDesigner* w = saved();
        prompts().queueChoice(0);
        w->QD_FileSend();
        EXPECT_EQ(prompts().lists().size(), 1);
        EXPECT_TRUE(mails.isEmpty());
        // The list comes before any file is made, so cancelling it leaves the temporary folder
        // empty.
        EXPECT_EQ(tempEntries(), QStringList());
    }
    {
        SCOPED_TRACE("the handheld writer fails");
        QuestionnaireDesigner* w = saved();
        handheldWorks = false;
        prompts().queueChoice(6);
        w->QD_FileSend();
        EXPECT_TRUE(mails.isEmpty());
        // The failed write ends the sending without a message from the designer itself.
        EXPECT_EQ(messages(), QStringList());
        // Switched back at once, since the next block needs the writer to produce its file.
        handheldWorks = true;
    }
    {
        SCOPED_TRACE("a project id naming another folder");
        QuestionnaireDesigner* w = saved();
        // The id holds a way out of the folder. The attachment must still be x.PML inside the .PPC
        // folder.
        w->questionnaire()->Properties()->ProjectID = QStringLiteral("../x");
        prompts().queueChoice(6);
        w->QD_FileSend();
        ASSERT_EQ(mails.size(), 1);
        ASSERT_EQ(mails[0].attachments.size(), 1);
        const QFileInfo file(mails[0].attachments[0]);
        EXPECT_EQ(file.fileName(), QStringLiteral("x.PML"));
        EXPECT_TRUE(file.absolutePath().endsWith(QLatin1String(".PPC")));
        EXPECT_TRUE(file.isFile());
        // The blocks share the list of mails, and the ones below expect it to be empty.
        mails.clear();
    }
    {
        SCOPED_TRACE("the check fails");
        // No project id nor address: the dialog asking for them is cancelled.
        QuestionnaireDesigner* w = typed();
        // Proves that the dialog did come up; without it, a send that ended for another reason
        // would pass as well.
        bool asked = false;
        QTimer cancel;
        cancel.setInterval(10);
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d || d->objectName() != QLatin1String("MissingPropertiesDialog") || !d->isVisible())
                return;
            asked = true;
            d->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        // Started before the send, which blocks inside the modal dialog until the timer's Cancel
        // closes it.
        cancel.start();
        w->QD_FileSend();
        cancel.stop();
        EXPECT_TRUE(asked);
        // The check comes before the choice of a way, so after a failed check the list is not
        // shown.
        EXPECT_TRUE(prompts().lists().isEmpty());
        EXPECT_TRUE(mails.isEmpty());
    }
    {
        SCOPED_TRACE("a questionnaire file whose path holds |");
        // Way 4 attaches the questionnaire file itself, so the bar in its name reaches the list of
        // attachments.
        QuestionnaireDesigner* w = saved(QStringLiteral("a|b.que"));
        prompts().queueChoice(4);
        w->QD_FileSend();
        EXPECT_TRUE(mails.isEmpty());
        // Nothing is sent, and the one message names the file, so the user can see which path
        // stood in the way.
        ASSERT_EQ(prompts().messages().size(), 1);
        EXPECT_TRUE(messages()[0].contains(QLatin1String("a|b.que")));
    }
}

} // namespace
