// The XML layer: lossless, byte-stable saves in Windows-1252 with character references; reading
// by byte-order mark and declaration; malformed files failing with a reason and a line; the node
// handle's tree operations.
#include "host/xml/XmlDocument.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "host/xml/XML_Extensions.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Holds one character for each way the writer treats text: é € “ ” have a byte in Windows-1252, 中
// has none and needs a character reference, and & < > must be escaped in every encoding.
const QString kMixed = QString::fromUtf8("é€“” 中 & < >");

using TestEnv::errorOf;

// Uses EXPECT rather than ASSERT because an ASSERT returns without a value, which a function
// returning a document cannot do. After a failed parse the caller therefore still gets a document,
// one without a root, and the test goes on with the failure recorded.
XmlDocument parsed(const QByteArray& bytes)
{
    XmlDocument doc;
    EXPECT_TRUE(doc.loadBytes(bytes)) << bytes.constData() << " -> " << doc.parseError().reason.toStdString();
    return doc;
}

// Everything that must survive a save: the characters of the code page and beyond it, markup
// characters, line breaks and tabs in attributes, CR LF and whitespace-only text, comments, CDATA
// and mixed content.
XmlDocument richDocument()
{
    XmlDocument doc = XML_NewDocument(QStringLiteral("windows-1252"));
    XmlNode root = doc.appendChild(doc.createElement(QStringLiteral("Questionnaire")));
    root.setAttribute(QStringLiteral("version"), QStringLiteral("6"));
    root.setAttribute(QStringLiteral("title"), kMixed);
    // Puts LF, CR LF, TAB and double quotes into an attribute, where the writer turns each into a
    // reference or an entity. The apostrophes stay as they are, since values are always written
    // between double quotes.
    root.setAttribute(QStringLiteral("message"), QStringLiteral("one\ntwo\r\nthree\tfour \"q\" 'a'"));
    root.appendChild(XML_NewTextElement(doc, QStringLiteral("Header"), kMixed));
    // In element text only the CR gets a reference. The bare LF is written as it stands, also at
    // the end, because the writer escapes LF in attributes only.
    root.appendChild(XML_NewTextElement(doc, QStringLiteral("Footer"), QStringLiteral("line 1\r\nline 2\n")));
    // Two blanks are whitespace-only text, which the reader would drop like an indent if the first
    // blank were not written as a reference.
    root.appendChild(XML_NewTextElement(doc, QStringLiteral("Blank"), QStringLiteral("  ")));
    root.appendChild(XML_NewTextElement(doc, QStringLiteral("Nothing"), QString()));
    // The emoji is a surrogate pair in QString. The writer joins the two halves into one code
    // point, so it gives one reference, 128512, and not two.
    root.appendChild(XML_NewTextElement(doc, QStringLiteral("Beyond"), QString::fromUtf8("😀 ok")));
    // The one value here that does not come back unchanged: the writer puts a blank between the
    // two hyphens. The second save finds no "--" any more, so the bytes still repeat.
    root.appendChild(doc.createComment(QStringLiteral("a -- note")));
    XmlNode mixed = root.appendElement(QStringLiteral("Mixed"));
    // This text makes the whole element inline: one non-empty text or CDATA child is enough for
    // the writer to add no line breaks or indent between any of the children.
    mixed.appendText(QStringLiteral("before "));
    mixed.appendElement(QStringLiteral("b")).appendText(QStringLiteral("bold"));
    // A single blank between an element and a CDATA section is a whitespace-only text node of its
    // own, so it too depends on the reference to survive a reload.
    mixed.appendText(QStringLiteral(" "));
    // The "]]>" would end the section early, so the writer splits it over two sections. A reload
    // then has two CDATA nodes where there was one, and these two are written with the same bytes
    // again.
    mixed.appendChild(doc.createCDataSection(QStringLiteral("x ]]> y")));
    // Holds elements only, so it shows the indented layout, next to the inline one of the element
    // before it.
    XmlNode nested = root.appendElement(QStringLiteral("Nested"));
    nested.appendElement(QStringLiteral("Empty"));
    nested.appendElement(QStringLiteral("Item")).setAttribute(QStringLiteral("name"), QStringLiteral("a"));
    return doc;
}

