// Matrix text (rows by CR LF, cells by tabs) and its converters: the array, HTML and RTF tables,
// caret codes and comma-separated text.
#include "FuzzSupport.h"
#include "textlib/HtmlTables.h"
#include "textlib/MatrixText.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::textOf(data, size);
    for (const char* kind : { "STRING", "VALUE" }) {
        MatrixArray array;
        MatStr_GetMatrix(text, array, QLatin1String(kind));
        MatAry_Max(array);
    }
    HTM_GenTblStr(text);
    String_MatrixToRTF(text);
    CaretStr_Encode(CaretStr_Decode(text));
    TSVStr_FromCSVStr(text);
    return 0;
}
