// The designer's "miQQuestionLooping" through the program's composition root, in the scanner
// panel variant: the text is parsed first, so a loop that an edit of the text broke is already
// cleared when the dialog opens.
#include "app/QuorvexerServices.h"
#include "designer/tests/DesignerCommandBarSupport.h"
#include "host/ScriptedPrompter.h"

#include "appenv/ApplicationData.h"
#include "handhelddialogs/RUVLoopingDialog.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "testsupport/TestEnvironment.h"

#include <QApplication>
#include <QTableWidget>
#include <QTimer>

namespace {

class LoopingDialog : public DesignerTest::DesignerCommandBar {
protected:
    void SetUp() override
    {
        DesignerCommandBar::SetUp();
        services = std::make_unique<QuorvexerServices>(prompts);
        // The Web and XML views stay empty: no browser engine is started for this test.
        useProgramServices(*services->designerSet());
        facts.scanner = true;
        mScanner = appData().IsDOZedorid;
    }
    void TearDown() override
    {
        program.reset();
        services.reset();
        appData().IsDOZedorid = mScanner;
        DesignerCommandBar::TearDown();
    }

    // The program's questions, answered by the test.
    ScriptedPrompter prompts;
    std::unique_ptr<QuorvexerServices> services;
    bool mScanner = false;
};

} // namespace

TEST_F(LoopingDialog, TheDesignerParsesFirstSoABrokenLoopOpensCleared)
{
    program = std::make_unique<MainWindowTest::StartedProgram>(
        QStringList { QStringLiteral("Show Survey HomePage at Startup=NO") }, QStringList {},
        [this] { return services->makeMainWindow(); }, &prompts);
    appData().IsDOZedorid = true; // the start-up reads the variant of the installation
    QuestionnaireDesigner* w = newDesigner();
    program->window->addDocumentWindow(w);
    const QString file = TestEnv::freshDir(QStringLiteral("survey")) + QStringLiteral("/loops.que");
    TestEnv::writeBytes(file,
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Questionnaire version=\"6\">"
        "<Question name=\"Q1\" type=\"text\" acqsttype=\"1\">Shop name<TextField xmltype=\"text\">N</TextField>"
        "</Question>"
        "<Question name=\"Q2\" type=\"text\" acqsttype=\"1\" acloopstart=\"True\" acloopexit=\"End\">Scan the item"
        "<TextField xmltype=\"text\">Code</TextField></Question>"
        "<Question name=\"Q3\" type=\"text\" acloopparent=\"Q2\">Price paid<TextField xmltype=\"text\">P"
        "</TextField></Question>"
        "<Question name=\"Q4\" type=\"text\" acloopparent=\"Q2\">Quantity bought<TextField xmltype=\"text\">Q"
        "</TextField></Question></Questionnaire>");
    ASSERT_TRUE(w->Af_OpenFile(file));

    // The loop start's question is deleted from the text: its loop has no start any more.
    RichText& text = w->TXNormal();
    const QString all = text.Text();
    const int from = int(all.indexOf(QLatin1String("Scan the item")));
    const int to = int(all.indexOf(QLatin1String("Price paid")));
    ASSERT_GE(from, 0) << all.toStdString();
    ASSERT_GT(to, from) << all.toStdString();
    const int lineStart = int(all.lastIndexOf(QLatin1Char('\n'), from)) + 1;
    const int nextLine = int(all.lastIndexOf(QLatin1Char('\n'), to)) + 1;
    text.setSelStart(lineStart);
    text.setSelLength(nextLine - lineStart);
    text.setSelText(QString());

    // The dialog is read and closed once it shows (the parse before it may run events of its own).
    QStringList shown;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<RUVLoopingDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        watch.stop();
        auto* list = dialog->findChild<QTableWidget*>(QStringLiteral("HeadingList"));
        for (int r = 0; r < list->rowCount(); ++r)
            shown.append(list->item(r, 0)->text() + QLatin1Char('/')
                + QString::number(list->item(r, 0)->data(RUVLoopingDialog::kOutlineLevelRole).toInt()));
        dialog->accept();
    });
    watch.start();
    ASSERT_TRUE(w->CommandHandler(tool("miQQuestionLooping")));
    EXPECT_EQ(shown.join(QLatin1Char(' ')), QLatin1String("1/0 3/0 4/0")) << text.Text().toStdString();
    Questionnaire* q = w->questionnaire();
    ASSERT_NE(q, nullptr);
    for (int i = 1; i <= q->Questions()->Count(); ++i)
        EXPECT_EQ(q->Questions()->Item(i)->Properties()->ACLoopParent, QString()) << i;
}
