// The file, shell, browser and message helpers that used to fall back on the installed prompter
// when a caller had none: each now asks the prompter it is handed, and only that one. (The list
// and input dialogs are checked the same way in CommonDialogsTest, the XML loaders in host/xml's
// tests.)
#include "GridTestFixture.h"

#include "files/File_ReadWrite.h"
#include "files/Shell_Execute.h"
#include "files/fg_SaveAs.h"
#include "host/ScriptedPrompter.h"
#include "platform/Browser_Preview.h"
#include "platform/ControlHelpers.h"
#include "testsupport/TestEnvironment.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Every request the prompter had: "message <text>", "input <title>", "list <title>".
QStringList heard(const ScriptedPrompter& p)
{
    QStringList out;
    for (const PromptMessage& m : p.messages())
        out << QLatin1String("message ") + m.text;
    for (const PromptInput& in : p.inputs())
        out << QLatin1String("input ") + in.title;
    for (const PromptList& l : p.lists())
        out << QLatin1String("list ") + l.title;
    return out;
}

TEST(HandedPrompter, TheHelpersAskTheHandedPrompterNotTheInstalledOne)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("handed"));
    const QString missing = dir + QLatin1String("/missing.txt");
    auto grid = GridTest::fixtureGrid();
    grid->setRowHidden(3, true);
    // The program search's file picker chooses nothing; the test's end restores the one before.
    struct PickerBack {
        ProgramFilePicker previous;
        ~PickerBack() { File_SetProgramFilePicker(previous); }
    } pickerBack { File_SetProgramFilePicker([](const QString&, const QString&) { return QString(); }) };

    struct Case {
        const char* form;
        std::function<void(Prompter&)> call;
        QString first; // the start of the first request the handed prompter hears
    };
    const QList<Case> cases = {
        { "File_Read", [&](Prompter& p) { File_Read(p, missing); }, QStringLiteral("message File Not Found") },
        { "Shell_OpenFile", [&](Prompter& p) { Shell_OpenFile(p, missing); },
            QStringLiteral("message File Not Found") },
        { "Shell_EditFile", [&](Prompter& p) { Shell_EditFile(p, missing); },
            QStringLiteral("message File Not Found") },
        { "Shell_OpenURL", [&](Prompter& p) { Shell_OpenURL(p, QStringLiteral("file:///no/such/folder/x.htm")); },
            QStringLiteral("message Path Not Found") },
        { "Shell_ExecuteWait",
            [&](Prompter& p) { Shell_ExecuteWait(p, dir + QLatin1String("/no-program"), QStringList(), 1); },
            QStringLiteral("message Unable to launch application ") + dir },
        { "fg_SaveAllRecords", [&](Prompter& p) { fg_SaveAllRecords(p, grid->store()); },
            QStringLiteral("message You are currently viewing a subset") },
        { "File_VerifiedInstalled", [&](Prompter& p) { File_VerifiedInstalled(p, missing); },
            QStringLiteral("message The file ") + missing.toUpper() },
        { "File_ProgramPath",
            [&](Prompter& p) { File_ProgramPath(p, QStringLiteral("Vendor\\no-such-tool.exe"), true); },
            QStringLiteral("message Could not find the file no-such-tool.exe") },
        { "Message_AccessoryMissing", [&](Prompter& p) { Message_AccessoryMissing(p, QStringLiteral("Calculator")); },
            QStringLiteral("message This action requires the Windows Calculator") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        ScriptedPrompter handed;
        ScriptedPrompter installed; // made last: the one installed while the call runs
        c.call(handed);
        const QStringList asked = heard(handed);
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_TRUE(asked.first().startsWith(c.first)) << asked.first().toStdString();
        EXPECT_EQ(heard(installed), QStringList());
    }
}

} // namespace
