// Separated and fixed-width text files read into a table, then sorted.
#include "FuzzSupport.h"
#include "textlib/VlmTable.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput(data, size, QStringLiteral("table.csv"));
    for (const char* separator : { ",", "\t", ";;" }) {
        VlmTable table;
        table.LoadSeperatedFile(path, QLatin1String(separator));
        table.Sort(0);
    }
    VlmTable fixed;
    CoreCollection widths;
    for (int w : { 3, 0, 7 })
        widths.Add(w);
    fixed.LoadFixedFile(path, widths);
    return 0;
}
