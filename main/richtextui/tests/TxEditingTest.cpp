// The editing operations on a RichText: dialogs are answered as the user answers them (the list
// dialog through the scripted prompter, the file, colour, hyperlink, table and symbol dialogs by
// acting on them while they are up). QUORVEX_SCREENSHOT_DIR names a folder for the symbol picker.
#include "richtextui/TxEditing.h"
#include "host/AppCon.h"
#include "host/ScriptedPrompter.h"
#include "platform/CommonDialog.h"
#include "platform/tests/DialogTestSupport.h"
#include "richtext/RichText.h"
#include "richtext/RichTextLook.h"
#include "richtext/RichTextPlainText.h"
#include "richtext/TX9_Editing.h"
#include "richtextui/RichTextView.h"
#include "richtextui/SymbolPicker.h"
#include "richtextui/TxDateTimeFormat.h"
#include "richtextui/TxHyperlinkDialog.h"
#include "richtextui/TxTableDialog.h"
#include "testsupport/TestHelpers.h"

#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using DialogTest::whenModal;

// Names the file in the open or save dialog that is up and confirms it.
void chooseFile(const QString& path)
{
    // This only arms the answer and returns before the dialog exists, so the path is captured by
    // value. Call it just before the operation that opens the dialog.
    whenModal([path](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        // The name box is found by the object name it has in Qt's own file dialog, so these tests
        // depend on that dialog being used and not the desktop's.
        dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // QFileDialog makes accept() protected while QDialog has it public. Calling through the
        // base still runs the file dialog's version, which checks the name first.
        static_cast<QDialog*>(dlg)->accept();
    });
}

void cancelFileDialog()
{
    whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
}

// Answers the hyperlink dialog: display text and address typed over what it shows (nullptr
// leaves a box), or Cancel; records the address it opened with.
void answerHyperlink(const char* display, const char* address, QString* shownAddress = nullptr, bool ok = true)
{
    // The pointers are copied into the callback, which runs after this function has returned. The
    // string behind shownAddress must therefore live until the next dialog is closed.
    whenModal([=](QWidget* w) {
        auto* dialog = qobject_cast<TxHyperlinkDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // Read before the box is typed over, otherwise it would report the test's own address.
        if (shownAddress)
            *shownAddress = dialog->TxtURL->text();
        if (display)
            dialog->TxtDisplay->setText(QString::fromUtf8(display));
        if (address)
            dialog->TxtURL->setText(QString::fromUtf8(address));
        (ok ? dialog->cmdOK : dialog->cmdCancel)->click();
    });
}

class TxEditingTest : public ::testing::Test {
protected:
    // The clipboard belongs to the whole process. It is emptied before and after each test so that
    // paste and cut checks do not see what another test left.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir + u'/' + name;
        TestEnv::writeBytes(path, bytes);
        return path;
    }

    ScriptedPrompter prompts;
    RichText tx;
    QString dir = TestEnv::freshDir(QStringLiteral("editing"));
    // Declared ahead of the painter, whose callbacks append to both lists, so they exist for as
    // long as the painter does.
    QStringList status, ticks;
    // The painter tells the main window through recording fakes.
    FormatPainter painter { TxEditingServices {
        .statusMessage = [this](const QString& text) { status << text; },
        .setToolChecked
        = [this](const QString& tool, bool on) { ticks << tool + (on ? QLatin1String(" on") : QLatin1String(" off")); },
    } };
};

