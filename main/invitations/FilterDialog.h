// "Select Survey Respondents Based on...": the modal dialog in which the user chooses which
// panelists of the master panel go into a master-panel invitation. One sampling option of seven,
// the days and the limit it takes, and with "Include Filter" one statement of rules on the
// panel's custom fields, edited in a grid under the command bar's five tools. The rules are
// PanelFilterRules; OK gives the PanelSample the caller turns into a panel selection, Cancel and
// the close box nothing. The dialog reads no database: the custom fields come in.
#pragma once

#include "host/CoreCollection.h"
#include "invitations/core/PanelFilterRules.h"

#include <QDialog>
#include <optional>

class CommandBar;
class Grid;
class Prompter;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;

class FilterDialog : public QDialog {
    Q_OBJECT
public:
    // `Fields`: the custom fields by name, each item its "|"-joined default values. The messages
    // of OK go to `prompts`.
    FilterDialog(Prompter& prompts, const CoreCollection& Fields, QWidget* parent = nullptr);
    ~FilterDialog() override;

    // Shows the dialog modally; the sample chosen with OK, nothing after Cancel or the close box.
    static std::optional<PanelSample> Af_Open(
        Prompter& prompts, const CoreCollection& Fields, QWidget* parent = nullptr);

    // What OK built; nothing before OK succeeded.
    const std::optional<PanelSample>& sample() const { return mSample; }

    // What the user does, for scripted use and tests.
    void toolClick(const QString& tool);
    void cmdOK_Click();
    void cmdCancel_Click();

    PanelFilterRules& rules() { return mRules; }
    Grid& grid() const { return *mGrid; }
    CommandBar& bar() const { return *mBar; }

private:
    void buildBar();
    void buildGrid();
    void optionChanged(int index);
    void filterClicked();
    void updateBar();
    void showRules();
    void gridClick();
    void gridBeforeEdit(int row, int col, bool* cancel);
    void gridAfterEdit(int row, int col);

    PanelFilterRules mRules;
    std::optional<PanelSample> mSample;
    bool mShowing = false;

    QLabel* mLabel1;
    QComboBox* mCmbCriteria;
    QLineEdit* mTxtDays;
    QLabel* mLblDays;
    QLabel* mLblPanelistNum;
    QLineEdit* mTxtPanelistNum;
    QCheckBox* mChkFilter;
    QMainWindow* mBarWindow;
    CommandBar* mBar;
    Grid* mGrid;
    QPushButton* mOK;
    QPushButton* mCancel;
};
