// Page setup, print preview and printing of the designer's views: the rich-text views through
// the program's Page Setup dialog, print preview and printing, the browser views through their
// browser's own commands. What acts on a rich-text control is reached through designerPrinting(),
// which the program leaves at the real dialogs and tests replace.
#pragma once

#include <functional>

class RichText;

struct DesignerPrinting {
    // The Page Setup dialog on the control.
    std::function<void(RichText&)> pageSetup;
    // The print preview of a copy of the control.
    std::function<void(RichText&)> printPreview;
    // Prints the control, after the print dialog when asked.
    std::function<void(RichText&, bool withDialog)> print;
};
// Set to the program's dialogs, preview and printing at first use.
DesignerPrinting& designerPrinting();

class QWidget;

// Prints the text of a document window's control after the print dialog: the main window's
// printing of a document named on the command line ("/p").
void Designer_PrintDocument(QWidget* control);
