// The presentation window from a survey to its file and back, offscreen: a new presentation of the
// twenty-record survey filled by the automatic presentation wizard (its answers typed into the
// wizard window), the views of its slides, Save As, closing, opening the file again with the
// slides recomputed after the question, and opening it once the database has gone;
// each wizard tool of the Slide menu with its answers from an answer file.
#include "PresentationWindowFixture.h"
#include "PresentationsTestSupport.h"
#include "presentations/AnalysisWizardWindows.h"
#include "presentations/PresentationFileCommands.h"
#include "presentations/frmPreso.h"
#include "reports/tests/SlideMarkupTestSupport.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/LastWizardAnswers.h"
#include "datastores/VlmSurvey.h"
#include "host/GridStore.h"
#include "host/HostPaths.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "reports/PresentationRegistry.h"
#include "wizard/WizardAnswers.h"
#include "wizard/frmWizard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <optional>
#include <utility>

namespace {

using namespace PresentationWindowTest;

class PresentationWindowEndToEnd : public AutomaticPresentationFixture { };

TEST_F(PresentationWindowEndToEnd, FromTheSurveyToTheFileAndBack)
{
    auto shared = std::make_shared<VlmSurvey>(prompter, OpeningTest::idleOpening());
    shared->SetQuestionnaire(questionnaire);
    shared->SetDataConnection(store);
    const QString database = store->DataSource();

    // Charting And Analysis: a new presentation of the survey, the wizard's answers typed in.
    whenWizard([](frmWizard& w) {
        w.txtOneAnswer->setText(QStringLiteral("Colours"));
        finishWizard(w);
    });
    QPointer<frmPreso> window = new frmPreso(services);
    window->resize(900, 560);
    ASSERT_TRUE(window->Af_OpenConnection(shared));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Unsaved Presentation: 1"));
    const QStringList titles = titlesOf(*window);
    ASSERT_GT(titles.size(), 2);
    EXPECT_EQ(titles.first(), QStringLiteral("Colours"));
    EXPECT_EQ(window->context().state().DataSource, database);

    // Each row shows the view of its slide's kind.
    expectEachRowShowsItsView(*window);

    // Save As, close.
    const QString path = TestEnv::freshDir(QStringLiteral("saved")) + QStringLiteral("/colours.pre");
    ASSERT_TRUE(Preso_FileSaveAsPath(window->context(), PresentationOutputs {}, path));
    bool cancel = true;
    window->Af_Unload(cancel);
    settle();
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(window.isNull());

    // The next new presentation takes the next number, the first window closed or not; its
    // wizard cancelled leaves the blank slide.
    whenWizard([](frmWizard& w) { w.cmdCancel->click(); });
    QPointer<frmPreso> second = new frmPreso(services);
    ASSERT_TRUE(second->Af_OpenConnection(shared));
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Unsaved Presentation: 2"));
    EXPECT_EQ(second->context().state().SlideCount, 1);
    delete second.data();

    // The home page's "with updating": the slides recomputed after the question.
    prompter.clear();
    prompter.queueAnswer(PromptAnswer::Yes);
    QPointer<frmPreso> reopened = new frmPreso(services);
    EXPECT_TRUE(reopened->Af_OpenSavedPresentation(path, true));
    ASSERT_FALSE(reopened.isNull());
    ASSERT_FALSE(prompter.messages().isEmpty());
    EXPECT_EQ(prompter.messages().first().title, QStringLiteral("Update All Slides"));
    EXPECT_EQ(titlesOf(*reopened), titles);
    EXPECT_EQ(reopened->windowTitle(), QStringLiteral("colours.pre"));
    ASSERT_NE(reopened->survey()->DataConnection(), nullptr) << "the database reconnected";
    reopened->context().state().Modified = false;
    delete reopened.data();

    // The database gone: the message, and the slides still there to look at.
    shared.reset();
    store->CloseConnection();
    ASSERT_TRUE(QFile::rename(database, database + QStringLiteral(".gone")));
    prompter.clear();
    QPointer<frmPreso> orphan = new frmPreso(services);
    EXPECT_FALSE(orphan->Af_OpenSavedPresentation(path, false));
    ASSERT_FALSE(orphan.isNull());
    // The survey's store tells its own failure first, through the window's prompter as in the
    // program; then the window's message.
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages().at(0).title, QStringLiteral("Database Error"));
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith(QStringLiteral("Error connecting to the database.")))
        << prompter.messages().at(0).text.toStdString();
    EXPECT_EQ(prompter.messages().at(1).title, QStringLiteral("Presentation Error"));
    EXPECT_TRUE(prompter.messages().at(1).text.startsWith(
        QStringLiteral("There were errors opening a connection to the database (")));
    EXPECT_EQ(titlesOf(*orphan), titles);
    orphan->lstTitles_Click(1);
    EXPECT_EQ(orphan->context().state().CurrentSlide, 2);
    delete orphan.data();
}

