// The "Question Looping" dialog driven as a user drives it: the rows it shows, the buttons the
// selected row enables, a loop ended, and an exit picked from the list.
#include "handheld/tests/ScannerTestSupport.h"

#include "handhelddialogs/RUVLoopingDialog.h"
#include "model/IQuestion.h"
#include "model/QuestionProperties.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test must call open() first: dialog and doc are empty until then, and the helpers
// dereference them.
class LoopingDialog : public ScannerTest::ScannerFixture {
protected:
    void open()
    {
        // Q2 starts a loop that exits to Q1. Q3 and Q4 belong to it because their acloopparent
        // names Q2, while Q1 and Q5 stand outside, so the five rows cover the start, first and
        // last of a loop as well as questions in none.
        doc = loaded("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Questionnaire version=\"6\">"
                     "<Question name=\"Q1\" type=\"single\">Where?<ChoiceList><Choice value=\"1\">Shop</Choice>"
                     "</ChoiceList></Question>"
                     "<Question name=\"Q2\" type=\"text\" acqsttype=\"1\" acloopstart=\"True\" acloopexit=\"Q1\">Scan"
                     "<TextField xmltype=\"text\">Code</TextField></Question>"
                     "<Question name=\"Q3\" type=\"textarea\" acloopparent=\"Q2\">Why?</Question>"
                     "<Question name=\"Q4\" type=\"text\" acloopparent=\"Q2\">Price<TextField xmltype=\"text\">P"
                     "</TextField></Question>"
                     "<Question name=\"Q5\" type=\"text\" acqsttype=\"2\">Who?<TextField xmltype=\"text\">Name"
                     "</TextField></Question></Questionnaire>");
        // Cleared after parsing, so a true flag at the end of a test comes from the dialog and not
        // from reading the document.
        doc->IsDirty = false;
        // The dialog asks this callback for a row's picture by number. Recording the numbers lets
        // a test check which pictures were requested and in what order.
        dialog = std::make_unique<RUVLoopingDialog>([this](int number) {
            pictures.append(number);
            QPixmap pixmap(16, 16);
            // The hue must stay below 360: the highest number used here, 7, gives 280. At this
            // saturation and value the gray level is under 200, so the icon counts as ink when the
            // screenshot is scanned.
            pixmap.fill(QColor::fromHsv(number * 40, 200, 200));
            return QIcon(pixmap);
        });
        dialog->load(*doc);
        dialog->show();
        // Clicks and the screenshot need a laid-out, visible window. ASSERT_TRUE compiles only in
        // a function returning void, so open() must stay one.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    QTableWidget* grid() { return dialog->findChild<QTableWidget*>(QStringLiteral("HeadingList")); }
    QPushButton* button(const char* name) { return dialog->findChild<QPushButton*>(QLatin1String(name)); }
    // The enabled buttons as "S" (Start Loop), "E" (End Current Loop), "R" (Remove Loop), "." off.
    QString buttons()
    {
        return QString::fromLatin1(button("CmdStartLoop")->isEnabled() ? "S" : ".")
            + QLatin1String(button("CmdEndLoop")->isEnabled() ? "E" : ".")
            + QLatin1String(button("CmdRemoveLoop")->isEnabled() ? "R" : ".");
    }
    void clickRow(int row)
    {
        // Rows are counted from 1 here, like the questions, so row 4 becomes model row 3.
        // visualRect answers in viewport coordinates, which is why the click goes to the viewport
        // and not to the table.
        const QRect cell = grid()->visualRect(grid()->model()->index(row - 1, 0));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QString loopParent(int n) { return doc->Questions()->Item(n)->Properties()->ACLoopParent; }

    std::shared_ptr<Questionnaire> doc;
    // Declared after doc, so it is destroyed first, while the questionnaire it was loaded from
    // still exists.
    std::unique_ptr<RUVLoopingDialog> dialog;
    QList<int> pictures;
};

TEST_F(LoopingDialog, RowsAreIndentedByDepthWithTheirTypePictures)
{
    open();
    EXPECT_EQ(dialog->windowTitle(), QLatin1String("Question Looping"));
    QTableWidget* list = grid();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QLatin1String("Question Heading"));
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), QLatin1String("Exit Question"));
    ASSERT_EQ(list->rowCount(), 5);
    // clang-format off
    const struct { const char* heading; const char* exit; int level; int picture; } rows[] = {
        { "1", "",   0, 1 },
        { "2", "Q1", 0, 7 },
        { "3", "",   1, 4 },
        { "4", "",   1, 3 },
        { "5", "",   0, 6 },
    };
    // clang-format on
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(list->item(r, 0)->text(), QLatin1String(rows[r].heading)) << r;
        EXPECT_EQ(list->item(r, 1)->text(), QLatin1String(rows[r].exit)) << r;
        EXPECT_EQ(list->item(r, 0)->data(RUVLoopingDialog::kOutlineLevelRole).toInt(), rows[r].level) << r;
        EXPECT_EQ(list->item(r, 0)->data(RUVLoopingDialog::kPictureRole).toInt(), rows[r].picture) << r;
        EXPECT_FALSE(list->item(r, 0)->icon().isNull()) << r;
    }
    // One request for each row, in row order. A second fill while opening would append five more
    // numbers and fail here.
    EXPECT_EQ(pictures, QList<int>({ 1, 7, 4, 3, 6 }));
    // A question of a loop is drawn further right than its start.
    const QImage shot = dialog->grab().toImage();
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        shot.save(out + QStringLiteral("/LoopingDialog.png"));
    // Goes column by column from the left and returns the x of the first pixel darker than gray
    // 200. The margins of one and two pixels keep the cell's borders out of the scan.
    const auto firstInk = [&](int row) {
        // The screenshot covers the whole dialog, so the cell's rectangle is moved from viewport
        // to dialog coordinates.
        const QRect cell = list->visualRect(list->model()->index(row, 0))
                               .translated(list->viewport()->mapTo(dialog.get(), QPoint()));
        for (int x = cell.left() + 1; x < cell.right(); ++x)
            for (int y = cell.top() + 2; y < cell.bottom() - 2; ++y)
                if (qGray(shot.pixel(x, y)) < 200)
                    return x;
        return -1;
    };
    // Rows count from 0 here. If Q5's ink began at x 20, Q3's would have to begin at 31 or later.
    EXPECT_GT(firstInk(2), firstInk(4) + 10); // Q3 in the loop, Q5 outside
}

