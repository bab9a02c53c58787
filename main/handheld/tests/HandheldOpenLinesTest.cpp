// The handheld blocks of essay and fill-in questions, as each question writes them (the lines
// with their destination keys still open, the keys they add and the text blocks they count), and
// the bar-code loop of the scanner handheld variant, in the blocks and in the whole file.
#include "HandheldTestSupport.h"

#include "answers/InputType.h"
#include "appenv/ApplicationData.h"
#include "handheld/Fieldtally.h"
#include "model/HandheldFormIndex.h"

#include <functional>

using namespace HandheldTest;

namespace {

// Checks what essays and fill-ins write for the handheld, from single blocks up to whole files,
// including the bar-code loop of the scanner variant. The helpers put question 5 on the
// questionnaire with input types from a small table, the tests adjust its properties, and the
// written lines, keys and text-block count are compared with the expected ones. The variant is a
// switch in the shared application data, so the fixture saves it on the way in and restores it on
// the way out. Tests that turn it on do so after the questions are made.
class HandheldOpenLines : public HandheldFixture {
protected:
    void SetUp() override
    {
        // Comes first because the input types are stored on the questionnaire that the base
        // fixture provides.
        HandheldFixture::SetUp();
        // The program's own types, and one the questionnaire defines ("zip").
        auto types = std::make_shared<InputTypeManager>();
        // The two numeric types carry a field code, N or F, and the text types carry none. The
        // type "zip" is there to show a type outside the program's own being written as TX:text.
        types->XmlLoad(AnswersTest::parse(mTypesXml,
            "<Types><Category name=\"Text\">"
            "<InputType xmltype=\"text\" description=\"Text\" expression=\"\"/>"
            "<InputType xmltype=\"email\" description=\"E-mail\" expression=\"\"/>"
            "<InputType xmltype=\"bar code\" description=\"Bar code\" expression=\"\"/>"
            "<InputType xmltype=\"zip\" description=\"Zip code\" expression=\"\"/>"
            "</Category><Category name=\"Numbers\">"
            "<InputType xmltype=\"int\" description=\"Whole number\" expression=\"\" fieldcode=\"N\"/>"
            "<InputType xmltype=\"float\" description=\"Number\" expression=\"\" fieldcode=\"F\"/>"
            "</Category></Types>"));
        // Has to be in place before a fill-in is built, since fill() looks its types up here by
        // name.
        doc().setInputTypes(types);
        // The switch is shared by the whole program, so its value is kept for TearDown.
        mRdcBefore = appData().IsDOZedoridRDC;
    }
    void TearDown() override
    {
        // Without this, a test that turned the variant on would leave it on for the tests after
        // it.
        appData().IsDOZedoridRDC = mRdcBefore;
        HandheldFixture::TearDown();
    }

public:
    // Fill-in 5 with the text, its fields labelled in order and of the types given ("text" when
    // the list is shorter).
    std::shared_ptr<QFillIn> fill(const QString& body, const QStringList& labels, const QStringList& types = {})
    {
        // The fields come from the labels, one for each, so an empty list makes a fill-in with no
        // fields.
        auto q = fillIn(labels);
        q->setBody(body);
        // Fields are counted from 1 and the list of types from 0. With two labels and the types {
        // "int" }, field 1 takes types.at(0) and field 2 becomes "text".
        for (int n = 1; n <= labels.size(); ++n)
            q->Field(n)->setInputType(doc().InputTypes()->Item(n <= types.size() ? types.at(n - 1) : "text"));
        doc().AddQuestion(q);
        return q;
    }
    std::shared_ptr<QEssay> essay(const QString& body)
    {
        // Uses heading 5, as fill() does, so a test that needs both must give one of them another
        // heading.
        auto q = make<QEssay>("textarea");
        q->setHeading("5");
        q->setBody(body);
        doc().AddQuestion(q);
        return q;
    }
    // A scanner "Bar code" question 5 with the text and fields of the types.
    std::shared_ptr<QFillIn> barCodes(const QString& body, const QStringList& types)
    {
        // One label per type, f1, f2 and so on, so the number of types decides the number of
        // fields.
        QStringList labels;
        for (int n = 1; n <= types.size(); ++n)
            labels << QStringLiteral("f%1").arg(n);
        auto q = fill(body, labels, types);
        // This value makes the question a candidate for the loop. With 0, the same bar-code field
        // is written as a plain fill-in even in the scanner variant.
        q->Properties()->ACQuestionType = 1;
        return q;
    }

private:
    // A member and not a local, so the parsed document lives as long as the fixture whose types
    // were read from it.
    XmlDocument mTypesXml;
    bool mRdcBefore = false;
};

// One row of the tables below. The question is made by a function because every case needs it on a
// questionnaire of its own.
struct OpenCase {
    const char* name;
    std::function<std::shared_ptr<QuestionCore>(HandheldOpenLines&)> build;
    QString waitingGoesTo; // what the waiting block's "%NQ%" becomes
    QStringList lines; // the question's blocks
    QStringList keys;
    // How many text blocks the question adds to the running count, not the total. The table of
    // essays and fill-ins leaves it out and expects 0.
    int textBlocks = 0;
    // The value given to the variant switch before writing. Only the bar-code table reads it.
    bool scannerHandheld = false;
};

// The line written when a question has no caption of its own. The fill-ins here have it, loops
// included, and the essays do not.
const QString kCaption = QStringLiteral("QN:(Click here to choose)");

} // namespace