TEST_F(TxEditingTest, ZoomOpensTheListOnTheCurrentFactorWhenTheListHoldsIt)
{
    struct Case {
        int zoom;
        int choice; // 1-based; 0 cancels
        int preselected; // 0-based
        int after;
    };
    // A factor of 120 is not in the list, so the list opens on its first entry, and cancelling
    // keeps 120. Choices count from 1 and the preselection from 0: at 100 the list opens on index
    // 4, and choice 6 is the sixth entry, 150%.
    const Case cases[] = {
        { 120, 0, 0, 120 },
        { 100, 6, 4, 150 },
        { 150, 8, 5, 400 },
        { 400, 1, 7, 10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        prompts.clear();
        tx.setZoomFactor(c.zoom);
        // The answer has to be queued before the command runs, because the command shows the list
        // and reads the answer in one go.
        prompts.queueChoice(c.choice);
        TX9_ViewZoom(prompts, tx);
        ASSERT_EQ(prompts.lists().size(), 1);
        const PromptList& list = prompts.lists().at(0);
        EXPECT_EQ(list.title, QStringLiteral("Zoom"));
        EXPECT_EQ(list.picture, 7);
        EXPECT_EQ(list.choices.join(u'|'), QStringLiteral("10%|25%|50%|75%|100%|150%|200%|400%"));
        EXPECT_EQ(list.current, c.preselected);
        EXPECT_EQ(tx.ZoomFactor(), c.after);
    }
}

TEST_F(TxEditingTest, TheSeventeenDatePatternsInTheUsLocale)
{
    // The locale and the moment are passed in, so the results depend neither on the machine's
    // settings nor on the clock.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // One-digit month, day, minute and second show which patterns pad with a zero, and an hour
    // past noon separates 2:07 PM from 14:07.
    const QDateTime afternoon(QDate(2026, 3, 5), QTime(14, 7, 9));
    // The whole list is compared in order, because the user's choice is a position in it. "March
    // 26" is month and two-digit year, not a day.
    const QStringList expected = { "3/5/2026", "Thursday, March 05, 2026", "March 5, 2026", "3/5/26", "2026-03-05",
        "5-Mar-26", "3.5.2026", "Mar. 5, 26", "5 March 2026", "March 26", "Mar-26", "3/5/2026 2:07 PM",
        "3/5/2026 2:07:09 PM", "2:07 PM", "2:07:09 PM", "14:07", "14:07:09" };
    QStringList formatted;
    for (const QString& pattern : TxDateTime_Patterns())
        formatted << TxDateTime_Format(pattern, afternoon, us);
    EXPECT_EQ(formatted, expected);

    // Midnight is 12 AM on the twelve-hour clock and 0 on the other; separators follow the locale.
    const QDateTime midnight(QDate(2009, 12, 31), QTime(0, 5, 0));
    // In these patterns "m" stands for the month and "nn" for the minutes. The AM/PM mark also
    // switches the hour to the twelve-hour clock, so hour 0 turns into 12.
    EXPECT_EQ(TxDateTime_Format(QStringLiteral("h:nn AM/PM"), midnight, us), QStringLiteral("12:05 AM"));
    EXPECT_EQ(TxDateTime_Format(QStringLiteral("h:nn"), midnight, us), QStringLiteral("0:05"));
    EXPECT_EQ(TxDateTime_Format(QStringLiteral("m/d/yy"), midnight, us), QStringLiteral("12/31/09"));
    const QLocale german(QLocale::German, QLocale::Germany);
    // Only the separator follows the locale. The month still comes first, so "3.5.2026" is March 5
    // here, not the third of May.
    EXPECT_EQ(TxDateTime_Format(QStringLiteral("m/d/yyyy"), afternoon, german), QStringLiteral("3.5.2026"));
    // Month names are translated, while the order and the comma stay as the pattern has them.
    EXPECT_EQ(TxDateTime_Format(QStringLiteral("mmmm d, yyyy"), afternoon, german), QStringLiteral("März 5, 2026"));

    // The list offers them in order on the first; the chosen text replaces the selection.
    tx.setText(QStringLiteral("Date: X"));
    // The "X" is the character at position 6, counted from 0, so the date must replace it and
    // leave "Date: " in front.
    tx.select(6, 1);
    // Choices count from 1, so 3 takes the third entry, "March 5, 2026".
    prompts.queueChoice(3);
    TX9_InsertDateTime(prompts, tx, afternoon, us);
    ASSERT_EQ(prompts.lists().size(), 1);
    EXPECT_EQ(prompts.lists().at(0).title, QStringLiteral("Insert Date and Time"));
    EXPECT_EQ(prompts.lists().at(0).picture, 4);
    EXPECT_EQ(prompts.lists().at(0).current, 0);
    EXPECT_EQ(prompts.lists().at(0).choices, expected);
    EXPECT_EQ(tx.Text(), QStringLiteral("Date: March 5, 2026"));
    EXPECT_FALSE(tx.Bracket());
    // A cancelled list must leave the text from the first insertion as it is.
    prompts.queueChoice(0);
    TX9_InsertDateTime(prompts, tx, afternoon, us);
    EXPECT_EQ(tx.Text(), QStringLiteral("Date: March 5, 2026"));
}

TEST_F(TxEditingTest, ALinkAtTheVeryEndLeavesABlankAfterItWithTheCaretBetween)
{
    tx.setText(QStringLiteral("Visit "));
    // "Visit " has six characters, so position 6 is the very end of the text, with nothing after
    // the link to separate it from later typing.
    tx.setSelStart(6);
    QString shown;
    answerHyperlink("our site", "http://example.org", &shown);
    TX9_InsertHyperlink(tx);
    EXPECT_EQ(shown, QStringLiteral("http://"));
    EXPECT_EQ(tx.Text(), QStringLiteral("Visit our site "));
    ASSERT_EQ(tx.fields().Fields().size(), 1);
    const int id = tx.fields().Fields().at(0);
    EXPECT_EQ(tx.fields().FieldKind(id), RichTextFields::FieldHyperlink);
    EXPECT_EQ(tx.fields().FieldAttribute(id), 161);
    EXPECT_EQ(tx.fields().FieldData(id), QStringLiteral("http://example.org"));
    EXPECT_TRUE(tx.fields().FieldEditable(id));
    EXPECT_TRUE(tx.fields().FieldDeletable(id));
    // The link covers positions 6 to 13 and the added blank is at 14. A caret at 14 therefore
    // stands after the link and before the blank.
    EXPECT_EQ(tx.SelStart(), 14);
    EXPECT_EQ(tx.SelLength(), 0);
    tx.select(6, 8);
    EXPECT_EQ(tx.TextColor(), RichText_ColorValue(QColor(0, 0, 255)));
    EXPECT_EQ(tx.FontUnderline(), 1);
    // The blank must not carry the underline, otherwise the look of the link would run on into the
    // text that follows it.
    tx.select(14, 1);
    EXPECT_EQ(tx.FontUnderline(), 0);
}

TEST_F(TxEditingTest, HyperlinksAreInsertedInPlaceOfTheSelectionEditedAndRemoved)
{
    tx.setText(QStringLiteral("See the report today."));
    tx.select(4, 10); // "the report"
    // With the display box emptied, the address itself becomes the visible text of the link and
    // takes the place of "the report".
    answerHyperlink("", "https://example.org/r");
    TX9_InsertHyperlink(tx);
    EXPECT_EQ(tx.Text(), QStringLiteral("See https://example.org/r today."));
    ASSERT_EQ(tx.fields().Fields().size(), 1);
    const int id = tx.fields().Fields().at(0);

    // Cancel or an empty address inserts nothing.
    tx.setSelStart(0);
    // Both attempts type a display text of "x", so either one going through would change the text
    // or the number of fields.
    answerHyperlink("x", "https://never", nullptr, false);
    TX9_InsertHyperlink(tx);
    answerHyperlink("x", "");
    TX9_InsertHyperlink(tx);
    EXPECT_EQ(tx.fields().Fields().size(), 1);
    EXPECT_EQ(tx.Text(), QStringLiteral("See https://example.org/r today."));

    // In the link: the dialog edits it, keeping its address in the box.
    tx.setSelStart(tx.fields().FieldStart(id) + 2);
    QString shown;
    // Only the display text is typed here and the address box is left as it opened, so the field
    // must keep its old address.
    answerHyperlink("the report", nullptr, &shown);
    TX9_InsertHyperlink(tx);
    EXPECT_EQ(shown, QStringLiteral("https://example.org/r"));
    EXPECT_EQ(tx.Text(), QStringLiteral("See the report today."));
    EXPECT_EQ(tx.fields().FieldData(id), QStringLiteral("https://example.org/r"));

    // An empty address removes the link.
    tx.setSelStart(tx.fields().FieldStart(id) + 1);
    // Emptying the address of an existing link takes the field away, while on a new link it only
    // means that nothing is inserted.
    answerHyperlink(nullptr, "");
    TX9_InsertHyperlink(tx);
    EXPECT_TRUE(tx.fields().Fields().isEmpty());
    EXPECT_TRUE(tx.Text().startsWith(QStringLiteral("See ")));
}

TEST_F(TxEditingTest, FormatPaintingSkipsTheMixedReadings)
{
    tx.setText(QStringLiteral("plain BOLD target"));
    tx.select(6, 4);
    tx.setFontBold(true);
    // The selection takes in "plain" and "BOLD", so bold reads 2, the mixed value, while
    // strike-through and size are the same throughout.
    tx.select(0, 10);
    tx.setFontStrikeThru(true);
    tx.setFontSize(16);
    // The test depends on this mixed reading. Without it the copied bold would be a plain on or
    // off and nothing would be skipped.
    ASSERT_EQ(tx.FontBold(), 2);

    painter.copy(tx);
    EXPECT_TRUE(painter.active());
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status.at(0),
        QStringLiteral("Use the mouse to apply the previously copied paragraph formatting onto other text, or press "
                       "Esc to cancel."));

    tx.select(11, 6);
    // The target is made bold beforehand. If the painter applied the mixed reading as off, bold
    // would be lost here, so a result of 1 shows it was skipped.
    tx.setFontBold(true);
    painter.apply(tx);
    EXPECT_EQ(tx.FontBold(), 1);
    EXPECT_EQ(tx.FontStrikeThru(), 1);
    EXPECT_EQ(tx.FontSize(), 16);
    // One application ends the painting: the painter turns inactive, unticks its tool and clears
    // the message in the status line.
    EXPECT_FALSE(painter.active());
    // The list holds nothing but the "off", so copy() reports no tick through this callback.
    EXPECT_EQ(ticks, QStringList { QStringLiteral("miOFormatPainter off") });
    EXPECT_EQ(status.last(), QString());
}

