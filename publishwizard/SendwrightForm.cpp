/*
 * Runs the publishing wizard: a fixed-size dialog whose panels choose or edit a server profile,
 * then connect and publish while a log grows. Control goes through goTo(), which sets the panel
 * number and lets UpdatePanel() arrange the buttons, the focus and, on panel 7, the run itself.
 * mServerProfiles owns the saved profiles and mNewProfile a draft, while mCurrentProfile merely
 * points at one of them, so it has to be reset when its object goes. mPublishing and
 * mEndAfterPublication decide whether Cancel ends the dialog at once or asks the running
 * publication to stop first.
 */
#include "SendwrightForm.h"
#include "CommonRoutines.h"
#include "ServerProfileStore.h"
#include "WebServerObject.h"

#include "host/AppError.h"
#include "host/CountedText.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "host/Win1252.h"
#include "host/gui/ToolPictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace CommonRoutines;
using SendwrightRules::Field;

namespace {

// The window is 7425 by 5370 twips; 15 twips make a pixel on a 96-dpi screen.
constexpr int kWidth = 495;
constexpr int kHeight = 358;
constexpr int kPictureWidth = 150;

// The picture on the window's left: the survey's pages on their way to the web server.
QPixmap wizardPicture()
{
    // 358 less 52 gives a picture 306 pixels tall; the drawing below uses fixed coordinates within
    // 150 by 306, so a change of either size calls for new ones.
    QPixmap pixmap(kPictureWidth, kHeight - 52);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, pixmap.height());
    sky.setColorAt(0, QColor(28, 74, 140));
    sky.setColorAt(1, QColor(84, 150, 210));
    p.fillRect(pixmap.rect(), sky);
    // The server.
    const QRectF server(40, 34, 70, 86);
    p.setPen(QPen(QColor(20, 40, 70), 2));
    p.setBrush(QColor(226, 232, 240));
    p.drawRoundedRect(server, 6, 6);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(QColor(120, 140, 165));
        p.drawRect(QRectF(52, 48 + i * 22, 46, 10));
        p.setBrush(QColor(90, 200, 110));
        p.drawEllipse(QPointF(100, 53 + i * 22), 3, 3);
    }
    // The arrow up to it.
    QPainterPath arrow;
    arrow.moveTo(75, 134);
    arrow.lineTo(95, 160);
    arrow.lineTo(84, 160);
    arrow.lineTo(84, 190);
    arrow.lineTo(66, 190);
    arrow.lineTo(66, 160);
    arrow.lineTo(55, 160);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 90));
    p.drawPath(arrow);
    // The pages.
    for (int i = 2; i >= 0; --i) {
        // Counting down draws the rearmost page first: i = 2 lies at (64, 216), while i = 0 at
        // (44, 200) comes last and covers part of the others. The odd text lines end 10 pixels
        // earlier than the even ones.
        const QRectF page(44 + i * 10, 200 + i * 8, 52, 66);
        p.setPen(QPen(QColor(60, 70, 90), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(page);
        p.setPen(QPen(QColor(150, 160, 180), 2));
        for (int line = 0; line < 5; ++line)
            p.drawLine(QPointF(page.left() + 8, page.top() + 12 + line * 10),
                QPointF(page.right() - 8 - (line % 2) * 10, page.top() + 12 + line * 10));
    }
    return pixmap;
}

QLabel* wrappedLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

QLineEdit* namedEdit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

// The window flags keep a title bar but ask for no close button, so the wizard is left through
// Cancel or Escape; both end in CmdCancel_Click.
SendwrightForm::SendwrightForm(Prompter& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , mPrompts(prompts)
{
    setObjectName(QStringLiteral("SendwrightForm"));
    setWindowTitle(kProgramName);
    setWindowIcon(ApplicationIcon());
    setFixedSize(kWidth, kHeight);

    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("PicWizard"));
    picture->setPixmap(wizardPicture());
    picture->setFixedWidth(kPictureWidth);
    picture->setAlignment(Qt::AlignTop);

    mPanels = new QStackedWidget;
    // Has to come before the connects below: it creates the list, the profile buttons and the log
    // box that they and mLog refer to.
    buildPanels();

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(picture);
    top->addWidget(mPanels, 1);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    CmdBack = new QPushButton(QStringLiteral("< &Back"));
    CmdBack->setObjectName(QStringLiteral("CmdBack"));
    CmdNext = new QPushButton(QStringLiteral("&Next >"));
    CmdNext->setObjectName(QStringLiteral("CmdNext"));
    CmdNext->setDefault(true);
    CmdCancel = new QPushButton(QStringLiteral("Cancel"));
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    for (QPushButton* b : { CmdBack, CmdNext, CmdCancel })
        b->setMinimumWidth(84);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 8, 10, 10);
    buttons->addStretch(1);
    buttons->addWidget(CmdBack);
    buttons->addWidget(CmdNext);
    buttons->addSpacing(10);
    buttons->addWidget(CmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);

    mLog = PublishLog(TxtLog);
    connect(CmdNext, &QPushButton::clicked, this, &SendwrightForm::CmdNext_Click);
    connect(CmdBack, &QPushButton::clicked, this, &SendwrightForm::CmdBack_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &SendwrightForm::CmdCancel_Click);
    // activated comes from a user's choice and not from setCurrentIndex, so code that selects an
    // entry itself has to call WebServerCombo_Click or set mCurrentProfile on its own.
    connect(WebServerCombo, &QComboBox::activated, this, &SendwrightForm::WebServerCombo_Click);
    connect(CmdAddServer, &QPushButton::clicked, this, &SendwrightForm::CmdAddServer_Click);
    connect(CmdEditServer, &QPushButton::clicked, this, &SendwrightForm::CmdEditServer_Click);
    connect(CmdRemoveServer, &QPushButton::clicked, this, &SendwrightForm::CmdRemoveServer_Click);
    CmdBack->setEnabled(false);
}

