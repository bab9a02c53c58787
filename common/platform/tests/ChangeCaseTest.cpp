/*
 * Runs the change-case commands on real Qt text controls and reads the outcome back through
 * TextSelection, so the same expectations hold for a line edit, a rich text edit and a plain text
 * edit. control() builds a widget with a selection already made, a command works on that widget,
 * and stateOf() reads text and selection afterwards. Case_SwitchCase moves the selection to its
 * next case without asking, while Case_ChgCase_Dlg takes its choice from a prompter, whose answer
 * has to be queued before the call.
 */
#include "platform/ChangeCase.h"
#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "platform/TextSelection.h"
#include "testsupport/FileTestSupport.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The three kinds of text control the commands serve, each holding `text` with the part from
// `start` (0-based) of `length` characters selected.
std::unique_ptr<QWidget> control(int kind, const QString& text, int start, int length)
{
    std::unique_ptr<QWidget> w;
    if (kind == 0) {
        w = std::make_unique<QLineEdit>(text);
    } else if (kind == 1) {
        auto e = std::make_unique<QTextEdit>();
        e->setPlainText(text);
        w = std::move(e);
    } else {
        w = std::make_unique<QPlainTextEdit>(text);
    }
    // The start is set before the length, so the length is counted from the new start. Offsets are
    // in QString units: start 4 and length 11 in "say hello world now" select "hello world".
    auto sel = TextSelection::of(w.get());
    sel->setSelStart(start);
    sel->setSelLength(length);
    return w;
}

struct State {
    QString text;
    QString selected;
};

// Makes a new TextSelection for the widget, so what is read comes from the control itself and not
// from an object used before the command ran.
State stateOf(QWidget* w)
{
    auto sel = TextSelection::of(w);
    return { sel->Text(), sel->SelText() };
}

const char* kKinds[] = { "QLineEdit", "QTextEdit", "QPlainTextEdit" };

TEST(ChangeCase, SwitchCaseCyclesLowerTitleUpper)
{
    ScriptedPrompter prompts;
    for (int kind = 0; kind < 3; ++kind) {
        auto w = control(kind, QStringLiteral("say hello world now"), 4, 11);
        // One row for each further call on the same control. The rows depend on each other: a call
        // starts from the case and selection the call before it left, and the fourth row shows the
        // cycle beginning again.
        const char* expected[][2] = {
            { "say Hello World now", "Hello World" },
            { "say HELLO WORLD now", "HELLO WORLD" },
            { "say hello world now", "hello world" },
            { "say Hello World now", "Hello World" },
        };
        for (const auto& e : expected) {
            Case_SwitchCase(w.get());
            const State s = stateOf(w.get());
            EXPECT_EQ(s.text, QString::fromLatin1(e[0])) << kKinds[kind];
            EXPECT_EQ(s.selected, QString::fromLatin1(e[1])) << kKinds[kind];
        }
    }
    EXPECT_TRUE(FileTest::diagnostics().isEmpty());
}

