// A handle on one node of an XML document (element, text, comment, ...), speaking QString over
// the pugixml tree. Handles are cheap to copy and keep their document alive, so a node handed
// out stays valid after its document object is released; a default-constructed handle is the
// null node.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace pugi {
struct xml_node_struct;
}
struct XmlDocumentData;
class XmlDocument;

enum class XmlNodeType { Null, Document, Element, Text, CData, Comment, ProcessingInstruction, Declaration, DocType };

// Errors: every operation except isNull()/type()/comparison throws AppError(91) on the null node;
// an invalid name or a child that cannot go where it is put throws AppError(5).
class XmlNode {
public:
    XmlNode() = default;

    bool isNull() const { return mNode == nullptr; }
    explicit operator bool() const { return !isNull(); }
    XmlNodeType type() const;
    bool isElement() const { return type() == XmlNodeType::Element; }
    // Whether this is an element of that name (exact comparison), without making its name a text.
    bool isElement(const QString& name) const;
    // A text node proper; CDATA sections are not text nodes here.
    bool isText() const { return type() == XmlNodeType::Text; }

    // The element's name or the processing instruction's target; empty for other nodes.
    QString name() const;
    // The content of a text node, CDATA section, comment or processing instruction.
    QString value() const;
    void setValue(const QString& value);

    // Attributes of an element, in the order they were written or read.
    bool hasAttribute(const QString& name) const;
    // No value when the attribute is missing; an empty attribute gives the empty text.
    std::optional<QString> attribute(const QString& name) const;
    // The value as the document holds it, UTF-8, or null when the attribute is missing: for
    // readers that parse a number or a flag without making a text. Valid while the attribute
    // keeps its value and the document lives.
    const char* attributeUtf8(const QString& name) const;
    // Changes the value in place, or appends a new attribute after the others.
    void setAttribute(const QString& name, const QString& value);
    bool removeAttribute(const QString& name);
    QStringList attributeNames() const;

    XmlNode parent() const;
    XmlNode firstChild() const;
    XmlNode lastChild() const;
    XmlNode nextSibling() const;
    XmlNode previousSibling() const;
    bool hasChildNodes() const { return !firstChild().isNull(); }
    QList<XmlNode> childNodes() const;
    // Child elements, all of them or those of one name (exact comparison).
    QList<XmlNode> childElements() const;
    QList<XmlNode> childElements(const QString& name) const;
    XmlNode firstChildElement(const QString& name = QString()) const;
    // The elements of that name (exact comparison) anywhere below this node, not the node
    // itself, in document order; the walk is one pass without recursion.
    QList<XmlNode> descendantElements(const QString& name) const;
    // The first of them, or the null node.
    XmlNode firstDescendantElement(const QString& name) const;

    // Moves `child` (new, removed or attached elsewhere in the same document) to the end of this
    // node's children and returns it. A node of another document is copied in and the copy is
    // returned. The document node takes one element, comments, processing instructions and the
    // declaration; elements take everything but the document and the declaration.
    XmlNode appendChild(const XmlNode& child);
    XmlNode insertBefore(const XmlNode& child, const XmlNode& reference);
    // Detaches the child and returns it; the handle stays usable and may be appended again.
    XmlNode removeChild(const XmlNode& child);
    XmlNode appendElement(const QString& name);
    XmlNode appendText(const QString& text);

    // The text of every text node and CDATA section below this node, in document order.
    QString text() const;
    // The node as markup, in the layout the document is saved with, no characters replaced.
    QString xml() const;

    XmlDocument ownerDocument() const;

    friend bool operator==(const XmlNode& a, const XmlNode& b) { return a.mNode == b.mNode; }
    friend bool operator!=(const XmlNode& a, const XmlNode& b) { return a.mNode != b.mNode; }

private:
    friend class XmlDocument;
    friend class XmlAttributes;
    XmlNode(std::shared_ptr<XmlDocumentData> doc, pugi::xml_node_struct* node);
    XmlNode wrap(pugi::xml_node_struct* node) const;
    void check() const;

    std::shared_ptr<XmlDocumentData> mDoc;
    pugi::xml_node_struct* mNode = nullptr;
};

// Whether the text is a name XML accepts for an element or attribute.
bool Xml_IsValidName(const QString& name);