// The worked example: one whole-number field with a range.
TEST_F(HandheldOpenLines, WritesTheWorkedExampleAndFillsTheFormIndex)
{
    // A single whole-number field. The check is made of three parts, written as TV:range, TN:18
    // and TM:99.
    auto q = fill("Your age?", { "Age" }, { "int" });
    q->Field(1)->Validation = "range";
    q->Field(1)->Minimum = "18";
    q->Field(1)->Maximum = "99";
    const Written w = writeAfterWaitingBlock(*q);
    // The one field gives QL:1 and TC:1. There is no TR: because the field is not required, and
    // the waiting block now points to Q5.
    EXPECT_EQ(w.text,
        lines({ "QH:Q1", "QD:Q5", "QH:Q5", "QX:text", "QB:Your age?", "QN:(Click here to choose)", "QL:1", "TC:1",
            "TL:Age", "TX:int", "TV:range", "TN:18", "TM:99" }));
    EXPECT_EQ(w.keys, QStringList({ "Q5" }));
    EXPECT_EQ(w.textBlocks, 0);
}

// A hidden question writes no lines, adds no key and leaves "%NQ%" open. Otherwise each question
// here is one block with the one key Q5, however many fields it has.
TEST_F(HandheldOpenLines, WritesTheBlockOfEachEssayAndFillIn)
{
    using F = HandheldOpenLines;
    // Makes the one-field question for the limit cases. A check that cannot hold is dropped whole:
    // 10 to 5 leaves just TX:text, without even the usual TM:255. A limit may name an earlier
    // answer, so "%Q1%" becomes TN:1 and "%Q1_2%" becomes TM:1_2. If the question named comes
    // later or is hidden, TV:, TN: and TM: all go. Accepted numbers stay as typed, such as 10.0.
    const auto limits
        = [](F& f, const QString& type, const QString& validation, const QString& minimum, const QString& maximum) {
              auto q = f.fill("Q", { "n" }, { type });
              q->Field(1)->Validation = validation;
              q->Field(1)->Minimum = minimum;
              q->Field(1)->Maximum = maximum;
              return q;
          };
    // The lines the one-field cases share, up to the field's label. What a case adds is the type
    // and whatever follows it.
    const QStringList head { "QH:Q5", "QX:text", "QB:Q", kCaption, "QL:1", "TC:1", "TL:n" };
    // clang-format off
    const OpenCase cases[] = {
        { "a hidden essay", [](F& f) { auto q = f.essay("Why?"); q->Properties()->HideQuestion = true; return q; }, "%NQ%", {}, {} },
        { "a hidden fill-in",
          [](F& f) { auto q = f.fill("Name?", { "n" }); q->Properties()->HideQuestion = true; return q; }, "%NQ%", {}, {} },
        { "an essay with an empty preselection, not required", [](F& f) { return f.essay("Why?"); },
          "Q5", { "QH:Q5", "QX:textarea", "QB:Why?", "QP:" }, { "Q5" } },
        { "an essay with a destination, a preselection, the required mark and a piped answer",
          [](F& f) {
              // The picture mark and the outer spaces go, but the code of the piped answer stays
              // in QB: and brings a QM: line with it.
              auto q = f.essay(" Why [Image]%Q1%? ");
              q->Properties()->Destination = "End";
              // An essay writes QP: even when this is empty, as the case before shows.
              q->Properties()->Preselection = "Because";
              q->Properties()->setRequiredFlag(true);
              return q;
          },
          "Q5", { "QH:Q5", "QX:textarea", "QD:End", "QB:Why %Q1%?", "QM:1", "QP:Because", "QR:" }, { "Q5" } },
        { "one field: QL:1 whatever the layout",
          [](F& f) { auto q = f.fill("Name?", { "n" }); q->Properties()->Layout = 2; return q; },
          "Q5", { "QH:Q5", "QX:text", "QB:Name?", kCaption, "QL:1", "TC:1", "TL:n", "TX:text", "TM:255" }, { "Q5" } },
        { "two fields of layout 0, a destination, a preselection and the required mark",
          [](F& f) {
              // Question 9 has to be on the questionnaire for the destination to become QD:Q9.
              f.plainOne("9");
              auto q = f.fill("Size?", { "w", "h" }, { "int", "float" });
              q->Properties()->Destination = "9";
              // Preselection and required mark belong to single fields here: TP:3 follows w, TR:
              // follows h, and the block has no QR: line.
              q->Field(1)->Preselection = "3";
              q->Field(2)->Required = true;
              return q;
          },
          "Q5",
          { "QH:Q5", "QX:text", "QD:Q9", "QB:Size?", kCaption, "QL:0", "TC:2", "TL:w", "TX:int", "TP:3", "TL:h",
            "TX:float", "TR:" },
          { "Q5" } },
        { "no fields: the layout", [](F& f) { auto q = f.fill("Nothing", {}); q->Properties()->Layout = 1; return q; },
          "Q5", { "QH:Q5", "QX:text", "QB:Nothing", kCaption, "QL:1", "TC:0" }, { "Q5" } },
        { "an allocation with an empty total",
          [](F& f) {
              auto q = f.fill("Split", { "a", "b" }, { "int", "int" });
              // Adds QV:allocation to the block. No total is set, and QF: is still written, with
              // nothing after it.
              q->Properties()->Validation = "allocation";
              q->Properties()->Layout = 1;
              return q;
          },
          "Q5",
          { "QH:Q5", "QX:text", "QB:Split", kCaption, "QL:1", "QV:allocation", "QF:", "TC:2", "TL:a", "TX:int", "TL:b",
            "TX:int" },
          { "Q5" } },
        { "the program's types by name, and a type of the questionnaire as text",
          [](F& f) { return f.fill("Q", { "a", "b", "c" }, { "email", "bar code", "zip" }); },
          "Q5",
          { "QH:Q5", "QX:text", "QB:Q", kCaption, "QL:0", "TC:3", "TL:a", "TX:email", "TM:255", "TL:b", "TX:bar code",
            "TM:255", "TL:c", "TX:text", "TM:255" },
          { "Q5" } },
        { "a field stored as a number",
          [](F& f) {
              // Starts without fields because this one has to come from XML: its type is the
              // stored word "number", which is not among the types fill() can look up.
              auto q = f.fill("Q", {});
              XmlDocument xml;
              auto field = std::make_shared<TextResponse>();
              field->XmlLoad(AnswersTest::parse(xml, "<TextField xmltype=\"number\">n</TextField>"), &f.doc());
              auto fields = std::make_shared<CoreCollection>();
              fields->Add(QVariant::fromValue(field));
              // Replaces the question's fields with the loaded one, after the question was added
              // to the questionnaire. It is written as TX:float.
              q->setTopics(fields);
              return q;
          },
          "Q5", head + QStringList { "TX:float" }, { "Q5" } },
        { "a range of 10 to 5", [&](F& f) { return limits(f, "text", "range", "10", "5"); },
          "Q5", head + QStringList { "TX:text" }, { "Q5" } },
        { "a range of 5 to 10", [&](F& f) { return limits(f, "int", "range", "5", "10.0"); },
          "Q5", head + QStringList { "TX:int", "TV:range", "TN:5", "TM:10.0" }, { "Q5" } },
        { "a minimum length without a maximum", [&](F& f) { return limits(f, "text", "chrmin", "3", ""); },
          "Q5", head + QStringList { "TX:text" }, { "Q5" } },
        { "a minimum from an earlier question's field",
          [&](F& f) { return limits(f, "int", "range", "%Q1%", "100"); },
          "Q5", head + QStringList { "TX:int", "TV:range", "TN:1", "TM:100" }, { "Q5" } },
        { "a maximum from a field of an earlier question",
          [&](F& f) { return limits(f, "int", "range", "0", "%Q1_2%"); },
          "Q5", head + QStringList { "TX:int", "TV:range", "TN:0", "TM:1_2" }, { "Q5" } },
        { "a minimum from a later question",
          [&](F& f) { auto q = limits(f, "int", "range", "%Q3%", "100"); f.plainOne("3"); return q; },
          "Q5", head + QStringList { "TX:int" }, { "Q5" } },
        { "a minimum from a hidden question",
          [&](F& f) { f.plainOne("3")->Properties()->HideQuestion = true; return limits(f, "int", "range", "%Q3%", "100"); },
          "Q5", head + QStringList { "TX:int" }, { "Q5" } },
        { "the longest text: 255 for empty, 0 and 300, else the number the maximum begins with",
          [](F& f) {
              auto q = f.fill("Q", { "a", "b", "c", "d", "e" });
              // Empty, 0 and 300 all give TM:255, so 255 is both the default and the ceiling. 40
              // is kept, and "12 characters" gives 12, from the digits it starts with.
              const QStringList maxima { "", "0", "300", "40", "12 characters" };
              for (int n = 1; n <= 5; ++n)
                  q->Field(n)->Maximum = maxima.at(n - 1);
              return q;
          },
          "Q5",
          { "QH:Q5", "QX:text", "QB:Q", kCaption, "QL:0", "TC:5", "TL:a", "TX:text", "TM:255", "TL:b", "TX:text", "TM:255",
            "TL:c", "TX:text", "TM:255", "TL:d", "TX:text", "TM:40", "TL:e", "TX:text", "TM:12" },
          { "Q5" } },
        { "a numeric field without a check", [&](F& f) { return limits(f, "float", "", "0", "40"); },
          "Q5", head + QStringList { "TX:float" }, { "Q5" } },
        { "a drop-down list: its entries and no limit or length",
          [](F& f) {
              // The list is read from a file, so the case puts one where the program looks for it.
              // The field names it without the extension.
              const QString dir = appData().AutoDropdownDir;
              QDir().mkpath(dir);
              TestEnv::writeBytes(dir + "fruit.txt", AnswersTest::fixtureBytes("fruit.txt"));
              auto q = f.fill("Q", { "n" });
              q->Field(1)->DropdownFile = "fruit";
              // A range that would be written for an ordinary field, set to show that the list
              // wins: TA: follows the type, and there is no TV:, TN: or TM:.
              q->Field(1)->Validation = "range";
              q->Field(1)->Minimum = "1";
              q->Field(1)->Maximum = "40";
              return q;
          },
          "Q5", head + QStringList { "TX:text", "TA:A=Apple|B|C" }, { "Q5" } },
    };
    // clang-format on
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the SetUp already run by the framework or by the case before, so each case starts
        // with an empty questionnaire and the framework's TearDown closes the last one.
        TearDown();
        SetUp();
        // Added before the question under test, so limits and piped answers that name Q1 refer to
        // an earlier question.
        plainOne("1");
        const std::shared_ptr<QuestionCore> q = c.build(*this);
        const Written w = writeAfterWaitingBlock(*q);
        EXPECT_EQ(w.text, lines(QStringList { "QH:Q1", "QD:" + c.waitingGoesTo } + c.lines));
        EXPECT_EQ(w.keys, c.keys);
        // Essays and fill-ins are not text blocks, so the count stays at its start.
        EXPECT_EQ(w.textBlocks, 0);
    }
}

