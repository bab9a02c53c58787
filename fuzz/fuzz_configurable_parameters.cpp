// The configurable-parameters file of the scanner panel: whatever the bytes, the file loads or is
// refused without a crash, every loaded set holds the four question-and-answer lengths, and a
// loaded set saved and loaded again is the same set.
#include "FuzzSupport.h"
#include "handheld/ACConfigParams.h"
#include "host/ScriptedPrompter.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput(data, size, QStringLiteral("limits.xml"));
    ScriptedPrompter quiet; // no user: a refused file's box is answered at once
    ACConfigParams params;
    if (!params.XmlLoad(path, quiet))
        return 0;
    for (const char* prefix : { "Trig", "Esurv", "Admin", "Paper" })
        fuzz::require(!params.Parameters.Item(QLatin1String(prefix) + QLatin1String("LenQuestionAnswers")).isEmpty(),
            "every type has its question-and-answer length");
    const QString saved = QDir(fuzz::root()).filePath(QStringLiteral("saved.xml"));
    if (!params.XmlSave(saved))
        return 0;
    ACConfigParams again;
    fuzz::require(again.XmlLoad(saved, quiet), "a saved file loads");
    fuzz::require(again.Parameters == params.Parameters, "a saved file loads as the same parameters");
    return 0;
}
