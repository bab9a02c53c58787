// The SPSS export of a questionnaire with every class, read back by ReadStat's parser: variables
// in question order with their labels, value labels, formats and missing values, the values
// written for each kind of answer, records taken from a source until it ends, stops or cancels,
// and exports that end with a box and no file (also when ReadStat cannot be loaded).
#include "SpssExportFixture.h"

#include "host/AppCon.h"
#include "host/spss/SpssFile.h"
#include "host/spss/tests/SavReader.h"
#include "model/FieldDictionary.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "questions/SpssExport.h"
#include "testsupport/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace QuestionsTest;
using namespace SavTest;

namespace {

// Exports a small questionnaire and reads the file back, so the tests judge what a reader of the
// file sees. One test goes a level lower and calls SPSSCreateHeading and SPSSSetValue on an open
// handle, where every heading must exist and the header must be committed before a value is
// accepted. Failed exports are judged by the return value, by the boxes the handed prompter
// collected and by what is left at the target path. kMissing is the number declared and written
// for a missing answer when no setting names another.
const double kMissing = 99999999;

class SpssExport : public SpssExportFixture { };

// The library a test names is put back after every test.
const bool kLibraryRestored = TestEnv::restoredAfterEveryTest([] {
    // spssSetLibrary returns the library it replaces, so asking for the current one takes two
    // calls: the first puts in an empty name to learn the pair, the second puts the pair back at
    // once. The returned closure keeps its own copy of the pair for use after the test.
    const std::pair<QString, int> library = spssSetLibrary(QString(), 0);
    spssSetLibrary(library.first, library.second);
    return [library] { spssSetLibrary(library.first, library.second); };
});

} // namespace

