// The calculator window on a rich-text control: Insert, Replace and Cancel, the calculation
// derived from a selection and worked out before the window shows, long and missing
// selections, an empty document, the keys reaching the window before its buttons, the hover
// texts. QUORVEX_SCREENSHOT_DIR=<folder> saves a picture of the window.
#include "richtextui/Calculator.h"

#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "platform/tests/DialogTestSupport.h"
#include "richtext/RichText.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the calculator through its widgets' object names and checks what ends up in the document,
// the readout, the prompts and the status line. Tests that need a document go through
// runCalculator, which registers a callback, lets Af_Open show the window, and reads, types and
// presses a button from inside that callback. Selections are set on the control beforehand, since
// the window takes its starting number from them. The last two tests build the window themselves
// and show it without a modal loop, so they can send events step by step.
QPushButton* buttonOf(QWidget* w, const char* name)
{
    auto* b = w->findChild<QPushButton*>(QLatin1String(name));
    // A fatal ASSERT needs a void function, so a missing name is only recorded as a failure here
    // and the null pointer still goes back to the caller.
    EXPECT_NE(b, nullptr) << name;
    return b;
}

QString readoutOf(QWidget* w)
{
    return w->findChild<QLabel*>(QStringLiteral("Readout"))->text();
}

// Both values are read before the first key is typed, so they show what the selection alone
// produced.
struct CalculatorRun {
    QString readoutAtOpen;
    bool replaceEnabled = false;
};

// Opens the calculator on the control, types the keys into the window, then presses `button`.
CalculatorRun runCalculator(Prompter& prompts, RichText& tx, const QString& keys, const char* button)
{
    CalculatorRun run;
    // Must be registered before Af_Open, which returns only once the window has closed; the
    // callback fills `run` by reference in the meantime.
    DialogTest::whenModal([&](QWidget* w) {
        run.readoutAtOpen = readoutOf(w);
        run.replaceEnabled = buttonOf(w, "cmdReplace")->isEnabled();
        QTest::keyClicks(w->focusWidget() ? w->focusWidget() : w, keys);
        // "Enter" is not a button name but asks for the Return key. The focus widget is looked up
        // again because typing can move the focus: "=" puts it on Insert.
        if (QLatin1String(button) == QLatin1String("Enter"))
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return);
        else
            buttonOf(w, button)->click();
    });
    Calculator::Af_Open(prompts, nullptr, tx);
    return run;
}

