// Response field names read back (question part, column-group part, sub-index) and the helper
// procedures on headings, field names, SQL literals, command lines and key=value tables.
#include "ModelTestSupport.h"
#include "model/QuestionX.h"
#include "model/ReadTableFromFile.h"

#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QDir>
#include <gtest/gtest.h>

using ModelTest::reportsOf;
using TestEnv::report;

namespace {

// A reported error number, or 0 for "nothing reported".
void expectReport(const QString& reports, const QString& procedure, int number, const QString& what)
{
    // A row with number 0 needs an empty channel, so it fails on a report from whatever source. A
    // row with another number needs the line of that procedure and number to be present, and
    // further lines beside it do not fail the test.
    if (number == 0)
        EXPECT_TRUE(reports.isEmpty()) << what.toStdString() << ": " << reports.toStdString();
    else
        EXPECT_TRUE(reports.contains(report(procedure, number))) << what.toStdString() << ": " << reports.toStdString();
}

// The base heading ends at the first "_" or "-". The table heading drops the last part when the
// name has exactly two "_": "Q5_A_3" gives "Q5_A", while "Q5_12" and "Q5_A_B_3" stay whole. In the
// "-" form it drops what follows the last "-". The sub-index is what follows the last "_", rounded
// to a whole number, and it is 0 when that part cannot be read.
TEST(FieldNames, AreReadBackIntoQuestionGroupAndSubIndex)
{
    // clang-format off
    const struct {
        const char* name; const char* base; const char* table; int sub; int reported;
    } cases[] = {
        { "Q5_A_3",        "Q5",          "Q5_A",          3,     0 },
        { "Q5_A",          "Q5",          "Q5_A",          0,     13 }, // a column letter is no number
        { "Q5-2",          "Q5",          "Q5",            0,     0 },  // older form: no "_", no index
        { "Q5_12",         "Q5",          "Q5_12",         12,    0 },
        { "Q5",            "Q5",          "Q5",            0,     0 },
        { "Q5_2",          "Q5",          "Q5_2",          2,     0 },
        { "Q5_A_B_3",      "Q5",          "Q5_A_B_3",      3,     0 },  // three "_": no group part
        { "Q5-A-3",        "Q5",          "Q5-A",          0,     0 },
        { "Q5Specified_2", "Q5Specified", "Q5Specified_2", 2,     0 },
        { "Q5LBL_2",       "Q5LBL",       "Q5LBL_2",       2,     0 },
        { "Q5Left_A_1",    "Q5Left",      "Q5Left_A",      1,     0 },
        { "Q5_2.5",        "Q5",          "Q5_2.5",        2,     0 },  // a half goes to the even one
        { "Q5_3.5",        "Q5",          "Q5_3.5",        4,     0 },
        { "Q5_32767",      "Q5",          "Q5_32767",      32767, 0 },
        { "Q5_32768",      "Q5",          "Q5_32768",      0,     6 },  // beyond 16 bits
        { "Q5_99999999999","Q5",          "Q5_99999999999",0,     6 },
        { "Q5_",           "Q5",          "Q5_",           0,     13 },
        { "Q5_x7",         "Q5",          "Q5_x7",         0,     13 },
        { "q5_a_3",        "q5",          "q5_a",          3,     0 },
        { "",              "",            "",              0,     0 },
    };
    // clang-format on
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(Question_BaseHeading(name), QString::fromUtf8(c.base)) << c.name;
        EXPECT_EQ(Question_TableHeading(name), QString::fromUtf8(c.table)) << c.name;
        // No row expects -1, so a 0 in the comparison comes from the call and not from this
        // starting value.
        int sub = -1;
        // Only the sub-index call runs inside reportsOf. The two heading calls above stay outside
        // it, so the number in the row speaks for Question_SubIndex alone.
        const QString reports = reportsOf([&] { sub = Question_SubIndex(name); });
        EXPECT_EQ(sub, c.sub) << c.name;
        expectReport(reports, QStringLiteral("Question_SubIndex"), c.reported, name);
    }
}

