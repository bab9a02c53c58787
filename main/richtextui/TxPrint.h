// Printing a rich-text control: the print dialog of the main window's common dialog (copies and
// page range), then each copy's pages drawn one after another on a page sink, a new sheet
// between any two pages and none after the last. Copies are printed as repeated runs of the
// range, never left to the printer, so they come out collated on every printer.
#pragma once

#include <QPainter>
#include <memory>

class QPrinter;
class RichText;

// Where printed pages go: the printer in the program, a recording in tests.
class TxPageSink {
public:
    virtual ~TxPageSink() = default;
    // Draws the page (1-based) of the control on the current sheet; the first call opens the
    // document. Throws AppError 482 when the printer cannot be opened.
    virtual void drawPage(const RichText& tx, int page) = 0;
    // Starts a new sheet.
    virtual void newSheet() = 0;
    // Ends the document and sends it.
    virtual void end() = 0;
};

// The pages on a printer, each page's top left corner at the paper's.
class TxPrinterPageSink final : public TxPageSink {
public:
    explicit TxPrinterPageSink(QPrinter& printer);
    void drawPage(const RichText& tx, int page) override;
    void newSheet() override;
    void end() override;

private:
    QPrinter& mPrinter;
    QPainter mPainter;
};

// Prints the control's pages on the main window's printer, after the print dialog when
// `showDialog`; a cancelled dialog prints nothing.
void TX9_Print(RichText& tx, bool showDialog);
// The same on the given sink.
void TX9_Print(RichText& tx, bool showDialog, TxPageSink& sink);
