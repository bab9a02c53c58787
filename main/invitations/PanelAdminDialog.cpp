/*
 * Runs the modal administration dialog over one database: panelists, their custom fields and the
 * table of surveys, a grid on a tab for each. prepare opens the connection held by Panel_mo and
 * Form_Load fills the grids; the connection then stays open until the destructor. The button
 * handlers change the database through Panel_mo, or through an SQLDataConnection on the same
 * connection, and then refill or patch the grid concerned. Reloads and imports run inside locked,
 * whose counter mBusy keeps the controls disabled and the window open. PanelLoaded_mb delays
 * loading the panelists until their tab is first visited.
 */
#include "invitations/PanelAdminDialog.h"

#include "appenv/MailComponent.h"
#include "datastores/DatabaseX.h"
#include "datastores/SQLDataConnection.h"
#include "files/fg_SaveAs.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/VlmMailApi.h"
#include "host/gui/Grid.h"
#include "invitations/AddEditCustomFields.h"
#include "invitations/MapFieldNames.h"
#include "invitations/WorksheetChoice.h"
#include "invitations/core/MailingListImport.h"
#include "invitations/core/PanelistImport.h"
#include "platform/CommonDialogs.h"
#include "platform/InputBoxEx.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

const QString kCaption = QStringLiteral("Database Administration");
const QLatin1String kCrLf("\r\n");

// Log entries carry the prefix "DatabaseAdminDialog.", which differs from the class name; search
// the log for that one.
QString procedure(const char* name)
{
    return QLatin1String("DatabaseAdminDialog.") + QLatin1String(name);
}

QPushButton* button(const char* name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // then take the Enter key. Switched off, Enter stays with Close, the dialog's default button.
    b->setAutoDefault(false);
    return b;
}

Grid* grid(const char* name, QWidget* parent)
{
    auto* g = new Grid(parent);
    g->setObjectName(QLatin1String(name));
    g->setMinimumSize(420, 260);
    return g;
}

// A tab of the dialog: its grid takes the width, its buttons stand in a column at the right.
void addGridTab(
    QTabWidget& tabs, QWidget* tab, Grid* grid, std::initializer_list<QWidget*> buttons, const QString& title)
{
    auto* column = new QVBoxLayout;
    for (QWidget* w : buttons)
        column->addWidget(w);
    column->addStretch();
    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(grid, 1);
    layout->addLayout(column);
    tabs.addTab(tab, title);
}

// The headings of the survey table manager's columns, by the columns' names in the table; a
// column not named here is headed by its name.
QString managerHeading(const QString& column)
{
    // clang-format off
    static const struct { const char* column; const char* heading; } headings[] = {
        { "survey_name",       "Table Name" },
        { "date_created",      "Date Created" },
        { "num_fields",        "# Fields" },
        { "next_sequence",     "Next Record #" },
        { "VLMVLMAppVer",      "Version" },
        { "VLMVLMAdminEmlAdr", "Administrator Email" },
        { "filename",          "File Name" },
        { "status",            "Status" },
        { "max_responses",     "Maximum Responses" },
        { "project_id",        "Project Id" },
        { "last_updated",      "Last Updated" },
        { "tsv_file",          "TSV File" },
    };
    // clang-format on
    for (const auto& h : headings) {
        // Case is ignored, so a database that reports "NUM_FIELDS" still gets the heading "#
        // Fields".
        if (column.compare(QLatin1String(h.column), Qt::CaseInsensitive) == 0)
            return QLatin1String(h.heading);
    }
    return column;
}

// Columns as wide as their headings and texts and at least the widths given (twips, by column);
// in a grid on the screen that leaves room, the room is shared out so the columns fill the grid.
void fitColumns(Grid& grid, const std::vector<int>& atLeast = {})
{
    if (grid.Cols() == 0)
        return;
    grid.setAutoSizeMode(Grid::AutoSizeColWidth);
    grid.autoSize(0, grid.Cols() - 1);
    // The loop ends at the shorter of the two lists, so a grid may have more columns than minimum
    // widths. With a minimum of 960 twips, a column measured at 1300 keeps its 1300.
    for (int c = 0; c < int(atLeast.size()) && c < grid.Cols(); ++c)
        grid.setColWidth(c, std::max(atLeast[size_t(c)], grid.ColWidth(c)));
    const QTableView* view = grid.view();
    // A grid not yet on the screen has no final viewport width to share out. It keeps the measured
    // widths until showEvent or TabOne1_Switch calls here again.
    if (!view->isVisible())
        return;
    int used = 0; // pixels
    for (int c = 0; c < grid.Cols(); ++c)
        used += grid.colHidden(c) ? 0 : qRound(grid.ColWidth(c) / grid.twipsPerPixel());
    // A pixel of each column's share is kept back, so the widths rounded to pixels never call
    // for a scroll bar.
    const int each = (view->viewport()->width() - used) / grid.Cols() - 1;
    // With a viewport of 600 pixels, 420 of them used and 3 columns, each is 180 / 3 - 1 = 59, and
    // the columns end at 597. Zero or less means there is no room to share, and the measured
    // widths stay.
    if (each <= 0)
        return;
    for (int c = 0; c < grid.Cols(); ++c)
        grid.setColWidth(c, grid.ColWidth(c) + int(each * grid.twipsPerPixel()));
}

