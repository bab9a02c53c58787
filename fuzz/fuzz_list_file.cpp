// List files (Windows-1252 lines): reading, sorting and searching them.
#include "FuzzSupport.h"
#include "textlib/Lst_Edit.h"
#include "textlib/Lst_Files.h"
#include "textlib/Lst_Parse.h"

// Nothing is compared here, so an input fails only by crashing or hanging.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput(data, size, QStringLiteral("list.txt"));
    StrList list;
    Lst_Read(path, list);
    if (list.count() == 0)
        return 0;
    // Positions count from 1, hence the empty check above; taken before sorting, which may move
    // this line.
    const QString first = list.at(1);
    Lst_Sort(list);
    Lst_FindMatch(list, first, false, false);
    return 0;
}
