// The registry key object over the hive files: the type rules of writes and reads, names without
// regard to case, the cache, deleting subtrees, the read-only machine hive, and values written by
// another process.
#include "registry/RegAccess.h"
#include "host/AppError.h"
#include "host/HostPaths.h"
#include "host/ScriptedPrompter.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Lies under HKEY_CURRENT_USER, the root a new RegAccess starts with, so tests that use it need no
// call of Root.
const QString kKey = QStringLiteral("Software\\Velmora\\Test");

QString userHive()
{
    // Tests seed and inspect this file directly, so that a wrong write in RegAccess cannot be
    // hidden by an equally wrong read.
    return HostPaths::configDir() + QLatin1String("/registry.reg");
}

void seedUserHive(const QString& text)
{
    // The text is in the file's own syntax. A line that RegistryHive::parse cannot read is skipped
    // without a report, so a slip in seeded text shows up as a missing value.
    TestEnv::writeBytes(userHive(), text.toUtf8());
}

std::unique_ptr<RegistryKey> userTree()
{
    // Reads the file afresh on each call, past the cache of any RegAccess. An absent file gives an
    // empty tree; null means that the file exists but cannot be read, which fails the test here.
    auto tree = RegistryHive(userHive(), true).load();
    EXPECT_TRUE(tree);
    return tree;
}

// One stored value in a short form: "sz:5", "dword:-1", "expand:...", "multi:a|b", "hex:0102".
QString stored(const QString& keyPath, const QString& name)
{
    auto tree = userTree();
    RegistryKey* key = tree ? tree->find(RegistryHive::splitPath(keyPath)) : nullptr;
    const RegistryValue* v = key ? key->value(name) : nullptr;
    if (!v)
        return QStringLiteral("<none>");
    // The prefix tells apart what RegAccess::Value would return as the same text, such as "sz:5"
    // and "dword:5". A text value held as raw bytes has an empty text field and would show as a
    // bare "sz:".
    switch (v->type) {
    case RegType::Text:
        return QLatin1String("sz:") + v->text;
    case RegType::ExpandText:
        return QLatin1String("expand:") + v->text;
    case RegType::Dword:
        return QLatin1String("dword:") + QString::number(v->number);
    case RegType::MultiText:
        return QLatin1String("multi:") + v->items.join(u'|');
    default:
        // Binary and the types without a name in RegType share this prefix, so the type number
        // itself is not visible here.
        return QLatin1String("hex:") + QString::fromLatin1(v->bytes.toHex());
    }
}

// Gives each test a missing user hive and a fresh machine folder. Tests that need contents seed a
// file themselves before the first RegAccess call reads it.
class RegAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(userHive());
        mMachineDir = TestEnv::freshDir(QStringLiteral("machine"));
        // The machine hive is looked up in this folder, which lets a test put its own registry.reg
        // there.
        mEnv.set("QUORVEX_DATA_DIR", mMachineDir);
    }

    QString mMachineDir;
    // A member and not a local of SetUp, so that it lives as long as the test that uses its
    // variables.
    TestEnv::ScopedEnv mEnv;
};

