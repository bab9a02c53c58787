// The reading of a server's reply text. A reply line is three digits, then "-" for a
// continuation line or a blank for the final line, then text; lines end in CR LF. The code of a
// reply is that of its last final line; the continuation lines' texts (from their fifth character
// on, each followed by CR LF) are the reply's continuation text, which a multi-line greeting
// carries as the welcome message.
#pragma once

#include <QString>
#include <cstdint>

struct FtpReply {
    int16_t code = 0; // 0: the text holds no final line
    QString continuation;

    // Reads the text in one pass. A line of exactly three digits is no final line.
    static FtpReply parse(const QString& text);

    // True while the text is a multi-line reply whose final line has not arrived yet.
    bool awaitsFinalLine() const { return code == 0 && continuation.size() > 2; }
};
