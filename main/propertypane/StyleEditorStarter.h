// How the property pane starts the style-sheet editor: a program started with its arguments
// without waiting for it (never through a shell, so blanks in a path are safe), and a file
// opened with the desktop's editor. Tests replace both and put the previous ones back.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

struct StyleEditorStarter {
    // Starts the program; false (after telling the user) when it could not be started.
    std::function<bool(const QString& program, const QStringList& arguments)> start;
    // Opens the file with the program the desktop edits such files with.
    std::function<bool(const QString& file)> editFile;
};

// The starter in use; the default one starts programs detached and edits through the desktop.
StyleEditorStarter& styleEditorStarter();
// The default starter, for putting it back.
StyleEditorStarter defaultStyleEditorStarter();
