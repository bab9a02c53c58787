// Records from files in the invitation window: a text file through the mapping dialog into the
// list shown, exclusion, an unknown kind of file, and worksheets of workbooks made by LibreOffice
// (.xlsx and .xls, tests/data/people.*, converted by LibreOffice from a flat spreadsheet) and by
// the program's own workbook, picked by name.
#include "InvitationTestSupport.h"
#include "host/GridStore.h"
#include "host/gui/Grid.h"
#include "invitations/MapFieldNames.h"
#include "platform/VLMExcel.h"
#include "platform/tests/DialogTestSupport.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using InvitationTest::InvitationFixture;

class InvitationImport : public InvitationFixture {
protected:
    // The mapping dialog's guess, confirmed with OK as soon as it shows; the file columns it
    // offered are kept.
    void confirmMapping()
    {
        DialogTest::whenModal([this](QWidget* w) {
            auto* dialog = qobject_cast<MapFieldNames*>(w);
            ASSERT_NE(dialog, nullptr);
            mappedFrom.clear();
            for (int row = 1; row < dialog->fg().Rows(); ++row)
                mappedFrom << dialog->fg().TextMatrix(row, 1);
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
    }

    // The list's data rows as the grid holds them, and the rows its view shows.
    static QStringList rows(InvitationManager& w)
    {
        QStringList out;
        Grid& grid = w.list().grid();
        for (int r = 1; r < grid.Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.Cols(); ++c)
                cells << grid.TextMatrix(r, c);
            out << cells.join(u'|');
        }
        EXPECT_EQ(grid.view()->model()->rowCount(), out.size());
        return out;
    }

    QStringList mappedFrom;
};

TEST_F(InvitationImport, ATextFileAddsRowsThatAnotherFileExcludes)
{
    InvitationManager* w = ownList();
    ASSERT_NE(w, nullptr);
    w->Invitation.IsDirty = false;
    confirmMapping();
    w->list().ImportFile(
        file(QStringLiteral("list.csv"), "Email,First Name,Note\na@x.org,Ann,x\nb@x.org,Bo,y\nA@X.ORG,Al,z\n"), false);
    EXPECT_EQ(rows(*w), (QStringList { "||a@x.org|Ann||", "||b@x.org|Bo||", "||A@X.ORG|Al||" }));
    EXPECT_TRUE(w->Invitation.IsDirty);
    w->show();
    DialogTest::screenshot(*w, QStringLiteral("InvitationImportList.png"));

    w->Invitation.IsDirty = false;
    confirmMapping();
    prompts.queueChoice(1);
    w->list().ImportFile(file(QStringLiteral("gone.tsv"), "Email\nzed@x.org\n"), true);
    EXPECT_EQ(rows(*w).size(), 3);
    EXPECT_FALSE(w->Invitation.IsDirty);

    confirmMapping();
    prompts.queueChoice(1);
    w->list().ImportFile(file(QStringLiteral("gone.tsv"), "Email\na@x.org\n"), true);
    EXPECT_EQ(rows(*w), (QStringList { "||b@x.org|Bo||" }));
    EXPECT_TRUE(w->Invitation.IsDirty);
    EXPECT_EQ(prompts.lists().last().title, QStringLiteral("Exclude Field"));

    w->Invitation.IsDirty = false;
    prompts.clear();
    w->list().ImportFile(file(QStringLiteral("list.doc"), "Email\nc@x.org\n"), false);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().at(0).text, QStringLiteral("Unknown File Type"));
    EXPECT_EQ(rows(*w).size(), 1);
    EXPECT_FALSE(w->Invitation.IsDirty);
}

