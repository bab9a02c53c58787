// What the rich-text control keeps in its document's formats beyond Qt's own properties: the
// field a character belongs to with the field's values, and the id of a table. Also the walks
// every way into the document (HTML, memory copies, files) runs over what it inserted, so fields,
// pictures and ids hold the same rules however the text arrived.
#pragma once

#include <QList>
#include <QString>
#include <QTextFormat>
#include <QUrl>
#include <QVariant>
#include <utility>

class QTextCursor;
class QTextDocument;
class QTextDocumentFragment;

namespace RichTextProperties {

enum Property : int {
    FieldId = QTextFormat::UserProperty + 1,
    FieldKind,
    FieldData,
    FieldTag,
    FieldEditable,
    FieldDeletable,
    FieldAttribute,
    TableId = QTextFormat::UserProperty + 32,
};

// The field the format's characters belong to, 0 for none.
int fieldOf(const QTextCharFormat& format);
// The family the format's characters show in: its first family, else its single family, else the
// document's default.
QString familyOf(const QTextCharFormat& format, const QTextDocument& document);
// The format without the field's properties and the link that goes with a hyperlink field.
QTextCharFormat withoutField(QTextCharFormat format);
// The format text typed or inserted at the position takes when it comes from `format` (the
// character before): never a picture's, and a field's only where the characters on both sides
// of the position belong to that field, so typing at a field's end does not extend it.
QTextCharFormat plainTextFormat(QTextCharFormat format, const QTextDocument* document, int position);
// Links (Qt's anchors with an address) between the positions become hyperlink fields: one field
// for each run of characters with the same address.
void fieldsFromLinks(QTextDocument& document, int start, int end);
// Reads every picture between the positions into the document's resources, so copies of the
// document carry them.
void loadPictures(QTextDocument& document, int start, int end);
// Whether the document may hold pictures: false when it never held a picture's format.
bool mayHavePictures(const QTextDocument& document);
// The pictures the document names, each with the picture it holds for the name.
QList<std::pair<QUrl, QVariant>> pictures(const QTextDocument& document);
// Inserts a whole document, given as its fragment and its first paragraph's format, at the
// cursor, the first paragraph's format included.
void insertDocument(QTextCursor& cursor, const QTextDocumentFragment& source, const QTextBlockFormat& first);
// Gives every table without an id, or with an id an earlier table has, the next free id; the
// same for every field whose id an earlier, separate stretch of text has.
void renumber(QTextDocument& document);
// The same after text went in between the positions of a document whose ids were distinct
// before: the whole walk only when the text brought a table or a field, or split a field.
void renumberInserted(QTextDocument& document, int start, int end);
// The next free field and table ids.
int nextFieldId(const QTextDocument& document);
int nextTableId(const QTextDocument& document);

} // namespace RichTextProperties
