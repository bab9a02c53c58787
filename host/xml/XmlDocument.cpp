#include "host/xml/XmlDocument.h"
#include "host/SaveFile.h"

#include "host/AppError.h"
#include "host/Runtime.h"
#include "host/xml/XmlInternal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <cstring>
#include <string_view>
#include <unordered_set>

using XmlInternal::fromPugi;
using XmlInternal::toPugi;

namespace {

// Comments, processing instructions, the declaration and the DOCTYPE are kept so that a file
// saves back as it was read. Whitespace-only text is dropped (it is the indent between elements);
// the writer protects whitespace-only text of our own with a character reference.
constexpr unsigned kParseOptions
    = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;

// Elements nested deeper than this are refused: the writer and the readers of the tree walk it
// recursively, and no file of the program comes near it.
constexpr int kMaxDepth = 1000;

// What pugixml accepts but a well-formed document does not have (an attribute written twice on
// one element, "--" inside a comment or "-" at its end), and nesting beyond kMaxDepth. A save
// could not write these back as they were read. Walks the nodes in document order without
// recursion; returns the first offending node, or null.
enum class TreeFault { None, TooDeep, RepeatedAttribute, BadComment };

// The name of the first attribute written a second time on the element, or null. An element
// carries a handful of attributes, compared pairwise without allocating; a long list goes
// through a set, so a hostile file stays linear.
const char* repeatedAttribute(const pugi::xml_node& element)
{
    constexpr int kPairwise = 16;
    const char* names[kPairwise];
    int count = 0;
    for (const pugi::xml_attribute& a : element.attributes()) {
        if (count == kPairwise) {
            std::unordered_set<std::string_view> seen(names, names + count);
            for (pugi::xml_attribute b = a; b; b = b.next_attribute())
                if (!seen.insert(b.name()).second)
                    return b.name();
            return nullptr;
        }
        for (int i = 0; i < count; ++i)
            if (std::strcmp(names[i], a.name()) == 0)
                return a.name();
        names[count++] = a.name();
    }
    return nullptr;
}

pugi::xml_node findTreeFault(const pugi::xml_node& doc, QString& name, TreeFault& fault)
{
    int depth = 0;
    pugi::xml_node c = doc.first_child();
    while (c) {
        if (c.type() == pugi::node_comment) {
            const QByteArrayView text(c.value());
            if (text.contains("--") || text.endsWith('-')) {
                fault = TreeFault::BadComment;
                return c;
            }
        }
        if (c.type() == pugi::node_element) {
            if (depth >= kMaxDepth) {
                fault = TreeFault::TooDeep;
                return c;
            }
            if (const char* repeated = repeatedAttribute(c)) {
                name = QString::fromUtf8(repeated);
                fault = TreeFault::RepeatedAttribute;
                return c;
            }
            if (c.first_child()) {
                c = c.first_child();
                ++depth;
                continue;
            }
        }
        while (c && !c.next_sibling() && c.parent() != doc) {
            c = c.parent();
            --depth;
        }
        c = c.next_sibling();
    }
    fault = TreeFault::None;
    return pugi::xml_node();
}

int saveErrorNumber(const QFileDevice& f, const QString& path)
{
    switch (f.error()) {
    case QFileDevice::PermissionsError:
        return Rt::ErrPermissionDenied;
    case QFileDevice::OpenError:
        return QFileInfo(QFileInfo(path).absolutePath()).isDir() ? Rt::ErrPathFileAccess : Rt::ErrPathNotFound;
    default:
        return Rt::ErrDeviceIO;
    }
}

} // namespace

QString XmlParseError::positionText() const
{
    if (line <= 0)
        return QStringLiteral("start of file");
    return QLatin1String("line ") + QString::number(line) + QLatin1String(", character ") + QString::number(column);
}

XmlDocument::XmlDocument()
    : d(std::make_shared<XmlDocumentData>())
{
}

XmlDocument::XmlDocument(std::shared_ptr<XmlDocumentData> data)
    : d(std::move(data))
{
}

XmlNode XmlDocument::node() const
{
    return XmlNode(d, d->doc().internal_object());
}

XmlNode XmlDocument::documentElement() const
{
    return node().firstChildElement();
}

XmlNode XmlDocument::createElement(const QString& name)
{
    const XmlInternal::PugiText text(name);
    if (!text.isAsciiName()) {
        if (!Xml_IsValidName(name))
            throw AppError(Rt::ErrInvalidCall, QLatin1String("Invalid element name: ") + name);
        XmlInternal::requireWritableName(*d, name);
    }
    pugi::xml_node n = XmlInternal::holder(*d).append_child(pugi::node_element);
    n.set_name(text.c_str());
    return XmlNode(d, n.internal_object());
}

XmlNode XmlDocument::createTextNode(const QString& text)
{
    pugi::xml_node n = XmlInternal::holder(*d).append_child(pugi::node_pcdata);
    n.set_value(XmlInternal::PugiText(text).c_str());
    return XmlNode(d, n.internal_object());
}

XmlNode XmlDocument::createCDataSection(const QString& text)
{
    pugi::xml_node n = XmlInternal::holder(*d).append_child(pugi::node_cdata);
    n.set_value(toPugi(text).constData());
    return XmlNode(d, n.internal_object());
}

XmlNode XmlDocument::createComment(const QString& text)
{
    pugi::xml_node n = XmlInternal::holder(*d).append_child(pugi::node_comment);
    n.set_value(toPugi(text).constData());
    return XmlNode(d, n.internal_object());
}

