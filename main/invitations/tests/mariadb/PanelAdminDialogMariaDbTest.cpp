// "Database Administration" and its custom field dialog offscreen on the panel tables of the
// private MariaDB server of the test run, driven as the administrator drives them, with a scripted
// prompter. QUORVEX_SCREENSHOT_DIR names a folder for pictures of the dialogs.
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "appenv/MailComponent.h"
#include "appenv/tests/MailComponentGuard.h"
#include "datastores/DeepSqlConnection.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/SurveyTables.h"
#include "files/AppProperties.h"
#include "host/HostPaths.h"
#include "host/ScriptedProgress.h"
#include "host/ScriptedPrompter.h"
#include "host/VlmMailApi.h"
#include "host/gui/Grid.h"
#include "invitations/AddEditCustomFields.h"
#include "invitations/MapFieldNames.h"
#include "invitations/PanelAdminDialog.h"
#include "invitations/panel/tests/mariadb/PanelTables.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "platform/tests/DialogTestSupport.h"
#include "testsupport/TestHelpers.h"
#include "websettings/WebProperties.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <cstring>
#include <optional>

using namespace MariaDbTest;

namespace {

// A mail session whose address book hands out the addresses given.
class FakeSession : public QObject, public _VlmMailSession {
public:
    // The class has no Q_OBJECT macro, so a cast to the interface by its name would fail without
    // this override. The static_cast matters because the interface is the second base and its part
    // of the object lies at another address than the QObject part.
    void* qt_metacast(const char* name) override
    {
        if (name && std::strcmp(name, VlmMailIds::kVlmMailSessionInterface) == 0)
            return static_cast<_VlmMailSession*>(this);
        return QObject::qt_metacast(name);
    }
    // Read at the moment AddressBook is called, so a test can fill it after the dialog has been
    // made.
    QStringList book;

    void Setup() override { }
    void CheckNow() override { }
    VlmCollection GetMessages(bool, bool) override { return nullptr; }
    VlmCollection GetMessageHeaders(bool) override { return nullptr; }
    QVariant SendMessage(const VlmObject&) override { return {}; }
    QVariant SendMessages(const VlmCollection&) override { return {}; }
    QVariant SendDialog(const VlmObject&) override { return {}; }
    // An empty book gives a null collection and not an empty one.
    VlmCollection AddressBook() override
    {
        return book.isEmpty() ? nullptr : std::make_shared<CoreCollection>(CoreCollection::fromStringList(book));
    }
    void setSettings(const VlmObject&) override { }
};

// Each test starts from a panel database with one custom field, "Region", and five panelists.
// panelDb is the test's own connection: it changes and reads the tables directly, while the dialog
// under test opens its own through the location in services.
class PanelAdmin : public MariaDbFixture {
protected:
    void SetUp() override
    {
        MariaDbFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked about here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        panelDb.openDataSource(QStringLiteral("Sales"), user(), password(), DbKind::MySql);
        makePanelTables(panelDb); // the survey table manager too
        panelDb.execute(QStringLiteral("INSERT INTO VLM_CUSTOM_FIELDS (field_name, default_values) VALUES "
                                       "('Region', 'North|South')"));
        for (int i = 1; i <= 5; ++i) {
            panelDb.execute(
                QStringLiteral("INSERT INTO VLM_MASTER_PANEL (panel_id, email, first_name) VALUES (?, ?, ?)"),
                { i, QStringLiteral("p%1@example.org").arg(i), QStringLiteral("P%1").arg(i) });
            panelDb.execute(
                QStringLiteral("INSERT INTO VLM_DEMO_INFO (panel_id, field_name, field_value) VALUES (?, 'Region', ?)"),
                { i, QStringLiteral("R%1").arg(i) });
        }
        // The dialog asks this callback where its database is. A test that wants the prompt
        // cancelled replaces it in a copy of services.
        services.promptLocation = [] { return descriptor(); };
    }
    void TearDown() override
    {
        // The test's connection is closed before the base fixture takes down what it set up.
        panelDb.close();
        MariaDbFixture::TearDown();
    }

