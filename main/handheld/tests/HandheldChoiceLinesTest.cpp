// The handheld blocks of choose-one and choose-many questions, as each question writes them:
// the lines with their destination keys and "%NQ%" still open, and the keys they add.
#include "HandheldTestSupport.h"

#include "answers/Glossary.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"

#include <functional>

using namespace HandheldTest;

namespace {

// Drives choose-one and choose-many questions through GenerateDuduviDuzir and compares the text
// they append to a block and the keys they append to a collection. The table test rebuilds the
// fixture for each row, makes question 1, lets the row's function make question 5, and then puts
// the expected text together from computed first lines and the row's own. The last test keeps one
// block and one key collection over several calls, because a later question fills in the "%NQ%"
// that an earlier one left open. Results are read from the objects passed in, so the order of the
// calls is part of what is tested.
class HandheldChoiceLines : public HandheldFixture {
public:
    // Makes a condition with the single criterion that question 1 equals the value. In the block,
    // condition("3") shows up as "CH:1|Q|3|==", with the value in the third part.
    static std::shared_ptr<ChoiceCondition> condition(const QString& value)
    {
        auto c = std::make_shared<ChoiceCondition>();
        c->Criteria().Add(criterion("Q1", BranchCriteria::Equals, value));
        return c;
    }
};

struct LinesCase {
    const char* name;
    // Runs after question 1 has been made, so a row can refer to it in conditions, piped text and
    // destinations.
    std::function<std::shared_ptr<ChoiceQuestion>(HandheldChoiceLines&)> build;
    QStringList lines; // the block from "QA:" on for a choose-one, from "QB:" on for a choose-many
    QStringList keys; // the keys after Q1 and the question's own
    // Where writing changes the questionnaire: each choice's visibility afterwards.
    QList<int> visibility = {};
};

// Takes the heading key and the type from the question itself, so these two lines are compared
// with the question's own answers. The worked examples below spell them out literally instead, as
// "QH:Q4" and "QX:single".
QStringList head(ChoiceQuestion& q)
{
    QStringList lines { "QH:" + q.XmlHeading(), "QX:" + q.XMLType() };
    return lines;
}

} // namespace

