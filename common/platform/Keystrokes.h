// Typing keystrokes into the window that has the keyboard focus, as if the user pressed them.
// Keystroke texts use brace notation: a character stands for its key; "{ENTER}", "{TAB}",
// "{ESC}", "{BACKSPACE}", "{DELETE}", "{HOME}", "{END}", "{LEFT}", "{RIGHT}", "{UP}", "{DOWN}"
// for named keys; "~" for Enter; "+", "^" and "%" hold Shift, Ctrl and Alt for the next key;
// a special character itself is written in braces ("{+}", "{{}").
#pragma once

#include <QString>
#include <functional>

// Posts the keystrokes to the focus widget without waiting for them to be handled. Nothing
// happens when no widget has the focus. An unknown name in braces is an invalid call (AppError 5).
void SendKeys(const QString& keys);
// Types the text character by character: + ^ ~ % ( ) [ ] { } in braces, CR as "{ENTER}", tab
// as "{TAB}", LF not at all. A text longer than 32767 characters is reported under
// "Misc___x.SendKeysAscii" and nothing is sent.
void SendKeysAscii(const QString& text);
// Where SendKeysAscii sends each keystroke text (SendKeys by default; an empty function
// restores it). For tests.
void SendKeysAscii_SetSender(std::function<void(const QString&)> sender);
