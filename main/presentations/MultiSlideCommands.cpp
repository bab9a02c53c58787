/*
 * Carries out the commands on the slides marked in the slide list: delete them, print them, give
 * their charts a saved format, and mark slides by kind. The first three collect the marked slides,
 * save the current one, then make one slide after another current and load it, so the table, chart
 * and text views hold one slide at a time. Printed pages go through a SlidePageSink, whose printer
 * version starts its document at the first sheet and is ended by the command. Dialogs, printer and
 * window come from the services. Small guard objects put back window input, page layout and the
 * current slide, also when an error is thrown.
 */
#include "presentations/MultiSlideCommands.h"

#include "files/fg_GridText.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "platform/CommonDialog.h"
#include "platform/CommonDialogs.h"
#include "presentations/ChartEngine.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationSlides.h"
#include "reports/PresentationView.h"
#include "reports/SlideContent.h"
#include "reports/SlideViews.h"
#include "reports/TitlesRefreshingOn.h"
#include "richtext/RichText.h"
#include "richtext/TX9_Editing.h"
#include "textlib/MatrixText.h"
#include "textlib/SlideText.h"
#include "textlib/String_Escape.h"
#include "textlib/TagMarkup.h"

#include <QMargins>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

const QString kPresentation = QStringLiteral("Presentation");
// A chart is laid out as in the presentation window, 800 by 600, and scaled to the page.
const QSizeF kChartLayout(800, 600);

// The presentation window takes no input while a command walks its slides, however it ends.
class WindowInputBlocked {
public:
    // The earlier state is kept so that a window that was already disabled, by an outer block for
    // example, is not enabled when this one goes.
    explicit WindowInputBlocked(QWidget* window)
        : mWindow(window)
        , mWasEnabled(window && window->isEnabled())
    {
        if (mWindow)
            mWindow->setEnabled(false);
    }
    ~WindowInputBlocked()
    {
        if (mWindow && mWasEnabled)
            mWindow->setEnabled(true);
    }
    WindowInputBlocked(const WindowInputBlocked&) = delete;
    WindowInputBlocked& operator=(const WindowInputBlocked&) = delete;

private:
    // Becomes null if the window is destroyed during the walk, so the destructor does not touch a
    // dead widget.
    QPointer<QWidget> mWindow;
    bool mWasEnabled;
};

// The slides whose rows are marked, in slide order.
std::vector<int> markedSlides(const PresentationContext& p)
{
    const int count = p.state().SlideCount;
    std::vector<int> slides;
    // List rows count from 0 and slides from 1, so row 0 is slide 1. Rows beyond the slide count
    // have no slide and are left out.
    for (const int row : p.views().titles().selectedRows()) {
        if (row >= 0 && row < count)
            slides.push_back(row + 1);
    }
    // The sort must come first: std::unique removes equal neighbours only.
    std::sort(slides.begin(), slides.end());
    slides.erase(std::unique(slides.begin(), slides.end()), slides.end());
    return slides;
}

// Makes the slide current and loads it into the views. A failed load throws, which ends the walk
// of the calling command, so no step works on the views of another slide.
void showSlide(const PresentationContext& p, int slide)
{
    Preso_SetCurSld(p, int16_t(slide));
    if (!Preso_LoadCurSld(p))
        throw AppError(Rt::ErrPathFileAccess, QLatin1String("Slide ") + QString::number(slide) + " cannot be shown.");
}

// A control laid out on letter paper with 1-inch margins (the page a table's rich text names)
// while it prints, and on its own page again afterwards: the main window's control for a table,
// and a text slide's control that has no page of its own.
class LetterPage {
public:
    // The sizes are in twips, 1440 to the inch: 12240 by 15840 is 8.5 by 11 inches. The control's
    // own page is read before it is changed, and the control must outlive this object because it
    // is held by reference.
    explicit LetterPage(RichText& tx)
        : mTx(tx)
        , mWidth(tx.PageWidth())
        , mHeight(tx.PageHeight())
        , mMargins(tx.PageMarginL(), tx.PageMarginT(), tx.PageMarginR(), tx.PageMarginB())
    {
        mTx.setPageSize(12240, 15840);
        mTx.setPageMargins(1440, 1440, 1440, 1440);
    }
    ~LetterPage()
    {
        mTx.setPageSize(mWidth, mHeight);
        mTx.setPageMargins(mMargins.left(), mMargins.top(), mMargins.right(), mMargins.bottom());
    }
    LetterPage(const LetterPage&) = delete;
    LetterPage& operator=(const LetterPage&) = delete;

private:
    RichText& mTx;
    int mWidth;
    int mHeight;
    QMargins mMargins;
};

