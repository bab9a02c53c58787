// The print preview: where the page goes in the view and how far it scrolls, the zoom list and
// the tool states, the page box, and the window on one- and three-page documents with its page
// setup acting on the copy only. QUORVEX_SCREENSHOT_DIR=<folder> saves a picture of the window.
#include "richtextui/PrintPreviewRules.h"
#include "richtextui/frmPrintPreview.h"

#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "platform/tests/DialogTestSupport.h"
#include "richtext/RichText.h"
#include "richtextui/TxPageSetup.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace PrintPreviewRules;

// Checks the print preview at two levels. The first tests call the plain functions of
// PrintPreviewRules with numbers in twips and compare positions, scroll ranges, zoom values, tool
// states and page numbers, with no window involved. The later ones open a real frmPrintPreview and
// work it through its command bar, page box and zoom list. Most of those share a fixture, whose
// preview() registers a callback, opens the window on the fixture's document and closes it when
// the callback is done. Status texts are caught by a hook that lasts as long as the fixture.
TEST(PrintPreviewRules, ThePageIsCentredAndScrollsOnlyWhenItMustBeyondTheView)
{
    // A window of 30000 x 30000 twips, a bar of 600, scroll bars of 240: the view is 29700 wide
    // (60 kept at the right) and 29160 high.
    const struct {
        const char* what;
        int zoom, pageWidth, pageHeight;
        // Half the space left over: at 50 % the page is 6120 x 7920, so left is (29700 - 6120) / 2
        // = 11790 and top is (29160 - 7920) / 2 = 10620. Left goes negative for a page wider than
        // the view, whereas top stops at 0.
        int left, top;
        // The part of the page beyond the view. Vertically an excess of up to 50 twips is ignored:
        // 29210 - 29160 gives 0, but one twip more gives the full 51. At 400 % the last row has
        // 320000 - 29160 = 290840.
        int verticalMax, horizontalMax;
    } cases[] = {
        { "smaller than the view", 50, 12240, 15840, 11790, 10620, 0, 0 },
        { "taller by 50", 100, 12240, 29210, 8730, 0, 0, 0 },
        { "taller by 51", 100, 12240, 29211, 8730, 0, 51, 0 },
        { "as tall as the view", 100, 12240, 29160, 8730, 0, 0, 0 },
        { "wider than the view", 100, 40000, 15840, -5150, 6660, 0, 10300 },
        // Beyond 16 bits: a page of 80000 twips at 400 % scrolls over its whole height.
        { "far taller than 16 bits", 400, 12240, 80000, -9630, 0, 290840, 19260 },
    };
    for (const auto& c : cases) {
        LayoutInput in;
        in.innerWidth = 30000;
        in.innerHeight = 30000;
        in.toolbarHeight = 600;
        in.scrollBarThickness = 240;
        in.zoom = c.zoom;
        in.pageWidth = c.pageWidth;
        in.pageHeight = c.pageHeight;
        const Layout out = layout(in);
        EXPECT_EQ(out.viewWidth, 29700) << c.what;
        EXPECT_EQ(out.viewHeight, 29160) << c.what;
        EXPECT_EQ(out.pictureLeft, c.left) << c.what;
        EXPECT_EQ(out.pictureTop, c.top) << c.what;
        EXPECT_EQ(out.vertical.maximum, c.verticalMax) << c.what;
        EXPECT_EQ(out.horizontal.maximum, c.horizontalMax) << c.what;
    }
    // Zoom is left at its default here, which must act as 100 % for the 40000 wide page to exceed
    // the view by 10300.
    LayoutInput wide;
    wide.innerWidth = 30000;
    wide.innerHeight = 30000;
    wide.toolbarHeight = 600;
    wide.scrollBarThickness = 240;
    wide.pageWidth = 40000;
    wide.pageHeight = 100;
    const Layout out = layout(wide);
    // The exact value is 7647.75, so the step is rounded and not cut off.
    EXPECT_EQ(out.horizontal.smallStep, 7648); // 29700 / 40000 x 10300
    EXPECT_EQ(out.horizontal.largeStep, 206); // 2 % of 10300

    // Bars and margin take more than the window has, 200 - 240 - 60 across and 200 - 600 - 240
    // down, so both sizes must stop at 0 instead of going negative.
    LayoutInput tiny;
    tiny.innerWidth = 200;
    tiny.innerHeight = 200;
    tiny.toolbarHeight = 600;
    tiny.scrollBarThickness = 240;
    EXPECT_EQ(layout(tiny).viewWidth, 0);
    EXPECT_EQ(layout(tiny).viewHeight, 0);
}

