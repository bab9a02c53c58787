// Older questionnaire file sets: a QML, older XML and QUW set read into the model; the QML edge
// cases as a table of snippets; the older XML's page breaks and choice destinations; the boxes
// of missing files; cut files; and the conversion when such a file is opened.
#include "FileTestSupport.h"

#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "matrix/ChoiceTable.h"
#include "matrix/QMatrix.h"
#include "model/PageBreak.h"
#include "model/QuestionnaireOpen.h"
#include "model/QuestionnaireOpening.h"
#include "model/SectionHeading.h"
#include "model/TextBlock.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"
#include "questions/QuestionFiles.h"
#include "websettings/WebProperties.h"

#include <QDir>
#include <QFileInfo>

using namespace FileTest;

namespace {

// One line per page element: "text: body", "section 1: body", "break", or the question's type,
// heading and body with its choices ("label>destination", "*" preselected, "+" with a specify
// field), an essay's rows x cols, a fill-in's field labels, a matrix's column groups (field
// stem, category, scale) and rows.
QStringList describe(Questionnaire& q)
{
    // The model is turned into text so that one list comparison covers content and order, and a
    // failure prints both sides. An element that is none of the four kinds adds no line, so it
    // would show up in a count of the elements but not here.
    QStringList out;
    for (const std::shared_ptr<IPageElement>& e : q.PageElements()->items()) {
        if (auto* t = dynamic_cast<TextBlock*>(e.get())) {
            out << "text: " + t->Body;
        } else if (auto* s = dynamic_cast<SectionHeading*>(e.get())) {
            out << "section " + s->id + ": " + s->Body;
        } else if (dynamic_cast<PageBreak*>(e.get())) {
            out << "break";
        } else if (auto* question = dynamic_cast<IQuestion*>(e.get())) {
            // The type comes from XMLType, and the parts follow in a fixed order: choices, essay
            // size, fill-in labels, column groups, rows. A preselected second choice gives "single
            // 3: Rate us. [Poor; *Fair; Good]". A question without parts still ends in an empty
            // pair of brackets.
            QString line = question->XMLType() + u' ' + question->Heading() + ": " + question->Body();
            QStringList parts;
            for (const std::shared_ptr<ChoiceResponse>& c : question->Choices()->items())
                parts << (c->Preselected ? "*" : "") + c->Label + (c->Destination.isEmpty() ? "" : ">" + c->Destination)
                        + (c->HasTextField() ? "+" : "");
            if (auto* essay = dynamic_cast<QEssay*>(question))
                parts << essay->Rows + "x" + essay->Cols;
            // Fields are counted from 1, so the loop includes FieldCount itself.
            if (auto* fillIn = dynamic_cast<QFillIn*>(question))
                for (int n = 1; n <= fillIn->FieldCount(); ++n)
                    parts << fillIn->Field(n)->Label;
            if (auto* matrix = dynamic_cast<QMatrix*>(question)) {
                // A group that is not a ChoiceTable is still listed, with an empty scale. The
                // category stands after the field stem when there is one: "Q6Left_A Importance:
                // Low/High" against plain "Q6_A: Low/High".
                for (const std::shared_ptr<ITableElement>& group : matrix->TableElements()->items()) {
                    QStringList scale;
                    if (auto* choices = dynamic_cast<ChoiceTable*>(group.get()))
                        for (const std::shared_ptr<ChoiceResponse>& c : choices->Choices()->items())
                            scale << c->Label;
                    parts << group->XmlHeading() + (group->Category().isEmpty() ? "" : " " + group->Category()) + ": "
                            + scale.join("/");
                }
                // The rows belong to the matrix and are shared by its column groups, so they are
                // written once, after the groups. Topics are counted from 1.
                QStringList rows;
                for (int n = 1; n <= matrix->Topics()->Count(); ++n)
                    rows << matrix->Topics()->Item(n).toString();
                parts << "rows " + rows.join("/") + ", rules " + matrix->Rules + ", border "
                        + QString::number(matrix->Border);
            }
            out << line + " [" + parts.join("; ") + "]";
        }
    }
    return out;
}

// A test writes a file set with copySet or writeSet, hands the QUE path it gets back to ReadQue or
// OpenQuestionnaire, and then compares the lines of describe and the boxes held by prompts().
// Boxes pile up until prompts().clear(), so a test that reads twice clears in between if it looks
// at them.
class OlderFormatsTest : public FileFixture {
protected:
    void SetUp() override { FileFixture::SetUp(); }

