// Re-styling the designer's styled text: the lines a selection touches become items of another
// quick style, keeping what each line says and its character formatting.
#pragma once

class Prompter;
class RichText;

// Re-styles every paragraph the selection touches (from the one holding its start to the one
// holding its last character). Each paragraph gives up its items by its present style (the
// text after a heading, choice or comment mark, a fill-in label, a whole paragraph of plain
// text; nothing from essay lines and page breaks) as HTML of the control, "Untitled" for an empty
// item; the paragraphs' text is then replaced by one item of the new style per item collected.
// A section or question heading needs exactly one item ("The style <name> can not be applied to
// the multiple lines"); an empty style, an essay, a table question or a page break cannot be
// applied ("The style <name> can not be applied to the selected text"); both are information
// messages titled "Apply Style" and leave the text as it was. The lines re-styled are one step
// for Undo. The bracket switch is on while it works and is put back as it was on every way out. Failures are reported
// as "QStyle_ExQStyleEx_Apply". The messages go to `prompts`.
void QStyleEx_Apply(Prompter& prompts, RichText& tx, int style);
