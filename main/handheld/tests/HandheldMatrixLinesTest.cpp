// The handheld blocks of matrix questions, as each matrix writes them: the lines with their
// destination keys still open, and the keys they add to the form index.
#include "HandheldTestSupport.h"

#include "answers/AnswerClasses.h"
#include "answers/Glossary.h"
#include "handheld/Fieldtally.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "model/tests/ModelTestSupport.h"
#include "model/tests/QuestionnaireServicesFake.h"

#include <functional>

using namespace HandheldTest;
using MatrixTest::choiceGroup;
using MatrixTest::groups;
using MatrixTest::textGroup;

namespace {

// Builds matrix 7 in memory, has it write its handheld blocks behind a block still waiting for its
// destination, and compares the text and the form-index keys with what is expected. The fixture's
// helpers make column groups and put the finished matrix on the questionnaire, and the tests then
// change its properties before writing. The table-driven test makes a new questionnaire for every
// case, so nothing set in one case reaches the next. The last two tests leave the helpers aside:
// one calls a group that belongs to no matrix, the other turns a saved survey into a whole file.
class HandheldMatrixLines : public HandheldFixture {
public:
    // Matrix 7 with the text and rows, its groups given in order, on the questionnaire.
    std::shared_ptr<QMatrix> grid(
        const QString& body, const QStringList& rows, std::initializer_list<std::shared_ptr<ITableElement>> columns)
    {
        // The heading 7 is what the expected keys are built from: Q7_A is the first column group,
        // Q7_B the second, and Q7_B_2 the second row of a group written a row at a time.
        auto m = matrix("7", rows);
        m->setBody(body);
        m->AddTables(groups(columns));
        doc().AddQuestion(m);
        return m;
    }
    static std::shared_ptr<ChoiceTable> perRow(const QString& kind, const QStringList& labels)
    {
        // Layout 1 is what splits a single choice group into a block per row, with keys such as
        // Q7_A_1. Without it the group writes one block, Q7_A, that lists the rows under TC: and
        // TL:.
        auto g = choiceGroup(kind, labels);
        g->setLayout(1);
        return g;
    }
    static std::shared_ptr<ITableElement> titled(std::shared_ptr<ITableElement> g, const QString& category)
    {
        // Changes the group it was given and hands back the same pointer, so a titled group can be
        // written in place inside the list passed to grid().
        g->setCategory(category);
        return g;
    }
};

// One row of the table below. The matrix is given as a function, not as an object, because it has
// to be made on the questionnaire that the loop sets up for that case.
struct MatrixCase {
    const char* name;
    std::function<std::shared_ptr<QMatrix>(HandheldMatrixLines&)> build;
    QString waitingGoesTo; // what the waiting block's "%NQ%" becomes
    // Without the two lines of the waiting block, which the loop puts in front.
    QStringList lines; // the matrix's blocks
    // In the order written, repeats included: a multiple group adds its key once per row.
    QStringList keys;
};

} // namespace

// The worked example: a text group on one screen, then a single choice group a row at a time.
TEST_F(HandheldMatrixLines, WritesTheWorkedExampleAndFillsTheFormIndex)
{
    // The second group becomes letter B. Its title follows the matrix's text directly, and the row
    // comes after a written "\n", which gives "Rate us:Score\nFood".
    auto score = perRow("single", { "Good", "Bad" });
    score->setCategory("Score");
    score->setAppearance("radio");
    auto m = grid("Rate us:", { "Food", "Service" }, { titled(textGroup(), "Comment"), score });
    // One flag on the matrix shows up in two ways: as TR: after each row of the text group, and as
    // QR: in each block of the single group.
    m->Properties()->setRequiredFlag(true);
    const Written w = writeAfterWaitingBlock(*m);
    // The waiting block's open destination is filled with the first key the matrix adds, Q7_A. The
    // text group then covers both rows in one block (TC:2), while the single group repeats its
    // choices in a block for Food and another for Service.
    EXPECT_EQ(w.text,
        lines({ "QH:Q1", "QD:Q7_A", "QH:Q7_A", "QX:text", "QB:Rate us:Comment", "QL:0", "TC:2", "TL:Food", "TX:text",
            "TR:", "TL:Service", "TX:text", "TR:", "QH:Q7_B_1", "QX:single", "QB:Rate us:Score\\nFood", "QA:radio",
            "QP:0", "QR:", "CC:2", "CL:Good", "CB:1", "CL:Bad", "CB:2", "QH:Q7_B_2", "QX:single",
            "QB:Rate us:Score\\nService", "QA:radio", "QP:0", "QR:", "CC:2", "CL:Good", "CB:1", "CL:Bad", "CB:2" }));
    // Three blocks, three keys: one for the text group and one per row for the single group.
    EXPECT_EQ(w.keys, QStringList({ "Q7_A", "Q7_B_1", "Q7_B_2" }));
}

