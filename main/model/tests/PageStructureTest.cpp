// The page-structure operations: page breaks before skip destinations and before questions,
// removing them, renumbering numeric headings, and the questions' need for validation.
#include "QuestionnaireTestSupport.h"

#include "model/IPage.h"
#include "model/PageBreak.h"
#include "model/QuestionFinder.h"
#include "model/TextBlock.h"
#include "websettings/WebProperties.h"

#include <gtest/gtest.h>

using namespace ModelTest;

namespace {

class PageStructureTest : public QuestionnaireFixture {
protected:
    // Builds the page elements from words: a heading is a question ("h" after it: hidden),
    // "|" a page break, "T" a text block.
    void build(const QString& layout)
    {
        for (const QString& word : layout.split(u' ', Qt::SkipEmptyParts)) {
            if (word == "|") {
                doc().AddPageBreak();
            } else if (word == "T") {
                doc().AddTextBlock();
            } else {
                const bool hidden = word.endsWith(u'h');
                auto q = question(hidden ? word.chopped(1) : word);
                q->Properties()->HideQuestion = hidden;
                doc().AddQuestion(q);
            }
        }
    }
    // The page elements in the same words (hidden questions without their mark).
    QString layout()
    {
        QStringList words;
        for (const auto& entry : *doc().PageElements()) {
            if (auto* q = dynamic_cast<IQuestion*>(entry.item.get()))
                words.append(q->Heading());
            else if (dynamic_cast<PageBreak*>(entry.item.get()))
                words.append("|");
            else
                words.append("T");
        }
        return words.join(u' ');
    }
    std::shared_ptr<StandInQuestion> q(const QString& heading)
    {
        return std::static_pointer_cast<StandInQuestion>(doc().Questions()->Item(heading));
    }
};

TEST_F(PageStructureTest, BreaksBeforeQuestions)
{
    // clang-format off
    const struct { const char* before; const char* after; } cases[] = {
        { "",                 "" },
        { "1 2h 3",           "1 | 2 3" },          // a hidden question shares the next one's page
        { "0h T 1 2",         "0 T 1 | 2" },        // nothing before the first shown question
        { "1 | 2 3",          "1 | 2 | 3" },        // a break already stands before 2
        { "1 T 2",            "1 T | 2" },          // the text block stays with the question before
        { "T 1",              "T 1" },
    };
    // clang-format on
    for (const auto& c : cases) {
        mDoc = std::make_shared<Questionnaire>(ModelTest::testServices());
        build(c.before);
        const auto old = doc().PageElements();
        const QString reports = reportsOf([&] { doc().AddBreaksBeforeQuestions(); });
        EXPECT_EQ(layout(), c.after) << c.before;
        EXPECT_TRUE(reports.isEmpty()) << reports.toStdString();

        // A holder of the old list keeps the old order; removing the breaks gives it back
        // without the breaks that were there.
        EXPECT_EQ(old->Count(), QString(c.before).split(u' ', Qt::SkipEmptyParts).size());
        doc().RemoveAllBreaks();
        EXPECT_EQ(layout(), QString(c.after).remove("| ")) << c.before;
        EXPECT_EQ(doc().IsMultipage(), false);
    }
}

TEST_F(PageStructureTest, BreaksBeforeDestinations)
{
    build("1 2 T 3 | 4 5");
    q("1")->destinations = QStringList { "Q1", "Q4", "End" };
    q("2")->destinations = QStringList { "Q3" };
    auto branch = std::make_shared<Branch>();
    branch->Destination = "Q5";
    doc().Branches()->Add(branch);

    // Q1 is the first element; Q4 already follows a break; the break goes right before Q3.
    doc().AddBreaksBeforeDestinations();
    EXPECT_EQ(layout(), "1 2 T | 3 | 4 | 5");
    EXPECT_TRUE(doc().IsMultipage());
    doc().AddBreaksBeforeDestinations();
    EXPECT_EQ(layout(), "1 2 T | 3 | 4 | 5");

    mDoc = std::make_shared<Questionnaire>(ModelTest::testServices());
    EXPECT_FALSE(doc().IsMultipage());
    doc().AddBreaksBeforeDestinations();
    EXPECT_EQ(doc().PageElements()->Count(), 0);
}

TEST_F(PageStructureTest, RenumberGivesNumericHeadingsTheirPlaceAndRekeysTheQuestions)
{
    build("1 2a 5 x -3 T 7.5");
    const auto five = q("5");
    const auto last = q("7.5");
    {
        // A lookup scope open during the renumbering answers from the new headings afterwards.
        QuestionLookupScope scope(doc());
        ASSERT_EQ(doc().GetQuestion("5"), five);
        doc().RenumberQuestions();
        EXPECT_EQ(doc().GetQuestion("2"), five);
        EXPECT_EQ(doc().GetQuestion("4"), last);
    }
    QStringList headings;
    QStringList keys;
    for (const auto& entry : *doc().Questions()) {
        headings.append(entry.item->Heading());
        keys.append(entry.key);
    }
    EXPECT_EQ(headings, (QStringList { "1", "2a", "2", "x", "3", "4" }));
    // The next parse finds each question's settings under the heading it bears now.
    EXPECT_EQ(keys, headings);
    EXPECT_EQ(doc().Questions()->find("2"), five);
    EXPECT_EQ(doc().GetQuestion("4"), last);
    EXPECT_EQ(doc().GetQuestion("5"), nullptr);
    EXPECT_EQ(doc().PageElements()->Count(), 7);
}

TEST_F(PageStructureTest, ValidationIsNeededByShownQuestionsOnly)
{
    build("1 2");
    EXPECT_FALSE(doc().UsesValidation());
    q("1")->Properties()->setRequired(true);
    q("1")->Properties()->HideQuestion = true;
    EXPECT_FALSE(doc().UsesValidation()); // a hidden required question needs none
    q("2")->validates = true;
    EXPECT_TRUE(doc().UsesValidation());
    q("2")->validates = false;
    q("2")->Properties()->setRequired(true);
    EXPECT_TRUE(doc().UsesValidation());
}

TEST_F(PageStructureTest, OnCommandSurveyByExactStyleSheetName)
{
    EXPECT_FALSE(doc().IsOnCommandSurvey());
    doc().Properties()->StyleSheet = "oncommand";
    EXPECT_FALSE(doc().IsOnCommandSurvey());
    doc().Properties()->StyleSheet = "OnCommand";
    EXPECT_TRUE(doc().IsOnCommandSurvey());
}

class NumberedPage : public IPage {
public:
    explicit NumberedPage(int n)
        : mNumber(n)
    {
    }
    int PageNumber() const override { return mNumber; }
    QString PageNameFull() const override { return QString(); }
    QString SaveLocation() const override { return QString(); }

private:
    int mNumber;
};

TEST_F(PageStructureTest, RandomizedQuestionsOfAPage)
{
    build("1 2 3");
    auto one = std::make_shared<NumberedPage>(1);
    auto two = std::make_shared<NumberedPage>(2);
    q("1")->setPage(one);
    q("2")->setPage(two);
    q("2")->Properties()->Randomize = true;

    // Every question must have a page.
    QString reports = reportsOf([&] { EXPECT_EQ(doc().RandomizedQuestions(2)->Count(), 0); });
    EXPECT_TRUE(reports.contains("'RandomizedQuestions', 91,")) << reports.toStdString();

    q("3")->setPage(two);
    const auto onTwo = doc().RandomizedQuestions(2);
    ASSERT_EQ(onTwo->Count(), 1);
    EXPECT_EQ(onTwo->Item(1), q("2"));
    EXPECT_EQ(doc().RandomizedQuestions(1)->Count(), 0);
}

} // namespace