XmlNode XmlDocument::createProcessingInstruction(const QString& target, const QString& data)
{
    if (!Xml_IsValidName(target) || target.compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
        throw AppError(Rt::ErrInvalidCall, QLatin1String("Invalid processing instruction target: ") + target);
    XmlInternal::requireWritableName(*d, target);
    pugi::xml_node n = XmlInternal::holder(*d).append_child(pugi::node_pi);
    n.set_name(toPugi(target).constData());
    n.set_value(toPugi(data).constData());
    return XmlNode(d, n.internal_object());
}

XmlNode XmlDocument::appendDeclaration(const QString& version, const QString& encoding)
{
    pugi::xml_node decl;
    for (pugi::xml_node c = d->doc().first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_declaration)
            decl = c;
    if (!decl)
        decl = d->doc().prepend_child(pugi::node_declaration);
    decl.remove_attributes();
    d->readForm.reset(); // the document is now written as the new declaration says
    decl.append_attribute("version").set_value(toPugi(version).constData());
    if (!encoding.isEmpty())
        decl.append_attribute("encoding").set_value(toPugi(encoding).constData());
    return XmlNode(d, decl.internal_object());
}

QString XmlDocument::encoding() const
{
    return XmlInternal::documentEncoding(*d);
}

bool XmlDocument::load(const QString& path)
{
    const QString url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        d->clear(d.use_count() > 1);
        d->error = XmlParseError();
        d->error.code = XmlParseError::FileUnreadable;
        d->error.reason = QLatin1String("The file cannot be read: ") + f.errorString();
        d->error.url = url;
        return false;
    }
    return loadBytes(f.readAll(), url);
}

bool XmlDocument::loadBytes(const QByteArray& bytes, const QString& url)
{
    d->clear(d.use_count() > 1);
    d->error = XmlParseError();
    d->error.url = url;

    QByteArray utf8;
    if (!XmlInternal::decodeForParser(bytes, utf8, d->error, d->readForm))
        return false;

    auto fail = [&](int code, const QString& reason, qint64 offset) {
        d->doc().reset();
        d->holderNode = nullptr;
        d->error.code = code;
        d->error.reason = reason;
        XmlInternal::lineColumn(utf8, offset, d->error.line, d->error.column);
        return false;
    };

    const pugi::xml_parse_result result
        = d->doc().load_buffer(utf8.constData(), size_t(utf8.size()), kParseOptions, pugi::encoding_utf8);
    if (!result) {
        // Whatever the parser calls it, an error after which no tag closes is the document
        // ending too soon: a file cut short in a tag, a value, a character reference or the
        // text between elements (the parser stops at the last character then). A file broken
        // inside goes on with complete tags after the failure.
        d->error.endOfInput = utf8.indexOf('>', qMin<qsizetype>(result.offset + 1, utf8.size())) < 0;
        return fail(result.status, QString::fromUtf8(result.description()), result.offset);
    }

    // The declaration the parser found must be the one the bytes were decoded by: first in the
    // file, named exactly "xml" (the parser also takes "<?XML"), naming the same encoding.
    for (pugi::xml_node c = d->doc().first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_declaration)
            continue;
        pugi::xml_attribute encoding = c.attribute("encoding");
        const QString encodingName = fromPugi(encoding.value()).trimmed();
        const bool sameEncoding = d->readForm || encodingName == XmlInternal::declaredEncoding(bytes);
        if (c != d->doc().first_child() || std::strcmp(c.name(), "xml") != 0
            || !XmlInternal::startsWithDeclaration(utf8) || !sameEncoding)
            return fail(XmlParseError::MisplacedDeclaration,
                QStringLiteral("The XML declaration must come first in the file, written \"<?xml\""), c.offset_debug());
        // The name is read without the blanks around it, so it is kept so: written back with
        // them, control characters among them would become references that name no encoding.
        if (encoding && encodingName != fromPugi(encoding.value()))
            encoding.set_value(encodingName.toUtf8().constData());
    }

    int roots = 0;
    for (pugi::xml_node c = d->doc().first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && ++roots == 2)
            return fail(XmlParseError::SecondRootElement,
                QLatin1String("Only one top level element is allowed; a second one begins here: <") + fromPugi(c.name())
                    + u'>',
                c.offset_debug() - 1); // the offset of the name, after "<"
    QString attributeName;
    TreeFault kind = TreeFault::None;
    const pugi::xml_node fault = findTreeFault(d->doc(), attributeName, kind);
    if (kind == TreeFault::BadComment)
        return fail(XmlParseError::BadComment, QStringLiteral("A comment may not hold \"--\" nor end in \"-\""),
            fault.offset_debug());
    if (kind == TreeFault::TooDeep)
        return fail(XmlParseError::NestedTooDeep,
            QLatin1String("Elements are nested more than ") + QString::number(kMaxDepth)
                + QLatin1String(" levels deep"),
            fault.offset_debug() - 1);
    if (kind == TreeFault::RepeatedAttribute)
        return fail(XmlParseError::RepeatedAttribute,
            QLatin1String("The attribute ") + attributeName + QLatin1String(" is written twice on <")
                + fromPugi(fault.name()) + u'>',
            fault.offset_debug() - 1);
    return true;
}

const XmlParseError& XmlDocument::parseError() const
{
    return d->error;
}

QByteArray XmlDocument::toBytes() const
{
    const XmlInternal::WriteForm form = XmlInternal::writeForm(*d);
    return XmlInternal::serializeBytes(d->doc(), form);
}

void XmlDocument::save(const QString& path) const
{
    const QByteArray bytes = toBytes();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw AppError(saveErrorNumber(f, path), path + QLatin1String(": ") + f.errorString());
    if (f.write(bytes) != bytes.size() || !commitWhole(f))
        throw AppError(saveErrorNumber(f, path), path + QLatin1String(": ") + f.errorString());
}

QString XmlDocument::xml() const
{
    return XmlInternal::serialize(d->doc(), XmlInternal::WriteForm());
}