// A matrix that writes no block, because it is hidden or has no groups, must leave "%NQ%" open for
// whatever comes next. Letters follow a group's place and not what was written: with no rows, the
// first group writes nothing and the text group after it is still Q7_B.
TEST_F(HandheldMatrixLines, WritesTheBlocksOfEachKindOfColumnGroup)
{
    using F = HandheldMatrixLines;
    // The choice lines shared by the single groups labelled a and b. With no stored value set, CB:
    // carries the position of the choice, 1 or 2.
    const QStringList abChoices { "CC:2", "CL:a", "CB:1", "CL:b", "CB:2" };
    // clang-format off
    const MatrixCase cases[] = {
        { "a hidden matrix",
          [](F& f) { auto m = f.grid("M", { "r" }, { textGroup() }); m->Properties()->HideQuestion = true; return m; },
          "%NQ%", {}, {} },
        { "a single group a row at a time first",
          [](F& f) { return f.grid("M", { "r" }, { F::perRow("single", { "a", "b" }) }); },
          "Q7_A_1",
          QStringList { "QH:Q7_A_1", "QX:single", "QB:M\\nr", "QA:radio", "QP:0" } + abChoices, { "Q7_A_1" } },
        { "a multiple group first",
          [](F& f) { return f.grid("M", { "r" }, { choiceGroup("multiple", { "a" }) }); },
          "Q7_A", { "QH:Q7_A", "QX:multiple", "QB:M\\nr", "QT:1", "CC:1", "CL:a" }, { "Q7_A" } },
        { "the destination on the last row of a last group a row at a time",
          [](F& f) {
              // The destination belongs to the matrix as a whole, so it may stand only on the
              // block written last. Here that is Q7_B_2; on Q7_B_1 it would skip row r2.
              auto m = f.grid("M", { "r1", "r2" }, { textGroup(), F::perRow("single", { "a", "b" }) });
              m->Properties()->Destination = "End";
              return m;
          },
          "Q7_A",
          QStringList { "QH:Q7_A", "QX:text", "QB:M", "QL:0", "TC:2", "TL:r1", "TX:text", "TL:r2", "TX:text",
                        "QH:Q7_B_1", "QX:single", "QB:M\\nr1", "QA:radio", "QP:0" } + abChoices
              + QStringList { "QH:Q7_B_2", "QX:single", "QD:End", "QB:M\\nr2", "QA:radio", "QP:0" } + abChoices,
          { "Q7_A", "Q7_B_1", "Q7_B_2" } },
        { "the destination on a last group of one block",
          [](F& f) {
              // Question 9 must exist for the destination "9" to be written as QD:Q9. The multiple
              // group writes two blocks under the same key Q7_A, told apart by QT:1 and QT:2, and
              // the destination waits for the text group's single block.
              f.plainOne("9");
              auto m = f.grid("M", { "r1", "r2" }, { choiceGroup("multiple", { "a" }), textGroup() });
              m->Properties()->Destination = "9";
              return m;
          },
          "Q7_A",
          { "QH:Q7_A", "QX:multiple", "QB:M\\nr1", "QT:1", "CC:1", "CL:a", "QH:Q7_A", "QX:multiple", "QB:M\\nr2",
            "QT:2", "CC:1", "CL:a", "QH:Q7_B", "QX:text", "QD:Q9", "QB:M", "QL:0", "TC:2", "TL:r1", "TX:text", "TL:r2",
            "TX:text" },
          { "Q7_A", "Q7_A", "Q7_B" } },
        { "a text group of three rows, required, with trimmed rows and a layout",
          [](F& f) {
              // The group's layout goes into QL:, here 1, against QL:0 in the next case where it
              // is not set. The markup and the outer spaces of the first row are gone in TL:One.
              auto g = textGroup();
              g->setLayout(1);
              auto m = f.grid("M", { " <b>One</b> ", "Two", "Three" }, { g });
              m->Properties()->setRequiredFlag(true);
              return m;
          },
          "Q7_A",
          { "QH:Q7_A", "QX:text", "QB:M", "QL:1", "TC:3", "TL:One", "TX:text", "TR:", "TL:Two", "TX:text", "TR:",
            "TL:Three", "TX:text", "TR:" },
          { "Q7_A" } },
        { "a text group of three rows, not required",
          [](F& f) { return f.grid("M", { "One", "Two", "Three" }, { textGroup() }); },
          "Q7_A",
          { "QH:Q7_A", "QX:text", "QB:M", "QL:0", "TC:3", "TL:One", "TX:text", "TL:Two", "TX:text", "TL:Three",
            "TX:text" },
          { "Q7_A" } },
        { "ranked: only the single group on one screen, and no preselection there",
          [](F& f) {
              // Both single groups preselect choice 2, but only the one written a row at a time
              // has QP:2.
              auto same = choiceGroup("single", { "a", "b" });
              same->SetPreselection(int16_t(2));
              auto rowWise = F::perRow("single", { "a", "b" });
              rowWise->SetPreselection(int16_t(2));
              auto m = f.grid("M", { "r" }, { same, rowWise, choiceGroup("multiple", { "c" }) });
              // Validation and caption belong to the matrix, yet QV: and QN: appear in the first
              // group's block alone. The required mark reaches both single groups as QR: and is
              // absent from the multiple group.
              m->Properties()->Validation = "ranked";
              m->Properties()->setListCaption("Pick");
              m->Properties()->setRequiredFlag(true);
              return m;
          },
          "Q7_A",
          QStringList { "QH:Q7_A", "QX:single", "QB:M", "QV:ranked", "QN:Pick", "QR:", "TC:1", "TL:r" } + abChoices
              + QStringList { "QH:Q7_B_1", "QX:single", "QB:M\\nr", "QA:radio", "QP:2", "QR:" } + abChoices
              + QStringList { "QH:Q7_C", "QX:multiple", "QB:M\\nr", "QT:1", "CC:1", "CL:c" },
          { "Q7_A", "Q7_B_1", "Q7_C" } },
        { "a multiple group of three rows in a required matrix",
          [](F& f) {
              // Items are counted from 1, so a and c are preselected, and each gets a CP: line
              // straight after its label. The choices are repeated in full for all three rows, and
              // the required flag adds no line.
              auto g = choiceGroup("multiple", { "a", "b", "c" });
              g->Choices()->Item(1)->Preselected = true;
              g->Choices()->Item(3)->Preselected = true;
              auto m = f.grid("M", { "r1", "r2", "r3" }, { g });
              m->Properties()->setRequiredFlag(true);
              return m;
          },
          "Q7_A",
          { "QH:Q7_A", "QX:multiple", "QB:M\\nr1", "QT:1", "CC:3", "CL:a", "CP:", "CL:b", "CL:c", "CP:",
            "QH:Q7_A", "QX:multiple", "QB:M\\nr2", "QT:2", "CC:3", "CL:a", "CP:", "CL:b", "CL:c", "CP:",
            "QH:Q7_A", "QX:multiple", "QB:M\\nr3", "QT:3", "CC:3", "CL:a", "CP:", "CL:b", "CL:c", "CP:" },
          { "Q7_A", "Q7_A", "Q7_A" } },
        { "stored values, a stored 0 at position 3, and a drop-down box",
          [](F& f) {
              // Only the first choice is given a stored value, so it is written as CB:9. The other
              // two fall back to their positions, CB:2 and CB:3.
              auto g = F::perRow("single", { "a", "b", "c" });
              g->Choices()->Item(1)->setDbValue(9);
              g->setAppearance("combobox");
              return f.grid("M", { "r" }, { g });
          },
          "Q7_A_1",
          { "QH:Q7_A_1", "QX:single", "QB:M\\nr", "QA:combobox", "QP:0", "CC:3", "CL:a", "CB:9", "CL:b", "CB:2",
            "CL:c", "CB:3" },
          { "Q7_A_1" } },
        { "categories after the text, trimmed and made plain, and an empty one",
          [](F& f) {
              // The picture mark drops out of the text, and the category loses its markup, outer
              // spaces and line end: "Rate us" and "Taste&smell" are joined with nothing between.
              // The row keeps its trailing space here, as "r ", unlike a row of a text group.
              return f.grid("Rate [IMAGE]us", { "<i>r</i> " },
                  { titled(choiceGroup("single", { "a", "b" }), "  <b>Taste</b>&amp;smell \r\n"),
                    F::perRow("single", { "a", "b" }) });
          },
          "Q7_A",
          QStringList { "QH:Q7_A", "QX:single", "QB:Rate usTaste&smell", "QN:(Click here to choose)", "TC:1",
                        "TL:r " } + abChoices
              + QStringList { "QH:Q7_B_1", "QX:single", "QB:Rate us\\nr ", "QA:radio", "QP:0" } + abChoices,
          { "Q7_A", "Q7_B_1" } },
        { "no rows: TC:0, and a group a row at a time writes nothing and leaves the waiting block",
          [](F& f) { return f.grid("M", {}, { F::perRow("single", { "a", "b" }), textGroup() }); },
          "Q7_B", { "QH:Q7_B", "QX:text", "QB:M", "QL:0", "TC:0" }, { "Q7_B" } },
        { "a matrix without column groups", [](F& f) { return f.grid("M", { "r" }, {}); }, "%NQ%", {}, {} },
        { "piped answers of earlier blocks, in the text and in a row",
          [](F& f) { return f.grid("About %Q1%", { "%Q1_2% and %Q7_A%" }, { F::perRow("single", { "a", "b" }) }); },
          "Q7_A_1",
          QStringList { "QH:Q7_A_1", "QX:single", "QB:About %Q1%\\n%Q1_2% and %Q7_A%", "QM:1", "QA:radio", "QP:0" }
              + abChoices,
          { "Q7_A_1" } },
    };
    // clang-format on
    for (const MatrixCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once, so the loop tears down first. The SetUp
        // of the last case is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        // Question 1 comes before the matrix, which makes "%Q1%" in the piped case an answer from
        // an earlier question.
        plainOne("1");
        const std::shared_ptr<QMatrix> m = c.build(*this);
        const Written w = writeAfterWaitingBlock(*m);
        // The whole text is compared, so an extra line fails a case just as a missing one does.
        EXPECT_EQ(w.text, lines(QStringList { "QH:Q1", "QD:" + c.waitingGoesTo } + c.lines));
        EXPECT_EQ(w.keys, c.keys);
        EXPECT_EQ(w.textBlocks, 0) << "a matrix writes no text block";
    }
}

