/*
 * Checks that a window's size, position and state survive being saved by Form_SaveDim and loaded
 * by Form_LoadDim. The settings store links the two: a test saves one widget or writes the keys
 * directly, then loads into another widget and compares pixels. Stored sizes and positions are in
 * twips, while the widgets use pixels. The fixture empties the store and the diagnostics before
 * each test, so that a key or report found later comes from that test.
 */
#include "platform/WindowPlacement.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "host/SettingsStore.h"
#include "testsupport/FileTestSupport.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The fallback "(none)" is a text no test expects, so a key that was not stored fails the
// comparison.
QString stored(const char* suffix)
{
    return AppCon_GetStr(QLatin1String("Main Dimensions") + QLatin1String(suffix), QStringLiteral("(none)"));
}

// Every case starts from an empty settings store and diagnostics file, however the cases are run.
class WindowPlacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cast to a reference throws if the environment holds another kind of store, so a test
        // cannot go on with settings it did not empty.
        dynamic_cast<MemorySettingsStore&>(appEnv().settings()).setLines({});
        TestEnv::clearDiagnostics();
    }
};

// At 96 dots per inch a pixel is 15 twips.
TEST_F(WindowPlacement, RoundTripInTwips)
{
    ScriptedPrompter prompts;
    {
        // The window is gone before the second one is made, so the store is the only way the
        // placement can reach it.
        QWidget w;
        w.resize(300, 200);
        w.move(40, 60);
        Form_SaveDim(&w, QStringLiteral("Main"));
    }
    // Pixels times 15: 200 high gives 3000, 300 wide 4500, top 60 gives 900 and left 40 gives 600.
    EXPECT_EQ(stored(".Height"), QStringLiteral("3000"));
    EXPECT_EQ(stored(".Width"), QStringLiteral("4500"));
    EXPECT_EQ(stored(".Top"), QStringLiteral("900"));
    EXPECT_EQ(stored(".Left"), QStringLiteral("600"));
    EXPECT_EQ(stored(".WinState"), QStringLiteral("0"));

    QWidget again;
    // A size unlike the saved one, so that 300 by 200 can only come from the load.
    again.resize(100, 100);
    Form_LoadDim(&again, QStringLiteral("Main"));
    EXPECT_EQ(again.size(), QSize(300, 200));
    EXPECT_EQ(again.pos(), QPoint(40, 60));
    EXPECT_FALSE(again.isMinimized());
    EXPECT_TRUE(FileTest::diagnostics().isEmpty());
}

TEST_F(WindowPlacement, FirstStartStoresThePresentPlacement)
{
    ScriptedPrompter prompts;
    QWidget w;
    w.resize(200, 100);
    w.move(10, 20);
    // The store is empty here, so each value falls back to what the widget has now.
    Form_LoadDim(&w, QStringLiteral("Main"));
    EXPECT_EQ(w.size(), QSize(200, 100));
    EXPECT_EQ(w.pos(), QPoint(10, 20));
    // The reads add the keys with the present values.
    EXPECT_EQ(stored(".Width"), QStringLiteral("3000"));
    EXPECT_EQ(stored(".WinState"), QStringLiteral("0"));
}

TEST_F(WindowPlacement, MaximisedKeepsTheDesignPlacement)
{
    ScriptedPrompter prompts;
    {
        QWidget w;
        w.resize(300, 200);
        w.setWindowState(Qt::WindowMaximized);
        Form_SaveDim(&w, QStringLiteral("Main"));
    }
    EXPECT_EQ(stored(".WinState"), QStringLiteral("2"));
    // 1500 twips would be 100 pixels. The design height of 150 must win, because a stored state of
    // 2 makes the load ignore the stored size.
    AppCon_SetVal(QStringLiteral("Main Dimensions.Height"), QStringLiteral("1500"));

    QWidget design;
    design.resize(250, 150);
    design.move(5, 5);
    Form_LoadDim(&design, QStringLiteral("Main"));
    EXPECT_EQ(design.size(), QSize(250, 150));
    EXPECT_EQ(design.pos(), QPoint(5, 5));
    // The load does not maximise the widget itself, even though the stored state says so.
    EXPECT_FALSE(design.isMaximized());
}

