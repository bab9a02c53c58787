// Typing in the designer's Normal view with the program's real command bar: the Enter cases that
// continue, split and end the quick styles' lists, the font after a choice symbol, Escape ending
// the format painter, placeholders giving way; the Insert, Format and the two table menus on the
// Normal view; the right-button pop-up and the picture properties.
//
// QUORVEX_SCREENSHOT_DIR names a folder for the picture of the pop-up menu.
#include "designer/tests/DesignerCommandBarSupport.h"

#include "answers/SurveyImage.h"
#include "appenv/App_Spelling.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "mainwindow/frmMain.h"
#include "richtext/QuickStyles.h"
#include "richtext/RichTextLook.h"
#include "richtext/SpellChecker.h"
#include "richtextui/AutoCorrect.h"
#include "richtextui/ImageProperties.h"
#include "richtextui/TxEditing.h"
#include "richtextui/tests/ProgramSpelling.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

using namespace DesignerTest;

namespace {

// The fill-in and specify items end in a run of 35 underscores, and the expected texts are built
// from this constant, so a style that wrote another number would fail the cases that use it.
const QString kUnderscores35 = QString(35, u'_');

// Runs a designer inside a shown, active program window, so that keys, mouse clicks and tool
// clicks take the same way as a user's. The helpers write text as the program would, which leaves
// it unchanged, so a later textChanged() can be put down to the step under test. A timer cancels
// the modal windows that would otherwise block a command for good.
class DesignerTyping : public DesignerCommandBar {
protected:
    void SetUp() override
    {
        DesignerCommandBar::SetUp();
        // The set's own painter tells nobody what it does. This one logs its status texts and
        // ticks the tools of the real command bar, which is where the Escape test looks.
        services().formatPainter = std::make_shared<FormatPainter>(TxEditingServices {
            .statusMessage = [this](const QString& text) { status << text; },
            .setToolChecked = [this](const QString& name, bool on) { bar().tool(name).setChecked(on); },
        });
        w = start();
        program->window->show();
        program->window->activateWindow();
        // Focus and key handling need an active window. When the wait fails, the assertion leaves
        // SetUp here: the modal timer is not started, gtest skips the test body and TearDown still
        // runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(program->window.get()));
        activate(w);
        // Typing is parsed in the active designer's Normal view, so the designer is made active
        // first, and then the Normal view is brought up and given the focus.
        w->views().TabView()->setCurrentIndex(DesignerViewSet::NormalView);
        w->views().TXNormalView()->setFocus();
        // Every modal window that comes up is recorded and cancelled, unless a test answers it.
        mModals.setInterval(5);
        // A modal dialog blocks the command that opened it but runs an event loop of its own, and
        // in that loop this timer still fires. That is how a dialog is answered or cancelled while
        // the test waits inside a click or a CommandHandler call.
        QObject::connect(&mModals, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A dialog that is already modal but not yet on the screen is left for a later tick, 5
            // ms on.
            if (!modal || !modal->isVisible())
                return;
            // True from the test's answer means that it has dealt with the window, which is then
            // not recorded. False lets the window fall through to being recorded and cancelled.
            if (answerModal && answerModal(modal))
                return;
            // The class name is noted before the window goes, so a test can tell from `modals`
            // which dialog came up, or that nothing unexpected did.
            modals << QString::fromLatin1(modal->metaObject()->className());
            // reject() ends a dialog with the result of its Cancel button; a modal window that is
            // no dialog has no such result and is just closed.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        mModals.start();
        emptyText();
    }
    void TearDown() override
    {
        // The timer stops before the base class takes the windows down, so no tick can reach for a
        // window in the middle of that.
        mModals.stop();
        DesignerCommandBar::TearDown();
    }

    // Goes through `w`, so it can be used once SetUp has made the designer.
    RichText& tx() { return w->TXNormal(); }
    // The Normal view emptied by the program; the text then counts as unchanged.
    void emptyText()
    {
        {
            // Under the bracket the clearing counts as the program's own work and not as typing.
            // The inner scope ends the bracket before the caret moves and the parse runs.
            RichTextBracket quiet(tx());
            tx().clearDocument();
        }
        tx().setSelStart(0);
        // The parse takes the empty text as the known state, so textChanged() is false from here
        // until the test changes something.
        w->QD_Parse();
    }
    // Lines the program writes, one item of a style each (an empty text: its placeholder).
    void writeItems(const QList<std::pair<int, QString>>& items)
    {
        // The text is emptied and parsed first and the items are then written under a bracket, so
        // the text still counts as unchanged when the test presses its key.
        emptyText();
        RichTextBracket quiet(tx());
        for (const auto& [style, html] : items) {
            // The caret goes to the end before an item is written, whatever the item before it
            // left selected: a placeholder left selected would otherwise be where the next item
            // goes.
            tx().setSelStart(tx().TextLength());
            QStyleEx_Insert(tx(), style, html, false);
        }
    }
    // The caret put where the user would click: the view's selection handling follows it.
    void caretAt(int position, int length = 0)
    {
        // The events are processed before returning, so that work the selection change has queued,
        // such as the style combo following the caret, is done when the test looks.
        tx().select(position, length);
        QCoreApplication::processEvents();
    }
    void key(Qt::Key k, const QString& text = QString())
    {
        // The key is sent to the view widget and so passes through the designer's own key
        // handling. Qt takes the text from the key code: Key_X without a modifier types a
        // lower-case x.
        QTest::keyClick(w->views().TXNormalView(), k, Qt::NoModifier);
        Q_UNUSED(text);
    }
    QString comboText() { return tool("cbStyle").text(); }
    bool boldAt(int position)
    {
        // The font can be read for the selection alone, so the selection is moved to the one
        // character and put back afterwards. One character cannot be a mixture, so the answer is a
        // plain yes or no.
        const int start = tx().SelStart(), length = tx().SelLength();
        tx().select(position, 1);
        const bool bold = tx().FontBold() == 1;
        tx().select(start, length);
        return bold;
    }
    // What a click on the tool brings: the command bar's own click.
    void click(const char* name) { program->window->ActiveBar_ToolClick(&tool(name)); }

    QuestionnaireDesigner* w = nullptr;
    // The status texts of the format painter in the order they came; the last one is what a status
    // bar would be showing.
    QStringList status;
    // The class names of the modal windows that were cancelled; a window the test answered itself
    // is not among them.
    QStringList modals;
    // A test's own answer to a modal window. It has to return false for a window it does not know:
    // after true the window is left as it is, and if nothing closed it the command that opened it
    // would go on waiting.
    std::function<bool(QWidget*)> answerModal;

private:
    // Declared last and so destroyed first: its handler uses `answerModal` and `modals`, which
    // must still exist as long as it can fire.
    QTimer mModals;
};

// --- Enter ---------------------------------------------------------------------------------------

TEST_F(DesignerTyping, EnterContinuesSplitsAndEndsTheListsOfTheQuickStyles)
{
    using namespace QuickStyleNo;
    // A case writes its items, puts the caret before a piece of text, presses Enter once, and then
    // compares the text, the selection and the style combo.
    struct Case {
        const char* name;
        QList<std::pair<int, QString>> items;
        QString caretBefore; // the caret just before this text's first occurrence; "" the end
        // The number of characters selected from the caret on; 0 is a plain caret.
        int selectLength = 0;
        QString expected;
        QString selected; // the selection afterwards
        QString combo; // the style combo afterwards
    };
    // Take the Choose Many case: the text is "\tq\tAge under 5 years" and "under" begins at
    // position 7. Enter there leaves "Age " with its blank on the first line and puts the rest
    // behind new marks on the next. In the selection case "text " is at position 9 with length 5;
    // it goes, and the break stands between "Question " and "here".
    const Case cases[] = {
        { "the end of a Choose One line: a new item with its placeholder selected", { { ChooseOne, "Yes" } }, {}, 0,
            "\tm\tYes\n\tm\tChoice", "Choice", "Choose One" },
        { "in the middle of a Choose Many item: the rest moves below", { { ChooseMany, "Age under 5 years" } }, "under",
            0, "\tq\tAge \n\tq\tunder 5 years", "", "Choose Many" },
        { "before the underscores of a specify item: a new specify item", { { ChooseOneSpecify, "Other" } }, " ___", 0,
            "\tm\tOther " + kUnderscores35 + "\n\tm\tChoice " + kUnderscores35, "Choice", "Choose One & Specify" },
        { "inside a fill-in label: a plain line break", { { FillInLabelFirst, "Your name" } }, " name", 0,
            "\tYour\n name " + kUnderscores35, "", "" },
        { "at the start of a choice line: an empty line above", { { ChooseOne, "A" }, { ChooseOne, "B" } }, "\tm\tB", 0,
            "\tm\tA\n\n\tm\tB", "", "" },
        { "a selection is deleted, then the line breaks", { { QuestionText, "Question text here" } }, "text ", 5,
            "Question \nhere", "", "Question Text" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeItems(c.items);
        // An empty search text means the end of the document. A text that is not found gives -1,
        // which the next line stops at, since a caret put there would test something else.
        const int at = c.caretBefore.isEmpty() ? tx().TextLength() : int(tx().Text().indexOf(c.caretBefore));
        ASSERT_GE(at, 0);
        caretAt(at, c.selectLength);
        key(Qt::Key_Return);
        EXPECT_EQ(tx().Text(), c.expected);
        EXPECT_EQ(tx().SelText(), c.selected);
        // An empty name makes no claim about the combo; the fill-in label and the start of a
        // choice line are the two cases that leave it open.
        if (!c.combo.isEmpty()) {
            EXPECT_EQ(comboText(), c.combo);
        }
        // The items were written as the program's own work, so the change seen here comes from the
        // Enter key.
        EXPECT_TRUE(w->textChanged());
        // The key's handler writes under the bracket switch too. If it stayed on, what the user
        // types next would no longer count as a change.
        EXPECT_FALSE(tx().Bracket());
    }
}

// Enter on a new item that was not typed into empties it, and the list ends with the combo
// showing no name; the same for a heading just inserted with its placeholder selected.
TEST_F(DesignerTyping, EnterOnAnUntouchedPlaceholderEndsTheList)
{
    writeItems({ { QuickStyleNo::ChooseOne, "Yes" } });
    // The caret goes to the end of "Yes", so the first Enter adds a second item whose placeholder
    // "Choice" is selected. The second Enter comes with that selection untouched, which is what
    // tells the designer that the list is over.
    caretAt(tx().TextLength());
    key(Qt::Key_Return);
    ASSERT_EQ(tx().SelText(), QStringLiteral("Choice"));
    key(Qt::Key_Return);
    // The second item's marks go with its placeholder: the 6 characters of the first line are
    // followed by two line breaks, and the caret stands at position 8, on an empty line.
    EXPECT_EQ(tx().Text(), QStringLiteral("\tm\tYes\n\n"));
    EXPECT_EQ(comboText(), QString());
    EXPECT_EQ(tx().SelStart(), tx().TextLength());

    // An empty text makes the style write its placeholder, for this style the word
    // "QuestionHeading". It is selected again by hand because the caret must cover the whole of it
    // for Enter to count it as untouched.
    writeItems({ { QuickStyleNo::QuestionHeading, "" } });
    const int heading = int(tx().Text().indexOf(QStringLiteral("QuestionHeading")));
    caretAt(heading, int(QStringLiteral("QuestionHeading").size()));
    EXPECT_EQ(comboText(), QStringLiteral("Question Heading"));
    key(Qt::Key_Return);
    EXPECT_EQ(tx().Text(), QStringLiteral("\n"));
    EXPECT_EQ(comboText(), QString());
    EXPECT_TRUE(w->textChanged());
    // The next thing typed on the line shows its style again.
    key(Qt::Key_Q);
    EXPECT_EQ(comboText(), QStringLiteral("Question Text"));
}

// The rest of a line moved into a new item keeps its formatting, and text that looks like markup
// stays the text it was.
TEST_F(DesignerTyping, TheMovedRestKeepsItsFormatAndItsMarkupCharacters)
{
    // The item is given as markup, so the text reads "Age under <5 & more years" with "under <5 &
    // more" in bold. If the moved rest were written back as markup without escaping it, "<5" could
    // be taken for the start of a tag and be lost.
    writeItems({ { QuickStyleNo::ChooseMany, "Age <b>under &lt;5 &amp; more</b> years" } });
    caretAt(int(tx().Text().indexOf(QStringLiteral("under"))));
    key(Qt::Key_Return);
    const QString expected = QStringLiteral("\tq\tAge \n\tq\tunder <5 & more years");
    // An assertion that stops the test, because the positions used below are looked up in the
    // expected text and fit the view only when the two are equal. "under", for one, is at 11.
    ASSERT_EQ(tx().Text(), expected);
    const int moved = int(expected.indexOf(QStringLiteral("under")));
    // The bold has to begin with the first moved character and still hold at "<", and it must not
    // spread to "years" behind it or to "Age", which stayed on the first line.
    EXPECT_TRUE(boldAt(moved));
    EXPECT_TRUE(boldAt(int(expected.indexOf(u'<'))));
    EXPECT_FALSE(boldAt(int(expected.indexOf(QStringLiteral("years")))));
    EXPECT_FALSE(boldAt(int(expected.indexOf(QStringLiteral("Age")))));
}

// --- Other keys ---------------------------------------------------------------------------------

TEST_F(DesignerTyping, ALetterAfterAChoiceSymbolIsWrittenInTheDefaultFont)
{
    {
        // The symbol is written as the program's work, so that the key pressed further down is the
        // first typing the designer sees.
        RichTextBracket quiet(tx());
        QStyleEx_InsertSymbol(tx(), QuickStyleNo::ChooseOne);
    }
    const int symbol = int(tx().Text().indexOf(u'm'));
    ASSERT_GE(symbol, 0);
    // A caret right behind the symbol takes on the symbol's font, as the assertion below confirms.
    // Without a switch of font the typed letter would come out as a Wingdings picture.
    caretAt(symbol + 1);
    ASSERT_EQ(tx().FontName(), QStringLiteral("Wingdings"));
    key(Qt::Key_X);
    ASSERT_EQ(tx().Text().mid(symbol, 2), QStringLiteral("mx"));
    // The two characters are looked at one by one: the letter has the default font, and the symbol
    // before it must have kept its own, so the switch may not reach back over it.
    tx().select(symbol + 1, 1);
    EXPECT_EQ(tx().FontName(), RichText_DefaultFamily());
    tx().select(symbol, 1);
    EXPECT_EQ(tx().FontName(), QStringLiteral("Wingdings"));
}

TEST_F(DesignerTyping, EscapeEndsTheFormatPainter)
{
    tx().setText(QStringLiteral("Some text"));
    caretAt(0, 4);
    click("miOFormatPainter");
    // The painter, its tool and a status text must be seen to be on first; otherwise the checks
    // after Escape would hold for a painter that had not started.
    ASSERT_TRUE(services().formatPainter->active());
    ASSERT_TRUE(tool("miOFormatPainter").checked());
    ASSERT_FALSE(status.isEmpty());
    ASSERT_FALSE(status.last().isEmpty());
    key(Qt::Key_Escape);
    EXPECT_FALSE(services().formatPainter->active());
    EXPECT_FALSE(tool("miOFormatPainter").checked());
    // Ending the painter clears the status by sending an empty text, and the key itself leaves
    // nothing in the document.
    EXPECT_EQ(status.last(), QString());
    EXPECT_EQ(tx().Text(), QStringLiteral("Some text"));
}

// A grey placeholder gives way to the caret and what is typed next is black; a field with
// another tag stays.
TEST_F(DesignerTyping, APlaceholderEnteredByTheCaretGivesWay)
{
    int placeholder = 0, link = 0;
    {
        RichTextBracket quiet(tx());
        // Grey before the placeholder too: what is typed after it would be grey without the
        // black the placeholder leaves.
        tx().setText(QStringLiteral("Topics: "));
        tx().select(0, tx().TextLength());
        tx().setTextColor(RichText_ColorValue(QColor(150, 150, 150)));
        tx().setSelStart(tx().TextLength());
        // The field goes in at position 8, behind "Topics: ", and covers "Insert Topics". Its tag,
        // set next, is what makes it a placeholder; the second field differs from it in the tag
        // and stays.
        placeholder = tx().fields().FieldInsert(QStringLiteral("Insert Topics"));
        tx().fields().setFieldTag(placeholder, QStringLiteral("Place Holder"));
        tx().setSelStart(tx().TextLength());
        // Black again, so that the text behind the placeholder does not go on in grey.
        tx().setTextColor(0);
        tx().setSelText(QStringLiteral(" see "));
        link = tx().fields().FieldInsert(QStringLiteral("the site"));
        tx().fields().setFieldTag(link, QStringLiteral("Other"));
    }
    // The caret is put outside both fields before the parse, so that the changes checked below can
    // come from nothing but the caret moves that follow.
    caretAt(0);
    w->QD_Parse();
    ASSERT_FALSE(w->textChanged());

    caretAt(int(tx().Text().indexOf(QStringLiteral("site"))));
    EXPECT_EQ(tx().fields().Fields(), (QList<int> { placeholder, link }));
    EXPECT_FALSE(w->textChanged());

    // The first "Topics" is the ordinary word at position 0, so the caret at 2 is near the
    // placeholder but not in it, and both fields must stay.
    caretAt(int(tx().Text().indexOf(QStringLiteral("Topics"))) + 2);
    EXPECT_EQ(tx().fields().Fields(), (QList<int> { placeholder, link }));
    // "Insert" begins at 8, so position 9 is inside the placeholder. The field goes as a whole,
    // the blanks from either side of it now meet, and the caret is left at 8, where it had begun.
    caretAt(int(tx().Text().indexOf(QStringLiteral("Insert"))) + 1);
    EXPECT_EQ(tx().fields().Fields(), (QList<int> { link }));
    EXPECT_EQ(tx().Text(), QStringLiteral("Topics:  see the site"));
    EXPECT_TRUE(w->textChanged());
    const int at = tx().SelStart();
    EXPECT_EQ(at, 8);
    key(Qt::Key_A);
    EXPECT_EQ(tx().Text(), QStringLiteral("Topics: a see the site"));
    tx().select(at, 1);
    // The letter stands between the grey "Topics: " and the black " see ", so black here shows
    // that the colour was set when the placeholder went and was not taken over from the text
    // before it.
    EXPECT_EQ(tx().TextColor(), 0);
}

// --- Insert -------------------------------------------------------------------------------------

TEST_F(DesignerTyping, BlankLineWritesAWholeItemOnAnEmptyLineAndOnlyTheBlankAfterText)
{
    struct Case {
        const char* name;
        QString text;
        QString expected;
        QString selected;
    };
    // A line with text gets a tab and the blank at its end. An empty line gets a whole item with
    // "Item" selected for overtyping. A line of nothing but blanks is neither of these: it stays
    // as it is and the item goes on a new line below.
    const Case cases[] = {
        { "an empty line", "", "\tItem " + kUnderscores35, "Item" },
        { "a line of text", "Name", "Name\t" + kUnderscores35, "" },
        { "a line of blanks", "   ", "   \n\tItem " + kUnderscores35, "Item" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyText();
        tx().setText(c.text);
        // The caret goes behind the text, so the line's content and not the caret's place decides
        // which form is written.
        caretAt(tx().TextLength());
        click("miIBlankLine");
        EXPECT_EQ(tx().Text(), c.expected);
        EXPECT_EQ(tx().SelText(), c.selected);
    }
}

// Every Insert tool leaves the text marked changed and the bracket switch off, the tools whose
// work is not there yet and one the menu does not know included; a dialog a tool opens is
// cancelled.
TEST_F(DesignerTyping, EveryInsertToolLeavesTheTextChanged)
{
    // A tool in the Insert band that the Insert menu has no work for; it takes the road of the
    // unknown tool and must leave the text in the same state as the others.
    bar().addTool(9101, QStringLiteral("miIExtra"), QStringLiteral("Insert"), QStringLiteral("Extra"));
    QStringList library;
    // Takes the place of the recording fake, so this entry is counted here and no longer shows up
    // in `calls`.
    services().libraryQuestion = [&](QuestionnaireDesigner&) { library << QStringLiteral("library"); };
    struct Case {
        const char* tool;
        // When it is empty, the messages are not compared at all; when it is given, it must be the
        // single message shown.
        QString message; // the message shown, when one is
    };
    // The tools run on an empty document, so the piping tools find no question to take an answer
    // from and say so.
    const Case cases[] = {
        { "miIResponseCircle", {} },
        { "miICheckBox", {} },
        { "miIBlankLine", {} },
        { "miIEssayLines", {} },
        { "miIChoiceGroup", {} },
        { "miITableQuestion", {} },
        { "miIPipedAnswer", "No Questions Found" },
        { "miISelectedPipedChoices", "There are no choose many questions present." },
        { "miIUnselectedPipedChoices", "There are no choose many questions present." },
        { "miIPipedPanelField", {} },
        { "miILibraryQuestion", {} },
        { "miILibraryScale", {} },
        { "miIPageBreak", {} },
        { "miIDateAndTime", {} },
        { "miISymbol", {} },
        { "miIPicture", {} },
        { "miIFile", {} },
        { "miIHyperlink", {} },
        { "miIBullet", {} },
        { "miICalculation", {} },
        { "miIExtra", "That feature is not yet implemented." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // A fresh, parsed document for each tool; without it the change left by one tool would
        // hide that the next one failed to mark the text.
        emptyText();
        ASSERT_FALSE(w->textChanged());
        // The earlier tools' messages are dropped, so that the list compared below belongs to this
        // tool.
        program->prompts.clear();
        // Calls the handler itself and not the bar's click, because the return value counts here:
        // true means that the designer has taken the tool.
        EXPECT_TRUE(w->CommandHandler(tool(c.tool)));
        EXPECT_TRUE(w->textChanged());
        EXPECT_FALSE(tx().Bracket());
        QStringList shown;
        for (const PromptMessage& m : program->prompts.messages())
            shown << m.text;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(shown, QStringList { c.message });
        }
    }
    // Over the whole run of tools the library entry is asked exactly once.
    EXPECT_EQ(library, QStringList { "library" });
    // The dialogs asked were cancelled, and no panel connection was there.
    for (const char* asked : { "tableQuestionLayout", "panelConnection", "pageBreakDialog" })
        EXPECT_TRUE(calls->contains(QLatin1String(asked))) << asked;
}

// The marks tools write the style's marks at the caret, and the style combo follows.
TEST_F(DesignerTyping, TheMarksToolsWriteTheirStylesMarks)
{
    const std::pair<const char*, QString> cases[] = {
        { "miIResponseCircle", "\tm\t" },
        { "miICheckBox", "\tq\t" },
        { "miIChoiceGroup", "\tv\t" },
    };
    for (const auto& [name, marks] : cases) {
        SCOPED_TRACE(name);
        emptyText();
        click(name);
        EXPECT_EQ(tx().Text(), marks);
        // The marks are a tab, the symbol's letter and a tab, so the caret must be at 3, right
        // where the choice's text is to be typed.
        EXPECT_EQ(tx().SelStart(), marks.size());
    }
    emptyText();
    click("miIResponseCircle");
    EXPECT_EQ(comboText(), QStringLiteral("Choose One"));
}

// An Insert command that fails on the way still turns the bracket switch off and marks the text
// changed, so that the user's later typing is tracked and parsed.
TEST_F(DesignerTyping, AFailingInsertCommandLeavesTheSwitchOffAndTheTextChanged)
{
    // Writes something first and then throws, so the failure comes when the command has already
    // begun to change the text.
    services().libraryQuestion = [](QuestionnaireDesigner& designer) {
        designer.TXNormal().setSelText(QStringLiteral("half"));
        throw AppError(5, QStringLiteral("Invalid procedure call"));
    };
    // Emptied first, so that the name looked for below can come only from the failure that
    // follows.
    TestEnv::clearDiagnostics();
    // The error stays inside the handler: it still answers true, and the procedure's name goes to
    // the diagnostics.
    EXPECT_TRUE(w->CommandHandler(tool("miILibraryQuestion")));
    EXPECT_FALSE(tx().Bracket());
    EXPECT_TRUE(w->textChanged());
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("frmQstWri_Ex.MenuCommands_Insert")));
    // Typing afterwards is the user's change again.
    w->QD_Parse();
    ASSERT_FALSE(w->textChanged());
    // What the failed command had written is kept, and the key is written behind it, which gives
    // "halfz". The parse just before set the text to unchanged, so the change seen is the key's.
    key(Qt::Key_Z);
    EXPECT_TRUE(w->textChanged());
    EXPECT_EQ(tx().Text(), QStringLiteral("halfz"));
}

// --- Format -------------------------------------------------------------------------------------

TEST_F(DesignerTyping, FontSizesBulletsAndAlignment)
{
    tx().setText(QStringLiteral("ab"));
    tx().select(0, 1);
    tx().setFontSize(10);
    tx().select(1, 1);
    tx().setFontSize(14);
    caretAt(0, 2);
    // A selection with several sizes reports 0. Growing it has no one size to start from and
    // leaves the 10 and the 14 as they were.
    ASSERT_EQ(tx().FontSize(), 0);
    click("miOGrowFont");
    tx().select(0, 1);
    EXPECT_EQ(tx().FontSize(), 10);
    tx().select(1, 1);
    EXPECT_EQ(tx().FontSize(), 14);

    caretAt(0, 1);
    // From 3 a first click shrinks to 2 and a second one changes nothing, so 2 is the smallest
    // size the tool gives; growing leads back from there to 3.
    tx().setFontSize(3);
    click("miOShrinkFont");
    EXPECT_EQ(tx().FontSize(), 2);
    click("miOShrinkFont");
    EXPECT_EQ(tx().FontSize(), 2);
    click("miOGrowFont");
    EXPECT_EQ(tx().FontSize(), 3);

    caretAt(0);
    // List type 1 is a paragraph without bullets and 2 one with them. The same tool goes back and
    // forth between the two, and its tick follows.
    ASSERT_EQ(tx().paragraphs().ListType(), 1);
    click("miIBullet");
    EXPECT_EQ(tx().paragraphs().ListType(), 2);
    EXPECT_TRUE(tool("miIBullet").checked());
    click("miIBullet");
    EXPECT_EQ(tx().paragraphs().ListType(), 1);
    EXPECT_FALSE(tool("miIBullet").checked());

    // Left comes after Right, so that its click has an alignment to change.
    for (const auto& [name, align] : { std::pair { "miOAlignCenter", RichTextAlign::Center },
             std::pair { "miOAlignRight", RichTextAlign::Right }, std::pair { "miOAlignLeft", RichTextAlign::Left } }) {
        click(name);
        EXPECT_EQ(tx().paragraphs().Alignment(), align) << name;
    }
    caretAt(0, 1);
    click("miOBold");
    EXPECT_EQ(tx().FontBold(), 1);
    EXPECT_TRUE(tool("miOBold").checked());
}

// --- Tables ------------------------------------------------------------------------------------

TEST_F(DesignerTyping, TableQuestionRowsKeepTheirShape)
{
    // The number of rows tells what a table question has: one is the choices alone, two are the
    // category row and the choices, three have the heading row on top.
    struct Case {
        const char* name;
        const char* tool;
        int rows;
        int expectedRows;
    };
    // A heading row needs a category row below it. Inserting one on a single row therefore adds
    // two, from 1 to 3, and deleting the category row of three takes the heading with it, from 3
    // to 1. Where the row asked for is already there, or the one to delete is not, the count
    // stays.
    const Case cases[] = {
        { "a heading row on one row brings the category row too", "miQTHeadingInsert", 1, 3 },
        { "a heading row on two rows", "miQTHeadingInsert", 2, 3 },
        { "no heading row on a table that has one", "miQTHeadingInsert", 3, 3 },
        { "the heading row deleted", "miQTHeadingDelete", 3, 2 },
        { "the category row deleted with its heading", "miQTCategoryDelete", 3, 1 },
        { "the category row deleted", "miQTCategoryDelete", 2, 1 },
        { "a category row on one row", "miQTCategoryInsert", 1, 2 },
        // Clicked with a stale tool state (a shortcut, a caret moved since): the choices stay.
        { "no heading row to delete on one row", "miQTHeadingDelete", 1, 1 },
        { "no heading row to delete on two rows", "miQTHeadingDelete", 2, 2 },
        { "no category row to delete on one row", "miQTCategoryDelete", 1, 1 },
        { "no category row above a category row", "miQTCategoryInsert", 2, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyText();
        const int table = tx().tables().TableInsert(c.rows, 3);
        ASSERT_NE(table, 0);
        tx().setSelText(QStringLiteral("Topic"));
        // The caret goes into the last row, which holds the choices whatever the number of rows.
        // CellStart counts characters from 1 and the caret counts from 0, hence the minus 1.
        caretAt(tx().tables().CellStart(table, c.rows, 2) - 1);
        // Switched on by hand, so that the command cannot lean on the tool's state and has to look
        // at the table itself.
        tool(c.tool).setEnabled(true);
        EXPECT_TRUE(w->CommandHandler(tool(c.tool)));
        EXPECT_EQ(tx().tables().TableRows(table), c.expectedRows);
        // The row commands must leave the three columns alone, also in the cases where nothing is
        // done.
        EXPECT_EQ(tx().tables().TableColumns(table), 3);
    }
}

TEST_F(DesignerTyping, TableQuestionSidesKeepTheTopicsAndOneSide)
{
    // Column 1 holds the topics and the columns after it are the sides, so a table needs at least
    // two columns to remain a table question.
    struct Case {
        const char* name;
        const char* tool;
        int columns;
        int caretColumn;
        int expectedColumns;
    };
    // With the caret in column 1, a side can be added on the right, from 3 to 4, but not on the
    // left. With two columns and the caret in column 2 the one side left is not deleted, and the
    // count stays 2.
    const Case cases[] = {
        { "a side to the left", "miQTSideLeft", 3, 2, 4 },
        { "never left of the topics", "miQTSideLeft", 3, 1, 3 },
        { "a side to the right", "miQTSideRight", 3, 1, 4 },
        { "a side deleted", "miQTSideDelete", 3, 2, 2 },
        { "never the topics", "miQTSideDelete", 3, 1, 3 },
        { "never the last side", "miQTSideDelete", 2, 2, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyText();
        const int table = tx().tables().TableInsert(1, c.columns);
        ASSERT_NE(table, 0);
        caretAt(tx().tables().CellStart(table, 1, c.caretColumn) - 1);
        // The handler answers true also when it refuses the change: the tool is known, so the main
        // window is not to try it.
        EXPECT_TRUE(w->CommandHandler(tool(c.tool)));
        EXPECT_EQ(tx().tables().TableColumns(table), c.expectedColumns);
        EXPECT_EQ(tx().tables().TableRows(table), 1);
    }
}

TEST_F(DesignerTyping, PlainTableToolsAndTheGridLines)
{
    const int table = tx().tables().TableInsert(2, 2);
    ASSERT_NE(table, 0);
    caretAt(tx().tables().CellStart(table, 1, 1) - 1);
    // The tools are used in a row on the same 2 by 2 table: a row more makes 3 rows, a column more
    // makes 3 columns, and deleting one leads back to 2.
    click("miTXTInsertRowsBelow");
    EXPECT_EQ(tx().tables().TableRows(table), 3);
    click("miTXTInsertColumnsRight");
    EXPECT_EQ(tx().tables().TableColumns(table), 3);
    click("miTXTDeleteColumn");
    EXPECT_EQ(tx().tables().TableColumns(table), 2);

    const bool lines = tx().TableGridLines();
    // The tick found at the start is kept and the clicks are compared with it, so the test does
    // not depend on whether the grid lines are on at first. Tool and text must agree after both
    // clicks.
    const bool ticked = tool("miTXTGridlines").checked();
    click("miTXTGridlines");
    EXPECT_EQ(tool("miTXTGridlines").checked(), !ticked);
    EXPECT_EQ(tx().TableGridLines(), !ticked);
    click("miTXTGridlines");
    EXPECT_EQ(tool("miTXTGridlines").checked(), ticked);
    EXPECT_EQ(tx().TableGridLines(), ticked);
    Q_UNUSED(lines);

    click("miTXTDeleteTable");
    // No table at the caret gives 0, and asking for the deleted table by its number gives null.
    EXPECT_EQ(tx().tables().TableAtCaret(), 0);
    EXPECT_EQ(tx().tables().table(table), nullptr);
}

// The table menus leave the tools they do not know to the main window.
TEST_F(DesignerTyping, TheTableMenusLeaveUnknownToolsToTheMainWindow)
{
    CommandBarTool& plain
        = bar().addTool(9102, QStringLiteral("miTXTExtra"), QStringLiteral("TxTable"), QStringLiteral("Extra"));
    CommandBarTool& question
        = bar().addTool(9103, QStringLiteral("miQTExtra"), QStringLiteral("QDTable"), QStringLiteral("Extra"));
    // False hands the tool on to the main window. The Insert menu differs: it takes a tool it does
    // not know and shows a message.
    EXPECT_FALSE(w->CommandHandler(plain));
    EXPECT_FALSE(w->CommandHandler(question));
    EXPECT_TRUE(w->CommandHandler(tool("miTXTSelectTable")));
}

// --- Mouse --------------------------------------------------------------------------------------

TEST_F(DesignerTyping, TheRightButtonShowsTheEditMenuAtTheMouse)
{
    tx().setText(QStringLiteral("Some text to copy"));
    // With "Some" selected there is something to copy, which the check of the Copy tool further
    // down needs.
    caretAt(0, 4);
    QMenu* menu = band("mnuEdit").menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->isVisible());
    // In a scrolling view the mouse events arrive at the viewport, so the click is sent there and
    // its position is measured from there.
    QWidget* viewport = w->views().TXNormalView()->viewport();
    const QPoint at(60, 40);
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    // The two distances, across and down, may together come to 2 pixels, which leaves room for
    // rounding.
    EXPECT_LE((menu->pos() - viewport->mapToGlobal(at)).manhattanLength(), 2);
    EXPECT_TRUE(tool("miECopy").enabled());
    const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    if (!out.isEmpty()) {
        menu->grab().save(QDir(out).filePath(QStringLiteral("designer-edit-popup.png")));
        program->window->grab().save(QDir(out).filePath(QStringLiteral("designer-with-popup.png")));
    }
    // The pop-up is closed here, so that it is not still open when the windows are taken down.
    menu->hide();
}

// --- Spelling while typing -------------------------------------------------------------------------

// With a new user's settings (checking as you type on, the shipped dictionary, the autocorrect
// list) no typed word is replaced: the words the dictionary does not know are marked and offered
// with their suggestions on the right mouse button, and the list's own pairs still apply. With
// "SpellCheck.Use Suggestions" switched on, each unknown word gives way to the first suggestion
// as it is typed.
TEST_F(DesignerTyping, TypedWordsStayAsTypedAndUnknownOnesAreMarkedWithTheirSuggestions)
{
    const ProgramSpelling spelling;
    services().spelling = &spelling.component();
    // The pair file is written before AutoCorrect_UpdateGrid is called, so that the list in use
    // has "teh" in it.
    TestEnv::writeBytes(AutoCorrect_PairFile(), "teh > the\r\n");
    SetSpellCheck(spelling.component());
    AutoCorrect_UpdateGrid();
    // Without a main dictionary there is no telling a known word from an unknown one, so the test
    // is skipped and does not fail.
    if (!spellChecker().hasMainDictionary())
        GTEST_SKIP() << "The shipped dictionary names Debian's en_US hunspell dictionary (hunspell-en-us), "
                        "which is not installed.";
    ASSERT_TRUE(spellChecker().checkAsYouType()) << "a new user checks as they type";
    const QString phrase = QStringLiteral("Quorvexer, Velmora and Zzyzx agreed");
    const QStringList unknown { "Quorvexer", "Velmora", "Zzyzx" };
    // The installed dictionary decides what is marked, so both sides are checked first: the three
    // names must be unknown to it and the ordinary words known.
    for (const QString& word : unknown)
        ASSERT_FALSE(spellChecker().isCorrect(word)) << word.toStdString();
    for (const char* word : { "and", "agreed", "the" })
        ASSERT_TRUE(spellChecker().isCorrect(QString::fromLatin1(word))) << word;

    // Types character by character into an emptied view, because the correction works on a word
    // when it is finished. The document's text is returned as it stands after that.
    const auto typed = [&](const QString& text) {
        emptyText();
        QTest::keyClicks(w->views().TXNormalView(), text);
        QCoreApplication::processEvents();
        return tx().document()->toPlainText();
    };
    // The marks are extra formats on the paragraph's layout and not part of the document. Their
    // positions count from the start of the block; for the first block that is also the position
    // in the whole text, so they can be used on it directly.
    const auto marked = [&] {
        QStringList words;
        const QString text = tx().document()->toPlainText();
        for (const QTextLayout::FormatRange& range : tx().document()->begin().layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words << text.mid(range.start, range.length);
        return words;
    };

    EXPECT_EQ(typed(phrase), phrase);
    EXPECT_EQ(marked(), unknown);
    // An unset value gives "?", which reads as the number 0, so missing and switched off come to
    // the same.
    EXPECT_FALSE(AppCon_GetStr(QStringLiteral("SpellCheck.Use Suggestions"), QStringLiteral("?")).toInt());
    EXPECT_EQ(typed(QStringLiteral("teh survey ")), QStringLiteral("the survey ")) << "the list's pair";

    // The right mouse button on a marked word: its suggestions above the Edit menu's tools; the
    // word changes when the user picks one.
    EXPECT_EQ(typed(phrase), phrase);
    const int velmora = int(phrase.indexOf(QLatin1String("Velmora")));
    const QStringList suggestions = spellChecker().suggestions(QStringLiteral("Velmora"));
    // The menu's first entry is compared with the first suggestion below, so there has to be one.
    ASSERT_FALSE(suggestions.isEmpty());
    // "Velmora" starts at 11, so the caret goes to 14, inside the word. The caret's rectangle then
    // gives a point on the word to click at.
    tx().setSelStart(velmora + 3);
    QCoreApplication::processEvents();
    const QRect place = w->views().TXNormalView()->caretRect();
    QWidget* viewport = w->views().TXNormalView()->viewport();
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, place.center());
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Looked up again at each try, because the menu may not be there yet when the click
            // returns.
            menu = w->views().TXNormalView()->findChild<QMenu*>(QStringLiteral("SpellingMenu"));
            return menu && menu->isVisible();
        },
        2000));
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << a->text();
    EXPECT_EQ(captions.first(), suggestions.first());
    EXPECT_TRUE(captions.contains(QStringLiteral("I&gnore All")));
    EXPECT_TRUE(captions.contains(tool("miECopy").caption())) << captions.join(u'|').toStdString();
    const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    if (!out.isEmpty()) {
        program->window->grab().save(QDir(out).filePath(QStringLiteral("designer-spelling-marks.png")));
        menu->grab().save(QDir(out).filePath(QStringLiteral("designer-spelling-menu.png")));
    }
    EXPECT_EQ(tx().document()->toPlainText(), phrase) << "nothing changes before the choice";
    menu->actions().first()->trigger();
    menu->close();
    // The 7 letters at position 11 give way to the suggestion and the rest of the phrase stays as
    // typed.
    EXPECT_EQ(tx().document()->toPlainText(), QString(phrase).replace(velmora, 7, suggestions.first()));

