// The "Mail Settings" dialog offscreen with a scripted prompter: which controls the provider and
// the login box enable, the refusals of OK in their order (only with SMTP), what OK saves and
// what it keeps, the profile list, the time-out caption, the password box, and Cancel.
//
// QUORVEX_SCREENSHOT_DIR names a folder for pictures of both pages.
#include "mail/frmSetup.h"
#include "MailTestSupport.h"
#include "host/HostPaths.h"
#include "host/ScriptedPrompter.h"
#include "mail/core/EventLog.h"
#include "mail/core/Helpers.h"
#include "mail/core/VlmMailSettings.h"
#include "testsupport/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTabWidget>

using namespace MailTest;

namespace {

const QString& key()
{
    return VlmMailSettings::kKey;
}

// A complete account that OK accepts as it stands, so each test breaks only what it is about. The
// texts are all filled in, which lets a test tell a kept value from one that was overwritten with
// nothing.
void storeSmtpAccount()
{
    setHiveValue(key(), QStringLiteral("Provider"), QStringLiteral("SMTP"));
    setHiveValue(key(), QStringLiteral("Profile"), QStringLiteral("Default"));
    setHiveValue(key(), QStringLiteral("SMTP Server"), QStringLiteral("mail.example.com"));
    setHiveValue(key(), QStringLiteral("SMTP Port"), QStringLiteral("25"));
    setHiveValue(key(), QStringLiteral("SMTP TimeOut"), QStringLiteral("90"));
    setHiveValue(key(), QStringLiteral("SMTP Display Name"), QStringLiteral("Survey Team"));
    setHiveValue(key(), QStringLiteral("SMTP Email Address"), QStringLiteral("team@example.com"));
    setHiveValue(key(), QStringLiteral("SMTP Reply Address"), QStringLiteral("replies@example.com"));
    setHiveValue(key(), QStringLiteral("SMTP Authentication"), QStringLiteral("1"));
    setHiveValue(key(), QStringLiteral("SMTP Account Name"), QStringLiteral("team"));
    // Encoded with the helper the checks use as well, and with a letter beyond ASCII, so that the
    // password box has something to decode that plain ASCII would not test.
    setHiveValue(key(), QStringLiteral("SMTP Account Password"), Base64EncodeString(QStringLiteral("s3cr\u00e9t")));
}

void addProfile(const QString& name)
{
    // A profile is a key of its own below the profiles key. Writing one value into it is enough to
    // create it, and the dialog lists the name of the key.
    setHiveValue(kMapiProfilesKey + u'\\' + name, QStringLiteral("Maildir"), QStringLiteral("/var/mail/x"));
}

// The dialog over the stored settings, loaded as it opens.
struct OpenDialog {
    // The order matters: the settings are read from the hive first, then the dialog is made over
    // them, and LoadSettings fills the controls before the dialog is shown.
    explicit OpenDialog(Prompter& prompts = prompter())
        : settings(VlmMailSettings::create())
    {
        settings->LoadFromRegistry();
        dialog = std::make_unique<frmSetup>(prompts, settings, nullptr);
        dialog->LoadSettings();
        dialog->show();
    }
    template <typename T> T* get(const char* name) { return child<T>(dialog.get(), name); }
    // Clicks the button as a user would, so the checks, the saving and the closing all run.
    void ok() { get<QPushButton>("CmdOK")->click(); }

