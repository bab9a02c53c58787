/*
 * Checks the one progress window that the whole program shares. A long operation opens it, sets a
 * fraction from 0 to 1 as it goes, tests the Cancelled flag and finally hides it; the lower layers
 * do the same through the App_Progress functions. Cancelling only hides the window and sets the
 * flag, so the operation has to stop by itself. Opening again clears the flag and the value, which
 * is what lets these cases share a single instance.
 */
#include "platform/ProgressDialog.h"
#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/ScriptedPrompter.h"
#include "platform/PlatformUi.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

using TestEnv::diagnostics;

class Progress : public ::testing::Test {
protected:
    // Installed for each case, because the App_Progress functions reach the window through it.
    void SetUp() override { mPlatformUi.emplace(platformUi()); }
    void TearDown() override
    {
        // Some cases end with the window still open, and the override cursor belongs to the whole
        // application, so it would carry over into the next case.
        App_RestoreCursor(); // the window shows the wait cursor while it is open
        mPlatformUi.reset();
    }

    // The same object in every case: a case must open the window before it relies on its state.
    static ProgressDialog& dlg() { return ProgressDialog::instance(); }
    static QPushButton* cancelButton() { return dlg().findChild<QPushButton*>(QStringLiteral("CancelButton")); }
    static QProgressBar* bar() { return dlg().findChild<QProgressBar*>(QStringLiteral("ProgressBar")); }

    ScriptedPrompter prompts;
    std::optional<AppUiInstall> mPlatformUi;
};

