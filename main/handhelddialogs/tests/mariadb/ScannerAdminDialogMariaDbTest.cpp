// The scanner panel's administration window on a real MariaDB server: the three tables shown
// whole, missing tables offered, and no window after Cancel.
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "datastores/DeepSqlConnection.h"
#include "handhelddialogs/RUVAdminDialog.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/Grid.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

using MariaDbTest::rowsOf;

namespace {

// Keeps its own connection, db, beside the one the window opens, so the tests can fill and read
// the tables whether or not the window is up. The questions the window asks go to the scripted
// prompter, which answers from a queue.
class ScannerAdminDialog : public MariaDbTest::MariaDbFixture {
protected:
    void SetUp() override
    {
        MariaDbFixture::SetUp();
        // A skip or a fatal failure in the base set-up does not end this function by itself, so
        // both are asked for here before a connection is tried.
        if (IsSkipped() || HasFatalFailure())
            return;
        db.openDataSource(QStringLiteral("Sales"), user(), password(), DbKind::MySql);
    }
    void TearDown() override
    {
        db.close();
        MariaDbFixture::TearDown();
    }

    // Opens the window as the Tools command does; whether it was shown (it is closed with OK at
    // once, after `look` has seen it).
    bool open(bool login, const std::function<void(RUVAdminDialog&)>& look = {})
    {
        // An empty descriptor from the login function stands for a cancelled login.
        RUVAdminDialog dialog(
            prompts, [login] { return login ? descriptor() : QString(); }, SqlAsk {});
        bool shown = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // Af_Open() blocks while the window is up, so a zero-interval timer, which fires at
            // each turn of the event loop, does the looking. Turns before the window is the active
            // modal one are passed over; if it never becomes that, shown stays false.
            if (QApplication::activeModalWidget() != &dialog)
                return;
            shown = true;
            EXPECT_TRUE(dialog.connected());
            if (look)
                look(dialog);
            dialog.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
        });
        watch.start(0);
        dialog.Af_Open();
        EXPECT_FALSE(dialog.connected()); // released when the window goes
        return shown;
    }

    QStringList tables()
    {
        QStringList names;
        for (const QStringList& row : rowsOf(db, QStringLiteral("SHOW TABLES")))
            names.append(row.at(0));
        // The sort goes by character code, which puts SURVEY_TABLE_MANAGER before the lower-case
        // names, the order kAdminTables is written in.
        names.sort();
        return names;
    }

    DbConnection db;
    ScriptedPrompter prompts;
};

const QStringList kAdminTables { "SURVEY_TABLE_MANAGER", "ac_panelist_info", "ac_xml" };

} // namespace

TEST_F(ScannerAdminDialog, ShowsEveryRowAndColumnOfTheThreeTables)
{
    // The first opening finds an empty database; this answer accepts its offer to make the tables.
    prompts.queueAnswer(PromptAnswer::Ok);
    ASSERT_TRUE(open(true));
    ASSERT_EQ(tables(), kAdminTables);
    db.execute("INSERT INTO SURVEY_TABLE_MANAGER (survey_name, num_fields, project_id) VALUES ('T1', 3, 'O''Neil')");
    db.execute(
        "INSERT INTO ac_panelist_info VALUES ('100000012', '123456', 'es', 0, 1), ('all', '654321', 'en', 2, 0)");
    db.execute("INSERT INTO ac_xml VALUES ('123456', 'es', '<Esrv>\n<ttl>A\xc3\xb1o</ttl>\n</Esrv>', '<Del/>')");
    // Drops the offer of the first opening, so that the check for no messages at the end covers
    // the second opening alone.
    prompts.clear();

    const bool shown = open(true, [&](RUVAdminDialog& dialog) {
        const std::pair<Grid*, QString> grids[] = { { &dialog.ManagerGrid(), "SURVEY_TABLE_MANAGER" },
            { &dialog.PanelGrid(), "ac_panelist_info" }, { &dialog.XMLGrid(), "ac_xml" } };
        for (const auto& [grid, table] : grids) {
            SCOPED_TRACE(table.toStdString());
            EXPECT_FALSE(grid->editable());
            DbReader reader = db.read("SELECT * FROM " + table);
            // On a mismatch the assertion leaves only this lambda; open() still goes on to close
            // the window.
            ASSERT_EQ(grid->Cols(), reader.fieldCount());
            for (int c = 0; c < reader.fieldCount(); ++c)
                EXPECT_EQ(grid->TextMatrix(0, c), reader.fieldName(c));
            // Grid row 0 holds the field names, so record n stands in row n: the two panelist rows
            // inserted above must give Rows() of 3.
            int row = 0;
            while (reader.next()) {
                ++row;
                for (int c = 0; c < reader.fieldCount(); ++c)
                    EXPECT_EQ(
                        grid->TextMatrix(row, c), reader.value(c).isNull() ? QString() : reader.value(c).toString());
            }
            EXPECT_EQ(grid->Rows(), row + 1);
            EXPECT_EQ(grid->fixedRows(), 1);
        }
        EXPECT_EQ(dialog.ManagerGrid().TextMatrix(1, 0), "T1");
        EXPECT_EQ(dialog.XMLGrid().TextMatrix(1, 2), QString::fromUtf8("<Esrv>\n<ttl>Año</ttl>\n</Esrv>"));
        EXPECT_EQ(dialog.windowTitle(), "DOZedorid Admin Dialog");
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(ScannerAdminDialog, MissingTablesAreOfferedAndCancelShowsNothing)
{
    const QString offer = "Missing one or more admin tables.\r\nDo you wish to have them created?";
    // clang-format off
    const struct { const char* name; bool login; std::optional<PromptAnswer> answer; QStringList offered; bool shown; QStringList made; } cases[] = {
        { "a cancelled login", false, {}, {}, false, {} },
        { "Cancel to the offer", true, PromptAnswer::Cancel, { offer }, false, {} },
        { "OK to the offer", true, PromptAnswer::Ok, { offer }, true, kAdminTables },
        { "all there", true, {}, {}, true, kAdminTables },
    };
    // clang-format on
    for (const auto& c : cases) {
        // The cases run in order on one database: the first two leave it empty, the third makes
        // the three tables, and the fourth finds them there and gets no offer.
        SCOPED_TRACE(c.name);
        prompts.clear();
        if (c.answer)
            prompts.queueAnswer(*c.answer);
        EXPECT_EQ(open(c.login), c.shown);
        QStringList offered;
        for (const PromptMessage& m : prompts.messages())
            offered << m.text;
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(tables(), c.made);
    }
}
