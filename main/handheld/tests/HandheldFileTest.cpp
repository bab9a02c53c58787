// The handheld survey file, compared byte for byte with the lines it must hold.
#include "HandheldTestSupport.h"

#include "appenv/ApplicationData.h"
#include "handheld/Fieldtally.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/xml/TextDictionary.h"
#include "model/HandheldFormIndex.h"
#include "textlib/String_Escape.h"

#include <functional>

using namespace HandheldTest;
using MatrixTest::choiceGroup;
using MatrixTest::groups;

namespace {

// Writes whole questionnaires with GenFieldtally into the fixture's folder and compares the result
// with lines put together from header, plain and closing. In the finished file the destination
// keys have become places in one list, counted from 1, in which questions, specify blocks and text
// blocks each take a place and -1 stands for the end. Adding or hiding a block therefore shifts
// the numbers expected after it. The remaining tests look up response fields in that list and
// check refusals, the naming and copying of pictures, and the largest number of screens.
class HandheldFile : public HandheldFixture {
public:
    // Holds the fixture's project id, P, and the title that is written when the questionnaire has
    // none. A row that sets a title, such as "Visit", has to spell these lines out itself.
    QStringList header() const { return { "SV:6.0", "SI:P", "ST:Handheld Survey" }; }
    static QStringList closing()
    {
        // The defaults for a questionnaire without closing texts or messages: among the "V" lines
        // only "VI:" has a text of its own. A row that sets any of them lists the whole ending
        // itself.
        return { "ET:Survey Complete.", "EX:Thank you for completing this survey.",
            "VR:", "VM:", "VX:", "VC:", "VS:", "VE:", "VL:", "VI:%Q needs a whole number", "VF:", "VG:", "VO:" };
    }
    // The lines of a plain choose-one question Qh with the choices A and B.
    static QStringList plain(const QString& heading)
    {
        // There is no "QD:" line, because a plain question has neither a destination nor a specify
        // field.
        return { "QH:Q" + heading, "QX:single", "QB:Text " + heading, "QN:(Click here to choose)", "QA:radio", "QL:0",
            "CC:2", "CL:A", "CB:1", "CL:B", "CB:2" };
    }
    // A refused questionnaire comes back as "(not written)", so a failing comparison shows the
    // refusal instead of an empty or older file.
    QByteArray write()
    {
        const QString file = path(QStringLiteral("survey.pml"));
        if (!GenFieldtally(doc(), file, prompts()))
            return QByteArray("(not written)");
        return readBytes(file);
    }
};

struct GoldenCase {
    const char* name;
    std::function<void(HandheldFile&)> build;
    // Called after build on the same fixture and before the file is written.
    std::function<QStringList(HandheldFile&)> lines;
};

} // namespace

