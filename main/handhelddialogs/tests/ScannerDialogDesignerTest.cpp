// The scanner settings dialog opened by the designer's Questionnaire tool in the scanner-panel
// variant, with what OK stores saved in the questionnaire file and read back.
#include "designer/tests/DesignerCommandBarSupport.h"

#include "handheld/ACScannerProperties.h"
#include "handheld/ScannerPublishing.h"
#include "handhelddialogs/HandheldInstall.h"
#include "handhelddialogs/RUVScannerDialog.h"
#include "model/Questionnaire.h"
#include "websettings/WebProperties.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace DesignerTest;

namespace {

// Switches the scanner-panel variant on for the test and restores the former flag before the base
// fixture is taken down, in the reverse order of SetUp.
class ScannerDialogFromDesigner : public DesignerCommandBar {
protected:
    void SetUp() override
    {
        DesignerCommandBar::SetUp();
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

TEST_F(ScannerDialogFromDesigner, OpensOnTheGeneralTabAndOkIsSaved)
{
    QuestionnaireDesigner* w = start();
    // The program's start-up reads the variant from the installation.
    appData().IsDOZedorid = true;
    // Only the scannerProperties service is taken from the installation, with no transfer services
    // given. The lambda keeps its own copy and adapts the designer's window argument to the
    // questionnaire the service works on.
    services().scannerProperties = [properties = Handheld_Install(program->prompts, {}, [this]() -> QWidget* {
        return program->window.get();
    }).scannerProperties](QuestionnaireDesigner& window, int tab) { properties(*window.questionnaire(), tab); };

    // A value no open dialog has, so the check for tab 0 fails if the timer's code never ran.
    int tab = -1;
    QString surveyId;
    // Queued before the click because the dialog is modal: the click returns only once the dialog
    // is closed, and the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<RUVScannerDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        tab = dialog->tabs().currentIndex();
        dialog->cmdGenerate_Click();
        // The generated ID is not known beforehand, so it is read from its box here and compared
        // with the file later.
        surveyId = dialog->findChild<QLineEdit*>(QStringLiteral("SurveyID"))->text();
        dialog->findChild<QLineEdit*>(QStringLiteral("SurveyTitle"))->setText(QStringLiteral("Cereal"));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    program->window->ActiveBar_ToolClick(&tool("miQScannerProperties"));
    EXPECT_EQ(tab, 0);
    ASSERT_FALSE(surveyId.isEmpty());
    EXPECT_TRUE(w->questionnaire()->IsDirty);

    const QString file = mDir.filePath(QStringLiteral("scanner.que"));
    ASSERT_TRUE(w->questionnaire()->XmlSave(prompter(), file, false));
    // Loading into a second questionnaire makes sure the values compared below come from the file
    // and not from the object the dialog changed.
    Questionnaire read(w->questionnaire()->services());
    ASSERT_TRUE(read.XmlLoad(prompter(), file));
    ASSERT_TRUE(read.ScannerProperties());
    EXPECT_EQ(read.ScannerProperties()->Title, QStringLiteral("Cereal"));
    EXPECT_EQ(read.ScannerProperties()->SurveyID, surveyId);
    // The table name follows from the ID: 123456 would give T123456.
    EXPECT_EQ(read.Properties()->BasicTablename(), QLatin1String("T") + surveyId);
}
