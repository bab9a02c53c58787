// The list dialog's window: a picture, the list of choices and OK and Cancel. It opens as wide
// as its longest choice (at least 15 "W" wide) and as high as its choices, up to 0.8 of the
// main window's height, after which the list scrolls. OK or a double-click takes the selected
// item; Cancel or Esc takes none.
#pragma once

#include "host/Prompter.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class ListDialogForm final : public QDialog {
    Q_OBJECT
public:
    explicit ListDialogForm(QWidget* parent = nullptr);

    // Shows the list's title, picture and choices with its current item selected, and sizes
    // the window to them.
    void load(const PromptList& list);
    // What the user chose; position 0 and "" until OK with an item selected.
    PromptChoice choice() const { return mChoice; }

    // Loads the list, shows the window modally with the normal pointer, and returns the choice.
    static PromptChoice choose(const PromptList& list, QWidget* parent);

public slots:
    void accept() override;
    void reject() override;

private:
    void sizeToChoices();

    QLabel* mPicture;
    QListWidget* mList;
    QPushButton* mOk;
    QPushButton* mCancel;
    PromptChoice mChoice;
};
