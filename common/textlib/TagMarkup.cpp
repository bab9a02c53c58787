#include "textlib/TagMarkup.h"

#include "host/Debug.h"
#include "textlib/Ser_Series.h"
#include "textlib/String_Pieces.h"

#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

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

// The opening tags that XML_DeleteEmptyTags does not yet know to hold content, in order, each
// with the blanks seen after it. A tag is looked up as XMLLst_FindTag does (the first item that
// begins with the tag, or with the tag less its last character and a blank), through an index
// of every prefix of an item that ends at a blank or a ">", so deep nesting costs n log n, not
// a scan of the pending tags per tag.
class PendingTags {
public:
    bool isEmpty() const { return mLive.empty(); }

    void append(const QString& tag)
    {
        const int id = int(mEntries.size());
        mEntries.push_back(Entry());
        mLive.insert(id);
        extend(id, tag);
    }

    void appendToLast(const QString& blanks) { extend(*mLive.rbegin(), blanks); }

    // The first pending tag found for the tag text, as an identifier for remove().
    std::optional<int> find(const QString& tagText)
    {
        const QString withAttributes = tagText.left(tagText.size() - 1) + u' ';
        std::optional<int> first;
        for (const QString& prefix : { tagText, withAttributes }) {
            const QChar last = prefix.isEmpty() ? QChar() : prefix.back();
            if (last != u' ' && last != u'>')
                return findByScanning(tagText, withAttributes); // a tag cut off at the end
            const auto bucket = mByPrefix.find(keyOf(prefix));
            if (bucket == mByPrefix.end())
                continue;
            // Identifiers of removed tags are dropped from the front as they are met.
            Bucket& b = bucket->second;
            while (b.head < b.ids.size() && !mEntries[size_t(b.ids[b.head])].live)
                ++b.head;
            if (b.head == b.ids.size())
                continue;
            const int id = b.ids[b.head];
            if (!mEntries[size_t(id)].text.startsWith(prefix))
                return findByScanning(tagText, withAttributes); // two prefixes of one hash
            if (!first || id < *first)
                first = id;
        }
        return first;
    }

    void remove(int id)
    {
        mEntries[size_t(id)].live = false;
        mLive.erase(id);
    }

    void flushTo(QString& out)
    {
        for (const int id : mLive)
            out += mEntries[size_t(id)].text;
        mLive.clear();
        mEntries.clear();
        mByPrefix.clear();
    }

private:
    using Key = std::pair<qsizetype, quint64>; // a prefix's length and hash

    struct KeyHash {
        size_t operator()(const Key& k) const { return size_t(k.second ^ (quint64(k.first) * 0x9E3779B97F4A7C15ull)); }
    };

    struct Entry {
        QString text;
        quint64 hash = 0;
        bool live = true;
    };

    // The tags with one prefix, in the order they came; those before `head` are removed.
    struct Bucket {
        std::vector<int> ids;
        size_t head = 0;
    };

    static constexpr quint64 kBase = 0x100000001B3ull;

    static Key keyOf(const QString& prefix)
    {
        quint64 h = 0;
        for (const QChar c : prefix)
            h = h * kBase + c.unicode();
        return { prefix.size(), h };
    }

    void extend(int id, const QString& more)
    {
        Entry& e = mEntries[size_t(id)];
        qsizetype length = e.text.size();
        e.text += more;
        for (const QChar c : more) {
            ++length;
            e.hash = e.hash * kBase + c.unicode();
            if (c == u' ' || c == u'>')
                mByPrefix[Key { length, e.hash }].ids.push_back(id);
        }
    }

    std::optional<int> findByScanning(const QString& tagText, const QString& withAttributes) const
    {
        for (const int id : mLive) {
            const QString& text = mEntries[size_t(id)].text;
            if (text.startsWith(tagText) || text.startsWith(withAttributes))
                return id;
        }
        return std::nullopt;
    }

    std::vector<Entry> mEntries; // by identifier, in the order the tags came
    std::set<int> mLive;
    std::unordered_map<Key, Bucket, KeyHash> mByPrefix;
};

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
        PendingTags pending;
        for (const QString& token : tokens) {
            if (isBlankToken(token)) {
                if (pending.isEmpty())
                    out += token;
                else
                    pending.appendToLast(token);
            } else if (!token.startsWith(u'<') || XML_IsSelfClosedTag(token) || XML_IsVoidTag(token)) {
                pending.flushTo(out);
                out += token;
            } else if (token.startsWith(QLatin1String("</"))) {
                if (const auto opening = pending.find(XML_OpenTagOf(token))) {
                    pending.remove(*opening);
                } else {
                    // A closing tag of nothing pending: what is pending is kept before it, so the
                    // markup keeps its order.
                    pending.flushTo(out);
                    out += token;
                }
            } else {
                Debug_Assert(!pending.find(token), name);
                pending.append(token);
            }
        }
        return out;
    });
}
