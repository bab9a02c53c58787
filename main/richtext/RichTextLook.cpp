/*
 * Converts between colours and integer codes and picks the default family.
 */
#include "richtext/RichTextLook.h"

#include "appenv/App_Init.h"

int RichText_ColorValue(const QColor& color)
{
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

QColor RichText_ColorOf(int value)
{
    // Code 197121 is 0x030201, so red 1, green 2, blue 3; higher bits are ignored.
    return value < 0 ? QColor() : QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QString RichText_DefaultFamily()
{
    const QString& family = DefaultFontName();
    return family.isEmpty() ? QStringLiteral("Arial") : family;
}
