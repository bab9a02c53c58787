/*
 * Turns XML attributes and texts into Booleans, whole numbers and strings, and moves name/item
 * dictionaries in and out of elements. The Boolean and number getters work on the attribute's
 * UTF-8, answer the default for an absent or empty value, try the common spellings first and fall
 * back on a full conversion that throws on a mismatch. The loaders and the dictionary writer do
 * their work inside guarded, while the getters let an AppError go to their caller.
 * XML_LoadProperties builds on XML_LoadRootElement, which tells the user about a file it cannot
 * find or parse.
 */
#include "host/xml/XML_Extensions.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/xml/XmlInternal.h"

#include <QFileInfo>
#include <cstring>

namespace {

const QLatin1String kCrLf("\r\n");
const QString kFileError = QStringLiteral("File Error");

// The reference lets XML_SetProductNameShort replace the name for later messages.
QString& productNameShort()
{
    static QString name = QStringLiteral("Quorvex");
    return name;
}

// A text as a number the way the runtime converts it: blanks around it, "," grouping, a
// fraction, an exponent and the "&H"/"&O" forms are accepted; anything else is a type mismatch,
// and a number beyond the range of a double the overflow error (as one beyond 16 or 32 bits is
// for the whole-number readers).
double toNumber(const QString& text)
{
    // Nearly every stored number is a plain integer: up to nine digits, perhaps after "-".
    const qsizetype n = text.size();
    // A lone "-" keeps start at 0, fails the digit loop and is left to Rt::isNumeric.
    const qsizetype start = n > 1 && text.at(0) == u'-' ? 1 : 0;
    // Nine digits reach at most 999999999, which fits an int; a tenth could overflow it. "-42"
    // gives start 1 and value 42, returned as -42, while "12a" stops at the letter and takes the
    // long way.
    if (n > start && n - start <= 9) {
        int value = 0;
        qsizetype i = start;
        for (; i < n && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i)
            value = value * 10 + (text.at(i).unicode() - u'0');
        if (i == n)
            return start ? -double(value) : double(value);
    }
    if (!Rt::isNumeric(text))
        throw AppError(Rt::ErrTypeMismatch);
    QString digits = text;
    digits.remove(u',');
    return Rt::val(digits);
}

// An attribute's UTF-8 value as toNumber reads it; a plain integer is read without making a text.
double numberOf(const char* utf8)
{
    const char* p = utf8[0] == '-' && utf8[1] != 0 ? utf8 + 1 : utf8;
    int value = 0;
    int digits = 0;
    // Stopping after nine digits protects value from overflow. With "1234567890" the loop ends on
    // the last 0, so the end test below fails and toNumber reads the whole text again.
    for (; *p >= '0' && *p <= '9' && digits < 9; ++p, ++digits)
        value = value * 10 + (*p - '0');
    if (*p == 0 && digits > 0)
        return utf8[0] == '-' ? -double(value) : double(value);
    return toNumber(XmlInternal::fromPugi(utf8));
}

// A text as a Boolean the way the runtime converts it: "true"/"false" in any letter case, or a
// number (0 is false).
bool toBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (!Rt::isNumeric(t))
        throw AppError(Rt::ErrTypeMismatch);
    // Only "is it 0" is asked: a number beyond the range of a double is not.
    QString digits = t;
    digits.remove(u',');
    return Rt::valUnbounded(digits) != 0.0;
}

// Stops a dictionary load at a stray child instead of skipping it; the message names the parent.
[[noreturn]] void notAnElement(const XmlNode& node, const XmlNode& parent)
{
    throw AppError(Rt::ErrTypeMismatch,
        QLatin1String("<") + parent.name() + QLatin1String("> holds a child that is not an element"));
}

} // namespace

void XML_SetProductNameShort(const QString& name)
{
    productNameShort() = name;
}

XmlDocument XML_NewDocument(const QString& charset)
{
    Q_UNUSED(charset);
    XmlDocument doc;
    // The declaration says windows-1252 whatever charset the caller names.
    doc.appendDeclaration(QStringLiteral("1.0"), QStringLiteral("windows-1252"));
    return doc;
}

