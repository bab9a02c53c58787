// The presentation window reached the way a user reaches it in the program made by its composition
// root, offscreen: the response window's Charting And Analysis tool on the twenty-record survey
// database, the automatic presentation answered from the answer file of its last run, File > Save
// As and File > Close, File > Open, the home page's link that opens a presentation with the latest
// data, and a presentation whose database has gone.
#define QUORVEX_MODEL_TEST_DATA_DIR QUORVEX_TEST_DATA_DIR "/../../../model/tests/data"

#include "app/QuorvexerServices.h"
#include "host/ScriptedPrompter.h"
#include "mainwindow/tests/MainWindowTestSupport.h"
#include "presentations/tests/PresentationWindowFixture.h"
#include "reports/tests/SlideMarkupTestSupport.h"

#include "appenv/ApplicationData.h"
#include "datastores/JetDataConnection.h"
#include "datastores/VlmSurvey.h"
#include "dataview/DatabaseView.h"
#include "homepage/HomePage.h"
#include "host/Win1252.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/Grid.h"
#include "platform/tests/DialogTestSupport.h"
#include "presentations/frmPreso.h"
#include "reports/ChartModel.h"
#include "reports/SlideViews.h"
#include "wizard/frmWizard.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <optional>

namespace {

using namespace PresentationWindowTest;

class PresentationHooks : public SlideTest::SurveyFixture {
protected:
    void SetUp() override
    {
        SlideTest::SurveyFixture::SetUp();
        database = store->DataSource();
        // The response window opens the database itself.
        store->CloseConnection();
        // An installation of the test's own: the wizard keeps its answers beside its script.
        installation.emplace();
        services = std::make_unique<QuorvexerServices>(prompts);
        program = std::make_unique<MainWindowTest::StartedProgram>(
            MainWindowTest::kNoHomePage, QStringList {}, [this] { return services->makeMainWindow(); }, &prompts);
    }
    void TearDown() override
    {
        program.reset();
        services.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        installation.reset();
        appData().Initialize(prompter());
        SlideTest::SurveyFixture::TearDown();
    }

    frmMain& main() { return *program->window; }
    void activate(QWidget* window)
    {
        main().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
        QCoreApplication::processEvents();
    }
    // Each row of the slide list clicked with the mouse: its slide and the view of its kind show,
    // the Chart and Table menus are there on their kinds only, the Insert menu works on text
    // slides only.
    void expectRowClicksSwitchViewsAndTools(frmPreso& window)
    {
        QTableView* rows = window.findChild<Grid*>(QStringLiteral("lstTitles"))->view();
        const int count = window.context().state().SlideCount;
        CommandBar& bar = main().commandBar();
        for (int row = count - 1; row >= 0; --row) {
            QTest::mouseClick(
                rows->viewport(), Qt::LeftButton, {}, rows->visualRect(rows->model()->index(row, 0)).center());
            QCoreApplication::processEvents();
            ASSERT_EQ(window.context().state().CurrentSlide, row + 1);
            expectViewOfCurrentSlide(window);
            const SlideKind kind = window.context().state().slide(row + 1).Kind;
            EXPECT_EQ(bar.tool(QStringLiteral("mnuPresoChart")).visible(), kind == SlideKind::Chart) << row;
            EXPECT_EQ(bar.tool(QStringLiteral("mnuPresoTable")).visible(), kind == SlideKind::Table) << row;
            EXPECT_EQ(bar.tool(QStringLiteral("mnuPresoInsert")).enabled(), kind == SlideKind::Text) << row;
        }
    }
    // The data of each chart slide, as the chart shows it.
    static QStringList chartData(frmPreso& window)
    {
        QStringList data;
        const int count = window.context().state().SlideCount;
        for (int row = 0; row < count; ++row) {
            if (window.context().state().slide(row + 1).Kind != SlideKind::Chart)
                continue;
            window.lstTitles_Click(row);
            data << window.slideViews().chart().dataText();
        }
        return data;
    }
    QStringList messageTitles() const
    {
        QStringList titles;
        for (const auto& m : program->prompts.messages())
            titles << m.title;
        return titles;
    }

    QString database;
    std::optional<MainWindowTest::FixtureInstallation> installation;
    // The program's questions, answered by the test.
    ScriptedPrompter prompts;
    std::unique_ptr<QuorvexerServices> services;
    std::unique_ptr<MainWindowTest::StartedProgram> program;
};

TEST_F(PresentationHooks, FromTheResponseWindowToTheFileAndBack)
{
    // The response window on the survey database, in the main window.
    ASSERT_TRUE(Win_FileOpen(database));
    QCoreApplication::processEvents();
    ASSERT_EQ(program->windows<DatabaseView>().size(), 1);
    DatabaseView* responses = program->windows<DatabaseView>().first();

    // Charting And Analysis: the automatic presentation shows with the answers of its last run.
    TestEnv::writeBytes(QDir(appData().ReservedDir).filePath(QStringLiteral("autopres.wzf")),
        Win1252::encode(answerFileText(kAutomaticPresentation)));
    QString firstAnswer;
    whenWizard([&](frmWizard& w) {
        firstAnswer = w.txtOneAnswer->text();
        finishWizard(w);
    });
    program->click("miOPresentation");
    EXPECT_EQ(firstAnswer, QStringLiteral("Colours"));
    ASSERT_EQ(program->windows<frmPreso>().size(), 1);
    QPointer<frmPreso> first = program->windows<frmPreso>().first();
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Unsaved Presentation: 1"));
    EXPECT_EQ(main().activeChildWindow(), first.data());
    const QStringList titles = titlesOf(*first);
    ASSERT_GT(titles.size(), 2) << "the title slide and the question slides";
    EXPECT_EQ(titles.first(), QStringLiteral("Colours"));
    EXPECT_EQ(first->context().state().DataSource, database);
    expectRowClicksSwitchViewsAndTools(*first);
    const QStringList charts = chartData(*first);
    DialogTest::screenshot(main(), QStringLiteral("presentation-of-the-response-window.png"));
    // Q2: Red in records 1 to 8, Green in 5 to 9, Blue in 10.
    ASSERT_TRUE(charts.contains(QStringLiteral("\t\r\nRed\t8\r\nGreen\t5\r\nBlue\t1")))
        << charts.join(u'|').toStdString();

    // File > Save As, File > Close: nothing left to save, no question.
    const QString path = TestEnv::freshDir(QStringLiteral("saved")) + QStringLiteral("/colours.pre");
    DialogTest::whenFileDialogChooses(path);
    program->click("miFSaveAs");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("colours.pre"));
    program->click("miFClose");
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(program->prompts.messages().isEmpty()) << messageTitles().join(u'|').toStdString();

