// The glossary editor, offscreen, over glossary files of the test's folder: a Windows-1252 file
// with accented terms, curly quotes and two pictures loads into the grid and saves back byte for
// byte; a new file chosen with Browse is reported missing and then created by OK; a cancelled
// Browse keeps the file and the terms; OK without a file and a save that fails store nothing and
// keep the dialog open with the edits; the grid's rows, keys and picture button. The file
// dialogs are the program's own, answered as a user answers them.
#include "ruleedit/tests/RuleEditTestSupport.h"

#include "host/gui/Grid.h"
#include "platform/tests/DialogTestSupport.h"
#include "ruledialogs/GlossaryDialog.h"
#include "websettings/WebProperties.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using DialogTest::child;
using DialogTest::whenModal;

namespace {

// Each test gets its own blank document and makes the dialog itself through openDialog(). The
// helpers dialog(), grid(), fileBox() and gridRows() dereference mDialog unchecked, so
// openDialog() must come first.
class GlossaryDialogTest : public RuleEditTest::RulesFixture {
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        mDocument = blank();
    }
    void TearDown() override
    {
        // The dialog was built on prompts() and opened on mDocument, so it is destroyed before the
        // base fixture is torn down.
        mDialog.reset();
        RulesFixture::TearDown();
    }

    WebProperties& properties() { return *mDocument->Properties(); }

    // A copy of the fixture in the test's folder.
    QString fixtureCopy(const QString& name = QStringLiteral("accented.gls"))
    {
        // The copy keeps the fixture's name, so a test can save over it and then compare it with
        // the untouched fixture bytes.
        TestEnv::writeBytes(path(name), FileTest::fixtureBytes(name));
        return path(name);
    }

    // Seeds the document with the path and the switch, then opens the dialog without blocking, so
    // the test goes on while the window is shown. IsDirty is cleared after the seeding; a true
    // value later can only come from what the dialog did.
    GlossaryDialog& openDialog(const QString& glossary, bool use = true)
    {
        properties().GlossaryPath = glossary;
        properties().UseGlossary = use;
        mDocument->IsDirty = false;
        mDialog = std::make_unique<GlossaryDialog>(prompts());
        mDialog->OpenGlossary(*mDocument);
        QApplication::processEvents();
        return *mDialog;
    }
    GlossaryDialog& dialog() { return *mDialog; }
    Grid& grid() { return mDialog->grid(); }
    QString fileBox() { return child<QLineEdit>(mDialog.get(), "FileTextbox")->text(); }

    // The file dialog answered with a name typed into its folder (empty: cancelled).
    static void answerFileDialog(const QString& folder, const QString& typed)
    {
        // Must be called before the step that opens the file dialog, because that step blocks
        // until the dialog is answered. The lambda copies both strings since it runs after this
        // function has returned.
        whenModal([folder, typed](QWidget* w) {
            auto* files = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(files, nullptr);
            if (typed.isEmpty()) {
                files->reject();
                return;
            }
            // The folder is set before the name, so that a bare name is resolved in the test's
            // folder.
            files->setDirectory(folder);
            // This line edit belongs to Qt's own file dialog; a native one would have no such
            // child.
            w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
            // QFileDialog makes accept() protected while QDialog has it public. The call goes
            // through the base type and, being virtual, still runs the file dialog's own checks of
            // the typed name.
            static_cast<QDialog*>(files)->accept();
        });
    }

    // The grid's rows as "term|definition|images".
    QStringList gridRows()
    {
        // The header is not among these rows, so entry 0 is grid row 1. Empty fields keep their
        // bars: a term alone reads "Kept||".
        QStringList rows;
        for (const GlossaryRow& r : mDialog->rows())
            rows.append(r.term + u'|' + r.definition + u'|' + r.images);
        return rows;
    }

    std::unique_ptr<GlossaryDialog> mDialog;
};

