// Page setup, print preview and printing of the designer's views: the rich-text views through
// the program's Page Setup dialog, print preview and printing, the browser views through their
// browser's own commands. What acts on a rich-text control is reached through the designer's
// services (textPageSetup, textPrintPreview, textPrint; Designer_OwnServices gives the real ones).
#pragma once

struct DesignerServices;

class QWidget;

// Prints the text of a document window's control after the print dialog, through the services'
// textPrint: the main window's printing of a document named on the command line ("/p").
void Designer_PrintDocument(const DesignerServices& services, QWidget* control);
