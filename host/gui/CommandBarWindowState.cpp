#include "host/gui/CommandBarWindowState.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QString>

#include <optional>

// The state as QMainWindow::saveState writes it, all numbers big-endian:
//   int 0xff (the format's marker), int version; then sections, each once, in any order:
//   0xfd docked panes:  int areas (0..4), per area: int area (0..3, each once), size (2 ints),
//                       a group; then the centre's size (2 ints) and the four corners' areas
//                       (ints, each 1, 2, 4 or 8)
//   0xfc toolbars:      int lines, per line: int area (0..3), int count, per toolbar: text name,
//                       byte shown, int position, int size, 2 uints of geometry
// A group: byte 0xfc (a row) or 0xfa (tabs, then int current tab), byte orientation (1 or 2),
// int count, per item: byte 0xfb, text name, byte flags, 4 ints (a pane); or byte 0xfc, 4 ints
// and a group of its own (a nested row). A text: uint byte length (0xffffffff for none), then
// that many bytes of UTF-16.

namespace {

constexpr qint32 kVersionMarker = 0xff;
constexpr quint8 kDockSection = 0xfd;
constexpr quint8 kToolBarSection = 0xfc;
constexpr quint8 kRowMarker = 0xfc;
constexpr quint8 kTabMarker = 0xfa;
constexpr quint8 kPaneMarker = 0xfb;
constexpr int kAreas = 4;
// Nested rows go as deep as the user splits one dock area; a handful is plenty.
constexpr int kMaxDepth = 8;

class Walker {
public:
    explicit Walker(const QByteArray& bytes)
        : mBytes(bytes)
        , mIn(bytes)
    {
        mIn.setVersion(QDataStream::Qt_6_0);
    }

    bool ok() const { return mIn.status() == QDataStream::Ok; }
    bool atEnd() const { return mIn.atEnd(); }
    qsizetype left() const { return mBytes.size() - mIn.device()->pos(); }

    std::optional<quint8> byte()
    {
        quint8 v = 0;
        mIn >> v;
        return ok() ? std::optional(v) : std::nullopt;
    }
    std::optional<qint32> integer()
    {
        qint32 v = 0;
        mIn >> v;
        return ok() ? std::optional(v) : std::nullopt;
    }
    bool integers(int n)
    {
        for (int i = 0; i < n; ++i) {
            if (!integer())
                return false;
        }
        return true;
    }
    // A count of items that each take at least `itemBytes` of what is left.
    std::optional<qint32> count(int itemBytes)
    {
        const std::optional<qint32> n = integer();
        if (!n || *n < 0 || qint64(*n) * itemBytes > left())
            return std::nullopt;
        return n;
    }
    bool text()
    {
        const std::optional<qint32> raw = integer();
        if (!raw)
            return false;
        const quint32 length = quint32(*raw);
        if (length == 0xffffffffu)
            return true;
        if (length % 2 != 0 || qint64(length) > left())
            return false;
        return mIn.skipRawData(int(length)) == int(length);
    }

    bool group(int depth)
    {
        if (depth > kMaxDepth)
            return false;
        const std::optional<quint8> marker = byte();
        if (!marker || (*marker != kRowMarker && *marker != kTabMarker))
            return false;
        if (*marker == kTabMarker && !integer())
            return false;
        const std::optional<quint8> orientation = byte();
        if (!orientation || (*orientation != Qt::Horizontal && *orientation != Qt::Vertical))
            return false;
        const std::optional<qint32> items = count(1);
        if (!items)
            return false;
        for (qint32 i = 0; i < *items; ++i) {
            const std::optional<quint8> kind = byte();
            if (kind == kPaneMarker) {
                if (!text() || !byte() || !integers(4))
                    return false;
            } else if (kind == kRowMarker) {
                if (!integers(4) || !group(depth + 1))
                    return false;
            } else {
                return false;
            }
        }
        return true;
    }

    bool dockSection()
    {
        const std::optional<qint32> areas = count(1);
        if (!areas || *areas > kAreas)
            return false;
        bool seen[kAreas] = {};
        for (qint32 i = 0; i < *areas; ++i) {
            const std::optional<qint32> area = integer();
            if (!area || *area < 0 || *area >= kAreas || seen[*area])
                return false;
            seen[*area] = true;
            if (!integers(2) || !group(1))
                return false;
        }
        if (!integers(2))
            return false;
        for (int corner = 0; corner < 4; ++corner) {
            const std::optional<qint32> area = integer();
            if (!area
                || (*area != Qt::LeftDockWidgetArea && *area != Qt::RightDockWidgetArea
                    && *area != Qt::TopDockWidgetArea && *area != Qt::BottomDockWidgetArea))
                return false;
        }
        return true;
    }

    bool toolBarSection()
    {
        const std::optional<qint32> lines = count(8);
        if (!lines)
            return false;
        for (qint32 i = 0; i < *lines; ++i) {
            const std::optional<qint32> area = integer();
            if (!area || *area < 0 || *area >= kAreas)
                return false;
            const std::optional<qint32> toolBars = count(21);
            if (!toolBars)
                return false;
            for (qint32 k = 0; k < *toolBars; ++k) {
                if (!text() || !byte() || !integers(4))
                    return false;
            }
        }
        return true;
    }

private:
    const QByteArray& mBytes;
    QDataStream mIn;
};

} // namespace

namespace CommandBarWindowState {

bool isWellFormed(const QByteArray& state, int version)
{
    if (state.size() < 8 || state.size() > kMaxLength)
        return false;
    Walker in(state);
    if (in.integer() != kVersionMarker || in.integer() != version)
        return false;
    bool docks = false;
    bool toolBars = false;
    while (!in.atEnd()) {
        const std::optional<quint8> section = in.byte();
        if (section == kDockSection && !docks) {
            docks = true;
            if (!in.dockSection())
                return false;
        } else if (section == kToolBarSection && !toolBars) {
            toolBars = true;
            if (!in.toolBarSection())
                return false;
        } else {
            return false;
        }
    }
    return in.ok();
}

QString checksum(const QByteArray& state)
{
    return QString::fromLatin1(QCryptographicHash::hash(state, QCryptographicHash::Sha256).toHex());
}

} // namespace CommandBarWindowState
