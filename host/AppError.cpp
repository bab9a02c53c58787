/*
 * Prepares the UTF-8 form up front, so what() can return it without allocating.
 */
#include "host/AppError.h"

#include "host/Runtime.h"

AppError::AppError(int number, const QString& text)
    : mNumber(number)
    , mText(text.isEmpty() ? Rt::errorText(number) : text)
    , mUtf8(QString(QString::number(number) + QLatin1String(": ") + mText).toUtf8())
{
}
