// Opening a questionnaire file: the caller's questionnaire is replaced only by one read whole;
// the current format is told by its first line, also after a byte-order mark or blanks; every
// truncation of a good file gives a message and leaves the caller's questionnaire as it was.
#include "FileTestSupport.h"

#include "model/QuestionnaireOpen.h"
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
    void TearDown() override
    {
        setRecentFilesOpenDlg(mDialog);
        FileFixture::TearDown();
    }
    bool open(const QByteArray& bytes)
    {
        mPath = path("Survey.que");
        TestEnv::writeBytes(mPath, bytes);
        return OpenQuestionnaire(mCallers, mPath);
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
    RecentFilesOpenDialog mDialog = setRecentFilesOpenDlg(nullptr);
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
    for (qsizetype n = 0; n < whole; ++n) {
        SCOPED_TRACE(n);
        prompts().clear();
        EXPECT_FALSE(open(rich.left(n)));
        expectUntouched();
        EXPECT_GE(prompts().messages().size(), 1);
        if (HasFailure())
            break;
    }
}

TEST_F(OpenQuestionnaireTest, FilesThatAreNotOfTheCurrentFormat)
{
    // clang-format off
    const struct { const char* name; QByteArray bytes; const char* title; } cases[] = {
        {"empty file", "", "File Error"},
        // Older files: the conversion is offered, and nobody agrees.
        {"older command file", "^QUESTION 1\r\nHow are you?\r\n", "Survey Conversion"},
        {"declaration in other case", "<?XML version=\"1.0\"?><Questionnaire/>", "Survey Conversion"},
        {"another root", "<?xml version=\"1.0\"?><Survey/>", "File Error"},
        {"newer version", "<?xml version=\"1.0\"?><Questionnaire version=\"12\"/>", "Newer Questionnaire Version"},
        {"reading ended by an error", "<?xml version=\"1.0\"?><Questionnaire><Question name=\"Q1\" type=\"nope\"/></Questionnaire>", "Questionnaire Error"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts().clear();
        EXPECT_FALSE(open(c.bytes));
        expectUntouched();
        ASSERT_EQ(prompts().messages().size(), 1);
        EXPECT_EQ(prompts().messages().at(0).title, c.title);
    }
}

TEST_F(OpenQuestionnaireTest, AMissingFileGivesFalseWithoutAMessage)
{
    QString missing = path("missing.que");
    EXPECT_FALSE(OpenQuestionnaire(mCallers, missing));
    expectUntouched();
    EXPECT_TRUE(prompts().messages().isEmpty());
}

TEST_F(OpenQuestionnaireTest, SelectQuestionnaireAsksTheRecentFilesDialog)
{
    TestEnv::writeBytes(path("Chosen.que"), fixtureBytes("rich.que"));
    QString chosen;
    QStringList asked;
    setRecentFilesOpenDlg([&](const QString& kind, const QString& extension, const QString& title) {
        asked = { kind, extension, title };
        return chosen;
    });

    EXPECT_FALSE(SelectQuestionnaire(mCallers)); // nothing chosen
    EXPECT_EQ(asked, QStringList({ "questionnaire", "que", "Select a Questionnaire" }));
    expectUntouched();
    EXPECT_TRUE(prompts().messages().isEmpty());

    chosen = path("Gone.que");
    EXPECT_FALSE(SelectQuestionnaire(mCallers));
    expectUntouched();
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).title, "File Not Found");
    EXPECT_EQ(prompts().messages().at(0).text,
        "Can not locate the file. Please select 'Open other file...' and choose another file.\r\n\r\n" + chosen);

    chosen = path("Chosen.que");
    EXPECT_TRUE(SelectQuestionnaire(mCallers));
    EXPECT_EQ(mCallers->QueFilepath, chosen);
    EXPECT_EQ(mCallers->Questions()->Count(), 5);
}

} // namespace