TEST(PrintPreviewRules, ZoomListToolsAndThePageBox)
{
    EXPECT_EQ(zoomEntries().at(kDefaultZoomIndex), QStringLiteral("100%"));
    EXPECT_EQ(zoomEntries().size(), 10);
    // A fixed percentage does not depend on the view, so a view of 0 x 0 is enough.
    EXPECT_EQ(zoomOf(4, 0, 0, 12240, 15840), 75);
    EXPECT_EQ(zoomOf(7, 0, 0, 12240, 15840), 10);
    // Page Width: 90 % of the view's width; Whole Page: the smaller of the two ratios.
    EXPECT_EQ(zoomOf(kPageWidthIndex, 24480, 15840, 12240, 15840), 180);
    // The width ratio is 200 % and the height ratio 100 %, so the height decides; in the next line
    // the width does, with 50 % against 200 %.
    EXPECT_EQ(zoomOf(kWholePageIndex, 24480, 15840, 12240, 15840), 100);
    EXPECT_EQ(zoomOf(kWholePageIndex, 6120, 31680, 12240, 15840), 50);

    const struct {
        // The zoom list runs from the largest value down: index 0 is the end for zooming in, index
        // 7 (10 %) the end for zooming out. The two fitted entries have no neighbour to step to,
        // so both zoom tools are off.
        int page, count, zoomIndex;
        // `first` also stands for the previous-page tool and `next` for the last-page tool, since
        // each pair switches together.
        bool first, next, zoomOut, zoomIn;
    } states[] = {
        { 1, 3, 3, false, true, true, true },
        { 2, 3, 0, true, true, true, false },
        { 3, 3, 7, true, false, false, true },
        { 1, 1, kPageWidthIndex, false, false, false, false },
        { 1, 1, kWholePageIndex, false, false, false, false },
    };
    for (const auto& s : states) {
        const ToolStates t = toolStates(s.page, s.count, s.zoomIndex);
        EXPECT_EQ(t.firstPage, s.first) << s.page << "/" << s.count;
        EXPECT_EQ(t.previousPage, s.first);
        EXPECT_EQ(t.nextPage, s.next);
        EXPECT_EQ(t.lastPage, s.next);
        EXPECT_EQ(t.zoomOut, s.zoomOut) << s.zoomIndex;
        EXPECT_EQ(t.zoomIn, s.zoomIn) << s.zoomIndex;
    }
    EXPECT_EQ(toolStates(2, 3, 3).pageCountCaption, QStringLiteral("of 3"));

    const struct {
        const char* typed;
        // The page the text names in a document of three, or none. Blanks around the number are
        // accepted; 0, 4, letters, empty text and a number too large for an int are not.
        std::optional<int> page;
    } typed[] = {
        { "2", 2 },
        { " 3 ", 3 },
        { "0", std::nullopt },
        { "4", std::nullopt },
        { "a", std::nullopt },
        { "", std::nullopt },
        { "99999999999999999999", std::nullopt },
    };
    for (const auto& t : typed)
        EXPECT_EQ(typedPage(QString::fromLatin1(t.typed), 3), t.page) << t.typed;
    // A page past the new end moves to the last page; one that still exists is kept.
    EXPECT_EQ(pageAfterSetup(5, 3), 3);
    EXPECT_EQ(pageAfterSetup(2, 3), 2);
}

// Holds a Letter document with one-inch margins (1440 twips to the inch) and remembers the latest
// status text.
class PrintPreviewWindow : public ::testing::Test {
protected:
    PrintPreviewWindow()
    {
        AppUi statusBar = installedAppUi();
        statusBar.setStatusMessage = [this](const QString& text) { status = text; };
        // Built in place here because the hook has to be complete before it is installed.
        mStatusBar.emplace(std::move(statusBar));
        tx.setPageSize(12240, 15840);
        tx.setPageMargins(1440, 1440, 1440, 1440);
    }
    // The hook writes to `status` through `this`, so it is taken out while that member still
    // exists.
    ~PrintPreviewWindow() override { mStatusBar.reset(); }

