/*
 * Checks a field's text against the rule its column names, by a plain digit count except for the
 * panelist id, whose last digit must also agree with the eight before it.
 */
#include "handheld/ListBuilderItem.h"

namespace {

bool asciiDigits(const QString& value, qsizetype length)
{
    if (value.size() != length)
        return false;
    for (const QChar c : value)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

ListBuilderItem::ListBuilderItem(
    const QString& heading, const QString& validation, bool required, const QString& fixedValue)
    : Heading(heading)
    , FixedValue(fixedValue)
    , Validation(validation)
    , Required(required)
{
}

int PanelistCheckDigit(const QString& firstEightDigits)
{
    static constexpr int kWeights[8] = { 6, 1, 9, 8, 7, 4, 3, 2 };
    int sum = 0;
    for (int i = 0; i < 8 && i < firstEightDigits.size(); ++i)
        sum += (firstEightDigits.at(i).unicode() - u'0') * kWeights[i];
    // For 12345678 the sum is 6+2+27+32+35+24+21+16 = 163, which gives 7. The outer remainder
    // turns 10 into 0 when the sum is already a multiple of 10.
    return (10 - sum % 10) % 10;
}

bool ListBuilderItem::Validate(const QString& value) const
{
    if (Validation.isEmpty())
        return true;
    if (Validation == QLatin1String("UPC"))
        return asciiDigits(value, 13);
    if (Validation == QLatin1String("CodebookID"))
        return asciiDigits(value, 10);
    if (Validation == QLatin1String("StoreID"))
        return asciiDigits(value, 4);
    if (Validation == QLatin1String("PanelistID")) {
        if (value.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0)
            return true;
        // The digit test must come first: it proves there are nine characters, so at(8) exists and
        // the subtraction gives 0 to 9.
        return asciiDigits(value, 9) && PanelistCheckDigit(value.left(8)) == value.at(8).unicode() - u'0';
    }
    return false;
}
