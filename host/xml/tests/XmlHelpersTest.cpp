// The XML helpers: typed attribute readers with their missing/empty/default rules, Boolean
// texts, element text, the root-element loader's boxes, property files and dictionaries with
// their reports.
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "host/xml/XML_Extensions.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QFile>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Uses EXPECT rather than ASSERT because a function that returns a value cannot hold gtest's
// ASSERT macros. After a failed load the test is marked failed but goes on with whatever the
// document then holds; the failure message prints the input.
XmlDocument parsed(const QByteArray& bytes)
{
    XmlDocument doc;
    EXPECT_TRUE(doc.loadBytes(bytes)) << bytes.constData();
    return doc;
}

using TestEnv::diagnostics;
using TestEnv::report;

TEST(XmlHelpers, AttributeReadersFollowTheMissingEmptyAndConversionRules)
{
    // Chooses the function a row is tried on. The enumerator's number goes into the failure
    // message, so "reader 2" there means Int.
    enum Reader { Str, Bool, Int, Long };
    // A default-constructed QVariant is null, while one made from "" is not. That lets a row say
    // "no attribute" and "attribute with empty text" apart.
    const QVariant missing; // no attribute at all
    // An empty attribute gives the default to Bool, Int and Long, but Str returns the empty text
    // itself. Blanks around a number are dropped, yet a lone blank is error 13, not the default.
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. The same text
    // can differ by width: 40000 is error 6 for the 16-bit Int and a plain value for Long, whose
    // own limit shows at 2147483648.
    const struct {
        Reader reader;
        QVariant value; // the attribute's text, or missing
        QVariant defaultValue;
        // One column serves both outcomes. In an error row the 13 or 6 is compared with the number
        // of the thrown AppError, not with a value read.
        QVariant expected; // the result, or the error number when `error`
        bool error = false;
    } cases[] = {
        { Str, missing, "dflt", "dflt" },
        { Str, "", "dflt", "" },
        { Str, " a b ", "dflt", " a b " },
        { Bool, missing, true, true },
        { Bool, "", true, true },
        { Bool, "", false, false },
        { Bool, "True", false, true },
        { Bool, "False", true, false },
        { Bool, "true", false, true },
        { Bool, "FALSE", true, false },
        { Bool, "1", false, true },
        { Bool, "-1", false, true },
        { Bool, "0", true, false },
        { Bool, "0.0", true, false },
        { Bool, "yes", false, 13, true },
        { Bool, "Tru\u00e9", false, 13, true },
        { Int, missing, 7, 7 },
        { Int, "", 7, 7 },
        { Int, "12", 0, 12 },
        { Int, "-7", 0, -7 },
        { Int, "007", 0, 7 },
        { Int, "-", 0, 13, true },
        { Int, " 12 ", 0, 12 },
        { Int, "2.5", 0, 2 },
        { Int, "3.5", 0, 4 },
        { Int, "-2.5", 0, -2 },
        { Int, "1,000", 0, 1000 },
        { Int, "&H10", 0, 16 },
        { Int, "32767", 0, 32767 },
        { Int, "-32768", 0, -32768 },
        { Int, "40000", 0, 6, true },
        { Int, "abc", 0, 13, true },
        { Int, " ", 0, 13, true },
        { Long, missing, -1, -1 },
        { Long, "", -1, -1 },
        { Long, "40000", 0, 40000 },
        { Long, "999999999", 0, 999999999 },
        { Long, "-1000000000", 0, -1000000000 },
        { Long, "1e3", 0, 1000 },
        { Long, "2147483647", 0, 2147483647 },
        { Long, "2147483648", 0, 6, true },
        { Long, "x1", 0, 13, true },
    };
    XmlDocument doc = XML_NewDocument(QStringLiteral("windows-1252"));
    for (const auto& c : cases) {
        // A new element for each row, so no attribute of an earlier row can stand in for a missing
        // one. It is not attached to the document, which the readers do not need.
        XmlNode e = doc.createElement(QStringLiteral("e"));
        // For a missing row the attribute is not set at all. Setting it to an empty string would
        // turn the row into the empty case, which has a different result for Str.
        if (!c.value.isNull())
            e.setAttribute(QStringLiteral("a"), c.value.toString());
        // The element thus has an attribute even in the missing rows. A reader that took whichever
        // attribute it found would return "1" there instead of the default.
        e.setAttribute(QStringLiteral("other"), QStringLiteral("1"));
        const QString name = QStringLiteral("a");
        // The readers of an element, and those of its attributes taken at once (no Long one).
        for (const bool taken : { false, true }) {
            if (taken && c.reader == Long)
                continue;
            // Both are declared inside the loop so that each pass starts clean. An error of 0
            // means nothing was thrown, and a reader that throws leaves the result unset.
            QVariant result;
            int error = 0;
            try {
                // Built after the attributes are set, because it takes them at once. It stands
                // inside the try, so an AppError from its constructor would show up as an
                // unexpected error number too.
                const XmlAttributes attributes(e);
                switch (c.reader) {
                case Str:
                    result = taken ? XML_GetStrAttribute(attributes, "a", c.defaultValue.toString())
                                   : XML_GetStrAttribute(e, name, c.defaultValue.toString());
                    break;
                case Bool:
                    result = taken ? XML_GetBoolAttribute(attributes, "a", c.defaultValue.toBool())
                                   : XML_GetBoolAttribute(e, name, c.defaultValue.toBool());
                    break;
                case Int:
                    // The defaults are narrowed to 16 bits, which holds for the 7 and 0 used in
                    // the Int rows. The outer int makes the QVariant hold an ordinary number whose
                    // text is its decimal digits.
                    result = int(taken ? XML_GetIntAttribute(attributes, "a", int16_t(c.defaultValue.toInt()))
                                       : XML_GetIntAttribute(e, name, int16_t(c.defaultValue.toInt())));
                    break;
                case Long:
                    result = int(XML_GetLongAttribute(e, name, int32_t(c.defaultValue.toInt())));
                    break;
                }
            } catch (const AppError& err) {
                error = err.number();
            }
            const std::string what = "reader " + std::to_string(c.reader) + (taken ? " of the attributes" : "")
                + " value " + (c.value.isNull() ? std::string("(missing)") : c.value.toString().toStdString());
            if (c.error) {
                // If the reader wrongly returns a value, the error is still 0 and the comparison
                // with 13 or 6 fails, so a missing throw is caught here as well.
                EXPECT_EQ(error, c.expected.toInt()) << what;
            } else {
                EXPECT_EQ(error, 0) << what;
                // Compared as text because the two sides may hold different types. Both go through
                // the same conversion, so a true on either side becomes the same word and 007 read
                // as a number matches 7.
                EXPECT_EQ(result.toString(), c.expected.toString()) << what;
            }
        }
    }
}

