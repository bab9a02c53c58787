// Pair files: "^HEADING name" lines, each followed by its value lines, and comments.
#include "FuzzSupport.h"
#include "textlib/LstPair_PairList.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput(data, size, QStringLiteral("pairs.txt"));
    StrList keys;
    StrList values;
    LstPair_Read(path, keys, values);
    if (keys.count() > 0)
        LstPair_LookupStr(keys, values, keys.at(1) + QLatin1Char('x'));
    return 0;
}
