/*
 * Works a desk calculator as a small state machine over text. The digit, point and operator
 * handlers edit Readout, and LastInput tells the next handler whether that text is still being
 * typed, is only a sign or is finished. An operator counts a typed number in OperandCount; at two,
 * operatorClick applies PendingOperator, not the operator just pressed, and keeps the result as
 * the first operand of what follows. So 2 + 3 X 4 = gives 20, as the sum is made when X arrives.
 * Form_KeyPress routes characters to the same handlers, whose bodies run inside guarded.
 */
#include "richtext/CalculatorKeys.h"

#include "host/AppError.h"
#include "host/Debug.h"

#include <cmath>

namespace {

const QLatin1String kNums("NUMS");
const QLatin1String kNeg("NEG");
const QLatin1String kOps("OPS");
// Differs from kOps by case alone. Percent counts its operand itself, so the tag it leaves must
// not equal kNums, or the next operator would count the same number again.
const QLatin1String kPercentOps("Ops");
const QLatin1String kMinus("---");
const QLatin1String kEquals("=");

QString procedureName(const char* handler)
{
    return QLatin1String("Calc___x.") + QLatin1String(handler);
}

// The text's leading number as it is written (sign, digits, point, exponent); "" without one.
QString leadingNumber(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text.at(i) == u' ')
        ++i;
    const int start = i;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    int digits = 0;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return QString();
    int end = i;
    // The exponent counts only if a digit follows: "2E+5" is taken whole, while "2E+" ends at "2".
    if (i < n && (text.at(i) == u'E' || text.at(i) == u'e')) {
        int j = i + 1;
        if (j < n && (text.at(j) == u'-' || text.at(j) == u'+'))
            ++j;
        const int expStart = j;
        while (j < n && text.at(j).isDigit() && text.at(j).unicode() < 128)
            ++j;
        if (j > expStart)
            end = j;
    }
    return text.mid(start, end - start);
}

// The readout as a number, which it must be wholly (a trailing point allowed).
double strictNumber(const QString& text)
{
    const QString number = leadingNumber(text);
    // leadingNumber stops at the first character that does not fit, so "12x" gives two characters
    // against three and is refused.
    if (number.isEmpty() || number.size() != text.trimmed().size())
        throw AppError(13, QStringLiteral("Type mismatch"));
    return CalculatorKeys::numberOf(number);
}

double checked(double result)
{
    if (!std::isfinite(result))
        throw AppError(6, QStringLiteral("Overflow"));
    return result;
}

// "0.00000000000E+": the mantissa with eleven decimals, E, the exponent's sign and digits.
QString scientific(double v)
{
    const QString s = QString::number(v, 'E', 11); // 1.23456789012E+10
    const qsizetype e = s.indexOf(u'E');
    const QString mantissa = s.left(e);
    const QChar sign = s.at(e + 1);
    // Qt writes at least two exponent digits. The loop drops leading zeros but keeps the last
    // digit, so 1.5E-09 ends in "E-9".
    QString digits = s.mid(e + 2);
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    return mantissa + QLatin1Char('E') + sign + digits;
}

} // namespace

QString CalculatorKeys::operatorCaption(int index)
{
    // The order must follow the Operator enum, and operatorClick compares these strings, "---"
    // included, so a changed caption must change there too.
    static const char* const kCaptions[] = { "/", "+", "X", "---", "=" };
    if (index < 0 || index > 4)
        throw AppError(9, QStringLiteral("Subscript out of range"));
    return QLatin1String(kCaptions[index]);
}

CalculatorKeys::CalculatorKeys()
{
    Readout = QStringLiteral("0.");
    loadingState();
}

void CalculatorKeys::loadingState()
{
    DecimalEntered = false;
    OperandCount = 0;
    LastInput = QStringLiteral("NONE");
    PendingOperator = QStringLiteral(" ");
}

double CalculatorKeys::numberOf(const QString& text)
{
    const QString number = leadingNumber(text);
    if (number.isEmpty())
        return 0;
    bool ok = false;
    const double v = number.toDouble(&ok);
    // A well-formed number that cannot be read lies beyond the range of a double.
    if (!ok || !std::isfinite(v))
        throw AppError(6, QStringLiteral("Overflow"));
    return v;
}