    // The next presentation takes the next number, the first one closed; its wizard cancelled
    // leaves the blank slide, and it closes without a question.
    activate(responses);
    whenWizard([](frmWizard& w) { w.cmdCancel->click(); });
    program->click("miOPresentation");
    ASSERT_EQ(program->windows<frmPreso>().size(), 1);
    QPointer<frmPreso> second = program->windows<frmPreso>().first();
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Unsaved Presentation: 2"));
    EXPECT_EQ(second->context().state().SlideCount, 1);
    program->click("miFClose");
    EXPECT_TRUE(second.isNull());

    // File > Open: the same slides, the database reconnected.
    DialogTest::whenFileDialogChooses(path);
    program->click("miFOpen");
    ASSERT_EQ(program->windows<frmPreso>().size(), 1);
    QPointer<frmPreso> opened = program->windows<frmPreso>().first();
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("colours.pre"));
    EXPECT_EQ(titlesOf(*opened), titles);
    EXPECT_EQ(chartData(*opened), charts);
    ASSERT_NE(opened->survey()->DataConnection(), nullptr) << "the database reconnected";
    EXPECT_EQ(opened->survey()->DataConnection()->GetRecordCount(), 20);
    program->click("miFClose");
    EXPECT_TRUE(opened.isNull());
    EXPECT_TRUE(program->prompts.messages().isEmpty()) << messageTitles().join(u'|').toStdString();

    // Four more respondents who chose Red.
    {
        JetDataConnection more(prompts);
        ASSERT_TRUE(more.OpenConnection(database));
        for (int record = 0; record < 4; ++record) {
            FieldDictionary answers(FieldDictionary::CompareMode::Text);
            answers.Add(QStringLiteral("Q2_1"), QStringLiteral("1"));
            ASSERT_TRUE(more.AddRecord(answers));
        }
        more.CloseConnection();
    }

    // The home page's "Open a presentation with the latest data": the file, the question, the
    // slides recomputed from the responses as they are now.
    HomePage page(services->homePageTargets(), nullptr, false);
    QUrl link = QUrl::fromLocalFile(HomePage_GeneratedPage());
    link.setQuery(QStringLiteral("Command=12"));
    DialogTest::whenFileDialogChooses(path);
    program->prompts.queueAnswer(PromptAnswer::Yes);
    EXPECT_FALSE(page.linkRequested(link));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !page.Timer1().isActive() && !program->windows<frmPreso>().isEmpty(); }, 10000));
    QPointer<frmPreso> updated = program->windows<frmPreso>().first();
    EXPECT_EQ(messageTitles(), QStringList { QStringLiteral("Update All Slides") });
    EXPECT_EQ(titlesOf(*updated), titles);
    const QStringList now = chartData(*updated);
    EXPECT_TRUE(now.contains(QStringLiteral("\t\r\nRed\t12\r\nGreen\t5\r\nBlue\t1"))) << now.join(u'|').toStdString();
    ASSERT_NE(updated->survey()->DataConnection(), nullptr);
    updated->context().state().Modified = false;
    program->click("miFClose");
    EXPECT_TRUE(updated.isNull());

    // The database gone: File > Open tells so, and the slides are still there to look at.
    activate(responses);
    program->click("miFClose");
    ASSERT_TRUE(program->windows<DatabaseView>().isEmpty());
    ASSERT_TRUE(QFile::rename(database, database + QStringLiteral(".gone")));
    program->prompts.clear();
    DialogTest::whenFileDialogChooses(path);
    program->click("miFOpen");
    ASSERT_EQ(program->windows<frmPreso>().size(), 1);
    QPointer<frmPreso> orphan = program->windows<frmPreso>().first();
    // The stores tell why the database did not open, then the window what that means.
    ASSERT_EQ(
        messageTitles(), (QStringList { QStringLiteral("Database Error"), QStringLiteral("Presentation Error") }));
    EXPECT_TRUE(program->prompts.messages().first().text.contains(database));
    EXPECT_EQ(program->prompts.messages().last().text,
        QStringLiteral("There were errors opening a connection to the database (") + database
            + QStringLiteral(") used to build this presentation.\r\nYou will not be able to update the slides until "
                             "the errors are resolved."));
    EXPECT_EQ(titlesOf(*orphan), titles);
    EXPECT_EQ(chartData(*orphan), charts) << "the slides as they were saved";
    expectEachRowShowsItsView(*orphan);
    orphan->context().state().Modified = false;
    program->click("miFClose");
    EXPECT_TRUE(orphan.isNull());
}

} // namespace
