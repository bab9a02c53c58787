/*
 * Shows a modal calculator over a rich-text control and writes its result back. Button clicks and
 * typed keys both end in `mKeys`, which does the arithmetic and holds the readout text, and
 * `showReadout` then copies that text to the label. Af_Open builds the window on the stack, may
 * type a calculation into it before showing it, and runs it with exec(). The closing handlers
 * leave their outcome in `ResultText` and `ReplaceSelection`, which Af_Open reads once exec() has
 * returned.
 */
#include "richtextui/Calculator.h"

#include "appenv/HtmlHelp.h"
#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "platform/InputBoxEx.h"
#include "richtext/RichText.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A selection this long or longer is not offered as a calculation.
constexpr int kLongestSelection = 15000;
// The Windows virtual key code of F1, which the help call takes; it is not the value of
// Qt::Key_F1.
constexpr int16_t kKeyF1 = 112;

// Joins the prefix and a handler name into the label given to `guarded`, for example
// "Calc___x.Form_Load".
QString procedure(const char* handler)
{
    return QLatin1String("Calc___x.") + QLatin1String(handler);
}

} // namespace

Calculator::Calculator(Prompter& prompts, HelpViewer* helpViewer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , mPrompts(prompts)
    , mHelpViewer(helpViewer)
{
    guarded(procedure("Form_Load"), [&] {
        setObjectName(QStringLiteral("Calculator"));
        setWindowTitle(QStringLiteral("Calculator"));
        // Without tracking, Qt reports mouse moves only while a mouse button is held, and the
        // hints in the status text would not follow the pointer.
        setMouseTracking(true);

        mReadout = new QLabel(this);
        mReadout->setObjectName(QStringLiteral("Readout"));
        mReadout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        mReadout->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Measured before the font is enlarged below, so the height is two lines of the normal
        // font.
        mReadout->setMinimumHeight(mReadout->fontMetrics().height() * 2);
        QFont readoutFont = mReadout->font();
        readoutFont.setPointSizeF(readoutFont.pointSizeF() * 1.4);
        mReadout->setFont(readoutFont);

        auto* keys = new QGridLayout;
        // The helper itself runs only during construction and may capture by reference. The click
        // handler runs later, so it captures `this` and the digit by value. The object name, such
        // as "Number(7)", is what findChild searches by in `typeCharacter`.
        const auto digit = [&](int d, int row, int col, int span = 1) {
            QPushButton* b = button(QStringLiteral("Number(%1)").arg(d), QString::number(d));
            keys->addWidget(b, row, col, 1, span);
            connect(b, &QPushButton::clicked, this, [this, d] {
                mKeys.Number_Click(d);
                showReadout();
            });
        };
        // Returns the button so that the caller can style it, as is done for Equals.
        const auto op = [&](int index, int row, int col) {
            QPushButton* b = button(QStringLiteral("Operator(%1)").arg(index), CalculatorKeys::operatorCaption(index));
            keys->addWidget(b, row, col);
            connect(b, &QPushButton::clicked, this, [this, index] {
                mKeys.Operator_Click(index);
                showReadout();
            });
            return b;
        };
        // For keys whose handler takes no argument: the member function pointer is stored in the
        // click handler and called on `mKeys`.
        const auto other
            = [&](const char* name, const QString& caption, int row, int col, void (CalculatorKeys::*f)()) {
                  QPushButton* b = button(QLatin1String(name), caption);
                  keys->addWidget(b, row, col);
                  connect(b, &QPushButton::clicked, this, [this, f] {
                      (mKeys.*f)();
                      showReadout();
                  });
              };
        digit(7, 0, 0);
        digit(8, 0, 1);
        digit(9, 0, 2);
        // "Cancel" is the object name of the calculator's C key, which `handleKey` looks up for
        // Delete. The button that closes the window is named "cmdCancel".
        other("Cancel", QStringLiteral("&C"), 0, 3, &CalculatorKeys::Cancel_Click);
        other("CancelEntry", QStringLiteral("C&E"), 0, 4, &CalculatorKeys::CancelEntry_Click);
        digit(4, 1, 0);
        digit(5, 1, 1);
        digit(6, 1, 2);
        op(CalculatorKeys::Add, 1, 3);
        op(CalculatorKeys::Subtract, 1, 4);
        digit(1, 2, 0);
        digit(2, 2, 1);
        digit(3, 2, 2);
        op(CalculatorKeys::Multiply, 2, 3);
        op(CalculatorKeys::Divide, 2, 4);
        // Zero spans columns 0 and 1, which is why the decimal point sits in column 2.
        digit(0, 3, 0, 2);
        other("DecimalButton", QStringLiteral("."), 3, 2, &CalculatorKeys::DecimalButton_Click);
        QPushButton* equals = op(CalculatorKeys::Equals, 3, 3);
        equals->setStyleSheet(QStringLiteral("QPushButton { background-color: #c8c8c8; }"));
        other("Percent", QStringLiteral("%"), 3, 4, &CalculatorKeys::Percent_Click);

        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);

        mInsert = button(QStringLiteral("cmdInsert"), QStringLiteral("&Insert"));
        mReplace = button(QStringLiteral("cmdReplace"), QStringLiteral("&Replace"));
        mCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
        // `handleKey` takes Return and Enter before the dialog's default-button handling, so what
        // Enter does is decided by `mKeys.Form_KeyPress`, not by this setting.
        mInsert->setDefault(true);
        // Lets `eventFilter` receive moves over these three without a mouse button held, which
        // their status hints need.
        for (QPushButton* b : { mInsert, mReplace, mCancel })
            b->setMouseTracking(true);
        connect(mInsert, &QPushButton::clicked, this, &Calculator::cmdInsert_Click);
        connect(mReplace, &QPushButton::clicked, this, &Calculator::cmdReplace_Click);
        connect(mCancel, &QPushButton::clicked, this, &Calculator::cmdCancel_Click);
        auto* commands = new QHBoxLayout;
        commands->addWidget(mInsert);
        commands->addWidget(mReplace);
        commands->addWidget(mCancel);

        auto* all = new QVBoxLayout(this);
        all->addWidget(mReadout);
        all->addLayout(keys);
        all->addWidget(line);
        all->addLayout(commands);
        all->setSizeConstraint(QLayout::SetFixedSize);

        // Captures a pointer by value, because the callback is called after the constructor and
        // its parameter are gone.
        mKeys.message = [prompts = &prompts](const QString& text) {
            prompts->message({ text, QStringLiteral("Calculator"), PromptIcon::Warning });
        };
        mKeys.focusInsert = [this] { mInsert->setFocus(); };
        showReadout();
    });
}

