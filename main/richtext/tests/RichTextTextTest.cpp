// The plain-text role and the selection: what each position of the document reads as, how text
// set through the selection becomes paragraphs, line and page breaks, and find.
#include "RichTextTestSupport.h"

#include "richtext/RichText.h"
#include "richtext/RichTextPlainText.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// A document with every kind of position: paragraphs, a line break, a page break, a table, a
// field and a picture.
void fillWithEverything(RichText& tx, const QString& picture)
{
    tx.setSelText(QStringLiteral("First line\vsame paragraph\nSecond\fAfter break "));
    tx.fields().FieldInsert(QStringLiteral("link"));
    tx.setSelText(QStringLiteral(" and "));
    ASSERT_TRUE(tx.pictures().ImageInsert(picture));
    tx.setSelText(QStringLiteral("\nBefore table"));
    ASSERT_NE(tx.tables().TableInsert(2, 2), 0);
    tx.setSelText(QStringLiteral("a1"));
    tx.select(tx.TextLength(), 0);
    tx.setSelText(QStringLiteral("end"));
}

TEST(RichTextPlainText, EveryPositionReadsAsTheTextSays)
{
    RichText tx;
    fillWithEverything(tx, RichTextTest::pictureFile(QStringLiteral("dot.png")));
    const QString text = tx.Text();
    EXPECT_EQ(text.size(), tx.document()->characterCount() - 1);
    EXPECT_TRUE(text.startsWith(QStringLiteral("First line\vsame paragraph\nSecond\fAfter break link and ")))
        << text.toStdString();
    EXPECT_EQ(text.count(QChar::ObjectReplacementCharacter), 1);
    // The table: its start and every cell start take a position each, its end one more.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nBefore table\na1\n\n\n\nend"))) << text.toStdString();
    for (int p = 0; p < text.size(); ++p) {
        tx.select(p, 1);
        ASSERT_EQ(tx.SelStart(), p);
        ASSERT_EQ(tx.SelLength(), 1);
        ASSERT_EQ(tx.SelText(), QString(text.at(p))) << "position " << p;
        ASSERT_EQ(RichTextPlainText::charAt(*tx.document(), p), text.at(p)) << "position " << p;
    }
    EXPECT_EQ(RichTextPlainText::charAt(*tx.document(), -1), QChar());
    EXPECT_EQ(RichTextPlainText::charAt(*tx.document(), text.size()), QChar());
}

TEST(RichTextPlainText, TextSetThroughTheSelection)
{
    struct Case {
        const char* typed;
        const char* text;
        int paragraphs;
    };
    // clang-format off
    const Case cases[] = {
        { "a\r\nb", "a\nb", 2 },
        { "a\rb\nc", "a\nb\nc", 3 },
        { "a\vb", "a\vb", 1 },
        { "a\fb", "a\fb", 2 },
        { "tab\there", "tab\there", 1 },
        // Control characters but the tab are dropped.
        { "n\x01u\x7fl\x1bl", "null", 1 },
        { "", "", 1 },
    };
    // clang-format on
    for (const Case& c : cases) {
        RichText tx;
        tx.setSelText(QString::fromLatin1(c.typed));
        EXPECT_EQ(tx.Text(), QString::fromLatin1(c.text)) << c.typed;
        EXPECT_EQ(tx.document()->blockCount(), c.paragraphs) << c.typed;
        EXPECT_EQ(tx.SelStart(), tx.TextLength()) << "the caret follows the text";
    }
    // So are NUL and the marks of the document's own structure.
    RichText tx;
    tx.setSelText(
        QStringLiteral("x") + QChar(0) + QChar(0xFDD0) + QChar::ObjectReplacementCharacter + QStringLiteral("y"));
    EXPECT_EQ(tx.Text(), "xy");
}

// Text set in place of the document, and a copy of a document of plain text (kept as its text),
// give the very document that typing the text into an empty one gives: paragraphs, line and page
// breaks (a page break after the last paragraph too), tabs; a copy put into a selection lands
// as the text typed there would.
TEST(RichTextPlainText, TextSetWholeOrCopiedIsTheDocumentTypingMakes)
{
    // clang-format off
    const char* const texts[] = {
        "a\r\nb\rc\nd",
        "line\vbreak\ttab",
        "one\ftwo\fthree",
        "ends with a break\f",
        "\f",
        "\n\n",
        "n\x01u\x7fl",
        "",
    };
    // clang-format on
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const QString typedText = QString::fromLatin1(text);
        RichText typed;
        typed.setSelText(typedText);
        RichText set;
        set.setSelText(QStringLiteral("replaced"));
        set.setText(typedText);
        EXPECT_EQ(set.toNative(), typed.toNative());
        EXPECT_EQ(set.Text(), typed.Text());
        EXPECT_EQ(set.SelStart(), 0);
        EXPECT_EQ(set.UndoCount(), 0);

        RichText copied;
        copied.setSelText(QStringLiteral("replaced"));
        ASSERT_TRUE(copied.LoadFromMemory(typed.SaveToMemory(RichTextFormat::Copy)));
        EXPECT_EQ(copied.toNative(), typed.toNative());
        EXPECT_EQ(copied.Text(), typed.Text());
        EXPECT_EQ(copied.UndoCount(), 0);

        RichText around;
        around.setSelText(QStringLiteral("AB"));
        around.setSelStart(1);
        ASSERT_TRUE(around.LoadFromMemory(typed.SaveToMemory(RichTextFormat::Copy), true));
        // The same text in a document that once held a format goes in as a document copy.
        RichText once;
        once.setSelText(typedText);
        once.select(0, once.TextLength());
        once.setFontBold(true);
        once.setFontBold(false);
        RichText aroundOnce;
        aroundOnce.setSelText(QStringLiteral("AB"));
        aroundOnce.setSelStart(1);
        ASSERT_TRUE(aroundOnce.LoadFromMemory(once.SaveToMemory(RichTextFormat::Copy), true));
        EXPECT_EQ(around.Text(), aroundOnce.Text());
        EXPECT_EQ(around.document()->blockCount(), aroundOnce.document()->blockCount());
    }
}

