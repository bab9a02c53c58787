// What the desktop names as its default program for a kind of link, through xdg-mime.
#pragma once

#include <QString>

// The desktop file id (for example "firefox.desktop") of the desktop's default handler of the URL
// scheme ("http", "mailto"); empty when xdg-mime is missing, fails, or names none within ten
// seconds.
QString Desktop_DefaultSchemeHandler(const QString& scheme);
