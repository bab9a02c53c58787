// The FTP client's own error numbers as data: the socket and platform errors it knows (by the
// number the socket reports), the server replies it knows (by reply code), and its own conditions.
// The client keeps the reason of every failure as one of these numbers with a text.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace FtpErrors {

// The client's own conditions.
constexpr int32_t kTimedOut = 58;
constexpr int32_t kTransferInProgress = 59;
constexpr int32_t kBusy = 60;
constexpr int32_t kCancelled = 61;
// A command argument holding CR, LF or NUL: sent as it stands it would end the command line early
// and smuggle in another command, so it is refused before anything is sent.
constexpr int32_t kUnsendableName = 62;
// A reply line (or the replies not yet read) longer than the reader keeps: the server is refused
// and the connection closed.
constexpr int32_t kReplyTooLong = 63;
// The server's certificate did not verify and was not accepted for this server: the connection
// was closed before anything else was sent.
constexpr int32_t kCertificateRefused = 64;

// The number of an error of the socket layer: 0 to 36 for the socket numbers of the table, none
// for any other.
std::optional<int32_t> ownNumberOfSocketError(int32_t socketNumber);

struct ReplyMapping {
    int32_t number = 0;
    QString message; // empty: the reply leaves the last text as it was
};
// The mapping of a server reply code to an own number (37 to 57), none for a code that is no
// error (the positive codes) or that the table does not know.
std::optional<ReplyMapping> ownNumberOfReply(int32_t replyCode);
// True for the positive reply codes that need no mapping.
bool isPositiveReply(int32_t replyCode);

// The text of one of the client's own conditions (58 to 63; 64 has a text naming the server);
// empty for other numbers.
QString conditionMessage(int32_t number);

} // namespace FtpErrors
