#include "textlib/Lst_Parse.h"

#include "host/Debug.h"
#include "host/Runtime.h"
#include "textlib/Lst_Edit.h"
#include "textlib/Lst_Internal.h"
#include "textlib/TextlibInternal.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <utility>
#include <vector>

namespace {

bool validMode(int compareMode)
{
    return compareMode == ListCompareExact || compareMode == ListCompareText;
}

Qt::CaseSensitivity sensitivity(int compareMode)
{
    if (!validMode(compareMode))
        throw AppError(Rt::ErrInvalidCall);
    return compareMode == ListCompareText ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// Reports a failure of a split under its name and leaves the empty marker.
template <typename F> void splitOrUnload(const QString& procedure, std::initializer_list<StrList*> outputs, F&& split)
{
    try {
        split();
        return;
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure);
    } catch (const std::bad_alloc&) {
        Debug_Log(Rt::ErrOutOfMemory, QString(), procedure);
    }
    for (StrList* list : outputs)
        list->unload();
}

// The split itself, without the assertions of the public procedure.
void splitAt(const QString& text, const QString& delimiter, Qt::CaseSensitivity cs, StrList& list)
{
    list.unload();
    if (delimiter.isEmpty()) {
        // Nothing can separate pieces: the whole text is the one piece.
        list.append(text);
        return;
    }
    qsizetype from = 0;
    for (qsizetype p = text.indexOf(delimiter, from, cs); p >= 0; p = text.indexOf(delimiter, from, cs)) {
        list.append(text.mid(from, p - from));
        from = p + delimiter.size();
    }
    list.append(text.mid(from));
}

void splitSeries(const QString& series, StrList& list)
{
    splitAt(series.isEmpty() ? series : series.chopped(1), QStringLiteral("|"), Qt::CaseInsensitive, list);
}

// Positions low .. high sorted by their keys with a sort whose time is n log n for every order;
// items of equal keys keep the order they have.
void sortRangeByMerging(QStringList& items, QStringList& keys, int32_t low, int32_t high)
{
    std::vector<qsizetype> order(size_t(high - low + 1));
    std::iota(order.begin(), order.end(), qsizetype(low - 1));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return keys.at(a) < keys.at(b); });
    QStringList sortedItems;
    QStringList sortedKeys;
    sortedItems.reserve(qsizetype(order.size()));
    sortedKeys.reserve(qsizetype(order.size()));
    for (const qsizetype o : order) {
        sortedItems.append(items.at(o));
        sortedKeys.append(keys.at(o));
    }
    for (qsizetype k = 0; k < qsizetype(order.size()); ++k) {
        items[low - 1 + k] = sortedItems.at(k);
        keys[low - 1 + k] = sortedKeys.at(k);
    }
}

// The quicksort of the settings order over 1-based positions low .. high of `items`, with the
// upper-cased texts in `keys` (same positions, offset by one). The smaller part is sorted by
// recursion and the larger one by the loop, which keeps the stack shallow; the two parts are
// disjoint, so the result is that of sorting the left part first. The middle item as pivot
// splits sorted, reversed and equal runs evenly, but orders such as rising-then-falling make
// every split uneven: a range still unsorted after `depth` splits is finished by merging
// instead, so no order takes quadratic time, and every order the splits handle well keeps the
// result it always had.
void quickSort(QStringList& items, QStringList& keys, int32_t low, int32_t high, int depth)
{
    while (low < high) {
        if (depth-- <= 0) {
            sortRangeByMerging(items, keys, low, high);
            return;
        }
        const int32_t middle = int32_t(Rt::roundHalfEven((double(low) + double(high)) / 2.0));
        const QString pivot = keys.at(middle - 1);
        int32_t i = low;
        int32_t j = high;
        do {
            while (keys.at(i - 1) < pivot)
                ++i;
            while (keys.at(j - 1) > pivot)
                --j;
            if (i <= j) {
                items.swapItemsAt(i - 1, j - 1);
                keys.swapItemsAt(i - 1, j - 1);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - low < high - i) {
            if (low < j)
                quickSort(items, keys, low, j, depth);
            low = i;
        } else {
            if (i < high)
                quickSort(items, keys, i, high, depth);
            high = j;
        }
    }
}

} // namespace

namespace textlib {

QString upperKeepingPositions(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper)
        c = c.toUpper();
    return upper;
}

} // namespace textlib

void Lst_ParseToBuild(const QString& text, const QString& delimiter, int compareMode, StrList& list)
{
    const QString name = QStringLiteral("Lst_ParseToBuild");
    splitOrUnload(name, { &list }, [&] {
        list.unload();
        Debug_AssertNotEmpty(text, name);
        Debug_AssertNotEmpty(delimiter, name);
        Debug_Assert(validMode(compareMode), name);
        splitAt(text, delimiter, sensitivity(compareMode), list);
    });
}

void Lst_ParseSer(const QString& series, StrList& list)
{
    guarded(QStringLiteral("Lst_ParseSer"), [&] {
        Debug_Assert(series.endsWith(u'|'), QStringLiteral("Lst_ParseSer"));
        splitSeries(series, list);
    });
}

