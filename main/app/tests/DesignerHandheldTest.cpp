// The designer's "miFTransferToHandheld" through the program's composition root: the parsed
// questionnaire goes to the Palm folder, and in the scanner handheld variant to the scanner's
// handheld folder under its short name.
#include "app/QuorvexerServices.h"
#include "designer/tests/DesignerCommandBarSupport.h"
#include "host/ScriptedPrompter.h"

#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "model/Questionnaire.h"
#include "registry/RegAccess.h"
#include "testsupport/TestEnvironment.h"
#include "websettings/WebProperties.h"

#include <QDir>
#include <QFile>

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
    EXPECT_EQ(
        lastMessage(), "The Questionnaire will be uploaded to your Palm-Powered handheld during your next HotSync.");
    EXPECT_TRUE(head(palm + QStringLiteral("/VLFT/P-7.PML")).startsWith("SV:6.0\r\nSI:P-7\r\n"));
    ASSERT_TRUE(w->questionnaire());

    appData().IsDOZedoridRDC = true;
    const QString scanner = TestEnv::freshDir(QStringLiteral("scanner"));
    AppCon_SetVal(QStringLiteral("AC Scanner Publishing Directory"), scanner);
    w->questionnaire()->Properties()->ProjectID = QStringLiteral("AB12301A");
    ASSERT_TRUE(w->CommandHandler(tool("miFTransferToHandheld")));
    EXPECT_EQ(lastMessage(), "Survey Successfully Transferred");
    EXPECT_TRUE(head(scanner + QStringLiteral("/AB123000.01A")).startsWith("SV:6.0\r\nSI:AB12301A\r\n"))
        << QDir(scanner).entryList().join(u' ').toStdString();
}
