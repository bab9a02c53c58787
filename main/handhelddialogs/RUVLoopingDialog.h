// The scanner survey's "Question Looping" dialog: one row per question with its type picture,
// indented by its loop depth, and the exit question of each loop start, picked from the list of
// every question and "End". Start Loop, End Current Loop and Remove Loop act on the selected
// question at once (QuestionLoopEditing); there is no Cancel. Every change marks the
// questionnaire changed.
#pragma once

#include <QDialog>
#include <QIcon>
#include <functional>
#include <memory>

class QPushButton;
class QuestionLoopEditing;
class QTableWidget;
class Questionnaire;

class RUVLoopingDialog : public QDialog {
    Q_OBJECT
public:
    // `picture` gives the picture of a question type by its number (QuestionTypeIcon).
    explicit RUVLoopingDialog(std::function<QIcon(int)> picture, QWidget* parent = nullptr);
    ~RUVLoopingDialog() override;

    // Shows the dialog modally for the questionnaire; every change is made to it at once.
    void Af_Open(Questionnaire& questionnaire);
    // Takes the questionnaire and fills the grid (Af_Open calls it; tests that drive the dialog
    // without its modal loop call it themselves).
    void load(Questionnaire& questionnaire);

    bool IsLastQuestion() const;

    // The grid's item roles: the outline level of a row, and its picture's number.
    static constexpr int kOutlineLevelRole = Qt::UserRole + 1;
    static constexpr int kPictureRole = Qt::UserRole + 2;

private:
    class Indent;
    class ExitEditor;

    void UpdateHeadingList();
    void HeadingList_SelChange();
    void showButtons();
    void exitEdited(int row, const QString& text);

    std::function<QIcon(int)> mPicture;
    std::unique_ptr<QuestionLoopEditing> mLoops;
    bool mRefilling = false;
    QTableWidget* mHeadingList;
    QPushButton* mStart;
    QPushButton* mEnd;
    QPushButton* mRemove;
    QPushButton* mOk;
};
