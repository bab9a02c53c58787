// The choices of a list or column group in the designer's Normal view, in their anchor groups.
#pragma once

#include "answers/ChoiceList.h"

#include <functional>

class RichText;

// Without anchors the buttons of choices 1 to count. Otherwise, for each anchor in order, the
// choice-group symbol, the anchor's label and a line end, then the buttons of the span of choices
// it heads (none for a span of 0); then the buttons of the choices after the last span. buttons
// writes the buttons of the choices first to last.
void AnchorGroups_WriteTx(
    RichText& txControl, const AnchorList& anchors, int count, const std::function<void(int first, int last)>& buttons);
