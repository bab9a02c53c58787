// The desk calculator without its window: key sequences and the readout they leave, the
// messages and reports of its failures, the display rule and the calculation derived from a
// selected text.
#include "richtext/CalculatorKeys.h"

#include "testsupport/TestHelpers.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Types the keys as the keyboard does; "!" stands for Delete (clear all).
struct Typed {
    CalculatorKeys keys;
    QStringList messages;
    int insertFocus = 0;
    bool insert = false;
    Typed()
    {
        keys.message = [this](const QString& text) { messages << text; };
        keys.focusInsert = [this] { ++insertFocus; };
    }
    Typed& type(const QString& sequence)
    {
        for (const QChar c : sequence) {
            if (c == u'!')
                keys.Cancel_Click();
            else
                insert = keys.Form_KeyPress(c).insert || insert;
        }
        return *this;
    }
};

TEST(CalculatorKeys, KeySequencesLeaveTheirReadout)
{
    const struct {
        const char* keys;
        const char* readout;
        const char* message = "";
    } cases[] = {
        { "", "0." },
        { "73", "73." },
        { "2+3X4=", "20" }, // left to right, no precedence
        { "2+3*4=", "20" },
        { "2+3x4=", "20" },
        { "5+X3=", "15" }, // the second operator replaces the first
        { "5X-3=", "-15" }, // a minus after an operator is the next number's sign
        { "-5+2=", "-3" },
        { "7==", "7." }, // "=" again repeats nothing
        { "5/0=", "5.", "Can't divide by zero" }, // the first operand unchanged
        { "5/0=+1=", "6", "Can't divide by zero" },
        { "50+10%=", "5" },
        { "50-10%=", "5" }, // percent makes the pending operation a product
        { "1/3=", "0.33333333333" },
        { "10/3=", "3.33333333333333" },
        { "0.1+0.2=", "0.3" },
        { "2/2=", "1." },
        { "007", "007." },
        { "..5", "0.5" },
        { "-.5", "-0.5" },
        { "5+3E4=", "9" }, // clear entry keeps the pending operation
        { "5+3C4=", "4." }, // clear all does not
        { "5+3!", "0." },
        { "1 2", "12." }, // a blank is swallowed
        { "3a", "3." }, // any other character is "="
        { "12345678901*10=", "1.23456789010E+11" },
        { "1/1000000000=", "1.00000000000E-9" },
        { "1/2000000=", "0.0000005" },
        { "1/20000000=", "5.00000000000E-8" },
        { "1/2=", "0.5" },
        { "0.00001%", "1E-07" }, // percent shows the plain form
        { "1000000*1000000*1000=", "1.00000000000E+15" },
        { "4%", "0.04" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Typed t;
        t.type(QString::fromLatin1(c.keys));
        EXPECT_EQ(t.keys.Readout, QString::fromLatin1(c.readout));
        EXPECT_EQ(t.messages.join(u'|'), QString::fromLatin1(c.message));
    }
}

TEST(CalculatorKeys, EnterAndEqualsMoveTheFocusToInsert)
{
    Typed t;
    t.type(QStringLiteral("2+2"));
    EXPECT_EQ(t.insertFocus, 0);
    t.type(QStringLiteral("="));
    EXPECT_GE(t.insertFocus, 1);
    EXPECT_FALSE(t.insert);
    t.type(QStringLiteral("\r"));
    EXPECT_TRUE(t.insert);
    EXPECT_EQ(t.keys.Readout, "4");
}

TEST(CalculatorKeys, FailuresAreReportedAndLeaveTheState)
{
    // An overflow keeps the readout and first operand; later operators compute nothing until C.
    {
        TestEnv::clearDiagnostics();
        Typed t;
        const QString big = QLatin1Char('1') + QString(300, u'0');
        t.type(big + QLatin1String("*") + big + QLatin1String("*"));
        EXPECT_EQ(t.keys.Readout, big + QLatin1Char('.'));
        EXPECT_EQ(t.keys.OperandCount, 2);
        EXPECT_EQ(t.keys.LastInput, "NUMS");
        EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("Calc___x.Operator_Click")));
        t.type(QStringLiteral("=+="));
        EXPECT_EQ(t.keys.Readout, big + QLatin1Char('.'));
        t.type(QStringLiteral("!2+2="));
        EXPECT_EQ(t.keys.Readout, "4");
    }
    // Percent on the lone minus of a sign changes nothing.
    {
        TestEnv::clearDiagnostics();
        Typed t;
        t.type(QStringLiteral("5X-"));
        ASSERT_EQ(t.keys.Readout, "-");
        const int count = t.keys.OperandCount;
        t.type(QStringLiteral("%"));
        EXPECT_EQ(t.keys.Readout, "-");
        EXPECT_EQ(t.keys.OperandCount, count);
        EXPECT_EQ(t.keys.PendingOperator, "X");
        EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("Calc___x.Percent_Click")));
        t.type(QStringLiteral("3="));
        EXPECT_EQ(t.keys.Readout, "-15");
    }
}

TEST(CalculatorKeys, PlainFormAndNumbersOfTexts)
{
    using Op = CalculatorKeys::Operand;
    const struct {
        double value;
        const char* plain;
    } plain[] = { { 0.00001, "1E-05" }, { 0.0001, "0.0001" }, { 1.0 / 3, "0.333333333333333" }, { -2.5, "-2.5" },
        { 1e15, "1E+15" }, { 999999999999999, "999999999999999" }, { 0, "0" }, { 1e-100, "1E-100" } };
    for (const auto& c : plain)
        EXPECT_EQ(CalculatorKeys::plainForm(Op::ofNumber(c.value)), QString::fromLatin1(c.plain)) << c.plain;
    EXPECT_EQ(CalculatorKeys::plainForm(Op::ofText(QStringLiteral("73."))), "73.");
    const struct {
        const char* text;
        double number;
    } numbers[] = { { "73.", 73 }, { "-0.5", -0.5 }, { "", 0 }, { "-", 0 }, { "abc", 0 }, { "1.5E+3x", 1500 },
        { "2E", 2 }, { "007.", 7 } };
    for (const auto& c : numbers)
        EXPECT_EQ(CalculatorKeys::numberOf(QString::fromLatin1(c.text)), c.number) << c.text;
}

TEST(CalculatorKeys, CalculationsDerivedFromSelectedText)
{
    const struct {
        const char* selected;
        const char* calculation;
    } cases[] = {
        { "10, 20, 30", "10+20+30" },
        { "10 20", "1020" }, // a blank not after a comma is dropped
        { "12\r\n13\r\n", "12++13++" },
        { "12\n13\v14", "12+13+14" },
        { "Total: 5 x 3 = ?", "5x3" },
        { "1,234.5", "1234.5" },
        { "50% of 8*2/4-1", "50%8*2/4-1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            CalculatorKeys::deriveCalculation(QString::fromLatin1(c.selected)), QString::fromLatin1(c.calculation))
            << c.selected;

    // Fed to the keys with "=" after it, a column of numbers adds up.
    Typed t;
    t.type(CalculatorKeys::deriveCalculation(QStringLiteral("12\r\n13\r\n")) + QLatin1Char('='));
    EXPECT_EQ(t.keys.Readout, "25");
}

} // namespace