// Each questionnaire gives exactly the file of its row.
TEST_F(HandheldFile, WritesEachQuestionnaireAsItsGoldenFile)
{
    // Escaped in the same way as in the "WH:" line, so the expected text follows the program's
    // version and need not be changed with it.
    const QString version = EscapeQueryString(appData().FormattedVersion());
    const GoldenCase cases[] = {
        { "an empty title", [](HandheldFile& f) { f.plainOne("1"); },
            [](HandheldFile& f) { return f.header() + QStringList { "QC:1" } + plain("1") + closing(); } },
        { "a title and the jump button",
            [](HandheldFile& f) {
                f.doc().Properties()->SurveyTitle = "Visit";
                // Adds a bare "SJ:" line between the title and the question count.
                f.doc().Labels()->ShowJumpButton = true;
                f.plainOne("1");
            },
            [](HandheldFile&) {
                return QStringList { "SV:6.0", "SI:P", "ST:Visit", "SJ:", "QC:1" } + plain("1") + closing();
            } },
        { "a table with response handling 0",
            [](HandheldFile& f) {
                WebProperties& p = *f.doc().Properties();
                p.StoreToTable = true;
                p.setPerlPath("https://own.example/cgi-bin/vlmsurvey.pl");
                p.AdminEmail = "a@b.c";
                p.setTableName("T1");
                p.setConfigId("7");
                // The survey's name comes from this path: the folder and the ending go, letters
                // become small and the blank becomes an underscore. "My Survey.que" gives
                // my_survey, which is escaped as "my%5Fsurvey".
                f.doc().QueFilepath = "/data/My Survey.que";
                f.plainOne("1");
            },
            [&](HandheldFile& f) {
                // Response handling 0 posts to the brand's forwarding script (the installation's
                // appbranding.xml), whatever the environment's own script path.
                return f.header()
                    + QStringList { "WP:https://surveys.velmora.example/cgi-bin/vlmforward.pl",
                          "WH:VlmProjectID=P&VlmAppVer=" + version
                              + "&VlmAdminEmlAdr=YUBiLmM%3D&VlmObject=VDE%3D&VlmConfigID=7"
                                "&VlmPageData001=Q1%7CN%3B&VlmSurveyName=my%5Fsurvey",
                          "QC:1" }
                + plain("1") + closing();
            } },
        { "response handling 1",
            [](HandheldFile& f) {
                WebProperties& p = *f.doc().Properties();
                p.StoreToTSV = true;
                p.setResponseHandling(1);
                // Only the path of this location is used: "/surveys/" and the "s" of s.que make
                // "/surveys/s", escaped as "%2Fsurveys%2Fs".
                p.setPublishLocation("http://example.org/surveys/");
                p.setPerlPath("https://own.example/cgi-bin/vlmsurvey.pl");
                // Although it is set, the mail address does not appear in the "WH:" line of this
                // mode, which holds just the project id, the version and the survey's name.
                p.AdminEmail = "a@b.c";
                f.doc().QueFilepath = "/data/s.que";
                f.plainOne("1");
            },
            [&](HandheldFile& f) {
                // The survey processor: the environment's own script path, and the survey
                // named by the publishing folder's path on the server and the file's name.
                return f.header()
                    + QStringList { "WP:https://own.example/cgi-bin/vlmsurvey.pl",
                          "WH:VlmProjectID=P&VlmAppVer=" + version + "&VlmSurveyName=%2Fsurveys%2Fs", "QC:1" }
                + plain("1") + closing();
            } },
        { "the two worked examples",
            [](HandheldFile& f) {
                auto gender = f.one("4", "Gender?", { "Male", "Female" });
                auto apply = f.many("9", "Which apply?", { "A", "B", "Other" });
                apply->Properties()->Validation = "Choose At Most 2";
                apply->Properties()->RequireSpecifies = true;
                // The specify block counts as a block: Q4 is 1, Q9 is 2 and Q9Specified_3 is 3,
                // hence "QC:3" and "CD:3". No question follows question 9, so its open destination
                // ends as "QD:-1".
                specify(*apply, 3);
            },
            [](HandheldFile& f) {
                return f.header()
                    + QStringList { "QC:3", "QH:Q4", "QX:single", "QB:Gender?", "QN:(Click here to choose)", "QA:radio",
                          "QL:0", "CC:2", "CL:Male", "CB:1", "CL:Female", "CB:2", "QH:Q9", "QX:multiple", "QD:-1",
                          "QB:Which apply?", "QV:<2", "CC:3", "CL:A", "CL:B", "CL:Other", "CD:3", "QH:Q9Specified_3",
                          "QX:textarea", "QB:Please provide more information about:Other", "QR:" }
                + closing();
            } },
        { "destinations, specify blocks and the next block",
            [](HandheldFile& f) {
                auto first = f.one("1", "Text 1", { "A", "B" });
                // The two specify blocks take places 2 and 3, which moves question 2 to place 4
                // and question 3 to place 5. Destination "3" is therefore written as "QD:5".
                first->Properties()->Destination = "3";
                specify(*first, 1);
                specify(*first, 2);
                // The choice itself still goes to its specify block, "CD:3", and it is that block
                // which gets "QD:-1". The first specify block has no destination and goes on to
                // question 2, "QD:4".
                choice(*first, 2).Destination = "End";
                f.plainOne("2");
                f.plainOne("3");
            },
            [](HandheldFile& f) {
                return f.header()
                    + QStringList { "QC:5", "QH:Q1", "QX:single", "QD:5", "QB:Text 1", "QN:(Click here to choose)",
                          "QA:radio", "QL:0", "CC:2", "CL:A", "CB:1", "CD:2", "CL:B", "CB:2", "CD:3",
                          "QH:Q1Specified_1", "QX:textarea", "QD:4", "QB:Please provide more information about:A",
                          "QH:Q1Specified_2", "QX:textarea", "QD:-1", "QB:Please provide more information about:B" }
                + plain("2") + plain("3") + closing();
            } },
        { "text blocks, an empty one and a hidden question",
            [](HandheldFile& f) {
                f.textBlock("Welcome");
                // Once the image mark and the blanks are taken away nothing is left, so this block
                // is neither written nor counted.
                f.textBlock(" [IMAGE] ");
                f.plainOne("1")->Properties()->HideQuestion = true;
                f.plainOne("2");
                // "Welcome" is at place 1 and question 2 at place 2, because the hidden question
                // takes none; hence "QM:2". There is no question 7, so it adds no number, but its
                // mark stays in the text.
                f.textBlock("Bye %Q2% and %Q7%");
            },
            [](HandheldFile& f) {
                return f.header() + QStringList { "QC:3", "QH:Instructions", "QX:textblock", "QB:Welcome" } + plain("2")
                    + QStringList { "QH:Instructions", "QX:textblock", "QB:Bye %Q2% and %Q7%", "QM:2" } + closing();
            } },
        { "skip rules",
            [](HandheldFile& f) {
                f.plainOne("1");
                // Hidden, so it takes no place: question 1 is at 1, question 3 at 2 and question 4
                // at 3. The rule lines below use these numbers.
                f.plainOne("2")->Properties()->HideQuestion = true;
                f.plainOne("3");
                f.plainOne("4");
                // Left out: its criterion's question is hidden.
                f.rule("1", "4", { criterion("Q2", BranchCriteria::Equals, "1") });
                // A hidden check point; the end.
                f.rule("2", "End", { criterion("Q1", BranchCriteria::NotEqual, "2") });
                // (A or B) and C, to a hidden destination that gives way to the next question.
                auto a = criterion("Q1", BranchCriteria::Equals, "1", BranchCriteria::RuleOr);
                // The parentheses are not written. The order of the parts carries them: an
                // operator follows what it joins, so (A or B) and C becomes A, B, OR, C, AND.
                a->LeftParen = 1;
                // A piped value is written as the place of its question followed by "Q", here
                // "1|Q", where a plain value such as 5 stands alone.
                auto b = criterion("Q3", BranchCriteria::GreaterThan, "%Q1%", BranchCriteria::RuleAnd);
                b->RightParen = 1;
                // The check point, question 3, is "BP:2". The hidden question 2 gives way to
                // question 3, so the destination is "BD:2" as well. In the rule before, the hidden
                // check point gives "BP:0" and the end "BD:-1".
                f.rule("3", "2", { a, b, criterion("Q4", BranchCriteria::LessThan, "5") });
            },
            [](HandheldFile& f) {
                return f.header() + QStringList { "QC:3" } + plain("1") + plain("3") + plain("4")
                    + QStringList { "BC:2", "BP:0", "BD:-1", "BE:1|Q|2|!=", "BP:2", "BD:2",
                          "BE:1|Q|1|==|2|Q|1|Q|>|OR|3|Q|5|<|AND" }
                + closing();
            } },
        { "closing texts with piped answers and the messages",
            [](HandheldFile& f) {
                f.plainOne("1");
                f.doc().Labels()->ThankYouTitle = "Done";
                // The piped answer adds the line "EM:1" after the closing text, while the mark
                // itself stays in the text.
                f.doc().Labels()->ThankYouText = "Thanks, %Q1%.";
                // Messages replace the empty defaults of their lines, for instance ReqAns in "VR:"
                // and Range in "VG:". "VE:" and "VF:" stay empty and "VI:" keeps its built-in
                // text, since no key given here fills them.
                auto messages = std::make_shared<TextDictionary>();
                for (const char* key :
                    { "ReqAns", "ChkMin", "ChkMax", "ChkExc", "ReqSum", "MinLen", "Range", "ReqRnk" })
                    messages->Add(QLatin1String(key), QLatin1String(key) + QLatin1String(" %Q"));
                f.doc().setValidationMessages(messages);
            },
            [](HandheldFile& f) {
                return f.header() + QStringList { "QC:1" } + plain("1")
                    + QStringList { "ET:Done", "EX:Thanks, %Q1%.", "EM:1", "VR:ReqAns %Q", "VM:ChkMin %Q",
                          "VX:ChkMax %Q", "VC:ChkExc %Q", "VS:ReqSum %Q", "VE:", "VL:MinLen %Q",
                          "VI:%Q needs a whole number", "VF:", "VG:Range %Q", "VO:ReqRnk %Q" };
            } },
        { "a glossary with pictures and line ends",
            [](HandheldFile& f) {
                const QString gls = f.path("terms.gls");
                QFile file(gls);
                // ASSERT_TRUE leaves only this lambda when it fails. The row would then go on
                // without a glossary, and its comparison would fail too.
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                // The text of the first term holds three kinds of line end: both characters
                // together, a line feed alone and a carriage return alone. Each becomes one "\n",
                // written as a backslash and a letter, so that the definition stays on a single
                // "GD:" line.
                file.write("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Glossary>"
                           "<GlossaryItem term=\"BMI\">one&#13;&#10;two&#10;three&#13;four"
                           "<Image>/pics/bmi.gif</Image><Image>/pics/chart.jpg</Image></GlossaryItem>"
                           "<GlossaryItem term=\"cat\">a pet</GlossaryItem>"
                           "<GlossaryItem term=\"dog\">another</GlossaryItem></Glossary>");
                file.close();
                f.doc().Properties()->UseGlossary = true;
                f.doc().Properties()->GlossaryPath = gls;
                // The question names BMI and dog, and a choice names cat. "QG:1|2|3" follows the
                // order of the glossary; the order of appearance would be 1, 3, 2.
                f.one("1", "Your BMI or your dog?", { "cat", "none" });
            },
            [](HandheldFile& f) {
                return f.header()
                    + QStringList { "GC:3", "GW:BMI", "GD:one\\ntwo\\nthree\\nfour", "GI:P001.gif|P002.jpg", "GW:cat",
                          "GD:a pet", "GW:dog", "GD:another", "QC:1", "QH:Q1", "QX:single", "QB:Your BMI or your dog?",
                          "QN:(Click here to choose)", "QA:radio", "QL:0", "CC:2", "CL:cat", "CB:1", "CL:none", "CB:2",
                          "QG:1|2|3" }
                + closing();
            } },
        { "the glossary switched off",
            [](HandheldFile& f) {
                // This file does not exist. With the switch off that does no harm, and the plain
                // file is expected.
                f.doc().Properties()->GlossaryPath = f.path("missing.gls");
                f.one("1", "Text 1", { "A", "B" });
            },
            [](HandheldFile& f) { return f.header() + QStringList { "QC:1" } + plain("1") + closing(); } },
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the row a new questionnaire, so that settings such as a title or a glossary do not
        // carry over from the row before.
        TearDown();
        SetUp();
        c.build(*this);
        const QByteArray expected = fileBytes(c.lines(*this));
        const QByteArray actual = write();
        // Latin-1 turns each byte into one character, so this is still a comparison of bytes, but
        // a failure prints readable text.
        EXPECT_EQ(QString::fromLatin1(actual), QString::fromLatin1(expected));
    }
}

