#include "host/gui/GridColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace GridColor {

namespace {

// The system colour indexes and the palette entry that stands for each on this desktop.
struct SystemEntry {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// clang-format off
constexpr SystemEntry kSystem[] = {
    {0, QPalette::Active, QPalette::Button},             // scroll bar
    {1, QPalette::Active, QPalette::Window},             // desktop
    {2, QPalette::Active, QPalette::Highlight},          // active caption
    {3, QPalette::Inactive, QPalette::Window},           // inactive caption
    {4, QPalette::Active, QPalette::Window},             // menu bar
    {5, QPalette::Active, QPalette::Base},               // window background
    {6, QPalette::Active, QPalette::Shadow},             // window frame
    {7, QPalette::Active, QPalette::WindowText},         // menu text
    {8, QPalette::Active, QPalette::Text},               // window text
    {9, QPalette::Active, QPalette::HighlightedText},    // caption text
    {10, QPalette::Active, QPalette::Mid},               // active border
    {11, QPalette::Inactive, QPalette::Mid},             // inactive border
    {12, QPalette::Active, QPalette::Dark},              // application workspace
    {13, QPalette::Active, QPalette::Highlight},         // highlight
    {14, QPalette::Active, QPalette::HighlightedText},   // highlighted text
    {15, QPalette::Active, QPalette::Button},            // button face
    {16, QPalette::Active, QPalette::Dark},              // button shadow
    {17, QPalette::Disabled, QPalette::Text},            // grey text
    {18, QPalette::Active, QPalette::ButtonText},        // button text
    {19, QPalette::Inactive, QPalette::HighlightedText}, // inactive caption text
    {20, QPalette::Active, QPalette::Light},             // button highlight
    {21, QPalette::Active, QPalette::Shadow},            // 3-D dark shadow
    {22, QPalette::Active, QPalette::Midlight},          // 3-D light
    {23, QPalette::Active, QPalette::ToolTipText},       // tool-tip text
    {24, QPalette::Active, QPalette::ToolTipBase},       // tool-tip background
};
// clang-format on

} // namespace

bool isSystemColor(int32_t color)
{
    return (uint32_t(color) & 0xFF000000u) == 0x80000000u;
}

QColor toQColor(int32_t color)
{
    if (isSystemColor(color)) {
        const int index = int(uint32_t(color) & 0x00FFFFFFu);
        for (const SystemEntry& e : kSystem) {
            if (e.index == index)
                return QGuiApplication::palette().color(e.group, e.role);
        }
        return QColor(Qt::black);
    }
    const auto v = uint32_t(color);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int32_t fromQColor(const QColor& color)
{
    const QColor c = color.toRgb();
    return int32_t(uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16));
}

int32_t resolve(int32_t color)
{
    return isSystemColor(color) ? fromQColor(toQColor(color)) : color;
}

} // namespace GridColor