    // The fixture set copied into the test's folder under the base name "survey".
    QString copySet(const QStringList& extensions = { "qml", "xml", "quw" })
    {
        // No QUE is written, though its path is returned: the reader takes the path as the name of
        // the set and looks for the other files beside it. A test that needs the QUE itself writes
        // it afterwards.
        for (const QString& ext : extensions)
            TestEnv::writeBytes(path("survey." + ext), fixtureBytes("older/survey." + ext));
        return path("survey.que");
    }
    // A set of the given files (extension → text) in a fresh folder; the QUE path.
    QString writeSet(const QMap<QString, QByteArray>& files)
    {
        const QString dir = TestEnv::freshDir("set");
        // The key becomes the extension in the letter case it is given, which lets a test mix
        // "QML", "Xml" and "quw".
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            TestEnv::writeBytes(QDir(dir).filePath("s." + it.key()), it.value());
        return QDir(dir).filePath("s.que");
    }
    // One title per box, in the order shown, so comparing the list also proves that no further box
    // came up.
    QStringList titles() const
    {
        QStringList out;
        for (const PromptMessage& m : const_cast<OlderFormatsTest*>(this)->prompts().messages())
            out << m.title;
        return out;
    }

    // What the opening of older files is handed: a test sets the members it is about.
    std::shared_ptr<QuestionnaireOpening> mOpening = OpeningTest::idleOpening();
    // The reading code gets the same object that mOpening points to, as const. A member set
    // through mOpening therefore counts from the next call on.
    const QuestionnaireOpening& opening() const { return *mOpening; }
};

TEST_F(OlderFormatsTest, AQmlXmlAndQuwSetReadsIntoTheModel)
{
    const QString que = copySet();
    auto q = Questionnaire::New(prompts(), ModelTest::testServices());
    // The QUE named here does not exist; with the QML beside it that is enough for a successful
    // read without a box.
    ASSERT_TRUE(q->ReadQue(prompts(), opening(), que));
    EXPECT_TRUE(prompts().messages().isEmpty());
    EXPECT_EQ(q->QueFilepath, que);
    EXPECT_EQ(describe(*q),
        QStringList({
            QString::fromUtf8("text: Welcome to our caf\u00e9 survey."),
            "section 1: Your visit",
            "single 1: How was your visit? [Good; Bad, very bad>5; Neutral]",
            "break",
            "multiple 2: Which did you order? [Coffee; Tea; Other+]",
            "single 3: Rate us. [Poor; *Fair; Good]",
            "text 4: Your details [Name; Age]",
            "textarea 5: Comments? [3x40]",
        }));
    // Required, HideHeading and the limits of a fill-in field do not appear in the lines of
    // describe, so they are checked one by one. Questions are looked up by heading, not by
    // position.
    EXPECT_TRUE(q->GetQuestion("1")->Properties()->Required());
    EXPECT_TRUE(q->GetQuestion("3")->Properties()->HideHeading);
    // The raw pointer stays valid because the questionnaire goes on holding the question after the
    // pointer returned by GetQuestion is gone.
    auto* details = dynamic_cast<QFillIn*>(q->GetQuestion("4").get());
    ASSERT_NE(details, nullptr);
    EXPECT_FALSE(details->Field(1)->Required);
    // Field 2 is "Age", as the labels above show. Its maximum is kept as text, so it is compared
    // with "120" and not with a number.
    EXPECT_TRUE(details->Field(2)->Required);
    EXPECT_EQ(details->Field(2)->Validation, "range");
    EXPECT_EQ(details->Field(2)->Maximum, "120");
    EXPECT_EQ(q->Properties()->SurveyTitle, QString::fromUtf8("Caf\u00e9 survey"));
    EXPECT_EQ(q->Properties()->ProjectID, "P-17");
    // The reader only reads: the old files are as they were.
    for (const char* ext : { "qml", "xml", "quw" })
        EXPECT_EQ(fileBytes(path(QString("survey.") + ext)), fixtureBytes(QString("older/survey.") + ext)) << ext;
    // Reading must not create the QUE either; writing the current format is the work of opening,
    // tested further down.
    EXPECT_FALSE(QFileInfo::exists(que));
}

// Each row is a complete QML read into a blank questionnaire. The outcome cannot be told from the
// return value, since ReadQue gives true even when the reading ended early. It shows in the error
// channel and in the boxes: Whole has no report, Noted has a report without a box, and Ended has
// both.
TEST_F(OlderFormatsTest, QmlEdgeCases)
{
    enum Outcome {
        Whole, // read to the end
        Noted, // read to the end, a line left out and reported
        Ended, // the reading ended early: told and reported, what was read stays
    };
    struct Case {
        const char* name;
        // Bytes with their length, not a C string: the row with NUL characters is built with
        // QByteArrayLiteral, because a plain literal would be cut at its first NUL.
        QByteArray qml;
        // How the lines come about: in SIZE "30||" the bars give the rows and the number the
        // columns, so 2x30, and without a SIZE line a QUOTE question is 3x62. In a DROPDOWN line
        // the number says how many labels form the scale: 2 with "Low", "High", "Food" gives the
        // scale Low/High and the row Food. A second half adds rows the first lacks, so Food and
        // then Food, Price give Food/Price. Left and right headings also change the field stems,
        // the rules and the border.
        QStringList model;
        Outcome outcome;
        // One "old -> new" pair per line, joined by CR LF as in the box. Repeated and empty
        // headings are numbered separately: three questions "1" and one without a heading give
        // DuplicateHeading1, DuplicateHeading2 and Untitled1.
        const char* renamed; // the renamings told, "" when none
    };
    // clang-format off
    const Case cases[] = {
        { "text lines without ^GET make nothing", "Just text\r\nMore text\r\n", {}, Whole, "" },
        { "heading 3 with Yes and No",
          "^QUESTION 3\r\nFirst line\r\nSecond line\r\n^GET CHOICE \"Yes\", \"No\"\r\n",
          { "single 3: First line\r\nSecond line [Yes; No]" }, Whole, "" },
        { "ZZZZZZOK gives a text block", "^QUESTION ZZZZZZOK\r\nWelcome\r\n^GET OK\r\n", { "text: Welcome" }, Whole, "" },
        { "REMOTE_ADDR gives nothing", "^QUESTION REMOTE_ADDR\r\n^GET QUOTE\r\n", {}, Whole, "" },
        { "<br> at a line end goes, < and > are escaped",
          "^QUESTION 7\r\n\tA <b>bold</b><br>\r\nB < C<br>\r\n^GET QUOTE\r\n",
          { "textarea 7: A &lt;b&gt;bold&lt;/b&gt;B &lt; C [3x62]" }, Whole, "" },
        { "the first of two SIZE lines counts",
          "^QUESTION 8\r\nQ\r\n^FORMAT SIZE \"30||\"\r\n^FORMAT SIZE \"60|||||\"\r\n^GET QUOTE\r\n",
          { "textarea 8: Q [2x30]" }, Whole, "" },
        { "sections take the next number, not the file's",
          "^SECTION 2, \"Your household\"\r\n^SECTION 7, \"Work\"\r\n^SECTION untitled\r\n",
          { "section 1: Your household", "section 2: Work", "section 3: ^SECTION untitled" }, Whole, "" },
        { "^FORMAT before any ^QUESTION ends the reading",
          "^FORMAT SIZE \"1|\"\r\n^QUESTION 1\r\nQ\r\n^GET QUOTE\r\n", {}, Ended, "" },
        { "an unknown answer type ends the reading, what was read stays",
          "^QUESTION 1\r\nQ\r\n^GET QUOTE\r\n^QUESTION 2\r\nR\r\n^GET SLIDER\r\n^QUESTION 3\r\n^GET QUOTE\r\n",
          { "textarea 1: Q [3x62]" }, Ended, "" },
        { "a specify block before any question ends the reading",
          "^QUESTION 1Specified\r\n^GET MULTITEXT \"Other\"\r\n", {}, Ended, "" },
        { "lines end at CR alone or LF alone too", "^QUESTION 1\rA\n^GET QUOTE\r", { "textarea 1: A [3x62]" }, Whole, "" },
        { "text after the last ^GET is not kept", "^QUESTION 1\r\nA\r\n^GET QUOTE\r\nTrailing\r\n",
          { "textarea 1: A [3x62]" }, Whole, "" },
        { "text before a ^QUESTION becomes a text block", "Intro\r\n^QUESTION 1\r\nA\r\n^GET QUOTE\r\n",
          { "text: Intro", "textarea 1: A [3x62]" }, Whole, "" },
        { "a repeated heading is renamed and told",
          "^QUESTION 1\r\nA\r\n^GET QUOTE\r\n^QUESTION 1\r\nB\r\n^GET QUOTE\r\n^QUESTION 1\r\nC\r\n^GET QUOTE\r\n"
          "^QUESTION\r\nD\r\n^GET QUOTE\r\n",
          { "textarea 1: A [3x62]", "textarea DuplicateHeading1: B [3x62]", "textarea DuplicateHeading2: C [3x62]",
            "textarea Untitled1: D [3x62]" },
          Whole, "1 -> DuplicateHeading1\r\n1 -> DuplicateHeading2\r\n(no heading) -> Untitled1" },
        { "a NUL in a heading is dropped, so the heading repeats an earlier one",
          QByteArrayLiteral("^QUESTION 1\r\nA\r\n^GET QUOTE\r\n^QUESTION 1\0\nB\0\r\n^GET QUOTE\r\n"),
          { "textarea 1: A [3x62]", "textarea DuplicateHeading1: B [3x62]" }, Whole, "1 -> DuplicateHeading1" },
        { "renamings are told also when an error ends the reading",
          "^QUESTION 1\r\nA\r\n^GET QUOTE\r\n^QUESTION 1\r\nB\r\n^GET QUOTE\r\n^QUESTION 2\r\n^GET SLIDER\r\n",
          { "textarea 1: A [3x62]", "textarea DuplicateHeading1: B [3x62]" }, Ended, "1 -> DuplicateHeading1" },
        // Matrices: a DROPDOWN line gives the scale and the rows; a side-by-side block adds a
        // column group to the question before it.
        { "a DROPDOWN line makes a matrix",
          "^QUESTION 6\r\nRate\r\n^GET DROPDOWN 2, \"Good\", \"<b>Bad</b>\", \"Food\", \"Service\"\r\n",
          { "matrix 6: Rate [Q6_A: Good/&lt;b&gt;Bad&lt;/b&gt;; rows Food/Service, rules none, border 0]" }, Whole, "" },
        { "DROP-VALUE keeps the labels after the values",
          "^QUESTION 6\r\nRate\r\n^GET DROP-VALUE 2, \"1. Good\", \"2. Bad\", \"Food\"\r\n",
          { "matrix 6: Rate [Q6_A: Good/Bad; rows Food, rules none, border 0]" }, Whole, "" },
        { "a SideBySide block adds the right half",
          "^QUESTION 6\r\nRate\r\n^FORMAT SIDEBYSIDE BEGIN\r\n^FORMAT LEFTHEADING \" Importance \"\r\n"
          "^GET DROPDOWN 2, \"Low\", \"High\", \"Food\", \"Service\"\r\n"
          "^QUESTION 6SideBySide\r\n^FORMAT SIDEBYSIDE END\r\n^FORMAT RIGHTHEADING \"Satisfaction\"\r\n"
          "^GET DROPDOWN 3, \"Poor\", \"Fair\", \"Good\", \"Food\", \"Service\"\r\n"
          "^QUESTION 7\r\nNext\r\n^GET QUOTE\r\n",
          { "matrix 6: Rate [Q6Left_A Importance: Low/High; Q6Right_B Satisfaction: Poor/Fair/Good; "
            "rows Food/Service, rules cols, border 1]",
            "textarea 7: Next [3x62]" }, Whole, "" },
        { "^FORMAT SIDEBYSIDE END under another heading, halves without headings",
          "^QUESTION 6\r\nRate\r\n^GET DROPDOWN 2, \"Low\", \"High\", \"Food\"\r\n"
          "^QUESTION 6b\r\nIgnored\r\n^FORMAT SIDEBYSIDE END\r\n^GET DROP-VALUE 2, \"1. Yes\", \"2. No\", \"Food\", \"Price\"\r\n",
          { "matrix 6: Rate [Q6_A: Low/High; Q6_B: Yes/No; rows Food/Price, rules none, border 0]" }, Whole, "" },
        { "a side-by-side half after a question that is no matrix is left out",
          "^QUESTION 5\r\nPick\r\n^GET CHOICE \"Yes\", \"No\"\r\n"
          "^QUESTION 5SideBySide\r\n^GET DROPDOWN 2, \"Low\", \"High\", \"Food\"\r\n^QUESTION 6\r\nR\r\n^GET QUOTE\r\n",
          { "single 5: Pick [Yes; No]", "textarea 6: R [3x62]" }, Noted, "" },
        { "a side-by-side block before any question ends the reading",
          "^QUESTION 6SideBySide\r\n^GET DROPDOWN 2, \"Low\", \"High\", \"Food\"\r\n", {}, Ended, "" },
        { "a wrapped body loses its div", "^QUESTION 1\r\n<div align=\"left\">Hi</div>\r\n^GET QUOTE\r\n",
          { "textarea 1: Hi [3x62]" }, Whole, "" },
    };
    // clang-format on
    for (const Case& c : cases) {
        // Puts the name of the row into the failure messages of this pass, since the checks below
        // are the same lines for the whole table.
        SCOPED_TRACE(c.name);
        // The boxes of the row before would otherwise be counted in the comparison at the end of
        // the loop.
        prompts().clear();
        // The set consists of the QML alone. The Whole rows without a renaming expect no box, so a
        // missing XML or QUW must pass without one.
        const QString que = writeSet({ { "qml", c.qml } });
        auto q = blank();
        QString reports;
        bool read = false;
        reports = ModelTest::reportsOf([&] { read = q->ReadQue(prompts(), opening(), que); });
        EXPECT_TRUE(read);
        EXPECT_EQ(describe(*q), c.model);
        // Noted and Ended both need this report; the comparison of the boxes below separates them.
        // The quotes in the searched text keep it from matching a longer procedure name.
        EXPECT_EQ(reports.contains("'Questionnaire.ReadQml'"), c.outcome != Whole) << reports.toStdString();
        QStringList told;
        // Tests the first character, which is the terminating NUL when the row has no renaming.
        if (*c.renamed)
            told << "Questionnaire Warning: These questions repeat the heading of an earlier question, or have an "
                    "empty or overlong heading, and were renamed:\r\n\r\n"
                    + QString::fromLatin1(c.renamed);
        // The warning about renamings comes before the error box, so the order of these two blocks
        // is part of the expectation.
        if (c.outcome == Ended)
            told << "Questionnaire Error: Error reading the QML for the questionnaire.\r\nPlease check that the "
                    "file exists:\r\n\r\n"
                    + QFileInfo(que).absolutePath() + "/s.qml";
        QStringList shown;
        for (const PromptMessage& m : prompts().messages())
            shown << m.title + ": " + m.text;
        // Titles, texts, number and order of the boxes are compared at once, so an extra box fails
        // the row as surely as a missing one.
        EXPECT_EQ(shown, told);
    }
}

// The column groups of a side-by-side matrix are named by their columns as the current-format
// file names them when it is read back, so its fields keep their names once it is saved.
TEST_F(OlderFormatsTest, ASideBySideMatrixKeepsItsFieldNamesThroughASave)
{
    const QString que = writeSet({ { "qml",
        "^QUESTION 6\r\nRate\r\n^GET DROPDOWN 2, \"Low\", \"High\", \"Food\"\r\n"
        "^QUESTION 6SideBySide\r\n^GET DROPDOWN 2, \"Yes\", \"No\", \"Food\"\r\n" } });
    auto q = blank();
    ASSERT_TRUE(q->ReadQue(prompts(), opening(), que));
    const QStringList read = describe(*q);
    // Checked against a fixed text first. Comparing the two readings alone would also succeed if
    // both were wrong in the same way, for example both empty.
    EXPECT_EQ(read, QStringList({ "matrix 6: Rate [Q6_A: Low/High; Q6_B: Yes/No; rows Food, rules none, border 0]" }));
    ASSERT_TRUE(q->XmlSave(prompts(), path("saved.que"), false));
    // Loaded into a new questionnaire, so that nothing of the first one can stand in for what the
    // file lacks.
    auto saved = blank();
    ASSERT_TRUE(saved->XmlLoad(prompts(), path("saved.que")));
    EXPECT_EQ(describe(*saved), read);
}

TEST_F(OlderFormatsTest, OlderXmlBreaksDestinationsAndBadFiles)
{
    // The same QML serves all rows, so a difference between the expected models comes from the
    // XML. Question 5 follows question 4 so that the place of the break can be seen: right after
    // its question, not at the end.
    const QByteArray qml = "^QUESTION 3\r\nQ\r\n^GET CHOICE \"Yes\", \"No\"\r\n^QUESTION 4\r\nR\r\n^GET QUOTE\r\n"
                           "^QUESTION 5\r\nS\r\n^GET QUOTE\r\n";
    struct Case {
        const char* name;
        QByteArray xml;
        // A CHOICE names its choice by label, and a number before the label is passed over: "2.
        // No" finds "No" and sets its destination to 7. "Maybe" is no choice of question 3, so its
        // destination goes nowhere. With the bad Boolean, the break after question 3 was made
        // before the error and stays.
        QStringList model;
        bool reported;
    };
    // clang-format off
    const Case cases[] = {
        { "newpage puts a break right after the question", "<S><QUESTION name=\"4\" newpage=\"True\"/></S>",
          { "single 3: Q [Yes; No]", "textarea 4: R [3x62]", "break", "textarea 5: S [3x62]" }, false },
        { "a heading not in the questionnaire changes nothing",
          "<S><QUESTION name=\"42\" newpage=\"True\" required=\"True\"/></S>",
          { "single 3: Q [Yes; No]", "textarea 4: R [3x62]", "textarea 5: S [3x62]" }, false },
        { "a CHOICE sets the destination of the choice it names",
          "<S><QUESTION name=\"3\"><CHOICE destination=\"7\">2. No</CHOICE><CHOICE destination=\"9\">Maybe</CHOICE></QUESTION></S>",
          { "single 3: Q [Yes; No>7]", "textarea 4: R [3x62]", "textarea 5: S [3x62]" }, false },
        { "a cut file is reported and changes nothing", "<S><QUESTION name=\"4\" newpa",
          { "single 3: Q [Yes; No]", "textarea 4: R [3x62]", "textarea 5: S [3x62]" }, true },
        { "a bad Boolean ends the reading, what was read stays",
          "<S><QUESTION name=\"3\" newpage=\"True\"/><QUESTION name=\"4\" newpage=\"perhaps\"/></S>",
          { "single 3: Q [Yes; No]", "break", "textarea 4: R [3x62]", "textarea 5: S [3x62]" }, true },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts().clear();
        // The extension is "XML" here and "xml" in the fixture set; the reader has to find the
        // file in both spellings.
        const QString que = writeSet({ { "qml", qml }, { "XML", c.xml } });
        auto q = blank();
        bool read = false;
        const QString reports = ModelTest::reportsOf([&] { read = q->ReadQue(prompts(), opening(), que); });
        EXPECT_TRUE(read);
        EXPECT_EQ(describe(*q), c.model);
        // This looks for a report of ReadXML and for nothing else, so a row with false does not
        // prove the channel empty.
        EXPECT_EQ(reports.contains("'Questionnaire.ReadXML'"), c.reported) << reports.toStdString();
        // Unlike an error in the QML, one in the XML is reported without a box, and ReadQue still
        // returns true.
        EXPECT_TRUE(prompts().messages().isEmpty());
    }
}

TEST_F(OlderFormatsTest, EveryCutOfTheQmlKeepsWhatWasRead)
{
    const QByteArray whole = fixtureBytes("older/survey.qml");
    // Runs from the empty file to the complete one, both included, so a cut falls inside every
    // command, label and line end of the fixture.
    for (qsizetype n = 0; n <= whole.size(); ++n) {
        SCOPED_TRACE(n);
        const QString que = writeSet({ { "qml", whole.left(n) } });
        auto q = blank();
        EXPECT_TRUE(q->ReadQue(prompts(), opening(), que));
        // Eight is the number of elements the full set of three files gives in the first test. A
        // cut may lose elements but must not make more than that.
        EXPECT_LE(q->PageElements()->Count(), 8);
        // Without this, one mistake would fail again for a great many of the longer cuts and bury
        // the first of them.
        if (HasFailure())
            break;
    }
}

TEST_F(OlderFormatsTest, MissingFilesAndTheQueConverter)
{
    // Neither QUE nor QML.
    const QString none = path("none.que");
    EXPECT_FALSE(blank()->ReadQue(prompts(), opening(), none));
    // Asserted, not just expected, because the next two lines read the first message and need it
    // to be there.
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).title, "File Error");
    EXPECT_EQ(prompts().messages().at(0).text, "Error initializing the questionnaire from file: " + none);

    // A QUE without its QML: the converter writes the QML, which is then read.
    prompts().clear();
    const QString que = writeSet({ { "que", "{\\rtf1 styled}" } });
    QStringList calls;
    mOpening->convertQueToQml = [&](const QString& from, const QString& to) {
        calls << QFileInfo(from).fileName() + " > " + QFileInfo(to).fileName();
        TestEnv::writeBytes(to, "^QUESTION 1\r\nMade\r\n^GET QUOTE\r\n");
        return true;
    };
    auto q = blank();
    EXPECT_TRUE(q->ReadQue(prompts(), opening(), que));
    // The list holds one entry, so the converter ran once. The target takes the base name of the
    // QUE and the extension in capitals.
    EXPECT_EQ(calls, QStringList({ "s.que > s.QML" }));
    EXPECT_EQ(describe(*q), QStringList({ "textarea 1: Made [3x62]" }));
    EXPECT_TRUE(prompts().messages().isEmpty());

    // A converter that fails: reported, false.
    QFile::remove(QFileInfo(que).absolutePath() + "/s.QML");
    // The QML made by the first converter had to be removed before this; with it in place the set
    // would be complete and the converter would not be needed.
    mOpening->convertQueToQml = [](const QString&, const QString&) { return false; };
    // Starts as true, so the false expected below must come from the call.
    bool read = true;
    const QString reports = ModelTest::reportsOf([&] { read = blank()->ReadQue(prompts(), opening(), que); });
    EXPECT_FALSE(read);
    EXPECT_TRUE(reports.contains("'Questionnaire.ReadQue'")) << reports.toStdString();
}