// Creates a button owned by the window. Auto-default is switched off because a push button in a
// dialog would otherwise become the default button whenever it has the focus.
QPushButton* Calculator::button(const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("MMM")));
    // The window sees every key before its buttons.
    b->installEventFilter(this);
    return b;
}

QString Calculator::readout() const
{
    return mReadout->text();
}

// The label does not follow `mKeys` by itself, so call this after each change to it.
void Calculator::showReadout()
{
    mReadout->setText(mKeys.Readout);
}

// Passes the character to `mKeys`, then acts on the answer: the focus moves to the matching
// button, if one has that name, as though it had been clicked. An insert request closes the window
// with the current readout. After "Operator(4)" the focus moves on to Insert, overriding the focus
// set just before.
void Calculator::typeCharacter(QChar character)
{
    guarded(procedure("Form_KeyPress"), [&] {
        const CalculatorKeys::Key key = mKeys.Form_KeyPress(character);
        showReadout();
        if (!key.button.isEmpty())
            if (auto* b = findChild<QPushButton*>(key.button))
                b->setFocus();
        if (key.insert)
            cmdInsert_Click();
        else if (key.button == QLatin1String("Operator(4)"))
            mInsert->setFocus();
    });
}

bool Calculator::handleKey(QKeyEvent* event)
{
    return guarded(procedure("Form_KeyDown"), false, [&] {
        switch (event->key()) {
        // Delete works as the C key, including its focus.
        case Qt::Key_Delete:
            findChild<QPushButton*>(QStringLiteral("Cancel"))->setFocus();
            mKeys.Cancel_Click();
            showReadout();
            return true;
        case Qt::Key_F1:
            HtmlHelp_F1Show(mPrompts, mHelpViewer, kKeyF1, QStringLiteral("XX/I/Calculation"));
            return true;
        // Left to Qt: Escape reaches `reject` through QDialog, and the tab keys move the focus.
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            typeCharacter(QChar(13));
            return true;
        default:
            break;
        }
        const QString text = event->text();
        // Keys without text, such as the arrows, and control characters such as Ctrl+C (3) are
        // passed on. A space (32) counts as typed, so it does not press the focused button.
        if (text.isEmpty() || (text.at(0).unicode() < 32 && text.at(0) != u'\n'))
            return false;
        typeCharacter(text.at(0));
        return true;
    });
}

