// Spelling and thesaurus on the text controls: the typing-error correction and its setting, the
// check as the user types (pairs first, then the typing error), the dialog check driven as a
// user would, and the thesaurus's choice of the word at the caret.
//
// QUORVEX_SCREENSHOT_DIR names a folder for pictures of the spelling and thesaurus dialogs.
#include "richtextui/SpellingDialogs.h"
#include "richtextui/RichTextView.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "appenv/tests/ProgramDataGuard.h"
#include "host/AppCon.h"
#include "host/ScriptedPrompter.h"
#include "platform/TextSelection.h"
#include "richtext/RichText.h"
#include "richtext/SpellChecker.h"
#include "testsupport/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The program's spelling checker is put back after every test.
const bool kSpellingRestored = TestEnv::restoredAfterEveryTest([] {
    // Nothing is saved beforehand. The returned function captures nothing and sets fixed values: a
    // checker without its dictionary and with both typing options off. A test can therefore change
    // the shared checker freely, but a further option it turns on needs its own line here.
    return std::function<void()>([] {
        spellChecker().reset();
        spellChecker().setCheckAsYouType(false);
        spellChecker().setAutoReplaceOption(false);
    });
});

// Does nothing unless the variable is set. The folder must already exist, because saving a pixmap
// creates no folders and the result of the save is ignored.
void shot(QWidget* window, const QString& name)
{
    const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    if (!out.isEmpty())
        window->grab().save(QDir(out).filePath(name));
}

// Gives each test the one program-wide checker loaded with the small fixture dictionary. gtest
// builds a new fixture object per test, so the prompter's record of messages does not carry over
// from one test to the next.
class Spelling : public ::testing::Test {
protected:
    void SetUp() override
    {
        appData().Initialize(prompter);
        // The dictionary is reached indirectly: Tiny.DCT is a one-line text file holding the path
        // of the fixture without an extension. It is written to a fresh folder because that path
        // depends on where the sources lie.
        const QString naming = TestEnv::freshDir(QStringLiteral("dict")) + QStringLiteral("/Tiny.DCT");
        // The spelling checker's own fixture.
        const QString fixture
            = QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../richtext/tests/data/spelling/tiny"));
        TestEnv::writeBytes(naming, fixture.toUtf8() + "\r\n");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // checker without words.
        ASSERT_TRUE(spellChecker().setMainDictionary(naming));
    }

    // Runs `steps` on the modal dialog once it shows; each step gets the dialog.
    void whenModal(std::function<void(QWidget*)> step)
    {
        // Call this before the code that opens the dialog: that code blocks, and the zero timer
        // fires from the dialog's own event loop. The step is moved into the timer's lambda
        // because this function returns before it runs. What the step captures by reference must
        // live until the dialog closes.
        QTimer::singleShot(0, [step = std::move(step)] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            step(modal);
        });
    }

    ScriptedPrompter prompter;
};

// Calls the correction directly with a ready-made error, so neither a dictionary lookup nor typing
// takes part. Only the row with setting "1", a suggestion and result 1 changes the box.
TEST_F(Spelling, ATypingErrorTakesTheFirstSuggestionOnlyWhenTheSettingAllows)
{
    struct Case {
        const char* setting; // nullptr: missing
        const char* suggestion;
        int result;
        const char* expected;
        bool handled;
    };
    // The row without a setting has to stay first. Its own call stores the key, and the later rows
    // write it too, so the check that the key is absent would fail anywhere else.
    const Case cases[] = {
        { nullptr, "the", 1, "a teh b", false }, // first: a new user's settings, without the key
        { "1", "the", 1, "a the b", true },
        { "0", "the", 1, "a teh b", false },
        { "1", "", 1, "a teh b", false }, // no suggestion: the word stays
        { "1", "the", 2, "a teh b", false },
    };
    for (const Case& c : cases) {
        if (c.setting)
            AppCon_SetVal(QStringLiteral("SpellCheck.Use Suggestions"), QString::fromLatin1(c.setting));
        else
            ASSERT_FALSE(AppCon_IsPresent(QStringLiteral("SpellCheck.Use Suggestions")));
        QLineEdit box(QStringLiteral("a teh b"));
        box.setCursorPosition(6);
        // In "a teh b" the word starts at 2 and is 3 long, so it ends at 5 and the caret at 6 is
        // past the space after it. "the" has the same length, which is why the caret is expected
        // at 6 again.
        TypingError error { QStringLiteral("teh"), 2, 3, QString::fromLatin1(c.suggestion), c.result };
        bool handled = false;
        SpellCheckTypingError(&box, error, handled);
        EXPECT_EQ(box.text(), QString::fromLatin1(c.expected)) << c.setting << c.suggestion << c.result;
        EXPECT_EQ(handled, c.handled) << c.setting << c.suggestion << c.result;
        if (c.handled) {
            EXPECT_EQ(box.cursorPosition(), 6) << "the caret stays after the word";
        }
        // A missing setting counts as off and is written back as "0". The fallback "?" would come
        // out if the call had left the key absent.
        if (!c.setting) {
            EXPECT_EQ(
                AppCon_GetStr(QStringLiteral("SpellCheck.Use Suggestions"), QStringLiteral("?")), QStringLiteral("0"));
        }
    }
}

