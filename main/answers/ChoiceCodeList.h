// The choice tab's list of answer codes for a choice of a one-answer list or column group.
#pragma once

#include "model/IPaneView.h"
#include "model/ModelTypes.h"

// Fills ChoiceDBValueCombo: an empty entry (value 0: the choice's own code), then each special
// code ("Not Applicable" -1, "Don't Know" -2, "Refused" -3) that no other of the choices holds
// already; the choice's own special code is selected, else the empty entry. The list and its
// label LBLChoiceDBValue are enabled when the list offers a special code. The codes are read
// without storing positions as codes.
void ChoiceCodes_ShowList(IPaneView& pane, const ChoiceCollection& choices, const ChoiceResponse& choice);
