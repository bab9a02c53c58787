#include "FtpReply.h"

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

FtpReply FtpReply::parse(const QString& text)
{
    FtpReply reply;
    if (text.size() < 3)
        return reply;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1String("\r\n"), start);
        if (end < 0)
            end = text.size();
        const QStringView piece = QStringView(text).mid(start, end - start);
        if (piece.size() >= 4 && isDigit(piece[0]) && isDigit(piece[1]) && isDigit(piece[2])) {
            if (piece[3] == u'-') {
                reply.continuation += piece.mid(4);
                reply.continuation += QLatin1String("\r\n");
            } else if (piece[3] == u' ') {
                reply.code = int16_t(
                    (piece[0].unicode() - u'0') * 100 + (piece[1].unicode() - u'0') * 10 + (piece[2].unicode() - u'0'));
            }
        }
        if (end == text.size())
            break;
        start = end + 2;
    }
    return reply;
}