    // Shows the preview of tx and runs `act` while it is up; the preview is closed after.
    void preview(const std::function<void(frmPrintPreview&)>& act)
    {
        frmPrintPreview window;
        // Has to be set up before txControl, which does not return until the window is closed.
        DialogTest::whenModal([&](QWidget*) {
            // Lets waiting resize and layout events run, so that `act` sees the window at its
            // final size.
            QApplication::processEvents();
            act(window);
            // An ASSERT that fails inside `act` leaves only that lambda, so the window is still
            // closed and the test can end.
            click(window, "miPClose");
        });
        window.txControl(tx);
    }
    static CommandBarTool& tool(frmPrintPreview& w, const char* name)
    {
        return w.PrintPreviewBar->tool(QString::fromLatin1(name));
    }
    // Goes through the tool's action, and Qt ignores trigger() on a disabled one.
    static void click(frmPrintPreview& w, const char* name) { tool(w, name).action()->trigger(); }
    static void typePage(frmPrintPreview& w, const QString& text)
    {
        auto* box = w.findChild<QComboBox*>(QStringLiteral("miPPage"));
        ASSERT_NE(box, nullptr);
        box->lineEdit()->setText(text);
        // Setting the text does not emit this signal, so it is sent by hand to stand for the Enter
        // key.
        emit box->lineEdit()->returnPressed();
    }

    ScriptedPrompter prompter;
    RichText tx;
    QString status;

private:
    std::optional<AppUiInstall> mStatusBar;
};

TEST_F(PrintPreviewWindow, PagingAndThePageBoxOnThreePages)
{
    // Each form feed starts a new page, which gives three pages whatever the font.
    tx.setText(QStringLiteral("First page\fSecond page\fThird page"));
    // Shows that the callback ran at all; without it, a preview that did not open would skip the
    // checks and pass.
    bool shown = false;
    preview([&](frmPrintPreview& w) {
        shown = true;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Print Preview"));
        EXPECT_EQ(w.pageCount(), 3);
        EXPECT_EQ(w.currentPage(), 1);
        EXPECT_EQ(tool(w, "miPZoomCombo").text(), QStringLiteral("100%"));
        EXPECT_EQ(tool(w, "miPPageCount").caption(), QStringLiteral("of 3"));
        EXPECT_FALSE(tool(w, "miPFirstPage").enabled());
        EXPECT_FALSE(tool(w, "miPPreviousPage").enabled());
        EXPECT_TRUE(tool(w, "miPNextPage").enabled());
        EXPECT_TRUE(tool(w, "miPLastPage").enabled());
        // Painting the page is what sends the status text, and repaint() paints at once where
        // update() would wait for the event loop.
        w.picPage->repaint();
        EXPECT_EQ(status, QStringLiteral("Page 1 of 3"));
        DialogTest::screenshot(w, QStringLiteral("frmPrintPreview.png"));

        for (const char* wrong : { "0", "4", "x" }) {
            typePage(w, QString::fromLatin1(wrong));
            EXPECT_EQ(w.currentPage(), 1) << wrong;
            // The refused entry is also replaced in the box by the current page's number.
            EXPECT_EQ(tool(w, "miPPage").text(), QStringLiteral("1")) << wrong;
        }
        typePage(w, QStringLiteral("2"));
        EXPECT_EQ(w.currentPage(), 2);
        EXPECT_TRUE(tool(w, "miPPreviousPage").enabled());
        w.picPage->repaint();
        EXPECT_EQ(status, QStringLiteral("Page 2 of 3"));
        click(w, "miPLastPage");
        EXPECT_EQ(w.currentPage(), 3);
        EXPECT_FALSE(tool(w, "miPNextPage").enabled());
        click(w, "miPPreviousPage");
        EXPECT_EQ(w.currentPage(), 2);
        click(w, "miPFirstPage");
        EXPECT_EQ(w.currentPage(), 1);

        click(w, "miPHelp");
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages().at(0).text, QStringLiteral("That feature is not yet implemented."));
        EXPECT_EQ(w.currentPage(), 1);
    });
    EXPECT_TRUE(shown);
}

