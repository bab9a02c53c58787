// Scrambled text files: unscrambling into another file and reading a file's raw bytes.
#include "FuzzSupport.h"
#include "files/File_Backup.h"
#include "host/AppError.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput(data, size, QStringLiteral("scrambled.txt"));
    try {
        File_Endecode(path, QDir(fuzz::root()).filePath(QStringLiteral("plain.txt")));
    } catch (const AppError&) {
        // a refusal is an answer
    }
    File_ReadBinary(path);
    return 0;
}
