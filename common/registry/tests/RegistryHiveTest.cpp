// The hive file format: every value type and awkward text survives a write and a read, and a
// hand-edited file with mistakes still loads what it can; load, save and load again give the same
// tree and the same bytes; hostile depth and width cost neither the stack nor quadratic time.
#include "registry/RegistryHive.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Reads a fixture from the directory the build passes in as a string literal. A file that won't
// open marks the test failed, but the helper still returns, with an empty text, because ASSERT
// cannot be used in a function that returns a value.
QString fixtureText(const QString& name)
{
    QFile f(QStringLiteral(QUORVEX_TEST_DATA_DIR "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(f.readAll());
}

// The trees compared key by key: names, values in order, sub-keys in order.
void expectSameTree(const RegistryKey& a, const RegistryKey& b, const QString& path = QString())
{
    // The traces nest with the recursion, so a mismatch names the path of keys leading to it. The
    // walk takes a stack frame for each level, so use it only on trees of limited depth.
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(a.name(), b.name());
    // The size has to match before the loop, which indexes both lists by the count of the first.
    // ASSERT leaves only this call; the caller goes on with the next sub-key.
    ASSERT_EQ(a.values().size(), b.values().size());
    for (size_t i = 0; i < a.values().size(); ++i)
        EXPECT_TRUE(a.values()[i] == b.values()[i]) << a.values()[i].name.toStdString();
    // Equal counts let the loop below move both iterators while testing only the first for its
    // end.
    ASSERT_EQ(a.subKeys().size(), b.subKeys().size());
    for (auto i = a.subKeys().begin(), j = b.subKeys().begin(); i != a.subKeys().end(); ++i, ++j)
        expectSameTree(*i->second, *j->second, path + u'\\' + i->second->name());
}

// The type stays at what a new RegistryValue starts with, which the writer puts out as plain
// quoted text.
RegistryValue textValue(const QString& name, const QString& text)
{
    RegistryValue v;
    v.name = name;
    v.text = text;
    return v;
}

// Load, save, load: the same tree, and the second save gives the first one's bytes.
void expectStableRoundTrip(const QString& text, const RegistryKey* expected = nullptr)
{
    const auto first = RegistryHive::parse(text);
    // Callers with damaged or hand-written text pass no tree, since the first parse may rightly
    // drop some of it. From then on nothing more may change.
    if (expected)
        expectSameTree(*expected, *first);
    const QString saved = RegistryHive::serialize(*first);
    // The detour through UTF-8 matters: a character the encoding cannot hold, such as half a
    // surrogate pair, would be lost here unless the writer had escaped it.
    const auto second = RegistryHive::parse(QString::fromUtf8(saved.toUtf8()));
    expectSameTree(*first, *second);
    EXPECT_EQ(RegistryHive::serialize(*second).toUtf8(), saved.toUtf8());
}

// A random tree of awkward names and values of every type and form.
class TreeGenerator {
public:
    // The seed fixes every later draw, so a failing tree can be built again from its seed alone.
    explicit TreeGenerator(quint32 seed)
        : mRandom(seed)
    {
    }

    // Makes 1 to 12 key paths of 1 to 4 parts, each given up to 5 values. Paths may share parts or
    // repeat, in which case ensure() goes back into keys that already exist.
    std::unique_ptr<RegistryKey> tree()
    {
        auto root = std::make_unique<RegistryKey>();
        const int keys = pick(12) + 1;
        for (int i = 0; i < keys; ++i) {
            QStringList path;
            // The count is drawn once, before the body draws from the same generator. Each part
            // gets at least one piece, because a path with an empty part is refused when read
            // back.
            for (int d = pick(4) + 1; d > 0; --d)
                path << text(kKeyChars, 1);
            RegistryKey& key = root->ensure(path);
            for (int v = pick(6); v > 0; --v)
                key.setValue(value());
        }
        return root;
    }

private:
    // Gives 0 to n - 1, so n must be positive.
    int pick(int n) { return int(mRandom.bounded(n)); }

    // Joins between minimum and minimum + 5 pieces. A piece is not always one character: an emoji
    // takes two code units, and the spelled-out escape in the text pool takes six.
    QString text(const QStringList& pool, int minimum)
    {
        QString s;
        for (int n = pick(6) + minimum; n > 0; --n)
            s += pool.at(pick(int(pool.size())));
        return s;
    }

    // Gives 0 to 8 bytes of any value, so a number or text given as bytes often has a length that
    // does not fit its type.
    QByteArray bytes()
    {
        QByteArray b;
        for (int n = pick(9); n > 0; --n)
            b.append(char(pick(256)));
        return b;
    }

    // Fills only the field that the chosen type uses. Results 6 and 7 of the draw go to the
    // default branch, so unusual type numbers come up twice as often as any single named form.
    RegistryValue value()
    {
        RegistryValue v;
        // About one value in five has the empty name. A name drawn twice for one key replaces the
        // earlier value.
        v.name = pick(5) == 0 ? QString() : text(kTextChars, 1);
        switch (pick(8)) {
        case 0:
            v.type = RegType::Text;
            v.text = text(kTextChars, 0);
            break;
        case 1:
            v.type = RegType::ExpandText;
            v.text = text(kTextChars, 0);
            break;
        case 2:
            v.type = RegType::Dword;
            // The cast covers the whole signed range, so about half the numbers are negative.
            v.number = int32_t(mRandom.generate());
            break;
        case 3:
            v.type = RegType::MultiText;
            for (int n = pick(4); n > 0; --n)
                v.items << text(kTextChars, 0);
            break;
        case 4:
            v.type = RegType::Binary;
            v.bytes = bytes();
            break;
        // Types that have a written form of their own, given as bytes instead. The raw flag must
        // survive too, or the value would come back in its usual form.
        case 5: {
            static const uint32_t ownForms[]
                = { RegType::Text, RegType::ExpandText, RegType::Dword, RegType::MultiText };
            v.type = ownForms[pick(4)];
            v.raw = true;
            v.bytes = bytes();
            break;
        }
        default:
            // A third of the draws take any 32-bit type number, the rest one from 0 to 15, which
            // often hits the known types.
            v.type = uint32_t(pick(3) == 0 ? mRandom.generate() : uint32_t(pick(16)));
            // These four types normally keep their content in text, number or items. Without the
            // flag, the bytes set below would sit in a field that does not count for them.
            if (v.type == RegType::Text || v.type == RegType::ExpandText || v.type == RegType::Dword
                || v.type == RegType::MultiText)
                v.raw = true;
            v.bytes = bytes();
        }
        return v;
    }

    // Key names cannot hold "\" (it separates them) nor controls; value names and texts can
    // hold anything.
    const QStringList kKeyChars = { QStringLiteral("a"), QStringLiteral("B"), QStringLiteral(" "), QStringLiteral("]"),
        QStringLiteral("["), QStringLiteral(";"), QStringLiteral("\""), QStringLiteral("/"), QStringLiteral("="),
        QStringLiteral("@"), QStringLiteral("\u00e9"), QStringLiteral("\u00c9"), QStringLiteral("\u4e2d"),
        QStringLiteral("\U0001F600"), QStringLiteral("\ufeff") };
    const QStringList kTextChars = kKeyChars
        + QStringList { QStringLiteral("\\"), QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\t"),
              QString(QChar(0)), QString(QChar(0x1b)), QString(QChar(0x7f)), QString(QChar(0xd800)),
              QString(QChar(0xdc00)), QStringLiteral("\u2028"), QStringLiteral("\\u0041"), QStringLiteral(",") };
    // Every draw moves this on, so adding or reordering draws changes the tree that each seed
    // gives.
    QRandomGenerator mRandom;
};

// Writes one key holding each kind of value, reads it back and compares the values by position.
// That works because no two names here are equal when case is ignored, so setValue() appends each
// one.
TEST(RegistryHiveTest, EveryValueSurvivesTheFile)
{
    RegistryKey root;
    RegistryKey& key = root.ensure({ QStringLiteral("Software"), QStringLiteral("Odd ] [name/with;marks") });
    const QString awkward = QStringLiteral("C:\\temp\\\"quoted\"\r\n\ttab ") + QChar(0) + QChar(0x1b)
        + QStringLiteral(" Caf\u00e9 \u4e2d \U0001F600 %HOME%");
    std::vector<RegistryValue> values;
    auto add = [&](const QString& name, uint32_t type, auto fill) {
        RegistryValue v;
        v.name = name;
        v.type = type;
        fill(v);
        values.push_back(v);
        key.setValue(v);
    };
    add(QString(), RegType::Text, [](RegistryValue& v) { v.text = QStringLiteral("default"); });
    add(QStringLiteral("Text \"=\" name"), RegType::Text, [&](RegistryValue& v) { v.text = awkward; });
    add(QStringLiteral("Empty"), RegType::Text, [](RegistryValue&) {});
    add(QStringLiteral("Expand"), RegType::ExpandText, [](RegistryValue& v) { v.text = QStringLiteral("%HOME%\\x"); });
    add(QStringLiteral("Minus"), RegType::Dword, [](RegistryValue& v) { v.number = -1; });
    add(QStringLiteral("Multi"), RegType::MultiText, [&](RegistryValue& v) {
        // A comma inside an item, an empty item in the middle and line breaks in the last one:
        // none of these may split or join items.
        v.items = { QStringLiteral("a,b"), QString(), awkward };
    });
    add(QStringLiteral("NoItems"), RegType::MultiText, [](RegistryValue&) {});
    // The length is given because the first byte is zero; taken as a C string, the array would be
    // empty.
    add(QStringLiteral("Blob"), RegType::Binary, [](RegistryValue& v) { v.bytes = QByteArray("\x00\xff\x10", 3); });
    // A type number without a form of its own keeps its bytes without needing the raw flag.
    add(QStringLiteral("Qword"), 11, [](RegistryValue& v) { v.bytes = QByteArray(8, '\x01'); });
    // A key with neither values nor sub-keys must still get its section line, or it would vanish
    // on a save.
    root.ensure({ QStringLiteral("Software"), QStringLiteral("Empty key") });

    const auto back = RegistryHive::parse(RegistryHive::serialize(root));
    // Looked up in another case on purpose; the name check that follows shows the stored spelling
    // is the one first given.
    RegistryKey* k = back->find({ QStringLiteral("SOFTWARE"), QStringLiteral("odd ] [NAME/with;marks") });
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->name(), QStringLiteral("Odd ] [name/with;marks"));
    ASSERT_EQ(k->values().size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i].name.toStdString());
        EXPECT_TRUE(k->values()[i] == values[i]);
    }
    EXPECT_NE(back->find({ QStringLiteral("Software"), QStringLiteral("Empty key") }), nullptr);
}

