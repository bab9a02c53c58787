/*
 * Builds the input window, fills it from a question and runs it modally. The ask function ties the
 * steps together: construct, load, exec, then read the text box. The box itself carries the
 * result: reject empties it, and ask treats empty text as no answer, whichever way the window
 * closed.
 */
#include "platform/InputBoxExForm.h"

#include "platform/FormSupport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

InputBoxExForm::InputBoxExForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , mIcon(new QLabel(this))
    , mPrompt(new QLabel(this))
    , mInput(new QLineEdit(this))
    , mOk(new QPushButton(QStringLiteral("&OK"), this))
    , mCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("InputBoxEx"));
    setWindowTitle(QStringLiteral("frmLineInputBox"));
    mIcon->setObjectName(QStringLiteral("picIcon"));
    const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    mIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(extent, extent));
    mIcon->setAlignment(Qt::AlignTop);
    mPrompt->setObjectName(QStringLiteral("LblPrompt"));
    // Prompts carry users' texts: shown as written, never read as markup.
    mPrompt->setTextFormat(Qt::PlainText);
    mPrompt->setWordWrap(true);
    mPrompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // 273 pixels at 96 per inch; the wrapped prompt gets at least this width.
    mPrompt->setMinimumWidth(FormSupport_TwipsToPixelsX(this, 4095));
    mInput->setObjectName(QStringLiteral("TxtInput"));
    mInput->setMinimumWidth(FormSupport_TwipsToPixelsX(this, 4215));
    mOk->setObjectName(QStringLiteral("cmdOK"));
    mCancel->setObjectName(QStringLiteral("cmdCancel"));

    QHBoxLayout* buttons = FormSupport_OkCancelRow(mOk, mCancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(mIcon, 0, 0, 2, 1);
    layout->addWidget(mPrompt, 0, 1);
    layout->addWidget(mInput, 1, 1);
    layout->addLayout(buttons, 2, 1);
    layout->setColumnStretch(1, 1);
    // Keeps the window at the size its layout asks for, so the user cannot resize it and it
    // follows the prompt's height.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(mInput, &QLineEdit::textChanged, this, [this](const QString& t) { mOk->setEnabled(!t.isEmpty()); });
    connect(mOk, &QPushButton::clicked, this, &InputBoxExForm::accept);
    connect(mCancel, &QPushButton::clicked, this, &InputBoxExForm::reject);
    // The box starts empty and textChanged has not fired yet, so the starting state is set by
    // hand.
    mOk->setEnabled(false);
}

void InputBoxExForm::load(const PromptInput& in)
{
    setWindowTitle(in.title);
    QString prompt = in.prompt;
    // The pair goes first: replacing the lone CR first would turn one CR LF into two line breaks.
    prompt.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    mPrompt->setText(prompt);
    mInput->setText(in.defaultText);
    // Set directly because setText emits no textChanged when the text stays the same.
    mOk->setEnabled(!in.defaultText.isEmpty());
    // With the default selected, the first key typed replaces it.
    mInput->selectAll();
    mInput->setFocus();
}

QString InputBoxExForm::text() const
{
    return mInput->text();
}

// Overrides the slot that Esc also reaches, so the Cancel button and Esc both clear the text
// before the window closes.
void InputBoxExForm::reject()
{
    mInput->clear();
    QDialog::reject();
}

std::optional<QString> InputBoxExForm::ask(const PromptInput& in, QWidget* parent)
{
    InputBoxExForm form(parent);
    form.load(in);
    FormSupport_NormalPointer pointer;
    if (form.exec() != QDialog::Accepted || form.text().isEmpty())
        return std::nullopt;
    return form.text();
}
