// What a question takes over from the same question of the previous parse (AddProperties), and
// the replacing of the choice list and the fields.
#include "QuestionsTestSupport.h"
#include "model/tests/QuestionnaireServicesFake.h"

using namespace QuestionsTest;

namespace {

// Each test builds an old question with distinctive settings and a fresh one, calls AddProperties
// on the fresh one, and checks which settings arrived. Much of the checking compares pointers
// rather than values, because the property set and the fields are shared objects whose identity
// and back reference to their question matter. Questions come from the fixture's helpers or from
// its questionnaire, doc(), whose input types serve as the reference objects. The later tests
// replace a choice list or the fields directly, and the last one runs the same takeover through
// two whole questionnaires.
class TakeOver : public QuestionsFixture { };

// The pointers are compared, so a swapped set would fail even if its values were equal. Both
// directions between unlike classes are covered: a choose-one given a choose-many, and an essay
// given a fill-in.
TEST_F(TakeOver, AnotherTypeChangesNothing)
{
    auto one = chooseOne({ "Yes" });
    const auto ownProperties = one->Properties();
    auto many = chooseMany({ "Yes" });
    many->Properties()->Validation = QStringLiteral("x");
    one->AddProperties(*many);
    EXPECT_EQ(one->Properties(), ownProperties);
    auto essay = make<QEssay>(QStringLiteral("textarea"));
    const auto essayProperties = essay->Properties();
    essay->AddProperties(*fillIn({ "A" }));
    EXPECT_EQ(essay->Properties(), essayProperties);
}

// The number in the rule is held against the visible choices, and the rule is emptied when it asks
// for more than there are. With 6 choices of which 2 are hidden, "At Least 5" meets 4 and goes,
// while "Exactly 6" with 6 visible stays. Number words and leading spaces are read too, so "
// Choose Exactly seven" goes with 6 choices. The lower-case "choose at least 5" is not recognised
// as a count rule and stays as it is.
TEST_F(TakeOver, CountRuleOfChooseMany)
{
    struct Case {
        const char* validation;
        int choices;
        int hidden;
        // The Validation expected afterwards; empty means that the rule was dropped.
        const char* kept;
    };
    // clang-format off
    const Case cases[] = {
        { "Choose At Least 5",      4, 0, "" },
        { "Choose At Least 5",      6, 2, "" },  // hidden choices do not count
        { "Choose At Most five",    6, 0, "Choose At Most five" },
        { "Choose Exactly 6",       6, 0, "Choose Exactly 6" },
        { "  Choose Exactly seven", 6, 0, "" },
        { "choose at least 5",      4, 0, "choose at least 5" },
        { "Choose At Least many",   1, 0, "Choose At Least many" }, // unreadable counts as 0
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.validation);
        QStringList labels;
        for (int i = 1; i <= c.choices; ++i)
            labels.append(QString::number(i));
        auto old = chooseMany(labels);
        old->Properties()->Validation = QString::fromLatin1(c.validation);
        // The visibility is among what the choices take over.
        for (int i = 1; i <= c.hidden; ++i)
            old->Choices()->Item(i)->Visibility = 1;
        // The same labels let each old choice find its counterpart, so the hidden ones are hidden
        // here as well before the count matters.
        auto fresh = chooseMany(labels);
        fresh->AddProperties(*old);
        // The set is taken even when its rule is dropped. As both questions then hold the same
        // object, the old question sees the emptied rule too.
        EXPECT_EQ(fresh->Properties(), old->Properties());
        EXPECT_EQ(fresh->Properties()->Validation, QString::fromLatin1(c.kept));
    }
}

TEST_F(TakeOver, PropertySetChangesOwner)
{
    // Every class takes the old question's set itself, and the set then names the new question
    // as its owner, so nothing refers to the discarded question once it is gone.
    for (const char* type : { "single", "multiple", "textarea", "text" }) {
        SCOPED_TRACE(type);
        std::shared_ptr<QuestionBase> fresh = doc().QuestionFactory(QString::fromLatin1(type));
        // A weak pointer watches the old question without keeping it alive.
        std::weak_ptr<QuestionBase> gone;
        // Declared outside the block so that the set outlives the question it came from.
        std::shared_ptr<QuestionProperties> taken;
        {
            std::shared_ptr<QuestionBase> oldOne = doc().QuestionFactory(QString::fromLatin1(type));
            gone = oldOne;
            taken = oldOne->Properties();
            taken->Symbol = QStringLiteral("*");
            fresh->AddProperties(*oldOne);
        }
        // This would fail if the set, the fresh question or the questionnaire still held a strong
        // reference to the old question.
        EXPECT_TRUE(gone.expired());
        EXPECT_EQ(fresh->Properties(), taken);
        EXPECT_EQ(fresh->Properties()->Symbol, QStringLiteral("*"));
        EXPECT_EQ(taken->Parent().get(), static_cast<IQuestion*>(fresh.get()));
    }
}

