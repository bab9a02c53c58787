// Panelists imported from files and addresses into the panel tables of the private MariaDB server
// of the test run, through the panel store as the administration dialog uses it.
#include "testsupport/mariadb/MariaDbTestSupport.h"

#include "host/ScriptedProgress.h"
#include "host/ScriptedPrompter.h"
#include "invitations/core/PanelistImport.h"
#include "invitations/panel/PanelConnection.h"
#include "invitations/panel/tests/mariadb/PanelTables.h"

#include <QMap>

using namespace MariaDbTest;

namespace {

// Gives each test a panel store, `panel`, with its own connection, and a second connection,
// `panelDb`, that makes the tables and reads back what the store wrote. The tests run the importer
// from importer() and compare panelists() and count() with what they expect.
class PanelistImportDb : public MariaDbFixture {
protected:
    void SetUp() override
    {
        MariaDbFixture::SetUp();
        // The base SetUp() can skip or fail the test, but that only returns from the base
        // function. Without this check the lines below would go on without a server.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tables have to stand before the store adds the two custom fields, since
        // AddCustomField() inserts into VLM_CUSTOM_FIELDS.
        panelDb.openDataSource(QStringLiteral("Sales"), user(), password(), DbKind::MySql);
        makePanelTables(panelDb);
        // A failed ASSERT here ends SetUp(), and the test body is then not run.
        ASSERT_TRUE(panel.OpenConnection(descriptor()));
        ASSERT_TRUE(panel.AddCustomField(QStringLiteral("Region"), QString()));
        ASSERT_TRUE(panel.AddCustomField(QStringLiteral("Age"), QString()));
    }
    void TearDown() override
    {
        // Both connections are closed before the base class takes down its own part.
        panel.CloseConnection();
        panelDb.close();
        MariaDbFixture::TearDown();
    }

    // The fixed names first, then the custom ones in the order the store reads them.
    // CoreCollection counts from 1. If the custom fields cannot be read, the list holds the fixed
    // names only.
    QStringList panelFields()
    {
        QStringList fields = PanelistImport::fixedFields();
        const std::optional<CoreCollection> custom = panel.CustomFields();
        for (int i = 1; custom && i <= custom->Count(); ++i)
            fields << custom->key(i);
        return fields;
    }

    // The importer with a mapping "dialog" that maps each file column to the panel field of the
    // same name (or as `mapping` says when given), counting its calls; its messages go to `prompts`.
    PanelistImport importer(Prompter& prompts, std::optional<FieldMapping> mapping = std::nullopt, bool cancel = false)
    {
        PanelistImportServices services;
        // `mapping` and `cancel` are captured by value, because the importer calls this after
        // importer() has returned and its parameters are gone.
        services.mapFields
            = [this, mapping, cancel](const QStringList& from, const QStringList& to) -> std::optional<FieldMapping> {
            // Counted before the cancel check, so a cancelled mapping counts as one that was
            // shown.
            ++mappings;
            if (cancel)
                return std::nullopt;
            if (mapping)
                return mapping;
            // Walks the panel's fields, not the file's columns: a column such as "Extra" that is
            // no panel field stays unmapped. Each pair is the file's column, then the panel field.
            FieldMapping all;
            for (const QString& name : to) {
                if (from.contains(name))
                    all.append({ name, name });
            }
            return all;
        };
        // The cells come from `sheet`, which a test fills beforehand, so no spreadsheet program is
        // needed.
        services.importWorkbook
            = [this](const QString& file, MailingListImport& reader) { reader.ImportWorksheet(sheet, file, false); };
        // The field list is read at this moment. A custom field the test wants the importer to
        // know has to be added before importer() is called.
        return PanelistImport(prompts, panel, panelFields(), services);
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = TestEnv::freshDir(QStringLiteral("import")) + u'/' + name;
        TestEnv::writeBytes(path, bytes);
        return path;
    }