TEST_F(OlderFormatsTest, FileNamesMatchWithoutRegardToCase)
{
    // Three spellings of the extensions in one set. The two checks below tell which file was
    // missed: the break comes from the XML, the project ID from the QUW, and without the QML there
    // would be no question.
    const QString que = writeSet({ { "QML", "^QUESTION 1\r\nA\r\n^GET QUOTE\r\n" },
        { "Xml", "<S><QUESTION name=\"1\" newpage=\"True\"/></S>" }, { "quw", "^HEADING ProjectID\r\nX\r\n" } });
    auto q = blank();
    ASSERT_TRUE(q->ReadQue(prompts(), opening(), que));
    EXPECT_EQ(describe(*q), QStringList({ "textarea 1: A [3x62]", "break" }));
    EXPECT_EQ(q->Properties()->ProjectID, "X");
}

TEST_F(OlderFormatsTest, InsertPageBreakFollowsEveryQuestionOfTheHeadingExactly)
{
    auto q = blank();
    const QString que = writeSet({ { "qml", "^QUESTION a\r\nA\r\n^GET QUOTE\r\n^QUESTION b\r\nB\r\n^GET QUOTE\r\n" } });
    ASSERT_TRUE(q->ReadQue(prompts(), opening(), que));
    q->InsertPageBreak("A"); // another letter case: no break
    // The heading is that of the last question, so the break ends up as the last element of the
    // page list.
    q->InsertPageBreak("b");
    EXPECT_EQ(describe(*q), QStringList({ "textarea a: A [3x62]", "textarea b: B [3x62]", "break" }));
}

