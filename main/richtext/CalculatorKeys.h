// The desk calculator's state and key handlers, without a window: digits, the decimal point, the
// operators (applied left to right as the next operator or "=" arrives, no precedence), percent,
// clear and clear entry, and the keyboard. The readout is a text: numbers being typed always
// carry a point ("73."), results follow the display rule. Each handler reports its own failure
// (an overflow, percent on a lone "-") under "Calc___x.<handler>" and leaves the state as it was
// at that point; division by zero is refused with a message before dividing.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class CalculatorKeys {
public:
    // The operator keys by index, with the captions that are also their codes.
    enum Operator { Divide = 0, Add = 1, Multiply = 2, Subtract = 3, Equals = 4 };
    static QString operatorCaption(int index);

    // A value held as an operand: the readout's text, or a computed number.
    struct Operand {
        bool isNumber = false;
        double number = 0;
        QString text;
        static Operand ofText(const QString& t) { return { false, 0, t }; }
        static Operand ofNumber(double n) { return { true, n, {} }; }
    };

    // What a key of the keyboard stands for: the name of the button that takes the focus ("" for
    // a key that is swallowed) and whether it is Insert.
    struct Key {
        QString button;
        bool insert = false;
    };

    CalculatorKeys();

    void Number_Click(int index);
    void DecimalButton_Click();
    void Operator_Click(int index);
    void Percent_Click();
    void Cancel_Click();
    void CancelEntry_Click();
    // A typed character (Enter is 13, line feed 10) acts as its button; Enter only names Insert
    // for the window to press.
    Key Form_KeyPress(QChar character);

    // Called when the calculator wants to say something to the user ("Can't divide by zero") and
    // when the focus should move to Insert after "=". Empty: nothing shown, nothing moved.
    std::function<void(const QString& text)> message;
    std::function<void()> focusInsert;

    // The state.
    QString Readout;
    Operand FirstOperand;
    Operand SecondOperand;
    QString ReadoutAtOperator;
    bool DecimalEntered = false;
    int16_t OperandCount = 0;
    QString LastInput;
    QString PendingOperator;

    // The leading number of a text, "." the decimal point, an exponent read too; 0 without one.
    static double numberOf(const QString& text);
    static double numberOf(const Operand& value);
    // The value as written in plain form: a text unchanged; a number with up to 15 significant
    // digits, exponent form below 0.0001 (but not 0) and from 10 to the 15th.
    static QString plainForm(const Operand& value);
    // A result as the readout shows it.
    static QString display(const Operand& value);

    // The calculation a selected text stands for: numbers separated by commas, blanks or line
    // breaks become a sum; other characters than digits and + - * x X / . % are dropped.
    static QString deriveCalculation(const QString& selected);

private:
    void loadingState();
    void operatorClick(const QString& o);
};
