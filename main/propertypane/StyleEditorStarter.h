// How the property pane starts the style-sheet editor: a program started with its arguments
// without waiting for it (never through a shell, so blanks in a path are safe), and a file
// opened with the desktop's editor. The pane is handed one (PropertyPaneServices); tests hand a
// recording one.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Prompter;

struct StyleEditorStarter {
    // Starts the program; false (after telling the user) when it could not be started.
    std::function<bool(const QString& program, const QStringList& arguments)> start;
    // Opens the file with the program the desktop edits such files with.
    std::function<bool(const QString& file)> editFile;
};

// The desktop's starter: programs started detached, files edited through the desktop; a program
// that cannot be started is told through `prompts`.
StyleEditorStarter PropertyPane_StyleEditorStarter(Prompter& prompts);
