// The SQL stores' dialogs offscreen, driven as a user would: the login dialog's descriptor from
// what was typed (trusted connection, schema, "|" refused), Cancel changing nothing, OK offered
// only with a data source, the drop-down and Browse listing the data sources of a test odbc.ini; the login prompt's
// remembered user name and schema and its Cancel; the table picker's choice by OK and by a
// double-click, and its buttons at the bottom right when widened.
// QUORVEX_SCREENSHOT_DIR names a folder for pictures of the dialogs.
#include "appenv/DataSources.h"
#include "datastores/SqlLogin.h"
#include "dataview/DbLoginDialog.h"
#include "dataview/RUVTableSelectorDialog.h"
#include "dataview/SqlLoginRules.h"
#include "dataview/frmLogin.h"
#include "files/AppProperties.h"
#include "host/AppCon.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/Grid.h"
#include "platform/tests/DialogTestSupport.h"
#include "testsupport/TestEnvironment.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using DialogTest::child;
using DialogTest::whenModal;

namespace {

// Drives the login dialogs and the table picker through their own widgets and checks the
// descriptor, the remembered settings and the chosen table that come out. A modal call blocks
// until its dialog closes, so a test hands whenModal a callback first and then makes the call; the
// callback types, clicks and closes the dialog from inside that call. What it sees comes back
// through locals captured by reference. The fixture gives each test its own settings file and ODBC
// files, while names remembered by one dialog carry over to the next within a test, so the order
// of steps and table rows matters.
class SqlDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before Initialize replaces it, because the properties object is shared by the whole
        // process and TearDown has to point it back.
        mPreviousProperties = appProperties().filePath();
        appProperties().Initialize(TestEnv::freshDir(QStringLiteral("settings")) + QLatin1String("/enterprise.ini"));
        // The driver manager reads the test's own files, empty until a test writes data sources.
        odbcDir = TestEnv::freshDir(QStringLiteral("odbc"));
        TestEnv::writeBytes(odbcDir + "/odbcinst.ini", "");
        TestEnv::writeBytes(odbcDir + "/odbc.ini", "");
        // ODBCSYSINI names the folder that holds odbcinst.ini, while ODBCINI below names a file.
        // The optional puts off making the scope until odbcDir is known; it goes with the fixture,
        // after TearDown has run.
        mOdbcEnv.emplace("ODBCSYSINI", odbcDir);
        mOdbcEnv->set("ODBCINI", odbcDir + "/odbc.ini");
    }
    void TearDown() override { appProperties().Initialize(mPreviousProperties); }

    static void setEnterprise(const QString& key, const QString& value)
    {
        // A failed ASSERT leaves only this helper: the test is marked as failed but runs on with
        // the old setting.
        ASSERT_TRUE(appProperties().SetValue(QStringLiteral("Enterprise"), key, value));
    }
    // Selecting everything first makes the typed text replace a remembered value instead of adding
    // to it. Empty text sends no key at all, so Delete has to clear the field: a remembered "anna"
    // would otherwise survive a row whose user is "".
    static void type(QWidget* d, const char* name, const QString& text)
    {
        auto* edit = child<QLineEdit>(d, name);
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }
    // The same replacement for the data source. The keys go to the line edit inside the combo box,
    // which exists only while the combo box is editable.
    static void typeDsn(QWidget* d, const QString& text)
    {
        QLineEdit* edit = child<QComboBox>(d, "DsnCombo")->lineEdit();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    // Data sources of a MariaDB driver and of a driver the stores do not support.
    void writeDataSources() const
    {
        // The section names here are what the Driver lines of odbc.ini refer to. "[Text Files]" is
        // split over two literals, which the compiler joins, so the name stays whole.
        TestEnv::writeBytes(odbcDir + "/odbcinst.ini",
            "[MariaDB Unicode]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so\n\n[Text "
            "Files]\nDriver=/nonexistent.so\n");
        // Sales stands before Archive so that a list reading Archive, Sales shows the names were
        // sorted, not taken in file order. Notes uses the other driver and must not turn up in the
        // lists.
        TestEnv::writeBytes(odbcDir + "/odbc.ini",
            "[Sales]\nDriver=MariaDB Unicode\nServer=127.0.0.1\n\n[Notes]\nDriver=Text Files\n\n[Archive]\n"
            "Driver=MariaDB Unicode\nServer=127.0.0.1\n");
    }

    QString odbcDir;
    // What the dialogs are handed (a test that watches the messages makes its own).
    ScriptedPrompter prompts;

private:
    QString mPreviousProperties;
    std::optional<TestEnv::ScopedEnv> mOdbcEnv;
};