// Makes the slide current and loads it when it goes (a failure reported under the name).
class ShownAgain {
public:
    ShownAgain(const PresentationContext& p, int16_t slide, const QString& name)
        : mP(p)
        , mSlide(slide)
        , mName(name)
    {
    }
    // The error is caught here because one that leaves a destructor ends the program. The range
    // check skips a slide number that the presentation does not have. The context is held by
    // reference and must outlive this object.
    ~ShownAgain()
    {
        guarded(mName, [&] {
            if (mSlide >= 1 && mSlide <= mP.state().SlideCount)
                showSlide(mP, mSlide);
        });
    }
    ShownAgain(const ShownAgain&) = delete;
    ShownAgain& operator=(const ShownAgain&) = delete;

private:
    const PresentationContext& mP;
    int16_t mSlide;
    QString mName;
};

QString codeAttribute(const QString& code, const char* name)
{
    return SlideText_Decode(XML_GetAtr(code, QLatin1String(name), QString()));
}

} // namespace

// ---- Printing ---------------------------------------------------------------------------------

struct PrinterSlidePageSink::State {
    State(QPrinter& p, ChartEngine& e)
        : printer(p)
        , engine(e)
    {
    }
    QPrinter& printer;
    ChartEngine& engine;
    // Inactive until the first sheet; whether it is active tells nextSheet() and end() if a
    // document has been started.
    QPainter painter;
};

PrinterSlidePageSink::PrinterSlidePageSink(QPrinter& printer, ChartEngine& engine)
    : mState(std::make_unique<State>(printer, engine))
{
}

// Ends the document when an error kept end() from being called. The result is not looked at, since
// a destructor must not throw.
PrinterSlidePageSink::~PrinterSlidePageSink()
{
    if (mState->painter.isActive())
        mState->painter.end();
}

// Called before each page is drawn. The first call starts the document, which already gives a
// first page; later calls ask for a new one. So there is no blank page in front or behind.
void PrinterSlidePageSink::nextSheet()
{
    if (mState->painter.isActive()) {
        if (!mState->printer.newPage())
            throw AppError(Rt::ErrPrinter, QStringLiteral("The printer did not take the page."));
        return;
    }
    // The rich-text control lays its pages out from the paper's corner, margins included.
    mState->printer.setFullPage(true);
    if (!mState->painter.begin(&mState->printer))
        throw AppError(Rt::ErrPrinter, QStringLiteral("The printer could not be started."));
}

void PrinterSlidePageSink::printRichText(const RichText& tx)
{
    // A control that reports no pages still prints one sheet.
    const int pages = std::max(1, tx.PageCount());
    for (int page = 1; page <= pages; ++page) {
        nextSheet();
        // drawPage may change the painter's transform, pen or clipping; saving and restoring keeps
        // that from the next page.
        mState->painter.save();
        tx.drawPage(mState->painter, page);
        mState->painter.restore();
    }
}

void PrinterSlidePageSink::printChart(const ChartModel& chart)
{
    // No sheet is begun for a chart that cannot be drawn.
    if (!mState->engine.ready())
        throw AppError(Rt::ErrCannotCreateObject, mState->engine.problem());
    nextSheet();
    QPainter& painter = mState->painter;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Within the page's margins, as large as they allow at the window's proportions.
    const QRectF page = mState->printer.pageLayout().paintRectPixels(mState->printer.resolution());
    // The 4:3 layout grows or shrinks until one side fits. A page of 2400 by 3150 gives 2400 by
    // 1800; one of 3000 by 1500 gives 2000 by 1500, which the next line moves 500 to the right to
    // centre it. The chart stays at the top edge.
    const QSizeF size = kChartLayout.scaled(page.size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF(page.left() + (page.width() - size.width()) / 2, page.top()), size);
    mState->engine.render(chart, painter, target, kChartLayout);
    painter.restore();
}