// Opening an older file converts it: the old files move to a backup folder and the questionnaire
// is saved in the current format under the old name.
TEST_F(OlderFormatsTest, OpeningAnOlderFileConvertsIt)
{
    copySet();
    // With its QUE the set is complete. The file starts as RTF text, so the check for an XML
    // declaration further down can only succeed if the file was written anew.
    TestEnv::writeBytes(path("survey.que"), "{\\rtf1 the styled document}");
    // This test uses the real backup function, with the fixture's prompts, so files are moved on
    // disk.
    mOpening->backupOldVersionFiles = [this](const QString& p) { return BackupOldVersionFiles(prompts(), p); };
    auto callers = blank();
    // A second pointer to the same questionnaire. It shows whether the caller's pointer was
    // replaced, and it keeps the old object alive, so a new one cannot turn up at the same address
    // and pass for it.
    const auto before = callers;

    // Cancel: nothing changes.
    QString opened = path("survey.que");
    // The answer has to be queued before the call, because the box is answered while
    // OpenQuestionnaire runs.
    prompts().queueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(OpenQuestionnaire(prompts(), opening(), callers, opened));
    EXPECT_EQ(callers, before);
    EXPECT_EQ(titles(), QStringList({ "Survey Conversion" }));

    // Drops the box of the cancelled attempt; otherwise the list of titles below would begin with
    // it.
    prompts().clear();
    prompts().queueAnswer(PromptAnswer::Ok);
    ASSERT_TRUE(OpenQuestionnaire(prompts(), opening(), callers, opened));
    EXPECT_NE(callers, before);
    EXPECT_EQ(titles(), QStringList({ "Survey Conversion", "Survey Converted" }));
    // The path is passed by reference and may be changed by the opening. Here it must stay, since
    // the conversion saves under the old name.
    EXPECT_EQ(opened, path("survey.que"));
    EXPECT_EQ(callers->QueFilepath, opened);
    // The same eight elements that the direct reading of this set gives in the first test.
    EXPECT_EQ(describe(*callers).size(), 8);
    for (const char* ext : { "qml", "xml", "quw" })
        EXPECT_FALSE(QFileInfo::exists(path(QString("survey.") + ext))) << ext;
    EXPECT_TRUE(fileBytes(opened).startsWith("<?xml version="));

    // The saved file opens as a current-format questionnaire with the same model.
    auto again = blank();
    prompts().clear();
    ASSERT_TRUE(OpenQuestionnaire(prompts(), opening(), again, opened));
    // Compares the converted model in memory with the one loaded from the saved file, so whatever
    // describe shows must survive the save.
    EXPECT_EQ(describe(*again), describe(*callers));
}

