// How a benchmark's surveys open questionnaire files: they are handed their store and
// questionnaire, so the opening chooses no file, converts none and saves none.
#pragma once

#include "model/QuestionnaireOpening.h"

#include <memory>

inline std::shared_ptr<const QuestionnaireOpening> benchOpening()
{
    return std::make_shared<const QuestionnaireOpening>(QuestionnaireOpening {
        .convertQueToQml = [](const QString&, const QString&) { return false; },
        .backupOldVersionFiles = [](const QString&) { return false; },
        .fileSave = [](const QString&, const QString&, const QString&, const QString&) { return QString(); },
        .chooseRecent = [](const QString&, const QString&, const QString&) { return QString(); },
        .addToRecent = [](const QString&) {},
    });
}
