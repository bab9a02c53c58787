// The text helpers over the control: paragraphs read line by line as laid out at a fixed width,
// the caret's line, typed font sizes, HTML fragments with a closing link, page breaks, the HTML
// body, the typing font and table columns fitted to the page.
#include "RichTextTestSupport.h"

#include "richtext/RichText.h"
#include "richtext/TX9_Editing.h"
#include "richtext/TX9_TextHelpers.h"

#include "appenv/App_Init.h"
#include "appenv/ApplicationBranding.h"
#include "host/ScriptedPrompter.h"
#include "richtext/RichTextLook.h"
#include "testsupport/TestHelpers.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

TEST(TextHelpers, ParagraphsReadLineByLine)
{
    RichText tx;
    RichTextTest::oneWordPerLine(tx);
    tx.setText(QStringLiteral("word word word\nword\fword\vword\nword word word"));
    // Lines: word |word |word\n|word\f|word\v|word\n|word |word |word
    ASSERT_EQ(tx.LineCount(), 9);

    struct Case {
        int index;
        const char* text;
        int lineCount;
        bool pageBreak;
        int indexAfter;
    };
    // clang-format off
    const Case cases[] = {
        { 0, "word word word", 3, false, 2 }, // three lines, the blanks where it wrapped kept
        { 3, "word", 1, true, 3 },
        { 4, "word", 1, false, 4 },           // a line break ends the paragraph too
        { 5, "word", 1, false, 5 },
        { 6, "word word word", 3, false, 8 }, // the last line runs to the end of the text
        { 7, "word word", 2, false, 8 },      // from a wrapped line: the rest of the paragraph
        { 9, "", 0, false, 9 },                 // the line count: nothing
        { 42, "", 0, false, 42 },
    };
    // clang-format on
    for (const Case& c : cases) {
        int index = c.index;
        const TxLineText read = TX9_GetLineText(tx, index);
        EXPECT_EQ(read.text, QString::fromLatin1(c.text)) << "line " << c.index;
        EXPECT_EQ(read.lineCount, c.lineCount) << "line " << c.index;
        EXPECT_EQ(read.pageBreak, c.pageBreak) << "line " << c.index;
        EXPECT_EQ(index, c.indexAfter) << "line " << c.index;
    }

    // Walking the document paragraph by paragraph.
    QStringList paragraphs;
    for (int line = 0; line < tx.LineCount(); ++line)
        paragraphs << TX9_GetLineText(tx, line).text;
    EXPECT_EQ(paragraphs, QStringList({ "word word word", "word", "word", "word", "word word word" }));
}

TEST(TextHelpers, LineEndsAndTheCaretsLine)
{
    RichText tx;
    RichTextTest::oneWordPerLine(tx);
    EXPECT_EQ(TX9_GetCaretLineText(tx), "");
    tx.setText(QStringLiteral("word word\nend"));
    // word |word\n|end
    EXPECT_EQ(tx.LineFirstPosition(1), 5);
    EXPECT_EQ(tx.LineFirstPosition(3), -1);
    EXPECT_EQ(tx.LineFromPosition(4), 0);
    EXPECT_EQ(tx.LineFromPosition(9), 1); // the paragraph end belongs to its line
    EXPECT_EQ(tx.LineFromPosition(13), 2);
    EXPECT_EQ(tx.LineFromPosition(14), -1);
    EXPECT_EQ(TX9_LineEnd(tx, 0), 4);
    EXPECT_EQ(TX9_LineEnd(tx, 1), 9);
    EXPECT_EQ(TX9_LineEnd(tx, 2), 13);

    struct Case {
        int caret;
        const char* line;
    };
    // clang-format off
    const Case cases[] = {
        { 0, "word" },  // without the blank it wrapped at
        { 6, "word" },
        { 10, "end" },
        { 13, "end" },  // the caret at the end
    };
    // clang-format on
    for (const Case& c : cases) {
        tx.setSelStart(c.caret);
        EXPECT_EQ(TX9_GetCaretLineText(tx), QString::fromLatin1(c.line)) << c.caret;
    }
}

TEST(TextHelpers, TypedFontSizes)
{
    RichText tx;
    tx.setText(QStringLiteral("sized"));
    appBranding().ProductNameLong = QStringLiteral("Quorvex Survey Suite");
    struct Case {
        const char* typed;
        int size; // the selection's size afterwards
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        { "12.5", 12, nullptr },
        { "13.5", 14, nullptr },
        { "1", 1, nullptr },
        { "1638", 1638, nullptr },
        { "0", 9, "The number must be between 1 and 1638." },
        { "2000", 9, "The number must be between 1 and 1638." },
        { "1e300", 9, "The number must be between 1 and 1638." },
        { "1638.5", 1638, nullptr }, // half to even
        { "1639.5", 9, "The number must be between 1 and 1638." },
        { "big", 9, "This is not a valid number." },
        { "", 9, "This is not a valid number." },
    };
    // clang-format on
    for (const Case& c : cases) {
        tx.select(0, -1);
        tx.setFontSize(9);
        ScriptedPrompter prompts;
        TX9_SetFontSize(prompts, tx, QString::fromLatin1(c.typed));
        EXPECT_EQ(tx.FontSize(), c.size) << c.typed;
        if (c.message) {
            ASSERT_EQ(prompts.messages().size(), 1) << c.typed;
            EXPECT_EQ(prompts.messages().first().text, QString::fromLatin1(c.message));
            EXPECT_EQ(prompts.messages().first().title, "Quorvex Survey Suite");
            EXPECT_EQ(prompts.messages().first().icon, PromptIcon::Warning);
        } else {
            EXPECT_TRUE(prompts.messages().isEmpty()) << c.typed;
        }
    }
}

