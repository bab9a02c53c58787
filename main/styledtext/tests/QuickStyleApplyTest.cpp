// Re-styling lines of the designer's styled text: what each line says and its formatting stay,
// the styles that cannot take the lines are refused with a message and change nothing.
#include "richtext/tests/FontRuns.h"

#include "styledtext/QuickStyleApply.h"

#include "host/ScriptedPrompter.h"
#include "richtext/QuickStyles.h"
#include "richtext/RichText.h"

#include "testsupport/TestHelpers.h"

#include <gtest/gtest.h>

namespace {

using FontRunsTest::fontRuns;

// Three "Choose One" lines, the second one's text in bold.
void writeChoices(RichText& tx)
{
    QStyleEx_Insert(tx, QuickStyleNo::ChooseOne, QStringLiteral("Red"), false);
    QStyleEx_Insert(tx, QuickStyleNo::ChooseOne, QStringLiteral("<b>Green</b>"), false);
    QStyleEx_Insert(tx, QuickStyleNo::ChooseOne, QStringLiteral("Blue"), false);
}

TEST(QuickStyleApply, ChoicesTakeAnotherStyleWithTheirTextsAndBold)
{
    ScriptedPrompter prompts;
    RichText tx;
    writeChoices(tx);
    ASSERT_EQ(fontRuns(tx), "\\t{Wingdings|m}\\tRed\n\\t{Wingdings|m}\\t{b|Green}\n\\t{Wingdings|m}\\tBlue");
    const QString written = fontRuns(tx);
    const int steps = tx.UndoCount();
    tx.select(0, tx.TextLength());
    QStyleEx_Apply(prompts, tx, QuickStyleNo::ChooseMany);
    EXPECT_EQ(fontRuns(tx), "\\t{Wingdings|q}\\tRed\n\\t{Wingdings|q}\\t{b|Green}\n\\t{Wingdings|q}\\tBlue");
    EXPECT_FALSE(tx.Bracket());
    // The lines re-styled are one step for Undo, after the steps that wrote them.
    const QString restyled = fontRuns(tx);
    tx.Undo();
    EXPECT_EQ(fontRuns(tx), written);
    EXPECT_EQ(tx.UndoCount(), steps);
    tx.Redo();
    EXPECT_EQ(fontRuns(tx), restyled);

    // A selection inside the second line alone re-styles that line only.
    tx.select(tx.Text().indexOf(QLatin1String("Green")) + 1, 2);
    QStyleEx_Apply(prompts, tx, QuickStyleNo::Comment);
    EXPECT_EQ(fontRuns(tx), "\\t{Wingdings|q}\\tRed\n;{b|Green}\n\\t{Wingdings|q}\\tBlue");

    // Plain text lines become choices whole; a specify choice gives up its text without the
    // underscores.
    RichText plain;
    plain.setSelText(QStringLiteral("Often\n\tm\tOther ___________"));
    plain.select(0, plain.TextLength());
    QStyleEx_Apply(prompts, plain, QuickStyleNo::ChooseOne);
    EXPECT_EQ(fontRuns(plain), "\\t{Wingdings|m}\\tOften\n\\t{Wingdings|m}\\tOther");
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
}

TEST(QuickStyleApply, StylesThatCannotTakeTheLinesAreRefused)
{
    ScriptedPrompter prompts;
    RichText tx;
    writeChoices(tx);
    const QString before = fontRuns(tx);
    const int steps = tx.UndoCount();
    struct Case {
        int style;
        QString message;
    };
    // clang-format off
    const Case cases[] = {
        { QuickStyleNo::QuestionHeading, "The style Question Heading can not be applied to the multiple lines" },
        { QuickStyleNo::SectionHeading,  "The style Section Heading can not be applied to the multiple lines" },
        { QuickStyleNo::PageBreak,       "The style Page Break can not be applied to the selected text" },
        { QuickStyleNo::Essay,           "The style Essay Question can not be applied to the selected text" },
        { QuickStyleNo::TableQuestion,   "The style Table Question can not be applied to the selected text" },
    };
    // clang-format on
    for (const Case& c : cases) {
        prompts.clear();
        tx.select(0, tx.Text().indexOf(QLatin1String("Green")));
        QStyleEx_Apply(prompts, tx, c.style);
        ASSERT_EQ(prompts.messages().size(), 1) << c.style;
        EXPECT_EQ(prompts.messages().at(0).text, c.message);
        EXPECT_EQ(prompts.messages().at(0).title, "Apply Style");
        EXPECT_EQ(prompts.messages().at(0).icon, PromptIcon::Information);
        EXPECT_EQ(fontRuns(tx), before) << c.style;
        EXPECT_EQ(tx.UndoCount(), steps) << c.style << ": nothing to undo";
        EXPECT_FALSE(tx.Bracket());
    }
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
}

TEST(QuickStyleApply, AHeadingKeepsWhatItSaysThroughAnotherStyle)
{
    ScriptedPrompter prompts;
    struct Case {
        QString line;
        int style;
        QString result;
    };
    // clang-format off
    const Case cases[] = {
        { "Q. Under <5 years & more", QuickStyleNo::QuestionHeading, "Q. Under <5 years & more" },
        { "7. Under <5 years", QuickStyleNo::QuestionHeading, "Q. Under <5 years" },
        { "Q. Under <5 years", QuickStyleNo::SectionHeading, "S. Under <5 years" },
        { "S. Background", QuickStyleNo::QuestionHeading, "Q. Background" },
        { "What is your age?", QuickStyleNo::QuestionHeading, "Q. What is your age?" },
    };
    // clang-format on
    for (const Case& c : cases) {
        RichText tx;
        tx.setSelText(c.line);
        tx.setSelStart(2);
        QStyleEx_Apply(prompts, tx, c.style);
        EXPECT_EQ(tx.Text(), c.result) << c.line.toStdString();
    }
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
}

// The selection stays on what it held, so the user's next keys go where they were meant: a
// placeholder selected in a new line is still selected once the line is a heading.
TEST(QuickStyleApply, TheSelectionStaysOnWhatItHeld)
{
    ScriptedPrompter prompts;
    struct Case {
        QString what;
        int lineStyle; // the line written as an item of this style, or -1 for plain text
        QString line;
        QString selected; // its first occurrence in the line is selected
        int style;
        QString result;
    };
    // clang-format off
    const Case cases[] = {
        { "a placeholder in a choice", QuickStyleNo::ChooseOne, "Item", "Item", QuickStyleNo::QuestionHeading, "Q. Item" },
        { "a word in a heading",       -1, "Q. Under 5 years", "Under", QuickStyleNo::SectionHeading, "S. Under 5 years" },
        { "part of a comment",         QuickStyleNo::Comment, "Thank you", "ank y", QuickStyleNo::ChooseMany, "\tq\tThank you" },
    };
    // clang-format on
    for (const Case& c : cases) {
        RichText tx;
        if (c.lineStyle >= 0)
            QStyleEx_Insert(tx, c.lineStyle, c.line, false);
        else
            tx.setSelText(c.line);
        tx.select(int(tx.Text().indexOf(c.selected)), int(c.selected.size()));
        QStyleEx_Apply(prompts, tx, c.style);
        EXPECT_EQ(tx.Text(), c.result) << c.what.toStdString();
        EXPECT_EQ(tx.SelText(), c.selected) << c.what.toStdString();
        EXPECT_EQ(tx.SelStart(), tx.Text().indexOf(c.selected)) << c.what.toStdString();
        // What is typed next takes the selection's place.
        tx.setSelText(QStringLiteral("X"));
        EXPECT_EQ(tx.Text(), QString(c.result).replace(c.result.indexOf(c.selected), c.selected.size(), u'X'))
            << c.what.toStdString();
    }

    // Across lines: all the items written stay selected.
    RichText tx;
    writeChoices(tx);
    tx.select(1, tx.TextLength() - 2);
    QStyleEx_Apply(prompts, tx, QuickStyleNo::ChooseMany);
    EXPECT_EQ(tx.SelStart(), tx.Text().indexOf(QLatin1String("Red")));
    EXPECT_EQ(tx.SelStart() + tx.SelLength(), tx.TextLength());
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty());
}

TEST(QuickStyleApply, TheBracketSwitchComesBackAfterAFailure)
{
    ScriptedPrompter prompts;
    RichText tx;
    tx.setSelText(QStringLiteral("text"));
    tx.setBracket(false);
    QStyleEx_Apply(prompts, tx, 40);
    EXPECT_FALSE(tx.Bracket());
    tx.setBracket(true);
    QStyleEx_Apply(prompts, tx, -1);
    EXPECT_TRUE(tx.Bracket());
    EXPECT_EQ(TestEnv::diagnostics().count(QLatin1String("QStyle_ExQStyleEx_Apply")), 2);
    EXPECT_EQ(tx.Text(), "text");
}

} // namespace
