// Older questionnaire file sets: a QML, older XML and QUW set read into the model; the QML edge
// cases as a table of snippets; the older XML's page breaks and choice destinations; the boxes
// of missing files; cut files; and the conversion when such a file is opened.
#include "FileTestSupport.h"

#include "answers/ChoiceResponse.h"
#include "answers/TextResponse.h"
#include "model/OlderFormatServices.h"
#include "model/PageBreak.h"
#include "model/QuestionnaireOpen.h"
#include "model/SectionHeading.h"
#include "model/TextBlock.h"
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
// field), an essay's rows x cols, a fill-in's field labels.
QStringList describe(Questionnaire& q)
{
    QStringList out;
    for (const std::shared_ptr<IPageElement>& e : q.PageElements()->items()) {
        if (auto* t = dynamic_cast<TextBlock*>(e.get())) {
            out << "text: " + t->Body;
        } else if (auto* s = dynamic_cast<SectionHeading*>(e.get())) {
            out << "section " + s->id + ": " + s->Body;
        } else if (dynamic_cast<PageBreak*>(e.get())) {
            out << "break";
        } else if (auto* question = dynamic_cast<IQuestion*>(e.get())) {
            QString line = question->XMLType() + u' ' + question->Heading() + ": " + question->Body();
            QStringList parts;
            for (const std::shared_ptr<ChoiceResponse>& c : question->Choices()->items())
                parts << (c->Preselected ? "*" : "") + c->Label + (c->Destination.isEmpty() ? "" : ">" + c->Destination)
                        + (c->HasTextField() ? "+" : "");
            if (auto* essay = dynamic_cast<QEssay*>(question))
                parts << essay->Rows + "x" + essay->Cols;
            if (auto* fillIn = dynamic_cast<QFillIn*>(question))
                for (int n = 1; n <= fillIn->FieldCount(); ++n)
                    parts << fillIn->Field(n)->Label;
            out << line + " [" + parts.join("; ") + "]";
        }
    }
    return out;
}

class OlderFormatsTest : public FileFixture {
protected:
    void SetUp() override
    {
        FileFixture::SetUp();
        mServices = olderFormatServices();
    }
    void TearDown() override
    {
        olderFormatServices() = mServices;
        FileFixture::TearDown();
    }

    // The fixture set copied into the test's folder under the base name "survey".
    QString copySet(const QStringList& extensions = { "qml", "xml", "quw" })
    {
        for (const QString& ext : extensions)
            TestEnv::writeBytes(path("survey." + ext), fixtureBytes("older/survey." + ext));
        return path("survey.que");
    }
    // A set of the given files (extension → text) in a fresh folder; the QUE path.
    QString writeSet(const QMap<QString, QByteArray>& files)
    {
        const QString dir = TestEnv::freshDir("set");
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            TestEnv::writeBytes(QDir(dir).filePath("s." + it.key()), it.value());
        return QDir(dir).filePath("s.que");
    }
    QStringList titles() const
    {
        QStringList out;
        for (const PromptMessage& m : const_cast<OlderFormatsTest*>(this)->prompts().messages())
            out << m.title;
        return out;
    }

    OlderFormatServices mServices;
};

TEST_F(OlderFormatsTest, AQmlXmlAndQuwSetReadsIntoTheModel)
{
    const QString que = copySet();
    auto q = Questionnaire::New();
    ASSERT_TRUE(q->ReadQue(que));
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
    EXPECT_TRUE(q->GetQuestion("1")->Properties()->Required());
    EXPECT_TRUE(q->GetQuestion("3")->Properties()->HideHeading);
    auto* details = dynamic_cast<QFillIn*>(q->GetQuestion("4").get());
    ASSERT_NE(details, nullptr);
    EXPECT_FALSE(details->Field(1)->Required);
    EXPECT_TRUE(details->Field(2)->Required);
    EXPECT_EQ(details->Field(2)->Validation, "range");
    EXPECT_EQ(details->Field(2)->Maximum, "120");
    EXPECT_EQ(q->Properties()->SurveyTitle, QString::fromUtf8("Caf\u00e9 survey"));
    EXPECT_EQ(q->Properties()->ProjectID, "P-17");
    // The reader only reads: the old files are as they were.
    for (const char* ext : { "qml", "xml", "quw" })
        EXPECT_EQ(fileBytes(path(QString("survey.") + ext)), fixtureBytes(QString("older/survey.") + ext)) << ext;
    EXPECT_FALSE(QFileInfo::exists(que));
}