// The names n0 to n19 overlap on purpose: n1 is also the start of n10 to n19. A lookup that
// compared just the beginning of a name could return 100 for n1 instead of 10.
TEST(XmlHelpers, AttributesTakenAtOnceFindEveryNameExactly)
{
    XmlDocument doc = parsed("<e/>");
    XmlNode e = doc.documentElement();
    for (int i = 0; i < 20; ++i)
        e.setAttribute(QStringLiteral("n%1").arg(i), QString::number(i * 10));
    e.setAttribute(QStringLiteral("text"), QStringLiteral("Caf\u00e9"));
    const XmlAttributes attributes(e);
    // The Latin-1 copy is a temporary that lives until the whole call has finished, so the pointer
    // from constData stays valid while the reader uses it. Storing that pointer in a variable
    // first would leave it dangling.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(XML_GetIntAttribute(attributes, QStringLiteral("n%1").arg(i).toLatin1().constData(), -1), i * 10)
            << i;
    EXPECT_EQ(XML_GetStrAttribute(attributes, "text", QString()), QStringLiteral("Caf\u00e9"));
    // Near misses of n1 must give the default: a name cut short, one in other case and one with a
    // letter too many. The -1 cannot be mistaken for a hit, since the stored values run from 0 to
    // 190.
    EXPECT_EQ(XML_GetIntAttribute(attributes, "n", -1), -1);
    EXPECT_EQ(XML_GetIntAttribute(attributes, "N1", -1), -1);
    EXPECT_EQ(XML_GetIntAttribute(attributes, "n1x", -1), -1);
    // A null node is an error, not an element without attributes, so a caller must check the node
    // before taking its attributes.
    EXPECT_THROW(XmlAttributes { XmlNode() }, AppError);
}

TEST(XmlHelpers, BooleansAreWrittenTrueAndFalse)
{
    // The capital letter matters. Reading accepts other spellings such as "true" and "1", but
    // writing yields these two texts, which differ from the lower-case ones Qt gives for a bool.
    EXPECT_EQ(XML_BoolText(true), QStringLiteral("True"));
    EXPECT_EQ(XML_BoolText(false), QStringLiteral("False"));
    XmlDocument doc = XML_NewDocument(QStringLiteral("windows-1252"));
    XmlNode e = doc.appendChild(doc.createElement(QStringLiteral("e")));
    XML_SetBoolAttribute(e, QStringLiteral("on"), true);
    XML_SetBoolAttribute(e, QStringLiteral("off"), false);
    // Also fixes the order, which is the order of setting and not alphabetical, and the short form
    // for an element without children.
    EXPECT_EQ(e.xml(), QStringLiteral("<e on=\"True\" off=\"False\"/>"));
}

