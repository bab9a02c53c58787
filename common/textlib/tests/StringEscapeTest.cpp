// One escaping function per context, each checked by the consumer of that context where one is at
// hand: a JavaScript engine, a regular-expression engine, a URL parser.
#include "DiagnosticsProbe.h"
#include "host/AppEnvironment.h"
#include "host/CoreStringUtil.h"
#include "testsupport/QtPrinters.h"
#include "textlib/String_Escape.h"

#include <QJSEngine>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// A code point above U+FFFF becomes two QChars: 0x1F600 gives the surrogates D83D and DE00.
QString u(char32_t cp)
{
    return QString::fromUcs4(&cp, 1);
}

// The value a script sees when the escaped text stands between the given quotes.
QJSValue evaluateLiteral(QJSEngine& engine, const QString& escaped, QChar quote)
{
    // The function body makes the literal a return value, and strict mode turns old octal escapes
    // such as \01 into syntax errors instead of accepting them.
    return engine.evaluate(
        QLatin1String("(function () { 'use strict'; return ") + quote + escaped + quote + QLatin1String("; })()"));
}

} // namespace

TEST(StringEscape, JavaScriptLiteralsKeepEveryTextIntact)
{
    // Each of these texts must come back unchanged. A CR LF pair is left out because it is folded
    // into one line feed; the next test covers it.
    const QString hostile[] = {
        "It's \"quoted\"",
        "C:\\new\\temp", // a backslash must not start an escape
        "line one\nline two", // a lone LF would end the literal
        "cr\ronly",
        "tab\tform\fback\b",
        "</script><script>alert(1)</script>",
        "<!-- comment",
        "para" + u(0x2028) + "sep" + u(0x2029),
        QStringLiteral("café ") + u(0x1F600) + QChar(0x0001),
        "\\'",
        "",
    };
    QJSEngine engine;
    for (const QString& text : hostile) {
        const QString escaped = EscapeJavaScript(text);
        // An HTML parser looks for the end of a script element before any script is read, so "</"
        // and "<!" must not appear even inside a literal.
        EXPECT_FALSE(escaped.contains(QLatin1String("</"))) << escaped.toStdString();
        EXPECT_FALSE(escaped.contains(QLatin1String("<!"))) << escaped.toStdString();
        // Everything outside printable ASCII has to be an escape, so the literal does not depend
        // on the encoding of the page around it.
        for (const QChar c : escaped)
            EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() < 0x7F) << escaped.toStdString();
        // One escaped form serves both quoting styles, so both kinds of quote must be escaped
        // whichever one encloses the text.
        for (const QChar quote : { QChar(u'\''), QChar(u'"') }) {
            const QJSValue v = evaluateLiteral(engine, escaped, quote);
            ASSERT_FALSE(v.isError()) << v.toString().toStdString() << " for " << escaped.toStdString();
            EXPECT_EQ(v.toString(), text) << escaped.toStdString();
        }
    }
}

