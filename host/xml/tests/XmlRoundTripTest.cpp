// Whatever the loader accepts survives a save: load, save and load again give the same document,
// and a second save gives the first one's bytes. Over the fixtures, a table of tricky inputs and
// generated documents; saved Windows-1252 files are also read by another parser (Python's
// xml.etree) when one is installed.
#include "host/AppError.h"
#include "host/xml/XML_Extensions.h"
#include "host/xml/XmlDocument.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using TestEnv::errorOf;

// The data directory is a string literal supplied by the build, joined to the slash at compile
// time, so the macro must expand to a quoted literal.
QByteArray fixture(const QString& name)
{
    return TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/") + name);
}

// The documents compared node by node: kind, name, value, attributes in order, children in order.
void expectSameNode(const XmlNode& a, const XmlNode& b, const QString& path)
{
    // The path names each step by index and node name, such as "/0a/1b". The traces of the outer
    // calls are still active during the recursion, so a failure lists the whole way down.
    SCOPED_TRACE(path.toStdString());
    // An ASSERT leaves just this call. Nodes of different kinds are not compared further, while
    // the caller goes on with their siblings.
    ASSERT_EQ(int(a.type()), int(b.type()));
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.value(), b.value());
    if (a.isElement()) {
        // Comparing the lists of names checks their order as well as their presence; the loop then
        // compares the values.
        EXPECT_EQ(a.attributeNames(), b.attributeNames());
        for (const QString& name : a.attributeNames())
            EXPECT_EQ(a.attribute(name), b.attribute(name)) << name.toStdString();
    }
    const QList<XmlNode> ca = a.childNodes();
    const QList<XmlNode> cb = b.childNodes();
    // Must stay an ASSERT, because the loop uses the index of the first list on the second and
    // would run past its end if that one were shorter.
    ASSERT_EQ(ca.size(), cb.size());
    for (qsizetype i = 0; i < ca.size(); ++i)
        expectSameNode(ca.at(i), cb.at(i), path + u'/' + QString::number(i) + ca.at(i).name());
}

// Loads the bytes (which must load), then checks the round trip; returns the first save.
QByteArray expectStable(const QByteArray& input)
{
    XmlDocument first;
    EXPECT_TRUE(first.loadBytes(input)) << first.parseError().reason.toStdString();
    QByteArray saved;
    // A save that throws becomes an error number, so the trace of the input is still printed and
    // the test goes on. The saved bytes then stay empty, and the second load fails as well, since
    // empty input is not a document.
    const int error = errorOf([&] { saved = first.toBytes(); });
    EXPECT_EQ(error, 0) << "the save of an accepted document failed";
    XmlDocument second;
    EXPECT_TRUE(second.loadBytes(saved)) << second.parseError().reason.toStdString() << "\n" << saved.constData();
    // Starts at the document node and not at the root element, so the declaration and any comments
    // or processing instructions beside the root are compared too.
    expectSameNode(first.node(), second.node(), QString());
    // The saved bytes are compared with each other and not with the input. The first save may
    // write the same content differently, for example an undefined code-page byte as a reference;
    // from then on nothing may change.
    EXPECT_EQ(second.toBytes(), saved);
    return saved;
}

const QByteArray kDecl1252 = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";

TEST(XmlRoundTrip, FixturesSurviveASave)
{
    const QStringList names = QDir(QStringLiteral(QUORVEX_TEST_DATA_DIR)).entryList({ QStringLiteral("*.xml") });
    // Without a lower limit, a wrong data directory would give an empty list and the test would
    // pass without loading anything.
    ASSERT_GE(names.size(), 5);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        expectStable(fixture(name));
    }
}

// A QByteArray made from a plain literal ends at its first zero byte, so the UTF-16 rows must pass
// their length. The mark plus nine two-byte units, for example, makes 20. When adding such a row,
// count the bytes again.
struct TrickyInput {
    const char* what;
    QByteArray bytes;
};

