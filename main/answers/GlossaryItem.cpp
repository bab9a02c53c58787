/*
 * Converts one glossary term to and from its XML element, with the definition as the element's
 * text and the pictures as child elements.
 */
#include "answers/GlossaryItem.h"

#include "host/Debug.h"
#include "host/xml/XML_Extensions.h"

void GlossaryItem::XmlLoad(const ::XmlNode& XmlElement)
{
    guarded(QStringLiteral("XmlLoad"), [&] {
        Term = XML_GetStrAttribute(XmlElement, QStringLiteral("term"), QString());
        Definition = XML_GetText(XmlElement, QString());
        // Appends, whereas Term and Definition are replaced, so loading into an item that already
        // has pictures keeps the old ones in front.
        for (const ::XmlNode& child : XmlElement.childElements(QStringLiteral("Image")))
            Images.append(XML_GetText(child, QString()));
    });
}

::XmlNode GlossaryItem::XmlNode(XmlDocument& XmlDoc) const
{
    return guarded(QStringLiteral("XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = XML_NewTextElement(XmlDoc, QStringLiteral("GlossaryItem"), Definition);
        e.setAttribute(QStringLiteral("term"), Term);
        for (const QString& image : Images)
            e.appendChild(XML_NewTextElement(XmlDoc, QStringLiteral("Image"), image));
        return e;
    });
}
