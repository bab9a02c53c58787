/*
 * Builds a modeless message window and reports its outcome through a callback. open() creates the
 * form, loads the text, stores the callback and shows the window, then returns at once. Both
 * buttons end in the dialog's finished signal, which finish() turns into one PromptNoShowResult.
 */
#include "platform/MessagePrompterForm.h"

#include "platform/FormSupport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

MessagePrompterForm::MessagePrompterForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , mIcon(new QLabel(this))
    , mMessage(new QLabel(this))
    , mPanel(new QWidget(this))
    , mNoShow(new QCheckBox(QStringLiteral("Do not show this message again."), mPanel))
    , mOk(new QPushButton(QStringLiteral("OK"), mPanel))
    , mCancel(new QPushButton(QStringLiteral("Cancel"), mPanel))
{
    setObjectName(QStringLiteral("frmMessagePrompter"));
    setWindowTitle(QStringLiteral("Message Prompter"));
    // The form is made with new in open() and has no other owner, so closing must delete it. The
    // pointer open() returns is invalid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    mIcon->setObjectName(QStringLiteral("IconBox"));
    const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    mIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(extent, extent));
    mIcon->setAlignment(Qt::AlignTop);
    mMessage->setObjectName(QStringLiteral("picMessage"));
    // Messages carry file names and users' texts: shown as written, never read as markup.
    mMessage->setTextFormat(Qt::PlainText);
    mMessage->setWordWrap(true);
    mMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Twips are 1/1440 inch: at 96 dpi, 15 to a pixel, this is about 321 by 137 pixels.
    mMessage->setMinimumSize(FormSupport_TwipsToPixelsX(this, 4815), FormSupport_TwipsToPixelsY(this, 2055));
    mPanel->setObjectName(QStringLiteral("picInput"));
    mNoShow->setObjectName(QStringLiteral("NoShowCheckBox"));
    mOk->setObjectName(QStringLiteral("OKButton"));
    mCancel->setObjectName(QStringLiteral("CancelButton"));

    QHBoxLayout* buttons = FormSupport_OkCancelRow(mOk, mCancel);
    auto* panel = new QVBoxLayout(mPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(mNoShow);
    panel->addLayout(buttons);

    auto* layout = new QGridLayout(this);
    layout->addWidget(mIcon, 0, 0);
    layout->addWidget(mMessage, 0, 1);
    layout->addWidget(mPanel, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    // The window keeps to the layout's size hint, so it grows with a long message and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(mOk, &QPushButton::clicked, this, &MessagePrompterForm::accept);
    connect(mCancel, &QPushButton::clicked, this, &MessagePrompterForm::reject);
    // finished is emitted for accept and reject alike, so one handler covers every way of
    // answering.
    connect(this, &QDialog::finished, this, &MessagePrompterForm::finish);
}

void MessagePrompterForm::load(const PromptNoShow& m)
{
    // An empty title keeps the one set in the constructor.
    if (!m.title.isEmpty())
        setWindowTitle(m.title);
    QString text = m.text;
    // CR LF must go first: replacing lone CRs first would turn "a\r\nb" into "a\n\nb", with a
    // blank line between.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    mMessage->setText(text);
}

void MessagePrompterForm::finish(int result)
{
    // The callback is taken out of the member before it runs, so a second finished signal, even
    // one raised from within the callback, finds nothing to call.
    auto done = std::move(mDone);
    mDone = nullptr;
    if (done)
        done(PromptNoShowResult {
            result == QDialog::Accepted ? PromptAnswer::Ok : PromptAnswer::Cancel, mNoShow->isChecked() });
}

MessagePrompterForm* MessagePrompterForm::open(
    const PromptNoShow& m, QWidget* parent, std::function<void(const PromptNoShowResult&)> done)
{
    auto* form = new MessagePrompterForm(parent);
    form->load(m);
    // Set before show(), so that no close can come before the callback is in place.
    form->onClosed(std::move(done));
    form->show();
    return form;
}