TEST(Calculator, InsertReplaceAndCancelOnAControl)
{
    ScriptedPrompter prompter;
    const struct {
        const char* what;
        const char* text;
        // Character positions in `text`: 2, 2 in "a 12 b" selects "12". Insert with "c7" then puts
        // 7 at position 2 and leaves the 12 standing, while Replace with "x2=" works out 12 x 2
        // and overwrites it.
        int start, length;
        const char* keys;
        const char* button;
        // The readout's trailing point does not reach the document, but a point followed by digits
        // does, as in 0.25.
        const char* after;
        const char* readoutAtOpen;
        // True in just those rows whose selection is not empty.
        bool replaceEnabled;
    } cases[] = {
        { "insert at the caret", "Total: ", 7, 0, "25+35=", "cmdInsert", "Total: 60", "0.", false },
        { "insert collapses the selection to its start", "a 12 b", 2, 2, "c7", "cmdInsert", "a 712 b", "12.", true },
        { "replace", "a 12 b", 2, 2, "x2=", "cmdReplace", "a 24 b", "12.", true },
        { "cancel", "a 12 b", 2, 2, "x2=", "cmdCancel", "a 12 b", "12.", true },
        { "Enter inserts", "", 0, 0, "6x7=", "Enter", "\n42", "0.", false },
        { "leading zeros, no point", "x", 1, 0, "007", "cmdInsert", "x007", "0.", false },
        { "an empty document takes a line feed first", "", 0, 0, "5", "cmdInsert", "\n5", "0.", false },
        { "a point and its digits stay", "", 0, 0, "1/4=", "cmdInsert", "\n0.25", "0.", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RichText tx;
        tx.setText(QString::fromLatin1(c.text));
        // The selection refers to positions in the text, so the text has to be set first.
        tx.setSelStart(c.start);
        tx.setSelLength(c.length);
        const CalculatorRun run = runCalculator(prompter, tx, QString::fromLatin1(c.keys), c.button);
        EXPECT_EQ(tx.Text(), QString::fromLatin1(c.after));
        EXPECT_EQ(run.readoutAtOpen, QString::fromLatin1(c.readoutAtOpen));
        EXPECT_EQ(run.replaceEnabled, c.replaceEnabled);
    }
}

TEST(Calculator, ASelectionIsOfferedAsACalculationAndWorkedOut)
{
    const struct {
        const char* what;
        QString selected;
        // No value queues no answer, while a null QString is queued and stands for a cancelled
        // box, which leaves the readout at "0.". The edited row gives 90 because the sum runs from
        // left to right: 10 + 20 is 30, times 3.
        std::optional<QString> edited; // none: the input box's default accepted
        // An empty string means that the box must appear but its default text is not compared.
        const char* offered; // "-": no input box
        const char* readoutAtOpen;
    } cases[] = {
        { "a list", QStringLiteral("10, 20, 30"), std::nullopt, "10+20+30", "60" },
        { "a column", QStringLiteral("12\n13\n14"), std::nullopt, "12+13+14", "39" },
        { "edited", QStringLiteral("10, 20, 30"), QStringLiteral("10+20X3"), "10+20+30", "90" },
        { "capital X multiplies", QStringLiteral("6 X 7"), std::nullopt, "6X7", "42" },
        { "cancelled", QStringLiteral("10, 20"), QString(), "10+20", "0." },
        { "15,000 characters are not offered", QString(15000, u'1'), std::nullopt, "-", "0." },
        { "14,999 are", QString(14999, u'1'), QStringLiteral("2+2"), "", "4" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new prompter for each case, so that the count of input boxes below belongs to this
        // case alone.
        ScriptedPrompter prompter;
        if (c.edited)
            prompter.queueInput(*c.edited);
        RichText tx;
        // The angle brackets stand outside the selection and show that Replace changes nothing
        // around it.
        tx.setText(QLatin1String("<") + c.selected + QLatin1String(">"));
        tx.setSelStart(1);
        tx.setSelLength(int(c.selected.size()));
        const CalculatorRun run = runCalculator(prompter, tx, QString(), "cmdReplace");
        EXPECT_EQ(run.readoutAtOpen, QString::fromLatin1(c.readoutAtOpen));
        EXPECT_TRUE(run.replaceEnabled);
        if (QLatin1String(c.offered) == QLatin1String("-")) {
            EXPECT_TRUE(prompter.inputs().isEmpty());
        } else {
            // Fatal, because first() on an empty list would be invalid.
            ASSERT_EQ(prompter.inputs().size(), 1);
            const PromptInput& asked = prompter.inputs().first();
            EXPECT_EQ(asked.prompt, "Please edit the calculation that was derived from your selection:");
            EXPECT_EQ(asked.title, "Calculator");
            if (*c.offered) {
                EXPECT_EQ(asked.defaultText, QString::fromLatin1(c.offered));
            }
        }
        // Turns the readout into the text Replace writes: "0." becomes "0", so the cancelled row
        // ends as "<0>", and "60" stays as it is.
        QString result = QString::fromLatin1(c.readoutAtOpen);
        if (result.endsWith(u'.'))
            result.chop(1);
        EXPECT_EQ(tx.Text(), QLatin1String("<") + result + QLatin1String(">"));
    }
}

TEST(Calculator, DivisionByZeroIsRefusedWithAMessage)
{
    ScriptedPrompter prompter;
    RichText tx;
    runCalculator(prompter, tx, QStringLiteral("5/0="), "cmdInsert");
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().first().text, "Can't divide by zero");
    EXPECT_EQ(prompter.messages().first().title, "Calculator");
    EXPECT_EQ(prompter.messages().first().icon, PromptIcon::Warning);
    // The refused division leaves the 5 to be inserted, after the line feed an empty document
    // takes first.
    EXPECT_EQ(tx.Text(), "\n5");
}

TEST(Calculator, TheWindowSeesKeysBeforeItsButtons)
{
    ScriptedPrompter prompter;
    Calculator calculator(prompter, nullptr);
    calculator.show();
    // The C button's object name is "Cancel"; the button that closes the window is "cmdCancel".
    QPushButton* clear = buttonOf(&calculator, "Cancel");
    QTest::keyClicks(&calculator, QStringLiteral("58"));
    // Space on the focused C button would clear: the window swallows the blank instead.
    clear->setFocus();
    QTest::keyClick(clear, Qt::Key_Space);
    EXPECT_EQ(calculator.readout(), "58.");
    // A digit typed while the C button has the focus is a digit.
    QTest::keyClick(clear, Qt::Key_1);
    EXPECT_EQ(calculator.readout(), "581.");
    QTest::keyClick(clear, Qt::Key_Delete);
    EXPECT_EQ(calculator.readout(), "0.");
    QTest::keyClicks(&calculator, QStringLiteral("2+3="));
    // A typed number shows a trailing point, a whole result does not.
    EXPECT_EQ(calculator.readout(), "5");
    // With the focus on Insert after "=", Enter puts the result into the document.
    EXPECT_EQ(calculator.focusWidget(), buttonOf(&calculator, "cmdInsert"));
    // The buttons' own clicks.
    buttonOf(&calculator, "Number(9)")->click();
    buttonOf(&calculator, "Percent")->click();
    // The 9 starts a new number after the result 5, and percent divides it by 100.
    EXPECT_EQ(calculator.readout(), "0.09");
    DialogTest::screenshot(calculator, QStringLiteral("calculator.png"));
}

TEST(Calculator, HoverTextsGoToTheStatusLine)
{
    QStringList shown;
    {
        // Copies the installed hooks and replaces only the status one, so the others keep working.
        AppUi statusLine = installedAppUi();
        statusLine.setStatusMessage = [&](const QString& text) { shown << text; };
        const AppUiInstall installed(std::move(statusLine));
        ScriptedPrompter prompter;
        Calculator calculator(prompter, nullptr);
        calculator.show();
        QTest::keyClicks(&calculator, QStringLiteral("60"));
        const auto hover = [&](QWidget* w) {
            // A made-up move with no button held, sent straight to the widget, so the real
            // pointer's position does not matter.
            QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &move);
        };
        hover(buttonOf(&calculator, "cmdInsert"));
        hover(buttonOf(&calculator, "cmdReplace"));
        hover(buttonOf(&calculator, "cmdCancel"));
        hover(&calculator);
        hover(buttonOf(&calculator, "Number(7)"));
    }
    // Sent after the block has ended, so this text must not show up in the list.
    App_SetStatusText(QString());
    // Five hovers give four texts, as the digit button adds none after the window's own. The
    // double point in "60.." is the readout's point followed by the sentence's full stop.
    EXPECT_EQ(shown,
        QStringList({ "Click Insert to add 60. to your document.",
            "Click Replace to change the current selection in the document to 60..",
            "Click Cancel to return to your document.",
            "Use the function keys of this calculator as you would an actual calculator." }));
}

} // namespace
