// The interviewers of the record import into a real file store: interviews until one is
// cancelled, one record each, in the web-page form (the window's answers given by a stand-in)
// and the wizard form (the wizard engine's run and export given by stand-ins).
#include "datastores/tests/ImportTestSupport.h"

#include "appenv/ApplicationData.h"
#include "dataview/InterviewImport.h"
#include "host/AppCon.h"
#include "host/ScriptedPrompter.h"

#include <QDir>
#include <QFile>

namespace {

class Interviews : public Import {
protected:
    // The temp folder and the wizard setting belong to the whole process, not to this fixture.
    // Both old values are therefore saved before they are replaced, and TearDown puts them back
    // before the base class clears up.
    void SetUp() override
    {
        Import::SetUp();
        mTemp = appData().TempDir;
        appData().TempDir = dir + QStringLiteral("/temp/");
        QDir().mkpath(appData().TempDir);
        mSetting = AppCon_GetStr(kSetting, QStringLiteral("YES"));
        openSurvey(QStringLiteral("interviews"));
        // Drops whatever was recorded while the survey opened, so that a test can count the
        // import's own messages.
        prompts().clear();
    }
    void TearDown() override
    {
        AppCon_SetVal(kSetting, mSetting);
        appData().TempDir = mTemp;
        Import::TearDown();
    }
    static inline const QString kSetting = QStringLiteral("Use HTML Interview Wizard");
    QString mTemp;
    QString mSetting;
};

TEST_F(Interviews, EachFinishedInterviewInTheWindowIsOneRecord)
{
    AppCon_SetVal(kSetting, QStringLiteral("yes"));
    QStringList pages;
    int interviews = 0;
    InterviewHooks hooks;
    hooks.webInterview = [&](const QString& firstPage) -> std::optional<FieldDictionary> {
        pages.append(firstPage);
        FieldDictionary answers;
        // The counter goes up on each call, so calls 1 to 3 return answers and call 4 returns an
        // empty dictionary. That is still an optional with a value, not nullopt.
        if (++interviews <= 3) {
            answers.Add(QStringLiteral("Q1"), QStringLiteral("interview %1").arg(interviews));
            // This field is missing from the records expected below: it comes back with the
            // answers but must not be stored as one.
            answers.Add(QStringLiteral("VlmCurrentPage"), QStringLiteral("page.htm"));
        }
        return answers; // the fourth is cancelled: empty
    };
    DBImport::Hooks importHooks;
    // The hooks are copied into this lambda, but the copied webInterview still refers to the local
    // pages and interviews, so the checks below see its changes.
    importHooks.fromInterviews = [this, hooks](DBImport& import) { AddFromInterview(prompts(), import, hooks); };
    DBImport import(prompts(), importHooks);
    import.AddRecords(*survey, DBImport::FromInterviews);
    EXPECT_EQ(records(),
        (QStringList {
            QStringLiteral("Q1=interview 1"), QStringLiteral("Q1=interview 2"), QStringLiteral("Q1=interview 3") }));
    // Four pages for three records: the cancelled interview was also given its first page.
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(pages.at(0).startsWith(appData().TempDir)) << pages.at(0).toStdString();
    EXPECT_TRUE(QFile::exists(pages.at(0)));
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).title, QStringLiteral("Database Interviewer"));
}

TEST_F(Interviews, TheWizardInterviewerAddsARecordPerRunAndDeletesItsScript)
{
    AppCon_SetVal(kSetting, QStringLiteral("NO"));
    int runs = 0;
    DBImport::Hooks hooks;
    hooks.fromInterviews = [this](DBImport& import) { AddFromInterview(prompts(), import, {}); };
    hooks.showWizard = [&](const QString& script) {
        EXPECT_TRUE(QFile::exists(script));
        // True for runs 1 and 2 and false for run 3, which ends the loop without a record. That is
        // why runs is 3 at the end while two records are expected.
        return ++runs <= 2;
    };
    hooks.wizardExportNamVal = [&](const QString& file) {
        // The two heading lines must not reach the record. Since runs is captured by reference,
        // the first export holds "Q1=run 1" and the second "Q1=run 2".
        TestEnv::writeBytes(
            file, QStringLiteral("Wizard export\r\nVersion 2\r\nQ1=run %1\r\nQ5=2\r\n").arg(runs).toUtf8());
        return true;
    };
    DBImport import(prompts(), hooks);
    import.AddRecords(*survey, DBImport::FromInterviews);
    EXPECT_EQ(records(), (QStringList { QStringLiteral("Q1=run 1|Q5=2"), QStringLiteral("Q1=run 2|Q5=2") }));
    // The hook saw the script exist during each run, so its absence here means it was deleted
    // afterwards.
    EXPECT_FALSE(QFile::exists(appData().TempFile(QStringLiteral("Interviewer.wzu"))));
    EXPECT_EQ(runs, 3);
}

} // namespace
