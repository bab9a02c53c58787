// The data location dialog offscreen, driven as a user would: the recent database files or the
// sample database offered, OK adding only existing files to the recent files, OK offered only with
// a path, Cancel returning nothing, and a caller's prompt shown once.
// QUORVEX_SCREENSHOT_DIR names a folder for a picture of the dialog.
#include "appenv/ApplicationData.h"
#include "dataview/frmDataLocationDlg.h"
#include "host/ScriptedPrompter.h"
#include "mainwindow/RecentFiles.h"
#include "platform/tests/DialogTestSupport.h"
#include "testsupport/TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using DialogTest::child;
using DialogTest::whenModal;

namespace {

// Gives each test an empty recent files list, a fresh folder for databases and a samples folder of
// its own. The list and the application data outlive a test, so TearDown clears the one and puts
// the saved samples folder back into the other.
class DataLocation : public ::testing::Test {
protected:
    ScriptedPrompter prompts;
    void SetUp() override
    {
        RecentFiles_Clear();
        dir = TestEnv::freshDir(QStringLiteral("databases"));
        mSamples = appData().SamplesDir;
        appData().SamplesDir = TestEnv::freshDir(QStringLiteral("samples")) + u'/';
    }
    void TearDown() override
    {
        RecentFiles_Clear();
        appData().SamplesDir = mSamples;
    }

    // Writes a few header bytes whatever the extension; these tests need a file that exists, not a
    // database that opens.
    QString makeFile(const QString& name)
    {
        const QString path = dir + u'/' + name;
        TestEnv::writeBytes(path, "SQLite format 3");
        return path;
    }

    // What the dialog showed when it came up.
    struct Seen {
        QString prompt;
        QStringList entries;
        QString text;
        bool okEnabled = false;
    };

    // Shows the dialog through its entry point, lets `act` play the user, and gives the result.
    QString run(const QString& message, const std::function<void(QDialog*)>& act, Seen* seen = nullptr)
    {
        // Set up before the prompt is called, because that call blocks until the dialog closes.
        // The lambda can hold references to the arguments of run() for the same reason: run() is
        // still waiting while it works.
        whenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Data Location"));
            auto* combo = child<QComboBox>(w, "Combo1");
            // Read before act() touches anything, so Seen holds the dialog's opening state and not
            // the result of the user's steps.
            if (seen) {
                seen->prompt = child<QLabel>(w, "MessageLabel")->text();
                for (int i = 0; i < combo->count(); ++i)
                    seen->entries.append(combo->itemText(i));
                seen->text = combo->currentText();
                seen->okEnabled = child<QPushButton>(w, "OKButton")->isEnabled();
            }
            act(dialog);
            // Closes a dialog that act() left open; without this the modal call would not return
            // and the test would hang.
            if (dialog->isVisible())
                dialog->reject();
        });
        return frmDataLocationDlg::Af_PromptLocation(prompts, message);
    }

    static void press(QDialog* d, const char* button) { child<QPushButton>(d, button)->click(); }
    // Uses key events, so the box changes as it does under a user's hands. The Backspace is needed
    // for an empty text: keyClicks then sends no keys, and the old entry would stay selected but
    // unchanged.
    static void type(QDialog* d, const QString& text)
    {
        QLineEdit* edit = child<QComboBox>(d, "Combo1")->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    QString dir;
    QString mSamples;
};

TEST_F(DataLocation, WithoutRecentDatabasesTheSampleIsPreselected)
{
    // A recent file that is no database: it must not be offered, nor keep the sample from being
    // offered.
    makeFile(QStringLiteral("notes.que"));
    RecentFiles_Add(dir + QLatin1String("/notes.que"));
    Seen seen;
    const QString sample = appData().SampleFile(QStringLiteral("Sample.mdb"));
    EXPECT_EQ(run(
                  QString(), [](QDialog* d) { press(d, "OKButton"); }, &seen),
        sample);
    EXPECT_EQ(seen.entries, QStringList { sample });
    EXPECT_EQ(seen.text, sample);
    EXPECT_TRUE(seen.okEnabled);
    EXPECT_EQ(seen.prompt, QStringLiteral("Enter the path to a personal database."));
}

