// The plain-text e-mail survey of the four question classes: the blocks written for the survey
// and for the profile report, the reading of replies, and a profile report read back as a reply.
#include "QuestionsTestSupport.h"
#include "TextReplyImport.h"

#include "host/CoreStringBuilder.h"
#include "host/HostPaths.h"
#include "host/ScriptedPrompter.h"
#include "host/xml/XML_Extensions.h"
#include "model/FieldDictionary.h"
#include "model/tests/ModelTestSupport.h"
#include "testsupport/TestHelpers.h"

#include <functional>

using namespace QuestionsTest;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Builds the empty inside of an answer box, so expected lines show the box width as a number.
QString blanks(int count)
{
    return QString(count, u' ');
}

// The instruction texts as the installation ships them.
TextDictionary shippedInstructions()
{
    ScriptedPrompter prompts;
    // A function that returns a value cannot use the fatal ASSERT checks. A failed load is
    // therefore noted with EXPECT, and the caller gets an empty dictionary.
    const std::optional<TextDictionary> read
        = XML_LoadProperties(prompts, HostPaths::installDataDir() + QStringLiteral("/Settings/email instructions.xml"));
    EXPECT_TRUE(read.has_value());
    return read.value_or(TextDictionary());
}

// The builders give questions whose blocks show markup, box widths and specify fields. The tests
// turn them into text with GenerateText, read replies with ParseTextEmail, or go through both.
class QuestionTextEmail : public QuestionsFixture {
protected:
    // Red, Green and Other, the last with a specify field of size 20.
    std::shared_ptr<QChooseOne> colours()
    {
        auto q = chooseOne({ "Red", "Green", "Other" });
        q->setBody(QStringLiteral("Which <b>colour</b>?"));
        // The text field is what adds a box after the choice and, on reading, an entry named after
        // its position, here Q5Specified_3.
        q->Choices()->Item(3)->TextField = std::make_shared<TextResponse>();
        return q;
    }
    std::shared_ptr<QEssay> essay(const QString& heading)
    {
        auto q = make<QEssay>(QStringLiteral("textarea"));
        q->setHeading(heading);
        return q;
    }
    // A text blank of size 10 with a label in markup, and a numeric blank of size 3.
    std::shared_ptr<QFillIn> nameAndAge()
    {
        // Entity and tags must both be resolved in the mail: the label is expected as "First &
        // last name:".
        auto q = fillIn({ "First &amp; <i>last</i> name", "Age" });
        q->setBody(QStringLiteral("About you"));
        q->Field(1)->Size = 10;
        q->Field(2)->Size = 3;
        q->Field(2)->setInputType(doc().InputTypes()->Item(QStringLiteral("int")));
        return q;
    }

    QString textOf(IPageElement& element, bool profile)
    {
        CoreStringBuilder buffer;
        element.GenerateText(buffer, mInstructions, profile);
        return buffer.Text();
    }

    // Each test runs on a new fixture object, so a test may replace the dictionary without
    // affecting the others.
    TextDictionary mInstructions = shippedInstructions();
};

TEST_F(QuestionTextEmail, TheShippedInstructionsHoldEveryKey)
{
    for (const char* key :
        { "ChooseOne", "ChooseMany", "Essay", "Fillin", "FillinPerTopic", "ChooseOnePerTopic", "ChooseManyPerTopic" })
        EXPECT_FALSE(mInstructions.Item(QString::fromLatin1(key)).isEmpty()) << key;
    // The survey puts the question's validation text in place of %V, or "Choose All That Apply"
    // when it has none.
    EXPECT_TRUE(mInstructions.Item(QStringLiteral("ChooseMany")).contains(QStringLiteral("%V")));
}

