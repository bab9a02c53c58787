/*
 * Tests how a layout text becomes a window's menus, toolbars, panes and status bar, and how those
 * keep in step with their tools afterwards. A text is parsed into tool and band definitions, a bar
 * built on a main window loads them, and the tests then change tools and bands and look at the Qt
 * widgets that result. Many widgets are made or filled only when first shown or asked for, so in
 * several tests the order of looking and asking is itself part of the check. The later tests save
 * a changed layout to a file and load it into a freshly built bar, which must take the file whole
 * or stay as it was. The last test builds a small dialog toolbar through its helper.
 */
#include "host/gui/CommandBar.h"
#include "host/AppError.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarLayout.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/DialogToolbar.h"
#include "testsupport/TestEnvironment.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QSizeGrip>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A small layout with one of everything the command bar builds.
const char* const kSmall = R"(; a comment
[Tools]
1|miA|button|File|&Alpha|Does alpha||SP_FileIcon
2|miB|button|File|Beta |Does beta||
3|mnuMenu|button|Built-in Menus|&Menu||mnuMenu|
4|miSub|button|File|Sub|Opens the sub-menu|mnuSub|
5|miC|button|Edit|Gamma|||
6|miOSeperator|separator|Other||||
7|cbZoom|combo|View|Zoom|||
8|miSpring|spring|Other||||
9|miFar|button|Help|Far|||
10|StatusLabel|label|Other|Ready|||
11|ProgressBar|control|||||
12|frmPane|pane||Pane|||
13|mnuOther|button|Built-in Menus|&Other||mnuOther|
14|cbList|droplist|Format|List|||

[Band barOne|menubar|Menu Bar]
mnuMenu
miSpring
miFar
[Band barTwo|menubar|Menu Bar]
mnuMenu
mnuOther
[Band mnuMenu|popup|&Menu]
miA
miOSeperator
miB
miOSeperator
miSub
[Band mnuSub|popup|Sub]
miC
[Band mnuOther|popup|&Other]
miC
[Band tbOne|toolbar|One]
miA
miOSeperator
miB
miSub
cbZoom
[Band tbTwo|toolbar|Two]
cbZoom
cbList
miC
[Band paneBand|pane|Pane Band]
frmPane
[Band StatusBar|statusbar|Status Bar]
ProgressBar
StatusLabel
[Band popEmpty|popup|Empty]
)";

// Gives each test a window that has not been shown and a bar loaded with kSmall. Because the
// window starts off screen, toolbars are still empty at first, and tests that need the screen call
// window->show() themselves.
class CommandBarTest : public ::testing::Test {
protected:
    void SetUp() override { build(); }

    // Also called in the middle of tests, to stand for the next run of the program or to start a
    // new round from the installed layout. References and pointers to tools, bands or widgets
    // taken before a call are dead after it.
    void build()
    {
        // The old bar goes while its window still exists. Replacing the window first would destroy
        // the menus and toolbars the old bar still works with.
        bar.reset();
        window = std::make_unique<QMainWindow>();
        bar = std::make_unique<CommandBar>(window.get());
        bar->load(CommandBarLayout::parse(QString::fromLatin1(kSmall)));
    }

    // Asking a band for its menu makes the menu if it does not exist yet, so this is no neutral
    // look: a test about menus not yet made must do its checks before calling it.
    QList<QAction*> menuActions(const QString& band) const { return bar->band(band).menu()->actions(); }
    // One tool has a separate combo box in each toolbar that shows it, so the toolbar must be
    // named too. The call to toolBar() fills a toolbar that was never shown; without that there
    // would be no widget to find. The result is null when the tool's widget there is no combo box.
    QComboBox* comboIn(const QString& toolbar, const QString& tool) const
    {
        return qobject_cast<QComboBox*>(bar->band(toolbar).toolBar()->widgetForAction(bar->tool(tool).action()));
    }
    // Reads what the window's own menu bar shows, since a menu bar band has no widget to ask.
    // Tools behind a spring are not in this list; farEndTexts() gives those.
    QStringList menuBarTexts() const
    {
        QStringList texts;
        for (QAction* a : window->menuBar()->actions())
            texts.append(a->text());
        return texts;
    }
    // Tools that follow a spring in a menu bar band are shown in a toolbar set as the menu bar's
    // corner widget. With no such corner the list is empty, the same answer as for a corner
    // without tools.
    QStringList farEndTexts() const
    {
        QStringList texts;
        if (auto* corner = qobject_cast<QToolBar*>(window->menuBar()->cornerWidget())) {
            for (QAction* a : corner->actions())
                texts.append(a->text());
        }
        return texts;
    }

    // The window is declared before the bar because members are destroyed in reverse order: the
    // bar goes first, as in build().
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<CommandBar> bar;
};

// The counts cover all of kSmall, so a tool or band added to that text must be counted here and in
// BuildsTheWidgetOfEachBand. The separator appears twice in mnuMenu and must stay twice in the
// band's list, at its two places.
TEST(CommandBarLayoutTest, ReadsToolsAndBandsAsWritten)
{
    const CommandBarLayout layout = CommandBarLayout::parse(QString::fromLatin1(kSmall));
    ASSERT_EQ(layout.tools.size(), 14);
    ASSERT_EQ(layout.bands.size(), 10);
    const CommandBarToolDef& b = layout.tools.at(1);
    EXPECT_EQ(b.id, 2);
    EXPECT_EQ(b.caption, QStringLiteral("Beta ")); // a trailing blank is part of the caption
    EXPECT_EQ(b.description, QStringLiteral("Does beta"));
    EXPECT_EQ(layout.findTool(QStringLiteral("miSub"))->opens, QStringLiteral("mnuSub"));
    EXPECT_EQ(layout.findTool(QStringLiteral("cbList"))->type, CommandBarToolType::DropList);
    EXPECT_EQ(layout.findBand(QStringLiteral("mnuMenu"))->tools,
        (QStringList { "miA", "miOSeperator", "miB", "miOSeperator", "miSub" }));
    EXPECT_EQ(layout.findBand(QStringLiteral("paneBand"))->kind, CommandBarBandKind::DockedPane);
    EXPECT_TRUE(layout.findBand(QStringLiteral("popEmpty"))->tools.isEmpty());
}

// Each text holds a fault the parser must refuse with error 321, and the message must name it. The
// comparison looks for a part of the message, so words around that part may change freely, but the
// line number and the quoted name in it may not.
TEST(CommandBarLayoutTest, RefusesFaultyLayoutsNamingTheFault)
{
    const QString tool = QStringLiteral("[Tools]\n1|miA|button|File|A|||\n");
    const struct {
        QString text;
        const char* fault;
    } cases[] = {
        { QStringLiteral("1|miA|button|File|A|||\n"), "line 1: a line outside any section" },
        { QStringLiteral("[Tools]\n1|miA|button|File|A||\n"), "line 2: a tool has eight fields" },
        { QStringLiteral("[Tools]\n1|miA|button|File|A||||\n"), "line 2: a tool has eight fields" },
        { QStringLiteral("[Tools]\n\n1|miA|button|File|A||"), "line 3: a tool has eight fields" },
        { QStringLiteral("[Tools]\nx|miA|button|File|A|||\n"), "invalid identifier \"x\"" },
        { QStringLiteral("[Tools]\n0|miA|button|File|A|||\n"), "invalid identifier \"0\"" },
        { QStringLiteral("[Tools]\n1|mi A|button|File|A|||\n"), "invalid tool name \"mi A\"" },
        { QStringLiteral("[Tools]\n1|miA|knob|File|A|||\n"), "unknown tool type \"knob\"" },
        { tool + QStringLiteral("2|miA|button|File|A|||\n"), "line 3: tool miA is already defined on line 2" },
        { tool + QStringLiteral("[Menus]\n"), "unknown section \"Menus\"" },
        { tool + QStringLiteral("[Band b|popup]\n"), "a band header has three fields" },
        { tool + QStringLiteral("[Band b|popup|B|C]\n"), "line 3: a band header has three fields" },
        { tool + QStringLiteral("[Band |popup|B]\n"), "invalid band name \"\"" },
        { tool + QStringLiteral("[Band b|ribbon|B]\n"), "unknown band kind \"ribbon\"" },
        { tool + QStringLiteral("[Band b|popup|B]\n[Band b|popup|B]\n"), "band b is already defined on line 3" },
        { tool + QStringLiteral("[Band b|popup|B\n"), "must end with \"]\"" },
        { tool + QStringLiteral("[Band b|popup|B]\nmiX\n"), "band b names the missing tool miX" },
        { tool + QStringLiteral("[Band b|popup|B]\nmiA\nmiA\n"), "band b names the tool miA twice" },
        { tool + QStringLiteral("[Band b|statusbar|B]\nmiA\n"), "band b (statusbar) cannot show the button tool miA" },
        { QStringLiteral("[Tools]\n1|miA|button|File|A||nowhere|\n"),
            "tool miA opens nowhere, which is no pop-up band" },
        { QStringLiteral("[Tools]\n1|miA|button|File|A||t|\n[Band t|toolbar|T]\n"),
            "tool miA opens t, which is no pop-up band" },
        { QStringLiteral("[Tools]\n1|p|pane||P|||\n2|q|pane||Q|||\n[Band b|pane|B]\np\nq\n"),
            "hosts more than one window" },
    };
    // An accepted text is recorded with ADD_FAILURE, which lets the loop go on, so one run reports
    // every case that fails and not just the first.
    for (const auto& c : cases) {
        try {
            CommandBarLayout::parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text.toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), 321);
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(c.fault))) << e.text().toStdString();
        }
    }
}

