// The free procedures the classes and windows of the mail library share: the event-log writer
// every failure ends in, the Base64 coder (SMTP login, the stored password), the uuencoder,
// whole-file reading, the file name of a path, the list of mail-client profiles and a seconds
// clock. None keeps state between calls.
#pragma once

#include "host/AppError.h"
#include "host/VlmMailApi.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <new>
#include <type_traits>

// Writes one error entry to the event log: the number, ": ", the description, a blank and the
// procedure ("91: Object variable or With block variable not set VlmMailSession.SendMessages").
// Any 32-bit number is written as it is.
void WriteEventLog(int32_t number, const QString& description, const QString& procedure);

// Base64 with "=" padding, in lines of 76 characters, every line (the last too) ended by CR LF.
// A byte count that is no multiple of 3 is first made one with zero bytes added to `bytes`.
QByteArray Base64EncodeBytes(QByteArray& bytes);
// The text's Windows-1252 bytes in Base64 (as above); an empty text gives an empty text.
QString Base64EncodeString(const QString& text);
// The bytes of Base64 text as Windows-1252 characters. Groups of four are read from the start; a
// place past the end reads as "A"; "=" ends its group. Any character outside the alphabet (CR and
// LF too: callers remove line breaks first) makes the whole result empty.
QString Base64DecodeString(const QString& text);

// The file as uuencoded text: "begin 664 " and the file's name, one line per started block of 45
// bytes, a line with a grave accent and "end", every line ended by CR LF. AppError 53 for a
// missing file, 75 for one that cannot be read.
QString UuEncodeFile(const QString& path);
// The whole file as Windows-1252 text; empty for an empty file and, after an event-log entry
// under "File_Read", for a file that cannot be read.
QString File_Read(const QString& path);
// The part of the path after its last "/" or "\", the whole text when it has neither; a Linux path
// never gives away its folders.
QString File_NameFromPath(const QString& path);

// The names of the mail-client profiles: the sub-keys of the user hive's key
// "Software\Microsoft\WINDOWS NT\CURRENTVERSION\Windows Messaging Subsystem\Profiles" in the order
// the registry lists them (the key is made when missing); an empty list when there are none.
VlmCollection MapiProfileNames();
// The key MapiProfileNames lists.
extern const QString kMapiProfilesKey;

// Seconds from 1 January 1970 to the local date and time now, without time zone or daylight
// saving. Measures nothing that must be exact: waits use a monotonic clock (MailWait).
int32_t SecondsSince1970();

// Runs `f`; a failure is written to the event log under `procedure` and `neutral` returned.
template <typename F, typename R = std::invoke_result_t<F>> R mailGuarded(const QString& procedure, R neutral, F&& f)
{
    try {
        return f();
    } catch (const AppError& e) {
        WriteEventLog(e.number(), e.text(), procedure);
    } catch (const std::bad_alloc&) {
        WriteEventLog(7, AppError(7).text(), procedure);
    } catch (const std::exception& e) {
        WriteEventLog(51, QString::fromLocal8Bit(e.what()), procedure);
    }
    return neutral;
}

template <typename F> void mailGuarded(const QString& procedure, F&& f)
{
    mailGuarded(procedure, 0, [&] {
        f();
        return 0;
    });
}
