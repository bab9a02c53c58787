// The "E-mail" dialog, offscreen: its controls and sizes, the two texts between their stored and
// edited forms through the real boxes, Enter in the address box, Cancel, Escape and the close
// box, and "To..." with a fake address book. QUORVEX_SCREENSHOT_DIR names a folder for a
// picture of the dialog.
#include "ruleedit/tests/RuleEditTestSupport.h"

#include "host/AppError.h"
#include "model/tests/ModelTestSupport.h"
#include "platform/tests/DialogTestSupport.h"
#include "ruledialogs/AddressBookService.h"
#include "ruledialogs/EmailTriggerMessage.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace RuleEditTest;

namespace {

// The fixture gives the E-mail dialog a blank document and an address book whose answer each test
// sets through mPick. openOn takes a test through the full modal trip: stored texts go in by
// reference, a callback edits the boxes, and the strings hold the outcome when Af_Open returns.
// Tests that need only the boxes skip this and use setBoxes, addressText and messageText, which
// work on the edited form.
class EmailTriggerMessageTest : public RulesFixture {
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        // A blank document is enough, since the texts under test are handed to Af_Open as strings.
        mDocument = blank();
    }
    QPlainTextEdit* addresses(QWidget* d) { return DialogTest::child<QPlainTextEdit>(d, "TxtAddresses"); }
    QPlainTextEdit* message(QWidget* d) { return DialogTest::child<QPlainTextEdit>(d, "TxtMessage"); }
    void press(QWidget* d, const char* button) { DialogTest::child<QPushButton>(d, button)->click(); }
    // The fake address book the dialogs are made with: each pick asks `mPick`.
    AddressBookService addressBook()
    {
        // Captures the fixture and not the function, so a test may change mPick even after the
        // dialog is made. The fixture must outlive the dialog.
        return { [this] { return mPick(); } };
    }
    // By default the book is shown and nobody is picked.
    std::function<std::optional<QStringList>()> mPick = [] { return std::optional<QStringList>(QStringList {}); };

    // Af_Open on the two stored texts, with `act` done on the dialog once it is up.
    void openOn(QString& a, QString& m, const std::function<void(EmailTriggerMessage&)>& act)
    {
        EmailTriggerMessage d(addressBook());
        bool seen = false;
        DialogTest::whenModal([&](QWidget* w) {
            seen = w == &d;
            act(d);
            // An act that leaves the dialog open would keep Af_Open from returning, so it is
            // cancelled here.
            if (d.isVisible())
                d.reject();
        });
        d.Af_Open(*mDocument, a, m);
        EXPECT_TRUE(seen);
    }
};

