// The mail library as the program reaches it: libvlmmail.so from the program's folder, registered
// with the class registry at first use (its classes made by class id from then on) and handed
// the way to the program's prompter. The program links nothing of it.
#pragma once

#include "host/VlmMailApi.h"

#include <QString>

// Registers the library unless its classes are registered already. False when it cannot be
// loaded or registered: the failure is reported (429, under "MailComponent_Register") and the
// user is told that mail is not available.
bool MailComponent_Register();
// Removes the library's classes from the registry (the library stays loaded) and drops the
// program's Mail object.
void MailComponent_Unregister();

// A new object of a class of the library; AppError 429 when the library cannot be registered or
// makes no object of that id.
VlmObject MailComponent_Create(const char* classId);

// The program's one Mail object, made at first use; nullptr when the library cannot be
// registered (already reported and told).
_Mail* MailComponent_Mail();

// The library's file: libvlmmail.so in the program's folder, unless a test named another.
QString MailComponent_LibraryPath();
// Names another file (a test's); an empty path restores the program's folder.
void MailComponent_SetLibraryPath(const QString& path);