    // For queries that give one number in one row. A COUNT gives a row even when nothing matches,
    // so the first row can be taken without a check.
    qlonglong count(const QString& sql) { return rowsOf(panelDb, sql).at(0).at(0).toLongLong(); }
    // The connections on this test's own database (other test programs share the server).
    qlonglong threadsConnected()
    {
        // panelDb's own connection may be among those counted, so tests compare the number before
        // and after a step and do not expect a fixed one.
        return rowsOf(
            admin, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = ?"), { database })
            .at(0)
            .at(0)
            .toLongLong();
    }
    // Row 0 holds the headings and is left out, so the size of the result is the number of data
    // rows and index 0 is grid row 1.
    static QStringList column(const Grid& grid, int col)
    {
        QStringList out;
        for (int row = 1; row < grid.Rows(); ++row)
            out << grid.TextMatrix(row, col);
        return out;
    }
    // Gives the first data row whose cell equals the text, or -1. The search starts below the
    // headings, so a heading with the same text is not found.
    static int rowOf(const Grid& grid, int col, const QString& text)
    {
        for (int row = 1; row < grid.Rows(); ++row) {
            if (grid.TextMatrix(row, col) == text)
                return row;
        }
        return -1;
    }
    // Sets the current row and also selects it across its full width, so that code reading either
    // of the two finds the same row.
    static void selectRow(Grid& grid, int row)
    {
        grid.setRow(row);
        grid.select(row, 0, row, grid.Cols() - 1);
    }
    // The entry, the survey's table and its "_DD" dictionary are made independently, which lets a
    // test build an entry whose table is missing. The name is put into the CREATE statements as it
    // stands and must not hold a backtick. No creation date is given, which the date column test
    // relies on.
    void addSurvey(const QString& name, bool table, bool dictionary)
    {
        panelDb.execute(
            QStringLiteral(
                "INSERT INTO SURVEY_TABLE_MANAGER (survey_name, num_fields, next_sequence) VALUES (?, 3, 1)"),
            { name });
        if (table)
            panelDb.execute(QLatin1String("CREATE TABLE `") + name + QLatin1String("` (RecordId INT)"));
        if (dictionary)
            panelDb.execute(QLatin1String("CREATE TABLE `") + name + QLatin1String("_DD` (x INT)"));
    }
    // Looks in the current schema only. The name is joined into the SQL text, so it must be free
    // of quotes.
    bool tableExists(const QString& name)
    {
        return count(QLatin1String("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() "
                                   "AND table_name = '")
                   + name + u'\'')
            > 0;
    }

    // Opened in SetUp and closed in TearDown.
    DbConnection panelDb;
    // Handed to each dialog when it is made. Tests fill in the prompter and other callbacks before
    // that.
    PanelAdminServices services;
};

TEST_F(PanelAdmin, ThePanelistsLoadOnTheirTabOnceAndNothingOpensWithoutADatabase)
{
    ScriptedPrompter prompter;
    services.prompter = &prompter;
    ScriptedProgress progress;
    {
        // Opened on the table tab: the panelists load when their tab is first shown, once.
        PanelAdminDialog dialog(services);
        // Tab 2 is the table management tab. The panelist grid has one row at this point, its
        // headings, so nothing has been loaded into it yet.
        ASSERT_TRUE(dialog.prepare(2));
        EXPECT_EQ(dialog.TabOne1().currentIndex(), 2);
        EXPECT_EQ(dialog.MasterPanelGrid().Rows(), 1);
        dialog.TabOne1().setCurrentIndex(0);
        EXPECT_EQ(column(dialog.MasterPanelGrid(), 2).size(), 5);
        // Added behind the dialog's back as a marker: if returning to the tab loaded the panelists
        // again, the grid would hold six and not five.
        panelDb.execute(
            QStringLiteral("INSERT INTO VLM_MASTER_PANEL (panel_id, email) VALUES (9, 'late@example.org')"));
        dialog.TabOne1().setCurrentIndex(1);
        dialog.TabOne1().setCurrentIndex(0);
        EXPECT_EQ(column(dialog.MasterPanelGrid(), 2).size(), 5);
        // Removed again, since the next dialog reads the table afresh and is expected to show
        // five.
        panelDb.execute(QStringLiteral("DELETE FROM VLM_MASTER_PANEL WHERE panel_id = 9"));
    }
    {
        // Opened on the panel tab: loaded at once with the custom columns hidden; "Show demo
        // fields" shows them, with their values.
        PanelAdminDialog dialog(services);
        ASSERT_TRUE(dialog.prepare(0));
        Grid& grid = dialog.MasterPanelGrid();
        EXPECT_EQ(column(grid, 2).size(), 5);
        // A column that is not found has a negative index, so the check below proves that the
        // hidden column exists before its state is asked for.
        const int region = grid.colIndex(QStringLiteral("Region"));
        ASSERT_GT(region, 0);
        EXPECT_TRUE(grid.colHidden(region));
        dialog.findChild<QCheckBox*>(QStringLiteral("ShowFieldsCheckbox"))->setChecked(true);
        // setChecked does not emit the clicked signal, so the handler is called directly after it.
        dialog.ShowFieldsCheckbox_Click();
        // Looked up a second time, so the check does not depend on the column keeping its place
        // when the fields are shown.
        const int shown = grid.colIndex(QStringLiteral("Region"));
        EXPECT_FALSE(grid.colHidden(shown));
        EXPECT_EQ(column(grid, shown), QStringList({ "R1", "R2", "R3", "R4", "R5" }));
        dialog.show();
        QApplication::processEvents();
        DialogTest::screenshot(dialog, QStringLiteral("panel-admin.png"));
    }
    EXPECT_TRUE(prompter.messages().isEmpty());

    // Cancel at the location prompt: nothing opens, no connection stays on the server.
    const qlonglong before = threadsConnected();
    {
        // A copy, so the blocks further down still get the real location from the fixture's
        // services.
        PanelAdminServices cancelled = services;
        cancelled.promptLocation = [] { return QString(); };
        PanelAdminDialog dialog(cancelled);
        EXPECT_FALSE(dialog.prepare(0));
        // The refusal comes before any connection is made, not after one has been opened and left
        // behind.
        EXPECT_FALSE(dialog.panel().isConnected());
    }
    // Counted after the block has ended, when the dialog has been destroyed.
    EXPECT_EQ(threadsConnected(), before);

    // A database without the survey table manager: the table is offered for creation; declined,
    // the dialog is not shown.
    panelDb.execute(QStringLiteral("DROP TABLE SURVEY_TABLE_MANAGER"));
    {
        // The answer is queued first because the question is asked inside prepare.
        prompter.queueAnswer(PromptAnswer::Cancel);
        PanelAdminDialog dialog(services);
        EXPECT_FALSE(dialog.prepare(2));
        EXPECT_FALSE(dialog.panel().isConnected());
    }
    // One message in the whole test so far: the earlier openings and the cancelled location prompt
    // showed none.
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).title, "Database Admin");
    EXPECT_EQ(prompter.messages().at(0).text, "Missing one or more admin tables.\r\nDo you wish to have them created?");
    // Declining leaves the database as it was, and the connection opened to find the table missing
    // is closed again.
    EXPECT_FALSE(tableExists(QStringLiteral("SURVEY_TABLE_MANAGER")));
    EXPECT_EQ(threadsConnected(), before);

