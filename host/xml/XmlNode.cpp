/*
 * Implements node handles over a pugixml tree: each handle pairs a raw node pointer with the
 * shared document data it lives in. Lookups turn the name into UTF-8, walk the tree and wrap what
 * they find in new handles on the same data. Nodes that belong nowhere sit under a hidden holder
 * element, so walks step over it and its contents count as having no parent or siblings. Insertion
 * tests its rules before it touches the tree, then moves the node within one document or copies it
 * from another. Except for the type tests, calls on a null handle throw.
 */
#include "host/xml/XmlNode.h"

#include "host/AppError.h"
#include "host/Runtime.h"
#include "host/xml/XmlDocument.h"
#include "host/xml/XmlInternal.h"

#include <algorithm>
#include <cstring>

using XmlInternal::fromPugi;
using XmlInternal::PugiText;

namespace {

pugi::xml_node P(pugi::xml_node_struct* n)
{
    return pugi::xml_node(n);
}

// Being noreturn, it can end a switch case or a guard without a return after it.
[[noreturn]] void invalid(const QString& why)
{
    throw AppError(Rt::ErrInvalidCall, why);
}

// A node whose parent is the holder is detached: it has neither parent nor siblings.
bool detached(const pugi::xml_node& n)
{
    return XmlInternal::isHolder(n.parent());
}

// The holder is a child of the document node, so a step along that level can land on it. The walk
// goes on in the same direction and gives a null node when the siblings run out.
pugi::xml_node skipHolder(pugi::xml_node n, bool forward)
{
    while (n && XmlInternal::isHolder(n))
        n = forward ? n.next_sibling() : n.previous_sibling();
    return n;
}

// Gathers text in document order, going down into child elements; comments and processing
// instructions add nothing. For <a>x<b>y</b><!--z-->w</a> the result is "xyw".
void collectText(const pugi::xml_node& n, QString& out)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (XmlInternal::isHolder(c))
            continue;
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += fromPugi(c.value());
        else if (c.type() == pugi::node_element)
            collectText(c, out);
    }
}

bool isAncestorOrSelf(const pugi::xml_node& candidate, pugi::xml_node n)
{
    for (; n; n = n.parent())
        if (n == candidate)
            return true;
    return false;
}

// `except` lets the present root be moved within its own document without counting as a second
// one. A node from another document matches no child here, so an existing root then refuses it.
bool hasOtherRoot(const pugi::xml_node& document, const pugi::xml_node& except)
{
    for (pugi::xml_node c = document.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && !XmlInternal::isHolder(c) && c != except)
            return true;
    return false;
}

// Calls `visit` with each element named `name` below `top` in document order, until it returns
// false. The holder of detached nodes is passed over with what it holds.
template <class Visit> void forEachDescendant(const pugi::xml_node& top, const char* name, Visit&& visit)
{
    pugi::xml_node n = top.first_child();
    while (n) {
        const bool element = n.type() == pugi::node_element && !XmlInternal::isHolder(n);
        if (element && std::strcmp(n.name(), name) == 0 && !visit(n.internal_object()))
            return;
        if (element && n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs until a node has a next sibling, but never past `top`, whose own siblings lie
        // outside the search. With a holding b and d, and b holding c: after c it climbs to b and
        // goes on to d; after d it climbs to a and ends.
        while (n != top && !n.next_sibling())
            n = n.parent();
        if (n == top)
            return;
        n = n.next_sibling();
    }
}

} // namespace

bool Xml_IsValidName(const QString& name)
{
    if (name.isEmpty())
        return false;
    // Nearly every name the program writes is plain ASCII: a letter, "_" or ":" first, then
    // those, digits, "-" and ".". The character classes below give the same answer for ASCII.
    const char16_t* u = reinterpret_cast<const char16_t*>(name.constData());
    const qsizetype n = name.size();
    auto asciiStart
        = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':'; };
    // The empty name is already refused, so u[0] can be read. "a-1" passes, while "1a" and "-a"
    // fail on their first character.
    if (std::all_of(u, u + n, [](char16_t c) { return c < 0x80; }))
        return asciiStart(u[0]) && std::all_of(u + 1, u + n, [&](char16_t c) {
            return asciiStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
        });
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // Tests run per UTF-16 unit, and half of a surrogate pair has no letter class of its own,
        // so surrogates are accepted by position: after the first unit only. Digits, combining
        // marks and U+00B7 are likewise refused in first place.
        const bool start = c.isLetter() || c == u'_' || c == u':' || (c.isSurrogate() && i > 0);
        const bool rest
            = start || c.isDigit() || c == u'-' || c == u'.' || c == QChar(0xB7) || c.isMark() || c.isSurrogate();
        if (i == 0 ? !start : !rest)
            return false;
    }
    return true;
}

