// Every Save As of the program made by its composition root, driven through its window's
// commands offscreen: questionnaires, presentations, chart formats, invitations, respondent
// exports, response exports, pictures pasted into a questionnaire and scanner lists. The same
// three turns for each: a name in a folder that does not exist is refused in the dialog before
// anything is written; a save that fails (a full disk) says what was not saved, and the next Save
// asks for a name again; a name typed without an extension is saved with the extension of the
// type chosen in the dialog, so that the file is found again as that kind.
#define QUORVEX_MODEL_TEST_DATA_DIR QUORVEX_TEST_DATA_DIR "/../../../model/tests/data"

#include "DesignersWithoutBrowser.h"
#include "app/QuorvexerServices.h"
#include "host/ScriptedPrompter.h"
#include "mainwindow/tests/MainWindowTestSupport.h"
#include "presentations/tests/PresentationWindowFixture.h"
#include "reports/tests/SlideMarkupTestSupport.h"

#include "appenv/ApplicationData.h"
#include "appenv/tests/MailComponentGuard.h"
#include "dataview/DatabaseView.h"
#include "designer/QuestionnaireDesigner.h"
#include "handheld/ACScannerProperties.h"
#include "handhelddialogs/ListBuilder.h"
#include "host/Win1252.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/Grid.h"
#include "invitations/InvitationList.h"
#include "invitations/InvitationManager.h"
#include "invitations/InvitationMessage.h"
#include "mainwindow/RecentFiles.h"
#include "model/Questionnaire.h"
#include "platform/tests/DialogTestSupport.h"
#include "presentations/frmPreso.h"
#include "reports/SlideViews.h"
#include "testsupport/TestHelpers.h"
#include "wizard/frmWizard.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace {

using namespace PresentationWindowTest;

class SaveAs : public SlideTest::SurveyFixture {
protected:
    void SetUp() override
    {
        SlideTest::SurveyFixture::SetUp();
        database = store->DataSource();
        // The response window opens the database itself.
        store->CloseConnection();
        // An installation of the test's own: the wizards keep their answers beside their scripts.
        installation.emplace();
        services = std::make_unique<QuorvexerServices>(prompts);
        program = std::make_unique<MainWindowTest::StartedProgram>(
            MainWindowTest::kNoHomePage, QStringList {}, [this] { return services->makeMainWindow(); }, &prompts);
        AppTest::useDesignersWithoutBrowser(*services);
        notes = TestEnv::freshDir(QStringLiteral("notes")) + QStringLiteral("/notes.txt");
        TestEnv::writeBytes(notes, "Which colour do you like?\r\n");
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        program.reset();
        services.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        installation.reset();
        appData().Initialize(prompter());
        SlideTest::SurveyFixture::TearDown();
    }

public:
    // The commands of the table below drive the program through these.
    frmMain& main() { return *program->window; }
    void activate(QWidget* window)
    {
        main().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
        QCoreApplication::processEvents();
    }
    // The document window of the class made last.
    template <typename W> W* newest()
    {
        const QList<W*> windows = program->windows<W>();
        return windows.isEmpty() ? nullptr : windows.last();
    }
    // A new questionnaire: a text document opened in the designer, which has no file of its own
    // until it is saved.
    QuestionnaireDesigner* newQuestionnaire()
    {
        EXPECT_TRUE(Win_FileOpen(notes));
        QCoreApplication::processEvents();
        QuestionnaireDesigner* designer = newest<QuestionnaireDesigner>();
        if (designer)
            activate(designer);
        return designer;
    }
    // The questionnaire made first (made now when there is none).
    QuestionnaireDesigner* questionnaire()
    {
        const QList<QuestionnaireDesigner*> open = program->windows<QuestionnaireDesigner>();
        if (open.isEmpty())
            return newQuestionnaire();
        activate(open.first());
        return open.first();
    }
    // The response window on the survey database (opened once).
    DatabaseView* responses()
    {
        if (program->windows<DatabaseView>().isEmpty()) {
            EXPECT_TRUE(Win_FileOpen(database));
            QCoreApplication::processEvents();
        }
        DatabaseView* view = newest<DatabaseView>();
        if (view)
            activate(view);
        return view;
    }
    // A presentation of the survey's questions, made by the automatic presentation.
    frmPreso* presentation()
    {
        if (frmPreso* open = newest<frmPreso>()) {
            activate(open);
            return open;
        }
        DatabaseView* view = responses();
        if (!view)
            return nullptr;
        TestEnv::writeBytes(QDir(appData().ReservedDir).filePath(QStringLiteral("autopres.wzf")),
            Win1252::encode(answerFileText(kAutomaticPresentation)));
        whenWizard([](frmWizard& w) { finishWizard(w); });
        program->click("miOPresentation");
        return newest<frmPreso>();
    }
    // An invitation of the rich questionnaire with a subject typed and one respondent
    // (File > New > Survey Invitation, the questionnaire chosen in the open dialog).
    InvitationManager* invitation()
    {
        if (InvitationManager* open = newest<InvitationManager>()) {
            activate(open);
            return open;
        }
        DialogTest::whenFileDialogChooses(SlideTest::richQuestionnairePath());
        program->click("miFNewSurveyInvitation");
        InvitationManager* window = newest<InvitationManager>();
        if (!window)
            return nullptr;
        activate(window);
        QTest::keyClicks(window->message().txtSubject(), QStringLiteral("Tour"));
        EXPECT_TRUE(window->switchToTab(InvitationManager::ListTab));
        window->list().grid().setRows(2);
        window->list().grid().setRowTexts(1, { QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("a@x.org") });
        window->UpdateMenus();
        return window;
    }
    // The scanner survey settings of a new questionnaire in the scanner-panel variant, shown; `act`
    // runs on the dialog, which is closed with Cancel afterwards.
    // The survey's panelist list is the file given, when one is.
    void onScannerSettings(const std::function<void(QDialog&)>& act, const QString& panelists = QString())
    {
        appData().IsDOZedorid = true;
        QuestionnaireDesigner* designer = newQuestionnaire();
        ASSERT_NE(designer, nullptr);
        if (!designer->questionnaire()->ScannerProperties())
            designer->questionnaire()->setScannerProperties(std::make_shared<ACScannerProperties>());
        designer->questionnaire()->ScannerProperties()->PanelistFile = panelists;
        DialogTest::whenModal([&](QWidget* dialog) {
            act(*qobject_cast<QDialog*>(dialog));
            DialogTest::child<QPushButton>(dialog, "cmdCancel")->click();
        });
        designer->CommandHandler(main().commandBar().tool(QStringLiteral("miQScannerProperties")));
        designer->questionnaire()->IsDirty = false;
        designer->close();
        appData().IsDOZedorid = false;
    }

