// The publishing wizard's window offscreen, answered by a scripted prompter: the command line's
// messages, the panels with their buttons and focus, adding, editing and removing profiles as a
// new window sees them, the refusals of panels 3 to 5, the stored password, ftp.log, Cancel in the
// middle of a publication, and pictures of the panels.
#include "WizardTestSupport.h"

#include "publishwizard/CommonRoutines.h"
#include "publishwizard/SendwrightForm.h"
#include "publishwizard/ServerProfileStore.h"
#include "publishwizard/WebServerObject.h"
#include "publishwizard/ftp/tests/FtpTestSupport.h"
#include "publishwizard/ftp/tests/ScriptedFtpServer.h"

#include "host/HostPaths.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "testsupport/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Row = ScriptedFtpServer::Row;
using After = ScriptedFtpServer::After;

// A fresh fixture object runs for each test, so `folder` is made anew, while profiles live in the
// store and outlast a form. Tests that count profiles need that store empty at their start:
// WithoutProfilesPanelTwoOffersOnlyAdd expects 0 entries in the combo box. Within one test,
// opening a second form plays the next run of the wizard.
class SendwrightFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The names of these two files are woven into the tests: the expected publishing list and
        // the scripted servers' RNFR, RNTO and STOR rows all name logo.gif and survey.htm. Another
        // file here would need rows of its own in those scripts.
        folder = TestEnv::freshDir(QStringLiteral("Survey Folder"));
        TestEnv::writeBytes(folder + QLatin1String("/survey.htm"), "<html>\r\n</html>\r\n");
        TestEnv::writeBytes(folder + QLatin1String("/logo.gif"), "GIF89a");
    }

    // The quotes are needed because the folder's name holds a space, and because the form refuses
    // a line whose quote is not closed, as the first test shows.
    QString commandLine() const { return QStringLiteral("-fiwnup \"") + folder + u'"'; }

    // findChild matches both the widget class and the object name, so the form's object names are
    // a contract with these tests: renaming a widget, or changing its class, fails here with the
    // name printed.
    template <class T> static T* child(SendwrightForm& form, const char* name)
    {
        T* w = form.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // click() runs the button's handler before it returns, and does nothing on a disabled button.
    // Where Next starts a publication, this call therefore comes back only after the attempt has
    // ended, and the lines after it can check the outcome at once.
    static void press(SendwrightForm& form, const char* button) { child<QPushButton>(form, button)->click(); }
    // QWidget::focusWidget() gives the child that last asked for the focus, even while the window
    // is not the active one, so the check also works offscreen. It is empty when no child has
    // asked for it.
    static QString focusName(SendwrightForm& form)
    {
        QWidget* w = form.focusWidget();
        return w ? w->objectName() : QString();
    }

    // Walks a new profile through panels 3 to 5 (from panel 2) and saves it; the connection that
    // follows on panel 7 goes to the server and port given.
    void addProfile(SendwrightForm& form, const QString& name, const QString& server, int16_t port,
        const QString& password, bool passive = false)
    {
        // The ASSERT lines in this helper leave only the helper when they fail; the calling test
        // goes on. A caller that depends on the result checks the panel itself afterwards.
        press(form, "CmdAddServer");
        ASSERT_EQ(form.currentPanel(), 3);
        child<QLineEdit>(form, "TxtProfileName")->setText(name);
        press(form, "CmdNext");
        ASSERT_EQ(form.currentPanel(), 4);
        child<QLineEdit>(form, "TxtFtpServer")->setText(server);
        // The blanks around the directory, and around the user name on panel 5, are there to be
        // trimmed: a later run must read back "surveys/one" and "web".
        child<QLineEdit>(form, "TxtDirectory")->setText(QStringLiteral("  surveys/one  "));
        child<QLineEdit>(form, "TxtPortNumber")->setText(QString::number(port));
        // Differs from the default of 60, so that reading 5 back from the store proves the typed
        // value was saved.
        child<QLineEdit>(form, "TxtTimeout")->setText(QStringLiteral("5"));
        child<QCheckBox>(form, "ChkPassiveMode")->setChecked(passive);
        press(form, "CmdNext");
        ASSERT_EQ(form.currentPanel(), 5);
        child<QLineEdit>(form, "TxtUserName")->setText(QStringLiteral(" web "));
        child<QLineEdit>(form, "TxtPassword")->setText(password);
        child<QLineEdit>(form, "TxtConfirmPassword")->setText(password);
        // This press saves the profile and also makes the connection attempt, so any message about
        // the connection has already been given when addProfile returns.
        press(form, "CmdNext");
    }

    // A stored profile, as an earlier run of the wizard left it.
    static void storeProfile(const QString& label, const QString& server, int16_t port,
        const QString& password = QStringLiteral("secret"), bool passive = true, const QString& directory = QString())
    {
        WebServerObject profile(prompter());
        profile.setDefaultDirectory(directory);
        profile.setLabel(label);
        profile.setServerName(server);
        profile.setPortNumber(port);
        profile.setUserName(QStringLiteral("web"));
        profile.setPassword(password);
        // Passive unless a test says otherwise: the script of the upload test expects PASV before
        // STOR and relies on this default.
        profile.setPassiveMode(passive);
        profile.setTimeout(5);
        // The profile goes straight to the store, past the checks of panels 3 to 5. The tests call
        // this before Form_Load, so that the form finds the profile when it loads.
        ServerProfileStore::save(profile);
    }

    // The file behind the profile store, read as plain text to see what is really on disk.
    static QString hive() { return HostPaths::configDir() + QLatin1String("/registry.reg"); }

    // Set by SetUp, with no slash at its end; the tests add "/name" to it to form the paths they
    // expect.
    QString folder;
};

