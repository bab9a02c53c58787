// The presentation window over a presentation of a chart, a table and a text slide, with the
// installation's command bar (its tools and their categories) on a main window of the test's own;
// and what the tests of a whole presentation check of any window: its slide titles, the view each
// row of the list shows, the wizard window answered as a user would, answer files.
#pragma once

#include "PresentationMainWindow.h"
#include "PresentationsTestSupport.h"
#include "presentations/AnalysisWizardWindows.h"
#include "presentations/frmPreso.h"
#include "wizard/WizardAnswers.h"
#include "wizard/frmWizard.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/LastWizardAnswers.h"
#include "appenv/tests/RecordingSpelling.h"
#include "host/ScriptedPrompter.h"
#include "reports/tests/SlideMarkupTestSupport.h"

#include "host/GridStore.h"
#include "host/HostPaths.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationRegistry.h"
#include "reports/PresentationSlides.h"
#include "reports/SlideContent.h"
#include "reports/tests/ReportsTestSupport.h"
#include "richtext/RichText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace PresentationWindowTest {

// The titles of the window's slides, in order.
inline QStringList titlesOf(frmPreso& window)
{
    QStringList titles;
    const PresentationContext p = window.context();
    for (int n = 1; n <= p.state().SlideCount; ++n)
        titles << p.state().slide(n).Title;
    return titles;
}

// The window shows the view of its current slide's kind and only that one.
inline void expectViewOfCurrentSlide(frmPreso& window)
{
    const PresentationContext p = window.context();
    const int current = p.state().CurrentSlide;
    ASSERT_GE(current, 1);
    const SlideKind kind = p.state().slide(current).Kind;
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("chtSlide"))->isVisibleTo(&window), kind == SlideKind::Chart)
        << current;
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("ctlDtaGrd"))->isVisibleTo(&window), kind == SlideKind::Table)
        << current;
    EXPECT_EQ(
        window.findChild<QWidget*>(QStringLiteral("PresoTxControl"))->isVisibleTo(&window), kind == SlideKind::Text)
        << current;
}

// Each row of the slide list, clicked, shows the view of its slide's kind.
inline void expectEachRowShowsItsView(frmPreso& window)
{
    const int count = window.context().state().SlideCount;
    for (int row = 0; row < count; ++row) {
        window.lstTitles_Click(row);
        expectViewOfCurrentSlide(window);
    }
}

// The next modal wizard window is handed to the step.
inline void whenWizard(std::function<void(frmWizard&)> step)
{
    QTimer::singleShot(0, [step = std::move(step)] {
        auto* w = dynamic_cast<frmWizard*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        step(*w);
    });
}

// Next through every question as it stands, then Finish.
inline void finishWizard(frmWizard& w)
{
    while (w.cmdNext->isEnabled())
        w.cmdNext->click();
    w.cmdFinish->click();
}

// One answer of a wizard answer file: the question's name, its answer text and value.
struct Answer {
    const char* name;
    const char* text;
    const char* value;
};

// The text of an answer file (".wzf") holding the answers, as the wizard engine writes it.
inline QString answerFileText(const QList<Answer>& list)
{
    QString text = QStringLiteral("[Overview]\r\nWizDatFilVer=3\r\nWizScpFil=test.wzu\r\nQstCnt=")
        + QString::number(list.size()) + QStringLiteral("\r\n\r\n");
    int i = 0;
    for (const Answer& a : list) {
        text += QStringLiteral("[Question %1]\r\nQstNam=%2\r\nQstTxt=\r\nChoiceSer=\r\nAnsTyp= 1\r\nAnsFlg= 0\r\n"
                               "AnsTxt=%3\r\nAnsVal=%4\r\nJmpSer=\r\n\r\n")
                    .arg(++i)
                    .arg(QLatin1String(a.name), QLatin1String(a.text), QLatin1String(a.value));
    }
    return text;
}

// The automatic presentation's answers: the title slide's title, chart titles from the
// questions' headings, every question's slides, no verbatims, the charts the wizard proposes.
inline const QList<Answer> kAutomaticPresentation = { { "Title", "Colours", "" }, { "ChartTitle", "", "0" },
    { "SlideChoice", "", "1" }, { "Verbatims", "", "0" }, { "ChooseOneCht", "Column", "0" },
    { "ChooseAllCht", "Column", "0" }, { "RepeatedScaleCht", "Stacked Column", "0" } };

} // namespace PresentationWindowTest