// Every row block lists the glossary terms and pictures of its own texts, each once. A term is a
// word at the end of the matrix's text and at the start of a row, although the block's text joins
// them to the heading and to "\n".
TEST_F(HandheldMatrixLines, ListsTheGlossaryTermsAndPicturesOfEachBlock)
{
    doc().Properties()->UseGlossary = true;
    Glossary glossary;
    // Indexes start at 1 and follow the list: cat 1, dog 2, bird 3, fish 4. These are the numbers
    // the QG: lines show.
    int index = 0;
    for (const char* term : { "cat", "dog", "bird", "fish" }) {
        auto item = std::make_shared<GlossaryItem>();
        item->Term = QLatin1String(term);
        item->Index = ++index;
        glossary.AddItem(item);
    }
    auto many = choiceGroup("multiple", { "fish" });
    many->setCategory("Pets" + kTag().arg("c.gif"));
    // Row dog gives 1|2|4: cat from the text, dog from the row, fish from the choice. Row bird
    // gives 1|3|4 and has no row1.gif. The text group holds both rows but not the choice, so it
    // gives 1|2|3 and leaves out c.gif.
    auto m = grid("A cat" + kTag().arg("body.gif"), { "dog" + kTag().arg("row1.gif"), "bird" },
        { many, titled(textGroup(), "Why") });
    const Written w = writeAfterWaitingBlock(*m, glossary);
    EXPECT_EQ(w.text,
        lines({ "QH:Q1", "QD:Q7_A", "QH:Q7_A", "QX:multiple", "QB:A catPets\\ndog", "QT:1", "CC:1", "CL:fish",
            "QG:1|2|4", "QI:body.gif|c.gif|row1.gif", "QH:Q7_A", "QX:multiple", "QB:A catPets\\nbird", "QT:2", "CC:1",
            "CL:fish", "QG:1|3|4", "QI:body.gif|c.gif", "QH:Q7_B", "QX:text", "QB:A catWhy", "QL:0", "TC:2", "TL:dog",
            "TX:text", "TL:bird", "TX:text", "QG:1|2|3", "QI:body.gif|row1.gif" }));

    // The same matrix and glossary are written again, so the setting alone accounts for the
    // missing QG: lines.
    doc().Properties()->UseGlossary = false;
    const Written off = writeAfterWaitingBlock(*m, glossary);
    EXPECT_FALSE(off.text.contains("QG:")) << off.text.toStdString();
}