// Each refused line must give exactly one information box, make Form_Load return false and leave
// the window hidden. Three kinds are told apart: no usable folder argument, a folder that does not
// exist, and a folder with no files to publish.
TEST_F(SendwrightFormTest, ACommandLineWithoutAFolderEndsTheProgramWithItsMessage)
{
    const QString onlySub = TestEnv::freshDir(QStringLiteral("Only Sub"));
    // The only file lies one level down. That this folder still counts as having no files shows
    // that files in subfolders do not make a folder publishable.
    TestEnv::writeBytes(onlySub + QLatin1String("/images/a.gif"), "a");
    // Only the start of the message is compared, because the last two go on after the part given
    // here. The lines cover an empty one, the switch alone, a quote left open, two quoted words
    // without the switch, a missing folder and a folder without files.
    const struct {
        QString line;
        QString start;
    } cases[] = {
        { QString(), QStringLiteral("A directory to publish must be passed") },
        { QStringLiteral("-fiwnup"), QStringLiteral("A directory to publish must be passed") },
        { QStringLiteral("-fiwnup \"/nowhere"), QStringLiteral("A directory to publish must be passed") },
        { QStringLiteral("\"a\" \"b\""), QStringLiteral("A directory to publish must be passed") },
        { QStringLiteral("-fiwnup \"") + TestEnv::root() + QLatin1String("/missing\""),
            QStringLiteral("The publishing directory ") },
        { QStringLiteral("-fiwnup \"") + onlySub + u'"', QStringLiteral("No files found in ") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // A new prompter and form for each line, so that the count of one message belongs to this
        // case alone.
        ScriptedPrompter prompter;
        SendwrightForm form(prompter);
        EXPECT_FALSE(form.Form_Load(c.line));
        EXPECT_FALSE(form.isVisible());
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages()[0].text.startsWith(c.start)) << prompter.messages()[0].text.toStdString();
        EXPECT_EQ(prompter.messages()[0].title, QStringLiteral("Sendwright"));
        EXPECT_EQ(prompter.messages()[0].icon, PromptIcon::Information);
    }
}

// With nothing stored, Next and Edit on panel 2 must each answer with a warning and leave the
// panel as it is.
TEST_F(SendwrightFormTest, WithoutProfilesPanelTwoOffersOnlyAdd)
{
    ScriptedPrompter prompter;
    SendwrightForm form(prompter);
    ASSERT_TRUE(form.Form_Load(commandLine()));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Sendwright"));
    // logo.gif comes first although SetUp writes survey.htm first, so the list does not follow the
    // order of creation. The scripted servers expect the files in this same order.
    EXPECT_EQ(form.filesToPublish(),
        (QStringList { folder + QLatin1String("/logo.gif"), folder + QLatin1String("/survey.htm") }));
    EXPECT_EQ(form.currentPanel(), 1);
    EXPECT_FALSE(child<QPushButton>(form, "CmdBack")->isEnabled());
    EXPECT_EQ(focusName(form), QStringLiteral("CmdNext"));
    press(form, "CmdNext");
    EXPECT_EQ(form.currentPanel(), 2);
    EXPECT_EQ(child<QComboBox>(form, "WebServerCombo")->count(), 0);
    EXPECT_FALSE(child<QPushButton>(form, "CmdRemoveServer")->isEnabled());
    // The focus goes to Add, not to Next as on panel 1, because without a profile Next can only be
    // refused.
    EXPECT_EQ(focusName(form), QStringLiteral("CmdAddServer"));
    // Two refusals in a row, checked together below: message 0 comes from Next and message 1 from
    // Edit.
    press(form, "CmdNext");
    press(form, "CmdEditServer");
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0].text,
        QStringLiteral("Please specify a server to connect to or select Add to add a new server."));
    EXPECT_EQ(prompter.messages()[1].text, QStringLiteral("Please specify a server to edit."));
    EXPECT_EQ(prompter.messages()[1].icon, PromptIcon::Warning);
    EXPECT_EQ(form.currentPanel(), 2);
}

