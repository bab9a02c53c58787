// One column of a scanner list file: its heading in the List Builder, the value every record must
// hold in it (if any), the name of its value rule and whether the List Builder requires a value.
#pragma once

#include <QString>

class ListBuilderItem {
public:
    ListBuilderItem() = default;
    ListBuilderItem(const QString& heading, const QString& validation, bool required, const QString& fixedValue = {});

    QString Heading;
    // When not empty, every record holds exactly this text (letter case included) in the column.
    QString FixedValue;
    // The value rule: "UPC" (13 digits), "CodebookID" (10 digits), "StoreID" (4 digits),
    // "PanelistID" (9 digits ending in their check digit, or "ALL" in any letter case); empty
    // for none. Any other name fails every value.
    QString Validation;
    bool Required = false;

    // Whether the value satisfies the column's rule. Numbers are ASCII digits only: a sign, a
    // decimal point, blanks or any other digit system fail.
    bool Validate(const QString& value) const;
};

// The check digit of a panelist id's first eight digits: the digits weighted 6, 1, 9, 8, 7, 4, 3
// and 2, and the digit that brings the sum up to the next multiple of 10.
int PanelistCheckDigit(const QString& firstEightDigits);
