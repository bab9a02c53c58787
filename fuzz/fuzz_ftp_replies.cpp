// What the FTP client reads from a server: the reply text of the control connection (codes and
// continuation lines) and the text of a directory listing (Unix and MS-DOS lines).
#include "FuzzSupport.h"

#include "publishwizard/ftp/CFtpConnection.h"
#include "publishwizard/ftp/FtpReply.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::textOf(data, size);
    const FtpReply reply = FtpReply::parse(text);
    (void)reply.awaitsFinalLine();
    const auto files = CFtpConnection::ParseDirectoryListing(text, QDate(2024, 7, 1));
    for (const CFtpFile& f : *files)
        (void)f.LastWriteTime.isValid();
    return 0;
}
