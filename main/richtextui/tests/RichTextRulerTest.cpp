// The ruler above a rich-text view: the page's units stretch with the zoom and move with the
// horizontal scroll, and the indent markers show the indents of the paragraph at the caret.
//
// QUORVEX_SCREENSHOT_DIR names a folder for a picture of the ruler over a page at 100 %.
#include "richtextui/RichTextRuler.h"
#include "richtext/RichText.h"
#include "richtextui/RichTextView.h"

#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

constexpr int kInch = 1440;

class RichTextRulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control.setPageSize(12240, 15840);
        control.setPageMargins(kInch, kInch, kInch, kInch);
        control.setText(QStringLiteral("First paragraph\nSecond paragraph"));
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        view = new RichTextView(&control, &window);
        ruler = new RichTextRuler(view, &window);
        ruler->setFixedHeight(25);
        layout->addWidget(ruler);
        layout->addWidget(view);
        window.resize(900, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Whether an indent marker at the bottom of the ruler covers x.
    bool markerAtBottom(int x)
    {
        const QImage image = ruler->grab().toImage();
        const QColor c = image.pixelColor(x, ruler->height() - 4);
        return c != QColor(Qt::white);
    }

    RichText control;
    QWidget window;
    RichTextView* view = nullptr;
    RichTextRuler* ruler = nullptr;
};

} // namespace

TEST_F(RichTextRulerTest, AnInchStretchesWithTheZoomAndMovesWithTheScroll)
{
    const struct {
        int zoom;
        qreal pixelsPerInch;
    } cases[] = { { 50, 48 }, { 100, 96 }, { 200, 192 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        control.setZoomFactor(c.zoom);
        QCoreApplication::processEvents();
        EXPECT_NEAR(ruler->xOf(kInch) - ruler->xOf(0), c.pixelsPerInch, 1.0);
        // The margin's edge sits over the caret at the start of the text.
        control.setSelStart(0);
        EXPECT_NEAR(ruler->xOf(0), view->viewport()->mapTo(&window, view->caretRect().topLeft()).x(), 1.0);
    }
    // At 200 % the page is wider than the view: scrolling right moves the ruler's marks left.
    control.setZoomFactor(200);
    QCoreApplication::processEvents();
    QScrollBar* bar = view->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 60);
    bar->setValue(0);
    const qreal before = ruler->xOf(kInch);
    bar->setValue(60);
    EXPECT_NEAR(ruler->xOf(kInch), before - 60, 1.0);
}

TEST_F(RichTextRulerTest, TheIndentMarkersFollowTheParagraphAtTheCaret)
{
    // The first paragraph indented half an inch, the second an inch and a half.
    control.setSelStart(0);
    control.paragraphs().setIndents(kInch / 2, 0, 0);
    control.setSelStart(control.Text().indexOf(QStringLiteral("Second")));
    control.paragraphs().setIndents(3 * kInch / 2, 0, 0);
    const int half = qRound(ruler->xOf(kInch / 2));
    const int oneAndHalf = qRound(ruler->xOf(3 * kInch / 2));

    control.setSelStart(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(markerAtBottom(half));
    EXPECT_FALSE(markerAtBottom(oneAndHalf));

    control.setSelStart(control.Text().indexOf(QStringLiteral("Second")) + 2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(markerAtBottom(half));
    EXPECT_TRUE(markerAtBottom(oneAndHalf));

    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty()) {
        window.grab().save(QDir(out).filePath(QStringLiteral("richtextruler.png")));
        ruler->setUnit(RichTextRuler::Unit::Centimetres);
        window.grab().save(QDir(out).filePath(QStringLiteral("richtextruler-cm.png")));
    }
}
