// Plain text put into a bare document: paragraph ends, line breaks and page breaks as the text
// says, control characters dropped, the one-edit fill, a deletion that joins paragraphs, and
// what counts as a document of plain text alone.
#include "richtext/RichTextPlainText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

bool pageBreakAfter(const QTextBlock& block)
{
    return block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
}

// The paragraphs' texts, each followed by "|" or, when it ends with a page break, "/".
QString paragraphs(const QTextDocument& document)
{
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        out += block.text().replace(QChar::LineSeparator, u'~') + (pageBreakAfter(block) ? u'/' : u'|');
    return out;
}

TEST(PlainText, InsertAndFillSplitParagraphsAlike)
{
    const std::pair<const char*, const char*> cases[] = {
        { "a\r\nb\rc\nd", "a|b|c|d|" },
        { "one\vtwo", "one~two|" },
        { "page\fnext", "page/next|" },
        { "\f", "/|" },
        { "x\x01y\x7fz\tw", "xyz\tw|" },
        { "", "|" },
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        QTextDocument inserted;
        QTextCursor cursor(&inserted);
        RichTextPlainText::insert(cursor, QString::fromLatin1(text), QTextCharFormat());
        EXPECT_EQ(paragraphs(inserted), QLatin1String(expected));
        EXPECT_EQ(cursor.position(), inserted.characterCount() - 1);

        QTextDocument filled;
        RichTextPlainText::fill(filled, QString::fromLatin1(text), QTextCharFormat());
        EXPECT_EQ(paragraphs(filled), QLatin1String(expected));
        EXPECT_FALSE(filled.isUndoAvailable());
    }
}

TEST(PlainText, DeletingAPageBreakRemovesIt)
{
    QTextDocument document;
    RichTextPlainText::fill(document, QStringLiteral("one\ftwo\nthree"), QTextCharFormat());
    // Deleting the page break removes it.
    QTextCursor cursor(&document);
    cursor.setPosition(2);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    RichTextPlainText::removeSelection(cursor);
    EXPECT_EQ(paragraphs(document), QStringLiteral("onwo|three|"));
}

TEST(PlainText, DeletingUpToAPageBreakKeepsIt)
{
    QTextDocument document;
    RichTextPlainText::fill(document, QStringLiteral("one\ntwo\fthree"), QTextCharFormat());
    QTextCursor cursor(&document);
    cursor.setPosition(1);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    RichTextPlainText::removeSelection(cursor);
    EXPECT_EQ(paragraphs(document), QStringLiteral("oo/three|"));
    // Without a selection nothing goes.
    RichTextPlainText::removeSelection(cursor);
    EXPECT_EQ(paragraphs(document), QStringLiteral("oo/three|"));
}

TEST(PlainText, PlainTextAloneIsTextWithoutFormatsOrFrames)
{
    QTextDocument plain;
    RichTextPlainText::fill(plain, QStringLiteral("one\ftwo\vthree"), QTextCharFormat());
    EXPECT_TRUE(RichTextPlainText::holdsPlainTextOnly(plain));

    QTextDocument bold;
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    RichTextPlainText::fill(bold, QStringLiteral("one"), format);
    EXPECT_FALSE(RichTextPlainText::holdsPlainTextOnly(bold));

    QTextDocument centred;
    QTextCursor cursor(&centred);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(block);
    EXPECT_FALSE(RichTextPlainText::holdsPlainTextOnly(centred));

    QTextDocument table;
    QTextCursor at(&table);
    at.insertTable(1, 2);
    EXPECT_FALSE(RichTextPlainText::holdsPlainTextOnly(table));
}

} // namespace
