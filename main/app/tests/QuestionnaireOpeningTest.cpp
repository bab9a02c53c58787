// Questionnaires opened through the main window of the program made by its composition root:
// one designer per questionnaire file, whether the file comes from File > Open or the recent
// files of the File menu.
#include "app/QuorvexerServices.h"
#include "designer/tests/DesignerCommandBarSupport.h"
#include "host/ScriptedPrompter.h"

#include "mainwindow/RecentFiles.h"
#include "model/Questionnaire.h"
#include "platform/tests/DialogTestSupport.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>

namespace {

class OpeningQuestionnaires : public DesignerTest::DesignerCommandBar {
protected:
    void SetUp() override
    {
        DesignerCommandBar::SetUp();
        services = std::make_unique<QuorvexerServices>(prompts);
        // The Web and XML views stay empty: no browser engine is started for this test.
        useProgramServices(*services->designerSet());
    }
    void TearDown() override
    {
        program.reset();
        services.reset();
        DesignerCommandBar::TearDown();
    }

    QuestionnaireDesigner* active() const
    {
        QMdiSubWindow* sub = program->window->mdiArea()->activeSubWindow();
        return sub ? qobject_cast<QuestionnaireDesigner*>(sub->widget()) : nullptr;
    }
    void open(const QString& path)
    {
        DialogTest::whenFileDialogChooses(path);
        program->click("miFOpen");
        QCoreApplication::processEvents();
    }

    // The program's questions, answered by the test.
    ScriptedPrompter prompts;
    std::unique_ptr<QuorvexerServices> services;
};

} // namespace

TEST_F(OpeningQuestionnaires, AQuestionnaireAlreadyOpenComesForwardInsteadOfASecondWindow)
{
    program = std::make_unique<MainWindowTest::StartedProgram>(
        MainWindowTest::kNoHomePage, QStringList {}, [this] { return services->makeMainWindow(); }, &prompts);
    const QString fixture
        = QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../model/tests/data/rich.que"));
    const QString first = TestEnv::freshDir(QStringLiteral("surveys")) + QStringLiteral("/first.que");
    const QString second = TestEnv::freshDir(QStringLiteral("other")) + QStringLiteral("/second.que");
    ASSERT_TRUE(QFile::copy(fixture, first));
    ASSERT_TRUE(QFile::copy(fixture, second));

    open(first);
    open(second);
    QList<QuestionnaireDesigner*> designers = program->windows<QuestionnaireDesigner>();
    ASSERT_EQ(designers.size(), 2);
    EXPECT_EQ(active(), designers.at(1));
    EXPECT_EQ(RecentFiles::entries().mid(0, 2), (QStringList { second, first }));

    // File > Open of the first again, changed meanwhile: its window comes forward with the change.
    designers.at(0)->TXNormal().setSelText(QStringLiteral("unsaved "));
    ASSERT_TRUE(designers.at(0)->hasUnsavedChanges());
    open(first);
    EXPECT_EQ(program->windows<QuestionnaireDesigner>(), designers) << "no second window";
    EXPECT_EQ(active(), designers.at(0));
    EXPECT_TRUE(designers.at(0)->hasUnsavedChanges()) << "the file was not read again over the change";

    // The File menu's recent file: the second comes forward.
    ASSERT_EQ(RecentFiles_Name(1), second);
    program->click("miFRecentFile1");
    QCoreApplication::processEvents();
    EXPECT_EQ(program->windows<QuestionnaireDesigner>(), designers);
    EXPECT_EQ(active(), designers.at(1));
    for (const PromptMessage& m : program->prompts.messages())
        ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
}
