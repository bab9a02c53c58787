// Wizard scripts, read from their file's bytes (Windows-1252) as the wizard window loads them:
// parsed into the question table with their defaults, the output of their W lines built, the
// answers exported, and the answer file written and read back the same.
#include "FuzzSupport.h"
#include "FuzzWizard.h"
#include "host/AppError.h"
#include "host/Win1252.h"
#include "wizard/WizardScript.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv, fuzz::App::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::resetWizardRun();
    const QString text = Win1252::decode(fuzz::bytesOf(data, size));
    WizardTable table;
    try {
        const WizardScriptInfo info = WizardScript_Parse(text, table);
        WizardOutput_Build(text, table, info.questionCount);
    } catch (const AppError&) {
        return 0; // a script that cannot run is refused as a whole
    }
    fuzz::requireExportLines(table);
    fuzz::requireAnswersRoundTrip(table);
    return 0;
}
