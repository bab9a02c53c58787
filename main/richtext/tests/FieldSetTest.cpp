// The fields of a bare document, without the control: a field found by its id as one stretch,
// its values, the link a hyperlink field carries and loses, and a field removed with or without
// its text.
#include "richtext/RichTextFieldSet.h"
#include "richtext/RichTextProperties.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

namespace P = RichTextProperties;

// Appends the text, as field `id` when it is not 0.
void append(QTextDocument& document, const QString& text, int id = 0, bool bold = false)
{
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    if (id != 0)
        format.setProperty(P::FieldId, id);
    if (bold)
        format.setFontWeight(QFont::Bold);
    cursor.insertText(text, format);
}

// "Dear <name>, see <site>." with the name field 2 first and the link field 1 after it.
void letter(QTextDocument& document)
{
    append(document, QStringLiteral("Dear "));
    append(document, QStringLiteral("name"), 2);
    append(document, QStringLiteral(", see "));
    append(document, QStringLiteral("si"), 1);
    append(document, QStringLiteral("te"), 1, true);
    append(document, QStringLiteral("."));
}

TEST(FieldSet, FindsEachFieldAsOneStretchInTextOrder)
{
    QTextDocument document;
    letter(document);
    RichTextFieldSet fields(document);
    EXPECT_EQ(fields.ids(), QList<int>({ 2, 1 }));
    EXPECT_EQ(fields.span(2).start, 5);
    EXPECT_EQ(fields.span(2).end, 9);
    // Two stretches of one look each still make one field.
    EXPECT_EQ(fields.span(1).start, 15);
    EXPECT_EQ(fields.span(1).end, 19);
    for (const int none : { 0, -1, 3 }) {
        EXPECT_EQ(fields.span(none).start, -1) << none;
        EXPECT_EQ(fields.span(none).end, -1) << none;
        EXPECT_FALSE(fields.property(none, P::FieldData).isValid()) << none;
    }
    // A later, separate stretch with an id already taken is not part of that field.
    append(document, QStringLiteral(" again"), 2);
    EXPECT_EQ(fields.span(2).end, 9);
}

TEST(FieldSet, AHyperlinkFieldLinksToItsDataUntilItsKindChanges)
{
    QTextDocument document;
    letter(document);
    RichTextFieldSet fields(document);
    fields.setProperty(1, P::FieldData, QStringLiteral("http://example.com/"));
    fields.setProperty(1, P::FieldKind, RichTextFieldSet::kHyperlink);
    fields.setProperty(1, P::FieldTag, QStringLiteral("Place Holder"));
    EXPECT_EQ(fields.property(1, P::FieldTag).toString(), QStringLiteral("Place Holder"));
    EXPECT_FALSE(fields.property(2, P::FieldTag).isValid());
    for (const int position : { 16, 18 }) {
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        EXPECT_TRUE(cursor.charFormat().isAnchor()) << position;
        EXPECT_EQ(cursor.charFormat().anchorHref(), QStringLiteral("http://example.com/")) << position;
    }
    fields.setProperty(1, P::FieldKind, 0);
    QTextCursor cursor(&document);
    cursor.setPosition(18);
    EXPECT_FALSE(cursor.charFormat().isAnchor());
    EXPECT_TRUE(cursor.charFormat().anchorHref().isEmpty());
    // The look of each stretch stays.
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(fields.property(1, P::FieldData).toString(), QStringLiteral("http://example.com/"));
}

TEST(FieldSet, TextReplacedAndFieldsRemovedWithOrWithoutTheirText)
{
    QTextDocument document;
    letter(document);
    RichTextFieldSet fields(document);
    fields.setText(2, QStringLiteral("Ann\nLee"));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Dear Ann Lee, see site."));
    EXPECT_EQ(fields.span(2).end, 12);

    fields.setCurrent(2);
    fields.remove(1, true);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Dear Ann Lee, see site."));
    EXPECT_EQ(fields.ids(), QList<int>({ 2 }));
    EXPECT_EQ(fields.current(), 2);
    fields.remove(2, false);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Dear , see site."));
    EXPECT_TRUE(fields.ids().isEmpty());
    EXPECT_EQ(fields.current(), 0); // the current field went with it
}

} // namespace
