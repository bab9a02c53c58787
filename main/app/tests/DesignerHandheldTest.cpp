// The designer's "miFTransferToHandheld" through the program's composition root: the parsed
// questionnaire goes to the Palm folder, and in the scanner handheld variant to the scanner's
// handheld folder under its short name.
#include "app/QuorvexerServices.h"
#include "designer/tests/DesignerCommandBarSupport.h"
#include "host/ScriptedPrompter.h"

#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "model/Questionnaire.h"
#include "registry/RegAccess.h"
#include "testsupport/TestEnvironment.h"
#include "websettings/WebProperties.h"

#include "platform/tests/DialogTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

class HandheldTransfer : public DesignerTest::DesignerCommandBar {
protected:
    void SetUp() override
    {
        DesignerCommandBar::SetUp();
        services = std::make_unique<QuorvexerServices>(prompts);
        // The Web and XML views stay empty: no browser engine is started for this test.
        useProgramServices(*services->designerSet());
        facts.handheld = true;
    }
    void TearDown() override
    {
        program.reset();
        services.reset();
        DesignerCommandBar::TearDown();
    }
    QString lastMessage() const
    {
        return program->prompts.messages().isEmpty() ? QString() : program->prompts.messages().last().text;
    }
    // What the user was told, in order, as "title | text"; emptied.
    QStringList told()
    {
        QStringList texts;
        for (const PromptMessage& m : program->prompts.messages())
            texts << m.title + QLatin1String(" | ") + m.text;
        program->prompts.clear();
        return texts;
    }
    // The program started in the variant of the settings, with the rich questionnaire open in a
    // designer without its project id.
    QuestionnaireDesigner* startWithoutProjectId(const QStringList& settings)
    {
        program = std::make_unique<MainWindowTest::StartedProgram>(
            settings, QStringList {}, [this] { return services->makeMainWindow(); }, &prompts);
        QuestionnaireDesigner* w = newDesigner();
        program->window->addDocumentWindow(w);
        const QString rich = TestEnv::freshDir(QStringLiteral("survey")) + QStringLiteral("/rich.que");
        EXPECT_TRUE(QFile::copy(
            QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../model/tests/data/rich.que")), rich));
        EXPECT_TRUE(w->Af_OpenFile(rich));
        w->questionnaire()->Properties()->ProjectID.clear();
        return w;
    }
    static QByteArray head(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.read(32) : QByteArray();
    }

    // The program's questions, answered by the test.
    ScriptedPrompter prompts;
    std::unique_ptr<QuorvexerServices> services;
};

} // namespace

TEST_F(HandheldTransfer, TheDesignerToolSendsTheParsedSurveyToItsFolder)
{
    const QString palm = TestEnv::freshDir(QStringLiteral("palm"));
    QDir().mkpath(palm + QStringLiteral("/VLFT"));
    RegAccess key;
    key.Root(RegAccess::HKEY_CURRENT_USER);
    key.Key(QStringLiteral("Software\\U.S. Robotics\\Pilot Desktop\\Core"));
    key.Value(QStringLiteral("Path"), palm);
    appData().SetRegistryValue(QStringLiteral("Fieldtally"), QStringLiteral("Installed"), true, QString());

    program = std::make_unique<MainWindowTest::StartedProgram>(
        QStringList { QStringLiteral("Show Survey HomePage at Startup=NO"), QStringLiteral("MobileSolution=1") },
        QStringList {}, [this] { return services->makeMainWindow(); }, &prompts);
    QuestionnaireDesigner* w = newDesigner();
    program->window->addDocumentWindow(w);
    const QString rich = TestEnv::freshDir(QStringLiteral("survey")) + QStringLiteral("/rich.que");
    ASSERT_TRUE(QFile::copy(
        QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../model/tests/data/rich.que")), rich));
    ASSERT_TRUE(w->Af_OpenFile(rich));
    ASSERT_TRUE(w->CommandHandler(tool("miFTransferToHandheld")));
    EXPECT_EQ(lastMessage(),
        "The Questionnaire will be uploaded to your Palm-Powered handheld during your next HotSync.\r\n\r\nWritten "
        "to: "
            + palm + "/VLFT/P-7.PML");
    EXPECT_TRUE(head(palm + QStringLiteral("/VLFT/P-7.PML")).startsWith("SV:6.0\r\nSI:P-7\r\n"));
    ASSERT_TRUE(w->questionnaire());

    appData().IsDOZedoridRDC = true;
    const QString scanner = TestEnv::freshDir(QStringLiteral("scanner"));
    AppCon_SetVal(QStringLiteral("AC Scanner Publishing Directory"), scanner);
    w->questionnaire()->Properties()->ProjectID = QStringLiteral("AB12301A");
    ASSERT_TRUE(w->CommandHandler(tool("miFTransferToHandheld")));
    EXPECT_EQ(lastMessage(), "Survey Successfully Transferred\r\n\r\nWritten to: " + scanner + "/AB123000.01A");
    EXPECT_TRUE(head(scanner + QStringLiteral("/AB123000.01A")).startsWith("SV:6.0\r\nSI:AB12301A\r\n"))
        << QDir(scanner).entryList().join(u' ').toStdString();
}

// Without a project id the transfer asks for one in the survey properties (or, in the scanner
// handheld variant, in the RDC survey properties) and, once it is given, goes on; every transfer
// ends by naming the file it wrote, or why it wrote none.
TEST_F(HandheldTransfer, AProjectIdGivenWhenAskedGoesOnToTheTransferThatNamesItsFile)
{
    const QString palm = TestEnv::freshDir(QStringLiteral("palm"));
    QDir().mkpath(palm + QStringLiteral("/VLFT"));
    RegAccess key;
    key.Root(RegAccess::HKEY_CURRENT_USER);
    key.Key(QStringLiteral("Software\\U.S. Robotics\\Pilot Desktop\\Core"));
    key.Value(QStringLiteral("Path"), palm);
    appData().SetRegistryValue(QStringLiteral("Fieldtally"), QStringLiteral("Installed"), true, QString());
    const QString device = TestEnv::freshDir(QStringLiteral("device"));
    QDir().mkpath(device + QStringLiteral("/My Documents"));
    const QString product = appEnv().productNameLong();

    // The Palm: the survey properties give the id, and the file goes to the Palm folder.
    QuestionnaireDesigner* w = startWithoutProjectId(
        { QStringLiteral("Show Survey HomePage at Startup=NO"), QStringLiteral("MobileSolution=1") });
    DialogTest::whenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Survey Properties"));
        DialogTest::child<QLineEdit>(dialog, "ProjectID")->setText(QStringLiteral("P-8"));
        DialogTest::child<QPushButton>(dialog, "cmdOK")->click();
    });
    program->click("miFTransferToHandheld");
    const QString palmFile = palm + QStringLiteral("/VLFT/P-8.PML");
    EXPECT_TRUE(head(palmFile).startsWith("SV:6.0\r\nSI:P-8\r\n"));
    EXPECT_EQ(told(),
        (QStringList { product + " | Please specify a Project ID",
            "Transfer To Handheld | The Questionnaire will be uploaded to your Palm-Powered handheld during your next "
            "HotSync.\r\n\r\nWritten to: "
                + palmFile }));

    // The survey properties cancelled: nothing is written, and the user is told why.
    w->questionnaire()->Properties()->ProjectID.clear();
    QFile::remove(palmFile);
    DialogTest::whenModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    program->click("miFTransferToHandheld");
    EXPECT_FALSE(QFileInfo::exists(palmFile));
    EXPECT_EQ(told(),
        (QStringList { product + " | Please specify a Project ID",
            "Transfer To Handheld | Nothing was transferred: the survey has no Project ID.\r\nGive it one on the "
            "first tab of Survey Properties, then transfer it again." }));

    // The Pocket PC, reached through its device folder: the survey and its place on the device.
    AppCon_SetVal(QStringLiteral("MobileSolution"), QStringLiteral("2"));
    AppCon_SetVal(appData().kDeviceFolderKey, device);
    w->questionnaire()->Properties()->ProjectID = QStringLiteral("P-9");
    program->click("miFTransferToHandheld");
    EXPECT_TRUE(head(device + QStringLiteral("/My Documents/My Surveys/P-9.PML")).startsWith("SV:6.0\r\nSI:P-9\r\n"));
    EXPECT_EQ(told(),
        QStringList { "Transfer To Handheld | The survey was copied to the Pocket PC as "
                      "\\My Documents\\My Surveys\\P-9.PML." });

    // The scanner handheld variant: the RDC survey properties give the id, and the file goes to
    // the scanner's folder under the id's short name.
    appData().IsDOZedoridRDC = true;
    const QString scanner = TestEnv::freshDir(QStringLiteral("scanner"));
    AppCon_SetVal(QStringLiteral("AC Scanner Publishing Directory"), scanner);
    w->questionnaire()->Properties()->ProjectID.clear();
    DialogTest::whenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("RDC Survey Properties"));
        DialogTest::child<QLineEdit>(dialog, "AlphaIdField")->setText(QStringLiteral("AB"));
        DialogTest::child<QSpinBox>(dialog, "NumericIdField")->setValue(123);
        DialogTest::child<QComboBox>(dialog, "CycleCombo")->setCurrentText(QStringLiteral("01"));
        DialogTest::child<QComboBox>(dialog, "WeekIdCombo")->setCurrentText(QStringLiteral("A"));
        DialogTest::child<QPushButton>(dialog, "OKButton")->click();
    });
    program->click("miFTransferToHandheld");
    const QString scannerFile = scanner + QStringLiteral("/AB123000.01A");
    EXPECT_TRUE(head(scannerFile).startsWith("SV:6.0\r\nSI:AB12301A\r\n"))
        << QDir(scanner).entryList().join(u' ').toStdString();
    EXPECT_EQ(told(),
        (QStringList { product + " | RDC Properties Not Set",
            product + " | Survey Successfully Transferred\r\n\r\nWritten to: " + scannerFile }));

    // Cancelled there, the user is told why nothing was written.
    w->questionnaire()->Properties()->ProjectID.clear();
    QFile::remove(scannerFile);
    DialogTest::whenModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    program->click("miFTransferToHandheld");
    EXPECT_TRUE(QDir(scanner).isEmpty());
    EXPECT_EQ(told(),
        (QStringList { product + " | RDC Properties Not Set",
            "Transfer To Handheld | Nothing was transferred: the survey has no scanner project id.\r\nSet it in "
            "RDC Survey Properties, then transfer it again." }));
    appData().IsDOZedoridRDC = false;
}