// In the scanner handheld variant a bar-code question is a loop: its text on a screen of its own
// (when it has text), then the loop block; its fields are named from the loop block.
TEST_F(HandheldOpenLines, WritesABarCodeLoopInTheScannerHandheldVariant)
{
    using F = HandheldOpenLines;
    // The fields are written alike in a loop and in a plain fill-in. The whole numbers get no
    // length, while the bar code, being text, gets TM:255.
    const QStringList loopFields { "TC:3", "TL:f1", "TX:int", "TL:f2", "TX:int", "TL:f3", "TX:bar code", "TM:255" };
    // clang-format off
    const struct {
        // Pairs a case with the place of its second field, which depends on how many blocks the
        // question wrote before its fields.
        OpenCase block;
        const char* field2; // the place of the question's second field in the form
    } cases[] = {
        { { "with text",
            [](F& f) { return f.barCodes("Scan [image]them", { "int", "int", "bar code" }); },
            "Q5",
            QStringList { "QH:Instructions", "QX:textblock", "QB:Scan them", "QH:Q5", "QX:acnloop", kCaption } + loopFields,
            { "Q5", "Q5" }, 1, true },
          "3_2" },
        { { "with a destination and pictures only",
            [](F& f) {
                // Once the marks are taken out no text is left, so there is no instructions block
                // and Q5 is added once. The picture moves to the loop block as QI:scan.gif, and
                // the destination stands there too.
                auto q = f.barCodes(" [IMAGE]" + kTag().arg("scan.gif"), { "int", "int", "bar code" });
                q->Properties()->Destination = "End";
                return q;
            },
            "Q5",
            QStringList { "QH:Q5", "QX:acnloop", "QD:End", kCaption } + loopFields + QStringList { "QI:scan.gif" },
            { "Q5" }, 0, true },
          "2_2" },
        { { "a bar code after five whole numbers is no loop",
            [](F& f) { return f.barCodes("Scan", { "int", "int", "int", "int", "int", "bar code" }); },
            "Q5",
            { "QH:Q5", "QX:text", "QB:Scan", kCaption, "QL:0", "TC:6", "TL:f1", "TX:int", "TL:f2", "TX:int", "TL:f3",
              "TX:int", "TL:f4", "TX:int", "TL:f5", "TX:int", "TL:f6", "TX:bar code", "TM:255" },
            { "Q5" }, 0, true },
          "2_2" },
        { { "a text field before the bar code is no loop",
            [](F& f) { return f.barCodes("Scan", { "int", "text", "bar code" }); },
            "Q5",
            { "QH:Q5", "QX:text", "QB:Scan", kCaption, "QL:0", "TC:3", "TL:f1", "TX:int", "TL:f2", "TX:text", "TM:255",
              "TL:f3", "TX:bar code", "TM:255" },
            { "Q5" }, 0, true },
          "2_2" },
        { { "a fill-in of another scanner kind is no loop",
            [](F& f) { auto q = f.barCodes("Scan", { "bar code" }); q->Properties()->ACQuestionType = 0; return q; },
            "Q5", { "QH:Q5", "QX:text", "QB:Scan", kCaption, "QL:1", "TC:1", "TL:f1", "TX:bar code", "TM:255" },
            { "Q5" }, 0, true },
          "2_2" },
        { { "outside the variant, the fill-in's own block",
            [](F& f) { return f.barCodes("Scan them", { "int", "int", "bar code" }); },
            "Q5", QStringList { "QH:Q5", "QX:text", "QB:Scan them", kCaption, "QL:0" } + loopFields, { "Q5" }, 0, false },
          "2_2" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block.name);
        TearDown();
        SetUp();
        plainOne("1");
        const std::shared_ptr<QuestionCore> q = c.block.build(*this);
        // Switched after the questions are made, which would start required in the variant.
        appData().IsDOZedoridRDC = c.block.scannerHandheld;
        // The pieces are set up by hand because this test needs the key collection itself, to
        // build the form index from it, and a text-block count that does not start at 0.
        CoreStringBuilder block;
        block.AppendLine(QStringLiteral("QH:Q1"));
        block.AppendLine(QStringLiteral("QD:%NQ%"));
        Glossary glossary;
        CoreCollection images;
        CoreCollection keys;
        // Stands for the waiting block, so question 5 starts at position 2 as it would in a file.
        keys.Add(QStringLiteral("Q1"));
        // Starting at 2 shows that the question adds to the count it is given and does not
        // overwrite it.
        int textBlocks = 2;
        q->GenerateDuduviDuzir(block, glossary, images, keys, textBlocks);
        EXPECT_EQ(block.Text(), lines(QStringList { "QH:Q1", "QD:" + c.block.waitingGoesTo } + c.block.lines));
        // Skips the key put in above, leaving those the question added.
        EXPECT_EQ(keys.toStringList().mid(1), c.block.keys);
        EXPECT_EQ(textBlocks, 2 + c.block.textBlocks);
        const HandheldFormIndex index(keys);
        // With text the keys are Q1, Q5, Q5: the instructions are block 2 and the loop is block 3,
        // so the second field is at 3_2. Without an instructions block it is at 2_2.
        EXPECT_EQ(index.MFIndexedHeading(doc(), "Q5_2"), QString::fromLatin1(c.field2));
        EXPECT_EQ(index.IndexOf("Q5"), 2) << "the question's key names its first block";
    }
}

