// What the desktop names as its default program for a kind of link, through xdg-mime.
#pragma once

#include <QString>

// The desktop file id (for example "firefox.desktop") of the desktop's default handler of the URL
// scheme ("http", "mailto"); empty when xdg-mime is missing, fails, or names none within ten
// seconds.
QString Desktop_DefaultSchemeHandler(const QString& scheme);

// The desktop file id of the desktop's default program for a MIME type ("text/plain"); empty as
// above.
QString Desktop_DefaultTypeHandler(const QString& mimeType);

// Whether the desktop names a default program for files with the extension ("xlsx", "txt").
bool Desktop_HasProgramForExtension(const QString& extension);
