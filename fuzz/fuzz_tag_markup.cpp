// Tag markup: the tokenizer, attribute reading and the removal of empty elements.
#include "FuzzSupport.h"
#include "textlib/TagMarkup.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString markup = fuzz::textOf(data, size);
    XML_DeleteEmptyTags(markup);
    if (markup.isEmpty())
        return 0;
    StrList tokens;
    XML_Parse(markup, tokens);
    int budget = 64; // attribute reads of the first tags only, so the run stays linear
    for (const QString& token : tokens) {
        if (!token.startsWith(u'<') || --budget < 0)
            continue;
        XML_Attribute(token, QStringLiteral("alt"), QString());
        QString copy = token;
        XML_SetAtr(copy, QStringLiteral("bgcolor"), QStringLiteral("red"));
    }
    return 0;
}
