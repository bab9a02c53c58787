// Values the program reads from the settings once and keeps for the rest of a run are read again
// when a run with other settings starts in the same process (a new settings generation).
#include "AppEnvTestSupport.h"
#include "appenv/App_Init.h"
#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/SettingsStore.h"
#include "host/Win1252.h"
#include "testsupport/TestEnvironment.h"
#include "textlib/String_Pieces.h"

#include <functional>
#include <gtest/gtest.h>

using namespace AppEnvTest;

namespace {

// One run of the program over a settings file with the lines: its folders and store, the settings
// read from the file, and (in the first run) the start-up that reads the designer's font.
void run(const QStringList& lines, bool startUp, const std::function<void()>& during)
{
    TestEnv::writeBytes(HostPaths::configDir() + "/QUORVEXA.INI", Win1252::encode(lines.join("\r\n") + "\r\n"));
    ScriptedPrompter quiet; // no user: the settings file's troubles go nowhere
    ApplicationData data;
    data.Initialize(quiet);
    if (startUp)
        App_Init();
    else
        AppCon_Init();
    during();
}

} // namespace

TEST(SettingsGeneration, ASecondRunSeesItsOwnSettings)
{
    int probes = 0;
    const auto recorded = [&] {
        const QString text = QString("probe %1").arg(++probes);
        Debug_Trace(text);
        return diagnostics().contains("'" + text + "', 9999,") ? QString("recorded") : QString("not recorded");
    };
    // clang-format off
    const struct {
        const char* setting;
        QString first;
        QString second;
        std::function<QString()> seen;
        QString seenFirst;
        QString seenSecond;
    } cases[] = {
        { "Reply Markers",                     "#",       ">",       [] { return String_LTrimReplyMarkers("#>answer"); },
          ">answer", "#>answer" },
        { "Record diagnostics to TUNEUP.VLM",  "NO",      "YES",     recorded,
          "not recorded", "recorded" },
        { "QD.Default Font",                   "Georgia", "Verdana", [] { return DefaultFontName(); },
          "Georgia", "Verdana" },
    };
    // clang-format on
    QStringList first, second;
    for (const auto& c : cases) {
        first << QString(c.setting) + "=" + c.first;
        second << QString(c.setting) + "=" + c.second;
    }
    QStringList seenFirst, seenSecond, expectedFirst, expectedSecond;
    for (const auto& c : cases) {
        expectedFirst << c.seenFirst;
        expectedSecond << c.seenSecond;
    }
    run(first, true, [&] {
        for (const auto& c : cases)
            seenFirst << c.seen();
        // A change of the setting during the run waits for the next start.
        for (const auto& c : cases)
            AppCon_SetVal(c.setting, c.second);
        for (const auto& c : cases)
            EXPECT_EQ(c.seen(), c.seenFirst) << c.setting;
    });
    EXPECT_EQ(seenFirst, expectedFirst);

    run(second, false, [&] {
        for (const auto& c : cases)
            seenSecond << c.seen();
    });
    EXPECT_EQ(seenSecond, expectedSecond);
}
