// The program made by its composition root on an installation that may not be written (a copy
// inside the test root, made read-only): the commands that write wizard answers, settings and
// the recent-file list keep everything under the user's folders and still work. Permission bits
// do not hold for root, so the installation is compared file by file (name, size, contents)
// before and after, rather than trusted to refuse a write.
#define QUORVEX_MODEL_TEST_DATA_DIR QUORVEX_TEST_DATA_DIR "/../../../model/tests/data"

#include "DesignersWithoutBrowser.h"
#include "app/QuorvexerServices.h"
#include "host/ScriptedPrompter.h"
#include "mainwindow/tests/MainWindowTestSupport.h"
#include "presentations/tests/PresentationWindowFixture.h"
#include "reports/tests/SlideMarkupTestSupport.h"

#include "appenv/ApplicationData.h"
#include "dataview/DatabaseView.h"
#include "designer/QuestionnaireDesigner.h"
#include "handheld/ACScannerProperties.h"
#include "host/AppCon.h"
#include "host/HostPaths.h"
#include "host/Win1252.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/RecentFiles.h"
#include "model/Questionnaire.h"
#include "platform/tests/DialogTestSupport.h"
#include "presentations/frmPreso.h"
#include "wizard/frmWizard.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <optional>

namespace {

using namespace PresentationWindowTest;

// Every folder and file under the folder: its path below it, and for a file its size and the
// SHA-256 of its contents.
QStringList listing(const QString& folder)
{
    QStringList lines;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            lines << relative + u'/';
            continue;
        }
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
        lines << relative + u'\t' + QString::number(it.fileInfo().size()) + u'\t'
                + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }
    lines.sort();
    return lines;
}

// Takes the write permission from every folder and file under the folder (and the folder), or
// gives it back to the owner.
void setWritable(const QString& folder, bool writable)
{
    QStringList paths { folder };
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    for (const QString& path : paths) {
        QFile::Permissions mode = QFile::permissions(path);
        if (writable)
            mode |= QFile::WriteOwner | QFile::WriteUser;
        else
            mode &= ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther);
        QFile::setPermissions(path, mode);
    }
}

class ReadOnlyInstallation : public SlideTest::SurveyFixture {
protected:
    void SetUp() override
    {
        SlideTest::SurveyFixture::SetUp();
        database = store->DataSource();
        store->CloseConnection();
        installation.emplace();
        services = std::make_unique<QuorvexerServices>(prompts);
        before = listing(installation->path);
        setWritable(installation->path, false);
        program = std::make_unique<MainWindowTest::StartedProgram>(
            MainWindowTest::kNoHomePage, QStringList {}, [this] { return services->makeMainWindow(); }, &prompts);
    }
    void TearDown() override
    {
        program.reset();
        services.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setWritable(installation->path, true);
        installation.reset();
        appData().Initialize(prompter());
        SlideTest::SurveyFixture::TearDown();
    }

    QString ownFile(const QString& relative) const { return HostPaths::userDataDir() + u'/' + relative; }

    QString database;
    std::optional<MainWindowTest::FixtureInstallation> installation;
    QStringList before;
    // The program's questions, answered by the test.
    ScriptedPrompter prompts;
    std::unique_ptr<QuorvexerServices> services;
    std::unique_ptr<MainWindowTest::StartedProgram> program;
};

TEST_F(ReadOnlyInstallation, AnswersSettingsAndRecentFilesGoToTheUsersFolders)
{
    // The response window: the database goes on the recent list.
    ASSERT_TRUE(Win_FileOpen(database));
    QCoreApplication::processEvents();
    ASSERT_EQ(program->windows<DatabaseView>().size(), 1);
    EXPECT_EQ(RecentFiles::entries().value(0), database);

    // Charting And Analysis: the automatic presentation's wizard, its script shipped in the
    // installation, keeps its answers in the user's reserved folder.
    whenWizard([](frmWizard& w) {
        w.txtOneAnswer->setText(QStringLiteral("Colours"));
        finishWizard(w);
    });
    program->click("miOPresentation");
    ASSERT_EQ(program->windows<frmPreso>().size(), 1);
    QPointer<frmPreso> presentation = program->windows<frmPreso>().first();
    EXPECT_EQ(titlesOf(*presentation).value(0), QStringLiteral("Colours"));
    const QString answers = ownFile(QStringLiteral("Reserved/autopres.wzf"));
    ASSERT_TRUE(QFileInfo(answers).isFile());
    EXPECT_TRUE(Win1252::decode(TestEnv::readBytes(answers)).contains(QLatin1String("AnsTxt=Colours")));

    // File > Save As: the presentation goes on the recent list.
    const QString saved = TestEnv::freshDir(QStringLiteral("saved")) + QStringLiteral("/colours.pre");
    DialogTest::whenFileDialogChooses(saved);
    program->click("miFSaveAs");
    ASSERT_TRUE(QFileInfo(saved).isFile());
    EXPECT_EQ(RecentFiles::entries().mid(0, 2), (QStringList { saved, database }));
    program->click("miFClose");
    EXPECT_TRUE(presentation.isNull());

    // The wizard again opens on the answers of its last run, read from the user's folder.
    QString offered;
    whenWizard([&](frmWizard& w) {
        offered = w.txtOneAnswer->text();
        w.cmdCancel->click();
    });
    program->click("miOPresentation");
    EXPECT_EQ(offered, QStringLiteral("Colours"));
    for (frmPreso* window : program->windows<frmPreso>()) {
        window->context().state().Modified = false;
        window->close();
    }

    // The program's exit writes the settings (among them the folder the Save As dialog used).
    program->window->close();
    EXPECT_TRUE(Win1252::decode(TestEnv::readBytes(MainWindowTest::settingsFile()))
                    .contains(QLatin1String("=") + QFileInfo(saved).absolutePath()));

    EXPECT_EQ(listing(installation->path), before) << "the installation was written to";
}

