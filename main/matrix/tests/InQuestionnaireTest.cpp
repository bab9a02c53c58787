// A matrix standing in its questionnaire: its cells in the questionnaire's field catalogue, the
// answer type behind a cell, and a re-parse in which the older questionnaire goes away after the
// new matrix has taken its settings over.
#include "MatrixTestSupport.h"

#include "model/QuestionFinder.h"
#include "model/tests/QuestionnaireServicesFake.h"

using namespace MatrixTest;

namespace {

class InQuestionnaire : public MatrixFixture {
protected:
    // Matrix 5 of the questionnaire: topics Price and Service, a single and a multiple column.
    static std::shared_ptr<QMatrix> addMatrix(Questionnaire& q)
    {
        auto m = std::dynamic_pointer_cast<QMatrix>(q.QuestionFactory(QStringLiteral("matrix")));
        m->setHeading(QStringLiteral("5"));
        m->Topics()->Add(QStringLiteral("Price"));
        m->Topics()->Add(QStringLiteral("Service"));
        m->AddTables(groups({ choiceGroup(QStringLiteral("single"), { "Yes", "No" }),
            choiceGroup(QStringLiteral("multiple"), { "a", "b" }) }));
        q.AddQuestion(m);
        return m;
    }
};

TEST_F(InQuestionnaire, CellsAndTheirAnswerTypes)
{
    addMatrix(doc());
    const std::shared_ptr<FieldCatalogue> fields = doc().FieldData();
    ASSERT_TRUE(fields);
    QStringList names;
    for (const auto& entry : *fields)
        names.append(entry.key);
    EXPECT_EQ(names, QStringList({ "Q5_A_1", "Q5_A_2", "Q5_B_1", "Q5_B_2", "Q5_B_3", "Q5_B_4" }));
    EXPECT_EQ(doc().GetXmlTypeFromHeading(QStringLiteral("Q5_B_3")), QStringLiteral("multiple"));
    EXPECT_EQ(doc().GetXmlTypeFromHeading(QStringLiteral("q5_a_1")), QStringLiteral("single"));
}

// A column with a heading of its own names its cells after it: the questionnaire finds the matrix
// behind them, as the answer writers and the page scripts ask it.
TEST_F(InQuestionnaire, CellsOfAColumnWithItsOwnHeadingFindTheMatrix)
{
    const std::shared_ptr<QMatrix> m = addMatrix(doc());
    m->TableElements()->Item(2)->setHeading(QStringLiteral("5Left"));
    QStringList names;
    const std::shared_ptr<FieldCatalogue> fields = doc().FieldData();
    for (const auto& entry : *fields)
        names.append(entry.key);
    ASSERT_TRUE(names.contains(QStringLiteral("Q5Left_B_1"))) << names.join(u' ').toStdString();
    EXPECT_EQ(doc().GetQuestion(QStringLiteral("Q5Left_B_1")).get(), static_cast<IQuestion*>(m.get()));
    EXPECT_EQ(doc().GetQuestion(QStringLiteral("Q5_A_2")).get(), static_cast<IQuestion*>(m.get()));
    EXPECT_EQ(doc().GetXmlTypeFromHeading(QStringLiteral("Q5Left_B_3")), QStringLiteral("multiple"));
    EXPECT_EQ(QuestionFinder(doc()).GetQuestion(QStringLiteral("Q5Left_B_1")).get(), static_cast<IQuestion*>(m.get()));
    EXPECT_EQ(doc().GetQuestion(QStringLiteral("Q5Right_B_1")), nullptr);
}

// Publishing looks fields up through one index of the questionnaire; a matrix lists the names its
// groups accept, so the index answers as asking every question in order does, where headings of
// several matrices and questions overlap.
TEST_F(InQuestionnaire, TheQuestionIndexFindsMatricesAsAskingInOrderDoes)
{
    const std::shared_ptr<QMatrix> five = addMatrix(doc()); // groups Q5_A, Q5Left_B
    five->TableElements()->Item(2)->setHeading(QStringLiteral("5Left"));
    auto seven = matrix(QStringLiteral("7"), { "Room" });
    // Its second group's own heading is the first group of matrix 5: that one comes first.
    seven->AddTables(groups({ textGroup(QStringLiteral("Why")), choiceGroup(QStringLiteral("single"), { "Yes" }),
        choiceGroup(QStringLiteral("multiple"), { "x", "y" }) }));
    seven->TableElements()->Item(2)->setHeading(QStringLiteral("5_A"));
    seven->TableElements()->Item(3)->setHeading(QStringLiteral("7Top"));
    doc().AddQuestion(seven);
    auto one = chooseOne({ "Red", "Blue" });
    one->setHeading(QStringLiteral("5Left_B")); // its XML heading is matrix 5's own-headed group
    doc().AddQuestion(one);
    auto eight = matrix(QStringLiteral("8"), { "Price" }); // no groups: finds nothing of its own
    doc().AddQuestion(eight);

    QStringList exact;
    QStringList prefixes;
    ASSERT_TRUE(seven->HeadingMatches(exact, prefixes));
    EXPECT_EQ(exact, QStringList({ "Q7_A", "Q5_A_B", "Q5_A", "Q7Top_C", "Q7Top" }));
    EXPECT_TRUE(prefixes.isEmpty());

    // clang-format off
    const char* const names[] = {
        "Q5_A_1", "q5_a_2", "Q5_A", "Q5Left_B_3", "q5left_b_1", "Q5Left_B", "Q5Right_B_1",
        "Q7_A_1", "Q7_B_1", "Q5_A_B_1", "Q7Top_C_2", "Q7TOP_C_2", "Q7Top", "Q7Top_9",
        "Q5_A_B", "Q8", "Q8_A_1", "Q7", "q7", "Q5LeftSpecified_1", "Q9_A_1", "", "_", "Q",
    };
    // clang-format on
    std::vector<std::shared_ptr<IQuestion>> asked;
    for (const char* name : names)
        asked.push_back(doc().GetQuestion(QString::fromLatin1(name)));
    {
        QuestionLookupScope scope(doc());
        for (size_t i = 0; i < std::size(names); ++i)
            EXPECT_EQ(doc().GetQuestion(QString::fromLatin1(names[i])), asked.at(i)) << names[i];
    }
    // The cases reach each kind of answer.
    EXPECT_EQ(asked.at(0), five);
    EXPECT_EQ(asked.at(3), five);
    EXPECT_EQ(asked.at(7), seven);
    EXPECT_EQ(asked.at(10), seven);
    EXPECT_EQ(asked.at(6), nullptr);
}

TEST_F(InQuestionnaire, ReparseKeepsSettingsAfterTheOlderQuestionnaireIsGone)
{
    auto newer = std::make_shared<Questionnaire>(ModelTest::testServices());
    std::shared_ptr<QuestionProperties> taken;
    std::shared_ptr<QMatrix> fresh;
    {
        auto older = std::make_shared<Questionnaire>(ModelTest::testServices());
        auto old = addMatrix(*older);
        old->Border = 4;
        old->Properties()->Destination = QStringLiteral("End");
        std::dynamic_pointer_cast<ChoiceTable>(old->TableElements()->Item(1))
            ->setAppearance(QStringLiteral("combobox"));
        taken = old->Properties();
        fresh = addMatrix(*newer);
        newer->AddProperties(*older);
    }
    EXPECT_EQ(fresh->Properties(), taken);
    EXPECT_EQ(taken->Parent().get(), static_cast<IQuestion*>(fresh.get()));
    EXPECT_EQ(fresh->Border, 4);
    EXPECT_EQ(fresh->GetDestinations(), QStringList({ "End" }));
    EXPECT_EQ(fresh->TableElements()->Item(1)->Appearance(), QStringLiteral("combobox"));
    // The columns still name their cells through their matrix.
    EXPECT_EQ(fresh->FieldName(QStringLiteral("Q5_B_4")), QStringLiteral("Q5_B_4"));
}

} // namespace