// Mixes good lines with broken ones. Under A come an unterminated text, a number of nine hex
// digits, which is more than 32 bits hold, and a second spelling of "Good". A section with a
// leading backslash is refused, while one trailing backslash is accepted.
TEST(RegistryHiveTest, AHandEditedFileLoadsWhatItCan)
{
    const auto root = RegistryHive::parse(QStringLiteral("; comment\r\n"
                                                         "\"Orphan\"=\"before any key\"\r\n"
                                                         "[Software\\A]\r\n"
                                                         "  \"Good\"=\"1\"  \r\n"
                                                         "\"Bad\"=\"unterminated\r\n"
                                                         "\"Num\"=dword:123456789\r\n"
                                                         "\"good\"=\"second spelling\"\r\n"
                                                         "[\\Leading]\r\n"
                                                         "\"Lost\"=\"1\"\r\n"
                                                         "[Software\\B\\]\r\n"
                                                         "\"Kept\"=\"2\"\r\n"));
    RegistryKey* a = root->find({ QStringLiteral("Software"), QStringLiteral("A") });
    ASSERT_NE(a, nullptr);
    // One count covers several rules: the orphan, the broken lines and the value under the refused
    // section must all stay out of A. In particular, "Lost" must not fall through to an earlier
    // key.
    ASSERT_EQ(a->values().size(), 1u);
    // When a file repeats a name, the first line wins. This differs from setValue(), where the
    // later value replaces the earlier one.
    EXPECT_EQ(a->values()[0].text, QStringLiteral("1"));
    RegistryKey* b = root->find({ QStringLiteral("Software"), QStringLiteral("B") });
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->value(QStringLiteral("Kept"))->text, QStringLiteral("2"));
    EXPECT_EQ(root->subKeys().size(), 1u);
}

