// Shared by the home-page tests: the command targets as a test scripts them, and an installation
// of the test's own that holds the page template and the tips.
#pragma once

#include "appenv/tests/ProgramDataGuard.h"

#include "appenv/ApplicationData.h"
#include "homepage/HomePage.h"
#include "host/AppEnvironment.h"
#include "host/ScriptedPrompter.h"
#include "host/SettingsStore.h"
#include "host/web/BrowserEngine.h"
#include "host/web/WebEngineModule.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QFile>
#include <gtest/gtest.h>

namespace HomePageTest {

// The home page's targets as a test scripts them: a test sets any entry of this struct, before or
// after the page is made. The page is made with forPage(), whose every entry calls the scripted
// one; an entry the test left empty does nothing and gives nothing. The page's messages go to
// `prompter`: the targets' own ScriptedPrompter unless the test hands its own; its browser is made
// by `browserModule`: the targets' own, from the program's folder, unless the test hands its own,
// once `browserCheck` (the targets' own, which no check has run on) lets it.
struct ScriptedHomePageTargets : HomePageTargets {
    ScriptedHomePageTargets()
    {
        prompter = &heard;
        browserModule = &programsBrowser;
        browserCheck = &engineCheck;
    }
    ScriptedHomePageTargets(const ScriptedHomePageTargets&) = delete;
    ScriptedHomePageTargets& operator=(const ScriptedHomePageTargets&) = delete;

    HomePageTargets forPage()
    {
        using T = HomePageTargets;
        return HomePageTargets {
            .prompter = prompter,
            .browserModule = browserModule,
            .browserCheck = browserCheck,
            .newQuestionnaire = call(&T::newQuestionnaire),
            .chooseFile = call(&T::chooseFile),
            .openByType = call(&T::openByType),
            .chooseRecent = call(&T::chooseRecent),
            .chooseItem = call(&T::chooseItem),
            .statusText = call(&T::statusText),
            .openQuestionnaire = call(&T::openQuestionnaire),
            .previewQuestionnaire = call(&T::previewQuestionnaire),
            .publishQuestionnaire = call(&T::publishQuestionnaire),
            .createDatabase = call(&T::createDatabase),
            .openDatabase = call(&T::openDatabase),
            .addRecords = call(&T::addRecords),
            .newPresentation = call(&T::newPresentation),
            .openSavedPresentation = call(&T::openSavedPresentation),
            .openInvitation = call(&T::openInvitation),
        };
    }

    ScriptedPrompter heard;
    WebEngineModule programsBrowser;
    BrowserEngineCheck engineCheck;

private:
    template <typename R, typename... A> std::function<R(A...)> call(std::function<R(A...)> HomePageTargets::*entry)
    {
        return [this, entry](A... args) -> R {
            if (const auto& scripted = this->*entry)
                return scripted(std::forward<A>(args)...);
            return R();
        };
    }
};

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
        appData().Initialize(prompter());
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