// The first widths of the custom field grid's columns.
const std::vector<int> kFieldWidths { 2430, 960 };
const QString kDateCreated = QStringLiteral("date_created");

// The panelist grid's columns wide enough for an id, an address and names, without measuring
// every row of a large panel.
void sizePanelColumns(Grid& grid)
{
    // The entry for column 0 only keeps the index equal to the column number: the loop starts at 1
    // and leaves column 0 alone. From column 6 on, each column gets 1500 twips.
    static const int widths[] = { 0, 1200, 2700, 1500, 1500, 1300 };
    for (int col = 1; col < grid.Cols(); ++col)
        grid.setColWidth(col, col < 6 ? widths[col] : 1500);
}

} // namespace

// C++ initialises members in the order of their declaration, so the class must declare mServices
// before mPrompts, and both before Panel_mo, which is built from them. The prompter in the
// services must not be null, as it is dereferenced here.
PanelAdminDialog::PanelAdminDialog(PanelAdminServices services, QWidget* parent)
    : QDialog(parent)
    , mServices(std::move(services))
    , mPrompts(*mServices.prompter)
    , Panel_mo(mPrompts, mServices.sqlAsk)
{
    setObjectName(QStringLiteral("PanelAdminDialog"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    mTabs = new QTabWidget(this);
    mTabs->setObjectName(QStringLiteral("TabOne1"));

    // Tab 0: the master panel.
    auto* panelTab = new QWidget;
    panelTab->setObjectName(QStringLiteral("ElasticOne1"));
    mMasterPanelGrid = grid("MasterPanelGrid", panelTab);
    // The frame holds the panel tab's buttons and checkbox together, so setControlsEnabled can
    // switch them with one call.
    mPanelistFrame = new QFrame(panelTab);
    mPanelistFrame->setObjectName(QStringLiteral("PanelistFrame"));
    mImportFileButton = button("ImportFileButton", QStringLiteral("Import From File..."), mPanelistFrame);
    mImportEmailButton = button("ImportEmailButton", QStringLiteral("Import Contacts..."), mPanelistFrame);
    mExportButton = button("ExportButton", QStringLiteral("Export Panelists..."), mPanelistFrame);
    mDeletePanelistButton = button("DeletePanelistButton", QStringLiteral("Delete Panelist"), mPanelistFrame);
    mShowFieldsCheckbox = new QCheckBox(QStringLiteral("Show demo fields"), mPanelistFrame);
    mShowFieldsCheckbox->setObjectName(QStringLiteral("ShowFieldsCheckbox"));
    auto* frameLayout = new QVBoxLayout(mPanelistFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*> {
             mImportFileButton, mImportEmailButton, mExportButton, mDeletePanelistButton, mShowFieldsCheckbox })
        frameLayout->addWidget(w);
    frameLayout->addStretch();
    auto* panelLayout = new QHBoxLayout(panelTab);
    panelLayout->addWidget(mMasterPanelGrid, 1);
    panelLayout->addWidget(mPanelistFrame);
    mTabs->addTab(panelTab, QStringLiteral("&Master Panel"));

    // Tab 1: the custom fields.
    auto* fieldTab = new QWidget;
    fieldTab->setObjectName(QStringLiteral("ElasticOne2"));
    mCustomFieldGrid = grid("CustomFieldGrid", fieldTab);
    mCmdAddField = button("CmdAddField", QStringLiteral("Add Field"), fieldTab);
    mCmdEditField = button("CmdEditField", QStringLiteral("Edit Field"), fieldTab);
    mCmdRemoveField = button("CmdRemoveField", QStringLiteral("Remove Field"), fieldTab);
    addGridTab(*mTabs, fieldTab, mCustomFieldGrid, { mCmdAddField, mCmdEditField, mCmdRemoveField },
        QStringLiteral("&Demographic Fields"));

    // Tab 2: the survey table manager.
    auto* tableTab = new QWidget;
    tableTab->setObjectName(QStringLiteral("ElasticOne3"));
    mManagerGrid = grid("ManagerGrid", tableTab);
    mTableDeleteButton = button("TableDeleteButton", QStringLiteral("Delete Table..."), tableTab);
    mRemoveEntryButton = button("RemoveEntryButton", QStringLiteral("Remove Entry"), tableTab);
    mAddDDButton = button("AddDDButton", QStringLiteral("Add Data Dictionary"), tableTab);
    mDropDDButton = button("DropDDButton", QStringLiteral("Delete Dictionary"), tableTab);
    addGridTab(*mTabs, tableTab, mManagerGrid, { mTableDeleteButton, mRemoveEntryButton, mAddDDButton, mDropDDButton },
        QStringLiteral("&Table Management"));

    // The bottom strip.
    mLblImporting = new QLabel(QStringLiteral("Loading Panelists, Please Wait..."), this);
    mLblImporting->setObjectName(QStringLiteral("LblImporting"));
    mLblImporting->hide();
    mProgressBar1 = new QProgressBar(this);
    mProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // The bar counts in thousandths, which loadPanelists relies on when it turns a fraction into a
    // value.
    mProgressBar1->setRange(0, 1000);
    mProgressBar1->hide();
    mCloseButton = new QPushButton(QStringLiteral("Close"), this);
    mCloseButton->setObjectName(QStringLiteral("CloseButton"));
    mCloseButton->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(mLblImporting);
    bottom->addWidget(mProgressBar1, 1);
    bottom->addStretch();
    bottom->addWidget(mCloseButton);
    bottom->addSpacing(200 / 15); // 200 twips from the right edge
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTabs, 1);
    layout->addLayout(bottom);
    resize(820, 480);

    connect(mImportFileButton, &QPushButton::clicked, this, &PanelAdminDialog::ImportFileButton_Click);
    connect(mImportEmailButton, &QPushButton::clicked, this, &PanelAdminDialog::ImportEmailButton_Click);
    connect(mExportButton, &QPushButton::clicked, this, &PanelAdminDialog::ExportButton_Click);
    connect(mDeletePanelistButton, &QPushButton::clicked, this, &PanelAdminDialog::DeletePanelistButton_Click);
    // clicked, unlike toggled, is not sent when code calls setChecked, so only a click can start a
    // reload.
    connect(mShowFieldsCheckbox, &QCheckBox::clicked, this, &PanelAdminDialog::ShowFieldsCheckbox_Click);
    connect(mCmdAddField, &QPushButton::clicked, this, &PanelAdminDialog::CmdAddField_Click);
    connect(mCmdEditField, &QPushButton::clicked, this, &PanelAdminDialog::CmdEditField_Click);
    connect(mCmdRemoveField, &QPushButton::clicked, this, &PanelAdminDialog::CmdRemoveField_Click);
    connect(mTableDeleteButton, &QPushButton::clicked, this, &PanelAdminDialog::TableDeleteButton_Click);
    connect(mRemoveEntryButton, &QPushButton::clicked, this, &PanelAdminDialog::RemoveEntryButton_Click);
    connect(mAddDDButton, &QPushButton::clicked, this, &PanelAdminDialog::AddDDButton_Click);
    connect(mDropDDButton, &QPushButton::clicked, this, &PanelAdminDialog::DropDDButton_Click);
    connect(mCloseButton, &QPushButton::clicked, this, &PanelAdminDialog::CloseButton_Click);
    // Sent for switches made by code as well as by the user, which is why prepare silences the tab
    // widget while it picks the first tab.
    connect(mTabs, &QTabWidget::currentChanged, this, &PanelAdminDialog::TabOne1_Switch);
    // Row changes made while the grids are filled before the dialog is shown are ignored;
    // Form_Load sets the buttons itself at its end.
    connect(mManagerGrid, &Grid::rowColChange, this, [this] {
        if (isVisible())
            UpdateManagerButtons();
    });
}

PanelAdminDialog::~PanelAdminDialog()
{
    // Af_Open leaves the connection open when the dialog ends, so it is closed here.
    Panel_mo.CloseConnection();
}

// A cancelled location prompt and a failed opening both end here without a further message,
// because prepare reports them alike as false.
void PanelAdminDialog::Af_Open(int CurrentTab)
{
    if (!prepare(CurrentTab))
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
}

// Does all of the opening except showing the window: asks for the location, connects, fills the
// grids and selects the tab. False means that the dialog must not be shown.
bool PanelAdminDialog::prepare(int CurrentTab)
{
    LoadPanelOnOpen_mb = false;
    PanelLoaded_mb = false;
    try {
        const QString descriptor = mServices.promptLocation();
        if (descriptor.isEmpty())
            return false;
        if (!Panel_mo.OpenConnection(descriptor))
            return false;
        // Set before Form_Load, which reads it. When the dialog opens on another tab the panelists
        // are not loaded here, and TabOne1_Switch loads them on the first visit to tab 0.
        LoadPanelOnOpen_mb = CurrentTab == 0;
        if (!Form_Load()) {
            // The connection was opened a few lines above, so giving up here has to close it
            // again.
            Panel_mo.CloseConnection();
            return false;
        }
        // The switch to the tab asked for is not a user's switch: tab 0 was loaded (or not) above.
        const QSignalBlocker quiet(mTabs);
        // An index past the last tab is brought back into range: 5 selects tab 2. Only the signals
        // of mTabs itself are blocked; its inner tab bar still turns the page, but TabOne1_Switch
        // does not run.
        mTabs->setCurrentIndex(std::clamp(CurrentTab, 0, 2));
        if (CurrentTab == 2)
            UpdateManagerButtons();
        return true;
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), procedure("Af_Open"));
        Panel_mo.CloseConnection();
        return false;
    }
}

