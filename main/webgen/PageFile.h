// The files of generated survey pages: the page template read and the page written in the
// character set the page declares (WebLabels.Charset, which the template's %CHARSET% names).
//
// A page declared "utf-8" (or "utf8", any letter case) is written as UTF-8 and its template is
// read as UTF-8 when its bytes are valid UTF-8. Every other page is Windows-1252: a character
// the code page lacks is written as a numeric character reference (&#937;), which a browser
// shows as the character in text and attribute values; the code page alone would turn it into
// "?" and lose it.
#pragma once

#include <QString>

class Prompter;

// Whether the declared character set is UTF-8.
bool PageFile_IsUtf8(const QString& charset);
// The text with every character outside Windows-1252 as a numeric character reference (one per
// character, also beyond U+FFFF); the rest unchanged.
QString PageFile_CharacterReferences(const QString& text);
// The whole template (File_Read: a missing file is told to the user through `prompts` and gives
// ""), as UTF-8 text for a UTF-8 page when its bytes allow it.
QString PageFile_ReadTemplate(Prompter& prompts, const QString& path, const QString& charset);
// Writes the page through File_Output, replacing an existing file atomically. False after a
// failure, which File_Output reports.
bool PageFile_Write(const QString& path, const QString& text, const QString& charset);
