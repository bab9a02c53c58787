/*
 * Shows a questionnaire's questions in a two-column grid where loops are started, ended and
 * removed and their exits picked. The loop rules and the selected row live in QuestionLoopEditing
 * (mLoops), which load() creates; the dialog forwards clicks and edits to it. A loop button runs
 * an operation and UpdateHeadingList rebuilds the rows, while an exit choice goes through the
 * ExitEditor delegate to exitEdited and changes one cell. Rows count from 1 in mLoops and from 0
 * in the grid, so each crossing adds or subtracts 1.
 */
#include "handhelddialogs/RUVLoopingDialog.h"

#include "handheld/QuestionLoopEditing.h"
#include "host/Debug.h"
#include "model/Questionnaire.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int kIndentPixels = 18;
}

// Column 0: the heading moved right by its outline level, so a loop's questions stand under its
// start.
class RUVLoopingDialog::Indent : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem shifted(option);
        // Each level takes 18 pixels, so a row at depth 2 is painted 36 pixels further right.
        shifted.rect.setLeft(option.rect.left() + kIndentPixels * index.data(kOutlineLevelRole).toInt());
        QStyledItemDelegate::paint(painter, shifted, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The width grows by the same indent as in paint, so resizeColumnsToContents leaves room
        // for deep headings.
        size.rwidth() += kIndentPixels * index.data(kOutlineLevelRole).toInt();
        return size;
    }
};

