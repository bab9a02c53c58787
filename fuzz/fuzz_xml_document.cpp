// XML documents: loaded from bytes and, when accepted, written and loaded again.
#include "FuzzSupport.h"
#include "host/AppError.h"
#include "host/xml/XmlDocument.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XmlDocument document;
    if (!document.loadBytes(fuzz::bytesOf(data, size)))
        return 0;
    try {
        XmlDocument again;
        again.loadBytes(document.toBytes());
    } catch (const AppError&) {
        // a document that cannot be written in its declared encoding is refused when written
    }
    return 0;
}
