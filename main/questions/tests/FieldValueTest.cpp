// The value each class stores for a typed or imported answer, as one table.
#include "QuestionsTestSupport.h"

using namespace QuestionsTest;

namespace {

class FieldValue : public QuestionsFixture { };

} // namespace

TEST_F(FieldValue, StoredValuesOfEveryClass)
{
    auto one = chooseOne({ "Red", "Green", "Blue" });
    auto many = chooseMany({ "Yes", "No", "Maybe" });
    auto essay = make<QEssay>(QStringLiteral("textarea"));
    auto fill = fillIn({ "Count", "Name", "Amount" });
    fill->Field(1)->setInputType(doc().InputTypes()->Item(QStringLiteral("int")));
    fill->Field(3)->setInputType(doc().InputTypes()->Item(QStringLiteral("float")));
    const std::map<std::string, IQuestion*> questions
        = { { "one", one.get() }, { "many", many.get() }, { "essay", essay.get() }, { "fill", fill.get() } };

    struct Case {
        const char* question;
        const char* field;
        const char* value;
        const char* stored;
    };
    // clang-format off
    const Case cases[] = {
        { "one",   "Q5",             "2",      "2" },
        { "one",   "Q5",             " 1,250", " 1,250" }, // a number as typed
        { "one",   "Q5",             "Green",  "" },       // a label is no number
        { "one",   "Q5",             "",       "" },
        { "one",   "Q5Specified_2",  "%Q12%",  "" },       // an unreplaced piping placeholder
        { "one",   "q5specified_2",  "blue",   "blue" },   // any letter case names a specify field
        { "many",  "Q5_3",           "1",      "1" },
        { "many",  "Q5_3",           "yes",    "1" },      // the label of any choice
        { "many",  "Q5_3",           "MAYBE",  "1" },
        { "many",  "Q5_3",           "3",      "1" },      // the field's own number
        { "many",  "Q5_3",           "2",      "" },       // another choice's number
        { "many",  "Q5_3",           "0",      "0" },
        { "many",  "Q5_3",           "x",      "" },
        { "many",  "Q5_3",           "",       "" },
        { "many",  "Q5SPECIFIED_1",  "%Q1_2%", "" },
        { "many",  "Q5Specified_1",  "%Q%",    "%Q%" },    // three characters: no placeholder
        { "essay", "Q5",             "%Q12%",  "" },
        { "essay", "Q5",             "%Q12",   "%Q12" },
        { "essay", "Q5",             "Fine",   "Fine" },
        { "fill",  "Q5_1",           "abc",    "" },       // whole-number field
        { "fill",  "Q5_1",           "12",     "12" },
        { "fill",  "Q5_3",           "12.5",   "12.5" },   // number field
        { "fill",  "Q5_3",           "%Q2%",   "" },
        { "fill",  "Q5_2",           "abc",    "abc" },    // text field
        { "fill",  "Q5_2",           "%Q2%",   "" },
        { "fill",  "Q5_9",           "abc",    "abc" },    // no such field: kept
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.question) + " " + c.field + " [" + c.value + "]");
        EXPECT_EQ(questions.at(c.question)->FieldValue(QString::fromUtf8(c.field), QString::fromUtf8(c.value)),
            QString::fromUtf8(c.stored));
    }
}

TEST_F(FieldValue, ALabelThatIsANumberCountsForAnyChoiceField)
{
    auto many = chooseMany({ "1", "2", "3" });
    EXPECT_EQ(many->FieldValue(QStringLiteral("Q5_3"), QStringLiteral("2")), QStringLiteral("1"));
}
