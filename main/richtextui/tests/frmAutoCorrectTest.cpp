// The AutoCorrect options dialog: the default pairs when there is no file, the pair editor's
// rule, Add, Replace and Delete, the switches OK stores, and ">" refused.
//
// QUORVEX_SCREENSHOT_DIR names a folder for pictures of both tabs.
#include "richtextui/frmAutoCorrect.h"
#include "richtextui/AutoCorrect.h"

#include "appenv/ApplicationData.h"
#include "appenv/tests/ProgramDataGuard.h"
#include "host/AppCon.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/Grid.h"
#include "richtext/SpellChecker.h"
#include "testsupport/TestEnvironment.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The constant exists for its initialiser, which registers the hook. The outer lambda copies the
// engine, and the function it returns writes that copy back, so pairs and switches loaded by one
// test don't reach the next. The spell checker's option isn't copied but set to off.
const bool kEngineRestored = TestEnv::restoredAfterEveryTest([] {
    return std::function<void()>([engine = autoCorrector()] {
        autoCorrector() = engine;
        spellChecker().setAutoReplaceOption(false);
    });
});

class AutoCorrectDialog : public ::testing::Test {
protected:
    void SetUp() override { appData().Initialize(prompter); }

    void open()
    {
        // A second call replaces the old dialog with one that reads the stored settings afresh.
        // show() and not exec() keeps control in the test, and result() still tells how the dialog
        // was closed.
        dialog = std::make_unique<frmAutoCorrect>(prompter);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // One row reads as word|replacement. Counting starts at 0, as the grid has no heading among
    // its rows.
    QStringList rows() const
    {
        QStringList out;
        for (int row = 0; row < dialog->AutoCorrectGrid->Rows(); ++row)
            out << dialog->AutoCorrectGrid->TextMatrix(row, 0) + u'|' + dialog->AutoCorrectGrid->TextMatrix(row, 1);
        return out;
    }

    void shot(const QString& name)
    {
        const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
        if (!out.isEmpty())
            dialog->grab().save(QDir(out).filePath(name));
    }

    // The fallback "?" keeps a missing key from passing for a stored "0" or "1".
    QString setting(const char* key) { return AppCon_GetStr(QString::fromLatin1(key), QStringLiteral("?")); }

    ScriptedPrompter prompter;
    // Declared after the prompter, so it is destroyed before the object it was given.
    std::unique_ptr<frmAutoCorrect> dialog;
};

TEST_F(AutoCorrectDialog, WithoutAFileTheDefaultPairsAreWrittenEvenWhenCancelled)
{
    open();
    EXPECT_EQ(rows(), QStringList({ "hte|the", "recieve|receive", "teh|the", "thier|their" }));
    EXPECT_EQ(dialog->currentRow(), -1);
    shot(QStringLiteral("autocorrect.png"));
    dialog->TabOne1->setCurrentIndex(1);
    shot(QStringLiteral("autocorrect-autoformat.png"));
    QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // One pair to a line: the word, " > " and the replacement, with CR LF after the last line as
    // well.
    EXPECT_EQ(TestEnv::readBytes(AutoCorrect_PairFile()),
        QByteArray("hte > the\r\nrecieve > receive\r\nteh > the\r\nthier > their\r\n"));
    QString with;
    EXPECT_TRUE(spellChecker().replacementFor(QStringLiteral("thier"), &with)) << "the engine was reloaded";
}

TEST_F(AutoCorrectDialog, AnEmptyFileGivesAnEmptyGridAndStaysEmpty)
{
    // A file of no bytes counts as the user's own empty list; the default pairs come in when the
    // file is missing.
    TestEnv::writeBytes(AutoCorrect_PairFile(), QByteArray());
    open();
    EXPECT_TRUE(rows().isEmpty());
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(TestEnv::readBytes(AutoCorrect_PairFile()), QByteArray());
}

TEST_F(AutoCorrectDialog, PairsShowInSmallLettersSortedAndAreWrittenBackSo)
{
    // The line with two marks can't be split into one word and one replacement and is dropped: it
    // is not shown, and it is gone from the file after OK.
    TestEnv::writeBytes(AutoCorrect_PairFile(), "Teh > The\r\nadn > and\r\na>b>c\r\n");
    open();
    EXPECT_EQ(rows(), QStringList({ "adn|and", "teh|the" }));

    QTest::keyClicks(dialog->txtReplace, QStringLiteral(" Wiht "));
    QTest::keyClicks(dialog->txtWith, QStringLiteral("With"));
    EXPECT_EQ(dialog->cmdAdd->text(), QStringLiteral("&Add"));
    ASSERT_TRUE(dialog->cmdAdd->isEnabled());
    // With a pair ready to be added, Enter means Add; with both boxes empty it means OK, as a
    // later test shows.
    EXPECT_TRUE(dialog->cmdAdd->isDefault());
    QTest::mouseClick(dialog->cmdAdd, Qt::LeftButton);
    // The stored pair has lost the spaces and capitals that were typed. The word in the box now
    // belongs to a row, so the same button offers Replace.
    EXPECT_EQ(rows(), QStringList({ "adn|and", "teh|the", "wiht|with" }));
    EXPECT_EQ(dialog->cmdAdd->text(), QStringLiteral("Replace"));
    EXPECT_TRUE(dialog->cmdAdd->isEnabled()) << "Wiht differs from the stored wiht";
    dialog->txtReplace->setText(QStringLiteral("wiht"));
    dialog->txtWith->setText(QStringLiteral("with"));
    EXPECT_FALSE(dialog->cmdAdd->isEnabled()) << "the pair as it stands";

    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    EXPECT_EQ(TestEnv::readBytes(AutoCorrect_PairFile()), QByteArray("adn > and\r\nteh > the\r\nwiht > with\r\n"));
}

TEST_F(AutoCorrectDialog, AWordOfTheListMakesItsRowCurrentForReplaceAndDelete)
{
    TestEnv::writeBytes(AutoCorrect_PairFile(), "adn > and\r\nteh > the\r\nthier > their\r\n");
    open();
    // The match ignores case, and typing alone moves the grid's current row. Row 1 is teh, counted
    // from 0.
    QTest::keyClicks(dialog->txtReplace, QStringLiteral("TEH"));
    EXPECT_EQ(dialog->currentRow(), 1);
    EXPECT_EQ(dialog->AutoCorrectGrid->Row(), 1);
    EXPECT_EQ(dialog->cmdAdd->text(), QStringLiteral("Replace"));
    EXPECT_FALSE(dialog->cmdAdd->isEnabled()) << "no replacement typed";
    QTest::keyClicks(dialog->txtWith, QStringLiteral("tea"));
    ASSERT_TRUE(dialog->cmdAdd->isEnabled());
    QTest::mouseClick(dialog->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(rows(), QStringList({ "adn|and", "teh|tea", "thier|their" })) << "only the replacement changes";
    EXPECT_TRUE(dialog->pairsChanged());

    // thier moves up into the place of the deleted row 1 and is loaded into the boxes, so a second
    // Delete would remove that pair.
    QTest::mouseClick(dialog->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(rows(), QStringList({ "adn|and", "thier|their" }));
    EXPECT_EQ(dialog->currentRow(), 1);
    EXPECT_EQ(dialog->txtReplace->text(), QStringLiteral("thier")) << "the next row is selected";
    EXPECT_EQ(dialog->txtWith->text(), QStringLiteral("their"));

    QTableView* view = dialog->AutoCorrectGrid->view();
    // The click goes to the viewport because visualRect answers in its coordinates. It lands on
    // the replacement column, and both halves of the pair are loaded.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
    EXPECT_EQ(dialog->txtReplace->text(), QStringLiteral("adn"));
    EXPECT_EQ(dialog->txtWith->text(), QStringLiteral("and"));
}

TEST_F(AutoCorrectDialog, WithBothBoxesEmptyEnterMeansOk)
{
    TestEnv::writeBytes(AutoCorrect_PairFile(), "teh > the\r\n");
    open();
    EXPECT_FALSE(dialog->cmdAdd->isEnabled());
    EXPECT_TRUE(dialog->cmdOK->isDefault());
    dialog->txtReplace->setFocus();
    // Return in a line edit presses the dialog's default button, which is cmdOK here.
    QTest::keyClick(dialog->txtReplace, Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(setting("AutoCorrect.Enabled"), QStringLiteral("1"));
}

// A new user's words are never replaced by suggestions; a stored choice is shown and kept, and
// the box switches the replacement on.
TEST_F(AutoCorrectDialog, SuggestionsReplaceWordsOnlyWhenTheUserSwitchesThemOn)
{
    TestEnv::writeBytes(AutoCorrect_PairFile(), "teh > the\r\n");
    open();
    EXPECT_TRUE(dialog->chkReplaceText->isChecked());
    EXPECT_TRUE(dialog->chkUseSuggFromSpellCheck->isEnabled());
    EXPECT_FALSE(dialog->chkUseSuggFromSpellCheck->isChecked()) << "off for a new user";
    EXPECT_EQ(setting("SpellCheck.Use Suggestions"), QStringLiteral("0")) << "the key is added with its default";
    // The click is put 8 pixels from the left edge, on the tick box itself. The middle of the
    // widget may lie beyond the label, where a click does nothing.
    QTest::mouseClick(dialog->chkUseSuggFromSpellCheck, Qt::LeftButton, {},
        QPoint(8, dialog->chkUseSuggFromSpellCheck->height() / 2));
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    EXPECT_EQ(setting("SpellCheck.Use Suggestions"), QStringLiteral("1"));

    open();
    EXPECT_TRUE(dialog->chkUseSuggFromSpellCheck->isChecked()) << "the stored choice";
    QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(setting("SpellCheck.Use Suggestions"), QStringLiteral("1"));
}

TEST_F(AutoCorrectDialog, ReplaceTextAsYouTypeGovernsTheSuggestions)
{
    TestEnv::writeBytes(AutoCorrect_PairFile(), "teh > the\r\n");
    AppCon_SetVal(QStringLiteral("SpellCheck.Use Suggestions"), QStringLiteral("1"));
    open();
    EXPECT_TRUE(dialog->chkUseSuggFromSpellCheck->isEnabled());
    QTest::mouseClick(dialog->chkReplaceText, Qt::LeftButton, {}, QPoint(8, dialog->chkReplaceText->height() / 2));
    EXPECT_FALSE(dialog->chkUseSuggFromSpellCheck->isEnabled());
    // The tick stays while the box is disabled, yet OK stores 0 for it, since the suggestions
    // count only while text is replaced as you type.
    EXPECT_TRUE(dialog->chkUseSuggFromSpellCheck->isChecked());
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    EXPECT_EQ(setting("SpellCheck.Use AutoReplace"), QStringLiteral("0"));
    EXPECT_EQ(setting("SpellCheck.Use Suggestions"), QStringLiteral("0"));
    QString with;
    // teh is still in the pair file; it is the switch that stops the replacement.
    EXPECT_FALSE(spellChecker().replacementFor(QStringLiteral("teh"), &with)) << "pairs off after the reload";

    AppCon_SetVal(QStringLiteral("SpellCheck.Use AutoReplace"), QStringLiteral("0"));
    open();
    EXPECT_FALSE(dialog->chkUseSuggFromSpellCheck->isEnabled()) << "the rule runs on load";
}

TEST_F(AutoCorrectDialog, TheEnabledSwitchesAreTheOrOfTheirBoxes)
{
    TestEnv::writeBytes(AutoCorrect_PairFile(), QByteArray());
    struct Case {
        bool capitalization, days;
        bool quotes, fractions, dashes, marks;
        const char* autoCorrect;
        const char* autoFormat;
    };
    // AutoCorrect is on when either of the first two boxes is, AutoFormat when at least one of the
    // last four is. In the last row the dash box alone gives 0 and 1.
    const Case cases[] = {
        { false, false, false, false, false, false, "0", "0" },
        { true, false, false, false, false, true, "1", "1" },
        { false, true, false, true, false, false, "1", "1" },
        { true, true, true, true, true, true, "1", "1" },
        { false, false, false, false, true, false, "0", "1" },
    };
    for (const Case& c : cases) {
        // The dialog is opened anew and all six boxes are set, so what the round before stored has
        // no effect.
        open();
        dialog->chkCapitalization->setChecked(c.capitalization);
        dialog->chkCapitalizeDays->setChecked(c.days);
        dialog->chkReplaceQuotes->setChecked(c.quotes);
        dialog->chkReplaceFractions->setChecked(c.fractions);
        dialog->chkReplaceDash->setChecked(c.dashes);
        dialog->chkReplaceMarks->setChecked(c.marks);
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        EXPECT_EQ(setting("AutoCorrect.Enabled"), QString::fromLatin1(c.autoCorrect));
        EXPECT_EQ(setting("AutoFormat.Enabled"), QString::fromLatin1(c.autoFormat));
        EXPECT_EQ(setting("AutoCorrect.Capitalization"), c.capitalization ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(setting("AutoFormat.Marks"), c.marks ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(autoCorrector().switches.autoFormat, QByteArray(c.autoFormat).toInt()) << "the engine reloaded";
    }
}

TEST_F(AutoCorrectDialog, AMarkOrACharacterTheFileCannotHoldIsRefusedWithAMessage)
{
    TestEnv::writeBytes(AutoCorrect_PairFile(), QByteArray());
    open();
    QTest::keyClicks(dialog->txtReplace, QStringLiteral("a>b"));
    // Only the keystroke with the mark is refused: the a before it stays and the b after it still
    // goes in.
    EXPECT_EQ(dialog->txtReplace->text(), QStringLiteral("ab"));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().first().text.contains(QStringLiteral("\">\"")));
    // U+0151 is outside the file's character set. The change is refused as a whole, so the x that
    // came with it is lost too and the box is empty again.
    dialog->txtWith->setText(QStringLiteral("x\u0151"));
    EXPECT_EQ(dialog->txtWith->text(), QString());
    EXPECT_EQ(prompter.messages().size(), 2);
    dialog->txtWith->insert(QStringLiteral("caf\u00e9"));
    EXPECT_EQ(dialog->txtWith->text(), QStringLiteral("caf\u00e9")) << "a letter of the character set";
}

} // namespace