TEST(TextHelpers, FragmentsEndingInALinkGetABlankAfterIt)
{
    for (const char* fragment :
        { "see <A HREF=\"http://a.example/\">this</A>", "see <a href=\"http://a.example/\">this</a>" }) {
        RichText tx;
        TX9_InsertHTML(tx, QString::fromLatin1(fragment));
        EXPECT_EQ(tx.Text(), QStringLiteral("see this") + QChar::Nbsp) << fragment;
        tx.setSelStart(5);
        const int link = tx.fields().FieldAtCaret();
        ASSERT_NE(link, 0) << fragment;
        EXPECT_EQ(tx.fields().FieldKind(link), RichTextFields::FieldHyperlink);
        EXPECT_EQ(tx.fields().FieldData(link), "http://a.example/");
        EXPECT_EQ(tx.fields().FieldStart(link), 4);
        EXPECT_EQ(tx.fields().FieldEnd(link), 8); // the blank is no part of the link
    }
}

TEST(TextHelpers, InsertedFragmentsTakeTheDefaultFontAndTypingReturnsToIt)
{
    setDefaultFontName(QStringLiteral("Courier New"));
    RichText tx;
    tx.setSelText(QStringLiteral("["));
    tx.setFontBold(true);
    TX9_InsertHTML(tx, QStringLiteral("<b>bold</b> plain"));
    tx.setSelText(QStringLiteral("]"));
    EXPECT_EQ(tx.Text(), "[bold plain]");
    tx.select(1, 4);
    EXPECT_EQ(tx.FontName(), "Courier New");
    EXPECT_EQ(tx.FontSize(), 12);
    EXPECT_EQ(tx.FontBold(), 1);
    tx.select(11, 1);
    EXPECT_EQ(tx.FontBold(), 0);
    EXPECT_EQ(tx.FontName(), "Courier New");
}

TEST(TextHelpers, PageBreaksAndTheHtmlBody)
{
    RichText tx;
    tx.setText(QStringLiteral("before after"));
    tx.select(6, 1);
    TX9_InsertPageBreak(tx);
    EXPECT_EQ(tx.Text(), "before\fafter");
    tx.select(0, 6);
    tx.setFontBold(true);
    const QString body = TX9_HTMLBody(tx);
    EXPECT_TRUE(
        body.startsWith(QStringLiteral("<font style=\"font-family:Arial;font-size:12pt;\"><b>before</b></font><p>")))
        << body.toStdString();
    EXPECT_FALSE(body.contains(QLatin1String("body")));
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
}

TEST(TextHelpers, ResetFontAtTheCaretAndOnTheSelection)
{
    RichText tx;
    tx.setText(QStringLiteral("styled"));
    tx.select(0, -1);
    tx.setFontName(QStringLiteral("Courier New"));
    tx.setFontSize(20);
    tx.setTextColor(RichText_ColorValue(Qt::red));
    tx.setFontBold(true);
    tx.setFontItalic(true);
    tx.setFontUnderline(true);
    TX9_ResetFont(tx);
    EXPECT_EQ(tx.FontName(), "Arial");
    EXPECT_EQ(tx.FontSize(), 12);
    EXPECT_EQ(tx.TextColor(), 0);
    EXPECT_EQ(tx.FontBold(), 0);
    EXPECT_EQ(tx.FontItalic(), 0);
    EXPECT_EQ(tx.FontUnderline(), 0);

    // At a caret the reset holds for what is typed there.
    tx.select(0, -1);
    tx.setFontBold(true);
    tx.setSelStart(6);
    TX9_ResetFont(tx);
    tx.setSelText(QStringLiteral("!"));
    tx.select(6, 1);
    EXPECT_EQ(tx.FontBold(), 0);
}

TEST(TextHelpers, TableColumnsFillThePageBetweenMarginsAndIndents)
{
    RichText tx;
    tx.setPageSize(12240, 15840);
    tx.setPageMargins(1440, 1440, 1440, 1440);
    tx.setText(QStringLiteral("indented"));
    tx.paragraphs().setIndents(360, 360, 0);
    tx.setSelStart(tx.TextLength());
    const int id = TX9_TableInsert(tx, 2, 3);
    ASSERT_NE(id, 0);
    EXPECT_EQ(tx.tables().TableAtCaret(), id);
    for (int column = 1; column <= 3; ++column) {
        EXPECT_EQ(tx.tables().CellAttribute(id, 1, column, TableCellAttribute::Width), 2880) << column;
        EXPECT_EQ(tx.tables().CellAttribute(id, 2, column, TableCellAttribute::TextDistanceLeft), 360) << column;
    }

    // Without a page the view's width is the base.
    tx.setPageSize(0, 0);
    tx.setViewWidth(9000);
    TX9_TableFitColumns(tx, id);
    EXPECT_EQ(tx.tables().CellAttribute(id, 1, 1, TableCellAttribute::Width), (9000 - 1440 - 1440 - 360 - 360) / 3);
}

} // namespace