// Built on the first call, while the tests run, so kDecl1252 is already constructed when the rows
// append to it. A literal split in two keeps a letter such as a from being read as another digit
// of the hex escape before it.
const std::vector<TrickyInput>& trickyTable()
{
    // clang-format off
    static const std::vector<TrickyInput> cases = {
        { "PI named xmlx is no declaration", "<?xmlx encoding=\"windows-1252\"?><a>\xC3\xA9</a>" },
        { "PI named xml-stylesheet", "<?xml-stylesheet href=\"a.xsl\"?><a/>" },
        { "encoding= inside another value", "<?xml version='1.0' note=\" encoding='utf-8'\" encoding='windows-1252'?><a>\xE9</a>" },
        { "blanks before the declaration", "\r\n <?xml version='1.0' encoding='windows-1252'?><a>\xE9</a>" },
        { "declaration without encoding", "<?xml version=\"1.0\"?><a>\xC3\xA9</a>" },
        { "U+FEFF leading a text", "<a>\xEF\xBB\xBFx</a>" },
        { "U+FEFF as a whole attribute", "<a b=\"\xEF\xBB\xBF\"/>" },
        { "U+FEFF after a byte-order mark", "\xEF\xBB\xBF<a>\xEF\xBB\xBF</a>" },
        { "U+FEFF leading a name", "<\xEF\xBB\xBF" "a/>" },
        { "UTF-16 with mark and U+FEFF in text", QByteArray("\xFF\xFE<\0a\0>\0\xFF\xFEx\0<\0/\0a\0>\0", 20) },
        { "UTF-16 big-endian with mark", QByteArray("\xFE\xFF\0<\0a\0/\0>", 10) },
        { "UTF-16 without mark", QByteArray("<\0a\0/\0>\0", 8) },
        { "name beyond the declared code page", "\xEF\xBB\xBF" + kDecl1252 + "<\xE4\xB8\xAD \xE5\xB1\x9E=\"x\">\xC3\xA9</\xE4\xB8\xAD>" },
        { "undefined code-page bytes everywhere", kDecl1252 + "<a b=\"\x81\x8D\">\x8F\x90\x9D<!--\x81--><![CDATA[\x8D]]><?p \x90?></a>" },
        { "CDATA", "<a><![CDATA[x<y&z]] >]]>tail<![CDATA[]]></a>" },
        { "comments", "<!--before--><a><!-- x - y --></a><!--after-->" },
        { "processing instructions", "<?pi data?><a><?p  x y ?><?empty?></a>" },
        { "entities and references", "<a>&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#x1F600;&#x85;</a>" },
        { "references in an attribute", "<a b=\"&#9;&#10;&#13;&#32;x\"/>" },
        { "quotes, line breaks and tabs in attributes", "<a b='say \"hi\"' c=\"it's\" d=\"l1\nl2\tt\r\nx\"/>" },
        { "non-ASCII names and texts, UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><\xC3\xA4 \xC3\xB6=\"\xC3\xBC\">\xE4\xB8\xAD\xF0\x9F\x98\x80</\xC3\xA4>" },
        { "non-ASCII names and texts, windows-1252", kDecl1252 + "<\xE4 \xF6=\"\xFC\">\x80\x9F</\xE4>" },
        { "ASCII declared, code-page bytes in a comment", "<?xml version=\"1.0\" encoding=\"us-ascii\"?><!--\xE9\x80--><a \xE9=\"\xE9\">\xE9</a>" },
        { "ISO-8859-1 declared, 0x80 in a name", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a\x80/>" },
        { "empty root", "<a/>" },
        { "empty root with end tag", "<a></a>" },
        { "DOCTYPE", "<!DOCTYPE a><a/>" },
        { "DOCTYPE with blanks", "<!DOCTYPE  a  SYSTEM \"x.dtd\"  ><a/>" },
        { "DOCTYPE with internal subset", "<!DOCTYPE a [ <!ENTITY e \"x\"> ]><a/>" },
        { "whitespace text and mixed content", "<a> <b> </b>&#32;<c>x <d/> y</c></a>" },
        { "line ends in text", "<a>x\r\ny\rz\n</a>" },
        { "controls as references", "<a b=\"&#1;\">&#31;&#127;</a>" },
        { "form feeds after the encoding's name", "<?xml version=\"1.0\" encoding=\"windows-1251\f\f\"?><a>\xE9</a>" },
        { "raw controls in text and attributes", "<a b=\"x\by\f\">c\f\b\x01d</a>" },
    };
    // clang-format on
    return cases;
}

// Gives the bytes without their descriptions, as the starting material for the damaged copies. A
// row added to the table is therefore damaged as well as tested whole.
QList<QByteArray> trickyInputs()
{
    QList<QByteArray> all;
    for (const TrickyInput& c : trickyTable())
        all << c.bytes;
    return all;
}

TEST(XmlRoundTrip, TrickyInputsSurviveASave)
{
    for (const TrickyInput& c : trickyTable()) {
        SCOPED_TRACE(c.what);
        expectStable(c.bytes);
    }
}

// Damaged copies of the tricky inputs: whatever of them loads must survive a save too.
TEST(XmlRoundTrip, DamagedInputsThatLoadSurviveASave)
{
    // The fixed seed makes a build draw the same sequence on every run, so a failing input comes
    // up again. Adding or moving rows in the table changes which inputs are drawn.
    QRandomGenerator random(20);
    const QList<QByteArray> seeds = trickyInputs();
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        QByteArray bytes = seeds.at(int(random.bounded(int(seeds.size()))));
        // One to three edits. Deleting can empty a short input, and then the loop must stop, since
        // there is no position left to draw.
        for (int edits = int(random.bounded(3)) + 1; edits > 0 && !bytes.isEmpty(); --edits) {
            const int at = int(random.bounded(int(bytes.size())));
            // Characters that matter to the parser: markup signs, quotes, blanks, the letters of
            // xml and references, an undefined code-page byte and the pieces of byte-order marks.
            // They reach more branches than evenly drawn bytes would.
            static const char kBytes[] = "<>/?!-[]&#;=\"' \r\nxX\x81\xEF\xBB\xBF\xFE\xFF";
            switch (random.bounded(3)) {
            case 0:
                // sizeof counts the literal's closing zero byte, so one is taken off to draw from
                // the listed bytes alone.
                bytes[at] = kBytes[random.bounded(int(sizeof kBytes) - 1)];
                break;
            case 1:
                bytes.remove(at, 1);
                break;
            default:
                // Inserts a copy of up to seven bytes from elsewhere in the same input, which can
                // double a tag or part of a declaration. The copy is cut at the end of the input,
                // and a length of 0 leaves the bytes unchanged.
                bytes.insert(at, bytes.mid(int(random.bounded(int(bytes.size()))), int(random.bounded(8))));
            }
        }
        // Tried here first because expectStable counts a refused load as a failure, while most
        // kinds of damage may rightly be refused.
        XmlDocument probe;
        if (!probe.loadBytes(bytes))
            continue;
        ++accepted;
        // Percent encoding keeps control and non-ASCII bytes readable in the log and lets the
        // exact input be restored from it.
        SCOPED_TRACE(bytes.toPercentEncoding().toStdString());
        expectStable(bytes);
        // The EXPECT checks do not stop the loop, so without this a single fault could fill the
        // log with thousands of repeats.
        if (::testing::Test::HasFailure())
            break;
    }
    // Guards against a test that checks nothing: if the loader refused nearly all the damaged
    // inputs, the loop would pass without a single round trip.
    EXPECT_GT(accepted, 1000);
}

