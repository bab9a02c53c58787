// The property pane in the program: docked in the main window's band through the pane window
// service, bound by real designers as they take turns (each keeping its own view), moving the
// active designer's caret to a question, closed through its own close tool, and following the
// designer's Undo.
//
// QUORVEX_SCREENSHOT_DIR names a folder for the picture of the designer after an Undo.
#include "designer/tests/DesignerTestSupport.h"

#include "answers/ChoiceResponse.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/tests/MainWindowTestSupport.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "propertypane/QuestionPropertyPane.h"
#include "propertypane/tests/ProgramPaneSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace DesignerTest;

namespace {

class PaneInProgramTest : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        programPane = std::make_unique<PaneTest::ProgramPane>(
            [this]() -> frmMain* { return program ? program->window.get() : nullptr; }, prompts());
        mainTargets.paneWindow = [this](const QString& name) { return programPane->window(name); };
        programPane->bindDesigners(services());
        reachMainWindow([this]() -> frmMain* { return program ? program->window.get() : nullptr; });
    }
    void TearDown() override
    {
        program.reset();
        programPane.reset();
        DesignerFixture::TearDown();
    }
    QuestionnaireDesigner* start()
    {
        // The program answers through the test's prompter, which its designers and pane ask.
        program = std::make_unique<MainWindowTest::StartedProgram>(
            MainWindowTest::kNoHomePage, QStringList {}, MainWindowTest::madeWith(mainTargets), &prompts());
        return openAnother();
    }
    QuestionnaireDesigner* openAnother()
    {
        QuestionnaireDesigner* w = newDesigner();
        program->window->addDocumentWindow(w);
        EXPECT_TRUE(w->Af_OpenFile(richQuestionnaire()));
        QCoreApplication::processEvents();
        return w;
    }
    void activate(QuestionnaireDesigner* w)
    {
        program->window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        QCoreApplication::processEvents();
    }
    CommandBar& bar() { return program->window->commandBar(); }

    // The main window's services the program is started with.
    MainWindowTest::ScriptedMainWindowServices mainTargets;
    std::unique_ptr<MainWindowTest::StartedProgram> program;
    // The program's one property pane.
    std::unique_ptr<PaneTest::ProgramPane> programPane;

private:
};

TEST_F(PaneInProgramTest, TwoDesignersEachKeepTheirOwnViewAcrossActivation)
{
    QuestionnaireDesigner* first = start();
    QuestionPropertyPane* pane = programPane->pane();
    // The Task Pane tool shows the pane band, and its dock holds the pane.
    CommandBarBand& band = bar().band(QStringLiteral("tbQstProp"));
    if (!band.visible())
        bar().tool(QStringLiteral("miVTaskPane")).action()->trigger();
    EXPECT_TRUE(band.visible());
    EXPECT_EQ(band.dock()->widget(), pane);
    EXPECT_EQ(bar().tool(QStringLiteral("frmQstProp")).hostedWidget(), pane);
    ASSERT_EQ(pane->CurrentQuestionnaire, first->questionnaire());
    EXPECT_GT(pane->headingRows().Rows(), 1);
    pane->tool(QStringLiteral("miVWebFormatting"))->trigger();
    ASSERT_EQ(pane->CurrentView, 1);

    QuestionnaireDesigner* second = openAnother();
    EXPECT_EQ(pane->CurrentQuestionnaire, second->questionnaire());
    EXPECT_EQ(pane->CurrentView, 0);
    pane->SetView(3);

    activate(first);
    EXPECT_EQ(pane->CurrentQuestionnaire, first->questionnaire());
    EXPECT_EQ(pane->CurrentView, 1);
    activate(second);
    EXPECT_EQ(pane->CurrentView, 3);
    EXPECT_FALSE(first->questionnaire()->IsDirty);
    EXPECT_FALSE(second->questionnaire()->IsDirty);
}

TEST_F(PaneInProgramTest, AQuestionRowMovesTheActiveDesignersCaret)
{
    QuestionnaireDesigner* w = start();
    QuestionPropertyPane* pane = programPane->pane();
    w->TXNormal().setSelStart(0);
    // The last question row of the list.
    int last = -1;
    for (int r = 0; r < pane->headingRows().Rows(); ++r)
        if (pane->headingRows().row(r).level == 2)
            last = r;
    ASSERT_GT(last, 0);
    pane->selectRow(last);
    EXPECT_GT(w->TXNormal().SelStart(), 0);
    const int there = w->TXNormal().SelStart();
    // A row below a question leaves the caret where it is.
    if (last + 1 < pane->headingRows().Rows()) {
        pane->selectRow(last + 1);
        EXPECT_EQ(w->TXNormal().SelStart(), there);
    }
}

TEST_F(PaneInProgramTest, CloseToolHidesThePaneBandAndUnticksTheTaskPaneTool)
{
    start();
    bar().band(QStringLiteral("tbQstProp")).setVisible(true);
    bar().tool(QStringLiteral("miVTaskPane")).setChecked(true);
    programPane->pane()->tool(QStringLiteral("miVClose"))->trigger();
    EXPECT_FALSE(bar().tool(QStringLiteral("miVTaskPane")).checked());
    EXPECT_FALSE(bar().band(QStringLiteral("tbQstProp")).visible());
}

