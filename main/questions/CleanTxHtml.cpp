// The clean-up of the rich-text control's exported HTML. Every loop removes or replaces what it
// found, so each ends even when the text lacks a ";", a closing tag or a ">" it looks for.
#include "questions/CleanTxHtml.h"

#include "host/AppError.h"
#include "host/Debug.h"

namespace {

// The text between the ">" that ends the first bodyStart tag and the next bodyEnd.
QString bodyContent(const QString& html, const QString& bodyStart, const QString& bodyEnd)
{
    const qsizetype start = html.indexOf(bodyStart);
    const qsizetype open = start < 0 ? -1 : html.indexOf(u'>', start);
    const qsizetype end = open < 0 ? -1 : html.indexOf(bodyEnd, open + 1);
    if (end < 0)
        throw AppError(5, QStringLiteral("The text has no %1 and %2 tags.").arg(bodyStart + u'>', bodyEnd));
    return html.mid(open + 1, end - open - 1);
}

// Deletes every declaration that begins with name up to and including the next ";". A
// declaration whose style attribute ends (a double quote) before any ";" ends there, the quote
// kept, so the text after the tag is never taken with it; without either it runs to the end.
void removeDeclarations(QString& text, const QString& name)
{
    for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name)) {
        const qsizetype semicolon = text.indexOf(u';', at + name.size());
        const qsizetype quote = text.indexOf(u'"', at + name.size());
        if (quote >= 0 && (semicolon < 0 || quote < semicolon))
            text.remove(at, quote - at);
        else
            text.remove(at, semicolon < 0 ? text.size() - at : semicolon - at + 1);
    }
}

// Deletes every bare opening tag together with the first closing tag at or after its position;
// a bare tag without a closing tag after it is deleted alone.
void removeBareTags(QString& text, const QString& open, const QString& close)
{
    for (qsizetype at = text.indexOf(open); at >= 0; at = text.indexOf(open)) {
        const qsizetype closing = text.indexOf(close, at);
        if (closing >= 0)
            text.remove(closing, close.size());
        text.remove(at, open.size());
    }
}

QString cleanLowerCase(const QString& html)
{
    QString text = bodyContent(html, QStringLiteral("<body"), QStringLiteral("</body>"));
    text.remove(QStringLiteral("size=\"4\" "));
    text.remove(QStringLiteral("font-size:12pt;"));
    removeDeclarations(text, QStringLiteral("font-family:"));
    text.remove(QStringLiteral(" style=\"\""));
    removeBareTags(text, QStringLiteral("<font>"), QStringLiteral("</font>"));
    text.remove(QStringLiteral("\r\n"));
    // The writer ends each paragraph with "<p>" and no closing tag. A page reads "<p>" (and
    // "<p />" alike) as a paragraph's start, and empty paragraphs take no room there, so an empty
    // line the author typed between two parts of a text would vanish: every paragraph end is a
    // line break.
    text.replace(QStringLiteral("<p>"), QStringLiteral("<br />"));
    text.replace(QStringLiteral("<br>"), QStringLiteral("<br />"));
    return text;
}

QString cleanUpperCase(const QString& html)
{
    QString text = bodyContent(html, QStringLiteral("<BODY"), QStringLiteral("</BODY>"));
    text.replace(QStringLiteral(" </P>"), QStringLiteral("</P>"));
    text.replace(QStringLiteral(" </SPAN>"), QStringLiteral("</SPAN>"));
    removeDeclarations(text, QStringLiteral("FONT-FAMILY:"));
    // A style empty from the start keeps an 11-point size; one emptied below disappears.
    text.replace(QStringLiteral(" STYLE=\"\""), QStringLiteral(" STYLE=\"FONT-SIZE:11pt;\""));
    text.remove(QStringLiteral("FONT-SIZE:12pt;"));
    text.remove(QStringLiteral(" color:#000000;"));
    text.remove(QStringLiteral(" STYLE=\"\""));
    removeBareTags(text, QStringLiteral("<SPAN>"), QStringLiteral("</SPAN>"));
    text.remove(QStringLiteral("\r\n"));
    if (text.startsWith(QLatin1String("<P "))) {
        // The first paragraph's own tags go; its text stays.
        const qsizetype open = text.indexOf(u'>');
        if (open >= 0) {
            text.remove(0, open + 1);
            if (text.endsWith(QLatin1String("</P>")))
                text.chop(4);
        }
    }
    if (text.contains(QLatin1String("<P "))) {
        // Each paragraph end with the next paragraph's opening tag becomes one line break; a last
        // "</P>" with no tag after it becomes a line break alone.
        for (qsizetype at = text.indexOf(QLatin1String("</P>")); at >= 0; at = text.indexOf(QLatin1String("</P>"))) {
            const qsizetype next = text.indexOf(u'>', at + 4);
            text.replace(at, next < 0 ? 4 : next - at + 1, QStringLiteral("<br />"));
        }
    }
    return text;
}

} // namespace

QString CleanTxHtml(const QString& Html)
{
    return guarded(QStringLiteral("CleanTxHtml"), QString(), [&] {
        if (Html.contains(QLatin1String("TX_HTML32 9")))
            return cleanLowerCase(Html);
        if (Html.contains(QLatin1String("TX_HTML32 10")))
            return cleanUpperCase(Html);
        return Html;
    });
}
