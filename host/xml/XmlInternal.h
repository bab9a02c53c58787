// Internals shared by the XML layer's sources: the document data that documents and node handles
// share, conversions between QString and pugixml's UTF-8 strings, and the writer and reader entry
// points. Nothing outside host/xml includes this header.
#pragma once

#include "host/xml/XmlDocument.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <vector>

namespace XmlInternal {

// How a document's text becomes bytes: the character set, and whether a byte-order mark leads.
// The 8-bit sets are those the reader decodes as Windows-1252 (its superset in practice); Other
// is any further ASCII-compatible encoding the platform's converters know, named by `codec`.
enum class Charset { Utf8, Utf16LE, Utf16BE, Win1252, Latin1, Ascii, Other };
struct WriteForm {
    Charset charset = Charset::Utf8;
    bool byteOrderMark = false;
    QByteArray codec; // Other only
};

} // namespace XmlInternal

struct XmlDocumentData {
    pugi::xml_document& doc() { return *current; }

    // Empties the document for a new load. Node handles may still point into the old content
    // (a load replaces what the document holds, not the nodes handed out before), so while any
    // handle shares this data the old tree is kept until the document itself goes.
    void clear(bool handlesOut)
    {
        holderNode = nullptr;
        if (handlesOut) {
            retired.push_back(std::move(current));
            current = std::make_unique<pugi::xml_document>();
        } else {
            current->reset();
        }
    }

    std::unique_ptr<pugi::xml_document> current = std::make_unique<pugi::xml_document>();
    std::vector<std::unique_ptr<pugi::xml_document>> retired;
    // The holder of detached nodes (see XmlInternal::holder) once it is made or found; null
    // whenever the content is replaced.
    pugi::xml_node_struct* holderNode = nullptr;
    XmlParseError error;
    // Set when the last load went by the file's byte-order mark (or UTF-16 without one): the
    // document is then written back that way, whatever its declaration says, because the mark
    // is what decided how its characters were read. A new declaration clears it.
    std::optional<XmlInternal::WriteForm> readForm;
};

namespace XmlInternal {

// QString::fromUtf8 drops a leading U+FEFF as if it were a byte-order mark; in a name or a text
// it is a character of its own and is kept.
inline QString fromPugi(const pugi::char_t* s)
{
    if (s[0] == '\xEF' && s[1] == '\xBB' && s[2] == '\xBF')
        return QChar(0xFEFF) + QString::fromUtf8(s + 3);
    return QString::fromUtf8(s);
}

// UTF-8 for pugixml. NUL characters cannot live in pugixml's zero-terminated strings and are
// dropped rather than cutting the text short.
inline QByteArray toPugi(const QString& s)
{
    QByteArray bytes = s.toUtf8();
    bytes.removeIf([](char c) { return c == '\0'; });
    return bytes;
}

// The same UTF-8 as toPugi, for handing straight to a pugixml call: short ASCII text (names and
// most values) is converted into a buffer of its own without touching the heap.
class PugiText {
public:
    explicit PugiText(const QString& s)
    {
        const qsizetype n = s.size();
        if (n < qsizetype(sizeof(mInline))) {
            const char16_t* u = reinterpret_cast<const char16_t*>(s.constData());
            qsizetype k = 0;
            qsizetype i = 0;
            for (; i < n && u[i] < 0x80; ++i)
                if (u[i] != 0)
                    mInline[k++] = char(u[i]);
            if (i == n) {
                mInline[k] = 0;
                mData = mInline;
                mAscii = k == n;
                return;
            }
        }
        mHeap = toPugi(s);
        mData = mHeap.constData();
    }
    PugiText(const PugiText&) = delete;
    PugiText& operator=(const PugiText&) = delete;

    const char* c_str() const { return mData; }

