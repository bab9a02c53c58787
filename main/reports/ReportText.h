// Small text routines of the reports that other folders show their numbers with.
#pragma once

#include <QString>
#include <cstdint>

// The 32-bit value as upper-case hexadecimal digits (a negative value as its 32-bit pattern:
// -1 is "FFFFFFFF"), left-padded with "0" to `width` characters when shorter.
QString ResRpt_PaddedHex(int32_t value, int width);
