// HTML of text slides and tables: HTM_ToRTF, HTM_ToMatStr and the paragraph propagation of
// inline formats.
#include "FuzzSupport.h"
#include "textlib/HtmlTables.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString html = fuzz::textOf(data, size);
    HTM_ToRTF(html);
    if (!html.isEmpty())
        HTM_ToMatStr(html);
    StrList paragraphs(html.split(QLatin1String("\r\n")));
    HTM_PropagateTagsThroughParagraphs(paragraphs);
    return 0;
}
