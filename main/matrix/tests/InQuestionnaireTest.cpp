// A matrix standing in its questionnaire: its cells in the questionnaire's field catalogue, the
// answer type behind a cell, and a re-parse in which the older questionnaire goes away after the
// new matrix has taken its settings over.
#include "MatrixTestSupport.h"

#include "model/QuestionFinder.h"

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

TEST_F(InQuestionnaire, ReparseKeepsSettingsAfterTheOlderQuestionnaireIsGone)
{
    auto newer = std::make_shared<Questionnaire>();
    std::shared_ptr<QuestionProperties> taken;
    std::shared_ptr<QMatrix> fresh;
    {
        auto older = std::make_shared<Questionnaire>();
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
