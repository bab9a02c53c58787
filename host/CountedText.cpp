/*
 * Joins the digits, a blank and the noun form that agrees.
 */
#include "host/CountedText.h"

QString CountedText(qint64 count, QStringView singular, QStringView plural)
{
    QString text = QString::number(count);
    text += u' ';
    text += count == 1 || count == -1 ? singular : plural;
    return text;
}
