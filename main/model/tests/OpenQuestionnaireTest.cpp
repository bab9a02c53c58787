// Opening a questionnaire file: the caller's questionnaire is replaced only by one read whole;
// the current format is told by its first line, also after a byte-order mark or blanks; every
// truncation of a good file gives a message and leaves the caller's questionnaire as it was.
#include "FileTestSupport.h"

#include "model/QuestionnaireOpen.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "websettings/WebLabels.h"

#include <QFileInfo>

using namespace FileTest;

namespace {

class OpenQuestionnaireTest : public FileFixture {
protected:
    void SetUp() override
    {
        FileFixture::SetUp();
        mCallers = blank();
        mCallers->Header = QStringLiteral("the caller's");
        mBefore = mCallers;
    }
    bool open(const QByteArray& bytes)
    {
        mPath = path("Survey.que");
        TestEnv::writeBytes(mPath, bytes);
        return OpenQuestionnaire(prompts(), *mOpening, mCallers, mPath);
    }
    void expectUntouched()
    {
        EXPECT_EQ(mCallers, mBefore);
        EXPECT_EQ(mCallers->Header, "the caller's");
        EXPECT_TRUE(mCallers->PageElements()->isEmpty());
    }

    std::shared_ptr<Questionnaire> mCallers;
    std::shared_ptr<Questionnaire> mBefore;
    QString mPath;
    // The recent files the choice of a questionnaire goes through: a test sets what it is about.
    std::shared_ptr<QuestionnaireOpening> mOpening = OpeningTest::idleOpening();
};

TEST_F(OpenQuestionnaireTest, AGoodFileReplacesTheCallersQuestionnaire)
{
    ASSERT_TRUE(open(fixtureBytes("rich.que")));
    EXPECT_NE(mCallers, mBefore);
    EXPECT_EQ(mCallers->QueFilepath, mPath);
    EXPECT_EQ(mCallers->Questions()->Count(), 5);
    EXPECT_TRUE(prompts().messages().isEmpty());
}

TEST_F(OpenQuestionnaireTest, AByteOrderMarkOrBlanksBeforeTheDeclarationStillOpen)
{
    const QByteArray rich = fixtureBytes("rich.que");
    // clang-format off
    const struct { const char* name; QByteArray bytes; } cases[] = {
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + QByteArray(rich).replace("windows-1252", "UTF-8").replace("\xE9", "\xC3\xA9")},
        {"blanks", "  \t" + rich},
        {"empty lines", "\r\n\r\n" + rich},
        {"mark and blanks", "\xEF\xBB\xBF \r\n" + QByteArray(rich).replace("windows-1252", "UTF-8").replace("\xE9", "\xC3\xA9")},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts().clear();
        mCallers = mBefore;
        ASSERT_TRUE(open(c.bytes));
        EXPECT_EQ(mCallers->Questions()->Count(), 5);
        EXPECT_EQ(mCallers->Header, QString::fromUtf8("<p>Café survey header & more</p>"));
        EXPECT_TRUE(prompts().messages().isEmpty());
    }
}

TEST_F(OpenQuestionnaireTest, EveryTruncationGivesAMessageAndLeavesTheCallersQuestionnaire)
{
    const QByteArray rich = fixtureBytes("rich.que");
    // Every cut up to the end of the root's closing tag (what follows it is only a line end).
    const qsizetype whole = rich.lastIndexOf(">") + 1;
    const qsizetype rootStart = rich.indexOf("<Questionnaire");
    for (qsizetype n = 0; n < whole; ++n) {
        SCOPED_TRACE(n);
        prompts().clear();
        EXPECT_FALSE(open(rich.left(n)));
        expectUntouched();
        ASSERT_GE(prompts().messages().size(), 1);
        // Each refusal names the file (before the declaration is whole the file is offered for
        // conversion as an older questionnaire instead); once the questionnaire has begun, the
        // file is said to be cut short, in a user's words, not in the parser's.
        const PromptMessage& told = prompts().messages().last();
        if (told.title == "Cannot Open File") {
            EXPECT_TRUE(told.text.contains(mPath)) << told.text.toStdString();
        }
        if (n > rootStart) {
            EXPECT_EQ(told.title, "Cannot Open File");
            EXPECT_TRUE(told.text.contains("The file ends before the questionnaire does")) << told.text.toStdString();
            EXPECT_FALSE(told.text.contains("Error parsing")) << told.text.toStdString();
        }
        if (HasFailure())
            break;
    }
}

