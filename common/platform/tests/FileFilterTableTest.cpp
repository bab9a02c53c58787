/*
 * Checks how file kinds become the filter list of a file dialog. ExpandFilter turns one extension
 * key into a "description|patterns" row, ExpandedFilters joins the rows for several keys and adds
 * the "All Files" row, and FilterText_ToQt translates that text into Qt name filters. The last
 * test takes the result through a real open dialog and compares the files it lists. Unknown keys
 * show up in the diagnostics text, which the tests read as well.
 */
#include "files/FileFilterTable.h"
#include "DialogTestSupport.h"
#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "platform/CommonDialog.h"
#include "testsupport/FileTestSupport.h"
#include "testsupport/TestEnvironment.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QSortFilterProxyModel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using FileTest::diagnostics;

TEST(FileFilterTable, ExpandFilterRows)
{
    ScriptedPrompter prompts;
    struct Case {
        const char* extension;
        const char* row;
    };
    // In each row the patterns appear twice: separated by "; " inside the parentheses of the
    // description, and by a bare ";" after the bar, where they do the filtering.
    const Case cases[] = {
        { "txt", "Text Files (*.txt; *.asc)|*.txt;*.asc" },
        { "TXT", "Text Files (*.txt; *.asc)|*.txt;*.asc" }, // looked up lower-cased
        { "csv", "Comma-Separated Values (*.csv)|*.csv" },
        { "db", "Paradox Files (*.db)|*.db" },
        { "int", "Interview Files (*.int; *.qdb; *.iv?)|*.int;*.qdb;*.iv?" }, // the wildcard kept verbatim
        { "iv?", "Interview Backups (*.iv?)|*.iv?" },
        { "htm", "HTML Web Files (*.htm; *.html)|*.htm;*.html" },
        { "que", "Questionnaire Files (*.que; *.xml)|*.que;*.xml" },
        { "vlm", "Velmora Files (*.que; *.xml; *.mdb; *.pre; *.inv)|*.que;*.xml;*.mdb;*.pre;*.inv" },
        { "inv", "Velmora Invitation (*.inv)|*.inv" },
        { "wrd", "Velmora Word Processing File (*.wrd)|*.wrd" },
        { "sur", "Partner Web Survey Files (*.sur)|*.sur" },
        { "oml", "Ostrun Markup (*.oml)|*.oml" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandFilter(QString::fromLatin1(c.extension)), QString::fromLatin1(c.row)) << c.extension;
    // None of the known keys may leave a report.
    EXPECT_TRUE(diagnostics().isEmpty());
}

TEST(FileFilterTable, UnknownExtensionGetsARowOfItsOwnAndOneReport)
{
    ScriptedPrompter prompts;
    // The fallback row uses the extension in upper case for the description and as given for the
    // pattern, so the caller still gets a usable filter.
    EXPECT_EQ(ExpandFilter(QStringLiteral("xyz")), QStringLiteral("XYZ Files (*.xyz)|*.xyz"));
    // "iv?" is a key, not a pattern: "iv1" is unknown.
    EXPECT_EQ(ExpandFilter(QStringLiteral("iv1")), QStringLiteral("IV1 Files (*.iv1)|*.iv1"));
    const QString log = diagnostics();
    // Two unknown keys were expanded, so exactly two reports are expected, one for each call.
    EXPECT_EQ(log.count(QStringLiteral("'ExpandFilter', 32766,")), 2) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("(xyz)")));
}

TEST(FileFilterTable, BrandedRowsReadTheBrandingAtEachUse)
{
    ScriptedPrompter prompts;
    // Replaces two branding values: the short company name takes the place of "Velmora", and the
    // file extension that of "*.que". The keys passed to ExpandFilter stay the same.
    class Partner final : public AppEnvironment {
    public:
        QString companyNameShort() const override { return QStringLiteral("Acme"); }
        QString fileExtension() const override { return QStringLiteral("aqx"); }
    } partner;
    // The rows must follow the environment installed at the moment of the call, so nothing built
    // from the earlier branding may be kept.
    AppEnvironment* previous = setAppEnv(&partner);
    EXPECT_EQ(ExpandFilter(QStringLiteral("que")), QStringLiteral("Questionnaire Files (*.aqx; *.xml)|*.aqx;*.xml"));
    EXPECT_EQ(ExpandFilter(QStringLiteral("vlm")),
        QStringLiteral("Acme Files (*.aqx; *.xml; *.mdb; *.pre; *.inv)|*.aqx;*.xml;*.mdb;*.pre;*.inv"));
    EXPECT_EQ(ExpandFilter(QStringLiteral("inv")), QStringLiteral("Acme Invitation (*.inv)|*.inv"));
    // partner is a local object, so the former environment has to be back before the test ends.
    // The checks above are EXPECTs, which do not leave the function early and skip this line.
    setAppEnv(previous);
}

TEST(FileFilterTable, ExpandedFiltersEndWithAllFiles)
{
    ScriptedPrompter prompts;
    // The rows follow the order of the keys, and the whole text ends with a bar after the last
    // pattern.
    EXPECT_EQ(ExpandedFilters(QStringLiteral("txt|tsv|csv")),
        QStringLiteral("Text Files (*.txt; *.asc)|*.txt;*.asc|Tab-Separated Values (*.tsv; *.txt)|*.tsv;*.txt|"
                       "Comma-Separated Values (*.csv)|*.csv|All Files (*.*)|*.*|"));
    EXPECT_EQ(ExpandedFilters(QStringLiteral("que")),
        QStringLiteral("Questionnaire Files (*.que; *.xml)|*.que;*.xml|All Files (*.*)|*.*|"));
    // The one caller with no kinds relies on the "All Files" row.
    EXPECT_EQ(ExpandedFilters(QString()), QStringLiteral("All Files (*.*)|*.*|"));
    EXPECT_TRUE(diagnostics().isEmpty());
}