// Each wizard tool of the Slide menu, clicked in the window over the survey, with the wizard's
// answers read from an answer file, puts its slides into the presentation.
TEST_F(PresentationWindowEndToEnd, EachSlideWizardToolReachesItsSlides)
{
    auto shared = std::make_shared<VlmSurvey>(prompter, OpeningTest::idleOpening());
    shared->SetQuestionnaire(questionnaire);
    shared->SetDataConnection(store);
    QMainWindow main;
    auto* bar = new CommandBar(&main);
    bar->loadFile(QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../../data/commandbars.txt")));
    services.commandBar = [bar] { return bar; };
    QString answers;
    QStringList runs;
    services.wizards.runWizard = [&](const QString& script, const QString&) {
        runs << QFileInfo(script).fileName();
        int32_t error = 0;
        Wizard_OpenAns(prompter, answers, error);
        return error == 0;
    };
    services.wizards.answers = std::make_shared<const LastWizardAnswers>(&Wizard_LookUpAnswer);
    services.wizard = {};
    QPointer<frmPreso> window = new frmPreso(services);
    window->resize(900, 560);
    ASSERT_TRUE(window->Af_OpenConnection(shared));
    ASSERT_EQ(window->context().state().SlideCount, 1);

    const auto answerFile = [](const QList<Answer>& list) {
        const QString path = TestEnv::freshDir(QStringLiteral("answers")) + QStringLiteral("/answers.wzf");
        TestEnv::writeBytes(path, Win1252::encode(answerFileText(list)));
        return path;
    };
    const auto codes = [&] {
        const PresentationContext p = window->context();
        QStringList out;
        for (int n = 1; n <= p.state().SlideCount; ++n)
            out << registry->TemplateCodes(window->Ca_GetPresentationIndex())[n];
        return out;
    };

    struct Case {
        const char* tool;
        const char* script;
        QList<Answer> answers;
        const char* newSlideHolds; // in the code of a slide the tool added
        const char* message; // or the message it gave
    };
    const Case cases[] = {
        { "miSVodoDodezorWizard", "autopres.wzu", kAutomaticPresentation, "<chart", nullptr },
        { "miSBannerWizard", "banner.wzu", { { "Banners", "Q2: Colours", "1|" }, { "Responses", "No", "1" } },
            "title=\"Banner Q2\"", nullptr },
        { "miSCrosstabWizard", "banner.wzu",
            { { "Banners", "Q2: Colours", "1" }, { "Cross Tabs", "Q1: Do you agree?", "0" },
                { "Responses", "Yes", "0" } },
            "title=\"Banner Q1\"", nullptr },
        { "miSRegressionWizard", "regressn.wzu",
            { { "IndependentVbl", "Q1: Do you agree?", "0" }, { "DependentVbl", "Q1: Do you agree?", "0" } }, nullptr,
            "No correlation" },
    };
    for (const Case& c : cases) {
        answers = answerFile(c.answers);
        runs.clear();
        prompter.clear();
        const QStringList before = codes();
        EXPECT_TRUE(window->CommandHandler(bar->tool(QLatin1String(c.tool)))) << c.tool;
        EXPECT_EQ(runs, QStringList { QLatin1String(c.script) }) << c.tool;
        const QStringList after = codes();
        if (c.newSlideHolds) {
            EXPECT_GT(after.size(), before.size()) << c.tool;
            QStringList added = after;
            for (const QString& code : before)
                added.removeOne(code);
            EXPECT_FALSE(added.filter(QLatin1String(c.newSlideHolds)).isEmpty())
                << c.tool << ": " << added.join(u'|').toStdString();
        } else {
            EXPECT_EQ(after, before) << c.tool;
            ASSERT_FALSE(prompter.messages().isEmpty()) << c.tool;
            EXPECT_EQ(prompter.messages().first().title, QLatin1String(c.message)) << c.tool;
        }
        // The list shows the slides the tool left.
        EXPECT_EQ(window->slideViews().titles().rows(), window->context().state().SlideCount) << c.tool;
    }
    window->context().state().Modified = false;
    delete window.data();
}

} // namespace
