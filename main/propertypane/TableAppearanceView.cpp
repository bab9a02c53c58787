/*
 * Runs the table appearance tab: a list of the table questions under an All row, a grid of column
 * widths and wraps, and fields for borders, spacing, alignment and width. Choosing a row sets
 * mSelected, or clears it for the All row, and the matching values are then shown under a Loading
 * scope. User edits go through edit(), which passes the questionnaire and the selected question,
 * null on the All row, to a PaneTable function and then marks the questionnaire changed. Grid
 * edits take their own way through TableColWidths_AfterEdit, which also works out the total. The
 * pane reaches the view through three hooks set in the constructor.
 */
#include "TableAppearanceView.h"
#include "PaneWidgets.h"

#include "QuestionPropertyPane.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "model/IQuestion.h"
#include "model/IQuestionPane.h"
#include "model/PaneViewParts.h"
#include "model/Questionnaire.h"
#include "panerules/IDesignerHost.h"
#include "panerules/PaneTableAppearance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);

// The column-width grid's editing: the Column cells cannot be edited and the Wrap cells are
// ticked, not typed; an edit of a Width cell turns its text black again as it starts.
class ColumnWidthDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The grid's items carry the editable flag as a whole, so the restriction to the Width
        // column has to be made here. A null editor means the cell can't be typed into; the tick
        // in column 2 works without an editor.
        if (index.column() != 1)
            return nullptr;
        auto* tree = qobject_cast<QTreeWidget*>(this->parent());
        if (QTreeWidgetItem* item = tree ? tree->topLevelItem(index.row()) : nullptr) {
            // A new text colour counts as an item change. Without the blocker it would run
            // TableColWidths_AfterEdit before the user has typed anything.
            const QSignalBlocker quiet(tree);
            item->setForeground(1, kBlack);
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
};

} // namespace

TableAppearanceView::TableAppearanceView(QuestionPropertyPane& pane)
    : mPane(pane)
{
    // The list and the grid must be found before connectEdits runs, because it connects to the
    // grid and to its selection model.
    mList = &PaneWidget_Named<QTreeWidget>(pane, QStringLiteral("TableHeadings"));
    mGrid = &PaneWidget_Named<QTreeWidget>(pane, QStringLiteral("TableColWidths"));
    auto& alignments = PaneWidget_Named<QComboBox>(pane, QStringLiteral("CmbTableAlignment"));
    // Filled only when empty, so that building another view on the same pane doesn't list the
    // alignments twice.
    if (alignments.count() == 0)
        alignments.addItems(PaneTable_Alignments());
    // setItemDelegate doesn't take ownership. The grid as parent deletes the delegate, and
    // createEditor also finds the tree through that parent.
    mGrid->setItemDelegate(new ColumnWidthDelegate(mGrid));
    mGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    mGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    connectEdits();
    // The hooks hold this view's address, so the pane may call them only while the view exists.
    pane.tableHooks.FillTableHeadingList = [this] { FillTableHeadingList(); };
    pane.tableHooks.TableHeadings_SelChange = [this] { TableHeadings_SelChange(); };
    pane.tableHooks.SetAllTableQuestions = [this] { SetAllTableQuestions(); };
}

TableAppearanceView::~TableAppearanceView() = default;

void TableAppearanceView::FillTableHeadingList()
{
    Questionnaire* questionnaire = mPane.CurrentQuestionnaire;
    if (!questionnaire)
        return;
    // The rows are kept in the pane, not locally, because TableHeadings_SelChange later looks up
    // the heading by its row number there. Row 0 is the All row at outline level 0, and the
    // questions follow at level 1.
    PaneRowList& rows = mPane.mTableRows;
    rows.clear();
    rows.addItem(QStringLiteral("\t0\t0\tAll Table Questions"));
    rows.setOutline(0, 0);
    for (const std::shared_ptr<IQuestion>& question : PaneTable_Questions(*questionnaire)) {
        // A question that can act as a pane writes its own row; for others the common helper does
        // it. Either way the row order follows PaneTable_Questions.
        if (auto* view = dynamic_cast<IQuestionPane*>(question.get()))
            view->AddHeading(rows, 1);
        else
            Pane_AddQuestionRow(rows, *question);
    }
    mPane.showRows(*mList, rows, 2);
    selectRow(0);
}

