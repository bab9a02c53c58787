// A questionnaire opening for tests, every member bound to what a program without the folders
// above the model would do: the recent-files dialog chooses nothing, no file joins the recent
// files, no older file is converted or moved aside, and the save dialog is cancelled; the
// questionnaires it makes have the test services (QuestionnaireServicesFake.h). A test sets the
// members it looks at (recording lambdas) before handing the opening in.
#pragma once

#include "model/QuestionnaireOpening.h"
#include "model/tests/QuestionnaireServicesFake.h"

#include <memory>

namespace OpeningTest {

inline std::shared_ptr<QuestionnaireOpening> idleOpening()
{
    return std::make_shared<QuestionnaireOpening>(QuestionnaireOpening {
        .convertQueToQml = [](const QString&, const QString&) { return false; },
        .backupOldVersionFiles = [](const QString&) { return false; },
        .fileSave = [](const QString&, const QString&, const QString&, const QString&) { return QString(); },
        .chooseRecent = [](const QString&, const QString&, const QString&) { return QString(); },
        .addToRecent = [](const QString&) {},
        .services = ModelTest::testServices(),
    });
}

} // namespace OpeningTest