TEST_F(OlderFormatsTest, QmlEdgeCases)
{
    struct Case {
        const char* name;
        QByteArray qml;
        QStringList model;
        bool qmlError; // the reading ended early: told and reported, what was read stays
    };
    // clang-format off
    const Case cases[] = {
        { "text lines without ^GET make nothing", "Just text\r\nMore text\r\n", {}, false },
        { "heading 3 with Yes and No",
          "^QUESTION 3\r\nFirst line\r\nSecond line\r\n^GET CHOICE \"Yes\", \"No\"\r\n",
          { "single 3: First line\r\nSecond line [Yes; No]" }, false },
        { "ZZZZZZOK gives a text block", "^QUESTION ZZZZZZOK\r\nWelcome\r\n^GET OK\r\n", { "text: Welcome" }, false },
        { "REMOTE_ADDR gives nothing", "^QUESTION REMOTE_ADDR\r\n^GET QUOTE\r\n", {}, false },
        { "<br> at a line end goes, < and > are escaped",
          "^QUESTION 7\r\n\tA <b>bold</b><br>\r\nB < C<br>\r\n^GET QUOTE\r\n",
          { "textarea 7: A &lt;b&gt;bold&lt;/b&gt;B &lt; C [3x62]" }, false },
        { "the first of two SIZE lines counts",
          "^QUESTION 8\r\nQ\r\n^FORMAT SIZE \"30||\"\r\n^FORMAT SIZE \"60|||||\"\r\n^GET QUOTE\r\n",
          { "textarea 8: Q [2x30]" }, false },
        { "sections take the next number, not the file's",
          "^SECTION 2, \"Your household\"\r\n^SECTION 7, \"Work\"\r\n^SECTION untitled\r\n",
          { "section 1: Your household", "section 2: Work", "section 3: ^SECTION untitled" }, false },
        { "^FORMAT before any ^QUESTION ends the reading",
          "^FORMAT SIZE \"1|\"\r\n^QUESTION 1\r\nQ\r\n^GET QUOTE\r\n", {}, true },
        { "an unknown answer type ends the reading, what was read stays",
          "^QUESTION 1\r\nQ\r\n^GET QUOTE\r\n^QUESTION 2\r\nR\r\n^GET SLIDER\r\n^QUESTION 3\r\n^GET QUOTE\r\n",
          { "textarea 1: Q [3x62]" }, true },
        { "a specify block before any question ends the reading",
          "^QUESTION 1Specified\r\n^GET MULTITEXT \"Other\"\r\n", {}, true },
        { "lines end at CR alone or LF alone too", "^QUESTION 1\rA\n^GET QUOTE\r", { "textarea 1: A [3x62]" }, false },
        { "text after the last ^GET is not kept", "^QUESTION 1\r\nA\r\n^GET QUOTE\r\nTrailing\r\n",
          { "textarea 1: A [3x62]" }, false },
        { "text before a ^QUESTION becomes a text block", "Intro\r\n^QUESTION 1\r\nA\r\n^GET QUOTE\r\n",
          { "text: Intro", "textarea 1: A [3x62]" }, false },
        { "a repeated heading is renamed", "^QUESTION 1\r\nA\r\n^GET QUOTE\r\n^QUESTION 1\r\nB\r\n^GET QUOTE\r\n",
          { "textarea 1: A [3x62]", "textarea DuplicateHeading1: B [3x62]" }, false },
        { "a wrapped body loses its div", "^QUESTION 1\r\n<div align=\"left\">Hi</div>\r\n^GET QUOTE\r\n",
          { "textarea 1: Hi [3x62]" }, false },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts().clear();
        const QString que = writeSet({ { "qml", c.qml } });
        auto q = blank();
        QString reports;
        bool read = false;
        reports = ModelTest::reportsOf([&] { read = q->ReadQue(que); });
        EXPECT_TRUE(read);
        EXPECT_EQ(describe(*q), c.model);
        EXPECT_EQ(reports.contains("'Questionnaire.ReadQml'"), c.qmlError) << reports.toStdString();
        if (c.qmlError) {
            ASSERT_EQ(prompts().messages().size(), 1);
            EXPECT_EQ(prompts().messages().at(0).title, "Questionnaire Error");
            EXPECT_EQ(prompts().messages().at(0).text,
                "Error reading the QML for the questionnaire.\r\nPlease check that the file exists:\r\n\r\n"
                    + QFileInfo(que).absolutePath() + "/s.qml");
        } else {
            EXPECT_TRUE(prompts().messages().isEmpty());
        }
    }
}