// Does nothing when no sheet was begun, as with no marked slides. Otherwise the document is
// finished here, and a refusal becomes an error that the destructor could not report.
void PrinterSlidePageSink::end()
{
    if (mState->painter.isActive() && !mState->painter.end())
        throw AppError(Rt::ErrPrinter, QStringLiteral("The printer did not take the document."));
}

// Builds one document: the page set-up, a bold question line, the cells as a table, and the brace
// that closes the opening group. A heading of 4 and a title of Age give "Q.4  Age". The attributes
// are decoded first and then escaped for RTF, so that braces or backslashes in them do not act as
// markup. Without cells the question line stands alone.
QString MultiSlide_TableRtf(const QString& code, const QString& cells)
{
    QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil Monotype Sorts;}}{\\colortbl;\\red0\\green0"
        "\\blue0;\\red255\\green255\\blue255;}\\deftab720\\plain\\f0\\pard\\li374\\tx720\\tx1134\\tx2268\\paperw12240"
        "\\paperh15840\\margl1440\\margt1440\\margr1440\\margb1440");
    rtf += QLatin1String("\\b ");
    rtf += String_ToRTF(
        QLatin1String("Q.") + codeAttribute(code, "heading") + QLatin1String("  ") + codeAttribute(code, "title"));
    rtf += QLatin1String("\\plain\\par\\par");
    if (!cells.isEmpty())
        rtf += String_MatrixToRTF(cells);
    rtf += QLatin1String("\\par\\par\\par}");
    return rtf;
}

// The returned functions hold references to the prompter and the chart engine, and the struct
// holds plain pointers to the window and text control, so these must outlive the services.
MultiSlideServices MultiSlide_ProgramServices(Prompter& prompts, QWidget* window, RichText& mainTX, ChartEngine& charts)
{
    MultiSlideServices services;
    services.window = window;
    services.mainTX = &mainTX;
    services.askPrinter = []() -> std::optional<int> {
        CommonDialog& cd = CmnDlg();
        cd.Flags = Prompt_PrinterFlags() | CommonDialog::NoSelection;
        // The dialog object is shared, so the count is reset, or the number chosen last time would
        // be offered again.
        cd.Copies = 1;
        if (!Prompt_Printer())
            return std::nullopt;
        return std::max(1, cd.Copies);
    };
    services.openPrinter = [&charts]() -> std::unique_ptr<SlidePageSink> {
        // The copies are printed one by one, so the printer must not repeat them.
        CmnDlg().printer().setCopyCount(1);
        return std::make_unique<PrinterSlidePageSink>(CmnDlg().printer(), charts);
    };
    services.askFileOpen = [&prompts](const QString& title, const QString& extension) {
        return Prompt_FileOpen(prompts, title, extension, QString());
    };
    return services;
}

// ---- The commands -----------------------------------------------------------------------------

