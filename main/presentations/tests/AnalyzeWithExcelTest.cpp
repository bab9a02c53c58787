// A presentation's table slides in a workbook: the slides offered and chosen, a workbook of one
// sheet per table slide named after its title and holding its cells, "No Table Slides Found"
// when the choice holds none, and Cancel showing nothing.
#include "reports/tests/PresentationTestSupport.h"

#include "files/WorkbookReader.h"
#include "host/ScriptedProgress.h"
#include "platform/VLMExcel.h"
#include "presentations/PresentationToWorkbook.h"
#include "testsupport/OfficePackageCheck.h"

#include <gtest/gtest.h>

namespace {

// Title and answer go into the markup as given, so the caller passes them already escaped, as in
// "&amp;" or "&lt;". The result is a table of two rows: the headings, then the answer with the
// count 12.
QString tableCode(const QString& title, const QString& answer)
{
    return QStringLiteral("<slide type=\"table\" title=\"") + title
        + QStringLiteral("\"><table><tr><td>Answer</td><td>Count</td></tr><tr><td>") + answer
        + QStringLiteral("</td><td>12</td></tr></table></slide>");
}

class AnalyzeWithExcelTest : public PresentationTest::Fixture {
protected:
    // Two table slides, a chart slide (whose code holds its data as a table) and a text slide.
    void makePresentation()
    {
        newPresentation();
        // Slides 1 and 3 get the plain title "Satisfaction" here, while their codes below say
        // "Satisfaction & loyalty". The sheet names expected later therefore show that a sheet is
        // named from the slide's code.
        addSlide(SlideKind::Table, QStringLiteral("Satisfaction"));
        addSlide(SlideKind::Chart, QStringLiteral("Ages"));
        addSlide(SlideKind::Table, QStringLiteral("Satisfaction"));
        addSlide(SlideKind::Text, QStringLiteral("Notes"));
        TemplateCodeRecord& codes = registry.TemplateCodes(view.index);
        // Codes are indexed from 1 in the order the slides were added: 1 and 3 are tables, 2 is
        // the chart, 4 is the text.
        codes[1] = tableCode(QStringLiteral("Satisfaction &amp; loyalty"), QStringLiteral("Yes &lt;always&gt;"));
        codes[2] = QStringLiteral(
            "<slide type=\"chart\" title=\"Ages\"><chart><table><tr><td>18</td></tr></table></chart></slide>");
        codes[3] = tableCode(QStringLiteral("Satisfaction &amp; loyalty"), QStringLiteral("No"));
        codes[4] = QStringLiteral("<slide type=\"text\" title=\"Notes\"><p>Text</p></slide>");
    }

    // Stands in for the desktop, so no spreadsheet program is started: each workbook path goes to
    // shown and counts as opened. The callback holds this, so the fixture must outlive the
    // returned object.
    WorkbookDesktop desktop()
    {
        return { [](const QString&) { return true; },
            [this](const QString& file) {
                shown << file;
                return true;
            } };
    }

    // Runs the command with the choice (1-based; 0 cancels the list).
    void run(int choice)
    {
        // The answer has to be waiting before the command starts, because the command asks for it
        // while it runs.
        prompter.queueChoice(choice);
        Preso_AnalyzeWithExcel(context(), desktop());
    }

    // Paths of the workbooks shown, added up over all runs of one test and not cleared in between.
    QStringList shown;
};

} // namespace