// Finds the item by the row number stored in its user data, since an item's place in the tree
// isn't its row number. Top-level items are tried first and then the whole tree; a row that isn't
// found leaves the selection alone.
void TableAppearanceView::selectRow(int row)
{
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < mList->topLevelItemCount() && !found; ++i)
        if (mList->topLevelItem(i)->data(0, Qt::UserRole).toInt() == row)
            found = mList->topLevelItem(i);
    for (QTreeWidgetItemIterator it(mList); *it && !found; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == row)
            found = *it;
    if (!found)
        return;
    {
        // The list is silenced and the handler called by hand below, so it runs once even when the
        // item was already current and Qt would report no change. During a load only the selection
        // moves.
        const QSignalBlocker quiet(mList);
        mList->setCurrentItem(found);
    }
    if (!mPane.IsLoading)
        TableHeadings_SelChange();
}

void TableAppearanceView::TableHeadings_SelChange()
{
    guarded(QStringLiteral("TableHeadings_SelChange"), [&] {
        QuestionPropertyPane::Loading loading(mPane);
        mPane.CurrentChoice = 0;
        mPane.CurrentFillIn = 0;
        Questionnaire* questionnaire = mPane.CurrentQuestionnaire;
        if (!questionnaire)
            return;
        QTreeWidgetItem* item = mList->currentItem();
        // Having no current item counts as row 0, so an empty selection shows the settings for all
        // table questions.
        const int row = item ? item->data(0, Qt::UserRole).toInt() : 0;
        const QStringList totals
            = { QStringLiteral("TableColWidths"), QStringLiteral("LblTotal"), QStringLiteral("LblColTotals") };
        if (row > 0) {
            // The asterisks shown in a row are stripped before the lookup: a row reading "Q1*" is
            // looked up as "Q1".
            const QString heading = mPane.mTableRows.cell(row, 0).remove(u'*');
            mSelected = questionnaire->GetQuestion(heading);
            if (!mSelected || mSelected->XMLType() != QLatin1String("matrix")) {
                // The row no longer stands for a table question: show no other question's grid.
                mSelected.reset();
                mPane.CurrentQuestionPane = nullptr;
                for (const QString& control : totals)
                    mPane.setShown(control, false);
                throw AppError(91, QStringLiteral("No table question has the heading ") + heading);
            }
            // This pointer refers to the object that mSelected keeps alive, so the two must be
            // changed together; the other branches clear both. It is null for a question that
            // isn't an IQuestionPane.
            mPane.CurrentQuestionPane = dynamic_cast<IQuestionPane*>(mSelected.get());
            for (const QString& control : totals)
                mPane.setShown(control, true);
            SetTableView();
        } else {
            mSelected.reset();
            mPane.CurrentQuestionPane = nullptr;
            for (const QString& control : totals)
                mPane.setShown(control, false);
            SetAllTableQuestions();
        }
    });
}

void TableAppearanceView::SetAllTableQuestions()
{
    guarded(QStringLiteral("SetAllTableQuestions"), [&] {
        QuestionPropertyPane::Loading loading(mPane);
        if (mPane.CurrentQuestionnaire)
            PaneTable_ShowAll(mPane, *mPane.CurrentQuestionnaire);
    });
}

void TableAppearanceView::SetTableView()
{
    guarded(QStringLiteral("SetTableView"), [&] {
        QuestionPropertyPane::Loading loading(mPane);
        if (!mSelected)
            return;
        const QList<PaneTableColumn> rows = PaneTable_ShowOne(mPane, *mSelected);
        {
            // Each text and tick set below would otherwise raise itemChanged, and the values just
            // read from the question would be stored back one by one.
            const QSignalBlocker quiet(mGrid);
            mGrid->clear();
            for (const PaneTableColumn& row : rows) {
                auto* item = new QTreeWidgetItem(mGrid);
                item->setText(0, row.column);
                item->setText(1, row.width);
                item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
                item->setCheckState(2, row.wrap ? Qt::Checked : Qt::Unchecked);
                item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
            }
        }
        // Row 0 stands for no grid row, so no width or wrap is stored and the call goes on to the
        // total of the columns just shown.
        TableColWidths_AfterEdit(0, 0);
    });
}

