// The Format menu's case commands on the selection of a text control: the Change Case dialog
// with its six conversions, and switch case, which moves the selection one step along lower
// case, title case, upper case. Both report their own failures and then end.
#pragma once

class Prompter;
class QWidget;
class TextSelection;

// Narrows the selection to start at its first letter (A to Z in either case) and converts it by
// its first two letters: "AB..." to lower case, "Ab..." to upper case, "A" or "A-" to lower
// case, "a..." to title case. A selection without letters collapses to its end. The result is
// selected again. Reported under "Case_SwitchCase".
void Case_SwitchCase(TextSelection& control);
void Case_SwitchCase(QWidget* control);
// Asks for one of "UPPERCASE|lowercase|Title Case|Case for Headings|Sentence case.|tOGGLE cASE"
// in the list dialog and converts the selection; the converted text stays selected. A selection
// of more than 30000 characters only gets a status-bar message. Cancel changes nothing.
// The list goes to `prompts`. Reported under "Case_ChgCase_Dlg".
void Case_ChgCase_Dlg(Prompter& prompts, TextSelection& control);
void Case_ChgCase_Dlg(Prompter& prompts, QWidget* control);
