// For tests that load the mail library: removes its classes from the class registry again, and
// puts back the library's path, when the object goes (the library itself stays loaded, as in
// the program).
#pragma once

#include "appenv/MailComponent.h"

class MailComponentGuard {
public:
    MailComponentGuard() = default;
    ~MailComponentGuard()
    {
        MailComponent_Unregister();
        MailComponent_SetLibraryPath(QString());
    }
    MailComponentGuard(const MailComponentGuard&) = delete;
    MailComponentGuard& operator=(const MailComponentGuard&) = delete;
};
