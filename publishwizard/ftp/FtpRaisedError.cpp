/*
 * Builds the base error first, then moves the by-value source in.
 */
#include "FtpRaisedError.h"

#include <utility>

FtpRaisedError::FtpRaisedError(int number, const QString& text, QString source)
    : AppError(number, text)
    , mSource(std::move(source))
{
}
