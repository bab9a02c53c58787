// The commands on the slides marked in the slide list: deleting them, printing them (to a
// recording and to a PDF file), applying a saved chart format to them, and marking the slides of
// one kind.
#include "presentations/MultiSlideCommands.h"

#include "PresentationsTestSupport.h"
#include "reports/tests/PresentationTestSupport.h"

#include "host/Runtime.h"
#include "host/ScriptedProgress.h"
#include "presentations/ChartModule.h"
#include "richtext/RichText.h"
#include "testsupport/TestHelpers.h"

#include <QPrinter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using PresentationTest::Fixture;

// What was printed, page by page as the commands hand them over.
class RecordingSink final : public SlidePageSink {
public:
    explicit RecordingSink(QStringList& pages)
        : mPages(pages)
    {
    }
    // The text is taken out as a string at the call, so a later slide loaded into the control
    // cannot alter a page already recorded.
    void printRichText(const RichText& tx) override { mPages.append(QStringLiteral("text: ") + tx.Text()); }
    void printChart(const ChartModel& chart) override
    {
        // Both titles are recorded because the bottom one carries the page number while a chart
        // prints.
        mPages.append(QStringLiteral("chart: ") + chart.title(int(ChartTitle::Top)) + QStringLiteral(" | ")
            + chart.title(int(ChartTitle::Bottom)));
    }
    // The end is an entry of its own, so the page counts in the tests are one higher than the
    // printed pages.
    void end() override { mPages.append(QStringLiteral("end")); }

private:
    // The fixture owns the list, so the pages can still be read after the sink, which the command
    // receives as a unique_ptr, is gone.
    QStringList& mPages;
};

// Wires the commands to recorders and canned answers. The callbacks capture this and read the
// members when called, so a test can change copies or formatFile between two commands without
// setting the services up again.
class MultiSlide : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        services.window = &window;
        services.mainTX = &mainTX;
        services.askPrinter = [this] { return copies; };
        services.openPrinter = [this] { return std::make_unique<RecordingSink>(pages); };
        services.askFileOpen = [this](const QString& title, const QString& extension) {
            asked.append(title + u'|' + extension);
            return formatFile;
        };
        // The window must take no input whenever the commands show a slide.
        view.whileShowing = [this] {
            // Counts instead of asserting, so a test checks once after the command. A slide the
            // test itself shows while the window is enabled can count too, which is why the
            // counter is reset before a command is measured.
            if (window.isEnabled())
                ++shownWithInput;
        };
    }

    // Slides of the kinds, titled S1, S2 ..., the first one current, no row marked.
    void slides(const QList<SlideKind>& kinds)
    {
        // Starting from a new presentation lets a test call this repeatedly, as the delete test
        // does for each case.
        newPresentation();
        for (int i = 0; i < kinds.size(); ++i)
            addSlide(kinds.at(i), QStringLiteral("S") + QString::number(i + 1));
        Preso_DspSld(context(), 1, true, false);
        mark({});
        shownWithInput = 0;
    }

    // Slide 1, a table, gets a code whose title holds RTF's own characters, and cells from row 3.
    void tableWithCells()
    {
        const PresentationContext p = context();
        Preso_DspSld(p, 1, true, false);
        Preso_SetCurSldTemCde(p, QStringLiteral("<slide heading=\"1\" title=\"Age {in years} \\ groups\"></slide>"));
        views.table().resize(6, 3);
        views.table().setText(3, 1, QStringLiteral("Men"));
        views.table().setText(3, 2, QStringLiteral("12"));
        views.table().setText(4, 1, QStringLiteral("Women"));
        views.table().setText(4, 2, QStringLiteral("15"));
        // The cells must be saved into slide 1 before another slide is shown: the print test moves
        // to slide 2 next and still expects "Women" on the first page.
        Preso_SaveCurSld(p);
    }

    // Marks exactly the rows.
    void mark(const QList<int>& rows)
    {
        GridStore& list = views.titles();
        // Sets the state of each row both ways, so earlier marks go and an empty list unmarks
        // everything. Rows count from 0 and slides from 1: row 2 is slide 3.
        for (int r = 0; r < list.rows(); ++r)
            list.setRowSelected(r, rows.contains(r));
    }
    QList<int> marked()
    {
        QList<int> out;
        for (const int r : views.titles().selectedRows())
            out.append(r);
        return out;
    }

    QWidget window;
    RichText mainTX;
    // Hides the base fixture's member of the same name inside this class. The commands take this
    // one as an argument beside context().
    MultiSlideServices services;
    // An empty value stands for Cancel in the print dialog.
    std::optional<int> copies = 2;
    QStringList pages;
    QString formatFile;
    QStringList asked;
    int shownWithInput = 0;
};

