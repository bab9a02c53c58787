// The editing operations on a rich-text control that every editor of the program shares: the
// edit commands with their guards, zoom, date and time, symbols, hyperlinks, pictures and files,
// the bold/italic/underline toggles, the format painter, bullets, the text colour, and the plain
// tables (the dialog, inserting rows and columns, deleting, selecting). Each takes the control
// it acts on first; the dialogs they open are shown over the application's active window.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>

class HelpViewer;
class Prompter;
class QWidget;
class RichText;

// The settings key naming a character-map program for Insert Symbol; empty or absent: the
// program's own symbol picker.
inline constexpr const char* kCharacterMapSetting = "QD.Character Map Program";

// --- Edit family: each acts only when its guard holds ---------------------------------------
void TX9_EditUndo(RichText& tx);
void TX9_EditRedo(RichText& tx);
void TX9_EditCut(RichText& tx);
void TX9_EditCopy(RichText& tx);
// A bitmap on the clipboard is saved as a bitmap file the save dialog asks for and inserted as
// a picture from it (nothing without a name); anything else is pasted as the control pastes.
// A picture that cannot be saved is told through `prompts`.
void TX9_EditPaste(Prompter& prompts, RichText& tx);
// The clipboard's plain text replaces the selection.
void TX9_EditPasteSpecial(RichText& tx);
void TX9_EditClear(RichText& tx);
void TX9_EditSelectAll(RichText& tx);

// --- Zoom, date and time, symbols --------------------------------------------------------------
// The zoom list "10%" to "400%", opened on the control's zoom when the list holds it.
void TX9_ViewZoom(Prompter& prompts, RichText& tx);
// The moment in the 17 patterns of the list in the locale; the chosen text replaces the
// selection.
void TX9_InsertDateTime(Prompter& prompts, RichText& tx, const QDateTime& moment = QDateTime::currentDateTime(),
    const QLocale& locale = QLocale());
// A character from the character-map program the settings name (started and waited for; what it
// put on the clipboard, as RTF when it gave RTF) or from the program's own symbol picker.
void TX9_InsertSymbol(Prompter& prompts, RichText& tx);

// --- Hyperlinks, pictures, files ---------------------------------------------------------------
// Edits the link at the caret, or inserts a new one (blue, underlined) in place of the selection.
void TX9_InsertHyperlink(RichText& tx);
// A picture file chosen in the open dialog, at the caret at 100 %; false when cancelled. A file
// that is no picture is told through `prompts`.
bool TX9_InsertImage(Prompter& prompts, RichText& tx);
// The load format of an Insert File name by its extension (any case): DOC/WRD Word, HTM/HTML
// HTML, RTF, TXT/ASC plain text; 0 for any other.
int TX9_InsertFileFormat(const QString& path);
// A file chosen in the open dialog loaded into the selection; false when cancelled, of another
// kind or not loaded (the user is told why, through `prompts`).
bool TX9_InsertFile(Prompter& prompts, RichText& tx);
// A chosen file's plain text in place of the control's whole text, every format dropped. The file
// is read through `working` (the main window's hidden working control, which keeps its page; null:
// a control of the operation's own).
bool TX9_InsertFileText(Prompter& prompts, RichText& tx, RichText* working);

// --- Character and paragraph format ------------------------------------------------------------
// On when the attribute reads 0, off otherwise (so a mixed selection is switched off).
void TX9_FormatBold(RichText& tx);
void TX9_FormatItalic(RichText& tx);
void TX9_FormatUnderline(RichText& tx);

// What the format painter tells the main window; both bound.
struct TxEditingServices {
    // The main window's status text (frmMain::SetStatusMessage).
    std::function<void(const QString& text)> statusMessage;
    // Ticks or unticks a command-bar tool by its name ("miOFormatPainter").
    std::function<void(const QString& tool, bool checked)> setToolChecked;
};

// The format painter: copy remembers the selection's character format and tells the user how to
// apply it; apply sets what was not mixed on the selection and ends; end stops it. The program's
// composition root makes one, which every editor shares.
class FormatPainter {
public:
    explicit FormatPainter(TxEditingServices services);
    bool active() const { return mActive; }
    void copy(RichText& tx);
    void apply(RichText& tx);
    void end();

private:
    // The format copied; 2, "", 0 and a negative colour are mixed readings.
    struct Format {
        int bold = 2;
        int italic = 2;
        QString fontName;
        int fontSize = 0;
        int strikeThru = 2;
        int underline = 2;
        int color = -1;
    };
    TxEditingServices mServices;
    bool mActive = false;
    Format mFormat;
};
// The selected paragraphs bulleted (true) or plain.
void TX9_ToggleBullet(RichText& tx, bool bulleted);
// The colour dialog on the selection's colour; a different colour confirmed is applied.
void TX9_FormatColorDialog(RichText& tx);

// --- Plain tables --------------------------------------------------------------------------------
// The Insert Table dialog, then a table of its size at the caret.
void TX9_TableInsertDialog(Prompter& prompts, HelpViewer* helpViewer, RichText& tx);
void TX9_TableInsertColumnsLeft(RichText& tx);
void TX9_TableInsertColumnsRight(RichText& tx);
void TX9_TableInsertRowsAbove(RichText& tx);
void TX9_TableInsertRowsBelow(RichText& tx);
void TX9_TableDeleteColumn(RichText& tx);
void TX9_TableDeleteRows(RichText& tx);
// The caret's row, or its cell, selected to one character past the text of the last cell.
void TX9_TableSelectRow(RichText& tx);
void TX9_TableSelectCell(RichText& tx);

// The control a window shows: a RichTextView's; AppError 438 for any other widget.
RichText& TxEditing_ControlOf(QWidget* control);
