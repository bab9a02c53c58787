#include "textlib/Ser_Series.h"

#include "host/Debug.h"
#include "textlib/Lst_Edit.h"
#include "textlib/TextlibInternal.h"

namespace {

const QChar kBar = u'|';

int32_t barsIn(QStringView text)
{
    return int32_t(text.count(kBar));
}

} // namespace

void Ser_Append(QString& series, const QString& item)
{
    guarded(QStringLiteral("Ser_Append"), [&] { series += item + kBar; });
}

int32_t Ser_Count(const QString& series)
{
    return series.isEmpty() ? 0 : barsIn(series);
}

QVariant Ser_GetItem(const QString& series, int32_t index)
{
    return guarded(QStringLiteral("Ser_GetItem"), QVariant(), [&] {
        Debug_Assert(index >= 1 && index <= Ser_Count(series), QStringLiteral("Ser_GetItem:2"));
        if (index < 1)
            return QVariant();
        int32_t seen = 0;
        qsizetype last = -1; // the bar before the current item
        for (qsizetype j = 0; j < series.size(); ++j) {
            if (series.at(j) != kBar)
                continue;
            if (++seen == index)
                return QVariant(series.mid(last + 1, j - last - 1));
            last = j;
        }
        return QVariant();
    });
}

QString Ser_LasItm(const QString& series)
{
    return guarded(QStringLiteral("Ser_LasItm"), QString(), [&] {
        if (series.isEmpty())
            return QString();
        return Ser_GetItem(series, Ser_Count(series)).toString();
    });
}

int32_t Ser_Find(const QString& series, const QString& item)
{
    return guarded(QStringLiteral("Ser_Find"), int32_t(0), [&]() -> int32_t {
        const QString haystack = kBar + series + kBar;
        const qsizetype p = haystack.indexOf(kBar + item + kBar);
        if (p < 0)
            return 0;
        // The match starts at the bar before the item, which is series position p (0 for the bar
        // put in front): the bars before it count the items before this one.
        const int32_t position = barsIn(QStringView(series).left(p)) + 1;
        // An empty needle also matches the bar that closes the series followed by the one
        // appended here, which is no item.
        if (item.isEmpty() && position > Ser_Count(series))
            return 0;
        return position;
    });
}

bool Ser_Present(const QString& series, const QString& item)
{
    return guarded(QStringLiteral("Ser_Present"), false, [&] {
        Debug_AssertNotEmpty(item, QStringLiteral("Ser_Present"));
        return (kBar + series + kBar).contains(kBar + item + kBar);
    });
}

QString Ser_FromStr(const QString& text, const QString& delimiter)
{
    Debug_AssertNotEmpty(delimiter, QStringLiteral("Ser_FromStr"));
    QString series = text;
    if (!delimiter.isEmpty())
        series.replace(delimiter, QString(kBar));
    if (!series.endsWith(kBar))
        series += kBar;
    return series;
}

QString Ser_FromStrec(const StrList& list)
{
    return guarded(QStringLiteral("Ser_FromStrec"), QString(), [&] {
        if (Lst_Count(list) == 0) {
            Debug_Assert(false, QStringLiteral("Ser_FromStrec"));
            return QString();
        }
        return list.items().join(kBar);
    });
}

QString Ser_CSV(const QString& series)
{
    const QString q = textlib::quoteChar();
    if (series.isEmpty() || series == QString(kBar))
        return q + q;
    QString s = series;
    s.replace(q, QStringLiteral("''"));
    s.replace(QLatin1String("&quot;"), QStringLiteral("''"));
    s.chop(1);
    s.replace(kBar, q + QLatin1String(", ") + q);
    return q + s + q;
}

void Lst_AppendSer(StrList& list, const QString& series)
{
    guarded(QStringLiteral("Lst_AppendSer"), [&] {
        // One pass: every item ends at its bar; text after the last bar is no item.
        qsizetype start = 0;
        for (qsizetype j = series.indexOf(kBar); j >= 0; j = series.indexOf(kBar, start)) {
            Lst_AddItem_Error(list, series.mid(start, j - start));
            start = j + 1;
        }
    });
}