// Source and target are the same object here, so a takeover that cleared the target before reading
// the source would lose the settings.
TEST_F(TakeOver, AdoptingFromItselfChangesNothing)
{
    auto one = chooseOne({ "Yes", "No" });
    one->Properties()->Validation = QStringLiteral("v");
    one->Choices()->Item(2)->Preselected = true;
    const auto properties = one->Properties();
    const auto list = one->ChoiceList();
    one->AddProperties(*one);
    EXPECT_EQ(one->Properties(), properties);
    EXPECT_EQ(properties->Parent().get(), static_cast<IQuestion*>(one.get()));
    EXPECT_EQ(one->ChoiceList(), list);
    // Choice 2 was the one preselected, and it is still the only mark.
    EXPECT_EQ(marks(*one), QList<int>({ 2 }));

    // The fill-in binds its fields again to the questionnaire's input types.
    auto fill = fillIn({ "Age" });
    fill->Properties()->Validation = QStringLiteral("allocation");
    fill->IncludeTotal = true;
    // This input type is not one of the questionnaire's own, so the call has to replace it. The
    // field ends up with the "text" entry of doc(), while its Maximum of 9 survives.
    fill->Field(1)->setInputType(std::make_shared<InputType>());
    fill->Field(1)->Maximum = QStringLiteral("9");
    fill->AddProperties(*fill);
    EXPECT_EQ(fill->Field(1)->InputType(), doc().InputTypes()->Item(QStringLiteral("text")));
    EXPECT_EQ(fill->Properties()->Validation, QStringLiteral("allocation"));
    EXPECT_TRUE(fill->IncludeTotal);
    EXPECT_EQ(fill->Field(1)->Maximum, QStringLiteral("9"));
    EXPECT_EQ(fill->Properties()->Parent().get(), static_cast<IQuestion*>(fill.get()));
}

// Markup is left out of the comparison, so "<b>Age</b>" matches "Age" and brings its Maximum of
// 120 and its type. Position does not count: "Salary" stands second like "Income" but keeps the
// default 255 instead of taking 5.
TEST_F(TakeOver, FillInFieldsMatchByPlainLabel)
{
    auto old = fillIn({ "<b>Age</b>", "Income" });
    old->IncludeTotal = true;
    old->TotalLabel = QStringLiteral("Sum");
    old->Field(1)->Maximum = QStringLiteral("120");
    old->Field(1)->setInputType(doc().InputTypes()->Item(QStringLiteral("int")));
    old->Field(2)->Maximum = QStringLiteral("5");
    auto fresh = fillIn({ "Age", "Salary", "Other" });
    fresh->AddProperties(*old);
    EXPECT_TRUE(fresh->IncludeTotal);
    EXPECT_EQ(fresh->TotalLabel, QStringLiteral("Sum"));
    EXPECT_EQ(fresh->Field(1)->Maximum, QStringLiteral("120"));
    EXPECT_EQ(fresh->Field(1)->InputType(), doc().InputTypes()->Item(QStringLiteral("int")));
    EXPECT_EQ(fresh->Field(2)->Maximum, QStringLiteral("255"));
    EXPECT_EQ(fresh->Field(3)->Maximum, QStringLiteral("255"));
    // Only the settings come over; the label remains that of the new parse.
    EXPECT_EQ(fresh->Field(1)->Label, QStringLiteral("Age"));
}

TEST_F(TakeOver, ChoicesAndTheSpecifyAppearance)
{
    auto old = chooseOne({ "Yes", "No" });
    old->Properties()->Appearance = QStringLiteral("combobox");
    old->ChoiceList()->Cols = 3;
    old->Choices()->Item(2)->Destination = QStringLiteral("End");
    auto fresh = chooseOne({ "YES", "No" });
    // A text field on a choice cannot go with the drop-down, so the "combobox" taken over turns
    // into "radio" below. The columns and the destination are still taken.
    fresh->Choices()->Item(1)->TextField = std::make_shared<TextResponse>();
    fresh->AddProperties(*old);
    EXPECT_EQ(fresh->Properties()->Appearance, QStringLiteral("radio"));
    EXPECT_EQ(fresh->ChoiceList()->Cols, 3);
    EXPECT_EQ(fresh->Choices()->Item(2)->Destination, QStringLiteral("End"));

    // Without a specify field the drop-down stays.
    auto older = chooseOne({ "Yes", "No" });
    older->Properties()->Appearance = QStringLiteral("combobox");
    auto plain = chooseOne({ "Yes", "No" });
    plain->AddProperties(*older);
    EXPECT_EQ(plain->Properties()->Appearance, QStringLiteral("combobox"));
}

