// The "Insert Page Break" dialog: asks where page breaks go (one at the caret, one before every
// question a skip leads to, or one before every question after the first) and only records the
// answer in TypeOfBreak and Cancelled; the designer reads them after Af_Open and inserts the
// breaks itself. The window has no close box: it closes through OK (Enter), Cancel (Esc) or a
// double-click on an option, which accepts that option at once. It is hidden, not destroyed, so
// the two results stay readable; the designer makes a new dialog for every use.
#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

class InsertBreakDialog : public QDialog {
    Q_OBJECT
public:
    // Where the breaks go.
    enum BreakType : int {
        BreakHere = 1, // at the caret
        BreakBeforeDestinations = 2, // before each question a skip goes to
        BreakBeforeQuestions = 3, // between all questions
    };

    explicit InsertBreakDialog(QWidget* parent = nullptr);
    ~InsertBreakDialog() override;

    // The results, read after Af_Open.
    int TypeOfBreak = BreakHere;
    bool Cancelled = false;

    // Starts at "At current cursor location" and shows the dialog modally; returns once it is
    // hidden.
    void Af_Open();
    // Af_Open without waiting: the dialog is shown and the caller goes on (for tests).
    void OpenBreak();

    // What the user does, for scripted use and tests.
    void OKButton_Click();
    void CancelButton_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void prepare();
    void chooseOption(int type);

    QRadioButton* mOptions[3];
    QPushButton* mOK;
    QPushButton* mCancel;
};