// Byte equality alone would also hold if both saves lost the same content, so the reloaded values
// are compared with the originals before the second save.
TEST(XmlDocument, SavesReloadsAndSavesAgainByteEqual)
{
    const QString path = TestEnv::freshDir(QStringLiteral("roundtrip")) + QLatin1String("/doc.xml");
    richDocument().save(path);
    const QByteArray first = TestEnv::readBytes(path);

    XmlDocument again;
    ASSERT_TRUE(again.load(path)) << again.parseError().reason.toStdString();
    const XmlNode root = again.documentElement();
    EXPECT_EQ(root.attributeNames(), QStringList({ "version", "title", "message" }));
    EXPECT_EQ(*root.attribute(QStringLiteral("title")), kMixed);
    EXPECT_EQ(*root.attribute(QStringLiteral("message")), QStringLiteral("one\ntwo\r\nthree\tfour \"q\" 'a'"));
    // The text of an element joins all text and CDATA below it. For the mixed element that is
    // "before " + "bold" + " " + "x ]]" + "> y", so the split CDATA section reads as one piece
    // again.
    const struct {
        const char* element;
        QString text;
    } texts[] = {
        { "Header", kMixed },
        { "Footer", QStringLiteral("line 1\r\nline 2\n") },
        { "Blank", QStringLiteral("  ") },
        { "Beyond", QString::fromUtf8("😀 ok") },
        { "Mixed", QStringLiteral("before bold x ]]> y") },
    };
    for (const auto& t : texts)
        EXPECT_EQ(root.firstChildElement(QLatin1String(t.element)).text(), t.text) << t.element;
    EXPECT_EQ(root.firstChildElement(QStringLiteral("Nested")).childElements().size(), 2);

    // Writes over the file of the first save, which is why its bytes were read into memory before.
    again.save(path);
    EXPECT_EQ(TestEnv::readBytes(path), first);
}

// Pins the exact bytes. The round trip above would not notice a change of layout or escaping that
// the reader undoes, yet such a change would alter every saved file.
TEST(XmlDocument, WritesTheCodePageAndReferencesForTheRest)
{
    const QByteArray bytes = richDocument().toBytes();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Questionnaire version=\"6\""));
    // é € “ ” are single bytes of the code page; 中 and the emoji are character references.
    EXPECT_TRUE(bytes.contains("<Header>\xE9\x80\x93\x94 &#20013; &amp; &lt; &gt;</Header>"));
    // CR LF becomes two references, 13 and then 10, in the order of the characters. Written raw,
    // line breaks and tabs in an attribute would be read back as blanks.
    EXPECT_TRUE(bytes.contains("message=\"one&#10;two&#13;&#10;three&#9;four &quot;q&quot; 'a'\""));
    EXPECT_TRUE(bytes.contains("<Beyond>&#128512; ok</Beyond>"));
    // Only the first blank is a reference; the second is written plain, because one reference is
    // enough to keep the reader from dropping the node.
    EXPECT_TRUE(bytes.contains("<Blank>&#32; </Blank>"));
    EXPECT_TRUE(bytes.contains("<Nothing/>"));
    EXPECT_TRUE(bytes.contains("<!--a - - note-->"));
    EXPECT_TRUE(bytes.contains("<Mixed>before <b>bold</b>&#32;<![CDATA[x ]]]]><![CDATA[> y]]></Mixed>"));
    // Two blanks per level: the child of the root is at depth 1 with two, its own children at
    // depth 2 with four. The end tag of an indented element returns to the indent of its start
    // tag, and the root's to none.
    EXPECT_TRUE(bytes.contains(
        "\r\n  <Nested>\r\n    <Empty/>\r\n    <Item name=\"a\"/>\r\n  </Nested>\r\n</Questionnaire>\r\n"));
}