class PresentationWindow : public ReportsTest::Fixture {
protected:
    void SetUp() override
    {
        ReportsTest::Fixture::SetUp();
        bar->loadFile(HostPaths::installDataDir() + QStringLiteral("/commandbars.txt"));
        services.registry = registry;
        services.charts = std::make_shared<ChartOperations>(operations());
        services.prompter = &prompter;
        services.spelling = &spelling;
        services.opening = OpeningTest::idleOpening();
        PresentationsTest::handMainWindow(services);
        services.commandBar = [this] { return bar; };
    }

    // A window with a new presentation of a chart, a table and a text slide, the first one shown.
    frmPreso* threeSlides()
    {
        auto* window = new frmPreso(services);
        window->resize(900, 560);
        const PresentationContext p = window->context();
        EXPECT_TRUE(Preso_FileNew(p));
        const PresentationContext q = window->context();
        SlideViews& views = window->slideViews();
        cfx_CreateChartFromData(
            views.chart(), QStringLiteral("\tMen\tWomen\r\n18-24\t12\t15\r\n25-39\t30\t22\r\n40-64\t25\t31"), false);
        views.chart().setTitle(ChartTitle::Top, QStringLiteral("Respondents by age"));
        q.state().slide(1).Title = QStringLiteral("Respondents by age");
        Preso_SaveCurSld(q);
        EXPECT_TRUE(Preso_InsBlankTblSld(q, QStringLiteral("Age groups")));
        views.table().resize(4, 3);
        views.table().setText(1, 1, QStringLiteral("18-24"));
        views.table().setText(1, 2, QStringLiteral("27"));
        views.table().setText(2, 1, QStringLiteral("25-39"));
        views.table().setText(2, 2, QStringLiteral("52"));
        Preso_SaveCurSld(q);
        EXPECT_TRUE(Preso_InsTxtBlankSlide(q));
        views.text().setText(QStringLiteral("Most respondents are between 25 and 64."));
        q.state().slide(3).Title = QStringLiteral("Summary");
        Preso_SaveCurSld(q);
        Preso_DspSld(q, 1, true, false);
        q.state().Modified = false;
        window->UpdateMenus();
        return window;
    }

    // The installation's tool of that name.
    CommandBarTool& tool(const char* name) const { return bar->tool(QLatin1String(name)); }

    // Lets the deferred deletions run.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<QMainWindow> main = std::make_unique<QMainWindow>();
    CommandBar* bar = new CommandBar(main.get());
    std::shared_ptr<PresentationRegistry> registry = std::make_shared<PresentationRegistry>();
    RecordingSpelling spelling;
    PresentationWindowServices services = PresentationsTest::windowServices();
};

// A presentation window's services over the twenty-record survey, with the automatic presentation
// wizard of the installed script in an installation of the test's own; the wizard's answers come
// from the wizard window as a user gives them.
class AutomaticPresentationFixture : public SlideTest::SurveyFixture {
protected:
    void SetUp() override
    {
        SlideTest::SurveyFixture::SetUp();
        ASSERT_TRUE(appBranding().LoadBrandingXML(prompter));
        wizardTable().clear();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString installation = TestEnv::freshDir(QStringLiteral("installation"));
        QDir().mkpath(installation + QStringLiteral("/Reserved"));
        TestEnv::writeBytes(installation + QStringLiteral("/Reserved/autopres.wzu"),
            TestEnv::readBytes(installedData(QStringLiteral("Reserved/autopres.wzu"))));
        mInstallation.emplace("QUORVEX_DATA_DIR", installation);
        appData().Initialize(prompter);

        services.registry = registry;
        services.charts = std::make_shared<ChartOperations>(
            prompter, appData(), [](const QString&) {}, [](const QString&, const QString&) { return QString(); });
        services.prompter = &prompter;
        services.spelling = &spelling;
        services.opening = OpeningTest::idleOpening();
        PresentationsTest::handMainWindow(services);
        services.wizard = AnalysisWizards_NewPresentationWizard(AnalysisWizards_WindowServices(
            std::make_shared<const WizardWindowServices>(WizardWindowServices { .prompter = &prompter,
                .showAbout = [] {},
                .autoCorrect = [](QWidget*, int, const QString&) {},
                .chooseRecent = [](const QString&, const QString&, const QString&) { return QString(); },
                .refreshActiveDocument = [] {} }),
            std::make_shared<const LastWizardAnswers>(&Wizard_LookUpAnswer)));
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

    // A file of the installation the program ships, in the source tree.
    static QString installedData(const QString& relative)
    {
        return QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../../data/") + relative);
    }
    // Lets the deferred deletions run.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::shared_ptr<PresentationRegistry> registry = std::make_shared<PresentationRegistry>();
    ScriptedPrompter prompter;
    RecordingSpelling spelling;
    PresentationWindowServices services = PresentationsTest::windowServices();

private:
    QLocale mLocale;
    std::optional<TestEnv::ScopedEnv> mInstallation;
};
