// The Page Setup dialog and its arithmetic: twips and inch texts, the paper list, the checks of
// the six boxes with their colours, the thumbnail's lines, OK and Cancel on a control.
// QUORVEX_SCREENSHOT_DIR=<folder> saves a picture of the dialog.
#include "richtextui/TxPageSetup.h"
#include "richtextui/PageSetupRules.h"

#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "platform/tests/DialogTestSupport.h"
#include "richtext/RichText.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace PageSetupRules;

// An inch is 1440 twips, and both directions round to the nearest value: 8.27 gives 11908.8 and so
// 11909. A quote mark or "in" after the number is accepted, and text without a number counts as 0.
TEST(PageSetupRules, LengthsBetweenTwipsAndInchTexts)
{
    const struct {
        const char* text;
        int twips;
    } toTwips[] = {
        { "8.50\"", 12240 },
        { "8.5", 12240 },
        { "8.5 in", 12240 },
        { "abc", 0 },
        { "", 0 },
        { "5.85\"", 8424 },
        { "8.27\"", 11909 },
        { "11.38", 16387 },
        { "11.37", 16373 },
        // 0.03125 in is 45 twips exactly.
        { "0.03125", 45 },
    };
    for (const auto& c : toTwips)
        EXPECT_EQ(InchTextToTwips(QString::fromLatin1(c.text)), c.twips) << c.text;
    // The error's number is checked as well as its type, hence the try block. 9999999 inches would
    // be over 14 billion twips, more than a 32-bit int holds, and must raise the error and not
    // wrap around.
    try {
        InchTextToTwips(QStringLiteral("9999999"));
        ADD_FAILURE() << "no overflow";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 6);
    }

    // Two decimals don't survive the round trip: 8418 twips show as 5.85", which reads back as
    // 8424. The paper list is matched from such texts, so the cases below depend on this loss.
    const struct {
        int twips;
        const char* text;
    } toText[] = {
        { 12240, "8.50\"" },
        { 1440, "1.00\"" },
        { 8418, "5.85\"" },
        { 16837, "11.69\"" },
        { 0, "0.00\"" },
    };
    for (const auto& c : toText)
        EXPECT_EQ(TwipsToInchText(c.twips), QString::fromLatin1(c.text)) << c.twips;
    EXPECT_EQ(TxtFmt(QStringLiteral("1.5")), QStringLiteral("1.50\""));
    EXPECT_EQ(TxtFmt(QStringLiteral("letters")), QStringLiteral("0.00\""));
}

