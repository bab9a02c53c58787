#include "richtext/RichTextProperties.h"

#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <functional>

namespace RichTextProperties {

namespace {

// Calls `visit` for each text fragment (pictures included) that overlaps [start, end).
void forFragments(
    const QTextDocument& document, int start, int end, const std::function<void(const QTextFragment&)>& visit)
{
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            visit(fragment);
        }
    }
}

// Whether any format the document has ever held passes the test: none, and no text of the
// document can have it (the document's formats are few; its fragments may be many).
bool anyFormat(const QTextDocument& document, const std::function<bool(const QTextFormat&)>& test)
{
    const QList<QTextFormat> formats = document.allFormats();
    return std::any_of(formats.cbegin(), formats.cend(), test);
}

bool mayHaveFields(const QTextDocument& document)
{
    return anyFormat(document, [](const QTextFormat& format) { return format.hasProperty(FieldId); });
}

void forTables(QTextFrame* frame, const std::function<void(QTextTable*)>& visit)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            visit(table);
        forTables(child, visit);
    }
}

} // namespace

bool mayHavePictures(const QTextDocument& document)
{
    return anyFormat(document, [](const QTextFormat& format) { return format.isImageFormat(); });
}

int fieldOf(const QTextCharFormat& format)
{
    return format.intProperty(FieldId);
}

QTextCharFormat withoutField(QTextCharFormat format)
{
    if (!format.hasProperty(FieldId))
        return format;
    const bool link = format.intProperty(FieldKind) == 1;
    for (int property : { FieldId, FieldKind, FieldData, FieldTag, FieldEditable, FieldDeletable, FieldAttribute })
        format.clearProperty(property);
    if (link) {
        format.clearProperty(QTextFormat::IsAnchor);
        format.clearProperty(QTextFormat::AnchorHref);
        format.clearProperty(QTextFormat::AnchorName);
    }
    return format;
}

QTextCharFormat plainTextFormat(QTextCharFormat format, const QTextDocument* document, int position)
{
    if (format.isImageFormat()) {
        format.clearProperty(QTextFormat::ObjectType);
        format.clearProperty(QTextFormat::ImageName);
        format.clearProperty(QTextFormat::ImageWidth);
        format.clearProperty(QTextFormat::ImageHeight);
        format.clearProperty(QTextFormat::ImageQuality);
    }
    const int field = fieldOf(format);
    if (field == 0 || !document)
        return format;
    const auto fieldAt = [document](int at) {
        if (at < 0 || at >= document->characterCount() - 1)
            return 0;
        QTextCursor cursor(const_cast<QTextDocument*>(document));
        cursor.setPosition(at + 1);
        return fieldOf(cursor.charFormat());
    };
    return fieldAt(position - 1) == field && fieldAt(position) == field ? format : withoutField(format);
}

