// A whole questionnaire file, opened as the program opens one: read into a new questionnaire made
// from the installation's defaults and language file, through the registered question, matrix and
// answer classes, the checks of a parse run over what was read, and the questionnaire saved. The
// save must open again and save the same bytes: a file the program wrote loses nothing when it is
// opened and saved. (The first save may differ from the input: the reader drops what it does not
// know and the checks drop rules that no longer fit, so the property starts at the first save.)
#include "FuzzQuestionnaire.h"
#include "FuzzSupport.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    fuzz::initializeQuestionnaires();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto questionnaire = fuzz::newQuestionnaire();
    if (!questionnaire->XmlLoad(prompter(), fuzz::writeInput(data, size, QStringLiteral("input.que"))))
        return 0;
    questionnaire->VerifyDestinations();
    questionnaire->VerifyBranching();
    questionnaire->VerifyTriggers();
    questionnaire->VerifyChoiceConditions();
    questionnaire->VerifyLooping();
    const QByteArray saved = fuzz::savedBytes(*questionnaire);
    fuzz::require(!saved.isEmpty(), "a questionnaire that was read can be saved");

    const QString savedPath = fuzz::writeInput(
        reinterpret_cast<const uint8_t*>(saved.constData()), size_t(saved.size()), QStringLiteral("saved.que"));
    auto again = fuzz::newQuestionnaire();
    fuzz::require(again->XmlLoad(prompter(), savedPath), "a saved questionnaire opens again");
    fuzz::requireSameBytes(saved, fuzz::savedBytes(*again), "a saved questionnaire opened again saves the same bytes");
    return 0;
}
