// The data sheet dialog: what OK gives back for each kind of selection, Cancel, the keys of the
// grid and the edit bar, the update switch's box, and Edit Datasheet of a chart slide through the
// dialog into the chart and the slide's code.
#include "PresentationsTestSupport.h"
#include "presentations/frmDataGrid.h"
#include "reports/tests/PresentationTestSupport.h"

#include "host/gui/Grid.h"
#include "reports/SlideRecalculation.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kData = QStringLiteral("\tMen\tWomen\r\n18-24\t12\t15\r\n25-39\t30\t22");
// The same block as the grid gives it back: rows separated by carriage returns.
const QString kBlock = QStringLiteral("\tMen\tWomen\r18-24\t12\t15\r25-39\t30\t22");
const QString kOneColumnStatus = QStringLiteral(
    "Since you didn't specify a multi-column selection, the last selected range of columns (%1) was used.");

// Puts the text on the clipboard and the clipboard's text back when it goes.
class ClipboardKept {
public:
    explicit ClipboardKept(const QString& text)
        : mBefore(QGuiApplication::clipboard()->text())
    {
        QGuiApplication::clipboard()->setText(text);
    }
    ~ClipboardKept() { QGuiApplication::clipboard()->setText(mBefore); }
    ClipboardKept(const ClipboardKept&) = delete;
    ClipboardKept& operator=(const ClipboardKept&) = delete;

private:
    QString mBefore;
};

class DataGridDialog : public ::testing::Test {
protected:
    std::unique_ptr<frmDataGrid> opened(const QString& data = kData)
    {
        auto dialog = std::make_unique<frmDataGrid>(registry, [this](const QString& text) { status.append(text); });
        dialog->load(QStringLiteral("Edit Datasheet"), data);
        return dialog;
    }

    PresentationRegistry registry;
    QStringList status;
};

TEST_F(DataGridDialog, OkGivesTheWholeDataBlockWhateverIsSelected)
{
    struct Case {
        const char* what;
        int row1, col1, row2, col2;
        QString status; // the status line after OK
    };
    const Case cases[] = {
        { "one cell", 2, 2, 2, 2, kOneColumnStatus.arg(2) },
        { "one column of rows", 1, 3, 3, 3, kOneColumnStatus.arg(3) },
        { "two columns", 2, 1, 3, 2, QString() },
        { "a block beyond the data", 4, 2, 6, 5, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        status.clear();
        const auto dialog = opened();
        dialog->DataGrid->select(c.row1, c.col1, c.row2, c.col2);
        dialog->cmdOK_Click();
        EXPECT_FALSE(dialog->Cancelled_mb);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->ClipString, kBlock);
        EXPECT_EQ(status, QStringList({ c.status }));
    }

    // Rows the user added count, the empty rows below them do not; an emptied last row drops out.
    const auto dialog = opened();
    dialog->DataGrid->setTextMatrix(4, 1, QStringLiteral("40-64"));
    dialog->DataGrid->setTextMatrix(5, 3, QStringLiteral("7"));
    dialog->DataGrid->setTextMatrix(3, 1, QString());
    dialog->DataGrid->setTextMatrix(3, 2, QString());
    dialog->DataGrid->setTextMatrix(3, 3, QString());
    dialog->cmdOK_Click();
    EXPECT_EQ(dialog->ClipString, QStringLiteral("\tMen\tWomen\r18-24\t12\t15\r\t\t\r40-64\t\t\r\t\t7"));
}

TEST_F(DataGridDialog, CancelKeepsTheDataButNotTheSwitch)
{
    Preso_SetUpdateFromDatabase(registry, false);
    const auto dialog = opened();
    EXPECT_FALSE(dialog->chkUpdateFromDatabase->isChecked());
    dialog->DataGrid->setTextMatrix(2, 2, QStringLiteral("99"));
    dialog->chkUpdateFromDatabase->click();
    EXPECT_TRUE(Preso_UpdateFromDatabase(registry));
    dialog->cmdCancel->click();
    EXPECT_TRUE(dialog->Cancelled_mb);
    EXPECT_EQ(dialog->ClipString, kData);
    EXPECT_TRUE(Preso_UpdateFromDatabase(registry));
    // Esc is Cancel too; the box shows the switch as it is.
    const auto again = opened();
    EXPECT_TRUE(again->chkUpdateFromDatabase->isChecked());
    again->chkUpdateFromDatabase->click();
    EXPECT_FALSE(Preso_UpdateFromDatabase(registry));
    QTest::keyClick(again.get(), Qt::Key_Escape);
    EXPECT_TRUE(again->Cancelled_mb);
    EXPECT_TRUE(status.isEmpty());
}

