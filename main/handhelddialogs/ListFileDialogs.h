// The file dialogs through which the List Builder and the scanner settings dialog ask for list
// files: the program's common dialogs, or a script in tests.
#pragma once

#include <QString>
#include <functional>

class Prompter;

struct ListFileDialogs {
    // The name to save under (the dialog asks before replacing a file), "" after Cancel.
    std::function<QString(
        const QString& title, const QString& extensions, const QString& defaultExtension, const QString& startName)>
        save;
    // An existing file's name, "" after Cancel.
    std::function<QString(const QString& title, const QString& extensions, const QString& initialFolder)> open;

    // Prompt_FileSave and Prompt_FileOpen, their questions going to `prompts`.
    static ListFileDialogs common(Prompter& prompts);
};