    // The invitation's From line loads the mail library; its classes leave with the test.
    MailComponentGuard mailLibrary;
    QString database;
    QString notes;
    std::optional<MainWindowTest::FixtureInstallation> installation;
    // The program's questions, answered by the test.
    ScriptedPrompter prompts;
    std::unique_ptr<QuorvexerServices> services;
    std::unique_ptr<MainWindowTest::StartedProgram> program;
};

// One Save As of the program.
struct SaveCommand {
    const char* what;
    // The title of its save dialog.
    const char* title;
    // The extension of the first type its dialog offers.
    const char* extension;
    // A word of what a failed save tells: the kind of document.
    const char* kind;
    // Runs the Save As (true), or the command that saves the same document again (false: File >
    // Save where the document has one, else the same command), each time from a fresh window
    // state where the command makes its document anew.
    std::function<void(SaveAs&, bool saveAs)> run;
    // Whether a full disk can make it fail: a new list is an empty file.
    bool writesBytes = true;
    // A document, which the recent files offer again once saved.
    bool document = false;
};

TEST_F(SaveAs, EveryFileIsNamedByItsTypeAndAFailedSaveAsksAgain)
{
    const QString refusedFolder = QStringLiteral("\rThis folder does not exist.\rChoose a folder that exists, or make "
                                                 "this one first with Create New Folder.");
    const SaveCommand commands[] = {
        { "questionnaire", "Save File", "que", "questionnaire",
            [](SaveAs& t, bool saveAs) {
                ASSERT_NE(t.questionnaire(), nullptr);
                t.program->click(saveAs ? "miFSaveAs" : "miFSave");
            },
            true, true },
        { "presentation", "Save As", "pre", "presentation",
            [](SaveAs& t, bool saveAs) {
                ASSERT_NE(t.presentation(), nullptr);
                t.program->click(saveAs ? "miFSaveAs" : "miFSave");
            },
            true, true },
        { "chart format", "Save Chart Format", "chf", "format",
            [](SaveAs& t, bool) {
                frmPreso* window = t.presentation();
                ASSERT_NE(window, nullptr);
                for (int n = 1; n <= window->context().state().SlideCount; ++n) {
                    if (window->context().state().slide(n).Kind == SlideKind::Chart) {
                        window->lstTitles_Click(n - 1);
                        break;
                    }
                }
                t.program->click("miOSaveFormat");
            } },
        { "invitation", "Save File", "inv", "invitation",
            [](SaveAs& t, bool saveAs) {
                ASSERT_NE(t.invitation(), nullptr);
                t.program->click(saveAs ? "miFSaveAs" : "miFSave");
            },
            true, true },
        { "respondent list", "Export Respondent List", "csv", "respondents",
            [](SaveAs& t, bool) {
                ASSERT_NE(t.invitation(), nullptr);
                // The wizard of the export, as it comes: the initial invitation, comma-separated.
                whenWizard([](frmWizard& w) { finishWizard(w); });
                t.program->click("miINSendExternally");
            } },
        { "responses", "Save As", "mdb", "database",
            [](SaveAs& t, bool) {
                ASSERT_NE(t.responses(), nullptr);
                t.program->click("miFSaveAs");
            } },
        { "pasted picture", "Save File", "bmp", "picture",
            [](SaveAs& t, bool) {
                // A picture copied from another program, which offers its text as well.
                QImage picture(8, 8, QImage::Format_RGB32);
                picture.fill(Qt::darkCyan);
                auto* copied = new QMimeData;
                copied->setImageData(picture);
                copied->setText(QStringLiteral("picture"));
                QGuiApplication::clipboard()->setMimeData(copied);
                QuestionnaireDesigner* designer = t.questionnaire();
                ASSERT_NE(designer, nullptr);
                // The Edit menu opened: its tools follow the clipboard.
                bool cancel = false;
                designer->BandOpen(t.main().commandBar().band(QStringLiteral("mnuEdit")), cancel);
                t.program->click("miEPaste");
            } },
        { "scanner list", "Save As", "txt", "list",
            [](SaveAs& t, bool) {
                // The List Builder's Save As, on the panelist list of the scanner survey settings.
                const QString panelists = TestEnv::freshDir(QStringLiteral("lists")) + QStringLiteral("/panel.txt");
                TestEnv::writeBytes(panelists, "123456787,panelist\r\n");
                t.onScannerSettings(
                    [](QDialog& settings) {
                        DialogTest::whenModal(
                            [](QWidget* builder) {
                                auto* window = qobject_cast<ListBuilder*>(builder);
                                ASSERT_NE(window, nullptr);
                                window->bar().tool(QStringLiteral("miRSaveAs")).action()->trigger();
                                DialogTest::child<QPushButton>(builder, "cmdCancel")->click();
                            },
                            &settings);
                        DialogTest::child<QPushButton>(&settings, "CmdPanelistEdit")->click();
                    },
                    panelists);
            } },
        { "new scanner list", "Save As", "txt", "list",
            [](SaveAs& t, bool) {
                t.onScannerSettings(
                    [](QDialog& settings) { DialogTest::child<QPushButton>(&settings, "cmdPanelistNew")->click(); });
            },
            false },
    };

    for (const SaveCommand& c : commands) {
        SCOPED_TRACE(c.what);
        const QString folder = TestEnv::freshDir(QString::fromLatin1(c.what).replace(u' ', u'-'));
        const QString extension = QString::fromLatin1(c.extension);
        const auto named = [&](const char* name) { return folder + u'/' + QLatin1String(name) + u'.' + extension; };
        const auto messages = [&] {
            QStringList texts;
            for (const PromptMessage& m : program->prompts.messages())
                texts << m.title + QLatin1String(" | ") + m.text;
            program->prompts.clear();
            return texts;
        };

        // A folder that does not exist: refused while the dialog is open, then cancelled.
        messages();
        {
            const DialogTest::FileDialogTurns dialog({ folder + QStringLiteral("/no such folder/Spring"), QString() });
            c.run(*this, true);
        }
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/no such folder")));
        const QStringList refused = messages();
        EXPECT_EQ(refused.size(), 1) << refused.join(u'\n').toStdString();
        EXPECT_EQ(refused.value(0),
            QStringLiteral("%1 | %2").arg(
                QLatin1String(c.title), QDir::toNativeSeparators(folder + QStringLiteral("/no such folder")))
                + refusedFolder);

        // A full disk: what was not saved is told, and the next save asks for a name again.
        if (c.writesBytes) {
            std::optional<TestEnv::FileSizeLimit> full;
            {
                const DialogTest::FileDialogTurns dialog(
                    { folder + QStringLiteral("/Autumn") }, [&](int) { full.emplace(0); });
                c.run(*this, true);
                full.reset();
            }
            EXPECT_FALSE(QFileInfo(named("Autumn")).size() > 0);
            const QStringList failed = messages();
            EXPECT_FALSE(failed.isEmpty()) << "the failure is told";
            EXPECT_TRUE(failed.join(u'\n').contains(QLatin1String(c.kind), Qt::CaseInsensitive))
                << failed.join(u'\n').toStdString();
            if (QString::fromLatin1(c.kind) != QLatin1String("questionnaire")) {
                EXPECT_FALSE(failed.join(u'\n').contains(QLatin1String("saving the questionnaire")))
                    << failed.join(u'\n').toStdString();
            }
        }

        // A name without an extension: saved with the type's, asked for again by the next save.
        {
            const DialogTest::FileDialogTurns dialog({ folder + QStringLiteral("/Winter") });
            c.run(*this, !c.writesBytes);
        }
        EXPECT_TRUE(QFileInfo(named("Winter")).isFile()) << QDir(folder).entryList().join(u' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Winter")));
        if (c.document) {
            EXPECT_EQ(RecentFiles::entries().value(0), named("Winter"));
        }
        const QStringList saved = messages();
        for (const QString& m : saved) {
            EXPECT_FALSE(m.contains(QLatin1String("rror"))) << m.toStdString();
        }
    }
}

} // namespace