TEST_F(TxEditingTest, TogglesSwitchAMixedSelectionOff)
{
    tx.setText(QStringLiteral("one two"));
    tx.select(0, 3);
    tx.setFontItalic(true);
    // "one" is italic and the rest is not, so the selection is mixed. The first toggle turns all
    // of it off and only the second turns all of it on.
    tx.select(0, 7);
    TX9_FormatItalic(tx);
    EXPECT_EQ(tx.FontItalic(), 0);
    TX9_FormatItalic(tx);
    EXPECT_EQ(tx.FontItalic(), 1);
    TX9_FormatBold(tx);
    TX9_FormatUnderline(tx);
    EXPECT_EQ(tx.FontBold(), 1);
    EXPECT_EQ(tx.FontUnderline(), 1);
    TX9_ToggleBullet(tx, true);
    // ListType() reads 2 for a bulleted paragraph and 1 once the bullet is taken away.
    EXPECT_EQ(tx.paragraphs().ListType(), 2);
    TX9_ToggleBullet(tx, false);
    EXPECT_EQ(tx.paragraphs().ListType(), 1);
}

TEST_F(TxEditingTest, InsertFileLoadsByTheExtensionInAnyCase)
{
    // The closing \par ends a paragraph, which is why the expected text has a line break before
    // the ">".
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello {\\b bold} world\\par}";
    struct Case {
        const char* name;
        QByteArray bytes;
        bool loaded;
        const char* text;
    };
    // The extension alone decides. The last row holds the same RTF bytes as the first two and is
    // still refused because of its name, with the text left untouched.
    const Case cases[] = {
        { "x.WRD", rtf, true, "<Hello bold world\n>" },
        { "y.Rtf", rtf, true, "<Hello bold world\n>" },
        { "z.txt", "plain words", true, "<plain words>" },
        { "p.htm", "<html><body><p>from <b>html</b></p></body></html>", true, "<from html>" },
        { "sheet.xls", rtf, false, "<>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tx.setText(QStringLiteral("<>"));
        // The caret stands between the two brackets, so the expected text also shows that the file
        // goes in at the caret and that its surroundings survive.
        tx.setSelStart(1);
        chooseFile(writeFile(QString::fromLatin1(c.name), c.bytes));
        EXPECT_EQ(TX9_InsertFile(prompts, tx), c.loaded);
        EXPECT_EQ(tx.Text(), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(TX9_InsertFileFormat(QStringLiteral("a.DoC")), int(RichTextFormat::Word));
    EXPECT_EQ(TX9_InsertFileFormat(QStringLiteral("a.HTML")), int(RichTextFormat::Html));
    EXPECT_EQ(TX9_InsertFileFormat(QStringLiteral("a.asc")), int(RichTextFormat::Plain));
    // A result of 0 means that there is no format for the name, here because it has no extension.
    EXPECT_EQ(TX9_InsertFileFormat(QStringLiteral("noext")), 0);
    cancelFileDialog();
    EXPECT_FALSE(TX9_InsertFile(prompts, tx));
    // Neither the refused sheet.xls nor the cancelled dialog gives a message. Both are reported
    // through the return value only.
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(TxEditingTest, InsertFileTextLeavesThePlainTextOnlyAndTheWorkingControlsPage)
{
    RichText working;
    // The page size and margins are set so that the test can tell whether reading a file through
    // this control changed them.
    working.setPageSize(12240, 15840);
    working.setPageMargins(1440, 1440, 1440, 1440);
    working.setText(QStringLiteral("earlier work"));

    tx.setText(QStringLiteral("old message"));
    tx.select(0, -1);
    // The old text is made italic to show whether its formatting leaks into the new text.
    tx.setFontItalic(true);
    // RTF gives sizes in half points, so \\fs40 is 20 points. Together with the bold run it gives
    // the file formatting that must be gone afterwards, when the size reads 12.
    const QString path = writeFile(QStringLiteral("message.rtf"),
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 Dear {\\b respondent},\\par please answer.\\par}");
    chooseFile(path);
    EXPECT_TRUE(TX9_InsertFileText(prompts, tx, &working));
    EXPECT_EQ(tx.Text(), QStringLiteral("Dear respondent,\nplease answer.\n"));
    tx.select(0, -1);
    EXPECT_EQ(tx.FontBold(), 0);
    EXPECT_EQ(tx.FontItalic(), 0);
    EXPECT_EQ(tx.FontSize(), 12);
    EXPECT_EQ(working.PageWidth(), 12240);
    EXPECT_EQ(working.PageMarginL(), 1440);

    // A refused extension returns false and keeps the text from the previous file, so the old
    // message may only be cleared once the file can be read.
    chooseFile(writeFile(QStringLiteral("book.xls"), "x"));
    EXPECT_FALSE(TX9_InsertFileText(prompts, tx, &working));
    EXPECT_EQ(tx.Text(), QStringLiteral("Dear respondent,\nplease answer.\n"));

    // Without a main window's working control the file is read through a control of its own.
    working.setText(QStringLiteral("later work"));
    // Kept for comparison: with no working control passed in, the one that exists here must not be
    // touched.
    const QString kept = working.Text();
    chooseFile(writeFile(QStringLiteral("reminder.txt"), "Please answer by Friday.\n"));
    EXPECT_TRUE(TX9_InsertFileText(prompts, tx, nullptr));
    EXPECT_EQ(tx.Text(), QStringLiteral("Please answer by Friday.\n"));
    EXPECT_EQ(working.Text(), kept);
}

TEST_F(TxEditingTest, APastedBitmapBecomesAPictureFileChosenInTheSaveDialog)
{
    // Width and height differ, so a file written with the two swapped would not pass the size
    // check.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    tx.setText(QStringLiteral("ab"));

    // Without a name nothing is pasted.
    QGuiApplication::clipboard()->setImage(image);
    tx.setSelStart(1);
    // The picture is stored as a file, so giving no name means pasting nothing, and "ab" stays as
    // it was.
    cancelFileDialog();
    TX9_EditPaste(prompts, tx);
    EXPECT_TRUE(tx.pictures().Images().isEmpty());
    EXPECT_EQ(tx.Text(), QStringLiteral("ab"));

    const QString file = dir + QStringLiteral("/pasted.bmp");
    // The image is still on the clipboard and the caret still at 1 after the cancelled attempt, so
    // the second paste needs only a name.
    chooseFile(file);
    TX9_EditPaste(prompts, tx);
    ASSERT_EQ(tx.pictures().Images().size(), 1);
    EXPECT_EQ(tx.pictures().Images().at(0).file, file);
    EXPECT_EQ(tx.pictures().Images().at(0).position, 1);
    // Reading the file back explicitly as BMP shows that it was written in that format and at full
    // size.
    QImage back(file, "BMP");
    EXPECT_EQ(back.size(), image.size());
    EXPECT_FALSE(tx.Bracket());

    // Text pastes as the control pastes (its HTML); Paste Special takes the plain text.
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<p>rich</p>"));
    data->setText(QStringLiteral("plain"));
    QGuiApplication::clipboard()->setMimeData(data);
    tx.setText(QStringLiteral("[]"));
    tx.setSelStart(1);
    TX9_EditPaste(prompts, tx);
    // Only the start is compared, which leaves open whether the pasted paragraph brings a line
    // break before the "]".
    EXPECT_TRUE(tx.Text().startsWith(QStringLiteral("[rich")));
    tx.setText(QStringLiteral("[]"));
    tx.setSelStart(1);
    TX9_EditPasteSpecial(tx);
    EXPECT_EQ(tx.Text(), QStringLiteral("[plain]"));
}

TEST_F(TxEditingTest, TheEditFamilyActsOnlyWhenItsGuardHolds)
{
    tx.setText(QStringLiteral("abc"));
    // Setting the text leaves nothing to undo, which is the state the next two calls need to be
    // without effect.
    ASSERT_EQ(tx.UndoCount(), 0);
    TX9_EditUndo(tx);
    TX9_EditRedo(tx);
    EXPECT_EQ(tx.Text(), QStringLiteral("abc"));
    tx.setSelStart(1);
    TX9_EditCopy(tx); // nothing selected: the clipboard stays empty
    TX9_EditCut(tx);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    // The clipboard is still empty at this point because the copy and cut above did nothing, so
    // both ways of pasting must leave the text alone.
    TX9_EditPaste(prompts, tx);
    TX9_EditPasteSpecial(tx);
    EXPECT_EQ(tx.Text(), QStringLiteral("abc"));

    TX9_EditSelectAll(tx);
    EXPECT_EQ(tx.SelText(), QStringLiteral("abc"));
    // This cut also fills the clipboard for the paste further down. The undo and redo in between
    // act on the text and must leave the clipboard as it is.
    TX9_EditCut(tx);
    EXPECT_EQ(tx.Text(), QString());
    TX9_EditUndo(tx);
    EXPECT_EQ(tx.Text(), QStringLiteral("abc"));
    TX9_EditRedo(tx);
    EXPECT_EQ(tx.Text(), QString());
    TX9_EditPaste(prompts, tx);
    EXPECT_EQ(tx.Text(), QStringLiteral("abc"));
    tx.select(0, 2);
    // Clear removes the selected "ab" and leaves the "c".
    TX9_EditClear(tx);
    EXPECT_EQ(tx.Text(), QStringLiteral("c"));
}

TEST_F(TxEditingTest, TheColourDialogAppliesOnlyADifferentColour)
{
    tx.setText(QStringLiteral("red"));
    tx.select(0, 3);
    tx.setTextColor(RichText_ColorValue(QColor(255, 0, 0)));
    // Counted after the colour was set, so that setting it is not taken for a step made by the
    // dialog.
    const int undoBefore = tx.UndoCount();
    QColor opened;
    whenModal([&](QWidget* w) {
        opened = qobject_cast<QColorDialog*>(w)->currentColor();
        // The dialog is accepted with the colour it opened on. Since that is the colour the text
        // already has, no undo step may be added.
        qobject_cast<QDialog*>(w)->accept();
    });
    TX9_FormatColorDialog(tx);
    EXPECT_EQ(opened, QColor(255, 0, 0));
    EXPECT_EQ(tx.UndoCount(), undoBefore);
    whenModal([&](QWidget* w) {
        // Green differs from the red in the text, so this time the accepted colour has to be
        // applied.
        qobject_cast<QColorDialog*>(w)->setCurrentColor(QColor(0, 128, 0));
        qobject_cast<QDialog*>(w)->accept();
    });
    TX9_FormatColorDialog(tx);
    EXPECT_EQ(tx.TextColor(), RichText_ColorValue(QColor(0, 128, 0)));
}

TEST_F(TxEditingTest, TheOwnSymbolPickerInsertsTheChosenCharacter)
{
    tx.setText(QStringLiteral("(c)"));
    // Selects the "c" between the brackets, which the chosen sign must replace.
    tx.select(1, 1);
    whenModal([](QWidget* w) {
        auto* picker = qobject_cast<SymbolPicker*>(w);
        ASSERT_NE(picker, nullptr);
        const QList<QTableWidgetItem*> found = picker->grid->findItems(QStringLiteral("\u00A9"), Qt::MatchExactly);
        // The sign must stand in exactly one cell of the grid, otherwise it would be unclear which
        // one is being chosen.
        ASSERT_EQ(found.size(), 1);
        picker->grid->setCurrentItem(found.at(0));
        DialogTest::screenshot(*w, QStringLiteral("symbol-picker.png"));
        picker->cmdInsert->click();
    });
    TX9_InsertSymbol(prompts, tx);
    EXPECT_EQ(tx.Text(), QStringLiteral("(\u00A9)"));
    // Cancelling must leave the sign inserted before and add nothing to it.
    whenModal([](QWidget* w) { qobject_cast<SymbolPicker*>(w)->cmdCancel->click(); });
    TX9_InsertSymbol(prompts, tx);
    EXPECT_EQ(tx.Text(), QStringLiteral("(\u00A9)"));
}

// The character-map program named in the settings, for the test's life.
struct CharacterMapSetting {
    explicit CharacterMapSetting(const QString& program)
    {
        AppCon_SetVal(QString::fromLatin1(kCharacterMapSetting), program);
    }
    // The setting outlives a single test, so it is emptied here even when an ASSERT ends the test
    // early. Otherwise later tests would start this program instead of opening the built-in
    // picker.
    ~CharacterMapSetting() { AppCon_SetVal(QString::fromLatin1(kCharacterMapSetting), QString()); }
};

TEST_F(TxEditingTest, ANamedCharacterMapProgramIsWaitedForAndItsClipboardInserted)
{
    // The "program" runs until the test, from the event loop that waits for it, has put its
    // choice on the clipboard and let it go (it gives up after half a minute, for a hang).
    const QString started = dir + QStringLiteral("/started"), release = dir + QStringLiteral("/release");
    // The script looks for the release file 600 times, 0.05 seconds apart, which makes the 30
    // seconds. Its last step deletes that file, and this deletion is what later proves that it was
    // waited for.
    const QString program = writeFile(QStringLiteral("charmap.sh"),
        "#!/bin/sh\n: > '" + started.toUtf8() + "'\ni=0\nwhile [ ! -e '" + release.toUtf8()
            + "' ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\nrm -f '" + release.toUtf8() + "'\n");
    // A file that was just written is not executable, and without this permission the script could
    // not be started.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    CharacterMapSetting setting(program);
    struct Case {
        const char* what;
        const char* text; // what the "program" puts on the clipboard; nullptr nothing
        QByteArray rtf;
        const char* result;
    };
    // In the first row text and RTF disagree, and the "X" shows that RTF is preferred when both
    // are offered. In the last row the clipboard keeps its old text, which must not be inserted.
    const Case cases[] = {
        { "rtf", "\u2122", "{\\rtf1\\ansi {\\b X}}", "[X]" },
        { "text only", "\u2122", {}, "[\u2122]" },
        { "unchanged clipboard", nullptr, {}, "[]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Put there before each run so that the command has an old content to tell apart from a
        // new choice. In the last row, inserting it would give "[before]".
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        tx.setText(QStringLiteral("[]"));
        tx.setSelStart(1);
        // The marker from the previous run has to go, otherwise the poll would take the new
        // program for running before it has started.
        QFile::remove(started);
        QTimer poll;
        // The timer can only fire if TX9_InsertSymbol keeps events running while it waits. If it
        // blocked instead, the script would never be released and would run out its half minute.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!QFile::exists(started))
                return;
            // Stopped on the first hit so that the clipboard is set and the release file written
            // just once.
            poll.stop();
            if (c.text) {
                auto* data = new QMimeData;
                data->setText(QString::fromUtf8(c.text));
                if (!c.rtf.isEmpty())
                    data->setData(QStringLiteral("text/rtf"), c.rtf);
                QGuiApplication::clipboard()->setMimeData(data);
            }
            // Written after the clipboard is filled, so the choice is already in place when the
            // program ends and the clipboard is looked at.
            TestEnv::writeBytes(release, "go");
        });
        poll.start(10);
        TX9_InsertSymbol(prompts, tx);
        // The script removes this file just before it ends. If it is still there, the command came
        // back while the program was running.
        EXPECT_FALSE(QFile::exists(release)) << "the program was not waited for";
        EXPECT_EQ(tx.Text(), QString::fromUtf8(c.result));
    }
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(TxEditingTest, AMissingCharacterMapProgramIsToldTwice)
{
    // The path lies in this test's own fresh folder, where nothing of that name is ever created,
    // so the launch is bound to fail.
    CharacterMapSetting setting(dir + QStringLiteral("/no-such-charmap"));
    tx.setText(QStringLiteral("x"));
    TX9_InsertSymbol(prompts, tx);
    // The failed launch is reported first, and the second message then tells what is missing. That
    // one names the program without its folder, and the text stays unchanged.
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_TRUE(prompts.messages().at(0).text.startsWith(QStringLiteral("Unable to launch application ")));
    EXPECT_EQ(prompts.messages().at(1).title, QStringLiteral("Accessory Missing"));
    EXPECT_TRUE(prompts.messages().at(1).text.contains(QStringLiteral("Character Map utility (no-such-charmap)")));
    EXPECT_EQ(tx.Text(), QStringLiteral("x"));
}

// --- Plain tables ----------------------------------------------------------------------------

// A table of rows x columns whose cells hold "r.c", the caret in the cell given.
int tableOf(RichText& tx, int rows, int columns, int caretRow, int caretColumn)
{
    // Page size and margins fix the text width that the columns share: 12240 - 2 * 1440 = 9360.
    tx.setPageSize(12240, 15840);
    tx.setPageMargins(1440, 1440, 1440, 1440);
    tx.setText(QStringLiteral("before\n"));
    tx.setSelStart(tx.TextLength());
    const int id = TX9_TableInsert(tx, rows, columns);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            // CellStart counts characters from 1 and setSelStart from 0, hence the - 1 here and
            // wherever a caret is put into a cell.
            tx.setSelStart(tx.tables().CellStart(id, r, c) - 1);
            tx.setSelText(QStringLiteral("%1.%2").arg(r).arg(c));
        }
    // Filling the cells left the caret in the last one, so it is moved to the cell asked for. The
    // table commands act on the table, row or cell the caret is in.
    tx.setSelStart(tx.tables().CellStart(id, caretRow, caretColumn) - 1);
    return id;
}

TEST_F(TxEditingTest, TheTableSelectionsReachOnePastTheirLastCell)
{
    struct Case {
        int rows, columns, row, column;
        const char* table;
        const char* row_;
        const char* cell;
    };
    // Each row gives the table's size, the caret's cell, and the text expected for the table, the
    // row and the cell. With 2 by 3 and the caret in 2.2, the row is 2.1 to 2.3 and the cell is
    // 2.2 alone.
    const Case cases[] = {
        { 1, 1, 1, 1, "1.1", "1.1", "1.1" },
        { 2, 3, 2, 2, "1.1\n1.2\n1.3\n2.1\n2.2\n2.3", "2.1\n2.2\n2.3", "2.2" },
        { 3, 3, 1, 3, "1.1\n1.2\n1.3\n2.1\n2.2\n2.3\n3.1\n3.2\n3.3", "1.1\n1.2\n1.3", "1.3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns);
        const int id = tableOf(tx, c.rows, c.columns, c.row, c.column);
        const auto check = [&](void (*select)(RichText&), int firstRow, int firstColumn, int lastRow, int lastColumn,
                               const char* text) {
            // Each selection starts again from the caret's own cell, because the one before it has
            // moved the start of the selection.
            tx.setSelStart(tx.tables().CellStart(id, c.row, c.column) - 1);
            select(tx);
            EXPECT_EQ(tx.SelStart(), tx.tables().CellStart(id, firstRow, firstColumn) - 1);
            // The end is the start of the last cell counted from 0, plus its length, plus 1 for
            // the mark that closes the cell. A cell holding "1.1" is thus selected with 3 + 1 = 4
            // characters, and the mark reads as a line break in the text.
            const int pastLast = tx.tables().CellStart(id, lastRow, lastColumn) - 1
                + tx.tables().CellLength(id, lastRow, lastColumn) + 1;
            EXPECT_EQ(tx.SelStart() + tx.SelLength(), pastLast);
            EXPECT_EQ(tx.SelText(), QString::fromLatin1(text) + u'\n');
        };
        check(TX9_TableSelect, 1, 1, c.rows, c.columns, c.table);
        check(TX9_TableSelectRow, c.row, 1, c.row, c.columns, c.row_);
        check(TX9_TableSelectCell, c.row, c.column, c.row, c.column, c.cell);
    }
    // Outside a table nothing is selected.
    tx.setText(QStringLiteral("no table"));
    // Position 2 lies in the middle of a word, so a selection of any kind or a moved caret would
    // show in the two checks.
    tx.setSelStart(2);
    TX9_TableSelectRow(tx);
    TX9_TableSelectCell(tx);
    EXPECT_EQ(tx.SelStart(), 2);
    EXPECT_EQ(tx.SelLength(), 0);
}

TEST_F(TxEditingTest, RowsAndColumnsGoInBesideTheCaretsAndNewColumnsAreRefitted)
{
    const int id = tableOf(tx, 2, 3, 1, 2);
    // The expected column width is this 9360 divided by the number of columns: 2340 for four and
    // 1872 for five, give or take 2 for rounding.
    const int textWidth = 12240 - 2 * 1440;
    TX9_TableInsertColumnsLeft(tx);
    ASSERT_EQ(tx.tables().TableColumns(id), 4);
    // A length of 0 marks the new column, since each of the old cells holds text. Here it takes
    // place 2 and moves "1.2" to column 3.
    EXPECT_EQ(tx.tables().CellLength(id, 1, 2), 0); // the new column stands left of "1.2"
    for (int c = 1; c <= 4; ++c)
        EXPECT_NEAR(tx.tables().CellAttribute(id, 1, c, TableCellAttribute::Width), textWidth / 4, 2) << c;
    tx.setSelStart(tx.tables().CellStart(id, 1, 3) - 1); // "1.2"
    TX9_TableInsertColumnsRight(tx);
    ASSERT_EQ(tx.tables().TableColumns(id), 5);
    // The caret was in column 3, so a column added to its right becomes the fourth.
    EXPECT_EQ(tx.tables().CellLength(id, 1, 4), 0);
    for (int c = 1; c <= 5; ++c)
        EXPECT_NEAR(tx.tables().CellAttribute(id, 2, c, TableCellAttribute::Width), textWidth / 5, 2) << c;

    tx.setSelStart(tx.tables().CellStart(id, 2, 1) - 1);
    TX9_TableInsertRowsAbove(tx);
    ASSERT_EQ(tx.tables().TableRows(id), 3);
    // The new row takes place 2 and is empty, and the old second row with "2.1" moves down to row
    // 3.
    EXPECT_EQ(tx.tables().CellLength(id, 2, 1), 0);
    tx.setSelStart(tx.tables().CellStart(id, 3, 1) - 1); // "2.1"
    TX9_TableInsertRowsBelow(tx);
    ASSERT_EQ(tx.tables().TableRows(id), 4);
    EXPECT_EQ(tx.tables().CellLength(id, 4, 1), 0);
    // Reads the three characters at the start of row 3 to show that the row added below left the
    // "2.1" row where it was.
    EXPECT_EQ(RichTextPlainText::range(
                  *tx.document(), tx.tables().CellStart(id, 3, 1) - 1, tx.tables().CellStart(id, 3, 1) + 2),
        QStringLiteral("2.1"));

    // Deleting a column leaves the widths as they were.
    const int widthBefore = tx.tables().CellAttribute(id, 1, 1, TableCellAttribute::Width);
    TX9_TableDeleteColumn(tx);
    EXPECT_EQ(tx.tables().TableColumns(id), 4);
    EXPECT_EQ(tx.tables().CellAttribute(id, 1, 1, TableCellAttribute::Width), widthBefore);
    tx.setSelStart(tx.tables().CellStart(id, 4, 1) - 1);
    TX9_TableDeleteRows(tx);
    EXPECT_EQ(tx.tables().TableRows(id), 3);
}

TEST_F(TxEditingTest, TheTableCommandsKeepToTheirGuards)
{
    // A 1x1 table: its only column cannot go; deleting its only row removes the table.
    const int id = tableOf(tx, 1, 1, 1, 1);
    // Asked before the command runs, because the command may change the answer. The column count
    // expected next follows from it: 1 if the control refuses.
    const bool canDeleteColumn = tx.tables().TableCanDeleteColumn();
    TX9_TableDeleteColumn(tx);
    EXPECT_EQ(tx.tables().TableColumns(id), canDeleteColumn ? 0 : 1);
    TX9_TableDeleteRows(tx);
    // With its only row gone the table no longer exists: the caret is in no table, which reads 0,
    // and looking up the old id gives a null pointer.
    EXPECT_EQ(tx.tables().TableAtCaret(), 0);
    EXPECT_EQ(tx.tables().table(id), nullptr);

    // Outside a table every command leaves the text alone.
    tx.setText(QStringLiteral("plain"));
    tx.setSelStart(2);
    // The commands share one signature, so they can run through a single loop. Any of them acting
    // without a table at the caret would show in the text.
    for (auto command : { TX9_TableInsertColumnsLeft, TX9_TableInsertColumnsRight, TX9_TableInsertRowsAbove,
             TX9_TableInsertRowsBelow, TX9_TableDeleteColumn, TX9_TableDeleteRows, TX9_TableDelete })
        command(tx);
    EXPECT_EQ(tx.Text(), QStringLiteral("plain"));
}

TEST_F(TxEditingTest, TheTableDialogInsertsATableOfItsSize)
{
    tx.setPageSize(12240, 15840);
    tx.setPageMargins(1440, 1440, 1440, 1440);
    tx.setText(QStringLiteral("x"));
    whenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TxTableDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // The lists start at 1, so index 3 means 4 columns and index 4 means 5 rows. Different
        // numbers reveal it if the two are swapped.
        dialog->cboColumns->setCurrentIndex(3);
        dialog->cboRows->setCurrentIndex(4);
        dialog->btnOK->click();
    });
    TX9_TableInsertDialog(prompts, nullptr, tx);
    // No id is returned by the dialog command, so the table is found through the caret, which the
    // insertion leaves inside it.
    const int id = tx.tables().TableAtCaret();
    ASSERT_NE(id, 0);
    EXPECT_EQ(tx.tables().TableRows(id), 5);
    EXPECT_EQ(tx.tables().TableColumns(id), 4);
    const QString before = tx.Text();
    whenModal([](QWidget* w) { qobject_cast<TxTableDialog*>(w)->btnCancel->click(); });
    // The caret is moved out of the new table before the dialog is opened again and cancelled, and
    // the text must then stay exactly the same.
    tx.setSelStart(0);
    TX9_TableInsertDialog(prompts, nullptr, tx);
    EXPECT_EQ(tx.Text(), before);
}

TEST_F(TxEditingTest, InsertImageTakesAPictureFileAtFullScale)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString file = dir + QStringLiteral("/logo.png");
    // Checked first, since without a real picture file the insertion below would fail for the
    // wrong reason.
    ASSERT_TRUE(image.save(file));
    tx.setText(QStringLiteral("ab"));
    tx.setSelStart(1);
    chooseFile(file);
    EXPECT_TRUE(TX9_InsertImage(prompts, tx));
    ASSERT_EQ(tx.pictures().Images().size(), 1);
    EXPECT_EQ(tx.pictures().Images().at(0).file, file);
    // The flags and the filter are read after the call, so they are the ones the command gave the
    // file dialog.
    EXPECT_EQ(CmnDlg().Flags, 0x1804);
    EXPECT_TRUE(CmnDlg().Filter.startsWith(QStringLiteral("All Images (")));
    // A cancelled dialog returns false and leaves the one picture from before as the only one.
    cancelFileDialog();
    EXPECT_FALSE(TX9_InsertImage(prompts, tx));
    EXPECT_EQ(tx.pictures().Images().size(), 1);
}

} // namespace