// Separates how the bytes are decoded from what a save writes: a byte-order mark decides the
// reading, while the declared name is kept for the save. Without a declaration the encoding is
// empty, whether the bytes were UTF-8, UTF-16 or Windows-1252.
TEST(XmlDocument, ReadsByByteOrderMarkThenDeclaration)
{
    // The UTF-16 case gives its length, 18 bytes (the mark and eight characters of two bytes
    // each), because the text holds zero bytes at which a plain literal would end. The two
    // references in the last case, 20013 and x4E2D, are the same number in decimal and
    // hexadecimal, hence the same character twice.
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
        QString savesAs; // the declared encoding a save writes with
    } cases[] = {
        { "declared windows-1252", "<?xml version='1.0' encoding='windows-1252'?><a>\x80\xE9</a>", u"€é"_qs,
            "windows-1252" },
        { "declared UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xE2\x82\xAC\xC3\xA9</a>", u"€é"_qs,
            "UTF-8" },
        { "byte-order mark wins over the declaration",
            "\xEF\xBB\xBF<?xml version='1.0' encoding='windows-1252'?><a>\xE2\x82\xAC</a>", u"€"_qs, "windows-1252" },
        { "ISO-8859-1 read as its superset", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\x80</a>", u"€"_qs,
            "ISO-8859-1" },
        { "no declaration, UTF-8 bytes", "<a>\xC3\xA9</a>", u"é"_qs, "" },
        { "no declaration, not UTF-8", "<a>\xE9\x80</a>", u"é€"_qs, "" },
        { "UTF-16 with its mark", QByteArray("\xFF\xFE<\0a\0>\0\xAC\x20<\0/\0a\0>\0", 18), u"€"_qs, "" },
        { "character references", "<?xml version='1.0' encoding='windows-1252'?><a>&#20013;&#x4E2D;</a>", u"中中"_qs,
            "windows-1252" },
    };
    for (const auto& c : cases) {
        XmlDocument doc;
        ASSERT_TRUE(doc.loadBytes(c.bytes)) << c.what << ": " << doc.parseError().reason.toStdString();
        EXPECT_EQ(doc.documentElement().text(), c.text) << c.what;
        EXPECT_EQ(doc.encoding(), c.savesAs) << c.what;
        // A save in the declared encoding reads back the same.
        XmlDocument again;
        // Reloading matters most where reading and declaration differ: the file with a UTF-8 mark
        // is declared windows-1252, so its € was read from three bytes but must survive a save
        // under the declared name.
        ASSERT_TRUE(again.loadBytes(doc.toBytes())) << c.what;
        EXPECT_EQ(again.documentElement().text(), c.text) << c.what;
    }
}

// Sweeps the padding from 0 to 20 bytes, so the first byte beyond ASCII falls on every offset
// modulo eight at least twice, whatever the length of the markup before it. The same padding
// follows, which moves the start of the second run as well.
TEST(XmlDocument, CodePageAndUtf8BytesReadRightWhereverTheyStand)
{
    // The readers take runs of ASCII eight bytes at a time: a byte beyond ASCII at every place
    // in and around such a run, and at the end of the text.
    for (int at = 0; at <= 20; ++at) {
        const QByteArray ascii = QByteArray(at, 'x');
        // One expected text serves the three cases, since they differ only in how é and € are
        // stored: one byte each in Windows-1252, two and three bytes in UTF-8.
        const QString expected = QString::fromLatin1(ascii) + u"é€"_qs + QString::fromLatin1(ascii);
        const struct {
            const char* what;
            QByteArray bytes;
        } cases[] = {
            { "windows-1252",
                "<?xml version='1.0' encoding='windows-1252'?><a>" + ascii + "\xE9\x80" + ascii + "</a>" },
            { "UTF-8", "<?xml version='1.0' encoding='UTF-8'?><a>" + ascii + "\xC3\xA9\xE2\x82\xAC" + ascii + "</a>" },
            { "undeclared, not UTF-8", "<a>" + ascii + "\xE9\x80" + ascii + "</a>" },
        };
        for (const auto& c : cases) {
            XmlDocument doc;
            ASSERT_TRUE(doc.loadBytes(c.bytes)) << c.what << " at " << at;
            EXPECT_EQ(doc.documentElement().text(), expected) << c.what << " at " << at;
        }
    }
    // \xC3 opens a two-byte sequence, but "<" follows and cannot continue it. As UTF-8 is
    // declared, the load must fail; the undeclared text above falls back to Windows-1252 instead.
    XmlDocument doc;
    EXPECT_FALSE(doc.loadBytes("<?xml version='1.0' encoding='UTF-8'?><a>abcdefghijklmnop\xC3</a>"));
    EXPECT_EQ(doc.parseError().code, XmlParseError::BadEncodedByte);
}

