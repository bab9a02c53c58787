// The style combo "cbStyle" of the main command bar: the quick styles a user can choose for the
// designer's lines, each entry with its style number as item data.
#pragma once

class CommandBar;

// Empties the combo's list and fills it with the styles in the order users look for them (the
// headings and text, the answers, then the choice group and the comment, with two separator
// lines of item data 0). Failures are reported as "QStyle_ExQStyleEx_LoadStyleCombo".
void QStyleEx_LoadStyleCombo(CommandBar& bar);
// Shows the style's name as the combo's text; a style out of range or a bar without the combo
// changes nothing and reports nothing.
void QStyleEx_ShowStyle(CommandBar& bar, int style);
