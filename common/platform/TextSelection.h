// The selection of a text control as the text commands (Change Case, switch case, bullets) see
// it: SelStart (0-based), SelLength and SelText, so one command serves a one-line box, a
// multi-line box and the rich-text control alike. The members follow one rule for every control:
// setting SelStart moves the caret there (within the text) and selects nothing,
// setting SelLength selects that many characters from SelStart (up to the end), setting
// SelText replaces the selection and leaves the caret after the new text.
#pragma once

#include <QString>
#include <QTextCharFormat>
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

    // The edit commands. Each does nothing where the control cannot do it: a read-only control
    // changes nothing, and there may be nothing to undo, redo, copy or paste.
    virtual bool readOnly() const = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void cut() = 0;
    virtual void copy() const = 0;
    // The clipboard's contents, formatted where the control keeps formats.
    virtual void paste() = 0;
    virtual void selectAll() = 0;
    // The clipboard's text replaces the selection, without any formatting.
    void pastePlain();
    // Deletes the selection.
    void clear();

    // The character format: that of the selection (at a caret, of the text typed next). A
    // control of plain text only has none: charFormat() is empty and a merge changes nothing.
    virtual bool hasCharFormat() const { return false; }
    virtual QTextCharFormat charFormat() const { return QTextCharFormat(); }
    // The properties the format sets are given to the selection; the others stay.
    virtual void mergeCharFormat(const QTextCharFormat& format) { (void)format; }

    // The selection of a QLineEdit, QTextEdit or QPlainTextEdit, or of a widget that implements
    // TextSelection itself; nullptr for any other widget and for nullptr.
    static std::unique_ptr<TextSelection> of(QWidget* control);
};
