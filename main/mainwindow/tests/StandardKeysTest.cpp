// The keys every desktop program answers: the main window's tools carry the platform's standard
// key sequences, once each, and the menus show them; Redo answers Ctrl+Shift+Z and Ctrl+Y on
// every platform.
//
// QUORVEX_SCREENSHOT_DIR=<folder> saves pictures of the open File and Edit menus; run under
// Xvfb with QT_QPA_PLATFORM=xcb to see the X11 desktop's sequences.
#include "mainwindow/StandardKeys.h"
#include "MainWindowTestSupport.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"

#include <QAction>
#include <QCoreApplication>
#include <QMap>
#include <QMenu>

using namespace MainWindowTest;

namespace {

TEST(StandardKeys, TheMainWindowsToolsCarryThePlatformsStandardKeys)
{
    // clang-format off
    const struct {
        const char* tool;
        QKeySequence::StandardKey key;
        const char* menu;
        const char* withoutBinding = ""; // where the platform binds no key
        QStringList besides = {}; // keys the tool answers whatever the platform binds
    } cases[] = {
        { "miFOpen",                 QKeySequence::Open,         "mnuFile" },
        { "miFSave",                 QKeySequence::Save,         "mnuFile" },
        { "miFPrint",                QKeySequence::Print,        "mnuFile" },
        { "miFClose",                QKeySequence::Close,        "mnuFile" },
        { "miFExit",                 QKeySequence::Quit,         "mnuFile", "Ctrl+Q" },
        { "miEUndo",                 QKeySequence::Undo,         "mnuEdit" },
        { "miERedo",                 QKeySequence::Redo,         "mnuEdit", "", { "Ctrl+Shift+Z", "Ctrl+Y" } },
        { "miECut",                  QKeySequence::Cut,          "mnuEdit" },
        { "miECopy",                 QKeySequence::Copy,         "mnuEdit" },
        { "miEPaste",                QKeySequence::Paste,        "mnuEdit" },
        { "miESelectAll",            QKeySequence::SelectAll,    "mnuEdit" },
        { "miEFind",                 QKeySequence::Find,         "mnuEdit" },
        { "miEReplace",              QKeySequence::Replace,      "mnuEdit", "Ctrl+H" },
        { "miHVelmoraQuorvexTopics", QKeySequence::HelpContents, "mnuHelp" },
    };
    // clang-format on
    StartedProgram program;
    CommandBar& bar = program.window->commandBar();
    ASSERT_EQ(StandardKeys_Table().size(), int(std::size(cases)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        QAction* action = bar.tool(QString::fromLatin1(c.tool)).action();
        QList<QKeySequence> expected = QKeySequence::keyBindings(c.key);
        if (expected.isEmpty())
            expected = { QKeySequence(QString::fromLatin1(c.withoutBinding)) };
        for (const QString& key : c.besides) {
            if (!expected.contains(QKeySequence(key)))
                expected.append(QKeySequence(key));
        }
        EXPECT_EQ(action->shortcuts(), expected);
        // The menu that shows the tool shows its key beside it.
        EXPECT_TRUE(bar.band(QString::fromLatin1(c.menu)).menu()->actions().contains(action));
    }
    // Keys every platform binds, and those that stand in: none of them may be missing.
    for (const char* tool :
        { "miFOpen", "miFSave", "miECopy", "miEPaste", "miEUndo", "miEFind", "miFExit", "miEReplace" })
        EXPECT_FALSE(bar.tool(QString::fromLatin1(tool)).action()->shortcut().isEmpty()) << tool;

    // One sequence, one action: two would leave the key without effect.
    QMap<QString, QStringList> owners;
    for (const CommandBarTool* t : bar.tools()) {
        for (const QKeySequence& key : t->action()->shortcuts())
            owners[key.toString()] << t->name();
    }
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        EXPECT_EQ(it->size(), 1) << it.key().toStdString() << ": " << it->join(u' ').toStdString();

    const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    if (!out.isEmpty()) {
        program.window->show();
        for (const char* menu : { "mnuFile", "mnuEdit" }) {
            QMenu* m = bar.band(QString::fromLatin1(menu)).menu();
            m->popup(program.window->mapToGlobal(QPoint(10, 30)));
            QCoreApplication::processEvents();
            m->grab().save(out + QStringLiteral("/menu-") + QString::fromLatin1(menu) + QStringLiteral(".png"));
            m->hide();
        }
    }
}

} // namespace
