// The numbered pictures the shared dialogs show beside their text (the list dialog's picture
// box picks one by number). Numbers are stable: callers pass them as constants.
#pragma once

#include <QIcon>

// The picture of the number (1 to DialogPicture_Count()); a null icon for 0 and other numbers.
QIcon DialogPicture(int index);
int DialogPicture_Count();