TEST(XmlRoundTrip, ADeclarationOnlyCountsFirstAndInLowerCase)
{
    // clang-format off
    const struct {
        const char* what;
        QByteArray bytes;
        // With 0 the row checks just that the load fails and gives a reason, not which code it
        // has.
        int code;
    } cases[] = {
        { "capitals", "<?XML version=\"1.0\" encoding=\"windows-1252\"?><a/>", XmlParseError::MisplacedDeclaration },
        { "mixed case", "<?Xml version=\"1.0\"?><a/>", XmlParseError::MisplacedDeclaration },
        { "after a comment", "<!--c--><?xml version=\"1.0\" encoding=\"windows-1252\"?><a/>", XmlParseError::MisplacedDeclaration },
        { "twice", "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><a/>", XmlParseError::MisplacedDeclaration },
        { "comment holding --", "<a><!-- x -- y --></a>", XmlParseError::BadComment },
        { "comment ending in -", "<!-- x ---><a/>", XmlParseError::BadComment },
        { "nothing at all", "", 0 },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XmlDocument doc;
        // These are the counterparts of accepted rows in the tricky table. A target named xmlx is
        // an ordinary processing instruction, but one spelled XML is refused; blanks may come
        // before a declaration, but a comment may not.
        EXPECT_FALSE(doc.loadBytes(c.bytes));
        if (c.code) {
            EXPECT_EQ(doc.parseError().code, c.code) << doc.parseError().reason.toStdString();
        }
        EXPECT_FALSE(doc.parseError().reason.isEmpty());
    }
}