void fieldsFromLinks(QTextDocument& document, int start, int end)
{
    struct Run {
        int start;
        int end;
        QString href;
    };
    QList<Run> runs;
    forFragments(document, start, end, [&](const QTextFragment& fragment) {
        const QTextCharFormat format = fragment.charFormat();
        const QString href = format.anchorHref();
        if (!format.isAnchor() || href.isEmpty() || fieldOf(format) != 0)
            return;
        const int from = std::max(fragment.position(), start);
        const int to = std::min(fragment.position() + fragment.length(), end);
        if (!runs.isEmpty() && runs.last().end == from && runs.last().href == href)
            runs.last().end = to;
        else
            runs.append({ from, to, href });
    });
    if (runs.isEmpty())
        return;
    int id = nextFieldId(document);
    for (const Run& run : runs) {
        QTextCharFormat field;
        field.setProperty(FieldId, id++);
        field.setProperty(FieldKind, 1);
        field.setProperty(FieldData, run.href);
        QTextCursor cursor(&document);
        cursor.setPosition(run.start);
        cursor.setPosition(run.end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(field);
    }
}

void loadPictures(QTextDocument& document, int start, int end)
{
    if (!mayHavePictures(document))
        return;
    forFragments(document, start, end, [&](const QTextFragment& fragment) {
        const QTextCharFormat format = fragment.charFormat();
        if (!format.isImageFormat())
            return;
        // Loaded once and kept as the document's own, so copies and saved files carry it even
        // when its file goes.
        const QUrl name(format.toImageFormat().name());
        document.addResource(QTextDocument::ImageResource, name, document.resource(QTextDocument::ImageResource, name));
    });
}

QList<std::pair<QUrl, QVariant>> pictures(const QTextDocument& document)
{
    QSet<QString> names;
    QList<std::pair<QUrl, QVariant>> found;
    if (!mayHavePictures(document))
        return found;
    forFragments(document, 0, document.characterCount(), [&](const QTextFragment& fragment) {
        if (!fragment.charFormat().isImageFormat())
            return;
        const QString name = fragment.charFormat().toImageFormat().name();
        if (names.contains(name))
            return;
        names.insert(name);
        const QUrl url(name);
        found.append({ url, document.resource(QTextDocument::ImageResource, url) });
    });
    return found;
}

void insertDocument(QTextCursor& cursor, const QTextDocumentFragment& source, const QTextBlockFormat& first)
{
    const bool atParagraphStart = cursor.atBlockStart();
    const int start = cursor.position();
    cursor.insertFragment(source);
    if (atParagraphStart) {
        // The fragment's first paragraph merges into the one at the cursor and would take its
        // format; the copy's own (alignment, indents, its page break) is the one to keep.
        QTextCursor at(cursor.document());
        at.setPosition(start);
        at.setBlockFormat(first);
    }
}

void renumber(QTextDocument& document)
{
    // One edit for all the changes: the layout runs once, not after each of them.
    QTextCursor edit(&document);
    edit.beginEditBlock();
    QSet<int> tables;
    QList<QTextTable*> renumbered;
    forTables(document.rootFrame(), [&](QTextTable* table) {
        const int id = table->format().intProperty(TableId);
        if (id <= 0 || tables.contains(id))
            renumbered << table;
        else
            tables.insert(id);
    });
    int nextTable = tables.isEmpty() ? 1 : *std::max_element(tables.cbegin(), tables.cend()) + 1;
    for (QTextTable* table : std::as_const(renumbered)) {
        QTextTableFormat format = table->format();
        format.setProperty(TableId, nextTable++);
        table->setFormat(format);
    }

    // A field is one stretch of characters; a second stretch with the same id (text copied
    // within the document) becomes a field of its own.
    struct Stretch {
        int start;
        int end;
        int id;
    };
    QList<Stretch> stretches;
    const int end = mayHaveFields(document) ? document.characterCount() : 0;
    forFragments(document, 0, end, [&](const QTextFragment& fragment) {
        const int id = fieldOf(fragment.charFormat());
        if (id == 0)
            return;
        if (!stretches.isEmpty() && stretches.last().id == id && stretches.last().end == fragment.position())
            stretches.last().end = fragment.position() + fragment.length();
        else
            stretches.append({ fragment.position(), fragment.position() + fragment.length(), id });
    });
    QSet<int> seen;
    int nextField = nextFieldId(document);
    for (const Stretch& stretch : std::as_const(stretches)) {
        if (!seen.contains(stretch.id)) {
            seen.insert(stretch.id);
            continue;
        }
        QTextCharFormat format;
        format.setProperty(FieldId, nextField++);
        QTextCursor cursor(&document);
        cursor.setPosition(stretch.start);
        cursor.setPosition(stretch.end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    edit.endEditBlock();
}

void renumberInserted(QTextDocument& document, int start, int end)
{
    // The rest of the document kept its ids distinct before the insert, so they can clash only
    // where the inserted text brought a table or a field, or split a field into two stretches.
    // Text with neither leaves every id as it was, and the walk over the whole document, which
    // would make a series of inserts grow with the square of the document, is left out.
    const auto fieldAt = [&document](int at) {
        if (at < 0 || at >= document.characterCount() - 1)
            return 0;
        QTextCursor cursor(&document);
        cursor.setPosition(at + 1);
        return fieldOf(cursor.charFormat());
    };
    const int before = fieldAt(start - 1);
    bool clash = before != 0 && before == fieldAt(end);
    for (QTextBlock block = document.findBlock(start); !clash && block.isValid() && block.position() <= end;
         block = block.next()) {
        const int mark = block.position() + block.length() - 1;
        const QChar c = document.characterAt(mark);
        if (mark >= start && mark < end && c != QChar::ParagraphSeparator)
            clash = true; // the start or end of a table or frame
    }
    forFragments(document, start, end, [&](const QTextFragment& fragment) {
        if (fieldOf(fragment.charFormat()) != 0)
            clash = true;
    });
    if (clash)
        renumber(document);
}

int nextFieldId(const QTextDocument& document)
{
    int highest = 0;
    if (!mayHaveFields(document))
        return highest + 1;
    forFragments(document, 0, document.characterCount(),
        [&](const QTextFragment& fragment) { highest = std::max(highest, fieldOf(fragment.charFormat())); });
    return highest + 1;
}

int nextTableId(const QTextDocument& document)
{
    int highest = 0;
    forTables(document.rootFrame(),
        [&](QTextTable* table) { highest = std::max(highest, table->format().intProperty(TableId)); });
    return highest + 1;
}

QString familyOf(const QTextCharFormat& format, const QTextDocument& document)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    const QString single = format.stringProperty(QTextFormat::FontFamily);
    if (!single.isEmpty())
        return single;
    return document.defaultFont().family();
}

} // namespace RichTextProperties