// Four records cover filled, empty, unreadable and out-of-range answers; the dictionary is checked
// first, then single cells.
TEST_F(SpssExport, EveryClassReadsBackAsWritten)
{
    buildQuestionnaire();
    // The columns need not match the variables. RecordId and time_submitted become no variable,
    // q4_1 in lower case still fills Q4_1, and Q1Specified_3 has no column but is a variable of
    // the file all the same.
    const QStringList fields = { "RecordId", "time_submitted", "Q1", "Q1Specified_2", "Q2_1", "Q2_2", "Q2Specified_2",
        "Q2_3", "Q3", "q4_1", "Q4_2", "Q4_3" };
    // Longer than the 255 characters a text variable holds here, so the value read back is cut to
    // 255.
    const QString longEssay = QString(300, u'e');
    // Each row follows the order of fields. In the first, 1,250.5 comes back as 1250.5, so the
    // comma is taken as a thousands separator, and [Not Answered] is treated like an empty essay.
    const std::vector<QStringList> rows = {
        { "1", "2024-01-01", "20", "teal", "1", "", "", "0", "[Not Answered]", "12", "", "1,250.5" },
        { "2", "2024-01-02", "", "", "", "yes", "other", "", "", "abc", "Bob", "" },
        { "3", "2024-01-03", "Green", "", "0", "1", "", "", longEssay, "-3", "", "2" },
        { "4", "2024-01-04", "1e400", "", "", "", "", "", "", "1e400", "", "-1e-400" },
    };
    ASSERT_TRUE(SaveRecordsAsSPSS(prompts(), doc(), mPath, fields, rows));

    const SavFile f = readSav(mPath);
    ASSERT_TRUE(f.ok) << f.error.toStdString();
    // Variables follow the questionnaire and not the columns. A choose-one question is followed by
    // its specify fields, while a choose-many question puts the specify field right after its
    // choice, so Q2Specified_2 stands between Q2_2 and Q2_3.
    EXPECT_EQ(f.names(),
        QStringList({ "Q1", "Q1Specified_2", "Q1Specified_3", "Q2_1", "Q2_2", "Q2Specified_2", "Q2_3", "Q3", "Q4_1",
            "Q4_2", "Q4_3" }));

    // Dictionary.
    const SavVariable& q1 = f.var(QStringLiteral("Q1"));
    // The tags are removed and the label is cut at 120 characters: "Colour of choice " takes 17,
    // which leaves 103 of the 130 letters. Value labels are cut at 60, so 60 of the 70 letters of
    // the first choice remain.
    EXPECT_EQ(q1.label, (QStringLiteral("Colour of choice ") + QString(130, u'c')).left(120));
    EXPECT_EQ(q1.format, QStringLiteral("F8.0"));
    EXPECT_EQ(q1.missing, QList<double>({ kMissing }));
    // Keyed by the answer codes the data hold, not by the positions.
    EXPECT_EQ(f.valueLabels(QStringLiteral("Q1")),
        (QMap<double, QString> { { 10, QString(60, u'r') }, { 20, "Green" }, { 30, "Blue" } }));
    const SavVariable& specify = f.var(QStringLiteral("Q1Specified_3"));
    EXPECT_FALSE(specify.numeric);
    EXPECT_EQ(specify.format, QStringLiteral("A255"));
    // The text before the repeated letters takes 49 characters, so 71 of them fit and the closing
    // bracket is lost. The label of Q2_2 below is short enough to keep it.
    EXPECT_EQ(specify.label,
        (QStringLiteral("Blue Specify [General Question: Colour of choice ") + QString(130, u'c')).left(120));
    // Text variables declare no missing value, even though a missing text is written as 99999999.
    EXPECT_TRUE(specify.missing.isEmpty());
    const SavVariable& q2 = f.var(QStringLiteral("Q2_2"));
    EXPECT_EQ(q2.label, QStringLiteral("Other [General Question: Which ones?]"));
    EXPECT_EQ(q2.format, QStringLiteral("F8.0"));
    EXPECT_EQ(q2.missing, QList<double>({ kMissing }));
    // The choices of a choose-many question are variables of their own holding 0 or 1, so they get
    // no value labels.
    EXPECT_TRUE(f.valueLabels(QStringLiteral("Q2_2")).isEmpty());
    EXPECT_EQ(f.var(QStringLiteral("Q3")).label, QStringLiteral("Say <u>more</u>")); // as stored
    EXPECT_FALSE(f.var(QStringLiteral("Q3")).numeric);
    // The input type of a field decides the kind of its variable: the int and float fields become
    // numbers, and the field that was given no type becomes text.
    EXPECT_TRUE(f.var(QStringLiteral("Q4_1")).numeric);
    EXPECT_EQ(f.var(QStringLiteral("Q4_1")).label, QStringLiteral("Count [General Question: About you]"));
    EXPECT_EQ(f.var(QStringLiteral("Q4_1")).missing, QList<double>({ kMissing }));
    EXPECT_FALSE(f.var(QStringLiteral("Q4_2")).numeric);
    EXPECT_TRUE(f.var(QStringLiteral("Q4_3")).numeric);

    // Values.
    ASSERT_EQ(f.rows.size(), 4u);
    // The row counts from 0, so row 3 is the record with RecordId 4. The type held by value also
    // selects the comparison below.
    struct Cell {
        size_t row;
        const char* name;
        QVariant value;
    };
    // clang-format off
    const Cell cells[] = {
        { 0, "Q1",            20.0 },
        { 0, "Q1Specified_2", QStringLiteral("teal") },
        { 0, "Q1Specified_3", QString() },           // no column: never set
        { 0, "Q2_1",          1.0 },
        { 0, "Q2_2",          0.0 },                 // empty choose-many: 0, not missing
        { 0, "Q2Specified_2", QStringLiteral("99999999") },
        { 0, "Q2_3",          0.0 },
        { 0, "Q3",            QStringLiteral("99999999") },
        { 0, "Q4_1",          12.0 },
        { 0, "Q4_2",          QStringLiteral("99999999") },
        { 0, "Q4_3",          1250.5 },
        { 1, "Q1",            kMissing },            // empty choose-one
        { 1, "Q2_2",          0.0 },                 // not a number
        { 1, "Q2Specified_2", QStringLiteral("other") },
        { 1, "Q3",            QStringLiteral("99999999") },
        { 1, "Q4_1",          kMissing },            // no number in a numeric field
        { 1, "Q4_2",          QStringLiteral("Bob") },
        { 1, "Q4_3",          kMissing },            // empty numeric field
        { 2, "Q1",            kMissing },            // a label is no number
        { 2, "Q2_1",          0.0 },
        { 2, "Q2_2",          1.0 },
        { 2, "Q3",            QString(255, u'e') },
        { 2, "Q4_1",          -3.0 },
        { 2, "Q4_3",          2.0 },
        { 3, "Q1",            kMissing },            // beyond the range of numbers: no number
        { 3, "Q4_1",          kMissing },
        { 3, "Q4_3",          0.0 },                 // too close to 0 for a double: 0
    };
    // clang-format on
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.name);
        const QVariant got = f.value(c.row, QString::fromLatin1(c.name));
        // Expected numbers must be written as doubles, such as 20.0; an int would be compared as
        // text. A text variable that was never set reads as an empty string.
        if (c.value.typeId() == QMetaType::Double)
            EXPECT_EQ(got.toDouble(), c.value.toDouble());
        else
            EXPECT_EQ(got.toString(), c.value.toString());
    }

    // The four values that were no numbers are told once, after the export.
    ASSERT_EQ(prompts().messages().size(), 1);
    // The four are abc, Green and 1e400 twice. Empty answers are not counted, nor is yes in a
    // choose-many column, which becomes 0 and not a missing value.
    EXPECT_EQ(prompts().messages().at(0).text,
        QStringLiteral("4 values that are not numbers were exported as missing values."));
    EXPECT_EQ(prompts().messages().at(0).title, QStringLiteral("SPSS Export"));
    EXPECT_EQ(prompts().messages().at(0).icon, PromptIcon::Information);
}

