/*
 * Shows the surveys of a database server in a two-column list and returns the name of the one
 * picked. RUVTableSelector_Pick turns the server's entries into list entries, runs the form
 * modally and reads the choice from it afterwards. OK and a double-click share one handler, which
 * stores the choice before closing; Cancel closes without storing, so the result stays empty.
 */
#include "dataview/RUVTableSelectorDialog.h"

#include "datastores/SqlLogin.h"

#include <QApplication>

#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/gui/Grid.h"
#include "platform/fg_Helpers.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

RUVTableSelectorDialog::RUVTableSelectorDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("RUVTableSelectorDialog"));
    setWindowTitle(QStringLiteral("Select the table to use:"));
    mTableList = new Grid(this);
    mTableList->setObjectName(QStringLiteral("TableList"));
    mTableList->setCols(2);
    // The single row is the fixed heading; fill adds the surveys below it.
    mTableList->setRows(1);
    mTableList->setFixedRows(1);
    mTableList->setFixedCols(0);
    mTableList->setTextMatrix(0, 0, QStringLiteral("Project"));
    mTableList->setTextMatrix(0, 1, QStringLiteral("Survey"));
    mTableList->setSelectionMode(Grid::SelectionByRow);
    mOkButton = new QPushButton(QStringLiteral("OK"), this);
    mOkButton->setObjectName(QStringLiteral("OkButton"));
    mOkButton->setDefault(true);
    mCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    mCancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Keeps Cancel from becoming the default button when it has the focus, so Enter still means
    // OK.
    mCancelButton->setAutoDefault(false);

    // The list fills the window; the buttons stay at the bottom right however it is sized.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mOkButton);
    buttons->addWidget(mCancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTableList, 1);
    layout->addLayout(buttons);
    resize(312, 213); // 4680 x 3195 twips

    connect(mOkButton, &QPushButton::clicked, this, [this] { OkButton_Click(); });
    connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The grid is searched for its item views, and only those that exist at this point are
    // connected. The handler ignores which cell was hit and uses the selected row.
    for (QAbstractItemView* view : mTableList->findChildren<QAbstractItemView*>())
        connect(view, &QAbstractItemView::doubleClicked, this, [this] { OkButton_Click(); });
}

// Rows are appended and earlier ones are not cleared, so call it once for each form. The tab
// separates the two columns of a row. The first survey is selected at once, so OK works without a
// click; an empty list selects nothing.
void RUVTableSelectorDialog::fill(const QList<SurveyEntry>& TableNames)
{
    for (const QStringList& row : TableSelectorRules::rows(TableNames))
        mTableList->addItem(row.join(u'\t'));
    if (mTableList->Rows() > 1)
        mTableList->select(1, 0, 1, 1);
    fg_AutoSizeAllCol(*mTableList, true);
}

void RUVTableSelectorDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The columns fill the list again at its new width.
    guarded(QStringLiteral("Form_Resize"), [&] { fg_AutoSizeAllCol(*mTableList, true); });
}

// The list is filled before the form shows, and the cursor is restored so the user does not face a
// busy one. exec returns only when the form closes, after which SelectedTable can be read.
void RUVTableSelectorDialog::Af_Open(const QList<SurveyEntry>& TableNames)
{
    guarded(QStringLiteral("Af_Open"), [&] {
        fill(TableNames);
        App_RestoreCursor();
        exec();
    });
}

void RUVTableSelectorDialog::OkButton_Click()
{
    const int row = mTableList->selection().row1;
    // Leaves out the heading and a missing selection. The form then still closes as accepted, with
    // SelectedTable unchanged.
    if (row >= mTableList->fixedRows() && row < mTableList->Rows())
        SelectedTable
            = TableSelectorRules::selectedTable({ mTableList->TextMatrix(row, 0), mTableList->TextMatrix(row, 1) });
    accept();
}

// The form is a local object that outlives its modal run, so its choice can be copied out before
// it is destroyed.
QString RUVTableSelector_Pick(const QList<SqlSurvey>& surveys)
{
    QList<SurveyEntry> entries;
    for (const SqlSurvey& survey : surveys)
        entries.append({ survey.name, survey.projectId });
    RUVTableSelectorDialog form(QApplication::activeWindow());
    form.Af_Open(entries);
    return form.SelectedTable;
}
