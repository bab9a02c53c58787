// The keys every desktop program answers: the tools that open, save, print, close, quit, undo,
// redo, cut, copy, paste, select all, find, replace and show help carry the platform's standard
// key sequences (QKeySequence::Open, ...), which the menus show beside them. The sequences are
// the platform's own, so they follow the desktop the program runs on (Ctrl+Q, F1, ...).
#pragma once

#include <QKeySequence>
#include <QList>

class CommandBar;

struct StandardKeyOfTool {
    const char* tool;
    QKeySequence::StandardKey key;
};

// The tools and their standard keys.
const QList<StandardKeyOfTool>& StandardKeys_Table();
// The platform's sequences of the key; where the platform binds none to quitting or replacing,
// Ctrl+Q and Ctrl+H; Redo has Ctrl+Shift+Z and Ctrl+Y besides the platform's own.
QList<QKeySequence> StandardKeys_Sequences(QKeySequence::StandardKey key);
// Gives each tool of the table that the layout has its standard key sequences.
void StandardKeys_Apply(CommandBar& bar);
