/*
 * Checks the editable text prompt at three levels: the calling object with scripted answers, the
 * form driven by hand, and the whole path from the caller through the installed prompter to the
 * real form. The form tests share one fixture that hands the form a recording printer, and the
 * print tests extend it with a status bar and a loaded text. A modal dialog blocks the click that
 * opens it, so its answer is always set up before that click. Line breaks run through all levels:
 * the editor works with bare line feeds, while callers get back the style they opened with.
 */
#include "platform/TextPrompter.h"
#include "DialogTestSupport.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/PrintSurface.h"
#include "host/RecordingPrintSurface.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/QtPrompter.h"
#include "platform/CommonDialog.h"
#include "platform/CommonDialogs.h"
#include "platform/PlatformDialogs.h"
#include "platform/TextPrompterForm.h"

#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

using DialogTest::child;

// The single break is CR LF on purpose, so that a text returned with bare line feeds fails the
// comparisons.
const QString kReport = QStringLiteral("Page 1: question 3 has no choices.\r\nPage 2: the skip rule names no page.");

TEST(TextPrompter, OkKeepsTheEditsAndCancelTheOpeningText)
{
    ScriptedPrompter prompts;
    TextPrompter window(prompts);
    prompts.queueText(QStringLiteral("edited"));
    window.Af_Open(kReport, QStringLiteral("Survey Contains Errors"), 3000);
    EXPECT_EQ(window.TextString, QStringLiteral("edited"));
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(prompts.texts().first().title, QStringLiteral("Survey Contains Errors"));
    EXPECT_EQ(prompts.texts().first().text, kReport);
    EXPECT_EQ(prompts.texts().first().height, 3000);

    // An empty optional plays the part of Cancel: TextString then holds the opening text, not the
    // "edited" left by the first call. The title of two spaces counts as blank and is replaced by
    // "Information".
    prompts.queueText(std::nullopt);
    window.Af_Open(kReport, QStringLiteral("  "), 3000);
    EXPECT_EQ(window.TextString, kReport);
    EXPECT_EQ(prompts.texts().last().title, QStringLiteral("Information"));
}

class TextForm : public ::testing::Test {
protected:
    // The printer the form is handed.
    RecordingPrintSurface surface;
    // Declared after the surface it points to, so the surface is built first and destroyed last.
    // The widget pointers below are looked up in the form and belong to it, so they have to follow
    // it.
    TextPrompterForm form { &surface };
    QPlainTextEdit* field = child<QPlainTextEdit>(&form, "TextField");
    QPushButton* print = child<QPushButton>(&form, "PrintButton");
    QPushButton* ok = child<QPushButton>(&form, "OkButton");
    QPushButton* cancel = child<QPushButton>(&form, "CancelButton");
};

TEST_F(TextForm, SizeFollowsTheHeightWhereTheScreenAllows)
{
    form.load(PromptText { QStringLiteral("Report"), kReport, 3000 });
    // At 15 twips a pixel (1440 / 96), 3000 twips make 200 pixels of height, and the width is 5/4
    // of that, 250.
    EXPECT_EQ(form.size(), QSize(250, 200)); // 3000 x 3750 twips at 96 dots per inch

    const QRect area = form.screen()->availableGeometry();
    // The form is moved before loading because the height limit is measured from its top edge.
    form.move(area.left(), area.top() + 30);
    form.load(PromptText { QStringLiteral("Report"), kReport, 100000 });
    // 100000 twips would be 6666 pixels, so the screen decides. With a free area from 0 to 799 and
    // the form at 30, the height is 799 - 30 - 13 = 756 and the width 756 * 5 / 4 = 945.
    EXPECT_EQ(form.height(), area.bottom() - (area.top() + 30) - 13);
    EXPECT_EQ(form.width(), form.height() * 5 / 4);
}

TEST_F(TextForm, OkGivesTheEditedTextWithTheOpeningLineBreaks)
{
    form.load(PromptText { QStringLiteral("Cell"), kReport, 0 });
    form.show();
    // The editor turns the CR LF into one line feed; a count of 2 would mean the pair had been
    // taken as two breaks.
    EXPECT_EQ(field->toPlainText().count(u'\n'), 1);
    field->moveCursor(QTextCursor::End);
    QTest::keyClicks(field, QStringLiteral("!"));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, QStringLiteral("x"));
    // The break typed with Return comes back as CR LF as well, since the opening text used that
    // style.
    EXPECT_EQ(form.text(), kReport + QLatin1String("!\r\nx"));

    // Loading the same form again sets the style anew: a text opened with bare line feeds gets
    // them back.
    form.load(PromptText { QStringLiteral("Cell"), QStringLiteral("a\nb"), 0 });
    EXPECT_EQ(form.text(), QStringLiteral("a\nb"));
}

TEST_F(TextForm, ButtonsCloseWithAndWithoutTheEdits)
{
    for (QPushButton* button : { ok, cancel }) {
        form.load(PromptText { QStringLiteral("Cell"), QStringLiteral("old"), 0 });
        form.show();
        field->setPlainText(QStringLiteral("new"));
        button->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), button == ok ? QDialog::Accepted : QDialog::Rejected);
    }
    form.show();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

// Adds what printing touches outside the form: a status bar that records its messages and a
// prompter that collects error messages. The form is shown with a two-line text whose title
// appears in the print dialog and the status messages.
class TextPrint : public TextForm {
protected:
    void SetUp() override
    {
        AppUi statusBar;
        statusBar.setStatusMessage = [this](const QString& s) { statuses.append(s); };
        mStatusBar.emplace(std::move(statusBar));
        // A known font and size let the print test compare the printed font exactly.
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPointSizeF(9);
        field->setFont(f);
        form.load(PromptText { QStringLiteral("Invitation"), QStringLiteral("Dear reader\r\nplease answer."), 0 });
        form.show();
    }
    // The status callback writes to statuses through this. As statuses is declared after
    // mStatusBar, it would be destroyed first, so the installation is taken back here.
    void TearDown() override { mStatusBar.reset(); }