TEST(XmlRoundTrip, EachFaultShowsInItsFixture)
{
    // (a) "<?xmlx" names no encoding: the UTF-8 text reads as UTF-8.
    XmlDocument xmlx;
    ASSERT_TRUE(xmlx.loadBytes(fixture(QStringLiteral("declaration-named-xmlx.xml"))));
    EXPECT_EQ(xmlx.documentElement().text(), QString::fromUtf8("é€"));
    // No declaration means an empty encoding name; the document does not report the UTF-8 it was
    // read as.
    EXPECT_EQ(xmlx.encoding(), QString());

    // (b) A leading U+FEFF is a character of the text and the attribute.
    XmlDocument feff;
    ASSERT_TRUE(feff.loadBytes(fixture(QStringLiteral("text-starting-with-feff.xml"))));
    // The text goes on with what looks like a declaration. It must remain plain text, with the
    // U+FEFF kept in front of it.
    EXPECT_EQ(feff.documentElement().text(), QChar(0xFEFF) + QStringLiteral("<?xml version=\"1.0\"?>"));
    EXPECT_EQ(feff.documentElement().attribute(QStringLiteral("b")), QChar(0xFEFF) + QStringLiteral("value"));

    // (c) Names the declared code page lacks: the file was read by its byte-order mark and is
    // written back that way, so the names stay readable.
    XmlDocument names;
    ASSERT_TRUE(names.loadBytes(fixture(QStringLiteral("name-outside-encoding.xml"))));
    const QByteArray saved = names.toBytes();
    // The mark decides how the bytes are written, although the declaration still names
    // windows-1252. Both have to be kept: without the mark, a reader would go by the declaration
    // and misread the names.
    EXPECT_TRUE(saved.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1252\"?>"));
    EXPECT_TRUE(saved.contains("<\xE4\xB8\xAD \xE5\xB1\x9E\xE6\x80\xA7=\"x\">\xC3\xA9</\xE4\xB8\xAD>"));

    // (d) The five undefined code-page characters are written as references.
    XmlDocument undefinedBytes;
    ASSERT_TRUE(undefinedBytes.loadBytes(fixture(QStringLiteral("undefined-cp1252-bytes.xml"))));
    const QByteArray c1 = undefinedBytes.toBytes();
    // The numbers are the byte values in decimal: 81 is 129, 8D is 141, 8F is 143, 90 is 144 and
    // 9D is 157. The euro sign and the é are defined in the code page and stay single bytes, 80
    // and E9.
    EXPECT_TRUE(c1.contains("<a b=\"&#129;&#141;&#143;&#144;&#157;\">&#129;&#141;&#143;&#144;&#157; \x80\xE9</a>"));
}

TEST(XmlRoundTrip, NamesTheEncodingCannotWriteAreRefused)
{
    const QString han = QStringLiteral("\u4e2d");
    XmlDocument doc = XML_NewDocument(QStringLiteral("windows-1252"));
    XmlNode root = doc.appendChild(doc.createElement(QStringLiteral("r\u00e9")));
    // Names and values follow different rules. A value can fall back on a character reference, so
    // the last row may store the Han character in an attribute; a name has no such form, so the
    // same character there is refused with error 5 when the node or attribute is made.
    const struct {
        const char* what;
        std::function<void()> call;
        int error;
    } cases[] = {
        { "element", [&] { doc.createElement(han); }, 5 },
        { "attribute", [&] { root.setAttribute(QStringLiteral("a") + han, QStringLiteral("x")); }, 5 },
        { "processing instruction", [&] { doc.createProcessingInstruction(han, QString()); }, 5 },
        { "code-page letters are fine", [&] { root.setAttribute(QStringLiteral("\u0160\u00e9"), han); }, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.call), c.error) << c.what;

    // The error says which name and why.
    try {
        // If nothing were thrown, the checks in the handler would be skipped without a failure.
        // The "element" row above is what proves that this call throws.
        doc.createElement(han);
    } catch (const AppError& e) {
        EXPECT_TRUE(e.text().contains(han)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("windows-1252"))) << e.text().toStdString();
    }

    // A name made while the document was UTF-8 stops the save once the encoding changes.
    XmlDocument later;
    later.appendChild(later.createElement(han));
    EXPECT_EQ(errorOf([&] { later.toBytes(); }), 0);
    later.appendDeclaration(QStringLiteral("1.0"), QStringLiteral("windows-1252"));
    EXPECT_EQ(errorOf([&] { later.toBytes(); }), 5);
    // The new declaration has to replace the earlier one and stand before the root that is already
    // there. Otherwise expectStable below would fail, since the loader refuses a second or
    // misplaced declaration.
    later.appendDeclaration(QStringLiteral("1.0"), QStringLiteral("UTF-16"));
    const QByteArray utf16 = later.toBytes();
    EXPECT_TRUE(utf16.startsWith("\xFF\xFE<\0?\0x\0m\0l\0"));
    expectStable(utf16);
}