    // email -> "first|last|phone|status|Region=..;Age=.." for every panelist.
    QMap<QString, QString> panelists()
    {
        // QMap sorts by key, so keys() can be compared with a list of addresses in alphabetical
        // order, whatever order the rows came in.
        QMap<QString, QString> out;
        // A NULL column shows as "<null>". GROUP_CONCAT gives NULL for a panelist without custom
        // values, so such a line ends in "|<null>", while an empty name shows as nothing between
        // two bars.
        for (const QStringList& row : rowsOf(panelDb,
                 QStringLiteral("SELECT m.email, m.first_name, m.last_name, m.phone, m.status, "
                                "(SELECT GROUP_CONCAT(CONCAT(field_name, '=', field_value) ORDER BY field_name "
                                "SEPARATOR ';') FROM VLM_DEMO_INFO d WHERE d.panel_id = m.panel_id) "
                                "FROM VLM_MASTER_PANEL m")))
            out.insert(row.at(0), row.mid(1).join(u'|'));
        return out;
    }

    // The table name goes into the statement as it is, so pass literal names only.
    qlonglong count(const QString& table)
    {
        return rowsOf(panelDb, QLatin1String("SELECT COUNT(*) FROM ") + table).at(0).at(0).toLongLong();
    }

    // Stands apart from the store's own connection, so it still works when a test cuts that one.
    DbConnection panelDb;
    // The panel store's messages reach the prompter each case installs, as the importer's do.
    class InstalledPrompter final : public Prompter {
    public:
        // Looks up prompter() at each call. `panel` is built before a test makes its
        // ScriptedPrompter, so it cannot be given that object directly.
        PromptAnswer message(const PromptMessage& m) override { return prompter().message(m); }
        std::optional<QString> input(const PromptInput& in) override { return prompter().input(in); }
        PromptChoice choose(const PromptList& list) override { return prompter().choose(list); }
        std::optional<QString> editText(const PromptText& text) override { return prompter().editText(text); }
        void messageNoShow(const PromptNoShow& m, std::function<void(const PromptNoShowResult&)> done) override
        {
            prompter().messageNoShow(m, std::move(done));
        }
    } panelPrompts;
    // Has to be declared after panelPrompts, to which it is given: members are built in order of
    // declaration and destroyed in reverse.
    PanelConnection panel { panelPrompts };
    WorksheetCells sheet;
    // Calls of the mapping service so far. A test that loops over cases sets it back to 0 itself.
    int mappings = 0;
};

// Six records go in: four are stored, one has no address, and one with too many fields is told by
// a message but enters neither withoutEmail nor notStored.
TEST_F(PanelistImportDb, TextFilesAreStoredWithTheirBadInputToldAtTheEnd)
{
    ScriptedPrompter prompter;
    ScriptedProgress progress;
    // Puts one panelist in beforehand, so that the file's record for the same address has to
    // update it.
    ASSERT_NE(panel.AddPanelistInfo(QStringLiteral("kept@example.org"), QStringLiteral("Kept"), QString(),
                  QStringLiteral("111"), nullptr),
        0);
    // Drops whatever was told so far, so that the count of messages below covers the import alone.
    prompter.clear();
    const QString file = writeFile(QStringLiteral("people.csv"),
        "Email,First Name,Last Name,Phone,Region,Extra\r\n"
        "  ann@example.org , Ann ,Lee,555,\"North\nEast\",x\n" // a quoted line break: one record
        ",NoMail,Person,1,South,x\n" // no address: passed over and counted
        "bob@example.org,Bob,Ray,556,West,x,one too many\n" // too long: left out and named
        "kept@example.org,,Changed,,Centre,x\n" // updates the panelist already there
        "o'neil@example.org,Eve,\"O''Neil\",557,North,x\n"
        "jack@example.org,\"John \"\"Jack\"\"\",\"Lee, Jr\",558,North,x\n"); // a double quote written twice
    const PanelistImportResult result = importer(prompter).Import(file);
    EXPECT_TRUE(result.mapped);
    EXPECT_EQ(result.stored, 4);
    EXPECT_EQ(result.withoutEmail, 1);
    EXPECT_EQ(result.notStored, 0);
    EXPECT_FALSE(result.failed);
    // Blanks around a value are trimmed, the quoted line break becomes four spaces, and two single
    // quotes in a row become one double quote. The kept panelist's empty first name and phone in
    // the file leave "Kept" and "111" as they were, while the last name and region are taken from
    // the file.
    const QMap<QString, QString> expected {
        { QStringLiteral("ann@example.org"), QStringLiteral("Ann|Lee|555|<null>|Region=North    East") },
        { QStringLiteral("kept@example.org"), QStringLiteral("Kept|Changed|111|<null>|Region=Centre") },
        { QStringLiteral("o'neil@example.org"), QStringLiteral("Eve|O\"Neil|557|<null>|Region=North") },
        { QStringLiteral("jack@example.org"), QStringLiteral("John \"Jack\"|Lee, Jr|558|<null>|Region=North") },
    };
    EXPECT_EQ(panelists(), expected);
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith(QLatin1String("Mismatched Headers in ")));
    EXPECT_TRUE(prompter.messages().at(0).text.contains(QLatin1String(": 5.")));
    EXPECT_EQ(prompter.messages().at(0).title, QLatin1String("Import to Invites"));
    EXPECT_TRUE(prompter.messages().at(1).text.contains(QLatin1String("1 record from ")));
    EXPECT_TRUE(prompter.messages().at(1).text.contains(QLatin1String("had no e-mail address")));
    EXPECT_EQ(prompter.messages().at(1).title, QLatin1String("Import to Invites"));
}

