// The fields of the rich-text control: stretches of text whose characters carry the field's id
// and values as properties of their format, so the field moves with its text through every edit
// and copy. A hyperlink field carries Qt's link as well, so views show and follow it.
#include "richtext/RichText.h"

#include "richtext/RichTextDocument.h"
#include "richtext/RichTextProperties.h"

#include <QTextBlock>

using RichTextProperties::fieldOf;
using RichTextProperties::nextFieldId;
using RichTextProperties::plainTextFormat;
using RichTextProperties::withoutField;
namespace P = RichTextProperties;

namespace {

// Gives each fragment between the positions the format `change` makes of its own.
void rewriteFragments(QTextDocument* document, int start, int end, QTextCharFormat (*change)(QTextCharFormat))
{
    QList<std::pair<std::pair<int, int>, QTextCharFormat>> parts;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(fragment.position(), start);
            const int to = std::min(fragment.position() + fragment.length(), end);
            if (from < to)
                parts.append({ { from, to }, change(fragment.charFormat()) });
        }
    }
    QTextCursor cursor(document);
    for (const auto& part : std::as_const(parts)) {
        cursor.setPosition(part.first.first);
        cursor.setPosition(part.first.second, QTextCursor::KeepAnchor);
        cursor.setCharFormat(part.second);
    }
}

} // namespace

RichText::FieldSpan RichText::fieldSpan(int id) const
{
    FieldSpan span;
    if (id <= 0)
        return span;
    for (QTextBlock block = mDoc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fieldOf(fragment.charFormat()) == id) {
                if (span.start < 0)
                    span.start = fragment.position();
                else if (span.end != fragment.position())
                    return span; // a second stretch with the id (not yet renumbered) is not this field
                span.end = fragment.position() + fragment.length();
            } else if (span.start >= 0) {
                return span;
            }
        }
        if (span.start >= 0)
            return span;
    }
    return span;
}

int RichText::FieldInsert(const QString& text)
{
    QString content = text;
    content.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : content)
        if (c.unicode() < 32 || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u' ';
    if (content.isEmpty())
        return 0;
    QTextCursor cursor = editCursor();
    cursor.beginEditBlock();
    const QTextCharFormat typing = typingFormat();
    removeSelected(cursor);
    QTextCharFormat format = withoutField(plainTextFormat(typing, mDoc, cursor.position()));
    const int id = nextFieldId(*mDoc);
    format.setProperty(P::FieldId, id);
    format.setProperty(P::FieldKind, 0);
    cursor.insertText(content, format);
    cursor.endEditBlock();
    afterEdit(cursor);
    mCurrentField = id;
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

QList<int> RichText::Fields() const
{
    QList<int> ids;
    for (QTextBlock block = mDoc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const int id = fieldOf(it.fragment().charFormat());
            if (id != 0 && !ids.contains(id))
                ids << id;
        }
    return ids;
}

int RichText::FieldStart(int id) const
{
    return fieldSpan(id).start;
}

int RichText::FieldEnd(int id) const
{
    return fieldSpan(id).end;
}

QString RichText::FieldText(int id) const
{
    const FieldSpan span = fieldSpan(id);
    return span.start < 0 ? QString() : Text().mid(span.start, span.end - span.start);
}

void RichText::setFieldText(int id, const QString& text)
{
    const FieldSpan span = fieldSpan(id);
    if (span.start < 0)
        return;
    QTextCursor cursor(mDoc);
    cursor.setPosition(span.start + 1);
    const QTextCharFormat format = cursor.charFormat();
    cursor.setPosition(span.start);
    cursor.setPosition(span.end, QTextCursor::KeepAnchor);
    QString content = text;
    for (QChar& c : content)
        if (c.unicode() < 32 || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u' ';
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertText(content, format);
    cursor.endEditBlock();
}

QVariant RichText::fieldProperty(int id, int property) const
{
    const FieldSpan span = fieldSpan(id);
    if (span.start < 0)
        return QVariant();
    QTextCursor cursor(mDoc);
    cursor.setPosition(span.start + 1);
    return cursor.charFormat().property(property);
}

void RichText::setFieldProperty(int id, int property, const QVariant& value)
{
    const FieldSpan span = fieldSpan(id);
    if (span.start < 0)
        return;
    QTextCharFormat format;
    format.setProperty(property, value);
    const int kind = property == P::FieldKind ? value.toInt() : fieldProperty(id, P::FieldKind).toInt();
    const QString data = property == P::FieldData ? value.toString() : fieldProperty(id, P::FieldData).toString();
    if (kind == FieldHyperlink) {
        format.setAnchor(true);
        format.setAnchorHref(data);
    }
    QTextCursor cursor(mDoc);
    cursor.setPosition(span.start);
    cursor.setPosition(span.end, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
    if (kind != FieldHyperlink && property == P::FieldKind) {
        // No longer a link: the characters lose Qt's link.
        rewriteFragments(mDoc, span.start, span.end, [](QTextCharFormat format) {
            format.clearProperty(QTextFormat::IsAnchor);
            format.clearProperty(QTextFormat::AnchorHref);
            return format;
        });
    }
}

QString RichText::FieldData(int id) const
{
    return fieldProperty(id, P::FieldData).toString();
}

void RichText::setFieldData(int id, const QString& data)
{
    setFieldProperty(id, P::FieldData, data);
}

int RichText::FieldKind(int id) const
{
    return fieldProperty(id, P::FieldKind).toInt();
}

void RichText::setFieldKind(int id, int kind)
{
    setFieldProperty(id, P::FieldKind, kind);
}

QString RichText::FieldTag(int id) const
{
    return fieldProperty(id, P::FieldTag).toString();
}

void RichText::setFieldTag(int id, const QString& tag)
{
    setFieldProperty(id, P::FieldTag, tag);
}

int RichText::FieldAttribute(int id) const
{
    return fieldProperty(id, P::FieldAttribute).toInt();
}

void RichText::setFieldAttribute(int id, int value)
{
    setFieldProperty(id, P::FieldAttribute, value);
}

bool RichText::FieldEditable(int id) const
{
    return fieldProperty(id, P::FieldEditable).toBool();
}

void RichText::setFieldEditable(int id, bool on)
{
    setFieldProperty(id, P::FieldEditable, on);
}

bool RichText::FieldDeletable(int id) const
{
    return fieldProperty(id, P::FieldDeletable).toBool();
}

void RichText::setFieldDeletable(int id, bool on)
{
    setFieldProperty(id, P::FieldDeletable, on);
}

void RichText::FieldRemove(int id, bool keepText)
{
    const FieldSpan span = fieldSpan(id);
    if (span.start < 0)
        return;
    QTextCursor cursor(mDoc);
    cursor.beginEditBlock();
    if (keepText) {
        // Each fragment keeps its own look and loses only the field.
        rewriteFragments(mDoc, span.start, span.end, withoutField);
    } else {
        cursor.setPosition(span.start);
        cursor.setPosition(span.end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    if (mCurrentField == id)
        mCurrentField = 0;
}
