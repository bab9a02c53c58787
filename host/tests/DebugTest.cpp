/*
 * Makes reports through the Debug functions and checks the two places they can reach: the
 * diagnostics file, read back as a whole, and the dialogs, caught by a ScriptedPrompter. The
 * DebugChannel fixture fixes the clock, the quote sign and the development mode, so that file
 * lines can be compared in full. The run of equal error numbers is state kept between Debug_Log
 * calls, so their order decides which lines are written. Further tests cover the guards that turn
 * a thrown AppError into a report, and the counter that tells how many reports were made.
 */
#include "host/Debug.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using TestEnv::diagnostics;
using TestEnv::diagnosticsPath;

// The time stamped on the expected lines, where it reads 03/07/26 14:05:09.
const QDateTime kNow(QDate(2026, 3, 7), QTime(14, 5, 9));

// Gives each test the same starting state and a prompter that collects the dialogs instead of
// showing them.
class DebugChannel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected lines have the description between these quotes; with an empty quote sign
        // they would be missing.
        setQuoteChar(QStringLiteral("\""));
        Debug_SetClock([] { return kNow; });
        // In development mode ordinary reports show a dialog as well, which would upset the
        // message counts.
        Debug_SetDevelopmentMode(false);
    }

    // Builds one line as the file should hold it. Procedure and description are put in unchanged,
    // without escaping quotes inside them, and the time is that of kNow.
    static QString line(const QString& procedure, int number, const QString& description)
    {
        return QLatin1String("Quorvexer,") + appEnv().formattedVersion() + QLatin1String(", '") + procedure
            + QLatin1String("', ") + QString::number(number) + QLatin1String(", \"") + description
            + QLatin1String("\", 03/07/26 14:05:09\r\n");
    }

    ScriptedPrompter prompts;
};

