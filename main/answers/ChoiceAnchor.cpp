/*
 * Converts an anchor to and from its XML element.
 */
#include "answers/ChoiceAnchor.h"

#include "host/Debug.h"
#include "host/xml/XML_Extensions.h"

void ChoiceAnchor::XmlLoad(const ::XmlNode& AnchorElement)
{
    Label = XML_GetText(AnchorElement, QString());
    span = XML_GetIntAttribute(AnchorElement, QStringLiteral("span"), 0);
}

::XmlNode ChoiceAnchor::XmlNode(XmlDocument& XmlDoc) const
{
    // A failure inside the lambda ends in the null node given here, so a caller has to test the
    // result before appending it.
    return guarded(QStringLiteral("ChoiceAnchor.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = XML_NewTextElement(XmlDoc, QStringLiteral("Anchor"), Label);
        e.setAttribute(QStringLiteral("span"), QString::number(span));
        return e;
    });
}
