// RTF files as users bring them, read into the rich-text control and written again.
#include "FuzzSupport.h"
#include "richtext/RichText.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv, fuzz::App::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RichText tx;
    tx.setViewWidth(4000);
    if (tx.loadRtf(QByteArray("{\\rtf1 ") + fuzz::bytesOf(data, size), false)) {
        tx.LineCount();
        tx.toRtf();
    }
    return 0;
}