// The first three reports of a run are written and the rest dropped. With five times 53, the line
// for 75 notes 5 occurrences, the length of the whole run and not the two that were dropped. After
// a run of three nothing is missing, so there is no note.
TEST_F(DebugChannel, DropsLongRunsAndNotesThemOnTheNextReport)
{
    const struct {
        QList<int> numbers;
        QStringList expected;
    } cases[] = {
        { { 53, 53, 53, 53, 53, 75 },
            { line(QStringLiteral("P"), 53, QStringLiteral("e")), line(QStringLiteral("P"), 53, QStringLiteral("e")),
                line(QStringLiteral("P"), 53, QStringLiteral("e")),
                line(QStringLiteral("P"), 75, QStringLiteral("e  [Previous error occurred 5 times in a row.]")) } },
        { { 53, 53, 53, 75 },
            { line(QStringLiteral("P"), 53, QStringLiteral("e")), line(QStringLiteral("P"), 53, QStringLiteral("e")),
                line(QStringLiteral("P"), 53, QStringLiteral("e")),
                line(QStringLiteral("P"), 75, QStringLiteral("e")) } },
    };
    for (const auto& c : cases) {
        // Deletes the file so that the comparison sees the lines of this case alone.
        QFile::remove(diagnosticsPath());
        for (int n : c.numbers)
            Debug_Log(n, QStringLiteral("e"), QStringLiteral("P"));
        EXPECT_EQ(diagnostics(), c.expected.join(QString()));
        Debug_Log(1, QString(), QStringLiteral("reset")); // ends the run for the next case
    }
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// Number 7 brings up a dialog. The file then gets two lines: first a trace whose procedure field
// is the full dialog text, then the report itself.
TEST_F(DebugChannel, DialogNumberShowsTheErrorDialogThenRecordsIt)
{
    Debug_Log(7, QString(), QStringLiteral("Questionnaire.Load"));

    // An assertion that ends the test, because first() may not be called on an empty list.
    ASSERT_EQ(prompts.messages().size(), 1);
    const PromptMessage& m = prompts.messages().first();
    const QString expected = QStringLiteral(
        "An error occurred while processing.  If you need technical support, inform them the error was in "
        "process Questionnaire.Load.  This action could not be completed.\r\rERROR 7: Out of memory.\r\r"
        "SUGGESTED ACTION:  The system has insufficient memory to complete an operation (this may be RAM "
        "itself, or more likely, a subsection of RAM reserved for use by Windows).  Close other open "
        "programs.  If that doesn't help, please restart Windows.");
    EXPECT_EQ(m.text, expected);
    EXPECT_EQ(m.title, QLatin1String("Quorvexer ") + appEnv().formattedVersion());
    EXPECT_EQ(m.icon, PromptIcon::Critical);
    // The line keeps the report's own (empty) text; only the dialog falls back to the standard text.
    EXPECT_EQ(diagnostics(),
        line(expected, 9999, QStringLiteral("Trace")) + line(QStringLiteral("Questionnaire.Load"), 7, QString()));
}

TEST_F(DebugChannel, OtherNumbersOnlyWriteALine)
{
    Debug_Log(70, QStringLiteral("Permission denied"), QStringLiteral("File_Write"));
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(diagnostics(), line(QStringLiteral("File_Write"), 70, QStringLiteral("Permission denied")));
}

// Calls the dialog directly, so numbers that Debug_Log would just write to the file, such as 70
// and 53, show one too. An empty text is replaced by the standard one for the number, and a final
// point is not doubled. Numbers 70 and 3000 add a suggested action, while 53 has none.
TEST_F(DebugChannel, ErrorDialogTexts)
{
    const struct {
        int number;
        const char* text;
        const char* action;
        const char* message;
    } cases[] = {
        { 70, "", "while saving",
            "An error occurred while saving.  This action could not be completed.\r\rERROR 70: Permission denied."
            "\r\rSUGGESTED ACTION:  Another program or user may be accessing the needed file.  If it is open in "
            "another program, please close it now and try again." },
        { 53, "Gone", "  while  while opening /home/ann/MY SURVEY.QUE now ",
            "An error occurred while opening /home/ann/MY Survey.que now.  This action could not be "
            "completed.\r\rERROR 53: Gone." },
        { 53, "x.", "saving C:\\DATA\\O'NEIL-2ND.QUE",
            "An error occurred while saving C:\\Data\\O'neil-2Nd.que.  This action could not be completed."
            "\r\rERROR 53: x." },
        { 53, "x", "reading v1.2 data.",
            "An error occurred while reading v1.2 data.  This action could not be completed.\r\rERROR 53: x." },
        { 53, "x", "reading notes.TXTS",
            "An error occurred while reading notes.TXTS.  This action could not be completed.\r\rERROR 53: x." },
        { 3000, "Locked", "exporting database",
            "An error occurred while exporting database.  This action could not be completed.\r\rERROR 3000: "
            "Locked.\r\rSUGGESTED ACTION:  If the database is open in another program (e.g., Microsoft Access), "
            "please close it and try again." },
    };
    for (const auto& c : cases) {
        // Drops the dialog of the previous case, so that exactly one is expected each time.
        prompts.clear();
        Debug_ErrorDialog(c.number, QString::fromUtf8(c.text), QString::fromUtf8(c.action));
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages().first().text, QString::fromUtf8(c.message)) << c.action;
    }
}

// The run note is joined to the text before the dialog is made. The text then ends in "]" and not
// in a point, so the dialog adds its own.
TEST_F(DebugChannel, RepeatNoteReachesTheDialogWithAFinalPoint)
{
    // Four reports are needed, because a run of three drops nothing and leaves no note.
    for (int i = 0; i < 4; ++i)
        Debug_Log(53, QStringLiteral("e"), QStringLiteral("P"));
    Debug_Log(61, QStringLiteral("Disk full"), QStringLiteral("Q"));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().text.contains(
        QStringLiteral("ERROR 61: Disk full  [Previous error occurred 4 times in a row.].\r\r")));
}

