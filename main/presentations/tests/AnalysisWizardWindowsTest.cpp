// The analysis wizards in the program's wizard window, offscreen: a new presentation of the
// twenty-record survey runs the installed automatic-presentation script, the user types a title
// and finishes, and the presentation is made of the answers; the answers are kept in the user's
// reserved folder and open the next run, which the user cancels.
#include "presentations/AnalysisWizardWindows.h"
#include "PresentationsTestSupport.h"
#include "reports/tests/PresentationTestSupport.h"
#include "reports/tests/SlideMarkupTestSupport.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/LastWizardAnswers.h"
#include "host/ScriptedProgress.h"
#include "host/ScriptedPrompter.h"
#include "wizard/WizardAnswers.h"
#include "wizard/frmWizard.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

namespace {

class AnalysisWizardWindows : public SlideTest::SurveyFixture {
protected:
    void SetUp() override
    {
        SlideTest::SurveyFixture::SetUp();
        ASSERT_TRUE(appBranding().LoadBrandingXML(prompter));
        appData().Initialize(prompter);
        wizardTable().clear();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The installed script in an installation of the test's own, away from the user's
        // reserved folder where the answers are kept.
        const QString installation = TestEnv::freshDir(QStringLiteral("installation"));
        QDir().mkpath(installation + QStringLiteral("/Reserved"));
        TestEnv::writeBytes(installation + QStringLiteral("/Reserved/autopres.wzu"),
            TestEnv::readBytes(
                QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../../data/Reserved/autopres.wzu"))));
        mInstallation.emplace("QUORVEX_DATA_DIR", installation);
        appData().Initialize(prompter);
        ASSERT_EQ(appData().ReservedFile(QStringLiteral("autopres.wzu")),
            installation + QStringLiteral("/Reserved/autopres.wzu"));
        view.index = registry.addPresentation();
    }
    void TearDown() override
    {
        wizardTable().clear();
        wizardRun() = WizardRunParams();
        QLocale::setDefault(mLocale);
        mInstallation.reset();
        appData().Initialize(prompter);
        SlideTest::SurveyFixture::TearDown();
    }

    PresentationContext context() { return PresentationContext(registry, view, views, services); }
    PresentationState& state() { return registry.Presentations(view.index); }
    QString reserved(const QString& name) { return QDir(appData().ReservedDir).filePath(name); }

    // The next modal wizard window is handed to the step.
    static void whenWizard(std::function<void(frmWizard&)> step)
    {
        QTimer::singleShot(0, [step = std::move(step)] {
            auto* w = dynamic_cast<frmWizard*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            step(*w);
        });
    }

    PresentationRegistry registry;
    PresentationTest::FakeView view;
    SlideViews views;
    ScriptedPrompter prompter;
    ChartOperations charts = ChartOperations(
        prompter, appData(), [](const QString&) {}, [](const QString&, const QString&) { return QString(); });
    PresentationServices services { prompter, appData(), charts };

private:
    QLocale mLocale;
    std::optional<TestEnv::ScopedEnv> mInstallation;
};

TEST_F(AnalysisWizardWindows, ANewPresentationIsMadeFromTheAnswersGivenInTheWizardWindow)
{
    ScriptedProgress progress;
    const PresentationWizard wizard = AnalysisWizards_NewPresentationWizard(AnalysisWizards_WindowServices(
        std::make_shared<const WizardWindowServices>(WizardWindowServices { .prompter = &prompter,
            .showAbout = [] {},
            .autoCorrect = [](QWidget*, int, const QString&) {},
            .chooseRecent = [](const QString&, const QString&, const QString&) { return QString(); },
            .refreshActiveDocument = [] {} }),
        std::make_shared<const LastWizardAnswers>(&Wizard_LookUpAnswer)));
    QStringList firstPage;
    whenWizard([&](frmWizard& w) {
        firstPage << w.lblQuestion->text();
        w.txtOneAnswer->setText(QStringLiteral("Colours & more"));
        PresentationsTest::keepScreenshot(w.grab().toImage(), QStringLiteral("autopres-title.png"));
        w.cmdNext->click();
        // The slide titles: by the question's text (the script's default is the heading).
        w.lstOneAnswer->setCurrentRow(1);
        PresentationsTest::keepScreenshot(w.grab().toImage(), QStringLiteral("autopres-titles.png"));
        while (w.cmdNext->isEnabled())
            w.cmdNext->click();
        w.cmdFinish->click();
    });
    ASSERT_TRUE(Preso_NewForSurvey(context(), survey, wizard));
    ASSERT_FALSE(firstPage.isEmpty());
    EXPECT_TRUE(firstPage.first().contains(QStringLiteral("title of the presentation")))
        << firstPage.first().toStdString();
    ASSERT_GT(state().SlideCount, 2);
    EXPECT_EQ(state().slide(1).Title, QStringLiteral("Colours & more"));
    EXPECT_EQ(state().CurrentSlide, 1);
    // The question's text is the title of Q2's chart slide.
    QStringList titles;
    for (int n = 2; n <= state().SlideCount; ++n)
        titles << state().slide(n).Title;
    EXPECT_TRUE(titles.contains(questionnaire->GetQuestion(QStringLiteral("Q2"))->DisplayText()))
        << titles.join(u'|').toStdString();
    // The answers are kept for the next run in the user's reserved folder.
    int32_t error = 0;
    wizardTable().clear();
    Wizard_OpenAns(prompter, reserved(QStringLiteral("autopres.wzf")), error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(Wizard_GetAns(QStringLiteral("Title"), 1), QStringLiteral("Colours & more"));

    // The next new presentation opens the wizard on them; Cancel leaves its blank slide.
    const int16_t first = view.index;
    QString preloaded;
    whenWizard([&](frmWizard& w) {
        preloaded = w.txtOneAnswer->text();
        w.cmdCancel->click();
    });
    view.index = 0;
    ASSERT_TRUE(Preso_NewForSurvey(context(), survey, wizard));
    EXPECT_NE(view.index, first);
    EXPECT_EQ(preloaded, QStringLiteral("Colours & more"));
    EXPECT_EQ(state().SlideCount, 1);
    EXPECT_EQ(state().slide(1).Title, QString());
}

} // namespace