TEST(CommandBarLayoutTest, ReadsEveryFieldWhateverTheLineEnds)
{
    // Empty fields, blanks kept inside a field, Windows line ends, a last line without an end.
    const QString text = QStringLiteral("[Tools]\r\n; note\r\n7| miA |button|Cat| Cap |Desc||SP_FileIcon\r\n"
                                        "8|mnuM|button|||||\r\n  \r\n[Band mnuM|popup|Pop up]\r\n  miA  \r\n"
                                        "[Band bar|menubar|]\nmnuM");
    // This line has its eight fields, so the blank inside the name is what must be refused, even
    // behind Windows line ends.
    const QString faulty = QStringLiteral("[Tools]\r\n7|mi A|button|||||");
    EXPECT_THROW(CommandBarLayout::parse(faulty), AppError);
    try {
        CommandBarLayout::parse(text);
        ADD_FAILURE() << "a tool name with blanks was accepted";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("line 3: invalid tool name \" miA \""))) << e.text().toStdString();
    }
    // The replacement takes one blank from each side of every miA. The tool line then has a clean
    // name, while the band's line, written with two blanks on each side, still has one left. The
    // band's list checked below therefore proves that lines naming a band's tools are trimmed.
    const CommandBarLayout layout
        = CommandBarLayout::parse(QString(text).replace(QStringLiteral(" miA "), QStringLiteral("miA")));
    ASSERT_EQ(layout.tools.size(), 2);
    const CommandBarToolDef& a = layout.tools.at(0);
    EXPECT_EQ(a.id, 7);
    EXPECT_EQ(a.name, QStringLiteral("miA"));
    EXPECT_EQ(a.type, CommandBarToolType::Button);
    EXPECT_EQ(a.category, QStringLiteral("Cat"));
    EXPECT_EQ(a.caption, QStringLiteral(" Cap "));
    EXPECT_EQ(a.description, QStringLiteral("Desc"));
    EXPECT_TRUE(a.opens.isEmpty());
    EXPECT_EQ(a.picture, QStringLiteral("SP_FileIcon"));
    EXPECT_EQ(layout.tools.at(1).opens, QString());
    ASSERT_EQ(layout.bands.size(), 2);
    EXPECT_EQ(layout.bands.at(0).name, QStringLiteral("mnuM"));
    EXPECT_EQ(layout.bands.at(0).kind, CommandBarBandKind::Popup);
    EXPECT_EQ(layout.bands.at(0).caption, QStringLiteral("Pop up"));
    EXPECT_EQ(layout.bands.at(0).tools, QStringList { QStringLiteral("miA") });
    EXPECT_EQ(layout.bands.at(1).kind, CommandBarBandKind::MenuBar);
    EXPECT_TRUE(layout.bands.at(1).caption.isEmpty());
    EXPECT_EQ(layout.bands.at(1).tools, QStringList { QStringLiteral("mnuM") });
}

// A file that cannot be found is reported with its own number, 53, apart from the 321 of a file
// that is there but faulty. A caller can tell the two by number.
TEST(CommandBarLayoutTest, AMissingFileIsFileNotFound)
{
    try {
        CommandBarLayout::read(TestEnv::root() + QStringLiteral("/none.txt"));
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 53);
    }
}

// Checks for each kind of band which Qt object stands behind it. Menus, toolbars and docks carry
// the band's name as object name, and that is how other tests find them in the window without
// asking the band, which could make or fill them.
TEST_F(CommandBarTest, BuildsTheWidgetOfEachBand)
{
    EXPECT_EQ(bar->tools().size(), 14);
    EXPECT_EQ(bar->bands().size(), 10);
    QMenu* menu = bar->band(QStringLiteral("mnuMenu")).menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("mnuMenu"));
    EXPECT_EQ(menu->title(), QStringLiteral("&Menu"));
    ASSERT_NE(bar->band(QStringLiteral("tbOne")).toolBar(), nullptr);
    EXPECT_EQ(window->findChild<QToolBar*>(QStringLiteral("tbOne")), bar->band(QStringLiteral("tbOne")).toolBar());
    EXPECT_EQ(window->findChild<QDockWidget*>(QStringLiteral("paneBand"))->windowTitle(), QStringLiteral("Pane Band"));
    // A menu bar band has no widget of its own: the window has one menu bar, and the bands take
    // turns in it. The status bar band, in contrast, gives the window's own status bar.
    EXPECT_EQ(bar->band(QStringLiteral("barOne")).widget(), nullptr);
    EXPECT_EQ(bar->band(QStringLiteral("StatusBar")).widget(), window->statusBar());

    // Separators are actions of the band's own, one per place.
    const QList<QAction*> acts = menuActions(QStringLiteral("mnuMenu"));
    ASSERT_EQ(acts.size(), 5);
    EXPECT_TRUE(acts.at(1)->isSeparator());
    EXPECT_TRUE(acts.at(3)->isSeparator());
    EXPECT_NE(acts.at(1), acts.at(3));
    EXPECT_EQ(acts.at(0), bar->tool(QStringLiteral("miA")).action());

    // Sub-bands: the tool opens the band's menu, in menus and as an instant pop-up in toolbars.
    EXPECT_EQ(bar->tool(QStringLiteral("miSub")).action()->menu(), bar->band(QStringLiteral("mnuSub")).menu());
    // A toolbar wraps an action in a button of its own, so the way the menu opens has to be read
    // from that button and not from the action. InstantPopup means a press opens the menu without
    // triggering the action.
    auto* button = qobject_cast<QToolButton*>(
        bar->band(QStringLiteral("tbOne")).toolBar()->widgetForAction(bar->tool(QStringLiteral("miSub")).action()));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);

    const CommandBarTool& a = bar->tool(QStringLiteral("miA"));
    EXPECT_EQ(a.id(), 1);
    EXPECT_EQ(a.category(), QStringLiteral("File"));
    EXPECT_EQ(a.caption(), QStringLiteral("&Alpha"));
    EXPECT_EQ(a.action()->statusTip(), QStringLiteral("Does alpha"));
    // miA names a standard picture in its last field and miB leaves the field empty. An empty
    // field gives a null icon and is no error, unlike a picture name that is not known.
    EXPECT_FALSE(a.picture().isNull());
    EXPECT_TRUE(bar->tool(QStringLiteral("miB")).picture().isNull());
}

