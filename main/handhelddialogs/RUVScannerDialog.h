// The scanner survey settings dialog: a questionnaire's scanner settings (ACScannerProperties) on
// the tabs "General", "Trigger Options" and "Panelist", with the list files made, picked and
// edited in the List Builder. OK stores every value into the questionnaire's settings object,
// marks the questionnaire changed and names its response table; Cancel and the close box store
// nothing. Its rules are ScannerSettingsRules.
#pragma once

#include "handhelddialogs/ListFileDialogs.h"

#include <QDialog>
#include <QList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class ACScannerProperties;
class ListBuilderDefinition;
class Prompter;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class Questionnaire;

class RUVScannerDialog : public QDialog {
    Q_OBJECT
public:
    // The four kinds of list file.
    enum ListKind { UpcList = 0, CodebookList = 1, StoreList = 2, PanelistList = 3 };

    struct Services {
        ListFileDialogs dialogs;
        // Opens the List Builder on the file under the definition and gives back the name it
        // holds when it closes. Empty: the List Builder over the dialogs above.
        std::function<QString(QWidget* owner, const QString& fileName, ListBuilderDefinition& definition)> editList;
    };

    // The common file dialogs and the List Builder. The dialog's questions and messages, and the
    // List Builder's it opens, go to `prompter`.
    explicit RUVScannerDialog(Prompter& prompter, QWidget* parent = nullptr);
    RUVScannerDialog(Prompter& prompter, Services services, QWidget* parent);
    ~RUVScannerDialog() override;

    // Shows the questionnaire's settings on the tab (0 to 2) modally; the outcome is in the
    // questionnaire when it returns.
    void Af_Open(Questionnaire& questionnaire, int tab);
    // Af_Open's work without showing the dialog.
    void openSettings(Questionnaire& questionnaire, int tab);

    void Load_Settings();
    void Save_Settings();
    void ConfigureGeneralOptions();
    void ConfigureEditButtons();

    // What the user does, for scripted use and tests.
    void listNew(ListKind kind);
    void listBrowse(ListKind kind);
    void listEdit(ListKind kind);
    void cmdGenerate_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QTabWidget& tabs() const { return *mTabs; }

private:
    struct ListControls {
        QLineEdit* name = nullptr;
        QPushButton* newButton = nullptr;
        QPushButton* browse = nullptr;
        QPushButton* edit = nullptr;
        const char* newHandler = nullptr;
        const char* browseHandler = nullptr;
        const char* editHandler = nullptr;
    };

    QWidget* buildGeneral();
    QWidget* buildTrigger();
    QWidget* buildPanelist();
    QWidget* listRow(ListKind kind, const char* box, const char* newName, const char* browseName, const char* editName);
    void applyTriggerRules();
    static std::optional<int> selected(const QList<QRadioButton*>& group);
    static void select(const QList<QRadioButton*>& group, int code);
    static std::unique_ptr<ListBuilderDefinition> definition(ListKind kind);

    Prompter& mPrompts;
    Services mServices;
    Questionnaire* mQuestionnaire = nullptr;
    std::shared_ptr<ACScannerProperties> mSettings;

    QTabWidget* mTabs;
    QLineEdit* mSurveyID;
    QPushButton* mGenerate;
    QComboBox* mLanguage;
    QDateEdit* mActivationDate;
    QLabel* mExpirationLabel;
    QDateEdit* mExpirationDate;
    QLineEdit* mTitle;
    QList<QRadioButton*> mSurveyType;
    QWidget* mCriteriaBox; // the label "Expiration Criteria" with its options
    QList<QRadioButton*> mCriteria;
    QLabel* mOccurrencesLabel;
    QSpinBox* mOccurrences;
    QList<QRadioButton*> mTrigger;
    QWidget* mPopupBox; // the label "Pop-up Point" with its options
    QList<QRadioButton*> mPopupPoint;
    QListWidget* mMop;
    QList<QRadioButton*> mPanelists;
    std::array<ListControls, 4> mLists;
    QPushButton* mOK;
    QPushButton* mCancel;
};
