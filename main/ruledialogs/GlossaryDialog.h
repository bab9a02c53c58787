// The "Glossary (Fieldtally Only)" dialog: the terms, definitions and pictures of a handheld
// survey's glossary file, and the switch that makes the handheld output use it. The questionnaire
// keeps only the file's path and the switch; the terms live in the file, read and written through
// GlossaryRows in file order.
//
// OK writes the grid to the file and then stores the path and the switch in the questionnaire;
// with no file chosen it says so and stores nothing, and a save that fails is told with its
// reason while the dialog stays open with every edit. A cancelled Browse keeps the path and the
// grid. Cancel, Esc and the close box leave the questionnaire and the file untouched.
#pragma once

#include "ruleedit/GlossaryRows.h"

#include <QDialog>

class Grid;
class QCheckBox;
class QLineEdit;
class QPushButton;
class Prompter;
class Questionnaire;

class GlossaryDialog : public QDialog {
    Q_OBJECT
public:
    // Grid columns.
    enum Column : int { ColMark = 0, ColTerm = 1, ColDefinition = 2, ColImages = 3 };

    // Its messages go to `prompts`, which must outlive the dialog.
    explicit GlossaryDialog(Prompter& prompts, QWidget* parent = nullptr);
    ~GlossaryDialog() override;

    // Shows the questionnaire's glossary modally; returns when the dialog has closed.
    void Af_Open(Questionnaire& questionnaire);
    // Af_Open without waiting (for tests).
    void OpenGlossary(Questionnaire& questionnaire);

    // What the user does, for scripted use and tests.
    void OKButton_Click();
    void CancelButton_Click();
    void BrowseButton_Click();
    void AddButton_Click();
    void DeleteButton_Click();
    void GlossaryGrid_CellButtonClick(int row, int col);

    // The grid's terms in grid order.
    QList<GlossaryRow> rows() const;
    Grid& grid() const { return *mGrid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepare(Questionnaire& questionnaire);
    void LoadGlossary();
    bool SaveGlossary();
    void setRows(const QList<GlossaryRow>& rows);
    bool gridKey(QKeyEvent* key);
    void fitColumns();

    Prompter& mPrompts;
    Questionnaire* mQuestionnaire = nullptr;
    QCheckBox* mUse;
    QLineEdit* mFile;
    QPushButton* mBrowse;
    QPushButton* mAdd;
    QPushButton* mDelete;
    Grid* mGrid;
    QPushButton* mOK;
    QPushButton* mCancel;
};
