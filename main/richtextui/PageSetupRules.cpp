/*
 * Reads the inch texts of the page setup boxes as twips, writes twips back as text, and works out
 * paper names, box checks and thumbnail lines. nearestPaperSize and check read their texts through
 * InchTextToTwips, so its overflow error leaves them before any result exists, while
 * thumbnailLines takes lengths already in twips. Nothing is kept between calls except the constant
 * paper table.
 */
#include "richtextui/PageSetupRules.h"
#include "host/AppError.h"
#include "host/Runtime.h"

#include <cmath>
#include <cstdlib>

namespace PageSetupRules {

namespace {

constexpr int kTwipsPerInch = 1440;
// Two sizes are the same paper when both sides differ by at most this.
constexpr int kPaperTolerance = 4;
// The thumbnail is a tenth of the page, with a line every 600 page twips.
constexpr int kThumbScale = 10;
constexpr int kLineStep = 600;
constexpr int kFirstLineIndent = 1080;

QString withInchMark(double inches)
{
    return QString::number(inches, 'f', 2) + kInchMark;
}

} // namespace

const QList<PaperSize>& paperSizes()
{
    // clang-format off
    static const QList<PaperSize> sizes = {
        { "Letter", 12240, 15840 },
        { "Legal",  12240, 20160 },
        { "A4",     11906, 16837 },
        { "A5",      8418, 11906 },
        { "B5",      9978, 14174 },
        { kCustom,      0,     0 },
    };
    // clang-format on
    return sizes;
}

int32_t InchTextToTwips(const QString& text)
{
    return Rt::toInt32(Rt::val(text) * kTwipsPerInch);
}

QString TwipsToInchText(int32_t twips)
{
    // The length goes through single precision, as the dialog has always shown it.
    const float inches = (float(twips) + 0.0005f) / float(kTwipsPerInch);
    return withInchMark(double(inches));
}

QString TxtFmt(const QString& text)
{
    return withInchMark(Rt::val(text)); // beyond the range of numbers: the overflow error
}

QString nearestPaperSize(const QString& widthText, const QString& heightText)
{
    const int h = Rt::toInt16(InchTextToTwips(heightText));
    const int w = Rt::toInt16(InchTextToTwips(widthText));
    for (const char* name : { "A4", "A5", "B5", "Letter", "Legal" }) {
        for (const PaperSize& size : paperSizes()) {
            if (QLatin1String(size.name) != QLatin1String(name))
                continue;
            // The tolerance absorbs the two-decimal texts: A4 shows as 8.27 by 11.69, which reads
            // back as 11909 by 16834, 3 twips off on each side.
            if (std::abs(w - size.width) <= kPaperTolerance && std::abs(h - size.height) <= kPaperTolerance)
                return QString::fromLatin1(name);
        }
    }
    return QString::fromLatin1(kCustom);
}

PageCheck check(const PageTexts& texts)
{
    // Held in 64 bits so that doubling the width below cannot overflow.
    const int64_t l = InchTextToTwips(texts.left);
    const int64_t r = InchTextToTwips(texts.right);
    const int64_t t = InchTextToTwips(texts.top);
    const int64_t b = InchTextToTwips(texts.bottom);
    const int64_t w = InchTextToTwips(texts.width);
    const int64_t h = InchTextToTwips(texts.height);
    PageCheck c;
    c.left = l >= 1 && l <= w;
    c.right = r >= 1 && r <= w;
    c.top = t >= 1 && t <= h;
    c.bottom = b >= 1 && b <= h;
    // The widest page that passes is 16383 twips, a little under 11.38 inches.
    c.width = w >= 1 && 2 * w <= Rt::kInt16Max;
    c.height = h >= 1 && h <= Rt::kInt16Max;
    return c;
}

QList<QLine> thumbnailLines(int left, int top, int right, int bottom, int width, int height)
{
    QList<QLine> lines;
    const int x0 = int(Rt::roundHalfEven(double(left) / kThumbScale));
    const int x1 = int(Rt::roundHalfEven(double(width - right) / kThumbScale));
    int count = 0;
    // With 1440 twip margins on 12240 by 15840, y runs from 1440 to 14040: 22 lines, the first
    // from x 252 to 1080. Margins that meet or cross leave at most one line.
    for (int64_t y = top; y <= int64_t(height) - bottom; y += kLineStep, ++count) {
        const int yy = int(y / kThumbScale);
        if (count % 4 == 0)
            lines.append(QLine(x0 + kFirstLineIndent / kThumbScale, yy, x1, yy));
        else if ((count + 1) % 4 == 0)
            lines.append(QLine(x0, yy, int(0.75 * x1), yy));
        else
            lines.append(QLine(x0, yy, x1, yy));
    }
    return lines;
}

} // namespace PageSetupRules
