// What the reading of older questionnaire file sets needs of folders above the model: the
// styled-text converter that makes a QML file from a QUE document, the moving of the old files
// into a backup folder once they are converted, and the save dialog that asks where to save when
// that fails. The program's composition root binds each at start-up; an empty one (in tests) is
// treated as not available.
#pragma once

#include <QString>
#include <functional>
#include <memory>

struct OlderFormatServices {
    // Writes the QML file for the QUE document; false when it could not.
    std::function<bool(const QString& QuePath, const QString& QmlPath)> convertQueToQml;
    // Moves the old file set of the path into a backup folder; false when it could not.
    std::function<bool(const QString& Path)> backupOldVersionFiles;
    // The save dialog (title, file types, default extension, proposed name → the chosen path,
    // or the empty text after Cancel).
    std::function<QString(
        const QString& Title, const QString& Extensions, const QString& DefaultExtension, const QString& FileName)>
        fileSave;
};

// The installed services (all empty until installed).
OlderFormatServices& olderFormatServices();

class Prompter;
class Questionnaire;

// The opening of a file that is not in the current format (called by OpenQuestionnaire): the
// older questionnaire beside it (the path itself when its extension is the brand's questionnaire
// extension, else the file of that extension with the same base name; none gives "This does not
// appear to be a <product> questionnaire file.", "Survey Error"), converted when the user agrees
// ("Survey Conversion"), read into a new questionnaire from the user's defaults, the old files
// moved to a backup folder and the questionnaire saved in the current format under the old
// file's name. When the old files cannot be moved, the save dialog asks where to save; after
// Cancel (or a failed save) the questionnaire stays unsaved and the path becomes empty. The
// caller's questionnaire is replaced only when the file set was read; the path then names the
// file saved. The questions go to the prompter handed in. Failures go to the caller.
bool OpenOlderQuestionnaire(Prompter& prompts, std::shared_ptr<Questionnaire>& questionnaire, QString& path);
