// Pair lists: named texts held as a key list and a value list of equal count (pair i is key i
// and value i; keys need not be unique, lookups take the first), and the pair files they are
// read from.
//
// A pair file is a list file (Windows-1252, lines ending at CR or CR LF) of sections:
//   ^HEADING Main Menu      starts a pair with the key "Main Menu" (the marker in any case,
//                           blanks and control characters around the line ignored)
//   ^COMMENT anything       skipped without a trace
//   any other line          appended to the current value, as read; lines joined with CR LF
//   a line of blanks only   adds a CR LF to the current value (nothing before the first pair)
// Lines before the first heading form a pair with an empty key. The last value of the file loses
// its trailing control-or-blank characters; every other value keeps what it ends with.
#pragma once

#include "textlib/StrList.h"

#include <QString>
#include <cstdint>

// Appends the pair; the two lists should have equal counts (asserted).
void LstPair_AddPair(StrList& keys, const QString& key, StrList& values, const QString& value);
// The position of the first key equal to the key without regard to case, after the key's
// leading and trailing blanks are removed; 0 when absent.
int32_t LstPair_LookupIndex(const StrList& keys, const StrList& values, const QString& key);
// The leading number of the pair's value (as Rt::val reads it) rounded half to even into a
// 16-bit integer: "12 apples" gives 12, "3.5" gives 4, "abc" 0. -1 when the key is absent. A
// number outside -32768 .. 32767 is reported as an overflow and gives 0.
int16_t LstPair_LookupInt(const StrList& keys, const StrList& values, const QString& key);
// The pair's value; an absent key is a condition failure "LstPair_LookupStr finding <key>" and
// gives "".
QString LstPair_LookupStr(const StrList& keys, const StrList& values, const QString& key);
// LstPair_ReadCsm with the markers "^COMMENT" and "^HEADING".
void LstPair_Read(const QString& path, StrList& keys, StrList& values);
// Both lists are replaced by the pairs of the file; a file without pairs leaves both as the
// empty marker. A missing file is a condition failure "LstPair_ReadCsm" CR LF "Missing file: "
// path and leaves the lists as they were. A file that cannot be read is reported under
// "LstPair_ReadCsm" and leaves the empty marker.
void LstPair_ReadCsm(
    const QString& path, const QString& commentMarker, const QString& headingMarker, StrList& keys, StrList& values);