TEST_F(TakeOver, ReplacingChoiceListsAndFields)
{
    auto one = chooseOne({});
    auto list = std::make_shared<ChoiceList>();
    list->AddChoice(QStringLiteral("Yes"), 1);
    // The question keeps the very list it is given, not a copy, and enters itself as the list's
    // parent.
    one->setChoiceList(list);
    EXPECT_EQ(one->ChoiceList(), list);
    EXPECT_EQ(list->Parent.lock().get(), static_cast<IQuestion*>(one.get()));
    EXPECT_EQ(one->Choices()->Count(), 1);

    auto fill = fillIn({ "A", "B" });
    auto fields = std::make_shared<CoreCollection>();
    auto field = std::make_shared<TextResponse>();
    field->Label = QStringLiteral("C");
    fields->Add(QVariant::fromValue(field));
    // The two fields A and B give way to the single field C, which is kept as the same object and
    // gets the fill-in as its parent.
    fill->setTopics(fields);
    ASSERT_EQ(fill->FieldCount(), 1);
    EXPECT_EQ(fill->Field(1), field);
    EXPECT_EQ(field->Parent.lock().get(), static_cast<IQuestion*>(fill.get()));
    // Its own collection given back keeps the fields.
    fill->setTopics(fill->Topics());
    // A setter that emptied its collection before reading the argument would end with 0 fields
    // here.
    EXPECT_EQ(fill->FieldCount(), 1);
    // The fill-in ignores a choice list, the choice questions ignore fields.
    fill->setChoiceList(list);
    EXPECT_EQ(fill->ChoiceList(), nullptr);
    one->setTopics(fields);
    EXPECT_EQ(one->Topics()->Count(), 0);
}

} // namespace

namespace {

// A re-parse: the questionnaire of the new parse takes each question's settings over from the
// question of the same heading in the older questionnaire, and the older one can then go.
TEST_F(TakeOver, ThroughTheQuestionnaire)
{
    auto newer = std::make_shared<Questionnaire>(ModelTest::testServices());
    // Both questionnaires share the input types of doc(), so a type taken from the older one is
    // also a member of the newer one.
    newer->setInputTypes(doc().InputTypes());
    // Keeps the old set reachable for the comparison after the older questionnaire has gone.
    std::shared_ptr<QuestionProperties> taken;
    {
        auto older = std::make_shared<Questionnaire>(ModelTest::testServices());
        older->setInputTypes(doc().InputTypes());
        auto old = std::dynamic_pointer_cast<QFillIn>(older->QuestionFactory(QStringLiteral("text")));
        old->setHeading(QStringLiteral("7"));
        old->ParseCommandString(QStringLiteral("^GET MULTITEXT \"Age\""), QStringLiteral(", "));
        old->Field(1)->Maximum = QStringLiteral("120");
        old->Properties()->Symbol = QStringLiteral("#");
        taken = old->Properties();
        older->AddQuestion(old);

        // The type names "text" and "VALUE" both lead to a fill-in, so the two questions are of
        // one class and the takeover applies.
        auto fresh = std::dynamic_pointer_cast<QFillIn>(newer->QuestionFactory(QStringLiteral("VALUE")));
        fresh->setHeading(QStringLiteral("7"));
        fresh->ParseCommandString(QStringLiteral("^GET MULTITEXT \"Age\""), QStringLiteral(", "));
        newer->AddQuestion(fresh);
        // Runs while the older questionnaire still exists; the checks come after the block, when
        // it has been released.
        newer->AddProperties(*older);
    }
    auto q = std::dynamic_pointer_cast<QFillIn>(newer->GetQuestion(QStringLiteral("7")));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->Properties(), taken);
    // The back reference must name the question in the newer questionnaire, as the old one no
    // longer exists.
    EXPECT_EQ(taken->Parent().get(), static_cast<IQuestion*>(q.get()));
    EXPECT_EQ(q->Field(1)->Maximum, QStringLiteral("120"));
}

} // namespace
