/*
 * Checks the pick-one list from the calling functions down to the widget. ListDialog turns a '|'
 * separated string or a collection into a PromptList, sorts it on request, works out the
 * preselected row and returns the user's pick as a position or a text; ScriptedPrompter records
 * that PromptList, while ListDialogForm shows it for real. Positions given to and returned by
 * ListDialog count from 1, with 0 for Cancel, but PromptList::current is a row counted from 0.
 */
#include "platform/ListDialog.h"
#include "DialogTestSupport.h"
#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/QtPrompter.h"
#include "platform/ListDialogForm.h"
#include "platform/PlatformDialogs.h"
#include "testsupport/FileTestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using DialogTest::child;
using FileTest::diagnostics;

const QString kSlides = QStringLiteral("Both|Chart Slides Only|Table Slides Only");

TEST(ListDialog, ChoiceIndexOfTheListAsShown)
{
    ScriptedPrompter prompts;
    struct Case {
        int answer; // the position the user picks, 0 for Cancel
        int expected;
    };
    // clear() empties the record on each round, which is why exactly one list is expected every
    // time.
    for (const Case c : { Case { 1, 1 }, Case { 2, 2 }, Case { 0, 0 } }) {
        prompts.clear();
        prompts.queueChoice(c.answer);
        EXPECT_EQ(ListDialog::GetChoiceIndex(prompts, kSlides, 7, QStringLiteral("Gap Slides"), 0, false), c.expected);
        ASSERT_EQ(prompts.lists().size(), 1);
        const PromptList& shown = prompts.lists().first();
        EXPECT_EQ(shown.choices, kSlides.split(u'|'));
        // A default of 0 names no item, and the first row is preselected.
        EXPECT_EQ(shown.current, 0);
        EXPECT_EQ(shown.picture, 7);
        EXPECT_EQ(shown.title, QStringLiteral("Gap Slides"));
    }
    // Cancel is an ordinary answer and leaves nothing in the log.
    EXPECT_TRUE(diagnostics().isEmpty());
}

TEST(ListDialog, SortedChoiceReturnsTheSortedPositionAndSortsTheCallersCollection)
{
    ScriptedPrompter prompts;
    CoreCollection zoom = CoreCollection::fromStringList(
        { QStringLiteral("pear"), QStringLiteral("Apple"), QStringLiteral("fig"), QStringLiteral("banana") });
    prompts.queueChoice(2); // the second item as shown: "banana"
    // The result 2 is a position in the sorted list, while "banana" was the caller's fourth item.
    // It still fits the caller's collection, because that collection is sorted as well.
    EXPECT_EQ(ListDialog::GetChoiceIndex(prompts, zoom, 0, QStringLiteral("Fruit"), 0, true), 2);
    EXPECT_EQ(prompts.lists().first().choices,
        (QStringList {
            QStringLiteral("Apple"), QStringLiteral("banana"), QStringLiteral("fig"), QStringLiteral("pear") }));
    EXPECT_EQ(zoom.toStringList(), prompts.lists().first().choices);

    // Default counts in the sorted list too, through the item's text.
    prompts.queueChoice(3);
    // Sorted, the items are a, b, c, so default 3 means "c" in row 2. Counted before sorting it
    // would mean "b", which ends up in row 1.
    EXPECT_EQ(ListDialog::GetChoiceIndex(prompts, QStringLiteral("c|a|b"), 0, QStringLiteral("Sorted"), 3, true), 3);
    EXPECT_EQ(prompts.lists().last().current, 2);
}

TEST(ListDialog, DefaultPreselectsTheFirstItemOfItsText)
{
    ScriptedPrompter prompts;
    // Nothing is queued here: the scripted prompter then accepts the preselected item, and only
    // the preselection is looked at.
    ListDialog::GetChoiceIndex(prompts, QStringLiteral("x|y|x|z"), 0, QStringLiteral("T"), 3, false);
    EXPECT_EQ(prompts.lists().last().current, 0); // item 3 is "x": the first "x" is selected
    // A negative default is no error and falls back to the first row, unlike one beyond the end of
    // the list.
    ListDialog::GetChoiceIndex(prompts, QStringLiteral("x|y|x|z"), 0, QStringLiteral("T"), -4, false);
    EXPECT_EQ(prompts.lists().last().current, 0);
    // "z" occurs once, so looking it up by its text finds its own row, 4 - 1 = 3.
    ListDialog::GetChoiceIndex(prompts, QStringLiteral("x|y|x|z"), 0, QStringLiteral("T"), 4, false);
    EXPECT_EQ(prompts.lists().last().current, 3);
}

