// The questionnaire in the designer's rich text: the Normal view (each element's editable styled
// form, which the styled-text parser reads back) and the paper form (the printable answer form).
// Both empty the control and write every page element in document order at the caret.
#pragma once

class Questionnaire;
class RichText;

// Writes the Normal view: the wait cursor and the progress window ("Questionnaire", "Loading
// Questionnaire", no Cancel) while it works, the bracket switch on (put back as it was on every
// way out), the control emptied (TX9_ClearAll), each element's GenerateTxFormat with the bar at
// its share, the last line end deleted and the caret at the start. An element that fails
// reports under its own name and the next one is written. A failure of the view itself is
// reported as "GenTX_Normal"; the cursor and the progress window come back in any case.
void GenTX_Normal(Questionnaire& questionnaire, RichText& control);
// The same with each element's GenerateTxPaper; reported as "GenTX_Paper".
void GenTX_Paper(Questionnaire& questionnaire, RichText& control);
