// What the four single questions write on a survey page and on the results page, against golden
// files: shown, hidden (only hidden fields, a hidden choose-one carrying the answer code its
// button would send), accessible, on-command, the essay's encoded preselection, fill-in rows and
// the allocation total.
#include "QuestionWebSupport.h"

#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "questions/QuestionWeb.h"
#include "testsupport/TestHelpers.h"

#include <functional>

using namespace QuestionWebTest;

namespace {

// Renders questions for a survey page or a results page and compares the text with golden files or
// with the choice list's own output. Builders place a question on page 1 of the current
// questionnaire, and a test then changes its properties before asking for the markup. Output
// depends on both the question and the questionnaire, so every case that follows another starts
// from reset(); otherwise an earlier style sheet, accessible mode or question would still be
// there.
class QuestionWeb : public QuestionWebFixture {
protected:
    std::shared_ptr<QChooseOne> colours()
    {
        auto q = place(chooseOne({ "Red", "Green", "Blue", "Other" }));
        q->setBody(QStringLiteral("Which colour?"));
        return q;
    }
    // Builds one fill-in field for each entry of rows and gives the field that entry as its Row.
    // For { 1, 1, 2 } the fields Item 1 and Item 2 share Row 1 and Item 3 has Row 2.
    std::shared_ptr<QFillIn> amounts(const QList<int>& rows)
    {
        QStringList labels;
        for (int i = 1; i <= rows.size(); ++i)
            labels << QStringLiteral("Item %1").arg(i);
        auto q = place(fillIn(labels));
        q->setBody(QStringLiteral("How much?"));
        // Topics counts from 1 and the list from 0, hence rows.at(i - 1). The variant holds a
        // shared pointer, so the assignment reaches the question's own field and needs no writing
        // back.
        for (int i = 1; i <= rows.size(); ++i)
            q->Topics()->Item(i).value<std::shared_ptr<TextResponse>>()->Row = int16_t(rows.at(i - 1));
        return q;
    }
    void specify(IQuestion& q, int i) { q.Choices()->Item(i)->TextField = std::make_shared<TextResponse>(); }
    // The choice list's own output, which the question writes after its heading block.
    QString listHtml(IQuestion& q)
    {
        CoreStringBuilder b;
        q.ChoiceList()->GenerateHtml(b, doc());
        return lf(b);
    }
};

// The lambdas only run in the loop below, after reset(), so doc() inside them means the new
// questionnaire and not the one that was current when the table was built.
TEST_F(QuestionWeb, GoldenPages)
{
    struct Case {
        const char* golden;
        std::function<QString()> output;
    };
    const std::vector<Case> cases = {
        { "hidden-choose-one-none",
            [&] {
                auto q = colours();
                q->Properties()->HideQuestion = true;
                return html(*q);
            } },
        { "hidden-choose-one-preselected",
            [&] {
                // Choice 2's button sends its answer code 7, so the hidden field carries 7 too.
                auto q = colours();
                q->Properties()->HideQuestion = true;
                q->Choices()->Item(2)->setDbValue(7);
                q->Choices()->Item(2)->Preselected = true;
                // Choices 2 and 4 both get a specify field, but only choice 2 is preselected, so
                // the golden file fixes the output for both situations.
                specify(*q, 2);
                specify(*q, 4);
                return html(*q);
            } },
        { "hidden-choose-many",
            [&] {
                auto q = place(chooseMany({ "Tea", "Coffee", "Other" }));
                q->Properties()->HideQuestion = true;
                // Accessible mode adds a fieldset around a shown choose-many question; setting it
                // here fixes what a hidden one writes in the same mode.
                doc().Properties()->AccessibleHtml = true;
                q->Choices()->Item(2)->Preselected = true;
                specify(*q, 3);
                return html(*q);
            } },
        { "hidden-essay-fill-in",
            [&] {
                auto e = essay(QStringLiteral("6"), 1);
                e->Properties()->HideQuestion = true;
                e->Properties()->Preselection = QStringLiteral("a & b");
                auto f = amounts({ 0, 0 });
                f->Properties()->HideQuestion = true;
                // Only the second field has a preselection, so one golden file holds a field with
                // a value and one without. The essay and the fill-in are rendered separately and
                // joined in that order.
                f->Topics()->Item(2).value<std::shared_ptr<TextResponse>>()->Preselection = QStringLiteral("3");
                return html(*e) + html(*f);
            } },
        { "hidden-heading",
            [&] {
                auto q = essay(QStringLiteral("7"), 1);
                q->setBody(QStringLiteral("Comments?"));
                q->Properties()->HideHeading = true;
                return html(*q);
            } },
        { "essay-preselected",
            [&] {
                auto q = essay(QStringLiteral("7"), 1);
                q->setBody(QStringLiteral("Comments?"));
                q->Rows = QStringLiteral("5");
                q->Cols = QStringLiteral("60");
                // Angle brackets, ampersand and quotes all have a meaning in HTML, so this value
                // shows whether the preselection is encoded.
                q->Properties()->Preselection = QStringLiteral("<none> & \"quoted\"");
                return html(*q);
            } },
        { "essay-accessible",
            [&] {
                doc().Properties()->AccessibleHtml = true;
                auto q = essay(QStringLiteral("7"), 1);
                q->setBody(QStringLiteral("Comments?"));
                return html(*q);
            } },
        { "essay-on-command",
            [&] {
                // The style sheet is the only difference from the essay-accessible case, so a
                // difference between those two golden files comes from it.
                doc().Properties()->StyleSheet = QStringLiteral("OnCommand");
                doc().Properties()->AccessibleHtml = true;
                auto q = essay(QStringLiteral("7"), 1);
                q->setBody(QStringLiteral("Comments?"));
                return html(*q);
            } },
        { "fill-in-rows-0-0-0",
            [&] {
                return html(*amounts({ 0, 0, 0 }));
            } },
        { "fill-in-rows-1-1-2",
            [&] {
                return html(*amounts({ 1, 1, 2 }));
            } },
        { "fill-in-allocation-total",
            [&] {
                auto q = amounts({ 0, 0, 0 });
                q->Properties()->Validation = QStringLiteral("allocation");
                q->Properties()->Symbol = QStringLiteral("%");
                q->IncludeTotal = true;
                q->TotalLabel = QStringLiteral("Sum");
                return html(*q);
            } },
        { "fill-in-allocation-no-total",
            [&] {
                auto q = amounts({ 0, 0 });
                q->Properties()->Validation = QStringLiteral("allocation");
                // Stated outright, so that the case does not depend on the value a question from
                // the factory starts with.
                q->IncludeTotal = false;
                return html(*q);
            } },
    };
    for (const Case& c : cases) {
        // This has to come before the output is made, as earlier cases leave AccessibleHtml and
        // the style sheet changed. A mismatch does not end the loop; it prints the case name and
        // the whole output.
        reset();
        const QString output = c.output();
        EXPECT_EQ(output, golden(QString::fromLatin1(c.golden))) << c.golden << "\n----\n"
                                                                 << output.toStdString() << "----";
    }
}

// The expected list part comes from the same question's list, so this test fixes the heading block
// and the order of the parts, not the markup of the list itself.
TEST_F(QuestionWeb, ShownChoiceQuestionsWriteTheirHeadingThenTheirList)
{
    auto one = colours();
    EXPECT_EQ(html(*one),
        QStringLiteral("<a class=\"question-heading\" name=\"Q5\">5. </a><span class=\"question-text\">Which "
                       "colour?</span>\n")
            + listHtml(*one));
    reset();
    // In accessible mode the heading block moves into a legend, and the fieldset closes only after
    // the list.
    doc().Properties()->AccessibleHtml = true;
    auto many = place(chooseMany({ "Tea", "Coffee" }));
    many->setBody(QStringLiteral("Drinks?"));
    EXPECT_EQ(html(*many),
        QStringLiteral("<fieldset><legend>\n<a class=\"question-heading\" name=\"Q5\">5. </a><span "
                       "class=\"question-text\">Drinks?</span>\n</legend>\n")
            + listHtml(*many) + QStringLiteral("</fieldset>\n"));
}

TEST_F(QuestionWeb, ResultsPages)
{
    auto one = colours();
    CoreStringBuilder table;
    one->ChoiceList()->GenerateTableResults(table, true);
    EXPECT_EQ(results(*one, false), golden("results-heading") + lf(table));
    // Fixes the golden file itself, so a wrong edit of it cannot pass unnoticed together with a
    // matching change of the output.
    EXPECT_EQ(golden("results-heading"),
        "<a class=\"question-heading\" name=\"Q5\">5. </a><span class=\"question-text\">Which colour?</span>\n");

    reset();
    auto many = place(chooseMany({ "Tea", "Coffee" }));
    // Same body and same heading number as the choose-one question, so one golden heading serves
    // both.
    many->setBody(QStringLiteral("Which colour?"));
    CoreStringBuilder chart;
    many->ChoiceList()->GenerateChartResults(chart);
    EXPECT_EQ(results(*many, true), golden("results-heading") + lf(chart));
    // A hidden question leaves the results page completely empty, without even its heading.
    many->Properties()->HideQuestion = true;
    EXPECT_EQ(results(*many, true), "");
    EXPECT_EQ(results(*essay(QStringLiteral("8"), 1), false), "");
}

} // namespace
