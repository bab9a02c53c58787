// An older styled document's HTML (Windows-1252 lines) converted into QML lines: the cleaning
// passes, the classification of every paragraph, the question writer and the reserved and
// side-by-side passes. Whatever the input, the lines begin with the title and end with the
// reserved questions.
#include "FuzzSupport.h"
#include "host/ScriptedPrompter.h"
#include "styledtext/QmlConversion.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv, fuzz::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString htm = fuzz::writeInput(data, size, QStringLiteral("input.htm"));
    StrList lines;
    bool ok = false;
    // No user: the report of a conversion is confirmed unread.
    ScriptedPrompter prompts;
    QSTYLE_CnvHTMToQML(prompts, htm, lines, ok, fuzz::root() + QStringLiteral("/input.QML"));
    fuzz::require(lines.count() >= 30, "the title and the reserved questions are written");
    fuzz::require(lines.first() == QLatin1String("^TITLE \"\""), "the first line is the title");
    fuzz::require(lines.last() == QLatin1String("^GET QUOTE"), "the reserved questions end the lines");
    return 0;
}