TEST_F(MultiSlide, DeleteTakesTheMarkedSlidesWithTheirContentAndKeepsOne)
{
    using K = SlideKind;
    struct Case {
        const char* what;
        QList<int> rows;
        // The titles expected to remain, without S1, which the loop puts in front when row 0 is
        // not marked. Rows 1 and 2 give S4, S5 here and S1, S4, S5 in the check.
        QStringList left;
    };
    // A presentation keeps at least one slide: with all five rows marked, the last one, S5,
    // survives.
    const Case cases[] = {
        { "slides 2 and 3", { 1, 2 }, { "S4", "S5" } },
        { "every slide", { 0, 1, 2, 3, 4 }, { "S5" } },
        { "the first and the last", { 0, 4 }, { "S2", "S3", "S4" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        slides({ K::Table, K::Chart, K::Text, K::Chart, K::Table });
        // Keyed by title because deleting shifts the numbers: with slides 2 and 3 gone, S4 is
        // slide 2 but must still hold what S4 held before.
        const QMap<QString, QByteArray> before = contents();
        mark(c.rows);
        prompter.clear();
        prompter.queueAnswer(PromptAnswer::Yes);
        ScriptedProgress progress;
        Preso_Multi_DeleteSelectedSlides(context(), services);

        // S1 stays in front unless it is marked.
        QStringList left = c.left;
        if (!c.rows.contains(0))
            left.prepend(QStringLiteral("S1"));
        EXPECT_EQ(titles(), left);
        for (int n = 1; n <= state().SlideCount; ++n)
            EXPECT_EQ(content(n), before.value(state().slide(n).Title)) << n;
        // The codes have to move along with the slides: with the first and the last deleted, the
        // first code must be that of S2.
        EXPECT_EQ(codes().first(), QStringLiteral("<code of ") + left.first() + u'>');
        // Only the question, no warning about the last slide.
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages().first().title, QStringLiteral("Delete Slides"));
        // With No as the default answer, a bare Enter deletes nothing.
        EXPECT_EQ(prompter.messages().first().defaultAnswer, PromptAnswer::No);
        EXPECT_EQ(marked(), QList<int>({ 0 }));
        EXPECT_FALSE(registry.TitlesRefreshing);
        ASSERT_EQ(progress.openings().size(), 1);
        EXPECT_EQ(progress.openings().first().message, QStringLiteral("Deleting slides... "));
        // Equal neighbours pass; the bar just may not run backwards.
        EXPECT_TRUE(std::is_sorted(progress.fractions().begin(), progress.fractions().end()));
        EXPECT_FALSE(progress.visible());
        EXPECT_EQ(shownWithInput, 0);
        EXPECT_TRUE(window.isEnabled());
    }

    // No keeps every slide.
    slides({ K::Table, K::Chart, K::Text });
    mark({ 1 });
    prompter.clear();
    prompter.queueAnswer(PromptAnswer::No);
    Preso_Multi_DeleteSelectedSlides(context(), services);
    EXPECT_EQ(titles(), QStringList({ "S1", "S2", "S3" }));
}

TEST_F(MultiSlide, PrintGivesEachSlidesCopiesInTurnAndCancelStopsThePages)
{
    using K = SlideKind;
    slides({ K::Table, K::Text, K::Chart, K::Text });
    tableWithCells();
    const PresentationContext p = context();
    Preso_DspSld(p, 2, true, false);
    // Marks slides 1, 3 and 4. The current slide 2 stays unmarked, so the return to it after
    // printing can be told apart from simply stopping at the last printed slide.
    mark({ 0, 2, 3 });
    shownWithInput = 0;

    ScriptedProgress progress;
    Preso_Multi_PrintSelectedSlides(p, services);
    // Three slides in two copies make six pages, and the end entry is the seventh: 0 and 1 are the
    // table, 2 and 3 the chart, 4 and 5 the text.
    ASSERT_EQ(pages.size(), 7);
    for (const int i : { 0, 1 }) {
        // Braces and the backslash control RTF, so the title comes through whole only if they are
        // escaped on the way into the text control.
        EXPECT_TRUE(pages.at(i).startsWith(QStringLiteral("text: Q.1  Age {in years} \\ groups")))
            << pages.at(i).toStdString();
        EXPECT_TRUE(pages.at(i).contains(QLatin1String("Women"))) << pages.at(i).toStdString();
    }
    // The chart is the second marked slide.
    EXPECT_EQ(pages.at(2), QStringLiteral("chart: S3 | \r\n\r\n2"));
    // Both copies carry the same number. It is the position among the marked slides, 2, not the
    // slide's own number 3 nor a running count of sheets.
    EXPECT_EQ(pages.at(3), pages.at(2));
    EXPECT_EQ(pages.at(4), QStringLiteral("text: The text of S4"));
    EXPECT_EQ(pages.at(5), pages.at(4));
    EXPECT_EQ(pages.at(6), QStringLiteral("end"));
    ASSERT_EQ(progress.openings().size(), 1);
    EXPECT_EQ(progress.openings().first().message, QStringLiteral("Sending the presentation to the printer..."));
    EXPECT_TRUE(std::is_sorted(progress.fractions().begin(), progress.fractions().end()));
    EXPECT_DOUBLE_EQ(progress.fractions().last(), 1.0);
    EXPECT_EQ(shownWithInput, 0);
    // The slide that was current is again, and the chart keeps its bottom title.
    EXPECT_EQ(state().CurrentSlide, 2);
    EXPECT_EQ(state().LoadedSlide, 2);
    Preso_DspSld(p, 3, true, false);
    // The page number was put into the bottom title for printing only; showing the slide afresh
    // proves that it was not stored with the chart.
    EXPECT_EQ(views.chart().title(int(ChartTitle::Bottom)), QString());
    Preso_DspSld(p, 2, true, false);

    {
        // Cancel pressed while the first page prints: no page after it.
        mark({ 0, 2, 3 });
        pages.clear();
        ScriptedProgress cancelled;
        cancelled.cancelAfter(1);
        Preso_Multi_PrintSelectedSlides(p, services);
        // One page and the end entry: the second copy of the same slide is dropped as well, yet
        // the sink is still ended.
        ASSERT_EQ(pages.size(), 2);
        EXPECT_EQ(pages.last(), QStringLiteral("end"));
        EXPECT_EQ(state().CurrentSlide, 2);
    }

    // A printer that fails on the chart: reported, the chart keeps its title, the slide that was
    // current is again.
    class FailingSink final : public SlidePageSink {
    public:
        void printRichText(const RichText&) override { }
        // Text pages succeed, so the table gets through and the error strikes at the chart, when
        // the current slide has already changed and has to be restored on the error path.
        void printChart(const ChartModel&) override { throw AppError(Rt::ErrPrinter, QStringLiteral("Out of paper.")); }
        void end() override { }
    };
    services.openPrinter = [] { return std::make_unique<FailingSink>(); };
    // Emptied first, so the report found below can come only from this run.
    TestEnv::clearDiagnostics();
    mark({ 0, 2, 3 });
    Preso_Multi_PrintSelectedSlides(p, services);
    EXPECT_TRUE(
        TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("Preso_Multi_PrintSelectedSlides"), 482)))
        << TestEnv::diagnostics().toStdString();
    EXPECT_EQ(state().CurrentSlide, 2);
    EXPECT_EQ(state().LoadedSlide, 2);
    EXPECT_TRUE(window.isEnabled());
    Preso_DspSld(p, 3, true, false);
    EXPECT_EQ(views.chart().title(int(ChartTitle::Bottom)), QString());
    Preso_DspSld(p, 2, true, false);

    // Cancel in the print dialog prints nothing.
    pages.clear();
    copies.reset();
    ScriptedProgress none;
    Preso_Multi_PrintSelectedSlides(p, services);
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_TRUE(none.openings().isEmpty());
}

