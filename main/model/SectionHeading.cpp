#include "model/SectionHeading.h"

#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/xml/XML_Extensions.h"
#include "textlib/String_Html.h"

void SectionHeading::GenerateHtml(CoreStringBuilder& Buffer, Questionnaire&)
{
    Buffer.Append(QStringLiteral("<p><a class=\"section-heading\" name=")
        + CoreStringUtil::Enquote(QLatin1String("Sect") + id) + u'>' + Body);
    Buffer.AppendLine(QStringLiteral("</a></p>"));
}

void SectionHeading::GenerateResultsPage(CoreStringBuilder& Buffer, Questionnaire& questionnaire, bool)
{
    GenerateHtml(Buffer, questionnaire);
}

void SectionHeading::GenerateText(CoreStringBuilder& Buffer, const TextDictionary&, bool)
{
    Buffer.AppendLine(String_FromHTM(Body));
}

::XmlNode SectionHeading::XmlNode(XmlDocument& XmlDoc)
{
    return guarded(QStringLiteral("Section Heading.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = XML_NewTextElement(XmlDoc, QStringLiteral("Section"), Body);
        e.setAttribute(QStringLiteral("id"), id);
        return e;
    });
}

void SectionHeading::XmlLoad(const ::XmlNode& XmlElement)
{
    Body = XML_GetText(XmlElement, QString());
    id = XML_GetStrAttribute(XmlElement, QStringLiteral("id"), QString());
}