TEST_F(Progress, OpensAdvancesAndHides)
{
    dlg().Af_Open(QStringLiteral("Exporting"), QStringLiteral("Writing records"), true);
    EXPECT_TRUE(dlg().isVisible());
    EXPECT_EQ(dlg().windowTitle(), QStringLiteral("Exporting"));
    EXPECT_EQ(dlg().findChild<QLabel*>(QStringLiteral("MessageLabel"))->text(), QStringLiteral("Writing records"));
    EXPECT_TRUE(cancelButton()->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    dlg().SetPercentComplete(0.25f);
    EXPECT_FLOAT_EQ(dlg().value(), 0.25f);
    // The bar's own maximum is used, so the check holds whatever scale the bar has.
    EXPECT_EQ(bar()->value(), bar()->maximum() / 4);
    dlg().SetPercentComplete(1.0f);
    EXPECT_EQ(bar()->value(), bar()->maximum());

    dlg().Af_Hide();
    EXPECT_FALSE(dlg().isVisible());
    EXPECT_FLOAT_EQ(dlg().value(), 0);
    // A null pointer means that no override is left, so opening and hiding changed the cursor
    // equally often.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(dlg().Cancelled);
    EXPECT_TRUE(diagnostics().isEmpty());
}

TEST_F(Progress, MarkupInTheMessageIsShownAsWritten)
{
    const QString message = QStringLiteral("Reading <b>a&b.txt</b>");
    dlg().Af_Open(QStringLiteral("Exporting"), message, true);
    auto* label = dlg().findChild<QLabel*>(QStringLiteral("MessageLabel"));
    EXPECT_EQ(label->text(), message);
    // Needed beside the text() check, because a label set to guess its format would return the
    // same string and still draw bold type.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    dlg().Af_Hide();
}

TEST_F(Progress, CancelSetsTheFlagAndHidesUntilTheNextOpen)
{
    dlg().Af_Open(QStringLiteral("Importing"), QStringLiteral("Reading"), true);
    QTest::mouseClick(cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(dlg().Cancelled);
    EXPECT_FALSE(dlg().isVisible());
    // The button goes dead with the click, and opening the window again decides anew whether it
    // may be used.
    EXPECT_FALSE(cancelButton()->isEnabled());

    dlg().SetPercentComplete(0.5f); // the caller's loop goes on until it tests the flag
    // A late value must not bring the window back or clear the flag before the operation has seen
    // it.
    EXPECT_FALSE(dlg().isVisible());
    EXPECT_TRUE(dlg().Cancelled);

    dlg().Af_Open(QStringLiteral("Again"), QString(), true);
    EXPECT_FALSE(dlg().Cancelled);
    EXPECT_FLOAT_EQ(dlg().value(), 0);
}

TEST_F(Progress, EscapeCancelsOnlyWhenCancelIsAllowed)
{
    dlg().Af_Open(QStringLiteral("Busy"), QString(), false);
    EXPECT_FALSE(cancelButton()->isEnabled());
    // With cancelling switched off, Escape must neither set the flag nor close the window.
    QTest::keyClick(&dlg(), Qt::Key_Escape);
    EXPECT_FALSE(dlg().Cancelled);
    EXPECT_TRUE(dlg().isVisible());

    // Opens a window that is already open; the new arguments replace the old ones without a hide
    // in between.
    dlg().Af_Open(QStringLiteral("Busy"), QString(), true);
    QTest::keyClick(&dlg(), Qt::Key_Escape);
    EXPECT_TRUE(dlg().Cancelled);
    EXPECT_FALSE(dlg().isVisible());
}

TEST_F(Progress, OutOfRangeAndBackwardValuesAreClampedAndReported)
{
    // The expected reports below have their text in double quotes, so the log's quote character is
    // fixed first.
    setQuoteChar(QStringLiteral("\""));
    // The steps run in order on one window, each starting from the bar left by the last. 1.5 is
    // held at 1, so the 0.5 after it counts as going back: it is reported but still shown.
    // Repeating 0.5 is not going back and writes nothing.
    const struct {
        float value;
        float bar;
        const char* report; // empty: no report
    } steps[] = {
        { 0.0f, 0.0f, "" },
        { -0.5f, 0.0f, "Attempt to set the progress indicator below 0." },
        { 1.5f, 1.0f, "Attempt to set the progress indicator above 1." },
        { 0.5f, 0.5f, "Attempt to set the progress indicator below its current value." },
        { 0.5f, 0.5f, "" },
        { 0.3f, 0.3f, "Attempt to set the progress indicator below its current value." },
        { 1.0f, 1.0f, "" },
    };
    dlg().Af_Open(QStringLiteral("Work"), QString(), true);
    for (const auto& s : steps) {
        // The log only grows during the loop, so the part after this size is what the one step
        // wrote.
        const qsizetype before = diagnostics().size();
        dlg().SetPercentComplete(s.value);
        EXPECT_FLOAT_EQ(dlg().value(), s.bar) << s.value;
        const QString written = diagnostics().mid(before);
        if (*s.report) {
            EXPECT_TRUE(written.contains(
                QStringLiteral("'SetPercentComplete', 32766, \"Programmer error - ") + QString::fromLatin1(s.report)))
                << s.value << " wrote " << written.toStdString();
        } else {
            EXPECT_TRUE(written.isEmpty()) << s.value;
        }
    }
    // The reports go to the log alone; the user is not interrupted by a message.
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(Progress, AReportHidesTheWindowWithoutTellingTheOperation)
{
    dlg().Af_Open(QStringLiteral("Loading"), QString(), true);
    dlg().SetPercentComplete(0.6f);
    // Logging an error takes the window away and resets its value, but leaves Cancelled false, so
    // the operation does not take the error for the user's wish to stop.
    Debug_Log(53, QStringLiteral("File not found"), QStringLiteral("Survey.Load"));
    EXPECT_FALSE(dlg().isVisible());
    EXPECT_FLOAT_EQ(dlg().value(), 0);
    EXPECT_FALSE(dlg().Cancelled);
}

TEST_F(Progress, TheLowerLayersReachTheWindowThroughAppUi)
{
    App_ProgressOpen(QStringLiteral("Database"), QStringLiteral("Loading Database"), true);
    EXPECT_TRUE(dlg().isVisible());
    EXPECT_EQ(dlg().windowTitle(), QStringLiteral("Database"));
    EXPECT_TRUE(cancelButton()->isEnabled());
    // Passed as a double here and read back from the window as a float; 0.5 is exact in both.
    App_ProgressSet(0.5);
    EXPECT_FLOAT_EQ(dlg().value(), 0.5f);
    App_ProgressMessage(QStringLiteral("Saving to Access database..."));
    EXPECT_EQ(dlg().findChild<QLabel*>(QStringLiteral("MessageLabel"))->text(),
        QStringLiteral("Saving to Access database..."));
    EXPECT_FALSE(App_ProgressCancelled());
    QTest::mouseClick(cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(App_ProgressCancelled());

    // Opening again clears the earlier cancel, so a new operation does not stop at its first test
    // of the flag.
    App_ProgressOpen(QStringLiteral("Database"), QString(), false);
    EXPECT_FALSE(App_ProgressCancelled());
    EXPECT_FALSE(cancelButton()->isEnabled());
    App_ProgressHide();
    EXPECT_FALSE(dlg().isVisible());
    EXPECT_TRUE(diagnostics().isEmpty());
}

TEST_F(Progress, WindowShowsItsControls)
{
    dlg().Af_Open(QStringLiteral("Exporting to SPSS"), QStringLiteral("Writing 1200 records"), true);
    dlg().SetPercentComplete(0.4f);
    const QImage shot = dlg().grab().toImage();
    EXPECT_GT(shot.width(), 250);
    EXPECT_LT(shot.height(), shot.width());
    // The picture is written only when this variable names a directory; the size checks above run
    // in any case.
    const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    if (!out.isEmpty())
        shot.save(out + QLatin1String("/progress.png"));
}

} // namespace