TEST_F(DataLocation, OkAddsAnExistingFileToTheRecentFilesAndNotAMissingOne)
{
    const QString older = makeFile(QStringLiteral("older.mdb"));
    // The extension in capitals shows that database files are picked out without regard to case.
    const QString newer = makeFile(QStringLiteral("Newer.MDB"));
    const QString other = makeFile(QStringLiteral("third.mdb"));
    RecentFiles_Add(older);
    // Added between the two databases, so the expected list, newer then older, shows both the
    // filtering and the order kept around the gap.
    RecentFiles_Add(makeFile(QStringLiteral("survey.que")));
    RecentFiles_Add(newer);
    Seen seen;
    EXPECT_EQ(run(
                  QString(), [](QDialog* d) { press(d, "OKButton"); }, &seen),
        newer);
    EXPECT_EQ(seen.entries, (QStringList { newer, older })) << "the database files, most recent first";

    // Taken after the first run, whose OK may itself have touched the list; the comparison below
    // then covers the missing file alone.
    const QStringList before = RecentFiles::entries();
    const QString missing = dir + QLatin1String("/missing.mdb");
    EXPECT_EQ(run(QString(),
                  [&](QDialog* d) {
                      type(d, missing);
                      press(d, "OKButton");
                  }),
        missing)
        << "returned as typed";
    EXPECT_EQ(RecentFiles::entries(), before);

    EXPECT_EQ(run(QString(),
                  [&](QDialog* d) {
                      type(d, other);
                      QTest::keyClick(child<QComboBox>(d, "Combo1")->lineEdit(), Qt::Key_Return);
                  }),
        other)
        << "Enter presses OK";
    // The file existed but was not in the list before, so finding it first shows that OK added it.
    // value(0) gives an empty string on an empty list, which fails the check without a crash.
    EXPECT_EQ(RecentFiles::entries().value(0), other);
}

TEST_F(DataLocation, OkIsOfferedOnlyWithAPath)
{
    // Three readings: true on opening, as the sample is preselected, false once the box is
    // emptied, and true again after typing x. A path need not name an existing file for OK to be
    // offered.
    QList<bool> enabled;
    run(QString(), [&](QDialog* d) {
        auto* ok = child<QPushButton>(d, "OKButton");
        enabled.append(ok->isEnabled());
        type(d, QString());
        enabled.append(ok->isEnabled());
        QTest::keyClicks(child<QComboBox>(d, "Combo1")->lineEdit(), QStringLiteral("x"));
        enabled.append(ok->isEnabled());
        press(d, "CancelButton");
    });
    EXPECT_EQ(enabled, (QList<bool> { true, false, true }));
}

TEST_F(DataLocation, CancelGivesNothingAndLeavesTheRecentFiles)
{
    RecentFiles_Add(makeFile(QStringLiteral("a.mdb")));
    const QStringList before = RecentFiles::entries();
    // This file exists, so OK would have added it to the recent files; an unchanged list is
    // therefore the work of Cancel.
    const QString other = makeFile(QStringLiteral("b.mdb"));
    EXPECT_EQ(run(QString(),
                  [&](QDialog* d) {
                      type(d, other);
                      press(d, "CancelButton");
                  }),
        QString());
    // Escape is the second way out and must give the same empty result as the button.
    EXPECT_EQ(run(QString(), [&](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }), QString());
    EXPECT_EQ(RecentFiles::entries(), before);
}

TEST_F(DataLocation, ACallersPromptIsShownOnce)
{
    const QString presentation = QStringLiteral("Enter the path to a database to use with the presentation.");
    Seen first;
    Seen second;
    run(
        presentation, [](QDialog* d) { press(d, "CancelButton"); }, &first);
    // An empty message must bring back the standard prompt, which shows that the first caller's
    // text was not kept for the next dialog.
    run(
        QString(), [](QDialog* d) { press(d, "CancelButton"); }, &second);
    EXPECT_EQ(first.prompt, presentation);
    EXPECT_EQ(second.prompt, QStringLiteral("Enter the path to a personal database."));
}

TEST_F(DataLocation, TheDialogShowsItsControlsWhole)
{
    RecentFiles_Add(makeFile(QStringLiteral("Customer satisfaction 2026.mdb")));
    // Built directly and not through run(), since the layout is checked without a user's answer.
    frmDataLocationDlg dialog(prompts);
    DialogTest::expectLaidOut(dialog, { "MessageLabel", "Combo1", "BrowseButton", "OKButton", "CancelButton" });
    DialogTest::screenshot(dialog, QStringLiteral("data-location.png"));
    dialog.reject();
}

} // namespace
