// Notes on Linux: a drop folder that a Notes client (or a gateway) collects memos from, named
// in the user hive under the mailer's key ("Notes Drop Folder"). Each memo is written whole (a
// temporary file, then a rename) as "<id>.memo", a text file of its items, one "Name: value" line
// per value (lines of a long text continue with a blank), with its embedded files beside it in
// "<id>.files/". Without a folder there is no session (AppError 429).
#pragma once

#include "mail/NotesSession.h"

namespace NotesDropFolder {

// The hive value naming the folder.
extern const QString kValueName;

// The session over the user's drop folder; AppError 429 when none is named or it is no folder.
std::unique_ptr<NotesSession> session();
NotesSessionFactory factory();

} // namespace NotesDropFolder
