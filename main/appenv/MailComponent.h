// The mail library as the program reaches it: libvlmmail.so from the program's folder, registered
// with the class registry at first use (its classes made by class id from then on), the classes
// that ask the user registered with the prompter of the caller that registers it. The program
// links nothing of it.
#pragma once

#include "host/VlmMailApi.h"

#include <QString>

class Prompter;

// Registers the library unless its classes are registered already; the library's questions go
// to `prompts` from then on until it is unregistered, so `prompts` must outlive the registration
// (the program's prompter). False when it cannot be loaded or registered: the failure is reported
// (429, under "MailComponent_Register") and `prompts` tells the user that mail is not available.
bool MailComponent_Register(Prompter& prompts);
// Removes the library's classes from the registry (the library stays loaded) and drops the
// program's Mail object.
void MailComponent_Unregister();

// A new object of a class of the library, registering it with `prompts` first when it is not;
// AppError 429 when the library cannot be registered or makes no object of that id.
VlmObject MailComponent_Create(Prompter& prompts, const char* classId);

// The program's one Mail object, made at first use; nullptr when the library cannot be
// registered (already reported and told through `prompts`).
_Mail* MailComponent_Mail(Prompter& prompts);

// The library's file: libvlmmail.so in the program's folder, unless a test named another.
QString MailComponent_LibraryPath();
// Names another file (a test's); an empty path restores the program's folder.
void MailComponent_SetLibraryPath(const QString& path);
