// Wizard answer files, read from their bytes (Windows-1252) as Wizard_OpenAns reads them: the
// records read (also those before an error that ends the reading) exported, and written and read
// back the same.
#include "FuzzSupport.h"
#include "FuzzWizard.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "wizard/WizardAnswers.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv, fuzz::App::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::resetWizardRun();
    ScriptedPrompter quiet; // no user: a later version's message is answered at once
    WizardTable table;
    WizardAnswers_Parse(quiet, Win1252::decode(fuzz::bytesOf(data, size)), QStringLiteral("answers.wzf"), table);
    fuzz::requireExportLines(table);
    fuzz::requireAnswersRoundTrip(table);
    return 0;
}
