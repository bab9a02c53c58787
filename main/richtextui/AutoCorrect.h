// Autocorrect and autoformat while the user types (the module AUTOCORX): the word just finished
// is corrected the moment a word delimiter is typed. Capitalization mends two initial capitals
// (THe), a small first letter before capitals (tHE), the lone "i" and the names of days;
// autoformat gives curly double quotes, the fraction characters for 1/4, 1/2 and 3/4, the em
// dash for "--" and the signs for (c), (r) and (tm). The replacement pairs of "AutoCorrect.txt"
// are handed to the spelling checker, which applies them while the user types.
//
// Any text control that offers SelStart, SelLength and SelText (TextSelection) is hooked: the
// designer's text view, the wizard's answer boxes, one-line and multi-line boxes. Every key
// press reaches AutoCorrect_TextBox_KeyPress before the control inserts the character. One
// typing tracker serves all hooked fields: the caret position of the last tracked key and the
// word typed since the last delimiter; a key typed anywhere else than just after that position
// re-synchronises the tracker and is not recorded.
#pragma once

#include "textlib/StrList.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>

class Prompter;
class QWidget;
class TextSelection;

// The switches, each on when not 0.
struct AutoCorrectSwitches {
    int16_t autoCorrect = 1; // "AutoCorrect.Enabled": the whole capitalization step
    int16_t capitalization = 1; // "AutoCorrect.Capitalization"
    int16_t capitalizeDays = 1; // "AutoCorrect.Capitalize Days"
    int16_t useAutoReplace = 1; // "SpellCheck.Use AutoReplace": only 1 counts
    int16_t autoFormat = 1; // "AutoFormat.Enabled": the whole autoformat step
    int16_t smartQuotes = 1; // "AutoFormat.Smart Quotes"
    int16_t fractions = 1; // "AutoFormat.Fractions"
    int16_t dashes = 1; // "AutoFormat.Dashes"
    int16_t marks = 1; // "AutoFormat.Marks"
};

// The engine: the switches and the typing tracker.
class AutoCorrector {
public:
    AutoCorrectSwitches switches;

    // Reads the nine switches from the settings (a missing key is added with "1").
    void loadSwitches();
    // One typed key (its character code; 8 backspace, 13 Enter, 9 Tab) on the control, before
    // the control inserts it. Never waits: a key press that arrives while another is being
    // handled (the control's own reaction to a correction typing again) returns at once, and
    // the next key press re-synchronises.
    void keyPress(TextSelection& control, int keyCode);
    // The capitalization step and the autoformat step on one word.
    QString correctedWord(const QString& word) const;
    QString formattedWord(const QString& word) const;

    bool busy() const { return mBusy; }
    int trackedPosition() const { return mPosition; }
    QString buffer() const { return mBuffer; }

private:
    void handle(TextSelection& control, int keyCode);
    bool mBusy = false;
    bool mResyncPending = false;
    int32_t mPosition = 0;
    QString mBuffer;
};

// The program's engine.
AutoCorrector& autoCorrector();

struct AutoCorrectPair {
    QString word;
    QString replacement;
    bool operator==(const AutoCorrectPair&) const = default;
};

// "AutoCorrect.txt" of the dictionaries folder.
QString AutoCorrect_PairFile();
// The pairs of the file's lines: each non-empty line split at ">", the pieces trimmed of blanks;
// a line of exactly two pieces is a pair (either may be empty).
QList<AutoCorrectPair> AutoCorrect_PairsFromLines(const StrList& lines);
// Reads the pairs of the file (Windows-1252); returns the status of the read (0, or 53 when the
// file is missing) and leaves `pairs` empty after a failure.
int AutoCorrect_ReadPairs(const QString& path, QList<AutoCorrectPair>& pairs);
// Writes the pairs, one "word > replacement" line each, ending CR LF, in Windows-1252, replacing
// the file atomically. False when it could not be written (the old file stays).
bool AutoCorrect_WritePairs(const QString& path, const QList<AutoCorrectPair>& pairs);

// Loads the switches into the engine and hands the pairs of the file to the spelling checker.
void AutoCorrect_UpdateGrid();
// The options dialog, modal over `parent`; its warnings go to `prompts`.
void AutoCorrect_Edit(Prompter& prompts, QWidget* parent = nullptr);
// The engine's key press on a control that offers its selection (TextSelection::of); other
// controls and a code of 0 are left alone. Errors are reported, never thrown.
void AutoCorrect_TextBox_KeyPress(QWidget* control, int keyCode);
QString AutoCorrect_CorrectedWord(const QString& word);
QString AutoFormat_CorrectedWord(const QString& word);

// The character code of a key press as the engine takes it: 8, 9 and 13 for Backspace, Tab and
// Enter, else the typed character's code; 0 when the key types no character (arrows, shortcuts
// with Control).
int AutoCorrect_KeyCode(int qtKey, const QString& text);

// Makes the control call the engine on every key press before its own handling: a
// RichTextView through its key-typed notification, a QLineEdit, QTextEdit or QPlainTextEdit
// through an event filter. Returns false for any other control.
bool AutoCorrect_Hook(QWidget* control);