// Row counts from 1, as the column numbers of the PaneTable functions do: Row 1 is the grid's item
// 0. Col 1 is the width and Col 2 the wrap; another column stores nothing, but the total is still
// worked out.
void TableAppearanceView::TableColWidths_AfterEdit(int Row, int Col)
{
    guarded(QStringLiteral("TableColWidths_AfterEdit"), [&] {
        if (!mSelected || !mPane.CurrentQuestionnaire)
            return;
        QTreeWidgetItem* item = Row >= 1 ? mGrid->topLevelItem(Row - 1) : nullptr;
        if (item && Col == 1) {
            // A refused width stays in the cell in red for the user to correct, until createEditor
            // turns it black again. The colour change is silenced because it would call this
            // method once more.
            if (!PaneTable_SetColumnWidth(*mSelected, Row, item->text(1))) {
                const QSignalBlocker quiet(mGrid);
                item->setForeground(1, kRed);
            }
        } else if (item && Col == 2) {
            PaneTable_SetColumnWrap(*mSelected, Row, item->checkState(2) == Qt::Checked);
        }
        // Gathered from the grid and not from the question, so a refused width counts in the total
        // just as it is shown.
        QStringList widths;
        for (int i = 0; i < mGrid->topLevelItemCount(); ++i)
            widths.append(mGrid->topLevelItem(i)->text(1));
        const PaneTableTotal total = PaneTable_Total(widths);
        auto& label = PaneWidget_Named<QLabel>(mPane, QStringLiteral("LblColTotals"));
        label.setText(total.text);
        // The pane's style sheet colours its labels, so the total's colour is one too.
        const QColor color(total.color & 0xFF, (total.color >> 8) & 0xFF, (total.color >> 16) & 0xFF);
        // The total's colour holds red in its lowest byte, then green, then blue. The value 255
        // therefore gives red 255 with green and blue 0, and name() turns it into #ff0000.
        label.setStyleSheet(QStringLiteral("color: %1").arg(color.name()));
        if (total.valid)
            markChanged();
    });
}

void TableAppearanceView::markChanged()
{
    if (!mPane.CurrentQuestionnaire)
        return;
    mPane.CurrentQuestionnaire->IsDirty = true;
    if (IDesignerHost* designer = mPane.host())
        designer->UpdateFileMenu();
}

// The IsLoading test matters most for the line edits, whose textChanged signal also comes when the
// pane fills them. An exception from the change skips markChanged, while a change that returns
// normally marks the questionnaire even if it stored nothing.
template <class F> void TableAppearanceView::edit(const QString& procedure, F&& change)
{
    if (mPane.IsLoading || !mPane.CurrentQuestionnaire)
        return;
    guarded(procedure, [&] {
        change(*mPane.CurrentQuestionnaire, mSelected.get());
        markChanged();
    });
}

bool TableAppearanceView::percentSelected() const
{
    return PaneWidget_Named<QRadioButton>(mPane, QStringLiteral("OptTablePixel(1)")).isChecked();
}