// The slash is escaped only after "<", where it would form an end tag; in "x/y" it stays. The pair
// CR LF gives one \n, while a lone CR gives \r.
TEST(StringEscape, JavaScriptKnownForms)
{
    const struct {
        QString text;
        const char* escaped;
    } cases[] = {
        { "a'b\"c\r\nd", "a\\'b\\\"c\\nd" }, // a CR LF pair becomes one \n
        { "\b\f\t\r", "\\b\\f\\t\\r" },
        { "a\\b", "a\\\\b" },
        { "a\nb", "a\\nb" },
        { "</script>", "<\\/script>" },
        { "x/y", "x/y" },
        { QString(QChar(0x2019)), "\\u2019" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeJavaScript(c.text), QLatin1String(c.escaped)) << c.text.toStdString();

    // A CR LF pair reads back as a single line feed, the line end of script strings.
    QJSEngine engine;
    EXPECT_EQ(evaluateLiteral(engine, EscapeJavaScript("a\r\nb"), u'\'').toString(), "a\nb");
}

TEST(StringEscape, RegularExpressionsMatchTheTextLiterally)
{
    // The hyphen stays as it is, so the result belongs outside a bracketed character class, where
    // a hyphen would form a range.
    const struct {
        const char* text;
        const char* escaped;
    } known[] = {
        { "a.b(c)", "a\\.b\\(c\\)" },
        { "1\\2", "1\\\\2" },
        { "$5", "\\$5" },
        { "a-b", "a-b" },
    };
    for (const auto& c : known)
        EXPECT_EQ(EscapeRegExp(c.text), QLatin1String(c.escaped)) << c.text;

    const QString texts[]
        = { "a.b(c)", "1\\2", "$5", "^x#y*z+?", "a|b", "{1,2}", "[abc]", "\\Q\\E", "cost: $5.00 (approx.)" };
    for (const QString& text : texts) {
        const QRegularExpression re(QLatin1String("^") + EscapeRegExp(text) + QLatin1String("$"));
        ASSERT_TRUE(re.isValid()) << text.toStdString();
        EXPECT_TRUE(re.match(text).hasMatch()) << text.toStdString();
        // The extra character shows that no metacharacter is still at work. Left unescaped, "a|b"
        // would give ^a|b$, whose first branch matches "a|bx".
        EXPECT_FALSE(re.match(text + u'x').hasMatch()) << text.toStdString();
    }
}

// Only ASCII letters and digits pass through; everything else becomes one %XX for each UTF-8 byte,
// even "-_.~". "é" is therefore %C3%A9, and a surrogate pair is encoded as one character of four
// bytes.
TEST(StringEscape, QueryStringsKeepEveryCharacter)
{
    const struct {
        QString text;
        const char* escaped;
    } cases[] = {
        { "a b&c", "a%20b%26c" },
        { "\t", "%09" },
        { "AZaz09", "AZaz09" },
        { "-_.~", "%2D%5F%2E%7E" },
        { QStringLiteral("Café"), "Caf%C3%A9" }, // not dropped
        { QStringLiteral("é"), "%C3%A9" },
        { u(0x1F600), "%F0%9F%98%80" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeQueryString(c.text), QLatin1String(c.escaped)) << c.text.toStdString();

    // An unescaped "&" would end the value of q early, and an unescaped "%" could be read as the
    // start of an escape, so getting the whole text back proves both are encoded.
    for (const QString& text : { QStringLiteral("Café & crème=1+1?"), QStringLiteral("50% / 100%") }) {
        const QUrlQuery query(QLatin1String("q=") + EscapeQueryString(text));
        EXPECT_EQ(query.queryItemValue("q", QUrl::FullyDecoded), text);
    }
}

TEST(StringEscape, CsvFields)
{
    setQuoteChar(QStringLiteral("\""));
    // A comma or semicolon puts the field in quotes. Inner quotes become backticks and CR and LF
    // become a blank each, hence the two blanks before "now"; with no separator left, that field
    // stays unquoted.
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        { "a,b", "\"a,b\"" },
        { "a;b", "\"a;b\"" },
        { "say \"hi\"\r\nnow", "say `hi`  now" },
        { "plain", "plain" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(String_CSVFormat(c.text), QLatin1String(c.field)) << c.text;
}

TEST(StringEscape, RtfTextCannotBecomeControlWords)
{
    const struct {
        QString text;
        const char* rtf;
    } cases[] = {
        { "C:\\temp", "C:\\\\temp" },
        { "{x}", "\\{x\\}" },
        { "typed \\par here", "typed \\\\par here" },
        { "a\r\nb\rc\nd\te", "a\\par b\\par c\\par d\\tab e" },
        { QStringLiteral("café €"), "caf\\'e9 \\'80" },
        { QString(QChar(0x4E2D)), "\\u20013?" },
        { QString(QChar(0xFFFD)), "\\u-3?" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(String_ToRTF(c.text), QLatin1String(c.rtf)) << c.text.toStdString();

    // Inside a document the hostile texts leave every group balanced and add no control word.
    const QString body = String_ToRTF("C:\\temp {x} \\par } {");
    int depth = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        // A backslash may be followed only by another backslash or a brace, since a letter there
        // would start a control word. Skipping the escaped character keeps it out of the group
        // count.
        if (body.at(i) == u'\\') {
            ++i;
            EXPECT_TRUE(body.at(i) == u'\\' || body.at(i) == u'{' || body.at(i) == u'}') << body.toStdString();
        } else if (body.at(i) == u'{') {
            ++depth;
        } else if (body.at(i) == u'}') {
            --depth;
        }
    }
    EXPECT_EQ(depth, 0);
}

TEST(StringEscape, RtfTextRunsKeepTheirLineBreaksAndTabs)
{
    // In contrast to String_ToRTF, line breaks and tabs pass through as raw characters instead of
    // becoming \par and \tab. Other control characters are written as hex bytes, here \'01.
    EXPECT_EQ(String_RTFText("C:\\temp {x}\r\n\tcaf" + QString(QChar(0xE9)) + QChar(0x4E2D) + QChar(0x0001)),
        "C:\\\\temp \\{x\\}\r\n\tcaf\\'e9\\u20013?\\'01");
}

TEST(StringEscape, HtmlTextAndAttributes)
{
    // Element content keeps its quotes as they are, so EscapeHtml does not suit attribute values;
    // EscapeHtmlAttribute replaces both kinds and fits either quoting style.
    EXPECT_EQ(EscapeHtml("a < b && c > \"d\" 'e'"), "a &lt; b &amp;&amp; c &gt; \"d\" 'e'");
    EXPECT_EQ(EscapeHtmlAttribute("x\" onload='y' <&>"), "x&quot; onload=&#39;y&#39; &lt;&amp;&gt;");
    EXPECT_EQ(EscapeHtml(QStringLiteral("café €")), QStringLiteral("café €")); // the page's code page carries these
    EXPECT_EQ(EscapeHtml(u(0x4E2D) + u(0x1F600)), "&#20013;&#128512;");
    // Line breaks and tabs in a value are references, so a browser keeps them as they are.
    EXPECT_EQ(EscapeHtmlAttribute("a\r\nb\tc\rd\ne"), "a&#10;b&#9;c&#10;d&#10;e");
    EXPECT_EQ(EscapeHtml("a\r\nb\tc"), "a\r\nb\tc");
    EXPECT_EQ(QuotedHtmlAttribute("say \"hi\""), "\"say &quot;hi&quot;\"");
    // The script escape comes first and the HTML escape second, because a browser undoes them in
    // reverse: it decodes the attribute, then runs the script. The apostrophe becomes \' and then
    // \&#39;.
    EXPECT_EQ(EscapeJavaScriptInAttribute("it's \"x\" & <y>"), "it\\&#39;s \\&quot;x\\&quot; &amp; &lt;y&gt;");
}

// An XML parser reads back each text as element content and as an attribute value, less only the
// characters XML cannot hold.
TEST(StringEscape, XmlTextReadsBackWithoutTheCharactersXmlCannotHold)
{
    // The last case loses U+0001, two unpaired surrogates and U+FFFE, none of which XML allows
    // even as a reference; the letters around them stay.
    const struct {
        QString text;
        QString read;
    } cases[] = {
        { QStringLiteral("<b a=\"1\">&amp; 'x'</b>"), QStringLiteral("<b a=\"1\">&amp; 'x'</b>") },
        { QStringLiteral("caf\u00e9 ") + u(0x1F600), QStringLiteral("caf\u00e9 ") + u(0x1F600) },
        { QStringLiteral("a\tb\nc"), QStringLiteral("a\tb\nc") },
        { QStringLiteral("a") + QChar(0x01) + QChar(0xD800) + QStringLiteral("b") + QChar(0xFFFE) + QChar(0xDC00),
            QStringLiteral("ab") },
    };
    for (const auto& c : cases) {
        // The same escaped text stands in both places, so EscapeXml has to handle the double quote
        // as well as the markup characters.
        const QString document = QStringLiteral("<r v=\"") + EscapeXml(c.text) + QStringLiteral("\">")
            + EscapeXml(c.text) + QStringLiteral("</r>");
        QXmlStreamReader reader(document);
        ASSERT_TRUE(reader.readNextStartElement()) << document.toStdString();
        // A parser reads a tab or a line break in an attribute value as a blank.
        QString attribute = c.read;
        attribute.replace(u'\t', u' ').replace(u'\n', u' ');
        // The attributes are read first, because readElementText moves the reader on to the end
        // tag.
        EXPECT_EQ(reader.attributes().value(QLatin1String("v")).toString(), attribute);
        EXPECT_EQ(reader.readElementText(), c.read);
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    }
}

TEST(StringEscape, HtmlAttributeThenDecodeGivesBackHostileText)
{
    // The text with a NUL needs its length given, 3 + 1 + 13 = 17, as it would otherwise end at
    // the NUL.
    const QString cases[] = {
        "<script>alert('x&y')</script>",
        "\"><img src=x onerror=alert(1)>",
        "&amp; &lt; &#39; &#x41; literally",
        "&&&;;;&#;&#x;",
        "' OR '1'='1",
        "line\r\nbreak\nand\rtab\t",
        QString::fromUtf8("Stra\u00dfe \u00a0 \U0001F600 \u2013"),
        QString::fromUtf8("nul\0in the middle", 17),
        "",
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        const QString encoded = EscapeHtmlAttribute(text);
        // "&" is not in this list because it starts every reference the encoder writes.
        for (QChar reserved : { u'<', u'>', u'"', u'\'', u'\r', u'\n' })
            EXPECT_FALSE(encoded.contains(reserved));
        // Every line break reads back as LF, as a browser reads it.
        EXPECT_EQ(CoreStringUtil::HtmlDecode(encoded),
            QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n'));
    }
}

TEST(StringEscape, LinkAddressesThatRunNoScript)
{
    // A colon counts as the end of a scheme only if no "/", "?" or "#" comes before it, so
    // "/surveys/a:b.htm" and "?q=javascript:x" are relative addresses and pass.
    for (const char* safe : { "http://example.com/a?b#c", "HTTPS://x", "mailto:a@b", "ftp://f", "file:///a.gif",
             "page2.htm", "/surveys/a:b.htm", "#End", "?q=javascript:x", "", "a b/c:d" })
        EXPECT_TRUE(IsSafeLinkAddress(QString::fromLatin1(safe))) << safe;
    // Browsers drop leading blanks and control characters, remove tabs and line breaks within the
    // address and ignore the case of the scheme. The check has to see through all of these, so
    // "java\tscript:x" is refused like the plain spelling.
    for (const char* unsafe : { "javascript:alert(1)", " JavaScript:alert(1)", "java\tscript:x", "java\r\nscript:x",
             "\x01javascript:x", "data:text/html,<script>", "vbscript:msgbox" })
        EXPECT_FALSE(IsSafeLinkAddress(QString::fromLatin1(unsafe))) << unsafe;
}

TEST(StringEscape, UrlPathsAndLocalFileAddresses)
{
    // clang-format off
    const struct { const char* path; const char* escaped; const char* file; } cases[] = {
        { "logo one.png", "logo%20one.png", "file:///logo%20one.png" },
        { "/home/ann/cup & saucer.gif", "/home/ann/cup%20&%20saucer.gif", "file:///home/ann/cup%20&%20saucer.gif" },
        { "C:\\pics\\a#1?.gif", "C:%5Cpics%5Ca%231%3F.gif", "file:///C:/pics/a%231%3F.gif" },
        { "50%\"<x>\r\n.gif", "50%25%22%3Cx%3E%0D%0A.gif", "file:///50%25%22%3Cx%3E%0D%0A.gif" },
        { "caf\xc3\xa9.png", "caf%C3%A9.png", "file:///caf%C3%A9.png" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // "#" and "?" must be encoded, as either would end the path, and "%" becomes %25 so that
        // it is not taken for an escape. EscapeUrlPath keeps a backslash as %5C, while
        // LocalFileUrl turns it into "/".
        EXPECT_EQ(EscapeUrlPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.escaped));
        EXPECT_EQ(LocalFileUrl(QString::fromUtf8(c.path)), QString::fromUtf8(c.file));
        // A URL parser reads the path back as it was written, "\\" as "/".
        const QUrl url(LocalFileUrl(QString::fromUtf8(c.path)));
        ASSERT_TRUE(url.isValid());
        // The path of a file address starts with a slash, so one is expected in front of "logo
        // one.png" but not doubled for "/home/ann".
        EXPECT_EQ(url.path(QUrl::FullyDecoded),
            (QString::fromUtf8(c.path).startsWith(u'/') ? "" : "/") + QString::fromUtf8(c.path).replace(u'\\', u'/'));
    }
}

// Each quoting style names exactly the table it was given, whatever the name holds; SQLite reads
// all three styles, so one real database checks them (a "]" inside brackets only as text: SQLite
// has no escape for it there).
TEST(StringEscape, SqlIdentifiersStayOneName)
{
    const QString connection = QStringLiteral("escape-test");
    {
        // The handle lives in this inner block because Qt wants no QSqlDatabase or query left on a
        // connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        const QStringList names = { "plain", "with \"quote\"", "a]; DROP TABLE plain; --", "back`tick", "x\"\"]`" };
        const struct {
            QChar open, close;
        } styles[] = { { u'"', u'"' }, { u'[', u']' }, { u'`', u'`' } };
        for (const auto& style : styles) {
            for (const QString& name : names) {
                if (style.close == u']' && name.contains(u']'))
                    continue; // SQLite reads no doubled "]"; SQL Server does (below)
                QSqlQuery q(db);
                const QString quoted = EscapeSqlIdentifier(name, style.open, style.close);
                ASSERT_TRUE(q.exec(QLatin1String("CREATE TABLE ") + quoted + QLatin1String(" (v)")))
                    << quoted.toStdString();
                ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM sqlite_master")));
                QStringList tables;
                while (q.next())
                    tables.append(q.value(0).toString());
                // The catalogue must hold exactly this one name. A quote that ended early would
                // make the statement fail or create a table with a shortened name.
                EXPECT_EQ(tables, QStringList { name }) << quoted.toStdString();
                // Dropping the table empties the catalogue for the next name, which the comparison
                // with a single entry relies on.
                ASSERT_TRUE(q.exec(QLatin1String("DROP TABLE ") + quoted));
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    // Only the closing character is doubled; an opening bracket inside a name cannot end it.
    EXPECT_EQ(EscapeSqlIdentifier(QStringLiteral("a]; DROP"), u'[', u']'), QStringLiteral("[a]]; DROP]"));
}
