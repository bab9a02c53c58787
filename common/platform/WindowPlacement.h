// Saving and restoring a window's placement in the settings store under the name its caller
// gives ("Main" for the main window): "<name> Dimensions.WinState" (0 normal, 1 minimised,
// 2 maximised), ".Height", ".Width", ".Top" and ".Left" in twips (1440 to the inch). The sizes
// are those of the window's inside, the position that of its frame's top-left corner in its
// container, so a window restored from them stands exactly where it was saved.
#pragma once

#include <QString>

class QWidget;

// Restores the placement saved under the name. A window saved maximised keeps its design
// placement and state (nothing else is read). Otherwise the state is set, then height, width,
// top and left, each read with the window's present value as default and taken only within
// 0 to 32767 (a stored value outside it, or one that is no number, leaves the present value).
// Failures, such as a present size above 32767 twips, are reported under "Form_LoadDim" and
// end the procedure.
void Form_LoadDim(QWidget* form, const QString& name);
// Stores the placement: height, width, top and left unless the window is minimised (then the
// earlier values stay), and always the state. Reported under "Form_SaveDim".
void Form_SaveDim(QWidget* form, const QString& name);