TEST(FileFilterTable, QtFiltersOfAFilterText)
{
    ScriptedPrompter prompts;
    // Qt expects patterns separated by blanks inside the parentheses. "*.*" becomes "*", because
    // Qt would take the point literally and leave out names without one.
    EXPECT_EQ(FilterText_ToQt(ExpandedFilters(QStringLiteral("txt|iv?|xyz"))),
        (QStringList { QStringLiteral("Text Files (*.txt *.asc)"), QStringLiteral("Interview Backups (*.iv?)"),
            QStringLiteral("XYZ Files (*.xyz)"), QStringLiteral("All Files (*)") }));
    // A caller's own filter text, with a description that shows no patterns.
    EXPECT_EQ(FilterText_ToQt(QStringLiteral("Pictures|*.png;*.jpg|Everything|*.*")),
        (QStringList { QStringLiteral("Pictures (*.png *.jpg)"), QStringLiteral("Everything (*)") }));
    // An empty text gives no filters at all; the "All Files" row comes from ExpandedFilters, not
    // from this conversion.
    EXPECT_TRUE(FilterText_ToQt(QString()).isEmpty());
}

// The names the open dialog lists in its folder under the selected filter.
QStringList listedNames(QFileDialog& dlg)
{
    // Finds the list by the object name Qt gives it in its own file dialog; without such a view
    // the result is an empty list.
    auto* view = dlg.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QStringList names;
    if (!view)
        return names;
    // Rows are counted below the view's root index, which is the folder on display. The wait ends
    // with the first row or after five seconds.
    QAbstractItemModel* model = view->model();
    (void)QTest::qWaitFor(
        [&] { return model->rowCount(view->rootIndex()) > 0; }, 5000); // an empty folder lists nothing
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
        names.append(model->index(r, 0, view->rootIndex()).data().toString());
    // Makes the result independent of the dialog's own order. Upper case sorts before lower case,
    // so "REPORT.TXT" comes before "notes.asc".
    names.sort();
    return names;
}

TEST(FileFilterTable, OpenDialogMatchesPatternsWithoutRegardToCaseAndListsNamesWithoutPoint)
{
    ScriptedPrompter prompts;
    const QString dir = TestEnv::freshDir(QStringLiteral("filters"));
    // Each name tests something: an upper-case extension, the second pattern of the text row, a
    // file neither kind matches, the "iv?" wildcard, and a name without a point.
    for (const char* name : { "REPORT.TXT", "notes.asc", "data.csv", "backup.iv1", "README" })
        TestEnv::writeBytes(dir + u'/' + QLatin1String(name), "x");

    CommonDialog& cd = CmnDlg();
    cd.DialogTitle = QStringLiteral("Open");
    cd.InitDir = dir;
    cd.FileName.clear();
    // Gives three rows, text, backups and all files, which are the name filters 0, 1 and 2 used
    // below.
    cd.Filter = ExpandedFilters(QStringLiteral("txt|iv?"));
    // Counts from 1, unlike Qt's list of filters: 1 selects the text row, the one active when the
    // dialog opens.
    cd.FilterIndex = 1;
    cd.Flags = 0x1804;
    // The handler ends by rejecting the dialog; with this off, ShowOpen then returns normally.
    cd.CancelError = false;
    QStringList text, backups, all;
    DialogTest::whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        // The dialog's model reads the folder and applies a new filter later, in the event loop:
        // wait for the listing to settle rather than for a fixed time (a loaded machine takes
        // longer).
        (void)QTest::qWaitFor(
            [&] {
                return listedNames(*dlg) == QStringList { QStringLiteral("REPORT.TXT"), QStringLiteral("notes.asc") };
            },
            5000);
        // The wait's outcome is ignored and the names are read once more, so a listing that never
        // settles fails in the comparison below, which prints the names found.
        text = listedNames(*dlg);
        dlg->selectNameFilter(dlg->nameFilters().at(1));
        (void)QTest::qWaitFor([&] { return listedNames(*dlg) == QStringList { QStringLiteral("backup.iv1") }; }, 5000);
        backups = listedNames(*dlg);
        dlg->selectNameFilter(dlg->nameFilters().at(2));
        (void)QTest::qWaitFor([&] { return listedNames(*dlg).size() == 5; }, 5000);
        all = listedNames(*dlg);
        // Closes the dialog so that ShowOpen can return; the choice is cancelled, hence the empty
        // FileName at the end.
        dlg->reject();
    });
    // Blocks until the handler queued above has closed the dialog, so the three lists are complete
    // afterwards.
    cd.ShowOpen(prompts);
    EXPECT_EQ(text, (QStringList { QStringLiteral("REPORT.TXT"), QStringLiteral("notes.asc") }));
    EXPECT_EQ(backups, QStringList { QStringLiteral("backup.iv1") });
    // Five includes "README", which is listed only because the pattern does not demand a point.
    EXPECT_EQ(all.size(), 5) << all.join(u',').toStdString();
    EXPECT_TRUE(cd.FileName.isEmpty());
}

} // namespace
