// Colours as the grid's callers pass them: 32-bit integers in blue-green-red byte order
// (0x00BBGGRR), where a value with the high byte 0x80 names a system colour by its index (the
// window background, button face, ...). Converts them to and from QColor; system colours are
// resolved against the application's palette at the time of the call.
#pragma once

#include <QColor>
#include <cstdint>

namespace GridColor {

// System colours the grid uses as its defaults.
constexpr int32_t kWindowBackground = int32_t(0x80000005);
constexpr int32_t kWindowText = int32_t(0x80000008);
constexpr int32_t kHighlight = int32_t(0x8000000D);
constexpr int32_t kHighlightText = int32_t(0x8000000E);
constexpr int32_t kButtonFace = int32_t(0x8000000F);
constexpr int32_t kButtonShadow = int32_t(0x80000010);
constexpr int32_t kButtonText = int32_t(0x80000012);

bool isSystemColor(int32_t color);
// A system colour becomes the palette's present colour for it (an unknown index gives black);
// any other value is read as 0x00BBGGRR.
QColor toQColor(int32_t color);
// The opaque colour as 0x00BBGGRR.
int32_t fromQColor(const QColor& color);
// A system colour resolved to its 0x00BBGGRR value; other values are returned unchanged.
int32_t resolve(int32_t color);

} // namespace GridColor
