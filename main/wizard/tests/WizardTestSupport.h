// Shared by the wizard tests: scripts written as CR LF Windows-1252 files under the test root,
// the settings store reset to given lines, and counts of diagnostics reports.
#pragma once

#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/SettingsStore.h"
#include "host/Win1252.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"
#include "wizard/WizardQuestion.h"
#include "wizard/WizardWindowServices.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <gtest/gtest.h>

namespace WizardTest {

// The wizard window's services for a test: its boxes go to the prompter given (the test's
// scripted one), About and the autocorrect do nothing, Browse's recent-files dialog chooses
// nothing.
inline WizardWindowServices windowServices(Prompter& prompts = prompter())
{
    return WizardWindowServices {
        .prompter = &prompts,
        .showAbout = [] {},
        .autoCorrect = [](QWidget*, int, const QString&) {},
        .chooseRecent = [](const QString&, const QString&, const QString&) { return QString(); },
        .refreshActiveDocument = [] {},
    };
}

// The script's lines joined with CR LF (a final CR LF after the last line).
inline QString crlf(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

inline QString writeScript(const QString& dir, const QString& name, const QStringList& lines)
{
    QDir().mkpath(dir);
    const QString path = dir + u'/' + name;
    TestEnv::writeBytes(path, Win1252::encode(crlf(lines)));
    return path;
}

inline void resetSettings(const QStringList& lines = {})
{
    dynamic_cast<MemorySettingsStore&>(appEnv().settings()).setLines(lines);
}

inline QStringList settingsLines()
{
    return dynamic_cast<MemorySettingsStore&>(appEnv().settings()).lines();
}

// Empties the diagnostics file and ends any run of one error number, so that the next report is
// written even when earlier tests reported the same number many times in a row.
inline void freshDiagnostics()
{
    Debug_Log(0, QString(), QStringLiteral("WizardTest"));
    TestEnv::clearDiagnostics();
}

// Reports written under the procedure's name since the diagnostics file was cleared.
inline int reportsUnder(const QString& procedure)
{
    return int(TestEnv::diagnostics().count(QLatin1String(", '") + procedure + QLatin1String("', ")));
}

// Every test starts with an empty table, no run parameters, no settings and no diagnostics.
class WizardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        wizardTable().clear();
        wizardRun() = WizardRunParams();
        resetSettings();
        freshDiagnostics();
    }
    void TearDown() override
    {
        wizardTable().clear();
        wizardRun() = WizardRunParams();
        resetSettings();
    }
};

} // namespace WizardTest