TEST_F(OpenQuestionnaireTest, FilesThatAreNotOfTheCurrentFormat)
{
    // clang-format off
    const struct { const char* name; QByteArray bytes; const char* title; } cases[] = {
        {"empty file", "", "Cannot Open File"},
        // Older files: the conversion is offered, and nobody agrees.
        {"older command file", "^QUESTION 1\r\nHow are you?\r\n", "Survey Conversion"},
        {"declaration in other case", "<?XML version=\"1.0\"?><Questionnaire/>", "Survey Conversion"},
        {"another root", "<?xml version=\"1.0\"?><Survey/>", "Cannot Open File"},
        {"newer version", "<?xml version=\"1.0\"?><Questionnaire version=\"12\"/>", "Cannot Open File"},
        {"reading ended by an error", "<?xml version=\"1.0\"?><Questionnaire><Question name=\"Q1\" type=\"nope\"/></Questionnaire>", "Cannot Open File"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts().clear();
        EXPECT_FALSE(open(c.bytes));
        expectUntouched();
        ASSERT_EQ(prompts().messages().size(), 1);
        EXPECT_EQ(prompts().messages().at(0).title, c.title);
        if (QString(c.title) == "Cannot Open File") {
            EXPECT_TRUE(prompts().messages().at(0).text.startsWith("The file " + mPath + " cannot be opened.\r\n\r\n"))
                << prompts().messages().at(0).text.toStdString();
        }
    }
}

// A text file given a questionnaire's name is refused by name, in a user's words.
TEST_F(OpenQuestionnaireTest, ATextFileRenamedXmlIsRefusedByName)
{
    QString renamed = path("notes.xml");
    TestEnv::writeBytes(renamed, "Shopping list\r\nmilk\r\n");
    EXPECT_FALSE(OpenQuestionnaire(prompts(), *mOpening, mCallers, renamed));
    expectUntouched();
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).title, "Cannot Open File");
    EXPECT_TRUE(prompts().messages().at(0).text.startsWith("The file " + renamed + " cannot be opened."));
    EXPECT_TRUE(prompts().messages().at(0).text.contains("It is not a questionnaire"));
}

TEST_F(OpenQuestionnaireTest, AMissingFileGivesFalseWithoutAMessage)
{
    QString missing = path("missing.que");
    EXPECT_FALSE(OpenQuestionnaire(prompts(), *mOpening, mCallers, missing));
    expectUntouched();
    EXPECT_TRUE(prompts().messages().isEmpty());
}

TEST_F(OpenQuestionnaireTest, SelectQuestionnaireAsksTheRecentFilesDialog)
{
    TestEnv::writeBytes(path("Chosen.que"), fixtureBytes("rich.que"));
    QString chosen;
    QStringList asked;
    mOpening->chooseRecent = [&](const QString& kind, const QString& extension, const QString& title) {
        asked = { kind, extension, title };
        return chosen;
    };

    EXPECT_FALSE(SelectQuestionnaire(prompts(), *mOpening, mCallers)); // nothing chosen
    EXPECT_EQ(asked, QStringList({ "questionnaire", "que", "Select a Questionnaire" }));
    expectUntouched();
    EXPECT_TRUE(prompts().messages().isEmpty());

    QStringList recent;
    mOpening->addToRecent = [&](const QString& file) { recent << file; };
    chosen = path("Gone.que");
    EXPECT_FALSE(SelectQuestionnaire(prompts(), *mOpening, mCallers));
    expectUntouched();
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).title, "Cannot Open File");
    EXPECT_EQ(prompts().messages().at(0).text,
        "The file " + chosen
            + " cannot be opened.\r\n\r\nIt is no longer there: it was moved, renamed or deleted. Choose 'Open "
              "other file...' to find it where it is now.");

    TestEnv::writeBytes(path("Broken.xml"), "<?xml version=\"1.0\"?><Questionnaire>");
    chosen = path("Broken.xml");
    EXPECT_FALSE(SelectQuestionnaire(prompts(), *mOpening, mCallers));
    EXPECT_TRUE(recent.isEmpty()) << "a file that did not open joins no list";

    // A questionnaire chosen (to preview or publish) joins the recent files, as one opened does.
    chosen = path("Chosen.que");
    EXPECT_TRUE(SelectQuestionnaire(prompts(), *mOpening, mCallers));
    EXPECT_EQ(mCallers->QueFilepath, chosen);
    EXPECT_EQ(mCallers->Questions()->Count(), 5);
    EXPECT_EQ(recent, QStringList({ chosen }));
}

} // namespace