SendwrightForm::~SendwrightForm() = default;

// Callers rely on two things here: the layout is a QVBoxLayout, which they reach with a
// static_cast, and the heading is the first label put in, which panel 7 looks up again to change
// its text. The panel has no parent until the stack takes it over.
QWidget* SendwrightForm::headedPanel(const QString& heading, const QString& description, bool headingLarge)
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(12, 12, 10, 6);
    auto* title = new QLabel(heading);
    QFont font = title->font();
    font.setBold(true);
    if (headingLarge) {
        font.setFamily(QStringLiteral("Arial"));
        font.setPointSize(12);
    }
    title->setFont(font);
    layout->addWidget(title);
    if (!description.isEmpty())
        layout->addWidget(wrappedLabel(description));
    layout->addSpacing(6);
    return panel;
}

// The order of the mPanels->addWidget calls fixes the stack's indexes that UpdatePanel counts on:
// panels 1 to 5 take 0 to 4 and panel 7 takes 5, as there is no panel 6. A panel put in between
// would shift those after it.
void SendwrightForm::buildPanels()
{
    // 1: welcome, on white.
    auto* welcome = new QWidget;
    welcome->setObjectName(QStringLiteral("Panel1"));
    welcome->setAutoFillBackground(true);
    QPalette white = welcome->palette();
    white.setColor(QPalette::Window, Qt::white);
    welcome->setPalette(white);
    auto* welcomeLayout = new QVBoxLayout(welcome);
    welcomeLayout->setContentsMargins(14, 14, 14, 10);
    auto* title = new QLabel(QLatin1String("Welcome to ") + kProgramName);
    title->setWordWrap(true);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSizeF(14.25);
    title->setFont(titleFont);
    welcomeLayout->addWidget(title);
    welcomeLayout->addSpacing(10);
    auto* intro = new QLabel(kProgramName
        + QLatin1String(" helps you publish the web pages and images of your survey to "
                        "your web server.\n\nIt needs information about your web server. "
                        "If you don't have this information, contact your system administrator "
                        "or Internet Service Provider (ISP)."));
    intro->setWordWrap(true);
    welcomeLayout->addWidget(intro);
    welcomeLayout->addStretch(1);
    welcomeLayout->addWidget(new QLabel(QStringLiteral("To continue, click Next.")));
    mPanels->addWidget(welcome);

    // 2: the server profiles.
    QWidget* select = headedPanel(QStringLiteral("Select a Web Server"),
        QStringLiteral("Select the Web server to which you want to publish your Survey. To add a Web server to the "
                       "list, click Add."),
        true);
    select->setObjectName(QStringLiteral("Panel2"));
    auto* selectLayout = static_cast<QVBoxLayout*>(select->layout());
    selectLayout->addWidget(new QLabel(QStringLiteral("Web Server:")));
    WebServerCombo = new QComboBox;
    WebServerCombo->setObjectName(QStringLiteral("WebServerCombo"));
    WebServerCombo->setEditable(false);
    selectLayout->addWidget(WebServerCombo);
    auto* profileButtons = new QHBoxLayout;
    CmdAddServer = new QPushButton(QStringLiteral("&Add"));
    CmdAddServer->setObjectName(QStringLiteral("CmdAddServer"));
    CmdEditServer = new QPushButton(QStringLiteral("&Edit"));
    CmdEditServer->setObjectName(QStringLiteral("CmdEditServer"));
    CmdRemoveServer = new QPushButton(QStringLiteral("&Remove"));
    CmdRemoveServer->setObjectName(QStringLiteral("CmdRemoveServer"));
    for (QPushButton* b : { CmdAddServer, CmdEditServer, CmdRemoveServer }) {
        // Without auto-default a focused Add, Edit or Remove does not become the dialog's default
        // button, so Enter still goes to Next.
        b->setAutoDefault(false);
        profileButtons->addWidget(b);
    }
    profileButtons->addStretch(1);
    selectLayout->addLayout(profileButtons);
    selectLayout->addSpacing(10);
    selectLayout->addWidget(new QLabel(QStringLiteral("The URL for the selected Web Server is:")));
    LblUrl = new QLabel;
    LblUrl->setObjectName(QStringLiteral("LblUrl"));
    LblUrl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    selectLayout->addWidget(LblUrl);
    selectLayout->addStretch(1);
    mPanels->addWidget(select);

    // 3: the profile's name.
    QWidget* name = headedPanel(QStringLiteral("Specify a New Web Server"),
        QStringLiteral("Type a name to describe this server. You can type any name you want. This name will be "
                       "displayed in the list of choices on the previous wizard panel."));
    name->setObjectName(QStringLiteral("Panel3"));
    auto* nameLayout = static_cast<QVBoxLayout*>(name->layout());
    nameLayout->addWidget(new QLabel(QStringLiteral("Name:")));
    TxtProfileName = namedEdit("TxtProfileName");
    nameLayout->addWidget(TxtProfileName);
    nameLayout->addStretch(1);
    mPanels->addWidget(name);

    // 4: the server.
    QWidget* server = headedPanel(QStringLiteral("FTP Server Information"),
        QStringLiteral("Enter the name of the FTP server and subfolder to post to.  Your system administrator or ISP "
                       "can provide this information."));
    server->setObjectName(QStringLiteral("Panel4"));
    auto* serverLayout = static_cast<QVBoxLayout*>(server->layout());
    serverLayout->addWidget(new QLabel(QStringLiteral("FTP Server name (ftp.example.com)")));
    TxtFtpServer = namedEdit("TxtFtpServer");
    serverLayout->addWidget(TxtFtpServer);
    serverLayout->addWidget(new QLabel(QStringLiteral("The subfolder to publish files to")));
    TxtDirectory = namedEdit("TxtDirectory");
    serverLayout->addWidget(TxtDirectory);
    auto* advanced = new QGroupBox(QStringLiteral("Advanced FTP Options"));
    auto* advancedLayout = new QGridLayout(advanced);
    ChkPassiveMode = new QCheckBox(QStringLiteral("Use Passive Mode"));
    ChkPassiveMode->setObjectName(QStringLiteral("ChkPassiveMode"));
    ChkShowFtpMessages = new QCheckBox(QStringLiteral("Show FTP messages in log"));
    ChkShowFtpMessages->setObjectName(QStringLiteral("ChkShowFtpMessages"));
    TxtPortNumber = namedEdit("TxtPortNumber");
    TxtTimeout = namedEdit("TxtTimeout");
    TxtPortNumber->setFixedWidth(52);
    TxtTimeout->setFixedWidth(52);
    TxtTimeout->setToolTip(QStringLiteral("Seconds without an answer from the server before the wizard gives up"));
    advancedLayout->setVerticalSpacing(2);
    advancedLayout->setContentsMargins(8, 4, 8, 4);
    advancedLayout->addWidget(ChkPassiveMode, 0, 0, 1, 5);
    advancedLayout->addWidget(ChkShowFtpMessages, 1, 0, 1, 5);
    advancedLayout->addWidget(new QLabel(QStringLiteral("Port Number")), 2, 0);
    advancedLayout->addWidget(TxtPortNumber, 2, 1);
    advancedLayout->addItem(new QSpacerItem(16, 1), 2, 2);
    advancedLayout->addWidget(new QLabel(QStringLiteral("Timeout Time")), 2, 3);
    advancedLayout->addWidget(TxtTimeout, 2, 4);
    advancedLayout->setColumnStretch(5, 1);
    serverLayout->addWidget(advanced);
    serverLayout->addStretch(1);
    serverLayout->setSpacing(3);
    mPanels->addWidget(server);

    // 5: the user.
    QWidget* user = headedPanel(QStringLiteral("Specify User Name & Password"),
        QStringLiteral("What is your user name and password for logging on to this server?  Your system "
                       "administrator or ISP can provide this information."));
    user->setObjectName(QStringLiteral("Panel5"));
    auto* userLayout = static_cast<QVBoxLayout*>(user->layout());
    auto* userGrid = new QGridLayout;
    TxtUserName = namedEdit("TxtUserName");
    TxtPassword = namedEdit("TxtPassword");
    TxtConfirmPassword = namedEdit("TxtConfirmPassword");
    TxtPassword->setEchoMode(QLineEdit::Password);
    TxtConfirmPassword->setEchoMode(QLineEdit::Password);
    userGrid->addWidget(new QLabel(QStringLiteral("User Name")), 0, 0);
    userGrid->addWidget(TxtUserName, 0, 1);
    userGrid->addWidget(new QLabel(QStringLiteral("Password")), 1, 0);
    userGrid->addWidget(TxtPassword, 1, 1);
    userGrid->addWidget(new QLabel(QStringLiteral("Confirm Password")), 2, 0);
    userGrid->addWidget(TxtConfirmPassword, 2, 1);
    userLayout->addLayout(userGrid);
    userLayout->addStretch(1);
    mPanels->addWidget(user);

    // 7: connecting and publishing, with the log.
    QWidget* connecting = headedPanel(QStringLiteral("Connecting to Web Server..."), QString());
    connecting->setObjectName(QStringLiteral("Panel7"));
    // Finds the heading, the one label in this panel because its description is empty; the later
    // stages of a run are announced through it.
    LblPublishing = connecting->findChild<QLabel*>();
    LblPublishing->setObjectName(QStringLiteral("LblPublishing"));
    auto* connectingLayout = static_cast<QVBoxLayout*>(connecting->layout());
    TxtLog = new QPlainTextEdit;
    TxtLog->setObjectName(QStringLiteral("TxtLog"));
    TxtLog->setReadOnly(true);
    TxtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtLog->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connectingLayout->addWidget(TxtLog, 1);
    mPanels->addWidget(connecting);
}

