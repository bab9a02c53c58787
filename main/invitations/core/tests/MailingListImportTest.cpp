// The mailing list filled from and thinned by files: small text files into the list's rows and
// the invitation's changed flag, exclusion by one column, Cancel in the progress window, and
// worksheets given cell by cell.
#include "invitations/core/MailingListImport.h"
#include "host/GridStore.h"
#include "host/ScriptedProgress.h"
#include "host/ScriptedPrompter.h"
#include "invitations/core/InvitationLists.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// The invitation's own list with its six columns and the rows given ("a|b|c" each).
GridStore ownList(const QStringList& rows = {})
{
    // Row 0 holds the headers and is marked fixed, so data starts at row 1 here and in the helpers
    // and checks below.
    GridStore list;
    const QStringList headers = Invite_OwnListHeaders();
    list.resize(1, int(headers.size()));
    list.setFixedRows(1);
    list.setRowTexts(0, 0, headers);
    for (const QString& row : rows) {
        list.resize(list.rows() + 1, list.cols());
        list.setRowTexts(list.rows() - 1, 0, row.split(u'|'));
    }
    return list;
}

// Maps header text to column index from row 0, the form in which the importer's constructor takes
// the columns. Were a header to stand twice, the later column would replace the earlier.
QHash<QString, int> columnsOf(const GridStore& list)
{
    QHash<QString, int> columns;
    for (int c = 0; c < list.cols(); ++c)
        columns.insert(list.text(0, c), c);
    return columns;
}

// The data rows, each as its cells joined by "|".
QStringList rowsOf(const GridStore& list)
{
    QStringList rows;
    // Starting after the header makes a list without data come back as an empty string list, which
    // is what the cases that add nothing compare with.
    for (int r = 1; r < list.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < list.cols(); ++c)
            cells << list.text(r, c);
        rows << cells.join(u'|');
    }
    return rows;
}

// The mapping the dialog proposes, confirmed at once.
MailingListImportServices guessedMapping(QStringList* fileFieldsSeen = nullptr)
{
    MailingListImportServices services;
    // The pointer is captured by value, so the string list it points to must live until the import
    // has run. When given, it receives the file's field names as the importer passed them.
    services.mapFields = [fileFieldsSeen](const QStringList& from, const QStringList& to) {
        if (fileFieldsSeen)
            *fileFieldsSeen = from;
        // A filled optional stands for a confirmed dialog. The argument order differs:
        // AutoMapFields takes the file's fields first, while MappedFields takes the list's columns
        // first, followed by the guess.
        return std::optional<FieldMapping>(MappedFields(to, AutoMapFields(from, to)));
    };
    return services;
}

// Takes bytes rather than text so that a case decides its own encoding, byte-order mark and line
// ends. The extension in the name matters too, because the importer refuses ones it does not know.
QString fixture(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(TestEnv::freshDir(QStringLiteral("lists"))).filePath(name);
    TestEnv::writeBytes(path, bytes);
    return path;
}

// One import that adds rows to a list holding headers alone.
struct TextCase {
    const char* what;
    const char* file;
    QByteArray bytes;
    QStringList rows; // the list's data rows afterwards
    // What Import must return. It is independent of the message: a file with one line left out
    // still returns true if other lines came in.
    bool changed;
    QString message; // part of the one message shown; empty: no message
};

