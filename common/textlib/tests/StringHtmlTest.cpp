// Entity decoding, tag stripping, the tag runs at either end of a fragment and script text.
#include "DiagnosticsProbe.h"
#include "testsupport/QtPrinters.h"
#include "textlib/String_Escape.h"
#include "textlib/String_Html.h"

#include <gtest/gtest.h>

namespace {

QString u(char32_t cp)
{
    return QString::fromUcs4(&cp, 1);
}

} // namespace

TEST(StringHtml, EntityDecodingFollowsTheTable)
{
    const struct {
        QString text;
        bool numeric;
        QString expected;
        // clang-format off
    } cases[] = {
        {"caf&eacute; &amp; cr&egrave;me", false, QStringLiteral("café & crème")},
        {"&AUML;", false, "&AUML;"},                    // names are case-sensitive
        {"&Auml;&auml;", false, QStringLiteral("Ää")},
        {"&amp;lt;", false, "<"},                       // rows see the output of earlier rows
        {"&amp;Aacute;", false, "&Aacute;"},
        {"a&nbsp;b", false, "a b"},                     // a plain blank, not U+00A0
        {"&&amp;", false, "&"},
        {"&ldquo;x&rdquo; &ndash; &mdash; it&rsquo;s", false, u(0x201C) + "x" + u(0x201D) + " " + u(0x2013) + " " + u(0x2014) + " it" + u(0x2019) + "s"},
        {"&Icirc;&icirc;&yuml;&times;&divide;", false, QStringLiteral("Îîÿ×÷")},
        {"&lsquo;&apos;", false, "&lsquo;&apos;"},     // not in the table: stays
        {"no entities", true, "no entities"},
        {"&#8217;", true, u(0x2019)},
        {"&#8217;", false, "&#8217;"},
        {"&#65;&#65;", true, "AA"},
        {"&#65", true, "&#65"},                         // unterminated
        {"&#;", true, "&#;"},
        {"&#x41;", true, "&#x41;"},                      // decimal references only
        {"&amp;#65;", true, "A"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(String_ConvertHTM(c.text, c.numeric), c.expected) << c.text.toStdString();
}

TEST(StringHtml, ReferencesBeyondTheBasicPlaneDecodeAndInvalidOnesStay)
{
    // One emoji must not leave the rest of the text undecoded.
    EXPECT_EQ(String_ConvertHTM("&#128512; caf&eacute; &#65;", true), u(0x1F600) + QStringLiteral(" café A"));
    EXPECT_EQ(String_ConvertHTM("&#128512;", true).size(), 2);

    const struct {
        const char* text;
        QString expected;
    } invalid[] = {
        { "&#0;x&#65;", "&#0;xA" },
        { "&#55357;x", "&#55357;x" }, // a lone surrogate
        { "&#1114112;&#65;", "&#1114112;A" }, // beyond U+10FFFF
        { "&#99999999999999999999;&#65;", "&#99999999999999999999;A" },
    };
    for (const auto& c : invalid)
        EXPECT_EQ(String_ConvertHTM(c.text, true), c.expected) << c.text;
    DiagnosticsProbe probe;
    String_ConvertHTM("&#1114112;", true);
    EXPECT_TRUE(probe.newLines().isEmpty());
}

TEST(StringHtml, OnePassDecodingNeverDecodesTwice)
{
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        { "&amp;lt;", "&lt;" },
        { "&amp;#65;", "&#65;" },
        { "&amp;amp;", "&amp;" },
        { "R&amp;D &lt;b&gt; caf&eacute;&nbsp;&#8364;", QStringLiteral("R&D <b> café ") + u(0x20AC) },
        { "&#128512;&#0;&AUML;&unknown; & alone", u(0x1F600) + "&#0;&AUML;&unknown; & alone" },
        { "no entities", "no entities" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(String_DecodeEntities(c.text), c.expected) << c.text.toStdString();
    // It undoes the HTML escaping exactly.
    for (const QString& text :
        { QStringLiteral("&amp;lt; <x> \"q\" & "), u(0x0416) + u(0x1F600) + QStringLiteral("&#65;") })
        EXPECT_EQ(String_DecodeEntities(EscapeHtml(text)), text) << text.toStdString();
}

TEST(StringHtml, TagStripping)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        { "a<b>b</b>c", "abc" },
        { "a > b", "a > b" },
        { "x<img src=1>y", "xy" },
        { "<IMG ALT=\"Logo\" src=l.gif>Text", "LogoText" },
        { "<p>one</p><p>two</p>", "onetwo" },
        { "no tags", "no tags" },
        { "<img>", "" }, // too short for the image test
        { "a<unclosed", "a" },
        // An image without alt does not borrow the alt of a later image.
        { "<img src=a.gif> and <img alt=\"B\" src=b.gif>", " and B" },
        { "<img src=a.gif><b alt=\"x\">y</b>", "y" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(String_StripTags(c.text), QLatin1String(c.expected)) << c.text;

    // An alt value that never closes gives no alt text; the rest of the text stays, and nothing
    // is reported.
    DiagnosticsProbe probe;
    EXPECT_EQ(String_StripTags("a<img alt=\"never closed>b"), "ab");
    EXPECT_EQ(probe.newLines().size(), 0);
}

TEST(StringHtml, FromHtmlGivesPlainText)
{
    const struct {
        const char* html;
        QString expected;
    } cases[] = {
        { "<p>Fish &amp; chips</p>", "Fish & chips" },
        { "<img alt=\"Logo\">Text", "LogoText" },
        { "R&&D &#8217;", "R&D " + u(0x2019) },
        { "<b></b>", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(String_FromHTM(c.html), c.expected) << c.html;
}

TEST(StringHtml, TagRunsAtEitherEnd)
{
    const struct {
        const char* html;
        const char* trailing;
    } right[] = {
        { "Hello</b>&nbsp; ", "</b>&nbsp; " }, { "<b></b>", "<b></b>" }, { "Hello", "" }, { "Hello \t", " \t" },
        { "a>b>", "a>b>" }, // ">" without "<": the whole text
        { "x;", "x;" }, // ";" without "&": the whole text
    };
    for (const auto& c : right)
        EXPECT_EQ(String_RHTMTags(c.html), QLatin1String(c.trailing)) << c.html;

    const struct {
        const char* html;
        const char* leading;
        // clang-format off
    } left[] = {
        {"  <b>&nbsp;Hello", "  <b>&nbsp;"},
        {"Hello", ""},
        {"<b></b>", "<b></b>"},
        {" <", " <"},              // a last "<" is skipped like a blank
        {"< 5 apples", ""},        // a "<" that never closes is text
        {"<b>Fish & chips", "<b>"},
        {"& more", ""},
    };
    // clang-format on
    for (const auto& c : left)
        EXPECT_EQ(String_LHTMTags(c.html), QLatin1String(c.leading)) << c.html;

    DiagnosticsProbe probe;
    EXPECT_EQ(String_RHTMTags(""), "");
    EXPECT_EQ(String_LHTMTags(""), "");
    EXPECT_EQ(probe.newLines().size(), 2);
}

TEST(StringHtml, ScriptTextIsPlainAndBecomesALiteralThroughEscapeJavaScript)
{
    const struct {
        const char* html;
        QString plain;
        const char* literal;
    } cases[] = {
        { "It&#8217;s", "It" + u(0x2019) + "s", "It\\u2019s" },
        { "&#39;", "'", "\\'" },
        { "<b>Caf&eacute;</b>", QStringLiteral("Café"), "Caf\\u00E9" },
        { "a &#60; b", "a < b", "a < b" }, // a reference to "<" stays text
        { "&#128512;", u(0x1F600), "\\uD83D\\uDE00" },
        { "C:\\new", "C:\\new", "C:\\\\new" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JSFromHTML(c.html), c.plain) << c.html;
        EXPECT_EQ(EscapeJavaScript(JSFromHTML(c.html)), QLatin1String(c.literal)) << c.html;
    }
}