    // Accepted: the table is made with the columns the shipped script gives it, and the dialog
    // opens on it.
    prompter.clear();
    {
        prompter.queueAnswer(PromptAnswer::Ok);
        PanelAdminDialog dialog(services);
        ASSERT_TRUE(dialog.prepare(2));
        // A new table has no entries, so the grid shows its headings alone.
        EXPECT_EQ(dialog.ManagerGrid().Rows(), 1);
    }
    // The count starts from the clear above, so this is the offer itself and no report follows it.
    EXPECT_EQ(prompter.messages().size(), 1);
    QStringList columns;
    // Sorting by ordinal position makes the comparison cover the order of the columns as well as
    // their names.
    for (const QStringList& row : rowsOf(panelDb,
             QStringLiteral("SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                            "TABLE_NAME = 'SURVEY_TABLE_MANAGER' ORDER BY ORDINAL_POSITION")))
        columns << row.at(0);
    EXPECT_EQ(columns,
        QStringList({ "survey_name", "date_created", "num_fields", "next_sequence", "VLMVLMAppVer", "VLMVLMAdminEmlAdr",
            "filename", "status", "max_responses", "project_id", "last_updated", "tsv_file" }));
    EXPECT_EQ(threadsConnected(), before);
}

// The test walks one dialog through three kinds of entry: a table with a dictionary, a table
// without one, and an entry with no table. It calls the handlers directly, and after changing the
// selection it calls UpdateManagerButtons before reading the buttons.
TEST_F(PanelAdmin, TheTableManagementButtonsFollowTheSelectedSurvey)
{
    ScriptedPrompter prompter;
    services.prompter = &prompter;
    ScriptedProgress progress;
    // The questionnaire picked: one without questions, whose table holds only the record id.
    int questionnairesAsked = 0;
    // Counts how often a questionnaire is asked for and hands back a fresh one without questions.
    // That matches the tables made by addSurvey, whose one column is RecordId.
    services.selectQuestionnaire = [&](std::shared_ptr<Questionnaire>& questionnaire) {
        ++questionnairesAsked;
        questionnaire = std::make_shared<Questionnaire>(ModelTest::testServices());
        return true;
    };
    PanelAdminDialog dialog(services);
    ASSERT_TRUE(dialog.prepare(2));
    auto* deleteTable = dialog.findChild<QPushButton*>(QStringLiteral("TableDeleteButton"));
    auto* removeEntry = dialog.findChild<QPushButton*>(QStringLiteral("RemoveEntryButton"));
    auto* addDD = dialog.findChild<QPushButton*>(QStringLiteral("AddDDButton"));
    auto* dropDD = dialog.findChild<QPushButton*>(QStringLiteral("DropDDButton"));
    // An empty manager: nothing to act on.
    for (QPushButton* b : { deleteTable, removeEntry, addDD, dropDD })
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // With no entry to select, the name is an empty string.
    EXPECT_EQ(dialog.GetSelectedTableName(), QString());

    // Three entries for the three states: Alpha has table and dictionary, Beta has a table only,
    // Gone has neither.
    addSurvey(QStringLiteral("Alpha"), true, true);
    addSurvey(QStringLiteral("Beta"), true, false);
    addSurvey(QStringLiteral("Gone"), false, false);
    // Gives Beta an invitation record, so that the deletion at the end can be seen to clear it
    // too.
    panelDb.execute(QStringLiteral("INSERT INTO VLM_SURVEY_STATUS (survey_name, panel_id, invite_status) VALUES "
                                   "('Beta', 1, 1)"));
    // The rows went in through the test's connection, so the open dialog shows them only after a
    // refresh.
    dialog.RefreshTab(2);
    Grid& grid = dialog.ManagerGrid();
    ASSERT_EQ(column(grid, 1), QStringList({ "Alpha", "Beta", "Gone" }));

    // A survey whose table is gone: only its entry can be removed, without a question.
    selectRow(grid, rowOf(grid, 1, QStringLiteral("Gone")));
    dialog.UpdateManagerButtons();
    // There is no table to delete, so the two buttons stand the opposite way round from a survey
    // that has one.
    EXPECT_FALSE(deleteTable->isEnabled());
    EXPECT_TRUE(removeEntry->isEnabled());
    dialog.RemoveEntryButton_Click();
    // The entry left the grid without a separate refresh by the test.
    EXPECT_EQ(column(grid, 1), QStringList({ "Alpha", "Beta" }));
    EXPECT_TRUE(prompter.inputs().isEmpty());
    EXPECT_TRUE(prompter.messages().isEmpty());

    // A dictionary present: only it can be deleted; afterwards the cell reads False and the two
    // buttons swap.
    selectRow(grid, rowOf(grid, 1, QStringLiteral("Alpha")));
    dialog.UpdateManagerButtons();
    // While the table exists the entry cannot be removed on its own, since that would leave a
    // table the manager no longer lists. The dictionary buttons exclude each other: Alpha has one,
    // so it can be dropped but not added.
    EXPECT_TRUE(deleteTable->isEnabled());
    EXPECT_FALSE(removeEntry->isEnabled());
    EXPECT_FALSE(addDD->isEnabled());
    EXPECT_TRUE(dropDD->isEnabled());
    // Dropping a dictionary is confirmed by a Yes button, unlike deleting a table, which wants a
    // typed word.
    prompter.queueAnswer(PromptAnswer::Yes);
    dialog.DropDDButton_Click();
    EXPECT_FALSE(tableExists(QStringLiteral("Alpha_DD")));
    // Read through the current row, which is still Alpha's after the command, so the selection
    // survives and the buttons below describe the same survey.
    EXPECT_EQ(grid.TextMatrix(grid.Row(), 0), QStringLiteral("False"));
    EXPECT_TRUE(addDD->isEnabled());
    EXPECT_FALSE(dropDD->isEnabled());

    // "Add Data Dictionary" makes it only from a questionnaire that matches the table: a table
    // with a column no question gives is refused with the store's message.
    prompter.clear();
    selectRow(grid, rowOf(grid, 1, QStringLiteral("Beta")));
    // Column q9 has no question behind it in the empty questionnaire, which makes the two differ.
    panelDb.execute(QStringLiteral("ALTER TABLE Beta ADD COLUMN q9 INT"));
    dialog.AddDDButton_Click();
    EXPECT_FALSE(tableExists(QStringLiteral("Beta_DD")));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().at(0).title, QStringLiteral("Incorrect Questionnaire"));
    // The refused attempt must not mark the dictionary as present.
    EXPECT_EQ(grid.TextMatrix(grid.Row(), 0), QStringLiteral("False"));
    // With q9 gone, Beta is back to the shape addSurvey gave it.
    panelDb.execute(QStringLiteral("ALTER TABLE Beta DROP COLUMN q9"));
    selectRow(grid, rowOf(grid, 1, QStringLiteral("Alpha")));
    dialog.UpdateManagerButtons();
    // Alpha's table has RecordId and nothing else, just what a questionnaire without questions
    // calls for, so this time the dictionary is made.
    dialog.AddDDButton_Click();
    EXPECT_TRUE(tableExists(QStringLiteral("Alpha_DD")));
    EXPECT_EQ(grid.TextMatrix(grid.Row(), 0), QStringLiteral("True"));
    EXPECT_FALSE(addDD->isEnabled());
    EXPECT_TRUE(dropDD->isEnabled());
    // Once for Beta and once for Alpha: the questionnaire is asked for before it is compared with
    // the table, also when it is then refused.
    EXPECT_EQ(questionnairesAsked, 2);
    // Emptied here so that the checks at the end cover the table deletion alone.
    prompter.clear();

    // "Delete Table..." goes on only for "YES" typed exactly.
    selectRow(grid, rowOf(grid, 1, QStringLiteral("Beta")));
    dialog.UpdateManagerButtons();
    // Wrong case, a blank before and a blank after. The text is compared as typed, with no
    // trimming or change of case.
    for (const char* typed : { "yes", " YES", "YES " }) {
        SCOPED_TRACE(typed);
        prompter.queueInput(QString::fromLatin1(typed));
        dialog.TableDeleteButton_Click();
        EXPECT_TRUE(tableExists(QStringLiteral("Beta")));
        // The survey's records must be untouched as well as its table when the word is wrong.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_SURVEY_STATUS WHERE survey_name = 'Beta'")), 1);
    }
    prompter.queueInput(QStringLiteral("YES"));
    dialog.TableDeleteButton_Click();
    EXPECT_FALSE(tableExists(QStringLiteral("Beta")));
    // The test makes no Beta_RSP table, so the deletion also has to manage without one.
    EXPECT_FALSE(tableExists(QStringLiteral("Beta_RSP")));
    // Nothing of the survey stays behind: its manager entry and its invitation record go together
    // with the table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SURVEY_TABLE_MANAGER WHERE survey_name = 'Beta'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_SURVEY_STATUS WHERE survey_name = 'Beta'")), 0);
    EXPECT_EQ(column(grid, 1), QStringList({ "Alpha" }));
    // Three refused words and the right one. The message list below is empty, so a wrong word is
    // turned down without a message.
    EXPECT_EQ(prompter.inputs().size(), 4);
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(prompter.inputs().at(0).title, QStringLiteral("Table Deletion"));
}

TEST_F(PanelAdmin, PanelistsAreMarkedDeletedAfterYesAndExportedAsTheGridShowsThem)
{
    ScriptedPrompter prompter;
    services.prompter = &prompter;
    ScriptedProgress progress;
    PanelAdminDialog dialog(services);
    ASSERT_TRUE(dialog.prepare(0));
    Grid& grid = dialog.MasterPanelGrid();

    // The export, from "Panel Id" on with the custom column, reads back equal to the grid.
    for (const auto& [name, separator] : { std::pair { "panel.txt", u',' }, std::pair { "panel.TSV", u'\t' } }) {
        SCOPED_TRACE(name);
        const QString file = TestEnv::freshDir(QStringLiteral("export")) + u'/' + QLatin1String(name);
        ASSERT_TRUE(dialog.ExportPanelists(file));
        // Rows end in CR LF. Skipping empty parts drops the empty piece after the last line end,
        // which would otherwise count as a row.
        const QStringList lines
            = QString::fromLatin1(TestEnv::readBytes(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Five panelists and the heading line give six lines, the same as the grid's rows.
        ASSERT_EQ(lines.size(), grid.Rows());
        for (int row = 0; row < grid.Rows(); ++row) {
            QStringList cells;
            // Column 0 is not exported, so the comparison starts at column 1.
            for (int col = 1; col < grid.Cols(); ++col)
                cells << grid.TextMatrix(row, col);
            // A plain split is enough because no test value holds a comma, tab or quote.
            EXPECT_EQ(lines.at(row).split(separator), cells);
        }
        EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("Panel Id")));
        // The custom column is written although "Show demo fields" was not ticked in this dialog.
        EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("Region")));
    }