TEST_F(Spelling, WhileTypingAPairReplacesItsWordAndATypoIsCorrectedOrUnderlined)
{
    spellChecker().setCheckAsYouType(true);
    spellChecker().setAutoReplaceOption(true);
    spellChecker().addReplacement(QStringLiteral("srvy"), QStringLiteral("survey"));
    AppCon_SetVal(QStringLiteral("SpellCheck.Use Suggestions"), QStringLiteral("1"));
    RichText control;
    RichTextView view(&control);
    ASSERT_NE(SpellCheck_Hook(prompter, &view), nullptr);
    view.show();
    view.setFocus();
    const auto type = [&](const char* text) {
        QTest::keyClicks(&view, QString::fromLatin1(text));
        QCoreApplication::processEvents();
    };
    // The two words are corrected by different routes: "srvy" by the pair added above, "qestion"
    // by its first suggestion, as the setting is "1". The closing space ends the last word, so
    // that it is checked too.
    type("the srvy qestion ");
    EXPECT_EQ(control.document()->toPlainText(), QStringLiteral("the survey question "));

    // The changed setting applies to the next word without hooking the view again.
    AppCon_SetVal(QStringLiteral("SpellCheck.Use Suggestions"), QStringLiteral("0"));
    type("teh.");
    EXPECT_EQ(control.document()->toPlainText(), QStringLiteral("the survey question teh."));
    // "the survey question " is 20 characters long, so "teh" covers 20 to 22. The underline is
    // looked for in the layout's additional formats, which lie over the text and are not part of
    // the document's own character formats.
    bool underlined = false;
    for (const QTextLayout::FormatRange& range : control.document()->begin().layout()->formats())
        underlined = underlined
            || (range.start == 20 && range.length == 3
                && range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline);
    EXPECT_TRUE(underlined) << "the word left as typed is underlined";

    // Auto-replace is still on and the pair still exists, so "srvy" staying as typed shows that
    // this one switch stops the pairs as well.
    spellChecker().setCheckAsYouType(false);
    type(" srvy ");
    EXPECT_EQ(control.document()->toPlainText(), QStringLiteral("the survey question teh. srvy ")) << "checking off";
}

