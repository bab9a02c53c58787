// Saving and restoring a window's placement in the settings store under the name its caller
// gives ("Main" for the main window): "<name> Dimensions.WinState" (0 normal, 1 minimised,
// 2 maximised), ".Height", ".Width", ".Top" and ".Left" in twips (1440 to the inch).
//
// All four lengths are those of the window's inside (QWidget::geometry), both when they are
// saved and when they are restored. The frame around a top-level window is the window
// manager's: its size is unknown until the window is on screen, and a window that is placed by
// its frame before that is put down with its inside where its frame should be. Saving the
// frame and restoring the inside made the window creep up by its title bar and left by its
// border at every start; one geometry both ways keeps it exactly where it was.
#pragma once

#include <QString>

class QWidget;

// Restores the placement saved under the name. A window saved maximised keeps its design
// placement and state (nothing else is read). Otherwise the window is set to its normal state
// (a stored 1, minimised, is read as normal: a program that starts iconified at every run looks
// as if it never started), then height, width, top and left are read, each with the window's
// present value as default and taken only within 0 to 32767 (a stored value outside it, or one
// that is no number, leaves the present value). Failures, such as a present size above 32767
// twips, are reported under "Form_LoadDim" and end the procedure.
void Form_LoadDim(QWidget* form, const QString& name);
// Stores the placement: height, width, top and left unless the window is minimised (then the
// earlier values stay), and the state. A minimised window is stored as the state it returns
// to: maximised when it was minimised from a maximised window, else normal. Reported under
// "Form_SaveDim".
void Form_SaveDim(QWidget* form, const QString& name);