// Lines and columns count from 1, and CR LF counts as one line break. The place is not always the
// offending character: a repeated attribute is reported at the "<" of its element, a tag that does
// not match at the name in the end tag.
TEST(XmlDocument, MalformedTextFailsWithReasonAndPlace)
{
    const struct {
        const char* what;
        QByteArray bytes;
        int code;
        int line;
        int column;
    } cases[] = {
        { "unclosed element", "<?xml version='1.0'?>\r\n<a>\r\n  <b>\r\n</a>\r\n", 14, 4, 3 },
        { "empty file", "", 16, 1, 1 },
        { "declaration only", "<?xml version='1.0'?>\r\n", 16, 2, 1 },
        { "two root elements", "<a/>\n<b/>", XmlParseError::SecondRootElement, 2, 1 },
        { "attribute written twice", "<a>\n <b x='1' x='2'/></a>", XmlParseError::RepeatedAttribute, 2, 2 },
        { "declared UTF-8 but is not", "<?xml version='1.0' encoding='utf-8'?>\n<a>caf\xE9</a>",
            XmlParseError::BadEncodedByte, 2, 7 },
        { "encoding nobody reads", "<?xml version='1.0' encoding='x-no-such-codec'?><a/>",
            XmlParseError::UnsupportedEncoding, 1, 1 },
        { "unquoted attribute", "<a x=1/>", 12, 1, 6 },
    };
    for (const auto& c : cases) {
        XmlDocument doc;
        EXPECT_FALSE(doc.loadBytes(c.bytes)) << c.what;
        const XmlParseError& e = doc.parseError();
        EXPECT_EQ(e.code, c.code) << c.what;
        EXPECT_FALSE(e.reason.isEmpty()) << c.what;
        EXPECT_EQ(e.line, c.line) << c.what << " " << e.reason.toStdString();
        EXPECT_EQ(e.column, c.column) << c.what << " " << e.reason.toStdString();
        // A failed load must leave no root, so that a caller who ignores the result cannot work on
        // half a tree.
        EXPECT_TRUE(doc.documentElement().isNull()) << c.what;
    }
}

// A file of elements nested without end (hand-made or hostile) is refused like any other bad file
// instead of exhausting the stack of the code that walks the tree; ordinary nesting still loads
// and saves.
TEST(XmlDocument, NestingTooDeepIsRefusedNotACrash)
{
    // Builds well-formed markup, each start tag having its end tag, so depth is the only ground
    // for refusing it.
    const auto nested
        = [](int depth) { return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth); };
    XmlDocument deep;
    EXPECT_FALSE(deep.loadBytes(nested(200000)));
    EXPECT_EQ(deep.parseError().code, XmlParseError::NestedTooDeep);
    EXPECT_FALSE(deep.parseError().reason.isEmpty());
    EXPECT_EQ(deep.parseError().line, 1);
    EXPECT_TRUE(deep.documentElement().isNull());

    // Guards the other side of the limit: 200 levels must load, and the indented form that the
    // save produces must load as well.
    XmlDocument ordinary;
    ASSERT_TRUE(ordinary.loadBytes(nested(200)));
    XmlDocument again;
    EXPECT_TRUE(again.loadBytes(ordinary.toBytes()));
}

// A file cut short is told apart from one broken inside: after the failure no tag closes.
TEST(XmlDocument, AFileCutShortIsToldApartFromADamagedOne)
{
    // What counts is whether a ">" still follows the failure. In "<a><b x=" none does, so the file
    // was cut; in "<a><b x=1/><c/></a>" the value is wrong too, but tags close after it, so the
    // file is damaged.
    const struct {
        const char* what;
        QByteArray bytes;
        bool cutShort;
    } cases[] = {
        { "between elements", "<a><b/>", true },
        { "in a start tag", "<a><b x=", true },
        { "in an attribute value", "<a><b x=\"1", true },
        { "in a character reference", "<a>t &am", true },
        { "in an end tag", "<a><b/></", true },
        { "broken attribute, more follows", "<a><b x=1/><c/></a>", false },
        { "tags that do not match", "<a><b></c></a>", false },
    };
    for (const auto& c : cases) {
        XmlDocument doc;
        EXPECT_FALSE(doc.loadBytes(c.bytes)) << c.what;
        EXPECT_EQ(doc.parseError().endOfInput, c.cutShort) << c.what;
    }
}