TEST_F(OlderFormatsTest, OlderXmlBreaksDestinationsAndBadFiles)
{
    const QByteArray qml = "^QUESTION 3\r\nQ\r\n^GET CHOICE \"Yes\", \"No\"\r\n^QUESTION 4\r\nR\r\n^GET QUOTE\r\n"
                           "^QUESTION 5\r\nS\r\n^GET QUOTE\r\n";
    struct Case {
        const char* name;
        QByteArray xml;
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
        const QString que = writeSet({ { "qml", qml }, { "XML", c.xml } });
        auto q = blank();
        bool read = false;
        const QString reports = ModelTest::reportsOf([&] { read = q->ReadQue(que); });
        EXPECT_TRUE(read);
        EXPECT_EQ(describe(*q), c.model);
        EXPECT_EQ(reports.contains("'Questionnaire.ReadXML'"), c.reported) << reports.toStdString();
        EXPECT_TRUE(prompts().messages().isEmpty());
    }
}

TEST_F(OlderFormatsTest, EveryCutOfTheQmlKeepsWhatWasRead)
{
    const QByteArray whole = fixtureBytes("older/survey.qml");
    for (qsizetype n = 0; n <= whole.size(); ++n) {
        SCOPED_TRACE(n);
        const QString que = writeSet({ { "qml", whole.left(n) } });
        auto q = blank();
        EXPECT_TRUE(q->ReadQue(que));
        EXPECT_LE(q->PageElements()->Count(), 8);
        if (HasFailure())
            break;
    }
}

TEST_F(OlderFormatsTest, MissingFilesAndTheQueConverter)
{
    // Neither QUE nor QML.
    const QString none = path("none.que");
    EXPECT_FALSE(blank()->ReadQue(none));
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).title, "File Error");
    EXPECT_EQ(prompts().messages().at(0).text, "Error initializing the questionnaire from file: " + none);

    // A QUE without its QML and no converter: the box names the file.
    prompts().clear();
    const QString que = writeSet({ { "que", "{\\rtf1 styled}" } });
    auto q = blank();
    EXPECT_FALSE(q->ReadQue(que));
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).title, "File Error");
    EXPECT_TRUE(prompts().messages().at(0).text.contains(que));
    EXPECT_TRUE(prompts().messages().at(0).text.contains("s.QML"));

    // With a converter: it writes the QML, which is then read.
    prompts().clear();
    QStringList calls;
    olderFormatServices().convertQueToQml = [&](const QString& from, const QString& to) {
        calls << QFileInfo(from).fileName() + " > " + QFileInfo(to).fileName();
        TestEnv::writeBytes(to, "^QUESTION 1\r\nMade\r\n^GET QUOTE\r\n");
        return true;
    };
    q = blank();
    EXPECT_TRUE(q->ReadQue(que));
    EXPECT_EQ(calls, QStringList({ "s.que > s.QML" }));
    EXPECT_EQ(describe(*q), QStringList({ "textarea 1: Made [3x62]" }));
    EXPECT_TRUE(prompts().messages().isEmpty());

    // A converter that fails: reported, false.
    QFile::remove(QFileInfo(que).absolutePath() + "/s.QML");
    olderFormatServices().convertQueToQml = [](const QString&, const QString&) { return false; };
    bool read = true;
    const QString reports = ModelTest::reportsOf([&] { read = blank()->ReadQue(que); });
    EXPECT_FALSE(read);
    EXPECT_TRUE(reports.contains("'Questionnaire.ReadQue'")) << reports.toStdString();
}

TEST_F(OlderFormatsTest, FileNamesMatchWithoutRegardToCase)
{
    const QString que = writeSet({ { "QML", "^QUESTION 1\r\nA\r\n^GET QUOTE\r\n" },
        { "Xml", "<S><QUESTION name=\"1\" newpage=\"True\"/></S>" }, { "quw", "^HEADING ProjectID\r\nX\r\n" } });
    auto q = blank();
    ASSERT_TRUE(q->ReadQue(que));
    EXPECT_EQ(describe(*q), QStringList({ "textarea 1: A [3x62]", "break" }));
    EXPECT_EQ(q->Properties()->ProjectID, "X");
}

