// The find and replace dialog over designer windows: Replace followed by the next find, Replace
// All and its count kept after a later Find Next, the window searched being the one active at
// the click, no window or one without a text to search, the two histories, closing.
#include "designer/tests/DesignerTestSupport.h"

#include "platform/tests/DialogTestSupport.h"
#include "richtextui/FindReplaceDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace DesignerTest;

namespace {

// Each test sets `active`, opens one dialog and then drives it through its child controls by
// object name. Results are read back from the designer's text, the status label and the dialog's
// own accessors.
class FindReplaceDialogTest : public DesignerFixture {
protected:
    QuestionnaireDesigner* designerWith(const QString& text)
    {
        QuestionnaireDesigner* w = newDesigner();
        // EXPECT is used because gtest's fatal ASSERT macros cannot appear in a function that
        // returns a value.
        EXPECT_TRUE(w->Af_OpenFile(QString()));
        w->TXNormal().setText(text);
        // Puts the caret before the first character, so a downward search meets the first
        // occurrence first.
        w->TXNormal().setSelStart(0);
        return w;
    }

    // Any earlier dialog must be gone before this is called: the pointer is simply overwritten,
    // and TearDown deletes only the last one.
    FindReplaceDialog* open(const QString& proposed)
    {
        // The lambda reads `active` when the dialog calls it, not when it is created, so a test
        // can switch windows while the dialog stays open. With no parent widget, the fixture has
        // to delete the dialog itself.
        dialog = new FindReplaceDialog(nullptr, [this] { return active; });
        dialog->Af_Open(proposed);
        return dialog;
    }
    void TearDown() override
    {
        // Runs before the base teardown because the dialog's callback captures this fixture. If
        // the dialog has already deleted itself, the QPointer is null and the delete does nothing.
        delete dialog.data();
        DesignerFixture::TearDown();
    }

    template <typename T> T* control(const char* name)
    {
        // Both the object name and the widget type T must match for the child to be found.
        T* c = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char* button) { control<QPushButton>(button)->click(); }
    // setEditText changes only the edit line and adds no list item, so entries in the histories
    // come from the button clicks alone.
    void type(const char* box, const QString& text) { control<QComboBox>(box)->setEditText(text); }
    QString status() { return control<QLabel>("StatusLabel")->text(); }
    static QString selected(QuestionnaireDesigner* w) { return w->TXNormal().SelText(); }