// A toolbar's buttons are widgets of their own: a toolbar gets them as the window that shows it
// comes up, a hidden one when it first shows, and one asked for at once.
TEST_F(CommandBarTest, AToolbarGetsItsButtonsWhenItFirstShows)
{
    // The toolbars as the window holds them (the band's toolBar() would fill them).
    QToolBar* one = window->findChild<QToolBar*>(QStringLiteral("tbOne"));
    QToolBar* two = window->findChild<QToolBar*>(QStringLiteral("tbTwo"));
    ASSERT_TRUE(one && two);
    // A toolbar answers null for an action it does not hold, so this tells whether the tool has
    // its own widget in that toolbar. It works on the toolbar pointer found in the window, which
    // avoids filling the toolbar by the question.
    const auto shown = [](QToolBar* toolbar, const QString& tool, CommandBar& bar) {
        return toolbar->widgetForAction(bar.tool(tool).action()) != nullptr;
    };
    EXPECT_TRUE(one->actions().isEmpty());
    EXPECT_TRUE(two->actions().isEmpty());

    // Hidden before the window comes up, so that showing the window fills tbOne alone. A toolbar
    // left visible would be filled by show() as well, and the later check of tbTwo being empty
    // would fail.
    bar->band(QStringLiteral("tbTwo")).setVisible(false);
    window->show();
    // The five entries of tbOne: miA, the separator, miB, miSub and cbZoom. A separator counts as
    // an action like the others.
    EXPECT_EQ(one->actions().size(), 5);
    EXPECT_TRUE(shown(one, QStringLiteral("cbZoom"), *bar));
    EXPECT_TRUE(two->actions().isEmpty());
    // A change of the tools of a toolbar on the screen reaches it at once.
    bar->band(QStringLiteral("tbOne")).insertTool(0, &bar->tool(QStringLiteral("miC")));
    EXPECT_TRUE(shown(one, QStringLiteral("miC"), *bar));

    // The window is on the screen by now, so making the band visible really shows the toolbar, and
    // that fills it with its three tools.
    bar->band(QStringLiteral("tbTwo")).setVisible(true);
    EXPECT_EQ(two->actions().size(), 3);
    EXPECT_TRUE(shown(two, QStringLiteral("cbList"), *bar));
    // Hiding and showing again must not fill a second time: the count stays three. A fill on every
    // show that did not clear first would give six.
    bar->band(QStringLiteral("tbTwo")).setVisible(false);
    bar->band(QStringLiteral("tbTwo")).setVisible(true);
    EXPECT_EQ(two->actions().size(), 3);

    // Asked for while hidden, a toolbar is filled there and then.
    bar->band(QStringLiteral("tbTwo")).setVisible(false);
    // New tools given to a hidden toolbar are kept in the band and the widget still has the old
    // three. The check of the old count must stand before the call to toolBar(), because that call
    // brings the widget up to date.
    bar->band(QStringLiteral("tbTwo")).setTools({ &bar->tool(QStringLiteral("miA")) });
    EXPECT_EQ(two->actions().size(), 3); // not yet
    ASSERT_EQ(bar->band(QStringLiteral("tbTwo")).toolBar(), two);
    ASSERT_EQ(two->actions().size(), 1);
    EXPECT_EQ(two->actions().at(0), bar->tool(QStringLiteral("miA")).action());
}

TEST_F(CommandBarTest, EveryPlaceShowsTheToolsOneState)
{
    CommandBarTool& a = bar->tool(QStringLiteral("miA"));
    // Both actions are fetched before the tool changes. The test thus shows that what already
    // stands in a menu and a toolbar follows the tool, not just that places filled later start
    // with the right state.
    QAction* inMenu = menuActions(QStringLiteral("mnuMenu")).at(0);
    QAction* inToolbar = bar->band(QStringLiteral("tbOne")).toolBar()->actions().at(0);
    a.setEnabled(false);
    a.setVisible(false);
    a.setCaption(QStringLiteral("A&lpha 2"));
    for (QAction* shown : { inMenu, inToolbar }) {
        EXPECT_FALSE(shown->isEnabled());
        EXPECT_FALSE(shown->isVisible());
        EXPECT_EQ(shown->text(), QStringLiteral("A&lpha 2"));
    }
}

// Enabled and visible are two states: Qt's action reports a hidden action as disabled.
TEST_F(CommandBarTest, AHiddenToolKeepsItsEnabledState)
{
    // With enabled true, a tool that simply read its action would answer false as soon as it is
    // hidden, so the tool has to keep the state itself. The false round makes sure that showing
    // the tool again does not enable it.
    CommandBarTool& a = bar->tool(QStringLiteral("miA"));
    for (const bool enabled : { true, false }) {
        a.setEnabled(enabled);
        a.setVisible(false);
        EXPECT_EQ(a.enabled(), enabled);
        // Switched over and back while the tool is hidden: changes made in that time must be
        // remembered too, and the last one must reach the action once it is visible again.
        a.setEnabled(!enabled);
        a.setEnabled(enabled);
        a.setVisible(true);
        EXPECT_EQ(a.enabled(), enabled);
        EXPECT_EQ(a.action()->isEnabled(), enabled);
    }
}

// Qt flips the mark of a checkable action when it is triggered. Here the program owns the mark, so
// after a click the tool and its action must be as they were before, and the click is only
// reported.
TEST_F(CommandBarTest, AClickReportsTheToolAndLeavesTheCheckMarkToTheProgram)
{
    QList<CommandBarTool*> clicks;
    QObject::connect(bar.get(), &CommandBar::toolClick, [&](CommandBarTool* t) { clicks.append(t); });
    CommandBarTool& b = bar->tool(QStringLiteral("miB"));
    // The round with the mark set is the telling one: its action is checkable, so Qt takes the
    // mark off on trigger() and it has to be put back. In the other round the action is not
    // checkable and Qt changes nothing.
    for (const bool checked : { false, true }) {
        b.setChecked(checked);
        b.action()->trigger();
        EXPECT_EQ(b.checked(), checked);
        EXPECT_EQ(b.action()->isChecked(), checked);
        // An unchecked tool draws no empty check box.
        EXPECT_EQ(b.action()->isCheckable(), checked);
    }
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks.at(0), &b);
}

TEST_F(CommandBarTest, ComboToolsShowOneListAndTextInEveryToolbar)
{
    CommandBarTool& zoom = bar->tool(QStringLiteral("cbZoom"));
    // Starts from an empty list, so that the count of three below depends on the items added here
    // alone.
    zoom.clearList();
    for (const char* item : { "200%", "100%", "50%" })
        zoom.addItem(QString::fromLatin1(item));
    zoom.setText(QStringLiteral("100%"));
    QComboBox* one = comboIn(QStringLiteral("tbOne"), QStringLiteral("cbZoom"));
    QComboBox* two = comboIn(QStringLiteral("tbTwo"), QStringLiteral("cbZoom"));
    ASSERT_TRUE(one && two);
    ASSERT_NE(one, two);
    // The list and the text were set on the tool before either toolbar was asked for. Both boxes
    // must have picked them up when their toolbars were filled.
    for (QComboBox* c : { one, two }) {
        EXPECT_EQ(c->count(), 3);
        EXPECT_EQ(c->currentText(), QStringLiteral("100%"));
        EXPECT_TRUE(c->isEditable());
    }
    EXPECT_FALSE(comboIn(QStringLiteral("tbTwo"), QStringLiteral("cbList"))->isEditable());

    QList<CommandBarTool*> changes;
    QList<std::pair<CommandBarTool*, int>> keys;
    QObject::connect(bar.get(), &CommandBar::comboSelChange, [&](CommandBarTool* t) { changes.append(t); });
    QObject::connect(bar.get(), &CommandBar::comboKeyDown, [&](CommandBarTool* t, int key) {
        keys.append({ t, key });
    });
    // Emitting the signal stands for a user picking the third entry but does not move the box's
    // own selection. The tool's text must therefore come from the index in the signal: 0 is 200%,
    // 1 is 100% and 2 is 50%. The other toolbar's box has to follow.
    emit one->activated(2);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0), &zoom);
    EXPECT_EQ(zoom.text(), QStringLiteral("50%"));
    EXPECT_EQ(two->currentText(), QStringLiteral("50%"));

    // Typing alone reports nothing; the return key does. It arrives as key 13 through
    // comboKeyDown, by which time the tool and the box in the other toolbar already hold the typed
    // text.
    two->lineEdit()->setText(QStringLiteral("75"));
    emit two->lineEdit()->returnPressed();
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys.at(0), std::make_pair(&zoom, 13));
    EXPECT_EQ(zoom.text(), QStringLiteral("75"));
    EXPECT_EQ(one->currentText(), QStringLiteral("75"));
    EXPECT_EQ(one->count(), 3); // a typed text is not added to the list

    zoom.setEnabled(false);
    EXPECT_FALSE(one->isEnabled());
}

