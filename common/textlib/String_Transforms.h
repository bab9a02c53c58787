// Small text transforms for display and generated pages: the letter mirror that obscures e-mail
// addresses, the display form of a file name inside a message, a one-line shortened text, and a
// replace-all that runs in either direction.
#pragma once

#include <QString>

// Lower-cases the text and mirrors the letters a to z (a <-> z, b <-> y ...); everything else
// stays. Generated pages and invitation identifiers depend on this exact mapping.
QString EncryptAddress(const QString& text);
// The first file name of a message ("REPORT.TXT") in display form ("Report.txt"). Only the first
// full stop is examined; it must be followed by three letters and then a blank or the end.
QString String_CapitalizeFilename(const QString& text);
// At most maximum characters ("..." at the end when cut), then every line break shown as " \ ".
QString String_ConstrainLen(const QString& text, int maximum);
// Every occurrence of first replaced by second, or of second by first when reverse is true.
QString String_ChgAllReversible(const QString& text, const QString& first, const QString& second, bool reverse);
