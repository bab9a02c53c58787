// The one fixed toolbar of a dialog that hosts a command bar in a window of its own (the rule,
// filter and list dialogs): a band of text-only buttons that cannot be moved or floated.
#pragma once

#include <QString>

#include <initializer_list>

class CommandBar;
class QMainWindow;

struct DialogTool {
    const char* name;
    const char* caption = nullptr; // nullptr: a separator
    bool describe = false; // the caption is also the tool's status tip
};

// Builds the toolbar `bandName` ("Main Toolbar") in `window` with the tools in order, numbered
// from 1 in the category. A name that stands twice (a separator used again) is one tool shown
// twice. The caller connects the bar's toolClick.
CommandBar* DialogToolbar_Make(
    QMainWindow* window, const QString& bandName, const QString& category, std::initializer_list<DialogTool> tools);