TEST_F(AnalyzeWithExcelTest, AllTableSlidesBecomeSheetsNamedAfterTheirTitles)
{
    makePresentation();
    // The chart slide is current, neither of the two exported ones, so the check at the end can
    // tell whether the export left the current slide alone.
    state().CurrentSlide = 2;
    run(1);
    ASSERT_EQ(prompter.lists().size(), 1);
    EXPECT_EQ(prompter.lists().at(0).choices,
        (QStringList { QStringLiteral("All Table Slides"), QStringLiteral("Current Table Slide") }));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(TestEnv::officePackageFaults(shown.at(0)), QStringList());
    const WorkbookSheets sheets = readWorkbook(shown.at(0));
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0]->name(), QStringLiteral("Satisfaction & loyalty"));
    // Both table slides have the same title, but sheet names in a workbook must differ: the first
    // keeps the title and the second gets " #1" after it.
    EXPECT_EQ(sheets[1]->name(), QStringLiteral("Satisfaction & loyalty #1"));
    EXPECT_EQ(sheets[0]->text(1, 1), QStringLiteral("Answer"));
    EXPECT_EQ(sheets[0]->text(2, 1), QStringLiteral("Yes <always>"));
    // The "12" of the markup comes back as a number, not as text.
    EXPECT_EQ(sheets[0]->cell(2, 2), QVariant(12.0));
    EXPECT_EQ(sheets[1]->text(2, 1), QStringLiteral("No"));
    EXPECT_EQ(state().CurrentSlide, 2) << "the current slide stays";
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(AnalyzeWithExcelTest, AChoiceWithoutATableSlideIsToldAndShowsNothing)
{
    struct Case {
        const char* name;
        bool onlyChartAndText;
        int current;
        int choice;
    };
    const Case cases[] = {
        { "all slides of a presentation of charts and text", true, 1, 1 },
        { "the current slide, a chart", false, 2, 2 },
        { "the current slide, a text", false, 4, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makePresentation();
        if (c.onlyChartAndText) {
            // Only the codes are replaced, giving chart, chart, text, text; slides 1 and 3 were
            // still added as table slides. The message expected below thus depends on the code,
            // not on the kind given to addSlide.
            registry.TemplateCodes(view.index)[1] = registry.TemplateCodes(view.index)[2];
            registry.TemplateCodes(view.index)[3] = registry.TemplateCodes(view.index)[4];
        }
        state().CurrentSlide = int16_t(c.current);
        // Messages pile up over the cases, so each case counts from where the last one ended.
        const qsizetype before = prompter.messages().size();
        run(c.choice);
        ASSERT_EQ(prompter.messages().size(), before + 1);
        EXPECT_EQ(prompter.messages().last().text, QStringLiteral("No Table Slides Found"));
        EXPECT_EQ(prompter.messages().last().title, QStringLiteral("Presentation Error"));
        EXPECT_EQ(prompter.messages().last().icon, PromptIcon::Information);
        EXPECT_TRUE(shown.isEmpty());
    }
}

TEST_F(AnalyzeWithExcelTest, SelectedTableSlidesAreOfferedWhenTheLastMarkedIsATableSlide)
{
    struct Case {
        const char* name;
        std::vector<int> marked; // rows of the slide list
        bool offered;
    };
    // Rows count from 0 and slides from 1: { 1, 2 } marks the chart slide 2 and the table slide 3
    // and ends on a table, so the choice is offered. { 0, 1 } ends on the chart and gets no offer,
    // although slide 1 is a table.
    const Case cases[] = {
        { "nothing marked", {}, false },
        { "ending on a table slide", { 1, 2 }, true },
        { "ending on a chart slide", { 0, 1 }, false },
        { "ending on a text slide", { 2, 3 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makePresentation();
        // Marks of the previous case would otherwise change which marked row is the last.
        for (int row = 0; row < views.titles().rows(); ++row)
            views.titles().setRowSelected(row, false);
        for (int row : c.marked)
            views.titles().setRowSelected(row, true);
        run(0);
        EXPECT_EQ(prompter.lists().last().choices.contains(QStringLiteral("Selected Table Slides")), c.offered);
        EXPECT_EQ(prompter.lists().last().title, QStringLiteral("Analyze With Excel..."));
    }
    EXPECT_TRUE(shown.isEmpty()) << "a cancelled list shows nothing";

    // The chosen marked slides: the chart among them is left out.
    views.titles().setRowSelected(3, false);
    // The last case left rows 2 and 3 marked; with row 3 cleared and row 1 added, the chart slide
    // 2 and the table slide 3 remain. Choice 3 is the entry for the selected slides.
    views.titles().setRowSelected(1, true);
    run(3);
    ASSERT_EQ(shown.size(), 1);
    const WorkbookSheets sheets = readWorkbook(shown.at(0));
    ASSERT_EQ(sheets.size(), 1u);
    // "No" is the answer in slide 3's code, so the single sheet comes from that slide and not from
    // slide 1.
    EXPECT_EQ(sheets[0]->text(2, 1), QStringLiteral("No"));
}

TEST_F(AnalyzeWithExcelTest, TheProgressWindowShowsTheWorkbookAndCancelShowsNothing)
{
    makePresentation();
    // It is not handed to the command, but must exist before the run to receive the progress
    // window's opening.
    ScriptedProgress progress;
    run(1);
    ASSERT_EQ(progress.openings().size(), 1) << "the workbook's own window stays closed";
    EXPECT_EQ(progress.openings().at(0).title, QStringLiteral("Exporting to Excel"));
    EXPECT_EQ(progress.openings().at(0).message, QStringLiteral("Generating Workbook..."));
    EXPECT_TRUE(progress.openings().at(0).allowCancel);
    EXPECT_FALSE(progress.visible());
    ASSERT_EQ(shown.size(), 1);

    // The first run has already put one path into shown, so a cancelled second run must leave the
    // count at 1.
    progress.cancelAfter(1);
    run(1);
    EXPECT_EQ(shown.size(), 1) << "Cancel shows nothing";
    EXPECT_FALSE(progress.visible());
}