// The order is that of the file and not alphabetical (Naïve stands before Años), so a grid that
// sorted its rows would fail the comparison. The second row has no pictures and ends in its bar.
const QStringList kFixtureRows {
    QString::fromUtf8("Café|A small restaurant serving “coffee” & cake|a.gif;b.gif"),
    QString::fromUtf8("Naïve|Without the respondent’s experience – as in “first time”|"),
    QString::fromUtf8("Años|Years, as in “¿Cuántos años?”|pictures/años.png"),
};

TEST_F(GlossaryDialogTest, AWindows1252FileLoadsInFileOrderAndSavesBackEqual)
{
    const QString file = fixtureCopy();
    // Opened with the switch off, so that ticking the box below is a real change for OK to store.
    openDialog(file, false);
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Glossary (Fieldtally Only)"));
    EXPECT_EQ(fileBox(), file);
    EXPECT_FALSE(child<QCheckBox>(&dialog(), "GlossaryCheckbox")->isChecked());
    // Grid row 0 holds the column titles. The term is in column 1, the definition in column 2 and
    // the images in column 3.
    EXPECT_EQ(grid().TextMatrix(0, 1), QStringLiteral("Term"));
    EXPECT_EQ(grid().TextMatrix(0, 3), QStringLiteral("Images"));
    EXPECT_EQ(gridRows(), kFixtureRows);
    DialogTest::expectLaidOut(dialog(),
        { "GlossaryCheckbox", "FileTextbox", "BrowseButton", "AddButton", "DeleteButton", "GlossaryGrid", "OKButton",
            "CancelButton" });
    DialogTest::screenshot(dialog(), QStringLiteral("glossary-dialog.png"));

    child<QCheckBox>(&dialog(), "GlossaryCheckbox")->setChecked(true);
    QTest::mouseClick(child<QPushButton>(&dialog(), "OKButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog().isVisible());
    // Equality of bytes, not of text: a character that did not survive decoding and encoding, or a
    // changed line end, would show here.
    EXPECT_EQ(FileTest::fileBytes(file), FileTest::fixtureBytes(QStringLiteral("accented.gls")));
    EXPECT_EQ(properties().GlossaryPath, file);
    EXPECT_TRUE(properties().UseGlossary);
    EXPECT_TRUE(mDocument->IsDirty);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(GlossaryDialogTest, ANewFileIsReportedMissingAndOKCreatesItWithTheTypedTerms)
{
    openDialog(QString());
    // One row means the header alone, so an empty glossary has Rows() of 1 and its first term
    // becomes row 1.
    EXPECT_EQ(grid().Rows(), 1);
    // Both answers are prepared before Browse is clicked, since the file dialog and the question
    // come up inside BrowseButton_Click().
    prompts().queueAnswer(PromptAnswer::Yes); // "Do you want to create it?"
    answerFileDialog(mDir, QStringLiteral("new terms.gls"));
    dialog().BrowseButton_Click();
    const QString file = path(QStringLiteral("new terms.gls"));
    EXPECT_EQ(fileBox(), file);
    const QStringList shown = messages();
    // Two messages are expected in this order: the offer to create the file, then the error that
    // it is not there. Answering Yes only accepts the name; the file itself is written by OK.
    ASSERT_EQ(shown.size(), 2) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("Do you want to create it?")));
    EXPECT_TRUE(shown.at(1).startsWith(QStringLiteral("File Error|"))) << shown.at(1).toStdString();
    EXPECT_TRUE(shown.at(1).contains(QStringLiteral("File Not Found"))) << shown.at(1).toStdString();
    EXPECT_EQ(grid().Rows(), 1) << "the grid stays empty";

    QTest::mouseClick(child<QPushButton>(&dialog(), "AddButton"), Qt::LeftButton);
    // Header plus one new term. The new row becomes the current one with its term cell current,
    // ready for typing.
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(grid().Row(), 1);
    EXPECT_EQ(grid().Col(), GlossaryDialog::ColTerm);
    EXPECT_EQ(grid().RowHeight(1), 480);
    grid().setTextMatrix(1, 1, QString::fromUtf8("Señal"));
    grid().setTextMatrix(1, 2, QStringLiteral("A sign"));
    dialog().AddButton_Click(); // left empty: saved as a term all the same
    dialog().OKButton_Click();
    EXPECT_FALSE(dialog().isVisible());
    // Reads the file back from disk instead of trusting the grid. The second, wholly empty row is
    // the one added last. The outer parentheses keep the commas inside the braces from splitting
    // the macro's arguments.
    EXPECT_EQ(GlossaryRows::load(prompts(), file),
        (QList<GlossaryRow> { { QString::fromUtf8("Señal"), QStringLiteral("A sign"), QString() }, {} }));
    EXPECT_EQ(properties().GlossaryPath, file);
}

TEST_F(GlossaryDialogTest, ACancelledBrowseKeepsTheFileAndTheTerms)
{
    const QString file = fixtureCopy();
    openDialog(file);
    // An empty name makes the helper reject the file dialog.
    answerFileDialog(mDir, QString());
    dialog().BrowseButton_Click();
    EXPECT_EQ(fileBox(), file);
    EXPECT_EQ(gridRows(), kFixtureRows);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(GlossaryDialogTest, OKWithoutAFileSaysSoAndStoresNothing)
{
    openDialog(QString(), false);
    // The box is ticked and a term is typed first, so there is something that OK could wrongly
    // store before it notices the missing file name.
    child<QCheckBox>(&dialog(), "GlossaryCheckbox")->setChecked(true);
    dialog().AddButton_Click();
    grid().setTextMatrix(1, 1, QStringLiteral("Term"));
    dialog().OKButton_Click();
    // A recorded message reads as title, number and text joined by bars.
    EXPECT_EQ(messages(),
        QStringList { QStringLiteral("Saving Glossary|0|You must specify a filename in order to save changes.") });
    EXPECT_TRUE(dialog().isVisible());
    // The property still has the value it was opened with, although the box on the screen is
    // ticked.
    EXPECT_FALSE(properties().UseGlossary);
    EXPECT_TRUE(properties().GlossaryPath.isEmpty());
    EXPECT_FALSE(mDocument->IsDirty);
    dialog().CancelButton_Click();
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_FALSE(mDocument->IsDirty);
}

TEST_F(GlossaryDialogTest, ASaveThatFailsIsToldAndKeepsTheDialogOpenWithTheEdits)
{
    // A folder that cannot take the file whoever runs the test: its name is taken by a file.
    TestEnv::writeBytes(path(QStringLiteral("blocked")), "not a folder");
    const QString file = path(QStringLiteral("blocked/terms.gls"));
    openDialog(file, false);
    // Reading the messages also clears them, so the count of one below is the failed save alone.
    messages(); // the missing file was reported
    dialog().AddButton_Click();
    grid().setTextMatrix(1, 1, QStringLiteral("Kept"));
    child<QCheckBox>(&dialog(), "GlossaryCheckbox")->setChecked(true);
    dialog().OKButton_Click();
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    // Only the text up to and including the path is compared; what follows it is left open.
    EXPECT_TRUE(
        shown.first().startsWith(QStringLiteral("Saving Glossary|3|The glossary could not be saved to ") + file))
        << shown.first().toStdString();
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(gridRows(), QStringList { QStringLiteral("Kept||") });
    EXPECT_FALSE(properties().UseGlossary);
    EXPECT_FALSE(mDocument->IsDirty);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(GlossaryDialogTest, DeleteRemovesTheCurrentTermButNeverTheHeader)
{
    openDialog(fixtureCopy());
    // With the header row current, Delete must do nothing: all three terms and the titles stay.
    grid().setRow(0);
    dialog().DeleteButton_Click();
    EXPECT_EQ(gridRows(), kFixtureRows);
    EXPECT_EQ(grid().TextMatrix(0, 1), QStringLiteral("Term"));
    // The arguments are row and column of one corner, then of the other. Grid row 2 is entry 1 of
    // kFixtureRows, so entries 0 and 2 remain.
    grid().select(2, 2, 2, 2);
    QTest::mouseClick(child<QPushButton>(&dialog(), "DeleteButton"), Qt::LeftButton);
    EXPECT_EQ(gridRows(), (QStringList { kFixtureRows.at(0), kFixtureRows.at(2) }));
}

TEST_F(GlossaryDialogTest, ClipboardKeysAndDeleteWorkOnTheSelectedCells)
{
    openDialog(fixtureCopy());
    QTableView* view = grid().view();
    // The key events are sent to the table view inside the grid, which is given the focus first.
    view->setFocus();
    QClipboard* clipboard = QApplication::clipboard();

    // Two cells of one column are copied with CR LF between the rows and none after the last.
    grid().select(1, 1, 2, 1);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QString::fromUtf8("Café\r\nNaïve"));

    // Only one cell is selected, yet both copied lines are pasted: the block runs down from row 2,
    // so Naïve gives way to Café and Años to Naïve.
    grid().select(2, 1, 2, 1);
    QTest::keyClick(view, Qt::Key_Insert, Qt::ShiftModifier); // paste
    EXPECT_EQ(grid().TextMatrix(2, 1), QString::fromUtf8("Café"));
    EXPECT_EQ(grid().TextMatrix(3, 1), QString::fromUtf8("Naïve"));

    grid().select(1, 2, 1, 2);
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QString::fromUtf8("A small restaurant serving “coffee” & cake"));
    EXPECT_TRUE(grid().TextMatrix(1, 2).isEmpty());

    // The images cell of row 2 was empty already; the one of row 3 held a path, so that is the one
    // worth checking.
    grid().select(2, 3, 3, 3);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_TRUE(grid().TextMatrix(3, 3).isEmpty());
    // Ctrl+Delete is not the emptying key.
    grid().select(1, 3, 1, 3);
    QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid().TextMatrix(1, 3), QStringLiteral("a.gif;b.gif"));
    EXPECT_EQ(grid().TextMatrix(0, 2), QStringLiteral("Definition"));
}

