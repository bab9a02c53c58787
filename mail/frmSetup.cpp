/*
 * Builds the two-page mail settings dialog in code, fills it from a settings object and writes the
 * edited values back. Af_Open runs the whole course: settings are read from the registry, the
 * constructor lays out the controls, LoadSettings fills them and exec waits for the user. Until
 * OK, edits live only in the controls. OK first asks MailSetupRules for a refusal and then has
 * SaveSettings copy the controls into the settings object and store it. Which controls can be used
 * is worked out afresh by EnableControls from the chosen radio button and the authentication box.
 */
#include "mail/frmSetup.h"

#include "host/CoreCollection.h"
#include "host/Prompter.h"
#include "mail/LocalMailClient.h"
#include "mail/MailSetupRules.h"
#include "mail/core/Helpers.h"
#include "mail/core/MailNumbers.h"
#include "mail/core/VlmMailSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kMinTimeOut = 30;
constexpr int kMaxTimeOut = 300;
// From 30 to 300 in steps of 30 gives ten stops. Dragging the slider can still leave it between
// two of them, for example at 47.
constexpr int kTimeOutStep = 30;

// Returns the pointer it was given with its own type, so a widget can be created, named and
// assigned in one expression.
template <class T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* label(const char* name, const QString& text, QWidget* buddy = nullptr)
{
    auto* l = named(new QLabel(text), name);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

} // namespace

void frmSetup::Af_Open(Prompter& prompts)
{
    mailGuarded(QStringLiteral("frmSetup.Af_Open"), [&] {
        auto settings = VlmMailSettings::create();
        settings->LoadFromRegistry();
        // The dialog lives on the stack and ends with this block. The constructor only builds the
        // controls, so LoadSettings must run before exec shows them.
        frmSetup dialog(prompts, settings, QApplication::activeWindow());
        dialog.LoadSettings();
        dialog.exec();
    });
}

