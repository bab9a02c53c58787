// What the publishing wizard's window and its publishing session share: the program's titles,
// its error box, the transform that hides a stored password, and small text routines on file
// names.
#pragma once

#include <QString>
#include <cstdint>

class Prompter;

namespace CommonRoutines {

// The program's one name: the window's caption, the title of every box it shows and the name its
// messages use.
extern const QString kProgramName; // "Sendwright"

// "Error <number>, <text>, encountered in <procedure>." with the stop icon, titled with the
// program's name, told through `prompts`.
void ShowErrorMessage(Prompter& prompts, int32_t number, const QString& text, const QString& procedure);

// The text after the last "/" or "\"; the whole text when there is none.
QString FileNameFromPath(const QString& path);
// The file name's text after its last point, upper-cased; empty when the name holds no point.
QString UpperCaseExtension(const QString& path);
// The length of the text minus the length of the text without the sought text: for one
// character, how often it occurs.
int16_t CountOccurrences(const QString& text, const QString& sought, bool ignoreCase);

// The self-inverse transform of a stored password: every character whose Windows-1252 code lies
// from 32 to 255 becomes the character of code 287 minus that code; characters below 32 and
// characters outside the code page stay as they are, so no password is changed on the way.
QString String_Endecode(const QString& text);

} // namespace CommonRoutines
