// A questionnaire's backup file: its versions listed, and each version loaded into a new
// questionnaire as the versions dialog opens it.
#include "FuzzSupport.h"
#include "answers/AnswerClasses.h"
#include "appenv/ApplicationData.h"
#include "host/ScriptedPrompter.h"
#include "matrix/MatrixClasses.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireVersions.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "questions/QuestionClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace {

QString gSurvey;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    appData().Initialize(prompter());
    registerAnswerClasses();
    registerQuestionClasses();
    registerMatrixClasses();
    gSurvey = fuzz::root() + QStringLiteral("/Survey.que");
    // The backup folder is below the private root; anything else would write outside it.
    const QString backup = Questionnaire::BackupFile(gSurvey);
    if (!backup.startsWith(fuzz::root() + u'/'))
        std::abort();
    QDir().mkpath(QFileInfo(backup).absolutePath());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile file(Questionnaire::BackupFile(gSurvey));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(fuzz::bytesOf(data, size));
    }
    ScriptedPrompter quiet;
    QuestionnaireVersions versions(quiet);
    if (!versions.Read(gSurvey))
        return 0;
    const QuestionnaireServices services = ModelTest::testServices(std::make_shared<WebEnvironmentManager>());
    for (const QuestionnaireVersions::Version& v : versions.versions())
        versions.Load(v.number, services);
    return 0;
}