// With a new user's settings a misspelt word stays as typed and is marked; the menu of the word
// offers its suggestions, and the word changes only when the user picks one. Ignore All and Add
// to Dictionary take the mark away.
TEST_F(Spelling, AMarkedWordChangesOnlyByTheUsersChoice)
{
    spellChecker().setCheckAsYouType(true);
    RichText control;
    RichTextView view(&control);
    SpellAsYouType* watcher = SpellCheck_Hook(prompter, &view);
    ASSERT_NE(watcher, nullptr);
    view.show();
    view.setFocus();
    QTest::keyClicks(&view, QStringLiteral("the qestion and srvey glad "));
    QCoreApplication::processEvents();
    EXPECT_EQ(control.document()->toPlainText(), QStringLiteral("the qestion and srvey glad "));
    // Looks at the first block only. Its ranges count from the start of the block, which equals
    // the position in the whole text only because the text is one paragraph.
    const auto marked = [&] {
        QStringList words;
        for (const QTextLayout::FormatRange& range : control.document()->begin().layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words << control.document()->toPlainText().mid(range.start, range.length);
        return words;
    };
    // "qestion" covers 4 to 10 and "srvey" 16 to 20. Position 11 is the space after "qestion" and
    // still counts as that word, while 1 lies in "the".
    EXPECT_EQ(marked(), (QStringList { "qestion", "srvey" }));
    EXPECT_FALSE(watcher->markedWordAt(1).has_value()) << "a known word";
    ASSERT_TRUE(watcher->markedWordAt(11).has_value()) << "just after the word";
    EXPECT_EQ(watcher->markedWordAt(6)->start, 4);

    QMenu menu;
    QAction* own = menu.addAction(QStringLiteral("Copy"));
    EXPECT_FALSE(watcher->addSpellingChoices(menu, 1));
    EXPECT_EQ(menu.actions().size(), 1);
    ASSERT_TRUE(watcher->addSpellingChoices(menu, 6));
    QStringList captions;
    for (QAction* a : menu.actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions.first(), QStringLiteral("question")) << captions.join(u',').toStdString();
    // Counted from the end, because the number of suggestions in front depends on the dictionary.
    // The choices go before the actions the menu already had.
    EXPECT_EQ(
        captions.mid(captions.size() - 5), (QStringList { "-", "I&gnore All", "&Add to Dictionary", "-", "Copy" }));
    EXPECT_EQ(menu.actions().last(), own);
    menu.actions().first()->trigger();
    EXPECT_EQ(control.document()->toPlainText(), QStringLiteral("the question and srvey glad "));

    QMenu second;
    // "question" is one letter longer than "qestion", so "srvey" has moved to 17 to 21 and
    // position 20 is still inside it.
    ASSERT_TRUE(watcher->addSpellingChoices(second, 20));
    for (QAction* a : second.actions())
        if (a->text() == QLatin1String("I&gnore All"))
            a->trigger();
    EXPECT_TRUE(marked().isEmpty()) << marked().join(u',').toStdString();
    EXPECT_EQ(control.document()->toPlainText(), QStringLiteral("the question and srvey glad "));
}

TEST_F(Spelling, TheDialogCheckCorrectsWordsAsTheUserChooses)
{
    QLineEdit box(QStringLiteral("Teh qestion, qstn and qstn; the survey srvey"));
    // The step is queued before the check starts and plays the whole session from inside the
    // dialog's loop. It has to deal with every unknown word, since running out of words is what
    // ends the dialog here and lets the call below return.
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<SpellingDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->currentWord(), QStringLiteral("Teh"));
        EXPECT_EQ(box.selectedText(), QStringLiteral("Teh")) << "the word is shown in the text";
        shot(dialog, QStringLiteral("spelling.png"));
        dialog->txtChangeTo->setText(QStringLiteral("The"));
        QTest::mouseClick(dialog->cmdChange, Qt::LeftButton);
        EXPECT_EQ(dialog->currentWord(), QStringLiteral("qestion"));
        QTest::mouseClick(dialog->cmdChange, Qt::LeftButton); // the first suggestion
        EXPECT_EQ(dialog->currentWord(), QStringLiteral("qstn"));
        // One click passes over both "qstn", so the next word shown is "srvey".
        QTest::mouseClick(dialog->cmdIgnoreAll, Qt::LeftButton);
        EXPECT_EQ(dialog->currentWord(), QStringLiteral("srvey"));
        dialog->lstSuggestions->setCurrentRow(0);
        QTest::mouseClick(dialog->cmdChangeAll, Qt::LeftButton);
    });
    TX9_SpellCheckDialog(prompter, &box);
    EXPECT_EQ(box.text(), QStringLiteral("The question, qstn and qstn; the survey survey"));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().first().text, QStringLiteral("Spelling check complete."));
    EXPECT_EQ(prompter.messages().first().title, appBranding().ProductNameBase);
}

TEST_F(Spelling, AnEmptyOrCorrectControlEndsAtOnceWithTheMessage)
{
    for (const QString& text : { QString(), QStringLiteral("the survey") }) {
        // The loop shares one prompter, so the first pass's message would otherwise be counted in
        // the second.
        prompter.clear();
        QLineEdit box(text);
        TX9_SpellCheckDialog(prompter, &box);
        EXPECT_EQ(box.text(), text);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages().first().text, QStringLiteral("Spelling check complete."));
    }
}

