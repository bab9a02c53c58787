/*
 * Records where the breaks go and whether the user cancelled; it inserts nothing itself. Both ways
 * of opening run prepare first, so each showing starts from the first option. The type is stored
 * as soon as an option is clicked, and the buttons only set the cancel flag and close. Esc is led
 * to the Cancel handler, and a double-click stores its option and closes without touching the
 * flag.
 */
#include "ruledialogs/InsertBreakDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

InsertBreakDialog::InsertBreakDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InsertBreakDialog"));
    setWindowTitle(QStringLiteral("Insert Page Break"));
    // A fixed border and no close box: the dialog ends only through its buttons or a double-click.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* column = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Break locations"), this);
    label->setObjectName(QStringLiteral("BreakLocationsLabel"));
    column->addWidget(label);

    const struct {
        const char* name;
        const char* caption;
        const char* tip;
    } options[] = {
        { "BreakHereOption", "At current cursor location", "Shortcut: Ctrl+Enter" },
        { "BreakBeforeDestinationsOption", "Before each destination of a skip pattern",
            "Before every question another question skips to" },
        { "BreakBeforeQuestionsOption", "After each question", "Before every visible question after the first" },
    };
    // The order of the table must follow BreakType, since the type is the position plus one: the
    // third option has i = 2 and stores 3, BreakBeforeQuestions.
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(options[i].caption), this);
        option->setObjectName(QString::fromLatin1(options[i].name));
        option->setToolTip(QString::fromLatin1(options[i].tip));
        option->installEventFilter(this);
        const int type = i + 1;
        // clicked is emitted for a click but not for setChecked, so code that checks an option
        // itself must also set the type.
        connect(option, &QRadioButton::clicked, this, [this, type] { chooseOption(type); });
        column->addWidget(option);
        mOptions[i] = option;
    }
    mOptions[0]->setChecked(true);
    column->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    mOK = new QPushButton(QStringLiteral("OK"), this);
    mOK->setObjectName(QStringLiteral("OKButton"));
    mOK->setDefault(true);
    mOK->setAutoDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mCancel->setObjectName(QStringLiteral("CancelButton"));
    mCancel->setAutoDefault(false);
    buttons->addWidget(mOK);
    buttons->addWidget(mCancel);
    column->addLayout(buttons);
    connect(mOK, &QPushButton::clicked, this, &InsertBreakDialog::OKButton_Click);
    connect(mCancel, &QPushButton::clicked, this, &InsertBreakDialog::CancelButton_Click);

    // Ties the window to the layout's size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

InsertBreakDialog::~InsertBreakDialog() = default;

void InsertBreakDialog::Af_Open()
{
    prepare();
    exec();
}

void InsertBreakDialog::OpenBreak()
{
    prepare();
    show();
}

void InsertBreakDialog::prepare()
{
    // Set by hand because checking the button below emits no clicked signal and would leave the
    // type of the last use.
    TypeOfBreak = BreakHere;
    mOptions[0]->setChecked(true);
    mOK->setFocus();
}

void InsertBreakDialog::chooseOption(int type)
{
    TypeOfBreak = type;
}

void InsertBreakDialog::OKButton_Click()
{
    Cancelled = false;
    done(QDialog::Accepted);
}

void InsertBreakDialog::CancelButton_Click()
{
    Cancelled = true;
    done(QDialog::Rejected);
}

// Esc.
void InsertBreakDialog::reject()
{
    // The handler ends with done() and not with reject(), so this override does not call itself.
    CancelButton_Click();
}

// The window manager's close (the window has no close box, but a key may still ask) cancels.
void InsertBreakDialog::closeEvent(QCloseEvent* event)
{
    Cancelled = true;
    QDialog::closeEvent(event);
}

bool InsertBreakDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 3; ++i) {
            if (watched != mOptions[i])
                continue;
            // A double-click accepts the option at once; Cancelled keeps its value.
            mOptions[i]->setChecked(true);
            // The type comes from the option under the mouse. Returning true afterwards keeps the
            // event from the radio button, which is already hidden by then.
            chooseOption(i + 1);
            done(QDialog::Accepted);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
