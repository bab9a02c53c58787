// The "Insert Library Question" dialog: the user picks a question library, narrows its questions
// by a keyword, previews one as a survey page and inserts it with OK as styled text at the caret
// of the designer's text, where the next parse makes it a question. The libraries and the keyword
// filter are QuestionLibraries'; each list item keeps its own question. The dialog is hidden, not
// destroyed, between uses, so the keyword stays in its box.
#pragma once

#include "ruledialogs/IHtmlPreview.h"
#include "ruleedit/QuestionLibraries.h"

#include <QDialog>
#include <functional>
#include <memory>

class Prompter;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class RichText;
struct QuestionnaireOpening;

class LibraryDialog : public QDialog {
    Q_OBJECT
public:
    // Makes the preview control inside the dialog (the program's: makeLibraryBrowserPreview).
    using PreviewMaker = std::function<std::unique_ptr<IHtmlPreview>(QWidget* parent)>;

    // Its messages go to `prompts`, which must outlive the dialog; the libraries are opened with
    // `opening`.
    LibraryDialog(Prompter& prompts, std::shared_ptr<const QuestionnaireOpening> opening, QWidget* parent,
        const PreviewMaker& makePreview);
    ~LibraryDialog() override;

    // With the caret of the target in a table: "Can not insert question into table" and no
    // dialog. Otherwise opens the libraries and shows the dialog modally; OK inserts the chosen
    // question at the target's caret.
    void Af_Open(RichText& target);
    // Af_Open without waiting; false when the caret is in a table (for tests).
    bool OpenLibrary(RichText& target);

    // What the user does, for scripted use and tests.
    void cmbLibraries_Click(int index);
    void TxtKeyword_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

    const QuestionLibraries& libraries() const { return mLibraries; }
    QListWidget& questionList() const { return *mList; }

private:
    // Everything Af_Open does before the dialog shows; false when the caret is in a table.
    bool prepare(RichText& target);
    void previewSelected();
    // The item's question; null when no item is chosen.
    const QuestionLibraries::Item* selectedItem() const;
    void showItems(const QList<QuestionLibraries::Item>& items);

    Prompter& mPrompts;
    std::shared_ptr<const QuestionnaireOpening> mOpening;
    QuestionLibraries mLibraries;
    int mCurrent = -1; // the current library's position, -1 for none
    QList<QuestionLibraries::Item> mItems;
    RichText* mTarget = nullptr;

    QComboBox* mCombo;
    QLineEdit* mKeyword;
    QListWidget* mList;
    std::unique_ptr<IHtmlPreview> mPreview;
    QPushButton* mOK;
    QPushButton* mCancel;
};
