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

#include <algorithm>

namespace {

using DialogTest::child;
using DialogTest::whenModal;

// The user's way of ending a dialog.
enum class Ending { Enter, Escape, DoubleClickThird, ThirdThenCancel, SecondThenOK };

// Runs inside the modal loop of Af_Open(), from the handler given to whenModal, and must end the
// dialog; otherwise Af_Open() would not return.
void act(InsertBreakDialog& d, Ending ending)
{
    switch (ending) {
    case Ending::Enter:
        QTest::keyClick(&d, Qt::Key_Return);
        break;
    case Ending::Escape:
        QTest::keyClick(&d, Qt::Key_Escape);
        break;
    // The braces give the variable a scope of its own; without them the later case labels would
    // jump over its initialisation, which C++ rejects.
    case Ending::DoubleClickThird: {
        auto* option = child<QRadioButton>(&d, "BreakBeforeQuestionsOption");
        // The point is 6 pixels in from the left at half the height, on the button's indicator, so
        // the hit does not depend on how wide the layout makes the option.
        QTest::mouseDClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        break;
    }
    // The option is really chosen before the cancel, which shows that a single click neither
    // closes the dialog nor outweighs Cancel.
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
    // The ending is also what the failure messages print, as its number in the enum: 2 is the
    // double-click.
    struct Case {
        Ending ending;
        bool cancelled;
        int type; // read only when not cancelled
    };
    // Enter without touching an option gives type 1, so the first option is the preset one. The 0
    // in the cancelled rows is only a filler that is not compared.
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
        // Set before Af_Open(), which blocks until the dialog closes. Capturing by reference works
        // because d and c outlive that call.
        whenModal([&](QWidget* w) {
            // A failing ASSERT leaves only this lambda, not the test, and the dialog would then
            // stay open.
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

// What a user reads in the window: the texts of its shown labels and buttons, line by line from
// the top, left to right within a line.
QStringList shownTexts(QWidget& window)
{
    struct Shown {
        QRect at;
        QString text;
    };
    QList<Shown> shown;
    // findChildren goes through nested children too and gives them in the order of the widget
    // tree, not of the screen, hence the positions kept for the sort.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        // Visibility is asked relative to the window, and positions are mapped to it, so that
        // widgets in different containers can be compared.
        if (!text.isEmpty() && w->isVisibleTo(&window))
            shown.append({ QRect(w->mapTo(&window, QPoint(0, 0)), w->size()), text });
    }
    // Two texts share a line when their vertical ranges overlap. With tops 10 and 14 and a height
    // of 20 the bottoms are 29 and 33; 10 < 33 and 14 < 29, so the left edge decides. Without an
    // overlap the higher one comes first.
    std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
        const bool sameLine = a.at.top() < b.at.bottom() && b.at.top() < a.at.bottom();
        return sameLine ? a.at.left() < b.at.left() : a.at.top() < b.at.top();
    });
    QStringList texts;
    for (const Shown& s : shown)
        texts << s.text;
    return texts;
}

TEST(InsertBreakDialog, ReadsAsItsCaptionsAndTipsSayAndTheWindowHasNoCloseBox)
{
    InsertBreakDialog d;
    // OpenBreak() shows the window without blocking, unlike Af_Open(), so it can be inspected from
    // here.
    d.OpenBreak();
    QApplication::processEvents();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Insert Page Break"));
    // The flag is read from the window's own settings, since no window frame can be looked at
    // offscreen.
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(shownTexts(d),
        QStringList({ "Break locations", "At current cursor location", "Before each destination of a skip pattern",
            "After each question", "OK", "Cancel" }));

    // Each option, found by what it says: its name, its tip, and the break it gives with OK.
    const struct {
        const char* caption;
        const char* name;
        const char* tip;
        int typeOfBreak;
    } options[] = {
        { "At current cursor location", "BreakHereOption", "Shortcut: Ctrl+Enter", 1 },
        { "Before each destination of a skip pattern", "BreakBeforeDestinationsOption",
            "Before every question another question skips to", 2 },
        { "After each question", "BreakBeforeQuestionsOption", "Before every visible question after the first", 3 },
    };
    // Caption, object name, tip and result are tied together for each option, so two options with
    // swapped names or results would fail even if every text is present.
    for (const auto& o : options) {
        SCOPED_TRACE(o.caption);
        // Stays null when no option has the caption, which the ASSERT below catches before the
        // pointer is used.
        QRadioButton* option = nullptr;
        for (QRadioButton* r : d.findChildren<QRadioButton*>())
            if (r->text() == QLatin1String(o.caption))
                option = r;
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->objectName(), QLatin1String(o.name));
        EXPECT_EQ(option->toolTip(), QLatin1String(o.tip));
        // A second dialog is opened for the choice, so that d stays open with its preset option
        // for the checks after the loop.
        InsertBreakDialog chosen;
        whenModal([&](QWidget*) {
            QRadioButton* same = child<QRadioButton>(&chosen, o.name);
            QTest::mouseClick(same, Qt::LeftButton, {}, QPoint(6, same->height() / 2));
            QTest::mouseClick(child<QPushButton>(&chosen, "OKButton"), Qt::LeftButton);
        });
        chosen.Af_Open();
        EXPECT_FALSE(chosen.Cancelled);
        EXPECT_EQ(chosen.TypeOfBreak, o.typeOfBreak);
    }
    // Still the preset option, since the clicks in the loop went to the other dialogs.
    EXPECT_TRUE(child<QRadioButton>(&d, "BreakHereOption")->isChecked());
    EXPECT_TRUE(child<QPushButton>(&d, "OKButton")->isDefault());
    EXPECT_EQ(child<QPushButton>(&d, "OKButton")->text(), QStringLiteral("OK"));
    EXPECT_EQ(child<QPushButton>(&d, "CancelButton")->text(), QStringLiteral("Cancel"));
    DialogTest::expectLaidOut(d,
        { "BreakLocationsLabel", "BreakHereOption", "BreakBeforeDestinationsOption", "BreakBeforeQuestionsOption",
            "OKButton", "CancelButton" });
    DialogTest::screenshot(d, QStringLiteral("insert-page-break.png"));
    // A close asked for by the window system cancels.
    QCloseEvent close;
    // sendEvent delivers the event at once, so the result can be read on the next line. d had not
    // been cancelled before, so the value comes from this close.
    QApplication::sendEvent(&d, &close);
    EXPECT_TRUE(d.Cancelled);
}

// The point is in the coordinates of the grid's viewport, so clicks made with it must be sent to
// viewport() and not to the grid itself.
QPoint cellCentre(QTableWidget& grid, int row, int col)
{
    return grid.visualRect(grid.model()->index(row, col)).center();
}

// The row picked gives the number of sides and the column the labels: row r means r + 1 sides,
// column 0 neither label, column 1 categories, column 2 categories and headings.
TEST(QdInsertTableQuestion, EnterTakesTheTopLeftPictureAndADoubleClickTakesItsOwn)
{
    struct Case {
        const char* what;
        std::function<void(QdInsertTableQuestion&)> act;
        // The three results after this one are compared only when it is true.
        bool ok;
        int sides;
        bool categories;
        bool headings;
    };
    // Two of them worked out: the double-click on row 3, column 2 gives 3 + 1 = 4 sides with both
    // labels; Down and Right from the top left reach row 1, column 1, which is 2 sides with
    // categories only.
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
        // A value no shape can give, so that finding it again after a cancel proves that nothing
        // was written.
        int sides = -7;
        bool categories = false;
        bool headings = false;
        bool focused = false;
        whenModal([&](QWidget* w) {
            ASSERT_EQ(w, &d);
            QApplication::processEvents();
            // The focus has to be noted while the dialog is up, and before the act, which closes
            // it. It stays false if the handler never runs.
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
    // Shows the window without blocking; the events are then processed so that the layout is
    // settled before positions are read.
    d.OpenTable();
    QApplication::processEvents();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Insert Table Question"));
    QTableWidget& grid = d.grid();
    EXPECT_EQ(grid.objectName(), QStringLiteral("fg"));
    ASSERT_EQ(grid.rowCount(), 4);
    ASSERT_EQ(grid.columnCount(), 3);
    // Equal pictures collapse into one entry, so a count of 12 for 4 rows by 3 columns means that
    // no two are alike.
    QSet<QByteArray> pictures;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const QPixmap p = grid.item(r, c)->data(Qt::DecorationRole).value<QPixmap>();
            ASSERT_FALSE(p.isNull());
            const QImage image = p.toImage();
            // QByteArray copies the pixels here, so the entries stay valid after the image is
            // gone.
            pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        }
    EXPECT_EQ(pictures.size(), 12) << "every shape has a picture of its own";

    // The label beside each row of pictures and above each column, found where the user sees
    // them: a row's label left of the grid at the row's height, a column's label above the grid
    // over the column.
    const QRect gridAt(grid.mapTo(&d, QPoint(0, 0)), grid.size());
    // The origin of the cells, kept apart from that of the grid: visualRect counts from the
    // viewport, which may lie inside the grid's frame.
    const QPoint cellsAt = grid.viewport()->mapTo(&d, QPoint(0, 0));
    // Sized in advance, so each index below exists and a row or column without a label stays an
    // empty string.
    QStringList besideRows(4), aboveColumns(3);
    for (QLabel* label : d.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&d) || label->text().isEmpty())
            continue;
        const QRect at(label->mapTo(&d, QPoint(0, 0)), label->size());
        // A label belongs to a row when it ends left of the grid and its centre is within the
        // row's height. Texts are appended, so a second label at the same row would spoil the
        // comparison.
        for (int r = 0; r < 4; ++r) {
            const QRect row = grid.visualRect(grid.model()->index(r, 0)).translated(cellsAt);
            if (at.right() < gridAt.left() && at.center().y() >= row.top() && at.center().y() <= row.bottom())
                besideRows[r] += label->text();
        }
        // The same test turned round: the label ends above the grid and its centre is within the
        // column's width.
        for (int c = 0; c < 3; ++c) {
            const QRect column = grid.visualRect(grid.model()->index(0, c)).translated(cellsAt);
            if (at.bottom() < gridAt.top() && at.center().x() >= column.left() && at.center().x() <= column.right())
                aboveColumns[c] += label->text();
        }
    }
    EXPECT_EQ(besideRows, QStringList({ "One Side", "Two Sides", "Three Sides", "Four Sides" }));
    // No label over the first column; the doubled "&" of the caption shows as one.
    EXPECT_EQ(aboveColumns, QStringList({ "", "Categories", "Headings & Categories" }));
    EXPECT_EQ(child<QPushButton>(&d, "cmdOK")->text(), QStringLiteral("OK"));
    EXPECT_TRUE(child<QPushButton>(&d, "cmdOK")->isDefault());
    EXPECT_EQ(child<QPushButton>(&d, "cmdCancel")->text(), QStringLiteral("Cancel"));
    DialogTest::expectLaidOut(d,
        { "fg", "cmdOK", "cmdCancel", "RowLabel0", "RowLabel1", "RowLabel2", "RowLabel3", "ColumnLabel1",
            "ColumnLabel2" });
    // Moves the current cell off the top left, so the picture taken shows a choice.
    grid.setCurrentCell(1, 2);
    DialogTest::screenshot(d, QStringLiteral("insert-table-question.png"));
    d.cmdCancel_Click();
}

} // namespace