// The survey table manager comes first, because without it the opening is abandoned before time is
// spent on loading panelists. The grids must have been set up by then, as the fill works on their
// headings.
bool PanelAdminDialog::Form_Load()
{
    // Cleared for each opening, so that the first click on "Show demo fields" reloads the
    // panelists.
    DemoLoaded_mb = false;
    App_ShowWaitCursor();
    SetUpGrids();
    // A database whose survey table manager is missing: the table is offered for creation, and
    // without it the dialog is not shown.
    if (!Panel_mo.OfferManagerTable()) {
        App_RestoreCursor();
        return false;
    }
    if (!fillManagerGrid()) {
        App_RestoreCursor();
        return false;
    }
    // Selects the first survey so that the table buttons have a row to act on; row 0 is the
    // heading.
    if (mManagerGrid->Rows() > 1)
        mManagerGrid->select(1, 0, 1, mManagerGrid->Cols() - 1);
    if (LoadPanelOnOpen_mb) {
        mMasterPanelGrid->fillStore([&](GridStore& store) {
            Panel_mo.SetColHeadings(store, false, false);
            Panel_mo.ColHeadingVisibility(store, false);
            Panel_mo.LoadAll(store, mShowFieldsCheckbox->isChecked(), false);
        });
        sizePanelColumns(*mMasterPanelGrid);
        // Tells TabOne1_Switch that the first visit to tab 0 needs no load of its own.
        PanelLoaded_mb = true;
    }
    fillCustomFieldGrid();
    // The grid's row-change handler does nothing before the dialog is visible, so the buttons have
    // to be matched to the selected row here.
    UpdateManagerButtons();
    App_RestoreCursor();
    return true;
}

