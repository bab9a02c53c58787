/*
 * The HTML, text and OstrunML forms are each one fixed line that ignores the other arguments, and
 * the XML form is an empty element.
 */
#include "model/PageBreak.h"

#include "host/CoreStringBuilder.h"
#include "host/xml/XmlDocument.h"

void PageBreak::GenerateHtml(CoreStringBuilder& Buffer, Questionnaire&)
{
    Buffer.AppendLine(QStringLiteral("<hr />"));
}

void PageBreak::GenerateText(CoreStringBuilder& Buffer, const TextDictionary&, bool)
{
    Buffer.AppendLine(QString(22, u'-'));
}

void PageBreak::GenerateOstrunML(CoreStringBuilder& Buffer)
{
    Buffer.AppendLine(QStringLiteral("NP:"));
}

::XmlNode PageBreak::XmlNode(XmlDocument& XmlDoc)
{
    return XmlDoc.createElement(QStringLiteral("PageBreak"));
}
