// What the control keeps beside its document, each made on a bare document: the laid-out lines,
// the selection, the undo and redo counts, the formats of a selection and the display switches.
#include "richtext/RichTextLineIndex.h"
#include "richtext/RichTextSelection.h"
#include "richtext/RichTextSelectionFormats.h"
#include "richtext/RichTextUndoLevels.h"
#include "richtext/RichTextViewSwitches.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Line starts are cached: the index answers from its last reading until invalidate is called, so
// whoever changes the text has to tell it.
TEST(LineIndex, FindsLineStartsAnewAfterAChange)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("one\ntwo\n\nfour"));
    RichTextLineIndex lines(document);
    EXPECT_EQ(lines.count(), 4);
    // Each break belongs to the line it ends: "one" takes 0 to 2 and its break 3, so "two" starts
    // at 4. The empty third line is only the break at 8.
    const int starts[] = { 0, 4, 8, 9 };
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(lines.firstPosition(line), starts[line]) << line;
    // Line numbers outside 0 to 3 give -1 on both sides, the value that callers test for to
    // recognise the last line.
    EXPECT_EQ(lines.firstPosition(4), -1);
    EXPECT_EQ(lines.firstPosition(-1), -1);
    // Position 3 is the break that ends the first line and still counts to it. Position 13 is the
    // end of the text, after the last character, and counts to the last line.
    const std::pair<int, int> holders[] = { { 0, 0 }, { 3, 0 }, { 4, 1 }, { 8, 2 }, { 9, 3 }, { 13, 3 } };
    for (const auto& [position, line] : holders)
        EXPECT_EQ(lines.lineOf(position), line) << position;

    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("zero\n"));
    EXPECT_EQ(lines.count(), 4); // kept until told
    lines.invalidate();
    EXPECT_EQ(lines.count(), 5);
    // The inserted word and its break take positions 0 to 4, which moves the old first line to 5.
    EXPECT_EQ(lines.firstPosition(1), 5);
}

// The selection is set by anchor and caret, not by start and length. It keeps that direction,
// moves along with edits made elsewhere in the document and limits both ends to the text.
TEST(Selection, FollowsEditsBeforeItAndStaysInTheText)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("hello world"));
    RichTextSelection selection(&document);
    selection.set(11, 6); // "world", selected backwards
    EXPECT_EQ(selection.start(), 6);
    EXPECT_EQ(selection.length(), 5);
    EXPECT_EQ(selection.cursor().anchor(), 11);
    EXPECT_EQ(selection.cursor().position(), 6);
    EXPECT_EQ(selection.cursor().selectedText(), QStringLiteral("world"));

    QTextCursor edit(&document);
    edit.insertText(QStringLiteral("oh, ")); // another view types before the selection
    // Four characters went in at position 0, so the start moves from 6 to 10 while the selected
    // word stays the same.
    EXPECT_EQ(selection.start(), 10);
    EXPECT_EQ(selection.cursor().selectedText(), QStringLiteral("world"));

    // The text is now 15 characters long and each end is limited to 0 to 15 on its own. Asking for
    // 2 and 99 selects 2 to 15, a length of 13; asking for 99 and -1 selects backwards from 15 to
    // 0, a length of 15.
    const std::pair<std::pair<int, int>, std::pair<int, int>> held[] = {
        { { -3, 4 }, { 0, 4 } },
        { { 2, 99 }, { 2, 13 } },
        { { 99, -1 }, { 0, 15 } },
    };
    for (const auto& [asked, got] : held) {
        selection.set(asked.first, asked.second);
        EXPECT_EQ(selection.start(), got.first) << asked.first << ", " << asked.second;
        EXPECT_EQ(selection.length(), got.second) << asked.first << ", " << asked.second;
    }
}

TEST(UndoLevels, RedoStepsAreTheUndoneOnesUntilTheNextChange)
{
    QTextDocument document;
    RichTextUndoLevels undo(document);
    QTextCursor cursor(&document);
    // Three edits of different kinds, which Qt keeps as separate undo steps.
    cursor.insertText(QStringLiteral("text"));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    cursor.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
    // Only a lower bound is checked, as the exact number of steps is up to Qt; the later checks
    // count relative to it.
    const int steps = undo.undoCount();
    ASSERT_GE(steps, 3);
    EXPECT_EQ(undo.redoCount(), 0);
    document.undo();
    document.undo();
    // Two undone steps move from one count to the other, and the single redo that follows takes
    // one back.
    EXPECT_EQ(undo.undoCount(), steps - 2);
    EXPECT_EQ(undo.redoCount(), 2);
    document.redo();
    EXPECT_EQ(undo.redoCount(), 1);
    cursor.movePosition(QTextCursor::End);
    // One step could still be redone here. A new edit discards it, so the redo count falls to 0
    // without a call to clear.
    cursor.insertText(QStringLiteral("d"));
    EXPECT_EQ(undo.redoCount(), 0);
    undo.clear();
    EXPECT_EQ(undo.undoCount(), 0);
    EXPECT_EQ(undo.redoCount(), 0);
    // Clearing has to empty the document's own undo stack as well as the two counts, or the counts
    // and the document would disagree.
    EXPECT_FALSE(document.isUndoAvailable());
}