// The descriptor is data source, user, password and schema joined by "|". An empty password before
// a schema keeps its place, as in "Sales|anna||dbo", while empty parts at the end are dropped, as
// in "Sales|anna". With a trusted connection or without a user name only "Sales" is left, whatever
// else was typed.
TEST_F(SqlDialogs, TheLoginDialogMakesTheDescriptorOfWhatWasTyped)
{
    struct Case {
        const char* user;
        const char* password;
        const char* schema; // nullptr: no enterprise schema, the row hidden
        bool trusted;
        const char* descriptor;
    };
    const Case cases[] = {
        { "anna", "", "dbo", false, "Sales|anna||dbo" },
        { "anna", "x", nullptr, false, "Sales|anna|x" },
        { "anna", "", nullptr, false, "Sales|anna" },
        { "anna", "x", "dbo", true, "Sales" },
        { "", "x", "dbo", false, "Sales" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descriptor);
        // "corp" only makes the schema row appear. The "dbo" typed over it is what has to reach
        // the descriptor.
        setEnterprise(QStringLiteral("SchemaName"), c.schema ? QStringLiteral("corp") : QString());
        bool schemaShown = false;
        whenModal([&](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), "Login");
            // isHidden tells whether the field itself was hidden, whatever the state of the
            // widgets around it.
            schemaShown = !child<QLineEdit>(d, "SchemaField")->isHidden();
            typeDsn(d, QStringLiteral("Sales"));
            type(d, "UserField", QString::fromUtf8(c.user));
            type(d, "PasswordField", QString::fromUtf8(c.password));
            if (c.schema)
                type(d, "SchemaField", QString::fromUtf8(c.schema));
            if (c.trusted) {
                // Ticked after the typing, so this row shows that a user name, password and schema
                // already entered are left out of the descriptor.
                child<QCheckBox>(d, "TrustedCheck")->click();
                EXPECT_FALSE(child<QGroupBox>(d, "InfoFrame")->isEnabled());
            }
            child<QPushButton>(d, "OKButton")->click();
        });
        EXPECT_EQ(DbLoginDialog::Af_PromptLocation(prompts), c.descriptor);
        EXPECT_EQ(schemaShown, c.schema != nullptr);
        // The user name and schema are remembered, also with a trusted connection; never the
        // password.
        EXPECT_EQ(AppCon_GetStr(QStringLiteral("Database User Name"), QString()), c.user);
        // A row without a schema has to overwrite the one before it: the first row stores "dbo",
        // and the second must leave "" in its place.
        EXPECT_EQ(AppCon_GetStr(QStringLiteral("Schema Name"), QString()), c.schema ? c.schema : "");
        EXPECT_EQ(AppCon_GetStr(QStringLiteral("DSN(1)"), QString()), "Sales");
        EXPECT_EQ(AppCon_GetStr(QStringLiteral("DSN Count"), QString()), "1"); // not repeated
    }
}