// Refills the survey grid and translates its headings from column names to readable ones.
// Form_Load abandons the opening when the result is false, while RefreshTab makes no use of it.
bool PanelAdminDialog::fillManagerGrid()
{
    bool filled = false;
    mManagerGrid->fillStore([&](GridStore& store) {
        // Each column is headed by what it holds: the fill heads the columns by their names in
        // the table, which become the headings the administrator reads.
        QStringList headings;
        // Headings from column 1 on are saved and blanked, so that after the fill an empty heading
        // marks a column the fill did not name. Column 0 keeps its "DD Present" throughout.
        for (int c = 0; c < store.cols(); ++c) {
            headings << store.text(0, c);
            if (c > 0)
                store.setText(0, c, QString());
        }
        filled = Panel_mo.FillManagerTable(store);
        // cols() is asked again because the fill may have changed the number of columns. A column
        // now headed "date_created", for example, becomes "Date Created".
        for (int c = 1; c < store.cols(); ++c) {
            const QString column = store.text(0, c);
            if (column.isEmpty()) {
                // value() gives an empty text for a column beyond the saved headings, where at()
                // would need a valid index.
                store.setText(0, c, headings.value(c));
                continue;
            }
            store.setText(0, c, managerHeading(column));
            // A survey whose tables were made without their date says so.
            if (column.compare(kDateCreated, Qt::CaseInsensitive) == 0) {
                for (int row = 1; row < store.rows(); ++row) {
                    if (store.text(row, c).isEmpty())
                        store.setText(row, c, QStringLiteral("Not recorded"));
                }
            }
        }
    });
    fitColumns(*mManagerGrid);
    return filled;
}

void PanelAdminDialog::fillCustomFieldGrid()
{
    mCustomFieldGrid->fillStore([&](GridStore& store) { Panel_mo.FillCustomGrid(store); });
    fitColumns(*mCustomFieldGrid, kFieldWidths);
}

void PanelAdminDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shown, the grids know their widths: the columns fill them.
    fitColumns(*mManagerGrid);
    // The grid of a tab that is not in front is still invisible here and gets only its measured
    // widths; TabOne1_Switch shares out the room when its tab comes up.
    fitColumns(*mCustomFieldGrid, kFieldWidths);
}

void PanelAdminDialog::SetUpGrids()
{
    mMasterPanelGrid->setSelectionMode(Grid::SelectionByRow);
    mMasterPanelGrid->setRows(1);
    mMasterPanelGrid->setFixedRows(1);
    mCustomFieldGrid->setSelectionMode(Grid::SelectionByRow);
    mManagerGrid->setSelectionMode(Grid::SelectionByRow);
    // Both grids head every column: none of their columns is a row header.
    mCustomFieldGrid->setCols(2);
    mCustomFieldGrid->setRows(1);
    mCustomFieldGrid->setFixedRows(1);
    mCustomFieldGrid->setFixedCols(0);
    mCustomFieldGrid->setTextMatrix(0, 0, QStringLiteral("Field Names"));
    mCustomFieldGrid->setTextMatrix(0, 1, QStringLiteral("Default Values"));
    // The first widths, widened where a header would be cut ("Default Values" needs more than
    // 960 twips): with its header row alone the grid measures just the headers.
    fitColumns(*mCustomFieldGrid, kFieldWidths);
    // Seven columns for the seven headings below, which are split at the bar; change the count and
    // the text together.
    mManagerGrid->setCols(7);
    mManagerGrid->setRows(1);
    mManagerGrid->setFixedRows(1);
    mManagerGrid->setFixedCols(0);
    mManagerGrid->setRowTexts(0,
        QString(QStringLiteral("DD Present|Table Name|Date Created|# Fields|Next Record #|Version|Administrator Email"))
            .split(u'|'));
    // The cells of this column hold texts such as "True" and "False". AddDDButton_Click and
    // DropDDButton_Click write them, and UpdateManagerButtons reads them through
    // GridStore::isTrue.
    mManagerGrid->setColDataType(0, GridColumn::DataTypeBoolean);
}