TEST(PageSetupRules, NearestPaperSizeIsUprightAndWithinFourTwips)
{
    // Both sides are compared in twips. 11.002 in gives 15843, three off Letter's 15840 and still
    // a match; 11.004 gives 15846, six off, and falls to Custom.
    const struct {
        const char* width;
        const char* height;
        const char* expected;
    } cases[] = {
        { "8.50\"", "11.00\"", "Letter" },
        { "8.50\"", "14.00\"", "Legal" },
        { "8.27\"", "11.69\"", "A4" },
        { "6.93\"", "9.84\"", "B5" },
        // A5 as shown reads back 6 twips too wide.
        { "5.85\"", "8.27\"", "Custom" },
        // Landscape letter.
        { "11.00\"", "8.50\"", "Custom" },
        { "8.5", "11.002", "Letter" },
        { "8.5", "11.004", "Custom" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearestPaperSize(QString::fromLatin1(c.width), QString::fromLatin1(c.height)),
            QString::fromLatin1(c.expected))
            << c.width << " x " << c.height;
    // 22.76 in is 32774 twips, just over 32767, the largest signed 16-bit value. The call throws
    // here instead of answering Custom, so a caller has to be ready for it.
    EXPECT_THROW(nearestPaperSize(QStringLiteral("8.5"), QStringLiteral("22.76")), AppError);
}

TEST(PageSetupRules, ThumbnailLinesComeInParagraphsOfFour)
{
    // Letter with inch margins: lines from y = 1440 to 14400 every 600 twips.
    const QList<QLine> lines = thumbnailLines(1440, 1440, 1440, 1440, 12240, 15840);
    ASSERT_EQ(lines.size(), 22);
    // Coordinates are a tenth of the twips: the left margin becomes 144 and the right edge, 12240
    // - 1440, becomes 1080. A paragraph's first line starts 108 further in, and its fourth stops
    // at three quarters of 1080.
    EXPECT_EQ(lines.at(0), QLine(144 + 108, 144, 1080, 144));
    EXPECT_EQ(lines.at(1), QLine(144, 204, 1080, 204));
    EXPECT_EQ(lines.at(3), QLine(144, 324, 810, 324));
    EXPECT_EQ(lines.at(4).x1(), 252);
    // Margins wider than the page together still give lines, running backwards.
    const QList<QLine> crossed = thumbnailLines(7200, 1440, 7200, 1440, 12240, 15840);
    ASSERT_FALSE(crossed.isEmpty());
    // The left end is 7200 / 10 = 720 and the right end (12240 - 7200) / 10 = 504. The ends are
    // not swapped.
    EXPECT_EQ(crossed.at(1), QLine(720, 204, 504, 204));
}

class TxPageSetupTest : public ::testing::Test {
protected:
    TxPageSetupTest()
    {
        tx.setPageSize(12240, 15840);
        tx.setPageMargins(1440, 1440, 1440, 1440);
    }
    // Opens the dialog on tx and runs `act` on it while it is up; `act` ends it.
    bool run(const std::function<void(TxPageSetup&)>& act)
    {
        TxPageSetup dialog;
        // The callback has to be in place before Af_Open, which doesn't return until the dialog is
        // closed. A callback that clicks neither OK nor Cancel would leave the test waiting.
        DialogTest::whenModal([&](QWidget*) { act(dialog); });
        return dialog.Af_Open(tx);
    }
    static void type(QLineEdit* box, const QString& text)
    {
        box->setText(text);
        // setText doesn't move the focus, so the event is sent by hand to make the box act as if
        // the user had left it. sendEvent delivers it directly, so the handling is done when type
        // returns.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    }
    static bool isRed(QLineEdit* box) { return box->palette().color(QPalette::Text) == QColor(255, 0, 0); }
    ScriptedPrompter prompter;
    RichText tx;
};

TEST_F(TxPageSetupTest, OpensOnTheControlsPage)
{
    run([](TxPageSetup& d) {
        EXPECT_EQ(d.cboPaperSize->currentText(), QStringLiteral("Letter"));
        for (QLineEdit* box : { d.txtTopMargin, d.txtBottomMargin, d.txtLeftMargin, d.txtRightMargin })
            EXPECT_EQ(box->text(), QStringLiteral("1.00\""));
        EXPECT_EQ(d.txtPaperWidth->text(), QStringLiteral("8.50\""));
        EXPECT_EQ(d.txtPaperHeight->text(), QStringLiteral("11.00\""));
        EXPECT_TRUE(d.btnOK->isEnabled());
        // The thumbnail takes a tenth of the page and 15 twips to a pixel, with integer division
        // at both steps: 12240 gives 1224 and then 81.
        EXPECT_EQ(d.picPage->width(), 12240 / 10 / 15);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Page Setup"));
        DialogTest::expectLaidOut(d,
            { QStringLiteral("txtTopMargin"), QStringLiteral("txtBottomMargin"), QStringLiteral("txtLeftMargin"),
                QStringLiteral("txtRightMargin"), QStringLiteral("cboPaperSize"), QStringLiteral("txtPaperHeight"),
                QStringLiteral("txtPaperWidth"), QStringLiteral("cmdPrinterSetup"), QStringLiteral("btnOK"),
                QStringLiteral("btnCancel") });
        DialogTest::screenshot(d, QStringLiteral("TxPageSetup.png"));
        d.btnCancel->click();
    });
}

TEST_F(TxPageSetupTest, A5ReadsBackAsCustomAndOkWritesWhatTheBoxesSay)
{
    // A marker value: it is overwritten if closing the dialog stores the placement.
    AppCon_SetVal(QStringLiteral("Page Setup Dimensions.Left"), QStringLiteral("1500"));
    const bool ok = run([](TxPageSetup& d) {
        d.move(d.pos() + QPoint(40, 40));
        d.cboPaperSize->setCurrentText(QStringLiteral("A5"));
        EXPECT_EQ(d.txtPaperWidth->text(), QStringLiteral("5.85\""));
        EXPECT_EQ(d.txtPaperHeight->text(), QStringLiteral("8.27\""));
        // The text is the same, but leaving the box reads it again. 5.85" is 8424 twips, six more
        // than A5's 8418 and so outside the four allowed. OK then writes 8424 to the page.
        type(d.txtPaperWidth, d.txtPaperWidth->text());
        EXPECT_EQ(d.cboPaperSize->currentText(), QStringLiteral("Custom"));
        EXPECT_EQ(d.txtPaperWidth->text(), QStringLiteral("5.85\""));
        d.btnOK->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(tx.PageWidth(), 8424);
    EXPECT_EQ(tx.PageHeight(), 11909);
    EXPECT_EQ(tx.PageMarginL(), 1440);
    // The placement is kept: the dialog was moved before OK.
    EXPECT_NE(AppCon_GetStr(QStringLiteral("Page Setup Dimensions.Left"), QString()), QStringLiteral("1500"));
}

TEST_F(TxPageSetupTest, EachBoxIsCheckedAsItChanges)
{
    const struct {
        const char* what;
        QLineEdit* TxPageSetup::*box;
        const char* typed;
        const char* shownAfter;
        bool red;
    } cases[] = {
        { "margin of 0", &TxPageSetup::txtTopMargin, "0", "0.00\"", true },
        { "letters only", &TxPageSetup::txtBottomMargin, "abc", "0.00\"", true },
        { "left wider than the paper", &TxPageSetup::txtLeftMargin, "8.6", "8.60\"", true },
        { "left 5 on 8.5", &TxPageSetup::txtLeftMargin, "5", "5.00\"", false },
        { "right 5 on 8.5", &TxPageSetup::txtRightMargin, "5", "5.00\"", false },
        { "width 11.38", &TxPageSetup::txtPaperWidth, "11.38", "11.38\"", true },
        { "width 11.37", &TxPageSetup::txtPaperWidth, "11.37", "11.37\"", false },
        { "a typed half", &TxPageSetup::txtTopMargin, "1.5", "1.50\"", false },
    };
    for (const auto& c : cases) {
        // A fresh dialog for each row, ended by Cancel, leaves tx as it was, so no row sees the
        // entries of the one before.
        run([&](TxPageSetup& d) {
            QLineEdit* box = d.*(c.box);
            type(box, QString::fromLatin1(c.typed));
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shownAfter)) << c.what;
            EXPECT_EQ(isRed(box), c.red) << c.what;
            EXPECT_EQ(d.btnOK->isEnabled(), !c.red) << c.what;
            d.btnCancel->click();
        });
    }
    // Both 5" margins together on 8.5" are accepted.
    const bool ok = run([](TxPageSetup& d) {
        type(d.txtLeftMargin, QStringLiteral("5"));
        type(d.txtRightMargin, QStringLiteral("5"));
        EXPECT_TRUE(d.btnOK->isEnabled());
        d.btnOK->click();
    });
    EXPECT_TRUE(ok);
    // Each margin is measured against the paper width alone. Together they are 14400 twips on a
    // page of 12240, and the control still has to report at least one page.
    EXPECT_EQ(tx.PageMarginL(), 7200);
    EXPECT_EQ(tx.PageMarginR(), 7200);
    EXPECT_GE(tx.PageCount(), 1);
}

TEST_F(TxPageSetupTest, ATallPageIsRedAndTheDialogHoldsTheThumbnail)
{
    run([](TxPageSetup& d) {
        type(d.txtPaperHeight, QStringLiteral("22.76"));
        EXPECT_TRUE(isRed(d.txtPaperHeight));
        EXPECT_FALSE(d.btnOK->isEnabled());
        // The list keeps its entry when the size is beyond what it can match.
        EXPECT_EQ(d.cboPaperSize->currentText(), QStringLiteral("Letter"));
        type(d.txtPaperHeight, QStringLiteral("22.7"));
        // Pending layout and resize events are handled first, so that the sizes read next are
        // settled. 32688 twips give 3268 and then 217 pixels.
        QApplication::processEvents();
        EXPECT_FALSE(isRed(d.txtPaperHeight));
        EXPECT_EQ(d.picPage->height(), 32688 / 10 / 15);
        // The picture's lower edge is taken in the dialog's own coordinates, and another 500 / 15
        // = 33 pixels must fit below it.
        const int bottom = d.picPage->mapTo(&d, QPoint(0, d.picPage->height())).y();
        EXPECT_LE(bottom + 500 / 15, d.height());
        const int tall = d.height();
        // The dialog does not shrink with a shorter page.
        type(d.txtPaperHeight, QStringLiteral("11"));
        QApplication::processEvents();
        EXPECT_EQ(d.picPage->height(), 15840 / 10 / 15);
        EXPECT_EQ(d.shpShadow->height(), d.picPage->height());
        EXPECT_EQ(d.height(), tall);
        EXPECT_TRUE(d.btnOK->isEnabled());
        d.btnCancel->click();
    });
}

TEST_F(TxPageSetupTest, CustomChangesNoBoxAndCancelChangesNothing)
{
    AppCon_SetVal(QStringLiteral("Page Setup Dimensions.Left"), QStringLiteral("1500"));
    const bool ok = run([](TxPageSetup& d) {
        d.move(d.pos() + QPoint(40, 40));
        d.cboPaperSize->setCurrentText(QStringLiteral("Custom"));
        EXPECT_EQ(d.txtPaperWidth->text(), QStringLiteral("8.50\""));
        EXPECT_EQ(d.txtPaperHeight->text(), QStringLiteral("11.00\""));
        d.cboPaperSize->setCurrentText(QStringLiteral("Legal"));
        type(d.txtTopMargin, QStringLiteral("2"));
        // Legal and the 2 in margin stand in the boxes by now, but Cancel neither copies them to
        // tx nor stores the new placement, so the marker is still 1500 in spite of the move.
        d.btnCancel->click();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(tx.PageHeight(), 15840);
    EXPECT_EQ(tx.PageMarginT(), 1440);
    EXPECT_EQ(AppCon_GetStr(QStringLiteral("Page Setup Dimensions.Left"), QString()), QStringLiteral("1500"));
}

} // namespace
