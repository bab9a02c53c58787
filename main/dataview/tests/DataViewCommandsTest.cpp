// The data-view commands with their dialogs scripted: a response database made beside its
// questionnaire (an existing one offered, never replaced), duplicates coloured by their exact
// record key and counted in words, the grid saved under the format of its extension, the
// workbook handed to the registered program, the response database program's absence told, and a
// saved chart format applied to a chart.
#include "DataViewCommandsFixture.h"

#include "host/AppEnvironment.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "reports/ChartFile.h"
#include "reports/ChartModel.h"

#include <QFileInfo>

using DataViewTest::DataViewCommands;
using DataViewTest::GivenDuplicates;

namespace {

// The fixture's hooks stand in for the user and the window: recentAnswer is the questionnaire
// chosen in the dialog, and opened collects the path of each database the command asks to show.
TEST_F(DataViewCommands, ADatabaseIsMadeBesideItsQuestionnaireAndAnExistingOneIsOfferedNeverReplaced)
{
    recentAnswer = saveQuestionnaire(QStringLiteral("Survey.que"));
    VD_CreateDatabase(prompts(), hooks);
    ASSERT_EQ(opened, QStringList { dir + "/Survey.MDB" });
    EXPECT_TRUE(prompts().messages().isEmpty());
    DbConnection db;
    db.openFile(dir + "/Survey.MDB");
    EXPECT_TRUE(db.tables().contains(QStringLiteral("VlmResponseData")) || db.tables().size() > 0);
    // Closed before the file's bytes are read for the comparison below, so the test's own
    // connection is not holding the file at that time.
    db.close();

    // Made again: offered, never written over; No opens nothing, Yes opens the one there.
    const QByteArray before = TestEnv::readBytes(dir + "/Survey.MDB");
    // Both lists are emptied in each round, so one message and at most one opened path belong to
    // that answer alone. The answer is queued after the clear, ready for the question the command
    // asks.
    for (const PromptAnswer answer : { PromptAnswer::No, PromptAnswer::Yes }) {
        opened.clear();
        prompts().clear();
        prompts().queueAnswer(answer);
        VD_CreateDatabase(prompts(), hooks);
        ASSERT_EQ(prompts().messages().size(), 1);
        EXPECT_EQ(prompts().messages().at(0).title, "Existing Database");
        EXPECT_EQ(prompts().messages().at(0).text,
            "The database associated with that questionnaire file already exists.\r\nWould you like to view it now?");
        EXPECT_EQ(opened, answer == PromptAnswer::Yes ? QStringList { dir + "/Survey.MDB" } : QStringList());
        EXPECT_EQ(TestEnv::readBytes(dir + "/Survey.MDB"), before);
    }

    // A database written in lower case is the same database.
    recentAnswer = saveQuestionnaire(QStringLiteral("Other.que"));
    // The content is no database at all, so unchanged bytes show that the command found the file
    // by its name and did not write a new database over it.
    TestEnv::writeBytes(dir + "/Other.mdb", "kept");
    prompts().clear();
    prompts().queueAnswer(PromptAnswer::Yes);
    opened.clear();
    VD_CreateDatabase(prompts(), hooks);
    // The path is opened as it is written on disk, in lower case, not with the .MDB that the
    // command gives to a database it makes.
    EXPECT_EQ(opened, QStringList { dir + "/Other.mdb" });
    EXPECT_EQ(TestEnv::readBytes(dir + "/Other.mdb"), "kept");
    // Needs a file system that tells upper from lower case; there a second file would mean that a
    // new database was made beside the old one.
    EXPECT_FALSE(QFileInfo::exists(dir + "/Other.MDB"));

    // Cancel in the dialog: nothing.
    recentAnswer.clear();
    // An empty path from the scripted dialog stands for Cancel, and the command must then end
    // without a question.
    prompts().clear();
    opened.clear();
    VD_CreateDatabase(prompts(), hooks);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(prompts().messages().isEmpty());
}

TEST_F(DataViewCommands, DuplicatesAreColouredByTheirExactKeyAndCountedInWords)
{
    struct Case {
        QStringList duplicates;
        QList<int> redRows;
        const char* message;
    };
    // Chosen so that a loose match would show: "1" begins "10", "11" and "100" and ends "21". Row
    // 0 holds the headings, so a key's row is its index plus one, and "10" at index 1 is row 2.
    const QStringList keys { "1", "10", "11", "100", "21" };
    // The message counts the keys the store reports, not the rows coloured: the last case has
    // twelve keys, but just "1" and "10" are in the grid, so rows 1 and 2 turn red. Zero and one
    // are written as words, twelve as digits.
    const Case cases[] = {
        { {}, {}, "Zero duplicate records were identified in the database." },
        { { "1" }, { 1 }, "One duplicate record was identified in the database." },
        { { "10" }, { 2 }, "One duplicate record was identified in the database." },
        { { "1", "10", "7", "8", "9", "12", "13", "14", "15", "16", "17", "18" }, { 1, 2 },
            "12 duplicate records were identified in the database." }, // keys in no row: counted, no row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        GivenDuplicates store(prompts(), questionnaireServices());
        for (const QString& key : c.duplicates)
            store.keys.Add(QVariant(key));
        GridStore grid = gridOf(keys);
        prompts().clear();
        // One answer serves two messages: the first asks whether to go ahead, the second reports
        // the count.
        prompts().queueAnswer(PromptAnswer::Ok);
        VD_DeDup(prompts(), store, grid);
        ASSERT_EQ(prompts().messages().size(), 2);
        EXPECT_EQ(prompts().messages().at(0).title, "Idenitfy Duplicates");
        EXPECT_EQ(prompts().messages().at(1).title, "Duplicate Records");
        EXPECT_EQ(prompts().messages().at(1).text, QLatin1String(c.message));
        // Checks every row both ways, so a row coloured by mistake fails as surely as one left
        // out.
        for (int r = 1; r <= keys.size(); ++r)
            EXPECT_EQ(red(grid, r), c.redRows.contains(r)) << "row " << r;
    }
    // Cancel: nothing looked for, nothing coloured.
    GivenDuplicates store(prompts(), questionnaireServices());
    // This key is in row 1, so a command that went on after Cancel would colour that row and be
    // noticed.
    store.keys.Add(QVariant(QStringLiteral("1")));
    GridStore grid = gridOf(keys);
    prompts().clear();
    prompts().queueAnswer(PromptAnswer::Cancel);
    VD_DeDup(prompts(), store, grid);
    EXPECT_EQ(prompts().messages().size(), 1);
    EXPECT_FALSE(red(grid, 1));
}

TEST_F(DataViewCommands, TheGridIsSavedInTheFormatOfItsExtension)
{
    const QString que = saveQuestionnaire(QStringLiteral("Survey.que"));
    VlmSurvey survey(prompts(), OpeningTest::idleOpening());
    GridStore grid;
    makeTwoRecordSurvey(survey, grid);

    // Column 1 is left out of the saved text: the first record holds 1, 41 and the name, and its
    // line begins with 41. The heading line is built from columns 2 and 3 in the same way.
    const QString heading = grid.text(0, 2) + u'\t' + grid.text(0, 3);
    struct Case {
        const char* name;
        QByteArray begins; // the file's first bytes
    };
    // Names in mixed case check that the extension is matched without regard to it. In the text
    // formats the value Ann, "A" must come out as "Ann, ""A""", and the line for 42 shows that the
    // hidden row is written as well.
    const Case cases[] = {
        // RFC 4180: a double quote written twice inside quotes, a comma quoted with ", " only.
        { "out.TXT", (heading + "\r\n41\t\"Ann, \"\"A\"\"\"\r\n42\tBea").toLatin1() },
        { "out.txt", (heading + "\r\n41\t\"Ann, \"\"A\"\"\"").toLatin1() },
        { "out.tsv", (heading + "\r\n41").toLatin1() },
        { "out.Csv", (grid.text(0, 2) + ", " + grid.text(0, 3) + "\r\n41, \"Ann, \"\"A\"\"\"\r\n42, Bea").toLatin1() },
        { "out.sav", "$FL2" }, // SPSS under every brand
        { "out.xlsx", "PK" },
        { "out.xls", "PK" }, // the workbook, whichever of the two names
        { "out.mdb", "SQLite format 3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saveAnswer = dir + u'/' + QLatin1String(c.name);
        prompts().clear();
        // The scripted dialog returns saveAnswer, so the extension of that path alone tells the
        // command which format to write.
        VD_SaveAs(prompts(), hooks, survey, grid);
        // Comparing the beginning lets one check serve both the text files, given nearly whole,
        // and the binary ones, known by their first bytes.
        EXPECT_TRUE(TestEnv::readBytes(saveAnswer).startsWith(c.begins))
            << TestEnv::readBytes(saveAnswer).left(80).toStdString();
        // The question about the hidden row is expected; any other message means that a save
        // complained, and it is reported with its text.
        for (const PromptMessage& m : prompts().messages())
            if (m.title != QLatin1String("Save Filtered Database")) // the stores ask about the hidden row
                ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
    }
    // The brand changes which formats the dialog offers, not which can be written: sav is missing
    // from a partner's list, yet out.sav was saved above without asking for the brand.
    const bool partner = !appBranding().IsVelmora();
    EXPECT_EQ(saveTitles.last(),
        partner ? QStringLiteral("Save As|mdb|tsv|csv|xlsx") : QStringLiteral("Save As|mdb|sav|tsv|csv|xlsx"));

    // An extension of no format: told, nothing written.
    saveAnswer = dir + "/out.doc";
    // Cleared so that the message naming out.doc can come from this save alone.
    prompts().clear();
    VD_SaveAs(prompts(), hooks, survey, grid);
    EXPECT_FALSE(QFileInfo::exists(saveAnswer));
    ASSERT_FALSE(prompts().messages().isEmpty());
    EXPECT_TRUE(prompts().messages().last().text.contains(QLatin1String("out.doc")));

    // Cancel: nothing.
    saveAnswer.clear();
    prompts().clear();
    VD_SaveAs(prompts(), hooks, survey, grid);
    EXPECT_TRUE(prompts().messages().isEmpty());
    // The questionnaire was saved for the sake of the file in the folder; its path is not needed
    // afterwards.
    Q_UNUSED(que);
}

TEST_F(DataViewCommands, TheWorkbookAndTheDatabaseGoToTheirRegisteredPrograms)
{
    TestEnv::ScopedEnv env;
    // Points temporary files that follow this variable to a fresh folder of the test.
    env.set("TMPDIR", TestEnv::freshDir(QStringLiteral("tmp")));
    GridStore grid = gridOf({ "1", "2" });
    VD_AnalyzeWithExcel(prompts(), grid, hooks.openWithProgram);
    ASSERT_EQ(programFiles.size(), 1);
    EXPECT_TRUE(programFiles.at(0).endsWith(QLatin1String(".xlsx")));
    // The hook reads the file at the moment it is handed over, so this check does not depend on
    // the workbook still being there later.
    EXPECT_TRUE(programBytes.at(0).startsWith("PK"));

    // No program for response databases: told, nothing opened.
    saveTitles.clear();
    // The workbook's entry is removed, so the emptiness check below speaks for the database
    // command alone.
    programFiles.clear();
    EXPECT_EQ(VD_AccessVersion(hooks), 0);
    const QString mdb = dir + "/Survey.mdb";
    {
        // The inner block destroys this connection before the survey opens the same file.
        DeepJetConnection made(prompts(), ModelTest::testServices());
        ASSERT_TRUE(made.CreateDatabase(doc(), mdb));
    }
    saveQuestionnaire(QStringLiteral("Survey.que"));
    VlmSurvey survey(prompts(), OpeningTest::idleOpening());
    ASSERT_TRUE(survey.Initialize(mdb));
    prompts().clear();
    VD_ManageWithAccess(prompts(), hooks, survey, grid);
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_TRUE(prompts().messages().at(0).text.contains(QLatin1String("No program for response database files")));
    EXPECT_TRUE(programFiles.isEmpty());

    // With one: the one-row-per-answer store's grid is copied to a file of the user's choice.
    registered = QStringList { "mdb" };
    // The hook looks into the registered list at each call, so filling the list is enough to
    // change the answer from 0 to 9; the hooks need not be built again.
    EXPECT_EQ(VD_AccessVersion(hooks), 9);
    saveAnswer = dir + "/copy.mdb";
    prompts().clear();
    GridStore shown;
    // Filled by the survey's own store, so the grid has the columns that the copy is made from.
    survey.DataConnection()->FillGrid(shown, survey.GetQuestionnaire().get());
    VD_ManageWithAccess(prompts(), hooks, survey, shown);
    EXPECT_EQ(saveTitles, QStringList { "Specify the local database filename|mdb" });
    // The program receives the copy the user named, not the survey's own database.
    EXPECT_EQ(programFiles, QStringList { saveAnswer });
    EXPECT_TRUE(programBytes.last().startsWith("SQLite format 3"));
}

TEST_F(DataViewCommands, ASavedChartFormatIsAppliedToTheChart)
{
    // Holds the look alone, a pie with a top title. It is written in the Format kind of chart
    // file, and the chart below must take over both settings.
    ChartModel format;
    format.setGallery(ChartGallery::Pie);
    format.setTitle(ChartTitle::Top, QStringLiteral("Satisfaction"));
    recentAnswer = dir + QStringLiteral("/Pie Look.chf");
    TestEnv::writeBytes(recentAnswer, ChartFile_Bytes(format, ChartFileContent::Format));
    QStringList status;
    // Starts as a copy of the installed callbacks and replaces just the status message, so the
    // other callbacks go on working during the command.
    AppUi statusBar = installedAppUi();
    statusBar.setStatusMessage = [&](const QString& text) { status.append(text); };

    ChartModel chart;
    chart.resetData(1, 2);
    // A value set before the format is applied, to show that applying it changes the look and
    // keeps the numbers.
    chart.setValue(0, 1, 7);
    {
        // The install is bounded by this block, because its callback writes to the local status
        // list and must not stay in place longer than needed.
        const AppUiInstall installed(std::move(statusBar));
        cfx_ApplyTemplate_Dlg(hooks, chart);
    }
    EXPECT_EQ(chart.gallery(), ChartGallery::Pie);
    EXPECT_EQ(chart.title(ChartTitle::Top), QStringLiteral("Satisfaction"));
    EXPECT_EQ(chart.value(0, 1), 7); // the data stay
    EXPECT_EQ(status, QStringList { QStringLiteral("The template was applied to the current slide.") });
    EXPECT_TRUE(prompts().messages().isEmpty());

    // Cancel in the dialog changes nothing.
    recentAnswer.clear();
    // The chart is a pie by now, like the format. Changing it to a line first makes a format
    // applied in spite of Cancel visible.
    chart.setGallery(ChartGallery::Line);
    cfx_ApplyTemplate_Dlg(hooks, chart);
    EXPECT_EQ(chart.gallery(), ChartGallery::Line);
}

// The commands and their default dialogs ask the prompter they are handed, never the one
// installed for the program.
TEST_F(DataViewCommands, TheCommandsAskThePrompterTheyAreHanded)
{
    // Two prompters are kept apart here: handed is the one given to the commands, and a second
    // one, made for each case, stands as the program's. A message in the wrong one shows that a
    // command went past its argument.
    ScriptedPrompter handed;
    const DataViewCommandHooks defaults = dataViewCommandDefaults(handed, OpeningTest::idleOpening());
    GivenDuplicates store(prompts(), questionnaireServices());
    GridStore grid = gridOf({ "1" });
    VlmSurvey survey(handed, OpeningTest::idleOpening());
    struct Case {
        const char* what;
        std::function<void()> act;
        QString title;
    };
    // The actions hold references and run later, inside the loop. The Cancel is queued within its
    // action because the loop clears the handed prompter just before calling it.
    const Case cases[] = {
        { "a database made without its window",
            [&] { defaults.openDatabaseWindow(QStringLiteral("Sales|anna|secret")); },
            QStringLiteral("Response Database") },
        { "identify duplicates, cancelled",
            [&] {
                handed.queueAnswer(PromptAnswer::Cancel);
                VD_DeDup(handed, store, grid);
            },
            QStringLiteral("Idenitfy Duplicates") },
        { "no program for response databases", [&] { VD_ManageWithAccess(handed, hooks, survey, grid); },
            QStringLiteral("Response Database Program") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompter installed; // the program's, while the case runs
        handed.clear();
        c.act();
        EXPECT_TRUE(installed.messages().isEmpty());
        ASSERT_EQ(handed.messages().size(), 1);
        EXPECT_EQ(handed.messages().first().title, c.title);
        // The location in the first case carries "secret" as its last part, and the message shown
        // to the user must not repeat it.
        EXPECT_FALSE(handed.messages().first().text.contains(QLatin1String("secret")));
    }
}

} // namespace