// The state of the Close button is more than looks: closeEvent and reject test it too, so
// disabling it also blocks Esc and the close box.
void PanelAdminDialog::setControlsEnabled(bool enabled)
{
    mCloseButton->setEnabled(enabled);
    mPanelistFrame->setEnabled(enabled);
    mTabs->setEnabled(enabled);
}

// Runs the work with the controls disabled. The counter allows nesting: if work calls locked
// again, mBusy goes 1, 2, 1, 0, and only the step to 0 enables the controls, so an inner call
// cannot unlock the window too early.
void PanelAdminDialog::locked(const std::function<void()>& work)
{
    ++mBusy;
    setControlsEnabled(false);
    try {
        work();
    } catch (...) {
        // A failure must undo the count as well, or the dialog would stay disabled and refuse to
        // close.
        if (--mBusy == 0)
            setControlsEnabled(true);
        // Passed on to the caller, since this method only restores the controls and does not
        // report anything.
        throw;
    }
    if (--mBusy == 0)
        setControlsEnabled(true);
}

void PanelAdminDialog::loadPanelists(bool withProgress)
{
    // Drawing is off while the rows are replaced, and comes back on only after the columns have
    // their widths.
    mMasterPanelGrid->setRedraw(false);
    mLblImporting->show();
    mProgressBar1->setValue(0);
    mProgressBar1->show();
    // LoadAll reports a fraction of the whole, which is scaled to the bar's range: 0.25 becomes
    // 250.
    const std::function<void(double)> progress
        = [this](double fraction) { mProgressBar1->setValue(int(fraction * 1000)); };
    mMasterPanelGrid->fillStore([&](GridStore& store) {
        Panel_mo.SetColHeadings(store, false, false);
        // Without progress an empty std::function is passed, so LoadAll has nothing to call.
        Panel_mo.LoadAll(
            store, mShowFieldsCheckbox->isChecked(), false, withProgress ? progress : std::function<void(double)>());
    });
    sizePanelColumns(*mMasterPanelGrid);
    mLblImporting->hide();
    mProgressBar1->hide();
    mMasterPanelGrid->setRedraw(true);
}

// Reloads the data of one tab under the lock. A negative number stands for the tab in front, which
// the handlers use after changing what the user is looking at; the custom field handlers also name
// tab 0 outright.
void PanelAdminDialog::RefreshTab(int Tab)
{
    if (Tab < 0)
        Tab = mTabs->currentIndex();
    locked([&] {
        switch (Tab) {
        case 0:
            loadPanelists(true);
            break;
        case 1:
            fillCustomFieldGrid();
            break;
        case 2:
            fillManagerGrid();
            UpdateManagerButtons();
            break;
        default:
            break;
        }
    });
}

// Loads the panelists on the first visit to tab 0 and, through PanelLoaded_mb, not on later ones.
// The other two grids were already filled by Form_Load, so here they only need their widths or
// button states.
void PanelAdminDialog::TabOne1_Switch(int tab)
{
    if (tab == 0 && !PanelLoaded_mb) {
        RefreshTab(0);
        sizePanelColumns(*mMasterPanelGrid);
        PanelLoaded_mb = true;
    } else if (tab == 2) {
        UpdateManagerButtons();
    }
    // Shown now, a grid knows its width: its columns fill it.
    if (tab == 1)
        fitColumns(*mCustomFieldGrid, kFieldWidths);
    else if (tab == 2)
        fitColumns(*mManagerGrid);
}

// Matches the four table buttons to the selected survey. It must run after each change of the row,
// of the dictionary cell or of the grid's contents, since the buttons do not follow by themselves.
void PanelAdminDialog::UpdateManagerButtons()
{
    try {
        const int row = mManagerGrid->Row();
        // Neither the heading row nor a row number left from a longer grid names a survey, so all
        // four buttons go off.
        if (row <= 0 || row >= mManagerGrid->Rows()) {
            for (QPushButton* b : { mTableDeleteButton, mRemoveEntryButton, mAddDDButton, mDropDDButton })
                b->setEnabled(false);
            return;
        }
        const bool present = GridStore::isTrue(mManagerGrid->TextMatrix(row, 0));
        // The two dictionary buttons exclude each other: a dictionary can be added only where none
        // is present and deleted only where one is.
        mAddDDButton->setEnabled(!present);
        mDropDDButton->setEnabled(present);
        const GridCellFormat* format = mManagerGrid->store().format(row, 1);
        // The mark of a missing table is the text colour of its name cell, so whatever fills the
        // grid has to keep using the value 255. The has bit is tested first, because foreColor
        // counts only when the cell was given a colour.
        const bool missing = format && (format->has & GridCellFormat::ForeColor) != 0 && format->foreColor == 255;
        // A table that is there can be deleted; one that is missing can only have its entry
        // removed. One of the two buttons is therefore on for each survey row.
        mTableDeleteButton->setEnabled(!missing);
        mRemoveEntryButton->setEnabled(missing);
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), QStringLiteral("UpdateManagerButtons"));
    }
}

// An empty text means that no survey row is selected. The button handlers stop on it, so they do
// not depend on the buttons having been disabled.
QString PanelAdminDialog::GetSelectedTableName() const
{
    const int row = mManagerGrid->Row();
    if (row <= 0 || row >= mManagerGrid->Rows())
        return QString();
    return mManagerGrid->TextMatrix(row, 1);
}