// Goes forward to panel 4 and back to panel 1 without saving; no message may appear on the way,
// and what was typed must survive going back.
TEST_F(SendwrightFormTest, BackAndNextByPanel)
{
    ScriptedPrompter prompter;
    SendwrightForm form(prompter);
    ASSERT_TRUE(form.Form_Load(commandLine()));
    press(form, "CmdNext");
    press(form, "CmdAddServer");
    // A new profile shows the defaults.
    EXPECT_EQ(child<QLineEdit>(form, "TxtPortNumber")->text(), QStringLiteral("21"));
    EXPECT_EQ(child<QLineEdit>(form, "TxtTimeout")->text(), QStringLiteral("60"));
    EXPECT_FALSE(child<QCheckBox>(form, "ChkPassiveMode")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(form, "ChkShowFtpMessages")->isChecked());
    EXPECT_EQ(child<QLabel>(form, "LblUrl")->text(), QStringLiteral("http:///"));
    EXPECT_EQ(focusName(form), QStringLiteral("TxtProfileName"));
    child<QLineEdit>(form, "TxtProfileName")->setText(QStringLiteral("Office"));
    press(form, "CmdNext");
    EXPECT_EQ(form.currentPanel(), 4);
    EXPECT_EQ(focusName(form), QStringLiteral("TxtFtpServer"));
    press(form, "CmdBack");
    EXPECT_EQ(form.currentPanel(), 3);
    EXPECT_EQ(child<QLineEdit>(form, "TxtProfileName")->text(), QStringLiteral("Office")); // kept
    // Going forward puts the focus in the panel's first field, but coming back puts it on Next,
    // since the field is already filled in.
    EXPECT_EQ(focusName(form), QStringLiteral("CmdNext"));
    for (int32_t expected : { 2, 1 }) {
        press(form, "CmdBack");
        EXPECT_EQ(form.currentPanel(), expected);
    }
    EXPECT_FALSE(child<QPushButton>(form, "CmdBack")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(form, "CmdNext")->isEnabled());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// One wrong value at a time: a refusal must keep the panel, give a single warning and move the
// focus to the field to correct.
TEST_F(SendwrightFormTest, TheRefusalsOfPanelsThreeToFivePointAtTheirField)
{
    // Stored as "Web" so that the case "web" below collides with it: names that differ only in
    // capitals count as the same profile.
    storeProfile(QStringLiteral("Web"), QStringLiteral("ftp.example.com"), 21);
    struct Case {
        // The panel whose Next must refuse the value; the loop below walks the form up to it
        // first.
        int32_t panel;
        const char* field; // the field set to the value
        QString value;
        QString message;
        // The field that must hold the focus afterwards. It is the field set in every case but the
        // last, where the confirmation is wrong and the focus goes to the first password box.
        const char* focus;
    };
    // The rows tell near cases apart: a blank name is not a taken one, a timeout that is no number
    // is not one of 0, and an empty port is not one out of range. The upper limit of 32767 is the
    // largest int16_t, the type the tests pass a port in. "Secret" against "secret" shows that
    // passwords, unlike profile names, are compared with their capitals.
    const Case cases[] = {
        { 3, "TxtProfileName", QStringLiteral("  "),
            QStringLiteral("Please specify the name of the server you are adding."), "TxtProfileName" },
        { 3, "TxtProfileName", QStringLiteral("web"),
            QStringLiteral("A Web Server Profile with that name already exists."), "TxtProfileName" },
        { 3, "TxtProfileName", QStringLiteral("Home\\Office"),
            QStringLiteral("A Web Server Profile name cannot hold a backslash (\\) or a control character. Please "
                           "specify another name."),
            "TxtProfileName" },
        { 4, "TxtFtpServer", QString(),
            QStringLiteral("Please specify the name of the FTP server you would like to connect to."), "TxtFtpServer" },
        { 4, "TxtTimeout", QStringLiteral("x"),
            QStringLiteral("Please specify the timeout time to use when connecting to the server."), "TxtTimeout" },
        { 4, "TxtTimeout", QStringLiteral("0"),
            QStringLiteral("Please specify a positive timeout time to use when connecting to the server."),
            "TxtTimeout" },
        { 4, "TxtPortNumber", QString(),
            QStringLiteral("Please specify a port number for use when connecting to the server."), "TxtPortNumber" },
        { 4, "TxtPortNumber", QStringLiteral("70000"),
            QStringLiteral("Please specify a port number in the range of 1 and 32767."), "TxtPortNumber" },
        { 5, "TxtUserName", QStringLiteral(" "),
            QStringLiteral("Please specify the user name corresponding to the server you are adding."), "TxtUserName" },
        { 5, "TxtConfirmPassword", QStringLiteral("Secret"),
            QStringLiteral("Your two entries for your password did not match. Please re-enter your passwords."),
            "TxtPassword" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value.toStdString());
        ScriptedPrompter prompter;
        SendwrightForm form(prompter);
        ASSERT_TRUE(form.Form_Load(commandLine()));
        press(form, "CmdNext");
        press(form, "CmdAddServer");
        // Acceptable values go into the fields of all three panels before any is left, which works
        // because the widgets exist while their panel is hidden. Port and timeout keep their
        // defaults of 21 and 60. The value under test is then the only one that can be refused.
        child<QLineEdit>(form, "TxtProfileName")->setText(QStringLiteral("Home"));
        child<QLineEdit>(form, "TxtFtpServer")->setText(QStringLiteral("ftp.example.org"));
        child<QLineEdit>(form, "TxtUserName")->setText(QStringLiteral("web"));
        child<QLineEdit>(form, "TxtPassword")->setText(QStringLiteral("secret"));
        child<QLineEdit>(form, "TxtConfirmPassword")->setText(QStringLiteral("secret"));
        // Presses Next as often as the case needs: not at all for panel 3, once for panel 4 and
        // twice for panel 5. It moves on only because the values set above are acceptable.
        while (form.currentPanel() < c.panel)
            press(form, "CmdNext");
        child<QLineEdit>(form, c.field)->setText(c.value);
        press(form, "CmdNext");
        EXPECT_EQ(form.currentPanel(), c.panel);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages()[0].text, c.message);
        EXPECT_EQ(prompter.messages()[0].icon, PromptIcon::Warning);
        EXPECT_EQ(prompter.messages()[0].title, QStringLiteral("Sendwright"));
        EXPECT_EQ(focusName(form), QLatin1String(c.focus));
        // After a mismatch both boxes must be empty, so that the user types the password twice
        // again instead of correcting one hidden entry.
        if (c.panel == 5 && QLatin1String(c.field) == QLatin1String("TxtConfirmPassword")) {
            EXPECT_TRUE(child<QLineEdit>(form, "TxtPassword")->text().isEmpty());
            EXPECT_TRUE(child<QLineEdit>(form, "TxtConfirmPassword")->text().isEmpty());
        }
    }
}