TEST_F(SqlDialogs, CancelChangesNothingAndOkWaitsForADataSource)
{
    AppCon_SetVal(QStringLiteral("Database User Name"), QStringLiteral("before"));
    // Both start as the opposite of what is expected, so the checks below also fail if the
    // callback never ran.
    bool okAtFirst = true, okTyped = false;
    whenModal([&](QWidget* d) {
        okAtFirst = child<QPushButton>(d, "OKButton")->isEnabled();
        EXPECT_EQ(child<QComboBox>(d, "DsnCombo")->currentText(), "");
        EXPECT_EQ(child<QLineEdit>(d, "UserField")->text(), "before");
        typeDsn(d, QStringLiteral("Sales"));
        okTyped = child<QPushButton>(d, "OKButton")->isEnabled();
        // Changed before Cancel so that a wrongly saved user name would differ from "before".
        type(d, "UserField", QStringLiteral("someone else"));
        child<QPushButton>(d, "CancelButton")->click();
    });
    EXPECT_EQ(DbLoginDialog::Af_PromptLocation(prompts), "");
    EXPECT_FALSE(okAtFirst);
    EXPECT_TRUE(okTyped);
    EXPECT_EQ(AppCon_GetStr(QStringLiteral("Database User Name"), QString()), "before");
    // Asks for presence, since reading the value with an empty default could not tell a schema
    // saved as "" from one never saved.
    EXPECT_FALSE(AppCon_IsPresent(QStringLiteral("Schema Name")));
    EXPECT_EQ(AppCon_GetStr(QStringLiteral("DSN Count"), QStringLiteral("0")), "0");

    // The remembered names are offered, the most recent first; the enterprise name is proposed.
    DbLoginRules::SaveDsnCollection({ QStringLiteral("Older"), QStringLiteral("Oldest") });
    setEnterprise(QStringLiteral("DSN"), QStringLiteral("Corp"));
    QStringList offered;
    whenModal([&](QWidget* d) {
        auto* combo = child<QComboBox>(d, "DsnCombo");
        for (int i = 0; i < combo->count(); ++i)
            offered.append(combo->itemText(i));
        // The enterprise name fills the edit field without becoming a list entry: the list checked
        // below holds only Older and Oldest.
        EXPECT_EQ(combo->currentText(), "Corp");
        EXPECT_TRUE(child<QPushButton>(d, "OKButton")->isEnabled());
        typeDsn(d, QStringLiteral("Oldest"));
        child<QPushButton>(d, "OKButton")->click();
    });
    EXPECT_EQ(DbLoginDialog::Af_PromptLocation(prompts), "Oldest|before"); // the remembered user name
    EXPECT_EQ(offered, (QStringList { "Older", "Oldest" }));
    // Logging in moves the name to the front instead of adding it again: Older, Oldest becomes
    // Oldest, Older. Corp was proposed but not used, so it is not remembered.
    EXPECT_EQ(DbLoginRules::BuildDsnCollection(), (QStringList { "Oldest", "Older" }));
}

TEST_F(SqlDialogs, ABarInsideALoginIsRefusedBeforeAnyDescriptor)
{
    ScriptedPrompter prompter;
    whenModal([&](QWidget* d) {
        typeDsn(d, QStringLiteral("Sales"));
        type(d, "UserField", QStringLiteral("anna"));
        // Let through, this would give "Sales|anna|pass|word", which reads as the password "pass"
        // with the schema "word".
        type(d, "PasswordField", QStringLiteral("pass|word"));
        child<QPushButton>(d, "OKButton")->click();
        EXPECT_TRUE(d->isVisible()); // still asking
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages().at(0).text.contains(QLatin1String("cannot contain \"|\"")));
        // The message must explain the refusal without showing the password that was typed.
        EXPECT_FALSE(prompter.messages().at(0).text.contains(QLatin1String("pass|word")));
        type(d, "PasswordField", QStringLiteral("password"));
        child<QPushButton>(d, "OKButton")->click();
    });
    EXPECT_EQ(DbLoginDialog::Af_PromptLocation(prompter), "Sales|anna|password");
}

TEST_F(SqlDialogs, BrowseListsTheDataSourcesOfTheMachine)
{
    writeDataSources();
    ScriptedPrompter prompter;
    // Queued before the dialog opens, because Browse asks for the choice during its click. Choices
    // count from 1: of Archive and Sales, 2 is Sales.
    prompter.queueChoice(2);
    QString chosen;
    whenModal([&](QWidget* d) {
        child<QPushButton>(d, "BrowseButton")->click();
        // Read before Cancel closes the dialog. The list entry "Sales - MariaDB Unicode" must
        // arrive in the field as the bare name "Sales".
        chosen = child<QComboBox>(d, "DsnCombo")->currentText();
        child<QPushButton>(d, "CancelButton")->click();
    });
    DbLoginDialog::Af_PromptLocation(prompter);
    ASSERT_EQ(prompter.lists().size(), 1);
    EXPECT_EQ(prompter.lists().at(0).title, "Choose a DSN:");
    EXPECT_EQ(prompter.lists().at(0).choices, (QStringList { "Archive - MariaDB Unicode", "Sales - MariaDB Unicode" }));
    EXPECT_EQ(chosen, "Sales");
    // A data source of the MariaDB driver counts as a MySQL database.
    EXPECT_EQ(GetDatabaseForDSN(QStringLiteral("Sales")), "MySQL");
}