void Lst_ParseRptChr(const QString& text, const QString& character, int compareMode, StrList& list)
{
    const QString name = QStringLiteral("Lst_ParseRptChr");
    splitOrUnload(name, { &list }, [&] {
        list.unload();
        Debug_AssertNotEmpty(text, name);
        Debug_Assert(character.size() == 1, name);
        Debug_Assert(validMode(compareMode), name);
        const Qt::CaseSensitivity cs = sensitivity(compareMode);
        if (character.size() != 1) {
            if (!text.isEmpty())
                list.append(text);
            return;
        }
        const QChar c = character.at(0);
        const qsizetype n = text.size();
        qsizetype from = 0;
        for (qsizetype p = text.indexOf(character, from, cs); p >= 0; p = text.indexOf(character, from, cs)) {
            qsizetype e = p; // the last character of the run
            while (e + 1 < n && text.at(e + 1) == c)
                ++e;
            list.append(text.mid(from, e - from));
            from = e + 1;
        }
        if (from < n)
            list.append(text.mid(from));
    });
}

void Lst_ParseSpcDlmStr(const QString& text, StrList& list, bool literal)
{
    guarded(QStringLiteral("Lst_ParseSpcDlmStr"), [&] {
        Debug_AssertNotEmpty(text, QStringLiteral("Lst_ParseSpcDlmStr"));
        const QChar q = textlib::quoteChar().at(0);
        if (Lst_Count(list) == 0)
            list.append(QString());
        int32_t k = list.count();
        bool outside = true;
        const QString s = text + u' ';
        for (const QChar ch : s) {
            QString& item = list[k];
            if (outside) {
                if (ch == u' ' || (ch == u',' && !literal)) {
                    if (!item.isEmpty()) {
                        list.append(QString());
                        ++k;
                    }
                } else if (item.isEmpty() && ch == q) {
                    outside = false;
                    if (literal)
                        item = QString(q);
                } else {
                    item += ch;
                }
            } else if (ch == q) {
                if (item.endsWith(u' '))
                    item.chop(1);
                if (!literal && item.endsWith(u','))
                    item.chop(1);
                if (literal)
                    item += q;
                list.append(QString());
                ++k;
                outside = true;
            } else {
                item += ch;
            }
        }
        if (textlib::trimBlanks(list.last()).isEmpty())
            Lst_DelLasItm(list);
    });
}

void Lst_ParseTokens(const QString& text, const QString& tokenSeries, StrList& texts, StrList& tokens)
{
    const QString name = QStringLiteral("Lst_ParseTokens");
    splitOrUnload(name, { &texts, &tokens }, [&] {
        Debug_AssertNotEmpty(text, name);
        Debug_AssertNotEmpty(tokenSeries, name);
        texts.unload();
        tokens.unload();
        StrList tokenList;
        splitSeries(tokenSeries, tokenList);
        const QString upper = textlib::upperKeepingPositions(text).replace(u'\t', u' ');
        const qsizetype n = text.size();
        qsizetype start = 0;
        qsizetype i = 0;
        while (i < n) {
            bool matched = false;
            for (const QString& token : tokenList) {
                // An empty token would match everywhere without moving on.
                if (token.isEmpty() || i + token.size() > n)
                    continue;
                if (QStringView(upper).sliced(i, token.size()) == token) {
                    texts.append(textlib::trimControls(QStringView(text).sliced(start, i - start)).toString());
                    tokens.append(token);
                    start = i + token.size();
                    i = start;
                    matched = true;
                    break;
                }
            }
            if (!matched)
                ++i;
        }
        texts.append(textlib::trimControls(QStringView(text).sliced(start)).toString());
        tokens.append(QString());
    });
}

void Lst_ParseAssemble(QString& output, const QString& delimiter, const StrList& list)
{
    const QString name = QStringLiteral("Lst_ParseAssemble");
    QString joined;
    try {
        const int32_t n = Lst_Count(list);
        Debug_Assert(n > 0, name);
        for (int32_t i = 1; i <= n; ++i) {
            if (i > 1)
                joined += delimiter;
            joined += list.at(i);
        }
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), name);
    } catch (const std::bad_alloc&) {
        Debug_Log(Rt::ErrOutOfMemory, QString(), name);
    }
    output = std::move(joined);
}

QString Lst_ToStr(const StrList& list, const QString& delimiter)
{
    return guarded(QStringLiteral("Lst_ToStr"), QString(), [&] {
        QString output;
        Lst_ParseAssemble(output, delimiter, list);
        return output;
    });
}

void Lst_Sort(StrList& list)
{
    guarded(QStringLiteral("Lst_Sort"), [&] {
        const int32_t n = Lst_Count(list);
        if (n > 1)
            Lst_Sort_Engine(list, 1, n);
    });
}

void Lst_Sort_Engine(StrList& list, int32_t low, int32_t high)
{
    guarded(QStringLiteral("Lst_Sort"), [&] {
        if (low >= high)
            return;
        if (low < 1 || high > list.count())
            throw AppError(Rt::ErrSubscript);
        QStringList items = list.items();
        QStringList keys;
        keys.reserve(items.size());
        for (const QString& item : items)
            keys.append(item.toUpper());
        // Twice the depth of an even split, as introspective sorts allow.
        const int depth = 2 * int(std::bit_width(uint32_t(high - low + 1))) + 2;
        quickSort(items, keys, low, high, depth);
        list = StrList(items);
    });
}
