// The mail settings in the user hive: a new object's values, the first load's seeding, how each
// stored value reads back (provider names, the login flag, ports that are no numbers or do not
// fit), what a save writes and keeps, and the password's stored form.
#include "mail/core/VlmMailSettings.h"
#include "MailTestSupport.h"
#include "host/HostPaths.h"
#include "mail/core/EventLog.h"
#include "mail/core/Helpers.h"
#include "testsupport/TestEnvironment.h"

#include <QFileInfo>
#include <sys/stat.h>

using MailTest::hiveValue;
using MailTest::setHiveValue;

namespace {

const QString& key()
{
    return VlmMailSettings::kKey;
}

// A key with every value of a saved account.
void storeAccount(const QString& provider)
{
    // The provider is the one value the callers choose, because each test needs a different
    // starting provider.
    setHiveValue(key(), QStringLiteral("Provider"), provider);
    // From here on the values differ from those of a new object: "Office" against "Default", port
    // 2525 against 25, time-out 90 against 60, login on against off. A test can therefore tell a
    // value that was loaded from one the object already had.
    setHiveValue(key(), QStringLiteral("Profile"), QStringLiteral("Office"));
    setHiveValue(key(), QStringLiteral("SMTP Server"), QStringLiteral("mail.example.com"));
    setHiveValue(key(), QStringLiteral("SMTP Port"), QStringLiteral("2525"));
    setHiveValue(key(), QStringLiteral("SMTP TimeOut"), QStringLiteral("90"));
    setHiveValue(key(), QStringLiteral("SMTP Display Name"), QStringLiteral("Survey Team"));
    setHiveValue(key(), QStringLiteral("SMTP Email Address"), QStringLiteral("team@example.com"));
    setHiveValue(key(), QStringLiteral("SMTP Reply Address"), QStringLiteral("replies@example.com"));
    setHiveValue(key(), QStringLiteral("SMTP Authentication"), QStringLiteral("1"));
    setHiveValue(key(), QStringLiteral("SMTP Account Name"), QStringLiteral("team"));
    // The stored password ends with a line break, the same form a save writes.
    setHiveValue(key(), QStringLiteral("SMTP Account Password"), QStringLiteral("c2VjcmV0\r\n"));
}

// Nothing is loaded here, so the values come from create() alone. Port 25 and time-out 60 are also
// what a load falls back to when the stored text is no number.
TEST(VlmMailSettingsTest, ANewObjectHoldsTheDefaults)
{
    const auto s = VlmMailSettings::create();
    EXPECT_EQ(s->Provider(), PROVIDER_MAPI);
    EXPECT_EQ(s->MAPIProfile(), QStringLiteral("Default"));
    EXPECT_EQ(s->SMTPPort(), 25);
    EXPECT_EQ(s->SMTPTimeOut(), 60);
    EXPECT_FALSE(s->SMTPUseAuth());
    for (const QString& text : { s->SMTPServer(), s->SMTPDisplayName(), s->SMTPEmailAddress(), s->SMTPReplyAddress(),
             s->SMTPUserName(), s->SMTPPasswordBase64() })
        EXPECT_EQ(text, QString());
    // Any value is kept as it is given, also one outside the enumeration.
    s->setProvider(MailProvider(9));
    // Compared as an int, since 9 has no enumerator to compare with.
    EXPECT_EQ(int(s->Provider()), 9);
}

// Each case runs two loads over the same key. The first object finds no settings and seeds them,
// and the second one shows how the seeded values read back.
TEST(VlmMailSettingsTest, TheFirstLoadSeedsTheKeyAndKeepsTheObject)
{
    struct Case {
        const char* what;
        QString accountPort; // empty: no account at all
        // The port expected in the settings key after seeding. The second object must read the
        // same number.
        QString storedPort;
    };
    // A numeric account port is taken over (587), while "smtp" is replaced by 25. The bad port
    // spoils only itself: the address and server of that account are still taken over.
    const Case cases[] = {
        { "no Internet mail account", QString(), QStringLiteral("25") },
        { "an account with a numeric port", QStringLiteral("587"), QStringLiteral("587") },
        { "an account whose port is no number", QStringLiteral("smtp"), QStringLiteral("25") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one hive. Without this clearing the second case would find the key
        // seeded by the first, and its load would read values instead of seeding them. DeleteKey
        // works on the key named just before it, so each Key call has to come first.
        RegAccess wipe;
        wipe.Root(RegAccess::HKEY_CURRENT_USER);
        wipe.Key(QStringLiteral("Software\\Velmora"));
        wipe.DeleteKey();
        wipe.Key(QStringLiteral("Software\\Microsoft"));
        wipe.DeleteKey();
        // With an empty port no account value is written at all, so the load has no account to
        // copy from.
        if (!c.accountPort.isEmpty()) {
            setHiveValue(VlmMailSettings::kAccountKey, QStringLiteral("SMTP Display Name"), QStringLiteral("Ann Lee"));
            setHiveValue(
                VlmMailSettings::kAccountKey, QStringLiteral("SMTP Email Address"), QStringLiteral("ann@example.com"));
            setHiveValue(
                VlmMailSettings::kAccountKey, QStringLiteral("SMTP Server"), QStringLiteral("smtp.example.com"));
            setHiveValue(VlmMailSettings::kAccountKey, QStringLiteral("SMTP Port"), c.accountPort);
        }
        // Capturing starts before the first load so that the check at the end covers both loads.
        // The port "smtp" must not be logged as an error either.
        CapturedEventLog log;
        const auto first = VlmMailSettings::create();
        first->LoadFromRegistry();
        // Seeding stores the provider as the number "0" and not as a name. The second load still
        // gives PROVIDER_MAPI, because a text that is no known provider name reads as MAPI.
        EXPECT_EQ(hiveValue(key(), QStringLiteral("Provider")), QStringLiteral("0"));
        EXPECT_EQ(hiveValue(key(), QStringLiteral("Profile")), QStringLiteral("Default"));
        EXPECT_EQ(hiveValue(key(), QStringLiteral("SMTP TimeOut")), QStringLiteral("60"));
        EXPECT_EQ(hiveValue(key(), QStringLiteral("SMTP Port")), c.storedPort);
        // The seeding object keeps its own values.
        EXPECT_EQ(first->SMTPServer(), QString());
        // With the account on port 587 the key now holds 587 while this object still says 25. Code
        // that wants the seeded account has to load again, as the second object does.
        EXPECT_EQ(first->SMTPPort(), 25);

        const auto second = VlmMailSettings::create();
        second->LoadFromRegistry();
        EXPECT_EQ(second->Provider(), PROVIDER_MAPI);
        EXPECT_EQ(second->SMTPPort(), c.storedPort.toInt());
        EXPECT_EQ(second->SMTPEmailAddress(), c.accountPort.isEmpty() ? QString() : QStringLiteral("ann@example.com"));
        EXPECT_EQ(second->SMTPServer(), c.accountPort.isEmpty() ? QString() : QStringLiteral("smtp.example.com"));
        EXPECT_TRUE(log.entries().isEmpty());
    }
}

// Each case stores a complete account, replaces one value and loads it into a new object, so a
// failing check points at the rule for that one value.
TEST(VlmMailSettingsTest, StoredValuesReadBackByTheirRules)
{
    struct Case {
        const char* what;
        // The name of the value in the hive that the case overwrites.
        const char* name;
        QString stored;
        // Runs on the object after the load and checks the one property the case is about.
        std::function<void(const VlmMailSettings&)> check;
    };
    // Provider names match by exact case, so "smtp" and the number "1" both give MAPI. Neither
    // "-1" nor "True" turns the login on, while the "1" of storeAccount does, as the end of this
    // test shows. Numbers may have blanks around them (" 465 " gives 465), and letters give the
    // default, 25 for the port and 60 for the time-out.
    const Case cases[] = {
        { "SMTP provider", "Provider", QStringLiteral("SMTP"),
            [](auto& s) { EXPECT_EQ(s.Provider(), PROVIDER_SMTP); } },
        { "NOTES provider", "Provider", QStringLiteral("NOTES"),
            [](auto& s) { EXPECT_EQ(s.Provider(), PROVIDER_NOTES); } },
        { "lower-case provider name", "Provider", QStringLiteral("smtp"),
            [](auto& s) { EXPECT_EQ(s.Provider(), PROVIDER_MAPI); } },
        { "the seeded number", "Provider", QStringLiteral("1"),
            [](auto& s) { EXPECT_EQ(s.Provider(), PROVIDER_MAPI); } },
        { "login -1", "SMTP Authentication", QStringLiteral("-1"), [](auto& s) { EXPECT_FALSE(s.SMTPUseAuth()); } },
        { "login True", "SMTP Authentication", QStringLiteral("True"), [](auto& s) { EXPECT_FALSE(s.SMTPUseAuth()); } },
        { "port of letters", "SMTP Port", QStringLiteral("twenty-five"), [](auto& s) { EXPECT_EQ(s.SMTPPort(), 25); } },
        { "port with blanks", "SMTP Port", QStringLiteral(" 465 "), [](auto& s) { EXPECT_EQ(s.SMTPPort(), 465); } },
        { "time-out of letters", "SMTP TimeOut", QStringLiteral("long"),
            [](auto& s) { EXPECT_EQ(s.SMTPTimeOut(), 60); } },
        { "the password as stored", "SMTP Account Password", QStringLiteral("c2VjcmV0\r\n"),
            [](auto& s) { EXPECT_EQ(s.SMTPPasswordBase64(), QStringLiteral("c2VjcmV0\r\n")); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored anew on every turn, since the case before has replaced one of the values.
        storeAccount(QStringLiteral("MAPI"));
        // Has to follow storeAccount, which writes the same value name and would undo the case.
        setHiveValue(key(), QLatin1String(c.name), c.stored);
        const auto s = VlmMailSettings::create();
        s->LoadFromRegistry();
        c.check(*s);
    }
    // A missing text value reads as an empty text, the profile too.
    storeAccount(QStringLiteral("SMTP"));
    RegAccess reg;
    reg.Root(RegAccess::HKEY_CURRENT_USER);
    reg.Key(key());
    // The value is removed and not stored as an empty text. A new object says "Default", so the
    // empty profile below shows that the load replaces the object's value even when nothing is
    // stored.
    reg.DeleteValue(QStringLiteral("Profile"));
    const auto s = VlmMailSettings::create();
    s->LoadFromRegistry();
    EXPECT_EQ(s->MAPIProfile(), QString());
    // A missing value does not stop the load: the server, the time-out and the login are still
    // read. A port that does not fit behaves differently, as the next test shows.
    EXPECT_EQ(s->SMTPServer(), QStringLiteral("mail.example.com"));
    EXPECT_EQ(s->SMTPTimeOut(), 90);
    EXPECT_TRUE(s->SMTPUseAuth());
}

TEST(VlmMailSettingsTest, APortThatDoesNotFitStopsTheLoadWithAnEntry)
{
    storeAccount(QStringLiteral("SMTP"));
    // 40000 is a number, so it is not replaced by 25 the way letters are. Converting it overflows,
    // and the load ends there.
    setHiveValue(key(), QStringLiteral("SMTP Port"), QStringLiteral("40000"));
    CapturedEventLog log;
    const auto s = VlmMailSettings::create();
    s->LoadFromRegistry();
    // The load does not throw to its caller. The one trace of the failure is this entry, with the
    // error number, its text and the method.
    EXPECT_EQ(log.entries(), QStringList { QStringLiteral("6: Overflow VlmMailSettings.LoadFromRegistry") });
    // Read before the port: taken; from the port on: the object's own values.
    EXPECT_EQ(s->Provider(), PROVIDER_SMTP);
    EXPECT_EQ(s->SMTPServer(), QStringLiteral("mail.example.com"));
    EXPECT_EQ(s->SMTPPort(), 25);
    // The key holds 90, yet the object still says 60, because the time-out is read after the port.
    // Changing the order in which the load reads its values changes what survives a bad port.
    EXPECT_EQ(s->SMTPTimeOut(), 60);
    EXPECT_EQ(s->SMTPEmailAddress(), QString());
}

TEST(VlmMailSettingsTest, SavingWritesEveryValueAndKeepsWhatWasEmptied)
{
    storeAccount(QStringLiteral("SMTP"));
    // The object is loaded first so that the values the test leaves alone are the stored ones when
    // everything is saved.
    const auto s = VlmMailSettings::create();
    s->LoadFromRegistry();
    s->setProvider(PROVIDER_NOTES);
    s->setSMTPServer(QStringLiteral("relay.example.org"));
    s->setSMTPPort(587);
    s->setSMTPUseAuth(false);
    // The reply address and the password are emptied while the hive still holds both, which is the
    // case where a save must not overwrite them.
    s->setSMTPReplyAddress(QString());
    s->setSMTPPassword(QString());
    s->SaveToRegistry();
    EXPECT_EQ(hiveValue(key(), QStringLiteral("Provider")), QStringLiteral("NOTES"));
    EXPECT_EQ(hiveValue(key(), QStringLiteral("SMTP Server")), QStringLiteral("relay.example.org"));
    EXPECT_EQ(hiveValue(key(), QStringLiteral("SMTP Port")), QStringLiteral("587"));
    // The login is stored as a digit, "0" for off, matching the "1" that reads back as on.
    EXPECT_EQ(hiveValue(key(), QStringLiteral("SMTP Authentication")), QStringLiteral("0"));
    // Emptied values keep what was stored.
    EXPECT_EQ(hiveValue(key(), QStringLiteral("SMTP Reply Address")), QStringLiteral("replies@example.com"));
    EXPECT_EQ(hiveValue(key(), QStringLiteral("SMTP Account Password")), QStringLiteral("c2VjcmV0\r\n"));

    // A provider outside the enumeration writes no provider: the one stored before stays.
    s->setProvider(MailProvider(9));
    s->SaveToRegistry();
    // "NOTES" comes from the first save in this test; storeAccount had put "SMTP" there.
    EXPECT_EQ(hiveValue(key(), QStringLiteral("Provider")), QStringLiteral("NOTES"));
}

TEST(VlmMailSettingsTest, ThePasswordIsStoredAsBase64LinesInAPrivateFile)
{
    // The password has 72 characters, so it takes at least 72 bytes and at least 96 Base64
    // characters. That is more than one line of 76, which makes the line break testable. The
    // accented letter checks that text beyond ASCII survives the round trip.
    const QString password = QString(70, u'p') + QStringLiteral("\u00e9!");
    const auto s = VlmMailSettings::create();
    s->setSMTPPassword(password);
    s->SaveToRegistry();
    const QString stored = hiveValue(key(), QStringLiteral("SMTP Account Password"));
    // The getter already gives the encoded form right after the password is set, without a new
    // load.
    EXPECT_EQ(stored, s->SMTPPasswordBase64());
    const QStringList lines = stored.split(QStringLiteral("\r\n"));
    // The split gives a full line of 76, the rest, and an empty part after the closing line break.
    // This is an ASSERT because the parts are indexed below.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0).size(), 76);
    EXPECT_EQ(lines.at(2), QString());
    // The line breaks are taken out before decoding. remove() changes the string it is called on,
    // so it works on a copy, and the stored text stays whole for the next check.
    EXPECT_EQ(Base64DecodeString(QString(stored).remove(QStringLiteral("\r\n"))), password);
    // The password begins with 70 p's, so a run of four would show that it was stored in the
    // clear.
    EXPECT_FALSE(stored.contains(QLatin1String("pppp")));

    // The hive file holding it can be read by its user only.
    const QString hive = HostPaths::configDir() + QLatin1String("/registry.reg");
    // The word struct is needed because the function stat has the same name and hides the type.
    struct stat st { };
    // If the file were missing, st would stay all zero and the mode check below would compare
    // nothing real, so the test stops here.
    ASSERT_EQ(stat(QFile::encodeName(hive).constData(), &st), 0) << hive.toStdString();
    // The mask drops the file type bits and keeps the permissions: 0600 is read and write for the
    // owner and nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    struct stat dir { };
    ASSERT_EQ(stat(QFile::encodeName(QFileInfo(hive).path()).constData(), &dir), 0);
    // The folder is closed to other users too; 0700 adds the search right its owner needs to reach
    // the file.
    EXPECT_EQ(dir.st_mode & 0777, 0700u);
}

} // namespace
