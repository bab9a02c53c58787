// The handheld form line of a rule checked after a matrix: its branch point counts from the
// matrix's last column group, by the group's kind and layout.
#include "MatrixTestSupport.h"

#include "model/Branch.h"
#include "model/IHandheldFormIndex.h"
#include "model/tests/QuestionnaireServicesFake.h"

#include <gtest/gtest.h>

using namespace MatrixTest;

namespace {

// A plain list plays the part of the handheld form's index, so a test decides which position each
// heading has. The rule is then written against a questionnaire that holds its matrix, and the
// lines it puts in the builder are compared as a whole. Positions count from 1, and 0 means that
// the heading is not in the form.
class ListFormIndex : public IHandheldFormIndex {
public:
    // indexOf gives -1 for a heading that is not listed, which the added 1 turns into 0;
    // MFIndexedHeading relies on that to return an empty text.
    int IndexOf(const QString& heading) const override { return int(entries.indexOf(heading)) + 1; }
    QString MFIndexedHeading(Questionnaire&, const QString& field) const override
    {
        return IndexOf(field) == 0 ? QString() : QString::number(IndexOf(field));
    }
    QString GetDuduviDuzirDestination(Questionnaire&, const QString& heading) const override { return u'Q' + heading; }

    QStringList entries;
};

class MatrixHandheld : public MatrixFixture { };

TEST_F(MatrixHandheld, ABranchPointAfterAMatrixCountsFromItsLastColumnGroup)
{
    struct Case {
        const char* name;
        // A function rather than a group, so each case builds its own group after the
        // questionnaire has been replaced.
        std::function<std::shared_ptr<ITableElement>()> lastGroup;
        const char* branchPoint;
    };
    // clang-format off
    const Case cases[] = {
        { "choose-many group: its field plus the rows after the first", [] { return choiceGroup("multiple", { "a", "b" }); }, "BP:6" },
        { "choose-one group in layout 1: its first row's field plus the rows after the first",
          [] { auto g = choiceGroup("single", { "a", "b" }); g->setLayout(1); return g; }, "BP:7" },
        { "choose-one group: its field", [] { return choiceGroup("single", { "a", "b" }); }, "BP:4" },
        { "text group: its field", [] { return textGroup("Why"); }, "BP:4" },
    };
    // clang-format on
    ListFormIndex index;
    // Q7_B at 4, Q7_B_1 at 5; the rule's own field Q1 at 1.
    index.entries = QStringList { "Q1", "Q7", "Q7_A", "Q7_B", "Q7_B_1", "Q9" };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new questionnaire for each case; otherwise the questions 1, 7 and 9 of the earlier
        // cases would still be in it.
        mDoc = std::make_shared<Questionnaire>(ModelTest::testServices());
        auto first = make<QMatrix>("matrix");
        first->setHeading("1");
        doc().AddQuestion(first);
        // Three rows leave two after the first. That makes 4 + 2 = 6 for the choose-many group and
        // 5 + 2 = 7 for layout 1; the other two cases stay at 4.
        auto m = matrix("7", { "Row 1", "Row 2", "Row 3" });
        // The text group in front takes the letter A, so the group under test is Q7_B, as the
        // index expects.
        m->AddTables(groups({ textGroup("Name"), c.lastGroup() }));
        doc().AddQuestion(m);
        auto target = make<QMatrix>("matrix");
        target->setHeading("9");
        doc().AddQuestion(target);

        Branch rule;
        auto term = std::make_shared<BranchCriteria>();
        term->Heading = "Q1";
        term->value = "1";
        rule.Criteria().Add(term);
        rule.CheckPoint = "7";
        rule.Destination = "9";
        CoreStringBuilder form;
        ASSERT_TRUE(rule.GenerateDuduviDuzir(doc(), index, form));
        // The 6 after BD is the position of Q9, the rule's destination, in the list above.
        EXPECT_EQ(form.Text(), QString::fromLatin1(c.branchPoint) + "\r\nBD:6\r\nBE:1|Q|1|==\r\n");
    }
}

TEST_F(MatrixHandheld, AMatrixWithoutColumnGroupsIsReported)
{
    ListFormIndex index;
    auto m = matrix("7", { "Row 1" });
    doc().AddQuestion(m);
    Branch rule;
    auto term = std::make_shared<BranchCriteria>();
    term->Heading = "Q7";
    rule.Criteria().Add(term);
    rule.CheckPoint = "7";
    rule.Destination = "End";
    CoreStringBuilder form;
    // Starts as true, so that the false checked below can only come from the call.
    bool written = true;
    const QString reports = ModelTest::reportsOf([&] { written = rule.GenerateDuduviDuzir(doc(), index, form); });
    EXPECT_FALSE(written);
    // The failure leaves no half-written rule in the form.
    EXPECT_EQ(form.Text(), "");
    EXPECT_TRUE(reports.contains("'Branch.GenerateDuduviDuzir'")) << reports.toStdString();
}

} // namespace
