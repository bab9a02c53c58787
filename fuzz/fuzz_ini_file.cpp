// INI files (files/AppProperties): values read from the file, and one written back into it.
#include "FuzzSupport.h"
#include "files/AppProperties.h"

// Each input becomes enterprise.ini, and one AppProperties object serves all the calls; no value
// is compared, so an input fails only by crashing or hanging.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput(data, size, QStringLiteral("enterprise.ini"));
    AppProperties ini;
    ini.Initialize(path);
    ini.GetValue(QStringLiteral("General"), QStringLiteral("Server"), QStringLiteral("none"));
    ini.GetValue(QStringLiteral("a"), QStringLiteral("b"), QString());
    ini.SetValue(QStringLiteral("General"), QStringLiteral("Server"), QStringLiteral("x"));
    // Same key as the first read, so the lookup also runs on the state SetValue leaves behind.
    ini.GetValue(QStringLiteral("General"), QStringLiteral("Server"), QStringLiteral("none"));
    return 0;
}