TEST_F(SpssExport, MissingValuesComeFromTheSettings)
{
    // A setting changes two things together: the missing value declared for the variable and the
    // value written for an empty answer. Both are checked for Q1.
    AppCon_SetVal(QStringLiteral("SPSS.Choose One Missing"), QStringLiteral("7"));
    AppCon_SetVal(QStringLiteral("SPSS.Choose Many Missing"), QStringLiteral("-5")); // held within 0 ..
    AppCon_SetVal(QStringLiteral("SPSS.Fill In Number Missing"), QStringLiteral("123456789")); // .. 99999999
    AppCon_SetVal(QStringLiteral("SPSS.Fill In Text Missing"), QStringLiteral("n/a"));
    AppCon_SetVal(QStringLiteral("SPSS.Essay Missing"), QStringLiteral("none"));
    buildQuestionnaire();
    // One record with six empty answers, one for each named field.
    ASSERT_TRUE(SaveRecordsAsSPSS(prompts(), doc(), mPath, { "Q1", "Q2_1", "Q3", "Q4_1", "Q4_2", "Q1Specified_2" },
        { { "", "", "", "", "", "" } }));
    const SavFile f = readSav(mPath);
    ASSERT_TRUE(f.ok) << f.error.toStdString();
    EXPECT_EQ(f.var(QStringLiteral("Q1")).missing, QList<double>({ 7 }));
    EXPECT_EQ(f.var(QStringLiteral("Q2_1")).missing, QList<double>({ 0 }));
    EXPECT_EQ(f.var(QStringLiteral("Q4_1")).missing, QList<double>({ kMissing }));
    EXPECT_EQ(f.value(0, QStringLiteral("Q1")).toDouble(), 7);
    // An empty choose-many answer is 0 in either case, so only the declared missing value above
    // shows that -5 was raised to 0.
    EXPECT_EQ(f.value(0, QStringLiteral("Q2_1")).toDouble(), 0);
    EXPECT_EQ(f.value(0, QStringLiteral("Q3")).toString(), QStringLiteral("none"));
    EXPECT_EQ(f.value(0, QStringLiteral("Q4_1")).toDouble(), kMissing);
    EXPECT_EQ(f.value(0, QStringLiteral("Q4_2")).toString(), QStringLiteral("n/a"));
    // Specify fields have no setting of their own here; they take the one for fill-in texts.
    EXPECT_EQ(f.value(0, QStringLiteral("Q1Specified_2")).toString(), QStringLiteral("n/a"));
    // Empty answers are ordinary missing values and are not told as values that are not numbers.
    EXPECT_TRUE(prompts().messages().isEmpty());
}