TEST_F(WindowPlacement, StoredValuesOutsideTheRangeKeepThePresentOnes)
{
    ScriptedPrompter prompts;
    AppCon_SetVal(QStringLiteral("Main Dimensions.WinState"), QStringLiteral("0"));
    AppCon_SetVal(QStringLiteral("Main Dimensions.Height"), QStringLiteral("1500"));
    AppCon_SetVal(QStringLiteral("Main Dimensions.Left"), QStringLiteral("-120")); // partly off the screen
    // Written from a window wider than 32767 twips: it must not become a width of 0.
    AppCon_SetVal(QStringLiteral("Main Dimensions.Width"), QStringLiteral("57600"));
    // A text that is no number is passed over like a number out of range, so the top stays at 45.
    AppCon_SetVal(QStringLiteral("Main Dimensions.Top"), QStringLiteral("abc"));
    QWidget w;
    w.resize(200, 200);
    w.move(30, 45);
    Form_LoadDim(&w, QStringLiteral("Main"));
    // The height is the one usable value: 1500 / 15 = 100. Each value is judged alone, so the bad
    // ones beside it do not spoil it.
    EXPECT_EQ(w.height(), 100);
    EXPECT_EQ(w.width(), 200);
    EXPECT_EQ(w.pos(), QPoint(30, 45));
    EXPECT_TRUE(FileTest::diagnostics().isEmpty());
}

// A window closed while minimised is stored as the state it returns to, with the size and
// position it had before (the earlier values stay); a stored 1 from an earlier run starts the
// window normal instead of iconified at every start.
TEST_F(WindowPlacement, AMinimisedWindowIsStoredAsTheStateItReturnsTo)
{
    const struct {
        const char* name;
        Qt::WindowStates closedIn;
        const char* storedState;
    } cases[] = {
        { "minimised", Qt::WindowMinimized, "0" },
        { "minimised from maximised", Qt::WindowMinimized | Qt::WindowMaximized, "2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompts;
        // Set again for each case, as the values an earlier normal close would have left.
        AppCon_SetVal(QStringLiteral("Main Dimensions.Height"), QStringLiteral("3000"));
        AppCon_SetVal(QStringLiteral("Main Dimensions.Width"), QStringLiteral("4500"));
        AppCon_SetVal(QStringLiteral("Main Dimensions.Top"), QStringLiteral("900"));
        AppCon_SetVal(QStringLiteral("Main Dimensions.Left"), QStringLiteral("600"));
        {
            QWidget w;
            // Saved by mistake, this size would be stored as 750 and the position as 105, which
            // the checks below would catch.
            w.resize(50, 50);
            w.move(7, 7);
            w.setWindowState(c.closedIn);
            // If the platform ignored the minimised state, the checks after the save would prove
            // nothing, so the test stops here.
            ASSERT_TRUE(w.isMinimized());
            Form_SaveDim(&w, QStringLiteral("Main"));
        }
        EXPECT_EQ(stored(".WinState"), QString::fromLatin1(c.storedState));
        EXPECT_EQ(stored(".Height"), QStringLiteral("3000"));
        EXPECT_EQ(stored(".Width"), QStringLiteral("4500"));
        EXPECT_EQ(stored(".Top"), QStringLiteral("900"));
        EXPECT_EQ(stored(".Left"), QStringLiteral("600"));
    }
}

TEST_F(WindowPlacement, AStoredMinimisedStateStartsTheWindowNormal)
{
    ScriptedPrompter prompts;
    for (const auto& [key, value] : { std::pair { ".WinState", "1" }, { ".Height", "3000" }, { ".Width", "4500" },
             { ".Top", "900" }, { ".Left", "600" } })
        AppCon_SetVal(QLatin1String("Main Dimensions") + QLatin1String(key), QString::fromLatin1(value));
    QWidget w;
    // Starting from maximised shows that the load sets the normal state and does not merely leave
    // the window alone.
    w.setWindowState(Qt::WindowMaximized);
    Form_LoadDim(&w, QStringLiteral("Main"));
    EXPECT_FALSE(w.isMinimized());
    EXPECT_FALSE(w.isMaximized());
    // 600 / 15 = 40, 900 / 15 = 60, 4500 / 15 = 300 and 3000 / 15 = 200: the stored placement is
    // used in full for a stored state of 1.
    EXPECT_EQ(w.geometry(), QRect(40, 60, 300, 200));
    EXPECT_TRUE(FileTest::diagnostics().isEmpty());
}

TEST_F(WindowPlacement, APresentSizeBeyond32767TwipsIsReported)
{
    ScriptedPrompter prompts;
    QWidget w;
    w.resize(2500, 100); // 37500 twips wide: no 16-bit default for the width
    Form_LoadDim(&w, QStringLiteral("Huge"));
    // The error does not leave Form_LoadDim; it ends up in the diagnostics under the method's
    // name.
    EXPECT_TRUE(FileTest::diagnostics().contains(QStringLiteral("'Form_LoadDim', 6,")));
}

} // namespace
