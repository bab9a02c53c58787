// A stored mail message as the inbox reader reads it (headers, MIME parts, encodings, names).
#include "FuzzSupport.h"
#include "mail/MailMessageReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    MailMessageReader::read(bytes);
    MailMessageReader::decodeHeader(bytes.left(4096));
    return 0;
}