    // Declared before the dialog so that it is destroyed after it.
    QSharedPointer<VlmMailSettings> settings;
    std::unique_ptr<frmSetup> dialog;
};

TEST(frmSetupTest, TheProviderAndTheLoginBoxEnableTheirControls)
{
    storeSmtpAccount();
    OpenDialog d;
    // These follow the provider alone. The login box is one of them, so it cannot be clicked while
    // the mail client is chosen.
    const char* smtpControls[] = { "TxtFullName", "TxtEmailAddress", "TxtReplyAddress", "TxtSMTPServer", "TxtSMTPPort",
        "ServerTimeOut", "LblTimeOut", "ChkSMTPAuthentication", "LblOutgoingMail" };
    // These need both the SMTP provider and the login box; either one missing disables them.
    const char* account[] = { "LblAccountName", "TxtAccountName", "LblAccountPassword", "TxtAccountPassword" };
    const char* alwaysOn[]
        = { "Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "OptSMTP", "OptMAPI" };
    struct Case {
        bool smtp;
        bool login;
    };
    // All four combinations are run on one dialog, so each case also starts from the state the
    // case before left behind.
    for (const Case c : { Case { true, true }, Case { true, false }, Case { false, true }, Case { false, false } }) {
        SCOPED_TRACE(testing::Message() << "smtp " << c.smtp << " login " << c.login);
        d.get<QRadioButton>(c.smtp ? "OptSMTP" : "OptMAPI")->click();
        auto* box = d.get<QCheckBox>("ChkSMTPAuthentication");
        if (box->isChecked() != c.login) {
            // The box is disabled without SMTP: set it as the loaded settings would, then let the
            // provider's click apply the rules.
            box->setChecked(c.login);
            d.get<QRadioButton>(c.smtp ? "OptSMTP" : "OptMAPI")->click();
        }
        for (const char* name : smtpControls)
            EXPECT_EQ(d.get<QWidget>(name)->isEnabled(), c.smtp) << name;
        // The profile list works the other way round: it belongs to the mail client and is off
        // with SMTP.
        EXPECT_EQ(d.get<QWidget>("CmbProfiles")->isEnabled(), !c.smtp);
        for (const char* name : account)
            EXPECT_EQ(d.get<QWidget>(name)->isEnabled(), c.smtp && c.login) << name;
        for (const char* name : alwaysOn)
            EXPECT_TRUE(d.get<QWidget>(name)->isEnabled()) << name;
    }
    // A click on the login box applies the rules as well.
    d.get<QRadioButton>("OptSMTP")->click();
    // The last case left the box unchecked, so this click checks it, and with SMTP chosen the
    // account name must now be enabled. The expectation reads the box itself and so does not
    // depend on the order of the cases.
    d.get<QCheckBox>("ChkSMTPAuthentication")->click();
    EXPECT_EQ(d.get<QWidget>("TxtAccountName")->isEnabled(), d.get<QCheckBox>("ChkSMTPAuthentication")->isChecked());
}

TEST(frmSetupTest, OkRefusesAnIncompleteSmtpAccountInOrder)
{
    storeSmtpAccount();
    ScriptedPrompter prompts;
    OpenDialog d(prompts);
    // Three fields are made wrong at once. As OK reports one fault at a time, the order of its
    // checks becomes visible.
    d.get<QLineEdit>("TxtEmailAddress")->clear();
    d.get<QLineEdit>("TxtSMTPServer")->clear();
    d.get<QLineEdit>("TxtSMTPPort")->setText(QStringLiteral("abc"));
    struct Step {
        std::function<void()> fix; // run before OK
        QString message; // empty: OK closes
    };
    // Each step repairs the fault the step before was told about, so the message moves from the
    // address to the server and then to the port. Letters, 40000 and 0 all get the same port
    // message, and 2525 lets the dialog close.
    const Step steps[] = {
        { [] {}, QStringLiteral("Please Enter a valid E-mail Address") },
        { [&] { d.get<QLineEdit>("TxtEmailAddress")->setText(QStringLiteral("ann@example.com")); },
            QStringLiteral("Please Enter a valid SMTP Server") },
        { [&] { d.get<QLineEdit>("TxtSMTPServer")->setText(QStringLiteral("smtp.example.org")); },
            QStringLiteral("Please Enter a valid SMTP Port Number") },
        // A number the stored port cannot hold is refused before anything is saved.
        { [&] { d.get<QLineEdit>("TxtSMTPPort")->setText(QStringLiteral("40000")); },
            QStringLiteral("Please Enter a valid SMTP Port Number") },
        { [&] { d.get<QLineEdit>("TxtSMTPPort")->setText(QStringLiteral("0")); },
            QStringLiteral("Please Enter a valid SMTP Port Number") },
        { [&] { d.get<QLineEdit>("TxtSMTPPort")->setText(QStringLiteral("2525")); }, QString() },
    };
    for (const Step& s : steps) {
        // Emptied on every turn, so that the count of one covers this click of OK only.
        prompts.clear();
        s.fix();
        d.ok();
        if (s.message.isEmpty()) {
            EXPECT_TRUE(prompts.messages().isEmpty());
            EXPECT_FALSE(d.dialog->isVisible());
        } else {
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_EQ(prompts.messages().first().text, s.message);
            EXPECT_EQ(prompts.messages().first().title, QStringLiteral("VlmMail"));
            EXPECT_TRUE(d.dialog->isVisible());
            // The stored port is still 25 after each refusal, although the box has already held
            // "abc", 40000 and 0.
            EXPECT_EQ(hiveValue(key(), QStringLiteral("SMTP Port")), QStringLiteral("25"));
        }
    }
    EXPECT_EQ(hiveValue(key(), QStringLiteral("SMTP Port")), QStringLiteral("2525"));
    EXPECT_EQ(hiveValue(key(), QStringLiteral("SMTP Email Address")), QStringLiteral("ann@example.com"));
    EXPECT_EQ(hiveValue(key(), QStringLiteral("SMTP Server")), QStringLiteral("smtp.example.org"));
}

TEST(frmSetupTest, WithTheMailClientOkSavesWithoutChecks)
{
    storeSmtpAccount();
    // Replaces the "SMTP" that storeSmtpAccount has just written, so it has to come after it.
    setHiveValue(key(), QStringLiteral("Provider"), QStringLiteral("NOTES"));
    addProfile(QStringLiteral("Office"));
    // There is a profile "Office" but none called "Retired", so the stored name has no entry in
    // the list.
    setHiveValue(key(), QStringLiteral("Profile"), QStringLiteral("Retired"));
    ScriptedPrompter prompts;
    OpenDialog d(prompts);
    // Notes shows as the mail client; a stored profile that is gone shows as "Default".
    EXPECT_TRUE(d.get<QRadioButton>("OptMAPI")->isChecked());
    EXPECT_EQ(d.get<QComboBox>("CmbProfiles")->currentText(), QStringLiteral("Default"));
    // With SMTP chosen an empty address would be refused. Here OK has to let it pass.
    d.get<QLineEdit>("TxtEmailAddress")->clear();
    d.ok();
    EXPECT_TRUE(prompts.messages().isEmpty());
    // The dialog has only two provider buttons, so saving with the mail client chosen turns a
    // stored "NOTES" into "MAPI". The missing profile is likewise replaced by the "Default" that
    // was shown.
    EXPECT_EQ(hiveValue(key(), QStringLiteral("Provider")), QStringLiteral("MAPI"));
    EXPECT_EQ(hiveValue(key(), QStringLiteral("Profile")), QStringLiteral("Default"));
    // The emptied address writes nothing.
    EXPECT_EQ(hiveValue(key(), QStringLiteral("SMTP Email Address")), QStringLiteral("team@example.com"));
}

// A provider the user never chose (a new user, or the first run's seeded number) is proposed as
// the SMTP server when the desktop has no mail program to send through; a chosen one stays.
TEST(frmSetupTest, ANewUserWithoutADesktopMailProgramIsOfferedTheSmtpServer)
{
    // The cases depend on asking the desktop for its mail program, so without xdg-mime the test is
    // skipped and not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "xdg-utils is not installed";
    struct Case {
        const char* stored; // the stored "Provider", nullptr for none
        bool mailProgram;
        bool smtp;
    };
    // Nothing stored and the seeded "0" both count as not chosen, so the desktop decides. The
    // names "MAPI" and "SMTP" count as chosen and stay, even where the desktop would suggest the
    // other one.
    const Case cases[] = {
        { nullptr, false, true },
        { nullptr, true, false },
        { "0", false, true },
        { "MAPI", false, false },
        { "SMTP", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "none") + (c.mailProgram ? " with" : " without"));
        // Removes the whole hive file, so that the case with no stored provider does not find the
        // one from the case before.
        QFile::remove(HostPaths::configDir() + QLatin1String("/registry.reg"));
        if (c.stored)
            setHiveValue(key(), QStringLiteral("Provider"), QLatin1String(c.stored));
        // Set up before the dialog opens, because the proposal is made while the settings are
        // loaded into it, and kept until the end of the turn.
        const TestDesktop desktop(c.mailProgram);
        OpenDialog d;
        EXPECT_EQ(d.get<QRadioButton>("OptSMTP")->isChecked(), c.smtp);
        EXPECT_EQ(d.get<QRadioButton>("OptMAPI")->isChecked(), !c.smtp);
        EXPECT_EQ(
            d.get<QRadioButton>("OptMAPI")->text(), QStringLiteral("Send Mail Through Your Desktop Mail Program"));
        // The proposal has to enable the SMTP controls as well; a checked button over disabled
        // fields would leave the user unable to fill them in.
        EXPECT_EQ(d.get<QWidget>("TxtSMTPServer")->isEnabled(), c.smtp);
    }
}

TEST(frmSetupTest, TheProfileListStartsWithDefault)
{
    // Added in the opposite order to the one expected in the list, so the result does not rest on
    // the order of adding.
    addProfile(QStringLiteral("Office"));
    addProfile(QStringLiteral("Default"));
    setHiveValue(key(), QStringLiteral("Provider"), QStringLiteral("MAPI"));
    setHiveValue(key(), QStringLiteral("Profile"), QStringLiteral("Office"));
    OpenDialog d;
    auto* list = d.get<QComboBox>("CmbProfiles");
    QStringList shown;
    // The first "Default" is the list's own entry and is there without any profile. The second is
    // the stored profile of that name, and "Office" follows.
    for (int i = 0; i < list->count(); ++i)
        shown << list->itemText(i);
    // A profile named "Default" is listed a second time.
    EXPECT_EQ(shown, (QStringList { QStringLiteral("Default"), QStringLiteral("Default"), QStringLiteral("Office") }));
    EXPECT_EQ(list->currentText(), QStringLiteral("Office"));
}

TEST(frmSetupTest, TheTimeOutCaptionFollowsTheSlider)
{
    struct Case {
        QString stored;
        int shown;
    };
    // A stored value outside the slider's range shows as its nearest end.
    for (const Case& c :
        { Case { QStringLiteral("90"), 90 }, Case { QStringLiteral("10"), 30 }, Case { QStringLiteral("600"), 300 } }) {
        // Only the provider and the time-out are stored here; the other values are left missing,
        // which the load accepts.
        setHiveValue(key(), QStringLiteral("Provider"), QStringLiteral("SMTP"));
        setHiveValue(key(), QStringLiteral("SMTP TimeOut"), c.stored);
        OpenDialog d;
        // 90 lies inside the range and stays, 10 is raised to 30, and 600 is lowered to 300. The
        // caption must show the corrected number, not the stored one.
        EXPECT_EQ(d.get<QSlider>("ServerTimeOut")->value(), c.shown);
        EXPECT_EQ(d.get<QLabel>("LblTimeOut")->text(), QString::number(c.shown) + QLatin1String(" Seconds"));
    }
    OpenDialog d;
    auto* slider = d.get<QSlider>("ServerTimeOut");
    // Goes through the range from end to end in steps of 30, ten positions in all, and expects the
    // caption to follow each change at once.
    for (int seconds = 30; seconds <= 300; seconds += 30) {
        slider->setValue(seconds);
        EXPECT_EQ(d.get<QLabel>("LblTimeOut")->text(), QString::number(seconds) + QLatin1String(" Seconds"));
    }
    slider->setValue(30);
    // A page step, as a click beside the handle makes, moves by 30 seconds: from 30 to 60.
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(slider->value(), 60);
}

TEST(frmSetupTest, ThePasswordShowsDecodedAndMaskedAndAnEmptyBoxKeepsIt)
{
    storeSmtpAccount();
    {
        OpenDialog d;
        auto* box = d.get<QLineEdit>("TxtAccountPassword");
        // The box holds the decoded password, because the user edits the plain text; the password
        // echo mode keeps it from being read on the screen.
        EXPECT_EQ(box->text(), QStringLiteral("s3cr\u00e9t"));
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        // An empty box means no change, so OK must leave the stored password alone. The reply
        // address is emptied as well to show that the same rule holds for plain text fields.
        box->clear();
        d.get<QLineEdit>("TxtReplyAddress")->clear();
        d.ok();
    }
    EXPECT_EQ(
        hiveValue(key(), QStringLiteral("SMTP Account Password")), Base64EncodeString(QStringLiteral("s3cr\u00e9t")));
    EXPECT_EQ(hiveValue(key(), QStringLiteral("SMTP Reply Address")), QStringLiteral("replies@example.com"));

    // A new password replaces it; a stored text that is no Base64 leaves the box empty.
    {
        // A second dialog reads the settings anew, so it starts from what the first OK left in the
        // hive.
        OpenDialog d;
        d.get<QLineEdit>("TxtAccountPassword")->setText(QStringLiteral("new one"));
        d.ok();
    }
    EXPECT_EQ(hiveValue(key(), QStringLiteral("SMTP Account Password")), Base64EncodeString(QStringLiteral("new one")));
    // The asterisk is outside the Base64 alphabet, so the text cannot be decoded. The box then
    // stays empty instead of showing the raw stored text.
    setHiveValue(key(), QStringLiteral("SMTP Account Password"), QStringLiteral("not*base64"));
    OpenDialog d;
    EXPECT_EQ(d.get<QLineEdit>("TxtAccountPassword")->text(), QString());
}

TEST(frmSetupTest, CancelWritesNothing)
{
    storeSmtpAccount();
    // The profile list's key exists already, as it does after the first opening.
    addProfile(QStringLiteral("Office"));
    const QString hive = HostPaths::configDir() + QLatin1String("/registry.reg");
    // The bytes of the whole hive file are kept, so a write to any key would be noticed, not only
    // one to the mail settings.
    const QByteArray before = TestEnv::readBytes(hive);
    ScriptedPrompter prompts;
    // Through the dialog's own opening, as the program opens it.
    whenModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Mail Settings"));
        EXPECT_EQ(w->objectName(), QStringLiteral("frmSetup"));
        // Both a text and the provider are changed before Cancel, so there is something that a
        // wrong save would write.
        child<QLineEdit>(w, "TxtSMTPServer")->setText(QStringLiteral("changed.example.com"));
        child<QRadioButton>(w, "OptMAPI")->click();
        child<QPushButton>(w, "CmdCancel")->click();
    });
    // Returns only after the dialog has closed, which the callback set up above takes care of.
    // Without that callback the test would wait here.
    frmSetup::Af_Open(prompts);
    EXPECT_EQ(TestEnv::readBytes(hive), before);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST(frmSetupTest, BothPagesAreLaidOutWhole)
{
    storeSmtpAccount();
    addProfile(QStringLiteral("Office"));
    OpenDialog d;
    QWidget& w = *d.dialog;
    // Lets the pending layout work run first; before that the controls may not have their final
    // place and size.
    QApplication::processEvents();
    auto* tabs = d.get<QTabWidget>("TabOne1");
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("&Internet Mail"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("&Authentication"));
    // The default button is the one Enter presses, so Enter anywhere in the dialog means OK.
    EXPECT_TRUE(d.get<QPushButton>("CmdOK")->isDefault());
    // Maps the control's corner into the window's coordinates, since its own position is relative
    // to its parent, and requires the whole rectangle to lie inside the window. The width must
    // reach the minimum size hint, or a caption would be cut off.
    const auto inside = [&](const char* name) {
        QWidget* c = d.get<QWidget>(name);
        const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(w.rect().contains(r)) << name;
        EXPECT_GE(c->width(), c->minimumSizeHint().width()) << name;
    };
    for (const char* name : { "OptSMTP", "Label1", "TxtFullName", "Label4", "TxtSMTPServer", "Label5", "TxtSMTPPort",
             "Label7", "ServerTimeOut", "LblTimeOut", "OptMAPI", "Label6", "CmbProfiles", "CmdOK", "CmdCancel" })
        inside(name);
    screenshot(w, QStringLiteral("mail-setup-internet.png"));
    // The controls of the second page are measured only once that page is current, as a hidden tab
    // page may not have been laid out yet. The events are processed again for the same reason.
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    for (const char* name : { "LblOutgoingMail", "ChkSMTPAuthentication", "LblAccountName", "TxtAccountName",
             "LblAccountPassword", "TxtAccountPassword" })
        inside(name);
    screenshot(w, QStringLiteral("mail-setup-authentication.png"));
}

} // namespace