double CalculatorKeys::numberOf(const Operand& value)
{
    return value.isNumber ? value.number : numberOf(value.text);
}

QString CalculatorKeys::plainForm(const Operand& value)
{
    if (!value.isNumber)
        return value.text;
    if (value.number == 0)
        return QStringLiteral("0");
    // Fixed from 0.0001 up to 10 to the 15th, exponent form outside ('G' with 15 digits switches
    // at exactly these bounds), no trailing zeros.
    return QString::number(value.number, 'G', 15);
}

QString CalculatorKeys::display(const Operand& value)
{
    const double n = numberOf(value);
    const double v = std::fabs(n);
    if (v > 1000000000.0)
        return scientific(n);
    // Exactly 1 fails this test and takes the fixed branch below, where "1.00000000000" is cut to
    // "1."; a computed 2 gives "2".
    if (v > 1 || v == 0)
        return plainForm(value);
    if (v > 0.0000001) {
        QString s = QString::number(n, 'f', 11);
        while (s.endsWith(u'0'))
            s.chop(1);
        return s;
    }
    return scientific(n);
}

void CalculatorKeys::Number_Click(int index)
{
    guarded(procedureName("Number_Click"), [&] {
        if (index < 0 || index > 9)
            throw AppError(9, QStringLiteral("Subscript out of range"));
        const QChar d = QLatin1Char(char('0' + index));
        // Unless a number is being typed, the digit starts a new one. With Readout at ".", 7 gives
        // "7." and then 3 gives "73.", as digits go in before the point until DecimalEntered is
        // set.
        if (LastInput != kNums) {
            Readout = QStringLiteral(".");
            DecimalEntered = false;
        }
        if (DecimalEntered)
            Readout += d;
        else
            Readout = Readout.left(Readout.indexOf(u'.')) + d + QLatin1Char('.');
        // Starting afresh has thrown away the sign shown so far, so it is put back with the first
        // digit; LastInput then becomes kNums and the sign is not added twice.
        if (LastInput == kNeg)
            Readout.prepend(u'-');
        LastInput = kNums;
    });
}

void CalculatorKeys::DecimalButton_Click()
{
    guarded(procedureName("Decimal_Click"), [&] {
        if (LastInput == kNeg)
            Readout = QStringLiteral("-0.");
        else if (LastInput != kNums)
            Readout = QStringLiteral("0.");
        DecimalEntered = true;
        LastInput = kNums;
    });
}

void CalculatorKeys::Operator_Click(int index)
{
    guarded(procedureName("Operator_Click"), [&] { operatorClick(operatorCaption(index)); });
}

void CalculatorKeys::operatorClick(const QString& o)
{
    ReadoutAtOperator = Readout;
    // Only a typed number counts. In 5 + X 3 = the X still finds one operand, merely replaces the
    // +, and the result is 15.
    if (LastInput == kNums)
        ++OperandCount;
    switch (OperandCount) {
    case 0:
        if (o == kMinus && LastInput != kNeg) {
            Readout.prepend(u'-');
            LastInput = kNeg;
        }
        break;
    case 1:
        // When an operator follows = directly, the operand is taken from the readout's text, so
        // the calculation goes on with the digits shown rather than the computed number.
        FirstOperand = Operand::ofText(Readout);
        // After 5 X a minus is the sign of the next number, so 5 X --- 3 = gives -15. After = it
        // subtracts from the result instead.
        if (o == kMinus && LastInput != kNums && PendingOperator != kEquals) {
            Readout = QStringLiteral("-");
            LastInput = kNeg;
        }
        break;
    case 2: {
        SecondOperand = Operand::ofText(ReadoutAtOperator);
        const double a = numberOf(FirstOperand);
        const double b = numberOf(SecondOperand);
        if (PendingOperator == QLatin1String("+")) {
            FirstOperand = Operand::ofNumber(checked(a + b));
        } else if (PendingOperator == kMinus) {
            FirstOperand = Operand::ofNumber(checked(a - b));
        } else if (PendingOperator == QLatin1String("X") || PendingOperator == QLatin1String("%")) {
            FirstOperand = Operand::ofNumber(checked(a * b));
        } else if (PendingOperator == QLatin1String("/")) {
            // A zero divisor keeps FirstOperand, so 8 / 0 = brings back "8." as the readout.
            if (b == 0) {
                if (message)
                    message(QStringLiteral("Can't divide by zero"));
            } else {
                FirstOperand = Operand::ofNumber(checked(a / b));
            }
        } else if (PendingOperator == kEquals) {
            FirstOperand = SecondOperand;
            if (focusInsert)
                focusInsert();
        }
        Readout = display(FirstOperand);
        OperandCount = 1;
        break;
    }
    default:
        break;
    }
    // While a sign waits for its digits, PendingOperator must survive, as the number to come still
    // needs it.
    if (LastInput != kNeg) {
        LastInput = kOps;
        PendingOperator = o;
    }
}