TEST_F(OlderFormatsTest, WhenTheOldFilesCannotBeMovedTheUserChoosesWhereToSave)
{
    copySet();
    TestEnv::writeBytes(path("survey.que"), "{\\rtf1 the styled document}");
    // Stands for a backup that failed. The old QUE is then still in its place, and saving under
    // its name would overwrite it, so the user is asked for another one.
    mOpening->backupOldVersionFiles = [](const QString&) { return false; };
    QString chosen;
    // The variable is captured by reference: empty, it plays a cancelled dialog, and a path
    // assigned later makes the same function return that name. The dialog must propose the old
    // path.
    mOpening->fileSave = [&](const QString& title, const QString&, const QString&, const QString& name) {
        EXPECT_EQ(title, "Save Questionnaire");
        EXPECT_EQ(name, path("survey.que"));
        return chosen;
    };
    auto callers = blank();

    // Cancelled: an unsaved questionnaire, the old files untouched.
    QString opened = path("survey.que");
    prompts().queueAnswer(PromptAnswer::Ok);
    // Giving up the save does not make the opening fail. The caller gets the converted
    // questionnaire without a file: both the path and QueFilepath are empty.
    ASSERT_TRUE(OpenQuestionnaire(prompts(), opening(), callers, opened));
    EXPECT_EQ(opened, "");
    EXPECT_EQ(callers->QueFilepath, "");
    EXPECT_EQ(fileBytes(path("survey.que")), "{\\rtf1 the styled document}");

    // Another name chosen: saved there.
    chosen = path("converted.que");
    // Has to be set again, as the cancelled save above emptied it.
    opened = path("survey.que");
    prompts().queueAnswer(PromptAnswer::Ok);
    ASSERT_TRUE(OpenQuestionnaire(prompts(), opening(), callers, opened));
    EXPECT_EQ(opened, chosen);
    EXPECT_EQ(callers->QueFilepath, chosen);
    EXPECT_TRUE(fileBytes(chosen).startsWith("<?xml version="));
    // Saving under another name leaves the old QUE as it was, byte for byte.
    EXPECT_EQ(fileBytes(path("survey.que")), "{\\rtf1 the styled document}");
}

TEST_F(OlderFormatsTest, AFileWithoutAnOlderQuestionnaireBesideItIsRefused)
{
    // Not const, because OpenQuestionnaire takes the path by reference and can change it.
    QString other = path("notes.txt");
    TestEnv::writeBytes(other, "plain text");
    auto callers = blank();
    const auto before = callers;
    EXPECT_FALSE(OpenQuestionnaire(prompts(), opening(), callers, other));
    // After a refusal the caller keeps the questionnaire it had, as after a cancel.
    EXPECT_EQ(callers, before);
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).title, "Cannot Open File");
    // The product name is taken from appBranding, as the expected text must follow the name the
    // program is built with.
    EXPECT_EQ(prompts().messages().at(0).text,
        "The file " + other + " cannot be opened.\r\n\r\nIt is not a questionnaire: it is neither a "
            + appBranding().ProductNameShort + " questionnaire file nor a questionnaire of an earlier version.");
}

} // namespace