TEST_F(EmailTriggerMessageTest, ShowsItsControlsInPlace)
{
    EmailTriggerMessage d(addressBook());
    d.setBoxes(QStringLiteral("a@x.org,b@y.org"),
        QStringLiteral("Dear colleague,\r\n\r\nA respondent answered.\r\nSee the results."));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("E-mail"));
    EXPECT_EQ(d.width(), 546);
    // A lower bound only, because larger buttons or a larger label may push the lower controls
    // down.
    EXPECT_GE(d.height(), 361);
    EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "a fixed border";
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(DialogTest::child<QPushButton>(&d, "CmdTo")->text(), QStringLiteral("To..."));
    EXPECT_EQ(DialogTest::child<QLabel>(&d, "Label1")->text(), QStringLiteral("Message:"));
    EXPECT_EQ(DialogTest::child<QPushButton>(&d, "cmdOK")->text(), QStringLiteral("OK"));
    EXPECT_EQ(DialogTest::child<QPushButton>(&d, "cmdCancel")->text(), QStringLiteral("Cancel"));
    for (const char* name : { "CmdTo", "cmdOK", "cmdCancel" })
        EXPECT_FALSE(DialogTest::child<QPushButton>(&d, name)->isDefault()) << name;
    // Places and sizes as given, moved only as far as the style's larger buttons and label need.
    const QRect to = DialogTest::child<QPushButton>(&d, "CmdTo")->geometry();
    EXPECT_EQ(to.topLeft(), QPoint(8, 8));
    // QRect::right() is the last pixel inside, so 1 leads past the button and 7 is the gap. A
    // button ending at 82 puts the box at 90 instead of 88; its bottom right corner stays at (536,
    // 56), so the box gets narrower rather than moving.
    EXPECT_EQ(addresses(&d)->geometry(), QRect(QPoint(std::max(88, to.right() + 1 + 7), 8), QPoint(536, 56)));
    const QRect box = message(&d)->geometry();
    EXPECT_EQ(box.size(), QSize(529, 241));
    EXPECT_EQ(box.left(), 8);
    EXPECT_GE(box.top(), 80);
    EXPECT_EQ(addresses(&d)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(message(&d)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The buttons keep their right edges: Cancel at the boxes' right edge, OK 7 pixels before it.
    const QRect ok = DialogTest::child<QPushButton>(&d, "cmdOK")->geometry();
    const QRect cancel = DialogTest::child<QPushButton>(&d, "cmdCancel")->geometry();
    EXPECT_EQ(cancel.right(), 536);
    EXPECT_EQ(ok.right() + 1 + 7, cancel.left());
    // With the message box at its usual top of 80 and 241 high, its bottom is 320, and 320 + 1 + 7
    // gives just 328; a lower box takes the buttons down with it.
    EXPECT_GE(cancel.top(), std::max(328, box.bottom() + 1 + 7));
    DialogTest::expectLaidOut(d, { "CmdTo", "TxtAddresses", "Label1", "TxtMessage", "cmdOK", "cmdCancel" });
    DialogTest::screenshot(d, QStringLiteral("email-trigger-message.png"));
}

TEST_F(EmailTriggerMessageTest, TheTextsComeBackStoredAfterOk)
{
    // A stored pair, an edit and the stored pair expected after OK; lines is checked before the
    // edit and shows how the stored message was split.
    struct Case {
        const char* what;
        QString addresses; // stored, passed in
        QString message;
        int lines; // of the message box
        std::function<void(EmailTriggerMessage&)> edit;
        QString addressesAfter;
        QString messageAfter;
    };
    const auto none = [](EmailTriggerMessage&) {};
    // Two LFs are one line break in the stored form, so "Hello\n\nWorld" opens as two lines. A
    // single LF is no break: "a\nb" opens as one line and still comes back as it was.
    const Case cases[] = {
        { "two lines, unchanged", "a@x.org", "Hello\n\nWorld", 2, none, "a@x.org", "Hello\n\nWorld" },
        { "a single LF, unchanged", "", "a\nb", 1, none, "", "a\nb" },
        { "a blank line typed", "", "a", 1,
            [this](EmailTriggerMessage& d) {
                // The cursor is moved to the end first, so that the typing follows the "a" already
                // there.
                QPlainTextEdit* box = message(&d);
                box->moveCursor(QTextCursor::End);
                // Two presses make two breaks of two LFs each, hence the four LFs in the result.
                QTest::keyClick(box, Qt::Key_Return);
                QTest::keyClick(box, Qt::Key_Return);
                QTest::keyClicks(box, QStringLiteral("b"));
            },
            "", "a\n\n\n\nb" },
        { "Shift+Enter makes a whole line break", "", "a", 1,
            [this](EmailTriggerMessage& d) {
                QPlainTextEdit* box = message(&d);
                box->moveCursor(QTextCursor::End);
                // In a QPlainTextEdit, Shift+Enter puts a line separator inside the block instead
                // of starting a new one; it has to be stored as a full break all the same.
                QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
                QTest::keyClicks(box, QStringLiteral("b"));
            },
            "", "a\n\nb" },
        { "addresses typed with blanks", "", "", 1,
            [this](EmailTriggerMessage& d) { QTest::keyClicks(addresses(&d), QStringLiteral("a@x.org, b@y.org")); },
            "a@x.org,b@y.org", "" },
        { "addresses pasted with CR LF and a tab", "", "", 1,
            [this](EmailTriggerMessage& d) {
                // Inserted as one piece, like a paste, so no key handling sees the line breaks; OK
                // has to strip them, the tab and the trailing CR LF.
                addresses(&d)->insertPlainText(QStringLiteral("a@x.org,\r\n\tb@y.org\r\n"));
            },
            "a@x.org,b@y.org", "" },
    };
    for (const Case& c : cases) {
        // Copies, because Af_Open writes into the strings it is given.
        QString a = c.addresses;
        QString m = c.message;
        openOn(a, m, [&](EmailTriggerMessage& d) {
            EXPECT_EQ(message(&d)->blockCount(), c.lines) << c.what;
            c.edit(d);
            press(&d, "cmdOK");
        });
        EXPECT_EQ(a, c.addressesAfter) << c.what;
        EXPECT_EQ(m, c.messageAfter) << c.what;
    }
}

TEST_F(EmailTriggerMessageTest, CancelEscapeAndTheCloseBoxGiveBothTextsBackExactly)
{
    // Somebody is picked, so that "To..." really changes the address box before the dialog is
    // left.
    mPick = [] { return std::optional<QStringList>(QStringList { "c@z.org" }); };
    const std::function<void(EmailTriggerMessage&)> ways[] = {
        [this](EmailTriggerMessage& d) { press(&d, "cmdCancel"); },
        [](EmailTriggerMessage& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](EmailTriggerMessage& d) { d.close(); },
    };
    for (const auto& leave : ways) {
        // Stored texts that the edited forms would change.
        QString a = QStringLiteral("a@x.org, b@y.org");
        QString m = QStringLiteral("one\n\n\ntwo");
        openOn(a, m, [&](EmailTriggerMessage& d) {
            QTest::keyClicks(message(&d), QStringLiteral("typed"));
            press(&d, "CmdTo");
            // The blank the stored text had is still in the box, and the picked address follows a
            // bare comma; blanks go only on OK.
            EXPECT_EQ(d.addressText(), QStringLiteral("a@x.org, b@y.org,c@z.org"));
            leave(d);
        });
        // The blank is still there, so the text did not pass through the clean-up that OK does.
        EXPECT_EQ(a, QStringLiteral("a@x.org, b@y.org"));
        EXPECT_EQ(m, QStringLiteral("one\n\n\ntwo"));
    }
}

TEST_F(EmailTriggerMessageTest, EnterInTheAddressBoxInsertsNothing)
{
    EmailTriggerMessage d(addressBook());
    d.setBoxes(QStringLiteral("a@x.org,b@y.org"), QString());
    d.show();
    QPlainTextEdit* box = addresses(&d);
    box->moveCursor(QTextCursor::End);
    // Return and the keypad's Enter are separate keys in Qt, and each is tried plain, with Shift
    // and with Ctrl.
    for (const auto modifiers : { Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
             Qt::KeyboardModifiers(Qt::ControlModifier) }) {
        QTest::keyClick(box, Qt::Key_Return, modifiers);
        QTest::keyClick(box, Qt::Key_Enter, modifiers);
    }
    EXPECT_EQ(d.addressText(), QStringLiteral("a@x.org,b@y.org"));
    EXPECT_TRUE(d.isVisible()) << "no button takes Enter";
    // With a selection, the selection goes.
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(7);
    cursor.setPosition(15, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(d.addressText(), QStringLiteral("a@x.org"));
    // The message box takes Enter as a line break.
    QTest::keyClick(message(&d), Qt::Key_Return);
    // One Enter in an empty box makes two empty lines, which read back as a single CR LF.
    EXPECT_EQ(d.messageText(), QStringLiteral("\r\n"));
}

TEST_F(EmailTriggerMessageTest, ToAppendsThePickedAddresses)
{
    // picked has two ways of giving nothing: an empty list when nobody was chosen, and no value
    // when the book was not shown.
    struct Case {
        const char* what;
        QString box;
        std::optional<QStringList> picked;
        QString result;
    };
    // Only the upper-case prefix is cut off. Where nothing was picked, the box keeps its text and
    // gains no trailing comma.
    const Case cases[] = {
        { "two into an empty box", "", QStringList { "a", "b" }, "a,b" },
        { "after what the box holds", "x@y.org", QStringList { "a", "b" }, "x@y.org,a,b" },
        { "SMTP: removed", "", QStringList { "SMTP:x@y.org" }, "x@y.org" },
        { "smtp: stays", "", QStringList { "smtp:x@y.org" }, "smtp:x@y.org" },
        { "nobody picked", "x@y.org", QStringList {}, "x@y.org" },
        { "no address book shown", "x@y.org", std::nullopt, "x@y.org" },
    };
    for (const Case& c : cases) {
        int shown = 0;
        // Refers to variables of this pass of the loop, so the dialog is made and used within the
        // same pass.
        mPick = [&] {
            ++shown;
            return c.picked;
        };
        EmailTriggerMessage d(addressBook());
        d.setBoxes(c.box, QString());
        d.CmdTo_Click();
        // The book is asked exactly once per click, whatever it answers.
        EXPECT_EQ(shown, 1) << c.what;
        EXPECT_EQ(d.addressText(), c.result) << c.what;
    }
    // Picking nobody, or having no book, is not an error and prompts nothing.
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(EmailTriggerMessageTest, AFailingAddressBookIsReportedAndTheDialogStays)
{
    // The return type is spelled out because the body only throws: it would otherwise be deduced
    // as void, which does not fit mPick.
    mPick = []() -> std::optional<QStringList> {
        throw AppError(429, QStringLiteral("The mail library could not be loaded."));
    };
    EmailTriggerMessage d(addressBook());
    d.setBoxes(QStringLiteral("x@y.org"), QString());
    d.show();
    // The error must not leave CmdTo_Click; it ends up in a report that names the method and
    // carries the error number.
    const QString reports = ModelTest::reportsOf([&] { d.CmdTo_Click(); });
    EXPECT_TRUE(reports.contains(QLatin1String("EmailTriggerMessage.CmdTo_Click"))) << reports.toStdString();
    EXPECT_TRUE(reports.contains(QLatin1String("429"))) << reports.toStdString();
    // The failed pick leaves the typed address alone, and the dialog stays open for the user to go
    // on.
    EXPECT_EQ(d.addressText(), QStringLiteral("x@y.org"));
    EXPECT_TRUE(d.isVisible());
}

} // namespace
