// An SMTP server's replies as the sender reads them, split into arrivals by the input's own
// bytes; every whole reply is taken and its code and last line read.
#include "FuzzSupport.h"
#include "mail/core/SmtpReplies.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    SmtpReplies replies;
    qsizetype at = 0;
    while (at < bytes.size()) {
        // The first byte of each arrival gives its length.
        const qsizetype length = 1 + static_cast<unsigned char>(bytes.at(at)) % 64;
        replies.append(bytes.mid(at, length));
        at += length;
        while (const std::optional<QByteArray> reply = replies.takeReply()) {
            const QString text = QString::fromLatin1(*reply);
            SmtpReplies::codeOf(text);
            SmtpReplies::lastLine(text);
        }
    }
    return 0;
}