// Writing and reading must agree: "Q5_A" with 12 becomes "Q5_A_12", which reads back as index 12
// of base "Q5". The highest index here, 32767, is also the highest one the reader takes; the table
// above shows 32768 reported and read as 0.
TEST(FieldNames, IndexedNamesReadBackToTheirIndex)
{
    const struct {
        const char* name;
        int n;
        const char* indexed;
    } cases[] = {
        { "Q7", 3, "Q7_3" },
        { "Q5_A", 12, "Q5_A_12" },
        { "Q12a", 1, "Q12a_1" },
        { "Q5", 32767, "Q5_32767" },
    };
    for (const auto& c : cases) {
        const QString indexed = IndexedFieldName(QString::fromUtf8(c.name), c.n);
        EXPECT_EQ(indexed, QString::fromUtf8(c.indexed));
        EXPECT_EQ(Question_SubIndex(indexed), c.n) << c.indexed;
        // Compared with the base of the name without its index, not with a fixed text: adding an
        // index must not move a field to another question.
        EXPECT_EQ(Question_BaseHeading(indexed), Question_BaseHeading(QString::fromUtf8(c.name))) << c.indexed;
    }
}

// A numbered heading is made of ASCII digits, with or without letters after them, up to the very
// end of the text. FieldNameFromHeading does not use that rule: it puts the "Q" before a heading
// whose first character is an ASCII digit, so "12.1" is not numbered and still becomes "Q12.1".
TEST(Headings, ChecksAndConversions)
{
    // clang-format off
    const struct { const char* heading; bool numbered; bool flagged; const char* fieldName; } headings[] = {
        { "12",                true,   false, "Q12" },
        { "12a",               true,   false, "Q12a" },
        { "3B",                true,   false, "Q3B" },
        { "Q12",               false,   false, "Q12" },
        { "12.1",              false,   false, "Q12.1" },
        { "12 a",              false,   false, "Q12 a" },
        { "",                  false,   false, "" },
        { "12\n",              false,   false, "Q12\n" },  // the end of the text, not of a line
        { "a12",               false,   false, "a12" },
        { "\u0661\u0662",      false,   false, "\u0661\u0662" }, // digits of another script
        { "Age",               false,   false, "Age" },
        { "DuplicateHeading2", false,   true,  "DuplicateHeading2" },
        { "Untitled1",         false,   true,  "Untitled1" },
        { "5HeadingTooLong",   true,   true,  "Q5HeadingTooLong" },
        { "untitled",          false,   false, "untitled" },
    };
    // clang-format on
    for (const auto& h : headings) {
        const QString heading = QString::fromUtf8(h.heading);
        EXPECT_EQ(IsNumberedHeading(heading), h.numbered) << h.heading;
        // The two checks do not exclude each other: "5HeadingTooLong" is numbered and flagged at
        // once, so neither result can be derived from the other.
        EXPECT_EQ(IsFlaggedHeading(heading), h.flagged) << h.heading;
        EXPECT_EQ(FieldNameFromHeading(heading), QString::fromUtf8(h.fieldName)) << h.heading;
    }

    // One leading capital "Q" is taken off and no more, so "QQ" gives "Q". This undoes
    // FieldNameFromHeading for headings that begin with a digit. The heading "Q12" keeps its name
    // as a field name, yet comes back from here as "12".
    const struct {
        const char* destination;
        const char* heading;
    } destinations[] = { { "Q12", "12" }, { "QQ", "Q" }, { "q12", "q12" }, { "End", "End" }, { "", "" } };
    for (const auto& d : destinations)
        EXPECT_EQ(HeadingFromDestination(QString::fromUtf8(d.destination)), QString::fromUtf8(d.heading));
}

