// The "Advanced Branching" dialog: the skip logic of a questionnaire edited as criteria rows of
// a grid (BranchList) under a command bar (BranchingBar) with the tools Add, Insert, Remove,
// Move Up and Move Down; the statement of the current row is read out in the "Expression" frame.
// OK checks the grid (a message and framed cells when something is wrong) and then replaces the
// questionnaire's rules by the grid's; Cancel, Escape and the close box leave the questionnaire
// untouched. The rules themselves are RuleGrid's with the BranchingRules description.
#pragma once

#include "ruleedit/BranchingRules.h"
#include "ruleedit/RuleGrid.h"

#include <QDialog>
#include <memory>

class CommandBar;
class CommandBarTool;
class Grid;
class QFrame;
class QGroupBox;
class QLabel;
class QMainWindow;
class QPushButton;
class Questionnaire;

class BranchingDialog : public QDialog {
    Q_OBJECT
public:
    explicit BranchingDialog(QWidget* parent = nullptr);
    ~BranchingDialog() override;

    // Loads the questionnaire's rules and shows the dialog modally; returns when it has closed.
    // Whether the rules changed shows in the questionnaire (its rules and IsDirty).
    void Af_Open(Questionnaire& questionnaire);
    // Af_Open without showing the window.
    void OpenBranching(Questionnaire& questionnaire);

    // What the user does, for scripted use and tests.
    void BranchingBar_ToolClick(const QString& tool);
    void cmdOK_Click();
    void cmdCancel_Click();

    // Null before the first opening.
    RuleGrid* rules() const { return mRules.get(); }
    Grid& grid() const { return *mGrid; }
    CommandBar& bar() const { return *mBar; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBar();
    void buildGrid();
    // Shows the rule grid: texts, hidden values, shading, frames, the statement text and the
    // tool states.
    void showRules();
    void UpdateBranchingBar();
    void BranchList_Click();
    void BranchList_BeforeEdit(int row, int col, bool* cancel);
    void BranchList_AfterEdit(int row, int col);
    void relayout();

    BranchingRules mFamily;
    std::unique_ptr<RuleGrid> mRules;
    bool mShowing = false;

    QMainWindow* mBarWindow;
    CommandBar* mBar;
    QWidget* mElastic;
    Grid* mGrid;
    QGroupBox* mFrmExp;
    QLabel* mLblExp;
    QFrame* mFrmButtons;
    QPushButton* mOK;
    QPushButton* mCancel;
};
