#include "FuzzQuestionnaire.h"

#include "answers/AnswerClasses.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "host/Prompter.h"
#include "host/xml/XmlDocument.h"
#include "matrix/MatrixClasses.h"
#include "model/Questionnaire.h"
#include "model/ScannerServices.h"
#include "questions/QuestionClasses.h"
#include "websettings/WebEnvironment.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void initializeQuestionnaires()
{
    if (!appBranding().LoadBrandingXML(prompter())) {
        std::fprintf(stderr, "the branding file of the installation cannot be read\n");
        std::abort();
    }
    appData().Initialize(prompter());
    // The settings store the application data installed is another than fuzz::initialize's:
    // millions of refused inputs would fill its diagnostics file.
    AppCon_SetVal(QStringLiteral("Record diagnostics to TUNEUP.VLM"), QStringLiteral("NO"));
    webEnvironments();
    registerAnswerClasses();
    registerQuestionClasses();
    registerMatrixClasses();
    if (!scannerServices().ACNextQuestion)
        scannerServices().ACNextQuestion = ACNextQuestionOfQuestionnaire;
}

std::shared_ptr<Questionnaire> newQuestionnaire()
{
    return Questionnaire::New(prompter());
}

QByteArray savedBytes(Questionnaire& questionnaire)
{
    const std::optional<XmlDocument> saved = questionnaire.XmlSaveDocument();
    return saved ? saved->toBytes() : QByteArray();
}

} // namespace fuzz
