// The "Edit Validation Messages" dialog: the nine message templates a questionnaire's survey
// pages show when an answer fails a check, one labelled box each. OK writes the nine boxes under
// their keys (a missing key is added, a questionnaire without templates gets them) and marks the
// questionnaire changed, even without an edit; other keys stay. Defaults fills the boxes with the
// templates a new questionnaire gets in the default language; the questionnaire changes only at
// OK. Cancel, Esc and the close box write nothing. Only the width can be changed.
#pragma once

#include <QDialog>
#include <QList>

class Prompter;
class QLineEdit;
class QPushButton;
class Questionnaire;
class TextDictionary;

class ValidationMessageDialog : public QDialog {
    Q_OBJECT
public:
    // The keys, labels and boxes, top to bottom.
    struct Template {
        const char* key;
        const char* label;
        const char* box;
    };
    static const QList<Template>& Templates();
    // The dialog's height in pixels (5835 twips).
    static constexpr int kFixedHeight = 389;

    // What the defaults' reading tells the user goes to the prompter.
    explicit ValidationMessageDialog(Prompter& prompts, QWidget* parent = nullptr);
    ~ValidationMessageDialog() override;

    // Shows the questionnaire's templates modally; returns when the dialog has closed.
    void Af_Open(Questionnaire& questionnaire);
    // Af_Open without waiting (for tests).
    void OpenMessages(Questionnaire& questionnaire);

    void OKButton_Click();
    void CancelButton_Click();
    void ResetButton_Click();

    // The box of the key.
    QLineEdit* box(const QString& key) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void prepare(Questionnaire& questionnaire);
    // Each box gets the dictionary's item of its key; a key it lacks (or no dictionary) an
    // empty box.
    void LoadMessages(const TextDictionary* messages);

    Prompter& mPrompts;
    Questionnaire* mQuestionnaire = nullptr;
    QList<QLineEdit*> mBoxes;
    QPushButton* mReset;
    QPushButton* mOK;
    QPushButton* mCancel;
};