// In the whole file: a destination and a waiting block go to the loop's instructions block, and a
// rule on its field names the loop block.
TEST_F(HandheldOpenLines, ABarCodeLoopInTheWholeFile)
{
    auto first = one("1", "Start", { "A", "B" });
    first->Properties()->Destination = "5";
    // Choice A asks for more detail in a block of its own, Q1Specified_1. It becomes block 2,
    // which is why A has CD:2.
    specify(*first, 1);
    // Writes two blocks, the instructions as block 3 and the loop as block 4.
    barCodes("Scan", { "bar code" });
    textBlock("Thanks");
    // The field is named by question, Q5_1, and must come out as 4_1, the loop block and its first
    // field. The destination "End" is written as BD:-1.
    rule("1", "End", { criterion("Q5_1", BranchCriteria::Equals, "x") });
    // Turned on only now, since questions made while the variant is on would start required and
    // add lines the expected file does not have.
    appData().IsDOZedoridRDC = true;
    const QString file = path("loop.pml");
    ASSERT_TRUE(GenFieldtally(doc(), file, prompts()));
    // QC:5 counts question 1, its detail block, the instructions, the loop and the closing text.
    // The destination "5" and the detail block both lead to 3, so the text to be scanned is shown
    // before the loop.
    EXPECT_EQ(QString::fromLatin1(readBytes(file)),
        QString::fromLatin1(fileBytes(QStringList { "SV:6.0", "SI:P", "ST:Handheld Survey", "QC:5", "QH:Q1",
            "QX:single", "QD:3", "QB:Start", kCaption, "QA:radio", "QL:0", "CC:2", "CL:A", "CB:1", "CD:2", "CL:B",
            "CB:2", "QH:Q1Specified_1", "QX:textarea", "QD:3", "QB:Please provide more information about:A",
            "QH:Instructions", "QX:textblock", "QB:Scan", "QH:Q5", "QX:acnloop", kCaption, "TC:1", "TL:f1",
            "TX:bar code", "TM:255", "QH:Instructions", "QX:textblock", "QB:Thanks", "BC:1", "BP:1", "BD:-1",
            "BE:4_1|Q|x|==", "ET:Survey Complete.", "EX:Thank you for completing this survey.",
            "VR:", "VM:", "VX:", "VC:", "VS:", "VE:", "VL:", "VI:", "VF:", "VG:", "VO:" })));
}

