// The page a document is laid out on, made on its own: the room margins leave for the text, the
// view width without a page, and the zoom's range; and a bare document laid out on it, held back
// and counted in pages.
#include "richtext/RichTextPageLayout.h"
#include "richtext/RichTextPageSetup.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <QMargins>
#include <QSize>
#include <gtest/gtest.h>

namespace {

struct PageCase {
    const char* what;
    int width, height, left, top, right, bottom;
    QMargins margins; // as the text gets them
    QSize area; // twips
};

TEST(PageSetup, MarginsGiveWayToAnarrowColumn)
{
    const PageCase cases[] = {
        { "letter, 1-inch margins", 12240, 15840, 1440, 1440, 1440, 1440, QMargins(1440, 1440, 1440, 1440),
            QSize(9360, 12960) },
        { "5 + 5 inches on 8.5", 12240, 15840, 7200, 1440, 7200, 1440, QMargins(7200, 1440, 4896, 1440),
            QSize(144, 12960) },
        { "a left margin wider than the page", 12240, 15840, 20000, 0, 720, 0, QMargins(12096, 0, 0, 0),
            QSize(144, 15840) },
        { "top and bottom filling the page", 12240, 2000, 0, 1500, 0, 1500, QMargins(0, 1500, 0, 212),
            QSize(12240, 288) },
        { "negative margins count as none", 12240, 15840, -720, -1, -5, -9, QMargins(0, 0, 0, 0), QSize(12240, 15840) },
        { "no height: the margins below are kept", 12240, 0, 1440, 9000, 1440, 9000, QMargins(1440, 9000, 1440, 9000),
            QSize(9360, 0) },
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        RichTextPageSetup page;
        page.setSize(c.width, c.height);
        page.setMargins(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(page.effectiveMargins(), c.margins);
        EXPECT_EQ(page.textArea(), c.area);
        // The margins as set stay what the page reads.
        EXPECT_EQ(page.marginL(), c.left);
        EXPECT_EQ(page.marginB(), c.bottom);
    }
}

TEST(PageSetup, WithoutAPageTheTextTakesTheViewWidth)
{
    RichTextPageSetup page;
    page.setSize(-100, 15840);
    EXPECT_FALSE(page.hasPage());
    EXPECT_FALSE(page.paged());
    EXPECT_EQ(page.width(), 0);
    page.setMargins(1440, 1440, 1440, 1440);
    EXPECT_EQ(page.effectiveMargins(), QMargins());
    EXPECT_EQ(page.textArea(), QSize(0, 0)); // lines do not wrap
    page.setViewWidth(-5);
    EXPECT_EQ(page.viewWidth(), 0);
    page.setViewWidth(6000);
    EXPECT_EQ(page.textArea(), QSize(6000, 0));
    page.setSize(12240, 0);
    EXPECT_TRUE(page.hasPage());
    EXPECT_FALSE(page.paged());
    EXPECT_EQ(page.textArea(), QSize(9360, 0));
}

TEST(PageSetup, ZoomStaysBetween10And400AndReportsAChangeOnce)
{
    RichTextPageSetup page;
    EXPECT_EQ(page.zoom(), 100);
    EXPECT_FALSE(page.setZoom(100));
    EXPECT_TRUE(page.setZoom(1000));
    EXPECT_EQ(page.zoom(), 400);
    EXPECT_FALSE(page.setZoom(401));
    EXPECT_TRUE(page.setZoom(0));
    EXPECT_EQ(page.zoom(), 10);
    EXPECT_TRUE(page.setZoom(75));
    EXPECT_EQ(page.zoom(), 75);
}

TEST(PageLayout, LaysTheDocumentOutInTheTextAreaAndCountsItsPages)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("first\nsecond\nthird"));
    // The first paragraph ends with a page break.
    QTextCursor cursor(document.begin());
    QTextBlockFormat breakAfter = cursor.blockFormat();
    breakAfter.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
    cursor.setBlockFormat(breakAfter);

    RichTextPageLayout layout(document);
    layout.page().setViewWidth(1500);
    layout.apply();
    EXPECT_EQ(document.textWidth(), 100); // 1500 twips at 15 twips a unit
    EXPECT_EQ(layout.pageCount(), 1) << "no page: one page";
    EXPECT_EQ(layout.lines().count(), 3);

    layout.page().setSize(12240, 15840);
    layout.page().setMargins(1440, 1440, 1440, 1440);
    layout.apply();
    EXPECT_EQ(document.pageSize(), QSizeF(624, 864)); // 6.5 x 9 inches of 96 units
    EXPECT_EQ(layout.pageCount(), 2);

    layout.hold();
    EXPECT_TRUE(layout.held());
    EXPECT_EQ(document.pageSize(), QSizeF(0, 0));
    layout.apply();
    EXPECT_FALSE(layout.held());
    EXPECT_EQ(document.pageSize(), QSizeF(624, 864));

    layout.page().setSize(12240, 0); // a page without a height is one page, however long
    layout.apply();
    EXPECT_EQ(layout.pageCount(), 1);
}

} // namespace
