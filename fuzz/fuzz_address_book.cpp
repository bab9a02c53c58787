// The local address book's vCard file.
#include "FuzzSupport.h"
#include "mail/AddressBookFile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AddressBookFile::read(fuzz::bytesOf(data, size));
    return 0;
}
