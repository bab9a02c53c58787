/*
 * Shows one family of rules in an editable grid, with a tool bar above and the rules' expression
 * in words below. The rules live in a RuleGrid made at each opening; this window passes it the
 * user's actions and then redraws from it through showRules. Before an action the grid's current
 * row is copied to the rules, and afterwards the rules' row is copied back. While the window
 * changes the grid itself, mShowing keeps the resulting row changes from counting as clicks. OK
 * closes only after both the check and the save succeed.
 */
#include "ruledialogs/RuleDialog.h"

#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/DialogToolbar.h"
#include "host/gui/Grid.h"
#include "model/Questionnaire.h"
#include "ruleedit/RuleTexts.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The window's sizes are given in twips, 15 to a pixel at 96 dots per inch.
constexpr int px(int twips)
{
    return twips / 15;
}

// Room beside a header's text for the cell's margins and the grid lines, in pixels.
constexpr int kHeaderPadding = 12;
// Every rule grid has the same five tools, in the same category.
const QString kCategory = QStringLiteral("Branching");
const QString kToolbar = QStringLiteral("tbMain");

} // namespace

RuleDialog::RuleDialog(Prompter& prompts, std::unique_ptr<RuleFamily> family, const Names& names, QWidget* parent)
    : QDialog(parent)
    , mPrompts(prompts)
    , mFamily(std::move(family))
{
    setObjectName(names.window);
    setWindowTitle(mFamily->caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(px(9285), px(6495));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The command bar covers the window; the layout area is its client area.
    mBarWindow = new QMainWindow(this);
    mBarWindow->setObjectName(names.bar);
    // A main window is a top-level window even with a parent; this flag turns it into a plain
    // child that the layout can hold.
    mBarWindow->setWindowFlags(Qt::Widget);
    outer->addWidget(mBarWindow);
    buildBar();

    mElastic = new QWidget(mBarWindow);
    mElastic->setObjectName(QStringLiteral("Elastic"));
    mBarWindow->setCentralWidget(mElastic);
    auto* column = new QVBoxLayout(mElastic);
    column->setContentsMargins(px(90), px(90), px(90), px(90));
    column->setSpacing(px(60));

    buildGrid(names.grid);
    column->addWidget(mGrid, 1);

    mFrmExp = new QGroupBox(QStringLiteral("Expression"), mElastic);
    mFrmExp->setObjectName(QStringLiteral("frmExp"));
    mFrmExp->setFixedHeight(px(1200));
    mLblExp = new QLabel(mFrmExp);
    mLblExp->setObjectName(QStringLiteral("LblExp"));
    mLblExp->setWordWrap(true);
    mLblExp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mLblExp->setTextFormat(Qt::PlainText);
    // The label is in no layout, so it is placed by hand at 8, 16 pixels. relayout later sets its
    // width to the frame's less 16, which leaves 8 pixels at either side.
    mLblExp->setGeometry(px(120), px(240), px(8475), px(915));
    column->addWidget(mFrmExp);

    mFrmButtons = new QFrame(mElastic);
    mFrmButtons->setObjectName(QStringLiteral("frmButtons"));
    mFrmButtons->setFrameShape(QFrame::NoFrame);
    mFrmButtons->setFixedHeight(px(510));
    mOK = new QPushButton(QStringLiteral("OK"), mFrmButtons);
    mOK->setObjectName(QStringLiteral("cmdOK"));
    mOK->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"), mFrmButtons);
    mCancel->setObjectName(QStringLiteral("cmdCancel"));
    // 1095 x 375 twips, or as wide as the style needs for a button.
    for (QPushButton* b : { mOK, mCancel })
        b->setFixedSize(
            std::max(px(1095), b->minimumSizeHint().width()), std::max(px(375), b->minimumSizeHint().height()));
    column->addWidget(mFrmButtons);

    connect(mOK, &QPushButton::clicked, this, &RuleDialog::cmdOK_Click);
    connect(mCancel, &QPushButton::clicked, this, &RuleDialog::cmdCancel_Click);
    // The label and the buttons are placed by hand, so they must be moved whenever one of these
    // two frames changes size.
    mFrmExp->installEventFilter(this);
    mFrmButtons->installEventFilter(this);
    relayout();
}

RuleDialog::~RuleDialog() = default;

void RuleDialog::buildBar()
{
    mBar = DialogToolbar_Make(mBarWindow, kToolbar, kCategory,
        {
            { "miBAdd", "&Add" },
            { "miBInsert", "&Insert" },
            { "miBRemove", "&Remove" },
            { "miBMoveUp", "Move &Up" },
            { "miBMoveDown", "Move &Down" },
        });
    // A tool is passed on by its name, so the names above must be the ones that
    // RuleGrid::toolClick and updateBar use.
    connect(mBar, &CommandBar::toolClick, this, [this](CommandBarTool* tool) { toolClick(tool->name()); });
}

void RuleDialog::buildGrid(const QString& name)
{
    mGrid = new Grid(mElastic);
    mGrid->setObjectName(name);
    mGrid->setCols(int(mFamily->columns.size()));
    // Row 0 holds the headers and rules start at row 1, so the grid has no rule rows until
    // showRules sets their number.
    mGrid->setRows(1);
    mGrid->setFixedRows(1);
    mGrid->setFixedCols(0);
    for (int c = 0; c < mFamily->columns.size(); ++c) {
        mGrid->setTextMatrix(0, c, mFamily->columns.at(c).header);
        const RuleFamily::Column& column = mFamily->columns.at(c);
        // At least as wide as the header's text, so that every column says what it holds.
        const int headerTwips = (mGrid->fontMetrics().horizontalAdvance(column.header) + kHeaderPadding) * 15;
        // Widths are in twips while the font measures in pixels: a header 80 pixels wide needs (80
        // + 12) * 15 = 1380 twips, and a column given as 1200 is widened to that.
        mGrid->setColWidth(c, std::max(column.width, headerTwips));
        // Texts keep to the left whether or not they look like numbers; parentheses and check
        // boxes are centred.
        const bool centred = c == RuleGrid::ColOpen || c == RuleGrid::ColClose || column.boolean;
        mGrid->setColAlignment(c, centred ? Grid::AlignCenterCenter : Grid::AlignLeftCenter);
        if (column.boolean)
            mGrid->setColDataType(c, Grid::DataTypeBoolean);
    }
    mGrid->setColComboList(RuleGrid::ColOpen, RuleTexts::kOpeningList);
    mGrid->setColComboList(RuleGrid::ColClose, RuleTexts::kClosingList);
    mGrid->setColComboList(RuleGrid::ColRule, mFamily->ruleList);
    mGrid->setEditable(true);

    // showRules and cmdOK_Click move the current row themselves. Without the mShowing test each
    // such move would come back as a click and redraw the grid in the middle of a redraw.
    connect(mGrid, &Grid::rowColChange, this, [this] {
        if (!mShowing && mRules)
            gridClick();
    });
    connect(mGrid, &Grid::beforeEdit, this, &RuleDialog::gridBeforeEdit);
    connect(mGrid, &Grid::afterEdit, this, &RuleDialog::gridAfterEdit);
    connect(mGrid, &Grid::cellButtonClick, this, [this](int row, int col) {
        if (mRules)
            cellButtonClick(row, col);
    });
}

void RuleDialog::openModal(Questionnaire& questionnaire)
{
    openRules(questionnaire);
    exec();
}

void RuleDialog::openRules(Questionnaire& questionnaire)
{
    // Takes the place of the RuleGrid of an earlier opening, so edits that were never saved are
    // gone with it.
    mRules = std::make_unique<RuleGrid>(mPrompts, questionnaire, *mFamily);
    mRules->load();
    showRules();
}

// Rewrites every cell from the rules, so it must follow each call that may change them. A text
// typed into the grid but not handed to the rules would be overwritten.
void RuleDialog::showRules()
{
    if (!mRules)
        return;
    mShowing = true;
    const RuleGrid& rules = *mRules;
    mGrid->setRedraw(false);
    mGrid->setRows(rules.rows());
    const int last = rules.cols() - 1;
    // Frames are the last check's only.
    mGrid->setCellBorder(0, 0, rules.lastRow(), last, 0, 0);
    for (int r = 1; r <= rules.lastRow(); ++r) {
        for (int c = 0; c <= last; ++c) {
            mGrid->setTextMatrix(r, c, rules.text(r, c));
            const QString data = rules.data(r, c);
            // An empty string is stored as an invalid QVariant, so the cell carries no data at
            // all.
            mGrid->setCell(Grid::CellData, r, c, data.isEmpty() ? QVariant() : QVariant(data));
            if (rules.isFramed(r, c))
                mGrid->setCellBorder(r, c, r, c, RuleGrid::kFrameColor, RuleGrid::kFrameWidth);
        }
        mGrid->setCell(Grid::CellBackColor, r, 0, r, last, rules.rowShade(r));
    }
    // Rows below 1 are not rules and leave the grid where it is. The rules may have moved their
    // current row, for example after Move Down, and the grid follows here.
    if (rules.currentRow() >= 1 && rules.currentRow() != mGrid->Row())
        mGrid->setRow(rules.currentRow());
    mGrid->setRedraw(true);
    mLblExp->setText(rules.statementText());
    updateBar();
    mShowing = false;
}

void RuleDialog::updateBar()
{
    // Before any rules are loaded the tools take the default states.
    const RuleGrid::ToolStates states = mRules ? mRules->toolStates() : RuleGrid::ToolStates();
    mBar->tool(RuleGrid::kAdd).setEnabled(states.add);
    mBar->tool(RuleGrid::kInsert).setEnabled(states.insert);
    mBar->tool(RuleGrid::kRemove).setEnabled(states.remove);
    mBar->tool(RuleGrid::kMoveUp).setEnabled(states.moveUp);
    mBar->tool(RuleGrid::kMoveDown).setEnabled(states.moveDown);
}

void RuleDialog::toolClick(const QString& tool)
{
    if (!mRules)
        return;
    // The tool works on the rules' current row, so the grid's row has to be handed over first.
    mRules->setCurrentRow(mGrid->Row());
    mRules->toolClick(tool);
    showRules();
}

// Relies on mRules being set; the rowColChange handler tests that before calling.
void RuleDialog::gridClick()
{
    mRules->setCurrentRow(mGrid->Row());
    mRules->click();
    showRules();
}

void RuleDialog::gridBeforeEdit(int row, int col, bool* cancel)
{
    if (!mRules)
        return;
    mRules->setCurrentRow(row);
    // The rules decide how the cell is edited: a refusal cancels the edit, a list gives the editor
    // its choices, and plain text leaves the grid's own editor as it is.
    const RuleEditStart start = mRules->beforeEdit(row, col);
    switch (start.kind) {
    case RuleEditStart::Kind::Refused:
        *cancel = true;
        break;
    case RuleEditStart::Kind::List:
        mGrid->editing().setEditList(start.list);
        break;
    case RuleEditStart::Kind::Text:
        break;
    }
}

void RuleDialog::gridAfterEdit(int row, int col)
{
    if (!mRules)
        return;
    // The grid reports the edit while its editor is closing; the rules may show a message, so
    // they run once the editor is gone.
    const QString text = mGrid->TextMatrix(row, col);
    // Both values are read now and copied into the queued call, since the grid may show something
    // else by the time it runs.
    const QString value = mGrid->editing().editListValue();
    QMetaObject::invokeMethod(
        this,
        [this, row, col, text, value] {
            // Rules can be removed before the queued call runs. An edit in row 4 is dropped if
            // only three rules remain.
            if (!mRules || row > mRules->lastRow())
                return;
            mRules->afterEdit(row, col, text, value);
            showRules();
        },
        Qt::QueuedConnection);
}

void RuleDialog::cmdOK_Click()
{
    if (!mRules) {
        reject();
        return;
    }
    const bool valid = mRules->validate();
    // save() is tried only on rules that passed the check. If either one fails, the dialog goes on
    // to show the cell to correct.
    if (valid && mRules->save()) {
        accept();
        return;
    }
    // The dialog stays open with the faulty cells framed and the last of them selected.
    if (const auto cell = mRules->selectedCell()) {
        // The rules' row is set along with the grid's; otherwise showRules below would move the
        // selection back to the old row.
        mRules->setCurrentRow(cell->first);
        mShowing = true;
        mGrid->select(cell->first, cell->second, cell->first, cell->second);
        mGrid->showCell(cell->first, cell->second);
        mShowing = false;
    }
    showRules();
}

void RuleDialog::cellButtonClick(int, int)
{
}

void RuleDialog::cmdCancel_Click()
{
    reject();
}

bool RuleDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only watched and still passed on, so the frames handle their own resizing as
    // usual.
    if (event->type() == QEvent::Resize && (watched == mFrmExp || watched == mFrmButtons))
        relayout();
    return QDialog::eventFilter(watched, event);
}

void RuleDialog::relayout()
{
    // The label fills its frame; the buttons keep to the right edge of their strip, Cancel at
    // the edge and OK before it, 105 twips apart.
    mLblExp->setFixedWidth(std::max(0, mFrmExp->width() - px(240)));
    const int cancelLeft = mFrmButtons->width() - mCancel->width();
    mCancel->move(cancelLeft, px(120));
    // The gap is 2295 - 1095 - 1095 = 105 twips, or 7 pixels. In a strip 600 pixels wide with
    // buttons of 73, Cancel starts at 527 and OK at 527 - 7 - 73 = 447.
    mOK->move(cancelLeft - px(2295 - 1095 - 1095) - mOK->width(), px(120));
}
