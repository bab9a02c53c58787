// Autocorrect and autoformat while typing: one table of typed key sequences run against a plain
// text control, then typed with real key events into a rich-text view and a one-line box; the
// nested key press of a control that types while it is corrected; the pair file read, written
// and handed to the spelling checker.
#include "richtextui/AutoCorrect.h"
#include "richtextui/RichTextView.h"

#include "appenv/ApplicationData.h"
#include "appenv/tests/ProgramDataGuard.h"
#include "host/AppCon.h"
#include "host/Prompter.h"
#include "platform/TextSelection.h"
#include "richtext/RichText.h"
#include "richtext/SpellChecker.h"
#include "testsupport/TestEnvironment.h"
#include "textlib/StrList.h"

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The engine, the settings it loads and the spelling checker's pairs are the program's: every
// test starts from a fresh engine and leaves the previous one behind it.
const bool kEngineRestored = TestEnv::restoredAfterEveryTest([] {
    // The outer function copies the engine before a test and the returned one puts that copy back
    // afterwards. The auto-replace option belongs to the spelling checker, not to the engine, so
    // it is switched off separately.
    return std::function<void()>([engine = autoCorrector()] {
        autoCorrector() = engine;
        spellChecker().setAutoReplaceOption(false);
    });
});

// A plain text control: the text and a selection, as a one-line box keeps them.
class FakeTextControl : public TextSelection {
public:
    QString text;
    // The setters keep start within the text and start + length no greater than its size;
    // setSelText relies on that when it replaces the range.
    int start = 0;
    int length = 0;
    // Runs once when SelText is set (a control whose change notification types again).
    std::function<void()> onSelText;

    int SelStart() const override { return start; }
    void setSelStart(int s) override
    {
        start = std::clamp(s, 0, int(text.size()));
        // Moving the caret drops the selection, so a caller sets the start first and the length
        // second.
        length = 0;
    }
    int SelLength() const override { return length; }
    // Limited to what follows the start: with 5 characters and start 3, the length is at most 2.
    void setSelLength(int l) override { length = std::clamp(l, 0, int(text.size()) - start); }
    QString SelText() const override { return text.mid(start, length); }
    void setSelText(const QString& t) override
    {
        // With no selection this inserts at the caret. Either way the caret ends up behind the new
        // text, where the next typed character belongs.
        text.replace(start, length, t);
        start += int(t.size());
        length = 0;
        if (onSelText) {
            // The hook is taken out before it is called, so that a setSelText made from inside it
            // does not start it again.
            auto once = std::move(onSelText);
            onSelText = nullptr;
            once();
        }
    }
    QString Text() const override { return text; }
    QString lineBreak() const override { return QStringLiteral("\r\n"); }
    QWidget* widget() const override { return nullptr; }
    bool readOnly() const override { return false; }
    void undo() override { }
    void redo() override { }
    void cut() override { }
    void copy() const override { }
    void paste() override { }
    void selectAll() override { }

    // The control's own reaction to a typed key after the key press handler.
    void type(AutoCorrector& engine, int code)
    {
        // The engine sees the key while its character is not yet in the text. For "a tHE" and a
        // blank it first turns the word into "The", and the blank is inserted after that.
        engine.keyPress(*this, code);
        if (code == 8) {
            // Backspace at the start of the text, or with a selection, leaves this control
            // unchanged.
            if (length == 0 && start > 0) {
                text.remove(start - 1, 1);
                --start;
            }
            return;
        }
        setSelText(QString(QChar(code)));
    }
};

// A typed sequence: characters as typed, "\b" a backspace, "{N}" the caret put at N by a click,
// "{off}" and "{on}" both main switches set and the engine loaded again.
struct KeyCase {
    const char* name;
    const char* typed; // UTF-8
    const char* expected; // UTF-8
    // Rows that leave out these two run with both on; one row turns days off and one turns
    // capitalization off.
    bool days = true;
    bool capitalization = true;
};

