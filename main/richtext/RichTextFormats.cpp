// The character and paragraph formats of the rich-text control, with the mixed readings of a
// selection that covers differing formats.
#include "richtext/RichText.h"

#include "richtext/RichTextDocument.h"
#include "richtext/RichTextModel.h"
#include "richtext/RichTextProperties.h"
#include "richtext/RichTextUnits.h"

#include "host/Runtime.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>

namespace {

constexpr int kMixed = 2;

int pointsOf(const QTextCharFormat& format, const QTextDocument* document)
{
    const double points = format.fontPointSize() > 0 ? format.fontPointSize() : document->defaultFont().pointSizeF();
    return int(Rt::roundHalfEven(points));
}

int colorOfFormat(const QTextCharFormat& format)
{
    const QBrush brush = format.foreground();
    return brush.style() == Qt::NoBrush ? 0 : RichText::colorValue(brush.color());
}

// 1 when every format says yes, 0 when none does, 2 when they differ.
template <typename Read> int switchOf(const QList<QTextCharFormat>& formats, Read read)
{
    int result = -1;
    for (const QTextCharFormat& format : formats) {
        const int value = read(format) ? 1 : 0;
        if (result >= 0 && result != value)
            return kMixed;
        result = value;
    }
    return std::max(result, 0);
}

} // namespace

int RichText::colorValue(const QColor& color)
{
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

QColor RichText::colorOf(int value)
{
    return value < 0 ? QColor() : QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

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
    QTextCharFormat format;
    format.setFontFamilies(QStringList { family });
    mFormats.merge(format, SelStart(), SelLength());
}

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
    return switchOf(mFormats.characters(SelStart(), SelLength()),
        [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::DemiBold; });
}

void RichText::setFontBold(bool on)
{
    QTextCharFormat format;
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
    if (color < 0)
        return;
    QTextCharFormat format;
    format.setForeground(colorOf(color));
    mFormats.merge(format, SelStart(), SelLength());
}

// --- Paragraphs -----------------------------------------------------------------------------

RichTextAlign RichText::Alignment() const
{
    return RichTextModel_AlignmentOf(mFormats.firstParagraph(SelStart()).alignment());
}

void RichText::setAlignment(RichTextAlign align)
{
    Qt::Alignment value = Qt::AlignLeft;
    switch (align) {
    case RichTextAlign::Right:
        value = Qt::AlignRight;
        break;
    case RichTextAlign::Center:
        value = Qt::AlignHCenter;
        break;
    case RichTextAlign::Justify:
        value = Qt::AlignJustify;
        break;
    case RichTextAlign::Left:
        break;
    }
    mFormats.changeParagraphs(
        SelStart(), SelLength(), [value](QTextBlockFormat& format) { format.setAlignment(value | Qt::AlignAbsolute); });
}

int RichText::IndentL() const
{
    return RichTextUnits::toTwips(mFormats.firstParagraph(SelStart()).leftMargin());
}

int RichText::IndentR() const
{
    return RichTextUnits::toTwips(mFormats.firstParagraph(SelStart()).rightMargin());
}

int RichText::IndentFL() const
{
    return RichTextUnits::toTwips(mFormats.firstParagraph(SelStart()).textIndent());
}

void RichText::setIndents(int left, int right, int firstLine)
{
    mFormats.changeParagraphs(SelStart(), SelLength(), [=](QTextBlockFormat& format) {
        format.setLeftMargin(RichTextUnits::fromTwips(left));
        format.setRightMargin(RichTextUnits::fromTwips(right));
        format.setTextIndent(RichTextUnits::fromTwips(firstLine));
    });
}

int RichText::ListType() const
{
    return mDoc->findBlock(SelStart()).textList() ? 2 : 1;
}

void RichText::setListType(int type)
{
    const int start = SelStart(), end = start + SelLength();
    QTextCursor cursor(mDoc);
    cursor.beginEditBlock();
    QTextList* list = nullptr;
    for (QTextBlock block = mDoc->findBlock(start); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        if (type == 2) {
            if (!block.textList()) {
                if (list) {
                    list->add(block);
                } else {
                    QTextListFormat format;
                    format.setStyle(QTextListFormat::ListDisc);
                    list = cursor.createList(format);
                }
            }
        } else if (QTextList* current = block.textList()) {
            current->remove(block);
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(0);
            cursor.setBlockFormat(format);
        }
        if (block.position() + block.length() > end)
            break;
    }
    cursor.endEditBlock();
}

QList<int> RichText::TabStops() const
{
    QList<int> stops;
    for (const QTextOption::Tab& tab : mFormats.firstParagraph(SelStart()).tabPositions())
        stops << RichTextUnits::toTwips(tab.position);
    return stops;
}

void RichText::setTabStops(const QList<int>& twips)
{
    QList<QTextOption::Tab> tabs;
    for (int stop : twips)
        tabs << QTextOption::Tab(RichTextUnits::fromTwips(stop), QTextOption::LeftTab);
    mFormats.changeParagraphs(SelStart(), SelLength(), [&](QTextBlockFormat& format) { format.setTabPositions(tabs); });
}
