// The quick styles: which style a line's text is, the table rule, and the exact marks the
// writers put into a control.
#include "FontRuns.h"
#include "RichTextTestSupport.h"

#include "richtext/QuickStyles.h"
#include "richtext/RichText.h"
#include "richtext/TX9_Editing.h"
#include "richtext/TX9_TextHelpers.h"

#include "testsupport/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using FontRunsTest::fontRuns;

const QString k35 = QString(35, u'_');

TEST(QuickStyles, EveryPatternIsAValidExpressionAndAnInvalidOneMatchesNothing)
{
    // The table's expressions are compiled at their first match, not when the table is built,
    // so a pattern that would not compile must be found here.
    for (int i = 0; i < kQuickStyleSlots; ++i)
        EXPECT_TRUE(QuickStyles().at(i).isValid()) << i << " " << QuickStyles().at(i).Pattern.toStdString();
    QuickStyle broken(QStringLiteral("Broken"), QString(), QString(), QString(), QString(), true, false,
        QStringLiteral("([sS]\\."), true);
    broken.compile();
    EXPECT_FALSE(broken.isValid());
    EXPECT_FALSE(broken.test(QStringLiteral("S. Demographics")));
    EXPECT_TRUE(broken.matches(QStringLiteral("S. Demographics")).isEmpty());
}

