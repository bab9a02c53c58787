// The suite's own delimited exports imported back: the SQL stores' export of their table and the
// export of the response grid (a tab, ", " as the data view writes CSV, and ","), each read by the
// record import into a new store, which then holds every value the file carried: quotes, commas,
// tabs, line breaks, leading zeros, blanks at the ends, apostrophe pairs and empty fields.
#include "ImportTestSupport.h"

#include "datastores/DatabaseX.h"
#include "host/ScriptedProgress.h"

#include <QFileInfo>

namespace {

const QStringList kFields = { "Q1", "Q2", "Q3", "Q7", "Q5" }; // the four essays and the choice

// clang-format off
const QList<QStringList> kRows = {
    { "He said \"hi\"",  "a, b",   "tab\there",      "line\r\nbreak", "1" },
    { "007",             "",       "say ''hi''",     " blanks ",      "2" },
    { "lf\nonly",        "\"",     "x,y\"z",         "plain",         "" },
    { "",                "",       "",               "last",          "4" },
};
// clang-format on

} // namespace

using ImportedBack = Import;

TEST_F(ImportedBack, TheSuitesOwnDelimitedExportsImportBackToTheSameValues)
{
    openSurvey(QStringLiteral("source"));
    for (const QStringList& row : kRows) {
        FieldDictionary record;
        for (int f = 0; f < kFields.size(); ++f)
            record.Add(kFields.at(f), row.at(f));
        ASSERT_TRUE(survey->DataConnection()->AddRecord(record));
    }
    const QList<QStringList> inTable = storedValues(kFields);
    ASSERT_EQ(inTable, kRows);
    const QList<QStringList> inGrid = shownValues(kFields);

    // clang-format off
    const struct { const char* file; const char* separator; bool table; } exports[] = {
        { "table.csv",  ", ", true },   // the SQL stores' export of their table
        { "table.tsv",  "\t", true },
        { "grid.tsv",   "\t", false },  // the data view's TSV and TXT, and the file stores' export
        { "grid.csv",   ", ", false },  // the data view's CSV
        { "comma.csv",  ",",  false },
    };
    // clang-format on
    for (const auto& e : exports) {
        const QString name = QString::fromLatin1(e.file);
        if (e.table) {
            auto& wide = dynamic_cast<JetDataConnection&>(*survey->DataConnection());
            db_SaveQueryAsText(wide.connection(), QStringLiteral("SELECT * FROM Answers0 ORDER BY RecordId"),
                path(name), QString::fromLatin1(e.separator));
        } else {
            survey->DataConnection()->SaveAs(path(name), QString::fromLatin1(e.separator));
        }
        ASSERT_TRUE(QFileInfo::exists(path(name))) << e.file;
    }
    for (const auto& e : exports) {
        const QString name = QString::fromLatin1(e.file);
        SCOPED_TRACE(name.toStdString());
        openSurvey(QStringLiteral("into-") + name);
        prompts().clear();
        choose({ path(name) });
        ScriptedProgress progress;
        DBImport import(prompts(), importHooks);
        import.AddRecords(*survey, DBImport::FromFiles);
        EXPECT_EQ(storedValues(kFields), e.table ? inTable : inGrid);
        EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().at(0).text.toStdString();
    }
}