// A survey block is heading, question text if there is one, blank line, instruction, blank line,
// boxes and a closing blank line. The profile report leaves out the instruction with its blank
// line and fills in the preselections. Expected texts are built from the shipped instructions, so
// rewording those does not break the cases.
TEST_F(QuestionTextEmail, BlocksOfTheSurveyAndOfTheProfileReport)
{
    const QString oneText = mInstructions.Item(QStringLiteral("ChooseOne"));
    const QString manyText = mInstructions.Item(QStringLiteral("ChooseMany"));
    const QString essayText = mInstructions.Item(QStringLiteral("Essay"));
    const QString fillin = mInstructions.Item(QStringLiteral("Fillin"));
    struct Case {
        const char* what;
        std::function<std::shared_ptr<QuestionBase>()> make;
        bool profile;
        QStringList expected;
    };
    // clang-format off
    const Case cases[] = {
        { "choose-one survey", [&] { return colours(); }, false,
          { "Q. 5", "Which colour?", "", "     " + oneText, "",
            "     (  )  Red", "     (  )  Green", "     (  )  Other [" + blanks(20) + "]", "" } },
        { "choose-one profile: the mark, the specify text, no instruction", [&] {
              // The X replaces one of the two blanks between the parentheses, so "(X )" is as wide
              // as "(  )". The specify text replaces all 20 blanks of its box and is not padded.
              auto q = colours();
              q->Choices()->Item(3)->Preselected = true;
              q->Choices()->Item(3)->TextField->Preselection = QStringLiteral("teal");
              return q;
          }, true,
          { "Q. 5", "Which colour?", "",
            "     (  )  Red", "     (  )  Green", "     (X )  Other [teal]", "" } },
        { "choose-many survey without validation", [&] { return chooseMany({ "Red", "Blue" }); }, false,
          { "Q. 5", "", "     " + QString(manyText).replace("%V", "Choose All That Apply"), "",
            "     [  ]  Red", "     [  ]  Blue", "" } },
        { "choose-many survey with a validation", [&] {
              auto q = chooseMany({ "Red", "Blue" });
              q->Properties()->Validation = QStringLiteral("Choose At Least 1");
              return q;
          }, false,
          { "Q. 5", "", "     " + QString(manyText).replace("%V", "Choose At Least 1"), "",
            "     [  ]  Red", "     [  ]  Blue", "" } },
        { "choose-many profile", [&] {
              auto q = chooseMany({ "Red", "Blue" });
              q->Choices()->Item(2)->Preselected = true;
              return q;
          }, true,
          { "Q. 5", "", "     [  ]  Red", "     [X ]  Blue", "" } },
        { "choose-many survey: a preselection shows no mark", [&] {
              // Same preselection as in the profile case above, but a survey must go out unmarked,
              // or the respondent would find an answer already given.
              auto q = chooseMany({ "Red", "Blue" });
              q->Choices()->Item(2)->Preselected = true;
              return q;
          }, false,
          { "Q. 5", "", "     " + QString(manyText).replace("%V", "Choose All That Apply"), "",
            "     [  ]  Red", "     [  ]  Blue", "" } },
        { "essay survey with an empty question text", [&] { return essay("7"); }, false,
          { "Q. 7", "", "     " + essayText, "", "     [" + blanks(48) + "]", "" } },
        { "essay profile", [&] {
              auto q = essay("7");
              q->setBody(QStringLiteral("Tell us more"));
              q->Properties()->Preselection = QStringLiteral("It was fine.");
              return q;
          }, true,
          { "Q. 7", "Tell us more", "", "     [It was fine.]", "" } },
        { "fill-in survey", [&] { return nameAndAge(); }, false,
          { "Q. 5", "About you", "", "     " + fillin, "",
            "     First & last name:", "     [" + blanks(10) + "]",
            "     Age:", "     [" + blanks(3) + "]", "" } },
        { "fill-in profile: an empty preselection keeps its blanks", [&] {
              // "Ann Lee" is written without padding to the size of 10, while Age, having no
              // preselection, shows its three blanks.
              auto q = nameAndAge();
              q->Field(1)->Preselection = QStringLiteral("Ann Lee");
              return q;
          }, true,
          { "Q. 5", "About you", "",
            "     First & last name:", "     [Ann Lee]",
            "     Age:", "     [" + blanks(3) + "]", "" } },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<QuestionBase> q = c.make();
        EXPECT_EQ(textOf(*q, c.profile), crLfLines(c.expected));
    }
}

TEST_F(QuestionTextEmail, WithoutAnInstructionTextTheInstructionLineIsLeftOut)
{
    // With no instruction the blank line that would follow it goes too, so only one blank line
    // separates the heading from the choices.
    mInstructions = TextDictionary();
    auto q = chooseOne({ "Yes", "No" });
    EXPECT_EQ(textOf(*q, false), crLfLines({ "Q. 5", "", "     (  )  Yes", "     (  )  No", "" }));
}