// A null node drops the document as well, so a null handle keeps no document data alive.
XmlNode::XmlNode(std::shared_ptr<XmlDocumentData> doc, pugi::xml_node_struct* node)
    : mDoc(node ? std::move(doc) : nullptr)
    , mNode(node)
{
}

// Accepts null, so a search that found nothing can be passed straight through and becomes a null
// handle.
XmlNode XmlNode::wrap(pugi::xml_node_struct* node) const
{
    return XmlNode(mDoc, node);
}

void XmlNode::check() const
{
    if (!mNode)
        throw AppError(Rt::ErrObjectNotSet);
}

// Works without check(): pugixml reports a null type for a null pointer, which ends in the default
// case.
XmlNodeType XmlNode::type() const
{
    switch (P(mNode).type()) {
    case pugi::node_document:
        return XmlNodeType::Document;
    case pugi::node_element:
        return XmlNodeType::Element;
    case pugi::node_pcdata:
        return XmlNodeType::Text;
    case pugi::node_cdata:
        return XmlNodeType::CData;
    case pugi::node_comment:
        return XmlNodeType::Comment;
    case pugi::node_pi:
        return XmlNodeType::ProcessingInstruction;
    case pugi::node_declaration:
        return XmlNodeType::Declaration;
    case pugi::node_doctype:
        return XmlNodeType::DocType;
    default:
        return XmlNodeType::Null;
    }
}

QString XmlNode::name() const
{
    check();
    const pugi::xml_node n = P(mNode);
    switch (n.type()) {
    case pugi::node_element:
    case pugi::node_pi:
    case pugi::node_declaration:
        return fromPugi(n.name());
    default:
        return QString();
    }
}

// A null handle answers false instead of throwing, because the type test fails before any name is
// compared.
bool XmlNode::isElement(const QString& name) const
{
    const pugi::xml_node n = P(mNode);
    return n.type() == pugi::node_element && std::strcmp(n.name(), PugiText(name).c_str()) == 0;
}

QString XmlNode::value() const
{
    check();
    const pugi::xml_node n = P(mNode);
    switch (n.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi:
    case pugi::node_doctype:
        return fromPugi(n.value());
    // pugixml keeps a declaration's content as attributes, so the value is put together from them,
    // for example version="1.0" encoding="UTF-8".
    case pugi::node_declaration: {
        QStringList parts;
        for (const pugi::xml_attribute& a : n.attributes())
            parts << fromPugi(a.name()) + QLatin1String("=\"") + fromPugi(a.value()) + u'"';
        return parts.join(u' ');
    }
    default:
        return QString();
    }
}

// Narrower than value(): a declaration or doctype can be read there but is refused here, as are
// elements and the document node.
void XmlNode::setValue(const QString& value)
{
    check();
    pugi::xml_node n = P(mNode);
    switch (n.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi:
        n.set_value(PugiText(value).c_str());
        return;
    default:
        invalid(QStringLiteral("This node holds no value of its own"));
    }
}

bool XmlNode::hasAttribute(const QString& name) const
{
    return attribute(name).has_value();
}

std::optional<QString> XmlNode::attribute(const QString& name) const
{
    check();
    const pugi::xml_attribute a = P(mNode).attribute(PugiText(name).c_str());
    // No value means the attribute is missing; one that is present but empty gives an empty
    // string.
    if (!a)
        return std::nullopt;
    return fromPugi(a.value());
}

// Returns pugixml's own storage without a copy, so the pointer must not be kept once the attribute
// is changed or removed or the tree is gone. Null means missing, "" means empty.
const char* XmlNode::attributeUtf8(const QString& name) const
{
    check();
    const pugi::xml_attribute a = P(mNode).attribute(PugiText(name).c_str());
    return a ? a.value() : nullptr;
}

