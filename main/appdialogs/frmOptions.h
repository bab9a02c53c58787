// The Options dialog: the program-wide settings on eight tabs (General, Applications, Database,
// Spelling, Advanced, SPSS, Fieldtally, DO Zedorid). The values and their keys are
// OptionsSettings'; this window shows them, marks a tab changed when the user edits it and saves
// exactly the changed tabs on OK. Cancel and the close box save nothing; what "Default", "Clear
// File List" and the drop-down list buttons did stays done. What belongs to the main window (the
// recent files, the active document window) and the choosers come in as hooks.
#pragma once

#include "appenv/OptionsSettings.h"

#include <QDialog>
#include <array>
#include <functional>

class Prompter;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class SpellingComponent;

struct OptionsDialogHooks {
    // Empties the recent-file list (RecentFiles_Clear); empty: nothing to clear.
    std::function<void()> recentFilesClear;
    // Asks the main window's active document window to re-apply its settings (Af_Update); a
    // window without that operation, or none, is passed over. Empty: nothing is asked.
    std::function<void()> activeWindowUpdate;
    // An existing file the user picks (title, extensions as "txt|csv", "" for any file), "" when
    // cancelled. Empty: Prompt_FileOpen.
    std::function<QString(const QString& title, const QString& extensions)> chooseFile;
    // The same, allowing a new file's name (Prompt_FileOpenOrCreate).
    std::function<QString(const QString& title, const QString& extensions)> chooseFileOrNew;
    // A folder the user picks, "" when cancelled (Shell_BrowseFolder).
    std::function<QString(const QString& title)> chooseFolder;
    // Opens a file with the program the system associates with it (Shell_OpenFile).
    std::function<bool(const QString& path)> openFile;
    // The browser detection and the program search of the settings (File_DetectBrowsers,
    // File_ProgramPath); empty entries get the platform's.
    OptionsSettings::Services settings;
};

class frmOptions final : public QDialog {
    Q_OBJECT
public:
    // `prompts` tells the user what the dialog refuses; the spelling settings are applied to
    // `spelling` (not owned).
    frmOptions(
        Prompter& prompts, SpellingComponent& spelling, OptionsDialogHooks hooks = {}, QWidget* parent = nullptr);
    ~frmOptions() override;

    // Selects the tab (0 to 7) and shows the dialog modally; returns when it closes.
    void Af_Open(int CurrentTab);

    // Whether the user edited the tab since it was loaded.
    bool tabChanged(int tab) const;
    // The values the dialog loaded and, after OK, saved.
    const OptionsSettings& settings() const { return mSettings; }

private:
    void buildGeneral();
    void buildApplications();
    void buildDatabase();
    void buildSpelling();
    void buildAdvanced();
    void buildSpss();
    void buildFieldtally();
    void buildScanner();
    void setVisibility();

    void LoadOptions(int tab);
    // Copies one tab's controls into the settings' values.
    void takeValues(int tab);
    void loadAll();
    void mark(int tab);
    // Connects the control's edit signal to marking its tab (while no load runs).
    template <typename Signal, typename Sender> void marks(Sender* sender, Signal signal, int tab);

    void cmdOK_Click();
    void CmdReset_Click();
    void CmdAddBrowser_Click();
    void CmdRemoveBrowser_Click();
    void CmdAddDropDown_Click();
    void CmdDeleteDropDown_Click();
    void CmdEditDropDown_Click();
    void CmdEditScale_Click();
    // A program file chosen by the user into the box; marks the tab. Any executable file is
    // taken; one that cannot run is refused with a message.
    void chooseProgram(QLineEdit* box, const QString& title, int tab);
    QString pickProgram(const QString& title);
    void chooseInto(QLineEdit* box, const QString& chosen, int tab);
    void updateRecentFiles();
    void updatePostProcessor();
    void updatePocketPc();
    // The device settings are usable when the handheld product is installed or a device folder
    // is named; otherwise the tab says why.
    void updateFieldtallyAvailable();
    void fillAutoDropdowns(const QString& select);

    Prompter& mPrompts;
    OptionsDialogHooks mHooks;
    OptionsSettings mSettings;
    std::array<bool, OptionsSettings::kTabCount> mTabChanged {};
    bool mLoading = false;

    QTabWidget* mTabs = nullptr;
    std::array<QWidget*, OptionsSettings::kTabCount> mPages {};
    // General
    QCheckBox* mChkSurveyHomePage = nullptr;
    QCheckBox* mChkSurveyWizard = nullptr;
    QCheckBox* mChkVodoDodezorWizard = nullptr;
    QCheckBox* mChkLoadLayout = nullptr;
    QCheckBox* mChkRecentFiles = nullptr;
    QComboBox* mLstNumOfEntries = nullptr;
    // Applications
    QButtonGroup* mOptPublisher = nullptr;
    std::array<QRadioButton*, 3> mPublishers {};
    QLineEdit* mTxtPublishWizard = nullptr;
    QLineEdit* mTxtCuteFTPPath = nullptr;
    QLineEdit* mTxtCSSEditor = nullptr;
    QListWidget* mBrowserList = nullptr;
    QPushButton* mCmdRemoveBrowser = nullptr;
    QCheckBox* mChkPostProcessor = nullptr;
    QLineEdit* mTextPostProcessor = nullptr;
    QPushButton* mCmdSelectProcessor = nullptr;
    // Database
    QLineEdit* mTextMaxNumFields = nullptr;
    QListWidget* mStatistics = nullptr;
    QGroupBox* mFrmDbEntSettings = nullptr;
    QLineEdit* mTxtDSN = nullptr;
    QLineEdit* mTxtSchemaName = nullptr;
    QLineEdit* mTxtUserName = nullptr;
    // Spelling
    std::array<QCheckBox*, 5> mSpellingChecks {};
    QComboBox* mDictCombo = nullptr;
    QLineEdit* mTxtCustomDictionary = nullptr;
    QLineEdit* mTxtThesaurus = nullptr;
    // Advanced
    QCheckBox* mChkShowSourceTab = nullptr;
    QCheckBox* mChkShowXMLTab = nullptr;
    QComboBox* mCmbDefaultFont = nullptr;
    QComboBox* mCmbAutoDropDown = nullptr;
    // SPSS
    std::array<QLineEdit*, 5> mSpssBoxes {};
    // Fieldtally
    std::array<QRadioButton*, 2> mDevices {};
    QButtonGroup* mDeviceGroup = nullptr;
    QLineEdit* mTxtPalmPath = nullptr;
    QLineEdit* mTxtPocketPCPath = nullptr;
    QGroupBox* mFrmDefaultDevice = nullptr;
    QLineEdit* mTxtDeviceFolder = nullptr;
    // DO Zedorid
    QLineEdit* mACScannerDirectory = nullptr;
    QLineEdit* mACMOPFile = nullptr;
    QLineEdit* mConfigParamsFile = nullptr;
    std::array<QWidget*, 3> mScannerRows {};
};

// The options dialog on the tab, modal (the main window's services' options).
void AppDialogs_ShowOptions(
    Prompter& prompts, SpellingComponent& spelling, int tab, OptionsDialogHooks hooks, QWidget* parent = nullptr);