// The widgets the status bar lays out for the band, in order, with their stretch (its size grip
// apart).
QList<std::pair<QWidget*, int>> statusPlaces(QStatusBar* status)
{
    QList<std::pair<QWidget*, int>> places;
    // Walks nested layouts too, because the status bar may keep its widgets in a layout inside
    // another. A std::function is used since a plain lambda cannot call itself by name.
    const std::function<void(QLayout*)> walk = [&](QLayout* layout) {
        // Only box layouts have a stretch for each item. For a layout of another kind this is null
        // and the stretch is given as 0.
        auto* box = qobject_cast<QBoxLayout*>(layout);
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            // The size grip fails this condition and then has no inner layout either, so it drops
            // out of the list without a branch of its own.
            if (QWidget* w = item->widget(); w && !qobject_cast<QSizeGrip*>(w))
                places.append({ w, box ? box->stretch(i) : 0 });
            else if (QLayout* inner = item->layout())
                walk(inner);
        }
    };
    if (status->layout())
        walk(status->layout());
    return places;
}

TEST_F(CommandBarTest, StatusBarPlacesEachWidgetOnceInTheBandsOrder)
{
    QStatusBar* status = window->statusBar();
    CommandBarBand& band = bar->band(QStringLiteral("StatusBar"));
    CommandBarTool& host = bar->tool(QStringLiteral("ProgressBar"));
    CommandBarTool& text = bar->tool(QStringLiteral("StatusLabel"));
    // Found by the tool's name, which the label carries as object name. The label is there from
    // the load on, while the ProgressBar tool has no widget until the program gives it one.
    auto* label = status->findChild<QLabel*>(QStringLiteral("StatusLabel"));
    ASSERT_NE(label, nullptr);
    using Places = QList<std::pair<QWidget*, int>>;
    // The texts and the control keep their own widths; the room left is the passing messages'.
    EXPECT_EQ(statusPlaces(status), (Places { { label, 0 } }));

    // A control made after the texts goes before them, where its tool stands.
    auto* progress = new QProgressBar;
    // In the band ProgressBar stands before StatusLabel, so the control must come first in the
    // layout although it arrives last. Simply adding it at the end would turn the two round.
    host.setHostedWidget(progress);
    EXPECT_EQ(statusPlaces(status), (Places { { progress, 0 }, { label, 0 } }));
    // A caption or a width changes nothing of the places.
    text.setCaption(QStringLiteral("Working"));
    host.setWidth(1500);
    EXPECT_EQ(statusPlaces(status), (Places { { progress, 0 }, { label, 0 } }));

    // Taken out of the band, put back, moved: shown once, in the band's order.
    band.setTools({ &text });
    // Taking the tool out of the band hides its control but does not delete it. The same widget is
    // expected back when the tool is inserted again.
    EXPECT_EQ(statusPlaces(status), (Places { { label, 0 } }));
    EXPECT_TRUE(progress->isHidden());
    band.insertTool(0, &host);
    EXPECT_EQ(statusPlaces(status), (Places { { progress, 0 }, { label, 0 } }));
    // The same two tools in the other order: the widgets must change places, with neither shown
    // twice nor left where it was.
    band.setTools({ &text, &host });
    EXPECT_EQ(statusPlaces(status), (Places { { label, 0 }, { progress, 0 } }));

    // Another control in the tool's place replaces the first; a deleted one leaves its place.
    auto* other = new QProgressBar;
    // The new control takes the tool's present place, after the label. The replaced one is hidden
    // and still exists, which is why the test can delete it below.
    host.setHostedWidget(other);
    EXPECT_EQ(statusPlaces(status), (Places { { label, 0 }, { other, 0 } }));
    EXPECT_TRUE(progress->isHidden());
    // Deletes one control that was replaced and one that is still hosted. The bar must notice the
    // second going, since the tool's next control has to be placed without touching the deleted
    // one, again after the label.
    delete progress;
    delete other;
    EXPECT_EQ(statusPlaces(status), (Places { { label, 0 } }));
    auto* third = new QProgressBar;
    host.setHostedWidget(third);
    EXPECT_EQ(statusPlaces(status), (Places { { label, 0 }, { third, 0 } }));
    // The places above were checked with the window off screen. Showing it makes sure that moving,
    // hiding and replacing left both widgets visible and not merely laid out.
    window->show();
    EXPECT_TRUE(third->isVisible());
    EXPECT_TRUE(label->isVisible());
}

TEST_F(CommandBarTest, StatusBarShowsTextsAndTheHostedControl)
{
    auto* label = window->statusBar()->findChild<QLabel*>(QStringLiteral("StatusLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Ready"));
    bar->tool(QStringLiteral("StatusLabel")).setCaption(QStringLiteral("Saving"));
    EXPECT_EQ(label->text(), QStringLiteral("Saving"));

    auto* progress = new QProgressBar;
    CommandBarTool& host = bar->tool(QStringLiteral("ProgressBar"));
    host.setHostedWidget(progress);
    // Visibility and width belong to the tool and are applied to whatever it hosts. Since the
    // window is never shown here, isVisibleTo() is used: it tells whether the control would be
    // seen if the window were.
    host.setVisible(false);
    host.setWidth(3000);
    EXPECT_EQ(progress->parentWidget(), window->statusBar());
    EXPECT_FALSE(progress->isVisibleTo(window.get()));
    // There are 1440 twips to an inch, so at 96 pixels an inch a pixel is 15 twips and 3000 / 15 =
    // 200 pixels.
    EXPECT_EQ(progress->width(), 200); // 3000 twips
    host.setVisible(true);
    EXPECT_TRUE(progress->isVisibleTo(window.get()));

    // The same call on a tool of a pane band puts the widget into the band's dock instead of the
    // status bar: the kind of band decides where a hosted widget goes.
    auto* pane = new QLabel(QStringLiteral("pane"));
    bar->tool(QStringLiteral("frmPane")).setHostedWidget(pane);
    EXPECT_EQ(bar->band(QStringLiteral("paneBand")).dock()->widget(), pane);
}

// A pane left to a maker is made only when its band shows or the pane is asked for, once, and
// lands in the dock either way.
TEST_F(CommandBarTest, APaneLeftToAMakerIsMadeWhenFirstNeeded)
{
    // One round needs the pane by showing its band, the other by asking the tool for it. Each
    // builds a new bar, because a maker's pane once made would leave nothing to test in the second
    // round.
    for (const bool byShowing : { true, false }) {
        build();
        window->show();
        CommandBarBand& band = bar->band(QStringLiteral("paneBand"));
        // The window is on the screen, so the band is hidden before the maker is given. Otherwise
        // the pane could be needed at once and the check for zero calls would mean nothing.
        band.setVisible(false);
        int made = 0;
        // A QPointer turns null when its widget is deleted, so the check below shows that the pane
        // was made and also that it is still alive.
        QPointer<QLabel> pane;
        // The maker refers to variables of this round and must not be called once the round is
        // over. The count shows that it runs a single time, within the round.
        bar->tool(QStringLiteral("frmPane")).setHostedWidgetMaker([&]() -> QWidget* {
            ++made;
            pane = new QLabel(QStringLiteral("pane"));
            return pane;
        });
        EXPECT_EQ(made, 0) << byShowing;
        EXPECT_EQ(band.dock()->widget(), nullptr) << byShowing;
        // hostedWidgetIfMade() looks without making, so it can be called here before the pane is
        // needed; hostedWidget() would run the maker.
        EXPECT_EQ(bar->tool(QStringLiteral("frmPane")).hostedWidgetIfMade(), nullptr) << byShowing;

        QWidget* asked = nullptr;
        if (byShowing)
            band.setVisible(true);
        else
            asked = bar->tool(QStringLiteral("frmPane")).hostedWidget();
        EXPECT_EQ(made, 1) << byShowing;
        ASSERT_FALSE(pane.isNull()) << byShowing;
        EXPECT_EQ(asked, byShowing ? nullptr : pane.data());
        EXPECT_EQ(band.dock()->widget(), pane.data()) << byShowing;

        // Showing the band a second time and asking again must give the same pane. The maker's
        // count stays at one in both rounds.
        band.setVisible(false);
        band.setVisible(true);
        EXPECT_EQ(bar->tool(QStringLiteral("frmPane")).hostedWidget(), pane.data()) << byShowing;
        EXPECT_EQ(made, 1) << byShowing;
        window->hide();
    }
}