TEST(ListDialog, ChoiceStringPreselectsTheDefaultText)
{
    ScriptedPrompter prompts;
    const QString zoom = QStringLiteral("50%|75%|100%|150%");
    // With no queued answer the preselected item is returned, so the result also shows that the
    // default text was found.
    EXPECT_EQ(ListDialog::GetChoiceString(prompts, zoom, 0, QStringLiteral("Zoom"), QStringLiteral("100%"), false),
        QStringLiteral("100%"));
    EXPECT_EQ(prompts.lists().last().current, 2);
    // An empty default text matches no item and leaves the first one preselected.
    EXPECT_EQ(
        ListDialog::GetChoiceString(prompts, zoom, 0, QStringLiteral("Zoom"), QString(), false), QStringLiteral("50%"));
    // Cancel returns an empty string, not the preselected "75%".
    prompts.queueChoice(0);
    EXPECT_EQ(
        ListDialog::GetChoiceString(prompts, zoom, 0, QStringLiteral("Zoom"), QStringLiteral("75%"), false), QString());
}

TEST(ListDialog, FailuresBeforeShowingAreReportedAndShowNothing)
{
    ScriptedPrompter prompts;
    EXPECT_EQ(ListDialog::GetChoiceIndex(prompts, QString(), 0, QStringLiteral("Empty"), 0, false), 0);
    // Default 3 of two items is refused before the list is shown. The caller gets the same 0 as
    // for Cancel, so only the log tells the two apart.
    EXPECT_EQ(ListDialog::GetChoiceIndex(prompts, QStringLiteral("a|b"), 0, QStringLiteral("Beyond"), 3, false), 0);
    EXPECT_EQ(ListDialog::GetChoiceString(prompts, QString(), 0, QStringLiteral("Empty"), QString(), false), QString());
    EXPECT_TRUE(prompts.lists().isEmpty());
    const QString log = diagnostics();
    // One entry for the empty list and one for the default beyond the end; each names the function
    // that failed.
    EXPECT_EQ(log.count(QStringLiteral("'ListDialog.GetChoiceIndex'")), 2) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("'ListDialog.GetChoiceString'")), 1);
}

// The form comes before the pointers because they are looked up in it by object name while the
// fixture is built.
class ListForm : public ::testing::Test {
protected:
    ListDialogForm form;
    QListWidget* list = child<QListWidget>(&form, "List1");
    QPushButton* ok = child<QPushButton>(&form, "cmdOK");
    QPushButton* cancel = child<QPushButton>(&form, "cmdCancel");
};

TEST_F(ListForm, ButtonsAndDoubleClick)
{
    // The fields are title, choices, current row and picture. Row 1 is preselected, so OK without
    // a further click gives index 2.
    form.load(PromptList { QStringLiteral("Pick"), kSlides.split(u'|'), 1, 18 });
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Pick"));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_FALSE(child<QLabel>(&form, "PicPrompt")->pixmap().isNull());
    ok->click();
    EXPECT_EQ(form.choice().index, 2);
    EXPECT_EQ(form.choice().text, QStringLiteral("Chart Slides Only"));

    // Picture 0 means no picture, and its label is hidden. Loading again also replaces the choice
    // left by the OK above.
    form.load(PromptList { QStringLiteral("Pick"), kSlides.split(u'|'), 0, 0 });
    form.show();
    // Lets pending layout work finish, since the click position is taken from the item's place on
    // the screen.
    QApplication::processEvents();
    EXPECT_FALSE(child<QLabel>(&form, "PicPrompt")->isVisible());
    QListWidgetItem* third = list->item(2);
    const QPoint at = list->visualItemRect(third).center();
    // A real double click arrives as press, release and then the double click. The events go to
    // the viewport because that is the widget that receives the mouse in a list, and
    // visualItemRect() uses its coordinates.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(form.choice().index, 3);
    EXPECT_FALSE(form.isVisible());

    // The third row is preselected, so an index of 0 can only come from Escape.
    form.load(PromptList { QStringLiteral("Pick"), kSlides.split(u'|'), 2, 0 });
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.choice().index, 0);
    EXPECT_EQ(form.choice().text, QString());
}

TEST_F(ListForm, OkWithNothingSelectedIsLikeCancel)
{
    form.load(PromptList { QStringLiteral("Pick"), kSlides.split(u'|'), 0, 0 });
    form.show();
    // Qt removes the selection here but keeps the current row, so a form that asked for
    // currentRow() on OK would still return the first item.
    list->clearSelection();
    ok->click();
    EXPECT_EQ(form.choice().index, 0);
    EXPECT_EQ(form.choice().text, QString());
}

