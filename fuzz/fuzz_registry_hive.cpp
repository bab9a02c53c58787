// Registry hive files: parsed, and when accepted written and parsed again.
#include "FuzzSupport.h"
#include "host/AppError.h"
#include "registry/RegistryHive.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const auto root = RegistryHive::parse(fuzz::textOf(data, size));
        if (root)
            RegistryHive::parse(RegistryHive::serialize(*root));
    } catch (const AppError&) {
        // a refused file
    }
    return 0;
}
