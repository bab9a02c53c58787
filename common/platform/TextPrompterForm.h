// The text prompter's window: the text in a scrolling, editable box, Print on the left and OK
// and Cancel on the right. OK keeps the edited text; Cancel and Esc drop the edits. Print asks
// for a printer on the common dialog and prints the whole text, or the selection when the user
// chose so, in the box's font.
#pragma once

#include "host/Prompter.h"

#include <QDialog>

class PrintSurface;
class QPlainTextEdit;
class QPushButton;

class TextPrompterForm final : public QDialog {
    Q_OBJECT
public:
    // Print prints on `printSurface` (not owned; the program's surface over its printer); without
    // one, on a surface made for the one print over the printer the print dialog set up.
    explicit TextPrompterForm(PrintSurface* printSurface = nullptr, QWidget* parent = nullptr);

    // Title, text and size: `height` twips high when the screen is at least that high, else
    // down to 200 twips above the screen's bottom; 5/4 as wide as high. Height 0 keeps the
    // design size.
    void load(const PromptText& text);
    // The box's content with the line breaks of the text the window was opened with (CR LF
    // unless that text used lone LFs).
    QString text() const;

    // Shows the text modally, printing on `printSurface`; the edited text after OK, no value after
    // Cancel.
    static std::optional<QString> edit(const PromptText& text, QWidget* parent, PrintSurface* printSurface);

    // The Print button.
    void printText();

private:
    PrintSurface* mPrintSurface;
    QPlainTextEdit* mField;
    QPushButton* mPrint;
    QPushButton* mOk;
    QPushButton* mCancel;
    QString mLineBreak = QStringLiteral("\r\n");
};