// Three forms in turn stand for three runs of the wizard. The first adds "Office" and "Home", the
// second renames "Office" to "Branch" and removes "Home", and the third must find "Branch" alone
// with the data typed in the first.
TEST_F(SendwrightFormTest, ProfilesAddedEditedAndRemovedAreWhatTheNextRunFinds)
{
    // A port nobody listens on: each publication ends at once, unable to connect.
    QTcpServer probe;
    // Ports are passed as int16_t, so the probe has to listen below 32768: a port of 40000 would
    // turn into -25536 in the cast.
    ASSERT_TRUE(FtpTest::listenBelow32768(probe));
    const auto closedPort = int16_t(probe.serverPort());
    // Listening first and then closing yields a port that was free a moment ago, so that a
    // connection to it is refused at once and does not wait for the timeout.
    probe.close();
    // Both escaped characters lie beyond Latin-1, so a store that kept one byte per character
    // would not give this password back unchanged.
    const QString password = QStringLiteral("Ha\u0142as \u20ac!");
    {
        ScriptedPrompter prompter;
        SendwrightForm form(prompter);
        ASSERT_TRUE(form.Form_Load(commandLine()));
        press(form, "CmdNext");
        addProfile(form, QStringLiteral("Office"), QStringLiteral("127.0.0.1"), closedPort, password);
        EXPECT_EQ(form.currentPanel(), 7);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages()[0].text,
            QStringLiteral("The server 127.0.0.1 refused the connection on port %1. Check the port number in the "
                           "server's settings (Back), or ask the server's administrator whether its FTP service is "
                           "running.")
                .arg(closedPort));
        EXPECT_EQ(prompter.messages()[0].title, QStringLiteral("Sendwright"));
        EXPECT_TRUE(child<QPushButton>(form, "CmdBack")->isEnabled());
        // After a failed attempt Back is the way on; Next has nothing to lead to from panel 7.
        EXPECT_FALSE(child<QPushButton>(form, "CmdNext")->isEnabled());
        // A failed connection writes no ftp.log.
        EXPECT_FALSE(QFile::exists(SendwrightForm::ftpLogPath()));
        const QString log = child<QPlainTextEdit>(form, "TxtLog")->toPlainText();
        EXPECT_TRUE(log.contains(QLatin1String("Could not connect to 127.0.0.1."))) << log.toStdString();
        press(form, "CmdBack");
        // Back from panel 7 leads to the choice of server on panel 2, not to panel 5, from which
        // the publication was started.
        EXPECT_EQ(form.currentPanel(), 2);
        addProfile(form, QStringLiteral("Home"), QStringLiteral("127.0.0.1"), closedPort, QStringLiteral("pw"));
    }
    {
        // The stored password is hidden, and the hive is the user's alone.
        const QString text = QString::fromUtf8(TestEnv::readBytes(hive()));
        EXPECT_FALSE(text.contains(password));
        // Either spelling of the key is accepted: with each backslash doubled, or as a plain name
        // in brackets.
        EXPECT_TRUE(text.contains(QLatin1String("Software\\\\Velmora\\\\Sendwright\\\\Office"))
            || text.contains(QLatin1String("[Software\\Velmora\\Sendwright\\Office]")))
            << text.toStdString();
        // In Qt's permission flags 0x0070 is the group and 0x0007 is everyone else. A file that
        // its owner alone may read and write keeps none of these bits, so the result must be
        // empty.
        EXPECT_EQ(QFile::permissions(hive()) & 0x0077, QFileDevice::Permissions());
    }
    {
        ScriptedPrompter prompter;
        SendwrightForm form(prompter);
        ASSERT_TRUE(form.Form_Load(commandLine()));
        ASSERT_EQ(form.serverProfiles().size(), 2u);
        press(form, "CmdNext");
        auto* combo = child<QComboBox>(form, "WebServerCombo");
        // "Office" was added before "Home", so the combo box does not show the profiles in the
        // order they were added.
        EXPECT_EQ(combo->itemText(0), QStringLiteral("Home"));
        EXPECT_EQ(combo->itemText(1), QStringLiteral("Office"));
        // The first entry is selected and shown.
        EXPECT_EQ(combo->currentText(), QStringLiteral("Home"));
        combo->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user.
        // Without this line the form's handler would not run and the fields would still show
        // "Home".
        emit combo->activated(1);
        EXPECT_EQ(child<QLineEdit>(form, "TxtPassword")->text(), password);
        EXPECT_EQ(child<QLineEdit>(form, "TxtUserName")->text(), QStringLiteral("web"));
        EXPECT_EQ(child<QLineEdit>(form, "TxtDirectory")->text(), QStringLiteral("surveys/one"));
        EXPECT_EQ(child<QLabel>(form, "LblUrl")->text(), QStringLiteral("http://127.0.0.1/surveys/one"));
        // Edit "Office" into "Branch": its name may not be another's, but its own spelling may change.
        press(form, "CmdEditServer");
        EXPECT_EQ(form.currentPanel(), 3);
        // The other profile is called "Home"; writing it in capitals must not get round the check
        // for a name already taken.
        child<QLineEdit>(form, "TxtProfileName")->setText(QStringLiteral("HOME"));
        press(form, "CmdNext");
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages()[0].text, QStringLiteral("A Web Server Profile with that name already exists."));
        child<QLineEdit>(form, "TxtProfileName")->setText(QStringLiteral("Branch"));
        // The three presses lead from panel 3 over 4 and 5 to 7. The edited profile is saved and
        // the closed port is tried again, this time with the values of "Office" left untouched on
        // panels 4 and 5.
        press(form, "CmdNext");
        press(form, "CmdNext");
        press(form, "CmdNext");
        EXPECT_EQ(form.currentPanel(), 7);
        press(form, "CmdBack");
        // Still two entries and no "Office": the new name replaces the old one and does not add a
        // third profile.
        EXPECT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->findText(QStringLiteral("Office")), -1);
        // Remove "Home": the first remaining one is selected.
        combo->setCurrentIndex(combo->findText(QStringLiteral("Home")));
        emit combo->activated(combo->currentIndex());
        press(form, "CmdRemoveServer");
        EXPECT_EQ(combo->count(), 1);
        EXPECT_EQ(combo->currentText(), QStringLiteral("Branch"));
    }
    {
        ScriptedPrompter prompter;
        SendwrightForm form(prompter);
        ASSERT_TRUE(form.Form_Load(commandLine()));
        // One profile left proves that both the renaming and the removal reached the store, and
        // not just the combo box of the second form.
        ASSERT_EQ(form.serverProfiles().size(), 1u);
        const WebServerObject& branch = *form.serverProfiles()[0];
        EXPECT_EQ(branch.Label(), QStringLiteral("Branch"));
        EXPECT_EQ(branch.Password(), password);
        EXPECT_EQ(branch.PortNumber(), closedPort);
        EXPECT_EQ(branch.Timeout(), 5);
        EXPECT_FALSE(branch.PassiveMode());
    }
}