// ---- Start --------------------------------------------------------------------------------------

QString SendwrightForm::ftpLogPath()
{
    return HostPaths::userDataDir() + QLatin1String("/ftp.log");
}

void SendwrightForm::message(const QString& text, int icon)
{
    mPrompts.message({ text, kProgramName, PromptIcon(icon), PromptButtons::Ok });
}

// True means the window is up on panel 1. False comes after a box has told the reason: either the
// command line check returned a message, or an AppError stopped the start.
bool SendwrightForm::Form_Load(const QString& commandLine)
{
    try {
        const SendwrightRules::Start start = SendwrightRules::checkCommandLine(commandLine);
        if (!start.message.isEmpty()) {
            message(start.message, int(PromptIcon::Information));
            return false;
        }
        // Kept until panel 7 hands the list to PublishFiles, so one start publishes the same files
        // however often the user goes back and tries again.
        mFilesToPublish = start.files;
        LoadServerProfiles();
        show();
        goTo(1);
        return true;
    } catch (const AppError& e) {
        ShowErrorMessage(mPrompts, e.number(), e.text(), QStringLiteral("Form_Load"));
        return false;
    }
}

void SendwrightForm::LoadServerProfiles()
{
    mServerProfiles = ServerProfileStore::load(mPrompts);
    WebServerCombo->clear();
    for (const auto& profile : mServerProfiles)
        WebServerCombo->addItem(profile->Label());
    // A combo box selects its first entry by itself when one is added to an empty list. Clearing
    // that lets panel 2 see that nothing is chosen yet, so it picks the first entry and loads its
    // profile into the fields.
    WebServerCombo->setCurrentIndex(-1);
}

