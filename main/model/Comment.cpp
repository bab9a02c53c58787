/*
 * Writes a note into the page as an HTML comment and keeps it unaltered in the file, since only
 * the HTML path changes its text.
 */
#include "model/Comment.h"

#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/xml/XML_Extensions.h"

QString Comment::neutralizedCommentText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Tests the text already written, so longer runs are split too: "--->" becomes "- - ->".
        if (c == u'-' && out.endsWith(u'-'))
            out += u' ';
        out += c;
    }
    return out;
}

void Comment::GenerateHtml(CoreStringBuilder& Buffer, Questionnaire&)
{
    Buffer.Append(QLatin1String("<!-- ") + neutralizedCommentText(Body));
    Buffer.AppendLine(QStringLiteral(" -->"));
}

::XmlNode Comment::XmlNode(XmlDocument& XmlDoc)
{
    return guarded(QStringLiteral("Comment.XmlNode"), ::XmlNode(),
        [&] { return XML_NewTextElement(XmlDoc, QStringLiteral("Comment"), Body); });
}

void Comment::XmlLoad(const ::XmlNode& XmlElement)
{
    Body = XML_GetText(XmlElement, QString());
}
