// The selection of a text control as the text commands (Change Case, switch case, bullets) see
// it: SelStart (0-based), SelLength and SelText, so one command serves a one-line box, a
// multi-line box and the rich-text control alike. The members follow one rule for every control:
// setting SelStart moves the caret there (within the text) and selects nothing,
// setting SelLength selects that many characters from SelStart (up to the end), setting
// SelText replaces the selection and leaves the caret after the new text.
#pragma once

#include <QString>
#include <memory>

class QWidget;

class TextSelection {
public:
    virtual ~TextSelection() = default;

    virtual int SelStart() const = 0;
    virtual void setSelStart(int start) = 0;
    virtual int SelLength() const = 0;
    virtual void setSelLength(int length) = 0;
    // Line breaks in the selection read as the control's lineBreak().
    virtual QString SelText() const = 0;
    virtual void setSelText(const QString& text) = 0;
    virtual QString Text() const = 0;
    // How lines end inside the control's text: CR LF in a text box, LF in the multi-line and
    // rich-text controls.
    virtual QString lineBreak() const = 0;
    virtual QWidget* widget() const = 0;

    // The selection of a QLineEdit, QTextEdit or QPlainTextEdit, or of a widget that implements
    // TextSelection itself; nullptr for any other widget and for nullptr.
    static std::unique_ptr<TextSelection> of(QWidget* control);
};
