// What opening a questionnaire needs of the folders above the model: the styled-text converter
// that makes a QML file from an older QUE document, the moving of the old files into a backup
// folder once they are converted, the save dialog that asks where to save when that fails, and the
// main window's recent files (the dialog that chooses a file, and the list a file opened joins);
// and the services every questionnaire opened or made is made with.
// The program's composition root makes one, every member bound, and hands it to what opens
// questionnaires (the designer, the data views, the invitations, the survey object, the web
// preview and publishing, the question libraries); a test hands one of its own.
#pragma once

#include "model/QuestionnaireServices.h"

#include <QString>
#include <functional>

struct QuestionnaireOpening {
    // Writes the QML file for the QUE document; false when it could not.
    std::function<bool(const QString& QuePath, const QString& QmlPath)> convertQueToQml;
    // Moves the old file set of the path into a backup folder; false when it could not.
    std::function<bool(const QString& Path)> backupOldVersionFiles;
    // The save dialog (title, file types, default extension, proposed name → the chosen path,
    // or the empty text after Cancel).
    std::function<QString(
        const QString& Title, const QString& Extensions, const QString& DefaultExtension, const QString& FileName)>
        fileSave;
    // The recent-files open dialog (kind word, extension, title → the chosen path, or the empty
    // text after Cancel).
    std::function<QString(const QString& DocKind, const QString& Extension, const QString& Title)> chooseRecent;
    // Puts the file first in the recent files.
    std::function<void(const QString& Path)> addToRecent;
    // What the questionnaires opened and made with this opening are made with.
    QuestionnaireServices services;
};