TEST_F(CommandBarTest, BandsKeepVisibilityAndFlags)
{
    CommandBarBand& tb = bar->band(QStringLiteral("tbTwo"));
    EXPECT_TRUE(tb.visible());
    // Flags and visibility are set together in both states to show that they are independent:
    // setting flags neither brings back a hidden band nor hides a visible one.
    tb.setVisible(false);
    tb.setFlags(0);
    EXPECT_FALSE(tb.visible());
    EXPECT_FALSE(tb.toolBar()->isVisibleTo(window.get()));
    tb.setVisible(true);
    tb.setFlags(115);
    EXPECT_TRUE(tb.visible());
    EXPECT_EQ(tb.flags(), 115);

    CommandBarBand& pane = bar->band(QStringLiteral("paneBand"));
    pane.setVisible(false);
    EXPECT_FALSE(pane.dock()->isVisibleTo(window.get()));
}

TEST_F(CommandBarTest, PopupBandsOpenAndReportOpening)
{
    QList<CommandBarBand*> opens;
    QObject::connect(bar.get(), &CommandBar::bandOpen, [&](CommandBarBand* b) { opens.append(b); });
    // The signal is emitted by hand, which stands for the menu opening without putting one on the
    // screen and waiting for it to close.
    emit bar->band(QStringLiteral("mnuSub")).menu()->aboutToShow();
    EXPECT_EQ(opens, QList<CommandBarBand*> { &bar->band(QStringLiteral("mnuSub")) });
    try {
        // A band that is no pop-up has no menu to open. The request is refused with error 5, the
        // number also used for names that do not exist.
        bar->band(QStringLiteral("tbOne")).popup(QPoint(0, 0));
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 5);
    }
}

// Menus and actions are made when something first shows them: the bar's shown menu bar makes
// its menus and the menus they open; a menu only another bar opens waits, and so does every tool
// on it, keeping what the program set meanwhile.
TEST_F(CommandBarTest, AMenuIsMadeWhenWhatOpensItIsFirstShown)
{
    // Lists the menus that exist by searching the window, since asking a band for its menu would
    // make it. The names are sorted because the search gives them in the order of the object tree,
    // which depends on when each was made.
    const auto madeMenus = [this] {
        QStringList names; // the bands' menus (Qt's own, such as the menu bar's extension, have no name)
        for (const QMenu* m : window->findChildren<QMenu*>())
            if (!m->objectName().isEmpty())
                names.append(m->objectName());
        names.sort();
        return names;
    };
    // Looks for the action among the tool's children instead of calling action(), so that the
    // question cannot bring about what it asks for.
    const auto hasAction
        = [this](const char* tool) { return bar->tool(QString::fromLatin1(tool)).findChild<QAction*>() != nullptr; };
    // barOne shows mnuMenu, and miSub inside that menu opens mnuSub, so both are made at load.
    // Nothing shown leads to mnuOther or popEmpty, and widget() reports null for them without
    // making them.
    EXPECT_EQ(madeMenus(), (QStringList { "mnuMenu", "mnuSub" }));
    EXPECT_EQ(bar->band(QStringLiteral("mnuOther")).widget(), nullptr);
    EXPECT_EQ(bar->band(QStringLiteral("popEmpty")).widget(), nullptr);
    EXPECT_TRUE(hasAction("miC")); // on the sub-menu
    EXPECT_FALSE(hasAction("mnuOther")); // only on the other menu bar
    EXPECT_FALSE(hasAction("cbList")); // only on a toolbar not shown yet

    // All of these are set while the tool has no action. They must be kept in the tool and handed
    // to the action when it is made, which is checked after the second menu bar is shown.
    CommandBarTool& other = bar->tool(QStringLiteral("mnuOther"));
    other.setCaption(QStringLiteral("&Others"));
    other.setDescription(QStringLiteral("More commands"));
    other.setEnabled(false);
    other.setChecked(true);
    other.setPicture(QIcon(QPixmap(16, 16)));
    EXPECT_EQ(other.caption(), QStringLiteral("&Others"));
    EXPECT_FALSE(other.enabled());
    EXPECT_FALSE(hasAction("mnuOther"));

    // Any QObject can stand for a window here; the bar uses it as the key to the menu bar
    // registered for it. Showing barTwo makes mnuOther, while mnuMenu and mnuSub are already there
    // and must not appear a second time.
    QObject designer;
    bar->registerMenuBar(&designer, QStringLiteral("barTwo"));
    bar->showMenuBarFor(&designer);
    EXPECT_EQ(madeMenus(), (QStringList { "mnuMenu", "mnuOther", "mnuSub" }));
    QAction* action = other.action();
    EXPECT_EQ(action->menu(), bar->band(QStringLiteral("mnuOther")).menu());
    EXPECT_EQ(bar->band(QStringLiteral("mnuOther")).widget(), action->menu());
    EXPECT_EQ(action->text(), QStringLiteral("&Others"));
    EXPECT_EQ(action->statusTip(), QStringLiteral("More commands"));
    EXPECT_FALSE(action->isEnabled());
    EXPECT_TRUE(action->isCheckable());
    EXPECT_TRUE(action->isChecked());
    EXPECT_FALSE(action->icon().isNull());
    EXPECT_EQ(menuActions(QStringLiteral("mnuOther")), QList<QAction*> { bar->tool(QStringLiteral("miC")).action() });

    // A menu asked for by the program is made with its tools; a change to its tools before then
    // is what it shows.
    bar->band(QStringLiteral("popEmpty")).insertTool(0, &bar->tool(QStringLiteral("miB")));
    // Inserting a tool does not make the menu; the call to menuActions() on the next line does.
    // The two checks must stay in this order.
    EXPECT_EQ(bar->band(QStringLiteral("popEmpty")).widget(), nullptr);
    EXPECT_EQ(menuActions(QStringLiteral("popEmpty")), QList<QAction*> { bar->tool(QStringLiteral("miB")).action() });
    EXPECT_EQ(madeMenus().count(QStringLiteral("popEmpty")), 1);
}

// The band mnuA holds a tool that opens mnuB, whose only tool opens mnuA again. Making a menu with
// all it opens would never end here if a menu already begun were not used again, and one menu of
// each name is what must come out.
TEST(CommandBarMenus, MenusThatOpenEachOtherAreMadeOnce)
{
    const char* const layout = R"([Tools]
1|mnuA|button|Built-in Menus|&A||mnuA|
2|mnuB|button|Built-in Menus|&B||mnuB|
3|miX|button|File|X|||
[Band barMain|menubar|Menu Bar]
mnuA
[Band mnuA|popup|A]
miX
mnuB
[Band mnuB|popup|B]
mnuA
)";
    // The window is declared first so that it outlives the bar that works on it.
    QMainWindow window;
    CommandBar bar(&window);
    bar.load(CommandBarLayout::parse(QString::fromLatin1(layout)));
    QStringList names;
    for (const QMenu* m : window.findChildren<QMenu*>())
        if (!m->objectName().isEmpty())
            names.append(m->objectName());
    names.sort();
    EXPECT_EQ(names, (QStringList { "mnuA", "mnuB" }));
    QMenu* a = bar.band(QStringLiteral("mnuA")).menu();
    QMenu* b = bar.band(QStringLiteral("mnuB")).menu();
    EXPECT_EQ(bar.tool(QStringLiteral("mnuA")).action()->menu(), a);
    EXPECT_EQ(bar.tool(QStringLiteral("mnuB")).action()->menu(), b);
    EXPECT_EQ(a->actions(),
        (QList<QAction*> { bar.tool(QStringLiteral("miX")).action(), bar.tool(QStringLiteral("mnuB")).action() }));
    EXPECT_EQ(b->actions(), QList<QAction*> { bar.tool(QStringLiteral("mnuA")).action() });
}

