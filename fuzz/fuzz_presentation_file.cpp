// A presentation file: read; a file that is read writes back the bytes read, up to its last
// slide block, and a refused file says why when it has the presentation header.
#include "FuzzSupport.h"
#include "reports/PresentationFile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv, fuzz::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    PresentationFileContent content;
    const PresentationFileRead read = PresentationFile_Read(bytes, content);
    if (read.status == PresentationFileStatus::Damaged)
        fuzz::require(!read.problem.isEmpty(), "a damaged presentation file says why");
    if (read.status != PresentationFileStatus::Read)
        return 0;
    const PresentationFileEncoded encoded = PresentationFile_Encode(content);
    fuzz::require(encoded.ok, "a presentation file that was read can be written");
    fuzz::requireSameBytes(
        bytes.left(encoded.bytes.size()), encoded.bytes, "a presentation file read and written gives the bytes read");
    return 0;
}