TEST(XmlHelpers, NewDocumentDeclaresWindows1252WhateverIsAsked)
{
    for (const char* asked : { "utf-8", "windows-1252", "" }) {
        XmlDocument doc = XML_NewDocument(QLatin1String(asked));
        // The one child is the declaration, which counts as a node of the document. The root is
        // appended after it.
        EXPECT_EQ(doc.node().childNodes().size(), 1) << asked;
        doc.appendChild(XML_NewTextElement(doc, QStringLiteral("a"), QString::fromUtf8("€")));
        // The euro sign tells the encodings apart: it is the single byte 80 in windows-1252 and
        // three bytes in UTF-8. So the test checks the bytes written as well as the name declared,
        // even when utf-8 was asked for. Declaration and root each end with a carriage return and
        // line feed.
        EXPECT_EQ(doc.toBytes(), QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<a>\x80</a>\r\n"))
            << asked;
    }
}

TEST(XmlHelpers, NewTextElementIsUnattachedWithOneTextChild)
{
    XmlDocument doc = XML_NewDocument(QStringLiteral("windows-1252"));
    // The null string is the edge case: it must still produce a text child. Without that child,
    // XML_GetText below would return "default" instead of an empty text.
    for (const QString& text : { QStringLiteral("x & y"), QString() }) {
        const XmlNode e = XML_NewTextElement(doc, QStringLiteral("td"), text);
        EXPECT_TRUE(e.parent().isNull());
        ASSERT_EQ(e.childNodes().size(), 1);
        EXPECT_TRUE(e.firstChild().isText());
        EXPECT_EQ(XML_GetText(e, QStringLiteral("default")), text);
    }
    // Making elements from the document must not give it a root. That happens when the caller
    // appends one.
    EXPECT_TRUE(doc.documentElement().isNull());
}

TEST(XmlHelpers, GetTextTakesTheFirstTextChildOnly)
{
    // Comments, CDATA sections and child elements are passed over, and the text inside a child
    // element is not used. The default is returned when the element has no text child of its own,
    // so "only cdata" gives "default" although the element looks filled.
    const struct {
        QByteArray element;
        QString expected;
    } cases[] = {
        { "<e>plain</e>", "plain" },
        { "<e><![CDATA[cdata]]>text</e>", "text" },
        { "<e><!--note-->text</e>", "text" },
        { "<e><b>inner</b>after</e>", "after" },
        { "<e><b>inner</b></e>", "default" },
        { "<e><![CDATA[only cdata]]></e>", "default" },
        { "<e/>", "default" },
        { "<e>a &amp; b</e>", "a & b" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(XML_GetText(parsed(c.element).documentElement(), QStringLiteral("default")), c.expected)
            << c.element.constData();
}

TEST(XmlHelpers, LoadRootElementShowsFileErrors)
{
    // Reports of tests run before this one in the same process are not this test's.
    QFile::remove(TestEnv::diagnosticsPath());
    const QString dir = TestEnv::freshDir(QStringLiteral("root"));
    TestEnv::writeBytes(dir + QLatin1String("/good.xml"), "<?xml version='1.0'?>\r\n<Anything a='1'/>\r\n");
    TestEnv::writeBytes(dir + QLatin1String("/bad.xml"), "<?xml version='1.0'?>\r\n<Root>\r\n  <Open>\r\n</Root>\r\n");
    const struct {
        const char* file;
        bool result;
        QString message; // empty: no box
    } cases[] = {
        { "good.xml", true, "" },
        { "missing.xml", false, "File Not Found\r\n" + dir + "/missing.xml" },
        { "bad.xml", false,
            dir
                + "/bad.xml is not a valid xml file.\r\n\r\nStart-end tags mismatch\r\nPosition: line 4, character "
                  "3\r\nfile://"
                + dir + "/bad.xml" },
    };
    for (const auto& c : cases) {
        // A new prompter for each file, so the counts below concern one load and a box of an
        // earlier row cannot satisfy a later one.
        ScriptedPrompter prompts;
        // The box goes to the prompter handed in, never to the one installed for the program.
        ScriptedPrompter installed;
        // Starts out as a real node. The null check after a failed load therefore proves that the
        // loader reset the caller's variable, which would not show if it had been null from the
        // start.
        XmlNode root = XmlDocument().createElement(QStringLiteral("stale"));
        EXPECT_EQ(XML_LoadRootElement(prompts, dir + u'/' + QLatin1String(c.file), root), c.result) << c.file;
        EXPECT_EQ(root.isNull(), !c.result) << c.file;
        EXPECT_TRUE(installed.messages().isEmpty()) << c.file;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts.messages().isEmpty()) << c.file;
            // The loader takes a root of whatever name; checking that name is left to callers such
            // as XML_LoadProperties.
            EXPECT_EQ(root.name(), QStringLiteral("Anything"));
        } else {
            ASSERT_EQ(prompts.messages().size(), 1) << c.file;
            EXPECT_EQ(prompts.messages().first().text, c.message);
            EXPECT_EQ(prompts.messages().first().title, QStringLiteral("File Error"));
            EXPECT_EQ(prompts.messages().first().icon, PromptIcon::Warning);
        }
    }
    // A missing or malformed file is told to the user in a box and leaves no diagnostics file. The
    // check covers all three rows, because the file was removed before the first.
    EXPECT_FALSE(QFile::exists(TestEnv::diagnosticsPath()));
}

TEST(XmlHelpers, LoadPropertiesReadsNameValuePairsOrReports)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("properties"));
    // Two kinds of failure are kept apart. A missing file or a wrong root shows a box and writes
    // no report; faulty content such as a missing value (94), a repeated name (457) or a comment
    // (13) writes a report and shows no box. In both cases there is no dictionary at all, not a
    // partial one.
    const struct {
        const char* what;
        QByteArray bytes; // empty: no file
        // Key and value alternate in one flat list, so the order of the keys is checked too. An
        // empty list means an empty dictionary, which is a success; nullopt means none was
        // returned.
        std::optional<QStringList> pairs;
        QString message; // the box, empty for none
        int report; // the error number reported as XML_LoadProperties, 0 for none
    } cases[] = {
        { "pairs in order, other elements passed over",
            "<Messages><Property name='b' value='2'/><Other/><Property name='a' value=''/><Property name='A' "
            "value='3'/></Messages>",
            QStringList { "b", "2", "a", "", "A", "3" }, "", 0 },
        { "no Property children", "<Messages/>", QStringList {}, "", 0 },
        { "another root", "<Settings><Property name='a' value='1'/></Settings>", std::nullopt,
            "This file is not a valid Quorvex property file.", 0 },
        { "a Property without value", "<Messages><Property name='a'/></Messages>", std::nullopt, "", 94 },
        { "a name given twice", "<Messages><Property name='a' value='1'/><Property name='a' value='2'/></Messages>",
            std::nullopt, "", 457 },
        { "a comment among the children", "<Messages><!-- x --><Property name='a' value='1'/></Messages>", std::nullopt,
            "", 13 },
        { "no file", "", std::nullopt, "File Not Found", 0 },
    };
    int file = 0;
    for (const auto& c : cases) {
        // The checks below search the whole log, so a report left by the previous row would be
        // taken for this one's.
        TestEnv::clearDiagnostics();
        // Each row has its own file, p1.xml to p7.xml. The last row writes nothing, and since no
        // other row uses its path in the fresh directory, the file is really absent.
        const QString path = dir + QLatin1String("/p") + QString::number(++file) + QLatin1String(".xml");
        if (!c.bytes.isEmpty())
            TestEnv::writeBytes(path, c.bytes);
        ScriptedPrompter prompts;
        ScriptedPrompter installed; // not asked: the boxes go to the prompter handed in
        const std::optional<TextDictionary> dict = XML_LoadProperties(prompts, path);
        EXPECT_TRUE(installed.messages().isEmpty()) << c.what;
        // Must be an ASSERT: it ends the test on a mismatch, so the expected pairs are
        // dereferenced further down just when they exist.
        ASSERT_EQ(dict.has_value(), c.pairs.has_value()) << c.what;
        if (dict) {
            QStringList pairs;
            for (const QString& k : dict->Keys())
                pairs << k << dict->Item(k);
            EXPECT_EQ(pairs, *c.pairs) << c.what;
        }
        if (c.message.isEmpty())
            EXPECT_TRUE(prompts.messages().isEmpty()) << c.what;
        else {
            ASSERT_EQ(prompts.messages().size(), 1) << c.what;
            // Compares the beginning because the text may go on, as the "File Not Found" box does
            // with the path on its next line.
            EXPECT_TRUE(prompts.messages().first().text.startsWith(c.message)) << c.what;
            EXPECT_EQ(prompts.messages().first().title, QStringLiteral("File Error")) << c.what;
        }
        if (c.report)
            EXPECT_TRUE(diagnostics().contains(report("XML_LoadProperties", c.report))) << c.what;
        else
            EXPECT_FALSE(diagnostics().contains(QLatin1String("XML_LoadProperties"))) << c.what;
    }
}