TEST_F(PaneInProgramTest, TheNewQuestionViewAppendsToTheActiveDesignersText)
{
    QuestionnaireDesigner* w = start();
    QuestionPropertyPane* pane = programPane->pane();
    const int questionsBefore = w->questionnaire()->Questions()->Count();
    // The caret at the start: the question goes to the end all the same.
    w->TXNormal().setSelStart(0);
    pane->SetView(3);
    pane->findChild<QLineEdit*>(QStringLiteral("HeadingTextField"))->setText(QStringLiteral("NewColour"));
    auto* types = pane->findChild<QComboBox*>(QStringLiteral("QuestionTypeCombo"));
    types->setCurrentIndex(0);
    emit types->activated(0);
    pane->findChild<QPlainTextEdit*>(QStringLiteral("QuestionTextField"))
        ->setPlainText(QStringLiteral("Which colour do you like?"));
    pane->findChild<QPlainTextEdit*>(QStringLiteral("ChoicesTextField"))->setPlainText(QStringLiteral("Crimson\nTeal"));
    pane->findChild<QPushButton*>(QStringLiteral("CmdAddQuestion"))->click();
    QCoreApplication::processEvents();

    Questionnaire* q = w->questionnaire();
    ASSERT_EQ(pane->CurrentQuestionnaire, q);
    EXPECT_TRUE(q->IsDirty);
    ASSERT_EQ(q->Questions()->Count(), questionsBefore + 1);
    EXPECT_EQ(q->Questions()->Item(q->Questions()->Count())->Heading(), "NewColour");
    // The Normal view shows the new question at its end.
    const QString text = w->TXNormal().Text();
    const int at = text.indexOf(QStringLiteral("Which colour do you like?"));
    EXPECT_GT(at, 0) << text.toStdString();
    EXPECT_GT(text.indexOf(QStringLiteral("Teal")), at);
    bool listed = false;
    for (int r = 0; r < pane->headingRows().Rows(); ++r)
        listed = listed || pane->headingRows().row(r).text.startsWith(QStringLiteral("NewColour\t"));
    EXPECT_TRUE(listed);

    // The rebuilt text reads back into the same questions.
    w->QD_Parse();
    Questionnaire* reread = w->questionnaire();
    ASSERT_EQ(reread->Questions()->Count(), questionsBefore + 1);
    std::shared_ptr<IQuestion> added = reread->GetQuestion(QStringLiteral("NewColour"));
    ASSERT_TRUE(added);
    ASSERT_EQ(added->Choices()->Count(), 2);
    EXPECT_EQ(added->Choices()->Item(2)->Label, "Teal");
}

// The rich questionnaire's first question is required ("1*" in the pane's list). Every line of
// the text replaced by a character takes it out of the list once the typing pauses; Ctrl+Z brings
// it back as "1*", with Answer Required ticked on its Validation tab.
TEST_F(PaneInProgramTest, UndoBringsTheRequiredQuestionBackIntoThePane)
{
    QuestionnaireDesigner* w = start();
    QuestionPropertyPane* pane = programPane->pane();
    program->window->resize(1280, 860);
    program->window->show();
    program->window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(program->window.get()));
    if (!bar().band(QStringLiteral("tbQstProp")).visible())
        bar().tool(QStringLiteral("miVTaskPane")).action()->trigger();
    activate(w);
    RichTextView* view = w->views().TXNormalView();
    // The window laid out at its size before the user types.
    ASSERT_TRUE(QTest::qWaitFor([view, w] { return view->width() > w->width() / 2; }, 60000));
    QCoreApplication::processEvents();
    view->setFocus();
    // The pause after which the typing is read, short: the test waits for the reading itself.
    w->findChild<QTimer*>(QStringLiteral("followTyping"))->setInterval(1);
    const auto shownRow = [pane](const QString& heading) {
        const PaneRowList& rows = pane->headingRows();
        for (int r = 0; r < rows.Rows(); ++r) {
            if (rows.cell(r, 0) == heading)
                return r;
        }
        return -1;
    };
    const int row = shownRow(QStringLiteral("1"));
    ASSERT_GE(row, 0);
    EXPECT_TRUE(pane->headingRows().cell(row, 3).startsWith(QStringLiteral("1*. ")))
        << pane->headingRows().cell(row, 3).toStdString();

    QTest::keySequence(view, QKeySequence(QKeySequence::SelectAll));
    QTest::keyClicks(view, QStringLiteral("x"));
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->textChanged(); }, 60000));
    EXPECT_EQ(shownRow(QStringLiteral("1")), -1);

    // Ctrl+Z in the program's window as the user has it, active with the designer in front (a
    // window of an earlier test closing may have taken the activation meanwhile).
    program->window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(program->window.get()));
    activate(w);
    view->setFocus();
    QTest::keySequence(view, QKeySequence(QKeySequence::Undo));
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->textChanged(); }, 60000));
    // The Edit menu follows the text's notices, which may come after the reading.
    EXPECT_TRUE(QTest::qWaitFor([this] { return bar().tool(QStringLiteral("miERedo")).enabled(); }, 60000))
        << "active window: "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none") << " "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : std::string());
    ASSERT_EQ(pane->CurrentQuestionnaire, w->questionnaire());
    const int back = shownRow(QStringLiteral("1"));
    ASSERT_GE(back, 0);
    EXPECT_TRUE(pane->headingRows().cell(back, 3).startsWith(QStringLiteral("1*. ")))
        << pane->headingRows().cell(back, 3).toStdString();
    pane->selectRow(back);
    QCoreApplication::processEvents();
    auto* validation = pane->findChild<QWidget*>(QStringLiteral("QuestionValidation"));
    ASSERT_NE(validation, nullptr);
    for (QWidget* parent = validation->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
            tabs->setCurrentWidget(validation);
            break;
        }
    }
    auto* required = pane->findChild<QCheckBox*>(QStringLiteral("RequiredCheckbox"));
    ASSERT_NE(required, nullptr);
    EXPECT_TRUE(required->isVisible());
    EXPECT_EQ(required->checkState(), Qt::Checked);
    QCoreApplication::processEvents();
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        program->window->grab().save(QDir(out).filePath(QStringLiteral("designer-after-undo.png")));
}

} // namespace
