// Lengths inside the rich-text control's document. The control speaks twips (1440 to the inch);
// Qt lays the document out on a device of 96 dots per inch, whatever the screen, and takes its
// page size and every length of a format (indents, tab stops, cell widths and paddings, picture
// sizes) in that device's pixels. So 15 twips make one unit of the document, and lines break
// the same on every screen and printer.
#pragma once

#include <QtGlobal>

namespace RichTextUnits {

inline constexpr double kTwipsPerUnit = 15.0;
inline constexpr double kUnitsPerInch = 96.0;

inline qreal fromTwips(double twips)
{
    return twips / kTwipsPerUnit;
}

inline int toTwips(qreal units)
{
    return qRound(units * kTwipsPerUnit);
}

} // namespace RichTextUnits