TEST_F(SqlDialogs, TheDropDownOffersTheMachinesDataSourcesFromTheFirstUse)
{
    writeDataSources();
    struct Case {
        const char* what;
        QStringList remembered;
        QStringList offered;
        const char* proposed;
    };
    // Remembered names come first in their own order, then the machine's other data sources.
    // Sales, Older joined with Archive, Sales gives Sales, Older, Archive: Sales is not repeated,
    // and Older stays though the machine lacks it. Names are compared without regard to case and
    // the remembered spelling wins, so ARCHIVE hides Archive. The first remembered name is
    // proposed, or nothing when there is none.
    const Case cases[] = {
        { "the first use", {}, { "Archive", "Sales" }, "" },
        { "after logins", { "Sales", "Older" }, { "Sales", "Older", "Archive" }, "Sales" },
        { "a remembered name in another case", { "ARCHIVE" }, { "ARCHIVE", "Sales" }, "ARCHIVE" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the whole collection, so a row does not build on the names of the row before.
        DbLoginRules::SaveDsnCollection(c.remembered);
        QStringList offered;
        QString proposed;
        whenModal([&](QWidget* d) {
            auto* combo = child<QComboBox>(d, "DsnCombo");
            for (int i = 0; i < combo->count(); ++i)
                offered.append(combo->itemText(i));
            proposed = combo->currentText();
            child<QPushButton>(d, "CancelButton")->click();
        });
        EXPECT_EQ(DbLoginDialog::Af_PromptLocation(prompts), "");
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(proposed, QLatin1String(c.proposed));
        EXPECT_EQ(DbLoginRules::BuildDsnCollection(), c.remembered) << "only logins are remembered";
    }
    // Choosing an offered data source remembers it alone.
    DbLoginRules::SaveDsnCollection({});
    AppCon_SetVal(QStringLiteral("Database User Name"), QStringLiteral("anna"));
    whenModal([&](QWidget* d) {
        auto* combo = child<QComboBox>(d, "DsnCombo");
        const int sales = combo->findText(QStringLiteral("Sales"));
        EXPECT_GE(sales, 0) << "offered";
        combo->setCurrentIndex(sales);
        // The callback has to close the dialog even when Sales is not found, or the modal call
        // would not return. That is why the check above is an EXPECT and Cancel is the way out
        // here.
        child<QPushButton>(d, sales >= 0 ? "OKButton" : "CancelButton")->click();
    });
    EXPECT_EQ(DbLoginDialog::Af_PromptLocation(prompts), "Sales|anna");
    EXPECT_EQ(DbLoginRules::BuildDsnCollection(), QStringList { "Sales" });
}

TEST_F(SqlDialogs, TheLoginPromptRemembersTheUserAndSchemaButNotThePassword)
{
    struct Case {
        const char* schema; // enterprise "SchemaName"
        const char* password; // enterprise "Password"
        bool cancel;
    };
    const Case cases[] = { { "", "", false }, { "dbo", "stored", false }, { "dbo", "stored", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.schema) + (c.cancel ? " cancel" : " ok"));
        // Set again for each row, since a row ending in OK leaves "bob" behind.
        AppCon_SetVal(QStringLiteral("Database User Name"), QStringLiteral("anna"));
        // Differs from both enterprise schemas, so it shows which name is used: OK must store the
        // enterprise one, "" or "dbo", and Cancel must leave "before".
        AppCon_SetVal(QStringLiteral("Schema Name"), QStringLiteral("before"));
        setEnterprise(QStringLiteral("SchemaName"), QString::fromUtf8(c.schema));
        setEnterprise(QStringLiteral("Password"), QString::fromUtf8(c.password));
        frmLogin form;
        whenModal([&](QWidget* d) {
            EXPECT_EQ(child<QLineEdit>(d, "txtUserName")->text(), "anna");
            EXPECT_EQ(child<QLineEdit>(d, "txtPassword")->text(), c.password);
            EXPECT_EQ(child<QLineEdit>(d, "txtPassword")->echoMode(), QLineEdit::Password);
            // Without an enterprise schema there is nothing to ask for, so the field is hidden.
            EXPECT_EQ(child<QLineEdit>(d, "txtSchemaName")->isHidden(), QString::fromUtf8(c.schema).isEmpty());
            type(d, "txtUserName", QStringLiteral("bob"));
            child<QPushButton>(d, c.cancel ? "cmdCancel" : "cmdOK")->click();
        });
        form.exec();
        EXPECT_EQ(form.Cancelled_mb, c.cancel);
        if (c.cancel) {
            EXPECT_EQ(AppCon_GetStr(QStringLiteral("Database User Name"), QString()), "anna");
            EXPECT_EQ(AppCon_GetStr(QStringLiteral("Schema Name"), QString()), "before");
        } else {
            EXPECT_EQ(form.UserName_ms, "bob");
            // The password field was not touched, so the form hands back the enterprise password
            // it was filled with.
            EXPECT_EQ(form.Password_ms, c.password);
            EXPECT_EQ(form.SchemaName_ms, c.schema);
            EXPECT_EQ(AppCon_GetStr(QStringLiteral("Database User Name"), QString()), "bob");
            EXPECT_EQ(AppCon_GetStr(QStringLiteral("Schema Name"), QString()), c.schema);
        }
    }
    // As the stores' login prompt: Cancel is no login.
    const SqlAsk ask { .login = &frmLogin_AskLogin, .tablePicker = {} };
    whenModal([&](QWidget* d) { child<QPushButton>(d, "cmdCancel")->click(); });
    // An empty optional keeps Cancel apart from a login whose fields are all empty.
    EXPECT_FALSE(ask.askLogin().has_value());
}

