// Repeated-pattern trimming and series: the first line is the pattern or delimiter, the rest
// the text.
#include "FuzzSupport.h"
#include "textlib/Ser_Series.h"
#include "textlib/String_Pieces.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = fuzz::textOf(data, size);
    const qsizetype lineEnd = input.indexOf(u'\n');
    const QString pattern = lineEnd < 0 ? QString() : input.left(lineEnd);
    const QString text = lineEnd < 0 ? input : input.mid(lineEnd + 1);
    String_LTrimStr(text, pattern);
    String_RTrimStr(text, pattern);
    StrList list;
    Lst_AppendSer(list, text);
    if (!pattern.isEmpty())
        Lst_AppendSer(list, Ser_FromStr(text, pattern));
    Ser_Find(text, pattern);
    Ser_CSV(text);
    return 0;
}
