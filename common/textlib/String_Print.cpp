#include "textlib/String_Print.h"

#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/PrintSurface.h"
#include "host/Runtime.h"

#include <cmath>

namespace {

constexpr double kMargin = 1000; // twips, on every side

void newLine(PrintSurface& p)
{
    p.print(QString(), true);
    if (p.currentY() > p.scaleHeight() - kMargin) {
        p.newPage();
        App_SetStatusText(QLatin1String("Sending page ") + QString::number(p.page()) + QLatin1String(" to printer"));
        p.setCurrentX(kMargin);
        p.setCurrentY(kMargin);
    } else {
        p.setCurrentX(kMargin);
    }
}

// Stops lie every ten widths of "0" from the left margin; a position already on a stop (to the
// nearest digit width) moves on to the next one.
void nextTabStop(PrintSurface& p)
{
    const double d = p.textWidth(QStringLiteral("0"));
    if (!(d > 0))
        throw AppError(Rt::ErrDivisionByZero);
    const double a = Rt::roundHalfEven((p.currentX() - kMargin) / d);
    p.setCurrentX(kMargin + d * (a - std::fmod(a, 10.0) + 10));
}

} // namespace

void String_Print(const QString& text, PrintSurface& p)
{
    p.setCurrentX(kMargin);
    p.setCurrentY(kMargin);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype j = i;
        while (j < n && text.at(j).unicode() > 32)
            ++j;
        const QString word = text.mid(i, j - i);
        // A word that does not fit gets a new line, even at the start of a line; it is then
        // printed whole. Blanks at the end of a line are printed before the wrap.
        if (p.currentX() + p.textWidth(word) > p.scaleWidth() - kMargin)
            newLine(p);
        p.print(word, false);
        for (i = j; i < n && text.at(i).unicode() <= 32; ++i) {
            switch (text.at(i).unicode()) {
            case u' ':
                p.print(QStringLiteral(" "), false);
                break;
            case u'\n':
                newLine(p);
                break;
            case u'\t':
                nextTabStop(p);
                break;
            default:
                break; // CR and the other control characters
            }
        }
    }
    p.endDoc();
}
