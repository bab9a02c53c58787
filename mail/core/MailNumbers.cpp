#include "mail/core/MailNumbers.h"

#include "host/Runtime.h"

namespace MailNumbers {

bool isNumber(const QString& text)
{
    return Rt::isNumeric(text);
}

double value(const QString& text)
{
    // The grouping commas the numeric test allows are no part of the value ("1,000" is 1000).
    QString plain = text;
    plain.remove(u',');
    return Rt::valUnbounded(plain);
}

int16_t toInt16(const QString& text)
{
    return Rt::toInt16(value(text));
}

} // namespace MailNumbers
