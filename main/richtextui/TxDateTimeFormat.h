// Date and time patterns as the Insert Date and Time list offers them, formatted by their letters
// in a locale: m/mm month, mmm/mmmm its short and full name, d/dd day, ddd/dddd the weekday's
// short and full name, yy/yyyy year, h/hh hour (1 to 12 when the pattern holds AM/PM, else 0 to
// 23), n/nn minutes, s/ss seconds, AM/PM the locale's upper-case marker; "/" and ":" stand for
// the locale's date and time separators; every other character is itself.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

// The 17 patterns of the list, in its order.
QStringList TxDateTime_Patterns();
QString TxDateTime_Format(const QString& pattern, const QDateTime& moment, const QLocale& locale);
// The locale's separators: the first character between the fields of its short date and time
// formats ("/" and ":" when it has none).
QChar TxDateTime_DateSeparator(const QLocale& locale);
QChar TxDateTime_TimeSeparator(const QLocale& locale);
