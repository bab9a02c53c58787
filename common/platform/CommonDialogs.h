// The prompts of the whole program for a yes or no, files to open, a name to save under, a
// colour, a font, a printer and a longer text. File, colour, font and print prompts run on the
// main window's one common dialog (CmnDlg()); the file prompts take the kinds of file they
// accept as a list of extensions ("txt|tsv|csv", see FileFilterTable.h). Cancel is never an
// error for the caller: file prompts give an empty text, the others false.
#pragma once

#include "host/CoreCollection.h"

#include <QString>
#include <cstdint>
#include <optional>

class Prompter;
class QFont;

// Message box styles and answers as callers pass and test them.
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// Yes and No buttons with the icon of the style (16, 32, 48 or 64); No is the default button
// when defaultAnswer is 7, else Yes. The message goes through String_CapitalizeFilename first.
// Returns 6 for Yes, 7 for No, 0 after a reported failure.
int Prompt_YesNo(Prompter& prompts, const QString& message, int iconStyle, int defaultAnswer, const QString& title);

// The file prompts put the questions their dialog asks after the user chose (whether to create a
// missing file, that a read-only file cannot be taken) to `prompts`.
// The full path of an existing file the user picked, or "".
QString Prompt_FileOpen(
    Prompter& prompts, const QString& title, const QString& extensions, const QString& initialFolder);
// As Prompt_FileOpen, but the user may name a file that does not exist yet (after confirming
// that it is to be created); its folder must exist.
QString Prompt_FileOpenOrCreate(
    Prompter& prompts, const QString& title, const QString& extensions, const QString& initialFolder);
// Several existing files at once, starting in the folder remembered for the title (settings key
// "InitDir(" title ")", added with the default folder when missing; this prompt does not write
// it). The full paths in the dialog's order; an empty collection after Cancel; no collection
// after a failure (reported under "CommonDialogs.Prompt_MulitFileOpen").
std::optional<CoreCollection> Prompt_MulitFileOpen(
    Prompter& prompts, const QString& title, const QString& extensions, const QString& defaultFolder);
// The one save dialog of the program: the path to save under, or "" after Cancel. A name typed
// without an extension takes that of the type chosen in the dialog, or the default extension
// under "All Files"; with the dialog still open, a folder that does not exist is refused, and
// replacing a file of the name so made is asked. `fileName` may name a file, whose base name
// the name box shows and whose folder the dialog starts in when it exists, or an existing
// folder to start in with the box empty; without either, the dialog starts in the folder
// remembered for its title, else in the user's documents. A confirmed choice stores its folder as
// the remembered folder of the title, where Prompt_MulitFileOpen starts too.
QString Prompt_FileSave(Prompter& prompts, const QString& title, const QString& extensions,
    const QString& defaultExtension, const QString& fileName);
// The chosen name with `typeExtension` (the chosen type's; when empty, `defaultExtension`) when
// it has no extension of its own; a name with one as it is. A final "." is no extension
// ("survey." gives "survey.que"), nor is a text after the last "." that holds a blank ("Tour
// 2.1 final" gives "Tour 2.1 final.inv"). Without either extension the name stays as it is.
QString FileSave_NameWithType(
    const QString& chosen, const QString& typeExtension, const QString& defaultExtension = QString());
// Drives the common dialog: mode 1 open, 2 save; flags 0 for the mode's defaults (0x1804 open,
// 0x9806 save). A save gives a name typed without an extension the chosen type's or, under "All
// Files", `defaultExtension`. Returns the dialog's file name text or "" on cancel or failure
// (reported under "FileInvoker"). An initial name the dialog rejects is cleared and the dialog
// shown once more.
QString FileInvoker(Prompter& prompts, int mode, const QString& title, const QString& extensions,
    const QString& initialFolder, int32_t flags, const QString& fileName, const QString& defaultExtension = QString());

// The colour dialog starting from the colour (0x00BBGGRR); true and the chosen colour written
// back when confirmed, false with the colour unchanged otherwise.
bool Prompt_ColorDialog(int32_t& color);
// The font dialog starting from the font; true and name, size, bold, italic, strikethrough and
// underline written back when confirmed, false with the font unchanged otherwise.
bool Prompt_FontDialog(QFont& font);
// The print dialog's usual flags: no page range, copies left to the printer, no print-to-file.
int32_t Prompt_PrinterFlags();
// The print dialog with the flags and values the caller set on CmnDlg(); true when confirmed.
// Nothing is reported.
bool Prompt_Printer();
// The printer set-up dialog titled "Printer Setup"; cancel and failures are ignored.
void Prompt_PrinterSetup();

// Shows the text in a new text prompter (for reading; see TextPrompter.h to read edits back).
void Prompt_Text(Prompter& prompts, const QString& title, const QString& text, int32_t height);
