// The SPSS data-file library: writing a .sav file through handles, the way the response export
// and the questions define variables and fill cases. Every call returns 0 (SpssOk) or one of
// the codes below; none throws.
//
// The dictionary is kept until spssCommitHeader writes it; from then on every committed case
// goes straight to the file, so an export of any length holds one case in memory. The file is
// written as a temporary file beside the target and renamed over it by spssCloseWrite, which
// first sets the number of cases in it: a failed, discarded or interrupted export leaves no
// half-written file and the previous file of that name untouched.
//
// Names follow SPSS's rules, checked by spssSetVarName: 1 to 64 bytes (UTF-8); the first
// character a letter or "@"; then letters, digits and . _ @ # $; no "." at the end; none of the
// reserved words ALL AND BY EQ GE GT LE LT NE NOT OR TO WITH; unique without regard to letter
// case. Texts are written as UTF-8 and the file carries UTF-8 as its character encoding; a
// string value is cut to 255 bytes, a variable label to 255 and a value label to 120, each on a
// character boundary.
//
// File handles are never reused within a run, so a caller may key what it remembers of an
// export by its handle.
#pragma once

#include <QString>
#include <cstdint>
#include <utility>

enum SpssCode : int {
    SpssOk = 0,
    SpssOpenFailed = 1, // the target cannot be written (folder missing, no permission)
    SpssLibraryMissing = 3, // ReadStat cannot be loaded (spssLibraryError says why): no file is made
    SpssWriteFailed = 2, // writing the file failed (at the commits or at close), or renaming it at close
    SpssInvalidHandle = 4, // no open file has this handle
    SpssInvalidName = 9, // the variable name breaks the naming rules
    SpssNoVariables = 10, // the dictionary is committed with no variable in it
    SpssVarNotFound = 11, // no variable of that name or handle
    SpssDuplicateName = 12, // a variable of that name (in any letter case) exists
    SpssNumericExpected = 13, // a numeric operation on a string variable
    SpssStringExpected = 14, // a string operation on a numeric variable
    SpssInvalidType = 16, // a type other than 0 (numeric) or 1..255 (string width)
    SpssInvalidMissing = 17, // a missing-value form other than 0..3 discrete, -2 range, -3 range and one
    SpssInvalidFormat = 19, // a print format the layer does not write
    SpssHeaderCommitted = 20, // the dictionary is committed: no more definitions
    SpssHeaderNotCommitted = 21, // values before the dictionary is committed
    SpssInvalidDate = 36, // no date of the calendar SPSS counts from
    SpssInvalidTime = 37, // a part of a time span is no number
};

// The SPSS print-format types the layer writes (the numbers of the format codes).
// A date-and-time variable (DATETIME) holds seconds since 14 October 1582, 00:00, and is shown
// as "07-MAR-2009 09:05:03" at width 20.
enum SpssFormatType : int { SpssFormatComma = 3, SpssFormatDollar = 4, SpssFormatF = 5, SpssFormatDateTime = 22 };

// Opens `fileName` for writing: its temporary file; the target is replaced only by spssCloseWrite.
// The first open loads ReadStat (libreadstat.so.1), which stays loaded for the rest of the run;
// when it cannot be loaded the open returns SpssLibraryMissing and makes no file.
int spssOpenWrite(const QString& fileName, int32_t& handle);
// Why the last open returned SpssLibraryMissing: the library's file name and the loader's reason.
QString spssLibraryError();
// The library the files are written with, as QLibrary takes it: ("readstat", 1) for
// libreadstat.so.1. Tests name one that is missing; returns the one named before.
std::pair<QString, int> spssSetLibrary(const QString& name, int version);
// A new variable: type 0 numeric, 1..255 a string of that many bytes.
int spssSetVarName(int32_t handle, const QString& varName, int varType);
int spssSetVarLabel(int32_t handle, const QString& varName, const QString& varLabel);
int spssSetVarPrintFormat(int32_t handle, const QString& varName, int printType, int printDec, int printWid);
// missingFormat 0..3: that many discrete values out of v1, v2, v3; -2: the range v1..v2; -3: the
// range v1..v2 and the discrete value v3. Numeric variables only.
int spssSetVarNMissingValues(
    int32_t handle, const QString& varName, int missingFormat, double v1, double v2, double v3);
// A label for a value of a numeric variable; a second label for the same value replaces the
// first.
int spssSetVarNValueLabel(int32_t handle, const QString& varName, double value, const QString& label);
// The handle of a variable defined before (its position, as a number).
int spssGetVarHandle(int32_t handle, const QString& varName, double& varHandle);
// Ends the dictionary and writes it; values may be set from now on.
int spssCommitHeader(int32_t handle);
// Sets a value of the current case; a value never set stays missing (numeric: system-missing,
// string: blank).
int spssSetValueNumeric(int32_t handle, double varHandle, double value);
int spssSetValueChar(int32_t handle, double varHandle, const QString& value);
// Writes the current case to the file and starts the next one, all values missing. After a
// failed write every later commit and the close fail too.
int spssCommitCaseRecord(int32_t handle);
// Finishes the file (the committed cases; a case not committed is dropped), puts it in place of
// the target and closes the handle, which is closed also when writing fails.
int spssCloseWrite(int32_t handle);
// Closes the handle without writing anything: the target keeps what it held before.
int spssDiscardWrite(int32_t handle);

// The date as SPSS counts it: the seconds from 14 October 1582 to the start of that day in the
// proleptic Gregorian calendar. A day, month or year that makes no date of 1582-10-14 or later is
// refused (SpssInvalidDate) and leaves `date` 0.
int spssConvertDate(int day, int month, int year, double& date);
// A span of time in seconds: days, hours, minutes and seconds, each of any size (negative ones
// too), added up; refused (SpssInvalidTime) when a part is no finite number.
int spssConvertTime(int day, int hour, int minute, double second, double& time);

// The replacement note of an export: a caller that wrote the missing value in place of a value
// it could not write as it stood counts it here, so that the export can tell the user once.
int spssNoteReplacedValue(int32_t handle);
// The number of values noted as replaced; 0 for a handle that is not open.
int32_t spssReplacedValues(int32_t handle);