TEST(MailingListImport, TextFilesGiveTheseRowsAndChangedFlags)
{
    // The two leading empty cells are list columns that no file field maps to. "friend" is missing
    // because Note has no counterpart in the list, and the comma in "Ann, Jr" survives because
    // tabs part the fields here.
    const QString tsvFour = QStringLiteral("||a@x.org|Ann, Jr|Lee|1");
    const std::vector<TextCase> cases = {
        { "four tabs on the first two lines: tab-separated", "four.txt",
            "Email\tFirst\tLast\tNote\tPhone\na@x.org\tAnn, Jr\tLee\tfriend\t1\n", { tsvFour }, true, {} },
        { "three tabs: comma-separated, so the comma splits the line", "three.txt",
            "Email\tFirst\tLast\tPhone\na@x.org\tAnn, Jr\tLee\t1\nb@x.org\tBo\tLi\t2\n", { "||b@x.org|Bo|Li|2" }, true,
            "Mismatched Headers in " },
        { "a quoted comma, a tab inside quotes, two apostrophes", "q.csv",
            "Email,First,Last\n\"a@x.org\",\"Lee, Ann\",x\nb@x.org,\"Bo\tMa\",Li\nc@x.org,Cy ''C'',Do\n",
            { "||a@x.org|Lee, Ann|x|", "||b@x.org|Bo Ma|Li|", "||c@x.org|Cy \"C\"|Do|" }, true, {} },
        { "a double quote written twice inside quotes is one, blanks around the quotes passed over", "jack.csv",
            "Email,First,Last\na@x.org,\"John \"\"Jack\"\"\",Lee\nb@x.org, \"Lee, \"\"Bo\"\"\" ,\"\"\"\"\n",
            { "||a@x.org|John \"Jack\"|Lee|", "||b@x.org|Lee, \"Bo\"|\"|" }, true, {} },
        { "the same tab-separated", "jack.tsv", "Email\tFirst\tLast\na@x.org\t\"John \"\"Jack\"\"\"\tLee\n",
            { "||a@x.org|John \"Jack\"|Lee|" }, true, {} },
        { "a quoted line break after doubled quotes", "jackbreak.csv",
            "Email,First,Last\na@x.org,\"John \"\"Jack\"\"\nJr\",Lee\nb@x.org,Bo,Li\n",
            { "||a@x.org|John \"Jack\"    Jr|Lee|", "||b@x.org|Bo|Li|" }, true, {} },
        { "short lines joined with four blanks, trimmed after a separator", "join.csv",
            "Email,First,Last\na@x.org,Ann\nMarie,Lee\nb@x.org,\nBo,Li\n",
            { "||a@x.org|Ann    Marie|Lee|", "||b@x.org|Bo|Li|" }, true, {} },
        { "a quoted line break: the quotes go on over it, so the fields after it stay apart", "break.csv",
            "Email,First,Last\na@x.org,\"Ann\nMarie\",Lee\nb@x.org,Bo,Li\n",
            { "||a@x.org|Ann    Marie|Lee|", "||b@x.org|Bo|Li|" }, true, {} },
        { "a line with too many fields is left out and named, later lines come in", "long.csv",
            "Email,First,Last\na@x.org,Ann,Lee\nb@x.org,Bo,Li,extra\nc@x.org,Cy,Do\n",
            { "||a@x.org|Ann|Lee|", "||c@x.org|Cy|Do|" }, true, "left out: 3." },
        { "a last record short of fields is added and named", "short.csv",
            "Email,First,Last\na@x.org,Ann,Lee\nb@x.org,Bo", { "||a@x.org|Ann|Lee|", "||b@x.org|Bo||" }, true,
            "from line 3 of short.csv" },
        { "CR LF and LF ends, a lone CR dropped, no end after the last line", "ends.csv",
            "Email,First,Last\r\na@x.org,An\rn,Lee\nb@x.org,Bo,Li", { "||a@x.org|Ann|Lee|", "||b@x.org|Bo|Li|" }, true,
            {} },
        { "UTF-8 with a byte-order mark", "bom.csv",
            "\xEF\xBB\xBF"
            "Email,First\na@x.org,Ren\xC3\xA9\n",
            { QStringLiteral("||a@x.org|René||") }, true, {} },
        { "UTF-8 without a mark", "utf8.csv", "Email,First\na@x.org,Ren\xC3\xA9\n",
            { QStringLiteral("||a@x.org|René||") }, true, {} },
        { "Windows-1252", "ansi.csv", "Email,First\na@x.org,Ren\xE9\n", { QStringLiteral("||a@x.org|René||") }, true,
            {} },
        { "a record whose mapped fields are all empty adds a row", "empty.csv", "Email,First,Last\n,,\n", { "|||||" },
            true, {} },
        { "a mapped name twice in the header: told, nothing added", "twice.csv",
            "Email,First,Email\na@x.org,Ann,b@x.org\n", {}, false, "\"Email\" stands more than once" },
        { "a header alone adds nothing", "header.csv", "Email,First,Last\n", {}, false, {} },
        { "an empty file has no fields", "nothing.csv", "", {}, false, "No Fields found" },
        { "an unknown extension", "list.doc", "Email\na@x.org\n", {}, false, "Unknown File Type" },
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompter prompts;
        GridStore list = ownList();
        // The importer works on the caller's list, so the result is read from the same object
        // afterwards.
        MailingListImport import(prompts, list, columnsOf(list), guessedMapping());
        const QString path = fixture(QString::fromLatin1(c.file), c.bytes);
        // The second argument chooses the direction: false adds the file's rows, true removes the
        // rows that match it.
        EXPECT_EQ(import.Import(path, false), c.changed);
        EXPECT_EQ(rowsOf(list), c.rows);
        if (c.message.isEmpty()) {
            // A silent import is required as well, not just the right rows. value(0) gives a
            // default message when there is none, so the failure text can be built either way.
            EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().value(0).text.toStdString();
        } else {
            // Guards the at(0) below, which needs an entry. A failed ASSERT leaves the whole test,
            // so later cases do not run.
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_TRUE(prompts.messages().at(0).text.contains(c.message))
                << prompts.messages().at(0).text.toStdString();
        }
    }
}