// Assertions, condition failures, illegal cases and traces are written at once and neither
// lengthen nor end a run of logged errors.
TEST_F(DebugChannel, AssertionsAndProgrammerErrorsBypassTheRepeatCount)
{
    Debug_Assert(true, QStringLiteral("A"));
    // An assertion that holds writes nothing, so the file is not even created.
    EXPECT_FALSE(QFile::exists(diagnosticsPath()));

    for (int i = 0; i < 3; ++i)
        Debug_Log(53, QStringLiteral("e"), QStringLiteral("P"));
    Debug_Assert(false, QStringLiteral("A"));
    Debug_AssertNotEmpty(QString(), QStringLiteral("B"));
    Debug_ConditionFailure(QStringLiteral("Lst_Find"));
    // The value of the unknown case goes into the description; the number of the report is 32766.
    Debug_IllegalCase(12, QStringLiteral("C"));
    Debug_Trace(QStringLiteral("App_Init"));
    Debug_Log(53, QStringLiteral("e"), QStringLiteral("P")); // the fourth 53 in a row: dropped

    const QString e = QStringLiteral("e");
    EXPECT_EQ(diagnostics(),
        line(QStringLiteral("P"), 53, e) + line(QStringLiteral("P"), 53, e) + line(QStringLiteral("P"), 53, e)
            + line(QStringLiteral("A"), 0, QStringLiteral("Assertion failed."))
            + line(QStringLiteral("B"), 0, QStringLiteral("Assertion failed."))
            + line(QStringLiteral("Lst_Find"), 0, QStringLiteral("Condition failure."))
            + line(QStringLiteral("C"), 32766,
                QStringLiteral("Programmer error - Unknown switch in Select Case statement (12)"))
            + line(QStringLiteral("App_Init"), 9999, QStringLiteral("Trace")));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// The setting is taken up at the first report and then kept. Changing it to YES later has no
// effect, so even the trace leaves no file.
TEST_F(DebugChannel, SettingNoRecordsNothingForTheWholeRun)
{
    AppCon_SetVal(QStringLiteral("Record diagnostics to TUNEUP.VLM"), QStringLiteral("no"));
    Debug_Log(53, QStringLiteral("e"), QStringLiteral("P"));
    Debug_Log(7, QString(), QStringLiteral("P"));
    AppCon_SetVal(QStringLiteral("Record diagnostics to TUNEUP.VLM"), QStringLiteral("YES"));
    Debug_Trace(QStringLiteral("later"));
    EXPECT_FALSE(QFile::exists(diagnosticsPath()));
    EXPECT_EQ(prompts.messages().size(), 1); // the dialog still shows
}

// The first use adds the setting if it is absent, and recording is then on. The name is looked up
// here in small letters, which shows that its case does not matter.
TEST_F(DebugChannel, MissingSettingIsAddedAsYes)
{
    Debug_Trace(QStringLiteral("x"));
    EXPECT_TRUE(AppCon_IsPresent(QStringLiteral("record diagnostics to tuneup.vlm")));
    EXPECT_TRUE(QFile::exists(diagnosticsPath()));
}

TEST_F(DebugChannel, UnwritableFileGivesAtMostOneDialogAndNoRecursion)
{
    // A folder where the file should be: no process, root included, can append to it.
    QDir().mkpath(diagnosticsPath());
    // Number 61 shows its own dialog, and the failed write must not add a second one or report
    // itself through the same channel again.
    Debug_Log(61, QStringLiteral("Disk full"), QStringLiteral("File_Write"));
    Debug_Log(53, QStringLiteral("e"), QStringLiteral("P"));
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(QFileInfo(diagnosticsPath()).isDir());
}

TEST_F(DebugChannel, TextsAreWrittenUnchangedAndWithoutQuotesBeforeStartUp)
{
    // With no quote sign set, the description is written bare.
    setQuoteChar(QString());
    Debug_Log(5, QStringLiteral("a, \"b\"\r\nc \u20ac"), QStringLiteral("O'Brien, Inc"));
    // Compares raw bytes: the euro sign is the single byte 80 of Windows-1252, and the line break,
    // quotes and apostrophe inside the texts are not altered.
    EXPECT_EQ(TestEnv::readBytes(diagnosticsPath()),
        QByteArray("Quorvexer,") + appEnv().formattedVersion().toLatin1()
            + QByteArray(", 'O'Brien, Inc', 5, a, \"b\"\r\nc \x80, 03/07/26 14:05:09\r\n"));
}

// The box asked for while the mode is off never appears. With the mode on, the box, the failed
// assertion and the report of 53 each show one message.
TEST_F(DebugChannel, DevelopmentModeShowsReportsAndBoxes)
{
    Debug_Box(QStringLiteral("hidden"));
    EXPECT_TRUE(prompts.messages().isEmpty());
    Debug_SetDevelopmentMode(true);
    Debug_Box(QStringLiteral("shown"));
    Debug_Assert(false, QStringLiteral("A"));
    Debug_Log(53, QStringLiteral("e"), QStringLiteral("P"));
    EXPECT_EQ(prompts.messages().size(), 3);
}

TEST(DebugTexts, UnexpectedErrorText)
{
    EXPECT_EQ(Debug_UnexpectedErrorText(9),
        QStringLiteral("--ERROR-- An unexpected error was encountered: 9, Subscript out of range.  Please "
                       "contact technical support for more assistance."));
}

// The thrown error is reported under the given name, and the caller gets the fallback value
// instead of an exception.
TEST(DebugTexts, GuardedReportsAndReturnsTheNeutralResult)
{
    ScriptedPrompter prompts;
    // The return type is spelled out because a lambda that just throws would be deduced as void.
    const int r = guarded(QStringLiteral("Lst_DelItem"), -1, []() -> int { throw AppError(9); });
    EXPECT_EQ(r, -1);
    // Compares the middle of the line alone, as this test sets neither the clock nor the quote
    // sign.
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("'Lst_DelItem', 9, Subscript out of range")));
}

