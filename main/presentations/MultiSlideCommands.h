// The commands on the slides marked in a presentation's slide list: delete them, print them,
// give the chart slides among them a saved chart format, and mark every slide of one kind. The
// list is the slide list of the context's views (row r shows slide r + 1; the marked rows are its
// selected rows, taken in slide order). Each command reports its own failures under its own name
// and stops there; what it deleted, printed or formatted before stays so. While a command walks
// its slides the progress window shows and the presentation window takes no input, so the user
// cannot switch slides or presentations under it.
#pragma once

#include "reports/ChartModel.h"
#include "reports/PresentationContext.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ChartEngine;
class QPrinter;
class QWidget;
class RichText;

// Where printed slides go: one document, each page after the first on a new sheet.
class SlidePageSink {
public:
    virtual ~SlidePageSink() = default;
    // Every page of the control.
    virtual void printRichText(const RichText& tx) = 0;
    // The chart on one page.
    virtual void printChart(const ChartModel& chart) = 0;
    // Ends the document and sends it.
    virtual void end() = 0;
};

// The pages on a printer (the whole run one print job), the charts drawn by the engine.
// AppError(482) when the printer cannot be started; the engine's AppError when it cannot draw.
class PrinterSlidePageSink final : public SlidePageSink {
public:
    PrinterSlidePageSink(QPrinter& printer, ChartEngine& engine);
    ~PrinterSlidePageSink() override;
    void printRichText(const RichText& tx) override;
    void printChart(const ChartModel& chart) override;
    void end() override;

private:
    struct State;
    // The painter on the next sheet: the document begun for the first page, a new sheet after.
    void nextSheet();
    std::unique_ptr<State> mState;
};

// What the commands use besides the presentation context, handed in by the presentation window.
struct MultiSlideServices {
    // The presentation window, which takes no input while a command walks its slides; none in
    // tests without a window.
    QWidget* window = nullptr;
    // The main window's off-screen rich-text control: a table slide is laid out there for print.
    RichText* mainTX = nullptr;
    // The print dialog (no printing of a selection): the number of copies, no value after Cancel.
    std::function<std::optional<int>()> askPrinter;
    // The pages' way to the printer chosen in the print dialog.
    std::function<std::unique_ptr<SlidePageSink>()> openPrinter;
    // The open dialog for a file of the extension under the title: the path, "" after Cancel.
    std::function<QString(const QString& title, const QString& extension)> askFileOpen;
};

// The services over the program's own dialogs and printer (the main window's common dialog), the
// charts printed by the engine.
MultiSlideServices MultiSlide_ProgramServices(
    Prompter& prompts, QWidget* window, RichText& mainTX, ChartEngine& charts);

// After the user confirms, deletes the marked slides, first to last, under the progress window.
// A presentation keeps one slide: with every slide marked the last one stays, without a warning.
// Afterwards only row 0 of the list is marked.
void Preso_Multi_DeleteSelectedSlides(const PresentationContext& p, const MultiSlideServices& services);
// After the print dialog, prints the marked slides in slide order, each slide's copies before the
// next slide: a table slide as its heading, title and cells laid out in the main window's
// off-screen control; a chart slide with its position among the marked slides under its bottom
// title; a text slide as its text. Cancel in the progress window prints no further page. The
// slide that was current is current again afterwards.
void Preso_Multi_PrintSelectedSlides(const PresentationContext& p, const MultiSlideServices& services);
// Asks for a chart format file ("Apply Chart Format", "chf") and applies it to every marked chart
// slide, saving each; their data stay. The last slide formatted stays current.
void Preso_Multi_ApplySavedFormat(const PresentationContext& p, const MultiSlideServices& services);
// Marks the rows of every slide of the kind (0 table, 1 chart, 2 text; 3 every slide) and no
// other row, with the list's focus; the list does not switch slides meanwhile.
void Preso_Multi_SelectAllSlideType(const PresentationContext& p, int16_t kind);

// The rich text a table slide is printed from: its heading and title in bold, then its cells from
// the table's row 3 as rows of a table; every text RTF-escaped.
QString MultiSlide_TableRtf(const QString& code, const QString& cells);