// The file also has the columns First Name and Region, which are panel fields, but the given
// mapping leaves them out. The names are stored empty and no custom value is written, hence the
// "<null>" at the end.
TEST_F(PanelistImportDb, OnlyTheMappedFieldsAreStored)
{
    ScriptedPrompter prompter;
    ScriptedProgress progress;
    const QString file = writeFile(QStringLiteral("tabs.tsv"),
        "Mail\tFirst Name\tRegion\n"
        "a@example.org\tAl\tNorth\n"
        "b@example.org\tBo\tSouth\n");
    const PanelistImportResult result
        = importer(prompter, FieldMapping { { QStringLiteral("Mail"), QStringLiteral("Email") } }).Import(file);
    EXPECT_EQ(result.stored, 2);
    const QMap<QString, QString> expected {
        { QStringLiteral("a@example.org"), QStringLiteral("|||<null>|<null>") },
        { QStringLiteral("b@example.org"), QStringLiteral("|||<null>|<null>") },
    };
    EXPECT_EQ(panelists(), expected);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// Each case has to leave the panel table empty. They differ in how far the import gets: a clash
// among the panel's own field names ends it before the mapping is shown, the other two end it
// afterwards.
TEST_F(PanelistImportDb, InputThatCannotBeToldApartStoresNothing)
{
    struct Case {
        const char* what;
        QString extraField; // a custom field added first
        QByteArray text;
        bool cancel;
        int mappingsShown;
        const char* message; // a fragment of the one message, or nothing
    };
    // "EMAIL" clashes with the fixed field "Email" although the letter case differs.
    const QList<Case> cases = {
        { "a custom field named as a fixed one", QStringLiteral("EMAIL"), "Email\nx@example.org\n", false, 0,
            "The custom field \"EMAIL\"" },
        { "a mapped name twice in the header", QString(), "Email,Region,Region\nx@example.org,a,b\n", false, 1,
            "The column \"Region\" stands more than once" },
        { "the mapping cancelled", QString(), "Email\nx@example.org\n", true, 1, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompter prompter;
        ScriptedProgress progress;
        // Added before importer() reads the field list, and removed at the end of the case, or the
        // next case would be stopped by the same clash.
        if (!c.extraField.isEmpty()) {
            ASSERT_TRUE(panel.AddCustomField(c.extraField, QString()));
        }
        // All cases share one fixture, so the count would otherwise run on from the case before.
        mappings = 0;
        const PanelistImportResult result
            = importer(prompter, std::nullopt, c.cancel).Import(writeFile(QStringLiteral("x.csv"), c.text));
        EXPECT_EQ(mappings, c.mappingsShown);
        EXPECT_EQ(result.stored, 0);
        EXPECT_EQ(count(QStringLiteral("VLM_MASTER_PANEL")), 0);
        if (c.message) {
            ASSERT_EQ(prompter.messages().size(), 1);
            EXPECT_TRUE(prompter.messages().at(0).text.contains(QLatin1String(c.message)))
                << prompter.messages().at(0).text.toStdString();
        } else {
            EXPECT_TRUE(prompter.messages().isEmpty());
        }
        if (!c.extraField.isEmpty())
            panel.RemoveCustomField(c.extraField);
    }
}

TEST_F(PanelistImportDb, ARefusedRecordStopsTheImportAndKeepsTheOnesBefore)
{
    ScriptedPrompter prompter;
    ScriptedProgress progress;
    // Together with the domain this address is longer than the panel table takes, so the database
    // itself refuses the record.
    const QByteArray tooLong(300, 'z');
    const QString file = writeFile(QStringLiteral("refused.csv"),
        "Email,Region\n"
        "one@example.org,North\n"
        "two@example.org,South\n"
            + tooLong + "@example.org,East\n" + "four@example.org,West\n");
    const PanelistImportResult result = importer(prompter).Import(file);
    // The third of four records is refused. The two before it stay stored; notStored counts the
    // refused one and the one behind it, which gives 2.
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.stored, 2);
    EXPECT_EQ(result.notStored, 2);
    EXPECT_EQ(panelists().keys(), QStringList({ "one@example.org", "two@example.org" }));
    // One Region value for each stored panelist, and none left over from the refused record.
    EXPECT_EQ(count(QStringLiteral("VLM_DEMO_INFO")), 2);
    // The store's own message, then what became of the file.
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages().at(1).text.contains(QLatin1String("2 records from ")));
    EXPECT_TRUE(prompter.messages().at(1).text.contains(QLatin1String("2 records were not imported")));
}