QStringList PanelAdminDialog::PanelFieldNames() const
{
    // The names are read from the heading row, starting at column 2, so a grid of six columns
    // gives four names. The headings must have been loaded before, which runImport takes care of.
    const GridStore& store = mMasterPanelGrid->store();
    QStringList names;
    for (int col = 2; col < store.cols(); ++col)
        names << store.text(0, col);
    return names;
}

// ---- Master Panel ---------------------------------------------------------------------------

void PanelAdminDialog::DeletePanelistButton_Click()
{
    // Ends quietly when nothing is selected or the selection touches the heading row.
    const GridRect selection = mMasterPanelGrid->selection();
    if (selection.row1 < 1 || selection.row2 < 1)
        return;
    const QString answer = InputBoxEx::Af_Open(mPrompts,
        QStringLiteral("Are you sure you want to delete the selected "
                       "panelist(s)?")
            + kCrLf + QStringLiteral("Type YES (in UPPERCASE) in the field below if you wish to continue."),
        QStringLiteral("Delete Panelist(s)"), QString());
    // The comparison is exact: "yes", "Yes" or an empty answer deletes nothing.
    if (answer != QLatin1String("YES"))
        return;
    // The id column is found by its name, so the deletion does not depend on where the column
    // stands in the grid.
    const int idColumn = mMasterPanelGrid->colIndex(QStringLiteral("panel_id"));
    if (idColumn < 0)
        return;
    CoreCollection ids;
    // A selection can run upwards, with row1 below row2 on the screen. Rows 5 to 3 are thus read
    // as 3, 4 and 5, and all the ids are collected before the first panelist is deleted.
    for (int row = std::min(selection.row1, selection.row2); row <= std::max(selection.row1, selection.row2); ++row)
        ids.Add(mMasterPanelGrid->TextMatrix(row, idColumn));
    Panel_mo.DeletePanelists(ids);
    RefreshTab(-1);
}

void PanelAdminDialog::ExportButton_Click()
{
    try {
        const QString file = Prompt_FileSave(
            mPrompts, QStringLiteral("Export to"), QStringLiteral("csv|tsv|txt"), QStringLiteral("csv"), QString());
        // The writer has reported why; the user learns what was not exported, and where.
        if (!file.isEmpty() && !ExportPanelists(file))
            mPrompts.message({ QLatin1String("The panelists were not exported: ") + file
                    + QLatin1String(" could not be written. Choose another name or folder and export them again."),
                QStringLiteral("Export to"), PromptIcon::Warning });
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), QStringLiteral("ExportButton_Click"));
    }
}

// The file name alone decides the separator: "panel.TSV" gets tabs, while csv, txt or any other
// ending gets commas.
bool PanelAdminDialog::ExportPanelists(const QString& FileName)
{
    const QString separator
        = QFileInfo(FileName).suffix().toLower() == QLatin1String("tsv") ? QStringLiteral("\t") : QStringLiteral(",");
    return fg_SaveAs(mMasterPanelGrid->store(), FileName, separator, 0, 1, false);
}

void PanelAdminDialog::ShowFieldsCheckbox_Click()
{
    if (!DemoLoaded_mb) {
        RefreshTab(-1);
        DemoLoaded_mb = true;
    }
    // The checkbox has already changed when clicked arrives, so isChecked() is the user's new
    // choice.
    mMasterPanelGrid->fillStore(
        [&](GridStore& store) { Panel_mo.ColHeadingVisibility(store, mShowFieldsCheckbox->isChecked()); });
}

// The shared frame of all panelist imports. It makes sure the field names are there, builds a
// PanelistImport with the callbacks it needs, and lets the caller's function run it; that function
// returns whether the tab is to be reloaded.
void PanelAdminDialog::runImport(const std::function<bool(PanelistImport&)>& import)
{
    // The panelist grid's headings name the panel's fields; load them when the grid was never
    // filled (the dialog opened on another tab).
    if (mMasterPanelGrid->Cols() < 6)
        mMasterPanelGrid->fillStore([&](GridStore& store) { Panel_mo.SetColHeadings(store, false, false); });
    // The answer is kept until the lock has ended. An import that throws leaves through locked and
    // never reaches the reload.
    bool reload = false;
    locked([&] {
        PanelistImportServices services;
        // The importer calls back here when it needs the mapping. A new dialog is made for each
        // call, and an empty optional tells the importer that the user cancelled.
        services.mapFields = [this](const QStringList& from, const QStringList& to) {
            MapFieldNames dialog(this);
            return dialog.Af_Open(from, to);
        };
        services.importWorkbook
            = [this](const QString& file, MailingListImport& reader) { importWorkbook(file, reader); };
        // PanelFieldNames reads the headings at this moment, so the importer can be made only
        // after the check of the grid's columns above.
        PanelistImport importer(mPrompts, Panel_mo, PanelFieldNames(), services);
        reload = import(importer);
    });
    if (reload)
        RefreshTab(-1);
}