// A column group that cannot write its blocks is reported under its own name and adds no key.
TEST_F(HandheldMatrixLines, AGroupWithoutItsMatrixIsReported)
{
    // The group is never added to a matrix, so it has no text or rows to write from.
    auto stray = choiceGroup("single", { "a" });
    stray->setTableIndex(1);
    CoreStringBuilder block;
    Glossary glossary;
    CoreCollection images;
    CoreCollection keys;
    int textBlocks = 0;
    const QString reports
        = ModelTest::reportsOf([&] { stray->GenerateDuduviDuzir(block, glossary, images, keys, textBlocks, true); });
    EXPECT_TRUE(reports.contains("'ChoiceTable.GenerateDuduviDuzir'")) << reports.toStdString();
    // Nothing half-written may stay behind: a key without its block would shift the positions of
    // the blocks that follow in the form index.
    EXPECT_EQ(block.Text(), "");
    EXPECT_EQ(keys.Count(), 0);
}

// A whole survey of every kind of element, read from its questionnaire file: a text block, the four
// single questions, a matrix of a text group, a single group on one screen and a multiple group, a
// skip rule checked after the matrix on two of its cells, a glossary and pictures. The designer's
// tests save the same file as a handheld survey and compare it with the same golden file.
TEST_F(HandheldMatrixLines, WritesAWholeSurveyAsItsGoldenFile)
{
    // The file reader makes the answer classes through the registry; what it held is put back.
    struct Registered {
        // The initialisers run before the body, so they take what was registered earlier, and only
        // then are the answer classes put in place.
        Registered()
            : images(QuestionRegistry::imageMaker())
            , parts(QuestionRegistry::answerParts())
        {
            registerAnswerClasses();
        }
        // Runs on every way out of the test, also when an ASSERT below returns early, so later
        // tests find the registry as it was.
        ~Registered()
        {
            QuestionRegistry::registerImage(images);
            QuestionRegistry::registerAnswerParts(parts);
        }
        QuestionRegistry::ImageMaker images;
        AnswerParts parts;
    } registered;
    const QString data = QStringLiteral(QUORVEX_TEST_DATA_DIR "/");
    auto survey = std::make_shared<Questionnaire>(ModelTest::testServices());
    ASSERT_TRUE(survey->XmlLoad(prompts(), data + "whole-survey.que"));
    survey->Properties()->GlossaryPath = data + "whole-survey.gls";
    // Writing needs both the loaded survey and the glossary path set above, so a failure here ends
    // the test before the files are compared.
    ASSERT_TRUE(GenFieldtally(*survey, path("whole.pml"), prompts()));
    // Latin-1 turns each byte into one character, so line ends and accented letters count in the
    // comparison, and a mismatch is shown as readable text.
    EXPECT_EQ(
        QString::fromLatin1(readBytes(path("whole.pml"))), QString::fromLatin1(readBytes(data + "whole-survey.pml")));
}