// ---- Panels -------------------------------------------------------------------------------------

void SendwrightForm::goTo(int32_t panel)
{
    mCurrentPanel = panel;
    // For panel 7 this returns only when ConnectAndAct is through with its run, so callers finish
    // their own work before they call goTo(7).
    UpdatePanel();
}

void SendwrightForm::UpdatePanel()
{
    try {
        // Panel numbers begin at 1 and skip 6: panel 3 shows index 2, panel 7 shows index 5.
        mPanels->setCurrentIndex(mCurrentPanel == 7 ? 5 : mCurrentPanel - 1);
        CmdBack->setEnabled(mCurrentPanel > 1);
        CmdNext->setEnabled(mCurrentPanel < 7);
        CmdNext->setText(QStringLiteral("&Next >"));
        switch (mCurrentPanel) {
        case 1:
            CmdNext->setFocus();
            break;
        case 2:
            CmdRemoveServer->setEnabled(WebServerCombo->count() > 0);
            if (WebServerCombo->count() == 0) {
                CmdAddServer->setFocus();
            } else if (WebServerCombo->currentIndex() < 0) {
                WebServerCombo->setCurrentIndex(0);
                WebServerCombo->setFocus();
                // Selecting the entry in code does not run the handler, so it is called here;
                // otherwise mCurrentProfile would stay null or stale while the list shows a
                // server.
                WebServerCombo_Click();
            } else {
                // Reloading matters after Back from Add or Edit: mCurrentProfile may still point
                // at the draft, and the fields may hold typing that was not saved. Both return to
                // the chosen server's values.
                WebServerCombo_Click();
                CmdNext->setFocus();
            }
            break;
        // The focus goes to the panel's first field while that is empty, otherwise to Next, so
        // Enter walks through a profile that is already filled in. Panels 4 and 5 do the same.
        case 3:
            (TxtProfileName->text().isEmpty() ? static_cast<QWidget*>(TxtProfileName) : CmdNext)->setFocus();
            break;
        case 4:
            (TxtFtpServer->text().isEmpty() ? static_cast<QWidget*>(TxtFtpServer) : CmdNext)->setFocus();
            break;
        case 5:
            (TxtUserName->text().isEmpty() ? static_cast<QWidget*>(TxtUserName) : CmdNext)->setFocus();
            break;
        case 7:
            mLog.clear();
            LblPublishing->setText(QStringLiteral("Connecting to Web Server..."));
            ConnectAndAct();
            break;
        default:
            break;
        }
    } catch (const AppError& e) {
        ShowErrorMessage(mPrompts, e.number(), e.text(), QStringLiteral("UpdatePanel"));
    }
}