TEST(XmlHelpers, LoadDictionaryReadsNamedChildrenOrReports)
{
    // A value is the element's first direct text, so "y <i>z</i>" gives "y " with its blank, and
    // an element without text gives an empty value. Keys that differ in case stay separate.
    // Children with another name are ignored, but a comment fails the whole load with error 13,
    // even after a good entry.
    const struct {
        const char* what;
        QByteArray parent;
        std::optional<QStringList> pairs;
        int report;
    } cases[] = {
        { "named children, keys exact in case",
            "<V><Message name='a'>x</Message><Other name='z'/><Message name='A'/><Message name='b'>y "
            "<i>z</i></Message></V>",
            QStringList { "a", "x", "A", "", "b", "y " }, 0 },
        { "no such child", "<V><Other/></V>", QStringList {}, 0 },
        { "two children of one name", "<V><Message name='a'>1</Message><Message name='a'>2</Message></V>", std::nullopt,
            457 },
        { "a child without name", "<V><Message>1</Message></V>", std::nullopt, 94 },
        { "a comment among the children", "<V><Message name='a'/><!-- c --></V>", std::nullopt, 13 },
    };
    for (const auto& c : cases) {
        // Needed for the line count below, which would otherwise include the reports of earlier
        // rows.
        TestEnv::clearDiagnostics();
        const std::optional<TextDictionary> dict
            = XML_LoadDictionary(parsed(c.parent).documentElement(), QStringLiteral("Message"));
        ASSERT_EQ(dict.has_value(), c.pairs.has_value()) << c.what;
        if (dict) {
            QStringList pairs;
            for (const QString& k : dict->Keys())
                pairs << k << dict->Item(k);
            EXPECT_EQ(pairs, *c.pairs) << c.what;
        }
        if (c.report) {
            const QString log = diagnostics();
            EXPECT_TRUE(log.contains(report("XML_LoadDictionary", c.report))) << c.what;
            // A report takes one line, so a single line break shows that the failure was not
            // reported again on its way out.
            EXPECT_EQ(log.count(u'\n'), 1) << c.what; // one report
        }
    }
}

