// The conversion of a database of the first versions (questions in "Questions", records keyed by
// FileName, no stored questionnaire) when the survey opens it: the current layout at the old
// path with every record, the old file in the backup folder named after it ("-1", then "-2"), and
// a record the new database refuses leaving the old file where it was, with the user told.
#include "StoreClassRegistration.h"
#include "StoreTestSupport.h"

#include "appenv/ApplicationData.h"
#include "datastores/JetDataConnection.h"
#include "datastores/LegacyConversion.h"
#include "datastores/VlmSurvey.h"
#include "host/ScriptedPrompter.h"
#include "model/IDataConnection.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "questions/tests/QuestionsTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

// Each test gets an empty folder of its own and a survey class set-up that is undone afterwards.
class Conversion : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        QuestionsTest::QuestionsFixture::SetUp();
        mClasses.emplace();
        // The converter is a setting shared by all surveys, so the previous one is kept for
        // TearDown. With null set, the tests below still expect Initialize to convert an old file.
        mOldConverter = VlmSurvey::setLegacyConverter(nullptr);
        dir = TestEnv::freshDir(QStringLiteral("conversion"));
    }
    void TearDown() override
    {
        // The steps of SetUp are undone in reverse order, the base fixture last.
        VlmSurvey::setLegacyConverter(mOldConverter);
        mClasses.reset();
        QuestionsTest::QuestionsFixture::TearDown();
    }

    // An old database at the path with the records, each "FileName|Q1|Q2".
    void writeOld(const QString& file, const QStringList& records)
    {
        // The connection is local, so it is gone before a test reads the file's bytes or opens the
        // survey on it.
        DbConnection db;
        db.openFile(file, true);
        db.execute(QStringLiteral("CREATE TABLE Questions (Sequence INTEGER, \"Question Number\" TEXT, "
                                  "\"Question Type\" TEXT, \"Question Text\" TEXT, \"Question Command\" TEXT)"));
        db.execute(QStringLiteral("CREATE TABLE Answers0 (FileName TEXT, Q1 TEXT, Q2 TEXT)"));
        const QString insert = QStringLiteral("INSERT INTO Questions VALUES (?, ?, ?, ?, ?)");
        // The numbers 1-1 and 1-2 are two rows of one question and 2 is the next, so these three
        // rows become two questions, matching the columns Q1 and Q2.
        db.execute(insert, { 1, "1-1", "single", "[General Question: Which colour?]", "" });
        db.execute(insert, { 2, "1-2", "single", "ignored", "" });
        db.execute(insert, { 3, "2", "textarea", "Tell us more", "" });
        for (const QString& record : records) {
            // A record needs all three parts, and a value cannot itself hold a bar. Commas are
            // fine, as in "blue, and green".
            const QStringList v = record.split(u'|');
            db.execute(QStringLiteral("INSERT INTO Answers0 VALUES (?, ?, ?)"), { v.at(0), v.at(1), v.at(2) });
        }
    }
    // The records of the open survey as "Q1|Q2".
    QStringList records(VlmSurvey& survey)
    {
        GridStore grid;
        survey.DataConnection()->FillGrid(grid, survey.GetQuestionnaire().get());
        QStringList out;
        // Row 0 and the first two columns are passed over. What remains is written with its column
        // key, so the old record "a.eml|1|red" comes back as "Q1=1|Q2=red".
        for (int r = 1; r < grid.rows(); ++r) {
            QStringList cells;
            for (int c = 2; c < grid.cols(); ++c)
                cells.append(grid.column(c).key + u'=' + grid.text(r, c));
            out.append(cells.join(u'|'));
        }
        return out;
    }

    QString dir;
    std::optional<StoreTest::StoreClassRegistration> mClasses;
    VlmSurvey::LegacyConverter mOldConverter;
};

