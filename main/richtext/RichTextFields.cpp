// The fields of the rich-text control, over its document's field set (RichTextFieldSet.h): a
// field inserted at the selection, the field at the caret, and the field's values by name.
#include "richtext/RichText.h"

#include "richtext/RichTextDocument.h"
#include "richtext/RichTextPlainText.h"
#include "richtext/RichTextProperties.h"

#include <QTextBlock>

using RichTextProperties::fieldOf;
using RichTextProperties::nextFieldId;
using RichTextProperties::plainTextFormat;
using RichTextProperties::withoutField;
namespace P = RichTextProperties;

int RichText::FieldInsert(const QString& text)
{
    QString content = text;
    content.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : content)
        if (c.unicode() < 32 || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u' ';
    if (content.isEmpty())
        return 0;
    QTextCursor cursor = mSelection.cursor();
    cursor.beginEditBlock();
    const QTextCharFormat typing = mFormats.typing(SelStart(), SelLength());
    RichTextPlainText::removeSelection(cursor);
    QTextCharFormat format = withoutField(plainTextFormat(typing, mDoc, cursor.position()));
    const int id = nextFieldId(*mDoc);
    format.setProperty(P::FieldId, id);
    format.setProperty(P::FieldKind, 0);
    cursor.insertText(content, format);
    cursor.endEditBlock();
    afterEdit(cursor);
    mFields.setCurrent(id);
    return id;
}

int RichText::FieldAtCaret() const
{
    const int position = SelStart();
    if (position >= TextLength())
        return 0;
    // At the end of a paragraph or of a table cell the next character belongs to what follows.
    const QChar next = mDoc->characterAt(position);
    if (next == QChar::ParagraphSeparator || next == QChar(0xfdd0) || next == QChar(0xfdd1))
        return 0;
    QTextCursor cursor(mDoc);
    cursor.setPosition(position + 1);
    return fieldOf(cursor.charFormat());
}

QString RichText::FieldText(int id) const
{
    const RichTextFieldSet::Span span = mFields.span(id);
    return span.start < 0 ? QString() : Text().mid(span.start, span.end - span.start);
}

QString RichText::FieldData(int id) const
{
    return mFields.property(id, P::FieldData).toString();
}

void RichText::setFieldData(int id, const QString& data)
{
    mFields.setProperty(id, P::FieldData, data);
}

int RichText::FieldKind(int id) const
{
    return mFields.property(id, P::FieldKind).toInt();
}

void RichText::setFieldKind(int id, int kind)
{
    mFields.setProperty(id, P::FieldKind, kind);
}

QString RichText::FieldTag(int id) const
{
    return mFields.property(id, P::FieldTag).toString();
}

void RichText::setFieldTag(int id, const QString& tag)
{
    mFields.setProperty(id, P::FieldTag, tag);
}

int RichText::FieldAttribute(int id) const
{
    return mFields.property(id, P::FieldAttribute).toInt();
}

void RichText::setFieldAttribute(int id, int value)
{
    mFields.setProperty(id, P::FieldAttribute, value);
}

bool RichText::FieldEditable(int id) const
{
    return mFields.property(id, P::FieldEditable).toBool();
}

void RichText::setFieldEditable(int id, bool on)
{
    mFields.setProperty(id, P::FieldEditable, on);
}

bool RichText::FieldDeletable(int id) const
{
    return mFields.property(id, P::FieldDeletable).toBool();
}

void RichText::setFieldDeletable(int id, bool on)
{
    mFields.setProperty(id, P::FieldDeletable, on);
}