// Random documents built through the node API in each encoding the writer knows, then loaded
// from their saved bytes and put through the round trip.
class DocumentGenerator {
public:
    // The seed fixes the whole document, because each choice draws from this one generator. Adding
    // or reordering a draw changes what the later ones produce for the same seed.
    explicit DocumentGenerator(quint32 seed)
        : mRandom(seed)
    {
    }

    QByteArray bytes()
    {
        static const char* encodings[]
            = { "windows-1252", "UTF-8", "", "ISO-8859-1", "us-ascii", "UTF-16", "utf-16be" };
        // The bound must equal the number of entries above; a larger one would read past the array
        // and a smaller one would leave encodings untested.
        const QString encoding = QString::fromLatin1(encodings[pick(7)]);
        XmlDocument doc;
        // A named encoding always gets its declaration. For the empty name a coin toss decides
        // between a declaration without encoding and none at all.
        if (!encoding.isEmpty() || pick(2))
            doc.appendDeclaration(QStringLiteral("1.0"), encoding);
        if (pick(3) == 0)
            doc.appendChild(doc.createComment(text()));
        XmlNode root = doc.appendChild(element(doc));
        fill(doc, root, 3);
        return doc.toBytes();
    }

private:
    // Gives 0 to n - 1, so n must be at least 1.
    int pick(int n) { return int(mRandom.bounded(n)); }

    // The count is in pool entries, not characters: two draws can yield "]]>" and "<&>", six
    // characters in all. A count of 0 gives an empty string.
    QString from(const QStringList& pool, int count)
    {
        QString s;
        for (int i = 0; i < count; ++i)
            s += pool.at(pick(int(pool.size())));
        return s;
    }

    QString text() { return from(kChars, pick(6)); }

    // A name the document can write (a refused one is tried again with plain letters).
    QString name(XmlDocument& doc, const std::function<void(const QString&)>& use)
    {
        // The leading n makes the name valid whatever follows, as XML does not let a name begin
        // with a hyphen or a dot, both of which are in the pool.
        const QString n = QStringLiteral("n") + from(kNameChars, pick(3));
        try {
            use(n);
            return n;
        } catch (const AppError&) {
            use(QStringLiteral("plain"));
            return QStringLiteral("plain");
        }
    }

    XmlNode element(XmlDocument& doc)
    {
        XmlNode e;
        // The creating call itself runs inside name, since that is where a refused name throws. On
        // a refusal it runs a second time with "plain", and e is set by whichever call succeeds.
        name(doc, [&](const QString& n) { e = doc.createElement(n); });
        // The value is drawn inside the callback, so a retry after a refused name also draws a new
        // text.
        for (int i = pick(3); i > 0; --i)
            name(doc, [&](const QString& n) { e.setAttribute(n, text()); });
        return e;
    }

    void fill(XmlDocument& doc, XmlNode& parent, int depth)
    {
        for (int i = pick(5); i > 0; --i) {
            // At depth 0 the fifth choice, a child element, drops out, which ends the recursion.
            // Starting from 3, elements nest at most three levels below the root.
            switch (pick(depth > 0 ? 5 : 4)) {
            case 0:
                parent.appendChild(doc.createTextNode(text()));
                break;
            case 1:
                // The pool holds "]]>", the very text that ends a CDATA section, so saving must
                // cope with content that cannot be written as it stands.
                parent.appendChild(doc.createCDataSection(from(kChars8, pick(4))));
                break;
            case 2:
                // Two hyphens drawn in a row are possible here, and the loader refuses a comment
                // containing them. The saved bytes must load all the same, or expectStable fails.
                parent.appendChild(doc.createComment(from(kChars8, pick(4))));
                break;
            case 3:
                parent.appendChild(doc.createProcessingInstruction(QStringLiteral("pi"), from(kChars8, pick(4))));
                break;
            default: {
                XmlNode child = parent.appendChild(element(doc));
                fill(doc, child, depth - 1);
            }
            }
        }
    }

