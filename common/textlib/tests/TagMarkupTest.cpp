// The tag-markup toolkit: tokens, attributes read and written in one tag text, searches over a
// token list, void elements and the removal of empty elements.
#include "textlib/TagMarkup.h"
#include "ListTestSupport.h"
#include "host/AppEnvironment.h"

#include <gtest/gtest.h>

using ListTest::diagnosticsOf;
using ListTest::report;

namespace {

// Gives each case a fresh list, because XML_Parse delivers its tokens through the argument.
StrList tokensOf(const QString& markup)
{
    StrList tokens;
    XML_Parse(markup, tokens);
    return tokens;
}

} // namespace

TEST(TagMarkup, ParseSplitsIntoTextTagsAndComments)
{
    // Outside comments a tag ends at the first ">", even within a quoted value, so title="1>2"
    // falls into two tokens. A comment runs on to its "-->". A tag or comment that is never closed
    // takes the rest of the text.
    const struct {
        QString markup;
        QStringList tokens;
    } cases[] = {
        { "a<b>c", { "a", "<b>", "c" } },
        { "x < y", { "x ", "< y" } },
        { "<!-- a > b -->", { "<!-- a > b -->" } },
        { "<!-- open", { "<!-- open" } },
        { "<a title=\"1>2\">t</a>", { "<a title=\"1>", "2\">t", "</a>" } },
        { " <p>\r\n\t</p> ", { " ", "<p>", "\r\n\t", "</p>", " " } },
        { "<br><br>", { "<br>", "<br>" } },
        { "plain", { "plain" } },
    };
    for (const auto& c : cases) {
        const StrList tokens = tokensOf(c.markup);
        EXPECT_EQ(tokens.toStringList(), c.tokens) << c.markup;
        // Joining the tokens must give back the markup exactly, so white space between tags has to
        // be kept as tokens too.
        EXPECT_EQ(tokens.toStringList().join(QString()), c.markup);
    }

    // Empty markup is reported as misuse, but the list is still cleared, so no caller goes on with
    // old tokens.
    StrList tokens { "stale" };
    const QString lines = diagnosticsOf([&] { XML_Parse("", tokens); });
    EXPECT_TRUE(lines.contains(report("XML_Parse", 0))) << lines;
    EXPECT_EQ(tokens.count(), 0);
}

TEST(TagMarkup, AttributeReading)
{
    // A name counts only at the start of the text or after a blank, and only with "=" right behind
    // it, so "xsize" and "bgcolor" do not answer for "size" and "color". Case is ignored. An
    // attribute that is present but empty gives empty text, not the default, and a value with no
    // closing quote ends at the next ">".
    const struct {
        QString tag;
        QString name;
        QString value;
    } cases[] = {
        { "<font size=3 color=\"red\">", "COLOR", "red" }, { "<font size=3 color=\"red\">", "size", "3" },
        { "<a title='x y'>", "title", "x y" }, { "<a xsize=3>", "size", "DEFAULT" }, { "size=3", "size", "3" },
        { "<a title=\"\">", "title", "" }, { "<a title=\"", "title", "" }, { "<a title=\"open>rest", "title", "open" },
        { "<a\ttitle=x>", "title", "DEFAULT" }, // only a blank separates attributes
        { "<a title =x>", "title", "DEFAULT" }, { "<a bgcolor=blue color=red>", "color", "red" },
        { "<a href=\"a&amp;b\">", "href", "a&amp;b" }, // values as written
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XML_Attribute(c.tag, c.name, "DEFAULT"), c.value) << c.tag << " " << c.name;
        EXPECT_EQ(XML_GetAtr(c.tag, c.name, "DEFAULT"), c.value) << c.tag << " " << c.name;
    }
}

TEST(TagMarkup, SetAttributeChangesExactlyThatAttribute)
{
    setQuoteChar(QStringLiteral("\""));
    // An existing value is replaced in place and always ends up in double quotes. A new attribute
    // goes before the ">", or at the end if there is none. In the last row the text holds several
    // tags: both top="A" become "C", while top="B" keeps its value.
    const struct {
        QString tag;
        QString name;
        QString value;
        QString result;
    } cases[] = {
        { "<font size=3>", "color", "red", "<font size=3 color=\"red\">" },
        { "<font color=\"blue\">", "color", "red", "<font color=\"red\">" },
        { "<font color='blue'>", "color", "red", "<font color=\"red\">" },
        { "<font color=blue size=2>", "color", "red", "<font color=\"red\" size=2>" },
        { "<font COLOR=blue>", "color", "red", "<font color=\"red\">" },
        { "<td bgcolor=\"red\">", "color", "blue", "<td bgcolor=\"red\" color=\"blue\">" },
        { "<td bgcolor=\"red\" color=\"red\">", "color", "blue", "<td bgcolor=\"red\" color=\"blue\">" },
        { "<b", "x", "1", "<b x=\"1\"" },
        { "<b>", "title", "say \"hi\"", "<b title=\"say ''hi''\">" },
        { "<chart type=\"bar\" top=\"A\"><table top=\"A\"><x top=\"B\">", "top", "C",
            "<chart type=\"bar\" top=\"C\"><table top=\"C\"><x top=\"B\">" },
    };
    for (const auto& c : cases) {
        // XML_SetAtr edits its argument, so it works on a copy and the row stays intact for the
        // failure message.
        QString tag = c.tag;
        XML_SetAtr(tag, c.name, c.value);
        EXPECT_EQ(tag, c.result) << c.tag;
        // Double quotes in a value are written as two single quotes, and reading does not turn
        // them back.
        EXPECT_EQ(XML_Attribute(tag, c.name, "DEFAULT"), QString(c.value).replace("\"", "''")) << tag;
    }

    QString tag = "<img";
    XML_AddAtr(tag, "src", "a.gif");
    EXPECT_EQ(tag, "<img src=\"a.gif\"");
}