TEST(XmlHelpers, SaveDictionaryWritesOneElementPerKeyInOrder)
{
    // The keys are added in an order that is not alphabetical, so sorted output would fail the
    // comparison below.
    TextDictionary dict;
    dict.Add(QStringLiteral("Required"), QStringLiteral("Please answer."));
    dict.Add(QStringLiteral("Number"), QStringLiteral("< 100 & > 0"));
    dict.Add(QStringLiteral("Empty"), QString());
    XmlDocument doc = XML_NewDocument(QStringLiteral("windows-1252"));
    XmlNode parent = doc.appendChild(doc.createElement(QStringLiteral("ValidationMessages")));
    XML_SaveDictionary(doc, parent, QStringLiteral("Message"), dict);
    EXPECT_EQ(parent.xml(),
        QStringLiteral("<ValidationMessages>\r\n"
                       "  <Message name=\"Required\">Please answer.</Message>\r\n"
                       "  <Message name=\"Number\">&lt; 100 &amp; &gt; 0</Message>\r\n"
                       "  <Message name=\"Empty\"/>\r\n"
                       "</ValidationMessages>"));
    XmlDocument reread;
    ASSERT_TRUE(reread.loadBytes(doc.toBytes()));
    // The dictionary survives the trip through bytes: the escaped signs come back as characters,
    // the empty element as an empty value, and the line breaks between the children do not disturb
    // the reading.
    EXPECT_EQ(XML_LoadDictionary(reread.documentElement(), QStringLiteral("Message")), dict);

    // A name the file format cannot hold is reported; nothing half-made is appended.
    XML_SaveDictionary(doc, parent, QStringLiteral("bad name"), dict);
    // Three, the children from the first save. The count also shows that the line breaks and
    // indents in the text above are added while writing and are not nodes of the parent.
    EXPECT_EQ(parent.childNodes().size(), 3);
    EXPECT_TRUE(diagnostics().contains(report("XML_SaveDictionary", 5)));
}

} // namespace