TEST(ChangeCase, SwitchCaseEdges)
{
    ScriptedPrompter prompts;
    struct Case {
        const char* text;
        int start;
        int length;
        const char* after;
        const char* selected;
        // Where the selection must begin afterwards. In "x  (hello) y" it goes from 1 to 4,
        // because the two spaces and the bracket before the "h" are dropped while the closing
        // bracket stays selected.
        int selStart;
    };
    const Case cases[] = {
        { "x  (hello) y", 1, 9, "x  (Hello) y", "Hello)", 4 }, // narrowed to the first letter
        { "A", 0, 1, "a", "a", 0 }, { "a", 0, 1, "A", "A", 0 },
        { "A-b", 0, 3, "a-b", "a-b", 0 }, // a capital and no second letter: lower case
        { "ABc", 0, 3, "abc", "abc", 0 }, { "Abc", 0, 3, "ABC", "ABC", 0 },
        { "1 (2)", 0, 5, "1 (2)", "", 5 }, // no letters: collapsed to the end, unchanged
    };
    for (const Case& c : cases) {
        for (int kind = 0; kind < 3; ++kind) {
            auto w = control(kind, QString::fromLatin1(c.text), c.start, c.length);
            Case_SwitchCase(w.get());
            const State s = stateOf(w.get());
            EXPECT_EQ(s.text, QString::fromLatin1(c.after)) << c.text << " in " << kKinds[kind];
            EXPECT_EQ(s.selected, QString::fromLatin1(c.selected)) << c.text << " in " << kKinds[kind];
            EXPECT_EQ(TextSelection::of(w.get())->SelStart(), c.selStart) << c.text << " in " << kKinds[kind];
        }
    }
    // An empty selection changes nothing and shows no wait cursor.
    auto w = control(0, QStringLiteral("abc"), 1, 0);
    Case_SwitchCase(w.get());
    EXPECT_EQ(stateOf(w.get()).text, QStringLiteral("abc"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ChangeCase, DialogAppliesTheChosenConversionAndKeepsTheRangeSelected)
{
    ScriptedPrompter prompts;
    struct Case {
        int choice;
        const char* result;
    };
    const Case cases[] = {
        { 1, "THE END OF THE WAR" },
        { 2, "the end of the war" },
        { 3, "The End Of The War" },
        { 4, "The End of the War" },
        { 5, "The end of the war" },
        { 6, "THE END OF THE wAR" },
    };
    for (const Case& c : cases) {
        // The brackets lie just outside the selection, at 0 and 19, so a conversion that reaches
        // one character too far, or a range that shifts, shows in the result.
        auto w = control(1, QStringLiteral("[the end of the War]"), 1, 18);
        prompts.queueChoice(c.choice);
        Case_ChgCase_Dlg(prompts, w.get());
        const State s = stateOf(w.get());
        EXPECT_EQ(s.text, u'[' + QString::fromLatin1(c.result) + u']') << c.choice;
        EXPECT_EQ(s.selected, QString::fromLatin1(c.result)) << c.choice;
    }
    // The prompter is not cleared between the cases, so its first list is the one from choice 1.
    // The choices are numbered from 1 in the order joined below, which leaves 0 for Cancel.
    const PromptList& asked = prompts.lists().first();
    EXPECT_EQ(asked.title, QStringLiteral("Change Case"));
    EXPECT_EQ(asked.picture, 5);
    EXPECT_EQ(asked.current, 0);
    EXPECT_EQ(asked.choices.join(u'|'),
        QStringLiteral("UPPERCASE|lowercase|Title Case|Case for Headings|Sentence case.|tOGGLE cASE"));
}

TEST(ChangeCase, DialogCancelLeavesTextAndSelection)
{
    ScriptedPrompter prompts;
    auto w = control(0, QStringLiteral("keep This"), 2, 5);
    prompts.queueChoice(0);
    Case_ChgCase_Dlg(prompts, w.get());
    EXPECT_EQ(stateOf(w.get()).text, QStringLiteral("keep This"));
    EXPECT_EQ(stateOf(w.get()).selected, QStringLiteral("ep Th"));
}

TEST(ChangeCase, DialogRefusesMoreThan30000Characters)
{
    ScriptedPrompter prompts;
    QStringList statuses;
    AppUi statusBar;
    statusBar.setStatusMessage = [&](const QString& s) { statuses.append(s); };
    // The installed callbacks write to `statuses` by reference. That list is declared earlier and
    // so is destroyed later than this object.
    const AppUiInstall installed(std::move(statusBar));
    // The two lengths lie on either side of the limit: 30000 is still accepted and gets the list,
    // 30001 gets the status message and no list.
    for (const int length : { 30001, 30000 }) {
        prompts.clear();
        statuses.clear();
        auto w = control(2, QString(length, u'a'), 0, length);
        prompts.queueChoice(0);
        Case_ChgCase_Dlg(prompts, w.get());
        EXPECT_EQ(prompts.lists().size(), length == 30000 ? 1 : 0);
        EXPECT_EQ(statuses.contains(QStringLiteral("The selection is too long to modify with Change Case.  Select "
                                                   "fewer characters at a time, and then Change Case.")),
            length > 30000);
    }
}

TEST(ChangeCase, AControlWithoutASelectionIsReported)
{
    ScriptedPrompter prompts;
    // A bare QWidget is none of the three text controls, so there is no selection to work on; the
    // command has to return and leave an entry in the diagnostics.
    QWidget plain;
    Case_SwitchCase(&plain);
    EXPECT_TRUE(FileTest::diagnostics().contains(QStringLiteral("'Case_SwitchCase', 438,")));
}

} // namespace