TEST_F(CommandBarTest, MissingNamesAreErrorFive)
{
    // The plus sign turns each lambda into a plain function pointer. That gives all three the same
    // type, without which they could not stand in one list. The third names a band that exists but
    // is a pop-up, so it cannot be registered as a menu bar.
    for (auto f : { +[](CommandBar& b) { b.tool(QStringLiteral("miNone")); },
             +[](CommandBar& b) { b.band(QStringLiteral("tbNone")); },
             +[](CommandBar& b) { b.registerMenuBar(&b, QStringLiteral("mnuMenu")); } }) {
        try {
            f(*bar);
            ADD_FAILURE();
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
    // The gentle way to ask: findTool() answers null for a missing name where tool() throws.
    EXPECT_EQ(bar->findTool(QStringLiteral("miNone")), nullptr);
}

TEST_F(CommandBarTest, TheActiveWindowsMenuBarIsShown)
{
    EXPECT_EQ(bar->activeMenuBar()->name(), QStringLiteral("barOne")); // the first menu bar
    EXPECT_EQ(menuBarTexts(), QStringList { QStringLiteral("&Menu") });
    EXPECT_EQ(farEndTexts(), QStringList { QStringLiteral("Far") }); // after the spring

    // Held by a pointer so that it can be destroyed in the middle of the test. The other object is
    // never registered and stands for a window without a menu bar of its own.
    auto designer = std::make_unique<QObject>();
    QObject other;
    bar->registerMenuBar(designer.get(), QStringLiteral("barTwo"));
    bar->showMenuBarFor(designer.get());
    EXPECT_EQ(bar->activeMenuBar()->name(), QStringLiteral("barTwo"));
    EXPECT_EQ(menuBarTexts(), (QStringList { QStringLiteral("&Menu"), QStringLiteral("&Other") }));
    // barTwo has no spring, so the far end must be emptied when it takes over. Otherwise Far from
    // the first bar would stay behind.
    EXPECT_TRUE(farEndTexts().isEmpty());

    bar->showMenuBarFor(&other); // not registered: the main bar
    EXPECT_EQ(bar->activeMenuBar()->name(), QStringLiteral("barOne"));
    bar->showMenuBarFor(designer.get());
    // Nothing calls showMenuBarFor() after this. The bar itself must notice that the object is
    // gone and go back to the main menu bar.
    designer.reset(); // the active window goes: the main bar comes back
    EXPECT_EQ(bar->activeMenuBar()->name(), QStringLiteral("barOne"));

    // A tool added to the shown bar appears at once.
    bar->band(QStringLiteral("barOne")).insertTool(1, &bar->tool(QStringLiteral("mnuOther")));
    // Place 1 lies between mnuMenu and the spring, so the new tool joins the near end. Behind the
    // spring it would have turned up in farEndTexts() instead.
    EXPECT_EQ(menuBarTexts(), (QStringList { QStringLiteral("&Menu"), QStringLiteral("&Other") }));
}

// Within a layout text a name must be unique, but tools added by the program may share one. The
// name alone then finds the first one added; the name with an identifier finds a particular one.
TEST_F(CommandBarTest, ToolsAddedAtRunTimeShareANameAndDifferByIdentifier)
{
    CommandBarBand& pop = bar->band(QStringLiteral("popEmpty"));
    for (int i = 1; i <= 3; ++i) {
        CommandBarTool& t
            = bar->addTool(i, QStringLiteral("bHowDoI"), QStringLiteral("Other"), QStringLiteral("Entry %1").arg(i));
        pop.insertTool(i - 1, &t);
    }
    EXPECT_EQ(pop.toolCount(), 3);
    EXPECT_EQ(bar->findTool(QStringLiteral("bHowDoI"), 2)->caption(), QStringLiteral("Entry 2"));
    EXPECT_EQ(bar->tool(QStringLiteral("bHowDoI")).id(), 1);
    EXPECT_FALSE(bar->tool(QStringLiteral("bHowDoI")).isBuiltIn());
    EXPECT_EQ(menuActions(QStringLiteral("popEmpty")).size(), 3);
    // The places run from 0 to 2. One past the end gives null and no error.
    EXPECT_EQ(pop.tool(3), nullptr);
}

TEST_F(CommandBarTest, LayoutChangesComeBackInTheNextRun)
{
    // The places asked for are 1 and 2 in a band that starts empty, so both lie past the end. Such
    // a tool is put last, which leaves Entry 1 at place 0 and Entry 2 at place 1.
    for (int i = 1; i <= 2; ++i)
        bar->band(QStringLiteral("popEmpty"))
            .insertTool(i,
                &bar->addTool(
                    i, QStringLiteral("bHowDoI"), QStringLiteral("Other"), QStringLiteral("Entry %1").arg(i)));
    bar->band(QStringLiteral("tbTwo")).setVisible(false);
    // Qt moves a toolbar the window already has to the new area, as a user's dragging would. The
    // area is kept in the window state inside the saved file, apart from the lists of tools.
    window->addToolBar(Qt::LeftToolBarArea, bar->band(QStringLiteral("tbOne")).toolBar());
    const QString file = TestEnv::root() + QStringLiteral("/UserChanges.chg");
    bar->saveLayoutChanges(file);

    // A new bar knows nothing of the tools added at run time. The file has to bring their names,
    // identifiers, categories and captions, as the checks below require.
    build();
    ASSERT_TRUE(bar->loadLayoutChanges(file));
    CommandBarBand& pop = bar->band(QStringLiteral("popEmpty"));
    ASSERT_EQ(pop.toolCount(), 2);
    EXPECT_EQ(pop.tool(1)->id(), 2);
    EXPECT_EQ(pop.tool(1)->caption(), QStringLiteral("Entry 2"));
    EXPECT_EQ(pop.tool(1)->category(), QStringLiteral("Other"));
    EXPECT_FALSE(bar->band(QStringLiteral("tbTwo")).visible());
    EXPECT_EQ(window->toolBarArea(bar->band(QStringLiteral("tbOne")).toolBar()), Qt::LeftToolBarArea);
    // Unchanged bands keep the installation's tools.
    EXPECT_EQ(bar->band(QStringLiteral("mnuMenu")).toolCount(), 5);
}

TEST_F(CommandBarTest, AFileThatCannotBeTakenChangesNothing)
{
    // Two changes of different kinds, a toolbar's visibility and a band's tools. Every refused
    // file below must leave both untouched, which shows that nothing was applied before the fault
    // was found.
    bar->band(QStringLiteral("tbTwo")).setVisible(false);
    bar->band(QStringLiteral("popEmpty"))
        .insertTool(0, &bar->addTool(1, QStringLiteral("bHowDoI"), QStringLiteral("Other"), QStringLiteral("Entry")));
    const QString good = TestEnv::root() + QStringLiteral("/good.chg");
    bar->saveLayoutChanges(good);
    const QString text = QString::fromUtf8(TestEnv::readBytes(good));
    ASSERT_TRUE(text.contains(QStringLiteral("\"bHowDoI\"")));

    const QJsonObject saved = QJsonDocument::fromJson(text.toUtf8()).object();
    // The saved file with one change made to it.
    auto edited = [&](const std::function<void(QJsonObject&)>& edit) {
        // Works on a copy, so each case starts from the file as saved and the edits do not add up
        // from case to case.
        QJsonObject o = saved;
        edit(o);
        return QString::fromUtf8(QJsonDocument(o).toJson());
    };
    // Qt's JSON arrays and objects are values, and reading one out gives a copy. After the change
    // each level is written back into the one around it: tool, tools, band, bands, object. Leaving
    // one step out would lose the edit.
    auto firstBandTool = [](QJsonObject& o, const QString& key, const QJsonValue& value) {
        QJsonArray bands = o[QStringLiteral("bands")].toArray();
        QJsonObject band = bands[0].toObject();
        QJsonArray tools = band[QStringLiteral("tools")].toArray();
        QJsonObject t = tools[0].toObject();
        t[key] = value;
        tools[0] = t;
        band[QStringLiteral("tools")] = tools;
        bands[0] = band;
        o[QStringLiteral("bands")] = bands;
    };
    // Apart from the first three, the cases are edits of the good file, so what is refused is the
    // change named and not a file broken in some other way.
    const struct {
        const char* name;
        QString content; // empty: no file at all
    } cases[] = {
        { "missing", QString() },
        { "not JSON", QStringLiteral("VELMORA ACTIVEBAR LAYOUT") },
        { "a JSON list", QStringLiteral("[1, 2]") },
        { "another format",
            edited([](QJsonObject& o) { o[QStringLiteral("format")] = QStringLiteral("Something else"); }) },
        { "a later version", edited([](QJsonObject& o) { o[QStringLiteral("version")] = 2; }) },
        { "no window state", edited([](QJsonObject& o) { o.remove(QStringLiteral("windowState")); }) },
        { "a damaged window state",
            edited([](QJsonObject& o) { o[QStringLiteral("windowState")] = QStringLiteral("AAAA"); }) },
        { "an unknown band", edited([](QJsonObject& o) {
             QJsonArray bands = o[QStringLiteral("bands")].toArray();
             QJsonObject band = bands[0].toObject();
             band[QStringLiteral("name")] = QStringLiteral("popGone");
             bands[0] = band;
             o[QStringLiteral("bands")] = bands;
         }) },
        { "an unknown tool",
            edited([&](QJsonObject& o) { firstBandTool(o, QStringLiteral("name"), QStringLiteral("bGone")); }) },
        { "a known tool of another identifier",
            edited([&](QJsonObject& o) { firstBandTool(o, QStringLiteral("id"), 7); }) },
        { "a tool the band cannot show", edited([&](QJsonObject& o) {
             firstBandTool(o, QStringLiteral("name"), QStringLiteral("StatusLabel"));
             // 10 is the identifier StatusLabel has in kSmall. Name and identifier therefore
             // agree, and the case is about a label standing in a pop-up menu, not about an
             // unknown tool.
             firstBandTool(o, QStringLiteral("id"), 10);
         }) },
        { "a window state whose checksum does not match",
            edited([](QJsonObject& o) { o[QStringLiteral("windowStateSha256")] = QString(64, u'0'); }) },
        // A menu bar without its menus would lose most commands, and the file is written back at
        // every exit.
        { "a menu bar without its menus", edited([](QJsonObject& o) {
             QJsonArray bands = o[QStringLiteral("bands")].toArray();
             bands.append(QJsonObject {
                 { QStringLiteral("name"), QStringLiteral("barOne") }, { QStringLiteral("tools"), QJsonArray() } });
             o[QStringLiteral("bands")] = bands;
         }) },
        { "a menu bar that lost one menu", edited([](QJsonObject& o) {
             QJsonArray bands = o[QStringLiteral("bands")].toArray();
             // The mnuMenu entry is right in name and identifier, so the tool itself can be found.
             // What is wrong is that barTwo no longer has mnuOther, which the installed layout
             // gives it.
             bands.append(QJsonObject { { QStringLiteral("name"), QStringLiteral("barTwo") },
                 { QStringLiteral("tools"),
                     QJsonArray { QJsonObject {
                         { QStringLiteral("name"), QStringLiteral("mnuMenu") }, { QStringLiteral("id"), 3 } } } } });
             o[QStringLiteral("bands")] = bands;
         }) },
        { "a run-time tool named like the installation's", edited([](QJsonObject& o) {
             // This edits the file's own list of run-time tools and not a band. Taking such an
             // entry would give a second tool named miA beside the installed one.
             QJsonArray tools = o[QStringLiteral("tools")].toArray();
             QJsonObject t = tools[0].toObject();
             t[QStringLiteral("name")] = QStringLiteral("miA");
             tools[0] = t;
             o[QStringLiteral("tools")] = tools;
         }) },
    };
    for (const auto& c : cases) {
        // Each case gets a new bar, so the state checked at the end is that of the installed
        // layout and owes nothing to the case before.
        build();
        const QString file = TestEnv::root() + QStringLiteral("/bad.chg");
        // All cases use the same file name. Without the removal, a case that means no file at all
        // would read the one the case before it left.
        QFile::remove(file);
        if (!c.content.isEmpty()) {
            ASSERT_NE(c.content, text) << c.name; // the case really changes the file
            TestEnv::writeBytes(file, c.content.toUtf8());
        }
        EXPECT_FALSE(bar->loadLayoutChanges(file)) << c.name;
        EXPECT_TRUE(bar->band(QStringLiteral("tbTwo")).visible()) << c.name;
        EXPECT_EQ(bar->band(QStringLiteral("popEmpty")).toolCount(), 0) << c.name;
        EXPECT_EQ(bar->findTool(QStringLiteral("bHowDoI")), nullptr) << c.name;
    }
}

// A window state of 26 bytes whose dock area lies far outside the four ended the program inside
// Qt's reader, at every start, since the file stayed.
TEST_F(CommandBarTest, AWindowStateThatQtWouldTrustIsRefused)
{
    const QString file = QStringLiteral(QUORVEX_TEST_DATA_DIR "/UserChanges-dock-area-out-of-range.chg");
    // Confirms that the test really has its file, at its full length. A missing or shortened file
    // would be refused as well, and the test would pass without trying the state it is about.
    ASSERT_EQ(TestEnv::readBytes(file).size(), 127);
    // saveState() packs the places of all toolbars and docks into bytes. Equal bytes before and
    // after show that the refused state was not even partly applied.
    const QByteArray before = window->saveState(1);
    EXPECT_FALSE(bar->loadLayoutChanges(file));
    EXPECT_EQ(window->saveState(1), before);
}

// Files written before the checksum was kept carry none: their state, checked field by field,
// is still taken.
TEST_F(CommandBarTest, AFileWithoutTheChecksumIsTakenWhenItsStateIsSound)
{
    bar->band(QStringLiteral("tbTwo")).setVisible(false);
    const QString file = TestEnv::root() + QStringLiteral("/old.chg");
    bar->saveLayoutChanges(file);
    QJsonObject o = QJsonDocument::fromJson(TestEnv::readBytes(file)).object();
    ASSERT_TRUE(o.contains(QStringLiteral("windowStateSha256")));
    // Only the checksum is taken out. A checksum that is there but does not match is refused by
    // the test above; one that is absent is not.
    o.remove(QStringLiteral("windowStateSha256"));
    TestEnv::writeBytes(file, QJsonDocument(o).toJson());

    build();
    ASSERT_TRUE(bar->loadLayoutChanges(file));
    EXPECT_FALSE(bar->band(QStringLiteral("tbTwo")).visible());
}

// A menu bar may lose or gain tools that open no menu; its menus stay.
TEST_F(CommandBarTest, AMenuBarThatKeepsItsMenusIsTaken)
{
    // barOne loses the spring and Far and gains miA, none of which opens a menu, and keeps
    // mnuMenu. With the spring gone both tools belong to the near end, and the far end must be
    // empty.
    CommandBarBand& main = bar->band(QStringLiteral("barOne"));
    main.setTools({ &bar->tool(QStringLiteral("mnuMenu")), &bar->tool(QStringLiteral("miA")) });
    const QString file = TestEnv::root() + QStringLiteral("/menus.chg");
    bar->saveLayoutChanges(file);

    build();
    ASSERT_TRUE(bar->loadLayoutChanges(file));
    EXPECT_EQ(menuBarTexts(), (QStringList { QStringLiteral("&Menu"), QStringLiteral("&Alpha") }));
    EXPECT_TRUE(farEndTexts().isEmpty());
}

// Load, save and load again: the same layout, and the second save is the first byte for byte.
TEST(CommandBarChangesProperty, LoadSaveLoadKeepsTheLayoutAndTheBytes)
{
    const CommandBarLayout layout = CommandBarLayout::parse(QString::fromLatin1(kSmall));
    const Qt::ToolBarArea areas[]
        = { Qt::TopToolBarArea, Qt::LeftToolBarArea, Qt::RightToolBarArea, Qt::BottomToolBarArea };
    const Qt::DockWidgetArea docks[]
        = { Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea };
    // The order of the two members matters twice: the bar is built on the window made just before
    // it, and on destruction it goes before the window.
    struct Built {
        std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
        std::unique_ptr<CommandBar> bar = std::make_unique<CommandBar>(window.get());
    };
    auto build = [&] {
        Built b;
        // Every window gets the same size before the load, so that a difference between saved
        // states does not come from the window.
        b.window->resize(800, 600);
        b.bar->load(layout);
        return b;
    };
    // What the layout is: each band's tools and each toolbar's and pane's place and visibility.
    auto describe = [](const Built& b) {
        // Gives the layout as text lines, so that a failed comparison shows which band differs.
        // Identifiers and captions are included because tools added at run time share one name.
        QStringList d;
        for (const CommandBarBand* band : b.bar->bands()) {
            QStringList tools;
            for (const CommandBarTool* t : band->tools())
                tools << t->name() + QLatin1Char('#') + QString::number(t->id()) + QLatin1Char(' ') + t->caption();
            d << band->name() + QLatin1String(": ") + tools.join(QLatin1String(", "));
            if (QToolBar* tb = band->toolBar())
                d << QStringLiteral("  area %1 shown %2").arg(b.window->toolBarArea(tb)).arg(band->visible());
            if (QDockWidget* dock = band->dock())
                d << QStringLiteral("  dock %1 shown %2").arg(b.window->dockWidgetArea(dock)).arg(band->visible());
        }
        return d;
    };

    // The seeds are fixed, so each run makes the same twelve rounds and a failure can be repeated
    // from the seed shown in the trace.
    for (quint32 seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        QRandomGenerator random(seed);
        Built first = build();
        CommandBar& bar = *first.bar;
        // Random changes of the kinds a user and the program make.
        for (const char* name : { "tbOne", "tbTwo" }) {
            CommandBarBand& tb = bar.band(QString::fromLatin1(name));
            first.window->addToolBar(areas[random.bounded(4)], tb.toolBar());
            tb.setVisible(random.bounded(2) == 1);
        }
        first.window->addDockWidget(docks[random.bounded(4)], bar.band(QStringLiteral("paneBand")).dock());
        bar.band(QStringLiteral("paneBand")).setVisible(random.bounded(2) == 1);
        // Adds none to three tools. Tool i goes to a place from 0 to i - 1 in a band that already
        // holds i - 1 tools, so it may land anywhere from the front to the very end. The accented
        // letter and the quotation marks in the captions test the file's encoding and escaping.
        const int added = int(random.bounded(4));
        for (int i = 1; i <= added; ++i)
            bar.band(QStringLiteral("popEmpty"))
                .insertTool(int(random.bounded(i)),
                    &bar.addTool(i, QStringLiteral("bHowDoI"), QStringLiteral("Other"),
                        QStringLiteral("Entry \u00e9 \"%1\"").arg(random.bounded(1000))));
        // Place 2 is the end of barTwo, behind its two menus. Adding a tool that opens no menu
        // keeps the file loadable; removing a menu here would make the load fail.
        if (random.bounded(2) == 1)
            bar.band(QStringLiteral("barTwo")).insertTool(2, &bar.tool(QStringLiteral("miC")));
        if (random.bounded(2) == 1) {
            CommandBarBand& menu = bar.band(QStringLiteral("mnuMenu"));
            QList<CommandBarTool*> tools = menu.tools();
            // Any of the five entries may go, separators too. The list is a copy, so the band
            // changes only with setTools(). A pop-up band may lose a tool that opens a menu, which
            // a menu bar may not.
            tools.removeAt(int(random.bounded(int(tools.size()))));
            menu.setTools(tools);
        }

        const QString file = TestEnv::root() + QStringLiteral("/property.chg");
        bar.saveLayoutChanges(file);
        // Of the first file only its presence is checked. The comparison byte for byte is between
        // the saves of the second and the third bar, both of which loaded their layout from a
        // file.
        const QByteArray original = TestEnv::readBytes(file);

        Built second = build();
        ASSERT_TRUE(second.bar->loadLayoutChanges(file));
        // Writes over the file the first bar saved, so the third bar loads the second's save.
        second.bar->saveLayoutChanges(file);
        const QByteArray firstSave = TestEnv::readBytes(file);

        Built third = build();
        ASSERT_TRUE(third.bar->loadLayoutChanges(file));
        EXPECT_EQ(describe(third), describe(second));
        EXPECT_EQ(describe(second), describe(first));
        third.bar->saveLayoutChanges(file);
        EXPECT_EQ(TestEnv::readBytes(file), firstSave);
        EXPECT_FALSE(original.isEmpty());
    }
}

// The text parses without complaint, since picture names are looked up only when the bar loads it.
// The load must then fail as a whole: error 321 naming the picture, and no tool left in the bar.
TEST(CommandBarBuildTest, AnUnknownPictureBuildsNothing)
{
    QMainWindow window;
    CommandBar bar(&window);
    try {
        bar.load(CommandBarLayout::parse(QStringLiteral("[Tools]\n1|miA|button|File|A|||SP_NoSuchPicture\n")));
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 321);
        EXPECT_TRUE(e.text().contains(QStringLiteral("SP_NoSuchPicture")));
    }
    EXPECT_TRUE(bar.tools().isEmpty());
}

} // namespace

