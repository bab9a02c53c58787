/*
 * Lets the user edit a message in a modal dialog and hands it back ready to send; the sending
 * itself is left to the caller. Af_Open() runs the whole course: load() fills the boxes from the
 * message, CmdSend_Click() keeps the dialog open until the addresses pass, and store() writes the
 * boxes back. The message changes only after that acceptance. Attachments are shown but not
 * edited.
 */
#include "mail/frmCompose.h"

#include "host/CoreCollection.h"
#include "host/Prompter.h"
#include "host/VlmMailApi.h"
#include "mail/core/Helpers.h"
#include "mail/core/MailMessageText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("New Message");

// Returns the widget it names, so that a member can be created and named within the initializer
// list.
template <class T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A null list counts as an empty one.
QStringList textsOf(const VlmCollection& list)
{
    QStringList out;
    if (list)
        for (const QVariant& item : *list)
            out << item.toString();
    return out;
}

VlmCollection collectionOf(const QStringList& texts)
{
    auto list = std::make_shared<CoreCollection>();
    for (const QString& t : texts)
        list->Add(t);
    return list;
}

} // namespace

frmCompose::frmCompose(Prompter& prompts, const QString& from, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , mPrompts(prompts)
    , TxtTo(named(new QLineEdit, "TxtTo"))
    , TxtCc(named(new QLineEdit, "TxtCc"))
    , TxtSubject(named(new QLineEdit, "TxtSubject"))
    , TxtBody(named(new QPlainTextEdit, "TxtBody"))
    , LstAttachments(named(new QListWidget, "LstAttachments"))
    , LblAttachments(named(new QLabel(QStringLiteral("Attached:")), "LblAttachments"))
{
    setObjectName(QStringLiteral("frmCompose"));
    setWindowTitle(kTitle);
    TxtTo->setPlaceholderText(QStringLiteral("name@example.org; another@example.org"));
    TxtBody->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Room for about four lines, so that a long list of files scrolls and does not squeeze the
    // body.
    LstAttachments->setMaximumHeight(LstAttachments->fontMetrics().height() * 4 + 8);

    auto* fields = new QGridLayout;
    // The buddy makes the caption's Alt key move the focus to its field, for example Alt+T to the
    // To box.
    const auto row = [&](int r, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        fields->addWidget(label, r, 0);
        fields->addWidget(field, r, 1);
    };
    // The sender is only displayed here. Without an address the label says where to set one.
    auto* sender = named(new QLabel(from.isEmpty() ? QStringLiteral("(set in Tools, Mail Setup)") : from), "LblFrom");
    sender->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fields->addWidget(new QLabel(QStringLiteral("From:")), 0, 0);
    fields->addWidget(sender, 0, 1);
    row(1, QStringLiteral("&To:"), TxtTo);
    row(2, QStringLiteral("&Cc:"), TxtCc);
    row(3, QStringLiteral("&Subject:"), TxtSubject);
    fields->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox;
    CmdSend = named(buttons->addButton(QStringLiteral("&Send"), QDialogButtonBox::AcceptRole), "CmdSend");
    CmdCancel = named(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), "CmdCancel");
    CmdSend->setDefault(true);
    // Send is connected to the check and not to accept(), so a click closes the dialog only when
    // CmdSend_Click() calls accept() itself.
    connect(CmdSend, &QPushButton::clicked, this, &frmCompose::CmdSend_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(TxtBody, 1);
    layout->addWidget(LblAttachments);
    layout->addWidget(LstAttachments);
    layout->addWidget(buttons);
    // The size follows the font: an M 10 pixels wide gives a window of 480 by 340.
    const int em = fontMetrics().horizontalAdvance(u'M');
    resize(em * 48, em * 34);
}

frmCompose::~frmCompose() = default;

QStringList frmCompose::addressesOf(const QString& text)
{
    QStringList out;
    for (const QString& piece : text.split(QRegularExpression(QStringLiteral("[;,]")))) {
        const QString address = piece.trimmed();
        if (!address.isEmpty())
            out << address;
    }
    return out;
}

void frmCompose::load(const _VlmMessage& message)
{
    TxtTo->setText(textsOf(message.TORecipients()).join(QLatin1String("; ")));
    TxtCc->setText(textsOf(message.CCRecipients()).join(QLatin1String("; ")));
    TxtSubject->setText(message.Subject());
    TxtBody->setPlainText(message.Body());
    const QStringList attachments = textsOf(message.Attachments());
    // Empties the list first, so that loading again does not show the files twice.
    LstAttachments->clear();
    for (const QString& path : attachments) {
        if (path.isEmpty())
            continue;
        // The item shows the bare file name, with the full path in its tooltip. The list it is
        // created in owns it.
        auto* item = new QListWidgetItem(QFileInfo(path).fileName(), LstAttachments);
        item->setToolTip(path);
    }
    // The caption and the list disappear together when no file is attached.
    LblAttachments->setVisible(LstAttachments->count() > 0);
    LstAttachments->setVisible(LstAttachments->count() > 0);
    // The first box left to fill has the focus.
    (TxtTo->text().isEmpty() ? static_cast<QWidget*>(TxtTo) : TxtBody)->setFocus();
}

// Puts new recipient lists in place of the old ones, in the cleaned form addressesOf() gives.
// Blind copies and attachments are not touched.
void frmCompose::store(_VlmMessage& message) const
{
    message.setTORecipients(collectionOf(addressesOf(TxtTo->text())));
    message.setCCRecipients(collectionOf(addressesOf(TxtCc->text())));
    message.setSubject(TxtSubject->text());
    message.setBody(TxtBody->toPlainText());
}

void frmCompose::CmdSend_Click()
{
    // At least one To address is required; a Cc address alone is not enough.
    const QStringList to = addressesOf(TxtTo->text());
    if (to.isEmpty()) {
        mPrompts.message(
            { QStringLiteral("Please enter the address the message goes to."), kTitle, PromptIcon::Information });
        TxtTo->setFocus();
        return;
    }
    // To and Cc are checked together, and the first bad address ends the check with the dialog
    // still open and its text kept. A plain "ann" is turned down here for want of an "@".
    for (const QString& address : to + addressesOf(TxtCc->text())) {
        if (!MailMessageText::isAcceptableAddress(address) || !address.contains(u'@')) {
            mPrompts.message({ QLatin1String("\"") + address
                    + QLatin1String("\" is not an e-mail address. Please enter addresses such as name@example.org, "
                                    "separated by \";\"."),
                kTitle, PromptIcon::Information });
            return;
        }
    }
    accept();
}

bool frmCompose::Af_Open(Prompter& prompts, _VlmMessage& message, const QString& from)
{
    frmCompose dialog(prompts, from, QApplication::activeWindow());
    dialog.load(message);
    // Returning before store() leaves the caller's message as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.store(message);
    return true;
}