void XmlNode::setAttribute(const QString& name, const QString& value)
{
    check();
    pugi::xml_node n = P(mNode);
    if (n.type() != pugi::node_element)
        invalid(QStringLiteral("Only elements carry attributes"));
    const PugiText key(name);
    // A plain ASCII name passes both the validity and the encoding test, so this one answer spares
    // the two slower checks.
    const bool asciiName = key.isAsciiName();
    if (!asciiName && !Xml_IsValidName(name))
        invalid(QLatin1String("Invalid attribute name: ") + name);
    const char* k = key.c_str();
    pugi::xml_attribute a = n.attribute(k);
    // Only a name new to the element is tested against the document's encoding, and before the
    // attribute is added, so a refusal leaves the element as it was. The value needs no such test:
    // characters the encoding lacks are saved as character references.
    if (!a) {
        if (!asciiName)
            XmlInternal::requireWritableName(*mDoc, name);
        a = n.append_attribute(k);
    }
    a.set_value(PugiText(value).c_str());
}

bool XmlNode::removeAttribute(const QString& name)
{
    check();
    return P(mNode).remove_attribute(PugiText(name).c_str());
}

QStringList XmlNode::attributeNames() const
{
    check();
    QStringList names;
    for (const pugi::xml_attribute& a : P(mNode).attributes())
        names << fromPugi(a.name());
    return names;
}

XmlNode XmlNode::parent() const
{
    check();
    const pugi::xml_node n = P(mNode);
    // Without this the caller would be handed the hidden holder as a parent.
    if (detached(n))
        return XmlNode();
    return wrap(n.parent().internal_object());
}

XmlNode XmlNode::firstChild() const
{
    check();
    return wrap(skipHolder(P(mNode).first_child(), true).internal_object());
}

XmlNode XmlNode::lastChild() const
{
    check();
    return wrap(skipHolder(P(mNode).last_child(), false).internal_object());
}

XmlNode XmlNode::nextSibling() const
{
    check();
    const pugi::xml_node n = P(mNode);
    // Neighbours under the holder are unrelated detached nodes and must not show up as siblings.
    if (detached(n))
        return XmlNode();
    return wrap(skipHolder(n.next_sibling(), true).internal_object());
}

XmlNode XmlNode::previousSibling() const
{
    check();
    const pugi::xml_node n = P(mNode);
    if (detached(n))
        return XmlNode();
    return wrap(skipHolder(n.previous_sibling(), false).internal_object());
}

// The list is complete before it is returned, so a caller may move or remove the nodes while going
// through it.
QList<XmlNode> XmlNode::childNodes() const
{
    check();
    QList<XmlNode> list;
    for (pugi::xml_node c = P(mNode).first_child(); c; c = c.next_sibling())
        if (!XmlInternal::isHolder(c))
            list << wrap(c.internal_object());
    return list;
}

QList<XmlNode> XmlNode::childElements() const
{
    check();
    QList<XmlNode> list;
    for (pugi::xml_node c = P(mNode).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && !XmlInternal::isHolder(c))
            list << wrap(c.internal_object());
    return list;
}

QList<XmlNode> XmlNode::childElements(const QString& name) const
{
    check();
    QList<XmlNode> list;
    const PugiText key(name);
    for (pugi::xml_node c = P(mNode).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && !XmlInternal::isHolder(c) && std::strcmp(key.c_str(), c.name()) == 0)
            list << wrap(c.internal_object());
    return list;
}

XmlNode XmlNode::firstChildElement(const QString& name) const
{
    check();
    const PugiText key(name);
    // An empty name matches the first element of any name, unlike childElements(name), which
    // compares it literally.
    for (pugi::xml_node c = P(mNode).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && !XmlInternal::isHolder(c)
            && (name.isEmpty() || std::strcmp(key.c_str(), c.name()) == 0))
            return wrap(c.internal_object());
    return XmlNode();
}

QList<XmlNode> XmlNode::descendantElements(const QString& name) const
{
    check();
    QList<XmlNode> list;
    const PugiText key(name);
    forEachDescendant(P(mNode), key.c_str(), [&](pugi::xml_node_struct* e) {
        list << wrap(e);
        return true;
    });
    return list;
}

XmlNode XmlNode::firstDescendantElement(const QString& name) const
{
    check();
    pugi::xml_node_struct* found = nullptr;
    const PugiText key(name);
    // Returning false stops the walk at the first match; without a match `found` stays null and
    // the result is a null handle.
    forEachDescendant(P(mNode), key.c_str(), [&](pugi::xml_node_struct* e) {
        found = e;
        return false;
    });
    return wrap(found);
}

