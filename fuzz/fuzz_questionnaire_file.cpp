// A whole questionnaire file: the document read into a new questionnaire through the registered
// question, matrix and answer classes, the checks of a parse run over what was read, and the
// questionnaire written again.
#include "FuzzSupport.h"
#include "answers/AnswerClasses.h"
#include "host/xml/XmlDocument.h"
#include "matrix/MatrixClasses.h"
#include "model/Questionnaire.h"
#include "questions/QuestionClasses.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    registerAnswerClasses();
    registerQuestionClasses();
    registerMatrixClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XmlDocument document;
    document.loadBytes(fuzz::bytesOf(data, size));
    auto questionnaire = std::make_shared<Questionnaire>();
    if (!questionnaire->XmlLoadDocument(document, false))
        return 0;
    questionnaire->VerifyDestinations();
    questionnaire->VerifyBranching();
    questionnaire->VerifyTriggers();
    questionnaire->VerifyChoiceConditions();
    questionnaire->VerifyLooping();
    if (const std::optional<XmlDocument> saved = questionnaire->XmlSaveDocument())
        saved->toBytes();
    return 0;
}
