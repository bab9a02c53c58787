// "Database Administration": the modal dialog in which an administrator maintains the respondent
// panel and the survey tables of one enterprise database. Tab 0 lists the master panel's
// panelists (import, export, marking deleted), tab 1 the custom fields (through
// AddEditCustomFields), tab 2 the survey table manager with its tables and data dictionaries. The
// dialog holds its own panel store from opening to closing and lends its connection to the SQL
// response store for the dictionary commands.
//
// While a tab is reloaded or an import runs, the tabs, the buttons and Close are disabled and the
// close box and Esc are refused, so nothing closes the store under a running load or import.
#pragma once

#include "invitations/panel/PanelConnection.h"

#include <QDialog>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Grid;
class Prompter;
class Questionnaire;
class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;

struct PanelAdminServices {
    // Where the dialog and the imports it runs put their questions and messages (not owned).
    Prompter* prompter = nullptr;
    // What the panel store asks: a login when the descriptor's is refused, the survey.
    SqlAsk sqlAsk;
    // The database to open: a connection descriptor, "" after Cancel (the program's: the login dialog).
    std::function<QString()> promptLocation;
    // Lets the user pick and open a questionnaire; false after Cancel.
    std::function<bool(std::shared_ptr<Questionnaire>& questionnaire)> selectQuestionnaire;
    // A new mail session (a VlmMailSession object) for the address book (the program's: the mail
    // library's). Every member is bound.
    std::function<QSharedPointer<QObject>()> makeMailSession;
};

class PanelAdminDialog : public QDialog {
    Q_OBJECT
public:
    explicit PanelAdminDialog(PanelAdminServices services, QWidget* parent = nullptr);
    ~PanelAdminDialog() override;

    // Asks for the database, opens it, loads the dialog on the tab (0, 1 or 2) and shows it
    // modally until it is closed.
    void Af_Open(int CurrentTab);
    // Af_Open without showing: true when the dialog is loaded and ready to be shown.
    bool prepare(int CurrentTab);

    // The text import (tab- or comma-separated), then the tab shown is reloaded.
    void AddFileSeperated(const QString& FileName, bool IsTsv);

    // The file read by its extension ("Import From File..." after the file was chosen).
    void ImportFile(const QString& FileName);
    // The panelist grid written from "Panel Id" on, tab-separated for ".tsv", else comma-separated.
    bool ExportPanelists(const QString& FileName);

    // What the user does, for scripted use and tests.
    void ImportFileButton_Click();
    void ImportEmailButton_Click();
    void ExportButton_Click();
    void DeletePanelistButton_Click();
    void ShowFieldsCheckbox_Click();
    void CmdAddField_Click();
    void CmdEditField_Click();
    void CmdRemoveField_Click();
    void TableDeleteButton_Click();
    void RemoveEntryButton_Click();
    void AddDDButton_Click();
    void DropDDButton_Click();
    void CloseButton_Click();

    void RefreshTab(int Tab);
    void UpdateManagerButtons();
    QString GetSelectedTableName() const;
    // The panel's field names as mapping targets: the panelist grid's headings from "Email" on.
    QStringList PanelFieldNames() const;

    Grid& MasterPanelGrid() const { return *mMasterPanelGrid; }
    Grid& CustomFieldGrid() const { return *mCustomFieldGrid; }
    Grid& ManagerGrid() const { return *mManagerGrid; }
    QTabWidget& TabOne1() const { return *mTabs; }
    PanelConnection& panel() { return Panel_mo; }
    bool busy() const { return mBusy > 0; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    bool Form_Load();
    void SetUpGrids();
    // The survey table manager into its grid, each column headed by what it holds and as wide as
    // its texts; false when the manager could not be read (told already).
    bool fillManagerGrid();
    // The custom fields into their grid, the columns as wide as their texts.
    void fillCustomFieldGrid();
    void TabOne1_Switch(int tab);
    // Disables the controls against a second command while `work` runs (a reload or an import).
    void locked(const std::function<void()>& work);
    void setControlsEnabled(bool enabled);
    void loadPanelists(bool withProgress);
    // An import of the file or addresses, then the reload the import asks for.
    void runImport(const std::function<bool(class PanelistImport&)>& import);
    void importWorkbook(const QString& file, class MailingListImport& reader);
    // The selected data row of the custom field grid, 0 when none.
    int selectedFieldRow() const;

    PanelAdminServices mServices;
    Prompter& mPrompts;
    PanelConnection Panel_mo;
    bool LoadPanelOnOpen_mb = false;
    bool PanelLoaded_mb = false;
    bool DemoLoaded_mb = false;
    int mBusy = 0;

    QTabWidget* mTabs;
    Grid* mMasterPanelGrid;
    Grid* mCustomFieldGrid;
    Grid* mManagerGrid;
    QFrame* mPanelistFrame;
    QPushButton* mImportFileButton;
    QPushButton* mImportEmailButton;
    QPushButton* mExportButton;
    QPushButton* mDeletePanelistButton;
    QCheckBox* mShowFieldsCheckbox;
    QPushButton* mCmdAddField;
    QPushButton* mCmdEditField;
    QPushButton* mCmdRemoveField;
    QPushButton* mTableDeleteButton;
    QPushButton* mRemoveEntryButton;
    QPushButton* mAddDDButton;
    QPushButton* mDropDDButton;
    QLabel* mLblImporting;
    QProgressBar* mProgressBar1;
    QPushButton* mCloseButton;
};