TEST_F(OlderFormatsTest, InsertPageBreakFollowsEveryQuestionOfTheHeadingExactly)
{
    auto q = blank();
    const QString que = writeSet({ { "qml", "^QUESTION a\r\nA\r\n^GET QUOTE\r\n^QUESTION b\r\nB\r\n^GET QUOTE\r\n" } });
    ASSERT_TRUE(q->ReadQue(que));
    q->InsertPageBreak("A"); // another letter case: no break
    q->InsertPageBreak("b");
    EXPECT_EQ(describe(*q), QStringList({ "textarea a: A [3x62]", "textarea b: B [3x62]", "break" }));
}

// Opening an older file converts it: the old files move to a backup folder and the questionnaire
// is saved in the current format under the old name.
TEST_F(OlderFormatsTest, OpeningAnOlderFileConvertsIt)
{
    copySet();
    TestEnv::writeBytes(path("survey.que"), "{\\rtf1 the styled document}");
    olderFormatServices().backupOldVersionFiles = BackupOldVersionFiles;
    auto callers = blank();
    const auto before = callers;

    // Cancel: nothing changes.
    QString opened = path("survey.que");
    prompts().queueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(OpenQuestionnaire(callers, opened));
    EXPECT_EQ(callers, before);
    EXPECT_EQ(titles(), QStringList({ "Survey Conversion" }));

    prompts().clear();
    prompts().queueAnswer(PromptAnswer::Ok);
    ASSERT_TRUE(OpenQuestionnaire(callers, opened));
    EXPECT_NE(callers, before);
    EXPECT_EQ(titles(), QStringList({ "Survey Conversion", "Survey Converted" }));
    EXPECT_EQ(opened, path("survey.que"));
    EXPECT_EQ(callers->QueFilepath, opened);
    EXPECT_EQ(describe(*callers).size(), 8);
    for (const char* ext : { "qml", "xml", "quw" })
        EXPECT_FALSE(QFileInfo::exists(path(QString("survey.") + ext))) << ext;
    EXPECT_TRUE(fileBytes(opened).startsWith("<?xml version="));

    // The saved file opens as a current-format questionnaire with the same model.
    auto again = blank();
    prompts().clear();
    ASSERT_TRUE(OpenQuestionnaire(again, opened));
    EXPECT_EQ(describe(*again), describe(*callers));
}

TEST_F(OlderFormatsTest, WhenTheOldFilesCannotBeMovedTheUserChoosesWhereToSave)
{
    copySet();
    TestEnv::writeBytes(path("survey.que"), "{\\rtf1 the styled document}");
    olderFormatServices().backupOldVersionFiles = [](const QString&) { return false; };
    QString chosen;
    olderFormatServices().fileSave = [&](const QString& title, const QString&, const QString&, const QString& name) {
        EXPECT_EQ(title, "Save Questionnaire");
        EXPECT_EQ(name, path("survey.que"));
        return chosen;
    };
    auto callers = blank();

    // Cancelled: an unsaved questionnaire, the old files untouched.
    QString opened = path("survey.que");
    prompts().queueAnswer(PromptAnswer::Ok);
    ASSERT_TRUE(OpenQuestionnaire(callers, opened));
    EXPECT_EQ(opened, "");
    EXPECT_EQ(callers->QueFilepath, "");
    EXPECT_EQ(fileBytes(path("survey.que")), "{\\rtf1 the styled document}");

    // Another name chosen: saved there.
    chosen = path("converted.que");
    opened = path("survey.que");
    prompts().queueAnswer(PromptAnswer::Ok);
    ASSERT_TRUE(OpenQuestionnaire(callers, opened));
    EXPECT_EQ(opened, chosen);
    EXPECT_EQ(callers->QueFilepath, chosen);
    EXPECT_TRUE(fileBytes(chosen).startsWith("<?xml version="));
    EXPECT_EQ(fileBytes(path("survey.que")), "{\\rtf1 the styled document}");
}

TEST_F(OlderFormatsTest, AFileWithoutAnOlderQuestionnaireBesideItIsRefused)
{
    QString other = path("notes.txt");
    TestEnv::writeBytes(other, "plain text");
    auto callers = blank();
    const auto before = callers;
    EXPECT_FALSE(OpenQuestionnaire(callers, other));
    EXPECT_EQ(callers, before);
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).title, "Survey Error");
    EXPECT_EQ(prompts().messages().at(0).text,
        "This does not appear to be a " + appBranding().ProductNameShort + " questionnaire file.");
}

} // namespace
