// Long work under the progress window through AppUi's hooks: nothing happens without a window,
// the bar moves only by thousandths however often the work reports, Cancel is seen at once, and
// the window is hidden however the work ends; installs of the main-window services nest.
#include "host/AppProgress.h"
#include "host/AppEnvironment.h"
#include "host/ScriptedProgress.h"

#include <gtest/gtest.h>
#include <stdexcept>

// Drives the App_Progress functions and the AppProgress object against a recording window, and
// checks which reports reach it. Both go through one shared set of installed AppUi hooks, so what
// a call does depends on which install is alive at that moment. The inner blocks in the tests
// therefore matter: they end the work before the window, or an inner install before the outer one,
// so that the state left behind can be checked.
TEST(AppProgress, WithoutAWindowNothingHappensAndNothingIsCancelled)
{
    App_ProgressOpen(QStringLiteral("Database"), QStringLiteral("Loading"), true);
    App_ProgressSet(0.5);
    App_ProgressMessage(QStringLiteral("x"));
    EXPECT_FALSE(App_ProgressCancelled());
    App_ProgressHide();
    AppProgress work(QStringLiteral("Database"), QStringLiteral("Loading"));
    work.step(1, 2);
    EXPECT_FALSE(work.cancelled());
}

TEST(AppProgress, TheBarMovesByThousandthsAndEndsHidden)
{
    ScriptedProgress window;
    {
        AppProgress work(QStringLiteral("Database"), QStringLiteral("Loading Database"));
        ASSERT_EQ(window.openings().size(), 1);
        EXPECT_EQ(window.openings().at(0).title, QStringLiteral("Database"));
        EXPECT_EQ(window.openings().at(0).message, QStringLiteral("Loading Database"));
        EXPECT_TRUE(window.openings().at(0).allowCancel);
        EXPECT_TRUE(window.visible());
        for (int i = 0; i < 3; ++i)
            work.step(i, 3);
        // Steps of a third are far more than a thousandth apart, so all three reports get through.
        EXPECT_EQ(window.fractions(), (QList<double> { 0.0, 1.0 / 3, 2.0 / 3 }));
        for (int i = 0; i < 100000; ++i)
            work.step(i, 100000);
        // Neighbouring reports differ by 1/100000, so about a hundred fall within one thousandth
        // and at most 1000 may be passed on, besides the three above. The lower bound of 900
        // catches a bar that moves too rarely.
        EXPECT_LE(window.fractions().size(), 3 + 1000);
        EXPECT_GE(window.fractions().size(), 900);
        work.step(7, 0); // no total: the bar stays
        work.step(200000, 100000); // past the end: shown as the end
        // Without the limit the last fraction would be 200000 / 100000 = 2.0.
        EXPECT_DOUBLE_EQ(window.fractions().last(), 1.0);
        work.setMessage(QStringLiteral("Sorting"));
        EXPECT_EQ(window.messages(), QStringList { QStringLiteral("Sorting") });
    }
    EXPECT_FALSE(window.visible());
    EXPECT_EQ(window.hides(), 1);
}

TEST(AppProgress, CancelIsSeenAfterTheScriptedStepsOnlyWhereItIsAllowed)
{
    ScriptedProgress window;
    window.cancelAfter(3);
    {
        AppProgress work(QStringLiteral("Database"), QString());
        int done = 0;
        // Cancellation is checked before each step: steps 0, 1 and 2 are reported, the fourth
        // check sees the cancel, and done stays at 3.
        for (; done < 10 && !work.cancelled(); ++done)
            work.step(done, 10);
        EXPECT_EQ(done, 3);
    }
    {
        AppProgress work(QStringLiteral("Database"), QString(), false);
        // Ten reports go well past the three after which the window cancels, so only the false
        // passed above keeps cancelled() false.
        for (int i = 0; i < 10; ++i)
            work.step(i, 10);
        EXPECT_FALSE(work.cancelled());
    }
}

TEST(AppProgress, AFailureStillHidesTheWindowOnce)
{
    ScriptedProgress window;
    try {
        AppProgress work(QStringLiteral("Database"), QString());
        // Hidden by hand first, then the exception destroys work; the destructor must not hide the
        // window a second time.
        work.hide();
        throw std::runtime_error("write failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(window.visible());
    EXPECT_EQ(window.hides(), 1);
}

TEST(AppProgress, TheScriptedWindowPutsBackTheHooksItFound)
{
    int hidden = 0;
    AppUi outer;
    outer.hideProgress = [&hidden] { ++hidden; };
    const AppUiInstall installed(std::move(outer));
    {
        ScriptedProgress window;
        // Reaches only the scripted window; hidden stays 0, which the final count of 1 relies on.
        App_ProgressHide();
        EXPECT_EQ(window.hides(), 1);
    }
    App_ProgressHide();
    EXPECT_EQ(hidden, 1);
    // The outer set never had an openProgress hook, so finding one here would mean the scripted
    // window's hooks were left behind.
    EXPECT_FALSE(installedAppUi().openProgress);
}

// Installs nest: the reports go to the set installed last, to the one it covered once it goes, and
// nowhere once the outer one goes too.
TEST(AppUiInstall, ANestedInstallPutsTheOuterOneBack)
{
    QStringList seen;
    // The hooks outlive this call, so who is captured by value; seen is declared before both
    // installs and can be held by reference.
    const auto recording = [&seen](const QString& who) {
        AppUi ui;
        ui.setStatusMessage = [&seen, who](const QString& text) { seen << who + u' ' + text; };
        ui.hideProgress = [&seen, who] { seen << who + QLatin1String(" hide"); };
        return ui;
    };
    {
        const AppUiInstall outer(recording(QStringLiteral("outer")));
        App_SetStatusText(QStringLiteral("one"));
        {
            const AppUiInstall inner(recording(QStringLiteral("inner")));
            EXPECT_EQ(&installedAppUi(), &inner.ui());
            App_SetStatusText(QStringLiteral("two"));
            App_ProgressHide();
        }
        EXPECT_EQ(&installedAppUi(), &outer.ui());
        App_SetStatusText(QStringLiteral("three"));
        App_ProgressHide();
    }
    App_SetStatusText(QStringLiteral("four"));
    App_ProgressHide();
    EXPECT_EQ(seen,
        (QStringList { QStringLiteral("outer one"), QStringLiteral("inner two"), QStringLiteral("inner hide"),
            QStringLiteral("outer three"), QStringLiteral("outer hide") }));
    // setAppUi returns the set it replaces, so passing nullptr is a way to read the current one;
    // it is put back below so that later tests are unaffected.
    const AppUi* left = setAppUi(nullptr);
    EXPECT_EQ(left, nullptr) << "the outer install is gone with its scope";
    setAppUi(left);
}
