// Colours written into generated HTML: the program's 0x00BBGGRR colour integers (system colours
// resolved to their present value) as a quoted "#RRGGBB" attribute value.
#pragma once

#include <QString>
#include <cstdint>

// A double quote, "#", red, green and blue as two upper-case hexadecimal digits each, and a
// double quote: 0x00336699 gives "\"#996633\"".
QString ColorToHtml(int32_t color);