XmlNode XmlNode::appendChild(const XmlNode& child)
{
    return insertBefore(child, XmlNode());
}

// A null `reference` is allowed and means the end of the child list, which is how appendChild uses
// it. Callers should go on with the returned handle, since for a node from another document it
// differs from `child`.
XmlNode XmlNode::insertBefore(const XmlNode& child, const XmlNode& reference)
{
    check();
    child.check();
    pugi::xml_node self = P(mNode);
    const pugi::xml_node c = P(child.mNode);
    const pugi::xml_node ref = P(reference.mNode);
    const pugi::xml_node_type ct = c.type();

    switch (self.type()) {
    case pugi::node_element:
        if (ct == pugi::node_document || ct == pugi::node_declaration || ct == pugi::node_doctype)
            invalid(QStringLiteral("This node cannot be placed inside an element"));
        break;
    case pugi::node_document:
        if (ct == pugi::node_pcdata || ct == pugi::node_cdata || ct == pugi::node_document)
            invalid(QStringLiteral("Text cannot be placed outside the root element"));
        if (ct == pugi::node_element && hasOtherRoot(self, c))
            invalid(QStringLiteral("The document already has a root element"));
        break;
    default:
        invalid(QStringLiteral("This node cannot hold children"));
    }
    // The parent test also refuses references that are detached, nested deeper or from another
    // document. The holder does have the document as parent, so it is ruled out separately.
    if (ref && (ref.parent() != self || XmlInternal::isHolder(ref)))
        invalid(QStringLiteral("The reference node is not a child of this node"));
    // The node is already in its place, and it cannot be moved in front of itself.
    if (ref == c)
        return child;

    // pugixml cannot move nodes between documents, so a deep copy is inserted. The original stays
    // where it was, and `child` still points to it.
    if (child.mDoc != mDoc) {
        const pugi::xml_node copy = ref ? self.insert_copy_before(c, ref) : self.append_copy(c);
        if (!copy)
            invalid(QStringLiteral("The node cannot be copied here"));
        return wrap(copy.internal_object());
    }
    // A node without children (text, a new element) can hold no other node than itself.
    if (c == self || (c.first_child() && isAncestorOrSelf(c, self)))
        invalid(QStringLiteral("A node cannot be placed inside itself"));
    const pugi::xml_node moved = ref ? self.insert_move_before(c, ref) : self.append_move(c);
    // Sharing the document data is not enough: a handle from before a reload points into a retired
    // tree, and pugixml refuses to move between trees.
    if (!moved)
        invalid(QStringLiteral("The node cannot be placed here"));
    return wrap(moved.internal_object());
}

XmlNode XmlNode::removeChild(const XmlNode& child)
{
    check();
    child.check();
    const pugi::xml_node c = P(child.mNode);
    if (c.parent() != P(mNode) || XmlInternal::isHolder(c))
        invalid(QStringLiteral("The node is not a child of this node"));
    // Moving the node under the holder instead of deleting it keeps it and its subtree alive, so
    // `child` stays valid and can be inserted again. The move fails for a node in a tree that a
    // reload has retired.
    if (!XmlInternal::holder(*mDoc).append_move(c))
        invalid(QStringLiteral("The node belongs to content the document no longer holds"));
    return child;
}

XmlNode XmlNode::appendElement(const QString& name)
{
    check();
    // The new element belongs to the same document data, so appending takes the move path. On a
    // document node that already has a root, appendChild throws.
    return appendChild(ownerDocument().createElement(name));
}

XmlNode XmlNode::appendText(const QString& text)
{
    check();
    return appendChild(ownerDocument().createTextNode(text));
}

QString XmlNode::text() const
{
    check();
    const pugi::xml_node n = P(mNode);
    // Text and CDATA nodes have no children to collect from, so their own value is returned.
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
        return fromPugi(n.value());
    QString out;
    collectText(n, out);
    return out;
}

QString XmlNode::xml() const
{
    check();
    // The default form is UTF-8 without a byte-order mark, whatever encoding the document
    // declares, so no character has to be replaced for lack of room in the character set.
    return XmlInternal::serialize(P(mNode), XmlInternal::WriteForm());
}

XmlDocument XmlNode::ownerDocument() const
{
    check();
    // The result shares this node's data and is not a copy, so changes through either are seen by
    // both.
    return XmlDocument(mDoc);
}