// The blank in the heading makes the variable name invalid for SPSS, so each class fails while its
// variable is created, before any record is written.
TEST_F(SpssExport, ARefusedNameEndsWithTheBoxOfTheHandedPrompterAndNoFile)
{
    // The choose-many question and the fill-in add _1 for their first choice or field. After For,
    // the choose-many question names itself and the fill-in names the field.
    struct Case {
        const char* type;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        { "single",   "Unable to set Variable Name Q5 x For Q5 x" },
        { "multiple", "Unable to set Variable Name Q5 x_1 For Q5 x" },
        { "textarea", "Unable to set Variable Name Q5 x For Q5 x" },
        { "text",     "Unable to set Variable Name Q5 x_1 For Q5 x_1" },
    };
    // clang-format on
    TestEnv::writeBytes(mPath, "earlier export");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each class gets a questionnaire of its own, so the refused question is the only one in
        // it.
        mDoc = std::make_shared<Questionnaire>(ModelTest::testServices());
        mDoc->setInputTypes(std::make_shared<InputTypeManager>());
        auto q = doc().QuestionFactory(QString::fromLatin1(c.type));
        q->setHeading(QStringLiteral("5 x"));
        // The choose-many question makes one variable per choice, so without a choice it would
        // have no name to be refused.
        if (q->ChoiceList())
            q->ChoiceList()->AddChoice(QStringLiteral("A"), 1);
        // The fill-in likewise needs one field to have a variable; the field is set for every type
        // to keep the loop uniform.
        auto fields = std::make_shared<CoreCollection>();
        fields->Add(QVariant::fromValue(std::make_shared<TextResponse>()));
        q->setTopics(fields);
        doc().AddQuestion(q);
        ScriptedPrompter handed; // handed to the export
        ScriptedPrompter installed; // made last: the one installed while the export runs
        EXPECT_FALSE(SaveRecordsAsSPSS(handed, doc(), mPath, { "Q5 x" }, { { "1" } }));
        ASSERT_EQ(handed.messages().size(), 1);
        EXPECT_EQ(handed.messages().at(0).text, QString::fromLatin1(c.message));
        EXPECT_EQ(handed.messages().at(0).title, QStringLiteral("Exporting to SPSS"));
        EXPECT_EQ(handed.messages().at(0).icon, PromptIcon::Critical);
        // Shows that the export uses the prompter it was given and not the one installed for the
        // program.
        EXPECT_TRUE(installed.messages().isEmpty());
        // The bytes are written once before the loop, so this also shows that no earlier case
        // touched the file.
        EXPECT_EQ(TestEnv::readBytes(mPath), QByteArray("earlier export"));
    }
}

TEST_F(SpssExport, ARepeatedFieldIsReportedAndWritesNoFile)
{
    // The choose-one question's specify field and the essay both claim Q5Specified_2.
    auto one = chooseOne({ "A", "B" });
    one->Choices()->Item(2)->TextField = std::make_shared<TextResponse>();
    doc().AddQuestion(one);
    auto essay = make<QEssay>(QStringLiteral("textarea"));
    // With the Q in front this becomes Q5Specified_2, the same name that heading 5 and choice 2
    // give above.
    essay->setHeading(QStringLiteral("5Specified_2"));
    doc().AddQuestion(essay);
    // Emptied first, so that the report found below can only come from this export.
    TestEnv::clearDiagnostics();
    EXPECT_FALSE(SaveRecordsAsSPSS(prompts(), doc(), mPath, { "Q5" }, { { "1" } }));
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("QEssay.SPSSCreateHeading"), 457)));
    // Unlike a refused name, a repeated one goes to the diagnostics and shows no box.
    EXPECT_TRUE(prompts().messages().isEmpty());
    // This test writes no earlier file, so a file at the path would have come from the failed
    // export.
    EXPECT_FALSE(QFile::exists(mPath));
}

