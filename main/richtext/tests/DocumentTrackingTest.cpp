// What the control keeps beside its document, each made on a bare document: the laid-out lines,
// the undo and redo counts, the typing format at a caret and the display switches.
#include "richtext/RichTextLineIndex.h"
#include "richtext/RichTextTypingFormat.h"
#include "richtext/RichTextUndoLevels.h"
#include "richtext/RichTextViewSwitches.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

TEST(LineIndex, FindsLineStartsAnewAfterAChange)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("one\ntwo\n\nfour"));
    RichTextLineIndex lines(document);
    EXPECT_EQ(lines.count(), 4);
    const int starts[] = { 0, 4, 8, 9 };
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(lines.firstPosition(line), starts[line]) << line;
    EXPECT_EQ(lines.firstPosition(4), -1);
    EXPECT_EQ(lines.firstPosition(-1), -1);
    const std::pair<int, int> holders[] = { { 0, 0 }, { 3, 0 }, { 4, 1 }, { 8, 2 }, { 9, 3 }, { 13, 3 } };
    for (const auto& [position, line] : holders)
        EXPECT_EQ(lines.lineOf(position), line) << position;

    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("zero\n"));
    EXPECT_EQ(lines.count(), 4); // kept until told
    lines.invalidate();
    EXPECT_EQ(lines.count(), 5);
    EXPECT_EQ(lines.firstPosition(1), 5);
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
    const int steps = undo.undoCount();
    ASSERT_GE(steps, 3);
    EXPECT_EQ(undo.redoCount(), 0);
    document.undo();
    document.undo();
    EXPECT_EQ(undo.undoCount(), steps - 2);
    EXPECT_EQ(undo.redoCount(), 2);
    document.redo();
    EXPECT_EQ(undo.redoCount(), 1);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("d"));
    EXPECT_EQ(undo.redoCount(), 0);
    undo.clear();
    EXPECT_EQ(undo.undoCount(), 0);
    EXPECT_EQ(undo.redoCount(), 0);
    EXPECT_FALSE(document.isUndoAvailable());
}

TEST(TypingFormat, HoldsOnlyAtTheCaretWhereItWasSet)
{
    RichTextTypingFormat typing;
    EXPECT_FALSE(typing.at(0));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    typing.set(bold, 5);
    ASSERT_TRUE(typing.at(5));
    EXPECT_EQ(typing.at(5)->fontWeight(), QFont::Bold);
    EXPECT_FALSE(typing.at(4));
    EXPECT_FALSE(typing.at(6));
    typing.reset();
    EXPECT_FALSE(typing.at(5));
}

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
    EXPECT_FALSE(switches.setGridLines(true));
    EXPECT_TRUE(switches.setGridLines(false));
    EXPECT_FALSE(switches.gridLines());
}

} // namespace
