// The simple page elements: their elements of the questionnaire file, read back unchanged, and
// what each writes into the web page, results page, plain text, wizard language, server-side
// markup and handheld outputs.
#include "QuestionnaireTestSupport.h"

#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "model/Comment.h"
#include "model/PageBreak.h"
#include "model/SectionHeading.h"
#include "model/TextBlock.h"
#include "model/WizLangServices.h"
#include "websettings/WebProperties.h"

#include <gtest/gtest.h>

using namespace ModelTest;

namespace {

// Adds nothing to its base but a suite name of its own; the tests take the questionnaire from
// doc(). The helpers below are free functions outside the fixture, so generate() has to be handed
// that questionnaire as an argument.
class PageElementsTest : public QuestionnaireFixture { };

// Both parameters are strings, so swapping id and body still compiles; the id comes first. The
// shared pointer converts to one of IPageElement, which lets the tests mix all the element kinds
// in one list or table.
std::shared_ptr<SectionHeading> section(const QString& id, const QString& body)
{
    auto s = std::make_shared<SectionHeading>();
    s->id = id;
    s->Body = body;
    return s;
}
std::shared_ptr<Comment> comment(const QString& body)
{
    auto c = std::make_shared<Comment>();
    c->Body = body;
    return c;
}
std::shared_ptr<TextBlock> textBlock(const QString& body)
{
    auto t = std::make_shared<TextBlock>();
    t->Body = body;
    return t;
}

// The element the file reader makes for an element name.
std::shared_ptr<IPageElement> elementFor(const QString& name)
{
    if (name == "Section")
        return std::make_shared<SectionHeading>();
    if (name == "Comment")
        return std::make_shared<Comment>();
    if (name == "TextBlock")
        return std::make_shared<TextBlock>();
    if (name == "PageBreak")
        return std::make_shared<PageBreak>();
    // An unknown name gives null, so the caller has to check before it loads the element.
    return nullptr;
}

// Flattens an element to one string, so that elements of different classes can be compared by
// value: section("3", "x") becomes "Section[3]x". Whatever is none of the three classes tested for
// is reported as a page break, so a further element class needs its own branch here or it would
// pass for one.
QString describe(const IPageElement& e)
{
    if (auto* s = dynamic_cast<const SectionHeading*>(&e))
        return "Section[" + s->id + "]" + s->Body;
    if (auto* c = dynamic_cast<const Comment*>(&e))
        return "Comment:" + c->Body;
    if (auto* t = dynamic_cast<const TextBlock*>(&e))
        return "TextBlock:" + t->Body;
    return "PageBreak";
}

TEST_F(PageElementsTest, ElementsRoundTripThroughTheirXml)
{
    // The bodies are chosen to strain the XML: markup and an entity that must not be decoded or
    // parsed, a comment end with quotes, empty texts, and a CR LF. An XML parser turns a literal
    // CR LF into a lone LF, so the last of these comes back equal only if the carriage return is
    // specially preserved on saving.
    const QList<std::shared_ptr<IPageElement>> elements
        = { section("3", "<b>Intro</b> &amp; more"), comment("a note --> with \"quotes\""), textBlock(""),
              std::make_shared<PageBreak>(), section("", ""), textBlock("<p>Hello\r\n<i>you</i></p>"), comment("") };
    XmlDocument xml;
    XmlNode root = xml.appendChild(xml.createElement("Questionnaire"));
    for (const auto& e : elements)
        root.appendChild(e->XmlNode(xml));

    // Read back from the saved bytes, as the file reader would.
    XmlDocument reread;
    ASSERT_TRUE(reread.loadBytes(xml.toBytes()));
    QStringList before;
    QStringList after;
    for (const auto& e : elements)
        before.append(describe(*e));
    for (const XmlNode& child : reread.documentElement().childElements()) {
        const auto e = elementFor(child.name());
        // Ends the test here, since the next line dereferences the pointer.
        ASSERT_NE(e, nullptr) << child.name().toStdString();
        e->XmlLoad(child);
        after.append(describe(*e));
    }
    // Comparing the whole lists also catches an element that was lost, added or moved, not just
    // one whose text changed.
    EXPECT_EQ(after, before);
    // An empty id stays in the file.
    EXPECT_EQ(reread.documentElement().childElements("Section").last().attribute("id"), "");

    // Elements without text or id read as empty.
    ASSERT_TRUE(reread.loadBytes("<Section/>"));
    SectionHeading bare;
    // Set beforehand so that the check below shows XmlLoad overwriting the old id, and not merely
    // leaving a new object's empty one.
    bare.id = "old";
    bare.XmlLoad(reread.documentElement());
    EXPECT_EQ(bare.id, "");
    EXPECT_EQ(bare.Body, "");
}

// A failing row of GoldenOutputs prints this as a number, counted from 0 in this order: "section /
// 2" is the section's Text output.
enum class Output { Html, Results, Text, WizLang, OstrunML };

// Runs one generator on a fresh builder, so the result holds that element's output alone. The
// switch has no default: an Output added without a case here would yield an empty string, which a
// row expecting no output would accept.
QString generate(IPageElement& e, Output output, Questionnaire& q)
{
    CoreStringBuilder b;
    switch (output) {
    case Output::Html:
        e.GenerateHtml(b, q);
        break;
    case Output::Results:
        e.GenerateResultsPage(b, q, false);
        break;
    case Output::Text:
        e.GenerateText(b, TextDictionary(), false);
        break;
    case Output::WizLang:
        e.GenerateWizLang(b, q, WizLangServices(), false);
        break;
    case Output::OstrunML:
        e.GenerateOstrunML(b);
        break;
    }
    return b.Text();
}

// Each row is compared exactly, line ends included, and a failing row does not stop the rest. In
// comments, a blank goes between neighbouring hyphens so that the body cannot close the HTML
// comment early: "a---b--!>c-" becomes "a- - -b- -!>c-", its last hyphen kept apart from the
// closing mark by the blank before it. A section's anchor is "Sect" followed by its id, hence
// plain "Sect" for an empty one. An empty text block still takes up a line in Html and Text, but
// writes nothing to WizLang or Results.
TEST_F(PageElementsTest, GoldenOutputs)
{
    const QString hyphens(22, u'-');
    // clang-format off
    const struct { const char* name; std::shared_ptr<IPageElement> element; Output output; QString expected; } cases[] = {
        { "empty text block",  textBlock(""),              Output::Html,     "<div class=\"text-block\"><br /></div>\r\n" },
        { "empty text block",  textBlock(""),              Output::Text,     "\r\n" },
        { "empty text block",  textBlock(""),              Output::WizLang,  "" },
        { "empty text block",  textBlock(""),              Output::Results,  "" },
        { "text block",        textBlock("Hi &amp; <b>you</b>"), Output::Text, "Hi & you\r\n" },
        { "text block",        textBlock("Hi <b>you</b>"), Output::WizLang,  "Q:\r\nE:Hi you\r\nA:\r\n" },
        { "empty comment",     comment(""),                Output::Html,     "<!--  -->\r\n" },
        { "empty comment",     comment(""),                Output::Text,     "" },
        { "comment with -->",  comment("call --> now"),    Output::Html,     "<!-- call - -> now -->\r\n" },
        { "comment with --",   comment("a---b--!>c-"),     Output::Html,     "<!-- a- - -b- -!>c- -->\r\n" },
        { "comment with <!--", comment("x <!-- y"),        Output::Html,     "<!-- x <!- - y -->\r\n" },
        { "section, empty id", section("", "Intro"),       Output::Html,     "<p><a class=\"section-heading\" name=\"Sect\">Intro</a></p>\r\n" },
        { "section, empty id", section("", "Intro"),       Output::Results,  "<p><a class=\"section-heading\" name=\"Sect\">Intro</a></p>\r\n" },
        { "section",           section("2", "<i>Two</i>"), Output::Html,     "<p><a class=\"section-heading\" name=\"Sect2\"><i>Two</i></a></p>\r\n" },
        { "section",           section("2", "<i>Two</i>"), Output::Text,     "Two\r\n" },
        { "section",           section("2", "<i>Two</i>"), Output::WizLang,  "" },
        { "page break",        std::make_shared<PageBreak>(), Output::Html,  "<hr />\r\n" },
        { "page break",        std::make_shared<PageBreak>(), Output::Text,  hyphens + "\r\n" },
        { "page break",        std::make_shared<PageBreak>(), Output::OstrunML, "NP:\r\n" },
        { "page break",        std::make_shared<PageBreak>(), Output::Results, "" },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(generate(*c.element, c.output, doc()), c.expected) << c.name << " / " << int(c.output);
}

TEST_F(PageElementsTest, OnCommandTextBlockIsAPositionedDivWithoutLineEnd)
{
    // The style sheet's name alone switches the text block to the positioned form, so it must be
    // set before generating.
    doc().Properties()->StyleSheet = "OnCommand";
    CoreStringBuilder b;
    textBlock("Welcome")->GenerateHtml(b, doc());
    // The page break keeps its usual form under this style sheet. Written straight after the
    // block, it shows that no line end follows the closing div.
    PageBreak().GenerateHtml(b, doc());
    EXPECT_EQ(b.Text(),
        "<div style='position : absolute; top : 128px; left : 64px; width : 196px; text-align : center; "
        "font : 14pt Verdana, Arial; color : #C0C0C0; z-index : 2; visibility: visible;' >Welcome</div><hr />\r\n");
}

TEST_F(PageElementsTest, HandheldScreensOfTextBlocks)
{
    CoreStringBuilder b;
    // The caller writes this line ahead of a block, and the block that makes a screen puts its own
    // name in place of %NQ%.
    b.AppendLine("QN:%NQ%");
    CoreCollection images;
    CoreCollection headings;
    // Carried from call to call: each block that makes a screen raises it by one, and the new
    // value gives the name, T1 and then T2.
    int count = 0;
    // A text block does not consult the glossary, whose class belongs to a later layer: the
    // reference stands for one and is never used.
    alignas(std::max_align_t) unsigned char glossaryStandIn[64] = {};
    Glossary& glossary = *reinterpret_cast<Glossary*>(glossaryStandIn);
    // A block of pictures only is no screen; two blocks in a row are T1 and T2.
    textBlock("<img src=\"file:///pics/a.png\" alt=\"[image]\"> [IMAGE]")
        ->GenerateDuduviDuzir(b, glossary, images, headings, count);
    // The skipped block leaves the %NQ% line unfilled, so the next block can use it and no second
    // one is appended before that call.
    EXPECT_EQ(count, 0);
    textBlock(" First ")->GenerateDuduviDuzir(b, glossary, images, headings, count);
    b.AppendLine("QN:%NQ%");
    textBlock("Second <img src=\"file:///pics/b.png\" alt=\"[image]\">")
        ->GenerateDuduviDuzir(b, glossary, images, headings, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(headings.toStringList(), (QStringList { "T1", "T2" }));
    EXPECT_EQ(images.toStringList(), (QStringList { "/pics/b.png" }));
    EXPECT_EQ(b.Text(),
        "QN:T1\r\nQH:Instructions\r\nQX:textblock\r\nQB: First \r\n"
        "QN:T2\r\nQH:Instructions\r\nQX:textblock\r\nQB:Second \r\nQI:b.png\r\n");
}

} // namespace