// Works on an open handle to reach refusals that a whole export would not single out, then tries a
// target that cannot be opened.
TEST_F(SpssExport, ValuesThatCannotBeWrittenEndTheExport)
{
    buildQuestionnaire();
    int32_t handle = 0;
    ASSERT_EQ(spssOpenWrite(mPath, handle), SpssOk);
    FieldDictionary list;
    int32_t index = 0;
    const auto questions = doc().Questions();
    // Every question enters its names in the same list, which is how a repeated name is noticed.
    // The count below is 3 for Q1, 4 for Q2, 1 for Q3 and 3 for Q4, together 11.
    for (int n = 1; n <= questions->Count(); ++n)
        ASSERT_TRUE(questions->Item(n)->SPSSCreateHeading(prompts(), handle, list, index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(list.Count(), 11);
    // The list finds a name in any case but gives back the spelling used in the file, which is how
    // a column q4_1 can reach Q4_1.
    EXPECT_EQ(list.Item(QStringLiteral("q2specified_2")), QStringLiteral("Q2Specified_2"));
    auto& one = *questions->Item(1);
    auto& fill = *questions->Item(4);
    const ScriptedPrompter installed; // made last: the one installed; the boxes go to prompts()

    // Before the dictionary is committed the library refuses every value.
    EXPECT_FALSE(one.SPSSSetValue(prompts(), handle, QStringLiteral("Q1"), QStringLiteral("Q1"), QStringLiteral("1")));
    EXPECT_FALSE(one.SPSSSetValue(
        prompts(), handle, QStringLiteral("Q1Specified_2"), QStringLiteral("Q1Specified_2"), QStringLiteral("x")));
    // From here on the library takes values, so the refusals that follow are about names: a ninth
    // choice, a variable the file does not have and a seventh field.
    ASSERT_EQ(spssCommitHeader(handle), SpssOk);
    EXPECT_FALSE(one.SPSSSetValue(
        prompts(), handle, QStringLiteral("Q1Specified_9"), QStringLiteral("Q1Specified_9"), QStringLiteral("x")));
    EXPECT_FALSE(
        one.SPSSSetValue(prompts(), handle, QStringLiteral("Q1"), QStringLiteral("Nope"), QStringLiteral("1")));
    EXPECT_FALSE(
        fill.SPSSSetValue(prompts(), handle, QStringLiteral("Q4_7"), QStringLiteral("Q4_7"), QStringLiteral("1")));
    // A valid field is still accepted, so the refusals before it did not spoil the handle.
    EXPECT_TRUE(
        fill.SPSSSetValue(prompts(), handle, QStringLiteral("Q4_1"), QStringLiteral("Q4_1"), QStringLiteral("1")));
    QStringList texts;
    for (const PromptMessage& m : prompts().messages())
        texts << m.text;
    // Five calls were refused, but not with one box each: the specify text shows its box twice,
    // and the field Q4_7 returns false without any.
    EXPECT_EQ(texts,
        QStringList({ "Unable to set value for Variable Q1 For Q1",
            "Unable to set value for Variable Q1Specified_2 For Q1Specified_2",
            "Unable to set value for Variable Q1Specified_2 For Q1Specified_2",
            "Specified Heading Q1Specified_9 Out Of Range", "Unable to find Variable Nope For Q1" }));
    EXPECT_TRUE(installed.messages().isEmpty());
    // The test opened this handle itself, so it must also end it.
    EXPECT_EQ(spssDiscardWrite(handle), SpssOk);

    // A file that cannot be opened.
    prompts().clear();
    const QString elsewhere = TestEnv::root() + QLatin1String("/no/such/folder/x.sav");
    EXPECT_FALSE(SaveRecordsAsSPSS(prompts(), doc(), elsewhere, { "Q1" }, { { "1" } }));
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(
        prompts().messages().at(0).text, QLatin1String("Error Opening ") + elsewhere + QLatin1String(" For Export"));
    // Failures of the file carry this title, while a refused variable name uses Exporting to SPSS.
    EXPECT_EQ(prompts().messages().at(0).title, QStringLiteral("SPSS Export"));
}

// Here the records come from a function the export calls for one row at a time, until it answers
// something other than Record.
TEST_F(SpssExport, TheRecordSourceEndsStopsOrCancelsTheExport)
{
    buildQuestionnaire();
    struct Case {
        SpssRecordStep last; // the answer after three records
        bool written;
    };
    // clang-format off
    const Case cases[] = {
        { SpssRecordStep::End,    true },
        { SpssRecordStep::Stop,   true },  // the records given so far make a whole file
        { SpssRecordStep::Cancel, false }, // no file: the earlier one stays
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.last));
        TestEnv::writeBytes(mPath, "earlier export");
        prompts().clear();
        int given = 0;
        // The final answer leaves the row untouched and given at 3. The three records before it
        // hold Q1 as 10, 20 and 30, the answer codes of the fixture, and Q3 as Essay 1 to Essay 3.
        const bool written = SaveRecordsAsSPSS(prompts(), doc(), mPath, { "Q1", "Q3" }, [&](QStringList& row) {
            if (given == 3)
                return c.last;
            ++given;
            row = QStringList { QString::number(10 * given), QStringLiteral("Essay ") + QString::number(given) };
            return SpssRecordStep::Record;
        });
        EXPECT_EQ(written, c.written);
        EXPECT_TRUE(prompts().messages().isEmpty());
        // Whatever the ending, nothing else may remain in the folder, such as a partly written
        // file under another name.
        EXPECT_EQ(QDir(QFileInfo(mPath).path()).entryList(QDir::Files), QStringList({ "responses.sav" }));
        // After a cancel the path still holds the earlier bytes, which are no SPSS file, so the
        // checks on its contents are passed over.
        if (!c.written) {
            EXPECT_EQ(TestEnv::readBytes(mPath), QByteArray("earlier export"));
            continue;
        }
        const SavFile f = readSav(mPath);
        ASSERT_TRUE(f.ok) << f.error.toStdString();
        // The export cannot know the number of records beforehand, yet the count stored in the
        // file has to match the rows given.
        EXPECT_EQ(f.declaredCases, 3);
        ASSERT_EQ(f.rows.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(f.value(i, QStringLiteral("Q1")).toDouble(), 10.0 * double(i + 1));
            EXPECT_EQ(f.value(i, QStringLiteral("Q3")).toString(), QStringLiteral("Essay ") + QString::number(i + 1));
        }
    }
}

