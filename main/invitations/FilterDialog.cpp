/*
 * Wraps a PanelFilterRules object in a window: the controls hand each change to the rules, and the
 * grid, the tools and the enabled states are then drawn from what the rules report. Grid edits
 * pass through gridBeforeEdit and gridAfterEdit, tool clicks through toolClick, and showRules
 * copies the resulting table back into the grid. The grid and the rules each hold a current row,
 * so handlers pass the grid's row on before they ask the rules for anything. mShowing marks the
 * moments when the code itself moves the grid's cell. OK closes the dialog only when the rules
 * return a sample.
 */
#include "invitations/FilterDialog.h"

#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/DialogToolbar.h"
#include "host/gui/Grid.h"
#include "invitations/DialogButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>

#include <algorithm>
#include <tuple>

namespace {

// The window's places and sizes are given in twips, 15 to a pixel at 96 dots per inch.
constexpr int px(int twips)
{
    // Integer division drops the remainder: 2200 twips become 146 pixels, 375 become 25.
    return twips / 15;
}

// buildBar creates the toolbar under this name and the constructor finds it again by the same name
// to measure it.
const QString kToolbar = QStringLiteral("tbMain");
const QString kCategory = QStringLiteral("Branching");

// A control at its place, as wide as given (or as its text needs) and as high as it needs.
void place(QWidget* widget, int left, int top, int width = 0)
{
    // The hint is read once, at this call, so a control's text or items must be set before it is
    // placed; a later change of text does not resize it.
    const QSize hint = widget->sizeHint();
    widget->setGeometry(px(left), px(top), width ? px(width) : hint.width(), hint.height());
}

} // namespace