// Reads ftp.log at the moment the server receives the first rename. By then the file must hold
// this run's connection messages and nothing of the older run.
TEST_F(SendwrightFormTest, AGoodConnectionReplacesFtpLogBeforeTheFirstArchive)
{
    TestEnv::writeBytes(SendwrightForm::ftpLogPath(), "an older run's log");
    // Each row is a command the server waits for and the replies it sends; the row with no command
    // is the greeting sent on connecting. A row without replies leaves the wizard waiting, which
    // gives the timer below time to act.
    ScriptedFtpServer server({
        { QString(), { QStringLiteral("220 Ready\r\n") } },
        { QStringLiteral("USER web"), { QStringLiteral("331 Password please\r\n") } },
        { QStringLiteral("PASS secret"), { QStringLiteral("230 Logged in\r\n") } },
        { QStringLiteral("PWD"), { QStringLiteral("257 \"/\"\r\n") } },
        { QStringLiteral("PWD"), { QStringLiteral("257 \"/\"\r\n") } },
        // The log is written before this first rename; the server then goes silent.
        { QStringLiteral("RNFR logo.gif"), {} },
    });
    storeProfile(QStringLiteral("Scripted"), QStringLiteral("127.0.0.1"), server.port());
    ScriptedPrompter prompter;
    QByteArray logAtFirstRename;
    SendwrightForm form(prompter);
    ASSERT_TRUE(form.Form_Load(commandLine()));
    // Cancel once the first rename waits.
    QTimer poll;
    // The second Next below does not return until the publication is over, so Cancel has to come
    // from a timer that fires while the wizard waits for the server. Once the log has been read it
    // is no longer empty, which keeps later ticks from pressing Cancel again.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (server.received().contains(QStringLiteral("RNFR logo.gif")) && logAtFirstRename.isEmpty()) {
            logAtFirstRename = TestEnv::readBytes(SendwrightForm::ftpLogPath());
            press(form, "CmdCancel");
        }
    });
    poll.start(20);
    press(form, "CmdNext");
    // Starts the publication with no choice made on panel 2: the single stored profile is already
    // selected.
    press(form, "CmdNext");
    EXPECT_TRUE(form.ended());
    const QString log = Win1252::decode(logAtFirstRename);
    EXPECT_TRUE(log.startsWith(QLatin1String("\r\nConnecting to 127.0.0.1 ...\r\n"))) << log.toStdString();
    // Ending in the line about the connection shows that the log was written before anything about
    // the archiving was added to it.
    EXPECT_TRUE(log.endsWith(QLatin1String("Successfully connected to 127.0.0.1 in the directory /")))
        << log.toStdString();
    // The password was sent to the server in the PASS command, but it must not show up in the log.
    EXPECT_FALSE(log.contains(QLatin1String("secret")));
}