XmlNode XML_NewTextElement(XmlDocument& document, const QString& name, const QString& text)
{
    // The element is returned without a parent, so the caller can still set attributes and must
    // append it itself.
    XmlNode element = document.createElement(name);
    element.appendChild(document.createTextNode(text));
    return element;
}

namespace {

// The readers on the document's UTF-8: the two words the program writes and plain integers need
// no text made.
bool boolOf(const char* v, bool defaultValue)
{
    // An empty value counts as absent, so it never reaches the conversion and its type mismatch.
    if (!v || !*v)
        return defaultValue;
    // These exact spellings are the ones XML_BoolText writes and must stay in step with it; "true"
    // or "-1" goes on to toBool.
    if (std::strcmp(v, "True") == 0)
        return true;
    if (std::strcmp(v, "False") == 0)
        return false;
    return toBool(XmlInternal::fromPugi(v));
}

int16_t int16Of(const char* v, int16_t defaultValue)
{
    // The value passes through a double first, so 70000 is read whole and then refused by
    // Rt::toInt16 as an overflow.
    return !v || !*v ? defaultValue : Rt::toInt16(numberOf(v));
}

} // namespace

XmlAttributes::XmlAttributes(const XmlNode& element)
    : mElement(element)
{
    element.check();
    // The entries hold pugi's own pointers, not copies, so changing the element's attributes
    // afterwards can leave them stale.
    for (const pugi::xml_attribute& a : pugi::xml_node(element.mNode).attributes()) {
        const Entry e { a.name(), a.value() };
        // The first 16 attributes need no allocation; the 17th has index 16 and becomes mMore[0].
        // value() splits at the same number, so change both together.
        if (mCount < 16)
            mInline[mCount] = e;
        else
            mMore.push_back(e);
        ++mCount;
    }
}

const char* XmlAttributes::value(const char* name) const
{
    // The first of a repeated name, as a search of the element finds it.
    for (int i = 0; i < mCount; ++i) {
        const Entry& e = i < 16 ? mInline[i] : mMore[size_t(i - 16)];
        // Comparing the first characters spares most strcmp calls.
        if (e.name[0] == name[0] && std::strcmp(e.name, name) == 0)
            return e.value;
    }
    return nullptr;
}

bool XML_GetBoolAttribute(const XmlAttributes& attributes, const char* name, bool defaultValue)
{
    return boolOf(attributes.value(name), defaultValue);
}

int16_t XML_GetIntAttribute(const XmlAttributes& attributes, const char* name, int16_t defaultValue)
{
    return int16Of(attributes.value(name), defaultValue);
}

QString XML_GetStrAttribute(const XmlAttributes& attributes, const char* name, const QString& defaultValue)
{
    const char* v = attributes.value(name);
    // Only an absent attribute gives the default here; an empty one is returned as the empty text.
    return v ? XmlInternal::fromPugi(v) : defaultValue;
}

bool XML_GetBoolAttribute(const XmlNode& element, const QString& name, bool defaultValue)
{
    return boolOf(element.attributeUtf8(name), defaultValue);
}

QString XML_BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

void XML_SetBoolAttribute(XmlNode element, const QString& name, bool value)
{
    // The node is taken by value, as a handle: setting through the copy changes the document's
    // element.
    element.setAttribute(name, XML_BoolText(value));
}

int16_t XML_GetIntAttribute(const XmlNode& element, const QString& name, int16_t defaultValue)
{
    return int16Of(element.attributeUtf8(name), defaultValue);
}

QString XML_GetStrAttribute(const XmlNode& element, const QString& name, const QString& defaultValue)
{
    return element.attribute(name).value_or(defaultValue);
}

int32_t XML_GetLongAttribute(const XmlNode& element, const QString& name, int32_t defaultValue)
{
    const char* v = element.attributeUtf8(name);
    if (!v || !*v)
        return defaultValue;
    return Rt::toInt32(numberOf(v));
}

QString XML_GetText(const XmlNode& element, const QString& defaultValue)
{
    // Only direct children are looked at, and the first text wins: <a>x<b/>y</a> gives "x".
    for (XmlNode c = element.firstChild(); c; c = c.nextSibling())
        if (c.isText())
            return c.value();
    return defaultValue;
}

