/*
 * Writes a section title as page markup, as plain text and as a file element, and reads it back
 * from that element; the results page shows the same markup as the survey page.
 */
#include "model/SectionHeading.h"

#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/xml/XML_Extensions.h"
#include "textlib/HtmlFragment.h"
#include "textlib/String_Escape.h"
#include "textlib/String_Html.h"

void SectionHeading::GenerateHtml(CoreStringBuilder& Buffer, Questionnaire&)
{
    // The id 3 gives the anchor name Sect3, quoted as an attribute. The title is HTML already and
    // goes through HtmlFragment instead of being escaped as text.
    Buffer.Append(QStringLiteral("<p><a class=\"section-heading\" name=")
        + QuotedHtmlAttribute(QLatin1String("Sect") + id) + u'>' + HtmlFragment::fromAuthored(Body).html());
    Buffer.AppendLine(QStringLiteral("</a></p>"));
}

void SectionHeading::GenerateResultsPage(CoreStringBuilder& Buffer, Questionnaire& questionnaire, bool)
{
    GenerateHtml(Buffer, questionnaire);
}

void SectionHeading::GenerateText(CoreStringBuilder& Buffer, const TextDictionary&, bool)
{
    Buffer.AppendLine(AuthoredPlainText(Body));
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
    // Both fields are overwritten, so nothing of an earlier title remains.
    Body = XML_GetText(XmlElement, QString());
    id = XML_GetStrAttribute(XmlElement, QStringLiteral("id"), QString());
}