TEST_F(SqlDialogs, TheTablePickerGivesTheChosenSurvey)
{
    // An entry holds the survey's name first and its project second; the grid shows them the other
    // way round, project in column 0 and survey in column 1.
    const QList<SurveyEntry> surveys { { QStringLiteral("Customers2024"), QStringLiteral("P-7") },
        { QStringLiteral("Staff"), QStringLiteral("") } };
    {
        RUVTableSelectorDialog picker;
        whenModal([&](QWidget* d) {
            auto* grid = child<Grid>(d, "TableList");
            // Grid rows count from 1 for the first survey, as row 0 is the heading.
            EXPECT_EQ(grid->TextMatrix(1, 0), "P-7");
            EXPECT_EQ(grid->TextMatrix(1, 1), "Customers2024");
            // Selects row 2 across both columns, which is the second survey, Staff.
            grid->select(2, 0, 2, 1);
            child<QPushButton>(d, "OkButton")->click();
        });
        picker.Af_Open(surveys);
        EXPECT_EQ(picker.SelectedTable, "Staff");
    }
    {
        RUVTableSelectorDialog picker;
        whenModal([&](QWidget* d) {
            auto* view = d->findChild<QAbstractItemView*>();
            ASSERT_NE(view, nullptr);
            emit view->doubleClicked(view->model()->index(1, 1));
        });
        picker.Af_Open(surveys);
        EXPECT_EQ(picker.SelectedTable, "Customers2024");
    }
    {
        RUVTableSelectorDialog picker;
        whenModal([&](QWidget* d) { child<QPushButton>(d, "CancelButton")->click(); });
        // Opening with no surveys must still show a dialog that can be cancelled, and the chosen
        // table stays empty.
        picker.Af_Open({});
        EXPECT_EQ(picker.SelectedTable, "");
    }
    // Widened, the list widens and the buttons stay at the bottom right.
    RUVTableSelectorDialog picker;
    picker.fill(surveys);
    // Shown without a modal loop, so the test itself can resize and measure it.
    picker.show();
    picker.resize(600, 300);
    // Lets the pending resize and layout events run; measured earlier, the widgets could still
    // have their old places.
    QApplication::processEvents();
    auto* grid = child<Grid>(&picker, "TableList");
    auto* cancel = child<QPushButton>(&picker, "CancelButton");
    auto* ok = child<QPushButton>(&picker, "OkButton");
    EXPECT_GT(grid->width(), 500);
    // The gap between Cancel's right edge and the window's right edge: under 30 of the 600 pixels
    // means the button moved along with the edge.
    EXPECT_LT(picker.width() - (cancel->x() + cancel->width()), 30);
    EXPECT_LT(ok->x() + ok->width(), cancel->x());
    EXPECT_EQ(ok->y(), cancel->y());
    EXPECT_GT(ok->y(), grid->y() + grid->height());
}

