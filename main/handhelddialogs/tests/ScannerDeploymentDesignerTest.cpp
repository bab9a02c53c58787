// The designer's Send Survey in the scanner-panel variant: the designer's text is parsed and the
// questionnaire it gives goes through the checks to the login of the panel database.
#include "designer/tests/DesignerCommandBarSupport.h"

#include "handheld/ACConfigParams.h"
#include "handheld/ACScannerProperties.h"
#include "handheld/ScannerPublishing.h"
#include "handhelddialogs/HandheldInstall.h"
#include "host/AppCon.h"
#include "model/Questionnaire.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

using namespace DesignerTest;

namespace {

// Each test here runs with the scanner-panel variant switched on over the ordinary command-bar
// fixture, so the designer's tools act as they do for a scanner installation. The flag lives in
// appData() and not in the fixture, so it is saved on the way in and put back on the way out.
class ScannerDeployment : public DesignerCommandBar {
protected:
    void SetUp() override
    {
        DesignerCommandBar::SetUp();
        // Read after the base set-up and before the override below, so that TearDown gets back the
        // value the base left and not true.
        mVariant = appData().IsDOZedorid;
        appData().IsDOZedorid = true;
        facts.scanner = true;
        useScanner(ScannerPublishingServices());
    }
    void TearDown() override
    {
        appData().IsDOZedorid = mVariant;
        DesignerCommandBar::TearDown();
    }

private:
    bool mVariant = false;
};

} // namespace

TEST_F(ScannerDeployment, TheDesignersSendSurveyParsesAndSends)
{
    start();
    // Set a second time because start() runs the program's start-up, which reads the variant from
    // the installation and can replace the value SetUp gave.
    appData().IsDOZedorid = true;
    const QString folder = TestEnv::freshDir(QStringLiteral("scanner"));
    // A survey the scanner can ask: one choice question.
    const QString file = folder + QLatin1String("/scanner.que");
    {
        TestEnv::writeBytes(file,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Questionnaire version=\"6\"><Question name=\"Q1\" "
            "type=\"single\">Coffee?<ChoiceList><Choice value=\"1\">Yes</Choice><Choice value=\"2\">No</Choice>"
            "</ChoiceList></Question></Questionnaire>");
    }
    QuestionnaireDesigner* w = newDesigner();
    program->window->addDocumentWindow(w);
    ASSERT_TRUE(w->Af_OpenFile(file));
    // Generous limits, and the survey sent to every panelist.
    ACConfigParams limits;
    for (const char* prefix : { "Trig", "Esurv", "Admin", "Paper" })
        for (const QString& name : ACConfigParams::LimitNames())
            limits.Parameters.Add(QLatin1String(prefix) + name, QStringLiteral("30000"));
    const QString limitsFile = folder + QLatin1String("/limits.xml");
    ASSERT_TRUE(limits.XmlSave(limitsFile));
    AppCon_SetVal(QStringLiteral("AC Configurable Parameters File"), limitsFile);
    auto settings = std::make_shared<ACScannerProperties>();
    // Type 1 goes with panel type 0 because the settings dialog leaves "all panelists" open to it,
    // while it disables that choice for type 0.
    settings->SurveyType = 1;
    settings->PanelType = 0;
    w->questionnaire()->setScannerProperties(settings);

    QStringList asked;
    HandheldTransferServices services;
    // Reaching this call is the proof that the checks passed. The count is taken from w at the
    // moment of the call, so it tells which questionnaire the window holds by then.
    services.panelLogin = [&] {
        asked << QString::number(w->questionnaire()->PageElements()->Count());
        return QString(); // Cancel: nothing is written
    };
    const auto transfer = Handheld_Install(program->prompts, services, [this]() -> QWidget* {
        return program->window.get();
    }).transferToScanner;
    QStringList sent;
    // The wrapper notes the action and whether the settings are present, then runs the real
    // transfer on the same questionnaire.
    this->services().transferToScanner = [&](QuestionnaireDesigner& window, const QString& action) {
        sent << action + QLatin1String(" ") + QString::number(window.questionnaire()->ScannerProperties() != nullptr);
        transfer(*window.questionnaire(), action);
    };
    const Questionnaire* before = w->questionnaire();
    // Zeroed just before the click, so parses made while opening the file do not count.
    parses = 0;
    w->TXNormal().setSelText(QStringLiteral("x"));
    program->window->ActiveBar_ToolClick(&tool("miFACSendSurvey"));

    // The 1 is the non-null test: the newly parsed questionnaire still carries the scanner
    // settings given to the old one.
    EXPECT_EQ(sent, QStringList { "Send 1" });
    EXPECT_EQ(parses, 1);
    EXPECT_NE(w->questionnaire(), before);
    ASSERT_EQ(asked.size(), 1) << TestEnv::diagnostics().toStdString();
    // The question and the text typed before the click: the parsed questionnaire is the one sent.
    EXPECT_EQ(asked.at(0), "2");
    // The streamed at(0) is evaluated only when the expectation fails, which means the list has an
    // entry to read.
    EXPECT_TRUE(program->prompts.messages().isEmpty()) << program->prompts.messages().at(0).text.toStdString();
    EXPECT_TRUE(program->prompts.texts().isEmpty()) << program->prompts.texts().at(0).text.toStdString();
}
