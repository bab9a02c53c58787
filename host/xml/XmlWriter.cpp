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

#include <QByteArray>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace XmlInternal {
namespace {

constexpr QLatin1String kNewline("\r\n");

// Where the writer's output goes: text (a node's markup, or a save in an encoding converted
// afterwards), or the bytes of a save in UTF-8 or an 8-bit set, written in one pass.
class TextSink {
public:
    void ascii(char c) { mOut += QLatin1Char(c); }
    void ascii(QLatin1String s) { mOut += s; }
    void text(const QString& s) { mOut += s; }
    // A character the encoding holds.
    void character(char32_t cp)
    {
        if (cp >= 0x10000)
            mOut += QString::fromUcs4(&cp, 1);
        else
            mOut += QChar(char16_t(cp));
    }
    void number(uint n) { mOut += QString::number(n); }
    QString take() { return std::move(mOut); }

private:
    QString mOut;
};

class ByteSink {
public:
    explicit ByteSink(Charset charset)
        : mUtf8(charset == Charset::Utf8)
    {
        grow(0);
    }
    void ascii(char c)
    {
        room(1);
        *mPos++ = c;
    }
    void ascii(QLatin1String s) { bytes(s.data(), size_t(s.size())); }
    // As the whole text would be encoded: a character the 8-bit set lacks becomes "?".
    void text(const QString& s)
    {
        const QByteArray encoded = mUtf8 ? s.toUtf8() : Win1252::encode(s);
        bytes(encoded.constData(), size_t(encoded.size()));
    }
    void character(char32_t cp)
    {
        room(4);
        if (!mUtf8) {
            *mPos++ = char(Win1252::charCode(QChar(char16_t(cp))));
        } else if (cp < 0x80) {
            *mPos++ = char(cp);
        } else if (cp < 0x800) {
            *mPos++ = char(0xC0 | (cp >> 6));
            *mPos++ = char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *mPos++ = char(0xE0 | (cp >> 12));
            *mPos++ = char(0x80 | ((cp >> 6) & 0x3F));
            *mPos++ = char(0x80 | (cp & 0x3F));
        } else {
            *mPos++ = char(0xF0 | (cp >> 18));
            *mPos++ = char(0x80 | ((cp >> 12) & 0x3F));
            *mPos++ = char(0x80 | ((cp >> 6) & 0x3F));
            *mPos++ = char(0x80 | (cp & 0x3F));
        }
    }
    void number(uint n)
    {
        char digits[16];
        const int k = std::snprintf(digits, sizeof digits, "%u", n);
        bytes(digits, size_t(k));
    }
    QByteArray take()
    {
        mOut.resize(mPos - mOut.constData());
        return std::move(mOut);
    }

private:
    void bytes(const char* data, size_t n)
    {
        room(n);
        std::memcpy(mPos, data, n);
        mPos += n;
    }
    void room(size_t n)
    {
        if (size_t(mEnd - mPos) < n)
            grow(n);
    }
    // The bytes are written into the array's own storage through a cursor, the array doubling
    // when full; take() cuts it to what was written, so the file is never copied whole.
    void grow(size_t n)
    {
        const qsizetype used = mOut.isEmpty() ? 0 : mPos - mOut.constData();
        mOut.resize(std::max<qsizetype>(2 * mOut.size(), used + qsizetype(n) + 64 * 1024));
        mPos = mOut.data() + used;
        mEnd = mOut.data() + mOut.size();
    }