    // Whether the text is a valid XML name of ASCII characters alone (a letter, "_" or ":"
    // first, then those, digits, "-" and "."): such a name is valid by Xml_IsValidName and
    // printable ASCII, so every encoding writes it. False says nothing: the caller checks the
    // text the general way.
    bool isAsciiName() const
    {
        if (!mAscii || !isNameStart(mData[0]))
            return false;
        for (const char* p = mData + 1; *p; ++p)
            if (!isNameStart(*p) && !(*p >= '0' && *p <= '9') && *p != '-' && *p != '.')
                return false;
        return true;
    }

private:
    static bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }

    char mInline[128];
    QByteArray mHeap;
    const char* mData = nullptr;
    bool mAscii = false; // short ASCII without NUL characters, held in mInline
};

// Whether every character of the text is printable ASCII (U+0020..U+007E). Such a name can be
// written in every encoding a document can have: the 8-bit sets and UTF-8/16 hold ASCII, and
// another encoding is only accepted when it writes printable ASCII as itself.
inline bool isPrintableAscii(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// Nodes created but not (or no longer) attached somewhere live under a hidden holder element:
// pugixml has no detached nodes, and a handle must stay valid after removeChild. The holder is
// an element without a name directly under the document node; parsing never makes one.
bool isHolder(const pugi::xml_node& n);
pugi::xml_node holder(XmlDocumentData& d);

// The node's markup as text (the document node gives the whole file's text). Characters the
// charset lacks are written as character references in text and attribute values. Throws
// AppError(5) for an element, attribute or processing-instruction name the charset cannot hold:
// a name has no escape, and a replaced character would make the file unreadable.
QString serialize(const pugi::xml_node& n, const WriteForm& form);
// The same markup as encode(serialize(n, form), form), written straight into bytes where the
// encoding allows.
QByteArray serializeBytes(const pugi::xml_node& n, const WriteForm& form);

// Whether a character survives a save in the form's encoding (for Other: it encodes and decodes
// back to itself).
bool canWriteChar(char32_t cp, const WriteForm& form);
// Whether a name survives a save: in the 8-bit sets, every character must have a byte in the
// Windows-1252 table the reader decodes them with; in Other, every character must encode.
bool canWriteName(const QString& name, const WriteForm& form);

// The form for an encoding name, the same for reading and writing: UTF-8, UTF-16 (with and
// without a byte order), the Windows-1252 family under its usual names, or another encoding the
// platform's converters know that writes ASCII as ASCII (so the declaration reads back). No
// value for any other name.
std::optional<WriteForm> formForEncoding(const QString& name);
// The form a declared encoding name writes with (UTF-8 without one); throws AppError(5) for one
// we cannot write.
WriteForm charsetForWriting(const QString& declaredEncoding);
QByteArray encode(const QString& text, const WriteForm& form);

// The encoding named in the XML declaration that opens the bytes (blanks may come before it);
// empty when there is none ("<?xml" followed by a blank or "?>") or it names none.
QString declaredEncoding(const QByteArray& bytes);
// Whether the bytes (after blanks) begin with an XML declaration, as declaredEncoding reads it.
bool startsWithDeclaration(const QByteArray& bytes);

// The encoding the document's declaration names; empty without one.
QString documentEncoding(XmlDocumentData& d);
// The form a save of the document writes with (throws AppError(5) like charsetForWriting).
WriteForm writeForm(XmlDocumentData& d);
// Throws AppError(5) when a save could not write the name; a document whose encoding cannot be
// written at all is left to the save to refuse.
void requireWritableName(XmlDocumentData& d, const QString& name);

// Turns the file's bytes into UTF-8 for the parser, following the byte-order mark or the
// encoding declaration; `readForm` is set when a byte-order mark (or UTF-16 without one) decided.
// On failure fills `error` (reason and, where known, the offset into the returned buffer) and
// returns false.
bool decodeForParser(
    const QByteArray& bytes, QByteArray& utf8, XmlParseError& error, std::optional<WriteForm>& readForm);

// Line and character (both from 1) of a byte offset into UTF-8 text; CR LF, CR and LF each end
// a line.
void lineColumn(const QByteArray& utf8, qint64 offset, int& line, int& column);

} // namespace XmlInternal