void CalculatorKeys::Percent_Click()
{
    guarded(procedureName("Percent_Click"), [&] {
        const double percent = strictNumber(Readout) / 100;
        Readout = plainForm(Operand::ofNumber(percent));
        LastInput = kPercentOps;
        // Replaces the operator that was waiting, and operatorClick multiplies for it: 200 X 10 %
        // turns the readout into 0.1, and = then gives 20.
        PendingOperator = QStringLiteral("%");
        ++OperandCount;
        DecimalEntered = true;
    });
}

void CalculatorKeys::Cancel_Click()
{
    guarded(procedureName("Cancel_Click"), [&] {
        Readout = QStringLiteral("0.");
        FirstOperand = Operand::ofNumber(0);
        SecondOperand = Operand::ofNumber(0);
        loadingState();
    });
}

void CalculatorKeys::CancelEntry_Click()
{
    guarded(procedureName("CancelEntry_Click"), [&] {
        Readout = QStringLiteral("0.");
        DecimalEntered = false;
        // This tag makes the next digit start a new number, while OperandCount and PendingOperator
        // stay: 8 + 5, clear entry, 3 = gives 11.
        LastInput = QStringLiteral("CE");
    });
}

CalculatorKeys::Key CalculatorKeys::Form_KeyPress(QChar c)
{
    return guarded(procedureName("Form_KeyPress"), Key {}, [&]() -> Key {
        const char16_t u = c.unicode();
        if (u == 13)
            return { QStringLiteral("cmdInsert"), true };
        if (u >= u'0' && u <= u'9') {
            Number_Click(u - u'0');
            return { QStringLiteral("Number(%1)").arg(u - u'0') };
        }
        switch (u) {
        case u'.':
            DecimalButton_Click();
            return { QStringLiteral("DecimalButton") };
        case u'C':
        case u'c':
            Cancel_Click();
            return { QStringLiteral("Cancel") };
        case u'E':
        case u'e':
            CancelEntry_Click();
            return { QStringLiteral("CancelEntry") };
        case u'+':
        case 10:
            Operator_Click(Add);
            return { QStringLiteral("Operator(1)") };
        case u'-':
            Operator_Click(Subtract);
            return { QStringLiteral("Operator(3)") };
        case u'x':
        case u'X':
        case u'*':
            Operator_Click(Multiply);
            return { QStringLiteral("Operator(2)") };
        case u'/':
            Operator_Click(Divide);
            return { QStringLiteral("Operator(0)") };
        case u'%':
            Percent_Click();
            return { QStringLiteral("Percent") };
        case u' ':
            return {};
        default:
            Operator_Click(Equals);
            // operatorClick has already called this if the pending operator was = as well, so the
            // callback must bear two calls for one key.
            if (focusInsert)
                focusInsert();
            return { QStringLiteral("Operator(4)") };
        }
    });
}

QString CalculatorKeys::deriveCalculation(const QString& selected)
{
    QString calculation;
    QChar previous;
    for (const QChar c : selected) {
        if (c == u' ') {
            // Only a blank right after a comma adds: "1, 2" gives "1+2", while "1,234" loses its
            // comma and gives "1234".
            if (previous == u',')
                calculation += QLatin1Char('+');
        } else if (c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f') {
            // Line breaks and paragraph ends of the rich-text control (\v, \f) count as line feeds.
            calculation += QLatin1Char('+');
        } else if ((c >= u'0' && c <= u'9') || QStringLiteral("+-*xX/.%").contains(c)) {
            calculation += c;
        }
        // Dropped characters are remembered too, or the comma would never be seen; a second blank
        // follows a blank and adds nothing.
        previous = c;
    }
    return calculation;
}
