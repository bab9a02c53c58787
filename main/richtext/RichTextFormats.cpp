// The character formats of the rich-text control, with the mixed readings of a selection that
// covers differing formats.
#include "richtext/RichText.h"

#include "richtext/RichTextDocument.h"
#include "richtext/RichTextLook.h"
#include "richtext/RichTextProperties.h"

#include "host/Runtime.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace {

// Shared by the four switch readings (bold, italic, underline, strike-through); family, size and
// colour have mixed values of their own.
constexpr int kMixed = 2;

int pointsOf(const QTextCharFormat& format, const QTextDocument* document)
{
    // A format without a point size reports 0, so the document's default font stands in for it;
    // text without a size therefore compares equal to text explicitly set to the default.
    const double points = format.fontPointSize() > 0 ? format.fontPointSize() : document->defaultFont().pointSizeF();
    return int(Rt::roundHalfEven(points));
}

int colorOfFormat(const QTextCharFormat& format)
{
    // Text without a foreground brush counts as code 0, black, so it does not read as mixed beside
    // text explicitly set to black.
    const QBrush brush = format.foreground();
    return brush.style() == Qt::NoBrush ? 0 : RichText_ColorValue(brush.color());
}

// 1 when every format says yes, 0 when none does, 2 when they differ.
template <typename Read> int switchOf(const QList<QTextCharFormat>& formats, Read read)
{
    // -1 means nothing has been read yet, so the first format sets the answer and cannot clash
    // with it. Readings yes, yes, no give 1, 1 and then leave with 2 at the third.
    int result = -1;
    for (const QTextCharFormat& format : formats) {
        const int value = read(format) ? 1 : 0;
        if (result >= 0 && result != value)
            return kMixed;
        result = value;
    }
    // An empty list leaves -1, which becomes 0 here.
    return std::max(result, 0);
}

} // namespace

// Every format is compared with the first; the first difference ends the search with an empty
// string, the mixed reading of a family.
QString RichText::FontName() const
{
    const QList<QTextCharFormat> formats = mFormats.characters(SelStart(), SelLength());
    const QString first = RichTextProperties::familyOf(formats.first(), *mDoc);
    for (const QTextCharFormat& format : formats)
        if (RichTextProperties::familyOf(format, *mDoc) != first)
            return QString();
    return first;
}

void RichText::setFontName(const QString& family)
{
    // The new format carries the family and nothing else, so size, colour and switches are not
    // part of what is merged.
    QTextCharFormat format;
    format.setFontFamilies(QStringList { family });
    mFormats.merge(format, SelStart(), SelLength());
}

// Sizes are compared after rounding to whole points, so two sizes that round to the same number
// are not mixed. 0 is the mixed reading.
int RichText::FontSize() const
{
    const QList<QTextCharFormat> formats = mFormats.characters(SelStart(), SelLength());
    const int first = pointsOf(formats.first(), mDoc);
    for (const QTextCharFormat& format : formats)
        if (pointsOf(format, mDoc) != first)
            return 0;
    return first;
}

void RichText::setFontSize(int points)
{
    QTextCharFormat format;
    format.setFontPointSize(points);
    mFormats.merge(format, SelStart(), SelLength());
}

int RichText::FontBold() const
{
    // Weights from DemiBold upwards count as bold, the same threshold the HTML writer and the
    // model use.
    return switchOf(mFormats.characters(SelStart(), SelLength()),
        [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::DemiBold; });
}

void RichText::setFontBold(bool on)
{
    QTextCharFormat format;
    // Switching off writes the normal weight explicitly instead of leaving the property out, since
    // a format without a weight would have nothing to merge.
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mFormats.merge(format, SelStart(), SelLength());
}

int RichText::FontItalic() const
{
    return switchOf(
        mFormats.characters(SelStart(), SelLength()), [](const QTextCharFormat& f) { return f.fontItalic(); });
}

void RichText::setFontItalic(bool on)
{
    QTextCharFormat format;
    format.setFontItalic(on);
    mFormats.merge(format, SelStart(), SelLength());
}

int RichText::FontUnderline() const
{
    return switchOf(
        mFormats.characters(SelStart(), SelLength()), [](const QTextCharFormat& f) { return f.fontUnderline(); });
}

void RichText::setFontUnderline(bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    mFormats.merge(format, SelStart(), SelLength());
}

int RichText::FontStrikeThru() const
{
    return switchOf(
        mFormats.characters(SelStart(), SelLength()), [](const QTextCharFormat& f) { return f.fontStrikeOut(); });
}

void RichText::setFontStrikeThru(bool on)
{
    QTextCharFormat format;
    format.setFontStrikeOut(on);
    mFormats.merge(format, SelStart(), SelLength());
}

// Mixed colours read as -1, because 0 is already the code of black.
int RichText::TextColor() const
{
    const QList<QTextCharFormat> formats = mFormats.characters(SelStart(), SelLength());
    const int first = colorOfFormat(formats.first());
    for (const QTextCharFormat& format : formats)
        if (colorOfFormat(format) != first)
            return -1;
    return first;
}

void RichText::setTextColor(int color)
{
    // A negative code names no colour, so the mixed reading -1 handed back here leaves the text as
    // it is.
    if (color < 0)
        return;
    QTextCharFormat format;
    format.setForeground(RichText_ColorOf(color));
    mFormats.merge(format, SelStart(), SelLength());
}