// A response field's place in the form: a question's block, "_" and the field's number; a cell
// of a choose-many column group counted in rows of the group's choices.
TEST_F(HandheldFile, NamesAFieldByItsBlockAndItsNumberWithinTheBlock)
{
    many("5", "Pick", { "a", "b", "c" });
    auto fill = fillIn({ "x", "y" });
    fill->setHeading("7");
    doc().AddQuestion(fill);
    auto grid = matrix("8", { "r1", "r2", "r3" });
    auto multi = choiceGroup("multiple", { "a", "b", "c", "d" });
    auto single = choiceGroup("single", { "yes", "no" });
    grid->AddTables(groups({ multi, single }));
    doc().AddQuestion(grid);
    CoreCollection keys;
    // The keys are entered by hand, without a writer. The choose-many group has one key for each
    // of the three matrix rows, places 4 to 6, and the choose-one group a single key at place 7.
    for (const char* key : { "T1", "Q5", "Q7", "Q8_A", "Q8_A", "Q8_A", "Q8_B" })
        keys.Add(QString::fromLatin1(key));
    const HandheldFormIndex index(keys);
    const struct {
        const char* field;
        // The place of the block, then the number within it. Q8_A_5 with four choices to a row: 5
        // is one past the first row, so the block is 4 + 1 = 5 and the choice is 1, giving "5_1".
        // Q8_A_8 is the last choice of that same row, "5_4".
        const char* reference;
    } cases[] = {
        { "Q5_3", "2_3" }, // a choice of a choose-many
        { "q5", "2" }, // letter case does not matter
        { "Q7_2", "3_2" }, // a field of a fill-in
        { "Q8_A_5", "5_1" }, // multiple group of four choices: the second row's first choice
        { "Q8_A_8", "5_4" }, { "Q8_A_1", "4_1" }, { "Q8_B_2", "7_2" }, // single group shown on one screen
        { "Q9", "" }, // not in the index
    };
    for (const auto& c : cases)
        EXPECT_EQ(index.MFIndexedHeading(doc(), QString::fromLatin1(c.field)), QString::fromLatin1(c.reference))
            << c.field;
    EXPECT_EQ(index.IndexOf("Q8_A"), 4) << "a repeated key is found at its first place";

    // Destinations: a question's own key; a matrix's first column group.
    EXPECT_EQ(doc().GetDuduviDuzirDestination("5"), "Q5");
    EXPECT_EQ(doc().GetDuduviDuzirDestination("End"), "End");
    EXPECT_EQ(doc().GetDuduviDuzirDestination("8"), "Q8_A");
    // The questionnaire holds this same group object, so changing it after AddQuestion still
    // changes the destination found below.
    multi->setXmlType("single");
    multi->setLayout(1);
    EXPECT_EQ(doc().GetDuduviDuzirDestination("8"), "Q8_A_1");
    // An unknown question gives an empty text, not "End".
    EXPECT_EQ(doc().GetDuduviDuzirDestination("44"), "");
}