void PanelAdminDialog::AddFileSeperated(const QString& FileName, bool IsTsv)
{
    // A text file's tab is reloaded also after Cancel in the mapping dialog.
    runImport([&](PanelistImport& importer) {
        importer.AddFileSeperated(FileName, IsTsv);
        return true;
    });
}

void PanelAdminDialog::ImportFileButton_Click()
{
    guarded(procedure("ImportFileButton_Click"), [&] {
        const QString file = Prompt_FileOpen(
            mPrompts, QStringLiteral("Select File"), QStringLiteral("tsv|csv|txt|xls|xlsx"), QString());
        // An empty name or one that is not an existing file ends the command without a message.
        if (!file.isEmpty() && QFileInfo(file).isFile())
            ImportFile(file);
    });
}

void PanelAdminDialog::ImportFile(const QString& FileName)
{
    // Upper case makes "list.xlsx" and "LIST.XLSX" the same kind. Any other ending counts as a
    // text file, whose import is followed by a reload in every case.
    const QString ext = QFileInfo(FileName).suffix().toUpper();
    const bool workbook = ext == QLatin1String("XLS") || ext == QLatin1String("XLSX");
    runImport([&](PanelistImport& importer) {
        const PanelistImportResult result = importer.Import(FileName);
        // A workbook's tab is reloaded only when the mapping was confirmed.
        return !workbook || result.mapped;
    });
}

// Called back by PanelistImport through the services when it meets a workbook: the user picks the
// worksheet here and the cells go to the reader. Without a choice the reader gets nothing.
void PanelAdminDialog::importWorkbook(const QString& file, MailingListImport& reader)
{
    const std::optional<WorksheetCells> cells = Worksheet_Choose(
        mPrompts, file, { kPanelistImportTitle, QStringLiteral("No panelist was imported."), 14, 0 });
    if (cells)
        reader.ImportWorksheet(*cells, file, false);
}

void PanelAdminDialog::ImportEmailButton_Click()
{
    guarded(procedure("ImportEmailButton_Click"), [&] {
        // The shared pointer has to live to the end of the block, because session is a plain
        // pointer to the object it holds.
        const QSharedPointer<QObject> sessionObject = mServices.makeMailSession();
        _VlmMailSession* session = VlmMail_cast<_VlmMailSession>(sessionObject);
        // Thrown rather than returned, so that the surrounding guarded deals with a missing
        // session as with other failures.
        if (!session)
            throw AppError(429, QStringLiteral("The mail library made no mail session."));
        const VlmCollection addresses = session->AddressBook();
        // No address book means there is nothing to import, and the panel is left as it was.
        if (!addresses)
            return;
        // The addresses are copied into plain texts before the import takes the lock, so the
        // importer does not deal with the mail library's types.
        QStringList list;
        for (const QVariant& address : *addresses)
            list << address.toString();
        runImport([&](PanelistImport& importer) {
            importer.ImportAddresses(list);
            return true;
        });
    });
}

// ---- Demographic Fields ---------------------------------------------------------------------

int PanelAdminDialog::selectedFieldRow() const
{
    const int row = mCustomFieldGrid->Row();
    // Row 0 is the heading and never a field, so 0 can stand for "no row selected".
    return row > 0 && row < mCustomFieldGrid->Rows() ? row : 0;
}

void PanelAdminDialog::CmdAddField_Click()
{
    AddEditCustomFields dialog(mPrompts, Panel_mo, this);
    if (dialog.Af_Open(QString(), QString(), false)) {
        // The tab in front is reloaded first, then the panelists, whose grid has a column for the
        // new field.
        RefreshTab(-1);
        RefreshTab(0);
    }
}

void PanelAdminDialog::CmdEditField_Click()
{
    const int row = selectedFieldRow();
    if (row == 0) {
        mPrompts.message({ QStringLiteral("No Row Selected"), kCaption, PromptIcon::Warning });
        return;
    }
    AddEditCustomFields dialog(mPrompts, Panel_mo, this);
    // The row supplies the current name and default value as the dialog's starting texts, with
    // true for editing in place of adding. A cancelled edit reloads nothing.
    if (dialog.Af_Open(mCustomFieldGrid->TextMatrix(row, 0), mCustomFieldGrid->TextMatrix(row, 1), true))
        RefreshTab(-1);
}

void PanelAdminDialog::CmdRemoveField_Click()
{
    const int row = selectedFieldRow();
    if (row == 0) {
        mPrompts.message({ QStringLiteral("No Row Selected"), kCaption, PromptIcon::Warning });
        return;
    }
    // The name is copied before the question and the reload, after which the row may hold another
    // field.
    const QString name = mCustomFieldGrid->TextMatrix(row, 0);
    if (mPrompts.message({ QStringLiteral("Warning, All data for column ") + name + QStringLiteral(" will be deleted.")
                + kCrLf + QStringLiteral("Do you wish to proceed?"),
            kCaption, PromptIcon::Warning, PromptButtons::YesNo })
        != PromptAnswer::Yes)
        return;
    // Reached only by an explicit Yes, as closing the question in another way counts as a refusal.
    Panel_mo.RemoveCustomField(name);
    RefreshTab(-1);
    RefreshTab(0);
}

// ---- Table Management -----------------------------------------------------------------------

