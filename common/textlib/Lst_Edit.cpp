/*
 * Carries out the in-place edits and searches of a string list, with positions counted from 1 and
 * 0 meaning no match. Most bodies run inside guarded under their procedure's name; Lst_FindMatch
 * has handlers of its own, and Lst_AppendCollection can throw to its caller. Collection elements
 * go in through Lst_AddItem_Error, and removing the last position goes through Lst_DelLasItm. The
 * counted loops read the count once, which holds because they replace items but never add or
 * remove one.
 */
#include "textlib/Lst_Edit.h"

#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "textlib/Lst_Internal.h"
#include "textlib/TextlibInternal.h"

int32_t Lst_Count(const StrList& list)
{
    return list.count();
}

void Lst_Unload(StrList& list)
{
    guarded(QStringLiteral("Lst_Unload"), [&] { list.unload(); });
}

void Lst_AddItem_Error(StrList& list, const QString& item)
{
    guarded(QStringLiteral("Lst_AddItem_Error"), [&] { list.append(item); });
}

void Lst_AppendLst(StrList& destination, const StrList& source)
{
    guarded(QStringLiteral("Lst_AppendLst"), [&] {
        // A copy, so appending a list to itself takes its items once.
        const QStringList items = source.items();
        for (const QString& item : items)
            destination.append(item);
    });
}

void Lst_AppendCollection(StrList& list, const CoreCollection& collection)
{
    for (const QVariant& element : collection) {
        // An invalid variant holds no value; it becomes an empty item instead of being dropped, so
        // positions still follow the enumeration.
        if (!element.isValid()) {
            Lst_AddItem_Error(list, QString());
            continue;
        }
        // Tested first because toString would quietly give an empty text for a value it cannot
        // convert. No guard surrounds the throw, so it ends the loop.
        if (!element.canConvert<QString>())
            throw AppError(Rt::ErrTypeMismatch);
        Lst_AddItem_Error(list, element.toString());
    }
}

void Lst_DelItem(StrList& list, int32_t index)
{
    guarded(QStringLiteral("Lst_DelItem"), [&] {
        const int32_t n = Lst_Count(list);
        Debug_Assert(n > 0, QStringLiteral("Lst_DelItem"));
        // With three items, position 4 stops here, 3 goes to Lst_DelLasItm and 2 reaches removeAt,
        // after which the old item 3 stands at 2.
        if (index > n) {
            Debug_ConditionFailure(QStringLiteral("Lst_DelItem"));
            return;
        }
        if (index == n) {
            Lst_DelLasItm(list);
            return;
        }
        list.removeAt(index); // below 1: subscript error, list unchanged
    });
}

void Lst_DelLasItm(StrList& list)
{
    guarded(QStringLiteral("Lst_DelLasItm"), [&] {
        const int32_t n = Lst_Count(list);
        if (n == 0)
            return;
        list.removeAt(n); // the only item leaves the empty marker
    });
}

int32_t Lst_FindMatch(const StrList& list, const QString& text, bool wholeItem, bool matchCase)
{
    // The report names the step that failed ("Lst_FindMatch 3").
    int step = 1;
    // The step lives outside the try so that both handlers can still read it; after reporting they
    // fall through to the final 0, which a caller cannot tell from no match.
    try {
        const int32_t n = Lst_Count(list);
        Debug_Assert(n > 0, QStringLiteral("Lst_FindMatch"));
        step = 2;
        const QString t = textlib::trimBlanks(text);
        step = 3;
        if (wholeItem) {
            if (matchCase) {
                for (int32_t i = 1; i <= n; ++i)
                    if (list.at(i) == t)
                        return i;
            } else {
                const QString upper = t.toUpper();
                for (int32_t i = 1; i <= n; ++i)
                    if (list.at(i).toUpper() == upper)
                        return i;
            }
            return 0;
        }
        step = 4;
        // Each item is cut to the length of the text before comparing: for "Name" m is 4, so a tab
        // followed by "Name: x" yields "Name" and matches. An empty text makes m 0 and matches the
        // first non-empty item here, or item 1 in the branch without case.
        const qsizetype m = t.size();
        if (matchCase) {
            for (int32_t i = 1; i <= n; ++i) {
                const QString& item = list.at(i);
                if (!item.isEmpty() && textlib::trimControls(item).left(m) == t)
                    return i;
            }
        } else {
            const QString upper = t.toUpper();
            for (int32_t i = 1; i <= n; ++i) {
                const QStringView head = textlib::leftTrimControls(list.at(i)).left(m);
                if (head.toString().toUpper() == upper)
                    return i;
            }
        }
        return 0;
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QLatin1String("Lst_FindMatch ") + QString::number(step));
    } catch (const std::bad_alloc&) {
        Debug_Log(Rt::ErrOutOfMemory, QString(), QLatin1String("Lst_FindMatch ") + QString::number(step));
    }
    return 0;
}

int32_t Lst_Instr(const StrList& list, const QString& text)
{
    return guarded(QStringLiteral("Lst_Instr"), int32_t(0), [&]() -> int32_t {
        const int32_t n = Lst_Count(list);
        Debug_Assert(n > 0, QStringLiteral("Lst_Instr"));
        Debug_AssertNotEmpty(text, QStringLiteral("Lst_Instr"));
        // The text is searched for untrimmed, unlike in Lst_FindMatch. An empty text is contained
        // in every item, so after the assertion's report a filled list gives 1.
        for (int32_t i = 1; i <= n; ++i)
            if (list.at(i).contains(text, Qt::CaseInsensitive))
                return i;
        return 0;
    });
}

void Lst_Trim(StrList& list)
{
    guarded(QStringLiteral("Lst_Trim"), [&] {
        const int32_t n = Lst_Count(list);
        Debug_Assert(n > 0, QStringLiteral("Lst_Trim"));
        for (int32_t i = 1; i <= n; ++i)
            list[i] = textlib::trimBlanks(list.at(i));
    });
}

void Lst_Undecapitate(StrList& list, const QString& prefix, const QString& suffix)
{
    guarded(QStringLiteral("Lst_Undecapitate"), [&] {
        const int32_t n = Lst_Count(list);
        // Leaving ahead of the assertion keeps an empty list silent even when prefix and suffix
        // are both empty.
        if (n == 0)
            return;
        Debug_Assert(!prefix.isEmpty() || !suffix.isEmpty(), QStringLiteral("Lst_Undecapitate"));
        for (int32_t i = 1; i <= n; ++i)
            list[i] = prefix + list.at(i) + suffix;
    });
}