void SendwrightForm::WebServerCombo_Click()
{
    if (WebServerCombo->currentIndex() < 0)
        return;
    // Looks the profile up by its label and not by the list's index; that needs labels that
    // differ, which is why panel 3 hands otherLabels() to checkName.
    mCurrentProfile = FindServerProfile(WebServerCombo->currentText());
    ShowServerProfile();
}

void SendwrightForm::ShowServerProfile()
{
    if (!mCurrentProfile)
        return;
    TxtProfileName->setText(mCurrentProfile->Label());
    TxtFtpServer->setText(mCurrentProfile->ServerName());
    TxtDirectory->setText(mCurrentProfile->DefaultDirectory());
    ChkPassiveMode->setChecked(mCurrentProfile->PassiveMode());
    ChkShowFtpMessages->setChecked(mCurrentProfile->LogFTPMessages());
    TxtTimeout->setText(QString::number(mCurrentProfile->Timeout()));
    TxtPortNumber->setText(QString::number(mCurrentProfile->PortNumber()));
    TxtUserName->setText(mCurrentProfile->UserName());
    TxtPassword->setText(mCurrentProfile->Password());
    TxtConfirmPassword->setText(mCurrentProfile->Password());
    LblUrl->setText(
        QStringLiteral("http://") + mCurrentProfile->ServerName() + u'/' + mCurrentProfile->DefaultDirectory());
}

WebServerObject* SendwrightForm::FindServerProfile(const QString& label) const
{
    for (const auto& profile : mServerProfiles)
        if (profile->Label() == label)
            return profile.get();
    return nullptr;
}

// During an edit the profile's own label is left out, so keeping the name is not taken for a
// duplicate. With servers A and B, editing A yields B alone, while adding yields both.
QStringList SendwrightForm::otherLabels() const
{
    QStringList labels;
    for (const auto& profile : mServerProfiles)
        if (!(mEditingProfile && profile.get() == mCurrentProfile))
            labels << profile->Label();
    return labels;
}

// ---- Buttons ------------------------------------------------------------------------------------

void SendwrightForm::CmdAddServer_Click()
{
    // Replacing the draft deletes one left over from an Add that was given up. mCurrentProfile may
    // still point at that one, so it is set anew straight away. The draft joins mServerProfiles
    // only in SaveServerProfile.
    mNewProfile = std::make_unique<WebServerObject>(mPrompts);
    mCurrentProfile = mNewProfile.get();
    mEditingProfile = false;
    ShowServerProfile();
    goTo(3);
}

void SendwrightForm::CmdEditServer_Click()
{
    mEditingProfile = true;
    // Edit is the Next button with a flag: on panel 2 mEditingProfile sends CmdNext_Click to panel
    // 3 instead of to the connection.
    CmdNext_Click();
}

void SendwrightForm::CmdRemoveServer_Click()
{
    if (WebServerCombo->currentText().isEmpty())
        return;
    RemoveServerProfile(WebServerCombo->currentText());
    UpdatePanel();
}

void SendwrightForm::refuse(const SendwrightRules::Refusal& refusal)
{
    message(refusal.message, int(PromptIcon::Warning));
    switch (refusal.field) {
    case Field::Name:
        TxtProfileName->setFocus();
        break;
    case Field::Server:
        TxtFtpServer->setFocus();
        break;
    case Field::Timeout:
        TxtTimeout->setFocus();
        break;
    case Field::Port:
        TxtPortNumber->setFocus();
        break;
    case Field::UserName:
        TxtUserName->setFocus();
        break;
    case Field::Password:
        TxtPassword->clear();
        TxtConfirmPassword->clear();
        TxtPassword->setFocus();
        break;
    }
}