    // Rows 2 to 4 selected: mixed case deletes nothing, "YES" marks the three deleted.
    grid.select(2, 0, 4, grid.Cols() - 1);
    // column() leaves out the headings, so grid row 2 is index 1 and mid(1, 3) takes rows 2, 3 and
    // 4. The addresses are kept now because the grid no longer lists them after the deletion.
    const QStringList chosen = column(grid, 2).mid(1, 3);
    // The typed word must match in letter case here too, as for deleting a table.
    prompter.queueInput(QStringLiteral("Yes"));
    dialog.DeletePanelistButton_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_MASTER_PANEL WHERE status = 'DELETED'")), 0);
    prompter.queueInput(QStringLiteral("YES"));
    dialog.DeletePanelistButton_Click();
    // Deleted panelists stay in the table with the status DELETED; the row itself is not removed.
    EXPECT_EQ(
        rowsOf(panelDb, QStringLiteral("SELECT email FROM VLM_MASTER_PANEL WHERE status = 'DELETED' ORDER BY email"))
            .size(),
        3);
    for (const QString& email : chosen) {
        EXPECT_EQ(rowsOf(panelDb, QStringLiteral("SELECT status FROM VLM_MASTER_PANEL WHERE email = ?"), { email })
                      .at(0)
                      .at(0),
            QStringLiteral("DELETED"));
        // The grid leaves out panelists marked deleted, so three of five are gone from it and two
        // remain.
        EXPECT_FALSE(column(grid, 2).contains(email));
    }
    EXPECT_EQ(column(grid, 2).size(), 2);
    EXPECT_EQ(prompter.inputs().at(0).title, QStringLiteral("Delete Panelist(s)"));
}

// Export Panelists through the program's save dialog: a folder that does not exist is refused
// before anything is written, a failed write (a full disk) names the panelists, and a name typed
// without an extension is saved with that of the type chosen.
TEST_F(PanelAdmin, ExportPanelistsNamesItsFileByTheChosenType)
{
    ScriptedPrompter prompter;
    services.prompter = &prompter;
    ScriptedProgress progress;
    PanelAdminDialog dialog(services);
    ASSERT_TRUE(dialog.prepare(0));
    auto* exportButton = dialog.findChild<QPushButton*>(QStringLiteral("ExportButton"));
    ASSERT_NE(exportButton, nullptr);
    const QString folder = TestEnv::freshDir(QStringLiteral("export"));
    // Gives the messages shown since the last call as "title | text" and clears them, so each step
    // below sees only its own.
    const auto told = [&] {
        QStringList texts;
        for (const PromptMessage& m : prompter.messages())
            texts << m.title + QLatin1String(" | ") + m.text;
        prompter.clear();
        return texts;
    };

    {
        // The turns are set up before the click because the click opens the file dialog and waits
        // in it. They go out of scope with the block.
        const DialogTest::FileDialogTurns turns({ folder + QStringLiteral("/gone/panel"), QString() });
        exportButton->click();
    }
    EXPECT_EQ(told(),
        QStringList { "Export to | " + folder
            + "/gone\rThis folder does not exist.\rChoose a folder that exists, or make this one first with Create "
              "New Folder." });
    // The refusal does not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/gone")));

    {
        // The limit of zero bytes is set from within the file dialog's turn, so what comes before
        // it can still write files. It is declared before the turns, so it outlives the callback
        // that refers to it, and it ends with the block so the next export can write.
        std::optional<TestEnv::FileSizeLimit> full;
        const DialogTest::FileDialogTurns turns({ folder + QStringLiteral("/full") }, [&](int) { full.emplace(0); });
        exportButton->click();
    }
    const QStringList failed = told();
    ASSERT_FALSE(failed.isEmpty());
    // The name typed was "full", and the message says full.csv: the extension is added before the
    // write, so the user is told the name really used.
    EXPECT_EQ(failed.last(),
        "Export to | The panelists were not exported: " + folder
            + "/full.csv could not be written. Choose another name or folder and export them again.");

    {
        const DialogTest::FileDialogTurns turns({ folder + QStringLiteral("/panel") });
        exportButton->click();
    }
    // A successful export shows no message at all.
    EXPECT_TRUE(told().isEmpty());
    EXPECT_TRUE(TestEnv::readBytes(folder + QStringLiteral("/panel.csv")).startsWith("Panel Id,"));
    // The bare name must not be left beside the file with the extension.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/panel")));
}

