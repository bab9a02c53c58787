/*
 * Elements without a rich-text override fail with error 445, on paper too.
 */
#include "model/SimplePageElement.h"

#include "host/AppError.h"

void SimplePageElement::GenerateTxFormat(RichText&)
{
    throw AppError(445, QStringLiteral("The rich-text view of this element is not available."));
}