// The leading "a " puts a typed blank before the word under test; a word that begins the text or
// follows a click stays as typed. In "ab cd{2}xtHE " the caret goes behind "ab", and the result
// "abxtHE  cd" has two blanks, the typed one and the one already there.
const KeyCase kKeyCases[] = {
    { "small first letter", "a tHE ", "a The " },
    { "two capitals before a full stop", "a THe.", "a The." },
    { "two capitals", "a HEllo ", "a Hello " },
    { "plural of capitals", "a CDs ", "a CDs " },
    { "two capitals, four letters", "a THem ", "a Them " },
    { "all capitals", "a THE ", "a THE " },
    { "capital inside", "a McDonald ", "a McDonald " },
    { "lone i", "a i ", "a I " },
    { "i before an apostrophe", "a i'm ", "a I'm " },
    { "day in capitals", "a MONDAY ", "a Monday " },
    { "day in small letters", "a monday ", "a Monday " },
    { "plural of a day", "a Mondays ", "a Mondays " },
    { "day with days off", "a monday ", "a monday ", false },
    { "quotes at both ends", "a \"yes\" ", "a \u201cyes\u201d " },
    { "lone quote", "a \" ", "a \u201c " },
    { "quote at the start only", "a \"yes ", "a \u201cyes " },
    { "half", "a 1/2 ", "a \u00bd " },
    { "quarter and three quarters", "a 1/4 3/4 ", "a \u00bc \u00be " },
    { "two hyphens", "a -- ", "a \u2014 " },
    { "copyright", "a (c) (C) ", "a \u00a9 \u00a9 " },
    { "registered and trade marks", "a (r) (tm) (TM) ", "a \u00ae \u2122 \u2122 " },
    { "mixed-case mark", "a (Tm) ", "a (Tm) ", true, false },
    // Capitalization comes first and gives (Tm) proper case after its first two characters.
    { "mixed-case mark after capitalization", "a (Tm) ", "a \u2122 " },
    { "other fraction", "a 2/3 ", "a 2/3 " },
    { "word that begins the text", "x\btHE ", "tHE " },
    { "word after a letter", "ab cd{2}xtHE ", "abxtHE  cd" },
    { "click just after a blank", "ab cd{3}tHE ", "ab tHE cd" },
    { "backspace inside a word", "a tHx\bE ", "a The " },
    { "switches off, then on again", "{off}a tHE {on}tHE tHE ", "a tHE tHE The " },
    { "word beyond the code page", "a \u0151THe ", "a \u0150the " },
};

// Splits a typed sequence into steps: a character code, or a command in braces.
struct Step {
    // Stays 0 for a command; for a typed character the command is empty, and that is how the
    // runners tell them apart.
    int code = 0;
    QString command;
};

// For example "{2}x" becomes the command "2" followed by the code of x. Braces themselves cannot
// be typed, and an opening one needs its closing one.
QList<Step> stepsOf(const char* typed)
{
    QList<Step> steps;
    const QString text = QString::fromUtf8(typed);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'{') {
            const qsizetype end = text.indexOf(u'}', i);
            steps.append({ 0, text.mid(i + 1, end - i - 1) });
            // Stops on the closing brace; the loop's own increment then steps past it.
            i = end;
        } else {
            steps.append({ text.at(i).unicode(), QString() });
        }
    }
    return steps;
}

void setSwitches(const KeyCase& c, bool on)
{
    AutoCorrectSwitches s;
    // Switches are numbers rather than flags, since the settings can hold values such as 2.
    s.capitalizeDays = c.days ? 1 : 0;
    s.capitalization = c.capitalization ? 1 : 0;
    s.autoCorrect = on ? 1 : 0;
    s.autoFormat = on ? 1 : 0;
    // A new engine forgets the word followed in the previous case. The switches go in afterwards,
    // as this assignment would overwrite them.
    autoCorrector() = AutoCorrector();
    autoCorrector().switches = s;
}