void Preso_Multi_DeleteSelectedSlides(const PresentationContext& p, const MultiSlideServices& services)
{
    // The question comes before any change, with No as its default button. Afterwards the list is
    // left with its first row marked alone.
    guarded(QStringLiteral("Preso_Multi_DeleteSelectedSlides"), [&] {
        const PromptAnswer answer = p.prompts().message({
            QStringLiteral("Are you sure you want to delete the selected slides?  (This action cannot be undone.)"),
            QStringLiteral("Delete Slides"),
            PromptIcon::Question,
            PromptButtons::YesNo,
            PromptAnswer::No,
        });
        if (answer != PromptAnswer::Yes)
            return;
        PresentationState& state = p.state();
        // Edits in the views are saved before the walk loads other slides over them.
        Preso_SaveCurSld(p);
        // The marks stay with their slides as the slides below a deleted one move up.
        std::vector<bool> marked(size_t(state.SlideCount) + 2, false);
        // The flags are indexed by slide number, so index 0 stays unused.
        const std::vector<int> slides = markedSlides(p);
        for (const int slide : slides)
            marked[size_t(slide)] = true;
        {
            const WindowInputBlocked blocked(services.window);
            AppProgress progress(kPresentation, QStringLiteral("Deleting slides... "), true);
            int done = 0;
            int i = 1;
            // After a deletion i stays where it is, because the next slide has moved into that
            // place and erasing the flag moves the flags along with it. With slides 2 and 3 of 4
            // marked, both are deleted at i = 2; the old slide 4 then stands there unmarked, and
            // the walk ends at i = 3. The slide count is read afresh each round as it shrinks.
            while (i <= state.SlideCount) {
                if (!marked[size_t(i)]) {
                    ++i;
                    continue;
                }
                // A presentation keeps one slide: the last one left stays.
                if (state.SlideCount <= 1)
                    break;
                progress.step(done, int64_t(slides.size()));
                showSlide(p, i);
                // A refused deletion ends the walk; trying the same place again would not get any
                // further.
                if (!Preso_DelSlide(p, false))
                    break;
                ++done;
                marked.erase(marked.begin() + i);
            }
            progress.step(int64_t(slides.size()), int64_t(slides.size()));
        }
        const TitlesRefreshingOn refreshing(p.registry());
        GridStore& list = p.views().titles();
        // The rows are copied before the marks are cleared, since clearing them changes the
        // selection being walked.
        const std::vector<int> rows = list.selectedRows();
        for (const int row : rows)
            list.setRowSelected(row, false);
        if (list.rows() > 0)
            list.setRowSelected(0, true);
    });
}

void Preso_Multi_PrintSelectedSlides(const PresentationContext& p, const MultiSlideServices& services)
{
    const QString name = QStringLiteral("Preso_Multi_PrintSelectedSlides");
    guarded(name, [&] {
        PresentationState& state = p.state();
        // Taken before the walk, which changes the current slide with each slide it shows.
        const int16_t remembered = state.CurrentSlide;
        const std::optional<int> chosen = services.askPrinter ? services.askPrinter() : std::nullopt;
        if (!chosen)
            return;
        const int copies = std::max(1, *chosen);
        if (!services.openPrinter)
            throw AppError(Rt::ErrObjectNotSet, QStringLiteral("No printer to print on."));
        const std::vector<int> slides = markedSlides(p);
        Preso_SaveCurSld(p);
        // The slide that was current is shown again however the printing ends.
        const ShownAgain shownAgain(p, remembered, name);
        {
            // This inner block closes before shownAgain goes, so the sink, the progress window and
            // the input block are gone when the remembered slide is loaded again.
            const WindowInputBlocked blocked(services.window);
            AppProgress progress(kPresentation, QStringLiteral("Sending the presentation to the printer..."), true);
            const std::unique_ptr<SlidePageSink> sink = services.openPrinter();
            const int64_t total = int64_t(slides.size()) * copies;
            bool stopped = false;
            // Copies are not collated: two copies of slides 2 and 5 come out as 2, 2, 5, 5. The
            // slide is loaded once for its copies.
            for (size_t position = 0; position < slides.size() && !stopped; ++position) {
                const int slide = slides[position];
                showSlide(p, slide);
                const SlideKind kind = state.slide(slide).Kind;
                for (int copy = 1; copy <= copies && !stopped; ++copy) {
                    switch (kind) {
                    case SlideKind::Table: {
                        if (!services.mainTX)
                            throw AppError(Rt::ErrObjectNotSet, QStringLiteral("No text control to print on."));
                        RichText& tx = *services.mainTX;
                        // Lives until the end of this case, so the control's own page is back
                        // before the next copy, also after an error. The control is cleared and
                        // filled anew for each copy.
                        const LetterPage page(tx);
                        TX9_ClearAll(tx);
                        const QString rtf
                            = MultiSlide_TableRtf(p.codes()[slide], fg_GetContents(p.views().table(), 3, 1));
                        if (!tx.loadRtf(rtf.toLatin1(), true))
                            throw AppError(Rt::ErrInvalidCall, QStringLiteral("The table cannot be laid out."));
                        sink->printRichText(tx);
                        break;
                    }
                    case SlideKind::Chart: {
                        ChartModel& chart = p.views().chart();
                        // The page number is put below the bottom title for the print alone. It is
                        // the place among the printed slides: with slides 2 and 5 marked, slide 5
                        // gets 2. The title must be put back on both ways out, because the chart
                        // is the view's own model and a second copy would otherwise carry the
                        // number twice.
                        const QString bottom = chart.title(int(ChartTitle::Bottom));
                        chart.setTitle(int(ChartTitle::Bottom),
                            bottom + QLatin1String("\r\n\r\n") + QString::number(position + 1));
                        try {
                            sink->printChart(chart);
                        } catch (...) {
                            chart.setTitle(int(ChartTitle::Bottom), bottom);
                            throw;
                        }
                        chart.setTitle(int(ChartTitle::Bottom), bottom);
                        break;
                    }
                    case SlideKind::Text: {
                        RichText& tx = p.views().text();
                        // A text slide with a page width of its own prints on that page. The
                        // optional keeps the letter page, when one is needed, alive until printing
                        // is over.
                        std::optional<LetterPage> page;
                        if (tx.PageWidth() <= 0)
                            page.emplace(tx);
                        sink->printRichText(tx);
                        break;
                    }
                    default:
                        Debug_IllegalCase(int(kind), name);
                        break;
                    }
                    // Slides done times copies plus this copy: the bar never goes back. Cancel
                    // pressed meanwhile prints no further page.
                    progress.step(int64_t(position) * copies + copy, total);
                    // Ends both loops, and end() below still completes the document with the pages
                    // already sent. For the bar, 3 slides of 2 copies make 6 steps; the first copy
                    // of the second slide is 1 * 2 + 1 = 3.
                    stopped = progress.cancelled();
                }
            }
            sink->end();
        }
    });
}