TEST_F(SqlDialogs, Pictures)
{
    // An enterprise schema is needed for the schema fields to be shown; both login dialogs below
    // list theirs among the widgets to be laid out.
    setEnterprise(QStringLiteral("SchemaName"), QStringLiteral("dbo"));
    AppCon_SetVal(QStringLiteral("Database User Name"), QStringLiteral("anna"));
    DbLoginRules::SaveDsnCollection({ QStringLiteral("Sales") });
    // Made directly, not through Af_PromptLocation, so no modal call waits for a button.
    DbLoginDialog login(prompts);
    DialogTest::expectLaidOut(login,
        { "DsnCombo", "BrowseButton", "TrustedCheck", "InfoFrame", "UserField", "PasswordField", "SchemaField",
            "OKButton", "CancelButton" });
    DialogTest::screenshot(login, QStringLiteral("db-login.png"));
    frmLogin prompt;
    DialogTest::expectLaidOut(prompt, { "txtUserName", "txtPassword", "txtSchemaName", "cmdOK", "cmdCancel" });
    DialogTest::screenshot(prompt, QStringLiteral("login-prompt.png"));
    // The table picker as shown: its title, the list with its two headings and a row a survey,
    // the first chosen, every text drawn inside the list; OK and Cancel enabled below it.
    RUVTableSelectorDialog picker;
    picker.fill({ { QStringLiteral("Customers2024"), QStringLiteral("P-7") }, { QStringLiteral("Staff"), QString() } });
    // The drawing checks below all look into this one picture, so the places they test must be in
    // the picker's own coordinates.
    const QImage shot = DialogTest::expectShown(picker, { "TableList", "OkButton", "CancelButton" });
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Select the table to use:"));
    auto* ok = child<QPushButton>(&picker, "OkButton");
    auto* cancel = child<QPushButton>(&picker, "CancelButton");
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_TRUE(ok->isDefault());

    auto* grid = child<Grid>(&picker, "TableList");
    QTableView* view = grid->view();
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel* model = view->model();
    // The headings belong to the header, not to the model, so model rows count from 0: model row 0
    // is grid row 1.
    ASSERT_EQ(model->rowCount(), 2);
    ASSERT_EQ(model->columnCount(), 2);
    const QHeaderView* header = view->horizontalHeader();
    EXPECT_TRUE(header->isVisible());
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Project"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Survey"));
    EXPECT_TRUE(DialogTest::drawnIn(shot, DialogTest::placeOf(picker, *header)));
    // The viewport leaves out the header and any scroll bars, so a cell inside this rectangle is
    // in full view.
    const QRect listArea = DialogTest::placeOf(picker, *view->viewport());
    const struct {
        int row, col;
        const char* text;
    } cells[] = { { 0, 0, "P-7" }, { 0, 1, "Customers2024" }, { 1, 0, "" }, { 1, 1, "Staff" } };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.text);
        const QModelIndex index = model->index(c.row, c.col);
        EXPECT_EQ(index.data().toString(), QString::fromUtf8(c.text));
        const QRect cell = view->visualRect(index);
        // visualRect answers in viewport coordinates; the corner is moved to the picker's so it
        // can be compared with listArea and found in the picture.
        const QRect placed(view->viewport()->mapTo(&picker, cell.topLeft()), cell.size());
        EXPECT_TRUE(listArea.contains(placed)) << "the cell is cut off";
        // Staff has no project, so its first cell is empty and there is no drawn text to look for.
        if (*c.text) {
            // The text itself, not only the cell's frame: the cell without its edges.
            EXPECT_TRUE(DialogTest::drawnIn(shot, placed.adjusted(2, 2, -2, -2)));
        }
    }
    // Grid row 1, below the heading, is the first survey; fill alone selects it, without a click.
    EXPECT_EQ(grid->selection().row1, 1) << "the first survey is chosen";
    // Both are taken in the picker's coordinates: the buttons begin below the list's lower edge.
    EXPECT_GT(ok->y(), DialogTest::placeOf(picker, *grid).bottom());
    DialogTest::screenshot(picker, QStringLiteral("table-picker.png"));
}

} // namespace