TEST_F(InvitationImport, TheFileIsAskedForAmongTextFilesAndWorkbooksAndCancelChangesNothing)
{
    InvitationManager* w = ownList();
    ASSERT_NE(w, nullptr);
    w->Invitation.IsDirty = false;
    QStringList filters;
    QString title;
    DialogTest::whenModal([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        title = files->windowTitle();
        filters = files->nameFilters();
        files->reject();
    });
    w->list().CmdAddFromFile();
    EXPECT_EQ(title, QStringLiteral("Select File"));
    EXPECT_EQ(filters,
        (QStringList { "Tab-Separated Values (*.tsv *.txt)", "Comma-Separated Values (*.csv)",
            "Text Files (*.txt *.asc)", "Microsoft Excel (*.xls)", "Microsoft Excel Workbooks (*.xlsx)",
            "All Files (*)" }));
    EXPECT_TRUE(rows(*w).isEmpty());
    EXPECT_FALSE(w->Invitation.IsDirty);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(InvitationImport, AWorksheetPickedByNameFromWorkbooksOfLibreOffice)
{
    // What the workbook reader makes of a cell: LibreOffice writes a truth value as the number 1
    // with a format; an .xls date comes as its ISO text, and a formula gives its computed value
    // in both kinds.
    struct Book {
        const char* name;
        QString first;
        QString second;
    };
    const std::vector<Book> books = {
        { "people.xlsx", "|1234567890|a@x.org|  Ann  |46082|5", "|42|b@x.org|Bo|Li|1" },
        { "people.xls", "|1234567890|a@x.org|  Ann  |2026-03-01|5", "|42|b@x.org|Bo|Li|1" },
    };
    for (const Book& book : books) {
        const char* name = book.name;
        SCOPED_TRACE(name);
        InvitationManager* w = ownList();
        ASSERT_NE(w, nullptr);
        prompts.clear();
        prompts.queueChoice(2);
        confirmMapping();
        w->list().ImportFile(QStringLiteral(QUORVEX_TEST_DATA_DIR "/") + QLatin1String(name), false);
        ASSERT_FALSE(prompts.lists().isEmpty());
        EXPECT_EQ(prompts.lists().at(0).title, QStringLiteral("Select Sheet"));
        EXPECT_EQ(prompts.lists().at(0).choices, (QStringList { "Notes", "People" }));
        // Columns 1 and 3 with 2 empty; the header in column 101 ("Invite") is never offered.
        EXPECT_EQ(mappedFrom, (QStringList { "", "Id", "Email", "First", "Last", "Phone" }));
        const QStringList got = rows(*w);
        ASSERT_EQ(got.size(), 14);
        // A ten-digit number, a date, untrimmed blanks, a formula's value and a truth value.
        EXPECT_EQ(got.at(0), book.first);
        EXPECT_EQ(got.at(1), book.second);
        // Every row after twelve scattered empty rows.
        EXPECT_EQ(got.at(13), QStringLiteral("||p11@x.org|P11||"));
        EXPECT_TRUE(w->Invitation.IsDirty);
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().value(0).text.toStdString();
    }
}

TEST_F(InvitationImport, TheProgramsOwnWorkbooksUnderEitherNameDamagedOnesAndAnEmptyFirstRow)
{
    // The program's own workbook: grid column 0 is left out of the sheet.
    auto ownWorkbook = [this](const QString& fileName, bool headers) {
        GridStore grid;
        grid.resize(3, 4);
        if (headers)
            grid.setRowTexts(0, 1, { "Email", "First", "Id" });
        grid.setRowTexts(1, 1, { "a@x.org", " Ann ", "1234567890" });
        grid.setRowTexts(2, 1, { "b@x.org", "Bo", "42" });
        VLMExcel excel(prompts);
        EXPECT_TRUE(excel.AddSheetVS(grid, QStringLiteral("List"), false));
        const QString path = QDir(folder).filePath(fileName);
        EXPECT_TRUE(excel.SaveAs(path));
        return path;
    };
    const QString xlsx = ownWorkbook(QStringLiteral("own.xlsx"), true);
    const QString xlsName = QDir(folder).filePath(QStringLiteral("own.xls"));
    ASSERT_TRUE(QFile::copy(xlsx, xlsName));
    for (const QString& path : { xlsx, xlsName }) {
        SCOPED_TRACE(path.toStdString());
        InvitationManager* w = ownList();
        ASSERT_NE(w, nullptr);
        prompts.clear();
        prompts.queueChoice(1);
        confirmMapping();
        w->list().ImportFile(path, false);
        EXPECT_EQ(rows(*w), (QStringList { "|1234567890|a@x.org| Ann ||", "|42|b@x.org|Bo||" }));
    }

    struct Refused {
        QString path;
        QString message;
    };
    const QString damaged = file(QStringLiteral("damaged.xlsx"), "PK\x03\x04 not a workbook at all");
    const std::vector<Refused> refused = {
        { damaged, QDir::toNativeSeparators(damaged) + QStringLiteral(" cannot be read as a workbook") },
        { ownWorkbook(QStringLiteral("headless.xlsx"), false), QStringLiteral("No Fields found") },
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.path.toStdString());
        InvitationManager* w = ownList();
        ASSERT_NE(w, nullptr);
        w->Invitation.IsDirty = false;
        prompts.clear();
        prompts.queueChoice(1);
        w->list().ImportFile(r.path, false);
        EXPECT_TRUE(rows(*w).isEmpty());
        EXPECT_FALSE(w->Invitation.IsDirty);
        bool told = false;
        for (const PromptMessage& m : prompts.messages())
            told = told || m.text.startsWith(r.message);
        EXPECT_TRUE(told);
    }
}

} // namespace