TEST_F(PrintPreviewWindow, OnePageAndTheZoomList)
{
    tx.setText(QStringLiteral("Only page"));
    preview([&](frmPrintPreview& w) {
        for (const char* name : { "miPFirstPage", "miPPreviousPage", "miPNextPage", "miPLastPage" })
            EXPECT_FALSE(tool(w, name).enabled()) << name;
        EXPECT_EQ(tool(w, "miPPageCount").caption(), QStringLiteral("of 1"));

        // Steps until the tool switches itself off, so this also checks that the zoom stops at the
        // end of the list.
        while (tool(w, "miPZoomOut").enabled())
            click(w, "miPZoomOut");
        EXPECT_EQ(tool(w, "miPZoomCombo").text(), QStringLiteral("10%"));
        EXPECT_EQ(w.zoom(), 10);
        EXPECT_TRUE(tool(w, "miPZoomIn").enabled());
        while (tool(w, "miPZoomIn").enabled())
            click(w, "miPZoomIn");
        EXPECT_EQ(tool(w, "miPZoomCombo").text(), QStringLiteral("400%"));
        EXPECT_EQ(w.zoom(), 400);
        // 400 % of 12240 twips at 15 twips to the pixel, which is 3264 pixels.
        EXPECT_EQ(w.picPage->width(), 12240 * 4 / 15);
        EXPECT_GT(w.VScroll->maximum(), 0);

        auto* zoom = w.findChild<QComboBox*>(QStringLiteral("miPZoomCombo"));
        ASSERT_NE(zoom, nullptr);
        for (const int fitted : { kPageWidthIndex, kWholePageIndex }) {
            // Choosing an entry from code does not emit activated(), so the signal is sent
            // directly.
            emit zoom->activated(fitted);
            EXPECT_EQ(w.zoomIndex(), fitted);
            EXPECT_FALSE(tool(w, "miPZoomOut").enabled());
            EXPECT_FALSE(tool(w, "miPZoomIn").enabled());
        }
        // The whole page fits the view.
        EXPECT_LE(w.picPage->height(), w.picMain->height());
        EXPECT_EQ(w.VScroll->maximum(), 0);
    });
}

TEST_F(PrintPreviewWindow, APageSetupActsOnTheCopyAndKeepsAPageOfIt)
{
    // Enough lines for five Letter pages that make three on a page twice as tall.
    QString text;
    int lines = 0;
    // Adds a line at a time and counts the pages at both heights, because the number of lines on a
    // page depends on the fonts of the machine.
    for (;;) {
        text += QStringLiteral("A line of the long document\n");
        ++lines;
        tx.setText(text);
        tx.setPageSize(12240, 15840);
        const int letter = tx.PageCount();
        tx.setPageSize(12240, 28800);
        const int tall = tx.PageCount();
        // Back to Letter before the loop can end, so the preview starts from the five-page layout.
        tx.setPageSize(12240, 15840);
        if (letter == 5 && tall == 3)
            break;
        // Stops the search with a failure if no length fits both counts.
        ASSERT_LT(lines, 1000) << "no length gives five and three pages";
    }
    preview([&](frmPrintPreview& w) {
        ASSERT_EQ(w.pageCount(), 5);
        click(w, "miPLastPage");
        EXPECT_EQ(w.currentPage(), 5);
        // Registered before the click below, since the page setup dialog holds up that click until
        // it closes. The preview itself is still open at this point.
        DialogTest::whenModal(
            [](QWidget* d) {
                auto* setup = qobject_cast<TxPageSetup*>(d);
                ASSERT_NE(setup, nullptr);
                // Twenty inches, which is 20 x 1440 = 28800 twips, the tall height measured above.
                setup->txtPaperHeight->setText(QStringLiteral("20"));
                setup->btnOK->click();
            },
            &w);
        click(w, "miPPageSetup");
        EXPECT_EQ(w.pageCount(), 3);
        // Page 5 is gone after the new layout, so the view moves to the last page left.
        EXPECT_EQ(w.currentPage(), 3);
        EXPECT_EQ(tool(w, "miPPageCount").caption(), QStringLiteral("of 3"));
        EXPECT_FALSE(tool(w, "miPNextPage").enabled());
        EXPECT_EQ(w.MainTXControl->PageHeight(), 28800);
    });
    // The caller's document keeps its height and its five pages, because the setup changed only
    // the preview's own control.
    EXPECT_EQ(tx.PageHeight(), 15840);
    EXPECT_EQ(tx.PageCount(), 5);
}

TEST_F(PrintPreviewWindow, PlainTextShowsOnTheDefaultPrintersPaper)
{
    // Opens its own window because preview() goes in through txControl, while this test needs txt.
    frmPrintPreview window;
    QSize page;
    DialogTest::whenModal([&](QWidget*) {
        // Read while the window is up and compared after it has closed.
        page = QSize(window.MainTXControl->PageWidth(), window.MainTXControl->PageHeight());
        // The tags must appear as typed: the text is not read as HTML.
        EXPECT_EQ(window.MainTXControl->Text(), QStringLiteral("plain <b>text</b>"));
        window.PrintPreviewBar->tool(QStringLiteral("miPClose")).action()->trigger();
    });
    window.txt(QStringLiteral("plain <b>text</b>"));
    EXPECT_EQ(page, frmPrintPreview::defaultPrinterPage());
    // Keeps the comparison above from passing on two empty sizes.
    EXPECT_GT(page.width(), 0);
}

} // namespace
