// The two insert dialogs that only ask, offscreen, driven by keys and the mouse as a user drives
// them: the page-break dialog (Enter, Esc, a double-click on an option, an option then Cancel)
// and the table-shape dialog (Enter, a double-click on a picture, Esc and the close box), with
// their controls. QUORVEX_SCREENSHOT_DIR names a folder for pictures of both.
#include "platform/tests/DialogTestSupport.h"
#include "ruledialogs/InsertBreakDialog.h"
#include "ruledialogs/QdInsertTableQuestion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using DialogTest::child;
using DialogTest::whenModal;

// The user's way of ending a dialog.
enum class Ending { Enter, Escape, DoubleClickThird, ThirdThenCancel, SecondThenOK };

void act(InsertBreakDialog& d, Ending ending)
{
    switch (ending) {
    case Ending::Enter:
        QTest::keyClick(&d, Qt::Key_Return);
        break;
    case Ending::Escape:
        QTest::keyClick(&d, Qt::Key_Escape);
        break;
    case Ending::DoubleClickThird: {
        auto* option = child<QRadioButton>(&d, "BreakBeforeQuestionsOption");
        QTest::mouseDClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        break;
    }
    case Ending::ThirdThenCancel:
        QTest::mouseClick(child<QRadioButton>(&d, "BreakBeforeQuestionsOption"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&d, "CancelButton"), Qt::LeftButton);
        break;
    case Ending::SecondThenOK:
        QTest::mouseClick(child<QRadioButton>(&d, "BreakBeforeDestinationsOption"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&d, "OKButton"), Qt::LeftButton);
        break;
    }
}

TEST(InsertBreakDialog, EachWayOfClosingGivesItsBreakOrCancels)
{
    struct Case {
        Ending ending;
        bool cancelled;
        int type; // read only when not cancelled
    };
    const Case cases[] = {
        { Ending::Enter, false, 1 },
        { Ending::Escape, true, 0 },
        { Ending::DoubleClickThird, false, 3 },
        { Ending::ThirdThenCancel, true, 0 },
        { Ending::SecondThenOK, false, 2 },
    };
    for (const Case& c : cases) {
        InsertBreakDialog d;
        EXPECT_FALSE(d.Cancelled) << "a new dialog is not cancelled";
        whenModal([&](QWidget* w) {
            ASSERT_EQ(w, &d);
            act(d, c.ending);
        });
        d.Af_Open();
        EXPECT_FALSE(d.isVisible()) << int(c.ending);
        EXPECT_EQ(d.Cancelled, c.cancelled) << int(c.ending);
        if (!c.cancelled) {
            EXPECT_EQ(d.TypeOfBreak, c.type) << int(c.ending);
        }
    }
}

TEST(InsertBreakDialog, OptionsCarryTheirTipsAndTheWindowHasNoCloseBox)
{
    InsertBreakDialog d;
    d.OpenBreak();
    QApplication::processEvents();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Insert Page Break"));
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
    } options[] = {
        { "BreakHereOption", "At current cursor location", "Shortcut: Ctrl+Enter" },
        { "BreakBeforeDestinationsOption", "Before each destination of a skip pattern",
            "Before every question another question skips to" },
        { "BreakBeforeQuestionsOption", "After each question", "Before every visible question after the first" },
    };
    for (const auto& o : options) {
        auto* option = child<QRadioButton>(&d, o.name);
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->text(), QString::fromLatin1(o.caption));
        EXPECT_EQ(option->toolTip(), QString::fromLatin1(o.tip));
    }
    EXPECT_TRUE(child<QRadioButton>(&d, "BreakHereOption")->isChecked());
    EXPECT_TRUE(child<QPushButton>(&d, "OKButton")->isDefault());
    DialogTest::expectLaidOut(d,
        { "BreakLocationsLabel", "BreakHereOption", "BreakBeforeDestinationsOption", "BreakBeforeQuestionsOption",
            "OKButton", "CancelButton" });
    DialogTest::screenshot(d, QStringLiteral("insert-page-break.png"));
    // A close asked for by the window system cancels.
    QCloseEvent close;
    QApplication::sendEvent(&d, &close);
    EXPECT_TRUE(d.Cancelled);
}

