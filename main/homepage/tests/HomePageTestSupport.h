// Shared by the home-page tests: the command targets and the designer entry are put back after
// every test, and an installation of the test's own holds the page template and the tips.
#pragma once

#include "appenv/tests/ProgramDataGuard.h"

#include "appenv/ApplicationData.h"
#include "homepage/HomePage.h"
#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "host/SettingsStore.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/NewQuestionnaire.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QFile>
#include <gtest/gtest.h>

namespace HomePageTest {

inline const bool kTargetsRestored = TestEnv::restoredAfterEveryTest([] {
    return std::function<void()>(
        [targets = homePageTargets(), designer = newQuestionnaireServices(), services = mainWindowServices()] {
            homePageTargets() = targets;
            newQuestionnaireServices() = designer;
            mainWindowServices() = services;
        });
});

// The template of the tests: the style address, the tip and two command links.
inline const QByteArray kTemplate = "<html><head><link rel=stylesheet href=\"%stylefile%\"></head><body>"
                                    "<p id=tip>[%tip%]</p><a id=open href=\"temp.htm?Command=3\">Open</a>"
                                    "<a id=away href=\"other.htm\">Away</a></body></html>";

// An installation with the page template and the style sheets (and tips.txt when given), the
// program's application data over it, and the settings lines given.
struct Installation {
    explicit Installation(const std::optional<QByteArray>& tips, const QStringList& settings = {})
        : folder(TestEnv::freshDir("inst"))
        , env("QUORVEX_DATA_DIR", folder)
    {
        TestEnv::writeBytes(folder + "/Home Page/enterprise.htm", kTemplate);
        TestEnv::writeBytes(folder + "/Home Page/style_sm.css", "body{font-size:10pt}");
        TestEnv::writeBytes(folder + "/Home Page/style_lg.css", "body{font-size:12pt}");
        TestEnv::freshDir("inst/Reserved");
        if (tips)
            TestEnv::writeBytes(folder + "/Reserved/tips.txt", *tips);
        appData().Initialize();
        dynamic_cast<MemorySettingsStore&>(appEnv().settings()).setLines(settings);
    }
    static QString page()
    {
        QFile f(HomePage_GeneratedPage());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString("<none>");
    }
    QString folder;
    TestEnv::ScopedEnv env;
};

inline QByteArray eightTips()
{
    return "Tip 0\r\nTip 1\r\nTip 2\r\nTip 3\r\nTip 4\r\nTip 5\r\nTip 6\r\n<b>Tip 7</b>";
}

} // namespace HomePageTest