    bool mUtf8;
    QByteArray mOut;
    char* mPos = nullptr;
    char* mEnd = nullptr;
};

template <class Sink> class Writer {
public:
    Writer(const WriteForm& form, Sink& out)
        : mForm(form)
        , mOut(out)
    {
    }

    void document(const pugi::xml_node& doc)
    {
        for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling()) {
            if (isHolder(c))
                continue;
            node(c, 0, false);
            mOut.ascii(kNewline);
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
            text(n.value());
            break;
        case pugi::node_cdata:
            mOut.ascii(QLatin1String("<![CDATA["));
            mOut.text(fromPugi(n.value()).replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>")));
            mOut.ascii(QLatin1String("]]>"));
            break;
        case pugi::node_comment:
            mOut.ascii(QLatin1String("<!--"));
            mOut.text(commentText(fromPugi(n.value())));
            mOut.ascii(QLatin1String("-->"));
            break;
        case pugi::node_pi: {
            mOut.ascii(QLatin1String("<?"));
            name(n.name());
            const QString v = fromPugi(n.value()).replace(QLatin1String("?>"), QLatin1String("? >"));
            if (!v.isEmpty()) {
                mOut.ascii(' ');
                mOut.text(v);
            }
            mOut.ascii(QLatin1String("?>"));
            break;
        }
        case pugi::node_declaration:
            mOut.ascii(QLatin1String("<?xml"));
            attributes(n);
            mOut.ascii(QLatin1String("?>"));
            break;
        case pugi::node_doctype:
            // As read: the parser skips the blanks after the keyword and keeps the rest.
            mOut.ascii(QLatin1String("<!DOCTYPE "));
            mOut.text(fromPugi(n.value()));
            mOut.ascii('>');
            break;
        default:
            break;
        }
    }

private:
    // Writes the name, or refuses it when the encoding cannot hold it. Printable ASCII (nearly
    // every name) is written as it stands: every encoding a document can have holds it.
    void name(const char* utf8)
    {
        const char* p = utf8;
        while (*p >= 0x20 && *p < 0x7F)
            ++p;
        if (*p == 0) {
            mOut.ascii(QLatin1String(utf8, p - utf8));
            return;
        }
        const QString text = fromPugi(utf8);
        if (!canWriteName(text, mForm))
            throw AppError(Rt::ErrInvalidCall,
                QLatin1String("The name \"") + text
                    + QLatin1String("\" holds characters that the document's encoding cannot write"));
        mOut.text(text);
    }

    // An empty text node writes nothing and does not come back on reading, so it is passed over
    // here too: otherwise "<a></a>" would save as "<a/>" after a reload.
    static bool isEmptyText(const pugi::xml_node& c) { return c.type() == pugi::node_pcdata && *c.value() == 0; }

    // An element with everything inside it. The tree is walked with a stack of the open
    // elements instead of recursion, so a document built deeper than the stack could hold (the
    // reader refuses such files, a program can still make one) is written like any other.
    void element(const pugi::xml_node& top, int topDepth, bool topInline)
    {
        struct Open {
            pugi::xml_node element;
            pugi::xml_node next; // the next child to write
            int depth;
            bool holdsText;
        };
        std::vector<Open> open;
        // Writes the start tag; an element with content stays open on the stack.
        const auto start = [&](const pugi::xml_node& n, int depth, bool inlineMode) {
            mOut.ascii('<');
            name(n.name());
            attributes(n);
            const pugi::xml_node first = nextWritten(n.first_child());
            if (!first) {
                mOut.ascii(QLatin1String("/>"));
                return;
            }
            bool holdsText = inlineMode;
            for (pugi::xml_node c = first; c && !holdsText; c = c.next_sibling())
                holdsText = (c.type() == pugi::node_pcdata && !isEmptyText(c)) || c.type() == pugi::node_cdata;
            mOut.ascii('>');
            open.push_back({ n, first, depth, holdsText });
        };
        start(top, topDepth, topInline);
        while (!open.empty()) {
            Open& current = open.back();
            if (!current.next) {
                if (!current.holdsText)
                    newline(current.depth);
                mOut.ascii(QLatin1String("</"));
                name(current.element.name());
                mOut.ascii('>');
                open.pop_back();
                continue;
            }
            const pugi::xml_node child = current.next;
            const int depth = current.depth + 1;
            const bool holdsText = current.holdsText;
            current.next = nextWritten(child.next_sibling());
            if (!holdsText)
                newline(depth);
            if (child.type() == pugi::node_element)
                start(child, depth, holdsText); // may move the stack: `current` is not used after
            else
                node(child, depth, holdsText);
        }
    }

    // The node, or the first sibling after it, that writes anything.
    static pugi::xml_node nextWritten(pugi::xml_node c)
    {
        while (c && isEmptyText(c))
            c = c.next_sibling();
        return c;
    }

    void attributes(const pugi::xml_node& n)
    {
        for (const pugi::xml_attribute& a : n.attributes()) {
            mOut.ascii(' ');
            name(a.name());
            mOut.ascii(QLatin1String("=\""));
            escaped(a.value(), true);
            mOut.ascii('"');
        }
    }

    void newline(int depth)
    {
        mOut.ascii(kNewline);
        for (int i = 0; i < depth; ++i)
            mOut.ascii(QLatin1String("  "));
    }

    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void text(const char* t)
    {
        bool blank = *t != 0;
        for (const char* p = t; *p; ++p)
            if (!isBlank(*p)) {
                blank = false;
                break;
            }
        if (blank) {
            reference(uchar(*t));
            escaped(t + 1, false);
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

    void reference(char32_t cp)
    {
        mOut.ascii(QLatin1String("&#"));
        mOut.number(uint(cp));
        mOut.ascii(';');
    }

    // Markup characters, and the characters a value must not hold as they are. Every encoding
    // holds the printable ASCII characters.
    bool special(char32_t cp, bool attribute)
    {
        switch (cp) {
        case '&':
            mOut.ascii(QLatin1String("&amp;"));
            return true;
        case '<':
            mOut.ascii(QLatin1String("&lt;"));
            return true;
        case '>':
            mOut.ascii(QLatin1String("&gt;"));
            return true;
        case '\r':
            mOut.ascii(QLatin1String("&#13;"));
            return true;
        case '"':
            mOut.ascii(attribute ? QLatin1String("&quot;") : QLatin1String("\""));
            return true;
        case '\n':
        case '\t':
            if (attribute)
                reference(cp);
            else
                mOut.ascii(char(cp));
            return true;
        default:
            return false;
        }
    }

    void escaped(const char* utf8, bool attribute)
    {
        // ASCII text (most values) is written a run at a time between the characters that need
        // a reference; from the first byte beyond ASCII on, the rest goes character by character.
        const char* run = utf8;
        const char* p = utf8;
        for (; *p; ++p) {
            const uchar c = uchar(*p);
            if (c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '>' && c != '"')
                continue;
            if (p > run)
                mOut.ascii(QLatin1String(run, p - run));
            run = p;
            if (c >= 0x80)
                break;
            run = p + 1;
            if (!special(c, attribute))
                reference(c);
        }
        if (*p == 0) {
            if (p > run)
                mOut.ascii(QLatin1String(run, p - run));
            return;
        }
        // The whole value is decoded, not its rest: a decoder takes a U+FEFF that starts its
        // input for a byte-order mark. The part already written is ASCII, one unit a byte.
        const QString s = fromPugi(utf8);
        const qsizetype n = s.size();
        for (qsizetype i = run - utf8; i < n; ++i) {
            const QChar c = s.at(i);
            char32_t cp = c.unicode();
            if (c.isHighSurrogate() && i + 1 < n && s.at(i + 1).isLowSurrogate()) {
                cp = QChar::surrogateToUcs4(c, s.at(i + 1));
                ++i;
            } else if (c.isSurrogate()) {
                cp = 0xFFFD; // a lone half of a pair has no character to stand for
            }
            if (special(cp, attribute))
                continue;
            if (cp < 0x20 || !encodable(cp))
                reference(cp);
            else
                mOut.character(cp);
        }
    }

    WriteForm mForm;
    Sink& mOut;
};

} // namespace

QString serialize(const pugi::xml_node& n, const WriteForm& form)
{
    TextSink out;
    Writer<TextSink>(form, out).node(n, 0, false);
    return out.take();
}

QByteArray serializeBytes(const pugi::xml_node& n, const WriteForm& form)
{
    switch (form.charset) {
    case Charset::Utf8:
    case Charset::Win1252:
    case Charset::Latin1:
    case Charset::Ascii: {
        ByteSink out(form.charset);
        if (form.charset == Charset::Utf8 && form.byteOrderMark)
            out.ascii(QLatin1String("\xEF\xBB\xBF"));
        Writer<ByteSink>(form, out).node(n, 0, false);
        return out.take();
    }
    default:
        return encode(serialize(n, form), form);
    }
}

} // namespace XmlInternal
