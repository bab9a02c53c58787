// What a matrix of the next parse takes over from the same matrix of the previous one: the
// property set itself, the table settings, RepeatCategories fitted to the new topics, and each
// column's settings from the old column of the same name only.
#include "MatrixTestSupport.h"

using namespace MatrixTest;

namespace {

class TakeOver : public MatrixFixture { };

TEST_F(TakeOver, TableSettingsAndThePropertySet)
{
    auto old = matrix(QStringLiteral("5"), { "a", "b" });
    old->Rules = QStringLiteral("all");
    old->Border = 2;
    old->alignment = QStringLiteral("center");
    old->Width = QStringLiteral("90%");
    old->CellPadding = 7;
    old->CellSpacing = 1;
    old->TopicCell = QStringLiteral("Item");
    old->IndicateOddEven = true;
    old->TopicList()->Width = 33;
    old->TopicList()->Wrap = false;
    old->Properties()->Destination = QStringLiteral("Q9");
    const std::shared_ptr<QuestionProperties> oldProperties = old->Properties();

    auto fresh = matrix(QStringLiteral("5"), { "x", "y", "z" });
    fresh->AddProperties(*old);
    EXPECT_EQ(fresh->Properties(), oldProperties); // the same object
    EXPECT_EQ(oldProperties->Parent().get(), static_cast<IQuestion*>(fresh.get()));
    EXPECT_EQ(fresh->Rules, QStringLiteral("all"));
    EXPECT_EQ(fresh->Border, 2);
    EXPECT_EQ(fresh->alignment, QStringLiteral("center"));
    EXPECT_EQ(fresh->Width, QStringLiteral("90%"));
    EXPECT_EQ(fresh->CellPadding, 7);
    EXPECT_EQ(fresh->CellSpacing, 1);
    EXPECT_EQ(fresh->TopicCell, QString()); // not taken over
    EXPECT_TRUE(fresh->IndicateOddEven);
    EXPECT_EQ(fresh->TopicList()->Width, 33);
    EXPECT_FALSE(fresh->TopicList()->Wrap);
    EXPECT_EQ(fresh->Topics()->Count(), 3); // the topics stay those of the new parse
    EXPECT_EQ(fresh->GetDestinations(), QStringList({ "Q9" }));

    // The previous parse's question may go: the property set lives on with its new matrix.
    old.reset();
    EXPECT_EQ(fresh->Properties()->Parent().get(), static_cast<IQuestion*>(fresh.get()));

    // Another type, and the matrix itself, change nothing.
    auto other = chooseOne({ "Yes" });
    fresh->AddProperties(*other);
    EXPECT_EQ(fresh->Properties(), oldProperties);
    fresh->AddProperties(*fresh);
    EXPECT_EQ(fresh->Properties(), oldProperties);
}

TEST_F(TakeOver, ADynamicTopicListTurnsRandomOrderOff)
{
    // Rows that follow an earlier question's choices keep that question's order, so a random
    // order taken over from the previous parse must not survive; any other list keeps it.
    auto many = chooseMany({ "Red", "Green" });
    many->setHeading(QStringLiteral("3"));
    doc().AddQuestion(many);
    auto one = chooseOne({ "Yes" });
    one->setHeading(QStringLiteral("4"));
    doc().AddQuestion(one);
    struct Case {
        QStringList topics;
        bool randomize;
    };
    // clang-format off
    const Case cases[] = {
        { { "%Q3%" },        false },
        { { "%!Q3%" },       false },
        { { "%Q4%" },        true }, // a choose-one question gives no dynamic list
        { { "%Q9%" },        true }, // no such question
        { { "%Q3%", "x" },   true },
        { { "Red", "Green" }, true },
    };
    // clang-format on
    for (const Case& c : cases) {
        auto old = matrix(QStringLiteral("5"), { "a", "b" });
        old->Properties()->Randomize = true;
        auto fresh = matrix(QStringLiteral("5"), c.topics);
        fresh->AddProperties(*old);
        EXPECT_EQ(fresh->Properties(), old->Properties()) << c.topics.join(',').toStdString();
        EXPECT_EQ(fresh->Properties()->Randomize, c.randomize) << c.topics.join(',').toStdString();
    }
}

TEST_F(TakeOver, RepeatCategoriesFitTheNewTopics)
{
    struct Case {
        int16_t old;
        int topics;
        int16_t taken;
    };
    // clang-format off
    const Case cases[] = { { 10, 4, 3 }, { 4, 4, 4 }, { 3, 4, 3 }, { 0, 4, 0 }, { 2, 0, 0 } };
    // clang-format on
    for (const Case& c : cases) {
        auto old = matrix(QStringLiteral("5"));
        old->RepeatCategories = c.old;
        auto fresh = matrix(QStringLiteral("5"), QStringList(c.topics, QStringLiteral("t")));
        fresh->AddProperties(*old);
        EXPECT_EQ(fresh->RepeatCategories, c.taken) << c.old << " onto " << c.topics;
    }
}

TEST_F(TakeOver, ColumnsTakeSettingsFromTheOldColumnOfTheirNameOnly)
{
    auto oldA = choiceGroup(QStringLiteral("single"), { "Yes", "No" });
    oldA->setAppearance(QStringLiteral("combobox"));
    oldA->setWidth(30);
    auto oldB = choiceGroup(QStringLiteral("single"), { "Yes", "No" });
    oldB->setAppearance(QStringLiteral("radio"));
    oldB->setWidth(70);
    oldB->Choices()->Item(1)->setDbValue(9);
    auto old = matrix(QStringLiteral("5"), { "t" });
    old->AddTables(groups({ oldA, oldB }));

    // Column B was deleted: its settings go nowhere, and column A keeps those of old A.
    auto newA = choiceGroup(QStringLiteral("single"), { "Yes", "No" });
    auto fresh = matrix(QStringLiteral("5"), { "t" });
    fresh->AddTables(groups({ newA }));
    fresh->AddProperties(*old);
    EXPECT_EQ(newA->Appearance(), QStringLiteral("combobox"));
    EXPECT_EQ(newA->Width(), 30);
    EXPECT_EQ(newA->Choices()->Item(1)->DbValue(), 1);
}

TEST_F(TakeOver, ColumnSettingsByKindAndChoiceCount)
{
    struct Case {
        const char* oldKind;
        QStringList oldChoices;
        const char* newKind;
        QStringList newChoices;
        bool groupTaken;
        QList<int16_t> codes; // the new choices' codes after the take-over
    };
    // clang-format off
    const Case cases[] = {
        { "single",   { "Yes", "No" },         "multiple", { "Yes", "No" },        false, { 1, 2 } },
        { "multiple", { "Yes", "No" },         "single",   { "Yes", "No" },        false, { 1, 2 } },
        { "single",   { "Yes", "No", "Maybe" }, "single",  { "Yes", "No" },        true,  { 1, 2 } },
        { "single",   { "Yes", "No" },         "single",   { "YES", "Never" },     true,  { 7, 2 } },
        { "multiple", { "Yes", "No" },         "multiple", { "Yes", "No" },        true,  { 7, 8 } },
    };
    // clang-format on
    for (const Case& c : cases) {
        auto oldGroup = choiceGroup(QString::fromLatin1(c.oldKind), c.oldChoices);
        oldGroup->setLayout(1);
        oldGroup->setWidth(40);
        oldGroup->setWrap(true);
        oldGroup->ShowChoices = false;
        for (int i = 1; i <= oldGroup->Choices()->Count(); ++i)
            oldGroup->Choices()->Item(i)->setDbValue(int16_t(6 + i));
        auto old = matrix(QStringLiteral("5"), { "t" });
        old->AddTables(groups({ oldGroup }));
        auto newGroup = choiceGroup(QString::fromLatin1(c.newKind), c.newChoices);
        auto fresh = matrix(QStringLiteral("5"), { "t" });
        fresh->AddTables(groups({ newGroup }));
        fresh->AddProperties(*old);
        const std::string what = std::string(c.oldKind) + " to " + c.newKind;
        EXPECT_EQ(newGroup->Width() == 40, c.groupTaken) << what;
        EXPECT_EQ(newGroup->Layout() == 1, c.groupTaken) << what;
        EXPECT_EQ(newGroup->ShowChoices, !c.groupTaken) << what;
        QList<int16_t> codes;
        for (int i = 1; i <= newGroup->Choices()->Count(); ++i)
            codes.append(newGroup->Choices()->Item(i)->DbValue());
        EXPECT_EQ(codes, c.codes) << what;
    }
}

TEST_F(TakeOver, TextColumnTakesLayoutWidthAndWrapFromAnyColumn)
{
    auto oldGroup = choiceGroup(QStringLiteral("single"), { "Yes" });
    oldGroup->setLayout(1);
    oldGroup->setWidth(25);
    oldGroup->setWrap(false);
    auto text = textGroup();
    text->setWrap(true);
    text->AddProperties(*oldGroup);
    EXPECT_EQ(text->Layout(), 1);
    EXPECT_EQ(text->Width(), 25);
    EXPECT_FALSE(text->Wrap());
}

TEST_F(TakeOver, AddTablesAdoptsTheCollectionItself)
{
    auto m = matrix(QStringLiteral("5"));
    auto handed = groups({ textGroup(), choiceGroup(QStringLiteral("single"), { "Yes" }) });
    m->AddTables(handed);
    EXPECT_EQ(m->TableElements(), handed);
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(handed->Item(n)->TableIndex(), n);
        EXPECT_EQ(std::dynamic_pointer_cast<TableElementCore>(handed->Item(n))->Parent().get(),
            static_cast<IQuestion*>(m.get()));
    }
    // The text field given before the adoption now belongs to the matrix as well.
    EXPECT_EQ(std::dynamic_pointer_cast<TextTable>(handed->Item(1))->TextField->Parent.lock().get(),
        static_cast<IQuestion*>(m.get()));
    m->AddTables(nullptr);
    EXPECT_EQ(m->TableElements()->Count(), 0);
}

TEST_F(TakeOver, AChoiceListHandsOverItsCollectionsThemselves)
{
    // The parser builds a group's choices in a choice list; what is added to the list later must
    // show in the group, so the group holds the list's collections, not copies.
    auto list = std::make_shared<ChoiceList>();
    list->AddChoice(QStringLiteral("Yes"), 1);
    auto group = choiceGroup(QStringLiteral("single"), { "Old" });
    group->setChoiceList(list);
    EXPECT_EQ(group->Choices(), list->Choices());
    EXPECT_EQ(group->Anchors(), list->Anchors());
    list->AddChoice(QStringLiteral("No"), 2);
    ASSERT_EQ(group->Choices()->Count(), 2);
    EXPECT_EQ(group->Choices()->Item(2)->Label, QStringLiteral("No"));

    // No list leaves the group's own choices.
    group->setChoiceList(nullptr);
    EXPECT_EQ(group->Choices(), list->Choices());
}

} // namespace
