// One find or replace request of the find dialog, handed by reference to the window that
// searches: the texts, the options, and what the search reports back.
#pragma once

#include <QString>

struct SearchDescription {
    QString FindString;
    QString ReplaceString;
    bool MatchCase = false;
    // True searches upward (towards the start of the text).
    bool Direction = false;
    int ReplaceCount = 0;
    QString StatusMessage;
};
