// A new user's first minutes in the designer, in the program's main window (offscreen), with the
// mouse and the keyboard as a user has them: a style picked in the style box and then typed lands
// in the document; a click below the last line puts the caret at the end; Ctrl+W closes the
// window with the caret in the text; Undo is off until something is done; the modified mark,
// the Window list and Save agree; Print Preview works in the Normal view; the property pane
// stands beside the designer, lists each question by number and text, follows the typing and
// marks a required question at once.
//
// QUORVEX_SCREENSHOT_DIR names a folder for a picture of the designer with its pane.
#include "designer/tests/DesignerTestSupport.h"

#include "designer/DesignerPrint.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/tests/MainWindowTestSupport.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "propertypane/QuestionPropertyPane.h"
#include "propertypane/tests/ProgramPaneSupport.h"
#include "richtextui/RichTextView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace DesignerTest;

namespace {

QString templatePath()
{
    return QDir::cleanPath(
        QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../../data/Templates/Customer/Customer Satisfaction.que"));
}

// Waits, handling events, until the condition holds or about ten seconds have gone by.
bool eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 400 && !condition(); ++i)
        QTest::qWait(25);
    return condition();
}

class DesignerFirstUse : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        programPane = std::make_unique<PaneTest::ProgramPane>(
            [this]() -> frmMain* { return program ? program->window.get() : nullptr; }, prompts());
        mainTargets.paneWindow = [this](const QString& name) { return programPane->window(name); };
        programPane->bindDesigners(services());
        // The designer's own printing, as the program binds it.
        const DesignerServices own = Designer_OwnServices(prompts());
        services().pageSetup = own.pageSetup;
        services().printPreview = own.printPreview;
        services().print = own.print;
        services().textPageSetup = own.textPageSetup;
        services().textPrintPreview = own.textPrintPreview;
        services().textPrint = own.textPrint;
        reachMainWindow([this]() -> frmMain* { return program ? program->window.get() : nullptr; });
        // The program answers through the test's prompter, which its designers and pane ask.
        program = std::make_unique<MainWindowTest::StartedProgram>(
            MainWindowTest::kNoHomePage, QStringList {}, MainWindowTest::madeWith(mainTargets), &prompts());
        program->window->resize(1200, 800);
        program->window->show();
        program->window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(program->window.get()));
    }
    void TearDown() override
    {
        program.reset();
        programPane.reset();
        DesignerFixture::TearDown();
    }
    // The Customer Satisfaction template opened as a new user opens it.
    QuestionnaireDesigner* openTemplate()
    {
        QuestionnaireDesigner* w = newDesigner();
        program->window->addDocumentWindow(w);
        EXPECT_TRUE(w->Af_OpenFile(templatePath(), true));
        QCoreApplication::processEvents();
        return w;
    }
    CommandBar& bar() { return program->window->commandBar(); }
    QuestionPropertyPane* pane() { return programPane->pane(); }
    // The texts the pane's question list shows, in order.
    QStringList listed()
    {
        QStringList texts;
        auto* tree = pane()->findChild<QTreeWidget*>(QStringLiteral("HeadingList"));
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            texts << (*it)->text(3);
        return texts;
    }
    // The caret at the end of the Normal view, in a new paragraph of no style.
    void caretToANewLineAtTheEnd(QuestionnaireDesigner* w)
    {
        w->views().TXNormalView()->setFocus();
        QTest::keyClick(w->views().TXNormalView(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(w->views().TXNormalView(), Qt::Key_Return);
    }

    // The style picked in the style box with the mouse: the box opened, then the name clicked
    // in its list, no quicker than a double click (a click that soon is the opening click's
    // release, which the list leaves to the box).
    void pickStyle(const QString& name)
    {
        auto* style = program->window->findChild<QComboBox*>(QStringLiteral("cbStyle"));
        ASSERT_NE(style, nullptr);
        QTest::mouseClick(style, Qt::LeftButton);
        QAbstractItemView* list = style->view();
        ASSERT_TRUE(eventually([&] { return list->isVisible(); }));
        const int index = style->findText(name);
        ASSERT_GE(index, 0);
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        const QRect item = list->visualRect(list->model()->index(index, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        ASSERT_TRUE(eventually([&] { return !list->isVisible(); }));
    }

    // A question's first answer, as a user gives it after typing the heading: Return, "Choose
    // One" picked in the style box, the choice typed over its placeholder.
    void answerWithAChoice(QuestionnaireDesigner* w, const QString& choice)
    {
        QTest::keyClick(w->views().TXNormalView(), Qt::Key_Return);
        pickStyle(QStringLiteral("Choose One"));
        QTest::keyClicks(QApplication::focusWidget(), choice);
    }

    // The main window's services the program is started with.
    MainWindowTest::ScriptedMainWindowServices mainTargets;
    std::unique_ptr<MainWindowTest::StartedProgram> program;
    // The program's one property pane.
    std::unique_ptr<PaneTest::ProgramPane> programPane;

private:
};

TEST_F(DesignerFirstUse, AStylePickedWithTheMouseAndThenTypedLandsInTheDocument)
{
    QuestionnaireDesigner* w = openTemplate();
    caretToANewLineAtTheEnd(w);
    auto* style = program->window->findChild<QComboBox*>(QStringLiteral("cbStyle"));
    ASSERT_NE(style, nullptr);
    ASSERT_TRUE(style->isVisible());
    // Wide enough for its longest name.
    int longest = 0;
    for (int i = 0; i < style->count(); ++i)
        longest = std::max(longest, style->fontMetrics().horizontalAdvance(style->itemText(i)));
    EXPECT_GE(style->width(), longest);

    pickStyle(QStringLiteral("Question Heading"));
    // The keyboard is the text's again: what the user types replaces the new heading's
    // placeholder.
    EXPECT_EQ(QApplication::focusWidget(), w->views().TXNormalView());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("How often do you travel?"));
    const QString text = w->TXNormal().Text();
    EXPECT_TRUE(text.contains(QLatin1String("Q. How often do you travel?"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("QuestionHeading")));
    // The next style box pick, on the new line after Return, types over its placeholder too.
    answerWithAChoice(w, QStringLiteral("Every week"));
    EXPECT_TRUE(w->TXNormal().Text().endsWith(QLatin1String("Q. How often do you travel?\n\tm\tEvery week")))
        << w->TXNormal().Text().toStdString();
}

TEST_F(DesignerFirstUse, ThePaneStandsBesideTheDesignerAndFollowsTheTyping)
{
    QuestionnaireDesigner* w = openTemplate();
    // Docked and shown from the start, without asking for it.
    CommandBarBand& band = bar().band(QStringLiteral("tbQstProp"));
    EXPECT_TRUE(band.visible());
    ASSERT_NE(band.dock(), nullptr);
    EXPECT_TRUE(band.dock()->isVisible());
    EXPECT_FALSE(band.dock()->isFloating());
    EXPECT_EQ(band.dock()->widget(), pane());
    // Each question by its number and text.
    const QStringList before = listed();
    ASSERT_GE(before.size(), 6);
    EXPECT_EQ(before.at(0), QStringLiteral("All Questions"));
    // The template's first question is required: its number carries the mark.
    EXPECT_TRUE(before.at(1).startsWith(QLatin1String("1*. Overall, how satisfied"))) << before.at(1).toStdString();

    // A new question typed after the last one, numbered as the template's are, with its first
    // choice: a heading is a question once it has an answer.
    caretToANewLineAtTheEnd(w);
    QTest::keyClicks(w->views().TXNormalView(), QStringLiteral("6. How often do you travel?"));
    answerWithAChoice(w, QStringLiteral("Every week"));
    EXPECT_TRUE(eventually([&] { return listed().contains(QStringLiteral("6. How often do you travel?")); }))
        << listed().join(u'|').toStdString();
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        program->window->grab().save(QDir(out).filePath(QStringLiteral("designer-with-pane.png")));

    // Required, ticked in the pane: the row carries the mark at once.
    auto* tree = pane()->findChild<QTreeWidget*>(QStringLiteral("HeadingList"));
    int row = -1;
    for (int r = 0; r < pane()->headingRows().Rows(); ++r)
        if (pane()->headingRows().cell(r, 3) == QLatin1String("6. How often do you travel?"))
            row = r;
    ASSERT_GT(row, 0);
    pane()->selectRow(row);
    auto* required = pane()->findChild<QCheckBox*>(QStringLiteral("RequiredCheckbox"));
    ASSERT_NE(required, nullptr);
    ASSERT_FALSE(required->isChecked());
    required->click();
    EXPECT_TRUE(w->questionnaire()->GetQuestion(QStringLiteral("6"))->Properties()->Required());
    EXPECT_EQ(tree->currentItem()->text(3), QStringLiteral("6*. How often do you travel?"));
}

TEST_F(DesignerFirstUse, AClickBelowTheLastLinePutsTheCaretAtTheEnd)
{
    QuestionnaireDesigner* w = openTemplate();
    w->TXNormal().setSelStart(0);
    RichTextView* view = w->views().TXNormalView();
    // A short document: the paper below its last line.
    w->TXNormal().setText(QStringLiteral("Q. Your name\r\n"));
    QCoreApplication::processEvents();
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, {}, QPoint(view->viewport()->width() / 2, view->viewport()->height() - 10));
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_EQ(w->TXNormal().SelStart(), w->TXNormal().Text().size());
    QTest::keyClicks(view, QStringLiteral("Q. Age"));
    EXPECT_TRUE(w->TXNormal().Text().endsWith(QLatin1String("Q. Age"))) << w->TXNormal().Text().toStdString();
}

TEST_F(DesignerFirstUse, UndoWaitsForAnEditAndTheChangedMarkAgreesEverywhere)
{
    QuestionnaireDesigner* w = openTemplate();
    QCoreApplication::processEvents();
    CommandBarTool& undo = bar().tool(QStringLiteral("miEUndo"));
    CommandBarTool& save = bar().tool(QStringLiteral("miFSave"));
    auto windowListEntry = [&] {
        // The Window List names the open windows as their title bars do.
        program->prompts.clear();
        program->prompts.queueChoice(0);
        bar().tool(QStringLiteral("miWWindowList")).action()->trigger();
        const auto& lists = program->prompts.lists();
        return lists.isEmpty() || lists.last().choices.isEmpty() ? QString() : lists.last().choices.first();
    };
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(undo.enabled()) << "nothing was done yet";
    EXPECT_TRUE(save.enabled()) << "a questionnaire without a file is saved under a name it asks for";
    EXPECT_FALSE(w->isWindowModified());
    // The caption is the untitled name with the place of the changed mark.
    const QString name = w->windowTitle().remove(QStringLiteral("[*]"));
    ASSERT_TRUE(name.startsWith(QLatin1String("Untitled Questionnaire "))) << name.toStdString();
    EXPECT_EQ(windowListEntry(), name);

    caretToANewLineAtTheEnd(w);
    QTest::keyClicks(w->views().TXNormalView(), QStringLiteral("Thank you!"));
    EXPECT_TRUE(undo.enabled());
    EXPECT_TRUE(save.enabled());
    EXPECT_TRUE(w->isWindowModified());
    EXPECT_TRUE(sub->isWindowModified());
    EXPECT_EQ(windowListEntry(), name + u'*');
}

TEST_F(DesignerFirstUse, CtrlWClosesTheWindowWithTheCaretInTheText)
{
    QuestionnaireDesigner* w = openTemplate();
    const QPointer<QuestionnaireDesigner> window(w);
    w->views().TXNormalView()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->views().TXNormalView());
    QTest::keyClick(w->views().TXNormalView(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(eventually([&] { return window.isNull() || !window->isVisible(); }));
    EXPECT_TRUE(program->window->mdiArea()->subWindowList().isEmpty());
}

// Not passing yet: see the branch's closing note.
TEST_F(DesignerFirstUse, PrintPreviewIsOnInTheNormalViewAndShowsThePage)
{
    QuestionnaireDesigner* w = openTemplate();
    ASSERT_EQ(w->views().TabView()->currentIndex(), int(DesignerViewSet::NormalView));
    CommandBarTool& preview = bar().tool(QStringLiteral("miFPrintPreview"));
    EXPECT_TRUE(preview.enabled());
    EXPECT_TRUE(bar().tool(QStringLiteral("miFPrint")).enabled());
    EXPECT_TRUE(bar().tool(QStringLiteral("miFPageSetup")).enabled());
    // The real preview, answered as soon as it is up: it shows the Normal view's text on pages.
    QString shownTitle;
    int pages = 0;
    QString firstLine;
    const auto before = services().textPrintPreview;
    services().textPrintPreview = [&](RichText& text) {
        pages = text.PageCount();
        firstLine = text.Text().section(u'\r', 0, 0);
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shownTitle = modal->windowTitle();
                modal->close();
            }
        });
        before(text);
    };
    preview.action()->trigger();
    services().textPrintPreview = before;
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(firstLine.startsWith(QLatin1String("Thank you for taking a few minutes"))) << firstLine.toStdString();
    EXPECT_FALSE(shownTitle.isEmpty()) << "no preview window came up";
}

} // namespace

