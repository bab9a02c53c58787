// The hive file format: every value type and awkward text survives a write and a read, and a
// hand-edited file with mistakes still loads what it can.
#include "registry/RegistryHive.h"

#include <gtest/gtest.h>

namespace {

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
        v.items = { QStringLiteral("a,b"), QString(), awkward };
    });
    add(QStringLiteral("NoItems"), RegType::MultiText, [](RegistryValue&) {});
    add(QStringLiteral("Blob"), RegType::Binary, [](RegistryValue& v) { v.bytes = QByteArray("\x00\xff\x10", 3); });
    add(QStringLiteral("Qword"), 11, [](RegistryValue& v) { v.bytes = QByteArray(8, '\x01'); });
    root.ensure({ QStringLiteral("Software"), QStringLiteral("Empty key") });

    const auto back = RegistryHive::parse(RegistryHive::serialize(root));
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
    ASSERT_EQ(a->values().size(), 1u);
    EXPECT_EQ(a->values()[0].text, QStringLiteral("1"));
    RegistryKey* b = root->find({ QStringLiteral("Software"), QStringLiteral("B") });
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->value(QStringLiteral("Kept"))->text, QStringLiteral("2"));
    EXPECT_EQ(root->subKeys().size(), 1u);
}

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(RegistryHive::splitPath(c.path), c.parts);
    }
}

} // namespace
