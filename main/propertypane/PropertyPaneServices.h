// What the property pane takes from outside its folder: the prompter it asks the user through, the
// designer it calls, the main window's command bar and Options dialog, and how the style-sheet
// editor is started. The program's
// composition root (main/app) binds every member and makes the program's one pane with them;
// tests hand fakes. The pane calls every member as bound.
#pragma once

#include "StyleEditorStarter.h"

#include <functional>

class CommandBar;
class IDesignerHost;
class HelpViewer;
class Prompter;

struct PropertyPaneServices {
    // Where the pane's questions to the user go (not owned).
    Prompter* prompter = nullptr;
    // The help window of the pane's Help tool (not owned).
    HelpViewer* helpViewer = nullptr;
    // The designer the pane calls: the main window's active document window when it is a
    // designer, else null.
    std::function<IDesignerHost*()> designerHost;
    // The main window's command bar (its Task Pane tool and the pane's band); null while there is
    // none.
    std::function<CommandBar*()> mainBar;
    // The Options dialog, on its tab.
    std::function<void(int tab)> options;
    // How the style-sheet editor is started.
    StyleEditorStarter styleEditor;
};