    // Characters every encoding can carry in comments, CDATA and processing instructions (they
    // cannot hold references), and the whole range for texts and attributes.
    const QStringList kChars8 = { QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("]]>"),
        QStringLiteral("?>"), QStringLiteral("<&>"), QStringLiteral("\r\n"), QStringLiteral("\t") };
    // Built from kChars8, which therefore has to be declared before it: members are initialised in
    // the order of declaration. Added are quotes and lone line ends, characters inside and outside
    // the code pages, U+FEFF, and controls that need references.
    const QStringList kChars = kChars8
        + QStringList { QStringLiteral("\""), QStringLiteral("'"), QStringLiteral("\n"), QStringLiteral("\r"),
              QStringLiteral("\u00e9"), QStringLiteral("\u20ac"), QStringLiteral("\u4e2d"),
              QStringLiteral("\U0001F600"), QStringLiteral("\ufeff"), QString(QChar(0x81)), QString(QChar(0x8d)),
              QString(QChar(0x8f)), QString(QChar(0x90)), QString(QChar(0x9d)), QString(QChar(0x85)),
              QString(QChar(0x1)), QStringLiteral("  ") };
    // é and Š exist in windows-1252 and 中 does not, so for that encoding some drawn names are
    // refused and the fallback in name is exercised.
    const QStringList kNameChars = { QStringLiteral("a"), QStringLiteral("-"), QStringLiteral("."),
        QStringLiteral("\u00e9"), QStringLiteral("\u0160"), QStringLiteral("\u4e2d"), QStringLiteral("_") };
    QRandomGenerator mRandom;
};

TEST(XmlRoundTrip, GeneratedDocumentsSurviveASave)
{
    for (quint32 seed = 1; seed <= 300; ++seed) {
        // The trace prints the seed, which is enough to build the failing document again.
        SCOPED_TRACE(seed);
        expectStable(DocumentGenerator(seed).bytes());
    }
}

// Python's parser refuses the bytes Windows-1252 leaves undefined; a saved document must read
// there with the same text and attribute.
TEST(XmlRoundTrip, ASavedCodePageDocumentReadsInAnotherParser)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const QString dir = TestEnv::freshDir(QStringLiteral("other-parser"));
    // Returns whether Python parsed the file, and puts the root's leading text and its attribute b
    // in result. Each call overwrites the same file.
    auto readWithPython = [&](const QByteArray& bytes, QJsonArray& result) {
        const QString path = dir + QLatin1String("/doc.xml");
        TestEnv::writeBytes(path, bytes);
        QProcess p;
        p.start(python,
            { QStringLiteral("-c"),
                QStringLiteral("import sys, json, xml.etree.ElementTree as E\n"
                               "r = E.parse(sys.argv[1]).getroot()\n"
                               "print(json.dumps([r.text, r.get('b')]))\n"),
                path });
        // An EXPECT, because the lambda returns a value and an ASSERT would not compile in it.
        EXPECT_TRUE(p.waitForFinished(30000));
        // When Python fails it prints no JSON, so the array comes out empty. json.dumps writes
        // non-ASCII characters as escapes, so the output does not depend on the console's
        // encoding.
        result = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
        // A parse error in Python ends the script with a non-zero exit code; a crash shows in the
        // exit status. Both count as not read.
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };

    const QByteArray original = fixture(QStringLiteral("undefined-cp1252-bytes.xml"));
    QJsonArray result;
    // Shows that the other parser really is strict about these bytes. Without this step, the
    // success below would not prove that writing them as references made the difference.
    EXPECT_FALSE(readWithPython(original, result)) << "the raw bytes are refused";

    XmlDocument doc;
    ASSERT_TRUE(doc.loadBytes(original));
    ASSERT_TRUE(readWithPython(doc.toBytes(), result));
    // Stops here if the output had another shape, before the two entries are read.
    ASSERT_EQ(result.size(), 2);
    EXPECT_EQ(result.at(0).toString(), doc.documentElement().text());
    EXPECT_EQ(result.at(1).toString(), *doc.documentElement().attribute(QStringLiteral("b")));
    // Comparing the two parsers' texts alone would pass if both had lost the character. This
    // confirms that U+0081 itself arrived.
    EXPECT_TRUE(result.at(0).toString().startsWith(QString(QChar(0x81))));
}

} // namespace