TEST_F(SpssExport, AFileThatCannotBeWrittenEndsWithTheBoxAndNoFile)
{
    // A full disk part-way through the records: the cases written so far are not kept.
    buildQuestionnaire();
    TestEnv::writeBytes(mPath, "earlier export");
    int given = 0;
    bool written = true;
    {
        // Stands in for the full disk by limiting the size of a file. The object lives only in
        // this block, so the checks after it run without the limit.
        TestEnv::FileSizeLimit limit(65536);
        written = SaveRecordsAsSPSS(prompts(), doc(), mPath, { "Q3" }, [&](QStringList& row) {
            // A way out should the limit never take effect. given would then reach 100001 and fail
            // the check below, so passing it means the export stopped asking for records early.
            if (++given > 100000)
                return SpssRecordStep::End;
            row = QStringList { QString(200, u'x') };
            return SpssRecordStep::Record;
        });
    }
    EXPECT_FALSE(written);
    EXPECT_LT(given, 100000);
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).text, QLatin1String("Unable to write ") + mPath);
    EXPECT_EQ(prompts().messages().at(0).title, QStringLiteral("SPSS Export"));
    // The cases written before the failure are dropped, and the earlier file keeps its content.
    EXPECT_EQ(TestEnv::readBytes(mPath), QByteArray("earlier export"));
    EXPECT_EQ(QDir(QFileInfo(mPath).path()).entryList(QDir::Files), QStringList({ "responses.sav" }));
}

TEST_F(SpssExport, AMissingLibraryEndsWithTheBoxNamingItAndNoFile)
{
    buildQuestionnaire();
    TestEnv::writeBytes(mPath, "earlier export");
    // The name and the number 1 together make the file name libquorvex-no-such-library.so.1
    // expected below. The former library comes back through the restore registered at the top.
    spssSetLibrary(QStringLiteral("quorvex-no-such-library"), 1);
    EXPECT_FALSE(SaveRecordsAsSPSS(prompts(), doc(), mPath, { "Q3" }, std::vector<QStringList> { { "text" } }));
    ASSERT_EQ(prompts().messages().size(), 1);
    const QString text = prompts().messages().at(0).text;
    // The box begins like the one for a path that cannot be opened, but here a blank line and the
    // reason follow.
    EXPECT_TRUE(text.startsWith(QLatin1String("Error Opening ") + mPath + QLatin1String(" For Export\r\n\r\n")));
    EXPECT_TRUE(text.contains(QLatin1String("libquorvex-no-such-library.so.1 cannot be loaded"))) << text.toStdString();
    EXPECT_EQ(TestEnv::readBytes(mPath), QByteArray("earlier export"));
    EXPECT_EQ(QDir(QFileInfo(mPath).path()).entryList(QDir::Files), QStringList({ "responses.sav" }));
}
