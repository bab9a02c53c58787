#include "mainwindow/StandardKeys.h"

#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"

#include <QAction>

const QList<StandardKeyOfTool>& StandardKeys_Table()
{
    // One tool per key: two actions with one sequence would both be deaf to it. So the print
    // key goes to the File menu's "Print..." and not to the toolbar's print without a dialog.
    // clang-format off
    static const QList<StandardKeyOfTool> table = {
        { "miFOpen",                 QKeySequence::Open },
        { "miFSave",                 QKeySequence::Save },
        { "miFPrint",                QKeySequence::Print },
        { "miFClose",                QKeySequence::Close },
        { "miFExit",                 QKeySequence::Quit },
        { "miEUndo",                 QKeySequence::Undo },
        { "miERedo",                 QKeySequence::Redo },
        { "miECut",                  QKeySequence::Cut },
        { "miECopy",                 QKeySequence::Copy },
        { "miEPaste",                QKeySequence::Paste },
        { "miESelectAll",            QKeySequence::SelectAll },
        { "miEFind",                 QKeySequence::Find },
        { "miEReplace",              QKeySequence::Replace },
        { "miHVelmoraQuorvexTopics", QKeySequence::HelpContents },
    };
    // clang-format on
    return table;
}

QList<QKeySequence> StandardKeys_Sequences(QKeySequence::StandardKey key)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    // Some desktops bind no key to quitting or replacing; the keys most desktops use stand in.
    if (keys.isEmpty() && key == QKeySequence::Quit)
        keys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
    if (keys.isEmpty() && key == QKeySequence::Replace)
        keys.append(QKeySequence(Qt::CTRL | Qt::Key_H));
    // Redo answers both keys desktops use for it, whichever of them the platform binds.
    if (key == QKeySequence::Redo) {
        for (const QKeySequence& other :
            { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) })
            if (!keys.contains(other))
                keys.append(other);
    }
    return keys;
}

void StandardKeys_Apply(CommandBar& bar)
{
    for (const StandardKeyOfTool& entry : StandardKeys_Table()) {
        if (CommandBarTool* tool = bar.findTool(QString::fromLatin1(entry.tool)))
            tool->action()->setShortcuts(StandardKeys_Sequences(entry.key));
    }
}
