/*
 * Encodes plain texts for slide markup and assembles the two text slides for a field of typed
 * answers. The public text functions are thin wrappers that choose the encoding mode of one shared
 * routine, and the slide builders put titles through the attribute form and captions through the
 * element form. No state is kept between calls.
 */
#include "answers/SlideMarkup.h"

#include "host/CoreStringBuilder.h"
#include "host/CoreStringUtil.h"

namespace {

QString encode(const QString& text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Each source character is encoded once, in a single pass, so the "&" of an entity just
        // written is not encoded again. "a<b" gives "a&lt;b", not "a&amp;lt;b".
        if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'<')
            out += QLatin1String("&lt;");
        else if (attribute && c == u'"')
            out += QLatin1String("&quot;");
        else if (attribute && c == u'>')
            // The slide reader ends a tag at its first ">", quoted or not.
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

} // namespace

QString slideText(const QString& text)
{
    return encode(text, false);
}

QString slideAttribute(const QString& text)
{
    // Encoding has to come before quoting, or the enclosing quotes would turn into "&quot;" as
    // well.
    return CoreStringUtil::Quote(encode(text, true));
}

QString slideCleanLabel(const QString& label)
{
    QString clean = label;
    // The element form leaves double quotes alone, so they are taken out here first.
    clean.remove(u'"');
    return encode(clean, false);
}

QString slideVerbatimText(const QString& title, const QString& caption, const QString& fieldName)
{
    // Quoted once and used twice, so the lookup and the calc name the same field.
    const QString field = CoreStringUtil::Quote(fieldName);
    CoreStringBuilder slide;
    slide.AppendLine(QStringLiteral("<slide><text title=") + slideAttribute(title) + QStringLiteral(">"));
    slide.AppendLine(QStringLiteral("<b>Q.") + slideText(caption) + QStringLiteral("</b><p><lookup field=") + field
        + QStringLiteral("type=\"verbatim\">No answers</lookup><p><p><i>Sample Answering: <calc field=") + field
        + QStringLiteral(" stat=\"smpans\" format=\"0\">0</calc> responses</i></text></slide>"));
    return slide.Text();
}

QString slideFrequencyText(const QString& title, const QString& caption, const QString& fieldName)
{
    // The quotes are part of this string, which is why the literals around it hold none.
    const QString field = CoreStringUtil::Quote(fieldName);
    CoreStringBuilder slide;
    slide.AppendLine(QStringLiteral("<slide><text title=") + slideAttribute(title) + QStringLiteral(">"));
    slide.AppendLine(QStringLiteral("<b>Q.") + slideText(caption) + QStringLiteral("</b><p><lookup field=") + field
        + QStringLiteral(" type=\"frequency\">No answers</lookup><p><i>Sample Answering: <calc field=") + field
        + QStringLiteral(" stat=\"smpans\" format=\"0\">0</calc> responses</i>"));
    slide.Append(QStringLiteral("</text></slide>"));
    return slide.Text();
}