TEST_F(RegAccessTest, WriteKeepsOrChoosesTheTypeOfTheValue)
{
    // One variable is set and the other surely not, so the choice between text and expandable text
    // does not depend on the machine running the test.
    mEnv.set("QVX_REG_TEST_DIR", "/srv/data").unset("QVX_REG_NOSUCHVAR");
    struct Case {
        const char* what;
        const char* existing; // the value line seeded under the key, or nullptr
        int options;
        const char* name;
        QString text;
        const char* expected;
        // Number of the AppError expected, 0 when the write must not throw.
        int error;
    };
    // In the numeric rows the stored 3 makes the outcome visible: 2.5 lies midway between 2 and 3
    // and goes to the even 2, "1,234" loses its comma, and 99999999999 is too large for 32 bits,
    // so the 3 stays. The row named "v" also finds the value stored as "V".
    const Case cases[] = {
        { "new value takes text", nullptr, 0, "V", "5", "sz:5", 0 },
        { "DWORD takes the number", "\"V\"=dword:00000003", 0, "V", "5", "dword:5", 0 },
        { "DWORD rounds half to even", "\"V\"=dword:00000003", 0, "V", "2.5", "dword:2", 0 },
        { "DWORD reads grouping", "\"V\"=dword:00000003", 0, "v", "1,234", "dword:1234", 0 },
        { "option 1 replaces a DWORD by text", "\"V\"=dword:00000003", 1, "V", "5", "sz:5", 0 },
        { "no number for a DWORD: 13, nothing written", "\"V\"=dword:00000003", 0, "V", "abc", "dword:3", 13 },
        { "beyond 32 bits: 6, nothing written", "\"V\"=dword:00000003", 0, "V", "99999999999", "dword:3", 6 },
        { "default value is always text", "@=dword:00000003", 0, "", "7", "sz:7", 0 },
        { "set variable gives expandable text", nullptr, 0, "V", "%qvx_reg_test_dir%\\x",
            "expand:%qvx_reg_test_dir%\\x", 0 },
        { "unset variable stays text", nullptr, 0, "V", "%QVX_REG_NOSUCHVAR%\\x", "sz:%QVX_REG_NOSUCHVAR%\\x", 0 },
        { "one percent sign stays text", nullptr, 0, "V", "100%", "sz:100%", 0 },
        { "expandable text without variable becomes text", "\"V\"=expand:\"%HOME%\"", 0, "V", "plain", "sz:plain", 0 },
        { "multi-string becomes one text", "\"V\"=multi:\"a\",\"b\"", 0, "V", "c", "sz:c", 0 },
        { "binary is not overwritten", "\"V\"=hex:01,02", 0, "V", "c", "hex:0102", 0 },
        // An empty text clears a stored text (a server or password must be clearable) and
        // leaves a number as it was.
        { "empty text clears a text", "\"V\"=\"ftp.example.com\"", 0, "V", "", "sz:", 0 },
        { "empty text makes an empty value", nullptr, 0, "V", "", "sz:", 0 },
        { "empty text leaves a DWORD", "\"V\"=dword:00000003", 0, "V", "", "dword:3", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row rewrites the file and uses a new object, so neither stored values nor a cache
        // carry over. Without an existing value the key is still there, just empty.
        seedUserHive(QLatin1String("[") + kKey + QLatin1String("]\n") + QLatin1String(c.existing ? c.existing : ""));
        RegAccess reg;
        reg.Key(kKey);
        reg.Options(c.options);
        int error = 0;
        try {
            reg.Value(QString::fromLatin1(c.name), c.text);
        } catch (const AppError& e) {
            error = e.number();
        }
        EXPECT_EQ(error, c.error);
        // Checked after an error as well: the rows with 13 and 6 expect the old number to be still
        // in the file.
        EXPECT_EQ(stored(kKey, QString::fromLatin1(c.name)), QString::fromLatin1(c.expected));
    }
}

TEST_F(RegAccessTest, ReadGivesTheValueAsText)
{
    mEnv.set("QVX_REG_TEST_DIR", "/srv/data");
    // Backslashes pass through two layers here. Four in the source are two in the file, which the
    // hive reader turns into one; likewise \\0 in the source is the escape \0 in the file and
    // becomes a zero character inside the text.
    seedUserHive(QLatin1String("[") + kKey
        + QLatin1String("]\n"
                        "\"Minus\"=dword:ffffffff\n"
                        "\"Blob\"=hex:01,02\n"
                        "\"Path\"=expand:\"%QVX_REG_TEST_DIR%\\\\x\"\n"
                        "\"Multi\"=multi:\"a\",\"b\"\n"
                        "\"Gap\"=multi:\"a\",\"\",\"b\"\n"
                        "\"Zero\"=\"ab\\0cd\"\n"));
    struct Case {
        int options;
        const char* name;
        QString expected;
    };
    // ffffffff reads as the signed -1. The "Path" rows differ in the option alone: 4 is
    // OptExpandOnRead. "Multi" is joined by zero characters, so the empty item of "Gap" puts two
    // zeros in a row after "a", and the reading stops there.
    const Case cases[] = {
        { 0, "Minus", QStringLiteral("-1") }, { 0, "MINUS", QStringLiteral("-1") },
        { 0, "Blob", QStringLiteral("(unsupported data format)") }, { 0, "Missing", QString() },
        { 0, "Path", QStringLiteral("%QVX_REG_TEST_DIR%\\x") }, { 4, "Path", QStringLiteral("/srv/data\\x") },
        { 0, "Multi", QStringLiteral("a") + QChar(0) + QStringLiteral("b") },
        { 0, "Gap", QStringLiteral("a") }, // the text runs to the first pair of zeros
        { 0, "Zero", QStringLiteral("ab") }, // a text ends at its first zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegAccess reg;
        reg.Key(kKey);
        reg.Options(c.options);
        EXPECT_EQ(reg.Value(QString::fromLatin1(c.name)), c.expected);
    }

    RegAccess arrays;
    arrays.Key(kKey);
    arrays.Options(RegAccess::OptMultiAsArray);
    try {
        arrays.Value(QStringLiteral("Multi"));
        // Reached when no exception came, which would otherwise pass unnoticed.
        ADD_FAILURE() << "an array read as text must fail";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 13);
    }
    // The same object goes on working after the exception. AllValues can carry the list as a list,
    // so it returns what Value had to refuse.
    const RegAccess::ValueList all = arrays.AllValues();
    ASSERT_EQ(all.size(), 6);
    // Position 3 follows from the seeded order: Minus, Blob, Path, Multi.
    EXPECT_EQ(all.at(3).first, QStringLiteral("Multi"));
    EXPECT_EQ(all.at(3).second.toStringList(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    // The number arrives as a number here, where Value gives the text "-1".
    EXPECT_EQ(all.at(0).second, QVariant(-1));
}

TEST_F(RegAccessTest, NamesCompareWithoutRegardToCase)
{
    RegAccess writer;
    writer.Key(QStringLiteral("Software\\Velmora\\Recent"));
    writer.Value(QStringLiteral("Recent"), QStringLiteral("one.que"));
    writer.Value(QStringLiteral("RECENT"), QStringLiteral("two.que"));
    // The second write went to the existing value and did not add another beside it.
    EXPECT_EQ(writer.ValueCount(), 1);

    RegAccess reader;
    // Every component is spelled differently from the writer's path, and the value name below is
    // too.
    reader.Key(QStringLiteral("SOFTWARE\\velmora\\RECENT"));
    EXPECT_EQ(reader.Value(QStringLiteral("recent")), QStringLiteral("two.que"));

    // The key keeps the spelling it was created with.
    RegAccess parent;
    parent.Key(QStringLiteral("software\\VELMORA"));
    EXPECT_EQ(parent.AllKeys(), QStringList { QStringLiteral("Recent") });
}

TEST_F(RegAccessTest, TheCacheServesReadsUntilTheKeyIsOpenedAgain)
{
    RegAccess reader;
    reader.Key(kKey);
    RegAccess writer;
    writer.Key(kKey);
    // The reader has named its key but not read yet, so its cache is first filled after this write
    // and holds "old".
    writer.Value(QStringLiteral("Server"), QStringLiteral("old"));
    EXPECT_EQ(reader.Value(QStringLiteral("Server")), QStringLiteral("old"));

    writer.Value(QStringLiteral("Server"), QStringLiteral("new"));
    // The file already says "new", but the reader is not told of changes made through another
    // object.
    EXPECT_EQ(reader.Value(QStringLiteral("Server")), QStringLiteral("old"));
    reader.Key(kKey.toUpper()); // same key in other case: not opened again
    EXPECT_EQ(reader.Value(QStringLiteral("Server")), QStringLiteral("old"));
    // Moving to another key and back makes the reader open its key again, which drops the cached
    // "old".
    reader.Key(QStringLiteral("Software\\Velmora"));
    reader.Key(kKey);
    EXPECT_EQ(reader.Value(QStringLiteral("Server")), QStringLiteral("new"));

    // A write through the object itself empties its cache.
    reader.Value(QStringLiteral("Server"), QStringLiteral("mine"));
    EXPECT_EQ(reader.Value(QStringLiteral("Server")), QStringLiteral("mine"));
}

TEST_F(RegAccessTest, ListsValuesAndKeysInEnumerationOrder)
{
    // The seeded order differs from the sorted one for values and keys alike, so the test can tell
    // the two rules apart. Gamma has no section of its own and exists just because Gamma\Deep
    // names it.
    seedUserHive(QStringLiteral("[Software\\A]\n\"Zeta\"=\"1\"\n\"alpha\"=dword:00000002\n\"Mid\"=\"3\"\n"
                                "[Software\\A\\beta]\n[Software\\A\\Alpha]\n[Software\\A\\Gamma\\Deep]\n"
                                "[Software\\Empty]\n"));
    RegAccess reg;
    reg.Key(QStringLiteral("Software\\A"));
    const RegAccess::ValueList all = reg.AllValues();
    ASSERT_EQ(all.size(), 3);
    // Values come in the order of the file: sorting would have put "alpha" first.
    EXPECT_EQ(all.at(0), std::make_pair(QStringLiteral("Zeta"), QVariant(QStringLiteral("1"))));
    EXPECT_EQ(all.at(1), std::make_pair(QStringLiteral("alpha"), QVariant(2)));
    EXPECT_EQ(all.at(2), std::make_pair(QStringLiteral("Mid"), QVariant(QStringLiteral("3"))));
    // Sorted without regard to case, beta stands between Alpha and Gamma; by character codes it
    // would come last. Deep is no direct sub-key, so the count below is 3.
    EXPECT_EQ(
        reg.AllKeys(), (QStringList { QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Gamma") }));
    EXPECT_EQ(reg.KeyCount(), 3);
    EXPECT_EQ(reg.ValueCount(), 3);

    RegAccess empty;
    empty.Key(QStringLiteral("Software\\Empty"));
    // An existing key without contents gives empty lists, the same answer as a key that cannot be
    // opened.
    EXPECT_TRUE(empty.AllValues().isEmpty());
    EXPECT_TRUE(empty.AllKeys().isEmpty());
}

TEST_F(RegAccessTest, DeleteKeyRemovesTheSubtreeAndMovesToTheParent)
{
    seedUserHive(QStringLiteral("[Software\\A\\B]\n\"V\"=\"1\"\n[Software\\A\\B\\C\\D]\n\"W\"=\"2\"\n"
                                "[Software\\A\\Sibling]\n\"S\"=\"3\"\n"));
    RegAccess reg;
    // Named in another case than the stored "B", which must be found all the same.
    reg.Key(QStringLiteral("Software\\A\\b"));
    EXPECT_TRUE(reg.DeleteKey());
    // No new call of Key: the list is that of Software\A, where the object moved after the
    // deletion.
    EXPECT_EQ(reg.AllKeys(), QStringList { QStringLiteral("Sibling") });
    EXPECT_EQ(reg.KeyCount(), 1);
    auto tree = userTree();
    // With B gone, B\C\D cannot be reached either. The sibling and its value must be untouched.
    EXPECT_EQ(tree->find({ QStringLiteral("Software"), QStringLiteral("A"), QStringLiteral("B") }), nullptr);
    EXPECT_EQ(stored(QStringLiteral("Software\\A\\Sibling"), QStringLiteral("S")), QStringLiteral("sz:3"));

    // The object now stands for Software\A: deleting again removes A itself.
    EXPECT_TRUE(reg.DeleteKey());
    EXPECT_EQ(userTree()->find({ QStringLiteral("Software"), QStringLiteral("A") }), nullptr);

    // A path without a parent, or ending in "\", deletes nothing.
    seedUserHive(QStringLiteral("[Software\\A]\n\"V\"=\"1\"\n"));
    const QByteArray before = TestEnv::readBytes(userHive());
    // "Software" has no backslash and so no parent; the second path ends in an empty component.
    // Comparing the bytes shows that the file's contents did not change at all.
    for (const QString& path : { QStringLiteral("Software"), QStringLiteral("Software\\A\\") }) {
        SCOPED_TRACE(path.toStdString());
        RegAccess r;
        r.Key(path);
        EXPECT_FALSE(r.DeleteKey());
        EXPECT_EQ(TestEnv::readBytes(userHive()), before);
    }

    // A sub-key that does not exist, and no path at all.
    RegAccess missing;
    missing.Key(QStringLiteral("Software\\A\\Nothing"));
    EXPECT_FALSE(missing.DeleteKey());
    // A new object has an empty path, so there is nothing to delete.
    EXPECT_FALSE(RegAccess().DeleteKey());
}

TEST_F(RegAccessTest, DeleteValueReportsWhetherTheValueWasThere)
{
    RegAccess reg;
    reg.Key(kKey);
    reg.Value(QStringLiteral("A"), QStringLiteral("1"));
    reg.Value(QStringLiteral("B"), QStringLiteral("2"));
    // "a" removes the value stored as "A"; the second call finds nothing left and says so.
    EXPECT_TRUE(reg.DeleteValue(QStringLiteral("a")));
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("A")));
    EXPECT_EQ(reg.ValueCount(), 1);
    // A deleted value reads as empty text, just as a stored empty text does, so the count above is
    // the better witness.
    EXPECT_EQ(reg.Value(QStringLiteral("A")), QString());
    EXPECT_EQ(reg.Value(QStringLiteral("B")), QStringLiteral("2"));
}

TEST_F(RegAccessTest, OpeningCreatesAMissingUserKey)
{
    RegAccess reader;
    reader.Key(QStringLiteral("Software\\Velmora\\Sendwright\\Profile 1"));
    // This read is the sole access to the profile key, yet the parent lists it afterwards: opening
    // a user key for reading is enough to create it.
    EXPECT_EQ(reader.Value(QStringLiteral("Server")), QString());
    RegAccess parent;
    parent.Key(QStringLiteral("Software\\Velmora\\Sendwright"));
    EXPECT_EQ(parent.AllKeys(), QStringList { QStringLiteral("Profile 1") });
}

TEST_F(RegAccessTest, ClassesRootIsTheUsersSoftwareClasses)
{
    RegAccess reg;
    reg.Root(RegAccess::HKEY_CLASSES_ROOT);
    reg.Key(QStringLiteral("Quorvex.Document"));
    // The empty name addresses the key's default value, written with @ in the file.
    reg.Value(QString(), QStringLiteral("Questionnaire"));
    EXPECT_EQ(
        stored(QStringLiteral("Software\\Classes\\Quorvex.Document"), QString()), QStringLiteral("sz:Questionnaire"));
}

TEST_F(RegAccessTest, MachineHiveIsReadOnly)
{
    // Kept as bytes, so that the comparisons below notice a rewrite that changes no more than the
    // layout.
    const QByteArray machine = "[Software\\Velmora\\Quorvexer]\n\"Fieldtally\"=\"Installed\"\n";
    TestEnv::writeBytes(mMachineDir + QLatin1String("/registry.reg"), machine);
    ScriptedPrompter prompts;

    RegAccess reg;
    reg.Root(RegAccess::HKEY_LOCAL_MACHINE);
    reg.Key(QStringLiteral("Software\\Velmora\\Quorvexer"));
    reg.Options(RegAccess::OptShowErrors);
    reg.ShowErrorsTo(&prompts);
    // A successful read shows no box, although errors are switched on.
    EXPECT_EQ(reg.Value(QStringLiteral("FIELDTALLY")), QStringLiteral("Installed"));
    EXPECT_TRUE(prompts.messages().isEmpty());

    // Refused without an exception; one thrown here would fail the test. The refusal shows in the
    // box and in the unchanged file.
    reg.Value(QStringLiteral("Fieldtally"), QStringLiteral("No"));
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("Fieldtally")));
    EXPECT_FALSE(reg.DeleteKey());
    EXPECT_EQ(TestEnv::readBytes(mMachineDir + QLatin1String("/registry.reg")), machine);
    // The three refused calls together leave two boxes. The test fixes this count and the contents
    // of the first box.
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages().at(0).text, QStringLiteral("Could not open Registry Key!"));
    EXPECT_EQ(prompts.messages().at(0).title, QStringLiteral("Registry Error"));
    EXPECT_EQ(prompts.messages().at(0).icon, PromptIcon::Warning);

    // A missing machine key is not created and reads as empty.
    RegAccess missing;
    missing.Root(RegAccess::HKEY_LOCAL_MACHINE);
    missing.Key(QStringLiteral("Software\\Nobody"));
    EXPECT_EQ(missing.Value(QStringLiteral("X")), QString());
    // Unlike in the user hive, opening does not create the key, and a key that cannot be opened
    // counts no sub-keys.
    EXPECT_EQ(missing.KeyCount(), 0);
    EXPECT_EQ(TestEnv::readBytes(mMachineDir + QLatin1String("/registry.reg")), machine);
}

