// An XML document: loading from a file (Windows-1252 or UTF-8, following the byte-order mark or
// the encoding declaration), building, and saving byte-stable in the encoding it declares.
// Copies of an XmlDocument are handles on the same document.
#pragma once

#include "host/xml/XmlNode.h"

#include <QByteArray>
#include <QString>
#include <memory>

// Why the last load failed. `line` and `column` count from 1; 0 when the failure has no place
// in the text (a file that cannot be read, an empty file).
struct XmlParseError {
    // The parser's status codes; our own checks add the ones from 100 on.
    enum Code {
        None = 0,
        FileUnreadable = 2,
        UnsupportedEncoding = 100,
        BadEncodedByte = 101,
        SecondRootElement = 102,
        RepeatedAttribute = 103,
        NestedTooDeep = 104,
        MisplacedDeclaration = 105,
        BadComment = 106,
    };
    int code = None;
    QString reason;
    // The parser ran out of input before the document was complete: a file cut short.
    bool endOfInput = false;
    int line = 0;
    int column = 0;
    QString url;

    bool failed() const { return code != None; }
    // "line 3, character 14", or "start of file" when there is no place.
    QString positionText() const;
};

class XmlDocument {
public:
    XmlDocument();

    // The document node: the parent of the declaration and the root element.
    XmlNode node() const;
    // The root element; null when there is none.
    XmlNode documentElement() const;
    XmlNode appendChild(const XmlNode& child) { return node().appendChild(child); }

    // New nodes of this document, not yet attached anywhere. A name the document's encoding
    // cannot write is refused (AppError 5): names have no character references.
    XmlNode createElement(const QString& name);
    XmlNode createTextNode(const QString& text);
    XmlNode createCDataSection(const QString& text);
    XmlNode createComment(const QString& text);
    XmlNode createProcessingInstruction(const QString& target, const QString& data);
    // Appends the declaration <?xml version=".." encoding=".."?> to the document node; the
    // document is then written in that encoding.
    XmlNode appendDeclaration(const QString& version, const QString& encoding);
    // The declared encoding, empty without a declaration (the file is then written as UTF-8).
    QString encoding() const;

    // Replaces the content with the file's; false (and parseError()) when it cannot be read, is
    // not well-formed (also where the parser is lenient: a declaration not first or not written
    // "<?xml", "--" in a comment, an attribute written twice) or nests elements more than 1000
    // levels deep, and the document is then empty.
    bool load(const QString& path);
    bool loadBytes(const QByteArray& bytes, const QString& url = QString());
    const XmlParseError& parseError() const;

    // The file's bytes: the declared encoding (a file read by its byte-order mark keeps that mark
    // and encoding), characters it lacks written as character references, CR LF line ends, two
    // blanks of indent per level except inside elements that hold text. Every encoding a load
    // reads can be written: UTF-8, UTF-16, the Windows-1252 family, and any other encoding the
    // platform's converters know that writes ASCII as ASCII. Throws AppError(5) for another
    // declared encoding, or when a name holds a character the encoding lacks.
    QByteArray toBytes() const;
    // Writes toBytes() atomically (temporary file, then rename); throws AppError on failure.
    void save(const QString& path) const;
    QString xml() const;

private:
    friend class XmlNode;
    explicit XmlDocument(std::shared_ptr<XmlDocumentData> d);
    std::shared_ptr<XmlDocumentData> d;
};
