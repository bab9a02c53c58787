// The hourglass for the life of a step, with the status text (or "Please wait..."), and the normal
// pointer and an empty status after it however the step ends, a failure included.
#pragma once

#include "host/AppEnvironment.h"

#include <QString>

class AppWaitCursor {
public:
    explicit AppWaitCursor(const QString& status = QString()) { App_ShowWaitCursor(status); }
    ~AppWaitCursor() { App_RestoreCursor(); }
    AppWaitCursor(const AppWaitCursor&) = delete;
    AppWaitCursor& operator=(const AppWaitCursor&) = delete;
};
