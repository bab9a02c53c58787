// The options' values without their window: the texts the boxes keep, the names a drop-down list
// may have, a table split that never reaches the store unless it is a positive whole number, the
// statistics series, the tabs outside the dialog's eight, and the spelling component the spelling
// settings are applied to.
#include "appenv/OptionsSettings.h"
#include "AppEnvTestSupport.h"
#include "appenv/ApplicationData.h"
#include "appenv/tests/RecordingSpelling.h"
#include "host/AppCon.h"

#include <gtest/gtest.h>

using namespace AppEnvTest;

TEST(OptionsSettings, TextRulesOfTheBoxesAndLists)
{
    // clang-format off
    const std::pair<const char*, const char*> numbers[] = {
        {"12ab", "12"}, {"", "0"}, {"abc", "0"}, {" 7", "7"}, {"-5x", "-5"}, {"0099", "99"}, {"1.5", "1"},
    };
    // clang-format on
    for (const auto& [typed, kept] : numbers)
        EXPECT_EQ(OptionsSettings::LeadingNumber(typed), kept) << typed;

    // clang-format off
    const std::pair<const char*, bool> names[] = {
        {"States", true}, {"US states 2024", true}, {"", false}, {"  ", false}, {"../x", false}, {"..", false},
        {"a/b", false}, {"a\\b", false}, {"C:x", false}, {"/etc/passwd", false}, {"x..y", false}, {"tab\there", false},
    };
    // clang-format on
    for (const auto& [name, bare] : names)
        EXPECT_EQ(OptionsSettings::IsBareListName(name), bare) << name;

    for (const char* split : { "1", "75", " 250 " })
        EXPECT_TRUE(OptionsSettings::IsTableSplit(split)) << split;
    for (const char* split : { "0", "abc", "-3", "1.5", "", "12ab", "1e3" })
        EXPECT_FALSE(OptionsSettings::IsTableSplit(split)) << split;

    EXPECT_EQ(OptionsSettings::StatisticsSeries({ "skw", "min" }), "|min=Minimum|skw=Skew");
    EXPECT_EQ(OptionsSettings::StatisticsSeries({}), "");
    EXPECT_EQ(OptionsSettings::Statistics().size(), 13);
}

TEST(OptionsSettings, ABadTableSplitIsReportedAndNotStored)
{
    appData().Initialize(prompter());
    AppCon_Init();
    RecordingSpelling spelling;
    OptionsSettings settings(spelling);
    settings.LoadOptions(OptionsSettings::Database);
    EXPECT_EQ(settings.database.maxFieldsPerTable, "75");
    settings.database.maxFieldsPerTable = "0";
    settings.database.statistics = QStringList { "avg" };
    settings.SaveOptions(OptionsSettings::Database);
    EXPECT_EQ(AppCon_GetStr("Maximum Number Of Fields Per Table", "?"), "75");
    EXPECT_EQ(AppCon_GetStr("Stats to show in statistics pane in database", "?"), "|avg=Average");
    EXPECT_TRUE(reported("SaveOptions", 380));
}

TEST(OptionsSettings, TabsOutsideTheDialogsAreReported)
{
    appData().Initialize(prompter());
    AppCon_Init();
    RecordingSpelling spelling;
    OptionsSettings settings(spelling);
    settings.LoadOptions(8);
    settings.SaveOptions(-1);
    EXPECT_TRUE(diagnostics().contains("LoadOptions"));
    EXPECT_TRUE(diagnostics().contains("SaveOptions"));
}

// Saving the spelling tab and Reset apply the settings to the component the settings were made
// with, and to no other.
TEST(OptionsSettings, TheSpellingSettingsGoToTheComponentTheSettingsWereMadeWith)
{
    appData().Initialize(prompter());
    AppCon_Init();
    RecordingSpelling first;
    RecordingSpelling second;
    OptionsSettings saving(first);
    OptionsSettings resetting(second);

    saving.LoadOptions(OptionsSettings::Spelling);
    saving.spelling.checkAsYouType = 0;
    saving.SaveOptions(OptionsSettings::Spelling);
    ASSERT_FALSE(first.calls.isEmpty());
    EXPECT_EQ(first.calls.first(), "check 0");
    EXPECT_EQ(second.calls, QStringList {});

    const QStringList saved = first.calls;
    resetting.Reset();
    ASSERT_FALSE(second.calls.isEmpty());
    EXPECT_EQ(second.calls.first(), "check 2");
    EXPECT_EQ(first.calls, saved);
}