TEST(DialogToolbar, AFixedBandOfTextButtonsWithSeparatorsUsedAgain)
{
    QMainWindow window;
    // Each entry gives a name, then if wanted a caption and a mark that the tool is described. An
    // entry with a name alone becomes a separator.
    CommandBar* bar = DialogToolbar_Make(&window, QStringLiteral("tbMain"), QStringLiteral("Records"),
        {
            { "miRInsert", "Insert Record", true },
            { "miRSeparator" },
            { "miRImport", "&Import File" },
            { "miRSeparator" },
        });
    ASSERT_NE(bar, nullptr);
    // The bar is the window's child and goes with it, so the plain pointer must not be deleted
    // here.
    EXPECT_EQ(bar->parent(), &window);
    // The window is never shown. Asking the band for its toolbar is what fills it, and the actions
    // read below depend on that.
    QToolBar* toolbar = bar->band(QStringLiteral("tbMain")).toolBar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_FALSE(toolbar->isMovable());
    EXPECT_FALSE(toolbar->isFloatable());
    EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonTextOnly);

    // The separator used twice is one tool; the tools are numbered in order of first use.
    ASSERT_EQ(bar->tools().size(), 3);
    EXPECT_EQ(bar->tool(QStringLiteral("miRInsert")).id(), 1);
    EXPECT_EQ(bar->tool(QStringLiteral("miRSeparator")).id(), 2);
    EXPECT_EQ(bar->tool(QStringLiteral("miRImport")).id(), 3);
    EXPECT_EQ(bar->tool(QStringLiteral("miRImport")).category(), QStringLiteral("Records"));

    const QList<QAction*> shown = toolbar->actions();
    // Four places from three tools: the separator tool gives an action of its own at each place it
    // is named.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0]->text(), QStringLiteral("Insert Record"));
    EXPECT_TRUE(shown[1]->isSeparator());
    EXPECT_EQ(shown[2]->text(), QStringLiteral("&Import File"));
    EXPECT_TRUE(shown[3]->isSeparator());
    // Only a described tool tells the status bar its caption.
    EXPECT_EQ(shown[0]->statusTip(), QStringLiteral("Insert Record"));
    EXPECT_EQ(shown[2]->statusTip(), QString());
}
