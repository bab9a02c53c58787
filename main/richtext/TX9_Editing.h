// The table and emptying operations over a rich-text control that the generators of the
// questionnaire's rich text need: a table fitted to the page, the table at the caret selected or
// deleted, the control emptied; and the document handed to the word processor. Each takes the
// control first.
#pragma once

class Prompter;
class RichText;

// Inserts a table at the caret and fits its columns to the page (TX9_TableFitColumns); its id,
// 0 when none was made.
int TX9_TableInsert(RichText& tx, int rows, int columns);
// Selects the table at the caret from its first cell's text to one past its last cell's text
// (nothing outside a table).
void TX9_TableSelect(RichText& tx);
// Deletes the table at the caret (when its rows can be deleted).
void TX9_TableDelete(RichText& tx);
// Empties the control: a table at its start deleted first, then all the text.
void TX9_ClearAll(RichText& tx);
// Saves the document as a Word document (.docx) under a new temporary name and opens it
// with the program the desktop associates with it (a file it cannot open is told through
// `prompts`). The file stays in the temporary folder.
// Failures are reported as "TX9_PublishWithWord".
void TX9_PublishWithWord(Prompter& prompts, RichText& tx);
