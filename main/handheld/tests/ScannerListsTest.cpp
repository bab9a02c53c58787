// Scanner list files: the value rules of the columns, the check of a whole file with its messages,
// and the check of the list files a survey's settings need.
#include "ScannerTestSupport.h"

#include "handheld/ListBuilderDefinition.h"
#include "handheld/ListRecords.h"
#include "host/AppProgress.h"

#include <gtest/gtest.h>

namespace {

using ScannerTest::listFixture;

class ScannerLists : public ScannerTest::ScannerFixture { };

TEST_F(ScannerLists, ValueRules)
{
    const struct {
        const char* rule;
        const char* value;
        bool passes;
    } cases[] = {
        { "PanelistID", "123456787", true }, // S = 163: check digit 7
        { "PanelistID", "123456788", false },
        { "PanelistID", "all", true },
        { "PanelistID", "All", true },
        { "PanelistID", "ALL", true },
        { "PanelistID", "12345678", false }, // eight digits
        { "PanelistID", "12345678X", false }, // a ninth character that is no digit
        { "PanelistID", "000000000", true },
        { "PanelistID", "1234567870", false },
        { "UPC", "0123456789012", true },
        { "UPC", "012345678901", false }, // twelve digits
        { "UPC", "012345678901X", false }, // thirteen characters, one a letter
        { "UPC", "+123456789012", false },
        { "UPC", "1.23456789E12", false },
        { "CodebookID", "1000000001", true },
        { "CodebookID", "100000001", false },
        { "StoreID", "0042", true },
        { "StoreID", "42", false },
        { "StoreID", " 042", false },
        { "", "anything at all", true },
        { "", "", true },
        { "Zip", "12345", false }, // an unknown rule fails every value
        { "Zip", "", false },
    };
    for (const auto& c : cases) {
        const ListBuilderItem item(QStringLiteral("column"), QString::fromLatin1(c.rule), false);
        EXPECT_EQ(item.Validate(QString::fromLatin1(c.value)), c.passes) << c.rule << " " << c.value;
    }
    EXPECT_EQ(PanelistCheckDigit(QStringLiteral("12345678")), 7);
}

TEST_F(ScannerLists, TheFourDefinitions)
{
    const struct {
        std::unique_ptr<ListBuilderDefinition> definition;
        QStringList headings;
        QStringList fixed;
        QStringList rules;
    } cases[] = {
        { ACScannerProperties::UPCListDef(), { "UPC Number", "upc", "Description" }, { "", "upc", "" },
            { "UPC", "", "" } },
        { ACScannerProperties::CBKListDef(), { "Item Number", "Item Type", "Item Description" }, { "", "", "" },
            { "CodebookID", "", "" } },
        { ACScannerProperties::StoreListDef(), { "nnicode", "Store Number", "ST", "Description" }, { "", "", "ST", "" },
            { "StoreID", "", "", "" } },
        { ACScannerProperties::PanelListDef(), { "panel id", "panelist" }, { "", "panelist" }, { "PanelistID", "" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headings.first().toStdString());
        const ListBuilderDefinition& d = *c.definition;
        EXPECT_EQ(d.Seperator, ",");
        EXPECT_FALSE(d.HeadersFirstRow);
        ASSERT_EQ(d.ColumnCount(), c.headings.size());
        EXPECT_EQ(d.HasFixedColumns(), c.fixed.join(QString()) != QString());
        for (int column = 1; column <= d.ColumnCount(); ++column) {
            const ListBuilderItem& item = *d.Columns()->Item(column);
            EXPECT_EQ(item.Heading, c.headings.at(column - 1));
            EXPECT_EQ(item.FixedValue, c.fixed.at(column - 1));
            EXPECT_EQ(item.Validation, c.rules.at(column - 1));
            EXPECT_EQ(item.Required, column == 1);
        }
    }
    EXPECT_FALSE(ListBuilderDefinition().HasFixedColumns());
}

// Each fixture file with the message its check shows (none for a file that passes).
TEST_F(ScannerLists, ValidateFileShowsTheFirstFault)
{
    const struct {
        const char* file;
        std::unique_ptr<ListBuilderDefinition> definition;
        const char* message; // without the line break and file name; null when the file passes
    } cases[] = {
        { "too-many-fields.txt", ACScannerProperties::UPCListDef(), "File does not match required format." },
        { "upc-in-capitals.txt", ACScannerProperties::UPCListDef(), "Validation fields do not match." },
        // Records are counted, not lines: the blank line before the second record is no record.
        { "store-id-too-long.txt", ACScannerProperties::StoreListDef(), "Invalid data on line 3 Column 1 \"12345\"" },
        // There is no quoting: the comma inside the quotes separates a fourth field.
        { "description-with-comma.txt", ACScannerProperties::UPCListDef(), "File does not match required format." },
        { "panelist-broken-after-id.txt", ACScannerProperties::PanelListDef(), nullptr },
        { "blank-lines.txt", ACScannerProperties::UPCListDef(), nullptr },
        { "incomplete-last-record.txt", ACScannerProperties::UPCListDef(), nullptr },
        { "empty.txt", ACScannerProperties::UPCListDef(), nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        prompts().clear();
        const QString file = listFixture(QString::fromLatin1(c.file));
        EXPECT_EQ(c.definition->ValidateFile(file, prompts()), c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(prompts().messages().size(), 1);
            const PromptMessage& shown = prompts().messages().first();
            EXPECT_EQ(shown.text, QString::fromLatin1(c.message) + QLatin1String("\r\n") + file);
            EXPECT_EQ(shown.title, "Invalid File");
            EXPECT_EQ(shown.icon, PromptIcon::Warning);
            EXPECT_EQ(shown.buttons, PromptButtons::Ok);
        } else {
            EXPECT_TRUE(prompts().messages().isEmpty());
        }
        ASSERT_FALSE(progress().openings().isEmpty());
        EXPECT_EQ(progress().openings().last().title, "Validating File");
        EXPECT_EQ(progress().openings().last().message, "Loading File.");
        EXPECT_TRUE(progress().openings().last().allowCancel);
        EXPECT_FALSE(progress().visible()) << "the progress window is hidden on every way out";
    }
}

TEST_F(ScannerLists, ValidateFileStopsAtCancelAndAtAnUnreadableFile)
{
    const auto upc = ACScannerProperties::UPCListDef();

    // Cancel: false, no message, even where the file holds a fault further on.
    progress().cancelAfter(0);
    EXPECT_FALSE(upc->ValidateFile(listFixture(QStringLiteral("upc-in-capitals.txt")), prompts()));
    EXPECT_TRUE(prompts().messages().isEmpty());
    EXPECT_FALSE(progress().visible());

    // A file that cannot be read is reported and fails the check.
    progress().cancelAfter(-1);
    TestEnv::clearDiagnostics();
    EXPECT_FALSE(upc->ValidateFile(path(QStringLiteral("no such list.txt")), prompts()));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("'ListBuilderDefinition.ValidateFile'")))
        << TestEnv::diagnostics().toStdString();
    EXPECT_FALSE(progress().visible());
}

// What the reader makes of the records: trimmed fields, lines joined, CR dropped wherever it stands,
// the share read shown as it goes.
TEST_F(ScannerLists, TheReaderJoinsBrokenRecordsAndTrimsFields)
{
    const auto panel = ACScannerProperties::PanelListDef();
    const struct {
        QByteArray bytes;
        QStringList records; // "id|word" per record
        ListRecords::Stop stop;
    } cases[] = {
        { "123456787,panelist\n", { "123456787|panelist" }, ListRecords::Stop::None },
        { "  123456787 ,\tpanelist  \r\n", { "123456787|panelist" }, ListRecords::Stop::None },
        { "123456787\r\n\r\n,pane\rlist\r\n", { "123456787|panelist" }, ListRecords::Stop::None },
        { "\n\n\nALL\n\n,panelist", { "ALL|panelist" }, ListRecords::Stop::None },
        { "123456787,panelist\n123456787", { "123456787|panelist" }, ListRecords::Stop::None },
        { "123456787,panelist,\n", {}, ListRecords::Stop::TooManyFields },
        { "123456787\n,panelist,x\n", {}, ListRecords::Stop::TooManyFields },
        { "123456787,Panelist\n", {}, ListRecords::Stop::FixedValueDiffers },
        { "", {}, ListRecords::Stop::None },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const ListRecords read = ReadListRecords(c.bytes, *panel, QStringLiteral(","));
        EXPECT_EQ(read.stop, c.stop);
        QStringList records;
        for (int row = 0; row < read.count; ++row)
            records << read.table.Cell(row, 0) + u'|' + read.table.Cell(row, 1);
        EXPECT_EQ(records, c.records);
    }

    // A line break inside a field becomes four blanks.
    const ListRecords broken
        = ReadListRecords("0123456789012,u\npc,Milk\n", *ACScannerProperties::UPCListDef(), QStringLiteral(","));
    EXPECT_EQ(broken.stop, ListRecords::Stop::FixedValueDiffers);
    EXPECT_EQ(broken.faultValue, "u    pc");
    EXPECT_EQ(broken.faultRecord, 1);
    EXPECT_EQ(broken.faultColumn, 2);

    // A record that fails in a later column leaves nothing of itself in the table, so the trigger
    // element, which takes the records before a fault, gets no half record.
    const ListRecords before = ReadListRecords(
        "0123456789012,upc,Milk\n0000000000005,UPC,Cheese\n", *ACScannerProperties::UPCListDef(), QStringLiteral(","));
    EXPECT_EQ(before.stop, ListRecords::Stop::FixedValueDiffers);
    EXPECT_EQ(before.count, 1);
    EXPECT_EQ(before.table.Rows(), 1);

    // A separator of two characters is found where the line before ends in its first.
    ListBuilderDefinition two;
    two.addColumn(ListBuilderItem(QStringLiteral("a"), QString(), false));
    two.addColumn(ListBuilderItem(QStringLiteral("b"), QString(), false));
    const ListRecords joined = ReadListRecords("x\n;b\n", two, QStringLiteral(" ;"));
    ASSERT_EQ(joined.count, 1);
    EXPECT_EQ(joined.table.Cell(0, 0), "x");
    EXPECT_EQ(joined.table.Cell(0, 1), "b");

    // Windows-1252 text.
    const ListRecords text = ReadListRecords("0123456789012,upc,Caf\xe9 \x80"
                                             "2\n",
        *ACScannerProperties::UPCListDef(), QStringLiteral(","));
    ASSERT_EQ(text.count, 1);
    EXPECT_EQ(text.table.Cell(0, 2), QStringLiteral("Caf\u00e9 \u20ac2"));

    // The share read is shown line by line, up to the whole.
    AppProgress window(QStringLiteral("t"), QStringLiteral("m"));
    ReadListRecords(QByteArray("123456787,panelist\n").repeated(4), *panel, QStringLiteral(","), &window);
    ASSERT_FALSE(progress().fractions().isEmpty());
    EXPECT_GE(progress().fractions().size(), 3);
    EXPECT_NEAR(progress().fractions().last(), 72.0 / 76.0, 0.01);
}

TEST_F(ScannerLists, ValidateListsChecksTheFilesTheSurveyNeeds)
{
    const QString missing = path(QStringLiteral("missing.txt"));
    const QString panelists = listFixture(QStringLiteral("panelists.txt"));
    const QString invalid = listFixture(QStringLiteral("too-many-fields.txt"));
    const struct {
        const char* what;
        int surveyType;
        int panelType;
        int trigger;
        QString panelFile;
        bool valid;
        QString message; // with its line break and path; empty for none
        PromptIcon icon;
    } cases[] = {
        { "panel list missing", 0, 1, 3, missing, false, "Panel List File Not Found\r\n" + missing,
            PromptIcon::Critical },
        { "panel list invalid", 0, 1, 3, invalid, false, "File does not match required format.\r\n" + invalid,
            PromptIcon::Warning },
        { "UPC list missing", 0, 0, 0, {}, false, "UPC List File Not Found\r\n" + missing, PromptIcon::Critical },
        { "codebook list missing", 0, 0, 1, {}, false, "Codebook List File Not Found\r\n" + missing,
            PromptIcon::Critical },
        { "store list missing", 0, 0, 2, {}, false, "Store List File Not Found\r\n" + missing, PromptIcon::Critical },
        { "method of payment", 0, 1, 3, panelists, true, {}, PromptIcon::None },
        { "frequent shopper card", 0, 0, 4, {}, true, {}, PromptIcon::None },
        { "e-survey, no trigger lists", 1, 1, 0, panelists, true, {}, PromptIcon::None },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts().clear();
        auto s = settings();
        s->SurveyType = c.surveyType;
        s->PanelType = c.panelType;
        s->setTrigger(c.trigger);
        s->PanelistFile = c.panelFile;
        s->UPCListFile = s->CodebookListFile = s->StoreListFile = missing;
        EXPECT_EQ(s->ValidateLists(prompts()), c.valid);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts().messages().isEmpty());
            continue;
        }
        ASSERT_EQ(prompts().messages().size(), 1);
        EXPECT_EQ(prompts().messages().first().text, c.message);
        EXPECT_EQ(prompts().messages().first().icon, c.icon);
        EXPECT_EQ(prompts().messages().first().title, c.icon == PromptIcon::Critical ? "" : "Invalid File");
    }

    // The trigger's list is checked too once it exists.
    auto s = settings();
    s->PanelType = 0;
    s->setTrigger(0);
    s->UPCListFile = listFixture(QStringLiteral("upc-in-capitals.txt"));
    prompts().clear();
    EXPECT_FALSE(s->ValidateLists(prompts()));
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_TRUE(prompts().messages().first().text.startsWith(QLatin1String("Validation fields do not match.")));
}

} // namespace