TEST_F(LoopingDialog, TheSelectedRowEnablesTheButtonsAndEndingALoopMarksTheSurveyChanged)
{
    open();
    // the first row is selected at opening
    EXPECT_EQ(grid()->selectedItems().value(0)->row(), 0);
    // clang-format off
    const struct { int row; const char* buttons; } cases[] = {
        { 1, "..." }, // a choice question: kind 0
        { 2, "..R" }, // a loop start
        { 3, "..." }, // first of its loop
        { 4, ".E." },
        { 5, "..." }, // the last question
    };
    // clang-format on
    for (const auto& c : cases) {
        clickRow(c.row);
        EXPECT_EQ(buttons(), QLatin1String(c.buttons)) << c.row;
        EXPECT_EQ(dialog->IsLastQuestion(), c.row == 5) << c.row;
    }
    // The loop above left row 5 selected, so Q4, the last question of its loop, has to be selected
    // again.
    clickRow(4);
    QTest::mouseClick(button("CmdEndLoop"), Qt::LeftButton);
    EXPECT_EQ(loopParent(4), QString());
    EXPECT_EQ(grid()->item(3, 0)->data(RUVLoopingDialog::kOutlineLevelRole).toInt(), 0);
    EXPECT_TRUE(doc->IsDirty);
    // the row stays selected after the refill, and now ends no loop
    EXPECT_EQ(grid()->selectedItems().value(0)->row(), 3);
    EXPECT_EQ(buttons(), QLatin1String("..."));

    // Q3 still names Q2 as its parent, so there is a loop left to remove.
    clickRow(2);
    QTest::mouseClick(button("CmdRemoveLoop"), Qt::LeftButton);
    EXPECT_EQ(loopParent(3), QString());
    // No row is clicked in between, so the buttons must be refreshed by the removal itself.
    EXPECT_EQ(buttons(), QLatin1String("S.."));
}

TEST_F(LoopingDialog, AnExitPickedFromTheListIsStored)
{
    open();
    QTableWidget* list = grid();
    // Only the exit cell of a loop start opens an editor.
    for (const auto& [row, column] : { std::pair { 1, 0 }, std::pair { 2, 1 }, std::pair { 0, 1 } }) {
        list->setCurrentCell(row, column);
        list->editItem(list->item(row, column));
        EXPECT_EQ(list->findChild<QComboBox*>(QStringLiteral("ExitList")), nullptr) << row << "," << column;
    }
    list->setCurrentCell(1, 1);
    list->editItem(list->item(1, 1));
    auto* exits = list->findChild<QComboBox*>(QStringLiteral("ExitList"));
    ASSERT_NE(exits, nullptr);
    QStringList items;
    for (int i = 0; i < exits->count(); ++i)
        items.append(exits->itemText(i));
    // The list offers each question, even the loop start itself, and then "End", which therefore
    // has index 5.
    EXPECT_EQ(items, QStringList({ "Q1", "Q2", "Q3", "Q4", "Q5", "End" }));
    EXPECT_EQ(exits->currentText(), QLatin1String("Q1"));
    exits->setCurrentIndex(5);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it to stand in for the pick.
    emit exits->activated(5);
    // Item counts from 1 and the grid from 0, so Item(2) and grid row 1 are both Q2.
    EXPECT_EQ(doc->Questions()->Item(2)->Properties()->ACLoopExit, QLatin1String("End"));
    EXPECT_EQ(list->item(1, 1)->text(), QLatin1String("End"));
    EXPECT_TRUE(doc->IsDirty);
}

} // namespace