void PanelAdminDialog::TableDeleteButton_Click()
{
    try {
        const QString table = GetSelectedTableName();
        if (table.isEmpty())
            return;
        const QString answer = InputBoxEx::Af_Open(mPrompts,
            QStringLiteral("WARNING: Deleted Tables can not be recovered. All of the data in the table named '") + table
                + QStringLiteral("' will be lost.  Type YES (in UPPERCASE) in the field below if you wish to "
                                 "continue."),
            QStringLiteral("Table Deletion"), QString());
        // Case matters here as it does for panelists: only "YES" goes on to drop the table.
        if (answer != QLatin1String("YES"))
            return;
        // The grid is reloaded only when the table was really dropped; otherwise its rows still
        // describe the database.
        if (Panel_mo.DropFromManagerTable(table))
            RefreshTab(-1);
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), procedure("DeleteButton_Click"));
    }
}

void PanelAdminDialog::RemoveEntryButton_Click()
{
    const QString table = GetSelectedTableName();
    if (table.isEmpty())
        return;
    // Runs without a question, unlike the deletion of a table: UpdateManagerButtons enables this
    // button only for entries whose table is marked missing.
    Panel_mo.RemoveSurveyEntry(table);
    RefreshTab(-1);
}

void PanelAdminDialog::AddDDButton_Click()
{
    const QString table = GetSelectedTableName();
    if (table.isEmpty())
        return;
    // The row is noted before other windows open, so the result is written to the survey the
    // command began with.
    const int row = mManagerGrid->Row();
    App_ShowWaitCursor();
    try {
        SQLDataConnection store(mPrompts, mServices.sqlAsk);
        // The helper borrows the connection and driver type Panel_mo already has, so it works on
        // the same database without asking for the location again.
        store.SetConnection(Panel_mo.GetConnection(), Panel_mo.GetDriverType());
        const QString dictionary = db_DictionaryTableName(table);
        if (store.DoesTableExist(dictionary)) {
            mPrompts.message({ QStringLiteral("The data dictionary already exists for this questionnaire."),
                QStringLiteral("Existing Table"), PromptIcon::Warning });
        } else {
            std::shared_ptr<Questionnaire> questionnaire;
            // The wait cursor is lifted while the user chooses a questionnaire and put back for
            // the checks, which keeps the calls paired with the restore at the end.
            App_RestoreCursor();
            const bool chosen = mServices.selectQuestionnaire(questionnaire);
            App_ShowWaitCursor();
            // The order of the tests matters: the pointer is checked before it is dereferenced,
            // and the dictionary is created only after the questionnaire has been found to match
            // the table.
            if (chosen && questionnaire && store.DoesQuestionnaireMatchTable(*questionnaire, table)
                && store.CreateDataDictionary(dictionary, *questionnaire)) {
                // Only the changed cell is written instead of reloading the grid. The buttons are
                // then updated by hand, since the row has not changed and would not trigger it.
                mManagerGrid->setTextMatrix(row, 0, QStringLiteral("True"));
                UpdateManagerButtons();
            }
        }
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), QStringLiteral("AddDDButton_Click"));
    }
    // Also reached after an AppError, because the handler above logs it and does not return.
    App_RestoreCursor();
}

void PanelAdminDialog::DropDDButton_Click()
{
    const QString table = GetSelectedTableName();
    if (table.isEmpty())
        return;
    const int row = mManagerGrid->Row();
    App_ShowWaitCursor();
    try {
        SQLDataConnection store(mPrompts, mServices.sqlAsk);
        store.SetConnection(Panel_mo.GetConnection(), Panel_mo.GetDriverType());
        const QString dictionary = db_DictionaryTableName(table);
        // The && makes the drop depend on the answer: DropDDTable is not called unless the user
        // says Yes, and the cell changes only if the drop succeeds.
        if (mPrompts.message({ QStringLiteral("WARNING: This will delete the table named ") + dictionary + kCrLf
                    + QStringLiteral("This table can be recreated using a questionnaire."),
                QStringLiteral("Delete Data Definition Table"), PromptIcon::None, PromptButtons::YesNo })
                == PromptAnswer::Yes
            && store.DropDDTable(dictionary)) {
            mManagerGrid->setTextMatrix(row, 0, QStringLiteral("False"));
            // With "False" in the cell, Delete Dictionary goes off and Add Data Dictionary comes
            // on for the same row.
            UpdateManagerButtons();
        }
    } catch (const AppError& error) {
        Debug_Log(error.number(), error.text(), procedure("DropDDButton_Click"));
    }
    App_RestoreCursor();
}

// ---- Window ---------------------------------------------------------------------------------

void PanelAdminDialog::CloseButton_Click()
{
    // While locked work is running the dialog must stay, because that work still uses its grids
    // and its connection.
    if (busy())
        return;
    accept();
}

void PanelAdminDialog::closeEvent(QCloseEvent* event)
{
    // An ignored close event leaves the window open; without it the close box would end the dialog
    // in the middle of a load or an import.
    if (busy() || !mCloseButton->isEnabled()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void PanelAdminDialog::reject()
{
    // Esc comes straight to reject() and sends no close event, so the same test is needed here.
    if (busy() || !mCloseButton->isEnabled())
        return;
    QDialog::reject();
}
