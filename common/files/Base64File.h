// Writing a Base64 text (pictures that arrive as text in downloaded settings) to a binary file.
#pragma once

#include <QString>

// Decodes the text (standard alphabet, "=" padding, no line breaks, a length that is a multiple
// of four) and replaces the file with the bytes. Anything else in the text, an empty text, or a
// failure to write is reported as "Base64DecodeToFile" and leaves the file as it was.
void Base64DecodeToFile(const QString& text, const QString& path);