// Texts typed with line ends, codes of the file and markup: each stays the value of its own line,
// with its line ends as "\n", and nothing in it is read as a destination of its own.
TEST_F(HandheldOpenLines, KeepsEveryTypedTextInsideItsOwnLine)
{
    // The second line looks like a destination. Written with a real line end it would become one,
    // so the pair must come out as the two characters "\n" inside QB:.
    auto why = essay("Why?\r\nQD:End");
    // A lone carriage return counts as a line end too.
    why->Properties()->Preselection = "one\rtwo";
    // Here the line end and the tags are typed as character references. They are decoded first, so
    // the line end becomes "\n" and the tag is removed, while the bar and the percent sign stay in
    // the label.
    auto size = fill("Size&#13;&#10;CD:Q5", { "w\nQH:Q9", "&lt;b&gt;h | 50%" }, { "int", "text" });
    // fill() gives heading 5, which the essay already has.
    size->setHeading("6");
    size->Field(1)->Preselection = "1\r\n2";
    // The text group trims "Service\n" to TL:Service, while the single group on one screen keeps
    // the end and writes it as "\n".
    auto grid = matrix("7", { "Food\r\nQD:End", "Service\n" });
    // There is no question 99, so the code stays as typed and brings no QM: line.
    grid->setBody("Rate\n%Q99%");
    auto group = MatrixTest::choiceGroup("single", { "Good\r\nCD:End", "Bad" });
    group->setCategory("Score\rnow");
    grid->AddTables(MatrixTest::groups({ MatrixTest::textGroup(), group }));
    doc().AddQuestion(grid);
    one("8", "Last\r\nQD:End", { "A\r\nCD:End" });
    // Five blocks are expected: Q5, Q6, Q7_A, Q7_B and Q8. No question sets a destination, so a
    // line that begins with QD: could only come from typed text that broke out of its own line.
    ASSERT_TRUE(GenFieldtally(doc(), path("typed.pml"), prompts()));
    // clang-format off
    const QStringList expected {
        "SV:6.0", "SI:P", "ST:Handheld Survey", "QC:5",
        "QH:Q5", "QX:textarea", "QB:Why?\\nQD:End", "QP:one\\ntwo",
        "QH:Q6", "QX:text", "QB:Size\\nCD:Q5", kCaption, "QL:0", "TC:2", "TL:w\\nQH:Q9", "TX:int", "TP:1\\n2",
        "TL:h | 50%", "TX:text", "TM:255",
        "QH:Q7_A", "QX:text", "QB:Rate\\n%Q99%", "QL:0", "TC:2", "TL:Food\\nQD:End", "TX:text", "TL:Service",
        "TX:text",
        "QH:Q7_B", "QX:single", "QB:Rate\\n%Q99%Score\\nnow", kCaption, "TC:2", "TL:Food\\nQD:End", "TL:Service\\n",
        "CC:2", "CL:Good\\nCD:End", "CB:1", "CL:Bad", "CB:2",
        "QH:Q8", "QX:single", "QB:Last\\nQD:End", kCaption, "QA:radio", "QL:0", "CC:1", "CL:A\\nCD:End", "CB:1",
        "ET:Survey Complete.", "EX:Thank you for completing this survey.",
        "VR:", "VM:", "VX:", "VC:", "VS:", "VE:", "VL:", "VI:", "VF:", "VG:", "VO:",
    };
    // clang-format on
    EXPECT_EQ(QString::fromLatin1(readBytes(path("typed.pml"))), QString::fromLatin1(fileBytes(expected)));
}