TEST_F(RegAccessTest, ErrorsAreShownOnlyWithOption8)
{
    struct Case {
        int options;
        int messages;
    };
    // No key is set, so the read fails in both rows and gives empty text; 8 is OptShowErrors and
    // adds the box.
    for (const Case& c : { Case { 0, 0 }, Case { 8, 1 } }) {
        ScriptedPrompter prompts;
        RegAccess reg;
        reg.Options(c.options);
        reg.ShowErrorsTo(&prompts);
        EXPECT_EQ(reg.Value(QStringLiteral("X")), QString());
        ASSERT_EQ(prompts.messages().size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(prompts.messages().at(0).text, QStringLiteral("No Key name specified!"));
        }
    }

    seedUserHive(QLatin1String("[") + kKey + QLatin1String("]\n\"Blob\"=hex:01\n"));
    ScriptedPrompter prompts;
    RegAccess reg;
    reg.Key(kKey);
    reg.Options(16); // out of range: ignored
    reg.Options(8);
    reg.ShowErrorsTo(&prompts);
    // Binary data is refused with a message and no exception, in contrast to a DWORD given a text
    // that is no number.
    reg.Value(QStringLiteral("Blob"), QStringLiteral("x"));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().at(0).text,
        QStringLiteral("Existing value has unsupported data type and will not be overwritten"));
}