QPoint cellCentre(QTableWidget& grid, int row, int col)
{
    return grid.visualRect(grid.model()->index(row, col)).center();
}

TEST(QdInsertTableQuestion, EnterTakesTheTopLeftPictureAndADoubleClickTakesItsOwn)
{
    struct Case {
        const char* what;
        std::function<void(QdInsertTableQuestion&)> act;
        bool ok;
        int sides;
        bool categories;
        bool headings;
    };
    const Case cases[] = {
        { "Enter", [](QdInsertTableQuestion& d) { QTest::keyClick(&d.grid(), Qt::Key_Return); }, true, 1, false,
            false },
        { "double-click bottom right",
            [](QdInsertTableQuestion& d) {
                QTest::mouseDClick(d.grid().viewport(), Qt::LeftButton, {}, cellCentre(d.grid(), 3, 2));
            },
            true, 4, true, true },
        { "arrows, then OK",
            [](QdInsertTableQuestion& d) {
                QTest::keyClick(&d.grid(), Qt::Key_Down);
                QTest::keyClick(&d.grid(), Qt::Key_Right);
                QTest::mouseClick(child<QPushButton>(&d, "cmdOK"), Qt::LeftButton);
            },
            true, 2, true, false },
        { "Esc", [](QdInsertTableQuestion& d) { QTest::keyClick(&d.grid(), Qt::Key_Escape); }, false, 0, false, false },
        { "close box", [](QdInsertTableQuestion& d) { d.close(); }, false, 0, false, false },
        { "a picture, then Cancel",
            [](QdInsertTableQuestion& d) {
                QTest::mouseClick(d.grid().viewport(), Qt::LeftButton, {}, cellCentre(d.grid(), 2, 1));
                QTest::mouseClick(child<QPushButton>(&d, "cmdCancel"), Qt::LeftButton);
            },
            false, 0, false, false },
    };
    for (const Case& c : cases) {
        QdInsertTableQuestion d;
        int sides = -7;
        bool categories = false;
        bool headings = false;
        bool focused = false;
        whenModal([&](QWidget* w) {
            ASSERT_EQ(w, &d);
            QApplication::processEvents();
            focused = d.grid().hasFocus();
            c.act(d);
        });
        const bool ok = d.Af_Open(sides, categories, headings);
        EXPECT_TRUE(focused) << c.what << ": the pictures have the focus";
        EXPECT_EQ(ok, c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(sides, c.sides) << c.what;
            EXPECT_EQ(categories, c.categories) << c.what;
            EXPECT_EQ(headings, c.headings) << c.what;
        } else {
            EXPECT_EQ(sides, -7) << c.what << ": a cancel leaves the arguments alone";
        }
    }
}

TEST(QdInsertTableQuestion, TwelveDifferentPicturesUnderTheirLabels)
{
    QdInsertTableQuestion d;
    d.OpenTable();
    QApplication::processEvents();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Insert Table Question"));
    QTableWidget& grid = d.grid();
    EXPECT_EQ(grid.objectName(), QStringLiteral("fg"));
    ASSERT_EQ(grid.rowCount(), 4);
    ASSERT_EQ(grid.columnCount(), 3);
    QSet<QByteArray> pictures;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const QPixmap p = grid.item(r, c)->data(Qt::DecorationRole).value<QPixmap>();
            ASSERT_FALSE(p.isNull());
            const QImage image = p.toImage();
            pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        }
    EXPECT_EQ(pictures.size(), 12) << "every shape has a picture of its own";
    EXPECT_EQ(child<QLabel>(&d, "ColumnLabel1")->text(), QStringLiteral("Categories"));
    EXPECT_EQ(child<QLabel>(&d, "ColumnLabel2")->text(), QStringLiteral("Headings & Categories"));
    EXPECT_EQ(child<QLabel>(&d, "RowLabel3")->text(), QStringLiteral("Four Sides"));
    DialogTest::expectLaidOut(d,
        { "fg", "cmdOK", "cmdCancel", "RowLabel0", "RowLabel1", "RowLabel2", "RowLabel3", "ColumnLabel1",
            "ColumnLabel2" });
    grid.setCurrentCell(1, 2);
    DialogTest::screenshot(d, QStringLiteral("insert-table-question.png"));
    d.cmdCancel_Click();
}

} // namespace