TEST(MailingListImport, TheMismatchMessageNamesTheFileAndEveryLineLeftOut)
{
    ScriptedPrompter prompts;
    GridStore list = ownList();
    MailingListImport import(prompts, list, columnsOf(list), guessedMapping());
    const QString path = fixture(
        QStringLiteral("l.csv"), "Email,First\na@x.org,Ann,1\nb@x.org\n,Bo,2\nc@x.org,Cy\nd@x.org,Di,3\ne@x.org\n");
    EXPECT_TRUE(import.Import(path, false));
    EXPECT_EQ(rowsOf(list), QStringList { "||c@x.org|Cy||" } << "||e@x.org|||");
    ASSERT_EQ(prompts.messages().size(), 1);
    const PromptMessage& m = prompts.messages().at(0);
    EXPECT_EQ(m.title, QStringLiteral("Import to Invites"));
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Mismatched Headers in ") + QDir::toNativeSeparators(path)));
    EXPECT_TRUE(m.text.contains(QStringLiteral("left out: 2, 3-4, 6."))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("from line 7 of l.csv"))) << m.text.toStdString();
}

TEST(MailingListImport, TheMappingDecidesTheColumnsAndCancelOrNothingMappedAddsNothing)
{
    // "Mail" and "Given" are the file's own names, so the rows depend on the mapping returned and
    // not on equal headers.
    const QByteArray bytes = "Mail,Given\na@x.org,Ann\n";
    {
        // The user puts "Given" into Last Name and leaves "Mail" out.
        ScriptedPrompter prompts;
        GridStore list = ownList();
        MailingListImportServices services;
        QStringList offered;
        services.mapFields = [&](const QStringList& from, const QStringList& to) {
            // Kept for the order check further down: the columns went in as a hash, which has no
            // order, yet the dialog must be offered them in list order.
            offered = to;
            EXPECT_EQ(from, (QStringList { "Mail", "Given" }));
            // The file's field comes first in a pair and the list's column second.
            return std::optional<FieldMapping>(FieldMapping { { "Given", "Last Name" } });
        };
        MailingListImport import(prompts, list, columnsOf(list), services);
        EXPECT_TRUE(import.Import(fixture(QStringLiteral("m.csv"), bytes), false));
        EXPECT_EQ(offered, Invite_OwnListHeaders());
        // "Ann" stands in the fifth cell, Last Name. The address is absent because a field without
        // a mapping is dropped.
        EXPECT_EQ(rowsOf(list), QStringList { "||||Ann|" });
    }
    for (const bool cancel : { true, false }) {
        ScriptedPrompter prompts;
        GridStore list = ownList();
        MailingListImportServices services;
        services.mapFields = [&](const QStringList&, const QStringList&) {
            // An empty optional means the dialog was cancelled; an empty mapping means it was
            // confirmed with nothing chosen. Both add nothing and return false, but the first
            // stays silent while the second is told to the user.
            return cancel ? std::nullopt : std::optional<FieldMapping>(FieldMapping {});
        };
        MailingListImport import(prompts, list, columnsOf(list), services);
        EXPECT_FALSE(import.Import(fixture(QStringLiteral("m.csv"), bytes), false));
        EXPECT_TRUE(rowsOf(list).isEmpty());
        if (cancel) {
            EXPECT_TRUE(prompts.messages().isEmpty());
        } else {
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_EQ(prompts.messages().at(0).text, QStringLiteral("No Import fields have been selected"));
            EXPECT_EQ(prompts.messages().at(0).title, QStringLiteral("Survey Invites"));
        }
    }
}