// A document a program builds deeper than any file may be (the reader refuses those) is written
// without recursion: on a thread whose stack holds a few thousand calls at most, as text and as
// bytes. Shallow ones keep their layout. (The deep elements stand inside text, so they are written
// inline, without an indent a level.)
TEST(XmlDocument, DeepBuiltDocumentIsWritten)
{
    // Far more levels than the writer thread's stack can hold: 256 KB shared by 20000 levels
    // leaves about 13 bytes each, less than any call needs.
    constexpr int kDepth = 20000;
    XmlDocument doc;
    XmlNode node = doc.appendChild(doc.createElement(QStringLiteral("a")));
    // This text has to be in the outermost element. The writer hands the inline state down to all
    // descendants, so one text at the top keeps every level inline. With indenting, the blanks
    // before the start and end tags would add up to some 800 MB.
    node.appendChild(doc.createTextNode(QStringLiteral("t")));
    // Starts at 1 because the root is the first of the kDepth elements. appendChild returns the
    // child, so `node` steps down a level each time and ends at the innermost element.
    for (int i = 1; i < kDepth; ++i)
        node = node.appendChild(doc.createElement(QStringLiteral("a")));
    node.appendChild(doc.createTextNode(QStringLiteral("x")));
    QByteArray bytes;
    QString text;
    // The lambda writes to locals of this test by reference. They may be read only after wait()
    // has returned, when the thread has finished with them.
    std::unique_ptr<QThread> writer(QThread::create([&] {
        bytes = doc.toBytes();
        text = doc.xml();
    }));
    // Must come before start(), since a running thread's stack size cannot be changed.
    writer->setStackSize(256 * 1024);
    writer->start();
    ASSERT_TRUE(writer->wait(60000));
    EXPECT_TRUE(bytes.startsWith("<a>t<a><a>"));
    EXPECT_EQ(bytes.count("<a>"), kDepth);
    EXPECT_EQ(bytes.count("</a>"), kDepth);
    EXPECT_TRUE(bytes.contains("<a>x</a></a>"));
    EXPECT_EQ(text.count(QLatin1String("</a>")), kDepth);

    // Shows that inline mode starts at the element with text and not above it: `c` holds "t", so
    // its child `d` stays on the same line, while `a` and its siblings are still indented.
    XmlDocument shallow;
    ASSERT_TRUE(shallow.loadBytes("<r><a><b/><c>t<d/></c></a><e/></r>"));
    EXPECT_EQ(
        shallow.toBytes(), QByteArray("<r>\r\n  <a>\r\n    <b/>\r\n    <c>t<d/></c>\r\n  </a>\r\n  <e/>\r\n</r>\r\n"));
}

