#include "ruledialogs/EmailTriggerMessage.h"

#include "host/Debug.h"
#include "ruleedit/TriggerTexts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>

namespace {

// The window's sizes are given in twips, 15 to a pixel at 96 dots per inch.
constexpr int px(int twips)
{
    return twips / 15;
}

// In the message box a paragraph is a line of the edited form (ending in CR LF); a single LF,
// which is no line break of the message, is held as a line separator inside its paragraph, so
// that it comes back as it went in.
QString toBox(const QString& edited)
{
    QString box = edited;
    box.replace(QLatin1String("\r\n"), QString(QChar::ParagraphSeparator));
    box.replace(u'\n', QChar::LineSeparator);
    return box;
}

QString fromBox(const QString& raw)
{
    QString edited = raw;
    edited.replace(QChar::LineSeparator, u'\n');
    edited.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    return edited;
}

bool isEnter(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

EmailTriggerMessage::EmailTriggerMessage(AddressBookService addressBook, QWidget* parent)
    : QDialog(parent)
    , mAddressBook(std::move(addressBook))
{
    setObjectName(QStringLiteral("EmailTriggerMessage"));
    setWindowTitle(QStringLiteral("E-mail"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    mCmdTo = new QPushButton(QStringLiteral("To..."), this);
    mCmdTo->setObjectName(QStringLiteral("CmdTo"));
    mTxtAddresses = new QPlainTextEdit(this);
    mTxtAddresses->setObjectName(QStringLiteral("TxtAddresses"));
    mTxtAddresses->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mTxtAddresses->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTxtAddresses->setTabChangesFocus(true);
    mLabel1 = new QLabel(QStringLiteral("Message:"), this);
    mLabel1->setObjectName(QStringLiteral("Label1"));
    mTxtMessage = new QPlainTextEdit(this);
    mTxtMessage->setObjectName(QStringLiteral("TxtMessage"));
    mTxtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTxtMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTxtMessage->setTabChangesFocus(true);
    mOK = new QPushButton(QStringLiteral("OK"), this);
    mOK->setObjectName(QStringLiteral("cmdOK"));
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mCancel->setObjectName(QStringLiteral("cmdCancel"));
    // No default button: Enter belongs to the boxes. Escape is Cancel (QDialog's own).
    for (QPushButton* b : { mCmdTo, mOK, mCancel }) {
        b->setAutoDefault(false);
        b->setDefault(false);
        // 1095 x 375 twips, or as large as the style needs for a button.
        b->setFixedSize(
            std::max(px(1095), b->minimumSizeHint().width()), std::max(px(375), b->minimumSizeHint().height()));
    }

    // Places as given in twips; wider buttons keep the right edges and the 105-twip gaps.
    const int right = px(120 + 7935);
    mCmdTo->move(px(120), px(120));
    const int addressLeft = std::max(px(1320), mCmdTo->geometry().right() + 1 + px(105));
    mTxtAddresses->setGeometry(addressLeft, px(120), right - addressLeft, px(735));
    mLabel1->setGeometry(px(120), px(960), std::max(px(855), mLabel1->minimumSizeHint().width()),
        std::max(px(255), mLabel1->minimumSizeHint().height()));
    // A label or buttons taller than given push what follows them down.
    const int messageTop = std::max(px(1200), mLabel1->geometry().bottom() + 1);
    mTxtMessage->setGeometry(px(120), messageTop, px(7935), px(3615));
    const int buttonTop = std::max(px(4920), mTxtMessage->geometry().bottom() + 1 + px(105));
    mCancel->move(right - mCancel->width(), buttonTop);
    mOK->move(mCancel->x() - px(105) - mOK->width(), buttonTop);
    setFixedSize(px(8190), std::max(px(5415), mCancel->geometry().bottom() + 1 + px(120)));

    connect(mCmdTo, &QPushButton::clicked, this, &EmailTriggerMessage::CmdTo_Click);
    connect(mOK, &QPushButton::clicked, this, &EmailTriggerMessage::cmdOK_Click);
    connect(mCancel, &QPushButton::clicked, this, &EmailTriggerMessage::cmdCancel_Click);
    mTxtAddresses->installEventFilter(this);
    mTxtMessage->installEventFilter(this);
}

EmailTriggerMessage::~EmailTriggerMessage() = default;

void EmailTriggerMessage::Af_Open(Questionnaire&, QString& addresses, QString& message)
{
    setBoxes(addresses, TriggerTexts::MessageForEditing(message));
    // Only OK gives the texts back; Cancel, Escape and the close box leave them as they were.
    if (exec() != QDialog::Accepted)
        return;
    addresses = TriggerTexts::AddressesForStoring(addressText());
    message = TriggerTexts::MessageForStoring(messageText());
}

QString EmailTriggerMessage::addressText() const
{
    return fromBox(mTxtAddresses->document()->toRawText());
}

QString EmailTriggerMessage::messageText() const
{
    return fromBox(mTxtMessage->document()->toRawText());
}

void EmailTriggerMessage::setBoxes(const QString& addresses, const QString& message)
{
    mTxtAddresses->setPlainText(toBox(addresses));
    mTxtMessage->setPlainText(toBox(message));
}

void EmailTriggerMessage::CmdTo_Click()
{
    guarded(QStringLiteral("EmailTriggerMessage.CmdTo_Click"), [&] {
        // No list: the address book could not be shown and has said why.
        const std::optional<QStringList> picked = mAddressBook.pick();
        if (!picked || picked->isEmpty())
            return;
        mTxtAddresses->setPlainText(toBox(TriggerTexts::AppendPickedAddresses(addressText(), *picked)));
        mTxtAddresses->moveCursor(QTextCursor::End);
    });
}

void EmailTriggerMessage::cmdOK_Click()
{
    accept();
}

void EmailTriggerMessage::cmdCancel_Click()
{
    reject();
}

bool EmailTriggerMessage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (watched == mTxtAddresses && isEnter(key)) {
        // Enter takes the selection away and leaves no line break.
        mTxtAddresses->textCursor().removeSelectedText();
        return true;
    }
    if (watched == mTxtMessage && isEnter(key) && key.modifiers() != Qt::NoModifier) {
        // Every line break of the message is a whole one (Shift+Enter would make a break that
        // the stored form cannot tell from a single line feed).
        mTxtMessage->textCursor().insertText(QStringLiteral("\n"));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
