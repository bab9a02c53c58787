// The installation's command-bar layout file: parsed and checked.
#include "FuzzSupport.h"
#include "host/AppError.h"
#include "host/gui/CommandBarLayout.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        CommandBarLayout::parse(fuzz::textOf(data, size)).check();
    } catch (const AppError&) {
        // a refused layout
    }
    return 0;
}
