// The "Insert Table Question" dialog: the user picks the shape of a new table (matrix) question
// from twelve pictures in a 4 x 3 grid (fg): one to four sides (answer column groups) by rows,
// and by columns none, a row of category labels, or category labels under group headings. It
// only returns the choice; the designer types the table skeleton. OK, Enter or a double-click on
// a picture takes the current picture; Cancel, Esc and the close box cancel.
#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

class QdInsertTableQuestion : public QDialog {
    Q_OBJECT
public:
    explicit QdInsertTableQuestion(QWidget* parent = nullptr);
    ~QdInsertTableQuestion() override;

    // Shows the dialog modally; on OK the three results are written back and true is returned.
    // After Cancel (or the close box) false is returned and the arguments are left as they were.
    bool Af_Open(int& Sides, bool& SpecifyCategories, bool& SpecifyHeadings);
    // Shows the dialog without waiting (for tests); the results are read with results().
    void OpenTable();

    struct Shape {
        int sides = 0;
        bool categories = false;
        bool headings = false;
    };
    // The kept results (no sides before an OK) and whether the last close was a cancel.
    Shape results() const { return mShape; }
    bool cancelled() const { return mCancelled; }

    // What the user does, for scripted use and tests.
    void cmdOK_Click();
    void cmdCancel_Click();

    QTableWidget& grid() const { return *mGrid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    QTableWidget* mGrid;
    QPushButton* mOK;
    QPushButton* mCancel;
    Shape mShape;
    bool mCancelled = false;
};
