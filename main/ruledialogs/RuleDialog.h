// The window every rule grid of the family shares: the criteria rows of a grid under a command
// bar with the tools Add, Insert, Remove, Move Up and Move Down, the statement of the current row
// read out in the "Expression" frame, and OK and Cancel. OK checks the grid (a message and
// framed cells when something is wrong) and then replaces the questionnaire's statements by the
// grid's; Cancel, Escape and the close box leave the questionnaire untouched. What sets one
// member apart (its columns, lists, checks, loading and saving) is its RuleFamily; a member's
// window adds its own names and, where it has them, what its cell buttons do.
#pragma once

#include "ruleedit/RuleFamily.h"
#include "ruleedit/RuleGrid.h"

#include <QDialog>
#include <memory>

class CommandBar;
class Prompter;
class Grid;
class QFrame;
class QGroupBox;
class QLabel;
class QMainWindow;
class QPushButton;
class Questionnaire;

class RuleDialog : public QDialog {
    Q_OBJECT
public:
    // The object names of the window, its command bar and its grid.
    struct Names {
        QString window;
        QString bar;
        QString grid;
    };

    ~RuleDialog() override;

    // The questionnaire's statements into the grid, without showing the window.
    void openRules(Questionnaire& questionnaire);
    // openRules, then the dialog shown modally; returns when it has closed. Whether the
    // statements changed shows in the questionnaire (its statements and IsDirty).
    void openModal(Questionnaire& questionnaire);

    // What the user does, for scripted use and tests.
    void toolClick(const QString& tool);
    void cmdOK_Click();
    void cmdCancel_Click();

    // Null before the first opening.
    RuleGrid* rules() const { return mRules.get(); }
    const RuleFamily& family() const { return *mFamily; }
    Grid& grid() const { return *mGrid; }
    CommandBar& bar() const { return *mBar; }

protected:
    // The grid's messages go to `prompts`, which must outlive the dialog.
    RuleDialog(Prompter& prompts, std::unique_ptr<RuleFamily> family, const Names& names, QWidget* parent);

    // The grid's cell button of the open edit was clicked; nothing unless the member has one.
    virtual void cellButtonClick(int row, int col);
    // Shows the rule grid: texts, hidden values, shading, frames, the statement text and the
    // tool states.
    void showRules();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBar();
    void buildGrid(const QString& name);
    void updateBar();
    void gridClick();
    void gridBeforeEdit(int row, int col, bool* cancel);
    void gridAfterEdit(int row, int col);
    void relayout();

    Prompter& mPrompts;
    std::unique_ptr<RuleFamily> mFamily;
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
