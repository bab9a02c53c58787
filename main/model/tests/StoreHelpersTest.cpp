// What the model hands the stores: column definitions of answer tables and the field dictionary
// of imported records and SPSS field lists.
#include "ModelTestSupport.h"
#include "model/FieldDictionary.h"
#include "model/TableDefinition.h"

#include <gtest/gtest.h>

using TestEnv::report;

namespace {

// A size is stored just for VarWChar, and there only when it differs from 50. So Q3 keeps 255,
// while Q2 with the default 50 and Q4, a LongVarWChar given 255, are left without one.
TEST(AnswerTables, TextColumnsCarryASizeOnlyWhenItIsNotTheDefault)
{
    TableDefinition table;
    // clang-format off
    const struct { const char* name; int type; int size; std::optional<int> defined; } cases[] = {
        { "Q1", AdoType::Integer,      50,  std::nullopt },
        { "Q2", AdoType::VarWChar,     50,  std::nullopt },
        { "Q3", AdoType::VarWChar,     255, 255 },
        { "Q4", AdoType::LongVarWChar, 255, std::nullopt },
        { "Q5", AdoType::Double,       0,   std::nullopt },
    };
    // clang-format on
    for (const auto& c : cases)
        AddColumn(table, QString::fromUtf8(c.name), c.type, c.size);
    // Must stop the test on failure, because the loop below indexes five columns.
    ASSERT_EQ(table.Columns.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table.Columns[i].Name, QString::fromUtf8(cases[i].name));
        EXPECT_EQ(table.Columns[i].Type, cases[i].type);
        EXPECT_EQ(table.Columns[i].DefinedSize, cases[i].defined) << cases[i].name;
        EXPECT_TRUE(table.Columns[i].Nullable);
    }
}

// AddColumn reports its failures instead of throwing them: 457 for a name already present, with
// "q5" counting as "Q5", and 5 for an empty name.
TEST(AnswerTables, ARepeatedOrEmptyColumnNameIsReportedAndNotAppended)
{
    TableDefinition table;
    AddColumn(table, QStringLiteral("Q5"), AdoType::Integer, 0);
    QString reports = ModelTest::reportsOf([&] { AddColumn(table, QStringLiteral("q5"), AdoType::Double, 0); });
    EXPECT_TRUE(reports.contains(report(QStringLiteral("AddColumn"), 457))) << reports.toStdString();
    reports = ModelTest::reportsOf([&] { AddColumn(table, QString(), AdoType::Double, 0); });
    EXPECT_TRUE(reports.contains(report(QStringLiteral("AddColumn"), 5))) << reports.toStdString();
    ASSERT_EQ(table.Columns.size(), 1);
    // The type is still Integer, so the refused Double column did not replace the first one
    // either.
    EXPECT_EQ(table.Columns[0].Type, AdoType::Integer);
}

// Add refuses a key that exists in another case, whereas setItem overwrites it.
TEST(FieldDictionaries, KeysIgnoreCaseAndTheFirstValueStays)
{
    FieldDictionary record;
    record.Add(QStringLiteral("Q5_1"), QStringLiteral("3"));
    record.Add(QStringLiteral("Q5Specified_2"), QStringLiteral("blue"));
    EXPECT_EQ(TestEnv::errorOf([&] { record.Add(QStringLiteral("q5_1"), QStringLiteral("4")); }), 457);
    EXPECT_TRUE(record.Exists(QStringLiteral("Q5SPECIFIED_2")));
    EXPECT_EQ(record.Item(QStringLiteral("q5_1")), QStringLiteral("3"));
    // Reading an absent key gives an empty text and does not create the key: Q9 is missing from
    // the key list below.
    EXPECT_EQ(record.Item(QStringLiteral("Q9")), QString());
    record.setItem(QStringLiteral("Q5_1"), QStringLiteral("5"));
    record.setItem(QStringLiteral("Q6"), QStringLiteral("x"));
    // Keys and values come out in the order of insertion. Overwriting Q5_1 leaves it in first
    // place, and the new Q6 goes to the end.
    EXPECT_EQ(record.Keys(), (QStringList { "Q5_1", "Q5Specified_2", "Q6" }));
    EXPECT_EQ(record.Items(), (QStringList { "5", "blue", "x" }));
}

// Text comparison is the default, so binary mode has to be asked for in the constructor. A key
// then matches only character for character, and a trailing blank makes it a different key.
TEST(FieldDictionaries, BinaryModeTellsCaseApart)
{
    FieldDictionary record(FieldDictionary::CompareMode::Binary);
    EXPECT_EQ(record.compareMode(), FieldDictionary::CompareMode::Binary);
    EXPECT_EQ(FieldDictionary().compareMode(), FieldDictionary::CompareMode::Text);
    record.Add(QStringLiteral("Q5_1"), QStringLiteral("3"));
    record.Add(QStringLiteral("q5_1"), QStringLiteral("4")); // another key in this mode
    EXPECT_EQ(TestEnv::errorOf([&] { record.Add(QStringLiteral("Q5_1"), QStringLiteral("5")); }), 457);
    EXPECT_EQ(record.Item(QStringLiteral("q5_1")), QStringLiteral("4"));
    EXPECT_FALSE(record.Exists(QStringLiteral("Q5_1 ")));
    // The refused third Add left the two entries alone.
    EXPECT_EQ(record.Count(), 2);
}

} // namespace

namespace {

// A CoreCollection holds variants, so plain texts and shared model objects can sit side by side in
// it.
TEST(ModelObjectsInCoreCollections, TravelAsSharedPointers)
{
    auto first = std::make_shared<FieldDictionary>();
    first->Add(QStringLiteral("Q1"), QStringLiteral("a"));
    CoreCollection topics;
    topics.Add(QStringLiteral("a topic text"));
    topics.Add(QVariant::fromValue(first));
    ASSERT_EQ(topics.Count(), 2);
    EXPECT_EQ(topics.Item(1).toString(), QStringLiteral("a topic text"));
    const auto back = topics.Item(2).value<std::shared_ptr<FieldDictionary>>();
    EXPECT_EQ(back, first); // the same object, shared
    // The three owners are first, the variant inside the collection, and back.
    EXPECT_EQ(first.use_count(), 3);
    // Asking a text entry for the pointer type gives null, which lets a reader tell the two kinds
    // of entry apart.
    EXPECT_EQ(topics.Item(1).value<std::shared_ptr<FieldDictionary>>(), nullptr);
}

} // namespace
