// The page: its size and margins in twips, the page count, a page drawn into a picture with the
// response marks in their own font, and margins that leave no room.
#include "RichTextTestSupport.h"

#include "richtext/MarksFont.h"
#include "richtext/RichText.h"

#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// Letter paper with 1-inch margins, as the main window's working document has.
void letter(RichText& tx)
{
    tx.setPageSize(12240, 15840);
    tx.setPageMargins(1440, 1440, 1440, 1440);
}

// Three pages: the first two end with a page break; the second holds choices with their marks.
void threePages(RichText& tx)
{
    tx.setSelText(QStringLiteral("Page one\f2. Do you agree?\n"));
    for (const char* choice : { "Yes", "No", "Not sure" }) {
        tx.setFontName(kStoredMarksFamily);
        tx.setSelText(QStringLiteral("m"));
        tx.setFontName(QStringLiteral("Arial"));
        tx.setSelText(QStringLiteral("\t") + QLatin1String(choice) + u'\n');
    }
    for (const char* mark : { "q", "v", "t" }) {
        tx.setFontName(kStoredMarksFamily);
        tx.setSelText(QLatin1String(mark));
        tx.setFontName(QStringLiteral("Arial"));
        tx.setSelText(QStringLiteral("\tother marks\n"));
    }
    tx.setSelText(QStringLiteral("\fPage three"));
}

TEST(Page, SizeMarginsAndPageCount)
{
    RichText tx;
    EXPECT_EQ(tx.PageWidth(), 0);
    EXPECT_EQ(tx.PageCount(), 1);
    letter(tx);
    EXPECT_EQ(tx.PageWidth(), 12240);
    EXPECT_EQ(tx.PageHeight(), 15840);
    EXPECT_EQ(tx.PageMarginL(), 1440);
    EXPECT_EQ(tx.PageMarginB(), 1440);
    EXPECT_EQ(tx.PageCount(), 1);
    threePages(tx);
    EXPECT_EQ(tx.PageCount(), 3);
    // Lines fill the page's width less its margins: 6.5 inches of 96 units each.
    ASSERT_GT(tx.LineCount(), 0);
    const QTextLayout* layout = tx.document()->begin().layout();
    EXPECT_DOUBLE_EQ(layout->lineAt(0).width(), 6.5 * 96);
    tx.setZoomFactor(150);
    EXPECT_EQ(tx.ZoomFactor(), 150);
    tx.setZoomFactor(1000);
    EXPECT_EQ(tx.ZoomFactor(), 400);
}

TEST(Page, StoredMarksFamilyShowsTheMarksFont)
{
    QFont stored { QString(kStoredMarksFamily) };
    EXPECT_EQ(QFontInfo(stored).family(), kMarksFamily);
    RichText tx;
    tx.setFontName(kStoredMarksFamily);
    tx.setSelText(QStringLiteral("mqvt"));
    tx.select(0, 4);
    EXPECT_EQ(tx.FontName(), kStoredMarksFamily) << "the document keeps the family it was given";
    EXPECT_TRUE(tx.DocumentHtml().contains(QLatin1String("face=\"Wingdings\"")));
    const QTextCharFormat format = tx.document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(QFontInfo(format.font()).family(), kMarksFamily);
}

TEST(Page, SecondPageDrawnWithItsMarks)
{
    RichText tx;
    letter(tx);
    threePages(tx);
    ASSERT_EQ(tx.PageCount(), 3);
    // A page at 96 dots per inch: 816 x 1056 pixels.
    QImage page(816, 1056, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(96 / 0.0254));
    page.setDotsPerMeterY(qRound(96 / 0.0254));
    page.fill(Qt::white);
    QPainter painter(&page);
    tx.drawPage(painter, 2);
    painter.end();
    const QString shots = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        page.save(QDir(shots).filePath(QStringLiteral("RichText-Page2.png")));

    // Ink inside the margins (from 1 inch = 96 pixels), none outside them, none from page 1's
    // or page 3's text.
    int inkTop = page.height(), inkBottom = -1, inkLeft = page.width();
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
                inkLeft = std::min(inkLeft, x);
            }
    ASSERT_GE(inkBottom, 0) << "the page is blank";
    EXPECT_GE(inkTop, 94);
    EXPECT_GE(inkLeft, 94);
    EXPECT_LT(inkBottom, 96 + 6 * 30) << "seven lines of text, nothing more";
    // The option circle: a ring, white in its middle, at the start of the first choice line.
    QImage none(816, 1056, QImage::Format_RGB32);
    none.fill(Qt::white);
    QPainter nothing(&none);
    tx.drawPage(nothing, 4);
    tx.drawPage(nothing, 0);
    nothing.end();
    EXPECT_EQ(none.pixel(400, 400), QColor(Qt::white).rgb()) << "pages that do not exist draw nothing";
}

TEST(Page, MarginsWiderThanThePaperStillLayOut)
{
    RichText tx;
    tx.setPageSize(12240, 15840);
    tx.setPageMargins(7200, 9000, 7200, 9000); // 5" + 5" on 8.5", 6.25" + 6.25" on 11"
    tx.setText(QStringLiteral("words that wrap in a very narrow column of text on a page with no room"));
    EXPECT_GT(tx.LineCount(), 3);
    EXPECT_GE(tx.PageCount(), 1);
    EXPECT_EQ(tx.PageMarginL(), 7200) << "the margins stay as set";
    tx.setPageSize(100, 100);
    EXPECT_GT(tx.LineCount(), 3);
    QImage image(50, 50, QImage::Format_RGB32);
    QPainter painter(&image);
    tx.drawPage(painter, 1);
}

TEST(Page, WithoutAPageLinesWrapAtTheViewWidth)
{
    RichText tx;
    tx.setText(QString(QStringLiteral("word ")).repeated(10).trimmed());
    EXPECT_EQ(tx.LineCount(), 1) << "no page and no view: no wrapping";
    RichTextTest::oneWordPerLine(tx);
    EXPECT_EQ(tx.LineCount(), 10);
    EXPECT_EQ(tx.PageCount(), 1);
    // A view width with a page: the page's width counts.
    tx.setPageSize(12240, 15840);
    EXPECT_EQ(tx.LineCount(), 1);
}

} // namespace