void SendwrightForm::CmdNext_Click()
{
    try {
        switch (mCurrentPanel) {
        case 1:
            goTo(2);
            break;
        case 2:
            if (mEditingProfile) {
                if (WebServerCombo->currentIndex() < 0) {
                    message(QStringLiteral("Please specify a server to edit."), int(PromptIcon::Warning));
                    // Left set, the flag would turn the next press of Next into an edit as well.
                    mEditingProfile = false;
                } else {
                    goTo(3);
                }
            } else if (WebServerCombo->currentIndex() >= 0 && mCurrentProfile) {
                goTo(7);
            } else {
                message(QStringLiteral("Please specify a server to connect to or select Add to add a new server."),
                    int(PromptIcon::Warning));
            }
            break;
        case 3: {
            // Trimmed as SaveServerProfile trims it, so the name that is checked is the name that
            // is stored.
            const QString name = Rt::trimBlanks(TxtProfileName->text());
            if (const auto refusal = SendwrightRules::checkName(name, otherLabels()))
                refuse(*refusal);
            else
                goTo(4);
            break;
        }
        case 4:
            if (const auto refusal
                = SendwrightRules::checkServer(TxtFtpServer->text(), TxtTimeout->text(), TxtPortNumber->text()))
                refuse(*refusal);
            else
                goTo(5);
            break;
        case 5:
            if (const auto refusal
                = SendwrightRules::checkUser(TxtUserName->text(), TxtPassword->text(), TxtConfirmPassword->text())) {
                refuse(*refusal);
            } else {
                // The order counts: saving reads mEditingProfile to tell an edit from a new server
                // and sets mCurrentProfile for the run; the flag is cleared before goTo(7), which
                // does not return until the run is over. Nothing typed on panels 3 to 5 reaches a
                // profile before this point.
                SaveServerProfile();
                mEditingProfile = false;
                goTo(7);
            }
            break;
        default:
            break;
        }
    } catch (const AppError& e) {
        ShowErrorMessage(mPrompts, e.number(), e.text(), QStringLiteral("CmdNext_Click"));
    }
}

void SendwrightForm::CmdBack_Click()
{
    try {
        switch (mCurrentPanel) {
        case 2:
            goTo(1);
            break;
        case 3:
            // Leaving panel 3 gives up the edit or the new server; a flag left set would make Next
            // on panel 2 open the edit again.
            mEditingProfile = false;
            goTo(2);
            break;
        case 4:
            goTo(3);
            break;
        case 5:
            goTo(4);
            break;
        case 7:
            // Back from a finished run goes to the list and not to panel 5, since the run may have
            // started from the list and a typed profile is already saved.
            goTo(2);
            break;
        default:
            break;
        }
    } catch (const AppError& e) {
        ShowErrorMessage(mPrompts, e.number(), e.text(), QStringLiteral("CmdBack_Click"));
    }
}

void SendwrightForm::CmdCancel_Click()
{
    // Reached in the middle of a run, while ConnectAndAct is still on the call stack and uses the
    // profile and the window. So this asks the profile to stop and returns; ConnectAndAct sees
    // mEndAfterPublication and calls endProgram itself.
    if (mPublishing) {
        // The running wait ends; the session then offers to restore what it replaced, and the
        // program ends when the publication has returned.
        mEndAfterPublication = true;
        LblPublishing->setText(QStringLiteral("Cancelling the Publication..."));
        if (mCurrentProfile)
            mCurrentProfile->cancel();
        return;
    }
    endProgram();
}

void SendwrightForm::reject()
{
    // QDialog calls reject for Escape and for a close request; passing both to Cancel keeps them
    // from closing the dialog under a running publication.
    CmdCancel_Click();
}

void SendwrightForm::endProgram()
{
    // A second call does nothing, so the dialog finishes once.
    if (mEnded)
        return;
    mEnded = true;
    // Rejected is the result after a complete publication too, so a caller cannot read success
    // from it.
    done(QDialog::Rejected);
}

// ---- Profiles -----------------------------------------------------------------------------------

void SendwrightForm::SaveServerProfile()
{
    // Holds the profile while it is in neither the list nor the draft. For a new server it comes
    // from mNewProfile, which is empty afterwards; for an edited one it is taken out of
    // mServerProfiles.
    std::unique_ptr<WebServerObject> profile;
    if (mEditingProfile) {
        // The old key goes whatever the new name; the profile is written afresh.
        const QString oldLabel = mCurrentProfile->Label();
        for (auto it = mServerProfiles.begin(); it != mServerProfiles.end(); ++it)
            if (it->get() == mCurrentProfile) {
                // Moved out before the entry is erased, so the object outlives its place in the
                // list and mCurrentProfile still points at something that exists.
                profile = std::move(*it);
                mServerProfiles.erase(it);
                break;
            }
        // The list entry is already gone, so what this call still does is take the old label out
        // of the combo box and the store. Renaming A to B would otherwise leave both. It must
        // precede save(), or an unchanged name would be removed just after it was written.
        RemoveServerProfile(oldLabel);
    } else {
        profile = std::move(mNewProfile);
    }
    if (!profile)
        return;
    profile->setLabel(Rt::trimBlanks(TxtProfileName->text()));
    profile->setServerName(TxtFtpServer->text());
    profile->setDefaultDirectory(TxtDirectory->text());
    profile->setUserName(TxtUserName->text());
    profile->setPassword(TxtPassword->text());
    profile->setPassiveMode(ChkPassiveMode->checkState() != Qt::Unchecked);
    profile->setLogFTPMessages(ChkShowFtpMessages->checkState() != Qt::Unchecked);
    profile->setTimeout(int16_t(Rt::trimBlanks(TxtTimeout->text()).toInt()));
    profile->setPortNumber(int16_t(Rt::trimBlanks(TxtPortNumber->text()).toInt()));
    ServerProfileStore::save(*profile);
    // The address is taken before the move; moving a unique_ptr hands over the object without
    // relocating it, so the pointer stays good in the list.
    mCurrentProfile = profile.get();
    WebServerCombo->addItem(profile->Label());
    mServerProfiles.push_back(std::move(profile));
    // Selects the entry just added, the last one: with three servers that is index 2. An edited
    // server thereby moves to the end, in the combo box as in mServerProfiles. The handler does
    // not run, hence the assignment to mCurrentProfile above.
    WebServerCombo->setCurrentIndex(WebServerCombo->count() - 1);
}

