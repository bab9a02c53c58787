// What the FTP client reads from a server: the replies of the control connection (codes, lines
// and continuation texts, however the bytes are cut into arrivals, with the reader's limits) and
// the text of a directory listing (Unix and MS-DOS lines). The reader must read the same replies
// whether the bytes come whole or in pieces.
#include "FuzzSupport.h"

#include "publishwizard/ftp/FtpListingReader.h"
#include "publishwizard/ftp/FtpReply.h"

#include <cstdlib>

namespace {

struct Read {
    QList<FtpReply> replies;
    QStringList stray;
    bool overflowed = false;
};

Read readInPieces(const QByteArray& bytes, qsizetype piece)
{
    FtpReplyReader reader;
    Read read;
    for (qsizetype at = 0; at < bytes.size() && !read.overflowed; at += piece) {
        read.overflowed = !reader.append(bytes.mid(at, piece));
        read.stray << reader.takeStrayLines();
        while (reader.hasReply())
            read.replies << reader.take();
    }
    return read;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    // The first byte chooses how the rest is cut.
    const qsizetype piece = bytes.isEmpty() ? 1 : 1 + uchar(bytes.at(0)) % 17;
    const Read whole = readInPieces(bytes, qMax<qsizetype>(bytes.size(), 1));
    const Read cut = readInPieces(bytes, piece);
    if (!whole.overflowed && !cut.overflowed) {
        bool same = whole.replies.size() == cut.replies.size() && whole.stray == cut.stray;
        for (qsizetype i = 0; same && i < whole.replies.size(); ++i)
            same = whole.replies[i].code == cut.replies[i].code && whole.replies[i].text == cut.replies[i].text
                && whole.replies[i].continuation == cut.replies[i].continuation;
        if (!same) {
            fprintf(stderr, "fuzz property failed: the replies depend on how the bytes arrived\n");
            std::abort();
        }
    }
    for (const FtpReply& reply : whole.replies)
        if (reply.code <= 0 || reply.code > 999) {
            fprintf(stderr, "fuzz property failed: reply code %d\n", reply.code);
            std::abort();
        }
    const auto files = FtpListing::ParseDirectoryListing(fuzz::textOf(data, size), QDate(2024, 7, 1));
    for (const CFtpFile& f : *files)
        (void)f.LastWriteTime.isValid();
    return 0;
}