// Every truncated copy of a valid file, and copies with bytes overwritten at random, load or fail
// cleanly: a failure shows one box naming the file and the parser's line.
TEST(XmlDocument, DamagedCopiesOfAFileFailCleanly)
{
    const QByteArray valid = TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/questionnaire.xml"));
    // With an empty file the truncation loop would check nothing and there would be no byte to
    // overwrite, so the test stops here.
    ASSERT_FALSE(valid.isEmpty());
    const QString path = TestEnv::freshDir(QStringLiteral("damaged")) + QLatin1String("/copy.xml");
    // The offset just past the root's end tag. A copy of at least this many bytes has lost only
    // what follows the root and must load; one byte less breaks the end tag and must fail.
    const qsizetype rootEnd = valid.lastIndexOf("</Questionnaire>") + qsizetype(strlen("</Questionnaire>"));

    enum Expect { MustLoad, MustFail, Either };
    // Returns nothing, so ASSERT can be used inside; it leaves only this check, and the loops go
    // on with the next copy. Each call has its own prompter, so messages of earlier copies are not
    // counted.
    auto check = [&](const QByteArray& bytes, Expect expect, const std::string& what) {
        TestEnv::writeBytes(path, bytes);
        ScriptedPrompter prompts;
        XmlNode root;
        const bool loaded = XML_LoadRootElement(prompts, path, root);
        // With Either the outcome is open, but the checks below still hold it to one of two
        // states: a root and no message, or no root and exactly one message.
        if (expect != Either) {
            EXPECT_EQ(loaded, expect == MustLoad) << what;
        }
        if (loaded) {
            EXPECT_FALSE(root.isNull()) << what;
            EXPECT_TRUE(prompts.messages().isEmpty()) << what;
            return;
        }
        EXPECT_TRUE(root.isNull()) << what;
        ASSERT_EQ(prompts.messages().size(), 1) << what;
        const PromptMessage& m = prompts.messages().first();
        EXPECT_EQ(m.title, QStringLiteral("File Error"));
        EXPECT_TRUE(m.text.startsWith(path + QLatin1String(" is not a valid xml file.\r\n\r\n"))) << what;
        EXPECT_TRUE(m.text.contains(QLatin1String("\r\nPosition: "))) << what;
    };
    for (qsizetype n = 0; n < valid.size(); ++n)
        check(valid.left(n), n >= rootEnd ? MustLoad : MustFail, "truncated to " + std::to_string(n));

    // The fixed seed gives the same 300 copies on each run, so the number in a failure message is
    // enough to find the copy again.
    QRandomGenerator random(20240607);
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes = valid;
        // One to three bytes. A change may fall inside a text or even write the value already
        // there, so the copy can still be valid; that is why these are checked with Either.
        const int changes = 1 + random.bounded(3);
        for (int k = 0; k < changes; ++k)
            bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        check(bytes, Either, "overwritten copy " + std::to_string(i));
    }
}

// Order is part of a byte-stable save: changing a value must not move the attribute, and only a
// new one goes to the end.
TEST(XmlDocument, AttributesKeepTheirOrderAndPlace)
{
    XmlDocument doc = parsed("<a z='1' b='2' m='3'/>");
    XmlNode a = doc.documentElement();
    a.setAttribute(QStringLiteral("b"), QStringLiteral("changed"));
    a.setAttribute(QStringLiteral("c"), QStringLiteral("new"));
    EXPECT_EQ(a.attributeNames(), QStringList({ "z", "b", "m", "c" }));
    // The values were read in single quotes and come out in double ones. The markup of a single
    // element ends without the CR LF that a whole document has after each top-level node.
    EXPECT_EQ(a.xml(), QStringLiteral("<a z=\"1\" b=\"changed\" m=\"3\" c=\"new\"/>"));
    EXPECT_TRUE(a.removeAttribute(QStringLiteral("z")));
    EXPECT_FALSE(a.attribute(QStringLiteral("z")).has_value());
    // Compares the optional itself, so a missing attribute fails the check instead of being
    // dereferenced.
    EXPECT_EQ(a.attribute(QStringLiteral("m")), QStringLiteral("3"));
}

TEST(XmlDocument, DescendantElementsComeInDocumentOrderWithoutLooseNodes)
{
    XmlDocument doc = parsed("<r><c i='1'><c i='2'/>text<x><c i='3'/></x></c><C i='no'/><c i='4'/></r>");
    const XmlNode r = doc.documentElement();
    // Joins the `i` attributes into one string, so that order and count are checked together. A
    // node without the attribute shows as "?" and cannot slip in unnoticed.
    const auto ids = [](const QList<XmlNode>& nodes) {
        QStringList out;
        for (const XmlNode& n : nodes)
            out << n.attribute(QStringLiteral("i")).value_or(QStringLiteral("?"));
        return out.join(u',');
    };
    // Document order puts an element before its descendants and these before its next sibling: 2
    // and 3 lie inside 1 and so come before 4. The upper-case element is left out because names
    // compare exactly.
    EXPECT_EQ(ids(r.descendantElements(QStringLiteral("c"))), QStringLiteral("1,2,3,4"));
    XmlNode first = r.firstDescendantElement(QStringLiteral("c"));
    EXPECT_EQ(first.attribute(QStringLiteral("i")), QStringLiteral("1"));
    EXPECT_EQ(ids(first.descendantElements(QStringLiteral("c"))), QStringLiteral("2,3")) << "not the node itself";
    EXPECT_TRUE(r.firstDescendantElement(QStringLiteral("y")).isNull());

    // Created and removed nodes wait outside the document: a search of it does not find them,
    // a search of a removed subtree does.
    doc.createElement(QStringLiteral("c"));
    // The removed element takes its subtree along, so 3 vanishes from the document search and is
    // found below `x`. The loose element created just before would show as "?" in either result.
    const XmlNode x = first.removeChild(first.firstChildElement(QStringLiteral("x")));
    EXPECT_EQ(ids(doc.node().descendantElements(QStringLiteral("c"))), QStringLiteral("1,2,4"));
    EXPECT_EQ(ids(x.descendantElements(QStringLiteral("c"))), QStringLiteral("3"));
}

