// The common dialog control of the main window: one object for the whole run whose properties
// stay set between uses. A caller sets the title, folder, file name, filter, flags, colour or
// font it needs and calls one of the Show operations; each opens the matching Qt dialog (file,
// colour, font, print, page set-up) modally and writes the user's choice back into the
// properties. With CancelError set, a cancelled dialog raises AppError 32755; an initial file
// name the file dialogs cannot show raises AppError 20477 before anything is shown.
#pragma once

#include <QPrinter>
#include <QString>
#include <cstdint>

class Prompter;

class CommonDialog final {
public:
    // Flag bits of the file dialogs.
    static constexpr int32_t OverwritePrompt = 0x2;
    static constexpr int32_t HideReadOnly = 0x4;
    static constexpr int32_t AllowMultiSelect = 0x200;
    static constexpr int32_t PathMustExist = 0x800;
    static constexpr int32_t FileMustExist = 0x1000;
    static constexpr int32_t CreatePrompt = 0x2000;
    static constexpr int32_t NoReadOnlyReturn = 0x8000;
    static constexpr int32_t Explorer = 0x80000;
    static constexpr int32_t LongNames = 0x200000;
    // Flag bits of the colour dialog.
    static constexpr int32_t RgbInit = 0x1;
    // Flag bits of the print dialog. Selection and PageNums are also set by the dialog to say
    // what the user chose to print.
    static constexpr int32_t Selection = 0x1;
    static constexpr int32_t PageNums = 0x2;
    static constexpr int32_t NoSelection = 0x4;
    static constexpr int32_t NoPageNums = 0x8;
    static constexpr int32_t PrintSetup = 0x40;
    static constexpr int32_t UseDevModeCopies = 0x40000;
    static constexpr int32_t HidePrintToFile = 0x100000;

    QString DialogTitle;
    // The folder a file dialog starts in; empty leaves it to the dialog.
    QString InitDir;
    // In: the name shown in the name box. Out: the full path of the chosen file; for several files
    // chosen at once, the folder followed by each name, all separated by NUL characters.
    QString FileName;
    // Description and patterns pairs, each followed by "|" (see FileFilterTable.h).
    QString Filter;
    // The 1-based filter row selected when the dialog opens and after it closes.
    int FilterIndex = 0;
    // The extension a save gives a name typed without one when the chosen type names none (the
    // "All Files" row); empty: none is added. With the chosen type's own extension, a save gives
    // a name without one that extension.
    QString DefaultExt;
    // Kept for callers that set it; names are not limited here.
    int32_t MaxFileSize = 260;
    int32_t Flags = 0;
    bool CancelError = false;
    // 0x00BBGGRR, as colours are stored everywhere in the program.
    int32_t Color = 0;
    QString FontName;
    double FontSize = 0; // points
    bool FontBold = false;
    bool FontItalic = false;
    bool FontStrikethru = false;
    bool FontUnderline = false;
    int Copies = 1;
    int FromPage = 0;
    int ToPage = 0;

    // The questions these ask after the user chose (whether to create a missing file with
    // CreatePrompt, that a read-only file cannot be chosen with NoReadOnlyReturn) go to `prompts`.
    // The save dialog names the file with the chosen type's extension when the name has none
    // (FileSave_NameWithType), then, with the dialog still open, refuses a folder that does not
    // exist (PathMustExist), a name that is a folder, and asks before replacing a file of the
    // name it gives (OverwritePrompt).
    void ShowOpen(Prompter& prompts);
    void ShowSave(Prompter& prompts);
    void ShowColor();
    void ShowFont();
    // The print dialog, or the page set-up dialog when Flags holds PrintSetup. Print-to-file stays
    // offered even with HidePrintToFile: on this system a PDF file is often the only printer.
    void ShowPrinter();
    // Shows the dialog of the action: 1 open, 2 save, 3 colour, 4 font, 5 printer; another action
    // is an invalid property value (AppError 380). The file dialogs' questions go to `prompts`.
    void setAction(Prompter& prompts, int action);

    // The program's printer, which the print dialogs set up and print jobs print on.
    QPrinter& printer();

    // Whether the file dialogs can show the name in their name box: not empty and free of NUL,
    // "/", the wildcard characters "*" and "?" (which the box would take for a filter) and other
    // control characters, and at most 255 bytes long in UTF-8. An empty name is valid.
    static bool isValidFileName(const QString& name);
};

// The main window's one common dialog.
CommonDialog& CmnDlg();

// Colours between the stored 0x00BBGGRR form and RGB.
int32_t CommonDialog_ColorFromRgb(int red, int green, int blue);
void CommonDialog_ColorToRgb(int32_t color, int& red, int& green, int& blue);