TEST_F(ListForm, OpensAsWideAsFifteenWsAndAsHighAsItsItemsUpToTheCap)
{
    QMainWindow main;
    main.resize(800, 500);
    AppUi withMain;
    // The form takes its height limit from this window. The function refers to the local main,
    // which is declared first and therefore destroyed after the installed AppUi.
    withMain.mainWindow = [&]() -> QObject* { return &main; };
    const AppUiInstall installed(std::move(withMain));
    QFont bold = list->font();
    bold.setBold(true);
    // Measured in bold, as the widest case for the list's own font.
    const int fifteenWs = QFontMetrics(bold).horizontalAdvance(QString(15, u'W'));

    form.load(PromptList { QStringLiteral("Two"), { QStringLiteral("a"), QStringLiteral("b") }, 0, 0 });
    form.show();
    EXPECT_GE(list->width(), fifteenWs);
    EXPECT_LT(list->height(), 200);

    QStringList many;
    for (int i = 1; i <= 200; ++i)
        many.append(QStringLiteral("Item %1").arg(i));
    // 200 items force the height to its cap, and this one long item forces the list wider than the
    // fifteen Ws.
    many.append(QString(60, u'M'));
    form.load(PromptList { QStringLiteral("Many"), many, 0, 0 });
    form.show();
    QApplication::processEvents();
    EXPECT_LE(form.frameGeometry().height(), main.frameGeometry().height());
    // With a main window 500 high, the list must take at least 350 while the whole form stays
    // within 500.
    EXPECT_GE(list->height(), main.frameGeometry().height() * 7 / 10);
    EXPECT_GT(list->width(), QFontMetrics(bold).horizontalAdvance(QString(60, u'M')));
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
}

// A long title is shown whole: the window opens wider than the title's text in bold, however
// short the choices.
TEST_F(ListForm, OpensWideEnoughForItsWholeTitle)
{
    const QString title = QStringLiteral("Select the Questionnaire to use in creating a new database.");
    QFont bold = form.font();
    bold.setBold(true);
    // Both choices are far shorter than the title, so the title alone has to set the width.
    form.load(PromptList { title, { QStringLiteral("a.que"), QStringLiteral("Open other file...") }, 0, 14 });
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), title);
    EXPECT_GT(form.width(), QFontMetrics(bold).horizontalAdvance(title));
    // A short title leaves the width to the choices.
    form.load(PromptList { QStringLiteral("Pick"), { QStringLiteral("a"), QStringLiteral("b") }, 0, 0 });
    form.show();
    QApplication::processEvents();
    // The same form was wider than this a moment ago, so load() must work the width out afresh and
    // not just let it grow.
    EXPECT_LT(form.width(), QFontMetrics(bold).horizontalAdvance(title));
}

TEST_F(ListForm, LayoutHoldsAndScreenshot)
{
    form.load(PromptList { QStringLiteral("Change Case"),
        QStringLiteral("UPPERCASE|lowercase|Title Case|Case for Headings|Sentence case.|tOGGLE cASE").split(u'|'), 0,
        5 });
    DialogTest::expectLaidOut(form,
        { QStringLiteral("PicPrompt"), QStringLiteral("List1"), QStringLiteral("cmdOK"), QStringLiteral("cmdCancel") });
    // OK stands left of Cancel, both below the list.
    EXPECT_LT(ok->x(), cancel->x());
    // QRect::bottom() is the last pixel row inside the list, so the button starts below it.
    EXPECT_GT(ok->y(), list->geometry().bottom());
    DialogTest::screenshot(form, QStringLiteral("list-dialog.png"));
}

TEST(ListDialog, TheProgramsPrompterShowsTheForm)
{
    QtPrompter qt;
    Prompter* previous = setPrompter(&qt);
    QtPrompter::setForms(platformPromptForms());
    QString title;
    // Must be set up before GetChoiceString(), which returns only once the dialog is closed. The
    // title is copied out while the window is up and compared afterwards.
    DialogTest::whenModal([&](QWidget* w) {
        title = w->windowTitle();
        EXPECT_EQ(w->objectName(), QStringLiteral("ListDialog"));
        auto* list = w->findChild<QListWidget*>(QStringLiteral("List1"));
        // Row 2 of the sorted list a, b, c is "c"; in the order given it would be "a". The result
        // therefore shows that sorting came before showing.
        list->setCurrentRow(2);
        w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    EXPECT_EQ(
        ListDialog::GetChoiceString(qt, QStringLiteral("b|c|a"), 18, QStringLiteral("How Do I...?"), QString(), true),
        QStringLiteral("c"));
    EXPECT_EQ(title, QStringLiteral("How Do I...?"));
    QtPrompter::setForms({});
    setPrompter(previous);
}

} // namespace