void SendwrightForm::RemoveServerProfile(const QString& label)
{
    for (auto it = mServerProfiles.begin(); it != mServerProfiles.end(); ++it)
        if ((*it)->Label() == label) {
            // Cleared before the erase deletes the object, so that the null checks elsewhere catch
            // it instead of a dangling pointer being used.
            if (it->get() == mCurrentProfile)
                mCurrentProfile = nullptr;
            mServerProfiles.erase(it);
            break;
        }
    // Backwards, because removeItem moves later entries down by one: after removing index 1, the
    // old index 2 would be skipped by a count upwards.
    for (int i = WebServerCombo->count() - 1; i >= 0; --i)
        if (WebServerCombo->itemText(i) == label)
            WebServerCombo->removeItem(i);
    WebServerCombo->setCurrentIndex(-1);
    ServerProfileStore::remove(label);
}

// ---- Connecting and publishing ------------------------------------------------------------------

void SendwrightForm::SaveFtpLog()
{
    // The log so far (written once connected, and again with the whole run when the publication
    // ends), in the code page of the program's text files; a log that cannot be written is not
    // worth a word.
    const QString path = ftpLogPath();
    // QSaveFile writes to a temporary file and puts it in place at the commit, so a failed write
    // leaves the earlier ftp.log as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    HostPaths::limitToFolderAccess(file, path);
    file.write(Win1252::encode(mLog.text()));
    commitWhole(file);
}

SendwrightForm::FolderOffer SendwrightForm::offerMissingFolder(WebServerObject& profile)
{
    // After Cancel nothing more is asked; the caller then gets NotOffered and ends the dialog.
    if (profile.lastConnectFailure() != WebServerObject::ConnectFailure::FolderMissing || mEndAfterPublication)
        return FolderOffer::NotOffered;
    const PromptAnswer answer = mPrompts.message(
        { QStringLiteral("The folder ") + profile.DefaultDirectory() + QLatin1String(" does not exist on ")
                + profile.ServerName() + QLatin1String(".\r\n\r\nCreate it and publish the survey there?"),
            kProgramName, PromptIcon::Question, PromptButtons::YesNo });
    // The folder is created over the connection that Connect left open, and only after Yes. Made
    // therefore lets the caller go on to publish without connecting again.
    if (answer == PromptAnswer::Yes && profile.CreateDefaultDirectory())
        return FolderOffer::Made;
    // Both other ways, No and a folder that could not be made, end the connection here and return
    // Declined. After No the user knows why nothing was sent; a failed creation gets its own box
    // first.
    profile.Disconnect();
    if (answer == PromptAnswer::Yes)
        mPrompts.message({ QStringLiteral("The folder ") + profile.DefaultDirectory()
                + QLatin1String(" could not be created on ") + profile.ServerName()
                + QLatin1String(". The server's answer is in the communications log. Check the folder in the server's "
                                "settings (Back), or ask the server's administrator."),
            kProgramName, PromptIcon::Warning, PromptButtons::Ok });
    return FolderOffer::Declined;
}