    // Not owned here; null means that no window is active.
    QWidget* active = nullptr;
    QPointer<FindReplaceDialog> dialog;
};

TEST_F(FindReplaceDialogTest, OpensOnTheProposedTextWithItsControls)
{
    open(QStringLiteral("apple"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), "Find and Replace");
    EXPECT_EQ(control<QComboBox>("FindBox")->currentText(), "apple");
    // The proposed text is selected, so typing replaces it.
    EXPECT_EQ(control<QComboBox>("FindBox")->lineEdit()->selectedText(), "apple");
    EXPECT_TRUE(control<QRadioButton>("DownButton")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("UpButton")->isChecked());
    EXPECT_TRUE(control<QPushButton>("FindButton")->isDefault());
    DialogTest::expectLaidOut(*dialog,
        { "Label1", "FindBox", "Label2", "ReplaceBox", "MatchCaseBox", "WrapCheckBox", "Frame1", "FindButton",
            "ReplaceButton", "ReplaceAllButton", "CancelButton" });
}

TEST_F(FindReplaceDialogTest, ReplaceSearchesOnAndReplaceAllsCountStaysAfterFindNext)
{
    QuestionnaireDesigner* w = designerWith(QStringLiteral("An apple, an Apple and an APPLE."));
    active = w;
    open(QStringLiteral("apple"));
    type("ReplaceBox", QStringLiteral("pear"));
    click("FindButton");
    // "An " takes positions 0 to 2, so the first "apple" starts at 3.
    EXPECT_EQ(w->TXNormal().SelStart(), 3);
    click("ReplaceButton");
    EXPECT_EQ(w->TXNormal().Text(), "An pear, an Apple and an APPLE.");
    // The next occurrence is selected at once.
    EXPECT_EQ(w->TXNormal().SelStart(), 12);
    // "pear" is one character shorter than "apple", which moves the second occurrence from 13 to
    // 12.
    EXPECT_EQ(selected(w), "Apple");
    EXPECT_EQ(status(), "");

    // With Match Case the selected "Apple" is no occurrence: nothing replaced, none found on.
    control<QCheckBox>("MatchCaseBox")->setChecked(true);
    click("ReplaceButton");
    EXPECT_EQ(w->TXNormal().Text(), "An pear, an Apple and an APPLE.");
    // Matching must ignore case again for Replace All to count both "Apple" and "APPLE".
    control<QCheckBox>("MatchCaseBox")->setChecked(false);

    w->TXNormal().setSelStart(0);
    click("ReplaceAllButton");
    EXPECT_EQ(w->TXNormal().Text(), "An pear, an pear and an pear.");
    EXPECT_EQ(status(), "2 Replacements");
    EXPECT_EQ(dialog->request().ReplaceCount, 2);
    // No "apple" is left by now, so the search needs a word that the text still contains.
    type("FindBox", QStringLiteral("pear"));
    w->TXNormal().setSelStart(0);
    click("FindButton");
    EXPECT_EQ(w->TXNormal().SelStart(), 3);
    EXPECT_EQ(status(), "2 Replacements");
    // The find resets the count in the request to 0, while the label keeps the message of the
    // earlier Replace All.
    EXPECT_EQ(dialog->request().ReplaceCount, 0);

    // Upward from the end.
    control<QRadioButton>("UpButton")->click();
    EXPECT_FALSE(control<QRadioButton>("DownButton")->isChecked());
    // The caret goes to 29, behind the full stop, so the nearest match upward is the last "pear",
    // at 24.
    w->TXNormal().setSelStart(w->TXNormal().TextLength());
    click("FindButton");
    EXPECT_EQ(w->TXNormal().SelStart(), 24);
    DialogTest::screenshot(*dialog, QStringLiteral("find-replace-dialog.png"));
}

TEST_F(FindReplaceDialogTest, SearchesTheWindowActiveAtTheClick)
{
    QuestionnaireDesigner* first = designerWith(QStringLiteral("one cat"));
    QuestionnaireDesigner* second = designerWith(QStringLiteral("two cats, three cats"));
    active = first;
    open(QStringLiteral("cat"));
    type("ReplaceBox", QStringLiteral("dog"));
    click("FindButton");
    EXPECT_EQ(first->TXNormal().SelStart(), 4);
    active = second;
    click("ReplaceAllButton");
    EXPECT_EQ(second->TXNormal().Text(), "two dogs, three dogs");
    EXPECT_EQ(first->TXNormal().Text(), "one cat");
    EXPECT_EQ(status(), "2 Replacements");
    active = first;
    // "cat" is still selected in the first window from the earlier find, so Replace acts on it at
    // once. No further "cat" follows, and the dialog still stays open.
    click("ReplaceButton");
    EXPECT_EQ(first->TXNormal().Text(), "one dog");
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(FindReplaceDialogTest, WithNothingToSearchTheDialogStaysAndSaysSo)
{
    QWidget plain; // a window without the find operations, as the home page
    // The cast gives both list elements the type QWidget*, which the braced list needs to deduce a
    // single element type.
    for (QWidget* window : { static_cast<QWidget*>(nullptr), &plain }) {
        SCOPED_TRACE(window ? "a window without a text" : "no window");
        active = window;
        open(QStringLiteral("cat"));
        for (const char* button : { "FindButton", "ReplaceButton", "ReplaceAllButton" }) {
            click(button);
            EXPECT_EQ(status(),
                "There is no open document to search. Open a questionnaire or another document window and try again.");
        }
        EXPECT_TRUE(dialog->isVisible());
        // Clears the QPointer for the next pass and ensures that no dialog outlives `plain`, which
        // is local to this test.
        delete dialog.data();
    }
}

TEST_F(FindReplaceDialogTest, AnEmptyFindTextIsRefused)
{
    // A searchable window is active, so the refusal gives the message for no matches, not the one
    // for a missing document.
    QuestionnaireDesigner* w = designerWith(QStringLiteral("cat"));
    active = w;
    open(QString());
    type("ReplaceBox", QStringLiteral("dog"));
    for (const char* button : { "FindButton", "ReplaceButton", "ReplaceAllButton" }) {
        click(button);
        EXPECT_EQ(status(), "No matches found");
    }
    EXPECT_EQ(w->TXNormal().Text(), "cat");
    EXPECT_TRUE(dialog->findHistory().isEmpty());
}

TEST_F(FindReplaceDialogTest, KeepsItsOwnHistoriesMostRecentFirst)
{
    QuestionnaireDesigner* w = designerWith(QStringLiteral("cat dog bird"));
    active = w;
    open(QStringLiteral("cat"));
    const struct {
        const char* find;
        const char* replace;
    } actions[] = { { "cat", "" }, { "dog", "puppy" }, { "cat", "kitten" } };
    for (const auto& a : actions) {
        type("FindBox", QString::fromLatin1(a.find));
        type("ReplaceBox", QString::fromLatin1(a.replace));
        click("FindButton");
    }
    // The second "cat" moves the existing entry to the front instead of adding another: cat, then
    // dog cat, then cat dog.
    EXPECT_EQ(dialog->findHistory(), QStringList({ "cat", "dog" }));
    // An empty replacement is kept as an entry of its own, unlike an empty find text.
    EXPECT_EQ(dialog->replaceHistory(), QStringList({ "kitten", "puppy", "" }));
    QComboBox* findBox = control<QComboBox>("FindBox");
    ASSERT_EQ(findBox->count(), 2);
    EXPECT_EQ(findBox->itemText(1), "dog");
    // What the user typed stays in the box.
    EXPECT_EQ(findBox->currentText(), "cat");
    EXPECT_EQ(control<QComboBox>("ReplaceBox")->currentText(), "kitten");

    // A new dialog starts with empty histories.
    delete dialog.data();
    open(QStringLiteral("bird"));
    EXPECT_TRUE(dialog->findHistory().isEmpty());
    // The proposed "bird" fills the edit line but enters the list only once a search is made.
    EXPECT_EQ(control<QComboBox>("FindBox")->count(), 0);
}

TEST_F(FindReplaceDialogTest, CloseAndEscapeUnloadTheDialog)
{
    for (const bool escape : { false, true }) {
        open(QStringLiteral("cat"));
        // QDialog handles the Escape key by calling reject(), so calling it directly takes the
        // same path.
        if (escape)
            dialog->reject();
        else
            click("CancelButton");
        // Deferred deletions normally wait for the event loop, which does not run here, so they
        // are delivered by hand. The null check then proves that the dialog was destroyed and not
        // just hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull()) << escape;
    }
}

} // namespace
