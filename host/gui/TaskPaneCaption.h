// The caption of a task pane's bar: a button showing the current view's name in bold across the
// bar's free width, whose click opens the menu of the pane's views.
#pragma once

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

// Makes the caption button ("miVCaptionButton") for the caption action and the views' menu and
// adds it to the bar.
QToolButton* TaskPane_AddCaptionButton(QToolBar* bar, QAction* caption, QMenu* views);
