// The answer inputs of choice questions on a survey page, one golden file per case
// (tests/data/web/<case>.html): the five layouts with anchors and spans, reverse and random
// order with fixed choices, select boxes, hidden and conditional choices, and the results table
// and chart.
#include "WebTestSupport.h"

#include "answers/QuestionHtml.h"

#include <QRegularExpression>
#include <functional>
#include <vector>

using namespace WebTest;

namespace {

// Each test here sets up answer data in code, has the page generators write it as HTML and
// compares the text. The golden cases pair a file name with a closure that builds a question and
// returns its markup; the loop resets the fixture, runs the closure and compares, so a case starts
// without the questions and document settings of the one before. The other tests look at one
// detail of the markup: the column spans of an anchor row, which inputs are ticked, and a few
// short texts compared whole.
const QStringList kSeven = { "One", "Two", "Three", "Four", "Five", "Six", "Seven" };

// Appends to the anchors the question already has, in list order. A span of 0 asks for the default
// share of choices; another value is the anchor's own span.
void anchors(ListQuestion& q, const QList<QPair<QString, int>>& list)
{
    for (const auto& [label, span] : list) {
        auto a = std::make_shared<ChoiceAnchor>();
        a->Label = label;
        a->span = int16_t(span);
        q.list->Anchors()->Add(a);
    }
}

class ChoiceWeb : public WebFixture {
protected:
    // The page is made by a function, not stored as text, because the array is built before the
    // loop starts: a ready text would come from a document that no reset() had separated from the
    // other cases.
    struct Case {
        const char* name;
        std::function<QString()> output;
    };