TEST(TagMarkup, ListSearches)
{
    setQuoteChar(QStringLiteral("\""));
    const StrList helpMap {
        "<topic helptopic=\"Intro\" contextid=\"10\">",
        "<topic helptopic=\"Export\" contextid=\"20\">",
        "<topic helptopic=\"Empty\">",
    };
    // List positions count from 1, so at(2) is the "Export" topic. The value must match in case,
    // as the next check shows.
    EXPECT_EQ(XMLLst_FindElement(helpMap, "helptopic", "Export"), helpMap.at(2));
    EXPECT_EQ(XMLLst_FindElement(helpMap, "helptopic", "export"), "");
    EXPECT_EQ(XMLLst_Attribute(helpMap, "helptopic", "Export", "contextid", "0"), "20");
    // A missing element and an element without the attribute both give the default, so the result
    // does not tell which was lacking.
    EXPECT_EQ(XMLLst_Attribute(helpMap, "helptopic", "Missing", "contextid", "0"), "0");
    EXPECT_EQ(XMLLst_Attribute(helpMap, "helptopic", "Empty", "contextid", "0"), "0");

    // Blanks around an item and attributes inside its tag do not prevent a match, but the tag name
    // must be complete: "<blockquote>" is passed over.
    const StrList items { "<blockquote>", "  <b class=x>  ", "<b>" };
    EXPECT_EQ(XMLLst_FindTag(items, "<b>"), 2);
    // 0 means not found. Case counts here, unlike in XML_TagInSeries, which finds "<div class=x>"
    // under "<DIV>".
    EXPECT_EQ(XMLLst_FindTag(StrList { "<br>", "<body>", "<B>" }, "<b>"), 0);
    EXPECT_EQ(XMLLst_FindTag(StrList(), "<b>"), 0);
}

TEST(TagMarkup, VoidAndSelfClosedTags)
{
    // The two answers are independent. "<br/>" is self-closed but not void, because the name must
    // be followed by a blank or ">", so code looking for tags without a closing partner has to ask
    // both.
    const struct {
        QString tag;
        bool isVoid;
        bool selfClosed;
    } cases[] = {
        { "<BR>", true, false },
        { "<br />", true, true },
        { "<hr noshade>", true, false },
        { "<img src=a.gif>", true, false },
        { "<br/>", false, true },
        { "<p>", false, false },
        { "<brx>", false, false },
        { "<p/>", false, true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XML_IsVoidTag(c.tag), c.isVoid) << c.tag;
        EXPECT_EQ(XML_IsSelfClosedTag(c.tag), c.selfClosed) << c.tag;
    }
    EXPECT_TRUE(XML_TagInSeries("<P>|<DIV>|", "<div class=x>"));
    EXPECT_EQ(XML_OpenTagOf("</b>"), "<b>");

    // Series entries are whole tags such as "<P>|". Bare names are reported, and the preset true
    // proves that the call itself returned false.
    bool result = true;
    const QString lines = diagnosticsOf([&] { result = XML_TagInSeries("p|div|", "<p>"); });
    EXPECT_TRUE(lines.contains(report("XML_TagInSeries", 0))) << lines;
    EXPECT_FALSE(result);
}

TEST(TagMarkup, DeleteEmptyTags)
{
    // Removal works outwards: once "<b> </b>" is gone, the surrounding paragraph is empty and goes
    // too. Only blanks count as empty, so a line break keeps its paragraph, as do an image and a
    // self-closed tag. An opening tag left unclosed at the end is dropped.
    const struct {
        QString markup;
        QString result;
    } cases[] = {
        { "<p><b> </b></p>text", "text" },
        { "<b>x</b><i></i>", "<b>x</b>" },
        { "text<p>", "text" },
        { "<p><b> </b>x</p>", "<p>x</p>" },
        { "<br><p> </p>", "<br>" },
        { "</b>", "</b>" },
        { "<p>\r\n</p>", "<p>\r\n</p>" },
        { "  <p>  </p>  ", "    " },
        { "<p><img src=a.gif></p>", "<p><img src=a.gif></p>" },
        { "<p><x/></p>", "<p><x/></p>" },
        // A closing tag of nothing pending keeps the pending tags in front of it.
        { "<p></b>x</p>", "<p></b>x</p>" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(XML_DeleteEmptyTags(c.markup), c.result) << c.markup;

    // Two tags are opened and only one is closed. The check covers the report alone, not the
    // returned markup.
    const QString lines = diagnosticsOf([] { XML_DeleteEmptyTags("<b><b> </b>"); });
    EXPECT_TRUE(lines.contains(report("XML_DeleteEmptyTags", 0))) << lines;
}
