// The arithmetic of the Page Setup dialog without its window: lengths between twips and the
// inch texts the dialog shows, the standard paper sizes and which of them a size is, the checks
// of the six boxes and the lines of the page thumbnail. Stored documents keep these lengths in
// twips, 1440 to the inch.
#pragma once

#include <QLine>
#include <QList>
#include <QString>
#include <cstdint>

namespace PageSetupRules {

struct PaperSize {
    const char* name;
    int width; // twips
    int height;
};

// The paper-size list in its order; "Custom" (no size) is the last entry.
const QList<PaperSize>& paperSizes();
inline constexpr const char* kCustom = "Custom";

// The inch mark that follows every length shown.
inline constexpr QChar kInchMark = u'"';

// The leading number of the text times 1440, to the nearest integer (a half to the even
// neighbour). A result beyond 32 bits throws AppError 6 (overflow).
int32_t InchTextToTwips(const QString& text);
// The length in inches with two decimals and the inch mark (12240 gives 8.50").
QString TwipsToInchText(int32_t twips);
// The leading number of the text with two decimals and the inch mark ("1.5" gives 1.50"); a
// number beyond the range of a double throws AppError 6 (overflow).
QString TxtFmt(const QString& text);

// The entry whose size lies within 4 twips of both box values, upright only, tried in the order
// A4, A5, B5, Letter, Legal; "Custom" for any other size. A box value above 16 bits throws
// AppError 6.
QString nearestPaperSize(const QString& widthText, const QString& heightText);

// The six boxes' texts.
struct PageTexts {
    QString left, top, right, bottom, width, height;
};

// Which boxes hold a valid value. Each margin is tested alone against the whole paper side (a
// sum of margins wider than the paper passes); the width must leave twice itself within 16 bits.
struct PageCheck {
    bool left = false, top = false, right = false, bottom = false, width = false, height = false;
    bool allValid() const { return left && top && right && bottom && width && height; }
};
// Throws AppError 6 when a box holds a number too large for twips.
PageCheck check(const PageTexts& texts);

// The thumbnail's lines, a tenth of the page: one every 600 page twips from the top margin to
// the bottom one, in paragraphs of four (the first line indented, the last three quarters long).
// Lengths in twips.
QList<QLine> thumbnailLines(int left, int top, int right, int bottom, int width, int height);

} // namespace PageSetupRules