// Each way the connection fails is told in its own words, with what to look at; a folder the
// server does not have is offered to be made (here the user says no: nothing more is said and the
// server is asked for nothing more).
TEST_F(SendwrightFormTest, EachWayAConnectionFailsIsToldInItsOwnWords)
{
    QTcpServer probe;
    ASSERT_TRUE(FtpTest::listenBelow32768(probe));
    const auto closedPort = int16_t(probe.serverPort());
    probe.close();
    // The server turns the password down with 530, so no row follows the log-in.
    const QList<Row> loginRefused = {
        { QString(), { QStringLiteral("220 Ready\r\n") } },
        { QStringLiteral("USER web"), { QStringLiteral("331 Password please\r\n") } },
        { QStringLiteral("PASS secret"), { QStringLiteral("530 Login incorrect.\r\n") } },
    };
    // The log-in succeeds and the change to the profile's folder fails. After the user's No, QUIT
    // is the last command expected; an attempt to make the folder would be counted as unexpected.
    const QList<Row> folderMissing = {
        { QString(), { QStringLiteral("220 Ready\r\n") } },
        { QStringLiteral("USER web"), { QStringLiteral("331 Password please\r\n") } },
        { QStringLiteral("PASS secret"), { QStringLiteral("230 Logged in\r\n") } },
        { QStringLiteral("PWD"), { QStringLiteral("257 \"/\"\r\n") } },
        { QStringLiteral("CWD /pub/x"), { QStringLiteral("550 No such file or directory.\r\n") } },
        { QStringLiteral("QUIT"), { QStringLiteral("221 Goodbye.\r\n") } },
    };
    struct Case {
        const char* what;
        QList<Row> script; // empty: no server
        QString host;
        QString directory;
        QString told;
    };
    const Case cases[] = {
        { "connection refused", {}, QStringLiteral("127.0.0.1"), QString(),
            QStringLiteral("The server 127.0.0.1 refused the connection on port %1. Check the port number in the "
                           "server's settings (Back), or ask the server's administrator whether its FTP service is "
                           "running.")
                .arg(closedPort) },
        { "host not found", {}, QStringLiteral("nonexistent.invalid"), QString(),
            QStringLiteral("The server nonexistent.invalid was not found. Check the server's name in its settings "
                           "(Back), and that this computer is connected to the network.") },
        { "log-in refused", loginRefused, QStringLiteral("127.0.0.1"), QString(),
            QStringLiteral("The server 127.0.0.1 refused the log-in of the user \"web\". Check the user name and the "
                           "password in the server's settings (Back).") },
        { "folder missing", folderMissing, QStringLiteral("127.0.0.1"), QStringLiteral("/pub/x"),
            QStringLiteral("The folder /pub/x does not exist on 127.0.0.1.\r\n\r\nCreate it and publish the survey "
                           "there?") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ScriptedFtpServer> server;
        int16_t port = closedPort;
        // Without a script the case keeps the closed port. That matters only for the refused
        // connection: names ending in .invalid are reserved and do not resolve, so the other case
        // gets no further than the lookup.
        if (!c.script.isEmpty()) {
            server = std::make_unique<ScriptedFtpServer>(c.script);
            port = int16_t(server->port());
        }
        // Takes away the profile of the case before, so that the form again finds a single one and
        // selects it. In the first round there is nothing to remove.
        ServerProfileStore::remove(QStringLiteral("Office"));
        storeProfile(QStringLiteral("Office"), c.host, port, QStringLiteral("secret"), true, c.directory);
        ScriptedPrompter prompter;
        prompter.queueAnswer(PromptAnswer::No);
        SendwrightForm form(prompter);
        ASSERT_TRUE(form.Form_Load(commandLine()));
        press(form, "CmdNext");
        press(form, "CmdNext");
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages()[0].text, c.told);
        EXPECT_EQ(prompter.messages()[0].title, QStringLiteral("Sendwright"));
        EXPECT_TRUE(child<QPushButton>(form, "CmdBack")->isEnabled());
        if (server) {
            // The server runs in the same event loop, so it needs time to take in the last command
            // after the form has returned. The wait is at most 400 times 25 ms, or 10 seconds, and
            // ends as soon as the script is done.
            for (int i = 0; i < 400 && !server->done(); ++i)
                QTest::qWait(25);
            EXPECT_TRUE(server->done());
            EXPECT_TRUE(server->unexpected().isEmpty()) << server->unexpected().join(u'|').toStdString();
        }
    }
}