// Handles compare by the node they point to, which is how this test tells a move from a copy: a
// moved node equals its old handle, a copied one does not.
TEST(XmlDocument, NodesMoveWithinTheirDocumentAndCopyAcrossDocuments)
{
    XmlDocument doc = parsed("<r><a/><b/></r>");
    XmlNode r = doc.documentElement();
    XmlNode a = r.firstChildElement(QStringLiteral("a"));
    XmlNode b = r.firstChildElement(QStringLiteral("b"));

    // A removed node keeps its handle, has no parent or siblings and can go back elsewhere.
    EXPECT_EQ(r.removeChild(a), a);
    EXPECT_TRUE(a.parent().isNull());
    EXPECT_TRUE(a.nextSibling().isNull());
    EXPECT_EQ(r.xml(), QStringLiteral("<r>\r\n  <b/>\r\n</r>"));
    // The same handle is put back under another parent. `b` was written as an empty tag; now that
    // it has a child it gets an end tag, with the child one level deeper.
    b.appendChild(a);
    EXPECT_EQ(a.parent(), b);
    EXPECT_EQ(r.xml(), QStringLiteral("<r>\r\n  <b>\r\n    <a/>\r\n  </b>\r\n</r>"));
    r.insertBefore(doc.createElement(QStringLiteral("first")), b);
    EXPECT_EQ(r.firstChild().name(), QStringLiteral("first"));

    // An element made from one document and appended to another is copied in.
    XmlDocument other;
    XmlNode foreign = other.createElement(QStringLiteral("f"));
    // Work on with the returned handle: `foreign` still points to the original in the other
    // document, and changes made through it would not reach the copy.
    XmlNode copy = r.appendChild(foreign);
    EXPECT_NE(copy, foreign);
    EXPECT_EQ(copy.parent(), r);
    EXPECT_TRUE(foreign.parent().isNull());

    // Unattached nodes never show in the document.
    doc.createElement(QStringLiteral("loose"));
    // Only the root counts, since the parsed text had no declaration.
    EXPECT_EQ(doc.node().childNodes().size(), 1);
    EXPECT_FALSE(doc.xml().contains(QLatin1String("loose")));
}

// The document object goes out of scope while a handle on an inner node remains. The handle shares
// ownership of the whole tree, so the way back to the root works too.
TEST(XmlDocument, NodesKeepTheirDocumentAlive)
{
    XmlNode e;
    {
        XmlDocument doc = parsed("<a><b>text</b></a>");
        e = doc.documentElement().firstChildElement();
    }
    EXPECT_EQ(e.text(), QStringLiteral("text"));
    XmlDocument doc = e.ownerDocument();
    EXPECT_EQ(doc.documentElement().name(), QStringLiteral("a"));

    // Loading new content leaves handles on the old content readable.
    ASSERT_TRUE(doc.loadBytes("<new/>"));
    EXPECT_EQ(e.text(), QStringLiteral("text"));
    EXPECT_EQ(doc.documentElement().name(), QStringLiteral("new"));
    // A failed load must not touch the old content either, which `e` is still reading.
    EXPECT_FALSE(doc.loadBytes("<broken>"));
    EXPECT_EQ(e.name(), QStringLiteral("b"));
}

