/*
 * Formats a 32-bit number as hexadecimal text of a minimum width.
 */
#include "reports/ReportText.h"

QString ResRpt_PaddedHex(int32_t value, int width)
{
    return QString::number(uint32_t(value), 16).toUpper().rightJustified(width, QLatin1Char('0'));
}