// Follows a publication up to its first upload. logo.gif is archived; survey.htm has no earlier
// copy on the server, which answers 550, and the wizard goes on to upload without asking about it.
// Cancel during STOR must then lead to the restore question and, after No, to the end of the
// program.
TEST_F(SendwrightFormTest, CancelDuringAnUploadOffersTheRestoreThenEndsTheProgram)
{
    ScriptedFtpServer server({
        { QString(), { QStringLiteral("220 Ready\r\n") } },
        { QStringLiteral("USER web"), { QStringLiteral("331 Password please\r\n") } },
        { QStringLiteral("PASS secret"), { QStringLiteral("230 Logged in\r\n") } },
        { QStringLiteral("PWD"), { QStringLiteral("257 \"/\"\r\n") } },
        { QStringLiteral("PWD"), { QStringLiteral("257 \"/\"\r\n") } },
        { QStringLiteral("RNFR logo.gif"), { QStringLiteral("350 Ready\r\n") } },
        { QStringLiteral("RNTO logo.gif.archive"), { QStringLiteral("250 Renamed\r\n") } },
        { QStringLiteral("RNFR survey.htm"), { QStringLiteral("550 No such file\r\n") } },
        { QStringLiteral("TYPE I"), { QStringLiteral("200 Binary\r\n") } },
        { QStringLiteral("PASV"), { QStringLiteral("227 Entering Passive Mode (%PASV%).\r\n") } },
        // The upload hangs; Cancel ends the wait.
        { QStringLiteral("STOR logo.gif"), {} },
    });
    storeProfile(QStringLiteral("Scripted"), QStringLiteral("127.0.0.1"), server.port());
    ScriptedPrompter prompter;
    prompter.queueAnswer(PromptAnswer::No); // restore? (the test of the restore itself runs against a server)
    SendwrightForm form(prompter);
    ASSERT_TRUE(form.Form_Load(commandLine()));
    // Panel 7's heading while the restore is asked.
    QString asking;
    // The heading changes again once the program has ended, so it has to be caught at the moment
    // the question is put.
    prompter.onMessage([&](const PromptMessage&) { asking = WizardTest::publishingHeading(form); });
    QTimer poll;
    bool cancelled = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The timer keeps firing while Cancel is being handled, and the STOR command stays in the
        // list of received ones. The flag is set before the press so that Cancel is pressed once
        // only.
        if (!cancelled && server.received().contains(QStringLiteral("STOR logo.gif")) && form.publishing()) {
            cancelled = true;
            EXPECT_EQ(form.currentPanel(), 7);
            WizardTest::screenshot(form, QStringLiteral("sendwright-panel7.png"));
            press(form, "CmdCancel");
        }
    });
    poll.start(20);
    press(form, "CmdNext");
    press(form, "CmdNext");
    EXPECT_TRUE(form.ended());
    EXPECT_FALSE(form.isVisible());
    QStringList texts;
    for (const PromptMessage& m : prompter.messages())
        texts << m.text;
    // No retry question for the cancelled upload; the restore question; no closing box.
    ASSERT_EQ(texts.size(), 1) << texts.join(u'\n').toStdString();
    EXPECT_EQ(texts[0],
        QStringLiteral(
            "Publishing was unsuccessful.  Would you like to restore all files to their original version proir "
            "to this publishing attempt?"));
    EXPECT_EQ(prompter.messages()[0].title, QStringLiteral("Sendwright"));
    const QString log = child<QPlainTextEdit>(form, "TxtLog")->toPlainText();
    EXPECT_TRUE(log.contains(QLatin1String("Your survey was NOT successfully published."))) << log.toStdString();
    // The heading tells the cancel, not a connection going on.
    EXPECT_EQ(asking, QStringLiteral("Cancelling the Publication..."));
    EXPECT_EQ(WizardTest::publishingHeading(form), QStringLiteral("Publication Cancelled"));
}

