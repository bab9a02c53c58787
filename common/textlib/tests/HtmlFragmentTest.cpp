// Markup and plain text on their way into a page: escaping, the repair of the tags an author
// typed, and what the repair must leave as text.
#include "textlib/HtmlFragment.h"
#include "testsupport/QtPrinters.h"

#include <gtest/gtest.h>

TEST(HtmlFragment, RepairAuthoredTagsTurnsOnlyTypedFormattingTagsIntoMarkup)
{
    // clang-format off
    const struct { const char* in; const char* out; } cases[] = {
        { "Say &lt;b&gt;yes&lt;/b&gt; now", "Say <b>yes</b> now" },
        { "&lt;I&gt;x&lt;/I &gt; &lt;em&gt;y&lt;/em&gt;", "<i>x</i> <em>y</em>" },
        { "a &lt;i&gt;x\r\n&lt;/i&gt; b", "a <i>x\r\n</i> b" },
        { "&lt;br&gt;&lt;BR /&gt;&lt;br/&gt;&lt;hr&gt;", "<br /><br /><br /><hr />" },
        // The text between the tags stays as it was typed.
        { "&lt;b&gt;Tom &amp; Jerry &lt; 3 &gt; 2&lt;/b&gt;", "<b>Tom &amp; Jerry &lt; 3 &gt; 2</b>" },
        { "&lt;b&gt;&amp;lt;i&amp;gt;&lt;/b&gt;", "<b>&amp;lt;i&amp;gt;</b>" },
        // Text, never markup: a digit, a tag with attributes, a tag outside the list, scripts,
        // the end of a text area, a half tag, entities in capitals.
        { "less &lt;1 and more &gt; stay", "less &lt;1 and more &gt; stay" },
        { "&lt;a href=&quot;x.htm&quot;&gt;link&lt;/a&gt;", "&lt;a href=&quot;x.htm&quot;&gt;link&lt;/a&gt;" },
        { "&lt;b onclick=&quot;x()&quot;&gt;", "&lt;b onclick=&quot;x()&quot;&gt;" },
        { "&lt;bold&gt;&lt;img src=x&gt;", "&lt;bold&gt;&lt;img src=x&gt;" },
        { "&lt;script&gt;alert(1)&lt;/script&gt;", "&lt;script&gt;alert(1)&lt;/script&gt;" },
        { "&lt;/textarea&gt;&lt;/title&gt;", "&lt;/textarea&gt;&lt;/title&gt;" },
        { "&lt;b", "&lt;b" },
        { "&lt;/br&gt;&lt;b/&gt;", "&lt;/br&gt;&lt;b/&gt;" },
        { "&LT;b&GT;loud", "&LT;b&GT;loud" },
        { "&lt;", "&lt;" },
        { "", "" },
        // The designer's own markup is not touched.
        { "<p>Welcome <img src=\"file:///a.gif\" alt=\"[image]\"></p>", "<p>Welcome <img src=\"file:///a.gif\" alt=\"[image]\"></p>" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RepairAuthoredTags(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
        EXPECT_EQ(HtmlFragment::fromAuthored(QString::fromLatin1(c.in)).html(), QString::fromLatin1(c.out));
    }
}

TEST(HtmlFragment, RepairsEveryTagOfALongText)
{
    const QString line = QStringLiteral("&lt;b&gt;bold&lt;/b&gt; and 1 &lt;2\r\n");
    const QString fixed = QStringLiteral("<b>bold</b> and 1 &lt;2\r\n");
    EXPECT_EQ(RepairAuthoredTags(line.repeated(5000)), fixed.repeated(5000));
}

TEST(HtmlFragment, PlainTextIsEscapedAndMarkupKept)
{
    EXPECT_EQ(
        HtmlFragment::fromText(QStringLiteral("<b>a & b</b>")).html(), QStringLiteral("&lt;b&gt;a &amp; b&lt;/b&gt;"));
    EXPECT_EQ(HtmlFragment::fromMarkup(QStringLiteral("<hr />")).html(), QStringLiteral("<hr />"));
    HtmlFragment joined = HtmlFragment::fromMarkup(QStringLiteral("<p>"));
    joined += HtmlFragment::fromText(QStringLiteral("1 < 2"));
    EXPECT_EQ(joined.html(), QStringLiteral("<p>1 &lt; 2"));
    EXPECT_TRUE(HtmlFragment().isEmpty());
}

TEST(HtmlFragment, AuthoredPlainTextDecodesOnce)
{
    // clang-format off
    const struct { const char* in; const char* out; } cases[] = {
        { "Say &lt;b&gt;yes&lt;/b&gt; &amp; go", "Say yes & go" },
        { "a &lt;x&gt; b", "a <x> b" },
        { "&amp;lt;i&amp;gt;", "&lt;i&gt;" },
        { "<p>Fish &amp; chips</p>", "Fish & chips" },
        { "&lt;script&gt;alert(1)&lt;/script&gt;", "<script>alert(1)</script>" },
        { "It&#8217;s", "It\u2019s" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(AuthoredPlainText(QString::fromLatin1(c.in)), QString::fromUtf8(c.out));
    }
}
