// The control's own files (format 3), read from the bytes after the signature and written again.
#include "FuzzSupport.h"
#include "richtext/RichText.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv, fuzz::App::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput(data, size, QStringLiteral("document.que"));
    RichText tx;
    tx.setPageSize(12240, 15840);
    if (tx.Load(path)) {
        tx.PageCount();
        tx.toNative();
    }
    return 0;
}