TEST_F(HandheldChoiceLines, WritesTheBlockOfEachKindOfChoiceQuestion)
{
    // Sets the layout and leaves the appearance alone; the rows made with it expect "QA:radio".
    // The layout is not always written as set: the "list" row sets 2 and still expects "QL:0".
    const auto withLayout = [](HandheldChoiceLines& f, int layout, const QStringList& labels) {
        auto q = f.one("5", "Rate", labels);
        q->ChoiceList()->Layout = layout;
        return q;
    };
    // The number of anchors matters in layout 4. Poor, Fair and Good give "A1:Poor" and "A2:Good",
    // the first and the last, while a single anchor gives neither line. In layout 2 two anchors
    // give no lines either.
    const auto anchors = [](ChoiceQuestion& q, const QStringList& labels) {
        for (const QString& label : labels) {
            auto a = std::make_shared<ChoiceAnchor>();
            a->Label = label;
            q.ChoiceList()->Anchors()->Add(a);
        }
    };
    // The validation text decides the "QV:" line, and letter case counts: "Choose Exactly 3" gives
    // "QV:=3", "choose exactly 3" gives no line. The required flag brings in "QV:>1" when the text
    // is empty, but not beside "allocation". A number may be a word or be absent: "two" gives ">2"
    // and nothing gives ">0".
    const auto counted = [](HandheldChoiceLines& f, const QString& validation, bool required) {
        auto q = f.many("5", "Pick", { "a", "b" });
        q->Properties()->Validation = validation;
        q->Properties()->setRequiredFlag(required);
        return q;
    };
    const QStringList ab { "CC:2", "CL:a", "CL:b" };
    // A choose-one choice carries its value in "CB:", which a choose-many choice lacks. The value
    // is the choice's place unless one is stored: with 7 stored for the first choice the lines are
    // "CB:7" and "CB:2".
    const QStringList oneAB { "CC:2", "CL:a", "CB:1", "CL:b", "CB:2" };
    // Five numbers keep the table layout, "QL:3". Ten numbers, a label such as "Yes" or a hidden
    // choice make the writer fall back to "QL:0".
    const QStringList digits5 { "CC:5", "CL:1", "CB:1", "CL:2", "CB:2", "CL:3", "CB:3", "CL:4", "CB:4", "CL:5",
        "CB:5" };
    // clang-format off
    const LinesCase cases[] = {
        { "a list appearance",
          [](HandheldChoiceLines& f) { auto q = f.one("5", "Rate", { "a", "b" }); q->Properties()->Appearance = "list"; q->ChoiceList()->Layout = 2; return q; },
          QStringList { "QB:Rate", "QN:(Click here to choose)", "QA:list", "QL:0" } + oneAB, {} },
        { "a combobox appearance",
          [](HandheldChoiceLines& f) { auto q = f.one("5", "Rate", { "a", "b" }); q->Properties()->Appearance = "combobox"; return q; },
          QStringList { "QB:Rate", "QN:(Click here to choose)", "QA:combobox", "QL:0" } + oneAB, {} },
        { "a scale with three anchors",
          [&](HandheldChoiceLines& f) { auto q = withLayout(f, 4, { "a", "b" }); anchors(*q, { "Poor", "Fair", "Good" }); return q; },
          QStringList { "QB:Rate", "QN:(Click here to choose)", "QA:radio", "QL:4", "A1:Poor", "A2:Good" } + oneAB, {} },
        { "a scale with one anchor",
          [&](HandheldChoiceLines& f) { auto q = withLayout(f, 4, { "a", "b" }); anchors(*q, { "Poor" }); return q; },
          QStringList { "QB:Rate", "QN:(Click here to choose)", "QA:radio", "QL:4" } + oneAB, {} },
        { "rows", [&](HandheldChoiceLines& f) { auto q = withLayout(f, 2, { "a", "b" }); anchors(*q, { "x", "y" }); return q; },
          QStringList { "QB:Rate", "QN:(Click here to choose)", "QA:radio", "QL:2" } + oneAB, {} },
        { "a table row of 1 to 5", [&](HandheldChoiceLines& f) { return withLayout(f, 3, { "1", "2", "3", "4", "5" }); },
          QStringList { "QB:Rate", "QN:(Click here to choose)", "QA:radio", "QL:3" } + digits5, {} },
        { "a table row of 1 to 10",
          [&](HandheldChoiceLines& f) { return withLayout(f, 3, { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" }); },
          QStringList { "QB:Rate", "QN:(Click here to choose)", "QA:radio", "QL:0", "CC:10", "CL:1", "CB:1", "CL:2", "CB:2",
                        "CL:3", "CB:3", "CL:4", "CB:4", "CL:5", "CB:5", "CL:6", "CB:6", "CL:7", "CB:7", "CL:8", "CB:8",
                        "CL:9", "CB:9", "CL:10", "CB:10" }, {} },
        { "a table row with Yes", [&](HandheldChoiceLines& f) { return withLayout(f, 3, { "1", "Yes" }); },
          QStringList { "QB:Rate", "QN:(Click here to choose)", "QA:radio", "QL:0", "CC:2", "CL:1", "CB:1", "CL:Yes", "CB:2" }, {} },
        { "a table row with a hidden choice",
          [&](HandheldChoiceLines& f) { auto q = withLayout(f, 3, { "1", "2" }); choice(*q, 2).Visibility = 1; return q; },
          QStringList { "QB:Rate", "QN:(Click here to choose)", "QA:radio", "QL:0", "CC:2", "CL:1", "CB:1", "CL:2", "CB:2", "CV:1" }, {} },
        { "choices 2 and 4 preselected, required",
          [](HandheldChoiceLines& f) {
              auto q = f.one("5", "Rate", { "a", "b", "c", "d" });
              // A choose-one writes one preselection, so of the marked choices 2 and 4 the one
              // further down gives the line, "QP:4".
              choice(*q, 2).Preselected = true;
              choice(*q, 4).Preselected = true;
              q->Properties()->setRequiredFlag(true);
              return q;
          },
          QStringList { "QB:Rate", "QN:(Click here to choose)", "QA:radio", "QL:0", "QP:4", "QR:", "CC:4", "CL:a", "CB:1", "CL:b",
                        "CB:2", "CL:c", "CB:3", "CL:d", "CB:4" }, {} },
        { "stored values", [](HandheldChoiceLines& f) { auto q = f.one("5", "Rate", { "a", "b" }); choice(*q, 1).setDbValue(7); return q; },
          QStringList { "QB:Rate", "QN:(Click here to choose)", "QA:radio", "QL:0", "CC:2", "CL:a", "CB:7", "CL:b", "CB:2" }, {} },
        { "hidden, conditional and unconditional choices",
          [](HandheldChoiceLines& f) {
              auto q = f.many("5", "Pick", { "a", "b", "c" });
              choice(*q, 1).Visibility = 1;
              choice(*q, 2).Visibility = 2;
              choice(*q, 2).Conditions()->Add(condition("1"));
              // The first condition alone reaches the block: the row expects "CH:1|Q|1|==" and no
              // line for the value 2.
              choice(*q, 2).Conditions()->Add(condition("2"));
              // Visibility 2 asks for a condition, and this choice has none. It is written as
              // "CV:0" and the choice itself is set to 0, which is why the row lists 1, 2, 0 as
              // the visibilities afterwards.
              choice(*q, 3).Visibility = 2;
              return q;
          },
          QStringList { "QB:Pick", "CC:3", "CL:a", "CV:1", "CL:b", "CV:2", "CH:1|Q|1|==", "CL:c", "CV:0" }, {},
          { 1, 2, 0 } },
        { "a count rule from a required question", [&](HandheldChoiceLines& f) { return counted(f, "", true); },
          QStringList { "QB:Pick", "QV:>1" } + ab, {} },
        { "exactly 3", [&](HandheldChoiceLines& f) { return counted(f, "Choose Exactly 3", true); },
          QStringList { "QB:Pick", "QV:=3" } + ab, {} },
        { "exactly 3 in lower case", [&](HandheldChoiceLines& f) { return counted(f, "choose exactly 3", true); },
          QStringList { "QB:Pick" } + ab, {} },
        { "allocation", [&](HandheldChoiceLines& f) { return counted(f, "allocation", true); }, QStringList { "QB:Pick" } + ab, {} },
        { "at least two", [&](HandheldChoiceLines& f) { return counted(f, "Choose At Least two", false); },
          QStringList { "QB:Pick", "QV:>2" } + ab, {} },
        { "at least nothing", [&](HandheldChoiceLines& f) { return counted(f, "Choose At Least ", false); },
          QStringList { "QB:Pick", "QV:>0" } + ab, {} },
        { "a preselection mark between the condition and the destination",
          [](HandheldChoiceLines& f) {
              auto q = f.many("5", "Pick", { "a" });
              choice(*q, 1).Visibility = 2;
              choice(*q, 1).Conditions()->Add(condition("3"));
              choice(*q, 1).Preselected = true;
              // "End" is still a word at this stage. It becomes -1 when the whole file is written.
              choice(*q, 1).Destination = "End";
              return q;
          },
          QStringList { "QB:Pick", "CC:1", "CL:a", "CV:2", "CH:1|Q|3|==", "CP:", "CD:End" }, {} },
        { "a choose-one with a destination and specify fields",
          [](HandheldChoiceLines& f) {
              auto q = f.one("5", "Rate", { "a", "b" });
              q->Properties()->Destination = "1";
              specify(*q, 1);
              specify(*q, 2);
              // A choice with a specify field goes to its specify block, and its own destination
              // moves on to that block: "CD:Q5Specified_2", then "QD:Q1". The first choice has no
              // destination, so its specify block gets "%NQ%", even though the question as a whole
              // goes to question 1.
              choice(*q, 2).Destination = "1";
              return q;
          },
          QStringList { "QB:Rate", "QN:(Click here to choose)", "QA:radio", "QL:0", "CC:2", "CL:a", "CB:1", "CD:Q5Specified_1",
                        "CL:b", "CB:2", "CD:Q5Specified_2", "QH:Q5Specified_1", "QX:textarea", "QD:%NQ%",
                        "QB:Please provide more information about:a", "QH:Q5Specified_2", "QX:textarea", "QD:Q1",
                        "QB:Please provide more information about:b" },
          { "Q5Specified_1", "Q5Specified_2" } },
        { "a choose-many specify block without a destination",
          [](HandheldChoiceLines& f) { auto q = f.many("5", "Pick", { "a" }); specify(*q, 1); return q; },
          QStringList { "QD:%NQ%", "QB:Pick", "CC:1", "CL:a", "CD:Q5Specified_1", "QH:Q5Specified_1", "QX:textarea",
                        "QB:Please provide more information about:a" },
          { "Q5Specified_1" } },
        { "a piped earlier and later question",
          [](HandheldChoiceLines& f) { f.plainOne("7"); return f.many("5", "Was %Q1% or %Q7%?", { "a" }); },
          QStringList { "QB:Was %Q1% or %Q7%?", "QM:1", "CC:1", "CL:a" }, {} },
        { "a picture named twice",
          [](HandheldChoiceLines& f) {
              // The folder is not part of the "QI:" entry, so x/a.gif and y/a.gif both appear as
              // "a.gif", first the one in the question's text and then the one in the label.
              // Repeated names are not merged, and the tags vanish from "QB:" and "CL:".
              auto q = f.many("5", "Look" + kTag().arg("x/a.gif"), { "a" });
              choice(*q, 1).Label = "a" + kTag().arg("y/a.gif");
              return q;
          },
          QStringList { "QB:Look", "CC:1", "CL:a", "QI:a.gif|a.gif" }, {} },
        { "glossary terms with the glossary switched off",
          [](HandheldChoiceLines& f) { return f.many("5", "The cat", { "a" }); },
          QStringList { "QB:The cat", "CC:1", "CL:a" }, {} },
    };
    // clang-format on
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Google Test calls SetUp once per test, not per row. Without this pair the questions of
        // earlier rows would still be there, and heading 5 would be used again and again.
        TearDown();
        SetUp();
        plainOne("1");
        const std::shared_ptr<ChoiceQuestion> q = c.build(*this);
        CoreStringBuilder block;
        Glossary glossary;
        auto item = std::make_shared<GlossaryItem>();
        // The term is present in all rows. The row with "The cat" thus shows that a filled
        // glossary by itself adds no "QG:" line while the questionnaire's switch is off.
        item->Term = "cat";
        item->Index = 1;
        glossary.AddItem(item);
        CoreCollection images;
        CoreCollection keys;
        // Question 1 is not generated here, so its key is entered by hand. Piped text looks only
        // at the keys so far: "%Q1%" gives "QM:1", while "%Q7%" adds nothing, although question 7
        // exists in the questionnaire.
        keys.Add(QStringLiteral("Q1"));
        int textBlocks = 0;
        // Keys must be added in the order of the blocks, since a key's place later becomes the
        // number of its block. With two specify fields the list grows to Q1, Q5, Q5Specified_1,
        // Q5Specified_2.
        q->GenerateDuduviDuzir(block, glossary, images, keys, textBlocks);
        QStringList expected = head(*q);
        // For a choose-one the "QD:" line is worked out here, and the question's own destination
        // comes before the "%NQ%" that specify fields call for. A choose-many row has to list its
        // "QD:" line itself.
        if (q->XMLType() == "single" && !q->Properties()->Destination.isEmpty())
            expected << "QD:" + doc().GetDuduviDuzirDestination(q->Properties()->Destination);
        else if (q->XMLType() == "single" && q->ChoiceList()->ContainsSpecifies())
            expected << "QD:%NQ%";
        expected += c.lines;
        // The last line is ended too, so the joined text needs one more line end.
        EXPECT_EQ(block.Text(), expected.join("\r\n") + "\r\n");
        EXPECT_EQ(keys.toStringList(), QStringList({ "Q1", "Q5" }) + c.keys);
        if (!c.visibility.isEmpty()) {
            QList<int> visibility;
            for (int i = 1; i <= q->ChoiceList()->Choices()->Count(); ++i)
                visibility << choice(*q, i).Visibility;
            EXPECT_EQ(visibility, c.visibility) << "the questionnaire keeps what the file says";
        }
    }
}

// The worked examples: the lines, and what the form index holds after them.
TEST_F(HandheldChoiceLines, WritesTheWorkedExamplesAndFillsTheFormIndex)
{
    auto gender = one("4", "Gender?", { "Male", "Female" });
    auto apply = many("9", "Which apply?", { "A", "B", "Other" });
    apply->Properties()->Validation = "Choose At Most 2";
    // This puts "QR:" at the end of the specify block, not among the lines of question 9.
    apply->Properties()->RequireSpecifies = true;
    specify(*apply, 3);
    CoreStringBuilder block;
    Glossary glossary;
    CoreCollection images;
    // Starts empty, unlike in the table above, so Q4 takes the first place.
    CoreCollection keys;
    int textBlocks = 0;
    gender->GenerateDuduviDuzir(block, glossary, images, keys, textBlocks);
    // Appends to what question 4 wrote. The specify block follows its question at once and takes a
    // key of its own, so two questions leave three keys.
    apply->GenerateDuduviDuzir(block, glossary, images, keys, textBlocks);
    EXPECT_EQ(block.Text(),
        QStringList({ "QH:Q4", "QX:single", "QB:Gender?", "QN:(Click here to choose)", "QA:radio", "QL:0", "CC:2",
                        "CL:Male", "CB:1", "CL:Female", "CB:2", "QH:Q9", "QX:multiple", "QD:%NQ%", "QB:Which apply?",
                        "QV:<2", "CC:3", "CL:A", "CL:B", "CL:Other", "CD:Q9Specified_3", "QH:Q9Specified_3",
                        "QX:textarea", "QB:Please provide more information about:Other", "QR:" })
                .join("\r\n")
            + "\r\n");
    EXPECT_EQ(keys.toStringList(), QStringList({ "Q4", "Q9", "Q9Specified_3" }));

    // A hidden question writes nothing and adds no key; the waiting "%NQ%" stays for the next.
    auto hidden = one("10", "Hidden", { "a" });
    hidden->Properties()->HideQuestion = true;
    hidden->GenerateDuduviDuzir(block, glossary, images, keys, textBlocks);
    EXPECT_EQ(keys.Count(), 3);
    EXPECT_TRUE(block.Text().contains("QD:%NQ%"));
    auto next = one("11", "Next", { "a" });
    // Writing question 11 changes text that is already in the block: the "QD:%NQ%" of question 9
    // becomes "QD:Q11". A block that is passed on must therefore stay open to change until the
    // next visible question is written.
    next->GenerateDuduviDuzir(block, glossary, images, keys, textBlocks);
    EXPECT_TRUE(block.Text().contains("QD:Q11\r\nQB:Which apply?")) << block.Text().toStdString();
}
