// The writer of the XML layer. Layout rules that make saves byte-stable and lossless:
// - CR LF ends every line; an element whose children are all elements (or comments, processing
//   instructions) puts each child on its own line, indented two blanks per level; an element that
//   holds text or CDATA is written inline, so no whitespace is added to its content.
// - Text escapes & < > and CR; attribute values also escape " TAB LF CR, so line breaks in an
//   attribute survive the reader's whitespace normalisation.
// - A text node of whitespace only starts with a character reference: the reader drops
//   whitespace-only text (the indent), and this keeps our own.
// - Characters the target encoding lacks become character references in text and attribute
//   values; control characters too. In Windows-1252 so do the five characters the code page
//   leaves undefined (U+0081, U+008D, U+008F, U+0090, U+009D): our table gives them bytes, but
//   other parsers refuse those bytes.
// - Names cannot hold a reference: a name the encoding lacks a character of is refused (AppError
//   5) rather than written with a "?" that would make the file unreadable.
#include "host/AppError.h"
#include "host/Runtime.h"
#include "host/Win1252.h"
#include "host/xml/XmlInternal.h"

namespace XmlInternal {
namespace {

constexpr QLatin1String kNewline("\r\n");

class Writer {
public:
    explicit Writer(const WriteForm& form)
        : mForm(form)
    {
    }

    QString take() { return std::move(mOut); }

    void document(const pugi::xml_node& doc)
    {
        for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling()) {
            if (isHolder(c))
                continue;
            node(c, 0, false);
            mOut += kNewline;
        }
    }

    void node(const pugi::xml_node& n, int depth, bool inlineMode)
    {
        switch (n.type()) {
        case pugi::node_document:
            document(n);
            break;
        case pugi::node_element:
            element(n, depth, inlineMode);
            break;
        case pugi::node_pcdata:
            text(fromPugi(n.value()));
            break;
        case pugi::node_cdata:
            mOut += QLatin1String("<![CDATA[")
                + fromPugi(n.value()).replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"))
                + QLatin1String("]]>");
            break;
        case pugi::node_comment:
            mOut += QLatin1String("<!--") + commentText(fromPugi(n.value())) + QLatin1String("-->");
            break;
        case pugi::node_pi: {
            mOut += QLatin1String("<?") + checkedName(fromPugi(n.name()));
            const QString v = fromPugi(n.value()).replace(QLatin1String("?>"), QLatin1String("? >"));
            if (!v.isEmpty())
                mOut += u' ' + v;
            mOut += QLatin1String("?>");
            break;
        }
        case pugi::node_declaration:
            mOut += QLatin1String("<?xml");
            attributes(n);
            mOut += QLatin1String("?>");
            break;
        case pugi::node_doctype:
            // As read: the parser skips the blanks after the keyword and keeps the rest.
            mOut += QLatin1String("<!DOCTYPE ") + fromPugi(n.value()) + u'>';
            break;
        default:
            break;
        }
    }

private:
    QString checkedName(const QString& name) const
    {
        if (!canWriteName(name, mForm))
            throw AppError(Rt::ErrInvalidCall,
                QLatin1String("The name \"") + name
                    + QLatin1String("\" holds characters that the document's encoding cannot write"));
        return name;
    }

    // An empty text node writes nothing and does not come back on reading, so it is passed over
    // here too: otherwise "<a></a>" would save as "<a/>" after a reload.
    static bool isEmptyText(const pugi::xml_node& c) { return c.type() == pugi::node_pcdata && *c.value() == 0; }

    void element(const pugi::xml_node& n, int depth, bool inlineMode)
    {
        const QString name = checkedName(fromPugi(n.name()));
        mOut += u'<' + name;
        attributes(n);
        bool empty = true;
        bool holdsText = inlineMode;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (isEmptyText(c))
                continue;
            empty = false;
            holdsText = holdsText || c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata;
        }
        if (empty) {
            mOut += QLatin1String("/>");
            return;
        }
        mOut += u'>';
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (isEmptyText(c))
                continue;
            if (!holdsText)
                newline(depth + 1);
            node(c, depth + 1, holdsText);
        }
        if (!holdsText)
            newline(depth);
        mOut += QLatin1String("</") + name + u'>';
    }

    void attributes(const pugi::xml_node& n)
    {
        for (const pugi::xml_attribute& a : n.attributes()) {
            mOut += u' ' + checkedName(fromPugi(a.name())) + QLatin1String("=\"");
            escaped(fromPugi(a.value()), true);
            mOut += u'"';
        }
    }

    void newline(int depth)
    {
        mOut += kNewline;
        mOut += QString(2 * depth, u' ');
    }

    void text(const QString& t)
    {
        bool blank = !t.isEmpty();
        for (QChar c : t)
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') {
                blank = false;
                break;
            }
        if (blank) {
            reference(t.at(0).unicode());
            escaped(t.mid(1), false);
        } else {
            escaped(t, false);
        }
    }

    // "--" cannot appear inside a comment, nor "-" at its end.
    static QString commentText(QString t)
    {
        while (t.contains(QLatin1String("--")))
            t.replace(QLatin1String("--"), QLatin1String("- -"));
        if (t.endsWith(u'-'))
            t += u' ';
        return t;
    }

    bool encodable(char32_t cp) const
    {
        switch (mForm.charset) {
        case Charset::Win1252:
            return !isUndefinedIn1252(cp) && canWriteChar(cp, mForm);
        case Charset::Latin1:
            return cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF);
        case Charset::Ascii:
            return cp < 0x80;
        default:
            return canWriteChar(cp, mForm);
        }
    }

    static bool isUndefinedIn1252(char32_t cp)
    {
        return cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 || cp == 0x9D;
    }

    void reference(char32_t cp) { mOut += QLatin1String("&#") + QString::number(uint(cp)) + u';'; }

    void escaped(const QString& s, bool attribute)
    {
        const qsizetype n = s.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = s.at(i);
            char32_t cp = c.unicode();
            if (c.isHighSurrogate() && i + 1 < n && s.at(i + 1).isLowSurrogate()) {
                cp = QChar::surrogateToUcs4(c, s.at(i + 1));
                ++i;
            } else if (c.isSurrogate()) {
                cp = 0xFFFD; // a lone half of a pair has no character to stand for
            }
            switch (cp) {
            case '&':
                mOut += QLatin1String("&amp;");
                continue;
            case '<':
                mOut += QLatin1String("&lt;");
                continue;
            case '>':
                mOut += QLatin1String("&gt;");
                continue;
            case '\r':
                mOut += QLatin1String("&#13;");
                continue;
            case '"':
                mOut += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
                continue;
            case '\n':
            case '\t':
                if (attribute)
                    reference(cp);
                else
                    mOut += QChar(char16_t(cp));
                continue;
            default:
                break;
            }
            if (cp < 0x20 || !encodable(cp))
                reference(cp);
            else if (cp >= 0x10000)
                mOut += QString::fromUcs4(&cp, 1);
            else
                mOut += QChar(char16_t(cp));
        }
    }

    WriteForm mForm;
    QString mOut;
};

} // namespace

QString serialize(const pugi::xml_node& n, const WriteForm& form)
{
    Writer w(form);
    w.node(n, 0, false);
    return w.take();
}

} // namespace XmlInternal
