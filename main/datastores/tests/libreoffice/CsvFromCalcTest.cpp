// A comma-separated file that LibreOffice Calc wrote, of the same values the suite's own exports
// carry (quotes, commas, tabs, line breaks, leading zeros, apostrophe pairs, empty cells),
// imported into a response database: every record comes back equal. Calc reads the suite's
// export with every column as text (so "007" stays text) and writes its own CSV, quoting by its
// own rules (it leaves blanks at a value's ends unquoted, and the import trims unquoted values,
// so no such value is among these). Skips where LibreOffice is not installed.
#include "../ImportTestSupport.h"

#include "host/ScriptedProgress.h"
#include "testsupport/OfficeConvert.h"

#include <QFileInfo>

TEST_F(Import, ACsvWrittenByCalcFromTheSameValuesImportsEqual)
{
    if (TestEnv::sofficePath().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    // clang-format off
    const QList<QStringList> rows = {
        { "He said \"hi\"",  "a, b",   "tab\there",      "line\nbreak",   "1" },
        { "007",             "",       "say ''hi''",     "in between",    "2" },
        { "two\nline\nbreaks", "\"",   "x,y\"z",         "plain",         "" },
        { "",                "",       "",               "last",          "4" },
    };
    // clang-format on
    const QStringList fields = { "Q1", "Q2", "Q3", "Q7", "Q5" };
    openSurvey(QStringLiteral("source"));
    for (const QStringList& row : rows) {
        FieldDictionary record;
        for (int f = 0; f < fields.size(); ++f)
            record.Add(fields.at(f), row.at(f));
        ASSERT_TRUE(survey->DataConnection()->AddRecord(record));
    }
    const QList<QStringList> expected = shownValues(fields); // what the export wrote
    survey->DataConnection()->SaveAs(path(QStringLiteral("suite.csv")), QStringLiteral(","));

    // Calc opens it (comma, double quote, Windows-1252, from line 1, the five columns as text) and
    // saves it as CSV of its own (comma, double quote, UTF-8).
    const QString out = TestEnv::freshDir(QStringLiteral("calc"));
    QString log;
    const QString calc = TestEnv::convertWithOffice(path(QStringLiteral("suite.csv")),
        QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), out, &log,
        QStringLiteral("CSV:44,34,1,1,1/2/2/2/3/2/4/2/5/2"));
    ASSERT_FALSE(calc.isEmpty()) << log.toStdString();
    const QByteArray written = TestEnv::readBytes(calc);
    ASSERT_TRUE(written.contains("\"He said \"\"hi\"\"\"")) << written.toStdString();

    openSurvey(QStringLiteral("from-calc"));
    choose({ calc });
    ScriptedProgress progress;
    DBImport import(prompts(), importHooks);
    import.AddRecords(*survey, DBImport::FromFiles);
    EXPECT_EQ(storedValues(fields), expected) << written.toStdString();
    EXPECT_TRUE(prompts().messages().isEmpty());
}
