/*
 * Formats a moment by walking a pattern from left to right in runs of one repeated letter, where
 * the letter picks the field and the length of the run picks its form. The locale supplies month
 * and weekday names, the AM/PM texts and the two separators, which are read out of its own short
 * formats. The pattern list and the formatter are independent: a caller passes each pattern back
 * in with one moment. No state is kept between calls.
 */
#include "richtextui/TxDateTimeFormat.h"

namespace {

// Text in single quotes is literal in a QLocale format and is skipped, as are letters and spaces,
// so "dd.MM.yy" gives "." and "h:mm AP" gives ":".
QChar separatorIn(const QString& format, QChar fallback)
{
    bool inQuote = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            inQuote = !inQuote;
            continue;
        }
        if (!inQuote && !c.isLetter() && !c.isSpace())
            return c;
    }
    return fallback;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QStringList TxDateTime_Patterns()
{
    return { QStringLiteral("m/d/yyyy"), QStringLiteral("dddd, mmmm dd, yyyy"), QStringLiteral("mmmm d, yyyy"),
        QStringLiteral("m/d/yy"), QStringLiteral("yyyy-mm-dd"), QStringLiteral("d-mmm-yy"), QStringLiteral("m.d.yyyy"),
        QStringLiteral("mmm. d, yy"), QStringLiteral("d mmmm yyyy"), QStringLiteral("mmmm yy"),
        QStringLiteral("mmm-yy"), QStringLiteral("m/d/yyyy h:nn AM/PM"), QStringLiteral("m/d/yyyy h:nn:ss AM/PM"),
        QStringLiteral("h:nn AM/PM"), QStringLiteral("h:nn:ss AM/PM"), QStringLiteral("h:nn"),
        QStringLiteral("h:nn:ss") };
}

QChar TxDateTime_DateSeparator(const QLocale& locale)
{
    return separatorIn(locale.dateFormat(QLocale::ShortFormat), u'/');
}

QChar TxDateTime_TimeSeparator(const QLocale& locale)
{
    return separatorIn(locale.timeFormat(QLocale::ShortFormat), u':');
}

QString TxDateTime_Format(const QString& pattern, const QDateTime& moment, const QLocale& locale)
{
    static const QString marker = QStringLiteral("AM/PM");
    const bool twelveHours = pattern.contains(marker, Qt::CaseInsensitive);
    const QDate date = moment.date();
    const QTime time = moment.time();
    const QChar dateSeparator = TxDateTime_DateSeparator(locale);
    const QChar timeSeparator = TxDateTime_TimeSeparator(locale);
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        // The marker is tested before the single letters; otherwise the "M" in "AM/PM" would be
        // read as a month and its "/" as a date separator.
        if (pattern.mid(i, marker.size()).compare(marker, Qt::CaseInsensitive) == 0) {
            out += (time.hour() < 12 ? locale.amText() : locale.pmText()).toUpper();
            i += marker.size();
            continue;
        }
        const QChar c = pattern.at(i);
        const char16_t letter = c.toLower().unicode();
        qsizetype run = 1;
        // Case is ignored both here and in the switch, so "MM" and "mm" are the same run.
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == c.toLower())
            ++run;
        switch (letter) {
        case u'm':
            out += run == 1 ? QString::number(date.month())
                : run == 2  ? twoDigits(date.month())
                : run == 3  ? locale.monthName(date.month(), QLocale::ShortFormat)
                            : locale.monthName(date.month(), QLocale::LongFormat);
            break;
        case u'd':
            out += run == 1 ? QString::number(date.day())
                : run == 2  ? twoDigits(date.day())
                : run == 3  ? locale.dayName(date.dayOfWeek(), QLocale::ShortFormat)
                            : locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            break;
        case u'y':
            // One or two letters give the last two digits, so 2005 becomes "05"; three or more
            // give the whole year.
            out += run <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
            break;
        case u'h': {
            int hour = time.hour();
            if (twelveHours) {
                // 0 becomes 12, 12 becomes 0 and then 12 again, and 13 becomes 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += run == 1 ? QString::number(hour) : twoDigits(hour);
            break;
        }
        // Minutes have a letter of their own because "m" is taken by the month, even right after
        // an hour.
        case u'n':
            out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            break;
        case u's':
            out += run == 1 ? QString::number(time.second()) : twoDigits(time.second());
            break;
        case u'/':
            out += QString(run, dateSeparator);
            break;
        case u':':
            out += QString(run, timeSeparator);
            break;
        default:
            // Copied from the pattern itself, not from the lowered letter, so other text keeps its
            // case. "mmm. d, yy" for 5 March 2024 gives "Mar. 5, 24" in English.
            out += pattern.mid(i, run);
            break;
        }
        // A run is at least 1 long, so the loop moves on with each pass.
        i += run;
    }
    return out;
}