TEST(QuickStyles, TheStyleOfALineIsItsFirstMatchingPattern)
{
    QStyleEx_Init();
    struct Case {
        QString text;
        int style;
    };
    // clang-format off
    const Case cases[] = {
        { "S. Demographics", 1 },
        { "S.Demographics", 1 },          // the blank after the mark is optional
        { "  s. indented", 1 },
        { "Q. Age", 2 },
        { "\t Q. Age", 2 },                // indented
        { "Q.", 2 },
        { "12a. How old are you?", 2 },
        { "7. Do you agree?", 2 },
        { "7.Do you agree?", 2 },
        { "Sam. is a name", 3 },
        { "m Yes", 5 },
        { "M Yes", 5 },
        { "\tm\tYes", 5 },
        { "( ) Yes", 5 },
        { "(    ) Yes", 5 },               // four blanks
        { "(     ) Yes", 3 },              // five blanks
        { "m is for mother", 5 },          // ordinary text that begins with a lone mark
        { "mYes", 3 },
        { "m Yes ___", 6 },                // specify is tried before plain
        { "m Yes __", 5 },
        { "\tm\tChoice " + k35, 6 },
        { "q Red", 7 },
        { "Q Red", 7 },                    // no point: not a heading
        { "[ ] Red", 7 },
        { "[  ] Other ____", 8 },
        { "v Agree", 4 },
        { "\tv\tGroup", 4 },
        { "vote now", 3 },
        { "Age ___________", 9 },          // a label, a blank and eleven underscores
        { "\tName_first ___", 9 },         // one underscore inside the label
        { "_____ years", 10 },
        { "\t_____ Item", 10 },
        { "___", 11 },
        { "\t" + QString(62, u'_'), 11 },
        { "__", 3 },
        { ";", 14 },
        { "; a note", 14 },
        { "\f", 13 },
        { "\fafter", 13 },
        { "", 3 },
        { "Just some text.", 3 },
        { "\nafter a line feed", 0 },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(QStyleEx_GetTextStyle(c.text), c.style) << c.text.toStdString();
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
}

TEST(QuickStyles, TheFirstColumnOfATableIsATableQuestion)
{
    RichText tx;
    tx.setSelText(QStringLiteral("m Yes\n"));
    const int wide = tx.tables().TableInsert(1, 2);
    tx.setSelStart(tx.tables().CellStart(wide, 1, 1) - 1);
    tx.setSelText(QStringLiteral("m Topic"));
    tx.setSelStart(tx.tables().CellStart(wide, 1, 2) - 1);
    tx.setSelText(QStringLiteral("m Yes"));
    tx.setSelStart(tx.TextLength());
    tx.setSelText(QStringLiteral("after\n"));
    const int narrow = tx.tables().TableInsert(1, 1);
    tx.setSelStart(tx.tables().CellStart(narrow, 1, 1) - 1);
    tx.setSelText(QStringLiteral("q Only"));

    const auto styleAt = [&](int position) {
        tx.setSelStart(position);
        return QStyleEx_GetLineStyle(tx, tx.LineFromPosition(position));
    };
    EXPECT_EQ(styleAt(0), 5);
    EXPECT_EQ(styleAt(tx.tables().CellStart(wide, 1, 1) - 1), 12); // whatever its text
    EXPECT_EQ(styleAt(tx.tables().CellStart(wide, 1, 2) - 1), 5); // its text decides
    EXPECT_EQ(styleAt(tx.tables().CellStart(narrow, 1, 1) - 1), 7); // one column: no table question
}

TEST(QuickStyles, AnInsertedItemWritesItsMarksAndSelectsItsPlaceholder)
{
    RichText tx;
    QStyleEx_Insert(tx, 6, QString(), true);
    EXPECT_EQ(tx.Text(), "\tm\tChoice " + k35);
    EXPECT_EQ(fontRuns(tx), "\\t{Wingdings|m}\\tChoice " + k35);
    EXPECT_EQ(tx.SelText(), "Choice");
    EXPECT_FALSE(tx.Bracket());

    // A line that holds text is broken first; an item's text is HTML in the default font.
    RichText line;
    line.setSelText(QStringLiteral("Hello"));
    QStyleEx_Insert(line, 5, QStringLiteral("<b>Yes</b> &amp; more"), true);
    EXPECT_EQ(fontRuns(line), "Hello\n\\t{Wingdings|m}\\t{b|Yes} & more");
    EXPECT_EQ(line.SelText(), "Yes & "); // the placeholder's length from the text's start

    // The other styles' marks.
    struct Case {
        int style;
        QString runs;
    };
    const QString essay = "\\t" + QString(62, u'_') + u'\n';
    // clang-format off
    const Case cases[] = {
        { 1, "S. SectionHeading" },
        { 2, "Q. QuestionHeading" },
        { 4, "\\t{Wingdings|v}\\tGroup" },
        { 7, "\\t{Wingdings|q}\\tChoice" },
        { 8, "\\t{Wingdings|q}\\tChoice " + k35 },
        { 9, "\\tItem " + k35 },
        { 10, "\\t_____ Item" },
        { 11, essay + essay + essay },
        { 13, "\\f\n" },
        { 14, ";" },
    };
    // clang-format on
    for (const Case& c : cases) {
        RichText item;
        QStyleEx_Insert(item, c.style, QString(), false);
        EXPECT_EQ(fontRuns(item), c.runs) << c.style;
    }
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
}

// An item inserted in the middle of a line (the line broken there, the marks in their font, the
// placeholder or the text) and the marks written alone each go away with one Undo, which leaves
// the steps before as they were; Redo writes them again.
TEST(QuickStyles, AnInsertedItemIsOneStepForUndo)
{
    struct Case {
        const char* what;
        std::function<void(RichText&)> write;
        QString runs;
    };
    const Case cases[] = {
        { "a specify choice with its placeholder",
            [](RichText& tx) { QStyleEx_Insert(tx, QuickStyleNo::ChooseOneSpecify, QString(), true); },
            "Hello\n\\t{Wingdings|m}\\tChoice " + k35 + " world" },
        { "a choice with its text",
            [](RichText& tx) { QStyleEx_Insert(tx, QuickStyleNo::ChooseMany, QStringLiteral("<b>Yes</b>"), false); },
            "Hello\n\\t{Wingdings|q}\\t{b|Yes} world" },
        { "the marks of a choice alone", [](RichText& tx) { QStyleEx_InsertSymbol(tx, QuickStyleNo::ChooseOne); },
            "Hello\\t{Wingdings|m}\\t world" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RichText tx;
        tx.setSelText(QStringLiteral("Hello world"));
        const int steps = tx.UndoCount();
        tx.setSelStart(5);
        c.write(tx);
        EXPECT_EQ(fontRuns(tx), c.runs);
        tx.Undo();
        EXPECT_EQ(fontRuns(tx), "Hello world");
        EXPECT_EQ(tx.UndoCount(), steps);
        tx.Redo();
        EXPECT_EQ(fontRuns(tx), c.runs);
    }
}

TEST(QuickStyles, InsertingPutsTheBracketSwitchBackAsItFoundIt)
{
    RichText tx;
    tx.setBracket(true);
    QStyleEx_Insert(tx, 5, QStringLiteral("Yes"), false);
    EXPECT_TRUE(tx.Bracket());
    // A style that does not exist is reported and leaves the switch as it was.
    tx.setBracket(false);
    QStyleEx_Insert(tx, 40, QString(), false);
    EXPECT_FALSE(tx.Bracket());
    EXPECT_EQ(TestEnv::diagnostics().count(QLatin1String("QStyle_ExQStyleEx_Insert")), 1);
}

TEST(QuickStyles, MarksAloneHaveNoPlaceholderAndATableCellNoPrefix)
{
    struct Case {
        int style;
        QString runs;
    };
    // clang-format off
    const Case cases[] = {
        { 9, "\\t" + k35 },
        { 6, "\\t{Wingdings|m}\\t" + k35 },
        { 4, "\\t{Wingdings|v}\\t" },
        { 2, "Q. " },
    };
    // clang-format on
    for (const Case& c : cases) {
        RichText tx;
        QStyleEx_InsertSymbol(tx, c.style);
        EXPECT_EQ(fontRuns(tx), c.runs) << c.style;
    }

    // In a table only a question heading keeps its prefix; the font comes back after the mark.
    RichText cell;
    const int id = cell.tables().TableInsert(1, 2);
    cell.setSelStart(cell.tables().CellStart(id, 1, 2) - 1);
    cell.setFontName(QStringLiteral("Courier New"));
    QStyleEx_InsertSymbol(cell, 5);
    cell.setSelText(QStringLiteral("Yes"));
    QStyleEx_InsertSymbol(cell, 2);
    EXPECT_EQ(fontRuns(cell), "\n[table 1x2]\n[1,1]\n[1,2]{Wingdings|m}{Courier New|\\tYesQ. }\n[/table]\n");
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
}

TEST(QuickStyles, AHeadingIsMadeOfLettersAndDigits)
{
    // clang-format off
    const std::pair<QString, QString> cases[] = {
        { "What is your age?", "Whatisyourage" },
        { "Specified reason", "reason" },
        { "ann.lee@example.com", "annleeexamplecom" },
        { "12a", "12a" },
        { "Café 2", "Caf2" },
        { "sPeCiFiEd", "" },
        { "", "" },
    };
    // clang-format on
    for (const auto& [text, heading] : cases)
        EXPECT_EQ(QStyleEx_CleanHeading(text), heading) << text.toStdString();
}

} // namespace