// Runs the table through `type` (one step), returning the control's text after each case.
void runTable(const std::function<void()>& reset, const std::function<void(const Step&)>& type,
    const std::function<QString()>& text)
{
    // The cases do not depend on one another: text, caret and engine start afresh for each row.
    for (const KeyCase& c : kKeyCases) {
        reset();
        setSwitches(c, true);
        for (const Step& step : stepsOf(c.typed)) {
            if (step.command == QLatin1String("off") || step.command == QLatin1String("on")) {
                // Flips the switches on the running engine instead of calling setSwitches, which
                // would replace it in mid-sequence. In the row that uses this, the first "tHE "
                // after "{on}" stays as typed and the second becomes "The ".
                autoCorrector().switches.autoCorrect = step.command == QLatin1String("on");
                autoCorrector().switches.autoFormat = step.command == QLatin1String("on");
                continue;
            }
            type(step);
        }
        // An expectation that fails does not end the loop, so the remaining rows still run; the
        // name tells which row it was.
        EXPECT_EQ(text(), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(AutoCorrect, TypedSequencesOnAPlainControl)
{
    FakeTextControl control;
    // Assigning a new control clears the text, the caret and the hook together.
    runTable([&] { control = FakeTextControl(); },
        [&](const Step& step) {
            // runTable handles "off" and "on" itself, so a command that arrives here is a caret
            // position.
            if (!step.command.isEmpty())
                control.setSelStart(step.command.toInt());
            else
                control.type(autoCorrector(), step.code);
        },
        [&] { return control.text; });
}

void typeInto(QWidget* widget, const Step& step)
{
    if (!step.command.isEmpty()) {
        TextSelection::of(widget)->setSelStart(step.command.toInt());
    } else if (step.code == 8) {
        QTest::keyClick(widget, Qt::Key_Backspace);
    } else {
        const QString text(QChar(step.code));
        // Qt names letter keys by their capital, so 'a' is sent as Key_A. Codes from 128 up go out
        // as Key_unknown, which leaves the event text as the source of the character.
        const Qt::Key key = step.code == ' ' ? Qt::Key_Space : Qt::Key(QChar(step.code).toUpper().unicode());
        // The text carries the exact case, so "tHE" needs no Shift modifier. sendEvent returns
        // after the widget has handled the key, so a correction is finished before the next step.
        QKeyEvent press(QEvent::KeyPress, step.code < 128 ? key : Qt::Key_unknown, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, step.code < 128 ? key : Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

TEST(AutoCorrect, TypedSequencesOnARichTextView)
{
    RichText control;
    RichTextView view(&control);
    // Hooking once is enough for the whole table, because setSwitches assigns into the program's
    // engine rather than creating another one.
    ASSERT_TRUE(AutoCorrect_Hook(&view));
    view.resize(400, 200);
    view.show();
    view.setFocus();
    // Text is cleared and read through the document while the keys go to the view, so the test
    // also covers the way between them.
    runTable([&] { control.setText(QString()); }, [&](const Step& step) { typeInto(&view, step); },
        [&] { return control.document()->toPlainText(); });
}

TEST(AutoCorrect, TypedSequencesOnAOneLineBox)
{
    QLineEdit box;
    ASSERT_TRUE(AutoCorrect_Hook(&box));
    box.show();
    box.setFocus();
    // The same table and expected texts as for the other controls, so a difference points to the
    // box's selection handling or its key events.
    runTable([&] { box.clear(); }, [&](const Step& step) { typeInto(&box, step); }, [&] { return box.text(); });
}

TEST(AutoCorrect, AKeyPressedWhileACorrectionIsUnderWayReturnsAtOnce)
{
    AutoCorrector engine;
    FakeTextControl control;
    for (const char c : QByteArray("a tHE"))
        if (c)
            control.type(engine, c);
    bool nestedReturned = false;
    // Set after "a tHE" has been typed, so it first fires when the blank makes the engine replace
    // the word. If no correction took place it would fire for the blank itself, with the engine no
    // longer busy, and the assertion would fail.
    control.onSelText = [&] {
        ASSERT_TRUE(engine.busy());
        engine.keyPress(control, 'x'); // would wait for ever for the outer press to end
        nestedReturned = true;
    };
    control.type(engine, ' ');
    // Shows that the hook ran to its end; without this check a hook that was never called would go
    // unnoticed.
    EXPECT_TRUE(nestedReturned);
    EXPECT_FALSE(engine.busy());
    // The nested 'x' went to the engine alone and not through type(), so it does not appear in the
    // text.
    EXPECT_EQ(control.text, QStringLiteral("a The "));
    // The next press starts afresh: "tHE" typed at once is not corrected, as after a click ...
    for (const char c : QByteArray("tHE "))
        if (c)
            control.type(engine, c);
    EXPECT_EQ(control.text, QStringLiteral("a The tHE "));
    // ... and the one after it is.
    for (const char c : QByteArray("tHE "))
        if (c)
            control.type(engine, c);
    EXPECT_EQ(control.text, QStringLiteral("a The tHE The "));
}

TEST(AutoCorrect, KeyPressesGiveTheCodesTheEngineTakes)
{
    struct Case {
        int key;
        QString text;
        int code;
    };
    const Case cases[] = {
        { Qt::Key_Backspace, QStringLiteral("\b"), 8 },
        { Qt::Key_Return, QStringLiteral("\r"), 13 },
        { Qt::Key_Enter, QString(), 13 },
        { Qt::Key_Tab, QStringLiteral("\t"), 9 },
        { Qt::Key_A, QStringLiteral("a"), 'a' },
        { Qt::Key_QuoteDbl, QStringLiteral("\""), 34 },
        { Qt::Key_unknown, QStringLiteral("\u0151"), 0x151 },
        { Qt::Key_C, QStringLiteral("\x03"), 0 }, // Control+C types nothing
        { Qt::Key_Left, QString(), 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoCorrect_KeyCode(c.key, c.text), c.code) << c.key;
}

TEST(AutoCorrectSettings, TheSwitchesAreLoadedFromTheSettingsWithOneForMissingKeys)
{
    appData().Initialize(prompter());
    AppCon_SetVal(QStringLiteral("AutoCorrect.Capitalization"), QStringLiteral("0"));
    AppCon_SetVal(QStringLiteral("AutoFormat.Dashes"), QStringLiteral("yes"));
    AppCon_SetVal(QStringLiteral("AutoFormat.Marks"), QStringLiteral("2"));
    AutoCorrector engine;
    // All switches start at 0, so a 1 found later must come from loading and not from a default of
    // the engine.
    engine.switches = AutoCorrectSwitches { 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    engine.loadSwitches();
    EXPECT_EQ(engine.switches.capitalization, 0);
    EXPECT_EQ(engine.switches.dashes, 0) << "a text that is no number counts as 0";
    // The number is kept as stored and not reduced to 0 or 1.
    EXPECT_EQ(engine.switches.marks, 2);
    EXPECT_EQ(engine.switches.smartQuotes, 1);
    // Loading also writes the missing key back: had it not been stored, the fallback "?" would be
    // returned.
    EXPECT_EQ(AppCon_GetStr(QStringLiteral("AutoFormat.Smart Quotes"), QStringLiteral("?")), QStringLiteral("1"));
}

TEST(AutoCorrectPairs, LinesGiveAPairOnlyWithExactlyOneMark)
{
    // "a>b>c" has two marks and "no mark" has none, so both are dropped, as is the empty line.
    // "blank >" has exactly one and gives a pair with an empty replacement. Blanks around the
    // words are trimmed, while case and order are kept.
    const StrList lines { QStringLiteral("teh > the"), QString(), QStringLiteral("  Recieve>Receive  "),
        QStringLiteral("a>b>c"), QStringLiteral("no mark"), QStringLiteral("blank >"),
        QStringLiteral("\u0161kola > school") };
    const QList<AutoCorrectPair> expected { { QStringLiteral("teh"), QStringLiteral("the") },
        { QStringLiteral("Recieve"), QStringLiteral("Receive") }, { QStringLiteral("blank"), QString() },
        { QStringLiteral("\u0161kola"), QStringLiteral("school") } };
    EXPECT_EQ(AutoCorrect_PairsFromLines(lines), expected);
}

TEST(AutoCorrectPairs, TheFileIsWindows1252WithCrLfAndReadsBack)
{
    const QString path = TestEnv::freshDir(QStringLiteral("pairs")) + QStringLiteral("/AutoCorrect.txt");
    const QList<AutoCorrectPair> pairs { { QStringLiteral("caf\u00e9s"), QStringLiteral("caf\u00e9") },
        { QStringLiteral("teh"), QStringLiteral("the") } };
    ASSERT_TRUE(AutoCorrect_WritePairs(path, pairs));
    // The accented letter must be the single byte E9, where UTF-8 would give two. The last pair
    // ends with a line break as well.
    EXPECT_EQ(TestEnv::readBytes(path), QByteArray("caf\xe9s > caf\xe9\r\nteh > the\r\n"));
    QList<AutoCorrectPair> read;
    EXPECT_EQ(AutoCorrect_ReadPairs(path, read), 0);
    EXPECT_EQ(read, pairs);
    // A file that is not there is reported as 53, where a successful read gives 0.
    EXPECT_EQ(AutoCorrect_ReadPairs(path + QStringLiteral(".missing"), read), 53);
    // The list still held both pairs from the read before, so this shows that a failed read
    // empties it.
    EXPECT_TRUE(read.isEmpty());
    // The path names an existing folder, which cannot be opened as a file, so writing has to
    // report failure.
    EXPECT_FALSE(AutoCorrect_WritePairs(TestEnv::freshDir(QStringLiteral("a-folder")), pairs));
}

TEST(AutoCorrectPairs, TheReloadHandsThePairsToTheSpellingCheckerUnlessSwitchedOff)
{
    appData().Initialize(prompter());
    TestEnv::writeBytes(AutoCorrect_PairFile(), "Teh > The\r\nrecieve > receive\r\n");
    QString with;
    AutoCorrect_UpdateGrid();
    // An assertion, because the next check reads the replacement that this call fills in.
    ASSERT_TRUE(spellChecker().replacementFor(QStringLiteral("Teh"), &with));
    EXPECT_EQ(with, QStringLiteral("The")) << "the case is kept as stored";
    EXPECT_TRUE(spellChecker().replacementFor(QStringLiteral("recieve"), &with));

    // The file is left as it is; the value 2 alone must keep its pairs from the checker.
    AppCon_SetVal(QStringLiteral("SpellCheck.Use AutoReplace"), QStringLiteral("2"));
    AutoCorrect_UpdateGrid();
    EXPECT_TRUE(spellChecker().autoReplaceOption()) << "set on every load";
    // This pair was found after the first load, so the second load must also have removed the
    // pairs handed over earlier.
    EXPECT_FALSE(spellChecker().replacementFor(QStringLiteral("recieve"), &with));
    EXPECT_EQ(autoCorrector().switches.useAutoReplace, 2);
}

} // namespace
