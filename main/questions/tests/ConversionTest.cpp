// Converting an old questionnaire: its files move into a new numbered folder of the backup
// folder, and the user is told where they went.
#include "QuestionsTestSupport.h"

#include "appenv/ApplicationData.h"
#include "questions/QuestionFiles.h"

#include <QDir>
#include <QFileInfo>

using namespace QuestionsTest;

namespace {

// Points the program's backup folder at a fresh one for each test and restores the path
// afterwards, as the setting is shared application data.
class Conversion : public QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsFixture::SetUp();
        mBackupDir = appData().BackupDir;
        appData().BackupDir = TestEnv::freshDir(QStringLiteral("backup"));
        mOld = TestEnv::freshDir(QStringLiteral("old"));
    }
    void TearDown() override
    {
        appData().BackupDir = mBackupDir;
        QuestionsFixture::TearDown();
    }
    void writeOldFiles()
    {
        // Four files belong to the questionnaire; "Other.que" (another name) and "Survey.txt"
        // (another extension) must stay behind. Each file contains its own original name, which
        // identifies it after the move.
        for (const char* name : { "Survey.que", "Survey.QML", "Survey.quw", "Survey.xml", "Other.que", "Survey.txt" })
            TestEnv::writeBytes(QDir(mOld).filePath(QString::fromLatin1(name)), QByteArray(name));
    }
    QStringList filesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    QString mOld;

private:
    QString mBackupDir;
};

TEST_F(Conversion, TwiceGivesTwoNumberedFolders)
{
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // The run before moved the files away, so the second one needs a new set.
        writeOldFiles();
        // Cleared so that the count of one message below refers to this run alone.
        prompts().clear();
        ASSERT_TRUE(BackupOldVersionFiles(prompts(), QDir(mOld).filePath(QStringLiteral("Survey.que"))));
        const QString folder = QDir(appData().BackupDir).filePath(QStringLiteral("Survey-%1").arg(run));
        ASSERT_TRUE(QFileInfo(folder).isDir());
        // The extensions arrive in capitals, "Survey.que" as "Survey.QUE", while the base name
        // keeps its letters.
        EXPECT_EQ(filesIn(folder), QStringList({ "Survey.QML", "Survey.QUE", "Survey.QUW", "Survey.XML" }));
        EXPECT_EQ(TestEnv::readBytes(QDir(folder).filePath(QStringLiteral("Survey.QUW"))), QByteArray("Survey.quw"));
        EXPECT_EQ(filesIn(mOld), QStringList({ "Other.que", "Survey.txt" }));
        ASSERT_EQ(prompts().messages().size(), 1);
        EXPECT_EQ(prompts().messages().at(0).title, QStringLiteral("Survey Converted"));
        EXPECT_EQ(prompts().messages().at(0).icon, PromptIcon::Information);
        EXPECT_EQ(prompts().messages().at(0).text,
            QStringLiteral("The previous version files have been moved to: \n") + QDir::toNativeSeparators(folder));
    }
}

TEST_F(Conversion, AFolderThatCannotBeMadeGivesFalseSilently)
{
    writeOldFiles();
    // A plain file stands where the backup folder should be, so no folder can be created inside
    // it.
    const QString blocker = QDir(TestEnv::root()).filePath(QStringLiteral("not-a-folder"));
    TestEnv::writeBytes(blocker, QByteArray("x"));
    appData().BackupDir = blocker;
    prompts().clear();
    EXPECT_FALSE(BackupOldVersionFiles(prompts(), QDir(mOld).filePath(QStringLiteral("Survey.que"))));
    EXPECT_TRUE(prompts().messages().isEmpty());
    // All six files are still there: nothing is moved before the target folder exists.
    EXPECT_EQ(filesIn(mOld).size(), 6);
}

TEST_F(Conversion, BackupFolderTakesTheNextFreeNumber)
{
    // Numbers 1 and 3 are taken, which leaves a gap at 2.
    QDir(appData().BackupDir).mkpath(QStringLiteral("Survey-1"));
    QDir(appData().BackupDir).mkpath(QStringLiteral("Survey-3"));
    EXPECT_EQ(QFileInfo(CreateBackupFolder(QStringLiteral("Survey"))).fileName(), QStringLiteral("Survey-2"));
    // The call before created "Survey-2", so 1 to 3 are now in use and 4 is the next free number.
    EXPECT_EQ(QFileInfo(CreateBackupFolder(QStringLiteral("Survey"))).fileName(), QStringLiteral("Survey-4"));
}

} // namespace
