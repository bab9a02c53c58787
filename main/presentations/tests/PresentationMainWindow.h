// The main window's parts as the presentation window's tests hand them: those of the main window
// a test starts, none without one (as the program binds them).
#pragma once

#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/frmMain.h"
#include "platform/SearchDescription.h"
#include "presentations/frmPreso.h"
#include "richtextui/TxEditing.h"

#include <memory>

namespace PresentationsTest {

inline void handMainWindow(PresentationWindowServices& services)
{
    services.mainText = []() -> RichText* { return frmMain::current() ? frmMain::current()->mainTX() : nullptr; };
    services.clickMainTool = [](const QString& name) {
        if (frmMain* main = frmMain::current())
            if (CommandBarTool* tool = main->commandBar().findTool(name))
                main->ActiveBar_ToolClick(tool);
    };
    services.documentArea
        = []() -> QWidget* { return frmMain::current() ? frmMain::current()->centralWidget() : nullptr; };
    services.addDocumentWindow = [](QWidget* window) {
        if (frmMain* main = frmMain::current())
            main->addDocumentWindow(window);
    };
    services.findInText
        = [](SearchDescription& search) { return frmMain::current() ? frmMain::current()->Af_Find(search) : -1; };
    services.replaceInText = [](SearchDescription& search) {
        frmMain* main = frmMain::current();
        if (main)
            main->Af_Replace(search);
        return main != nullptr;
    };
    services.replaceAllInText = [](SearchDescription& search) {
        frmMain* main = frmMain::current();
        if (main)
            main->Af_ReplaceAll(search);
        return main != nullptr;
    };
    // A format painter of the window's own that tells no main window; a test reads its state.
    services.formatPainter = std::make_shared<FormatPainter>(TxEditingServices {
        .statusMessage = [](const QString&) {},
        .setToolChecked = [](const QString&, bool) {},
    });
}

} // namespace PresentationsTest