TEST_F(PanelAdmin, TheCustomFieldDialogKeepsItsRules)
{
    ScriptedPrompter prompter;
    services.prompter = &prompter;
    // The field dialog is tested on a panel connection of its own, without the administration
    // dialog around it.
    PanelConnection panel(prompter);
    {
        ASSERT_TRUE(panel.OpenConnection(descriptor()));
    }
    // Reads the list of default values in the order shown.
    const auto values = [](const AddEditCustomFields& d) {
        QStringList out;
        for (int i = 0; i < d.LstFields().count(); ++i)
            out << d.LstFields().item(i)->text();
        return out;
    };
    {
        // Add mode: a name differing only in letter case is refused, showing the typed name.
        AddEditCustomFields dialog(prompter, panel);
        // The three arguments are the field's name, its default values joined by "|", and whether
        // an existing field is being edited.
        dialog.prepare(QString(), QString(), false);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Field"));
        EXPECT_FALSE(dialog.CmdRemoveValue().isEnabled());
        dialog.TxtFieldName().setText(QStringLiteral("REGION"));
        dialog.cmdOK_Click();
        // The fixture already has "Region", so "REGION" clashes with it.
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages().at(0).text, QStringLiteral("A Field with the name \"REGION\" already exists"));
        EXPECT_FALSE(dialog.Confirmed());
        // A fixed field's name is refused too.
        dialog.TxtFieldName().setText(QStringLiteral("email"));
        dialog.cmdOK_Click();
        // A second message on top of the first, one for each refused name.
        EXPECT_EQ(prompter.messages().size(), 2);
        EXPECT_FALSE(dialog.Confirmed());
        // "|" is removed from a typed value; Enter in the value box adds it.
        dialog.show();
        QApplication::processEvents();
        dialog.TxtDefaultValue().setText(QStringLiteral("a|b"));
        dialog.TxtDefaultValue().setFocus();
        // Return must add the value and not press OK. The "|" has to go because it separates the
        // values when they are stored: "a|b" kept as typed would come back as two entries.
        QTest::keyClick(&dialog.TxtDefaultValue(), Qt::Key_Return);
        EXPECT_EQ(values(dialog), QStringList({ "ab" }));
        EXPECT_TRUE(dialog.CmdRemoveValue().isEnabled());
        dialog.TxtDefaultValue().setText(QStringLiteral("c"));
        dialog.CmdAddValue_Click();
        DialogTest::screenshot(dialog, QStringLiteral("custom-field.png"));
        dialog.TxtFieldName().setText(QStringLiteral("Age"));
        dialog.cmdOK_Click();
        // The dialog had stayed open after both refusals, and the same one accepts a name that is
        // free.
        EXPECT_TRUE(dialog.Confirmed());
        // The two entries are stored in one text, joined by "|".
        EXPECT_EQ(
            rowsOf(panelDb, QStringLiteral("SELECT default_values FROM VLM_CUSTOM_FIELDS WHERE field_name = 'Age'"))
                .at(0)
                .at(0),
            QStringLiteral("ab|c"));
    }
    {
        // Edit mode: the name fixed, "a||b" an empty entry between; an emptied list is stored as
        // an empty text, and "Remove Value" goes off with the last entry.
        AddEditCustomFields dialog(prompter, panel);
        dialog.prepare(QStringLiteral("Region"), QStringLiteral("a||b"), true);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Field"));
        EXPECT_FALSE(dialog.TxtFieldName().isEnabled());
        // Empty parts are kept, so "a||b" gives three entries and not two.
        EXPECT_EQ(values(dialog), QStringList({ "a", "", "b" }));
        // Removing row 0 moves the others up, so taking the first row three times empties the
        // list.
        for (int i = 0; i < 3; ++i) {
            dialog.LstFields().setCurrentRow(0);
            dialog.CmdRemoveValue_Click();
        }
        EXPECT_FALSE(dialog.CmdRemoveValue().isEnabled());
        dialog.cmdOK_Click();
        EXPECT_TRUE(dialog.Confirmed());
        // The field's row must still be there: taking the first row would fail if the field had
        // been deleted together with its values.
        EXPECT_EQ(
            rowsOf(panelDb, QStringLiteral("SELECT default_values FROM VLM_CUSTOM_FIELDS WHERE field_name = 'Region'"))
                .at(0)
                .at(0),
            QString());
    }
    {
        // Esc cancels.
        AddEditCustomFields dialog(prompter, panel);
        DialogTest::whenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        // Called after the key press has been arranged, because Af_Open waits until the dialog is
        // closed.
        EXPECT_FALSE(dialog.Af_Open(QStringLiteral("New"), QString(), false));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_CUSTOM_FIELDS WHERE field_name = 'New'")), 0);
    }
    // Still the two refusals from the first block: saving, editing and cancelling show no message.
    EXPECT_EQ(prompter.messages().size(), 2);
}

