// The question pane ("Question"), docked by the main window as the window of the tool "frmVDQst":
// the text of the question behind the current column of a response grid, which the response-data
// windows write into it (ShowQuestion).
#pragma once

#include <QWidget>

class IQuestion;
class QLabel;
class QPlainTextEdit;

class DatabaseQuestionPane : public QWidget {
    Q_OBJECT
public:
    explicit DatabaseQuestionPane(QWidget* parent = nullptr);
    ~DatabaseQuestionPane() override;

    // The question's text for the column (IQuestion::GetQuestionText), or "[No Question
    // associated with this column]" without a question.
    void ShowQuestion(IQuestion* question, const QString& columnHeading);
    void setQuestionText(const QString& text);
    QString questionText() const;

    // The dock opens the pane wide enough for a line of some forty characters of the question and
    // a few lines high; it is never made narrower than some twenty characters.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Resize();

    QLabel* mLabel;
    QPlainTextEdit* mText;
};