TEST_F(GlossaryDialogTest, ThePictureButtonJoinsTheChosenFilesAndACancelEmptiesTheCell)
{
    openDialog(fixtureCopy());
    // Both files are created first, so the names typed into the file dialog are those of existing
    // files.
    TestEnv::writeBytes(path(QStringLiteral("one.png")), "png");
    TestEnv::writeBytes(path(QStringLiteral("two.gif")), "gif");
    grid().select(2, GlossaryDialog::ColImages, 2, GlossaryDialog::ColImages);
    // The button is looked up only after the cell has been put into editing.
    grid().editing().editCell();
    auto* button = grid().view()->findChild<QAbstractButton*>(QStringLiteral("gridCellButton"));
    ASSERT_NE(button, nullptr) << "the Images cell has its button";
    // Qt's file dialog takes several names when each is quoted and a space parts them.
    answerFileDialog(mDir, QStringLiteral("\"two.gif\" \"one.png\""));
    button->click();
    // The paths are complete and stand in the order typed, two.gif before one.png, with a
    // semicolon between them.
    EXPECT_EQ(grid().TextMatrix(2, GlossaryDialog::ColImages),
        path(QStringLiteral("two.gif")) + u';' + path(QStringLiteral("one.png")));

    answerFileDialog(mDir, QString());
    // The handler is called directly, for a row other than the current one. Row 1 held
    // "a.gif;b.gif", so an empty cell shows that the cancel cleared it.
    dialog().GlossaryGrid_CellButtonClick(1, GlossaryDialog::ColImages);
    EXPECT_TRUE(grid().TextMatrix(1, GlossaryDialog::ColImages).isEmpty());
}

} // namespace