TEST_F(MultiSlide, PrintToAPdfPrinterMakesOnePagePerSlideAndCopy)
{
    using K = SlideKind;
    slides({ K::Table, K::Chart, K::Text });
    tableWithCells();
    mark({ 0, 1, 2 });
    // Letter paper with 1-inch side margins, as the main window sets its control up.
    mainTX.setPageSize(12240, 15840);
    // Measures are in twips, 1440 to the inch: the paper is 8.5 by 11 inches, and the side margins
    // leave 12240 - 2880 = 9360 twips, or 6.5 inches, for the text.
    mainTX.setPageMargins(1440, 0, 1440, 0);
    const QString pdf = TestEnv::insideRoot(appData().ReservedDir + QStringLiteral("slides.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ChartModule charts; // the charts drawn by the module beside the test program
    // The printer and the chart module are captured by reference, so both must outlive the
    // command; they are locals of the test for that reason.
    services.openPrinter = [&printer, &charts] { return std::make_unique<PrinterSlidePageSink>(printer, charts); };
    Preso_Multi_PrintSelectedSlides(context(), services);
    // The controls have their own pages back.
    EXPECT_EQ(mainTX.PageMarginT(), 0);
    EXPECT_EQ(mainTX.PageMarginL(), 1440);
    EXPECT_EQ(views.text().PageWidth(), 0);
    // The printer object still exists here, so the file is complete only if the command has
    // already finished the print job.
    const QByteArray bytes = TestEnv::readBytes(pdf);
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        QFile(pdf).copy(out + QStringLiteral("/slides.pdf"));
    ASSERT_FALSE(bytes.isEmpty());
    // The line end after the name keeps the page tree's "/Type /Pages" out of the count. Three
    // slides in two copies give 6.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 6);
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
}

TEST_F(MultiSlide, ApplySavedFormatChangesTheMarkedChartsOnly)
{
    using K = SlideKind;
    // Slide 5 is a chart that is never marked, which shows that the format does not spread to
    // other charts.
    slides({ K::Table, K::Chart, K::Text, K::Chart, K::Chart });
    // A format file of a pie chart.
    ChartModel pie = PresentationsTest::chartOfType(QStringLiteral("Pie"));
    formatFile = TestEnv::insideRoot(appData().ReservedDir + QStringLiteral("pie.chf"));
    ASSERT_TRUE(charts.cfx_FileSave(pie, formatFile, ChartFileContent::Format));

    // No chart slide marked: nothing changes.
    const QMap<QString, QByteArray> before = contents();
    mark({ 0, 2 });
    state().Modified = false;
    Preso_Multi_ApplySavedFormat(context(), services);
    // The file is asked for even though the marked rows, a table and a text, include no chart.
    EXPECT_EQ(asked, QStringList({ "Apply Chart Format|chf" }));
    EXPECT_EQ(contents(), before);
    EXPECT_FALSE(state().Modified);

    // Cancel in the open dialog: nothing either.
    mark({ 1, 3 });
    // An empty file name stands for Cancel.
    formatFile.clear();
    Preso_Multi_ApplySavedFormat(context(), services);
    EXPECT_EQ(contents(), before);

    formatFile = TestEnv::insideRoot(appData().ReservedDir + QStringLiteral("pie.chf"));
    status.clear();
    mark({ 0, 1, 3 });
    Preso_Multi_ApplySavedFormat(context(), services);
    // Unlike printing, this command does not go back to the slide that was current: it ends on the
    // last chart it changed.
    EXPECT_EQ(state().CurrentSlide, 4);
    EXPECT_TRUE(state().Modified);
    // One message for each changed chart; the marked table in row 0 is passed over without one.
    EXPECT_EQ(status.count(QStringLiteral("The template was applied to the current slide.")), 2);
    EXPECT_EQ(shownWithInput, 0);
    const PresentationContext p = context();
    for (const int n : { 2, 4 }) {
        SCOPED_TRACE(n);
        Preso_DspSld(p, int16_t(n), true, false);
        EXPECT_EQ(views.chart().gallery(), ChartGallery::Pie);
        ASSERT_EQ(views.chart().pointCount(), 2);
        // The pie format changes the look but not the data: label and value are still those of the
        // slide, not of the chart the file was saved from.
        EXPECT_EQ(views.chart().pointLabel(0), QStringLiteral("S") + QString::number(n));
        EXPECT_EQ(views.chart().value(0, 0), 4);
    }
    EXPECT_EQ(content(5), before.value(QStringLiteral("S5")));
    EXPECT_EQ(content(1), before.value(QStringLiteral("S1")));
}

TEST_F(MultiSlide, SelectAllOfAKindMarksExactlyThoseRows)
{
    using K = SlideKind;
    slides({ K::Table, K::Chart, K::Table, K::Chart });
    struct Case {
        int16_t kind;
        QList<int> rows;
    };
    // Kind 0 picks the tables, 1 the charts and 3 all rows; 2 matches no slide here and must leave
    // nothing marked.
    const Case cases[] = {
        { 2, {} },
        { 1, { 1, 3 } },
        { 0, { 0, 2 } },
        { 3, { 0, 1, 2, 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // One table and one chart are marked beforehand, so a mark left over shows up: kind 1 has
        // to drop row 0, kind 0 row 1, and kind 2 both.
        mark({ 0, 1 });
        const int focus = view.focusGiven;
        Preso_Multi_SelectAllSlideType(context(), c.kind);
        EXPECT_EQ(marked(), c.rows);
        // The counter runs on through the cases, so the difference is checked: the list gets the
        // focus once per call, even when no row matches.
        EXPECT_EQ(view.focusGiven, focus + 1);
        EXPECT_FALSE(registry.TitlesRefreshing);
    }
}

} // namespace