// What the writer refuses, and what it repairs in pictures.
TEST_F(HandheldFile, RefusesWhatItCannotWriteAndLeavesTheFolderAsItWas)
{
    // Taken once, before the loop rebuilds the fixture, so the path has to remain usable after
    // each rebuild.
    const QString file = path("survey.pml");
    const struct {
        const char* name;
        std::function<void(HandheldFile&)> build;
        const char* message;
    } refusals[] = {
        { "a project id with a folder", [](HandheldFile& f) { f.doc().Properties()->ProjectID = "../x"; },
            "Please specify a Project ID" },
        { "a project id with a separator", [](HandheldFile& f) { f.doc().Properties()->ProjectID = "a/b"; },
            "Please specify a Project ID" },
        { "no project id", [](HandheldFile& f) { f.doc().Properties()->ProjectID = ""; },
            "Please specify a Project ID" },
        { "nothing to show",
            [](HandheldFile& f) {
                // The loop makes question 1 before it calls build, so the question is there to be
                // hidden. A page break and a text block of blanks do not count as something to
                // show.
                f.doc().GetQuestion("1")->Properties()->HideQuestion = true;
                f.doc().PageElements()->Add(std::make_shared<PageBreak>());
                f.textBlock("  ");
                f.plainOne("9")->Properties()->HideQuestion = true;
            },
            "Questionnaire contains no visible questions" },
        { "a character the file cannot hold",
            [](HandheldFile& f) {
                // U+0142 has no place in Windows-1252, the character set of the file. The picture
                // beside it does exist, so a copy made before the text was refused would be found
                // as P001.gif.
                f.one("2", QString::fromUtf8("\u0142<img src=\"file://") + f.path("a.gif") + "\" alt=\"\">", { "A" });
            },
            "Error Saving Fieldtally File.\r\nPlease ensure your survey does not contain any multi-byte characters" },
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        {
            // The braces close both files before the writer runs; otherwise their bytes might
            // still be waiting in a buffer.
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("earlier");
            QFile picture(path("a.gif"));
            ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
            picture.write("GIF");
        }
        plainOne("1");
        c.build(*this);
        EXPECT_FALSE(GenFieldtally(doc(), file, prompts()));
        // Has to come before the next check, because last() must not be called on an empty list.
        ASSERT_FALSE(prompts().messages().isEmpty());
        EXPECT_EQ(prompts().messages().last().text, QString::fromLatin1(c.message));
        EXPECT_EQ(readBytes(file), "earlier") << "the earlier file stays";
        EXPECT_FALSE(QFile::exists(path("P001.gif"))) << "no picture is copied";
        EXPECT_FALSE(QFile::exists(path("x001.gif")));
    }
}

