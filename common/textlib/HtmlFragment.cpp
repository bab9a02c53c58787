/*
 * Turns plain, authored or program-built text into HTML fragments, and authored text back into
 * plain text. The repair scans for each encoded "&lt;" and asks typedTagAt whether a listed tag
 * without attributes starts there. An accepted tag is written as markup and the text between such
 * tags is copied over unchanged. Both plain text functions run the same repair first, so a typed
 * formatting tag is stripped like a real one.
 */
#include "textlib/HtmlFragment.h"

#include "textlib/String_Escape.h"
#include "textlib/String_Html.h"

#include <array>

namespace {

// The tags an author may type into a text, lower case.
bool isAuthorTag(QStringView name)
{
    static const std::array<QLatin1String, 33> kTags = { QLatin1String("b"), QLatin1String("i"), QLatin1String("u"),
        QLatin1String("s"), QLatin1String("em"), QLatin1String("strong"), QLatin1String("small"), QLatin1String("big"),
        QLatin1String("sub"), QLatin1String("sup"), QLatin1String("tt"), QLatin1String("code"), QLatin1String("strike"),
        QLatin1String("br"), QLatin1String("hr"), QLatin1String("p"), QLatin1String("center"),
        QLatin1String("blockquote"), QLatin1String("pre"), QLatin1String("div"), QLatin1String("span"),
        QLatin1String("ul"), QLatin1String("ol"), QLatin1String("li"), QLatin1String("h1"), QLatin1String("h2"),
        QLatin1String("h3"), QLatin1String("h4"), QLatin1String("h5"), QLatin1String("h6"), QLatin1String("dl"),
        QLatin1String("dt"), QLatin1String("dd") };
    for (const QLatin1String& tag : kTags)
        if (name.compare(tag, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isVoidTag(const QString& name)
{
    return name == QLatin1String("br") || name == QLatin1String("hr");
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiLetterOrDigit(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

// The typed tag starting with the "&lt;" at `at`: its markup and the position after its "&gt;";
// an empty markup when no author's tag starts there.
QString typedTagAt(const QString& text, qsizetype at, qsizetype& end)
{
    const QStringView view(text);
    const qsizetype n = text.size();
    qsizetype i = at + 4; // after "&lt;"
    const bool closing = i < n && text.at(i) == u'/';
    if (closing)
        ++i;
    const qsizetype nameStart = i;
    if (i >= n || !isAsciiLetter(text.at(i)))
        return QString();
    // The longest listed name, blockquote, has 10 characters, so the limit of 12 cuts no valid
    // name and bounds the scan of a long word.
    while (i < n && isAsciiLetterOrDigit(text.at(i)) && i - nameStart < 12)
        ++i;
    const QStringView name = view.mid(nameStart, i - nameStart);
    if (!isAuthorTag(name))
        return QString();
    while (i < n && text.at(i) == u' ')
        ++i;
    // A closing tag gets no second slash: "&lt;/b/&gt;" fails the "&gt;" test below and stays
    // text.
    const bool selfClosing = !closing && i < n && text.at(i) == u'/';
    if (selfClosing)
        ++i;
    if (!view.mid(i).startsWith(QLatin1String("&gt;")))
        return QString();
    end = i + 4;
    const QString tag = name.toString().toLower();
    // br and hr come out in one form, with or without a typed slash. Their closing form is
    // rejected, and the caller leaves it as typed.
    if (isVoidTag(tag))
        return closing ? QString() : u'<' + tag + QLatin1String(" />");
    if (selfClosing)
        return QString();
    return (closing ? QLatin1String("</") : QLatin1String("<")) + tag + u'>';
}

} // namespace

HtmlFragment HtmlFragment::fromText(const QString& text)
{
    return HtmlFragment(EscapeHtml(text));
}

HtmlFragment HtmlFragment::fromAuthored(const QString& html)
{
    return HtmlFragment(RepairAuthoredTags(html));
}

HtmlFragment HtmlFragment::fromMarkup(const QString& markup)
{
    // Nothing is escaped or checked here, so a caller that joins plain text into its markup has to
    // escape that text first.
    return HtmlFragment(markup);
}

QString RepairAuthoredTags(const QString& html)
{
    QString out;
    qsizetype copied = 0; // the text before this is in out (or untouched while out is null)
    // A rejected "&lt;" moves the search on by one character only, so in "&lt;&lt;b&gt;" the
    // second one is still found and repaired.
    for (qsizetype i = html.indexOf(QLatin1String("&lt;")); i >= 0; i = html.indexOf(QLatin1String("&lt;"), i + 1)) {
        qsizetype end = 0;
        const QString tag = typedTagAt(html, i, end);
        if (tag.isEmpty())
            continue;
        if (out.isNull())
            out.reserve(html.size());
        // In "a &lt;b&gt;c" the match is at 2 and end is 11: the two characters before it are
        // copied, the tag is added, and the search resumes at 11.
        out.append(html.constData() + copied, i - copied);
        out += tag;
        copied = end;
        i = end - 1;
    }
    // An accepted tag ends past position 0, so zero means that nothing was repaired.
    if (copied == 0)
        return html;
    out.append(html.constData() + copied, html.size() - copied);
    return out;
}

QString AuthoredPlainText(const QString& html)
{
    // The order matters. Stripping before decoding keeps an encoded "&lt;x&gt;" from being taken
    // for a tag, and replacing "&&" before decoding leaves a doubled ampersand that only arises
    // from "&amp;&amp;" as it is.
    return String_DecodeEntities(
        String_StripTags(RepairAuthoredTags(html)).replace(QLatin1String("&&"), QLatin1String("&")));
}

QString AuthoredDictionaryText(const QString& html)
{
    return String_DecodeEntities(String_StripTags(RepairAuthoredTags(html)));
}
