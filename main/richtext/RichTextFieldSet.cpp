/*
 * Finds and edits fields by scanning the text: a field is nothing but a run of neighbouring
 * characters whose format carries its id, so no table of positions has to be kept up to date.
 * span() turns an id into positions, and each read or change of one field starts there, doing
 * nothing or returning a null value when the id is not found. Changes go through text cursors into
 * the document itself. The current field is a plain number beside the document, cleared when that
 * field is removed.
 */
#include "richtext/RichTextFieldSet.h"

#include "richtext/RichTextProperties.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

using RichTextProperties::fieldOf;
using RichTextProperties::withoutField;
namespace P = RichTextProperties;

namespace {

// Gives each fragment between the positions the format `change` makes of its own.
void rewriteFragments(QTextDocument* document, int start, int end, QTextCharFormat (*change)(QTextCharFormat))
{
    // The pieces are collected before anything is changed, because setting a format can split or
    // merge fragments under the iterator. The positions stay good, as a format change moves no
    // characters.
    QList<std::pair<std::pair<int, int>, QTextCharFormat>> parts;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Clips the fragment to the range: for a fragment at 10 to 20 and a range of 15 to 30,
            // only 15 to 20 is rewritten.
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
        // Replaces the whole format, where a merge would leave behind the properties that `change`
        // cleared.
        cursor.setCharFormat(part.second);
    }
}

} // namespace

RichTextFieldSet::Span RichTextFieldSet::span(int id) const
{
    Span span;
    // An id of 0 must stop here: characters outside fields read as 0, so the scan would take plain
    // text for a field.
    if (id <= 0)
        return span;
    for (QTextBlock block = mDocument.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // A field with a bold word in its middle is several fragments, say 5 to 8, 8 to 12 and
            // 12 to 15. Each one starts where the last ended, so the span grows to 5 to 15.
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
        // A field ends with its paragraph at the latest, even if the next paragraph begins with
        // the same id.
        if (span.start >= 0)
            return span;
    }
    return span;
}

QList<int> RichTextFieldSet::ids() const
{
    QList<int> ids;
    for (QTextBlock block = mDocument.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const int id = fieldOf(it.fragment().charFormat());
            // One field can give several fragments, so an id already listed is passed over.
            if (id != 0 && !ids.contains(id))
                ids << id;
        }
    return ids;
}

void RichTextFieldSet::setText(int id, const QString& text)
{
    const Span span = this->span(id);
    if (span.start < 0)
        return;
    QTextCursor cursor(&mDocument);
    // A cursor's charFormat() is that of the character before it, so the first character's format
    // is read one position after the start.
    cursor.setPosition(span.start + 1);
    const QTextCharFormat format = cursor.charFormat();
    cursor.setPosition(span.start);
    cursor.setPosition(span.end, QTextCursor::KeepAnchor);
    QString content = text;
    // A paragraph separator would split the field over two blocks, and span() would then find just
    // the first part.
    for (QChar& c : content)
        if (c.unicode() < 32 || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u' ';
    // Removal and insertion form one undo step. An empty text leaves no character to carry the id,
    // so the field is gone afterwards.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertText(content, format);
    cursor.endEditBlock();
}

QVariant RichTextFieldSet::property(int id, int key) const
{
    const Span span = this->span(id);
    // The null value turns into 0, false or an empty string in the callers' conversions.
    if (span.start < 0)
        return QVariant();
    QTextCursor cursor(&mDocument);
    cursor.setPosition(span.start + 1);
    return cursor.charFormat().property(key);
}

void RichTextFieldSet::setProperty(int id, int key, const QVariant& value)
{
    const Span span = this->span(id);
    if (span.start < 0)
        return;
    QTextCharFormat format;
    format.setProperty(key, value);
    // Works out the kind and data as they will be after this change: the incoming value for the
    // key being set, the stored one for the other. Kind and address can therefore be set in either
    // order, and the link follows whichever comes last.
    const int kind = key == P::FieldKind ? value.toInt() : property(id, P::FieldKind).toInt();
    const QString data = key == P::FieldData ? value.toString() : property(id, P::FieldData).toString();
    if (kind == kHyperlink) {
        format.setAnchor(true);
        format.setAnchorHref(data);
    }
    QTextCursor cursor(&mDocument);
    cursor.setPosition(span.start);
    cursor.setPosition(span.end, QTextCursor::KeepAnchor);
    // Merging leaves fonts, colours and the field's other values as they are on each character.
    cursor.mergeCharFormat(format);
    // A merge can add properties but not take them away, so the link has to be cleared fragment by
    // fragment.
    if (kind != kHyperlink && key == P::FieldKind) {
        // No longer a link: the characters lose Qt's link.
        rewriteFragments(&mDocument, span.start, span.end, [](QTextCharFormat format) {
            format.clearProperty(QTextFormat::IsAnchor);
            format.clearProperty(QTextFormat::AnchorHref);
            return format;
        });
    }
}

void RichTextFieldSet::remove(int id, bool keepText)
{
    const Span span = this->span(id);
    if (span.start < 0)
        return;
    QTextCursor cursor(&mDocument);
    // Edit blocks count for the whole document, so the changes rewriteFragments makes with its own
    // cursor fall into this one undo step.
    cursor.beginEditBlock();
    if (keepText) {
        // Each fragment keeps its own look and loses only the field.
        rewriteFragments(&mDocument, span.start, span.end, withoutField);
    } else {
        cursor.setPosition(span.start);
        cursor.setPosition(span.end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    if (mCurrent == id)
        mCurrent = 0;
}