TEST_F(RegAccessTest, AWriteThatCannotReachTheFileFails)
{
    seedUserHive(QLatin1String("[") + kKey + QLatin1String("]\n\"V\"=\"old\"\n"));
    RegAccess reg;
    reg.Key(kKey);
    // Opens the key and fills the cache before the lock appears, so the failure below belongs to
    // the write itself.
    EXPECT_EQ(reg.Value(QStringLiteral("V")), QStringLiteral("old"));
    // Another writer's lock that never goes away (a folder cannot be taken over as stale).
    ASSERT_TRUE(QDir().mkpath(userHive() + QLatin1String(".lock")));
    // Keeps the test from waiting the full 10 seconds. The setting holds for the whole process, so
    // it has to be put back.
    RegistryHive::setLockTimeout(200);
    try {
        reg.Value(QStringLiteral("V"), QStringLiteral("new"));
        ADD_FAILURE() << "a lost write must not pass as success";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 75);
    }
    RegistryHive::setLockTimeout(10000); // the program's wait again, for the tests after this one
    // SetUp removes the hive file but not this folder, which would block the writes of the tests
    // that follow.
    TestEnv::removeTree(userHive() + QLatin1String(".lock"));
    // Asks the file and not reg, whose cache could hide what was really stored.
    EXPECT_EQ(stored(kKey, QStringLiteral("V")), QStringLiteral("sz:old"));
}