// The slots capture references to the pane's widgets, not copies, so those widgets have to live as
// long as the connections do. As in the constructor, each call would connect everything once more.
void TableAppearanceView::connectEdits()
{
    QuestionPropertyPane& pane = mPane;
    auto& oddEven = PaneWidget_Named<QCheckBox>(pane, QStringLiteral("ChkIndicateOddEven"));
    connect(&oddEven, &QCheckBox::clicked, this, [this, &oddEven] {
        // A grayed box becomes a plain one at the user's click.
        oddEven.setTristate(false);
        edit(QStringLiteral("ChkIndicateOddEven_Click"), [&](Questionnaire& q, IQuestion* selected) {
            PaneTable_SetOddEven(q, selected, oddEven.checkState() != Qt::Unchecked);
        });
    });

    auto& repeatBox = PaneWidget_Named<QCheckBox>(pane, QStringLiteral("ChkRepeatCategorieRows"));
    auto& repeatList = PaneWidget_Named<QComboBox>(pane, QStringLiteral("CmbRepeatCats"));
    // One slot serves the box and the list, since both values are stored together. The list's text
    // is passed even when the box is cleared, and the setting needs a selected question.
    const auto repeat = [this, &repeatBox, &repeatList] {
        edit(QStringLiteral("ChkRepeatCategorieRows_Click"), [&](Questionnaire&, IQuestion* selected) {
            if (!selected)
                return;
            const bool ticked = repeatBox.isChecked();
            repeatList.setEnabled(ticked);
            PaneTable_SetRepeat(*selected, ticked, repeatList.currentText());
        });
    };
    connect(&repeatBox, &QCheckBox::clicked, this, repeat);
    connect(&repeatList, &QComboBox::activated, this, repeat);

    auto& rules = PaneWidget_Named<QComboBox>(pane, QStringLiteral("BorderRulesCombo"));
    connect(&rules, &QComboBox::activated, this, [this, &rules] {
        edit(QStringLiteral("BorderRulesCombo_Click"), [&](Questionnaire& q, IQuestion* selected) {
            PaneTable_SetRules(q, selected, rules.currentText());
            // Showing the border a rule gave is not an edit of the border field.
            QuestionPropertyPane::Loading loading(mPane);
            mPane.setText(QStringLiteral("BorderWidthNum"), PaneTable_BorderText(q, selected));
        });
    });

    // The three number fields differ only in their names and the function that stores the text.
    // The procedure name is captured as a plain pointer, so callers must pass a string literal or
    // something that lives as long.
    const auto numberField = [this, &pane](const char* name, const char* procedure,
                                 void (*store)(Questionnaire&, IQuestion*, const QString&)) {
        auto& field = PaneWidget_Named<QLineEdit>(pane, QString::fromLatin1(name));
        connect(&field, &QLineEdit::textChanged, this, [this, procedure, store](const QString& text) {
            edit(QString::fromLatin1(procedure),
                [&](Questionnaire& q, IQuestion* selected) { store(q, selected, text); });
        });
    };
    numberField("BorderWidthNum", "BorderWidthNum_Change", PaneTable_SetBorder);
    numberField("NumCellPadding", "NumCellPadding_Change", PaneTable_SetCellPadding);
    numberField("NumCellSpacing", "NumCellSpacing_Change", PaneTable_SetCellSpacing);

    auto& alignment = PaneWidget_Named<QComboBox>(pane, QStringLiteral("CmbTableAlignment"));
    connect(&alignment, &QComboBox::activated, this, [this, &alignment] {
        edit(QStringLiteral("CmbTableAlignment_Click"), [&](Questionnaire& q, IQuestion* selected) {
            PaneTable_SetAlignment(q, selected, alignment.currentText());
        });
    });

    auto& width = PaneWidget_Named<QLineEdit>(pane, QStringLiteral("TxtTableWidth"));
    // The number and its unit are stored together, so a click on either option stores the same
    // text again under the other unit: 50 in pixels becomes 50 percent without being retyped.
    const auto storeWidth = [this, &width] {
        edit(QStringLiteral("TxtTableWidth_Change"), [&](Questionnaire& q, IQuestion* selected) {
            // A text that is no number stores nothing; the questionnaire is marked changed all the same.
            PaneTable_SetWidth(q, selected, width.text(), percentSelected());
        });
    };
    connect(&width, &QLineEdit::textChanged, this, storeWidth);
    for (const char* option : { "OptTablePixel(0)", "OptTablePixel(1)" })
        connect(&PaneWidget_Named<QRadioButton>(pane, QString::fromLatin1(option)), &QRadioButton::clicked, this,
            storeWidth);

    // indexOfTopLevelItem counts from 0 and TableColWidths_AfterEdit from 1. An item not found
    // gives -1 and so row 0, which stores nothing.
    connect(mGrid, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        TableColWidths_AfterEdit(mGrid->indexOfTopLevelItem(item) + 1, column);
    });
    // Moving into the Width column opens the cell for typing at once.
    connect(mGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // Opening the cell goes through createEditor, so merely moving into a width shown in red
        // turns it black.
        if (current.isValid() && current.column() == 1)
            mGrid->edit(current);
    });
}
