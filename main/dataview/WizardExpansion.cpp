#include "dataview/WizardExpansion.h"

#include "model/FieldDictionary.h"
#include "textlib/String_Escape.h"

#include <optional>

namespace {

constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;

bool isWord(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f' || u == '\v';
}

std::optional<QString> answerOf(const FieldDictionary& answers, const QString& key)
{
    if (!answers.Exists(key))
        return std::nullopt;
    return answers.Item(key);
}

// What a placeholder shows: a typed answer as text (a respondent's "<b>x</b>" or "<script>" is
// never markup of the page), escaped for an attribute value too, where an author may have put
// the placeholder; a piped choice label as the survey's own markup, which the pages carry in
// their label fields.
QString placeholderValue(const FieldDictionary& answers, const QString& key)
{
    const qsizetype at = key.indexOf(QLatin1String("LBL"), 0, CI);
    if (at < 0)
        return EscapeHtmlAttribute(answerOf(answers, key).value_or(QString()));
    qsizetype end = at + 3;
    if (end < key.size() && key.at(end) == u'_')
        ++end;
    const qsizetype digitsFrom = end;
    while (end < key.size() && isDigit(key.at(end)))
        ++end;
    const QString lbl = key.mid(at, end - at);
    const QString digits = key.mid(digitsFrom, end - digitsFrom);
    QString base = key;
    base.remove(lbl, Qt::CaseSensitive);
    const QString answerKey = digits.isEmpty() ? base : base + u'_' + digits;
    const QString answer = answerOf(answers, answerKey).value_or(QString());
    if (answer.isEmpty() || answer == QLatin1String("0"))
        return QString();
    const QString labelKey = base + QStringLiteral("LBL_") + (digits.isEmpty() ? answer : digits);
    return answerOf(answers, labelKey).value_or(QString());
}

// The tag that begins at `start` ("<" ... ">"): its end just after the first ">", -1 without one.
// Starts inside one tag share its end, found once.
class Tags {
public:
    explicit Tags(const QString& page)
        : mPage(page)
    {
    }
    qsizetype endOf(qsizetype start)
    {
        if (start >= mSearchedFrom && start < mEnd)
            return mEnd;
        if (mEnd < 0 && start >= mSearchedFrom && mSearchedFrom >= 0)
            return -1;
        mSearchedFrom = start;
        const qsizetype gt = mPage.indexOf(u'>', start);
        mEnd = gt < 0 ? -1 : gt + 1;
        return mEnd;
    }

private:
    const QString& mPage;
    qsizetype mSearchedFrom = -1;
    qsizetype mEnd = -1;
};

// The last occurrence of `what` (letter case ignored) in [from, to) of the text; -1 when none.
qsizetype lastIn(const QString& text, QLatin1String what, qsizetype from, qsizetype to)
{
    if (to - from < what.size())
        return -1;
    const qsizetype at = QStringView(text).mid(from, to - from).lastIndexOf(what, -1, CI);
    return at < 0 ? -1 : from + at;
}

// An input of one of the type words: where its name begins and ends (in the tag's text).
struct InputName {
    qsizetype nameFrom = -1;
    qsizetype nameTo = -1;
    QString type;
};

// "<input" + at least one character + "type=" + optional quote + one of the words, then at least
// one character and the last "name=" + optional quote + the name (no quote, ">" or blank).
std::optional<InputName> inputName(const QString& tag, std::initializer_list<QLatin1String> words)
{
    const qsizetype nameAttr = lastIn(tag, QLatin1String("name="), 0, tag.size());
    if (nameAttr < 0)
        return std::nullopt;
    qsizetype searchTo = nameAttr;
    while (true) {
        const qsizetype typeAttr = lastIn(tag, QLatin1String("type="), 7, searchTo);
        if (typeAttr < 0)
            return std::nullopt;
        searchTo = typeAttr + 4;
        qsizetype w = typeAttr + 5;
        if (w < tag.size() && tag.at(w) == u'"')
            ++w;
        for (QLatin1String word : words) {
            if (QStringView(tag).mid(w).startsWith(word, CI)) {
                qsizetype after = w + word.size();
                if (after < tag.size() && tag.at(after) == u'"')
                    ++after;
                if (nameAttr < after + 1)
                    break; // at least one character between the type and the name
                InputName found;
                found.type = tag.mid(w, word.size());
                found.nameFrom = nameAttr + 5;
                if (found.nameFrom < tag.size() && tag.at(found.nameFrom) == u'"')
                    ++found.nameFrom;
                found.nameTo = found.nameFrom;
                while (found.nameTo < tag.size() && tag.at(found.nameTo) != u'>' && tag.at(found.nameTo) != u'"'
                    && !isSpace(tag.at(found.nameTo)))
                    ++found.nameTo;
                if (found.nameTo == found.nameFrom)
                    return std::nullopt;
                return found;
            }
        }
        if (typeAttr <= 7)
            return std::nullopt;
        searchTo = typeAttr;
    }
}

// Rewrites every tag of the page that begins with `opener` (letter case ignored): `rebuild` is
// given the tag's text and where it ends, and returns the replacement and the page position the
// replaced text ends at (the tag's end for a single tag); nothing leaves the tag as it is.
template <typename F> void eachTag(QString& page, QLatin1String opener, F&& rebuild)
{
    QString out;
    Tags tags(page);
    qsizetype copied = 0;
    qsizetype pos = 0;
    while (true) {
        const qsizetype start = page.indexOf(opener, pos, CI);
        if (start < 0)
            break;
        const qsizetype end = tags.endOf(start);
        if (end < 0)
            break;
        qsizetype replacedTo = end;
        std::optional<QString> replacement = rebuild(start, end, replacedTo);
        if (replacement) {
            out.append(QStringView(page).mid(copied, start - copied));
            out.append(*replacement);
            copied = replacedTo;
            pos = replacedTo;
        } else {
            pos = end; // a later start inside the same tag sees the same name and no more
        }
    }
    if (copied == 0)
        return;
    out.append(QStringView(page).mid(copied));
    page = out;
}

void textAreas(QString& page, const FieldDictionary& answers)
{
    eachTag(page, QLatin1String("<textarea"), [&](qsizetype start, qsizetype end, qsizetype& replacedTo) {
        const QString tag = page.mid(start, end - start);
        const qsizetype nameAttr = lastIn(tag, QLatin1String("name="), 10, tag.size());
        if (nameAttr < 0)
            return std::optional<QString>();
        qsizetype from = nameAttr + 5;
        if (from < tag.size() && tag.at(from) == u'"')
            ++from;
        qsizetype to = from;
        while (to < tag.size() && tag.at(to) != u'"' && tag.at(to) != u'>')
            ++to;
        if (to < tag.size() && tag.at(to) == u'>')
            --to; // at least one character stays between the name and the tag's end
        if (to <= from)
            return std::optional<QString>();
        const QString name = tag.mid(from, to - from);
        const qsizetype lt = page.indexOf(u'<', end);
        if (lt < 0 || !QStringView(page).mid(lt).startsWith(QLatin1String("</textarea>"), CI))
            return std::optional<QString>();
        const std::optional<QString> answer = answerOf(answers, name);
        if (!answer)
            return std::optional<QString>();
        replacedTo = lt + 11;
        return std::optional<QString>(tag + EscapeHtml(*answer) + page.mid(lt, 11));
    });
}

// The element without its last value attribute (value= + optional quote + text + optional quote
// + one optional blank).
QString withoutValue(const QString& tag)
{
    const qsizetype at = lastIn(tag, QLatin1String("value="), 0, tag.size());
    if (at < 0)
        return tag;
    qsizetype end = at + 6;
    if (end < tag.size() && tag.at(end) == u'"')
        ++end;
    while (end < tag.size() && tag.at(end) != u'"')
        ++end;
    if (end < tag.size() && tag.at(end) == u'"')
        ++end;
    if (end < tag.size() && isSpace(tag.at(end)))
        ++end;
    return tag.left(at) + tag.mid(end);
}

void textInputs(QString& page, const FieldDictionary& answers)
{
    const std::initializer_list<QLatin1String> words
        = { QLatin1String("text"), QLatin1String("password"), QLatin1String("hidden") };
    eachTag(page, QLatin1String("<input"), [&](qsizetype start, qsizetype end, qsizetype&) {
        const QString tag = page.mid(start, end - start);
        const std::optional<InputName> found = inputName(tag, words);
        if (!found)
            return std::optional<QString>();
        const QString name = tag.mid(found->nameFrom, found->nameTo - found->nameFrom);
        if (!name.startsWith(u'Q'))
            return std::optional<QString>();
        const std::optional<QString> answer = answerOf(answers, name);
        if (!answer)
            return std::optional<QString>();
        const QString cut = withoutValue(tag);
        const std::optional<InputName> again = inputName(cut, words);
        if (!again)
            return std::optional<QString>(cut);
        qsizetype after = again->nameTo;
        if (after < cut.size() && cut.at(after) == u'"')
            ++after;
        return std::optional<QString>(
            cut.left(after) + QStringLiteral(" value=\"") + EscapeHtmlAttribute(*answer) + u'"' + cut.mid(after));
    });
}

void choices(QString& page, const FieldDictionary& answers)
{
    const std::initializer_list<QLatin1String> words = { QLatin1String("checkbox"), QLatin1String("radio") };
    // After the name: optional quote, " value=", optional quote, the value (no quote, ">" or blank),
    // optional quote; where the rest of the element begins and the value.
    auto valueOf = [](const QString& tag, const InputName& n, qsizetype& restFrom) -> std::optional<QString> {
        qsizetype p = n.nameTo;
        if (p < tag.size() && tag.at(p) == u'"')
            ++p;
        if (!QStringView(tag).mid(p).startsWith(QLatin1String(" value="), CI))
            return std::nullopt;
        p += 7;
        if (p < tag.size() && tag.at(p) == u'"')
            ++p;
        const qsizetype from = p;
        while (p < tag.size() && tag.at(p) != u'>' && tag.at(p) != u'"' && !isSpace(tag.at(p)))
            ++p;
        if (p == from)
            return std::nullopt;
        const QString value = tag.mid(from, p - from);
        if (p < tag.size() && tag.at(p) == u'"')
            ++p;
        restFrom = p;
        return value;
    };
    eachTag(page, QLatin1String("<input"), [&](qsizetype start, qsizetype end, qsizetype&) {
        const QString tag = page.mid(start, end - start);
        const std::optional<InputName> found = inputName(tag, words);
        if (!found)
            return std::optional<QString>();
        qsizetype restFrom = 0;
        if (!valueOf(tag, *found, restFrom))
            return std::optional<QString>();
        const QString name = tag.mid(found->nameFrom, found->nameTo - found->nameFrom);
        const std::optional<QString> answer = answerOf(answers, name);
        if (!answer)
            return std::optional<QString>();
        QString clean = tag;
        clean.remove(QStringLiteral("checked=\"checked\""), Qt::CaseSensitive);
        const std::optional<InputName> again = inputName(clean, words);
        if (!again)
            return std::optional<QString>(clean);
        const std::optional<QString> value = valueOf(clean, *again, restFrom);
        if (!value)
            return std::optional<QString>(clean);
        const bool radio = again->type.compare(QLatin1String("radio"), CI) == 0;
        const bool check = radio ? *value == *answer : *answer == QLatin1String("1");
        if (!check)
            return std::optional<QString>(clean);
        return std::optional<QString>(
            clean.left(restFrom) + QStringLiteral(" checked=\"checked\"") + clean.mid(restFrom));
    });
}

void selects(QString& page, const FieldDictionary& answers)
{
    const qsizetype first = page.indexOf(QLatin1String("<select name=\""), 0, CI);
    if (first < 0)
        return;
    const qsizetype last = page.lastIndexOf(QLatin1String("</select>"), -1, CI);
    if (last < first)
        return;
    const qsizetype regionEnd = last + 9;
    const QString opener = QStringLiteral("<select");
    const QString closer = QStringLiteral("</select>");
    QString out = page.left(first);
    qsizetype pos = first;
    // The text up to the region's first "<select" (exact case) stays.
    qsizetype next = page.indexOf(opener, pos);
    if (next < 0 || next >= regionEnd)
        return;
    out.append(QStringView(page).mid(pos, next - pos));
    pos = next;
    while (pos < regionEnd) {
        qsizetype pieceEnd = page.indexOf(opener, pos + opener.size());
        if (pieceEnd < 0 || pieceEnd > regionEnd)
            pieceEnd = regionEnd;
        const qsizetype close = page.indexOf(closer, pos + opener.size());
        const qsizetype elementEnd = close >= 0 && close + closer.size() <= pieceEnd ? close + closer.size() : pieceEnd;
        QString element = page.mid(pos, elementEnd - pos);
        // The name: <select name=" + name (no quote or ">") + quote, letter case ignored.
        if (element.startsWith(QLatin1String("<select name=\""), CI)) {
            qsizetype n = 14;
            while (n < element.size() && element.at(n) != u'"' && element.at(n) != u'>')
                ++n;
            const bool closed = element.endsWith(closer, CI);
            if (n > 14 && n < element.size() && element.at(n) == u'"' && closed) {
                const std::optional<QString> answer = answerOf(answers, element.mid(14, n - 14));
                if (answer) {
                    element.remove(QStringLiteral("selected=\"selected\""), Qt::CaseSensitive);
                    const QString option = QStringLiteral("<option value=\"") + *answer + u'"';
                    QString rebuilt;
                    qsizetype from = 0;
                    while (true) {
                        const qsizetype at = element.indexOf(option, from, CI);
                        if (at < 0)
                            break;
                        rebuilt.append(QStringView(element).mid(from, at + option.size() - from));
                        rebuilt.append(QLatin1String(" selected=\"selected\""));
                        from = at + option.size();
                    }
                    rebuilt.append(QStringView(element).mid(from));
                    element = rebuilt;
                }
            }
        }
        out.append(element);
        out.append(QStringView(page).mid(elementEnd, pieceEnd - elementEnd));
        pos = pieceEnd;
    }
    out.append(QStringView(page).mid(regionEnd));
    page = out;
}

} // namespace

void Expand_PlaceHolders(QString& page, const FieldDictionary& answers)
{
    QString out;
    qsizetype copied = 0;
    const qsizetype n = page.size();
    qsizetype i = page.indexOf(u'%');
    while (i >= 0 && i + 2 < n) {
        qsizetype j = i + 1;
        if (page.at(j) == u'Q' || page.at(j) == u'q') {
            ++j;
            const qsizetype wordFrom = j;
            while (j < n && isWord(page.at(j)))
                ++j;
            if (j > wordFrom && j < n && page.at(j) == u'%') {
                out.append(QStringView(page).mid(copied, i - copied));
                out.append(placeholderValue(answers, page.mid(i + 1, j - i - 1)));
                copied = j + 1;
                i = page.indexOf(u'%', j + 1);
                continue;
            }
        }
        i = page.indexOf(u'%', i + 1);
    }
    if (copied == 0)
        return;
    out.append(QStringView(page).mid(copied));
    page = out;
}

void Expand_FormElements(QString& page, const FieldDictionary& answers)
{
    textAreas(page, answers);
    textInputs(page, answers);
    choices(page, answers);
    selects(page, answers);
}