bool XML_LoadRootElement(Prompter& prompts, const QString& path, XmlNode& root)
{
    // Cleared first, so a failed load never leaves the caller with the root of an earlier
    // document.
    root = XmlNode();
    return guarded(QStringLiteral("XML_LoadRootElement"), false, [&] {
        const QFileInfo info(path);
        // A folder passes exists(), so it is tested for separately and reported as not found.
        if (!info.exists() || info.isDir()) {
            prompts.message({ QLatin1String("File Not Found") + kCrLf + path, kFileError, PromptIcon::Warning });
            return false;
        }
        XmlDocument doc;
        if (!doc.load(path)) {
            const XmlParseError& e = doc.parseError();
            prompts.message({ path + QLatin1String(" is not a valid xml file.") + kCrLf + kCrLf + e.reason + kCrLf
                    + QLatin1String("Position: ") + e.positionText() + kCrLf + e.url,
                kFileError, PromptIcon::Warning });
            return false;
        }
        // The local doc ends with this lambda while the caller goes on using root, so this relies
        // on a node keeping its document's content alive.
        root = doc.documentElement();
        return true;
    });
}

std::optional<TextDictionary> XML_LoadProperties(Prompter& prompts, const QString& path)
{
    XmlNode root;
    // A missing or invalid file has been reported by now, so no second message is shown.
    if (!XML_LoadRootElement(prompts, path, root))
        return std::nullopt;
    return guarded(
        QStringLiteral("XML_LoadProperties"), std::optional<TextDictionary>(), [&]() -> std::optional<TextDictionary> {
            // A wrong root is told to the user in a message, whereas a faulty child below throws
            // into guarded.
            if (root.name() != QLatin1String("Messages")) {
                prompts.message({ QLatin1String("This file is not a valid ") + productNameShort()
                        + QLatin1String(" property file."),
                    kFileError, PromptIcon::Warning });
                return std::nullopt;
            }
            TextDictionary dict;
            for (const XmlNode& c : root.childNodes()) {
                if (!c.isElement())
                    notAnElement(c, root);
                if (c.name() != QLatin1String("Property"))
                    continue;
                const std::optional<QString> name = c.attribute(QStringLiteral("name"));
                const std::optional<QString> value = c.attribute(QStringLiteral("value"));
                if (!name || !value)
                    throw AppError(94, QStringLiteral("A Property has no name or no value attribute"));
                // A repeated name makes Add throw, so the load ends without handing out the partly
                // filled dictionary. Names differing only in letter case are separate keys.
                dict.Add(*name, *value);
            }
            return dict;
        });
}

std::optional<TextDictionary> XML_LoadDictionary(const XmlNode& element, const QString& childName)
{
    return guarded(
        QStringLiteral("XML_LoadDictionary"), std::optional<TextDictionary>(), [&]() -> std::optional<TextDictionary> {
            TextDictionary dict;
            for (const XmlNode& c : element.childNodes()) {
                if (!c.isElement())
                    notAnElement(c, element);
                if (c.name() != childName)
                    continue;
                const std::optional<QString> name = c.attribute(QStringLiteral("name"));
                if (!name)
                    throw AppError(94, QLatin1String("A ") + childName + QLatin1String(" has no name attribute"));
                // The item is the child's text, not a value attribute: with childName "Msg", <Msg
                // name="A">Hi</Msg> adds A with "Hi". A child without text adds an empty item.
                dict.Add(*name, XML_GetText(c, QString()));
            }
            return dict;
        });
}

void XML_SaveDictionary(
    XmlDocument& document, XmlNode parent, const QString& childName, const TextDictionary& dictionary)
{
    guarded(QStringLiteral("XML_SaveDictionary"), [&] {
        // Elements go after whatever parent already holds, in key order. Saving the same keys
        // twice into one parent repeats their names, which XML_LoadDictionary then refuses through
        // Add.
        for (const QString& key : dictionary.Keys()) {
            XmlNode e = XML_NewTextElement(document, childName, dictionary.Item(key));
            e.setAttribute(QStringLiteral("name"), key);
            parent.appendChild(e);
        }
    });
}