void Preso_Multi_ApplySavedFormat(const PresentationContext& p, const MultiSlideServices& services)
{
    // A cancelled file dialog, a missing one, or no chart among the marked slides ends the command
    // before anything is saved or shown.
    guarded(QStringLiteral("Preso_Multi_ApplySavedFormat"), [&] {
        const QString path = services.askFileOpen
            ? services.askFileOpen(QStringLiteral("Apply Chart Format"), QStringLiteral("chf"))
            : QString();
        if (path.isEmpty())
            return;
        PresentationState& state = p.state();
        std::vector<int> charts;
        for (const int slide : markedSlides(p)) {
            if (state.slide(slide).Kind == SlideKind::Chart)
                charts.push_back(slide);
        }
        if (charts.empty())
            return;
        Preso_SaveCurSld(p);
        const WindowInputBlocked blocked(services.window);
        AppProgress progress(kPresentation, QStringLiteral("Applying the chart format..."), true);
        for (size_t i = 0; i < charts.size(); ++i) {
            progress.step(int64_t(i), int64_t(charts.size()));
            // Asked before the slide is loaded, so slides already done keep the new format and the
            // rest stay as they were.
            if (progress.cancelled())
                break;
            showSlide(p, charts[i]);
            // A format that cannot be read is reported once, not for every slide.
            if (!p.charts().cfx_ApplyTemplate(p.views().chart(), path))
                break;
            // The formatted chart is in the view alone until it is saved, and the next showSlide
            // would load another slide over it.
            state.Modified = true;
            Preso_SaveCurSld(p);
        }
        // The walk leaves the last slide it showed as the current one, so the window is updated
        // for that slide's kind.
        p.view().UpdateVisibleSlide(int16_t(state.slide(state.CurrentSlide).Kind));
    });
}

void Preso_Multi_SelectAllSlideType(const PresentationContext& p, int16_t kind)
{
    // Sets the mark of each row either way, so earlier marks do not add to the new ones. Kind 3
    // marks all rows; another value marks the slides whose kind has that number.
    guarded(QStringLiteral("Preso_Multi_SelectAllSlideType"), [&] {
        const PresentationState& state = p.state();
        const TitlesRefreshingOn refreshing(p.registry());
        p.view().focusSlideList();
        GridStore& list = p.views().titles();
        for (int row = 0; row < list.rows(); ++row) {
            const int slide = row + 1;
            // The count is checked before the slide is read, so a row without a slide is not
            // looked up.
            const bool mark = kind == 3 || (slide <= state.SlideCount && int(state.slide(slide).Kind) == kind);
            list.setRowSelected(row, mark);
        }
    });
}
