/*
 * Turns a colour integer into a quoted HTML attribute value, lowest byte first because red sits
 * there.
 */
#include "platform/ColorToHtml.h"

#include "host/gui/GridColor.h"

QString ColorToHtml(int32_t color)
{
    const auto v = uint32_t(GridColor::resolve(color));
    auto hex = [](uint32_t byte) { return QStringLiteral("%1").arg(byte & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); };
    return u'"' + (u'#' + hex(v) + hex(v >> 8) + hex(v >> 16)) + u'"';
}