    // Switched on in the options: the first suggestion replaces each unknown word as it is typed.
    AppCon_SetVal(QStringLiteral("SpellCheck.Use Suggestions"), QStringLiteral("1"));
    // The expected text is worked out from the dictionary's own suggestions, which differ from one
    // installation to another. A word without a suggestion gives an empty first value and stays as
    // typed.
    QString replaced = phrase;
    for (const QString& word : unknown) {
        const QString first = spellChecker().suggestions(word).value(0);
        if (!first.isEmpty())
            replaced.replace(word, first);
    }
    ASSERT_NE(replaced, phrase) << "a suggestion for at least one of the words";
    // The blank at the end finishes the last word too, so the whole phrase has been through the
    // correction.
    EXPECT_EQ(typed(phrase + u' '), replaced + u' ');
}

TEST_F(DesignerTyping, ADoubleClickOnAPictureOpensItsPropertiesAndShowsTheNewFile)
{
    const QString first = mDir.filePath(QStringLiteral("first.png"));
    const QString second = mDir.filePath(QStringLiteral("second.png"));
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(first));
    QImage blue(50, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(second));
    ASSERT_TRUE(tx().pictures().ImageInsert(first));
    tx().setSelText(QStringLiteral(" after"));
    // The picture is one character of the text, at position 0, and its file is asked for by that
    // position.
    ASSERT_EQ(tx().pictures().ImageFile(0), first);

    QString shownPath;
    // Runs from the modal timer while the double click is still waiting for the dialog: it reads
    // the file shown, puts in the second one and presses OK. Another window is refused here and so
    // ends up in `modals`.
    answerModal = [&](QWidget* modal) {
        auto* dialog = qobject_cast<ImageProperties*>(modal);
        if (!dialog)
            return false;
        shownPath = dialog->TxtFileName->text();
        dialog->TxtFileName->setText(second);
        dialog->cmdOK->click();
        return true;
    };
    // The middle of the picture, where the view shows it.
    const QTextBlock block = tx().document()->begin();
    const QTextLine line = block.layout()->lineForTextPosition(0);
    // The point is found in the document, mapped to the scene and from there to the view. With the
    // picture's edges at 0 and 40, x comes to 10, inside the picture, and y is half-way down the
    // line.
    const QPointF inDoc((line.cursorToX(0) + line.cursorToX(1)) / 4, line.y() + line.height() / 2);
    const QPointF inScene = w->views().TXNormalView()->textItem()->mapToScene(inDoc);
    const QPoint point = w->views().TXNormalView()->mapFromScene(inScene);
    QTest::mouseDClick(w->views().TXNormalView()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    // The double click returns after the dialog has closed, so the path noted by the handler can
    // be checked at once.
    EXPECT_EQ(shownPath, first);
    EXPECT_TRUE(modals.isEmpty()) << modals.join(u',').toStdString();
    EXPECT_EQ(tx().pictures().ImageFile(0), second);
    // Still one picture character before " after": the new file took the old one's place and no
    // second picture was added.
    EXPECT_EQ(tx().Text(), QString(QChar::ObjectReplacementCharacter) + QStringLiteral(" after"));

    // Saved, then only the picture's alternative text changed: the questionnaire can be saved
    // at once.
    ASSERT_TRUE(w->QD_FileSave(mDir.filePath(QStringLiteral("pictures.que"))));
    ASSERT_FALSE(tool("miFSave").enabled());
    answerModal = [&](QWidget* modal) {
        auto* dialog = qobject_cast<ImageProperties*>(modal);
        if (!dialog)
            return false;
        dialog->TxtAltTag->setText(QStringLiteral("A blue square"));
        dialog->cmdOK->click();
        return true;
    };
    // The earlier point is used again; it still has to fall on the picture, which now shows the
    // second file.
    QTest::mouseDClick(w->views().TXNormalView()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    EXPECT_TRUE(modals.isEmpty()) << modals.join(u',').toStdString();
    // The alternative text is kept with the questionnaire's image for that file and not in the
    // view's text, so the document reads the same as before while there is something to save.
    const std::shared_ptr<ISurveyImage> image = w->questionnaire()->GetImage(second, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(std::dynamic_pointer_cast<SurveyImage>(image)->AltTag, QStringLiteral("A blue square"));
    EXPECT_TRUE(w->hasUnsavedChanges());
    EXPECT_TRUE(tool("miFSave").enabled());
}

// A double click on a text field opens the hyperlink dialog on it.
TEST_F(DesignerTyping, ADoubleClickOnAFieldOpensTheHyperlinkDialog)
{
    {
        RichTextBracket quiet(tx());
        tx().setText(QStringLiteral("See "));
        tx().setSelStart(tx().TextLength());
        // The field covers positions 4 to 10, behind "See ".
        const int field = tx().fields().FieldInsert(QStringLiteral("thesite"));
        tx().fields().setFieldKind(field, RichTextFields::FieldHyperlink);
        tx().fields().setFieldData(field, QStringLiteral("http://127.0.0.1/"));
    }
    const QTextBlock block = tx().document()->begin();
    const QTextLine line = block.layout()->lineForTextPosition(6);
    // Half-way between the edges of the character at position 6, the "e" of "thesite", so the
    // click is well inside the field and not on its border.
    const QPointF inDoc((line.cursorToX(6) + line.cursorToX(7)) / 2, line.y() + line.height() / 2);
    const QPoint point
        = w->views().TXNormalView()->mapFromScene(w->views().TXNormalView()->textItem()->mapToScene(inDoc));
    QTest::mouseDClick(w->views().TXNormalView()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    // The dialog was recorded and cancelled by the timer; it must be the one window that came up,
    // and cancelling it leaves the field in place.
    EXPECT_EQ(modals, QStringList { "TxHyperlinkDialog" });
    EXPECT_EQ(tx().fields().Fields().size(), 1);
}

} // namespace
