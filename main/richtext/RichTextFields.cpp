// The fields of the rich-text control, over its document's field set (RichTextFieldSet.h): a
// field inserted at the selection, the field at the caret, and the field's values by name.
#include "richtext/RichTextFields.h"

#include "richtext/RichText.h"

#include "richtext/RichTextDocument.h"
#include "richtext/RichTextPlainText.h"
#include "richtext/RichTextProperties.h"
#include "richtext/RichTextSelectionFormats.h"

#include <QTextBlock>

using RichTextProperties::fieldOf;
using RichTextProperties::nextFieldId;
using RichTextProperties::plainTextFormat;
using RichTextProperties::withoutField;
namespace P = RichTextProperties;

// The field set is bound to the document the control has at this moment, and the control and
// formats are kept by reference, so all of them must outlive this object.
RichTextFields::RichTextFields(
    RichText& control, RichTextSelectionFormats& formats, std::function<void(const QTextCursor&)> afterEdit)
    : mControl(control)
    , mFormats(formats)
    , mAfterEdit(std::move(afterEdit))
    , mSet(*control.document())
{
}

int RichTextFields::FieldInsert(const QString& text)
{
    QString content = text;
    // Done before the loop so that a Windows line end gives one space: "a\r\nb" becomes "a b", not
    // "a" and "b" with two spaces between.
    content.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : content)
        if (c.unicode() < 32 || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u' ';
    // Leaves before the selection is touched, so an empty text deletes nothing.
    if (content.isEmpty())
        return 0;
    QTextCursor cursor = mControl.selectionCursor();
    cursor.beginEditBlock();
    // The typing format is read while the selection still stands, since the next step removes it.
    const QTextCharFormat typing = mFormats.typing(mControl.SelStart(), mControl.SelLength());
    RichTextPlainText::removeSelection(cursor);
    // Without stripping, a field inserted while the caret is inside another would inherit that
    // field's values.
    QTextCharFormat format = withoutField(plainTextFormat(typing, mControl.document(), cursor.position()));
    const int id = nextFieldId(*mControl.document());
    format.setProperty(P::FieldId, id);
    // Kind 0 is a field without a link. setFieldKind and setFieldData turn it into a hyperlink
    // later.
    format.setProperty(P::FieldKind, 0);
    cursor.insertText(content, format);
    cursor.endEditBlock();
    // Called once the edit block is closed, so the callback meets the finished text.
    mAfterEdit(cursor);
    mSet.setCurrent(id);
    return id;
}

int RichTextFields::FieldAtCaret() const
{
    const int position = mControl.SelStart();
    // At the very end of the text no character follows the caret, and position + 1 below would lie
    // outside it.
    if (position >= mControl.TextLength())
        return 0;
    // At the end of a paragraph or of a table cell the next character belongs to what follows.
    const QChar next = mControl.document()->characterAt(position);
    if (next == QChar::ParagraphSeparator || next == QChar(0xfdd0) || next == QChar(0xfdd1))
        return 0;
    QTextCursor cursor(mControl.document());
    // A cursor reports the format of the character before it, so it is put one past the character
    // at the caret. With the caret at 7, position 8 gives the format of character 7.
    cursor.setPosition(position + 1);
    return fieldOf(cursor.charFormat());
}

QString RichTextFields::FieldText(int id) const
{
    // The span's document positions are used as indexes into Text(), which therefore has to keep
    // one character for each position, pictures and paragraph ends included.
    const RichTextFieldSet::Span span = mSet.span(id);
    return span.start < 0 ? QString() : mControl.Text().mid(span.start, span.end - span.start);
}

QString RichTextFields::FieldData(int id) const
{
    return mSet.property(id, P::FieldData).toString();
}

void RichTextFields::setFieldData(int id, const QString& data)
{
    // On a hyperlink field this also changes the link's address.
    mSet.setProperty(id, P::FieldData, data);
}

int RichTextFields::FieldKind(int id) const
{
    // An id no field has gives 0, the same as a newly inserted field.
    return mSet.property(id, P::FieldKind).toInt();
}

void RichTextFields::setFieldKind(int id, int kind)
{
    // Setting FieldHyperlink links the text to the data already stored; another kind takes the
    // link away.
    mSet.setProperty(id, P::FieldKind, kind);
}

QString RichTextFields::FieldTag(int id) const
{
    return mSet.property(id, P::FieldTag).toString();
}

void RichTextFields::setFieldTag(int id, const QString& tag)
{
    mSet.setProperty(id, P::FieldTag, tag);
}

int RichTextFields::FieldAttribute(int id) const
{
    return mSet.property(id, P::FieldAttribute).toInt();
}

void RichTextFields::setFieldAttribute(int id, int value)
{
    mSet.setProperty(id, P::FieldAttribute, value);
}

bool RichTextFields::FieldEditable(int id) const
{
    // False both when the switch was never set and when no field has the id.
    return mSet.property(id, P::FieldEditable).toBool();
}

void RichTextFields::setFieldEditable(int id, bool on)
{
    mSet.setProperty(id, P::FieldEditable, on);
}

bool RichTextFields::FieldDeletable(int id) const
{
    // As with FieldEditable, a field just inserted answers false until the switch is set.
    return mSet.property(id, P::FieldDeletable).toBool();
}

void RichTextFields::setFieldDeletable(int id, bool on)
{
    mSet.setProperty(id, P::FieldDeletable, on);
}