// The menu bar's underlined letters open their menus with Alt while the designer is the active
// window and the caret is in its text, as on the home page (the windows bring their tools up to
// date as a menu opens, which once closed a menu opened so at once).
TEST_F(DesignerFirstUse, AltAndAMenusLetterOpensTheMenuInTheDesigner)
{
    QuestionnaireDesigner* w = openTemplate();
    const struct {
        Qt::Key key;
        const char* menu; // the title of the menu that opens
    } cases[] = {
        { Qt::Key_F, "File" },
        { Qt::Key_E, "Edit" },
        { Qt::Key_Q, "Questionnaire" },
        { Qt::Key_H, "Help" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        w->views().TXNormalView()->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w->views().TXNormalView());
        QTest::keyClick(w->views().TXNormalView(), c.key, Qt::AltModifier);
        auto openMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
        EXPECT_TRUE(eventually([&] { return openMenu() && openMenu()->title().remove(u'&') == QLatin1String(c.menu); }))
            << (openMenu() ? openMenu()->title().toStdString() : std::string("no menu is open"));
        // Escape closes the menu and leaves the menu bar.
        for (int i = 0; i < 2; ++i)
            if (QWidget* focused = QApplication::focusWidget())
                QTest::keyClick(focused, Qt::Key_Escape);
        ASSERT_TRUE(eventually([] { return !QApplication::activePopupWidget(); }));
    }
}
