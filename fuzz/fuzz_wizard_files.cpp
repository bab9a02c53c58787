// Wizard scripts, their output and their answer files, read from their text.
#include "FuzzSupport.h"
#include "host/AppError.h"
#include "wizard/WizardAnswers.h"
#include "wizard/WizardScript.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv, fuzz::App::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::textOf(data, size);
    WizardTable table;
    try {
        WizardScript_Parse(text, table);
        WizardOutput_Build(text, table, table.count());
    } catch (const AppError&) {
        // a script that cannot run is refused as a whole
    }
    WizardTable answers = table;
    WizardAnswers_Parse(text, QStringLiteral("answers.wzf"), answers);
    return 0;
}
