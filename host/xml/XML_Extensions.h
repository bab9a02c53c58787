// The XML helpers every file format of the program is written and read with: a new document
// with its declaration, elements holding a text, typed attribute readers with defaults, Boolean
// attributes as "True"/"False", the text of an element, loading a file's root element with the
// user-facing error box, property files, and name/value dictionaries held as child elements.
//
// Attribute readers: a missing attribute gives the default; an empty one gives the empty text
// (text reader) or the default (Boolean and number readers). A value that does not convert throws
// AppError(13), a number out of range AppError(6); the caller's own handling reports it.
#pragma once

#include "host/xml/TextDictionary.h"
#include "host/xml/XmlDocument.h"

#include <QString>
#include <cstdint>

class Prompter;
#include <optional>
#include <vector>

// A document holding only the declaration version 1.0, encoding windows-1252. The argument is
// not used: every document made here declares and is written in windows-1252.
XmlDocument XML_NewDocument(const QString& charset);
// A new element of the document, unattached, whose one child is a text node holding the text
// (also when the text is empty).
XmlNode XML_NewTextElement(XmlDocument& document, const QString& name, const QString& text);

bool XML_GetBoolAttribute(const XmlNode& element, const QString& name, bool defaultValue);
QString XML_BoolText(bool value);
void XML_SetBoolAttribute(XmlNode element, const QString& name, bool value);
int16_t XML_GetIntAttribute(const XmlNode& element, const QString& name, int16_t defaultValue);
QString XML_GetStrAttribute(const XmlNode& element, const QString& name, const QString& defaultValue);
int32_t XML_GetLongAttribute(const XmlNode& element, const QString& name, int32_t defaultValue);
// The attributes of one element taken in one pass, for a reader that asks for many of them (a
// question asks for some twenty of an element that carries a few): the readers below give the
// same results as those above, found without a search of the element per name. Names are ASCII.
// Holds the element's document; valid while the element's attributes do not change.
class XmlAttributes {
public:
    explicit XmlAttributes(const XmlNode& element);
    // The value as the document holds it (UTF-8), or null when the attribute is missing.
    const char* value(const char* name) const;

private:
    struct Entry {
        const char* name;
        const char* value;
    };
    XmlNode mElement;
    Entry mInline[16];
    std::vector<Entry> mMore; // beyond sixteen attributes
    int mCount = 0;
};
bool XML_GetBoolAttribute(const XmlAttributes& attributes, const char* name, bool defaultValue);
int16_t XML_GetIntAttribute(const XmlAttributes& attributes, const char* name, int16_t defaultValue);
QString XML_GetStrAttribute(const XmlAttributes& attributes, const char* name, const QString& defaultValue);

// The value of the element's first child that is a text node (CDATA, comments and elements are
// passed over); the default when there is none.
QString XML_GetText(const XmlNode& element, const QString& defaultValue);

// Loads the file and hands back its root element (of any name). A missing file or one that is
// not well-formed XML shows a "File Error" box through `prompts` and gives false with a null root;
// other failures are reported as "XML_LoadRootElement".
bool XML_LoadRootElement(Prompter& prompts, const QString& path, XmlNode& root);
// A property file: root "Messages", children "Property" with the attributes name and value.
// No value on failure (a box through `prompts` for a file that cannot be loaded or has another
// root; a report as "XML_LoadProperties" for a Property without name or value, a repeated name,
// or a child of the root that is not an element).
std::optional<TextDictionary> XML_LoadProperties(Prompter& prompts, const QString& path);
// The children of the element named `childName` (exact): attribute name as key, text as item.
// No value, and a report as "XML_LoadDictionary", for a missing name, a repeated name or a
// child that is not an element.
std::optional<TextDictionary> XML_LoadDictionary(const XmlNode& element, const QString& childName);
// Appends one element named `childName` per key, in the dictionary's order, with attribute name
// and the item as text. A failure is reported as "XML_SaveDictionary"; elements appended before
// it stay.
void XML_SaveDictionary(
    XmlDocument& document, XmlNode parent, const QString& childName, const TextDictionary& dictionary);

// The product's short name in the property-file message; the branding sets it when it loads.
void XML_SetProductNameShort(const QString& name);