TEST_F(DataGridDialog, TheEditBarFollowsTheCurrentCellAndWritesIntoIt)
{
    const auto dialog = opened();
    dialog->show();
    EXPECT_EQ(dialog->DataGridBar->text(), QString());
    dialog->DataGrid->select(2, 2, 2, 2);
    EXPECT_EQ(dialog->DataGridBar->text(), QStringLiteral("12"));
    EXPECT_EQ(dialog->DataGridBar->selectedText(), QStringLiteral("12"));
    QTest::keyClicks(dialog->DataGridBar, QStringLiteral("14"));
    EXPECT_EQ(dialog->DataGrid->TextMatrix(2, 2), QStringLiteral("14"));
    // A click on a cell puts its text into the bar, selected, with the bar's focus.
    QTableView* view = dialog->DataGrid->view();
    // The view shows the fixed row and column as its headers.
    const QPoint women = view->visualRect(view->model()->index(2, 2)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, women);
    EXPECT_EQ(dialog->DataGrid->Row(), 3);
    EXPECT_EQ(dialog->DataGridBar->text(), QStringLiteral("22"));
    EXPECT_EQ(dialog->DataGridBar->selectedText(), QStringLiteral("22"));
    dialog->DataGrid->select(2, 2, 2, 2);
    dialog->cmdOK_Click();
    EXPECT_EQ(dialog->ClipString, QStringLiteral("\tMen\tWomen\r18-24\t14\t15\r25-39\t30\t22"));
}

