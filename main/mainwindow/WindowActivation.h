// A document window following its MDI frame's activation: the menu bar of its kind is registered
// with the command bar (and shown when its frame is the active one), and the window hears of every
// change of the active frame.
#pragma once

#include "mainwindow/MenuState.h"

#include <functional>

class CommandBar;
class QWidget;

// Ties the window to its frame's area once (`following` set; a window already following, or one
// not yet in an MDI area, is left as it is). `activated` hears each change of the active frame,
// with whether the frame is the window's own. True when the window was tied now and its frame is
// the active one.
bool Win_FollowActivation(
    QWidget* window, bool& following, CommandBar* bar, WindowKind kind, std::function<void(bool mine)> activated);