TEST_F(PanelAdmin, FieldCommandsReloadTheListAndThePanelists)
{
    ScriptedPrompter prompter;
    services.prompter = &prompter;
    ScriptedProgress progress;
    PanelAdminDialog dialog(services);
    // Opened on the fields tab, so the panelist tab has not been shown when the field is added.
    ASSERT_TRUE(dialog.prepare(1));
    dialog.show();
    QApplication::processEvents();
    // The list starts with the fixture's one field.
    EXPECT_EQ(column(dialog.CustomFieldGrid(), 0), QStringList({ "Region" }));
    // "Add Field" with tab 1 shown: the list and the panelist grid get the new field.
    DialogTest::whenModal([](QWidget* w) {
        // Runs while the field dialog is open: it types the name and presses the real OK button.
        w->findChild<QLineEdit*>(QStringLiteral("TxtFieldName"))->setText(QStringLiteral("Age"));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    dialog.CmdAddField_Click();
    QStringList fields = column(dialog.CustomFieldGrid(), 0);
    // Sorted because the order of the list is not what is being tested here.
    fields.sort();
    EXPECT_EQ(fields, QStringList({ "Age", "Region" }));
    // The panelist grid gets the new column although its tab is not the one in front.
    EXPECT_GT(dialog.MasterPanelGrid().colIndex(QStringLiteral("Age")), 0);
    EXPECT_EQ(column(dialog.MasterPanelGrid(), 2).size(), 5);

    // "Remove Field" after Yes: the field and every value of it are gone.
    selectRow(dialog.CustomFieldGrid(), rowOf(dialog.CustomFieldGrid(), 0, QStringLiteral("Region")));
    // No comes first, to show that the five stored values survive a refusal; the same selection is
    // then used for Yes.
    prompter.queueAnswer(PromptAnswer::No);
    dialog.CmdRemoveField_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_DEMO_INFO WHERE field_name = 'Region'")), 5);
    prompter.queueAnswer(PromptAnswer::Yes);
    dialog.CmdRemoveField_Click();
    // The values stored for the panelists are deleted along with the field's definition.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_DEMO_INFO WHERE field_name = 'Region'")), 0);
    EXPECT_EQ(column(dialog.CustomFieldGrid(), 0), QStringList({ "Age" }));
    // A negative index means that the grid has no such column any more.
    EXPECT_LT(dialog.MasterPanelGrid().colIndex(QStringLiteral("Region")), 0);
    // One warning for No and one for Yes; nothing else was shown on the way.
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith(QStringLiteral("Warning, All data for column Region")));

    // Nothing selected: "No Row Selected".
    dialog.CustomFieldGrid().setRow(0);
    // With the current row on the headings there is no field to edit, so the command ends in a
    // message and opens no dialog.
    dialog.CmdEditField_Click();
    EXPECT_EQ(prompter.messages().last().text, QStringLiteral("No Row Selected"));
}

// Every column of the grid on the screen as a heading of its own (no row headers), wide enough
// for its heading and every text in it with the style's margins either side.
void expectEveryColumnHeadedAndWhole(Grid& grid)
{
    QTableView* view = grid.view();
    // A fixed column would be drawn as a row header and lose its place among the columns, so there
    // must be none.
    EXPECT_EQ(grid.fixedCols(), 0) << "no column is a row header";
    EXPECT_FALSE(view->verticalHeader()->isVisible()) << "no row headers";
    // Item views pad a text by the style's focus margin and one pixel on either side. With a
    // margin of 2, for instance, that makes 2 * (2 + 1) = 6 pixels to add to the text's width.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    for (int c = 0; c < grid.Cols(); ++c) {
        const QString heading = grid.TextMatrix(0, c);
        SCOPED_TRACE(heading.toStdString());
        EXPECT_FALSE(heading.isEmpty()) << "column " << c << " has its heading";
        // Row 0 of the grid is what the view shows as its horizontal header, so the two must give
        // the same text.
        EXPECT_EQ(view->model()->headerData(c, Qt::Horizontal).toString(), heading) << "shown above the column";
        // Starts at row 0, so the heading is measured in the same way as the values below it.
        for (int row = 0; row < grid.Rows(); ++row) {
            const QString text = grid.TextMatrix(row, c);
            // The width is taken in the cell's own font, since a heading or a cell may be set in
            // another one than the view.
            const QFontMetrics metrics(grid.Cell(Grid::CellFont, row, c).value<QFont>());
            EXPECT_GE(view->columnWidth(c), metrics.horizontalAdvance(text) + margins) << text.toStdString();
        }
    }
}

// The Demographic Fields grid shows its headers whole ("Default Values" was cut to "efault Valu")
// and the fields' names and values whole; the first column keeps its first width.
TEST_F(PanelAdmin, TheDemographicFieldsHeadersAndValuesAreShownWhole)
{
    panelDb.execute(
        QStringLiteral("INSERT INTO VLM_CUSTOM_FIELDS (field_name, default_values) VALUES "
                       "('Preferred Holiday Destination', 'Mediterranean coast|Scandinavian fjords|Alps')"));
    ScriptedPrompter prompter;
    services.prompter = &prompter;
    PanelAdminDialog dialog(services);
    // The long field is already in the table at this point, so the widths are tested as set by the
    // first load.
    ASSERT_TRUE(dialog.prepare(1));
    dialog.show();
    QApplication::processEvents();
    Grid& grid = dialog.CustomFieldGrid();
    ASSERT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.TextMatrix(0, 0), QStringLiteral("Field Names"));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Default Values"));
    // "Region" from the fixture and the long field added above.
    ASSERT_EQ(column(grid, 1).size(), 2);
    expectEveryColumnHeadedAndWhole(grid);
    // A lower bound: the column may grow for a long name but must not become narrower than this.
    EXPECT_GE(grid.ColWidth(0), 2430);
    DialogTest::screenshot(dialog, QStringLiteral("panel-admin-demographic-fields.png"));
}

// Table Management, as the administrator opens it after the program made a survey's tables (over
// ODBC as the designer makes them, and the scanner's one-row-per-answer tables): every column of
// the survey table manager under its own heading, "DD Present" a column of its own rather than
// row headers, and the date each survey's tables were made; an entry stored without its date says
// so.
TEST_F(PanelAdmin, TableManagementHeadsEveryColumnAndShowsWhenTheTablesWereMade)
{
    ScriptedPrompter prompter;
    services.prompter = &prompter;
    ScriptedProgress progress;
    addSurvey(QStringLiteral("Older"), true, false); // made before the date was kept
    // One second early, to leave room for times that are kept without fractions.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    {
        // The first of two ways to make the tables. The administrator's address is set because the
        // grid is expected to show it further down.
        auto questionnaire = std::make_shared<Questionnaire>(ModelTest::testServices());
        questionnaire->Properties()->setTableName(QStringLiteral("Spring"));
        questionnaire->Properties()->AdminEmail = QStringLiteral("surveys@example.org");
        SQLDataConnection store(prompter);
        ASSERT_TRUE(store.OpenConnection(descriptor()));
        // Creates the tables for "Spring" and its entry in the manager; the connection is closed
        // before the dialog opens its own.
        ASSERT_TRUE(db_CreateTablesWithConnection(prompter, *questionnaire, store));
        store.CloseConnection();
    }
    {
        appProperties().SetValue(QStringLiteral("Enterprise"), QStringLiteral("Grant"), QString());
        auto questionnaire = std::make_shared<Questionnaire>(ModelTest::testServices());
        questionnaire->Properties()->setTableName(QStringLiteral("Autumn"));
        // The second way, through the store with one row per answer. It has to enter "Autumn" in
        // the same manager with a date of its own.
        DeepSqlConnection store(prompter);
        ASSERT_TRUE(store.OpenConnection(descriptor()));
        ASSERT_TRUE(store.CreateDatabase(*questionnaire));
        store.CloseConnection();
    }
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    // Drops whatever the two stores reported, so the check at the end covers the dialog alone.
    prompter.clear();

    PanelAdminDialog dialog(services);
    ASSERT_TRUE(dialog.prepare(2));
    dialog.show();
    QApplication::processEvents();
    Grid& grid = dialog.ManagerGrid();
    // Collected from row 0 and kept, to be compared again after the reload.
    QStringList headings;
    for (int c = 0; c < grid.Cols(); ++c)
        headings << grid.TextMatrix(0, c);
    EXPECT_EQ(headings,
        QStringList(
            { "DD Present", "Table Name", "Date Created", "# Fields", "Next Record #", "Version", "Administrator Email",
                "File Name", "Status", "Maximum Responses", "Project Id", "Last Updated", "TSV File" }));
    // The entries were made in the order Older, Spring, Autumn, but the grid lists them by name.
    ASSERT_EQ(column(grid, 1), QStringList({ "Autumn", "Older", "Spring" }));
    expectEveryColumnHeadedAndWhole(grid);
    // "DD Present" is a column of check boxes, ticked where the dictionary is.
    QAbstractItemModel* model = grid.view()->model();
    // The grid's rows include the heading and the model's do not. Spring is the third entry, so it
    // is grid row 3 and model row 2.
    const int spring = rowOf(grid, 1, QStringLiteral("Spring"));
    // Spring's dictionary came with its tables, while Older was added without one, so both states
    // of the box are seen.
    EXPECT_EQ(model->data(model->index(spring - 1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model->data(model->index(rowOf(grid, 1, QStringLiteral("Older")) - 1, 0), Qt::CheckStateRole).toInt(),
        int(Qt::Unchecked));
    // The value must not also appear as the text of a row header.
    EXPECT_FALSE(model->headerData(spring - 1, Qt::Vertical).toString().contains(QLatin1String("True")));
    // When each survey's tables were made.
    for (const char* survey : { "Spring", "Autumn" }) {
        SCOPED_TRACE(survey);
        // Column 2 is "Date Created". The text is parsed back, which fails if the format differs
        // from the one given here.
        const QString shown = grid.TextMatrix(rowOf(grid, 1, QLatin1String(survey)), 2);
        const QDateTime created = QDateTime::fromString(shown, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        ASSERT_TRUE(created.isValid()) << shown.toStdString();
        // The grid shows whole seconds, so the lower bound is cut to a whole second too:
        // 10:00:04.700 becomes 10:00:04.000 before the comparison.
        EXPECT_GE(created, before.addMSecs(-before.time().msec()));
        EXPECT_LE(created, after);
    }
    EXPECT_EQ(grid.TextMatrix(rowOf(grid, 1, QStringLiteral("Older")), 2), QStringLiteral("Not recorded"));
    // Column 6 is "Administrator Email", filled from the questionnaire's property set above.
    EXPECT_EQ(grid.TextMatrix(spring, 6), QStringLiteral("surveys@example.org"));
    // The buttons still follow the selected survey, and a reload keeps the headings.
    selectRow(grid, spring);
    dialog.UpdateManagerButtons();
    EXPECT_EQ(dialog.GetSelectedTableName(), QStringLiteral("Spring"));
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("DropDDButton"))->isEnabled());
    // Loads the manager's rows into the same grid a second time; the headings must come out the
    // same and not doubled or shifted.
    dialog.RefreshTab(2);
    QStringList reloaded;
    for (int c = 0; c < grid.Cols(); ++c)
        reloaded << grid.TextMatrix(0, c);
    EXPECT_EQ(reloaded, headings);
    EXPECT_TRUE(prompter.messages().isEmpty());
    DialogTest::screenshot(dialog, QStringLiteral("panel-admin-table-management.png"));
}