TEST_F(Conversion, AnOldDatabaseBecomesTheCurrentLayoutAtItsPath)
{
    // Both runs convert a file of the same name into the same backup folder, so the second must
    // take the suffix -2 because survey-1 is already there.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const QString old
            = TestEnv::freshDir(QStringLiteral("conversion/run%1").arg(run)) + QStringLiteral("/survey.mdb");
        writeOld(old, { QStringLiteral("a.eml|1|red"), QStringLiteral("b.eml|2|blue, and green") });
        // Read before the survey opens the file, since afterwards the same path holds the new
        // database.
        const QByteArray oldBytes = TestEnv::readBytes(old);
        // The prompter outlives the loop pass. Without this the second run would count the first
        // run's messages too.
        prompts().clear();
        prompts().queueAnswer(PromptAnswer::Ok); // convert
        prompts().queueAnswer(PromptAnswer::Ok); // "Data Converted"
        VlmSurvey survey(prompts(), OpeningTest::idleOpening());
        ASSERT_TRUE(survey.Initialize(old));
        ASSERT_TRUE(survey.DataConnection());
        EXPECT_EQ(survey.DataConnection()->DataSource(), old);
        EXPECT_TRUE(survey.DataConnection()->DoesTableExist(QStringLiteral("VlmQuestions")));
        EXPECT_EQ(
            records(survey), QStringList({ QStringLiteral("Q1=1|Q2=red"), QStringLiteral("Q1=2|Q2=blue, and green") }));
        ASSERT_EQ(survey.GetQuestionnaire()->Questions()->Count(), 2);

        const QString folder = QDir(appData().BackupDir).filePath(QStringLiteral("survey-%1").arg(run));
        // Equal bytes show that the backup is the old file itself, unchanged by the conversion.
        EXPECT_EQ(TestEnv::readBytes(folder + QStringLiteral("/survey.mdb")), oldBytes);
        // This must hold before at(1) is used: the question comes first, the notice second.
        ASSERT_EQ(prompts().messages().size(), 2);
        EXPECT_EQ(prompts().messages().at(1).title, QStringLiteral("Data Converted"));
        EXPECT_EQ(prompts().messages().at(1).text,
            QStringLiteral("The old database has been saved in the following folder: \r\n") + QDir::cleanPath(folder));
    }
}

TEST_F(Conversion, ARecordThatDoesNotConvertLeavesTheOldFileInPlace)
{
    const QString old = dir + QStringLiteral("/refused.mdb");
    // The choice answer is a number beyond the whole-number column: the new database refuses it.
    writeOld(old, { QStringLiteral("a.eml|1|red"), QStringLiteral("b.eml|99999999999999999999999|blue") });
    const QByteArray oldBytes = TestEnv::readBytes(old);
    // One answer is enough, for the question whether to convert, because the closing notice must
    // not appear.
    prompts().queueAnswer(PromptAnswer::Ok);
    VlmSurvey survey(prompts(), OpeningTest::idleOpening());
    EXPECT_FALSE(survey.Initialize(old));
    // A failed opening leaves no connection behind, neither to the old file nor to a half-filled
    // new one.
    EXPECT_FALSE(survey.DataConnection());
    EXPECT_EQ(TestEnv::readBytes(old), oldBytes);
    // The backup folder must not be made when the conversion fails, or the next attempt would find
    // its name taken.
    EXPECT_FALSE(QFileInfo(QDir(appData().BackupDir).filePath(QStringLiteral("refused-1"))).exists());
    bool told = false;
    // The count shows that a.eml was accepted and b.eml was not. The text is matched by its start,
    // and its place among the messages is left open.
    for (const PromptMessage& m : prompts().messages())
        if (m.text.startsWith(QLatin1String("Only 1 of the 2 records of the old database could be converted")))
            told = true;
    EXPECT_TRUE(told);
    for (const PromptMessage& m : prompts().messages())
        EXPECT_NE(m.title, QStringLiteral("Data Converted"));
}

TEST_F(Conversion, AFileMovesByRenameOrByCopy)
{
    const QString from = dir + QStringLiteral("/a.bin");
    TestEnv::writeBytes(from, "abc");
    MoveFileAcross(from, dir + QStringLiteral("/b.bin"));
    EXPECT_FALSE(QFileInfo::exists(from));
    EXPECT_EQ(TestEnv::readBytes(dir + QStringLiteral("/b.bin")), QByteArray("abc"));
    // The first move took the source away, so it is written again, with other content to tell the
    // two files apart.
    TestEnv::writeBytes(from, "new");
    EXPECT_THROW(MoveFileAcross(from, dir + QStringLiteral("/b.bin")), AppError) << "an existing file is kept";
    EXPECT_EQ(TestEnv::readBytes(dir + QStringLiteral("/b.bin")), QByteArray("abc"));
}

} // namespace