// Copies are numbered by source file, so pics/a.gif takes one number although it is used twice,
// and other/A.GIF gets 003. Names in the text are matched by file name without regard to folder or
// case, so other/A.GIF is written there as P001.gif.
TEST_F(HandheldFile, RenamesWholePictureNamesAndCopiesEveryPicture)
{
    QDir().mkpath(path("pics"));
    QDir().mkpath(path("other"));
    for (const char* name : { "pics/a.gif", "pics/data.gif", "other/A.GIF" }) {
        QFile picture(path(QString::fromLatin1(name)));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        // Each picture holds its own path, so the last checks can tell which source ended up in
        // which copy.
        picture.write(name);
    }
    const QString tag = QStringLiteral("<img src=\"file://%1\" alt=\"\">");
    // "a.gif" is the end of "data.gif"; the third picture has the first one's name in another case.
    one("1",
        QString::fromUtf8("caf\u00e9 \u20ac ") + tag.arg(path("pics/a.gif")) + tag.arg(path("pics/data.gif"))
            + tag.arg(path("pics/a.gif")),
        { "A" });
    auto other = one("2", "Text 2", { "A" });
    choice(*other, 1).Label = "A" + tag.arg(path("other/A.GIF"));
    ASSERT_TRUE(GenFieldtally(doc(), path("out.pml"), prompts()));
    const QString text = Win1252::decode(readBytes(path("out.pml")));
    // These two characters exist in Windows-1252 and pass. The blank that stood before the
    // pictures is gone from the end of the line.
    EXPECT_TRUE(text.contains(QString::fromUtf8("QB:caf\u00e9 \u20ac\r\n"))) << text.toStdString();
    // One entry for each use, in order, so the repeated picture is listed twice. Replacing "a.gif"
    // without matching whole names would turn data.gif into "datP001.gif".
    EXPECT_TRUE(text.contains("QI:P001.gif|P002.gif|P001.gif\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("CB:1\r\nQI:P001.gif\r\nET:"))
        << "two pictures of one name share the first copy: " << text.toStdString();
    EXPECT_EQ(readBytes(path("P001.gif")), "pics/a.gif");
    EXPECT_EQ(readBytes(path("P002.gif")), "pics/data.gif");
    EXPECT_EQ(readBytes(path("P003.GIF")), "other/A.GIF");
}

// The number is filled up to three digits and simply grows beyond them, from P999.png to
// P1000.png. The test makes none of these pictures, and writing must still succeed.
TEST_F(HandheldFile, NamesTheThousandthPictureWithFourDigits)
{
    QString body;
    for (int i = 1; i <= 1000; ++i)
        body += kTag().arg(QStringLiteral("pics/p%1.png").arg(i));
    one("1", body, { "A" });
    ASSERT_TRUE(GenFieldtally(doc(), path("out.pml"), prompts()));
    const QString text = Win1252::decode(readBytes(path("out.pml")));
    EXPECT_TRUE(text.contains("|P999.png|P1000.png\r\n")) << text.right(200).toStdString();
}

// More screens than the form can number end the writer with the overflow error, and no file.
TEST_F(HandheldFile, MoreScreensThanTheFormCanNumberEndTheWriter)
{
    // 32767 is the largest signed 16-bit number. The text blocks alone reach it, and the question
    // after them makes 32768 screens, one too many.
    for (int i = 0; i < 32767; ++i)
        textBlock("t");
    plainOne("1");
    const QString file = path("big.pml");
    // Unlike the refusals above, which return false and leave a message, this ends the call with
    // an error, and errorOf hands back its number.
    EXPECT_EQ(TestEnv::errorOf([&] { GenFieldtally(doc(), file, prompts()); }), 6);
    EXPECT_FALSE(QFile::exists(file));
}