frmSetup::frmSetup(Prompter& prompts, QSharedPointer<VlmMailSettings> settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , mPrompts(prompts)
    , mSettings(std::move(settings))
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(MailSetupRules::kTitle);
    build();
    // The dialog has a layout only once build has run, so this must follow it. The window then
    // takes its layout's size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

frmSetup::~frmSetup() = default;

// The widgets are created without parents. They get one when their layout is joined to a page or
// to the dialog, which from then on deletes them. Both radio buttons become children of the same
// page, and that makes them exclude each other.
void frmSetup::build()
{
    TabOne1 = named(new QTabWidget, "TabOne1");

    // The Internet mail page: the SMTP account above, the mail client below.
    auto* internet = named(new QWidget, "ElasticOne1");
    OptSMTP = named(new QRadioButton(QStringLiteral("Send Mail Using Internet Mail Settings")), "OptSMTP");
    TxtFullName = named(new QLineEdit, "TxtFullName");
    TxtEmailAddress = named(new QLineEdit, "TxtEmailAddress");
    TxtReplyAddress = named(new QLineEdit, "TxtReplyAddress");
    TxtSMTPServer = named(new QLineEdit, "TxtSMTPServer");
    TxtSMTPPort = named(new QLineEdit, "TxtSMTPPort");
    // Room for six digits and 12 pixels more. Only the width of the box is limited, not the length
    // of what is typed.
    TxtSMTPPort->setMaximumWidth(TxtSMTPPort->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    ServerTimeOut = named(new QSlider(Qt::Horizontal), "ServerTimeOut");
    ServerTimeOut->setRange(kMinTimeOut, kMaxTimeOut);
    ServerTimeOut->setSingleStep(kTimeOutStep);
    ServerTimeOut->setPageStep(kTimeOutStep);
    ServerTimeOut->setTickInterval(kTimeOutStep);
    ServerTimeOut->setTickPosition(QSlider::TicksBelow);
    ServerTimeOut->setValue(60);
    LblTimeOut = named(new QLabel(MailSetupRules::timeOutText(kMaxTimeOut)), "LblTimeOut");
    // Measured while the label holds the text for 300, before the text for 60 replaces it, so the
    // label has room for that longer number and the row does not shift as the slider moves.
    LblTimeOut->setMinimumWidth(LblTimeOut->sizeHint().width());
    LblTimeOut->setText(MailSetupRules::timeOutText(60));
    OptMAPI = named(new QRadioButton(QStringLiteral("Send Mail Through Your Desktop Mail Program")), "OptMAPI");
    CmbProfiles = named(new QComboBox, "CmbProfiles");
    // A box that cannot be edited shows only entries of its list, which is why LoadSettings
    // selects by index instead of setting a text.
    CmbProfiles->setEditable(false);

    auto* account = new QGridLayout;
    account->setContentsMargins(20, 0, 0, 0);
    account->addWidget(label("Label1", QStringLiteral("Full Name:"), TxtFullName), 0, 0);
    account->addWidget(TxtFullName, 0, 1, 1, 3);
    account->addWidget(label("Label2", QStringLiteral("E-mail Address:"), TxtEmailAddress), 1, 0);
    account->addWidget(TxtEmailAddress, 1, 1, 1, 3);
    account->addWidget(label("Label3", QStringLiteral("Reply Address:"), TxtReplyAddress), 2, 0);
    account->addWidget(TxtReplyAddress, 2, 1, 1, 3);
    account->addWidget(label("Label4", QStringLiteral("SMTP Server:"), TxtSMTPServer), 3, 0);
    account->addWidget(TxtSMTPServer, 3, 1);
    account->addWidget(label("Label5", QStringLiteral("Port:"), TxtSMTPPort), 3, 2);
    account->addWidget(TxtSMTPPort, 3, 3);
    account->addWidget(label("Label7", QStringLiteral("Server Timeouts:"), ServerTimeOut), 4, 0);
    account->addWidget(ServerTimeOut, 4, 1);
    account->addWidget(LblTimeOut, 4, 2, 1, 2);
    // Spare width goes to the server box and the slider; the port's columns keep their natural
    // size.
    account->setColumnStretch(1, 1);

    auto* client = new QHBoxLayout;
    client->setContentsMargins(20, 0, 0, 0);
    client->addWidget(label("Label6", QStringLiteral("Profile"), CmbProfiles));
    client->addWidget(CmbProfiles, 1);

    auto* internetLayout = new QVBoxLayout(internet);
    internetLayout->addWidget(OptSMTP);
    internetLayout->addLayout(account);
    internetLayout->addSpacing(8);
    internetLayout->addWidget(OptMAPI);
    internetLayout->addLayout(client);
    internetLayout->addStretch(1);

    // The authentication page.
    auto* authentication = named(new QWidget, "ElasticOne2");
    LblOutgoingMail = named(new QLabel(QStringLiteral("Outgoing Mail Server")), "LblOutgoingMail");
    auto* rule = named(new QFrame, "Line1");
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    ChkSMTPAuthentication
        = named(new QCheckBox(QStringLiteral("My server requires authentication")), "ChkSMTPAuthentication");
    TxtAccountName = named(new QLineEdit, "TxtAccountName");
    TxtAccountPassword = named(new QLineEdit, "TxtAccountPassword");
    TxtAccountPassword->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, which replaces the platform's usual password dot.
    TxtAccountPassword->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    LblAccountName = label("LblAccountName", QStringLiteral("Account name:"), TxtAccountName);
    LblAccountPassword = label("LblAccountPassword", QStringLiteral("Password:"), TxtAccountPassword);

    auto* heading = new QHBoxLayout;
    heading->addWidget(LblOutgoingMail);
    heading->addWidget(rule, 1);
    auto* login = new QGridLayout;
    login->setContentsMargins(20, 0, 0, 0);
    login->addWidget(LblAccountName, 0, 0);
    login->addWidget(TxtAccountName, 0, 1);
    login->addWidget(LblAccountPassword, 1, 0);
    login->addWidget(TxtAccountPassword, 1, 1);
    auto* authenticationLayout = new QVBoxLayout(authentication);
    authenticationLayout->addLayout(heading);
    authenticationLayout->addWidget(ChkSMTPAuthentication);
    authenticationLayout->addLayout(login);
    authenticationLayout->addStretch(1);

    // The first page added becomes the current one, so the dialog opens on the Internet mail page.
    TabOne1->addTab(internet, QStringLiteral("&Internet Mail"));
    TabOne1->addTab(authentication, QStringLiteral("&Authentication"));

    auto* ok = named(new QPushButton(QStringLiteral("OK")), "CmdOK");
    ok->setDefault(true);
    ok->setAutoDefault(true);
    auto* cancel = named(new QPushButton(QStringLiteral("Cancel")), "CmdCancel");
    // Keeps Cancel from becoming the default button when it gets the focus; OK stays the default.
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* main = new QVBoxLayout(this);
    main->addWidget(TabOne1);
    main->addLayout(buttons);
    // The window cannot be widened by the user, so this minimum secures a usable width for the
    // text boxes that share these columns.
    TxtFullName->setMinimumWidth(260);

    connect(ok, &QPushButton::clicked, this, &frmSetup::CmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &frmSetup::CmdCancel_Click);
    // The clicked signal comes from the user's clicks and not from setChecked, while the slider's
    // valueChanged also follows a setValue in code.
    connect(OptMAPI, &QRadioButton::clicked, this, &frmSetup::OptMAPI_Click);
    connect(OptSMTP, &QRadioButton::clicked, this, &frmSetup::OptSMTP_Click);
    connect(ChkSMTPAuthentication, &QCheckBox::clicked, this, &frmSetup::ChkSMTPAuthentication_Click);
    connect(ServerTimeOut, &QSlider::valueChanged, this, &frmSetup::ServerTimeOut_Change);
}

void frmSetup::LoadSettings()
{
    mailGuarded(QStringLiteral("frmSetup.LoadSettings"), [&] {
        // A new user without a desktop mail program is offered the SMTP server: the desktop path
        // could not send anything.
        if (mSettings->Provider() == PROVIDER_SMTP
            || (!mSettings->providerChosen() && LocalMailClient::desktopMailProgram().isEmpty()))
            OptSMTP->setChecked(true);
        else
            OptMAPI->setChecked(true);

        // Emptied first, so that loading again does not list the profiles twice. The default entry
        // then goes in ahead of the real ones and is there even when no profile exists.
        CmbProfiles->clear();
        CmbProfiles->addItem(MailSetupRules::kDefaultProfile);
        const QStringList profiles = MapiProfileNames()->toStringList();
        CmbProfiles->addItems(profiles);
        // findText gives -1 for a name that is not in the list, which would leave the box without
        // a selection, so profileToSelect has to return one of the entries just added.
        CmbProfiles->setCurrentIndex(
            CmbProfiles->findText(MailSetupRules::profileToSelect(mSettings->MAPIProfile(), profiles)));

        TxtFullName->setText(mSettings->SMTPDisplayName());
        TxtEmailAddress->setText(mSettings->SMTPEmailAddress());
        TxtReplyAddress->setText(mSettings->SMTPReplyAddress());
        TxtSMTPServer->setText(mSettings->SMTPServer());
        TxtSMTPPort->setText(QString::number(mSettings->SMTPPort()));
        // A stored time-out outside the slider's range shows as the nearest end of it.
        ServerTimeOut->setValue(mSettings->SMTPTimeOut());
        // setValue sends no signal when the value stays the same, as with a stored 60 after build,
        // so the label is brought in line here in either case.
        ServerTimeOut_Change();
        ChkSMTPAuthentication->setChecked(mSettings->SMTPUseAuth());
        TxtAccountName->setText(mSettings->SMTPUserName());
        // A local copy, because remove edits the string in place. Line breaks are cut out before
        // decoding: "QUJD", CR LF, "REVG" becomes "QUJDREVG", which decodes to "ABCDEF".
        QString password = mSettings->SMTPPasswordBase64();
        if (!password.isEmpty())
            TxtAccountPassword->setText(Base64DecodeString(password.remove(QStringLiteral("\r\n"))));
        // Must come after both setChecked calls, which do not trigger the click handlers.
        EnableControls();
    });
}

// Disabling a control leaves its contents alone, and SaveSettings stores disabled controls as
// well, so the SMTP account is kept when the user switches to the desktop mail program.
void frmSetup::EnableControls()
{
    const MailSetupEnabling on = MailSetupRules::enabling(OptSMTP->isChecked(), ChkSMTPAuthentication->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*> { TxtFullName, TxtEmailAddress, TxtReplyAddress, TxtSMTPServer,
             TxtSMTPPort, ServerTimeOut, LblTimeOut, ChkSMTPAuthentication, LblOutgoingMail })
        w->setEnabled(on.smtpControls);
    CmbProfiles->setEnabled(on.profiles);
    for (QWidget* w :
        std::initializer_list<QWidget*> { LblAccountName, TxtAccountName, LblAccountPassword, TxtAccountPassword })
        w->setEnabled(on.account);
}

// The radio button has already changed state when its click arrives, so EnableControls reads the
// new choice.
void frmSetup::OptMAPI_Click()
{
    EnableControls();
}

void frmSetup::OptSMTP_Click()
{
    EnableControls();
}

void frmSetup::ChkSMTPAuthentication_Click()
{
    EnableControls();
}

void frmSetup::ServerTimeOut_Change()
{
    LblTimeOut->setText(MailSetupRules::timeOutText(ServerTimeOut->value()));
}

// A refusal is shown and the dialog stays open with nothing saved, so the user can correct the
// entry. Only without one are the settings stored and the dialog closed.
void frmSetup::CmdOK_Click()
{
    if (const auto message = MailSetupRules::refusal(
            OptSMTP->isChecked(), TxtEmailAddress->text(), TxtSMTPServer->text(), TxtSMTPPort->text())) {
        mPrompts.message({ *message, MailSetupRules::kMessageTitle });
        return;
    }
    SaveSettings();
    accept();
}

// Nothing has to be undone, since only SaveSettings writes the controls into mSettings. Esc and
// the close box end in reject too.
void frmSetup::CmdCancel_Click()
{
    reject();
}

void frmSetup::SaveSettings()
{
    mailGuarded(QStringLiteral("frmSetup.SaveSettings"), [&] {
        mSettings->setProvider(OptMAPI->isChecked() ? PROVIDER_MAPI : PROVIDER_SMTP);
        // With the first entry chosen, the text handed over is kDefaultProfile itself.
        mSettings->setMAPIProfile(CmbProfiles->currentText());
        mSettings->setSMTPDisplayName(TxtFullName->text());
        mSettings->setSMTPEmailAddress(TxtEmailAddress->text());
        mSettings->setSMTPReplyAddress(TxtReplyAddress->text());
        mSettings->setSMTPServer(TxtSMTPServer->text());
        // Text that is not a number leaves the port in mSettings as it was loaded.
        if (MailNumbers::isNumber(TxtSMTPPort->text()))
            mSettings->setSMTPPort(MailNumbers::toInt16(TxtSMTPPort->text()));
        // The slider ends at 300, so the value fits into 16 bits.
        mSettings->setSMTPTimeOut(int16_t(ServerTimeOut->value()));
        mSettings->setSMTPUseAuth(ChkSMTPAuthentication->isChecked());
        mSettings->setSMTPUserName(TxtAccountName->text());
        // An empty box stores nothing: the password saved before stays.
        mSettings->setSMTPPassword(TxtAccountPassword->text());
        // Stays last, so that what is stored includes every value set above.
        mSettings->SaveToRegistry();
    });
}
