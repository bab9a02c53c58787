// A desktop entry of the applications folders (the browsers offered for previews), and the
// program its Exec line names.
#include "FuzzSupport.h"
#include "platform/DesktopEntries.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<DesktopEntry> entry = DesktopEntry_Read(fuzz::bytesOf(data, size));
    if (!entry)
        return 0;
    DesktopEntry_Program(entry->exec);
    return 0;
}