// An empty list means the path was refused, and an empty path gives the same result. A slash is an
// ordinary character in a name. Empty parts are refused, except the one left by a single trailing
// backslash.
TEST(RegistryHiveTest, KeyPathsSplitOnBackslashes)
{
    struct Case {
        QString path;
        QStringList parts;
    };
    const Case cases[] = {
        { QStringLiteral("Software\\A\\B"), { QStringLiteral("Software"), QStringLiteral("A"), QStringLiteral("B") } },
        { QStringLiteral("Software\\A\\"), { QStringLiteral("Software"), QStringLiteral("A") } },
        { QStringLiteral("Software/A"), { QStringLiteral("Software/A") } },
        { QString(), {} },
        { QStringLiteral("\\Software"), {} },
        { QStringLiteral("Software\\\\A"), {} },
        { QStringLiteral("Soft\nware"), {} },
        { QStringLiteral("Soft") + QChar(0xd800) + QStringLiteral("ware"), {} }, // UTF-8 cannot hold it
        { QStringLiteral("Caf\u00e9\\\U0001F600"), { QStringLiteral("Caf\u00e9"), QStringLiteral("\U0001F600") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(RegistryHive::splitPath(c.path), c.parts);
    }
}

} // namespace

namespace {

TEST(RegistryHiveTest, LoadSaveLoadIsStableOverFixturesAndGeneratedTrees)
{
    const QStringList fixtures = QDir(QStringLiteral(QUORVEX_TEST_DATA_DIR)).entryList({ QStringLiteral("*.reg") });
    // Without this, a wrong or empty data directory would leave the loop nothing to do and the
    // test would pass unnoticed.
    ASSERT_GE(fixtures.size(), 2);
    for (const QString& name : fixtures) {
        SCOPED_TRACE(name.toStdString());
        expectStableRoundTrip(fixtureText(name));
    }
    for (quint32 seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        const auto tree = TreeGenerator(seed).tree();
        // Nothing of a generated tree is lost on the way through the file.
        expectStableRoundTrip(RegistryHive::serialize(*tree), tree.get());
    }
}

// Damaged copies of the fixtures: the reader takes what it can of any text, and what it took must
// survive a save.
TEST(RegistryHiveTest, DamagedFilesLoadWhatTheyCanAndThatSurvivesASave)
{
    QStringList seeds;
    for (const QString& name : QDir(QStringLiteral(QUORVEX_TEST_DATA_DIR)).entryList({ QStringLiteral("*.reg") }))
        seeds << fixtureText(name);
    // By default the run is short and repeatable. Setting XSEED changes the seed and also raises
    // the rounds from 3000 to 100000; a value that is not a number counts as seed 0.
    QRandomGenerator random(qEnvironmentVariableIsSet("XSEED") ? quint32(qEnvironmentVariableIntValue("XSEED")) : 7u);
    const int rounds = qEnvironmentVariableIsSet("XSEED") ? 100000 : 3000;
    // Mostly characters that mean something in the file format, so that single edits tend to hit
    // its syntax, plus a non-ASCII letter and half a surrogate pair.
    static const QString kChars
        = QStringLiteral("[]\\\"@=:,()\r\n ;#xu0123456789abcdefhmultidwordexpand\u00e9") + QChar(0xd800);
    for (int i = 0; i < rounds; ++i) {
        QString text = seeds.at(int(random.bounded(int(seeds.size()))));
        // Makes 1 to 4 edits, stopping early if removals empty the text, as there is then no
        // position left to draw.
        for (int edits = int(random.bounded(4)) + 1; edits > 0 && !text.isEmpty(); --edits) {
            const int at = int(random.bounded(int(text.size())));
            switch (random.bounded(3)) {
            case 0:
                text[at] = kChars.at(int(random.bounded(int(kChars.size()))));
                break;
            case 1:
                text.remove(at, 1);
                break;
            default:
                // Copies up to 11 characters from elsewhere in the text, which produces doubled
                // quotes, brackets and half-repeated lines.
                text.insert(at, text.mid(int(random.bounded(int(text.size()))), int(random.bounded(12))));
            }
        }
        // Percent encoding keeps the damaged text on one readable line of the log, whatever
        // control characters it holds.
        SCOPED_TRACE(QString::fromLatin1(text.toUtf8().toPercentEncoding()).toStdString());
        expectStableRoundTrip(text);
        // Stops at the first failing text, so the log is not flooded by later rounds.
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST(RegistryHiveTest, ValuesGivenAsBytesKeepTheirTypeAndBytes)
{
    const QString text = fixtureText(QStringLiteral("typed-values-as-hex.reg"));
    const auto root = RegistryHive::parse(text);
    RegistryKey* key = root->find(RegistryHive::splitPath(QStringLiteral("Software\\Velmora\\Imported")));
    ASSERT_NE(key, nullptr);
    const RegistryValue* t = key->value(QStringLiteral("text"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, RegType::Text);
    EXPECT_TRUE(t->raw);
    // "Hi" as little-endian UTF-16 with its two-byte terminator: 2 * 2 + 2 = 6 bytes. The bytes
    // stay as given, terminator included, and are not turned into text.
    EXPECT_EQ(t->bytes, QByteArray("H\0i\0\0\0", 6));

    // Every value line comes back as it stood ("hex(3):" is the binary form "hex:").
    const QString saved = RegistryHive::serialize(*root);
    for (QString line : text.split(u'\n')) {
        if (!line.startsWith(u'"'))
            continue;
        line.replace(QLatin1String("hex(3):"), QLatin1String("hex:"));
        // The added line break makes the match reach the end of the line, so a longer saved line
        // that merely starts the same does not count.
        EXPECT_TRUE(saved.contains(line + u'\n')) << line.toStdString();
    }
}

TEST(RegistryHiveTest, KeyPathsDeeperThanTheLimitAreRefused)
{
    auto pathOf = [](qsizetype depth) { return QStringList(depth, QStringLiteral("k")).join(u'\\'); };
    struct Case {
        qsizetype depth;
        bool trailingBackslash;
        bool kept;
    };
    // Tests both sides of the limit. A trailing backslash adds no level, so a path of exactly the
    // limit still passes with one; the last case is far too deep and must be turned away cheaply.
    const Case cases[]
        = { { 1, false, true }, { RegistryHive::kMaxKeyDepth, false, true }, { RegistryHive::kMaxKeyDepth, true, true },
              { RegistryHive::kMaxKeyDepth + 1, false, false }, { 300000, false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        const QString path = pathOf(c.depth) + (c.trailingBackslash ? QStringLiteral("\\") : QString());
        EXPECT_EQ(RegistryHive::isTooDeep(path), !c.kept);
        EXPECT_EQ(RegistryHive::splitPath(path).size(), c.kept ? c.depth : 0);

        // In a file, the section is skipped with its values; the rest loads.
        const auto root = RegistryHive::parse(
            QLatin1String("[") + path + QLatin1String("]\n\"V\"=\"deep\"\n[Software\\After]\n\"V\"=\"1\"\n"));
        EXPECT_NE(root->find({ QStringLiteral("Software"), QStringLiteral("After") }), nullptr);
        // For a refused path, this looks one level below the limit at most, which is enough to
        // show that no such deep key was made.
        RegistryKey* deep = root->find(
            QStringList(std::min<qsizetype>(c.depth, RegistryHive::kMaxKeyDepth + 1), QStringLiteral("k")));
        EXPECT_EQ(deep != nullptr, c.kept && c.depth <= RegistryHive::kMaxKeyDepth);
        // The deepest tree a file can hold must also survive a save, so the writer and the reader
        // agree on the limit.
        if (c.kept && c.depth == RegistryHive::kMaxKeyDepth)
            expectStableRoundTrip(RegistryHive::serialize(*root), root.get());
    }
}

TEST(RegistryHiveTest, DeepTreesAreFreedAndWrittenWithoutRecursion)
{
    // Built through the key API, which has no depth limit: freeing it must not use the stack.
    {
        // The inner block ends the tree's life here, within the test. A destructor that called
        // itself for each level would need a million nested frames.
        RegistryKey root;
        RegistryKey* k = &root;
        for (int i = 0; i < 1000000; ++i)
            k = &k->ensureSubKey(QStringLiteral("k"));
        k->setValue(textValue(QStringLiteral("V"), QStringLiteral("bottom")));
    }
    // Writing walks the same way; a few thousand levels keep the text small.
    RegistryKey root;
    RegistryKey* k = &root;
    // Each section line repeats its whole path, so the text grows with the square of the depth:
    // names of one letter at 3000 levels already take about 3000 * 3000 = 9 million characters.
    for (int i = 0; i < 3000; ++i)
        k = &k->ensureSubKey(QStringLiteral("k"));
    k->setValue(textValue(QStringLiteral("V"), QStringLiteral("bottom")));
    const QString text = RegistryHive::serialize(root);
    // The names hold no bracket, so this counts section lines: each level gets one, even those
    // without values.
    EXPECT_EQ(text.count(u'['), 3000);
    EXPECT_TRUE(text.endsWith(QLatin1String("]\n\"V\"=\"bottom\"\n")));
}

// Fills one key with 2000 values and 2000 sub-keys, then checks lookup, removal and replacement in
// other spellings. The value list keeps its order of insertion throughout.
TEST(RegistryHiveTest, LookupsIgnoreCaseThroughTheIndex)
{
    RegistryKey key;
    for (int i = 0; i < 2000; ++i) {
        RegistryValue v;
        v.name = QStringLiteral("Value%1").arg(i);
        v.type = RegType::Dword;
        v.number = i;
        key.setValue(v);
        // Padding to four digits makes the order by name the same as the order by number, so
        // Key0000 is first either way.
        key.ensureSubKey(QStringLiteral("Key%1").arg(i, 4, 10, QChar(u'0')));
    }
    // Removing a value shifts the later ones; the index must follow.
    EXPECT_TRUE(key.removeValue(QStringLiteral("VALUE10")));
    EXPECT_FALSE(key.removeValue(QStringLiteral("value10")));
    EXPECT_TRUE(key.removeSubKey(QStringLiteral("KEY0010")));
    struct Case {
        QString name;
        int number; // -1: absent
    };
    // Value11 moves from position 11 to 10 after the removal. An index that had not followed would
    // find Value12 there and report 12.
    const Case values[] = { { QStringLiteral("value0"), 0 }, { QStringLiteral("VALUE11"), 11 },
        { QStringLiteral("vAlUe1999"), 1999 }, { QStringLiteral("Value10"), -1 }, { QStringLiteral("Value2000"), -1 } };
    for (const Case& c : values) {
        SCOPED_TRACE(c.name.toStdString());
        const RegistryValue* v = key.value(c.name);
        EXPECT_EQ(v ? v->number : -1, c.number);
    }
    EXPECT_EQ(key.values().size(), 1999u);
    EXPECT_EQ(key.values()[10].name, QStringLiteral("Value11"));

    // A second spelling replaces the value in place and keeps the first spelling.
    key.setValue(textValue(QStringLiteral("VALUE11"), QStringLiteral("x")));
    EXPECT_EQ(key.values()[10].name, QStringLiteral("Value11"));
    EXPECT_EQ(key.values()[10].text, QStringLiteral("x"));

    EXPECT_EQ(key.subKey(QStringLiteral("key0011"))->name(), QStringLiteral("Key0011"));
    // Compares addresses: asking for an existing sub-key in another case must return that same
    // object and not make a second one.
    EXPECT_EQ(&key.ensureSubKey(QStringLiteral("KEY0011")), key.subKey(QStringLiteral("Key0011")));
    EXPECT_EQ(key.subKey(QStringLiteral("Key0010")), nullptr);
    EXPECT_EQ(key.subKeys().size(), 1999u);
    EXPECT_EQ(key.subKeys().begin()->second->name(), QStringLiteral("Key0000"));
}

} // namespace
