// The desk calculator bound to a rich-text control: its result is inserted at the caret or
// replaces the selection. Opened on a selection, it first derives a calculation from the
// selected text (numbers separated by commas, blanks or line breaks become a sum), lets the user
// edit it and works it out, so that it opens showing the result.
#pragma once

#include "richtext/CalculatorKeys.h"

#include <QDialog>

class HelpViewer;
class Prompter;
class QLabel;
class QPushButton;
class RichText;

class Calculator final : public QDialog {
    Q_OBJECT
public:
    // Its warnings go to `prompts`, which must outlive it; F1 shows its help in `helpViewer` (not
    // owned).
    Calculator(Prompter& prompts, HelpViewer* helpViewer, QWidget* parent = nullptr);

    // Runs the whole calculator on the control and returns once it has closed and its result,
    // if any, is in the control. A selection of fewer than 15000 characters is offered as a
    // calculation first (the input box); without a selection Replace is disabled.
    static void Af_Open(Prompter& prompts, HelpViewer* helpViewer, RichText& tx, QWidget* parent = nullptr);

    // The buttons of the window; each ends the modal showing.
    void cmdInsert_Click();
    void cmdReplace_Click();
    void cmdCancel_Click();
    // A typed character as the window sees it before its buttons (13 is Enter).
    void typeCharacter(QChar character);

    CalculatorKeys& keys() { return mKeys; }
    QString readout() const;
    QString ResultText;
    bool ReplaceSelection = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void reject() override;

private:
    QPushButton* button(const QString& name, const QString& caption);
    void showReadout();
    // Keys of the buttons and the window: true when the key was the calculator's.
    bool handleKey(QKeyEvent* event);

    Prompter& mPrompts;
    HelpViewer* mHelpViewer;
    CalculatorKeys mKeys;
    QLabel* mReadout = nullptr;
    QPushButton* mInsert = nullptr;
    QPushButton* mReplace = nullptr;
    QPushButton* mCancel = nullptr;
};
