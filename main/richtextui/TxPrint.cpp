#include "richtextui/TxPrint.h"
#include "host/AppError.h"
#include "host/Runtime.h"
#include "platform/CommonDialog.h"
#include "richtext/RichText.h"

#include <QPrinter>
#include <algorithm>

namespace {

// The print dialog's flags: no print-to-file box, no choice of printing the selection.
constexpr int32_t kPrintFlags = CommonDialog::HidePrintToFile | CommonDialog::NoSelection;

// Runs one step of printing; a step that fails is skipped and the next one runs.
template <typename F> bool step(F&& f)
{
    try {
        f();
        return true;
    } catch (const AppError&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

TxPrinterPageSink::TxPrinterPageSink(QPrinter& printer)
    : mPrinter(printer)
{
}

void TxPrinterPageSink::drawPage(const RichText& tx, int page)
{
    if (!mPainter.isActive()) {
        // The control lays its pages out from the paper's corner, margins included.
        mPrinter.setFullPage(true);
        if (!mPainter.begin(&mPrinter))
            throw AppError(Rt::ErrPrinter);
    }
    tx.drawPage(mPainter, page);
}

void TxPrinterPageSink::newSheet()
{
    if (mPainter.isActive())
        mPrinter.newPage();
}

void TxPrinterPageSink::end()
{
    if (mPainter.isActive())
        mPainter.end();
}

void TX9_Print(RichText& tx, bool showDialog)
{
    TxPrinterPageSink sink(CmnDlg().printer());
    TX9_Print(tx, showDialog, sink);
}

void TX9_Print(RichText& tx, bool showDialog, TxPageSink& sink)
{
    bool failed = false;
    int first = 1;
    int last = 1;
    failed |= !step([&] { last = tx.PageCount(); });

    CommonDialog& cd = CmnDlg();
    failed |= !step([&] {
        cd.Copies = 1;
        cd.FromPage = 1;
        cd.ToPage = last;
        cd.Flags = kPrintFlags;
        cd.CancelError = true;
    });
    if (showDialog)
        failed |= !step([&] { cd.ShowPrinter(); });
    cd.CancelError = false;
    if (failed)
        return;

    // The dialog sets the printer's orientation itself; copies are made here, so the printer
    // must not repeat them.
    int copies = 1;
    step([&] {
        if (cd.Flags & CommonDialog::PageNums) {
            first = cd.FromPage;
            last = cd.ToPage;
        }
        copies = cd.Copies;
        cd.printer().setCopyCount(1);
    });
    const int count = tx.PageCount();
    first = std::clamp(first, 1, count);
    last = std::clamp(last, first, count);
    copies = std::max(copies, 1);

    bool started = false;
    for (int copy = 0; copy < copies; ++copy) {
        for (int page = first; page <= last; ++page) {
            if (started)
                step([&] { sink.newSheet(); });
            started = step([&] { sink.drawPage(tx, page); }) || started;
        }
    }
    step([&] { sink.end(); });
}