// Reserved names match as a whole and in their exact letter case, which differs from name to name:
// "time_submitted" is hidden and "TIME_SUBMITTED" is shown, while for "REMOTE_ADDR" it is the
// capitals that are hidden. "Specified" hides a field when the name ends with it, so
// "Q5Specified_2" is shown.
TEST(FieldNames, DisplayedFieldsLeaveOutReservedAndSpecifyFields)
{
    const struct {
        const char* name;
        bool displayed;
    } cases[] = {
        { "Q5", true },
        { "Q5Specified", false },
        { "Q3SideBySide", false },
        { "Q5specified", true }, // exact case
        { "remote_addr", true },
        { "REMOTE_ADDR", false },
        { "time_submitted", false },
        { "TIME_SUBMITTED", true },
        { "ZZZZZZOK", false },
        { "HTTP_USER_AGENT", false },
        { "EMAIL_ADDRESS_RECEIVED_FROM", false },
        { "TEXT_EMAIL_VALIDATION_ERRORS", false },
        { "Q5Specified_2", true },
        { "", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDisplayedQuestion(QString::fromUtf8(c.name)), c.displayed) << c.name;
}

// Every mark is doubled on its own, also when it stands beside another: two apostrophes become
// four, and three different marks become six. Text that is already escaped would be doubled again,
// so a value must go through this function once.
TEST(SqlLiterals, QuotesAndAccentsBecomeTwoApostrophes)
{
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        { "it's `a\u00B4b", "it''s ''a''b" },
        { "''", "''''" },
        { "\u00B4`'", "''''''" },
        { "plain", "plain" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeSqlQuotes(QString::fromUtf8(c.text)), QString::fromUtf8(c.escaped)) << c.text;
}

// A value is cleared when the whole of it is a placeholder: "%Q" at the start, "%" at the end and
// at least one character between, as in "%Q5%". Text after the closing "%" keeps the value as it
// is.
TEST(PipedValues, UnreplacedPlaceholdersAreCleared)
{
    const struct {
        const char* value;
        const char* result;
    } cases[] = {
        { "%Q5%", "" },
        { "%Q5_2%", "" },
        { "%Q5LBL_2%", "" },
        { "%Q%", "%Q%" }, // three characters
        { "%q5%", "%q5%" }, // lower-case q
        { "%Q5", "%Q5" },
        { "%Q5% and more", "%Q5% and more" },
        { "Blue", "Blue" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClearPipedPlaceholder(QString::fromUtf8(c.value)), QString::fromUtf8(c.result)) << c.value;
}

TEST(CommandLines, ItemsAreSplitOutsideQuotes)
{
    // The comma inside the second label must not split it. Positions for ItemsFromString count
    // from 1 and indexOf counts from 0, hence the 1 added in the first row: the opening quote has
    // index 15, so start is 16.
    const QString multitext = QStringLiteral("^GET MULTITEXT \"Other\", \"Else, please say\"");
    // clang-format off
    const struct {
        // The start position goes in and comes back moved. After an item it steps over the item
        // and one separator, even when no separator follows: in "a,,b" it goes 1, 3, 4, 6. The
        // reading stops once it lies beyond the text, which is why "a," gives no empty last item.
        QString text; QString separator; int start; QStringList items; int end; int reported;
    } cases[] = {
        { multitext, ", ", int(multitext.indexOf(u'"')) + 1, { "Other", "Else, please say" },
          int(multitext.size()) + 3, 0 },
        { "a,,b", ",", 1, { "a", "", "b" }, 6, 0 },
        { "a,", ",", 1, { "a" }, 3, 0 },
        { "\"x,y\",z", ",", 1, { "x,y", "z" }, 9, 0 },
        { "a,b,c", ",", 3, { "b", "c" }, 7, 0 },
        { "abc", ",", 4, {}, 4, 0 },            // start beyond the end: unchanged
        { "abc", ",", 50, {}, 50, 0 },
        { "", ",", 1, {}, 1, 0 },
        { "a,b", "", 1, {}, 1, 5 },              // an empty separator would never move on
        { "a,b", ",", 0, {}, 0, 5 },
    };
    // clang-format on
    for (const auto& c : cases) {
        int start = c.start;
        // Filled beforehand, so that a row expecting an empty list shows that the call returned
        // one.
        QStringList items { QStringLiteral("not called") };
        const QString reports = reportsOf([&] { items = ItemsFromString(c.text, c.separator, start); });
        EXPECT_EQ(items, c.items) << c.text.toStdString();
        EXPECT_EQ(start, c.end) << c.text.toStdString();
        expectReport(reports, QStringLiteral("ItemsFromString"), c.reported, c.text);
    }
}

TEST(KeyValueTables, ReadingStopsAtARepeatedKey)
{
    // The entries before the repeated key stay in the table. The folder macro has to be a string
    // literal, because it is joined to the file name at compile time.
    TextDictionary table;
    const QString reports
        = reportsOf([&] { table = ReadTableFromFile(QStringLiteral(QUORVEX_TEST_DATA_DIR "/repeated-key.txt")); });
    EXPECT_EQ(table.Keys(), (QStringList { "a", "b" }));
    EXPECT_EQ(table.Items(), (QStringList { "1", "" }));
    EXPECT_TRUE(reports.contains(report(QStringLiteral("ReadTableFromFile"), 457))) << reports.toStdString();
}

// Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so the "caf\xe9"
// row tells the two encodings apart. The space after "\x80" also ends the escape; a 5 directly
// behind it would be read as part of the number. Empty lines make no entry, but "=v" makes one
// with an empty key.
TEST(KeyValueTables, LinesAreSplitAtTheFirstEqualsSignInWindows1252)
{
    // clang-format off
    const struct { QByteArray bytes; QStringList keys; QStringList items; } cases[] = {
        { "a=1\nb=2", { "a", "b" }, { "1", "2" } },                        // LF only, no final line end
        { "a=b=c\r\n", { "a" }, { "b=c" } },
        { " k = v \r\n", { " k " }, { " v " } },                           // nothing trimmed
        { "k=\r\n=v\r\n", { "k", "" }, { "", "v" } },
        { "caf\xe9=\x80 5\r\n", { "caf\u00e9" }, { "\u20ac 5" } },
        { "\r\n\r\n", {}, {} },
        { "", {}, {} },
        { "A=1\r\na=2\r\n", { "A", "a" }, { "1", "2" } },                  // keys compare exactly
    };
    // clang-format on
    for (const auto& c : cases) {
        const QString reports = reportsOf([&] {
            const TextDictionary table = ReadTableFromBytes(c.bytes);
            EXPECT_EQ(table.Keys(), c.keys) << c.bytes.toStdString();
            EXPECT_EQ(table.Items(), c.items) << c.bytes.toStdString();
        });
        EXPECT_TRUE(reports.isEmpty()) << reports.toStdString();
    }
}

TEST(KeyValueTables, AMissingFileGivesAnEmptyTable)
{
    TextDictionary table;
    const QString reports = reportsOf([&] { table = ReadTableFromFile(TestEnv::root() + "/no such table.txt"); });
    EXPECT_EQ(table.Count(), 0);
    EXPECT_TRUE(reports.contains(report(QStringLiteral("ReadTableFromFile"), 53))) << reports.toStdString();

    // A folder exists but cannot be read as a file. The test asks for a report by the procedure
    // and leaves its number open.
    const QString folder = TestEnv::freshDir(QStringLiteral("table-folder"));
    const QString reports2 = reportsOf([&] { table = ReadTableFromFile(folder); });
    EXPECT_EQ(table.Count(), 0);
    EXPECT_TRUE(reports2.contains(QStringLiteral("ReadTableFromFile"))) << reports2.toStdString();
}

} // namespace