TEST_F(RegAccessTest, ValuesWrittenByOtherProcessesAreRead)
{
    // Eight writers at once into one key: each one's value must survive the others.
    std::vector<std::unique_ptr<QProcess>> writers;
    // Started one after another without waiting, so that their updates can overlap. Each writes a
    // value of its own name.
    for (int i = 0; i < 8; ++i) {
        auto p = std::make_unique<QProcess>();
        // Lets messages of the writers appear in the output of the test.
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QStringLiteral(REGISTRY_TEST_WRITER),
            { kKey, QStringLiteral("Writer %1").arg(i), QStringLiteral("value %1").arg(i) });
        writers.push_back(std::move(p));
    }
    for (auto& p : writers) {
        // Longer than the 10 seconds a writer may spend waiting for the lock, so a writer that
        // gives up is seen by its exit code and not by this limit.
        ASSERT_TRUE(p->waitForFinished(30000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
    RegAccess reg;
    reg.Key(kKey);
    // A writer that had read the file before getting the lock would put back an older tree, and
    // fewer than 8 values would remain.
    EXPECT_EQ(reg.ValueCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(reg.Value(QStringLiteral("WRITER %1").arg(i)), QStringLiteral("value %1").arg(i));
}

} // namespace

namespace {

TEST_F(RegAccessTest, ValuesGivenAsBytesReadAsTheirTypeAndSurviveOtherWrites)
{
    QFile fixture(QStringLiteral(QUORVEX_TEST_DATA_DIR "/typed-values-as-hex.reg"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray original = fixture.readAll();
    // Works on a copy, so the fixture file itself stays as it is.
    TestEnv::writeBytes(userHive(), original);
    const QString key = QStringLiteral("Software\\Velmora\\Imported");

    struct Case {
        const char* name;
        QString expected;
    };
    const Case cases[] = {
        { "Text", QStringLiteral("Hi") }, // UTF-16, low byte first, up to the zero
        { "Expand", QStringLiteral("%HOME%") },
        { "Number", QStringLiteral("-2") },
        { "ShortNumber", QStringLiteral("(unsupported data format)") },
        { "List", QStringLiteral("a") + QChar(0) + QStringLiteral("b") },
        { "Odd", QString() }, // one byte holds no character
        { "EmptyText", QString() },
        { "Qword", QStringLiteral("(unsupported data format)") },
    };
    RegAccess reg;
    reg.Key(key);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reg.Value(QString::fromLatin1(c.name)), c.expected);
    }

    // Another value written through the object rewrites the file; the byte forms stay as they were.
    reg.Value(QStringLiteral("Added"), QStringLiteral("x"));
    const QString saved = QString::fromUtf8(TestEnv::readBytes(userHive()));
    for (const QByteArray& line : original.split('\n')) {
        // Checks the value lines alone. Those with hex(3) are left out because plain binary is
        // written back as hex: without a number.
        if (line.startsWith("\"") && !line.contains("hex(3)")) {
            // The line break added to the search text makes sure that the line ends where the
            // original did.
            EXPECT_TRUE(saved.contains(QString::fromUtf8(line) + u'\n')) << line.constData();
        }
    }
    EXPECT_EQ(stored(key, QStringLiteral("Added")), QStringLiteral("sz:x"));

    // Writing over a text given as bytes makes it an ordinary text value.
    reg.Value(QStringLiteral("Text"), QStringLiteral("new"));
    // Were the value still held as bytes, its text would be empty and this would give a bare
    // "sz:".
    EXPECT_EQ(stored(key, QStringLiteral("Text")), QStringLiteral("sz:new"));
}

TEST_F(RegAccessTest, AKeyPathDeeperThanTheLimitIsRefusedClearly)
{
    // Joins that many components named "k", so the depth is the number of backslashes plus one.
    auto pathOf = [](qsizetype depth) { return QStringList(depth, QStringLiteral("k")).join(u'\\'); };
    // 513 is the first depth beyond the limit; 300000 shows that a path of great length is turned
    // down in the same way.
    for (const qsizetype depth : { RegistryHive::kMaxKeyDepth + 1, qsizetype(300000) }) {
        SCOPED_TRACE(depth);
        ScriptedPrompter prompts;
        RegAccess reg;
        reg.Options(RegAccess::OptShowErrors);
        reg.ShowErrorsTo(&prompts);
        reg.Key(pathOf(depth));
        EXPECT_EQ(reg.Value(QStringLiteral("V")), QString());
        reg.Value(QStringLiteral("V"), QStringLiteral("x")); // refused, nothing written
        EXPECT_EQ(reg.KeyCount(), 0);
        // The read, the write and the count each report once.
        ASSERT_EQ(prompts.messages().size(), 3);
        EXPECT_EQ(prompts.messages().at(0).text, QStringLiteral("Registry Key path has more than 512 levels!"));
        // Opening a user key normally creates it, so the absent file shows that the path was
        // refused before the hive was touched.
        EXPECT_FALSE(QFile::exists(userHive()));
    }

    // At the limit the key opens, is created and holds values like any other.
    RegAccess reg;
    // 512 components are 511 backslashes plus one, which is not more than the limit.
    reg.Key(pathOf(RegistryHive::kMaxKeyDepth));
    reg.Value(QStringLiteral("V"), QStringLiteral("x"));
    EXPECT_EQ(stored(pathOf(RegistryHive::kMaxKeyDepth), QStringLiteral("V")), QStringLiteral("sz:x"));
}

} // namespace
