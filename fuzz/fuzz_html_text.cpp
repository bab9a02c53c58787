// HTML fragments as plain text: tag stripping, entity decoding and the tag runs at either end.
#include "FuzzSupport.h"
#include "textlib/String_Html.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString html = fuzz::textOf(data, size);
    String_StripTags(html);
    String_ConvertHTM(html, true);
    String_ConvertHTM(html, false);
    String_DecodeEntities(html);
    String_FromHTM(html);
    JSFromHTML(html);
    if (!html.isEmpty()) {
        String_LHTMTags(html);
        String_RHTMTags(html);
    }
    return 0;
}
