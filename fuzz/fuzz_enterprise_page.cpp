// The enterprise settings download's page: its hidden fields and the files they carry.
#include "FuzzSupport.h"
#include "appenv/EnterpriseFiles.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString page = fuzz::textOf(data, size);
    EnterprisePage_HiddenFields(page);
    EnterprisePage_Files(page);
    return 0;
}