// logo.gif is archived, but the rename of survey.htm is refused with 553. After two answers of No
// the wizard renames logo.gif.archive back to logo.gif by itself and reports the failure. Unlike
// after Cancel, the window stays open.
TEST_F(SendwrightFormTest, AnArchiveFailureTheUserStopsAtRenamesBackAndEndsWithTheFailureBox)
{
    ScriptedFtpServer server({
        { QString(), { QStringLiteral("220 Ready\r\n") } },
        { QStringLiteral("USER web"), { QStringLiteral("331 Password please\r\n") } },
        { QStringLiteral("PASS secret"), { QStringLiteral("230 Logged in\r\n") } },
        { QStringLiteral("PWD"), { QStringLiteral("257 \"/\"\r\n") } },
        { QStringLiteral("PWD"), { QStringLiteral("257 \"/\"\r\n") } },
        { QStringLiteral("RNFR logo.gif"), { QStringLiteral("350 Ready\r\n") } },
        { QStringLiteral("RNTO logo.gif.archive"), { QStringLiteral("250 Renamed\r\n") } },
        { QStringLiteral("RNFR survey.htm"), { QStringLiteral("350 Ready\r\n") } },
        { QStringLiteral("RNTO survey.htm.archive"), { QStringLiteral("553 Not allowed\r\n") } },
        { QStringLiteral("RNFR logo.gif.archive"), { QStringLiteral("350 Ready\r\n") } },
        { QStringLiteral("RNTO logo.gif"), { QStringLiteral("250 Renamed\r\n") } },
    });
    storeProfile(QStringLiteral("Scripted"), QStringLiteral("127.0.0.1"), server.port());
    ScriptedPrompter prompter;
    // The answers are used in the order the questions come, so these two lines must stay in this
    // order.
    prompter.queueAnswer(PromptAnswer::No); // retry archiving survey.htm?
    prompter.queueAnswer(PromptAnswer::No); // go on without the archives?
    SendwrightForm form(prompter);
    ASSERT_TRUE(form.Form_Load(commandLine()));
    press(form, "CmdNext");
    press(form, "CmdNext");
    QStringList texts;
    for (const PromptMessage& m : prompter.messages())
        texts << m.text;
    // No restore question: nothing was uploaded, so logo.gif came back at once.
    EXPECT_EQ(texts,
        (QStringList { "An Error occurred while archiving the file:survey.htm. Would you like to retry archiving that "
                       "file?",
            "Archiving Files failed. Would you like to continue and try publishing your files to the web?",
            "Your survey was NOT successfully published. See the communications log for more details." }));
    // The last two commands must be the renaming back, which puts the server's files under their
    // old names; nothing may be sent after it.
    EXPECT_EQ(server.received().mid(server.received().size() - 2),
        (QStringList { "RNFR logo.gif.archive", "RNTO logo.gif" }));
    EXPECT_TRUE(server.unexpected().isEmpty()) << server.unexpected().join(u',').toStdString();
    // Back is enabled and the program has not ended, so the user can change the settings or try
    // again.
    EXPECT_FALSE(form.ended());
    EXPECT_TRUE(child<QPushButton>(form, "CmdBack")->isEnabled());
    EXPECT_EQ(WizardTest::publishingHeading(form), QStringLiteral("Publication Failed"));
}

// Saves pictures to be looked at; nothing compares them. Panel 7 is pictured in the Cancel test,
// as it needs a publication under way.
TEST_F(SendwrightFormTest, PicturesOfThePanels)
{
    storeProfile(QStringLiteral("Survey server"), QStringLiteral("ftp.example.com"), 21);
    ScriptedPrompter prompter;
    SendwrightForm form(prompter);
    ASSERT_TRUE(form.Form_Load(commandLine()));
    WizardTest::screenshot(form, QStringLiteral("sendwright-panel1.png"));
    press(form, "CmdNext");
    WizardTest::screenshot(form, QStringLiteral("sendwright-panel2.png"));
    press(form, "CmdEditServer");
    // Leaves panel 3 with the name unchanged, which must be allowed: a profile being edited does
    // not collide with itself.
    press(form, "CmdNext");
    EXPECT_EQ(form.currentPanel(), 4);
    WizardTest::screenshot(form, QStringLiteral("sendwright-panel4.png"));
}

} // namespace