FilterDialog::FilterDialog(Prompter& prompts, const CoreCollection& Fields, QWidget* parent)
    : QDialog(parent)
    , mRules(prompts, Fields)
{
    setObjectName(QStringLiteral("FilterDialog"));
    setWindowTitle(QStringLiteral("Select Survey Respondents Based on..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(px(9285), px(6435));

    mLabel1 = new QLabel(QStringLiteral("Select:"), this);
    mLabel1->setObjectName(QStringLiteral("Label1"));
    place(mLabel1, 240, 240);

    mCmbCriteria = new QComboBox(this);
    mCmbCriteria->setObjectName(QStringLiteral("CmbCriteria"));
    mCmbCriteria->addItems(PanelFilterRules::options());
    place(mCmbCriteria, 480, 600, 5415);

    mTxtDays = new QLineEdit(this);
    mTxtDays->setObjectName(QStringLiteral("TxtDays"));
    place(mTxtDays, 6000, 600, 735);
    mLblDays = new QLabel(QStringLiteral("Days"), this);
    mLblDays->setObjectName(QStringLiteral("LblDays"));
    place(mLblDays, 6960, 600);
    // As high as the box beside it, the label shows its vertically centred text level with the
    // text typed there.
    mLblDays->setMinimumHeight(mTxtDays->height());
    mLblDays->resize(mLblDays->width(), mTxtDays->height());

    mLblPanelistNum = new QLabel(QStringLiteral("Limit number of Panelists to:"), this);
    mLblPanelistNum->setObjectName(QStringLiteral("LblPanelistNum"));
    place(mLblPanelistNum, 480, 1080);
    // The box's left edge is worked out in twips because place takes twips: a label ending at
    // pixel 190 gives (190 + 6) * 15 = 2940, more than 2640, so the box starts at pixel 196
    // instead of 176.
    mTxtPanelistNum = new QLineEdit(this);
    mTxtPanelistNum->setObjectName(QStringLiteral("TxtPanelistNum"));
    // The box keeps its place unless the label's text needs more room than its place gives.
    place(mTxtPanelistNum, std::max(2640, (mLblPanelistNum->geometry().right() + 6) * 15), 1080, 1215);
    mLblPanelistNum->resize(mLblPanelistNum->width(), mTxtPanelistNum->height());

    mChkFilter = new QCheckBox(QStringLiteral("Include Filter"), this);
    mChkFilter->setObjectName(QStringLiteral("ChkFilter"));
    place(mChkFilter, 240, 1800);

    mBarWindow = new QMainWindow(this);
    mBarWindow->setObjectName(QStringLiteral("FilterBar"));
    // A QMainWindow is a window of its own even with a parent; this flag turns it into a plain
    // child that sits inside the dialog.
    mBarWindow->setWindowFlags(Qt::Widget);
    mBarWindow->setGeometry(px(480), px(2200), px(8565), px(375));
    buildBar();

    buildGrid();
    // The grid keeps its place and bottom unless the style's toolbar needs more room.
    // The bar has no menus: its window shows the toolbar alone.
    if (QWidget* menus = mBarWindow->menuWidget())
        menus->hide();
    // The grid's bottom stays at pixel 372 whatever the toolbar needs. A toolbar 40 pixels high,
    // starting at 146, ends at 185, so the grid starts at 188 and is 184 high; at 25 pixels high
    // the grid keeps its start at 176 and its height of 196.
    if (QToolBar* toolbar = mBar->band(kToolbar).toolBar()) {
        const int barHeight = std::max(px(375), toolbar->sizeHint().height());
        mBarWindow->resize(mBarWindow->width(), barHeight);
        const int top = std::max(px(2640), mBarWindow->geometry().bottom() + 3);
        mGrid->setGeometry(px(480), top, px(8655), px(2640 + 2940) - top);
    }

    std::tie(mOK, mCancel) = Dialog_OkCancelButtons(this);
    mOK->move(px(6840), px(5880));
    mCancel->move(px(8040), px(5880));

    connect(mCmbCriteria, &QComboBox::currentIndexChanged, this, &FilterDialog::optionChanged);
    // Both boxes pass their raw text on at each change. Nothing is checked here: the rules judge
    // the text at OK and name the box to go back to.
    connect(mTxtDays, &QLineEdit::textChanged, this, [this](const QString& text) { mRules.daysText = text; });
    connect(mTxtPanelistNum, &QLineEdit::textChanged, this, [this](const QString& text) { mRules.limitText = text; });
    // The clicked signal does not come from setChecked, so code that ticks the box itself must
    // also call filterClicked.
    connect(mChkFilter, &QCheckBox::clicked, this, &FilterDialog::filterClicked);
    connect(mOK, &QPushButton::clicked, this, &FilterDialog::cmdOK_Click);
    connect(mCancel, &QPushButton::clicked, this, &FilterDialog::cmdCancel_Click);

    mCmbCriteria->setCurrentIndex(0);
    // Filling the combo box has already chosen its first item, so setting index 0 again sends no
    // signal; without this direct call the days and limit controls would not match the first
    // option.
    optionChanged(0);
    // Needs both the bar and the grid, so it comes after they are built; with the box still
    // unticked it leaves the grid disabled.
    filterClicked();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

FilterDialog::~FilterDialog() = default;

std::optional<PanelSample> FilterDialog::Af_Open(Prompter& prompts, const CoreCollection& Fields, QWidget* parent)
{
    FilterDialog dialog(prompts, Fields, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The sample is copied out here, before the dialog that holds it is destroyed.
    return dialog.sample();
}

void FilterDialog::buildBar()
{
    mBar = DialogToolbar_Make(mBarWindow, kToolbar, kCategory,
        {
            { "miBAdd", "&Add" },
            { "miBInsert", "&Insert" },
            { "miBRemove", "&Remove" },
            { "miBMoveUp", "Move &Up" },
            { "miBMoveDown", "Move &Down" },
        });
    // The five tools share one handler and are told apart by name. updateBar finds them through
    // the constants of PanelFilterRules, so names must change in both places together.
    connect(mBar, &CommandBar::toolClick, this, [this](CommandBarTool* tool) { toolClick(tool->name()); });
}

void FilterDialog::buildGrid()
{
    mGrid = new Grid(this);
    mGrid->setObjectName(QStringLiteral("FilterList"));
    mGrid->setGeometry(px(480), px(2640), px(8655), px(2940));
    mGrid->setCols(PanelFilterRules::ColumnCount);
    mGrid->setRows(1);
    mGrid->setFixedRows(1);
    mGrid->setFixedCols(0);
    // One width for each column: the loop runs to ColumnCount, so another column needs another
    // number here. The four add up to 8595, just within the grid's 8655 twips.
    const int widths[] = { 2190, 1860, 2940, 1605 };
    for (int c = 0; c < PanelFilterRules::ColumnCount; ++c) {
        mGrid->setTextMatrix(0, c, mRules.text(0, c));
        mGrid->setColWidth(c, widths[c]);
        mGrid->setColAlignment(c, Grid::AlignLeftCenter);
    }
    // The Value column gets no list here, since what it offers depends on the row; gridBeforeEdit
    // decides that as each edit starts.
    mGrid->setColComboList(PanelFilterRules::ColField, mRules.fieldList());
    mGrid->setColComboList(PanelFilterRules::ColExpression, PanelFilterRules::kExpressionList);
    mGrid->setColComboList(PanelFilterRules::ColRule, PanelFilterRules::kRuleList);
    // Moving into the Value column starts its edit at once.
    mGrid->editing().setColEditOnEntry(PanelFilterRules::ColValue, true);
    mGrid->setEditable(true);

    // Without the mShowing test, a cell move made by showRules would write the grid's passing row
    // back into the rules.
    connect(mGrid, &Grid::rowColChange, this, [this] {
        if (!mShowing)
            gridClick();
    });
    connect(mGrid, &Grid::beforeEdit, this, &FilterDialog::gridBeforeEdit);
    connect(mGrid, &Grid::afterEdit, this, &FilterDialog::gridAfterEdit);
}

void FilterDialog::optionChanged(int index)
{
    mRules.setOption(index);
    // The days controls vanish when the option has no use for them, while the limit is only greyed
    // out; neither box loses its text.
    mTxtDays->setVisible(mRules.daysShown());
    mLblDays->setVisible(mRules.daysShown());
    mTxtPanelistNum->setEnabled(mRules.limitEnabled());
    mLblPanelistNum->setEnabled(mRules.limitEnabled());
}

void FilterDialog::filterClicked()
{
    // Set before updateBar, so that the tool states are asked for with the new tick in force.
    mRules.includeFilter = mChkFilter->isChecked();
    mGrid->setEnabled(mRules.includeFilter);
    updateBar();
}

void FilterDialog::updateBar()
{
    const PanelFilterRules::ToolStates states = mRules.toolStates();
    mBar->tool(PanelFilterRules::kAdd).setEnabled(states.add);
    mBar->tool(PanelFilterRules::kInsert).setEnabled(states.insert);
    mBar->tool(PanelFilterRules::kRemove).setEnabled(states.remove);
    mBar->tool(PanelFilterRules::kMoveUp).setEnabled(states.moveUp);
    mBar->tool(PanelFilterRules::kMoveDown).setEnabled(states.moveDown);
    mBar->recalcLayout();
}

void FilterDialog::showRules()
{
    mShowing = true;
    mGrid->setRedraw(false);
    mGrid->setRows(mRules.rows());
    const int last = PanelFilterRules::ColumnCount - 1;
    // Frames are cleared over the whole table first, because the loop only adds them; a cell no
    // longer framed would otherwise keep its old border.
    mGrid->setCellBorder(0, 0, mRules.lastRow(), last, 0, 0);
    for (int r = 1; r <= mRules.lastRow(); ++r) {
        for (int c = 0; c <= last; ++c) {
            mGrid->setTextMatrix(r, c, mRules.text(r, c));
            if (mRules.isFramed(r, c))
                mGrid->setCellBorder(r, c, r, c, PanelFilterRules::kFrameColor, PanelFilterRules::kFrameWidth);
        }
        mGrid->setCell(Grid::CellBackColor, r, 0, r, last, mRules.rowShade(r));
    }
    // Row 0 is the header, so a current row below 1 leaves the grid's cell where it is.
    if (mRules.currentRow() >= 1 && mRules.currentRow() != mGrid->Row())
        mGrid->setRow(mRules.currentRow());
    mGrid->setRedraw(true);
    updateBar();
    mShowing = false;
}

void FilterDialog::toolClick(const QString& tool)
{
    // The tool acts on the row the user sees as current; afterwards showRules moves the grid to
    // the row the rules then hold as current.
    mRules.setCurrentRow(mGrid->Row());
    mRules.toolClick(tool);
    showRules();
}

void FilterDialog::gridClick()
{
    mRules.setCurrentRow(mGrid->Row());
    updateBar();
}

void FilterDialog::gridBeforeEdit(int row, int col, bool* cancel)
{
    mRules.setCurrentRow(row);
    const PanelFilterRules::EditStart start = mRules.beforeEdit(row, col);
    switch (start.kind) {
    case PanelFilterRules::EditStart::Kind::Refused:
        *cancel = true;
        break;
    case PanelFilterRules::EditStart::Kind::List:
        // This list serves the one edit now starting.
        mGrid->editing().setEditList(start.list);
        break;
    // Nothing to prepare: the column's list from buildGrid applies, or the user types freely.
    case PanelFilterRules::EditStart::Kind::ColumnList:
    case PanelFilterRules::EditStart::Kind::Text:
        break;
    }
}

void FilterDialog::gridAfterEdit(int row, int col)
{
    if (row > mRules.lastRow())
        return;
    // The cells of the Expression and Rule columns keep the number of the item chosen.
    const bool numbered = col == PanelFilterRules::ColExpression || col == PanelFilterRules::ColRule;
    // The rules take the edit at once, so that an OK that follows checks what the user chose;
    // the grid shows them once its editor has gone.
    mRules.afterEdit(row, col, numbered ? mGrid->editing().editListValue() : mGrid->TextMatrix(row, col));
    // With this dialog as its context, the queued call is dropped if the dialog is destroyed
    // before it runs.
    QMetaObject::invokeMethod(
        this, [this] { showRules(); }, Qt::QueuedConnection);
}

void FilterDialog::cmdOK_Click()
{
    const PanelFilterRules::OkResult result = mRules.ok();
    if (result.sample) {
        mSample = result.sample;
        showRules();
        accept();
        return;
    }
    switch (result.focus) {
    case PanelFilterRules::Focus::Options:
        mCmbCriteria->setFocus();
        break;
    case PanelFilterRules::Focus::Days:
        mTxtDays->setFocus();
        break;
    case PanelFilterRules::Focus::Limit:
        mTxtPanelistNum->setFocus();
        break;
    case PanelFilterRules::Focus::None:
        if (const auto cell = mRules.selectedCell()) {
            // Made current before the showRules below, which then finds the grid already on this
            // row and leaves the selected column alone.
            mRules.setCurrentRow(cell->first);
            mShowing = true;
            mGrid->select(cell->first, cell->second, cell->first, cell->second);
            mShowing = false;
        }
        break;
    }
    showRules();
}

void FilterDialog::cmdCancel_Click()
{
    reject();
}