// A key that the filter let through can arrive here from the button and be tested again;
// `handleKey` refuses it a second time without side effects.
void Calculator::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

bool Calculator::eventFilter(QObject* watched, QEvent* event)
{
    // True keeps the key from the button; false lets the button handle it as usual.
    if (event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::MouseMove) {
        if (watched == mInsert) {
            guarded(procedure("cmdInsert_MouseMove"), [&] {
                App_SetStatusText(
                    QLatin1String("Click Insert to add ") + mKeys.Readout + QLatin1String(" to your document."));
            });
        } else if (watched == mReplace) {
            guarded(procedure("cmdReplace_MouseMove"), [&] {
                App_SetStatusText(QLatin1String("Click Replace to change the current selection in the document to ")
                    + mKeys.Readout + QLatin1Char('.'));
            });
        } else if (watched == mCancel) {
            guarded(procedure("cmdCancel_MouseMove"),
                [&] { App_SetStatusText(QStringLiteral("Click Cancel to return to your document.")); });
        }
        // A move over a button is not one over the window's background.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Calculator::mouseMoveEvent(QMouseEvent* event)
{
    guarded(procedure("Form_MouseMove"), [&] {
        App_SetStatusText(
            QStringLiteral("Use the function keys of this calculator as you would an actual calculator."));
    });
    QDialog::mouseMoveEvent(event);
}

void Calculator::cmdInsert_Click()
{
    guarded(procedure("cmdInsert_Click"), [&] {
        ReplaceSelection = false;
        ResultText = mKeys.Readout;
        done(Accepted);
    });
}

void Calculator::cmdReplace_Click()
{
    guarded(procedure("cmdReplace_Click"), [&] {
        ReplaceSelection = true;
        ResultText = mKeys.Readout;
        done(Accepted);
    });
}

// The cleared `ResultText` is what tells Af_Open to leave the document alone; the dialog's result
// code is not looked at there.
void Calculator::cmdCancel_Click()
{
    guarded(procedure("cmdCancel_Click"), [&] {
        ReplaceSelection = false;
        ResultText.clear();
        done(Rejected);
    });
}

// Sends Escape through the same path as the Cancel button. This does not loop, because done() does
// not call reject().
void Calculator::reject()
{
    cmdCancel_Click();
}

void Calculator::Af_Open(Prompter& prompts, HelpViewer* helpViewer, RichText& tx, QWidget* parent)
{
    Calculator calculator(prompts, helpViewer, parent);
    if (tx.SelLength() == 0) {
        calculator.mReplace->setEnabled(false);
    } else {
        calculator.mReplace->setEnabled(true);
        // A longer selection can still be replaced, but the calculator then opens without a
        // calculation.
        if (tx.SelLength() < kLongestSelection) {
            QString selected;
            // If the selection cannot be read, the input box is still offered, derived from an
            // empty text.
            try {
                selected = tx.SelText();
            } catch (...) {
                selected.clear();
            }
            const QString calculation = InputBoxEx::Af_Open(prompts,
                QStringLiteral("Please edit the calculation that was derived from your selection:"),
                QStringLiteral("Calculator"), CalculatorKeys::deriveCalculation(selected));
            // Each character as the same typed key, then "=": the calculator opens on the result.
            for (const QChar c : calculation)
                calculator.typeCharacter(c);
            calculator.typeCharacter(u'=');
        }
    }
    calculator.exec();
    QString result = calculator.ResultText;
    if (result.isEmpty())
        return;
    // A readout of "12." is written as "12".
    if (result.endsWith(u'.'))
        result.chop(1);
    if (calculator.ReplaceSelection) {
        tx.setSelText(result);
    } else {
        tx.setSelStart(tx.SelStart());
        // In an empty control the result is preceded by a line feed, so "12" becomes a line feed
        // and "12".
        tx.setSelText(tx.TextLength() == 0 ? QLatin1Char('\n') + result : result);
    }
}
