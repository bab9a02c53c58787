#include "textlib/TagMarkup.h"

#include "host/Debug.h"
#include "textlib/Ser_Series.h"
#include "textlib/String_Pieces.h"

#include <optional>

const QString kVoidElementSeries = QStringLiteral(
    "<area>|<base>|<basefont>|<bgsound>|<br>|<embed>|<hr>|<img>|<input>|<isindex>|<link>|<meta>|<spacer>|<wbr>|");

namespace {

// Where one attribute stands in a tag text: its name, its value, and the end of what it takes
// up (after the closing quote when there is one).
struct AttributePlace {
    qsizetype nameStart = 0;
    qsizetype valueStart = 0;
    qsizetype valueEnd = 0;
    qsizetype end = 0;
};

// The first place at or after `from` where the attribute stands: the name (without regard to
// case) at the start of the text or after a blank, "=" right after it.
std::optional<AttributePlace> findAttribute(const QString& text, const QString& name, qsizetype from)
{
    qsizetype pos = text.indexOf(name, from, Qt::CaseInsensitive);
    while (pos >= 0) {
        const qsizetype equals = pos + name.size();
        const bool startsAWord = pos == 0 || text.at(pos - 1) == u' ';
        if (startsAWord && equals < text.size() && text.at(equals) == u'=')
            break;
        if (pos >= text.size())
            return std::nullopt;
        pos = text.indexOf(name, pos + 1, Qt::CaseInsensitive);
    }
    if (pos < 0)
        return std::nullopt;

    AttributePlace place;
    place.nameStart = pos;
    const qsizetype afterEquals = pos + name.size() + 1;
    QChar endCharacter = u' ';
    place.valueStart = afterEquals;
    if (afterEquals < text.size() && (text.at(afterEquals) == u'"' || text.at(afterEquals) == u'\'')) {
        endCharacter = text.at(afterEquals);
        place.valueStart = afterEquals + 1;
    }
    const qsizetype endAt = place.valueStart < text.size() ? text.indexOf(endCharacter, place.valueStart) : -1;
    if (endAt >= 0) {
        place.valueEnd = endAt;
        // A closing quote belongs to the attribute; the blank after a bare value does not.
        place.end = endCharacter == u' ' ? endAt : endAt + 1;
    } else {
        const qsizetype close = place.valueStart < text.size() ? text.indexOf(u'>', place.valueStart) : -1;
        place.valueEnd = close >= 0 ? close : text.size();
        place.end = place.valueEnd;
    }
    return place;
}

QString valueAt(const QString& text, const AttributePlace& place)
{
    return text.mid(place.valueStart, place.valueEnd - place.valueStart);
}

QString attributeOf(const QString& tagText, const QString& name, const QString& defaultValue)
{
    const auto place = findAttribute(tagText, name, 0);
    return place ? valueAt(tagText, *place) : defaultValue;
}

bool isBlankToken(const QString& token)
{
    if (token.isEmpty())
        return false;
    for (const QChar c : token) {
        if (c != u' ')
            return false;
    }
    return true;
}

} // namespace

void XML_Parse(const QString& markup, StrList& tokens)
{
    const QString name = QStringLiteral("XML_Parse");
    Debug_AssertNotEmpty(markup, name);
    tokens.unload();
    guarded(name, [&] {
        const qsizetype n = markup.size();
        qsizetype pos = 0;
        while (pos < n) {
            const qsizetype open = markup.indexOf(u'<', pos);
            if (open < 0) {
                tokens.append(markup.mid(pos));
                return;
            }
            if (open > pos)
                tokens.append(markup.mid(pos, open - pos));
            qsizetype end = -1; // the last character of the token
            if (QStringView(markup).mid(open + 1).startsWith(QLatin1String("!--"))) {
                const qsizetype close = markup.indexOf(QLatin1String("-->"), open);
                if (close >= 0)
                    end = close + 2;
            } else {
                end = markup.indexOf(u'>', open);
            }
            if (end < 0)
                end = n - 1;
            tokens.append(markup.mid(open, end - open + 1));
            pos = end + 1;
        }
    });
}

QString XML_Attribute(const QString& tagText, const QString& name, const QString& defaultValue)
{
    return guarded(
        QStringLiteral("XML_Attribute"), QString(), [&] { return attributeOf(tagText, name, defaultValue); });
}

QString XML_GetAtr(const QString& tagText, const QString& name, const QString& defaultValue)
{
    return attributeOf(tagText, name, defaultValue);
}

void XML_AddAtr(QString& tagText, const QString& name, const QString& value)
{
    tagText += u' ' + name + u'=' + String_Enquote(value);
}

