#include "FtpErrorTables.h"

#include <QLatin1String>

namespace FtpErrors {

namespace {

struct SocketRow {
    int32_t socketNumber;
    int32_t own;
};

// clang-format off
// The socket layer's numbers (Winsock numbering, which SocketControl reports) and the numbers of
// the control's own state and property errors.
constexpr SocketRow kSocketErrors[] = {
    { 10048, 0 },  // address in use
    { 10049, 1 },  // address not available
    { 10037, 2 },  // operation already complete
    { 10056, 3 },  // already connected
    { 40006, 4 },  // wrong protocol or connection state for the request
    { 10053, 5 },  // connection aborted
    { 10061, 6 },  // connection refused
    { 10054, 7 },  // connection reset by the peer
    { 394, 8 },    // property cannot be read
    { 11001, 9 },  // host not found
    { 11002, 10 }, // host not found, try again
    { 10036, 11 }, // operation in progress
    { 40014, 12 }, // invalid argument
    { 10014, 13 }, // invalid argument (bad address)
    { 40020, 14 }, // invalid operation in the current state
    { 380, 15 },   // invalid property value
    { 10040, 16 }, // message too big
    { 10052, 17 }, // network connection reset
    { 10050, 18 }, // network subsystem failed
    { 10051, 19 }, // network unreachable
    { 10055, 20 }, // no buffer space
    { 11004, 21 }, // no data record of the requested type
    { 11003, 22 }, // non-recoverable error
    { 10057, 23 }, // socket not connected
    { 10093, 24 }, // socket layer not initialised
    { 10038, 25 }, // not a socket
    { 10004, 26 }, // operation cancelled
    { 7, 27 },     // out of memory
    { 40021, 28 }, // argument out of range
    { 10043, 29 }, // port not supported
    { 383, 30 },   // property cannot be written
    { 10058, 31 }, // socket shut down
    { 40017, 32 }, // success reported as an error
    { 10060, 33 }, // connection timed out
    { 40018, 34 }, // unsupported
    { 10035, 35 }, // operation would block
    { 40026, 36 }, // wrong protocol
};

struct ReplyRow {
    int32_t code;
    int32_t own;
    const char* message; // nullptr: the text stays as it was
};

constexpr ReplyRow kReplies[] = {
    { 120, 37, nullptr },
    { 331, 38, nullptr },
    { 332, 39, nullptr },
    { 350, 40, nullptr },
    { 421, 41, "Service not available, closing control connection." },
    { 425, 42, "Can't open data connection." },
    { 426, 43, "Connection closed; transfer aborted." },
    { 450, 44, "Requested file action not taken." },
    { 451, 45, "Requested action aborted: local error in processing." },
    { 452, 46, "Requested action not taken. Insufficient storage space in system." },
    { 500, 47, "Syntax error, command unrecognized." },
    { 501, 48, "Syntax error in parameters or arguments." },
    { 502, 49, "Command not implemented." },
    { 503, 50, "Bad sequence of commands." },
    { 504, 51, "Command not implemented for that parameter." },
    { 530, 52, "Not logged in." },
    { 532, 53, "Need account for storing files." },
    { 550, 54, "Requested action not taken. File unavailable (e.g., file not found, no access)." },
    { 551, 55, "Requested action aborted: page type unknown." },
    { 552, 56, "Requested file action aborted. Exceeded storage allocation (for current directory or dataset)." },
    { 553, 57, "Requested action not taken. File name not allowed." },
};

constexpr int32_t kPositiveReplies[] = { 110, 120, 125, 150, 200, 202, 211, 212, 213, 214, 215, 220, 221, 225, 226,
    227, 230, 250, 257 };
// clang-format on

} // namespace

std::optional<int32_t> ownNumberOfSocketError(int32_t socketNumber)
{
    for (const SocketRow& row : kSocketErrors)
        if (row.socketNumber == socketNumber)
            return row.own;
    return std::nullopt;
}

std::optional<ReplyMapping> ownNumberOfReply(int32_t replyCode)
{
    for (const ReplyRow& row : kReplies)
        if (row.code == replyCode)
            return ReplyMapping { row.own, row.message ? QLatin1String(row.message) : QString() };
    return std::nullopt;
}

bool isPositiveReply(int32_t replyCode)
{
    for (int32_t code : kPositiveReplies)
        if (code == replyCode)
            return true;
    return false;
}

QString conditionMessage(int32_t number)
{
    switch (number) {
    case kTimedOut:
        return QStringLiteral("A time-out occurred while communicating with the server.");
    case kTransferInProgress:
        return QStringLiteral("Cannot execute the command. Transfer in progress.");
    case kBusy:
        return QStringLiteral("Application is busy. Wait until the current operation will be completed.");
    case kCancelled:
        return QStringLiteral("The operation was canceled by user.");
    case kUnsendableName:
        return QStringLiteral("The name holds a line break and cannot be sent.");
    case kReplyTooLong:
        return QStringLiteral("The server sent more than a reply may hold without ending its line; the connection was "
                              "closed.");
    default:
        return QString();
    }
}

} // namespace FtpErrors