// Column 1: the exit is picked from a drop-down list, and only a loop start's exit can be edited.
class RUVLoopingDialog::ExitEditor : public QStyledItemDelegate {
public:
    ExitEditor(RUVLoopingDialog& dialog)
        : QStyledItemDelegate(&dialog)
        , mDialog(dialog)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // Before the edit: refused everywhere but in the exit cell of a loop start.
        if (!mDialog.mLoops || !mDialog.mLoops->editAllowed(index.row() + 1, index.column()))
            return nullptr;
        auto* list = new QComboBox(parent);
        list->setObjectName(QStringLiteral("ExitList"));
        list->addItems(mDialog.mLoops->exitList());
        // A pick from the list ends the edit at once. commitData comes first, so that setModelData
        // reads the list before closeEditor lets the view dispose of it. The const_cast is needed
        // because this method is const and the signals are not.
        connect(list, &QComboBox::activated, list, [this, list] {
            emit const_cast<ExitEditor*>(this)->commitData(list);
            emit const_cast<ExitEditor*>(this)->closeEditor(list);
        });
        return list;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* list = static_cast<QComboBox*>(editor);
        const int at = list->findText(index.data().toString());
        // An exit text that is not in the list starts the drop-down at its first entry.
        list->setCurrentIndex(at >= 0 ? at : 0);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // The model is not written here; exitEdited passes the choice to mLoops and then updates
        // the cell.
        mDialog.exitEdited(index.row() + 1, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    RUVLoopingDialog& mDialog;
};

RUVLoopingDialog::RUVLoopingDialog(std::function<QIcon(int)> picture, QWidget* parent)
    : QDialog(parent)
    , mPicture(std::move(picture))
{
    setWindowTitle(QStringLiteral("Question Looping"));
    setObjectName(QStringLiteral("RUVLoopingDialog"));

    mHeadingList = new QTableWidget(0, 2, this);
    mHeadingList->setObjectName(QStringLiteral("HeadingList"));
    mHeadingList->setHorizontalHeaderLabels({ QStringLiteral("Question Heading"), QStringLiteral("Exit Question") });
    mHeadingList->verticalHeader()->hide();
    mHeadingList->setSelectionBehavior(QAbstractItemView::SelectRows);
    mHeadingList->setSelectionMode(QAbstractItemView::SingleSelection);
    mHeadingList->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // The table does not take ownership of its delegates, so each is given a parent that deletes
    // it.
    mHeadingList->setItemDelegateForColumn(0, new Indent(mHeadingList));
    mHeadingList->setItemDelegateForColumn(1, new ExitEditor(*this));
    mHeadingList->horizontalHeader()->setStretchLastSection(true);
    connect(mHeadingList, &QTableWidget::itemSelectionChanged, this, &RUVLoopingDialog::HeadingList_SelChange);

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default, so a focused loop button would answer Enter.
        // Switching that off leaves OK as the default.
        b->setAutoDefault(false);
        return b;
    };
    mStart = button("CmdStartLoop", QStringLiteral("Start Loop"));
    mEnd = button("CmdEndLoop", QStringLiteral("End Current Loop"));
    mRemove = button("CmdRemoveLoop", QStringLiteral("Remove Loop"));
    mOk = button("CmdOK", QStringLiteral("OK"));
    mOk->setDefault(true);
    // Makes a click handler from a QuestionLoopEditing method. The handler does nothing before
    // load(); after it, the grid is rebuilt, since one operation can change the depth or exit of
    // several rows.
    const auto act = [this](void (QuestionLoopEditing::*operation)()) {
        return [this, operation] {
            if (!mLoops)
                return;
            ((*mLoops).*operation)();
            UpdateHeadingList();
        };
    };
    connect(mStart, &QPushButton::clicked, this, act(&QuestionLoopEditing::StartLoop));
    connect(mEnd, &QPushButton::clicked, this, act(&QuestionLoopEditing::EndCurrentLoop));
    connect(mRemove, &QPushButton::clicked, this, act(&QuestionLoopEditing::RemoveLoop));
    connect(mOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(mStart);
    buttons->addWidget(mEnd);
    buttons->addWidget(mRemove);
    buttons->addStretch(1);
    buttons->addWidget(mOk);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(mHeadingList, 1);
    layout->addLayout(buttons);
    resize(520, 360);
    showButtons();
}

// QuestionLoopEditing is only declared in the header, so its unique_ptr has to be destroyed here.
RUVLoopingDialog::~RUVLoopingDialog() = default;

void RUVLoopingDialog::Af_Open(Questionnaire& questionnaire)
{
    guarded(QStringLiteral("Af_Open"), [&] {
        load(questionnaire);
        exec();
    });
}

void RUVLoopingDialog::load(Questionnaire& questionnaire)
{
    mLoops = std::make_unique<QuestionLoopEditing>(questionnaire);
    UpdateHeadingList();
}

bool RUVLoopingDialog::IsLastQuestion() const
{
    return mLoops && mLoops->IsLastQuestion();
}

void RUVLoopingDialog::UpdateHeadingList()
{
    if (!mLoops)
        return;
    // Emptying and refilling the grid can emit selection changes. The flag makes
    // HeadingList_SelChange ignore them, or they could move the selected row in mLoops that is
    // restored below.
    mRefilling = true;
    mHeadingList->clearSelection();
    mHeadingList->setRowCount(0);
    const QList<QuestionLoopEditing::Row> rows = mLoops->refill();
    mHeadingList->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QuestionLoopEditing::Row& row = rows.at(r);
        auto* heading = new QTableWidgetItem(row.heading);
        heading->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        heading->setData(kOutlineLevelRole, row.depth);
        heading->setData(kPictureRole, row.icon);
        if (mPicture)
            heading->setIcon(mPicture(row.icon));
        auto* exit = new QTableWidgetItem(row.exit);
        exit->setFlags(
            Qt::ItemIsEnabled | Qt::ItemIsSelectable | (row.loopStart ? Qt::ItemIsEditable : Qt::NoItemFlags));
        mHeadingList->setItem(r, 0, heading);
        mHeadingList->setItem(r, 1, exit);
    }
    mHeadingList->resizeColumnsToContents();
    mRefilling = false;
    // The flag is down by now, so selectRow reports the same row back to mLoops through
    // HeadingList_SelChange. A number outside the grid selects nothing: with 5 rows, 5 picks grid
    // row 4, while 0 and 6 are left out.
    if (mLoops->selectedRow() > 0 && mLoops->selectedRow() <= rows.size())
        mHeadingList->selectRow(mLoops->selectedRow() - 1);
    showButtons();
}

void RUVLoopingDialog::HeadingList_SelChange()
{
    if (mRefilling || !mLoops)
        return;
    const QList<QTableWidgetItem*> selected = mHeadingList->selectedItems();
    // An emptied selection leaves the row chosen in mLoops as it was.
    if (selected.isEmpty())
        return;
    mLoops->select(selected.first()->row() + 1);
    showButtons();
}

void RUVLoopingDialog::showButtons()
{
    // Before load() there is no mLoops, so all three are disabled; the constructor relies on this.
    mStart->setEnabled(mLoops && mLoops->startEnabled());
    mEnd->setEnabled(mLoops && mLoops->endEnabled());
    mRemove->setEnabled(mLoops && mLoops->removeEnabled());
}

void RUVLoopingDialog::exitEdited(int row, const QString& text)
{
    if (!mLoops)
        return;
    mLoops->edited(row, 1, text);
    // Only the edited cell is refreshed, without a rebuild: row 3 in mLoops is grid row 2.
    if (QTableWidgetItem* item = mHeadingList->item(row - 1, 1); item && mLoops->editAllowed(row, 1))
        item->setText(text);
}