void XML_SetAtr(QString& tagText, const QString& name, const QString& value)
{
    guarded(QStringLiteral("XML_SetAtr"), [&] {
        const auto first = findAttribute(tagText, name, 0);
        if (!first) {
            const qsizetype close = tagText.indexOf(u'>');
            if (close < 0) {
                XML_AddAtr(tagText, name, value);
            } else {
                QString attribute;
                XML_AddAtr(attribute, name, value);
                tagText.insert(close, attribute);
            }
            return;
        }
        const QString current = valueAt(tagText, *first);
        const QString written = name + u'=' + String_Enquote(value);
        QString out;
        qsizetype copied = 0;
        for (auto place = first; place;) {
            if (valueAt(tagText, *place) == current) {
                out += QStringView(tagText).mid(copied, place->nameStart - copied);
                out += written;
                copied = place->end;
                place = findAttribute(tagText, name, place->end);
            } else {
                place = findAttribute(tagText, name, place->nameStart + 1);
            }
        }
        out += QStringView(tagText).mid(copied);
        tagText = out;
    });
}

QString XMLLst_FindElement(const StrList& tokens, const QString& keyName, const QString& keyValue)
{
    return guarded(QStringLiteral("XMLLst_FindElement"), QString(), [&] {
        const QString key = keyName + u'=' + String_Enquote(keyValue);
        for (const QString& item : tokens) {
            if (item.contains(key))
                return item;
        }
        return QString();
    });
}

QString XMLLst_Attribute(const StrList& tokens, const QString& keyName, const QString& keyValue, const QString& name,
    const QString& defaultValue)
{
    return guarded(QStringLiteral("XMLLst_Attribute"), QString(), [&] {
        const QString item = XMLLst_FindElement(tokens, keyName, keyValue);
        return item.isEmpty() ? defaultValue : XML_Attribute(item, name, defaultValue);
    });
}

bool XML_TagInSeries(const QString& series, const QString& tagText)
{
    const QString name = QStringLiteral("XML_TagInSeries");
    return guarded(name, false, [&] {
        const QString lower = series.toLower();
        Debug_Assert(lower.contains(u'>'), name);
        Debug_AssertNotEmpty(tagText, name);
        QString key = tagText.toLower();
        const qsizetype blank = key.indexOf(u' ');
        if (blank >= 0)
            key.truncate(blank);
        if (!key.endsWith(u'>'))
            key += u' ';
        QString withBlanks = lower;
        withBlanks.replace(u'>', u' ');
        return Ser_Present(lower + withBlanks, key);
    });
}

bool XML_IsVoidTag(const QString& tagText)
{
    return XML_TagInSeries(kVoidElementSeries, tagText);
}

bool XML_IsSelfClosedTag(const QString& tagText)
{
    return tagText.endsWith(QLatin1String("/>"));
}

QString XML_OpenTagOf(const QString& closingTag)
{
    return u'<' + closingTag.mid(2);
}

int32_t XMLLst_FindTag(const StrList& list, const QString& tagText)
{
    const QString name = QStringLiteral("XMLLst_FindTag");
    return guarded(name, int32_t(0), [&] {
        Debug_AssertNotEmpty(tagText, name);
        const QString withAttributes = tagText.left(tagText.size() - 1) + u' ';
        for (int32_t i = 1; i <= list.count(); ++i) {
            const QString item = String_LTrimChr(list.at(i), QStringLiteral(" "));
            if (item.startsWith(tagText) || item.startsWith(withAttributes))
                return i;
        }
        return int32_t(0);
    });
}

QString XML_DeleteEmptyTags(const QString& markup)
{
    const QString name = QStringLiteral("XML_DeleteEmptyTags");
    return guarded(name, QString(), [&] {
        if (markup.isEmpty())
            return QString();
        StrList tokens;
        XML_Parse(markup, tokens);
        QString out;
        // Opening tags not yet known to hold content, each with the blanks seen after it.
        StrList pending;
        const auto flushPending = [&] {
            for (const QString& item : pending)
                out += item;
            pending.unload();
        };
        for (const QString& token : tokens) {
            if (isBlankToken(token)) {
                if (pending.isEmpty())
                    out += token;
                else
                    pending[pending.count()] += token;
            } else if (!token.startsWith(u'<') || XML_IsSelfClosedTag(token) || XML_IsVoidTag(token)) {
                flushPending();
                out += token;
            } else if (token.startsWith(QLatin1String("</"))) {
                const int32_t opening = XMLLst_FindTag(pending, XML_OpenTagOf(token));
                if (opening > 0) {
                    pending.removeAt(opening);
                } else {
                    // A closing tag of nothing pending: what is pending is kept before it, so the
                    // markup keeps its order.
                    flushPending();
                    out += token;
                }
            } else {
                Debug_Assert(XMLLst_FindTag(pending, token) == 0, name);
                pending.append(token);
            }
        }
        return out;
    });
}