TEST(RichTextPlainText, PageBreaksFollowTheirParagraphThroughEdits)
{
    RichText tx;
    tx.setSelText(QStringLiteral("one\ftwo\nthree"));
    // A paragraph break typed inside the paragraph before the page break: the page break stays
    // at the end of what was that paragraph.
    tx.select(1, 0);
    tx.setSelText(QStringLiteral("\n"));
    EXPECT_EQ(tx.Text(), "o\nne\ftwo\nthree");
    // Deleting the page break removes it; the joined paragraph ends as the second did.
    const int breakAt = int(tx.Text().indexOf(u'\f'));
    tx.select(breakAt, 1);
    tx.setSelText(QString());
    EXPECT_EQ(tx.Text(), "o\nnetwo\nthree");
    // Deleting across paragraphs up to a page break keeps it.
    tx.setText(QStringLiteral("a\nb\fc"));
    tx.select(1, 2);
    tx.setSelText(QString());
    EXPECT_EQ(tx.Text(), "a\fc");
    // A page break typed over a selection.
    tx.setText(QStringLiteral("left right"));
    tx.select(4, 1);
    tx.setSelText(QStringLiteral("\f"));
    EXPECT_EQ(tx.Text(), "left\fright");
}

TEST(RichTextPlainText, SelectionLimits)
{
    RichText tx;
    tx.setText(QStringLiteral("abcdef"));
    struct Case {
        int start;
        int length;
        int selStart;
        int selLength;
    };
    // clang-format off
    const Case cases[] = {
        { 2, 3, 2, 3 },
        { 2, -1, 2, 4 }, // to the end
        { 2, 0, 2, 0 },
        { 4, 99, 4, 2 },
        { -5, 2, 0, 2 },
        { 99, 1, 6, 0 },
    };
    // clang-format on
    for (const Case& c : cases) {
        tx.select(c.start, c.length);
        EXPECT_EQ(tx.SelStart(), c.selStart) << c.start << ',' << c.length;
        EXPECT_EQ(tx.SelLength(), c.selLength) << c.start << ',' << c.length;
    }
    tx.select(1, 2);
    tx.setSelText(QStringLiteral("XYZ"));
    EXPECT_EQ(tx.Text(), "aXYZdef");
    EXPECT_EQ(tx.SelStart(), 4);
    EXPECT_EQ(tx.SelLength(), 0);
}

TEST(RichTextPlainText, Find)
{
    RichText tx;
    tx.setText(QStringLiteral("One two one\nTWO one"));
    struct Case {
        const char* text;
        int start;
        int flags;
        int found;
    };
    // clang-format off
    const Case cases[] = {
        { "one", 0, 0, 0 },
        { "one", 1, 0, 8 },
        { "one", 1, FindMatchCase, 8 },
        { "One", 1, FindMatchCase, -1 },
        { "two", 5, 0, 12 },
        { "two", 5, FindMatchCase, -1 },
        { "one", 16, FindUp, 16 },
        { "one", 15, FindUp, 8 },
        { "one", 7, FindUp | FindMatchCase, -1 },
        { "one", 7, FindUp | FindNoMessage, 0 },
        { "ONE", 0, FindNoMessage, 0 },
        // Starts outside the text never loop and never wrap.
        { "one", -3, 0, 0 },
        { "one", -1, FindUp, -1 },
        { "one", 200, 0, -1 },
        { "one", 200, FindUp, 16 },
        { "", 0, 0, -1 },
        { "one\ntwo", 0, 0, 8 }, // across a paragraph end
    };
    // clang-format on
    for (const Case& c : cases) {
        tx.select(0, 0);
        const int found = tx.Find(QString::fromLatin1(c.text), c.start, c.flags);
        EXPECT_EQ(found, c.found) << c.text << " from " << c.start << " flags " << c.flags;
        if (found >= 0) {
            EXPECT_EQ(tx.SelStart(), found);
            EXPECT_EQ(tx.SelLength(), int(qstrlen(c.text)));
        }
    }
}

} // namespace
