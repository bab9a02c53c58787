// The AutoCorrect options dialog: the capitalization and autoformat switches and the list of
// replacement pairs that the spelling checker applies while the user types. OK stores the
// switches, writes the pairs when they changed and has the engine load everything again.
// Opening it without a pair file writes the default pairs at once (even when the user then
// cancels).
#pragma once

#include <QDialog>

class Grid;
class Prompter;
class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmAutoCorrect : public QDialog {
    Q_OBJECT
public:
    // Its warnings go to `prompts`, which must outlive it.
    explicit frmAutoCorrect(Prompter& prompts, QWidget* parent = nullptr);

    // The controls, by the names the dialog gives them.
    QTabWidget* TabOne1 = nullptr;
    QCheckBox* chkCapitalization = nullptr;
    QCheckBox* chkCapitalizeDays = nullptr;
    QCheckBox* chkReplaceText = nullptr;
    QFrame* Frame_ReplaceText = nullptr;
    QLineEdit* txtReplace = nullptr;
    QLineEdit* txtWith = nullptr;
    Grid* AutoCorrectGrid = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QCheckBox* chkUseSuggFromSpellCheck = nullptr;
    QCheckBox* chkReplaceQuotes = nullptr;
    QCheckBox* chkReplaceFractions = nullptr;
    QCheckBox* chkReplaceDash = nullptr;
    QCheckBox* chkReplaceMarks = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The row the editor works on; -1 for none.
    int currentRow() const { return mCurrentRow; }
    bool pairsChanged() const { return mPairsChanged; }

private:
    Prompter& mPrompts;
    void formLoad();
    void fillGrid();
    void addDefaultPairs();
    void savePairs();
    void editorRule();
    void selectRow(int row);
    void setCurrentRow(int row);
    void sortRows();
    int findRow(const QString& word) const;
    void refuseUnstorable(QLineEdit* box, const QString& before);
    void cmdAddClick();
    void cmdDeleteClick();
    void cmdOKClick();

    int mCurrentRow = -1;
    bool mPairsChanged = false;
    bool mSettingRow = false;
    QString mReplaceBefore;
    QString mWithBefore;
};