TEST_F(PanelAdmin, AnImportLocksTheDialogAndReloadsThePanelists)
{
    ScriptedPrompter prompter;
    services.prompter = &prompter;
    ScriptedProgress progress;
    PanelAdminDialog dialog(services);
    ASSERT_TRUE(dialog.prepare(0));
    dialog.show();
    QApplication::processEvents();
    const QString file = TestEnv::freshDir(QStringLiteral("import")) + QLatin1String("/new.csv");
    // One address is new and the other belongs to panelist 1, whose Region is R1 so far, so the
    // file tests adding and updating together.
    TestEnv::writeBytes(file, "Email,Region\nnew@example.org,West\np1@example.org,East\n");
    // Set inside the callback and checked after the import, so the state is recorded while the
    // mapping dialog is open.
    bool lockedWhileMapping = false;
    // The callback runs in the middle of AddFileSeperated, which is waiting for the mapping
    // dialog.
    DialogTest::whenModal([&](QWidget* w) {
        // Close and the close box are refused while the import runs.
        dialog.CloseButton_Click();
        dialog.close();
        // After both attempts to close it the dialog must still be visible and busy, with its
        // Close button and its tabs disabled.
        lockedWhileMapping = dialog.isVisible() && dialog.busy()
            && !dialog.findChild<QPushButton*>(QStringLiteral("CloseButton"))->isEnabled()
            && !dialog.TabOne1().isEnabled();
        // OK takes the mapping as first guessed, which is enough because the file's columns have
        // the names of the fields.
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    dialog.AddFileSeperated(file, false);
    EXPECT_TRUE(lockedWhileMapping);
    // The lock is lifted when the import ends, not only when the dialog is opened again.
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("CloseButton"))->isEnabled());
    // Five panelists and one new one: p1 was updated and not entered a second time.
    EXPECT_EQ(column(dialog.MasterPanelGrid(), 2).size(), 6);
    // The value is looked up by address through the panelist's id, and "East" has taken the place
    // of R1.
    EXPECT_EQ(rowsOf(panelDb,
                  QStringLiteral("SELECT field_value FROM VLM_DEMO_INFO d JOIN VLM_MASTER_PANEL m ON "
                                 "m.panel_id = d.panel_id WHERE m.email = 'p1@example.org'"))
                  .at(0)
                  .at(0),
        QStringLiteral("East"));
    EXPECT_TRUE(prompter.messages().isEmpty());
    // The same call that was refused during the import now closes the dialog.
    dialog.CloseButton_Click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PanelAdmin, WorkbooksAddressesAndACancelledMapping)
{
    ScriptedPrompter prompter;
    services.prompter = &prompter;
    ScriptedProgress progress;
    FakeSession session;
    // The session lives on the test's stack, so the pointer gets a deleter that does nothing; the
    // default one would delete an object that was never allocated with new. The session is
    // declared before the dialog and so outlives it.
    services.makeMailSession = [&session] { return QSharedPointer<QObject>(&session, [](QObject*) {}); };
    PanelAdminDialog dialog(services);
    ASSERT_TRUE(dialog.prepare(0));
    dialog.show();
    QApplication::processEvents();
    // Arranges one press of the named button in the mapping dialog. It has to be called before
    // each import, which then waits in that dialog.
    const auto answerMapping = [](const char* button) {
        DialogTest::whenModal([button](QWidget* w) {
            QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        });
    };
    const auto firstName = [this](const char* email) {
        const auto rows = rowsOf(panelDb, QStringLiteral("SELECT first_name FROM VLM_MASTER_PANEL WHERE email = ?"),
            { QLatin1String(email) });
        return rows.isEmpty() ? QStringLiteral("<none>") : rows.at(0).at(0);
    };

    // Both kinds of workbook, the sheet picked by its place; worksheet values as they stand.
    for (const char* book : { "people.xlsx", "people.xls" }) {
        SCOPED_TRACE(book);
        // Takes out what the previous workbook brought in, so the second kind has to import the
        // same people by itself.
        panelDb.execute(QStringLiteral("DELETE FROM VLM_MASTER_PANEL WHERE email LIKE '%@x.org'"));
        prompter.clear();
        // Answers the sheet question by position. It is queued before the import because the
        // question is asked within it.
        prompter.queueChoice(2);
        answerMapping("cmdOK");
        dialog.ImportFile(QStringLiteral(QUORVEX_TEST_DATA_DIR "/") + QLatin1String(book));
        // If no sheet was asked for, the import stopped earlier, and the first message is printed
        // to say why.
        ASSERT_FALSE(prompter.lists().isEmpty()) << prompter.messages().value(0).text.toStdString();
        EXPECT_EQ(prompter.lists().at(0).title, QStringLiteral("Select Sheet"));
        // The blanks around the name must survive: worksheet values are not trimmed.
        EXPECT_EQ(firstName("a@x.org"), QStringLiteral("  Ann  "));
        EXPECT_EQ(firstName("b@x.org"), QStringLiteral("Bo"));
        // The grid was reloaded after the import, without a refresh by the test.
        EXPECT_TRUE(column(dialog.MasterPanelGrid(), 2).contains(QStringLiteral("p11@x.org")));
    }

    // Cancel in the mapping: a workbook's tab is not reloaded, a text file's is.
    panelDb.execute(QStringLiteral("INSERT INTO VLM_MASTER_PANEL (panel_id, email) VALUES (77, 'quiet@example.org')"));
    // The address added just above is a marker. It was written directly to the table, so the grid
    // can show it only if the panelists are loaded again.
    prompter.queueChoice(2);
    answerMapping("cmdCancel");
    dialog.ImportFile(QStringLiteral(QUORVEX_TEST_DATA_DIR "/people.xlsx"));
    // Not listed, so the cancelled workbook import did not reload the tab.
    EXPECT_FALSE(column(dialog.MasterPanelGrid(), 2).contains(QStringLiteral("quiet@example.org")));
    const QString text = TestEnv::freshDir(QStringLiteral("import")) + QLatin1String("/list.csv");
    // One address, which must not reach the panel because the mapping is cancelled.
    TestEnv::writeBytes(text, "Email\nnobody@example.org\n");
    answerMapping("cmdCancel");
    dialog.ImportFile(text);
    // The marker appears now, so the tab was reloaded although nothing was imported.
    EXPECT_TRUE(column(dialog.MasterPanelGrid(), 2).contains(QStringLiteral("quiet@example.org")));
    // The reload after Cancel does not mean that the file's address was stored.
    EXPECT_EQ(firstName("nobody@example.org"), QStringLiteral("<none>"));

    // Three addresses picked in the address book become three panelists.
    session.book
        = { QStringLiteral("ab1@example.org"), QStringLiteral("ab2@example.org"), QStringLiteral("ab3@example.org") };
    // Needs no mapping dialog to be answered: the addresses go in directly.
    dialog.ImportEmailButton_Click();
    // In LIKE the "_" stands for exactly one character, so ab1, ab2 and ab3 match.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_MASTER_PANEL WHERE email LIKE 'ab_@example.org'")), 3);
    EXPECT_TRUE(column(dialog.MasterPanelGrid(), 2).contains(QStringLiteral("ab3@example.org")));
}