// With a length of 0 there are no characters to format, so the merge is kept aside as a typing
// format tied to that position. Asking at 4 or 6, or with a selection at 5, does not see it.
TEST(SelectionFormats, ATypingFormatHoldsOnlyAtTheCaretWhereItWasSet)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("plain text"));
    RichTextSelectionFormats formats(document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    formats.merge(bold, 5, 0);
    EXPECT_EQ(formats.typing(5, 0).fontWeight(), QFont::Bold);
    // An empty selection still yields one format, the pending one, so a caller can read the look
    // at the caret as it would for selected text.
    EXPECT_EQ(formats.characters(5, 0).size(), 1);
    EXPECT_EQ(formats.characters(5, 0).first().fontWeight(), QFont::Bold);
    EXPECT_NE(formats.typing(4, 0).fontWeight(), QFont::Bold);
    EXPECT_NE(formats.typing(6, 0).fontWeight(), QFont::Bold);
    EXPECT_NE(formats.typing(5, 2).fontWeight(), QFont::Bold) << "a selection takes its first character's";
    EXPECT_EQ(document.toPlainText(), QStringLiteral("plain text")); // the text is untouched
    formats.reset();
    EXPECT_NE(formats.typing(5, 0).fontWeight(), QFont::Bold);
}

TEST(SelectionFormats, AMergeReachesTheSelectedCharactersAndParagraphChangesTheTouchedOnes)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("one\ntwo\nthree"));
    RichTextSelectionFormats formats(document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // The words start at 0, 4 and 8, so positions 5 to 8 take in "wo", the paragraph break and the
    // first letter of "three".
    formats.merge(bold, 5, 4); // "wo\nt"
    const QList<QTextCharFormat> covered = formats.characters(4, 3);
    // Formats come back one per run of equal look, not one per character: the three letters of
    // "two" form a plain run and a bold one.
    ASSERT_EQ(covered.size(), 2);
    EXPECT_NE(covered.at(0).fontWeight(), QFont::Bold); // "t"
    EXPECT_EQ(covered.at(1).fontWeight(), QFont::Bold); // "wo"
    EXPECT_EQ(formats.typing(8, 1).fontWeight(), QFont::Bold); // "t" of "three"
    EXPECT_NE(formats.typing(9, 1).fontWeight(), QFont::Bold);

    // The range runs from 5 up to 8, and 8 is where "three" starts. A paragraph that the end of
    // the range merely reaches counts as touched, so the third is changed too.
    formats.changeParagraphs(5, 3, [](QTextBlockFormat& format) { format.setAlignment(Qt::AlignRight); });
    const Qt::Alignment expected[] = { Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight };
    int paragraph = 0;
    // The mask leaves only the horizontal part of the alignment, as Qt keeps the vertical flags in
    // the same value.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++paragraph)
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, expected[paragraph]) << paragraph;
    EXPECT_EQ(formats.firstParagraph(9).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(formats.firstParagraph(0).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// Each setter tells whether the value really changed, so a caller can skip its follow-up work when
// a switch is set to what it already was.
TEST(ViewSwitches, StartAsANewControlShowsAndReportRealChanges)
{
    RichTextViewSwitches switches;
    EXPECT_FALSE(switches.readOnly());
    EXPECT_TRUE(switches.formatted());
    EXPECT_FALSE(switches.formattingMarks());
    EXPECT_TRUE(switches.gridLines());
    EXPECT_TRUE(switches.laysOutLoads());
    EXPECT_FALSE(switches.bracket());
    EXPECT_TRUE(switches.setReadOnly(true));
    EXPECT_FALSE(switches.setReadOnly(true));
    EXPECT_TRUE(switches.readOnly());
    // Grid lines start switched on, so switching them on again reports no change.
    EXPECT_FALSE(switches.setGridLines(true));
    EXPECT_TRUE(switches.setGridLines(false));
    EXPECT_FALSE(switches.gridLines());
}

} // namespace