// Building a name can cost time, so it is left until there is something to report. The counter
// stays at 0 through two calls that succeed and reaches 1 with the first that throws.
TEST(DebugTexts, GuardedNamedMakesTheNameOnlyForAReport)
{
    ScriptedPrompter prompts;
    int named = 0;
    const auto name = [&]() -> QString {
        ++named;
        return QStringLiteral("Made.Name");
    };
    EXPECT_EQ(guardedNamed(name, -1, [] { return 4; }), 4);
    guardedNamed(name, [] {});
    EXPECT_EQ(named, 0);
    EXPECT_EQ(guardedNamed(name, -1, []() -> int { throw AppError(9); }), -1);
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("'Made.Name', 9, Subscript out of range")));
    // A name that cannot be made does not turn the report into a failure of its own.
    guardedNamed([]() -> QString { throw std::bad_alloc(); }, [] { throw AppError(5); });
}

} // namespace

// A counter sees reports from its own creation on, and nested counters do not disturb each other.
// Inside the block five logs, a failed assertion, a condition failure and an illegal case make 8,
// and the guarded throw makes 9. The outer counter has the same 9 after the inner one is gone.
TEST_F(DebugChannel, ReportCounterSeesEveryReportMadeWhileItLives)
{
    // Made before the counter exists, so it must not be counted.
    Debug_Log(5, QStringLiteral("before"), QStringLiteral("P"));
    Debug_ReportCounter outer;
    EXPECT_FALSE(outer.any());
    Debug_Trace(QStringLiteral("a trace line is no report"));
    Debug_Assert(true, QStringLiteral("P"));
    EXPECT_EQ(outer.count(), 0);
    {
        Debug_ReportCounter inner;
        // Repeats that the channel drops from the file are reports all the same.
        for (int i = 0; i < 5; ++i)
            Debug_Log(5, QStringLiteral("again"), QStringLiteral("P"));
        Debug_Assert(false, QStringLiteral("P"));
        Debug_ConditionFailure(QStringLiteral("P"));
        Debug_IllegalCase(9, QStringLiteral("P"));
        EXPECT_EQ(inner.count(), 8);
        guarded(QStringLiteral("P"), [] { throw AppError(5, QStringLiteral("thrown")); });
        EXPECT_EQ(inner.count(), 9);
    }
    EXPECT_EQ(outer.count(), 9);
    Debug_Log(6, QString(), QStringLiteral("P"));
    EXPECT_EQ(outer.count(), 10);
}
