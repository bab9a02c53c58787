// The program's binary file blocks: the 23-character header and length-prefixed texts.
#include "FuzzSupport.h"
#include "files/FileHeader.h"

#include <QBuffer>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput(data, size, QStringLiteral("slide.tx5"));
    FileHeader_GetFromClosedFile(path);
    QByteArray bytes = fuzz::bytesOf(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FileHeader_GetFromOpenFile(buffer);
    for (int i = 0; i < 16 && !buffer.atEnd(); ++i)
        File_GetStr(buffer);
    return 0;
}
