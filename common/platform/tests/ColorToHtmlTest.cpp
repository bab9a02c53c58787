// Colours in generated HTML: byte order, padding, case, and system colours resolved.
#include "platform/ColorToHtml.h"
#include "host/gui/GridColor.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

TEST(ColorToHtml, WritesQuotedRedGreenBlue)
{
    struct Case {
        int32_t color;
        const char* html;
    };
    // The lowest byte of the number is red and the third is blue, the reverse of the HTML order:
    // 0x00336699 has red 99, green 66 and blue 33, giving "#996633".
    const Case cases[] = {
        { 0x00000000, "\"#000000\"" },
        { 0x000000FF, "\"#FF0000\"" },
        { 0x00336699, "\"#996633\"" },
        { 0x00FFCC99, "\"#99CCFF\"" },
        { 0x000A0B0C, "\"#0C0B0A\"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToHtml(c.color), QString::fromUtf8(c.html)) << std::hex << c.color;
    // The expected value is read from the running palette, so the check holds under any theme.
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    EXPECT_EQ(ColorToHtml(GridColor::kWindowBackground), u'"' + base.name().toUpper() + u'"');
}