TEST(MailingListImport, ExclusionRemovesEveryRowOfAValueInAnyLetterCase)
{
    // Rows 1, 3 and 4 share one address in three spellings, while the fourth has another first
    // name. That lets the cases tell apart which field was compared.
    const QStringList rows = { "0|1|Ann@X.org|Ann||", "0|2|b@x.org|Bo||", "0|3|ann@x.org|Ann||", "0|4|ANN@x.ORG|A||" };
    struct Case {
        const char* what;
        QByteArray bytes;
        int choice; // the exclude field's position in the list shown; 0 cancels
        QStringList left;
        bool changed;
    };
    // Choice 2 compares First Name: "ann" removes the two rows named Ann and leaves the row named
    // A, although its address matches theirs. In the "no match" case the file's "Ann" has no
    // effect, because the address was picked and just that field counts.
    const std::vector<Case> cases = {
        { "a value in three rows", "Email,First\nann@x.org,Zed\n", 1, { "0|2|b@x.org|Bo||" }, true },
        { "no match", "Email,First\nzed@x.org,Ann\n", 1, rows, false },
        { "by the other field", "Email,First\nq@x.org,ann\n", 2, { "0|2|b@x.org|Bo||", "0|4|ANN@x.ORG|A||" }, true },
        { "Cancel at the field", "Email,First\nann@x.org,Zed\n", 0, rows, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompter prompts;
        ScriptedProgress progress;
        // Must be queued before Import, since the question is asked and answered during that call.
        prompts.queueChoice(c.choice);
        GridStore list = ownList(rows);
        MailingListImport import(prompts, list, columnsOf(list), guessedMapping());
        EXPECT_EQ(import.Import(fixture(QStringLiteral("ex.csv"), c.bytes), true), c.changed);
        EXPECT_EQ(rowsOf(list), c.left);
        ASSERT_EQ(prompts.lists().size(), 1);
        EXPECT_EQ(prompts.lists().at(0).title, QStringLiteral("Exclude Field"));
        // The choices carry the list's column names, not the file's: the file says "First", the
        // user sees "First Name". Columns without a mapped field are not offered.
        EXPECT_EQ(prompts.lists().at(0).choices, (QStringList { "Email", "First Name" }));
        // The window must be gone on the way out, whether rows were removed, nothing matched or
        // the user cancelled.
        EXPECT_FALSE(progress.visible());
    }
}

TEST(MailingListImport, CancelInTheProgressWindowKeepsTheRowsAdded)
{
    // Thirty records, well beyond the ten after which Cancel comes, so stopping early shows in the
    // row count.
    QByteArray bytes = "Email,First\n";
    for (int i = 1; i <= 30; ++i)
        bytes += "p" + QByteArray::number(i) + "@x.org,P\n";
    ScriptedPrompter prompts;
    // Not passed to the importer, yet it steers the import, so it has to exist before Import is
    // called and live through it.
    ScriptedProgress progress;
    progress.cancelAfter(10);
    GridStore list = ownList();
    MailingListImport import(prompts, list, columnsOf(list), guessedMapping());
    // Cancel stops the import without undoing it. Ten rows were added, so the list did change and
    // the caller must learn of it.
    EXPECT_TRUE(import.Import(fixture(QStringLiteral("long.csv"), bytes), false));
    // The header plus the ten records taken before Cancel; the last of them is p10 in row 10.
    EXPECT_EQ(list.rows(), 11);
    EXPECT_EQ(list.text(10, 2), QStringLiteral("p10@x.org"));
    ASSERT_EQ(progress.openings().size(), 1);
    EXPECT_EQ(progress.openings().at(0).title, QStringLiteral("Importing Mailing List"));
    EXPECT_TRUE(progress.openings().at(0).allowCancel);
    EXPECT_FALSE(progress.visible());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST(MailingListImport, AFileThatCannotBeReadIsNamedWithTheReason)
{
    ScriptedPrompter prompts;
    GridStore list = ownList();
    MailingListImport import(prompts, list, columnsOf(list), guessedMapping());
    const QString folder = TestEnv::freshDir(QStringLiteral("lists"));
    // A folder named as a list cannot be read as one.
    const QString path = QDir(folder).filePath(QStringLiteral("dir.csv"));
    // The path exists and its extension is a known one, so the import gets past those checks and
    // fails at reading.
    QDir().mkpath(path);
    EXPECT_FALSE(import.Import(path, false));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(
        prompts.messages().at(0).text.startsWith(QDir::toNativeSeparators(path) + QStringLiteral(" cannot be read: ")))
        << prompts.messages().at(0).text.toStdString();
    EXPECT_TRUE(rowsOf(list).isEmpty());
}

// A worksheet held as cells.
struct Sheet {
    // Keyed by row, then column, both counted from 1. The map's order is what cellsView relies on
    // to list the rows.
    std::map<std::pair<int, int>, QString> cells;
    WorksheetCells cellsView() const
    {
        WorksheetCells view;
        // The function keeps a pointer to this Sheet, so the sheet must outlive the view and stay
        // where it is. A cell that was not set reads as an empty string.
        view.text = [this](int row, int column) {
            const auto it = cells.find({ row, column });
            return it == cells.end() ? QString() : it->second;
        };
        // Cells come sorted by row, so comparing with the last entry is enough to keep a row from
        // being listed twice: cells (2,1), (2,3) and (4,1) give 2, 4.
        for (const auto& [at, value] : cells)
            if (view.usedRows.empty() || view.usedRows.back() != at.first)
                view.usedRows.push_back(at.first);
        return view;
    }
};

TEST(MailingListImport, AWorksheetIsReadToItsLastRowWithValuesAsTheyStand)
{
    Sheet sheet;
    sheet.cells[{ 1, 1 }] = "Email";
    sheet.cells[{ 1, 3 }] = "First";
    // Placed far to the right to show where the header row stops being read: neither this field
    // nor its values reach the list.
    sheet.cells[{ 1, 101 }] = "Phone";
    int row = 2;
    for (int n = 1; n <= 14; ++n) {
        sheet.cells[{ row, 1 }] = QStringLiteral("p%1@x.org").arg(n);
        sheet.cells[{ row, 3 }] = QStringLiteral("  P%1 ").arg(n);
        sheet.cells[{ row, 101 }] = QStringLiteral("5");
        // Records land in rows 2, 4 and so on to 28, so an import that took an empty row for the
        // end would stop after p1.
        row += 2; // an empty row after every row: twelve and more empty rows in all
    }
    ScriptedPrompter prompts;
    GridStore list = ownList();
    QStringList offered;
    MailingListImport import(prompts, list, columnsOf(list), guessedMapping(&offered));
    import.ImportWorksheet(sheet.cellsView(), QStringLiteral("s.xlsx"), false);
    // The empty header in column 2 neither ends the search nor counts as a field; "First" in
    // column 3 is still found.
    EXPECT_EQ(offered, (QStringList { "Email", "First" }));
    ASSERT_EQ(list.rows(), 15);
    // The blanks around the value stay, so a worksheet cell is not trimmed.
    EXPECT_EQ(list.text(1, 3), QStringLiteral("  P1 "));
    // Sheet row 28 became list row 14: the empty rows between added nothing.
    EXPECT_EQ(list.text(14, 2), QStringLiteral("p14@x.org"));
    EXPECT_EQ(list.text(14, 5), QString());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST(MailingListImport, AWorksheetExcludesByTheFieldPicked)
{
    Sheet sheet;
    sheet.cells[{ 1, 1 }] = "Email";
    sheet.cells[{ 2, 1 }] = "B@x.org";
    sheet.cells[{ 40, 1 }] = "c@X.org";
    ScriptedPrompter prompts;
    ScriptedProgress progress;
    prompts.queueChoice(1);
    GridStore list = ownList({ "0|1|a@x.org|||", "0|2|b@x.org|||", "0|3|c@x.org|||", "0|4|B@X.ORG|||" });
    MailingListImport import(prompts, list, columnsOf(list), guessedMapping());
    import.ImportWorksheet(sheet.cellsView(), QStringLiteral("s.xlsx"), true);
    EXPECT_EQ(rowsOf(list), QStringList { "0|1|a@x.org|||" });
    EXPECT_FALSE(progress.visible());
}

TEST(MailingListImport, AWorksheetWithoutHeadersOrWithOneTwiceAddsNothing)
{
    struct Case {
        const char* what;
        std::map<std::pair<int, int>, QString> cells;
        QString message;
    };
    // In the first case row 1 has no cells, and row 2 must not be taken for the header in its
    // place. In the second the same name in two columns leaves it open which one is meant, so the
    // import stops before adding the data row.
    const std::vector<Case> cases = {
        { "an empty first row", { { { 2, 1 }, "a@x.org" } }, "No Fields found" },
        { "one header twice", { { { 1, 1 }, "Email" }, { { 1, 2 }, "Email" }, { { 2, 1 }, "a@x.org" } },
            "\"Email\" stands more than once" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompter prompts;
        GridStore list = ownList();
        MailingListImport import(prompts, list, columnsOf(list), guessedMapping());
        Sheet sheet { c.cells };
        import.ImportWorksheet(sheet.cellsView(), QStringLiteral("s.xls"), false);
        // Just the header row is left: neither case may add a row before it gives up.
        EXPECT_EQ(list.rows(), 1);
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(prompts.messages().at(0).text.contains(c.message)) << prompts.messages().at(0).text.toStdString();
    }
}

} // namespace