// Boxes are matched to choices and fields by position, not by label. Choose-many shows the effect:
// "[x-ray]" in the question text is taken as the box of A and marks it, "[ ]" then goes to B, and
// the real mark of B is left over. An unmarked choose-many box gives no entry, whereas an empty
// specify box gives an empty one.
TEST_F(QuestionTextEmail, RepliesAreReadBoxByBox)
{
    // Longer than the limit of 255 characters for specify texts and text blanks; an essay answer
    // must keep all 300.
    const QString long300 = QString(300, u'a');
    struct Case {
        const char* what;
        std::function<std::shared_ptr<QuestionBase>()> make;
        QString piece; // as the importer hands it over: heading, "|", the lines joined
        // Entries already in the record are kept, and names are compared without regard to case:
        // "q5=2" stops a new Q5 from being added.
        QStringList before; // entries the record holds already
        QStringList expected;
    };
    // Codes that differ from the positions show which choice a mark reached. With "(a)" in the
    // question text, that group is box 1, Red's box is 2 and Green's marked box is 3, so the third
    // choice's code -1 is stored instead of 20. The longer "(be honest)" is not counted, and Green
    // gives 20.
    const auto stored = [&] {
        auto q = colours();
        q->Choices()->Item(1)->setDbValue(10);
        q->Choices()->Item(2)->setDbValue(20);
        q->Choices()->Item(3)->setDbValue(-1);
        return q;
    };
    const QString ask = QStringLiteral("5|Which colour?     Choose one.");
    // clang-format off
    const Case cases[] = {
        { "choose-one: a lower-case x in the second box", [&] { return colours(); },
          ask + "     (  )  Red     ( x )  Green     (  )  Other [   ]", {}, { "Q5=2", "Q5Specified_3=" } },
        { "choose-one: the marked choice's own answer code is stored", stored,
          ask + "     (  )  Red     ( x )  Green     (  )  Other [   ]", {}, { "Q5=20", "Q5Specified_3=" } },
        { "choose-one: a remark in parentheses is passed over", stored,
          "5|Which colour (be honest)?     (  )  Red     (X )  Green     (  )  Other []", {},
          { "Q5=20", "Q5Specified_3=" } },
        { "choose-one: a short group in parentheses is the first box, so every mark moves on one choice", stored,
          "5|(a) Which colour?     (  )  Red     (X )  Green     (  )  Other []", {},
          { "Q5=-1", "Q5Specified_3=" } },
        { "choose-one: the first mark wins", [&] { return colours(); },
          ask + "     (X )  Red     (X )  Green     (  )  Other []", {}, { "Q5=1", "Q5Specified_3=" } },
        { "choose-one: the specify box of the marked choice", [&] { return colours(); },
          ask + "     (  )  Red     (  )  Green     (X)  Other [ dark\tblue  ]", {},
          { "Q5=3", "Q5Specified_3=dark     blue" } },
        { "choose-one: a specify text is cut at 255 characters", [&] { return colours(); },
          ask + "     (  )  Red     (  )  Green     (  )  Other [" + long300 + "]", {},
          { "Q5Specified_3=" + long300.left(255) } },
        { "choose-one: the record's first value wins", [&] { return colours(); },
          ask + "     (X)  Red     (  )  Green     (  )  Other [new]", { "q5=2", "Q5SPECIFIED_3=old" },
          { "q5=2", "Q5SPECIFIED_3=old" } },
        { "choose-one: no box, no entry", [&] { return colours(); }, ask + " Red Green Other", {}, {} },
        { "choose-many: x, a blank, X", [&] { return chooseMany({ "A", "B", "C" }); },
          "5|Pick     [x]  A     [ ]  B     [ X ]  C", {}, { "Q5_1=1", "Q5_3=1" } },
        { "choose-many: boxes after the last choice are not read", [&] {
              // The specify field takes a box of its own: box 1 is A, box 2 its text "more", box 3
              // is B. The two marked boxes after that have no choice and are ignored.
              auto q = chooseMany({ "A", "B" });
              q->Choices()->Item(1)->TextField = std::make_shared<TextResponse>();
              return q;
          },
          "5|Pick     [X]  A [more]     [X]  B     [X] extra [X]", {},
          { "Q5_1=1", "Q5Specified_1=more", "Q5_2=1" } },
        { "choose-many: a bracket group in the question text counts as a box", [&] { return chooseMany({ "A", "B" }); },
          "5|Pick [x-ray]     [ ]  A     [X]  B", {}, { "Q5_1=1" } },
        { "essay: the lines of the answer are joined", [&] { return essay("5"); },
          "5|Tell us     [First line,second line,third line]", {},
          { "Q5=First line,second line,third line" } },
        { "essay: a long answer stays whole", [&] { return essay("5"); },
          "5|Tell us     [" + long300 + "]     [second box]", {}, { "Q5=" + long300 } },
        { "essay: no box, no entry", [&] { return essay("5"); }, "5|Tell us", {}, {} },
        { "fill-in: a number and letters in a numeric blank", [&] { return nameAndAge(); },
          "5|About you     First name:     [ Ann ]     Age:     [ 42 ]", {}, { "Q5_1=Ann", "Q5_2=42" } },
        { "fill-in: letters in a numeric blank give the empty text", [&] { return nameAndAge(); },
          "5|About you     First name:     []     Age:     [forty]     [extra]", {}, { "Q5_1=", "Q5_2=" } },
        { "fill-in: a text blank is cut at 255 characters", [&] { return nameAndAge(); },
          "5|About you     [" + long300 + "]", {}, { "Q5_1=" + long300.left(255) } },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<QuestionBase> q = c.make();
        FieldDictionary record;
        // Splits at the first equals sign only, so a value may itself contain one.
        for (const QString& entry : c.before)
            record.Add(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        const QString reports = ModelTest::reportsOf([&] { q->ParseTextEmail(c.piece, record); });
        // The list is compared in order, so entries must be added in the order of the boxes.
        EXPECT_EQ(entries(record), c.expected);
        // Odd input such as a missing box or letters in a numeric blank is ordinary here and must
        // not raise a report from the parser.
        EXPECT_FALSE(reports.contains(QStringLiteral("ParseTextEmail"))) << reports.toStdString();
    }
}

// Goes the full circle: record entries become preselections, these become the profile text, and
// the importer turns the text back into entries. "Q1=-3" marks Other, whose code is -3; the mark
// is then found in the third box, which gives -3 again.
TEST_F(QuestionTextEmail, AProfileReportReadBackAsAReplyGivesTheSameRecord)
{
    auto one = colours();
    one->setHeading(QStringLiteral("1"));
    one->Choices()->Item(1)->setDbValue(10);
    one->Choices()->Item(2)->setDbValue(20);
    one->Choices()->Item(3)->setDbValue(-3);
    auto many = chooseMany({ "Tea", "Coffee", "Something else" });
    many->setHeading(QStringLiteral("2"));
    many->Choices()->Item(3)->TextField = std::make_shared<TextResponse>();
    many->Choices()->Item(2)->setDbValue(7);
    auto text = essay("3");
    // Parentheses in the question text, and in the answer below, must not disturb an essay, whose
    // answer stands in square brackets.
    text->setBody(QStringLiteral("Anything else (optional)?"));
    auto blanksQ = nameAndAge();
    blanksQ->setHeading(QStringLiteral("4"));
    const QList<std::shared_ptr<QuestionBase>> questions { one, many, text, blanksQ };
    for (const auto& q : questions)
        doc().AddQuestion(q);

    // clang-format off
    const QStringList original {
        "Q1=-3", "Q1Specified_3=teal green",
        "Q2_1=1", "Q2_3=1", "Q2Specified_3=oolong",
        "Q3=It was fine (mostly) - thanks!",
        "Q4_1=Ann Lee", "Q4_2=42",
    };
    // clang-format on
    for (const auto& q : questions)
        q->ClearPreselection();
    // Finds the question by the start of the entry name. This works because the headings 1 to 4
    // are single digits; with a heading 10, the entry Q10 would also match question 1.
    for (const QString& entry : original)
        for (const auto& q : questions)
            if (entry.startsWith(q->XmlHeading()))
                q->ProfilePreselection(entry.section(u'=', 0, 0), entry.section(u'=', 1));

    // All four questions write into one buffer, so the importer must also find where each block
    // begins.
    CoreStringBuilder report;
    for (const auto& q : questions)
        q->GenerateText(report, mInstructions, true);

    FieldDictionary record;
    const QString reports = ModelTest::reportsOf([&] { importReply(report.Text(), doc(), record); });
    EXPECT_EQ(entries(record), original) << report.Text().toStdString();
    EXPECT_TRUE(reports.isEmpty() || !reports.contains(QStringLiteral("ParseTextEmail"))) << reports.toStdString();
}

TEST_F(QuestionTextEmail, TheSurveyAnsweredByHandIsReadLikeAProfileReport)
{
    // The survey with its instruction lines, answered in a mail program that wrapped with LF
    // only and the respondent typing lower-case marks.
    auto one = colours();
    auto next = essay("6");
    const QList<std::shared_ptr<QuestionBase>> questions { one, next };
    for (const auto& q : questions)
        doc().AddQuestion(q);
    CoreStringBuilder survey;
    for (const auto& q : questions)
        q->GenerateText(survey, mInstructions, false);
    QString reply = survey.Text();
    // The replacements match the generated spacing exactly. Should the layout of a box change,
    // nothing would be replaced and the expected answers would be missing.
    reply.replace(QStringLiteral("(  )  Green"), QStringLiteral("( x)  Green"));
    reply.replace(QStringLiteral("[") + blanks(48) + u']', QStringLiteral("[Not much\r\nto add]"));
    // Done last, so the line break inside the essay answer becomes a bare LF like the others.
    reply.replace(kCrLf, QStringLiteral("\n"));
    FieldDictionary record;
    importReply(reply, doc(), record);
    // Green is the second box, and without a stored value its position 2 is the answer. The
    // untouched specify box of 20 blanks is trimmed to an empty entry. The two lines of the essay
    // are joined without a space, hence "muchto". The result also depends on the instruction lines
    // containing nothing that counts as a box.
    EXPECT_EQ(entries(record), (QStringList { "Q5=2", "Q5Specified_3=", "Q6=Not muchto add" }));
}

} // namespace