    std::optional<AppUiInstall> mStatusBar;

    ScriptedPrompter prompts;
    QStringList statuses;
};

TEST_F(TextPrint, WholeTextInTheBoxsFontWithSelectionGreyedOut)
{
    // Starts as true so that the test fails if the dialog handler never runs.
    bool selectionOffered = true;
    QString title;
    DialogTest::whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QPrintDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        selectionOffered = dlg->testOption(QAbstractPrintDialog::PrintSelection);
        // The choice counts as offered if either the dialog option is set or its button is visible
        // and enabled.
        if (auto* selection = dlg->findChild<QRadioButton*>(QStringLiteral("printSelection")))
            selectionOffered = selectionOffered || (!selection->isHidden() && selection->isEnabled());
        title = dlg->windowTitle();
        DialogTest::screenshot(*w, QStringLiteral("print.png"));
        dlg->accept();
    });
    print->click();
    EXPECT_FALSE(selectionOffered);
    EXPECT_EQ(title, QStringLiteral("Print Invitation"));
    QStringList printed;
    for (const auto& line : surface.lines())
        printed.append(line.text);
    EXPECT_EQ(printed, (QStringList { QStringLiteral("Dear reader"), QStringLiteral("please answer.") }));
    EXPECT_EQ(surface.font().name, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_DOUBLE_EQ(surface.font().size, 9);
    EXPECT_TRUE(statuses.contains(QStringLiteral("Printing Invitation")));
    // The last message is empty, so the status bar is cleared once the job is done.
    EXPECT_EQ(statuses.last(), QString());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(TextPrint, TheSelectionWhenTheUserChoosesIt)
{
    QTextCursor c = field->textCursor();
    // A line break takes one position: "reader" covers 5 to 10, the break 11 and "please" 12 to
    // 17, so the selection ends before 18.
    c.setPosition(5);
    c.setPosition(18, QTextCursor::KeepAnchor); // "reader\nplease"
    field->setTextCursor(c);
    DialogTest::whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<QPrintDialog*>(w);
        EXPECT_TRUE(dlg->testOption(QAbstractPrintDialog::PrintSelection));
        auto* selection = dlg->findChild<QRadioButton*>(QStringLiteral("printSelection"));
        ASSERT_NE(selection, nullptr);
        EXPECT_TRUE(!selection->isHidden() && selection->isEnabled());
        selection->click();
        dlg->accept();
    });
    print->click();
    QStringList printed;
    for (const auto& line : surface.lines())
        printed.append(line.text);
    EXPECT_EQ(printed, (QStringList { QStringLiteral("reader"), QStringLiteral("please") }));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Printing selection from Invitation")));
}

TEST_F(TextPrint, CancelPrintsNothingAndReportsNothing)
{
    DialogTest::whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    print->click();
    EXPECT_TRUE(surface.entries().isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
    // No wait cursor may be left behind when the user backs out.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(TextPrint, APrinterFailureIsShownInTheErrorDialog)
{
    // A printer that cannot start the job, handed to a form of its own.
    FailingPrintSurface failing;
    TextPrompterForm failingForm(&failing);
    failingForm.load(PromptText { QStringLiteral("Invitation"), QStringLiteral("Dear reader"), 0 });
    failingForm.show();
    // The print dialog has to be accepted, as the failure only comes once the job starts.
    DialogTest::whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
    child<QPushButton>(&failingForm, "PrintButton")->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().text.contains(QStringLiteral("Printing Invitation")))
        << prompts.messages().first().text.toStdString();
    EXPECT_TRUE(prompts.messages().first().text.contains(QStringLiteral("ERROR 482")));
    EXPECT_TRUE(surface.entries().isEmpty()) << "the other form's printer printed";
}

TEST_F(TextForm, LayoutHoldsAndScreenshot)
{
    form.load(PromptText { QStringLiteral("Survey Contains Errors"), kReport, 3000 });
    DialogTest::expectLaidOut(form,
        { QStringLiteral("TextField"), QStringLiteral("PrintButton"), QStringLiteral("OkButton"),
            QStringLiteral("CancelButton") });
    EXPECT_LT(print->x(), ok->x());
    EXPECT_LT(ok->x(), cancel->x());
    DialogTest::screenshot(form, QStringLiteral("text-prompter.png"));
}

TEST(TextPrompter, TheProgramsPrompterShowsTheForm)
{
    QtPrompter qt;
    // The previous prompter is kept, because qt is local and must not stay installed after the
    // test.
    Prompter* previous = setPrompter(&qt);
    QtPrompter::setForms(platformPromptForms());
    DialogTest::whenModal([](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("TextPrompter"));
        w->findChild<QPlainTextEdit*>(QStringLiteral("TextField"))->setPlainText(QStringLiteral("line 1\nline 2"));
        w->findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
    });
    TextPrompter window(qt);
    window.Af_Open(QStringLiteral("start"), QStringLiteral("Message"), 3000);
    // The opening text "start" has no line break to copy, and in that case the breaks come back as
    // CR LF.
    EXPECT_EQ(window.TextString, QStringLiteral("line 1\r\nline 2"));
    QtPrompter::setForms({});
    setPrompter(previous);
}

} // namespace