// The scanner panel's limits on a new installation: Send Survey checks a survey against the
// limits the installation ships, from a copy of its own in the user's folder, and goes on to the
// panel database's login; Tools > Configurable Parameters shows those limits and keeps a change
// in that copy. The installation is never written.
TEST_F(ReadOnlyInstallation, TheScannerLimitsOfTheInstallationServeSendSurveyAndTheirDialog)
{
    AppTest::useDesignersWithoutBrowser(*services);
    appData().IsDOZedorid = true;
    const QString file = TestEnv::freshDir(QStringLiteral("scanner")) + QLatin1String("/scanner.que");
    TestEnv::writeBytes(file,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Questionnaire version=\"6\"><Question name=\"Q1\" "
        "type=\"single\">Coffee?<ChoiceList><Choice value=\"1\">Yes</Choice><Choice value=\"2\">No</Choice>"
        "</ChoiceList></Question></Questionnaire>");
    ASSERT_TRUE(Win_FileOpen(file));
    QCoreApplication::processEvents();
    ASSERT_EQ(program->windows<QuestionnaireDesigner>().size(), 1);
    QuestionnaireDesigner* designer = program->windows<QuestionnaireDesigner>().first();
    // An e-survey sent to every panelist.
    auto settings = std::make_shared<ACScannerProperties>();
    settings->SurveyType = 1;
    settings->PanelType = 0;
    designer->questionnaire()->setScannerProperties(settings);

    // File > Send Survey: the survey passes the shipped limits, and the panel database's login is
    // asked for (and cancelled).
    QString login;
    DialogTest::whenModal([&](QWidget* dialog) {
        login = dialog->windowTitle();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    program->window->ActiveBar_ToolClick(&program->window->commandBar().tool(QStringLiteral("miFACSendSurvey")));
    EXPECT_FALSE(login.isEmpty()) << "the login of the panel database";
    for (const PromptMessage& m : program->prompts.messages())
        ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
    EXPECT_TRUE(program->prompts.texts().isEmpty());
    const QString named = AppCon_GetStr(QStringLiteral("AC Configurable Parameters File"), QString());
    EXPECT_TRUE(QFileInfo(named).isFile()) << named.toStdString();
    EXPECT_FALSE(named.startsWith(installation->path));
    EXPECT_EQ(TestEnv::readBytes(named),
        TestEnv::readBytes(installation->path + QLatin1String("/Settings/ConfigurableParameters.xml")));

    // Tools > Configurable Parameters: the shipped limits, and a change kept in the user's copy.
    QString questions;
    DialogTest::whenModal([&](QWidget* dialog) {
        auto* field = DialogTest::child<QLineEdit>(dialog, "NumQuestions");
        if (!field) {
            qobject_cast<QDialog*>(dialog)->reject();
            return;
        }
        questions = field->text();
        field->setText(QStringLiteral("150"));
        DialogTest::child<QPushButton>(dialog, "cmdOK")->click();
    });
    program->window->ActiveBar_ToolClick(&program->window->commandBar().tool(QStringLiteral("miTACConfigParams")));
    EXPECT_EQ(questions, QStringLiteral("200"));
    EXPECT_TRUE(QString::fromLatin1(TestEnv::readBytes(named))
                    .contains(QLatin1String("<Property name=\"TrigNumQuestions\">150</Property>")));
    EXPECT_TRUE(program->prompts.messages().isEmpty());

    designer->questionnaire()->IsDirty = false;
    appData().IsDOZedorid = false;
    EXPECT_EQ(listing(installation->path), before) << "the installation was written to";
}

} // namespace
