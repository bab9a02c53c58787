// The key=value table files of the scanner and handheld settings and of the text fields'
// drop-down lists: Windows-1252 text, one entry a line.
//
// Format: a line holding "=" gives the key before its first "=" and the value after it (empty
// when "=" ends the line); any other non-empty line is a key with an empty value. Keys and values
// are not trimmed. Lines end at LF; every CR is dropped, so CR LF and LF files read the same.
// Keys compare exactly. A key that is already present ends the reading: the failure is reported
// and the entries before it are the result.
#pragma once

#include "host/xml/TextDictionary.h"

#include <QByteArray>
#include <QString>

// The table of the file. A missing or unreadable file is reported and gives an empty table.
// Failures are reported as "ReadTableFromFile".
TextDictionary ReadTableFromFile(const QString& path);

// The table of the file's bytes, read and reported as ReadTableFromFile reads a file: the entry
// point for fuzzing the reader. Linear in the size of the input.
TextDictionary ReadTableFromBytes(const QByteArray& bytes);