// Turns the cause that Connect recorded into advice for the user; None and Other leave the switch
// for the general text, which points at the log.
QString SendwrightForm::connectFailureText(WebServerObject& profile)
{
    using Failure = WebServerObject::ConnectFailure;
    const QString server = profile.ServerName();
    switch (profile.lastConnectFailure()) {
    case Failure::FolderMissing:
        return QStringLiteral("The folder ") + profile.DefaultDirectory() + QLatin1String(" does not exist on ")
            + server + QLatin1String(". Check the folder in the server's settings (Back).");
    case Failure::HostNotFound:
        return QStringLiteral("The server ") + server
            + QLatin1String(" was not found. Check the server's name in its settings (Back), and that this computer is "
                            "connected to the network.");
    case Failure::Refused:
        return QStringLiteral("The server ") + server + QLatin1String(" refused the connection on port ")
            + QString::number(profile.PortNumber())
            + QLatin1String(
                ". Check the port number in the server's settings (Back), or ask the server's administrator "
                "whether its FTP service is running.");
    case Failure::LoginRefused:
        return QStringLiteral("The server ") + server + QLatin1String(" refused the log-in of the user \"")
            + profile.UserName()
            + QLatin1String("\". Check the user name and the password in the server's settings (Back).");
    case Failure::TimedOut:
        return QStringLiteral("The server ") + server + QLatin1String(" did not answer within ")
            + CountedText(profile.Timeout(), u"second", u"seconds")
            + QLatin1String(". Try again later, or give it more time in the server's settings (Back).");
    case Failure::None:
    case Failure::Other:
        break;
    }
    return kProgramName + QLatin1String(" was not able to connect to ") + server
        + QLatin1String(". See the communications log for more details.");
}

void SendwrightForm::ConnectAndAct()
{
    WebServerObject* profile = mCurrentProfile;
    if (!profile)
        return;
    // From here on Cancel asks the run to stop instead of ending the dialog. Each way out below
    // has to reset this, or a later Cancel would wait for a run that no longer exists.
    mPublishing = true;
    // A certificate the user accepts while connecting is kept with the profile.
    const QMetaObject::Connection accepted = connect(
        profile, &WebServerObject::CertificateAccepted, this, [profile] { ServerProfileStore::save(*profile); });
    // Breaks the signal connection on each way out, returns and exceptions alike. Without it a
    // second run on the same profile would find two connections and save twice for one
    // certificate, a third run three times.
    const auto forget = qScopeGuard([accepted] { QObject::disconnect(accepted); });
    try {
        profile->SpecifyLogTextBox(&mLog);
        // UpdatePanel enables Back for panel 7; it is switched off for the run, since leaving the
        // panel would allow a second run, or the removal of the profile in use, while this one
        // waits.
        CmdBack->setEnabled(false);
        const bool connected = profile->Connect();
        const FolderOffer folder = connected ? FolderOffer::NotOffered : offerMissingFolder(*profile);
        // Made counts as connected, so the run goes on below; Declined and NotOffered end it here.
        if (!connected && folder != FolderOffer::Made) {
            mPublishing = false;
            if (mEndAfterPublication) {
                LblPublishing->setText(QStringLiteral("Publication Cancelled"));
                endProgram();
                return;
            }
            LblPublishing->setText(folder == FolderOffer::NotOffered ? QStringLiteral("Could Not Connect to Web Server")
                                                                     : QStringLiteral("Nothing Was Published"));
            // Declined has already been dealt with in offerMissingFolder, so a second box is left
            // out.
            if (folder == FolderOffer::NotOffered)
                mPrompts.message(
                    { connectFailureText(*profile), kProgramName, PromptIcon::Warning, PromptButtons::Ok });
            CmdBack->setEnabled(true);
            return;
        }
        SaveFtpLog();
        if (!mEndAfterPublication)
            LblPublishing->setText(QStringLiteral("Publishing Files to Web Server..."));
        const bool published = profile->PublishFiles(mFilesToPublish, true);
        mPublishing = false;
        // The whole run's log as well, with what the connection noticed on the way.
        SaveFtpLog();
        if (published) {
            LblPublishing->setText(QStringLiteral("Publication Complete"));
            mLog.AddLogLine(QStringLiteral("All files were published successfully."));
            mPrompts.message({ QStringLiteral("All files were published successfully."), kProgramName,
                PromptIcon::Information, PromptButtons::Ok });
            endProgram();
            return;
        }
        mLog.AddLogLine(QStringLiteral("Your survey was NOT successfully published."));
        if (mEndAfterPublication) {
            LblPublishing->setText(QStringLiteral("Publication Cancelled"));
            endProgram();
            return;
        }
        LblPublishing->setText(QStringLiteral("Publication Failed"));
        mPrompts.message({ QStringLiteral("Your survey was NOT successfully published. See the communications log "
                                          "for more details."),
            kProgramName, PromptIcon::Warning, PromptButtons::Ok });
        CmdBack->setEnabled(true);
    } catch (const AppError& e) {
        // Reset first: with it still set, Cancel, the one button left, would ask for a stop and
        // not close the dialog.
        mPublishing = false;
        LblPublishing->setText(
            mEndAfterPublication ? QStringLiteral("Publication Cancelled") : QStringLiteral("Publication Failed"));
        // Back stays disabled: Cancel is the way out.
        ShowErrorMessage(mPrompts, e.number(), e.text(), QStringLiteral("ConnectAndAct"));
        if (mEndAfterPublication)
            endProgram();
    }
}