// The mail library's own address book: its dialog over the user's vCard file.
TEST_F(PanelAdmin, ThreeAddressesPickedInTheMailLibrarysAddressBookBecomeThreePanelists)
{
    ScriptedPrompter prompter;
    services.prompter = &prompter;
    ScriptedProgress progress;
    MailComponentGuard mailLibrary; // its classes leave the registry with the test
    // Makes the mail library's own session in place of the fake one, with the test's prompter for
    // its messages.
    services.makeMailSession = [&prompter] { return MailComponent_Create(prompter, VlmMailIds::kVlmMailSessionClass); };
    const QString home = TestEnv::freshDir(QStringLiteral("home"));
    // The home folder gets a mailbox folder before the library is first used.
    ASSERT_TRUE(QDir(home).mkpath(QStringLiteral("Maildir/new")));
    // HOME is changed before HostPaths is asked for the user data folder and before the dialog is
    // made, so both see the test's home. The old value comes back when the object goes out of
    // scope.
    TestEnv::ScopedEnv env("HOME", home);
    QDir().mkpath(HostPaths::userDataDir());
    // Four cards, of which the last has the address of panelist 1 under another name. That is the
    // duplicate the checks at the end look at.
    TestEnv::writeBytes(HostPaths::userDataDir() + QLatin1String("/addressbook.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nEMAIL:ann@example.com\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bo Sun\r\nEMAIL:bo@example.com\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cy Ross\r\nEMAIL:cy@example.com\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:P One\r\nEMAIL:p1@example.org\r\nEND:VCARD\r\n");
    PanelAdminDialog dialog(services);
    ASSERT_TRUE(dialog.prepare(0));
    dialog.show();
    QApplication::processEvents();
    QStringList seen;
    // The address book is answered while ImportEmailButton_Click waits in it. The window's name is
    // noted so the test can show that this dialog was opened, and no other.
    DialogTest::whenModal([&seen](QWidget* w) {
        seen << w->objectName();
        auto* list = w->findChild<QTreeWidget*>(QStringLiteral("LstAddresses"));
        // Items 0, 2 and 3 are Ann, Cy and P One. Bo, at index 1, is left unselected to show that
        // only the chosen ones are taken.
        for (int i : { 0, 2, 3 })
            list->topLevelItem(i)->setSelected(true);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("CmdOK")), Qt::LeftButton);
    });
    dialog.ImportEmailButton_Click();
    EXPECT_EQ(seen, QStringList { QStringLiteral("frmAddressBook") });
    // Two new panelists and the one already in the panel, listed after the reload.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_MASTER_PANEL")), 7);
    // The addresses are counted by name as well: three rows for three addresses means that p1 was
    // not entered twice.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VLM_MASTER_PANEL WHERE email IN ('ann@example.com', "
                                   "'cy@example.com', 'p1@example.org')")),
        3);
    // The panelist already there keeps the first name P1 and does not take one from the card "P
    // One".
    EXPECT_EQ(rowsOf(panelDb, QStringLiteral("SELECT first_name FROM VLM_MASTER_PANEL WHERE email = 'p1@example.org'"))
                  .at(0)
                  .at(0),
        QStringLiteral("P1"));
    // Read from the grid and not the database, to show that the tab was reloaded after the import.
    const QStringList listed = column(dialog.MasterPanelGrid(), 2);
    for (const char* email : { "ann@example.com", "cy@example.com", "p1@example.org" })
        EXPECT_TRUE(listed.contains(QLatin1String(email))) << email;
    // The address that was not picked must not be listed.
    EXPECT_FALSE(listed.contains(QStringLiteral("bo@example.com")));
    // The duplicate address is passed over without a message.
    EXPECT_TRUE(prompter.messages().isEmpty());
}

} // namespace
