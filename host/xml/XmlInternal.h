// Internals shared by the XML layer's sources: the document data that documents and node handles
// share, conversions between QString and pugixml's UTF-8 strings, and the writer and reader entry
// points. Nothing outside host/xml includes this header.
#pragma once

#include "host/xml/XmlDocument.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <pugixml.hpp>
#include <vector>

struct XmlDocumentData {
    pugi::xml_document& doc() { return *current; }

    // Empties the document for a new load. Node handles may still point into the old content
    // (a load replaces what the document holds, not the nodes handed out before), so while any
    // handle shares this data the old tree is kept until the document itself goes.
    void clear(bool handlesOut)
    {
        if (handlesOut) {
            retired.push_back(std::move(current));
            current = std::make_unique<pugi::xml_document>();
        } else {
            current->reset();
        }
    }

    std::unique_ptr<pugi::xml_document> current = std::make_unique<pugi::xml_document>();
    std::vector<std::unique_ptr<pugi::xml_document>> retired;
    XmlParseError error;
};

namespace XmlInternal {

inline QString fromPugi(const pugi::char_t* s)
{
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

// Nodes created but not (or no longer) attached somewhere live under a hidden holder element:
// pugixml has no detached nodes, and a handle must stay valid after removeChild. The holder is
// an element without a name directly under the document node; parsing never makes one.
bool isHolder(const pugi::xml_node& n);
pugi::xml_node holder(XmlDocumentData& d);

// The node's markup as text (the document node gives the whole file's text). Characters that
// `canEncode` rejects are written as character references in text and attribute values.
enum class Charset { Utf8, Win1252, Latin1, Ascii };
QString serialize(const pugi::xml_node& n, Charset charset);

// The charset a declared encoding name writes with; throws AppError(5) for one we cannot write.
Charset charsetForWriting(const QString& declaredEncoding);
QByteArray encode(const QString& text, Charset charset);

// Turns the file's bytes into UTF-8 for the parser, following the byte-order mark or the
// encoding declaration. On failure fills `error` (reason and, where known, the offset into the
// returned buffer) and returns false.
bool decodeForParser(const QByteArray& bytes, QByteArray& utf8, XmlParseError& error);

// Line and character (both from 1) of a byte offset into UTF-8 text; CR LF, CR and LF each end
// a line.
void lineColumn(const QByteArray& utf8, qint64 offset, int& line, int& column);

} // namespace XmlInternal