TEST_F(Spelling, WithoutADictionaryTheCheckSaysSo)
{
    // Drops the dictionary that SetUp loaded.
    spellChecker().reset();
    QLineEdit box(QStringLiteral("teh"));
    TX9_SpellCheckDialog(prompter, &box);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().first().text.contains(QStringLiteral("no dictionary")));
}

TEST(Thesaurus, TheWordAtTheCaretIsLookedUpAndReplaced)
{
    // The expected selection is compared only in rows with an empty answer; the zeros in the
    // others are fillers.
    struct Case {
        const char* text;
        int caret;
        const char* asked;
        const char* answer;
        const char* expected;
        int selStart, selLength; // afterwards, when nothing was chosen
    };
    // At a caret between words the following word is taken: caret 1 in "a happy day" finds "happy"
    // at 2. Where no word is found, a single space is asked for and an answer is inserted, as "!"
    // at 9. The "ï" ends a word, so only "na" is asked for and replaced. With an empty answer the
    // word found stays selected, here 5 characters from 2.
    const Case cases[] = {
        { "happy day", 0, "happy", "glad", "glad day", 0, 0 },
        { "happy day", 2, "happy", "glad", "glad day", 0, 0 },
        { "happy day", 9, " ", "", "happy day", 9, 0 },
        { "happy day", 9, " ", "!", "happy day!", 0, 0 },
        { "a happy day", 1, "happy", "glad", "a glad day", 0, 0 },
        { "a happy day", 6, "happy", "", "a happy day", 2, 5 },
        { "na\u00efve idea", 3, "na", "no", "no\u00efve idea", 0, 0 },
        { "12 -- 3", 4, " ", "", "12 -- 3", 3, 0 },
    };
    for (const Case& c : cases) {
        QLineEdit box(QString::fromUtf8(c.text));
        box.setCursorPosition(c.caret);
        QString asked;
        // Takes the place of the thesaurus window: it records the word asked for and answers from
        // the table, an empty string meaning that nothing was chosen.
        const ThesaurusAsk ask = [&](QWidget*, const QString& word) {
            asked = word;
            return QString::fromUtf8(c.answer);
        };
        ThesaurusDialog(ask, &box);
        EXPECT_EQ(asked, QString::fromUtf8(c.asked)) << c.text << " at " << c.caret;
        EXPECT_EQ(box.text(), QString::fromUtf8(c.expected)) << c.text << " at " << c.caret;
        if (!*c.answer) {
            const auto sel = TextSelection::of(&box);
            EXPECT_EQ(sel->SelStart(), c.selStart) << c.text << " at " << c.caret;
            EXPECT_EQ(sel->SelLength(), c.selLength) << c.text << " at " << c.caret;
        }
    }
}

TEST(Thesaurus, TheWindowShowsMeaningsAndSynonymsFromTheSystemThesaurus)
{
    // The test reads the thesaurus installed on the system, so it is skipped on a machine that
    // lacks it.
    if (!QFileInfo::exists(QStringLiteral("/usr/share/mythes/th_en_US_v2.idx")))
        GTEST_SKIP() << "mythes-en-us is not installed";
    // A checker of its own leaves the program-wide one without this thesaurus.
    SpellChecker checker;
    const QString naming = TestEnv::freshDir(QStringLiteral("the")) + QStringLiteral("/rogets.the");
    TestEnv::writeBytes(naming, "th_en_US_v2\r\n");
    ASSERT_TRUE(checker.setThesaurusFile(naming));
    ThesaurusWindow window(QStringLiteral("happy"), checker);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_GT(window.lstMeanings->count(), 0);
    ASSERT_GT(window.lstSynonyms->count(), 0);
    shot(&window, QStringLiteral("thesaurus.png"));
    window.lstSynonyms->setCurrentRow(1);
    const QString chosen = window.lstSynonyms->item(1)->text();
    EXPECT_EQ(window.txtReplaceWith->text(), chosen);
    QTest::mouseClick(window.cmdReplace, Qt::LeftButton);
    EXPECT_EQ(window.replacement(), chosen);

    // An unknown word still gives one row, which is the message itself, so a row count above zero
    // does not prove that a meaning was found.
    ThesaurusWindow unknown(QStringLiteral("xqzvw"), checker);
    ASSERT_EQ(unknown.lstMeanings->count(), 1);
    EXPECT_EQ(unknown.lstMeanings->item(0)->text(), QStringLiteral("No meanings found for \"xqzvw\"."));
}

} // namespace
