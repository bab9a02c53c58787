// The font of the response marks. Questionnaire documents draw their choice marks as letters in
// the family "Wingdings" ("m" an option circle, "q" a check box, "v" a choice-group diamond, "t"
// the small diamond of older scales) and store that family name. The program ships a small font
// of its own, "Quorvex Marks" (data/Fonts/QuorvexMarks.ttf, built by scripts/make-marks-font.py),
// and maps the stored family name to it, so the marks show while documents keep their family
// name as stored.
#pragma once

#include <QLatin1String>

inline constexpr QLatin1String kMarksFamily("Quorvex Marks");
inline constexpr QLatin1String kStoredMarksFamily("Wingdings");
// The font file, relative to the installation's data folder.
inline constexpr QLatin1String kMarksFontFile("Fonts/QuorvexMarks.ttf");

// Registers the font with the application and maps the stored family name to it. A missing or
// unreadable font file is reported as "MarksFont_Register" and gives false; the marks then show
// as letters.
bool MarksFont_Register();