// New panelists are written together; an address already in the panel, or one the file gave
// before (in any letter case), updates that panelist as a record of its own would.
TEST_F(PanelistImportDb, AddressesTwiceInTheFileOrAlreadyInThePanelUpdateOnePanelist)
{
    struct Case {
        const char* what;
        QByteArray text;
        QMap<QString, QString> expected;
    };
    const QList<Case> cases = {
        { "addresses of ASCII letters",
            "Email,First Name,Last Name,Region\n"
            "new@example.org,New,One,North\n"
            "KEPT@example.org,,Two,South\n" // in the panel: updated
            "twice@example.org,Tw,First,East\n"
            "other@example.org,Ot,,West\n"
            "Twice@Example.org,,Second,\n", // earlier in the file: updated, its region kept
            {
                { QStringLiteral("kept@example.org"), QStringLiteral("Kept|Two|111|<null>|Region=South") },
                { QStringLiteral("new@example.org"), QStringLiteral("New|One||<null>|Region=North") },
                { QStringLiteral("other@example.org"), QStringLiteral("Ot|||<null>|Region=West") },
                { QStringLiteral("twice@example.org"), QStringLiteral("Tw|Second||<null>|Region=East") },
            } },
        { "addresses beyond ASCII",
            "Email,First Name,Last Name,Region\n"
            "j\xc3\xbcrgen@example.org,J\xc3\xbcrgen,One,North\n"
            "kept@example.org,,Two,\n"
            "J\xc3\x9cRGEN@example.org,,Two,South\n",
            {
                { QStringLiteral("kept@example.org"), QStringLiteral("Kept|Two|111|<null>|Region=Old") },
                { QString::fromUtf8("j\xc3\xbcrgen@example.org"),
                    QString::fromUtf8("J\xc3\xbcrgen|Two||<null>|Region=South") },
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompter prompter;
        ScriptedProgress progress;
        // Each case starts from empty tables holding only the kept panelist with the region "Old",
        // so nothing of the case before can match an address.
        panelDb.execute(QStringLiteral("DELETE FROM VLM_DEMO_INFO"));
        panelDb.execute(QStringLiteral("DELETE FROM VLM_MASTER_PANEL"));
        CoreCollection old;
        // CoreCollection::Add takes the value first and the key second: this is the field Region
        // with the value "Old".
        old.Add(QStringLiteral("Old"), QStringLiteral("Region"));
        ASSERT_NE(panel.AddPanelistInfo(QStringLiteral("kept@example.org"), QStringLiteral("Kept"), QString(),
                      QStringLiteral("111"), &old),
            0);
        const PanelistImportResult result = importer(prompter).Import(writeFile(QStringLiteral("twice.csv"), c.text));
        EXPECT_FALSE(result.failed);
        EXPECT_EQ(result.notStored, 0);
        EXPECT_EQ(panelists(), c.expected);
        EXPECT_TRUE(prompter.messages().isEmpty());
    }
}

TEST_F(PanelistImportDb, ARowRefusedAmongNewPanelistsIsToldForItsOwnRecord)
{
    ScriptedPrompter prompter;
    ScriptedProgress progress;
    // A first group stored whole, then a second whose third record the database refuses.
    QByteArray text = "Email,Age\n";
    // The first kGroupSize records fill one group. Two more good ones open the second group,
    // followed by the refused address and one last good record that must not be stored.
    for (int i = 1; i <= PanelistImport::kGroupSize + 2; ++i)
        text += "p" + QByteArray::number(i) + "@example.org," + QByteArray::number(i) + "\n";
    text += QByteArray(300, 'z') + "@example.org,0\n";
    text += "last@example.org,1\n";
    const PanelistImportResult result = importer(prompter).Import(writeFile(QStringLiteral("refused.csv"), text));
    EXPECT_TRUE(result.failed);
    // The two good records ahead of the refused one in the second group are kept as well, so a
    // refusal does not cost the whole group.
    EXPECT_EQ(result.stored, PanelistImport::kGroupSize + 2);
    EXPECT_EQ(result.notStored, 2);
    // Nothing of the refused row array stayed behind: each record once, with its one value.
    EXPECT_EQ(count(QStringLiteral("VLM_MASTER_PANEL")), PanelistImport::kGroupSize + 2);
    EXPECT_EQ(rowsOf(panelDb, QStringLiteral("SELECT COUNT(DISTINCT email) FROM VLM_MASTER_PANEL")).at(0).at(0),
        QString::number(PanelistImport::kGroupSize + 2));
    EXPECT_EQ(count(QStringLiteral("VLM_DEMO_INFO")), PanelistImport::kGroupSize + 2);
    EXPECT_FALSE(panelists().contains(QStringLiteral("last@example.org")));
    // The store's message for the refused record, once, then what became of the file.
    ASSERT_EQ(prompter.messages().size(), 2);
    // This is the context AddPanelistInfo() reports for a single record.
    EXPECT_TRUE(prompter.messages().at(0).text.startsWith(QLatin1String("Error adding a new panelist")))
        << prompter.messages().at(0).text.toStdString();
    EXPECT_TRUE(prompter.messages().at(1).text.contains(QLatin1String("zzz")));
    EXPECT_TRUE(prompter.messages().at(1).text.contains(QLatin1String("2 records were not imported")));
}

TEST_F(PanelistImportDb, ACutConnectionLosesOnlyTheGroupItCutAndSaysSo)
{
    ScriptedPrompter prompter;
    ScriptedProgress progress;
    // One full group and 20 records more, so the cut below falls in the middle of the second
    // group.
    const int total = PanelistImport::kGroupSize + 20;
    QByteArray text = "Email,Age\n";
    for (int i = 1; i <= total; ++i)
        text += "p" + QByteArray::number(i) + "@example.org," + QByteArray::number(i) + "\n";
    const QString file = writeFile(QStringLiteral("many.csv"), text);
    int chosen = 0;
    // The hook runs each time the store has chosen an id, which makes it a way to act at an exact
    // point of the import.
    panel.setIdChosenHook([&](int32_t) {
        // Compared for equality, so the connection is cut once only, however many ids are chosen
        // afterwards.
        if (++chosen == PanelistImport::kGroupSize + 10) {
            // The id has to be asked on the store's own connection, since CONNECTION_ID() names
            // the connection that asks. The KILL then comes from `admin`, another connection.
            const QString id = rowsOf(*panel.GetConnection(), QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0);
            admin.execute(QLatin1String("KILL ") + QString::number(id.toLongLong()));
        }
    });
    const PanelistImportResult result = importer(prompter).Import(file);
    EXPECT_TRUE(result.failed);
    // All 20 records of the second group are lost, also those whose ids were chosen before the
    // cut; the first group was complete and stays.
    EXPECT_EQ(result.stored, PanelistImport::kGroupSize);
    EXPECT_EQ(result.notStored, 20);
    EXPECT_EQ(count(QStringLiteral("VLM_MASTER_PANEL")), PanelistImport::kGroupSize);
    EXPECT_EQ(count(QStringLiteral("VLM_DEMO_INFO")), PanelistImport::kGroupSize);
    // The number of messages is left open; only the last one, which sums up the file, is checked.
    ASSERT_FALSE(prompter.messages().isEmpty());
    EXPECT_TRUE(prompter.messages().last().text.contains(QLatin1String("20 records were not imported")))
        << prompter.messages().last().text.toStdString();
}

TEST_F(PanelistImportDb, WorksheetValuesAreTakenAsTheyStand)
{
    ScriptedPrompter prompter;
    ScriptedProgress progress;
    // Keyed by row and column, both from 1. Column 2 has no heading and row 3 has no address.
    const QMap<std::pair<int, int>, QString> cells {
        { { 1, 1 }, QStringLiteral("Email") },
        { { 1, 3 }, QStringLiteral("Region") },
        { { 2, 1 }, QStringLiteral("w@example.org") },
        { { 2, 3 }, QStringLiteral("  padded ") },
        { { 3, 3 }, QStringLiteral("no address") },
    };
    // A cell that is not in the map reads as a null text, which is how the gaps of a sheet are
    // given.
    sheet.text = [cells](int row, int column) { return cells.value({ row, column }); };
    sheet.usedRows = { 1, 2, 3 };
    // The cells come from `sheet`, so the bytes written here do not matter.
    const PanelistImportResult result = importer(prompter).Import(writeFile(QStringLiteral("book.xlsx"), "unused"));
    EXPECT_EQ(result.stored, 1);
    EXPECT_EQ(result.withoutEmail, 1);
    // The blanks around "padded" stay, whereas the values of a text file are trimmed.
    EXPECT_EQ(panelists().value(QStringLiteral("w@example.org")), QStringLiteral("|||<null>|Region=  padded "));
}

// Addresses alone are enough for a panelist; there is no file and so no header to match.
TEST_F(PanelistImportDb, PickedAddressesBecomePanelists)
{
    ScriptedPrompter prompter;
    ScriptedProgress progress;
    const PanelistImportResult result = importer(prompter).ImportAddresses(
        { QStringLiteral("a@example.org"), QStringLiteral("b@example.org"), QStringLiteral("c@example.org") });
    EXPECT_EQ(result.stored, 3);
    EXPECT_EQ(panelists().keys(), QStringList({ "a@example.org", "b@example.org", "c@example.org" }));
    EXPECT_TRUE(prompter.messages().isEmpty());
}

} // namespace
