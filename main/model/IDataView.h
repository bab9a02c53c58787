// The view of one response field that the stores, the response grid and the rule grids ask for:
// its type code and its value list.
#pragma once

#include <QString>

class IDataView {
public:
    virtual ~IDataView();

    // The field's value list in the grid's combo-list form: "|"-separated entries, an entry
    // "#value;text" showing the text and storing the value; with ViewAsText the shown texts are
    // display texts, without it the stored values. Empty means free entry.
    virtual QString ColComboList(bool ViewAsText) = 0;
    // "N" whole number, "F" number with fraction, "T" text of at most 255 characters, "M" long
    // text.
    virtual QString FieldType() = 0;
};