    // The total flag reaches the table generator only, so with chart set it has no effect.
    QString results(ListQuestion& q, bool chart, bool total)
    {
        CoreStringBuilder b;
        if (chart)
            q.list->GenerateChartResults(b);
        else
            q.list->GenerateTableResults(b, total);
        return b.Text();
    }
};

// A mismatch does not end the loop, so one run reports all differing cases. Each prints its whole
// page between two marker lines, from which it can be compared with the golden file.
TEST_F(ChoiceWeb, GoldenPages)
{
    // clang-format off
    const Case cases[] = {
        { "list-plain", [&] { return html(*question("5", "single", "radio", { "Yes", "No", "Don't know" })); } },
        { "list-anchors-7-under-3", [&] {
            // Seven choices do not divide evenly by three anchors, so the groups cannot all be the
            // same size.
            auto q = question("5", "single", "radio", kSeven);
            anchors(*q, { { "Low", 0 }, { "Mid", 0 }, { "High", 0 } });
            return html(*q); } },
        { "list-anchor-span-3", [&] {
            // Three of the five choices belong to the first anchor by its own span, which leaves
            // Four and Five for the anchor with the default one.
            auto q = question("5", "single", "radio", kSeven.mid(0, 5));
            anchors(*q, { { "First", 3 }, { "Rest", 0 } });
            return html(*q); } },
        { "list-anchors-more-than-choices", [&] {
            auto q = question("5", "single", "radio", kSeven.mid(0, 3));
            anchors(*q, { { "A", 0 }, { "B", 0 }, { "C", 0 }, { "D", 0 } });
            return html(*q); } },
        { "list-anchors-two-under-four", [&] {
            // The default group size is 0: three anchors head empty groups, the last both choices.
            auto q = question("5", "single", "radio", kSeven.mid(0, 2));
            anchors(*q, { { "A", 0 }, { "B", 0 }, { "C", 0 }, { "D", 0 } });
            return html(*q); } },
        { "list-anchors-hidden-choice", [&] {
            // Groups count the hidden choice; the last group stops at the display order's end.
            auto q = question("5", "single", "radio", kSeven.mid(0, 4));
            anchors(*q, { { "Top", 0 }, { "Bottom", 0 } });
            // choice() counts from 1, so this is Two. Visibility 1 stands for hidden in these
            // cases and 2 for conditional.
            choice(*q, 2).Visibility = 1;
            return html(*q); } },
        { "list-reverse-fixed-anchors", [&] {
            auto q = question("5", "multiple", "checkbox", kSeven.mid(0, 5));
            q->Properties()->ReverseChoices = true;
            // Fixing the first and the last choice leaves Two, Three and Four as the ones to be
            // reversed.
            choice(*q, 1).FixedPosition = true;
            choice(*q, 5).FixedPosition = true;
            choice(*q, 5).Exclusive = true;
            anchors(*q, { { "Left", 0 }, { "Right", 0 } });
            return html(*q); } },
        { "list-random-leading-trailing-fixed", [&] {
            // The label holds an apostrophe and a single backslash (doubled only for C++), both
            // special inside a quoted script string.
            auto q = question("5", "single", "radio", { "A", "Don't \\ know", "C", "D" });
            q->Properties()->Randomize = true;
            choice(*q, 1).FixedPosition = true;
            choice(*q, 4).FixedPosition = true;
            // C is one of the two choices free to move, so the text field hangs on a choice
            // without a fixed place.
            choice(*q, 3).TextField = std::make_shared<TextResponse>();
            return html(*q); } },
        { "list-random-fixed-between", [&] {
            auto q = question("5", "multiple", "checkbox", { "A", "B", "C" });
            q->Properties()->Randomize = true;
            // The fixed choice sits in the middle, with a free one on either side, unlike the case
            // above where the fixed ones are at the ends.
            choice(*q, 2).FixedPosition = true;
            choice(*q, 2).Exclusive = true;
            return html(*q); } },
        { "columns-7-by-3", [&] {
            auto q = question("5", "single", "radio", kSeven);
            // Layout picks the arrangement: 1 columns, 2 rows, 3 a table row, 4 a scale; 5 lies
            // past the known ones and has its own case below. Cases that leave it alone get the
            // list.
            q->list->Layout = 1;
            q->list->Cols = 3;
            return html(*q); } },
        { "columns-none", [&] {
            auto q = question("5", "single", "radio", kSeven.mid(0, 2));
            q->list->Layout = 1;
            // A column count of 0 cannot be used as a divisor, so the page for it is pinned down
            // separately.
            q->list->Cols = 0;
            return html(*q); } },
        { "columns-all-hidden", [&] {
            auto q = question("5", "single", "radio", kSeven.mid(0, 3));
            q->list->Layout = 1;
            q->list->Cols = 2;
            for (int i = 1; i <= 3; ++i)
                choice(*q, i).Visibility = 1;
            return html(*q); } },
        { "rows-conditional-specify", [&] {
            auto q = question("5", "multiple", "checkbox", { "Red", "Green", "Other" });
            q->list->Layout = 2;
            choice(*q, 2).Visibility = 2;
            // The field has to exist before the next line sets its size through the same pointer.
            choice(*q, 3).TextField = std::make_shared<TextResponse>();
            choice(*q, 3).TextField->Size = 10;
            return html(*q); } },
        { "scale-two-anchors", [&] {
            auto q = question("5", "single", "radio", kSeven.mid(0, 5));
            q->list->Layout = 4;
            anchors(*q, { { "Poor", 0 }, { "Great", 0 } });
            return html(*q); } },
        { "scale-three-anchors", [&] {
            auto q = question("5", "single", "radio", kSeven.mid(0, 3));
            // Three anchors for three choices, one each, where the case above spreads two over
            // five.
            q->list->Layout = 4;
            anchors(*q, { { "Poor", 0 }, { "Fair", 0 }, { "Great", 0 } });
            return html(*q); } },
        { "table-row-not-applicable", [&] {
            auto q = question("5", "single", "radio", { "1", "2", "3", "4", "5", "N/A" });
            q->list->Layout = 3;
            // Besides its label, the stored value of -1 sets this choice apart from the five scale
            // points.
            choice(*q, 6).setDbValue(-1);
            anchors(*q, { { "Disagree", 0 }, { "Agree", 0 } });
            return html(*q); } },
        { "table-row-checkboxes-no-labels", [&] {
            auto q = question("5", "multiple", "checkbox", { "a", "b", "c" });
            q->list->Layout = 3;
            q->list->ShowChoiceLabels = false;
            return html(*q); } },
        { "table-row-empty", [&] {
            auto q = question("5", "single", "radio", {});
            q->list->Layout = 3;
            return html(*q); } },
        { "select-list-box", [&] {
            QStringList ten;
            for (int i = 1; i <= 10; ++i)
                ten.append(QStringLiteral("Item %1").arg(i));
            auto q = question("5", "single", "list", ten);
            choice(*q, 3).Preselected = true;
            // The hidden item directly follows the preselected one. From Item 5 on, a position
            // counted over all ten items differs by one from a position among the nine shown.
            choice(*q, 4).Visibility = 1;
            return html(*q); } },
        { "select-list-box-three", [&] {
            return html(*question("5", "single", "list", { "Yes", "No", "Maybe" })); } },
        { "select-dropdown-autojump", [&] {
            doc().Properties()->AutoJump = true;
            // The labels cover a choice without a jump, jumps to two questions that exist, one to
            // the end and one to question 9, which is never made.
            auto q = question("5", "single", "combobox",
                { "Stay", "Jump [Go to question 6]", "Far [Go to question 7]", "End [Go to question End]", "Gone [Go to question 9]" });
            question("6", "single", "radio", { "x" });
            question("7", "single", "radio", { "y" }, 2);
            // Together with the reversal below, Stay has three different numbers: position 1,
            // stored value 4 and fifth place on display. Mixing them up would show in the page.
            choice(*q, 1).setDbValue(4);
            q->Properties()->ReverseChoices = true;
            q->Properties()->setListCaption("Pick one");
            return html(*q); } },
        { "select-dropdown-autojump-none", [&] {
            doc().Properties()->AutoJump = true;
            auto q = question("5", "single", "combobox", { "Stay", "Far [Go to question 7]" });
            question("7", "single", "radio", { "y" }, 2);
            return html(*q); } },
        { "combobox-multiple-as-buttons", [&] {
            return html(*question("5", "multiple", "combobox", { "A", "B" })); } },
        { "layout-5-nothing", [&] {
            auto q = question("5", "single", "radio", { "A", "B" });
            q->list->Layout = 5;
            return html(*q); } },
        { "goto-links-accessible-autojump", [&] {
            doc().Labels()->GotoText = "(go to %Q)";
            doc().Properties()->AccessibleHtml = true;
            doc().Properties()->AutoJump = true;
            auto q = question("5.1", "single", "radio",
                { "Next [Go to question 6]", "Later [Go to question 7]", "Quit [Go to question End]", "Nowhere [Go to question 99]" });
            // Question 6 is the only target made here; 7 and 99 name questions this case does not
            // add, and End is not a number.
            question("6", "single", "radio", { "x" });
            q->Properties()->Preselection = "Later";
            choice(*q, 1).Visibility = 2;
            choice(*q, 3).Destination = "End";
            return html(*q); } },
        { "hidden-question-heading-escaped", [&] {
            // The quote in the question number would end an attribute and the tags in the label
            // would be read as markup if either were written unescaped.
            auto q = question("5\"x", "multiple", "checkbox", { "<b>Bold</b>", "Plain" });
            choice(*q, 1).Preselected = true;
            return html(*q); } },
        { "results-table-total", [&] {
            return results(*question("5", "single", "radio", { "Red", "Green", "Blue" }), false, true); } },
        { "results-table", [&] {
            return results(*question("5", "multiple", "checkbox", { "Red", "Green" }), false, false); } },
        { "results-chart", [&] {
            return results(*question("5", "single", "radio", { "Red", "Green" }), true, false); } },
    };
    // clang-format on
    for (const Case& c : cases) {
        // The cases reuse question number 5, and some switch on AutoJump or AccessibleHtml or
        // change GotoText in the document; without the reset those would carry over into later
        // pages.
        reset();
        const QString actual = c.output();
        EXPECT_EQ(actual, golden(c.name)) << "=== " << c.name << " ===\n" << actual.toStdString() << "=== end ===";
    }
}

// The expected spans follow a default share of columns divided by anchors, rounded: 8 columns
// under 3 anchors give 2.67, so 3 and 3, and the last default anchor takes the 2 left. With 20
// under 6 the share is 3, five anchors use 15 and the last gets 5. In the row "1 2 4" the share is
// 7 / 3, rounded to 2, and the last takes 7 - 1 - 2 = 4. An own span of 5 on 4 columns is cut to 3
// to leave one for the next anchor.
TEST_F(ChoiceWeb, AnchorRowFillsEveryColumn)
{
    // Each anchor's own span, 0 for the default one; the spans written.
    // clang-format off
    const struct { int columns; std::vector<int16_t> anchors; const char* spans; } cases[] = {
        { 7, { 0, 0 }, "4 3" }, { 10, { 0, 0, 0 }, "3 3 4" }, { 8, { 0, 0, 0 }, "3 3 2" },
        { 20, { 0, 0, 0, 0, 0, 0 }, "3 3 3 3 3 5" }, { 5, { 0 }, "5" },
        // The last default anchor counts the own spans of those before it.
        { 7, { 5, 0 }, "5 2" }, { 7, { 1, 0, 0 }, "1 2 4" },
        // An own span never reaches past the scale, leaving a column for each anchor after it.
        { 4, { 5, 0 }, "3 1" }, { 2, { 1, 2 }, "1 1" }, { 3, { 0, 9 }, "2 1" },
        // A last anchor with a span of its own keeps it.
        { 7, { 0, 2 }, "4 2" },
    };
    // clang-format on
    for (const auto& c : cases) {
        AnchorList list;
        QStringList own;
        for (const int16_t span : c.anchors) {
            auto anchor = std::make_shared<ChoiceAnchor>();
            anchor->span = span;
            list.Add(anchor);
            own.append(QString::number(span));
        }
        CoreStringBuilder b;
        GenerateHtml_AnchorRow(b, list, int16_t(c.columns));
        QStringList spans;
        static const QRegularExpression colspan(QStringLiteral("colspan=\"(\\d+)\""));
        // The match iterator keeps its own copy of the text, so the temporary from Text() may end
        // before the loop does. Matches come in page order, which makes the joined list show the
        // order of the cells as well as their widths.
        for (auto m = colspan.globalMatch(b.Text()); m.hasNext();)
            spans.append(m.next().captured(1));
        EXPECT_EQ(spans.join(u' '), QString::fromLatin1(c.spans))
            << c.columns << " columns, own spans " << own.join(u' ').toStdString();
    }
    // Without anchors the row still has one empty cell across all four columns.
    CoreStringBuilder none;
    GenerateHtml_AnchorRow(none, AnchorList(), 4);
    EXPECT_EQ(none.Text(), "<th colspan=\"4\" class=\"anchor-row\"></th>\r\n");
}

// Three of the four labels are empty, so an empty preselection text would match them if it were
// compared like any other. In the last case the text ticks choice 3 and the choice's own flag
// ticks choice 1, giving "1 3".
TEST_F(ChoiceWeb, OnlyThePreselectedChoiceStartsTicked)
{
    // The question's preselection text, the choice ticked of its own, and the choices ticked.
    // clang-format off
    const struct { const char* appearance; const char* preselection; int ticked; const char* checked; } cases[] = {
        { "radio", "", 0, "" },             // unlabelled scale points stay free
        { "checkbox", "", 0, "" },
        { "radio", "Agree", 0, "3" },       // the labelled choice of that text
        { "radio", "", 2, "2" },            // a choice preselected of its own
        { "checkbox", "Agree", 1, "1 3" },
    };
    // clang-format on
    for (const auto& c : cases) {
        reset();
        auto q = question("5", QString::fromLatin1(c.appearance) == "radio" ? "single" : "multiple", c.appearance,
            { "", "", "Agree", "" });
        q->Properties()->Preselection = QString::fromLatin1(c.preselection);
        // Choices count from 1, which leaves 0 free to mean that none is ticked.
        if (c.ticked)
            choice(*q, c.ticked).Preselected = true;
        // The choices' inputs in order (no anchors or specify fields here), by position.
        QStringList checked;
        static const QRegularExpression input(QStringLiteral("<input [^>]*>"));
        int position = 0;
        for (auto m = input.globalMatch(html(*q)); m.hasNext();) {
            ++position;
            // The search text does not occur in the word "checkbox", so the input's type alone
            // does not count as a tick.
            if (m.next().captured(0).contains(QLatin1String("checked")))
                checked.append(QString::number(position));
        }
        EXPECT_EQ(checked.join(u' '), QString::fromLatin1(c.checked))
            << c.appearance << ", preselection \"" << c.preselection << "\", ticked " << c.ticked;
    }
}

// Neither function needs a document, hence no fixture. The file name loses its folder, with either
// kind of slash, and its old extension, turns to lower case and gets underscores for blanks. The
// new extension is lowered too, and an empty one adds no point.
TEST(QuestionHtml, HiddenInputAndPublishedNames)
{
    CoreStringBuilder b;
    GenerateHtml_HiddenInput(b, "Q5_2", "1");
    GenerateHtml_HiddenInput(b, "Q5", "a\"<b>");
    EXPECT_EQ(b.Text(),
        "<input type=\"hidden\" name=\"Q5_2\" value=\"1\" />\r\n"
        "<input type=\"hidden\" name=\"Q5\" value=\"a&quot;&lt;b&gt;\" />\r\n");
    EXPECT_EQ(WebFileName("C:\\My Docs\\Customer Survey.que", "HTM"), "customer_survey.htm");
    EXPECT_EQ(WebFileName("/home/a/Customer Survey.que", ""), "customer_survey");
}

} // namespace
