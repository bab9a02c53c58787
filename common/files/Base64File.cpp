/*
 * Turns Base64 text into bytes and puts them in a file as one replacement. The whole text is
 * decoded in memory first, through a lookup table built on first use, so bad text throws before
 * the file is opened. The bytes then go to a QSaveFile, which leaves the target alone until the
 * commit, so an error on the way keeps the old content.
 */
#include "files/Base64File.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/FileErrors.h"
#include "host/HostPaths.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"

#include <QSaveFile>
#include <array>
#include <cerrno>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// One above 63, the largest value six bits can hold, so it cannot clash with a real digit.
constexpr uint8_t kNotInAlphabet = 64;

const std::array<uint8_t, 256>& decodeTable()
{
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t {};
        t.fill(kNotInAlphabet);
        // Stopping at 64 leaves out the string's closing null, which therefore stays outside the
        // alphabet.
        for (uint8_t k = 0; k < 64; ++k)
            t[uint8_t(kAlphabet[k])] = k;
        return t;
    }();
    return table;
}

// The bytes of a strict Base64 text; AppError(5) for anything that is not one.
QByteArray decodeStrict(const QString& text)
{
    const QString invalid = QStringLiteral("The text is not Base64");
    if (text.isEmpty() || text.size() % 4 != 0)
        throw AppError(Rt::ErrInvalidCall, invalid);
    // At most two signs count as padding. In "A===" the first "=" is looked up like any other
    // character and rejected.
    qsizetype padding = 0;
    if (text.endsWith(QLatin1String("==")))
        padding = 2;
    else if (text.endsWith(u'='))
        padding = 1;
    const auto& table = decodeTable();
    QByteArray out;
    out.reserve(text.size() / 4 * 3);
    for (qsizetype i = 0; i < text.size(); i += 4) {
        uint32_t group = 0;
        for (qsizetype k = 0; k < 4; ++k) {
            const char16_t ch = text.at(i + k).unicode();
            const bool isPadding = i + k >= text.size() - padding;
            uint8_t value = 0;
            if (!isPadding) {
                // The range test keeps characters above 255 from indexing past the table.
                value = ch < 256 ? table[ch] : kNotInAlphabet;
                if (value == kNotInAlphabet)
                    throw AppError(Rt::ErrInvalidCall, invalid);
            }
            // Padding shifts in zero bits: "TWE=" gives 19, 22, 4, 0, which is 0x4D6100, and
            // chopping one byte leaves "Ma".
            group = (group << 6) | value;
        }
        out.append(char((group >> 16) & 0xFF));
        out.append(char((group >> 8) & 0xFF));
        out.append(char(group & 0xFF));
    }
    out.chop(padding);
    return out;
}

} // namespace

void Base64DecodeToFile(const QString& text, const QString& path)
{
    guarded(QStringLiteral("Base64DecodeToFile"), [&] {
        const QByteArray bytes = decodeStrict(text);
        QSaveFile file(path);
        // Cleared so that an older error code is not reported as the cause of this failure.
        errno = 0;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw FileErrors::openError(path, true, errno);
        HostPaths::limitToFolderAccess(file, path); // private in the user's private folders
        FileErrors::writeAll(file, bytes);
        errno = 0;
        if (!commitWhole(file))
            throw FileErrors::ioError(errno, Rt::ErrPathFileAccess);
    });
}
