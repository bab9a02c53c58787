// Filling list widgets from a string list. Each item becomes an entry whose item data
// (Qt::UserRole) is its 1-based position in the list, so a handler can map the chosen entry
// back to the list item even when the widget sorts its entries.
#pragma once

#include "textlib/StrList.h"

class QComboBox;
class QListWidget;

// Adds one entry per item after whatever the widget holds already (it is not cleared), then
// enables the widget and makes its first entry the current one (selected in a list widget).
// A null widget is reported under "Lst_PopulateControl".
void Lst_PopulateControl(const StrList& list, QListWidget* control);
void Lst_PopulateControl(const StrList& list, QComboBox* control);