TEST_F(DataGridDialog, ClipboardKeysActOnTheGridFromTheGridAndTheBar)
{
    const ClipboardKept kept(QStringLiteral("before"));
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto dialog = opened();
    dialog->show();
    QWidget* gridView = dialog->DataGrid->view();

    // Ctrl with Shift is no clipboard key.
    dialog->DataGrid->select(2, 1, 2, 3);
    QTest::keyClick(gridView, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("before"));
    QTest::keyClick(gridView, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("18-24\t12\t15"));

    // Ctrl+V in the bar pastes into the grid at its selection, not into the bar.
    dialog->DataGrid->select(3, 1, 3, 1);
    QTest::keyClick(dialog->DataGridBar, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialog->DataGrid->TextMatrix(3, 1), QStringLiteral("18-24"));
    EXPECT_EQ(dialog->DataGrid->TextMatrix(3, 3), QStringLiteral("15"));
    // Ctrl+X cuts the grid's selection.
    dialog->DataGrid->select(3, 2, 3, 2);
    QTest::keyClick(dialog->DataGridBar, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("12"));
    EXPECT_EQ(dialog->DataGrid->TextMatrix(3, 2), QString());
    EXPECT_EQ(dialog->DataGridBar->text(), QString());

    // Delete empties the current cell; with Ctrl alone it does nothing.
    dialog->DataGrid->select(2, 3, 2, 3);
    QTest::keyClick(gridView, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(dialog->DataGrid->TextMatrix(2, 3), QStringLiteral("15"));
    QTest::keyClick(gridView, Qt::Key_Delete);
    EXPECT_EQ(dialog->DataGrid->TextMatrix(2, 3), QString());
    dialog->DataGrid->select(1, 1, 1, 1);
    dialog->DataGrid->select(2, 3, 2, 3);
    EXPECT_EQ(dialog->DataGridBar->text(), QString());
}

TEST_F(DataGridDialog, ControlsSitAndGrowAsTheWindow)
{
    const auto dialog = opened(QStringLiteral("Age\tMen\tWomen\tBoth\r\n18-24\t12\t15\t27\r\n25-39\t30\t22\t52"));
    dialog->show();
    QApplication::processEvents();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Datasheet"));
    EXPECT_EQ(dialog->cmdOK->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dialog->chkUpdateFromDatabase->text(), QStringLiteral("Update Data From Database"));
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(dialog->DataGridBar->width(), dialog->width());
    EXPECT_EQ(dialog->DataGrid->width(), dialog->width());
    EXPECT_LT(dialog->DataGrid->geometry().bottom(), dialog->cmdOK->y());
    EXPECT_EQ(dialog->cmdCancel->y(), dialog->cmdOK->y());
    EXPECT_EQ(dialog->cmdOK->y(), dialog->height() - 32);
    PresentationsTest::keepScreenshot(dialog->grab().toImage(), QStringLiteral("frmDataGrid.png"));

    const int checkTop = dialog->chkUpdateFromDatabase->y();
    dialog->resize(700, 400);
    EXPECT_EQ(dialog->cmdOK->y(), 400 - 32);
    EXPECT_EQ(dialog->DataGrid->width(), 700);
    EXPECT_EQ(dialog->chkUpdateFromDatabase->y(), checkTop);
    // Below 1860 twips of height nothing moves.
    dialog->resize(700, 100);
    EXPECT_EQ(dialog->cmdOK->y(), 400 - 32);
}

// The window as Edit Datasheet reaches it: its data-sheet dialog is frmDataGrid, driven by the
// step the test sets while it shows.
class DialogView final : public PresentationView {
public:
    DialogView(PresentationTest::FakeView& base, PresentationRegistry& registry)
        : mBase(base)
        , mRegistry(registry)
    {
    }
    std::function<void(frmDataGrid&)> whileOpen;
    int16_t Ca_GetPresentationIndex() const override { return mBase.Ca_GetPresentationIndex(); }
    void Ca_SetPresentationIndex(int16_t i) override { mBase.Ca_SetPresentationIndex(i); }
    void UpdateVisibleSlide(int16_t kind) override { mBase.UpdateVisibleSlide(kind); }
    void Af_Refresh() override { mBase.Af_Refresh(); }
    void tableEditCopy() override { }
    void tableEditCut() override { }
    void tableEditPaste() override { }
    void copyChartPicture(const ChartModel&) override { }
    std::optional<QString> editDatasheet(const QString& caption, const QString& data) override
    {
        QTimer::singleShot(0, [this] {
            if (auto* dialog = dynamic_cast<frmDataGrid*>(QApplication::activeModalWidget()))
                whileOpen(*dialog);
        });
        return frmDataGrid_EditDatasheet(
            mRegistry, [](const QString&) {}, nullptr, caption, data);
    }
    void focusSlideList() override { }

private:
    PresentationTest::FakeView& mBase;
    PresentationRegistry& mRegistry;
};

class EditDatasheetThroughTheDialog : public PresentationTest::Fixture { };

TEST_F(EditDatasheetThroughTheDialog, AChangedValueReachesTheChartAndTheSlideCode)
{
    newPresentation();
    addSlide(SlideKind::Table, QStringLiteral("Table"));
    addSlide(SlideKind::Chart, QStringLiteral("Chart"));
    const PresentationContext plain = context();
    Preso_StoreXMLTemplate(plain, 1);
    DialogView window(view, registry);
    const PresentationContext p(registry, window, views, services);
    const QString codeBefore = code(2);
    ASSERT_EQ(views.chart().value(0, 0), 4);

    // Cancel after an edit changes nothing.
    bool shown = false;
    window.whileOpen = [&](frmDataGrid& dialog) {
        shown = true;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Datasheet"));
        dialog.DataGrid->setTextMatrix(2, 2, QStringLiteral("40"));
        dialog.cmdCancel->click();
    };
    state().Modified = false;
    Preso_EditDatasheet(p);
    EXPECT_TRUE(shown);
    EXPECT_EQ(views.chart().value(0, 0), 4);
    EXPECT_EQ(code(2), codeBefore);
    EXPECT_FALSE(state().Modified);

    // OK with one cell selected: the whole block goes back, with the value typed into the bar.
    window.whileOpen = [](frmDataGrid& dialog) {
        dialog.DataGrid->select(2, 2, 2, 2);
        dialog.DataGridBar->setText(QStringLiteral("40"));
        dialog.cmdOK->click();
    };
    Preso_EditDatasheet(p);
    ASSERT_EQ(views.chart().pointCount(), 2);
    EXPECT_EQ(views.chart().value(0, 0), 40);
    EXPECT_EQ(views.chart().value(0, 1), 6);
    EXPECT_EQ(views.chart().pointLabel(1), QStringLiteral("Other"));
    EXPECT_TRUE(code(2).contains(QStringLiteral("<tr><td>Chart</td><td>40</td></tr><tr><td>Other</td><td>6</td></tr>")))
        << code(2).toStdString();
    EXPECT_TRUE(state().Modified);
    // The saved slide holds the new value too.
    Preso_DspSld(plain, 1, true, false);
    Preso_DspSld(plain, 2, true, false);
    EXPECT_EQ(views.chart().value(0, 0), 40);
}

} // namespace