TEST(XmlDocument, NodesMadeAfterALoadBelongToTheNewContent)
{
    // Nodes made before the load wait outside the old content; with a handle still held on one
    // the old content is kept, without one it is emptied in place.
    for (const bool keepHandle : { true, false }) {
        XmlDocument doc;
        XmlNode kept = doc.createElement(QStringLiteral("before"));
        // Drops the only handle on the old content besides the document's own, which selects the
        // second of the two cases.
        if (!keepHandle)
            kept = XmlNode();
        ASSERT_TRUE(doc.loadBytes("<a/>"));
        doc.documentElement().appendChild(doc.createElement(QStringLiteral("b")));
        doc.documentElement().appendChild(doc.createTextNode(QStringLiteral("t")));
        // The element made before the load must not show up. The text child puts everything on one
        // line.
        EXPECT_EQ(doc.xml(), QStringLiteral("<a><b/>t</a>\r\n")) << keepHandle;
        EXPECT_FALSE(doc.loadBytes("<broken>"));
        // Works only if the failed load left the document empty: with the old root still there,
        // this would be a second root element and throw.
        doc.appendChild(doc.createElement(QStringLiteral("c")));
        EXPECT_EQ(doc.xml(), QStringLiteral("<c/>\r\n")) << keepHandle;
    }
}

// The cases run in order on one document, so what a case did before it threw stays: the element
// appended in the ancestor case remains under the root. The case that changes the declaration
// comes last, so that no other runs with an encoding that cannot be written.
TEST(XmlDocument, MisuseThrowsInsteadOfWritingBadMarkup)
{
    XmlDocument doc = parsed("<r/>");
    XmlNode r = doc.documentElement();
    const struct {
        const char* what;
        std::function<void()> call;
        int error;
    } cases[] = {
        { "null node", [] { XmlNode().name(); }, 91 },
        { "element name with a blank", [&] { doc.createElement(QStringLiteral("a b")); }, 5 },
        { "element name starting with a digit", [&] { doc.createElement(QStringLiteral("1a")); }, 5 },
        { "attribute name with a quote", [&] { r.setAttribute(QStringLiteral("a\""), QString()); }, 5 },
        { "second root element", [&] { doc.appendChild(doc.createElement(QStringLiteral("s"))); }, 5 },
        { "text outside the root", [&] { doc.appendChild(doc.createTextNode(QStringLiteral("t"))); }, 5 },
        { "node inside itself", [&] { r.appendChild(r); }, 5 },
        { "ancestor inside descendant", [&] { r.appendElement(QStringLiteral("c")).appendChild(r); }, 5 },
        { "removing a node that is not a child", [&] { r.removeChild(doc.createElement(QStringLiteral("x"))); }, 5 },
        { "xml declaration as a processing instruction",
            [&] { doc.createProcessingInstruction(QStringLiteral("xml"), QString()); }, 5 },
        { "save in an encoding we cannot write",
            [&] {
                doc.appendDeclaration(QStringLiteral("1.0"), QStringLiteral("IBM037"));
                doc.toBytes();
            },
            5 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.call), c.error) << c.what;
}

// The earlier content is the probe: if the save opened the target before encoding succeeded,
// "previous" would be gone or cut.
TEST(XmlDocument, SaveReplacesTheFileOnlyWhenComplete)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("save"));
    const QString path = dir + QLatin1String("/doc.xml");
    TestEnv::writeBytes(path, "previous");
    XmlDocument doc = XML_NewDocument(QStringLiteral("windows-1252"));
    // The encoding is accepted here and refused only when the document is written, so the failure
    // comes in the middle of a save.
    doc.appendDeclaration(QStringLiteral("1.0"), QStringLiteral("IBM037"));
    doc.appendChild(doc.createElement(QStringLiteral("a")));
    EXPECT_EQ(errorOf([&] { doc.save(path); }), 5);
    EXPECT_EQ(TestEnv::readBytes(path), QByteArray("previous"));

    // Here the document can be encoded but the folder does not exist, so the error is 76 and not
    // the 5 of a document that cannot be written.
    EXPECT_EQ(errorOf([&] { XML_NewDocument(QString()).save(dir + QLatin1String("/missing/doc.xml")); }), 76);
}

} // namespace
