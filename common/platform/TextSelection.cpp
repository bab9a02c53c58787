/*
 * Gives the Qt edit widgets one common selection interface, whatever cursor model each of them
 * has. TextSelection::of() looks at a widget's actual class and wraps it in a matching adapter,
 * which holds a bare pointer and so must not outlive the widget. The adapters for Qt's widgets
 * keep no selection state: each call reads or moves the widget's own cursor. A caller that selects
 * a range sets the start first and the length second, because setting the start drops the
 * selection.
 */
#include "platform/TextSelection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <type_traits>

namespace {

class LineEditSelection final : public TextSelection {
public:
    explicit LineEditSelection(QLineEdit* e)
        : mEdit(e)
    {
    }
    int SelStart() const override
    {
        // selectionStart() is -1 when nothing is selected, so the caret's position stands in for
        // it.
        return mEdit->hasSelectedText() ? mEdit->selectionStart() : mEdit->cursorPosition();
    }
    void setSelStart(int start) override { mEdit->setCursorPosition(std::clamp(start, 0, int(mEdit->text().size()))); }
    int SelLength() const override { return mEdit->hasSelectedText() ? mEdit->selectionLength() : 0; }
    void setSelLength(int length) override
    {
        // The start is read before the selection changes, as both branches below replace it. In a
        // text of 10 characters with the start at 7, a length of 5 is cut to 3; a negative length
        // becomes 0 and leaves a plain caret.
        const int start = SelStart();
        const int n = std::clamp(length, 0, int(mEdit->text().size()) - start);
        if (n == 0)
            mEdit->setCursorPosition(start);
        else
            mEdit->setSelection(start, n);
    }
    QString SelText() const override { return mEdit->selectedText(); }
    // insert() deletes the selected text first and obeys the box's validator and maximum length.
    // Read-only is not tested here; pastePlain() and clear() do that before they call.
    void setSelText(const QString& text) override { mEdit->insert(text); }
    QString Text() const override { return mEdit->text(); }
    QString lineBreak() const override { return QStringLiteral("\r\n"); }
    QWidget* widget() const override { return mEdit; }
    bool readOnly() const override { return mEdit->isReadOnly(); }
    void undo() override { mEdit->undo(); }
    void redo() override { mEdit->redo(); }
    void cut() override { mEdit->cut(); }
    void copy() const override { mEdit->copy(); }
    void paste() override { mEdit->paste(); }
    void selectAll() override { mEdit->selectAll(); }

private:
    QLineEdit* mEdit;
};

// QTextEdit and QPlainTextEdit: both keep their text in a QTextDocument reached by a cursor.
template <typename Edit> class DocumentSelection final : public TextSelection {
public:
    explicit DocumentSelection(Edit* e)
        : mEdit(e)
    {
    }
    int SelStart() const override { return mEdit->textCursor().selectionStart(); }
    void setSelStart(int start) override
    {
        // textCursor() returns a copy, so the move shows in the widget only once the cursor is set
        // back.
        QTextCursor c = mEdit->textCursor();
        c.setPosition(std::clamp(start, 0, length()));
        mEdit->setTextCursor(c);
    }
    int SelLength() const override
    {
        const QTextCursor c = mEdit->textCursor();
        return c.selectionEnd() - c.selectionStart();
    }
    void setSelLength(int length) override
    {
        // The first setPosition() brings anchor and caret together at the start, the second moves
        // the caret alone. With 2 to 6 selected, a length of 3 selects 2 to 5. Without the first
        // step the old anchor would remain.
        QTextCursor c = mEdit->textCursor();
        const int start = c.selectionStart();
        c.setPosition(start);
        c.setPosition(std::clamp(start + std::max(length, 0), start, this->length()), QTextCursor::KeepAnchor);
        mEdit->setTextCursor(c);
    }
    QString SelText() const override
    {
        // Qt marks breaks in selectedText() with U+2029 and U+2028. Each is swapped for a single
        // LF, so the text stays as long as SelLength() says.
        QString s = mEdit->textCursor().selectedText();
        s.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
        return s;
    }
    void setSelText(const QString& text) override
    {
        // Inserting through the cursor replaces its selection and leaves it after the new text;
        // setting it back puts the widget's caret there.
        QTextCursor c = mEdit->textCursor();
        c.insertText(text);
        mEdit->setTextCursor(c);
    }
    QString Text() const override { return mEdit->toPlainText(); }
    QString lineBreak() const override { return QStringLiteral("\n"); }
    QWidget* widget() const override { return mEdit; }
    bool readOnly() const override { return mEdit->isReadOnly(); }
    void undo() override { mEdit->undo(); }
    void redo() override { mEdit->redo(); }
    void cut() override { mEdit->cut(); }
    void copy() const override { mEdit->copy(); }
    void paste() override { mEdit->paste(); }
    void selectAll() override { mEdit->selectAll(); }
    // A QPlainTextEdit keeps no formats of its own.
    bool hasCharFormat() const override { return std::is_same_v<Edit, QTextEdit>; }
    QTextCharFormat charFormat() const override
    {
        return hasCharFormat() ? mEdit->currentCharFormat() : QTextCharFormat();
    }
    void mergeCharFormat(const QTextCharFormat& format) override
    {
        // Both widget classes have this function, so the line compiles for either; the test keeps
        // plain-text boxes and read-only ones unchanged.
        if (hasCharFormat() && !readOnly())
            mEdit->mergeCurrentCharFormat(format);
    }

private:
    // characterCount() includes the document's closing paragraph mark: an empty document counts 1,
    // which gives length 0 here.
    int length() const { return mEdit->document()->characterCount() - 1; }
    Edit* mEdit;
};

// A widget that is a TextSelection itself, reached without taking ownership.
class ForwardingSelection final : public TextSelection {
public:
    explicit ForwardingSelection(TextSelection* s)
        : mSel(s)
    {
    }
    int SelStart() const override { return mSel->SelStart(); }
    void setSelStart(int start) override { mSel->setSelStart(start); }
    int SelLength() const override { return mSel->SelLength(); }
    void setSelLength(int length) override { mSel->setSelLength(length); }
    QString SelText() const override { return mSel->SelText(); }
    void setSelText(const QString& text) override { mSel->setSelText(text); }
    QString Text() const override { return mSel->Text(); }
    QString lineBreak() const override { return mSel->lineBreak(); }
    QWidget* widget() const override { return mSel->widget(); }
    bool readOnly() const override { return mSel->readOnly(); }
    void undo() override { mSel->undo(); }
    void redo() override { mSel->redo(); }
    void cut() override { mSel->cut(); }
    void copy() const override { mSel->copy(); }
    void paste() override { mSel->paste(); }
    void selectAll() override { mSel->selectAll(); }
    bool hasCharFormat() const override { return mSel->hasCharFormat(); }
    QTextCharFormat charFormat() const override { return mSel->charFormat(); }
    void mergeCharFormat(const QTextCharFormat& format) override { mSel->mergeCharFormat(format); }

private:
    TextSelection* mSel;
};

} // namespace

void TextSelection::pastePlain()
{
    if (readOnly())
        return;
    // The text is empty when the clipboard holds none, for instance only a picture; the selection
    // is then kept instead of being deleted.
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty())
        setSelText(text);
}

void TextSelection::clear()
{
    if (!readOnly() && SelLength() > 0)
        setSelText(QString());
}

std::unique_ptr<TextSelection> TextSelection::of(QWidget* control)
{
    if (!control)
        return nullptr;
    // Tried before the Qt classes, so a widget that derives from one of them and also implements
    // TextSelection answers for itself.
    if (auto* own = dynamic_cast<TextSelection*>(control))
        return std::make_unique<ForwardingSelection>(own);
    if (auto* e = qobject_cast<QLineEdit*>(control))
        return std::make_unique<LineEditSelection>(e);
    if (auto* e = qobject_cast<QTextEdit*>(control))
        return std::make_unique<DocumentSelection<QTextEdit>>(e);
    if (auto* e = qobject_cast<QPlainTextEdit*>(control))
        return std::make_unique<DocumentSelection<QPlainTextEdit>>(e);
    return nullptr;
}
